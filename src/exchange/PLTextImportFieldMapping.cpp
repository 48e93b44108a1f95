/*
 * Keeps the state behind a field mapping sheet as two lists, the free columns and the file's
 * fields, and moves each column between them so that it is never in both. setAvailableColumns()
 * fills the free list, initFileFields() splits the first record and maps what it can, and
 * mapField() and removeMapping() then change single fields. fieldMappings() turns the result into
 * the list of identifiers that the import reads. Lookups search only the free columns, which is
 * what keeps a column from being mapped twice.
 */
#include "exchange/PLTextImportFieldMapping.h"

#include "foundation/PLStringExtensions.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

namespace {

/// Display columns that stand for a stored value: a file names the value.
const std::pair<const char*, const char*> s_aliases[] = {
    { "PLTaskNameForDisclosure", "PLTaskName" },
    { "PLTaskDurationString", "PLTaskDuration" },
    { "PLTaskActualDurationString", "PLTaskActualDuration" },
    { "PLTaskRemainingDurationString", "PLTaskRemainingDuration" },
};

/// The columns a file's field may fill: the writable ones but those left out, and the read-only ones that
/// an import still takes (a task's outline level, which places it).
QList<PLColumnDescriptionPtr> writableColumns(
    const PLGridColumn* catalogue, const QStringList& leftOut, const QStringList& alsoReadOnly = {})
{
    QList<PLColumnDescriptionPtr> columns;
    if (!catalogue)
        return columns;
    for (const PLColumnDescriptionPtr& column : catalogue->sortedColumns()) {
        if (column && (!column->readOnly() || alsoReadOnly.contains(column->identifier()))
            && !leftOut.contains(column->identifier()))
            columns.append(column);
    }
    return columns;
}

/// The stored value's identifier when the column is its display alias and the text names it; else empty.
QString storedIdentifierOf(const QString& text, const PLColumnDescriptionPtr& column)
{
    // A header "PLTaskDuration" that found the column PLTaskDurationString gives "PLTaskDuration";
    // a header that names the display column itself gives an empty string, and the column's own
    // identifier is used.
    for (const auto& [alias, base] : s_aliases) {
        if (column->identifier() == QLatin1String(alias)
            && QString::fromLatin1(base).compare(text, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(base);
    }
    return {};
}

} // namespace

QList<PLColumnDescriptionPtr> PLTextImportFieldMapping::taskImportColumns(const PLProject& project)
{
    return writableColumns(project.taskColumns().get(),
        { QStringLiteral("PLTaskSuccessors"), QStringLiteral("PLTaskResourceNames") },
        { QStringLiteral("PLTaskOutlineLevel") });
}

QList<PLColumnDescriptionPtr> PLTextImportFieldMapping::resourceImportColumns(const PLProject& project)
{
    return writableColumns(project.resourceColumns().get(), {});
}

void PLTextImportFieldMapping::setAvailableColumns(const QList<PLColumnDescriptionPtr>& columns)
{
    // The old mappings are dropped without giving their columns back, because the free list is
    // replaced as a whole.
    m_plenkoFields = columns;
    m_fileFields.clear();
    sortAvailable();
}

void PLTextImportFieldMapping::sortAvailable()
{
    // Columns with equal titles keep their relative order, so the list does not shuffle between
    // calls.
    std::stable_sort(m_plenkoFields.begin(), m_plenkoFields.end(),
        [](const PLColumnDescriptionPtr& a, const PLColumnDescriptionPtr& b) {
            return a->compareLocalizedTitle(*b) < 0;
        });
}

void PLTextImportFieldMapping::giveBack(const PLColumnDescriptionPtr& column)
{
    // The column goes to the end of the list, so callers sort afterwards; the test for an existing
    // entry keeps it from being offered twice.
    if (column && !m_plenkoFields.contains(column))
        m_plenkoFields.append(column);
}

bool PLTextImportFieldMapping::takeAvailable(const PLColumnDescriptionPtr& column)
{
    // False for null and for a column that is not free, so callers can pass a lookup result
    // unchecked and map only on true.
    return column && m_plenkoFields.removeOne(column);
}

int64_t PLTextImportFieldMapping::initFileFields(const QString& firstLine, const QString& delimiter,
    const QString& qualifier, bool hasHeader, const QList<PLColumnDescriptionPtr>& selectedColumns)
{
    // Sorting waits until all columns are back, so it runs once at most.
    bool returned = false;
    for (PLFieldMappingEntry& entry : m_fileFields) {
        if (entry.mappedField) {
            giveBack(entry.mappedField);
            entry.mappedField.reset();
            returned = true;
        }
    }
    if (returned)
        sortAvailable();
    m_fileFields.clear();
    // An empty record leaves no fields, but the columns mapped before are free again by now.
    if (firstLine.isEmpty())
        return 0;
    int64_t mapped = 0;
    const QStringList fields = extractComponents(firstLine, delimiter, qualifier);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& text = fields.at(i);
        PLFieldMappingEntry entry;
        if (hasHeader && !text.isEmpty()) {
            entry.fieldName = text;
            // An identifier wins over a caption. A second field with the same header no longer
            // finds the column the first one took, and stays unmapped unless another free column
            // matches.
            PLColumnDescriptionPtr column = columnDescWithIdentifier(text);
            if (!column)
                column = columnDescWithName(text);
            if (takeAvailable(column)) {
                entry.mappedField = column;
                entry.storedIdentifier = storedIdentifierOf(text, column);
                ++mapped;
            }
        } else {
            // Positions count from 1 for the user: an empty third field becomes the localized
            // "Field" followed by 3.
            entry.fieldName = !text.isEmpty()
                ? text
                : PLLocalizedString(QStringLiteral("PLTextImportSheetStrings"), QStringLiteral("Field"))
                    + QStringLiteral(" %1").arg(i + 1);
        }
        m_fileFields.append(entry);
    }
    // The paste road: the columns selected in the sheet take the fields still free, in order. A selected
    // column that is not available stays offered to the following fields.
    qsizetype next = 0;
    for (PLFieldMappingEntry& entry : m_fileFields) {
        if (next >= selectedColumns.size())
            break;
        if (entry.mappedField)
            continue;
        const PLColumnDescriptionPtr& selected = selectedColumns.at(next);
        // The lookup yields the pointer held in the free list, which takeAvailable() needs since
        // it compares pointers; the selected column may be another object with the same
        // identifier.
        const PLColumnDescriptionPtr column = selected ? columnDescWithIdentifier(selected->identifier()) : nullptr;
        if (takeAvailable(column)) {
            entry.mappedField = column;
            ++mapped;
            ++next;
        }
    }
    return mapped;
}

PLColumnDescriptionPtr PLTextImportFieldMapping::columnDescWithIdentifier(const QString& text) const
{
    // Each column is tested by its own identifier and then by its alias, so if a stored column and
    // its display column are both free, the one sorted first is found.
    for (const PLColumnDescriptionPtr& column : m_plenkoFields) {
        if (column->identifier().compare(text, Qt::CaseInsensitive) == 0)
            return column;
        for (const auto& [alias, base] : s_aliases) {
            if (column->identifier() == QLatin1String(alias)
                && QString::fromLatin1(base).compare(text, Qt::CaseInsensitive) == 0)
                return column;
        }
    }
    return nullptr;
}

PLColumnDescriptionPtr PLTextImportFieldMapping::columnDescWithName(const QString& text) const
{
    for (const PLColumnDescriptionPtr& column : m_plenkoFields) {
        if (column->caption().compare(text, Qt::CaseInsensitive) == 0)
            return column;
    }
    return nullptr;
}

bool PLTextImportFieldMapping::mapField(qsizetype field, const PLColumnDescriptionPtr& column)
{
    // Everything is checked before anything changes, so a refused drop leaves both lists alone. A
    // column mapped to another field is not free and is refused until that mapping is removed.
    if (field < 0 || field >= m_fileFields.size() || !column || !m_plenkoFields.contains(column))
        return false;
    PLFieldMappingEntry& entry = m_fileFields[field];
    if (entry.mappedField) {
        giveBack(entry.mappedField);
        sortAvailable();
    }
    entry.mappedField = column;
    // The stored identifier came from the header match of the former column; kept, it would
    // override the new column's identifier in fieldMappings().
    entry.storedIdentifier.clear();
    takeAvailable(column);
    return true;
}

bool PLTextImportFieldMapping::removeMapping(qsizetype field)
{
    if (field < 0 || field >= m_fileFields.size() || !m_fileFields.at(field).mappedField)
        return false;
    // The column must go back before the reset, which drops the field's pointer to it.
    giveBack(m_fileFields[field].mappedField);
    m_fileFields[field].mappedField.reset();
    m_fileFields[field].storedIdentifier.clear();
    sortAvailable();
    return true;
}

bool PLTextImportFieldMapping::hasMapping() const
{
    return std::any_of(m_fileFields.begin(), m_fileFields.end(),
        [](const PLFieldMappingEntry& entry) { return entry.mappedField != nullptr; });
}

QVariantList PLTextImportFieldMapping::fieldMappings() const
{
    QVariantList mappings;
    // Every field gives one element, mapped or not, because the import matches elements to fields
    // by position: with the second of three fields unmapped, the list is identifier, invalid,
    // identifier.
    for (const PLFieldMappingEntry& entry : m_fileFields)
        mappings.append(!entry.mappedField         ? QVariant()
                : entry.storedIdentifier.isEmpty() ? QVariant(entry.mappedField->identifier())
                                                   : QVariant(entry.storedIdentifier));
    return mappings;
}
