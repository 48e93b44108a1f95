/*
 * Turns a position in the usage grid into an entry, a detail identifier and a period, then hands
 * these with the timescale's bottom unit to the entry, which reads, checks or writes the value.
 * Calls for a single cell resolve the row through the geometry and give an empty or false answer
 * when that fails; calls for a whole sheet row index the row records directly. The geometry and
 * timeline are held by reference, so they must outlive this object, and a change to either shows
 * in the next call. The detail list is set apart from the geometry's line count, and each line
 * needs an identifier at its index.
 */
#include "views/usage/PLUsageDetailCells.h"

#include "model/entries/PLEntry.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/usage/PLUsageDetailGeometry.h"

PLUsageDetailCells::PLUsageDetailCells(const PLUsageDetailGeometry& geometry, const PLTimelineGeometry& timeline)
    : m_geometry(geometry)
    , m_timeline(timeline)
{
    // Takes the empty-list path so that m_details holds an identifier from the start;
    // tabSeparatedStringForRow calls first() on it without a test.
    setDetails({});
}

bool PLUsageDetailCells::detailNeedsBaseline(const QString& detail)
{
    return detail == PLUsageDetailBaseWork || detail == PLUsageDetailBaseCost || detail == PLUsageDetailWorkVariance
        || detail == PLUsageDetailCostVariance;
}

void PLUsageDetailCells::setDetails(const QStringList& details)
{
    m_details = details.isEmpty() ? QStringList { PLUsageDetailWork } : details;
    // The loop below can only turn the flag on, so without this reset a list free of baseline
    // lines would keep the true of the list before it.
    m_needsBaseline = false;
    for (const QString& detail : m_details)
        m_needsBaseline = m_needsBaseline || detailNeedsBaseline(detail);
}

PLTimelineUnitType PLUsageDetailCells::unitType() const
{
    return m_timeline.bottomUnit();
}

PLUsagePeriod PLUsageDetailCells::periodForColumn(uint64_t column) const
{
    const PLDateTime from = m_timeline.dateForColumn(column);
    // With a tile factor of 3 and days as the bottom unit, the period runs three days from the
    // column's start, and its end is the start of the next column.
    return { from, addTimescaleUnits(from, int64_t(m_timeline.tileFactor()), unitType()) };
}

PLEntry* PLUsageDetailCells::entryForGridRow(int64_t gridRow) const
{
    const PLRowInfo* row = m_geometry.rowInfoForGridRow(gridRow);
    return row ? row->entry : nullptr;
}

QString PLUsageDetailCells::detailForGridRow(int64_t gridRow) const
{
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!m_geometry.getTableRow(gridRow, &tableRow, &detailRow) || detailRow >= m_details.size())
        return {};
    return m_details[qsizetype(detailRow)];
}

QVariant PLUsageDetailCells::valueForCell(int64_t gridRow, int64_t column) const
{
    PLEntry* entry = entryForGridRow(gridRow);
    const QString detail = detailForGridRow(gridRow);
    // The sign must be tested before the cast below, which would turn -1 into a huge column.
    // Unlike isEditable and setValue, reading sets no upper limit on the column.
    if (!entry || detail.isEmpty() || column < 0)
        return {};
    const PLUsagePeriod period = periodForColumn(uint64_t(column));
    return entry->usageDetailValueForDetail(detail, period.from, period.to, unitType());
}

QVariantMap PLUsageDetailCells::valuesForTableRow(uint64_t tableRow, uint64_t column) const
{
    // rowCount() is 0 while no rows are set, so this test also keeps the null row pointer from
    // being dereferenced.
    if (tableRow >= m_geometry.rowCount())
        return {};
    PLEntry* entry = (*m_geometry.rows())[size_t(tableRow)].entry;
    if (!entry)
        return {};
    const PLUsagePeriod period = periodForColumn(column);
    return entry->usageDetailValuesForDetails(m_details, m_needsBaseline, period.from, period.to, unitType());
}

bool PLUsageDetailCells::isEditable(int64_t gridRow, int64_t column) const
{
    PLEntry* entry = entryForGridRow(gridRow);
    const QString detail = detailForGridRow(gridRow);
    if (!entry || detail.isEmpty() || column < 0 || uint64_t(column) >= m_geometry.periodCount())
        return false;
    const PLUsagePeriod period = periodForColumn(uint64_t(column));
    return entry->isUsageDetailEditable(detail, period.from, period.to, unitType());
}

bool PLUsageDetailCells::isValidValue(const QVariant& value, int64_t gridRow, QString* errorDescription) const
{
    PLEntry* entry = entryForGridRow(gridRow);
    const QString detail = detailForGridRow(gridRow);
    // No column is taken because the check depends on the value and its line, not on a period. On
    // this early return errorDescription is left as the caller passed it.
    if (!entry || detail.isEmpty())
        return false;
    return entry->isValidUsageDetailValue(value, detail, errorDescription);
}

bool PLUsageDetailCells::setValue(const QVariant& value, int64_t gridRow, int64_t column) const
{
    PLEntry* entry = entryForGridRow(gridRow);
    const QString detail = detailForGridRow(gridRow);
    if (!entry || detail.isEmpty() || column < 0 || uint64_t(column) >= m_geometry.periodCount())
        return false;
    const PLUsagePeriod period = periodForColumn(uint64_t(column));
    return entry->setUsageDetailValue(value, detail, period.from, period.to, unitType(), true, true);
}

QString PLUsageDetailCells::tabSeparatedStringForRow(uint64_t tableRow, uint64_t columnCount,
    const std::function<QString(const QString& detail, const QVariant& value)>& text) const
{
    if (tableRow >= m_geometry.rowCount())
        return {};
    PLEntry* entry = (*m_geometry.rows())[size_t(tableRow)].entry;
    const QString& detail = m_details.first();
    QString result;
    // The periods are chained: each starts where the one before ended, so the column dates are computed
    // once per period only.
    PLDateTime from = m_timeline.dateForColumn(0);
    for (uint64_t column = 0; column < columnCount; ++column) {
        const PLDateTime to = addTimescaleUnits(from, int64_t(m_timeline.tileFactor()), unitType());
        // The tab goes in before the entry and value are looked at, so a blank period still holds
        // its place: 8, nothing and 4 give 8, tab, tab, 4. A row without an entry yields
        // columnCount - 1 tabs.
        if (column > 0)
            result += QLatin1Char('\t');
        if (entry) {
            const QVariant value = entry->usageDetailValueForDetail(detail, from, to, unitType());
            // An invalid value adds no text. An empty `text` function falls back to the variant's
            // own string.
            if (value.isValid())
                result += text ? text(detail, value) : value.toString();
        }
        from = to;
    }
    return result;
}
