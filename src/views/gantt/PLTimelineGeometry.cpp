/*
 * Turns dates into chart positions and back from one setup. setSetup corrects the setup's values,
 * counts the columns and derives the widths; the position methods read those stored results, so a
 * changed setup or custom width has to go through a setter that ends in updateWidths. Two scales
 * are at work: calendar minutes place whole days, and working minutes place a time within its day,
 * so that the working day fills a day column. Hour and minute columns use calendar minutes alone.
 * The way back finds the column under x and steps from the range's begin in bottom units.
 */
#include "views/gantt/PLTimelineGeometry.h"

#include "foundation/PLCalendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isSubDayUnit(PLTimelineUnitType unit)
{
    return unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute;
}

// Gives a count the direction from a to b: negative when b lies before a.
int64_t signedCount(PLDateTime a, PLDateTime b, int64_t count)
{
    return b < a ? -count : count;
}

// Days per unit that turn a column width into points per minute.
double daysPerTimelineUnit(PLTimelineUnitType unit)
{
    // Average lengths of a 365-day year: 365 / 4 = 91.25 and 365 / 12 = 30.4167. Positions in
    // these columns therefore follow the average, not the length of the month at hand.
    switch (unit) {
    case PLTimelineUnitType::Year:
        return 365;
    case PLTimelineUnitType::Quarter:
        return 91.25;
    case PLTimelineUnitType::Month:
        return 30.416666666666668;
    case PLTimelineUnitType::Week:
        return 7;
    default:
        return 1;
    }
}

// Whole units of a finer or equal unit as bottom-unit counts (quarters and weeks as fractions).
double bottomUnitsBetween(PLDateTime a, PLDateTime b, PLTimelineUnitType bottom)
{
    if (a == b)
        return 0;
    switch (bottom) {
    case PLTimelineUnitType::Year:
        return double(signedCount(a, b, yearsBetween(a, b)));
    case PLTimelineUnitType::Quarter:
        // Thirds of a quarter survive because the division is done on doubles: 4 months give 1.33
        // quarters.
        return double(signedCount(a, b, monthsBetween(a, b))) / 3;
    case PLTimelineUnitType::Month:
        return double(signedCount(a, b, monthsBetween(a, b)));
    case PLTimelineUnitType::Week:
        return double(signedCount(a, b, daysBetween(a, b))) / 7;
    case PLTimelineUnitType::Day:
        return double(signedCount(a, b, daysBetween(a, b)));
    case PLTimelineUnitType::Hour:
        // Integer division drops a started hour, so 90 minutes count as 1.
        return double((b - a) / 60);
    case PLTimelineUnitType::Minute:
        return double(b - a);
    }
    return 0;
}

int64_t saturatingProduct(int64_t a, int64_t b)
{
    int64_t product = 0;
    // An overflowing product takes the limit on the side of its true sign. Neither factor can be 0
    // here, since such a product does not overflow.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return product;
}

// A date difference as a double, so that far-apart dates never overflow.
double minutesFrom(PLDateTime from, PLDateTime to)
{
    return double(to) - double(from);
}

// Whole years, quarters or months from begin to end by real lengths: the last step that does not pass end.
int64_t wholeCalendarUnits(PLDateTime begin, PLDateTime end, PLTimelineUnitType unit)
{
    // Estimates the steps from the month numbers alone, then corrects the estimate against real
    // dates. From 15 January to 10 March the estimate is 2 months, but two steps reach 15 March,
    // past the end, so the answer is 1.
    const int64_t monthsPerStep = unit == PLTimelineUnitType::Year ? 12 : unit == PLTimelineUnitType::Quarter ? 3 : 1;
    const int64_t months
        = (yearOfDateTime(end) - yearOfDateTime(begin)) * 12 + monthOfDateTime(end) - monthOfDateTime(begin);
    int64_t n = std::max<int64_t>(months / monthsPerStep, 0);
    while (n > 0 && addTimescaleUnits(begin, n, unit) > end)
        --n;
    while (addTimescaleUnits(begin, n + 1, unit) <= end)
        ++n;
    return n;
}

} // namespace

int64_t timelineUnitsBetween(PLDateTime a, PLDateTime b, PLTimelineUnitType unit)
{
    if (a == b || isNoDate(a) || isNoDate(b))
        return 0;
    switch (unit) {
    case PLTimelineUnitType::Year:
        return signedCount(a, b, yearsBetween(a, b));
    case PLTimelineUnitType::Quarter:
        return signedCount(a, b, quartersBetween(a, b));
    case PLTimelineUnitType::Month:
        return signedCount(a, b, monthsBetween(a, b));
    case PLTimelineUnitType::Week:
        // Divides after the sign is applied, and integer division truncates towards zero: 10 days
        // back is -1 week, not -2.
        return signedCount(a, b, daysBetween(a, b)) / 7;
    case PLTimelineUnitType::Day:
        return signedCount(a, b, daysBetween(a, b));
    case PLTimelineUnitType::Hour:
        return (b - a) / 60;
    case PLTimelineUnitType::Minute:
        return b - a;
    }
    return 0;
}

uint64_t timelineColumnCount(PLDateTime begin, PLDateTime end, PLTimelineUnitType unit, uint64_t tileFactor)
{
    // An empty or reversed range has no columns; returning here also keeps the differences below
    // positive.
    if (isNoDate(begin) || isNoDate(end) || end <= begin)
        return 0;
    int64_t units = 0;
    switch (unit) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month:
        units = wholeCalendarUnits(begin, end, unit);
        break;
    case PLTimelineUnitType::Week:
        units = (end - begin) / 10080;
        break;
    case PLTimelineUnitType::Day:
        units = (end - begin) / 1440;
        break;
    case PLTimelineUnitType::Hour:
        units = (end - begin) / 60;
        break;
    case PLTimelineUnitType::Minute:
        units = end - begin;
        break;
    }
    // A column that the range fills only in part is not counted: 10 days at 3 days per column give
    // 3 columns.
    return uint64_t(std::max<int64_t>(units, 0)) / std::max<uint64_t>(tileFactor, 1);
}

// The order matters: the tile factor and units are corrected before the columns are counted from
// them, and the scaled custom width is set before updateWidths compares it with the automatic one.
void PLTimelineGeometry::setSetup(const PLTimelineSetup& setup)
{
    m_setup = setup;
    // A damaged file may hold a tile factor of 0; one unit per column is what such a file can mean.
    m_setup.tileFactor = std::max<uint64_t>(m_setup.tileFactor, 1);
    m_setup.tiersShown = std::clamp(m_setup.tiersShown, 1, 3);
    for (PLTimelineUnitType& unit : m_setup.units) {
        if (!isTimescaleUnit(unit))
            unit = PLTimelineUnitType::Day;
    }
    m_columnCount = timelineColumnCount(m_setup.rangeBegin, m_setup.rangeEnd, bottomUnit(), m_setup.tileFactor);
    // Whole points only: a custom width of 33 at scale 1.5 is 49.5 and becomes 49.
    m_scaledCustomColumnWidth = std::floor(double(m_setup.customColumnWidth) * m_setup.scaleFactor);
    updateWidths();
}

// Derives points per calendar minute (m_unitWidth) and points per working minute
// (m_physicalUnitWidth) from the column width. A 144-point day column with a working day from 480
// to 1020 gives 144 / 1440 = 0.1 and 144 / 540 = 0.267. For hour and minute columns both are the
// same.
void PLTimelineGeometry::updateWidths()
{
    // The automatic width is the lower bound, and a custom width of 0 always loses to it.
    m_columnWidth = std::max(m_setup.automaticColumnWidth, m_scaledCustomColumnWidth);
    const double width = m_columnWidth;
    const double tile = double(m_setup.tileFactor);
    int64_t workingDay = m_setup.workingTimeFinish - m_setup.workingTimeStart;
    // Equal start and finish would divide by zero below, so the whole day counts as working time.
    if (workingDay == 0)
        workingDay = 1440;
    const PLTimelineUnitType unit = bottomUnit();
    if (unit == PLTimelineUnitType::Hour) {
        m_unitWidth = m_physicalUnitWidth = width / 60 / tile;
    } else if (unit == PLTimelineUnitType::Minute) {
        m_unitWidth = m_physicalUnitWidth = width / tile;
    } else {
        const double days = daysPerTimelineUnit(unit);
        m_unitWidth = days == 1 ? width / 1440 / tile : width / 1440 / days / tile;
        m_physicalUnitWidth = days == 1 ? width / double(workingDay) / tile : width / double(workingDay) / days / tile;
    }
}

double PLTimelineGeometry::frameWidth(double visibleWidth) const
{
    const double columns = double(m_columnCount) * m_columnWidth;
    if (!std::isfinite(visibleWidth))
        return columns;
    return std::max(columns, visibleWidth);
}

int64_t PLTimelineGeometry::setScaledCustomColumnWidth(double width)
{
    // A stored 0 means automatic, so the column goes on following the automatic width when that
    // changes.
    if (width == m_setup.automaticColumnWidth) {
        m_scaledCustomColumnWidth = 0;
        m_setup.customColumnWidth = 0;
    } else {
        m_scaledCustomColumnWidth = width;
        // The stored width is in unscaled whole points, while the width on screen stays as
        // dragged: 50 at scale 1.5 stores 33.
        m_setup.customColumnWidth = int64_t(std::floor(width / m_setup.scaleFactor));
    }
    updateWidths();
    return m_setup.customColumnWidth;
}

// Day and coarser columns add two separately floored parts: the start of the day and the working
// minutes since the working start. With 144-point day columns, a range that begins at midnight and
// work from 480 to 1020, 12:10 on the second day is 144 + floor(250 × 0.267) = 210. Times up to
// the working start share the day's left edge.
double PLTimelineGeometry::posForDate(PLDateTime date) const
{
    if (isSubDayUnit(bottomUnit()))
        return std::floor(m_unitWidth * minutesFrom(m_setup.rangeBegin, date));
    double x = std::floor(m_unitWidth * minutesFrom(m_setup.rangeBegin, startOfDay(date)));
    const int64_t minute = minuteOfDay(date);
    if (minute > m_setup.workingTimeStart)
        x += std::floor(m_physicalUnitWidth * double(minute - m_setup.workingTimeStart));
    return x;
}

// Handles three cases: a period without length, hour and minute columns, and day or coarser
// columns, where times are squeezed into the working day. With 144-point day columns and work from
// 480 to 1020, a period from 8:00 on the first day to 16:10 on the next has x = 0 and width 144 +
// 144 - 13 = 275.
QRectF PLTimelineGeometry::rectForStart(PLDateTime start, PLDateTime finish) const
{
    const double uw = m_unitWidth;
    const double pw = m_physicalUnitWidth;
    const int64_t ws = m_setup.workingTimeStart;
    const int64_t wf = m_setup.workingTimeFinish;
    const PLDateTime begin = m_setup.rangeBegin;
    const PLTimelineUnitType unit = bottomUnit();
    double x = 0;
    double width = 1;
    if (start == finish) {
        if (isSubDayUnit(unit)) {
            x = std::floor(uw * minutesFrom(begin, finish));
        } else {
            x = std::floor(uw * minutesFrom(begin, startOfDay(start)));
            const int64_t minute = minuteOfDay(finish);
            // Times outside working hours move to the nearer end of the working day; the width
            // stays at its initial 1.
            if (minute > ws)
                x += std::floor(pw * double(std::min(minute, wf) - ws));
        }
    } else if (isSubDayUnit(unit)) {
        x = std::floor(minutesFrom(begin, start) * uw);
        // One point less leaves a gap before a period that starts where this one finishes.
        width = std::floor(minutesFrom(start, finish) * uw) - 1;
    } else {
        const int64_t startMinute = minuteOfDay(start);
        const int64_t finishMinute = minuteOfDay(finish);
        x = std::floor(minutesFrom(begin, startOfDay(start)) * uw);
        if (startMinute > ws)
            x += std::floor(double(std::min(startMinute, wf) - ws) * pw);
        // For day columns the width first reaches only the start of the finish day, and that day's
        // column is added below if the finish is later than midnight. A finish at 0:00 so takes
        // nothing of the new day. Coarser columns include the finish day from the outset.
        const PLDateTime endReference
            = unit == PLTimelineUnitType::Day ? startOfDay(finish) : startOfDay(finish) + PLMinutesPerDay;
        width = std::floor(minutesFrom(begin, endReference) * uw - x);
        if (finishMinute > 0) {
            if (unit == PLTimelineUnitType::Day)
                width += std::round(uw * 1440);
            // Takes back the working minutes left after the finish; a finish at or after the
            // working finish keeps the full day.
            if (finishMinute < wf)
                width -= std::floor(double(wf - finishMinute) * pw);
        }
        // A period that begins after the day's working part ends just before that part's end.
        if (unit == PLTimelineUnitType::Day && m_setup.tileFactor == 1 && startMinute > wf
            && startOfDay(start) == startOfDay(finish)) {
            // The start was capped at the working finish, so the width can come out as 0 or less.
            // It is raised to 1 before x moves left by the width and one more point.
            width = std::max(width, 1.0);
            x -= width + 1;
        }
    }
    return { x, 0, std::max(width, 1.0), 0 };
}

QRectF PLTimelineGeometry::rectForColumn(uint64_t column, double maxY) const
{
    const double width = std::trunc(m_columnWidth);
    const double height = std::trunc(rowHeight());
    return { double(column) * width, maxY - height, width, height };
}

uint64_t PLTimelineGeometry::columnAtPoint(double x) const
{
    if (x < 0 || !std::isfinite(x) || m_columnWidth <= 0)
        return notFound;
    const double column = std::floor(x / m_columnWidth);
    // Converting a double beyond the range of uint64_t is undefined, so the check stops just below
    // that limit of about 1.84e19.
    return column >= 1.8e19 ? notFound : uint64_t(column);
}

uint64_t PLTimelineGeometry::columnForDate(PLDateTime date) const
{
    // Dates before the range go to the first column, where columnAtPoint would answer notFound for
    // their negative x.
    if (date <= m_setup.rangeBegin)
        return 0;
    return columnAtPoint(std::floor(minutesFrom(m_setup.rangeBegin, date) * m_unitWidth));
}

int64_t PLTimelineGeometry::unitsForColumns(int64_t columns) const
{
    return saturatingProduct(columns, int64_t(std::min<uint64_t>(m_setup.tileFactor, INT64_MAX)));
}

PLDateTime PLTimelineGeometry::dateForColumn(uint64_t column) const
{
    if (column == notFound)
        return PLNoDate;
    // Capped before the cast, since a larger column number would turn negative and step backwards
    // from the range's begin.
    const int64_t columns = int64_t(std::min<uint64_t>(column, INT64_MAX));
    return addTimescaleUnits(m_setup.rangeBegin, unitsForColumns(columns), bottomUnit());
}

PLDateTime PLTimelineGeometry::dateForColumnSigned(int64_t column) const
{
    return addTimescaleUnits(m_setup.rangeBegin, unitsForColumns(column), bottomUnit());
}

PLDateTime PLTimelineGeometry::dateAtPos(double x) const
{
    return dateForColumn(columnAtPoint(x));
}

// Multiplies the length of the working day by the days in the unit, then by the tile factor. A
// quarter with a 540-minute day has 540 × 91.25 = 49275 minutes. Hours and minutes do not depend
// on the working day.
int64_t PLTimelineGeometry::minutesPerColumn() const
{
    const int64_t day = m_setup.workingTimeFinish - m_setup.workingTimeStart;
    int64_t unitMinutes = 0;
    switch (bottomUnit()) {
    case PLTimelineUnitType::Year:
        unitMinutes = day * 365;
        break;
    case PLTimelineUnitType::Quarter:
        unitMinutes = int64_t(double(day) * 91.25);
        break;
    case PLTimelineUnitType::Month:
        unitMinutes = int64_t(double(day) * 30.416666666666668);
        break;
    case PLTimelineUnitType::Week:
        unitMinutes = day * 7;
        break;
    case PLTimelineUnitType::Day:
        unitMinutes = day;
        break;
    case PLTimelineUnitType::Hour:
        unitMinutes = 60;
        break;
    case PLTimelineUnitType::Minute:
        unitMinutes = 1;
        break;
    }
    return saturatingProduct(int64_t(std::min<uint64_t>(m_setup.tileFactor, INT64_MAX)), unitMinutes);
}

double PLTimelineGeometry::tierSpanWidth(PLDateTime a, PLDateTime b, PLTimelineUnitType tierUnit) const
{
    const double tile = double(m_setup.tileFactor);
    // A tier unit with a higher stored value than the bottom unit gets the width of one bottom
    // unit, whatever the dates are.
    if (storedValue(tierUnit) > storedValue(bottomUnit()))
        return m_columnWidth / tile;
    return bottomUnitsBetween(a, b, bottomUnit()) * m_columnWidth / tile;
}

// Splits x into a column and a remainder and turns the remainder into working minutes. With
// 144-point day columns and work from 480 to 1020, x = 216 is column 1 with remainder 72, so the
// offset is 72 × 540 / 144 = 270 and the time is 480 + 270 = 750, or 12:30 on the second day.
PLDateTime PLTimelineGeometry::dateTimeForPos(double x) const
{
    const double width = m_columnWidth;
    // Rounding down keeps the remainder from being negative left of the range: x = -1 is column -1
    // with a remainder of one point less than the width.
    const double n = std::floor(x / width);
    const double r = x - n * width;
    // Limited while still a double, because casting a value that int64_t cannot hold is undefined.
    const int64_t columns = int64_t(std::clamp(n, -1.0e12, 1.0e12));
    const PLDateTime columnStart = addTimescaleUnits(m_setup.rangeBegin, unitsForColumns(columns), bottomUnit());
    const int64_t offset = int64_t(std::round(r * double(minutesPerColumn()) / width));
    switch (bottomUnit()) {
    case PLTimelineUnitType::Hour:
    case PLTimelineUnitType::Minute:
        return columnStart + offset;
    case PLTimelineUnitType::Day:
        return columnStart + offset + m_setup.workingTimeStart;
    default:
        return columnStart;
    }
}

std::vector<PLXInterval> PLTimelineGeometry::workFreeIntervals(PLCalendar& calendar, double x0, double x1) const
{
    std::vector<PLXInterval> intervals;
    const PLTimelineUnitType unit = bottomUnit();
    if (unit == PLTimelineUnitType::Year || unit == PLTimelineUnitType::Quarter || m_columnWidth <= 0 || x1 < x0)
        return intervals;
    if (isSubDayUnit(unit) && m_setup.tileFactor != 1)
        return intervals;
    // Joins a stretch to the previous one when they touch, with a small tolerance for rounding:
    // free days at x = 80 and 96, each 16 wide, become one stretch of 32. This relies on stretches
    // arriving from left to right.
    const auto append = [&intervals](double x, double width) {
        if (!intervals.empty() && std::abs(intervals.back().x + intervals.back().width - x) < 1e-9)
            intervals.back().width += width;
        else
            intervals.push_back({ x, width });
    };
    // Only the columns that meet [x0, x1], wherever the chart has been scrolled to: before the range and
    // after it as well, within what a date can hold.
    constexpr double farthestColumn = 1.0e8;
    // The limits bound the loops and keep each column number exact as a double and within int64_t.
    const double first = std::max(std::floor(x0 / m_columnWidth), -farthestColumn);
    const double last = std::min(std::floor(x1 / m_columnWidth), farthestColumn);
    // Capped so that the day counts below cannot overflow.
    const int64_t tile = int64_t(std::min<uint64_t>(m_setup.tileFactor, 1000000));
    if (isSubDayUnit(unit)) {
        const double width = std::trunc(m_columnWidth);
        const int64_t minutes = unit == PLTimelineUnitType::Hour ? 60 : 1;
        for (double k = first; k <= last; ++k) {
            const PLDateTime c = m_setup.rangeBegin + int64_t(k) * minutes;
            // The column's first minute decides for the whole column.
            if (!calendar.isWorkingTime(c))
                append(k * width, width);
        }
        return intervals;
    }
    for (double k = first; k <= last; ++k) {
        const PLDateTime columnStart = startOfDay(dateForColumnSigned(int64_t(k)));
        int64_t days = tile;
        // The column width is fixed, so a day's width varies with the month: in a 140-point
        // column, 28 days take 5 points each, while 31 days take about 4.5.
        if (unit == PLTimelineUnitType::Month)
            days = daysInMonthOfDateTime(columnStart) * tile;
        else if (unit == PLTimelineUnitType::Week)
            days = 7 * tile;
        const double dayWidth = m_columnWidth / double(days);
        const double x = k * m_columnWidth;
        // Days narrower than a point cannot be seen; stop looking at them one by one.
        if (dayWidth < 0.05)
            continue;
        for (int64_t i = 0; i < days; ++i) {
            if (calendar.isWorkfree(columnStart + i * PLMinutesPerDay))
                append(x + double(i) * dayWidth, dayWidth);
        }
    }
    return intervals;
}

// Tests the right edge before the left, so a column narrower than 6 points, where the two zones
// overlap, resizes itself. With 16-point columns, column 2 covers 32 to 47: a press at 45 to 47
// gives 2, and one at 32 to 34 gives 1.
uint64_t PLTimelineGeometry::resizeAnchorAtPoint(double x, double y, double maxY) const
{
    const double width = std::trunc(m_columnWidth);
    const double height = std::trunc(rowHeight());
    const double top = maxY - height;
    const uint64_t column = columnAtPoint(x);
    if (column == notFound || width <= 0 || y < top || y >= maxY)
        return notFound;
    const double px = std::floor(x);
    const double left = width * double(column);
    if (px >= left + width - 3 && px < left + width)
        return column;
    if (px >= left && px < left + 3)
        return column == 0 ? notFound : column - 1;
    return notFound;
}

// With an automatic width of 16 and a start of 20, an offset of -7.5 rounds down to -8 and gives
// 12, which is raised to 16 and reported as Minimum; an offset of 150.9 gives 170, cut to 160 and
// reported as Maximum. Landing exactly on a limit reports None. The automatic width answered here
// is the value that setScaledCustomColumnWidth stores as 0.
double columnWidthForDrag(double startWidth, double automaticWidth, double offset, PLColumnDragLimit* limit)
{
    const double width = std::floor(offset) + startWidth;
    PLColumnDragLimit reached = PLColumnDragLimit::None;
    double result = width;
    if (width > 10 * automaticWidth) {
        result = 10 * automaticWidth;
        reached = PLColumnDragLimit::Maximum;
    } else if (width < automaticWidth) {
        result = automaticWidth;
        reached = PLColumnDragLimit::Minimum;
    }
    if (limit)
        *limit = reached;
    return result;
}
