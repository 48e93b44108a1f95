/*
 * Adds, removes and renames the custom tables of a grid view, where a table is a name in
 * m_customTableNames plus a column list under the same name in m_tableColumns. The two containers
 * have to change together, so each edit here touches both. Adding and removing are undone by a
 * pair of methods that register each other and pass along a PLCustomTableRecord with the columns
 * and the values held by tasks, resources and assignments. Renaming is undone by one method that
 * registers itself with the names swapped.
 */
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

namespace {

// A name made of spaces only counts as blank too, so renameCustomTable refuses it.
bool isBlank(const QString& name)
{
    return name.trimmed().isEmpty();
}

} // namespace

// A free name is returned as given. Otherwise numbers are tried from 2 upward: with "Costs" and
// "Costs 2" taken, "Costs" becomes "Costs 3".
QString PLGridViewDisplayConfig::uniqueCustomTableName(const QString& name) const
{
    if (!m_customTableNames.contains(name))
        return name;
    for (int64_t number = 2;; ++number) {
        const QString candidate = QStringLiteral("%1 %2").arg(name).arg(number);
        if (!m_customTableNames.contains(candidate))
            return candidate;
    }
}

void PLGridViewDisplayConfig::addCustomTable(const QString& name, const QStringList& identifiers)
{
    const QString finalName = uniqueCustomTableName(name);
    m_customTableNames.append(finalName);
    m_tableColumns.insert(finalName, descriptionsForIdentifiers(identifiers));
    // Adding does not switch tables. The name is kept so that undo can go back to this table if
    // the new one has become current in the meantime.
    const QString current = currentTableName();
    registerUndoStep(as<PLGridViewDisplayConfig>([finalName, current](PLGridViewDisplayConfig& c) {
        c.undoRemoveCustomTable(finalName, current);
    }),
        QStringLiteral("PLUndoActionAddCustomTable"));
    postIfNotifying(NumberOfTablesDidChange);
}

void PLGridViewDisplayConfig::addCustomTable(const QString& name)
{
    addCustomTable(name, defaultCustomTableColumnNames());
}

QString PLGridViewDisplayConfig::createCustomTableWithColumns(const QStringList& identifiers)
{
    addCustomTable(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CustomTable")),
        identifiers.isEmpty() ? defaultCustomTableColumnNames() : identifiers);
    // addCustomTable appends the name it settled on, which may carry a number, so the last entry
    // is the new table.
    return m_customTableNames.constLast();
}

// Has to run while the table still exists, because its columns are looked up by name. The entries
// fill the three lists passed to them; without a project these stay empty.
PLCustomTableRecord PLGridViewDisplayConfig::removalRecord(const QString& table) const
{
    PLCustomTableRecord record;
    record.tableName = table;
    record.columns = m_tableColumns.value(table);
    record.currentTableName = currentTableName();
    if (PLProject* project = this->project()) {
        for (const auto& task : project->tasks())
            task->willRemoveCustomTable(table, name(), record.tasks);
        for (const auto& resource : project->resources())
            resource->willRemoveCustomTable(table, name(), record.resources);
        for (const auto& assignment : project->assignments())
            assignment->willRemoveCustomTable(table, name(), record.assignments);
    }
    return record;
}

void PLGridViewDisplayConfig::removeCustomTable(const QString& table)
{
    // The record is built only when an undo step is wanted, which otherwise spares a walk over all
    // tasks, resources and assignments. It must come before the table is dropped below.
    if (registerUndo()) {
        const PLCustomTableRecord record = removalRecord(table);
        registerUndoStep(
            as<PLGridViewDisplayConfig>([record](PLGridViewDisplayConfig& c) { c.undoAddCustomTable(record); }),
            QStringLiteral("PLUndoActionRemoveCustomTable"));
    }
    m_customTableNames.removeAll(table);
    m_tableColumns.remove(table);
    // A removed table cannot stay current. The switch is silent, so it adds no undo step or
    // notification of its own.
    if (table == currentTableName()) {
        Silently silently(*this);
        setCurrentTableName(firstTableName());
    }
    // The entries keep their data for the table, so that undo finds it.
    postIfNotifying(NumberOfTablesDidChange);
}

void PLGridViewDisplayConfig::undoAddCustomTable(const PLCustomTableRecord& record)
{
    // Dropping the name before appending it keeps it from being listed twice. The table comes back
    // at the end of the list, whatever its place was before.
    m_customTableNames.removeAll(record.tableName);
    m_customTableNames.append(record.tableName);
    m_tableColumns.insert(record.tableName, record.columns);
    for (const QList<PLEntryUndoRecord>* entries : { &record.tasks, &record.resources, &record.assignments }) {
        for (const PLEntryUndoRecord& entry : *entries) {
            // Each remaining entry gets back the values removalRecord collected from it; a record
            // whose entry is null is skipped.
            if (entry.entry)
                entry.entry->didAddCustomTable(record.tableName, name(), entry.values);
        }
    }
    const QString table = record.tableName;
    const QString current = currentTableName();
    registerUndoStepAlways(as<PLGridViewDisplayConfig>([table, current](PLGridViewDisplayConfig& c) {
        c.undoRemoveCustomTable(table, current);
    }),
        QStringLiteral("PLUndoActionRemoveCustomTable"));
    post(NumberOfTablesDidChange);
}

// Serves both as the undo of adding and as the redo of removing. The record is taken afresh before
// anything is dropped, so columns changed since the table was added return with the next
// undoAddCustomTable.
void PLGridViewDisplayConfig::undoRemoveCustomTable(const QString& table, const QString& currentTable)
{
    const PLCustomTableRecord record = removalRecord(table);
    registerUndoStepAlways(
        as<PLGridViewDisplayConfig>([record](PLGridViewDisplayConfig& c) { c.undoAddCustomTable(record); }),
        QStringLiteral("PLUndoActionAddCustomTable"));
    m_customTableNames.removeAll(table);
    m_tableColumns.remove(table);
    {
        Silently silently(*this);
        setCurrentTableName(currentTable);
    }
    post(NumberOfTablesDidChange);
}

// Callers register the undo step, tell the entries and notify. They also make sure oldName exists,
// since a missing table would leave an empty column list under newName. The renamed table moves to
// the end of the list.
void PLGridViewDisplayConfig::moveTable(const QString& oldName, const QString& newName)
{
    const QList<PLColumnDescriptionPtr> columns = m_tableColumns.take(oldName);
    m_customTableNames.removeAll(oldName);
    m_customTableNames.append(newName);
    m_tableColumns.insert(newName, columns);
    if (currentTableName() == oldName) {
        Silently silently(*this);
        setCurrentTableName(newName);
    }
}

void PLGridViewDisplayConfig::tellEntriesOfRename(const QString& oldName, const QString& newName) const
{
    PLProject* project = this->project();
    if (!project)
        return;
    for (const auto& task : project->tasks())
        task->didRenameCustomTable(oldName, newName, name());
    for (const auto& resource : project->resources())
        resource->didRenameCustomTable(oldName, newName, name());
    for (const auto& assignment : project->assignments())
        assignment->didRenameCustomTable(oldName, newName, name());
}

// newName goes in as the wish and comes out as the name really used: renaming "Plan" to "Costs"
// while "Costs" exists sets it to "Costs 2". When the result is false, nothing has changed.
bool PLGridViewDisplayConfig::renameCustomTable(const QString& oldName, QString& newName)
{
    // Only custom tables are renamed: a standard table must never move into the custom list.
    if (isBlank(oldName) || isBlank(newName) || !m_customTableNames.contains(oldName))
        return false;
    const QString finalName = uniqueCustomTableName(newName);
    registerUndoStep(as<PLGridViewDisplayConfig>([finalName, oldName](PLGridViewDisplayConfig& c) {
        c.undoRenameCustomTable(finalName, oldName);
    }),
        QStringLiteral("PLUndoActionRenameCustomTable"));
    moveTable(oldName, finalName);
    newName = finalName;
    tellEntriesOfRename(oldName, finalName);
    postIfNotifying(CustomTableDidRename);
    return true;
}

// oldName is the name the table bears at the time of the call and newName the one it returns to.
// The swapped step registered here is the redo, which runs through this same method.
void PLGridViewDisplayConfig::undoRenameCustomTable(const QString& oldName, const QString& newName)
{
    if (!m_customTableNames.contains(oldName))
        return;
    registerUndoStepAlways(as<PLGridViewDisplayConfig>([oldName, newName](PLGridViewDisplayConfig& c) {
        c.undoRenameCustomTable(newName, oldName);
    }),
        QStringLiteral("PLUndoActionRenameCustomTable"));
    moveTable(oldName, newName);
    tellEntriesOfRename(oldName, newName);
    post(CustomTableDidRename);
}
