#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Unit = PLTimelineUnitType;

// Sunday 7 January 2024, 00:00.
const PLDateTime sunday = dateTimeFromYearMonthDay(2024, 1, 7);
const PLDateTime monday = sunday + 1440;

PLTimelineGeometry geometryWith(Unit bottom, uint64_t tile, PLDateTime begin, PLDateTime end, double width = 30)
{
    PLTimelineSetup setup;
    setup.units = { Unit::Month, Unit::Week, bottom };
    setup.tileFactor = tile;
    setup.rangeBegin = begin;
    setup.rangeEnd = end;
    setup.workingTimeStart = 480;
    setup.workingTimeFinish = 1020;
    setup.automaticColumnWidth = width;
    setup.fontHeight = setup.scaledFontHeight = 12;
    PLTimelineGeometry geometry;
    geometry.setSetup(setup);
    return geometry;
}

// Column counts of whole units divided by the tile factor; the month, quarter and year counts and the
// week count were checked with Python's datetime and dateutil.relativedelta.
TEST(TimelineGeometryTest, ColumnsAreWholeUnitsDividedByTheTileFactor)
{
    struct Case
    {
        Unit unit;
        uint64_t tile;
        PLDateTime begin;
        PLDateTime end;
        uint64_t columns;
    };
    const PLDateTime jan2024 = dateTimeFromYearMonthDay(2024, 1, 1);
    const Case cases[] = {
        { Unit::Day, 1, sunday, sunday + 10 * 1440, 10 },
        { Unit::Day, 2, sunday, sunday + 10 * 1440, 5 },
        { Unit::Day, 3, sunday, sunday + 10 * 1440, 3 },
        { Unit::Minute, 15, sunday, sunday + 600, 40 },
        { Unit::Hour, 1, sunday, sunday + 1440, 24 },
        { Unit::Week, 1, sunday, dateTimeFromYearMonthDay(2024, 3, 31), 12 },
        { Unit::Month, 1, jan2024, dateTimeFromYearMonthDay(2026, 3, 1), 26 },
        { Unit::Month, 3, jan2024, dateTimeFromYearMonthDay(2026, 3, 1), 8 },
        { Unit::Month, 1, dateTimeFromYearMonthDay(2024, 1, 31), dateTimeFromYearMonthDay(2024, 3, 30), 1 },
        { Unit::Quarter, 1, jan2024, dateTimeFromYearMonthDay(2026, 3, 1), 8 },
        { Unit::Year, 1, dateTimeFromYearMonthDay(2020, 1, 1), dateTimeFromYearMonthDay(2030, 1, 1), 10 },
        // A tile factor of 0 from a damaged file counts as 1; an empty or reversed range has no columns.
        { Unit::Day, 0, sunday, sunday + 10 * 1440, 10 },
        { Unit::Day, 1, sunday, sunday, 0 },
        { Unit::Day, 1, sunday, sunday - 1440, 0 },
    };
    for (const Case& c : cases) {
        const PLTimelineGeometry g = geometryWith(c.unit, c.tile, c.begin, c.end);
        EXPECT_EQ(g.columnCount(), c.columns) << int(c.unit) << " tile " << c.tile;
    }
    EXPECT_EQ(geometryWith(Unit::Day, 2, sunday, sunday + 14400).dateForColumn(3), sunday + 6 * 1440);
    EXPECT_EQ(geometryWith(Unit::Day, 0, sunday, sunday + 14400).tileFactor(), 1u);
}

// Column starts of calendar units step by real month lengths; checked with dateutil.relativedelta.
TEST(TimelineGeometryTest, ColumnStartsStepByCalendarUnits)
{
    const PLDateTime jan2024 = dateTimeFromYearMonthDay(2024, 1, 1);
    const PLDateTime end = dateTimeFromYearMonthDay(2030, 1, 1);
    struct Case
    {
        Unit unit;
        uint64_t tile;
        uint64_t column;
        PLDateTime start;
    };
    const Case cases[] = {
        { Unit::Month, 1, 1, dateTimeFromYearMonthDay(2024, 2, 1) },
        { Unit::Month, 1, 2, dateTimeFromYearMonthDay(2024, 3, 1) },
        { Unit::Month, 1, 13, dateTimeFromYearMonthDay(2025, 2, 1) },
        { Unit::Month, 3, 2, dateTimeFromYearMonthDay(2024, 7, 1) },
        { Unit::Quarter, 1, 5, dateTimeFromYearMonthDay(2025, 4, 1) },
        { Unit::Year, 1, 3, dateTimeFromYearMonthDay(2027, 1, 1) },
        { Unit::Week, 2, 3, jan2024 + 6 * 10080 },
    };
    for (const Case& c : cases) {
        const PLTimelineGeometry g = geometryWith(c.unit, c.tile, jan2024, end);
        EXPECT_EQ(g.dateForColumn(c.column), c.start) << int(c.unit) << " column " << c.column;
        EXPECT_EQ(g.columnForDate(c.start + 1440), c.column) << int(c.unit) << " column " << c.column;
    }
}

TEST(TimelineGeometryTest, WidthsPerMinuteFollowTheUnitAndTheWorkingDay)
{
    struct Case
    {
        Unit unit;
        uint64_t tile;
        double unitWidth;
        double physicalUnitWidth;
        int64_t minutesPerColumn;
    };
    const double d = 30;
    const Case cases[] = {
        { Unit::Year, 1, d / 1440 / 365, d / 540 / 365, 540 * 365 },
        { Unit::Quarter, 1, d / 1440 / 91.25, d / 540 / 91.25, 49275 },
        { Unit::Month, 1, d / 1440 / 30.416666666666668, d / 540 / 30.416666666666668, 16425 },
        { Unit::Week, 2, d / 1440 / 7 / 2, d / 540 / 7 / 2, 2 * 540 * 7 },
        { Unit::Day, 2, d / 1440 / 2, d / 540 / 2, 1080 },
        { Unit::Hour, 1, d / 60, d / 60, 60 },
        { Unit::Minute, 15, d / 15, d / 15, 15 },
    };
    for (const Case& c : cases) {
        const PLTimelineGeometry g = geometryWith(c.unit, c.tile, sunday, sunday + 100000);
        EXPECT_DOUBLE_EQ(g.unitWidth(), c.unitWidth) << int(c.unit);
        EXPECT_DOUBLE_EQ(g.physicalUnitWidth(), c.physicalUnitWidth) << int(c.unit);
        EXPECT_EQ(g.minutesPerColumn(), c.minutesPerColumn) << int(c.unit);
    }

    // A calendar whose working day starts and ends at the same minute counts whole days per column, while
    // the minutes per column keep the plain difference.
    PLTimelineSetup setup = geometryWith(Unit::Day, 1, sunday, sunday + 14400).setup();
    setup.workingTimeStart = setup.workingTimeFinish = 0;
    PLTimelineGeometry allDay;
    allDay.setSetup(setup);
    EXPECT_DOUBLE_EQ(allDay.physicalUnitWidth(), 30.0 / 1440);
    EXPECT_EQ(allDay.minutesPerColumn(), 0);
}

TEST(TimelineGeometryTest, DatesMapToPositionsThroughTheWorkingDay)
{
    const PLTimelineGeometry day = geometryWith(Unit::Day, 1, sunday, sunday + 14400);
    // 00:00 and the working start share a position; 12:00 lies four of nine working hours in.
    EXPECT_EQ(day.posForDate(monday), 30);
    EXPECT_EQ(day.posForDate(monday + 480), 30);
    EXPECT_EQ(day.posForDate(monday + 720), 30 + std::floor(30.0 / 540 * 240));
    // Not capped at the working finish: 20:00 lies beyond the day's cell.
    EXPECT_EQ(day.posForDate(monday + 1200), 30 + std::floor(30.0 / 540 * 720));
    EXPECT_GT(day.posForDate(monday + 1200), day.posForDate(monday + 1440));
    // Before the range.
    EXPECT_EQ(day.posForDate(sunday - 1440), -30);

    const PLTimelineGeometry hour = geometryWith(Unit::Hour, 1, sunday, sunday + 1440, 20);
    EXPECT_EQ(hour.posForDate(sunday + 90), 30);
    // Dates far from the range neither overflow nor wrap.
    EXPECT_LT(day.posForDate(PLNoDate), 0);
}

TEST(TimelineGeometryTest, PeriodRectanglesCoverTheirWorkingPart)
{
    struct Case
    {
        const char* name;
        Unit unit;
        uint64_t tile;
        double width;
        PLDateTime start;
        PLDateTime finish;
        double x;
        double w;
    };
    const Case cases[] = {
        // Monday 08:00 to 17:00: one day column at day scale, a seventh of the week column at week scale.
        { "working day at day scale", Unit::Day, 1, 30, monday + 480, monday + 1020, 30, 30 },
        { "working day at week scale", Unit::Week, 1, 70, monday + 480, monday + 1020, 10, 10 },
        { "two working days", Unit::Day, 1, 30, monday + 480, monday + 1440 + 1020, 30, 60 },
        { "morning", Unit::Day, 1, 30, monday + 480, monday + 720, 30, 30 - std::floor(30.0 / 540 * 300) },
        { "afternoon", Unit::Day, 1, 30, monday + 720, monday + 1020, 30 + std::floor(30.0 / 540 * 240),
            std::floor(60 - (30 + std::floor(30.0 / 540 * 240))) },
        // After the working finish on one day: the rectangle ends one point before the day's working end.
        { "after the finish", Unit::Day, 1, 30, monday + 1080, monday + 1140, 30 + 30 - 2, 1 },
        { "milestone", Unit::Day, 1, 30, monday + 720, monday + 720, 30 + std::floor(30.0 / 540 * 240), 1 },
        { "milestone after the finish", Unit::Day, 1, 30, monday + 1200, monday + 1200, 60, 1 },
        { "hours", Unit::Hour, 1, 20, sunday + 60, sunday + 180, 20, 39 },
        { "a minute at hour scale", Unit::Hour, 1, 20, sunday + 60, sunday + 61, 20, 1 },
    };
    for (const Case& c : cases) {
        const PLTimelineGeometry g = geometryWith(c.unit, c.tile, sunday, sunday + 100 * 1440, c.width);
        const QRectF rect = g.rectForStart(c.start, c.finish);
        EXPECT_EQ(rect.x(), c.x) << c.name;
        EXPECT_EQ(rect.width(), c.w) << c.name;
        EXPECT_EQ(rect.y(), 0) << c.name;
        EXPECT_EQ(rect.height(), 0) << c.name;
    }
}

TEST(TimelineGeometryTest, ColumnsAndPointsAnswerEachOther)
{
    const PLTimelineGeometry g = geometryWith(Unit::Day, 2, sunday, sunday + 20 * 1440);
    EXPECT_EQ(g.rectForColumn(3, 45), QRectF(90, 30, 30, 15));
    EXPECT_EQ(g.columnAtPoint(0), 0u);
    EXPECT_EQ(g.columnAtPoint(89.9), 2u);
    EXPECT_EQ(g.columnAtPoint(90), 3u);
    EXPECT_EQ(g.columnAtPoint(-1), PLTimelineGeometry::notFound);
    EXPECT_EQ(g.dateAtPos(-1), PLNoDate);
    EXPECT_EQ(g.dateForColumn(PLTimelineGeometry::notFound), PLNoDate);
    EXPECT_EQ(g.dateAtPos(95), sunday + 6 * 1440);
    EXPECT_EQ(g.columnForDate(sunday - 5000), 0u);
    EXPECT_EQ(g.columnForDate(sunday + 6 * 1440 + 600), 3u);
    EXPECT_EQ(g.frameWidth(100), 300);
    EXPECT_EQ(g.frameWidth(1000), 1000);
    EXPECT_EQ(g.frameWidth(INFINITY), 300);
    // A huge column number saturates instead of wrapping around.
    EXPECT_GT(g.dateForColumn(UINT64_MAX - 1), sunday);
}

TEST(TimelineGeometryTest, PositionsMapBackToDatesForMouseEditing)
{
    const PLTimelineGeometry day = geometryWith(Unit::Day, 1, sunday, sunday + 20 * 1440);
    // Halfway through Monday's column: the working start plus half the column's working minutes.
    EXPECT_EQ(day.dateTimeForPos(45), monday + 480 + 270);
    EXPECT_EQ(day.dateTimeForPos(30), monday + 480);
    const PLTimelineGeometry hour = geometryWith(Unit::Hour, 1, sunday, sunday + 1440, 20);
    EXPECT_EQ(hour.dateTimeForPos(45), sunday + 120 + 15);
    const PLTimelineGeometry month
        = geometryWith(Unit::Month, 1, dateTimeFromYearMonthDay(2024, 1, 1), dateTimeFromYearMonthDay(2025, 1, 1));
    EXPECT_EQ(month.dateTimeForPos(45), dateTimeFromYearMonthDay(2024, 2, 1));
}

TEST(TimelineGeometryTest, CustomWidthsBelowTheAutomaticWidthAreNotHonoured)
{
    PLTimelineGeometry g = geometryWith(Unit::Day, 1, sunday, sunday + 14400);
    EXPECT_EQ(g.setScaledCustomColumnWidth(20), 20);
    EXPECT_EQ(g.columnWidth(), 30);
    EXPECT_EQ(g.setScaledCustomColumnWidth(45), 45);
    EXPECT_EQ(g.columnWidth(), 45);
    EXPECT_DOUBLE_EQ(g.unitWidth(), 45.0 / 1440);
    // Exactly the automatic width: automatic again.
    EXPECT_EQ(g.setScaledCustomColumnWidth(30), 0);
    EXPECT_EQ(g.scaledCustomColumnWidth(), 0);
    EXPECT_EQ(g.columnWidth(), 30);

    // At scale 2 a stored width of 25 is 50 points on screen.
    PLTimelineSetup setup = g.setup();
    setup.scaleFactor = 2;
    setup.customColumnWidth = 25;
    g.setSetup(setup);
    EXPECT_EQ(g.columnWidth(), 50);
    EXPECT_EQ(g.setScaledCustomColumnWidth(61), 30);
}

TEST(TimelineGeometryTest, HeaderHeightsFollowTheTiersShown)
{
    PLTimelineSetup setup = geometryWith(Unit::Day, 1, sunday, sunday + 14400).setup();
    setup.fontHeight = 11;
    setup.scaledFontHeight = 21;
    for (int tiers : { 1, 2, 3 }) {
        setup.tiersShown = tiers;
        PLTimelineGeometry g;
        g.setSetup(setup);
        EXPECT_EQ(g.headerHeight(), 14 * tiers);
        EXPECT_EQ(g.scaledHeaderHeight(), 24 * tiers);
    }
}

TEST(TimelineGeometryTest, TierSpansCountBottomUnits)
{
    const PLTimelineGeometry day = geometryWith(Unit::Day, 2, sunday, sunday + 100 * 1440);
    const PLDateTime feb = dateTimeFromYearMonthDay(2024, 2, 1);
    const PLDateTime mar = dateTimeFromYearMonthDay(2024, 3, 1);
    EXPECT_DOUBLE_EQ(day.tierSpanWidth(feb, mar, Unit::Month), 29 * 30 / 2.0);
    EXPECT_DOUBLE_EQ(day.tierSpanWidth(mar, feb, Unit::Month), -29 * 30 / 2.0);
    EXPECT_DOUBLE_EQ(day.tierSpanWidth(feb, feb, Unit::Month), 0);
    // A tier finer than the bottom unit is one bottom unit wide.
    EXPECT_DOUBLE_EQ(day.tierSpanWidth(feb, mar, Unit::Hour), 15);
    const PLTimelineGeometry week = geometryWith(Unit::Week, 1, sunday, sunday + 100 * 1440, 70);
    EXPECT_DOUBLE_EQ(week.tierSpanWidth(feb, mar, Unit::Month), 29 * 10);
}

TEST(TimelineGeometryTest, WorkFreeStretchesComeFromTheVisibleColumnsOnly)
{
    PLProject project;
    ASSERT_TRUE(project.projectCalendar());
    PLCalendar& calendar = *project.projectCalendar();
    // Days: Saturday 13 and Sunday 14 January merge into one stretch; the first Sunday is the range's begin.
    const PLTimelineGeometry day = geometryWith(Unit::Day, 1, sunday, sunday + 60 * 1440);
    const auto days = day.workFreeIntervals(calendar, 0, 300);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], (PLXInterval { 0, 30 }));
    EXPECT_EQ(days[1], (PLXInterval { 180, 60 }));
    // A week column holds seven days of a seventh of its width each.
    const PLTimelineGeometry week = geometryWith(Unit::Week, 1, sunday, sunday + 60 * 1440, 70);
    const auto weeks = week.workFreeIntervals(calendar, 0, 69);
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0], (PLXInterval { 0, 10 }));
    EXPECT_EQ(weeks[1], (PLXInterval { 60, 10 }));
    // None for years and quarters, and none at hour scale with a tile factor above 1.
    EXPECT_TRUE(geometryWith(Unit::Year, 1, sunday, sunday + 4000 * 1440).workFreeIntervals(calendar, 0, 500).empty());
    EXPECT_TRUE(
        geometryWith(Unit::Quarter, 1, sunday, sunday + 4000 * 1440).workFreeIntervals(calendar, 0, 500).empty());
    EXPECT_TRUE(geometryWith(Unit::Hour, 2, monday, monday + 1440).workFreeIntervals(calendar, 0, 500).empty());
    // Hours of Monday: the night before 08:00 is one stretch of eight columns.
    const auto hours = geometryWith(Unit::Hour, 1, monday, monday + 1440, 20).workFreeIntervals(calendar, 0, 200);
    ASSERT_FALSE(hours.empty());
    EXPECT_EQ(hours[0], (PLXInterval { 0, 160 }));

    // A minute-scale range of a million years: only the columns asked for are looked at.
    PLTimelineGeometry huge = geometryWith(Unit::Minute, 1, sunday, sunday + (int64_t(1) << 50), 20);
    EXPECT_GT(huge.columnCount(), uint64_t(1) << 40);
    const auto far = huge.workFreeIntervals(calendar, 1.0e12, 1.0e12 + 1280);
    EXPECT_LE(far.size(), 70u);
}

} // namespace

// The chart scrolls beyond its range (a window wider than the range, a scroll past the end): the work-free
// days there are shaded too, far after the range's end and before its begin.
TEST(TimelineGeometryTest, WorkFreeStretchesCoverDatesFarOutsideTheRange)
{
    PLProject project;
    ASSERT_TRUE(project.projectCalendar());
    PLCalendar& calendar = *project.projectCalendar();
    const PLTimelineGeometry day = geometryWith(Unit::Day, 1, sunday, sunday + 60 * 1440);
    for (const int64_t firstDay : { int64_t(70), int64_t(140), int64_t(700), int64_t(-70) }) {
        SCOPED_TRACE(firstDay);
        // Two weeks from a Sunday: two stretches of a weekend day or two each, within those columns.
        const double x0 = double(firstDay) * 30;
        const auto intervals = day.workFreeIntervals(calendar, x0, x0 + 14 * 30 - 1);
        double shaded = 0;
        for (const PLXInterval& interval : intervals)
            shaded += interval.width;
        EXPECT_DOUBLE_EQ(shaded, 4 * 30.0);
    }
}
