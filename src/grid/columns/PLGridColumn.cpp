/*
 * Builds column catalogues from what a kind's class object answers, and keeps them sorted and
 * archived. Set-up fills a hash by identifier, and the sorted lists point to the same descriptions
 * as far as the hash holds them, so a change made through one is seen through the other. Loading
 * therefore writes stored values into the existing descriptions and must come after set-up. The
 * free functions below turn rows, number ranges and kind words into the maps and name lists that
 * the kinds return.
 */
#include "grid/columns/PLGridColumn.h"

#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <algorithm>

PLGridColumn::~PLGridColumn() = default;

const PLGridColumnClass& PLGridColumn::gridClass()
{
    static const PLGridColumnClass plain;
    return plain;
}

// Runs from create() once the object is fully constructed, so that columnClass() reaches the
// derived kind; called from this class's constructor it would find only the plain one.
void PLGridColumn::initWithProject(PLProject* project)
{
    m_project = project;
    m_columns.reserve(200);
    const PLGridColumnClass& kind = columnClass();
    m_columns.insert(kind.standardColumns());
    // Asked for once and used twice: a second call would make other descriptions, and the sorted
    // list would no longer share its objects with m_columns.
    const PLColumnDescriptionMap custom = kind.customColumns();
    if (!custom.isEmpty()) {
        m_columns.insert(custom);
        setSortedCustomColumns(custom);
    }
}

// values() comes in hash order, so fields that compare equal have no fixed order among themselves.
void PLGridColumn::setSortedCustomColumns(const PLColumnDescriptionMap& customColumns)
{
    m_sortedCustomColumns = customColumns.values();
    std::stable_sort(m_sortedCustomColumns.begin(), m_sortedCustomColumns.end(),
        [](const PLColumnDescriptionPtr& a, const PLColumnDescriptionPtr& b) { return a->compareFieldId(*b) < 0; });
}

const QList<PLColumnDescriptionPtr>& PLGridColumn::sortedColumns() const
{
    // The optional tells "not sorted yet" from an empty catalogue. Nothing here clears it, so
    // columns added or retitled after the first call do not alter the list.
    if (!m_sortedColumns) {
        QList<PLColumnDescriptionPtr> sorted = columns().values();
        std::stable_sort(
            sorted.begin(), sorted.end(), [](const PLColumnDescriptionPtr& a, const PLColumnDescriptionPtr& b) {
                return a->compareLocalizedTitle(*b) < 0;
            });
        m_sortedColumns = std::move(sorted);
    }
    return *m_sortedColumns;
}

QStringList PLGridColumn::columnNames() const
{
    return columns().keys();
}

// Saving and loading both use this key, and the prefix keeps the kinds apart within one archive:
// PLAssignment gives PLAssignmentColumnsDictionary. A changed prefix would leave columns stored
// earlier unfound.
QString PLGridColumn::archiveKey() const
{
    return columnClass().columnPrefix() + QStringLiteral("ColumnsDictionary");
}

void PLGridColumn::saveColumnsWithCoder(PLArchiveWriter& coder) const
{
    // QVariantMap orders by key, so the columns are handed to the coder in the same order whatever
    // the hash order is.
    QVariantMap stored;
    for (auto it = columns().cbegin(); it != columns().cend(); ++it)
        stored.insert(it.key(), codingVariant(it.value()));
    coder.encodeObject(stored, archiveKey());
}

// Copies values into the current descriptions instead of replacing them, since the tables of the
// views hold these very objects. Stored identifiers the catalogue lacks are skipped, and columns
// absent from the archive keep their defaults.
void PLGridColumn::loadColumnsWithCoder(PLArchiveReader& coder)
{
    const QVariantMap stored = coder.decodeDictionary(archiveKey());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const PLColumnDescriptionPtr current = m_columns.value(it.key());
        const auto saved = codingObject<PLColumnDescription>(it.value());
        if (current && saved)
            current->loadValues(*saved);
    }
}

// A row whose identifier is already in the map replaces the earlier description.
void addColumnRows(PLColumnDescriptionMap& map, const QList<PLColumnRow>& rows, PLTextAlignment headerAlignment)
{
    for (const PLColumnRow& row : rows) {
        const QString identifier = QLatin1String(row.identifier);
        map.insert(identifier,
            PLColumnDescription::columnDescriptionWithIdentifier(identifier, QLatin1String(row.cellClass), row.readOnly,
                row.width, row.minimum, 1000, row.width, headerAlignment, row.alignment, row.filter));
    }
}

// The baseline columns must already be in the map, so this follows addColumnRows; a stem not found
// is passed over. PLTaskBaseCost would give PLTaskBaseCost1 to PLTaskBaseCost10, each starting at
// the standard width even if the base column's current width differs.
void addNumberedBaselineColumns(PLColumnDescriptionMap& map, const QStringList& baselineIdentifiers)
{
    for (int number = 1; number <= 10; ++number) {
        for (const QString& stem : baselineIdentifiers) {
            const PLColumnDescriptionPtr base = map.value(stem);
            if (!base)
                continue;
            const QString identifier = stem + QString::number(number);
            map.insert(identifier,
                PLColumnDescription::columnDescriptionWithIdentifier(identifier, base->cellClass(), true,
                    base->standardWidth(), base->minimumWidth(), base->maximumWidth(), base->standardWidth(),
                    base->headerAlignment(), base->dataAlignment(), PLFilterDataType::None));
        }
    }
}

// Both ends of a range count, and the first range holding the number wins. With first 1,
// identifier 100 and step 2, number 4 gives 100 + 3 * 2 = 106.
uint64_t fieldIdForNumber(const QList<PLFieldIdRange>& ranges, int number)
{
    for (const PLFieldIdRange& range : ranges) {
        if (number >= range.first && number <= range.last)
            return range.firstFieldId + uint64_t(number - range.first) * range.step;
    }
    return 0;
}

// The words become part of the column identifiers and are the keys into PLFieldIdTable, so
// renaming one changes both. The counts add up to 120.
const QList<PLCustomFieldKind>& customFieldKinds()
{
    static const QList<PLCustomFieldKind> kinds = {
        { "Text", 30 },
        { "Cost", 10 },
        { "Date", 10 },
        { "Duration", 10 },
        { "Start", 10 },
        { "Finish", 10 },
        { "Number", 20 },
        { "Flag", 20 },
    };
    return kinds;
}

namespace {

QList<PLCustomFieldKind> customFieldKindsWith(PLOutlineCodeFields outlineCodes)
{
    // A copy, so that the append leaves the shared list of customFieldKinds as it is.
    QList<PLCustomFieldKind> kinds = customFieldKinds();
    if (outlineCodes == PLOutlineCodeFields::With)
        kinds.append(PLOutlineCodeFieldKind);
    return kinds;
}

} // namespace

// Walks the same kinds and counts as customFieldColumns, so with equal arguments every name here
// has a description there.
QStringList customFieldIdentifiers(const QString& prefix, PLOutlineCodeFields outlineCodes)
{
    QStringList identifiers;
    for (const PLCustomFieldKind& kind : customFieldKindsWith(outlineCodes)) {
        for (int number = 1; number <= kind.count; ++number)
            identifiers.append(prefix + QLatin1String(kind.word) + QString::number(number));
    }
    return identifiers;
}

// `secondary` is called for every field and must hold a function, as an empty std::function
// throws. A word missing from the table still gets its columns, with field identifier 0.
PLColumnDescriptionMap customFieldColumns(const QString& prefix, const PLFieldIdTable& fieldIds,
    const std::function<uint64_t(const QString&, int)>& secondary, PLOutlineCodeFields outlineCodes)
{
    PLColumnDescriptionMap map;
    map.reserve(130);
    for (const PLCustomFieldKind& kind : customFieldKindsWith(outlineCodes)) {
        const QString word = QLatin1String(kind.word);
        for (int number = 1; number <= kind.count; ++number) {
            const QString identifier = prefix + word + QString::number(number);
            map.insert(identifier,
                PLColumnDescription::msProjectCustomColumnWithIdentifier(
                    identifier, fieldIdForNumber(fieldIds.value(word), number), secondary(word, number)));
        }
    }
    return map;
}

QStringList tableNames(const PLColumnTables& tables)
{
    QStringList names;
    names.reserve(tables.size());
    for (const auto& table : tables)
        names.append(table.first);
    return names;
}

// The name must match exactly, including case, and the first match wins. An unknown name and a
// table without columns look the same to the caller.
QStringList columnNamesOfTable(const PLColumnTables& tables, const QString& table)
{
    for (const auto& entry : tables) {
        if (entry.first == table)
            return entry.second;
    }
    return {};
}
