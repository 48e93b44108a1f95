#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class PLEntry;
class PLTimelineGeometry;
class PLUsageDetailGeometry;

/// One period of the grid: the half-open range [from, to) of a column of the timescale's lowest tier.
struct PLUsagePeriod
{
    PLDateTime from = 0;
    PLDateTime to = 0;
    bool operator==(const PLUsagePeriod&) const = default;
};

/// The values of the usage grid's cells: what a cell shows, whether it may be edited, whether a typed value
/// is acceptable and the write of one, each handed to the row's entry (task, resource or assignment) with
/// the line's identifier, the column's period and the timescale's lowest unit. The entries answer from
/// their running sums, so nothing per period is ever kept here; the grid formats nothing itself.
class PLUsageDetailCells
{
public:
    PLUsageDetailCells(const PLUsageDetailGeometry& geometry, const PLTimelineGeometry& timeline);

    /// The identifiers of the shown lines, in order; an empty list shows Work.
    void setDetails(const QStringList& details);
    const QStringList& details() const { return m_details; }
    /// A baseline or variance line is shown: the entries read the baseline as well.
    bool needsBaseline() const { return m_needsBaseline; }
    static bool detailNeedsBaseline(const QString& detail);

    /// The unit every read, check and write passes: the lowest tier's.
    PLTimelineUnitType unitType() const;
    /// The period of column c: from its start, the tile factor's units of the lowest tier.
    PLUsagePeriod periodForColumn(uint64_t column) const;
    /// The entry of a grid row; null when the row does not map or is empty.
    PLEntry* entryForGridRow(int64_t gridRow) const;
    /// The identifier of the line of a grid row; empty when it does not map.
    QString detailForGridRow(int64_t gridRow) const;

    /// The value a cell shows; invalid when the row does not map, the column is negative or the entry has
    /// none for the period.
    QVariant valueForCell(int64_t gridRow, int64_t column) const;
    /// The values of every shown line of a sheet row in one period, asked of the entry at once (what a
    /// frame asks per visible row and period), with the over-allocation key of the entry's answer.
    QVariantMap valuesForTableRow(uint64_t tableRow, uint64_t column) const;
    /// Whether the entry takes a typed value for the cell (viewing a document read-only is the view's
    /// business).
    bool isEditable(int64_t gridRow, int64_t column) const;
    /// The entry's check of a typed value; false with its error text, or false when the row does not map.
    bool isValidValue(const QVariant& value, int64_t gridRow, QString* errorDescription) const;
    /// Writes a typed value into the cell's period as one undoable, notifying change of the entry; false
    /// when the row does not map or the entry refused.
    bool setValue(const QVariant& value, int64_t gridRow, int64_t column) const;

    /// The first line's values of a sheet row for the first `columnCount` periods, joined by tabs (what a
    /// copy of the row appends). `text` renders a value as its line's cell shows it.
    QString tabSeparatedStringForRow(uint64_t tableRow, uint64_t columnCount,
        const std::function<QString(const QString& detail, const QVariant& value)>& text) const;

private:
    const PLUsageDetailGeometry& m_geometry;
    const PLTimelineGeometry& m_timeline;
    QStringList m_details;
    bool m_needsBaseline = false;
};
