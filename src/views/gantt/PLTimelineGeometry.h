#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"

#include <QRectF>

#include <array>
#include <cstdint>
#include <vector>

class PLCalendar;

/// What the arithmetic of a timescale is made from: the tiers, the range, the working day of the project
/// calendar, the zoom and the measured font and label widths.
struct PLTimelineSetup
{
    /// Top (0), middle (1) and bottom (2) tier; the bottom unit times the tile factor is one column.
    std::array<PLTimelineUnitType, 3> units { PLTimelineUnitType::Month, PLTimelineUnitType::Week,
        PLTimelineUnitType::Day };
    /// Bottom units per column; a stored value below 1 counts as 1.
    uint64_t tileFactor = 1;
    /// Tiers shown, the lowest ones: 1 to 3.
    int32_t tiersShown = 3;
    PLDateTime rangeBegin = 0;
    PLDateTime rangeEnd = 0;
    /// Minutes of the day of the project calendar's earliest working start and latest working finish.
    int64_t workingTimeStart = 480;
    int64_t workingTimeFinish = 1020;
    double scaleFactor = 1.0;
    /// Line height of the header font at scale 1 and at the scale: ceil(ascender) + ceil(-descender).
    double fontHeight = 0;
    double scaledFontHeight = 0;
    /// The width the widest bottom-tier label needs (see automaticColumnWidth).
    double automaticColumnWidth = 16;
    /// The user's column width in unscaled points; 0 = automatic.
    int64_t customColumnWidth = 0;
};

/// A horizontal stretch of the chart, in points.
struct PLXInterval
{
    double x = 0;
    double width = 0;
    bool operator==(const PLXInterval&) const = default;
};

/// The timescale's arithmetic: columns and their widths, dates to x positions and back, the rectangles of
/// periods and columns, and the work-free stretches. It is the one authority on where a date lies for the
/// chart, the usage grid, the graphs and printing. x = 0 is the range's begin. Everything is computed for
/// the dates or columns asked for; nothing loops or allocates over the whole range.
class PLTimelineGeometry
{
public:
    static constexpr uint64_t notFound = UINT64_MAX;

    PLTimelineGeometry() { setSetup({}); }

    /// Takes the values and recomputes columns and widths (measured widths are not measured again).
    void setSetup(const PLTimelineSetup& setup);
    const PLTimelineSetup& setup() const { return m_setup; }

    PLTimelineUnitType bottomUnit() const { return m_setup.units[2]; }
    PLTimelineUnitType unit(int tier) const { return m_setup.units[size_t(tier)]; }
    uint64_t tileFactor() const { return m_setup.tileFactor; }
    int32_t tiersShown() const { return m_setup.tiersShown; }
    PLDateTime rangeBegin() const { return m_setup.rangeBegin; }
    PLDateTime rangeEnd() const { return m_setup.rangeEnd; }
    double scaleFactor() const { return m_setup.scaleFactor; }

    uint64_t columnCount() const { return m_columnCount; }
    double columnWidth() const { return m_columnWidth; }
    double minimumColumnWidth() const { return m_setup.automaticColumnWidth; }
    /// floor(custom width × scale); 0 when automatic.
    double scaledCustomColumnWidth() const { return m_scaledCustomColumnWidth; }
    double unitWidth() const { return m_unitWidth; }
    double physicalUnitWidth() const { return m_physicalUnitWidth; }
    /// Height of one tier: the scaled font height + 3.
    double rowHeight() const { return m_setup.scaledFontHeight + 3; }
    double headerHeight() const { return (m_setup.fontHeight + 3) * m_setup.tiersShown; }
    double scaledHeaderHeight() const { return rowHeight() * m_setup.tiersShown; }
    /// The header's width: all columns, at least the visible width (an infinite visible width counts as
    /// the columns' width).
    double frameWidth(double visibleWidth) const;

    /// A width set by dragging a column edge, in points at the current scale: the automatic width makes the
    /// column automatic again; a smaller one is not honoured. Answers the unscaled custom width to store.
    int64_t setScaledCustomColumnWidth(double width);

    double posForDate(PLDateTime date) const;
    /// The horizontal extent of a period: x and width (at least 1), y and height 0.
    QRectF rectForStart(PLDateTime start, PLDateTime finish) const;
    /// The cell of a column in the bottom tier, for a header whose bottom edge is at maxY.
    QRectF rectForColumn(uint64_t column, double maxY) const;
    /// notFound for x < 0.
    uint64_t columnAtPoint(double x) const;
    uint64_t columnForDate(PLDateTime date) const;
    /// The start of a column; PLNoDate for notFound.
    PLDateTime dateForColumn(uint64_t column) const;
    /// The start of a column counted from the range's begin, also before it (negative columns).
    PLDateTime dateForColumnSigned(int64_t column) const;
    /// The start of the column under x; PLNoDate left of 0.
    PLDateTime dateAtPos(double x) const;
    /// Working minutes in one column.
    int64_t minutesPerColumn() const;
    /// The signed width of the period from a to b, counted in bottom units (see the header's tiers).
    double tierSpanWidth(PLDateTime a, PLDateTime b, PLTimelineUnitType tierUnit) const;
    /// The date at x for mouse editing: the column's start plus the x offset in working minutes (hour and
    /// day columns), with the working start added for days; coarser columns answer their start.
    PLDateTime dateTimeForPos(double x) const;

    /// The work-free stretches of the calendar between x0 and x1, merged and ordered: whole non-working
    /// days at month, week and day scale, non-working columns at hour and minute scale with tile 1, none
    /// for years and quarters. Only the columns that meet [x0, x1] (and ten beyond the range's ends at
    /// most) are looked at.
    std::vector<PLXInterval> workFreeIntervals(PLCalendar& calendar, double x0, double x1) const;

    /// The column a press on a column edge of the bottom tier resizes, in a header whose bottom is at maxY: the
    /// right 3 points of a column give that column, its left 3 points the column before it (none for the
    /// first); notFound anywhere else. Widths and the tier height count in whole points.
    uint64_t resizeAnchorAtPoint(double x, double y, double maxY) const;

    /// Bottom units from the range's begin to the start of column c, saturated instead of overflowing.
    int64_t unitsForColumns(int64_t columns) const;

private:
    void updateWidths();

    PLTimelineSetup m_setup;
    uint64_t m_columnCount = 0;
    double m_columnWidth = 16;
    double m_scaledCustomColumnWidth = 0;
    double m_unitWidth = 0;
    double m_physicalUnitWidth = 0;
};

/// Signed count of bottom units of the unit between a and b (years, quarters and months by real lengths
/// with a started unit counting whole, weeks as whole days ÷ 7, days, hours, minutes).
int64_t timelineUnitsBetween(PLDateTime a, PLDateTime b, PLTimelineUnitType unit);

/// Number of columns of a range: whole units of the bottom unit divided by the tile factor.
uint64_t timelineColumnCount(PLDateTime begin, PLDateTime end, PLTimelineUnitType unit, uint64_t tileFactor);

/// Where a column-edge drag stopped against its limits.
enum class PLColumnDragLimit : int32_t { None = 0, Minimum = 1, Maximum = 2 };

/// The column width a drag of a column edge gives: the start width (0 while automatic) plus the whole points
/// moved, no narrower than the automatic width and no wider than ten times it.
double columnWidthForDrag(double startWidth, double automaticWidth, double offset, PLColumnDragLimit* limit = nullptr);
