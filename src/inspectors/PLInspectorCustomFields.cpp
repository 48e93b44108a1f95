/*
 * Decides which custom fields an inspector page lists, what shared value each one shows, and how a
 * typed text turns into a value. `usedColumns` gathers the identifiers in use from the entries and
 * from the view tables, then walks the catalogue to fix the order and to add fields with a title
 * or an outline code table. `fieldsForEntries` builds on that list and compares the selected
 * entries field by field. `valueForText` goes the other way: it only converts and checks, and
 * leaves the writing to its caller.
 */
#include "inspectors/PLInspectorCustomFields.h"

#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QSet>

namespace {

// A type outside the three cases gives null, which `usedColumns` turns into an empty list. The raw
// pointer does not keep the catalogue alive.
const PLGridColumn* catalogueOfType(const PLProject& project, PLEntryType type)
{
    switch (type) {
    case PLEntryType::Task:
        return project.taskColumns().get();
    case PLEntryType::Resource:
        return project.resourceColumns().get();
    case PLEntryType::Assignment:
        return project.assignmentColumns().get();
    }
    return nullptr;
}

// The identifiers of the kind's custom fields that hold a value in some entry of the kind. Each entry keeps
// which of its fields hold one, so this looks at every entry but not at every value it stores.
void addFieldsWithValues(const PLProject& project, PLEntryType type, QSet<QString>& used)
{
    const auto addEntry = [&used](const PLEntry& entry) {
        for (const QString& column : entry.customColumnsWithValues())
            used.insert(column);
    };
    switch (type) {
    case PLEntryType::Task:
        for (const auto& task : project.tasks())
            addEntry(*task);
        break;
    case PLEntryType::Resource:
        for (const auto& resource : project.resources())
            addEntry(*resource);
        break;
    case PLEntryType::Assignment:
        for (const auto& assignment : project.assignments())
            addEntry(*assignment);
        break;
    }
}

// The custom fields that a table of some view shows.
void addShownFields(const PLProject& project, const QString& customPrefix, QSet<QString>& used)
{
    for (const auto& config : project.viewDisplayConfigs()) {
        // Only grid configurations have tables of columns; the cast gives null for the other
        // kinds, and they are skipped.
        const auto* grid = dynamic_cast<const PLGridViewDisplayConfig*>(config.get());
        if (!grid)
            continue;
        for (const QString& table : grid->standardTableNames() + grid->customTableNames()) {
            for (const PLColumnDescriptionPtr& column : grid->columnsForTableWithName(table)) {
                if (column && column->identifier().startsWith(customPrefix))
                    used.insert(column->identifier());
            }
        }
    }
}

// Two unset values count as equal even if their variants differ, and a set value never equals an
// unset one. Only two set values are compared by content.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aSet = PLEntry::isCustomColumnValueSet(a);
    const bool bSet = PLEntry::isCustomColumnValueSet(b);
    return aSet && bSet ? a == b : aSet == bSet;
}

} // namespace

QList<PLColumnDescriptionPtr> PLInspectorCustomFields::usedColumns(const PLProject& project, PLEntryType type)
{
    const PLGridColumn* catalogue = catalogueOfType(project, type);
    if (!catalogue)
        return {};
    const QString prefix = catalogue->columnClass().customColumnPrefix();
    QSet<QString> used;
    addFieldsWithValues(project, type, used);
    addShownFields(project, prefix, used);
    QList<PLColumnDescriptionPtr> columns;
    // The set has no order of its own, so the catalogue's name list drives the loop. Identifiers
    // collected above that this catalogue does not name drop out here.
    for (const QString& identifier : catalogue->columnClass().customColumnNames()) {
        const PLColumnDescriptionPtr column = catalogue->columnWithIdentifier(identifier);
        if (!column)
            continue;
        // A field without any value is still listed if it has a title or a non-empty outline code
        // table.
        if (used.contains(identifier) || !column->title().isEmpty() || !column->outlineCodeTable().isEmpty())
            columns.append(column);
    }
    return columns;
}

QList<PLInspectorCustomField> PLInspectorCustomFields::fieldsForEntries(
    const PLProject& project, PLEntryType type, const QList<const PLEntry*>& entries)
{
    QList<const PLEntry*> ofKind;
    ofKind.reserve(entries.size());
    for (const PLEntry* entry : entries) {
        if (entry && entry->entryType() == type)
            ofKind.append(entry);
    }
    QList<PLInspectorCustomField> fields;
    for (const PLColumnDescriptionPtr& column : usedColumns(project, type)) {
        PLInspectorCustomField field;
        field.column = column;
        field.caption = column->caption();
        field.type = column->cellType();
        field.outlineCode = column->isOutlineCodeColumn();
        // With no entry of the kind the fields are still listed, but `value` stays empty, just as
        // when the entries differ.
        if (!ofKind.isEmpty()) {
            const QVariant first = ofKind.first()->customColumnValueForKey(column->identifier());
            bool shared = true;
            // The first entry is the reference and the loop stops at the first difference; a
            // single entry always shares its value with itself.
            for (qsizetype i = 1; i < ofKind.size() && shared; ++i)
                shared = sameValue(first, ofKind.at(i)->customColumnValueForKey(column->identifier()));
            if (shared) {
                const bool set = PLEntry::isCustomColumnValueSet(first);
                // A shared "not set" is stored as an invalid variant inside a filled optional,
                // which differs from the empty optional for differing values. Entries with A and A
                // give A, A and B give an empty optional, and two unset ones give the invalid
                // variant.
                field.value = set ? first : QVariant();
                field.text = set ? ofKind.first()->stringValueForColumn(column->identifier(), 0) : QString();
            }
        }
        fields.append(field);
    }
    return fields;
}

QStringList PLInspectorCustomFields::popupCodes(const PLColumnDescription& column)
{
    return column.isOutlineCodeColumn() ? column.outlineCodeTable().codes() : QStringList();
}

bool PLInspectorCustomFields::valueForText(const PLProject& project, const PLColumnDescription& column,
    const QString& text, QVariant* value, QString* errorDescription)
{
    // An invalid variant means "clear the field". Branches that leave `result` alone, such as an
    // empty outline code, therefore succeed and clear it.
    QVariant result;
    QString message;
    bool accepted = true;
    if (column.isOutlineCodeColumn()) {
        const PLOutlineCodeTable& table = column.outlineCodeTable();
        if (!text.isEmpty()) {
            const QStringList codes = table.codes();
            bool found = false;
            for (const QString& code : codes) {
                // The table's spelling is taken over: if the table holds "A.1", typing "a.1"
                // yields "A.1".
                if (code.compare(text, Qt::CaseInsensitive) == 0) {
                    result = code;
                    found = true;
                    break;
                }
            }
            if (!found)
                result = text;
            // An unknown code is refused only when the table both restricts its values and has
            // codes; a restricting table that is still empty accepts the code as typed.
            if (!found && table.onlyTableValuesAllowed() && !codes.isEmpty()) {
                accepted = false;
                // Giving both arguments in one call fills the placeholders in a single pass, so a
                // typed "%2" is not itself replaced by the caption.
                message = PLLocalizedString(
                    QStringLiteral("PLInspectorsStrings"), QStringLiteral("CustomFieldCodeNotInTable"))
                              .arg(text, column.caption());
            }
        }
    } else {
        switch (column.cellType()) {
        case PLCustomCellType::Number:
        case PLCustomCellType::Cost: {
            // Blanks alone clear a number or cost, whereas a text field keeps them as its value.
            if (text.trimmed().isEmpty())
                break;
            const PLNumberFormatter& formatter = column.cellType() == PLCustomCellType::Cost
                ? project.sharedCurrencyFormatter()
                : project.sharedDezimalNumberFormatter();
            const std::optional<double> number = formatter.numberFromString(text);
            if (number) {
                result = *number;
            } else {
                accepted = false;
                message = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotNumber"));
            }
            break;
        }
        case PLCustomCellType::Flag:
            // Empty text and "0" both give a stored false, not the invalid variant; any other text
            // gives true.
            result = !text.isEmpty() && text != QLatin1String("0");
            break;
        default:
            // Text, and durations, which the entry reads in the project's units.
            result = text.isEmpty() ? QVariant() : QVariant(text);
            break;
        }
    }
    // Both outputs are optional and are written on success and failure alike: a refusal leaves an
    // invalid variant, not the refused text, and success leaves an empty message. Callers must
    // check the return value, since an invalid variant also stands for a cleared field.
    if (value)
        *value = accepted ? result : QVariant();
    if (errorDescription)
        *errorDescription = message;
    return accepted;
}
