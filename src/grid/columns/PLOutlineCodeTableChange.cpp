/*
 * Replaces the lookup table of an outline code field and carries the entries' stored codes along.
 * changeOutlineCodeTable works out which whole codes differ between the two tables, collects the
 * entries that hold one of them, and hands everything to applyOutlineCodeTable. That function
 * writes the new state and registers its own inverse, a further call of itself, so undo and redo
 * run through the same code and end with the same notifications.
 */
#include "grid/columns/PLOutlineCodeTableChange.h"

#include "foundation/PLUndoSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"

#include <memory>
#include <utility>

namespace {

/// One entry's value of the field, as it is to be after a step.
struct OutlineCodeEntryValue
{
    // Held weakly, so an undo step does not keep a removed entry alive; a value whose entry is
    // gone is skipped.
    std::weak_ptr<PLEntry> entry;
    QVariant value;
};

// Decides by the identifier's prefix alone; the answer picks both the entries to search and the
// notification to post.
bool isResourceColumn(const PLColumnDescription& column)
{
    return column.identifier().startsWith(QLatin1String("PLResource"));
}

// Sets the table and the values, registers the step that brings back what was there, and notifies.
void applyOutlineCodeTable(PLProject& project, const std::weak_ptr<PLColumnDescription>& weakColumn,
    const PLOutlineCodeTable& table, const QList<OutlineCodeEntryValue>& values)
{
    // Once the column is gone, the step does nothing and registers no inverse.
    const PLColumnDescriptionPtr column = weakColumn.lock();
    if (!column)
        return;
    const QString identifier = column->identifier();
    const PLOutlineCodeTable before = column->outlineCodeTable();
    QList<OutlineCodeEntryValue> inverse;
    inverse.reserve(values.size());
    for (const OutlineCodeEntryValue& change : values) {
        const std::shared_ptr<PLEntry> entry = change.entry.lock();
        if (!entry)
            continue;
        // The old value has to be read before the next line overwrites it.
        inverse.append({ change.entry, entry->customColumnValueForKey(identifier) });
        entry->setCustomColumnValue(change.value, identifier);
    }
    column->setOutlineCodeTable(table);
    PLDocumentInterface* document = project.document();
    if (PLUndoManager* undo = project.undoManager()) {
        // The step captures the project as a plain pointer, so the project must be alive whenever
        // the step runs.
        PLProject* target = &project;
        registerUndoAction(
            undo, column.get(),
            [target, weakColumn, before, inverse] { applyOutlineCodeTable(*target, weakColumn, before, inverse); },
            QStringLiteral("PLUndoActionEditLookupTable"));
    }
    if (document) {
        QVariantMap info;
        info.insert(PLColumnDescriptionKey, codingVariant(column));
        document->postNotification(PLColumnsDidChange, info);
        if (!values.isEmpty())
            document->postNotification(isResourceColumn(*column) ? PLResourceDidChange : PLTaskDidChange);
    }
}

} // namespace

QHash<QString, QString> renamedOutlineCodes(const PLOutlineCodeTable& before, const PLOutlineCodeTable& after)
{
    QHash<QString, QString> renamed;
    for (const PLOutlineCodeValue& value : before.values()) {
        const QString now = after.codeOfValue(value.uid);
        // An entry with no code in the new table is no rename, and values that hold its old code
        // stay as they are.
        if (now.isEmpty())
            continue;
        const QString was = before.codeOfValue(value.uid);
        if (was != now)
            renamed.insert(was, now);
    }
    return renamed;
}

void changeOutlineCodeTable(PLProject& project, const PLColumnDescriptionPtr& column, const PLOutlineCodeTable& table)
{
    if (!column || !column->isOutlineCodeColumn() || column->outlineCodeTable() == table)
        return;
    const QString identifier = column->identifier();
    const QHash<QString, QString> renamed = renamedOutlineCodes(column->outlineCodeTable(), table);
    QList<OutlineCodeEntryValue> values;
    const auto follow = [&](const std::shared_ptr<PLEntry>& entry) {
        const QVariant value = entry->customColumnValueForKey(identifier);
        if (value.typeId() != QMetaType::QString)
            return;
        // Each value is looked up once, against the old codes only, so swapped names work: with
        // A→B and B→A, an entry holding A ends with B and is not turned back.
        const auto found = renamed.constFind(value.toString());
        if (found != renamed.cend())
            values.append({ entry, *found });
    };
    if (!renamed.isEmpty()) {
        if (isResourceColumn(*column)) {
            for (const auto& resource : project.resources())
                follow(resource);
        } else {
            for (const auto& task : project.tasks())
                follow(task);
        }
    }
    // Opened only after the early return above, and it spans the call below, which registers the
    // step.
    const PLNamedUndoGroup group(project.undoManager(), QStringLiteral("PLUndoActionEditLookupTable"));
    applyOutlineCodeTable(project, column, table, values);
}
