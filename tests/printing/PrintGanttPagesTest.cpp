/*
 * Checks the arithmetic that spreads a Gantt chart's timeline over printed pages and places bars
 * on them. A column's width and unit give the points per calendar minute and per working minute,
 * and layoutGanttTimelinePages stores both in the pages it fills, along with their column and date
 * ranges. Lookup functions then find the page of a date, and offset functions turn the date into
 * an x on that page. The bar rectangles lie on a canvas where pages stand side by side, one
 * content width apart. Dates count in minutes, so 1440 is a day and 480 is 08:00.
 */
#include "printing/views/PLGanttPrintPages.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Unit = PLTimelineUnitType;

// Monday 8 January 2024.
const PLDateTime printMonday = dateTimeFromYearMonthDay(2024, 1, 8);

// The parameters run from the bottom tier up, so that callers can leave out the upper two, while
// the setup lists its units from the top down.
PLTimelineGeometry printTimeline(
    Unit bottom, uint64_t tile, PLDateTime begin, PLDateTime end, Unit middle = Unit::Week, Unit top = Unit::Month)
{
    PLTimelineSetup setup;
    setup.units = { top, middle, bottom };
    setup.tileFactor = tile;
    setup.rangeBegin = begin;
    setup.rangeEnd = end;
    setup.automaticColumnWidth = 30;
    PLTimelineGeometry geometry;
    geometry.setSetup(setup);
    return geometry;
}

// Only the table width is set, so the page starts without a timeline; layoutGanttTimelinePages
// fills the timeline in when columns fit.
PLHorizontalPageDataItem tablePage(double tableWidth)
{
    PLHorizontalPageDataItem page;
    page.tableWidth = tableWidth;
    return page;
}

// The widths assume a working day from 480 to 960, so callers have to pass the same minutes to the
// offset functions. A day column of 45 points gives 45 / 1440 = 0.03125 points per calendar minute
// and 45 / 480 = 0.09375 per working minute. The timeline is one column wide and has no range
// finish; tests that need more set these themselves.
PLHorizontalPageDataItem pageFrom(PLDateTime rangeStart, double columnWidth, Unit unit, uint64_t tile)
{
    PLHorizontalPageDataItem page;
    page.timelineRangeStart = rangeStart;
    page.timelineColumnWidth = columnWidth;
    page.timelineWidth = columnWidth;
    const PLGanttPrintUnitWidths widths = ganttPrintUnitWidths(columnWidth, unit, 480, 960, tile);
    page.unitWidth = widths.unitWidth;
    page.physicalUnitWidth = widths.physicalUnitWidth;
    return page;
}

} // namespace

TEST(GanttPrintPagesTest, UnitWidthsFollowTheColumnUnitTheWorkingDayAndTheTile)
{
    struct Case
    {
        Unit unit;
        int64_t start;
        int64_t finish;
        uint64_t tile;
        // Points per calendar minute: the column width divided by the minutes in the column. Years
        // count as 365 days, so a quarter has 365 / 4 = 91.25 days and a month 365 / 12, about
        // 30.42.
        double calendar;
        // Points per working minute: a day counts only the minutes from start to finish, here 1020
        // - 480 = 540. Hour and minute columns ignore the working day, so both widths are equal
        // there.
        double working;
    };
    const Case cases[] = {
        { Unit::Year, 480, 1020, 1, 30.0 / 1440 / 365, 30.0 / 540 / 365 },
        { Unit::Quarter, 480, 1020, 1, 30.0 / 1440 / 91.25, 30.0 / 540 / 91.25 },
        { Unit::Month, 480, 1020, 1, 30.0 / 1440 / 30.416666666666668, 30.0 / 540 / 30.416666666666668 },
        { Unit::Week, 480, 1020, 1, 30.0 / 1440 / 7, 30.0 / 540 / 7 },
        { Unit::Day, 480, 1020, 1, 30.0 / 1440, 30.0 / 540 },
        { Unit::Day, 480, 1020, 2, 30.0 / 1440 / 2, 30.0 / 540 / 2 },
        // A calendar whose working day starts and ends at the same minute works the whole day.
        { Unit::Day, 0, 0, 1, 30.0 / 1440, 30.0 / 1440 },
        { Unit::Hour, 480, 1020, 1, 0.5, 0.5 },
        { Unit::Hour, 480, 1020, 3, 0.5 / 3, 0.5 / 3 },
        { Unit::Minute, 480, 1020, 1, 30, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " tile " << c.tile);
        // The column is 30 points throughout. With two days to a column, each day gets 15 points,
        // which is why the tile factor divides both widths.
        const PLGanttPrintUnitWidths w = ganttPrintUnitWidths(30, c.unit, c.start, c.finish, c.tile);
        EXPECT_DOUBLE_EQ(w.unitWidth, c.calendar);
        EXPECT_DOUBLE_EQ(w.physicalUnitWidth, c.working);
    }
}

TEST(GanttPrintPagesTest, MinimumColumnWidthSamplesAYearADayRangeOrOneLabel)
{
    struct Case
    {
        Unit unit;
        uint64_t samples;
    };
    // Units of a week or longer are sampled 365 times and days 35 times, because labels differ in
    // width from date to date. Hours and minutes measure a single label.
    for (const Case& c : { Case { Unit::Year, 365 }, Case { Unit::Quarter, 365 }, Case { Unit::Month, 365 },
             Case { Unit::Week, 365 }, Case { Unit::Day, 35 }, Case { Unit::Hour, 1 }, Case { Unit::Minute, 1 } }) {
        std::vector<PLDateTime> seen;
        const double width = ganttPrintMinimumColumnWidth(printMonday, c.unit, 1.0, [&](PLDateTime date) {
            seen.push_back(date);
            return 10.0;
        });
        // Has to stop the test on a mismatch, since front() on an empty vector is undefined.
        ASSERT_EQ(seen.size(), c.samples) << int(c.unit);
        EXPECT_EQ(seen.front(), printMonday);
        // One bottom unit apart, not one column.
        if (seen.size() > 1) {
            EXPECT_EQ(seen[1], addTimescaleUnits(printMonday, 1, c.unit));
        }
        // The label's 10 points plus 4 points of room at scale 1.
        EXPECT_EQ(width, 14);
    }
    // The widest label counts, its width rounded half away from zero, and 4 points at the scale beside it.
    int call = 0;
    // Only the twentieth of the 35 day labels is wide, so measuring just the first would miss it.
    // Its 20.5 rounds to 21, and 4 x 1.5 = 6 points of room make 27; rounding half to even would
    // give 26.
    const auto widths = [&](PLDateTime) { return ++call == 20 ? 20.5 : 3.0; };
    EXPECT_EQ(ganttPrintMinimumColumnWidth(printMonday, Unit::Day, 1.5, widths), std::floor(6 + 21.0));
    // Empty labels at a tiny scale still leave a column of one point.
    EXPECT_EQ(ganttPrintMinimumColumnWidth(printMonday, Unit::Day, 0.1, [](PLDateTime) { return 0.0; }), 1);
}

TEST(GanttPrintPagesTest, TimelineColumnsGoBesideTheTableThenOnPagesThatRepeatColumns)
{
    // Twenty day columns of 30 points; the content is 700 wide.
    const PLTimelineGeometry timeline = printTimeline(Unit::Day, 1, printMonday, printMonday + 20 * 1440);
    ASSERT_EQ(timeline.columnCount(), 20u);
    struct Case
    {
        const char* name;
        // Width the table takes on the first page. What is left of the 700 holds timeline columns:
        // 400 leaves 300, which is ten columns of 30.
        double tableWidth;
        // Replaces the 30 points that the geometry was set up with, so one timeline serves all the
        // cases.
        double columnWidth;
        // Puts the whole timeline on the first page even where it overflows the content: 400 + 600
        // is more than 700. With fitTimeline as well, the columns shrink to the 300 points left,
        // 15 each.
        bool fitsWidth;
        // Without fitsWidth, this stretches whole columns over the free width. At 40 points, 300
        // holds seven, each widened to 300 / 7; the next page has 700 - 390 = 310 for seven more.
        // The last six stay at 40 rather than spread over 310.
        bool fitTimeline;
        // Width of the columns repeated on later pages, which leaves 700 minus this for the
        // timeline there: 460 leaves 240, or eight columns of 30.
        double repeatingWidth;
        // Per page: first and last timeline index, timeline width, column width.
        std::vector<std::array<double, 4>> pages;
        size_t firstTimelinePage;
    };
    const Case cases[] = {
        { "ten beside the table, ten after it", 400, 30, false, false, 100, { { 0, 9, 300, 30 }, { 10, 19, 300, 30 } },
            0 },
        { "pages of eight after the repeating columns", 640, 30, false, false, 460,
            { { 0, 1, 60, 30 }, { 2, 9, 240, 30 }, { 10, 17, 240, 30 }, { 18, 19, 60, 30 } }, 0 },
        { "no column fits beside the table", 690, 30, false, false, 100, { { 0, 0, 0, 0 }, { 0, 19, 600, 30 } }, 1 },
        { "fit modes put every column beside the table", 400, 30, true, false, 100, { { 0, 19, 600, 30 } }, 0 },
        { "fitted timeline shares the space beside the table", 400, 30, true, true, 100, { { 0, 19, 300, 15 } }, 0 },
        { "fitted pages share their free width, the last keeps its natural width", 640, 30, false, true, 460,
            { { 0, 1, 60, 30 }, { 2, 9, 240, 30 }, { 10, 17, 240, 30 }, { 18, 19, 60, 30 } }, 0 },
        { "fitted pages stretch their columns, the last keeps its natural width", 400, 40, false, true, 390,
            { { 0, 6, 300, 300.0 / 7 }, { 7, 13, 310, 310.0 / 7 }, { 14, 19, 240, 40 } }, 0 },
        { "a column wider than a page gets a page of its own", 690, 650, false, false, 100,
            { { 0, 0, 0, 0 }, { 0, 0, 650, 650 }, { 1, 1, 650, 650 } }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout works on this vector in place: it fills the timeline of the existing page and
        // appends further pages behind it.
        std::vector<PLHorizontalPageDataItem> pages { tablePage(c.tableWidth) };
        PLGanttTimelinePagesInput input;
        input.timeline = &timeline;
        input.contentWidth = 700;
        input.columnWidth = c.columnWidth;
        input.fitsWidth = c.fitsWidth;
        input.fitTimeline = c.fitTimeline;
        input.projectStart = printMonday;
        // Serves as the pattern for the appended pages, which the checks on tableWidth and
        // lastColumn below confirm.
        input.repeatingPage.tableWidth = c.repeatingWidth;
        input.repeatingPage.lastColumn = 1;
        const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
        EXPECT_EQ(result.firstTimelinePage, c.firstTimelinePage);
        // Comparing with a std::string compares the characters; two const char pointers would
        // compare addresses.
        if (c.name == std::string("a column wider than a page gets a page of its own")) {
            // Only the first pages are listed: every column has one.
            ASSERT_EQ(pages.size(), 21u);
            EXPECT_EQ(result.newPages, 20u);
        } else {
            ASSERT_EQ(pages.size(), c.pages.size());
            EXPECT_EQ(result.newPages, pages.size() - 1);
        }
        for (size_t i = 0; i < c.pages.size(); ++i) {
            SCOPED_TRACE(i);
            const PLHorizontalPageDataItem& page = pages[i];
            EXPECT_DOUBLE_EQ(page.timelineWidth, c.pages[i][2]);
            // A page without a timeline has no meaningful column range to check; only its zero
            // width counts.
            if (page.timelineWidth == 0)
                continue;
            EXPECT_EQ(page.firstTimelineIndex, uint64_t(c.pages[i][0]));
            EXPECT_EQ(page.lastTimelineIndex, uint64_t(c.pages[i][1]));
            EXPECT_DOUBLE_EQ(page.timelineColumnWidth, c.pages[i][3]);
            // Columns are one day each, so a column's index is also its distance in days from the
            // first Monday.
            EXPECT_EQ(page.timelineRangeStart, printMonday + int64_t(c.pages[i][0]) * 1440);
            // The range ends where the column after the page's last starts.
            EXPECT_EQ(page.timelineRangeFinish, printMonday + int64_t(c.pages[i][1] + 1) * 1440);
            EXPECT_DOUBLE_EQ(page.unitWidth, page.timelineColumnWidth / 1440);
            // Nothing here sets working hours, so the 540 minutes are the default working day.
            EXPECT_DOUBLE_EQ(page.physicalUnitWidth, page.timelineColumnWidth / 540);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(page.tableWidth, c.repeatingWidth);
                EXPECT_EQ(page.lastColumn, 1u);
            }
        }
    }
}

TEST(GanttPrintPagesTest, TierNumbersCountFromTheUnitOfTheProjectStart)
{
    // Day columns from Monday 8 January; the project starts on Saturday 20 January, in the third week and
    // the first month; ten columns per page.
    const PLTimelineGeometry timeline = printTimeline(Unit::Day, 1, printMonday, printMonday + 40 * 1440);
    // Twelve days after 8 January is 20 January. The timeline begins before the project, so tier
    // numbers can be negative.
    const PLDateTime projectStart = printMonday + 12 * 1440;
    std::vector<PLHorizontalPageDataItem> pages { tablePage(400) };
    PLGanttTimelinePagesInput input;
    input.timeline = &timeline;
    input.contentWidth = 700;
    input.columnWidth = 30;
    input.projectStart = projectStart;
    // The flags run from the top tier down: months and weeks are numbered here. The day tier gets
    // its number without a flag.
    input.needColumnIndex = { true, true, false };
    // The repeated columns are as wide as the first page's table, so every page has 300 points
    // free and the 40 days fill four pages of ten.
    input.repeatingPage.tableWidth = 400;
    layoutGanttTimelinePages(pages, input);
    ASSERT_EQ(pages.size(), 4u);
    // Page starts: 8, 18, 28 January and 7 February.
    const std::array<int64_t, 3> expected[] = { { 0, -1, -12 }, { 0, 0, -2 }, { 0, 1, 8 }, { 1, 3, 18 } };
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        // The first page, on 8 January, is in the same month as the project start, one week before
        // it and 12 days before it: 0, -1, -12. Weeks begin on Monday, so Sunday 28 January still
        // belongs to week 1, and 7 February is month 1, week 3, day 18.
        EXPECT_EQ(pages[i].startColumnIndex, expected[i]);
    }

    // Unnumbered tiers stay 0.
    std::vector<PLHorizontalPageDataItem> plain { tablePage(400) };
    input.needColumnIndex = { false, false, false };
    layoutGanttTimelinePages(plain, input);
    // The third page had week number 1 above and now has 0, while its day number stays 8.
    EXPECT_EQ(plain[2].startColumnIndex, (std::array<int64_t, 3> { 0, 0, 8 }));
}

TEST(GanttPrintPagesTest, NothingToPaginateWithoutPagesOrColumns)
{
    const PLTimelineGeometry timeline = printTimeline(Unit::Day, 1, printMonday, printMonday + 10 * 1440);
    std::vector<PLHorizontalPageDataItem> none;
    PLGanttTimelinePagesInput input;
    input.timeline = &timeline;
    input.contentWidth = 700;
    // Without a first page there is nothing to place the timeline beside, so no page is created
    // although ten columns are waiting.
    EXPECT_EQ(layoutGanttTimelinePages(none, input).newPages, 0u);
    EXPECT_TRUE(none.empty());

    // A range that ends where it begins has no columns.
    const PLTimelineGeometry empty = printTimeline(Unit::Day, 1, printMonday, printMonday);
    std::vector<PLHorizontalPageDataItem> pages { tablePage(100) };
    input.timeline = &empty;
    const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
    EXPECT_EQ(result.newPages, 0u);
    // No page has a timeline, so the index is the page count, one past the last page; callers have
    // to check it before using it.
    EXPECT_EQ(result.firstTimelinePage, 1u);
    EXPECT_EQ(pages[0].timelineWidth, 0);
}

TEST(GanttPrintPagesTest, PageOfADateSkipsTableOnlyPagesAndSearchesTheRangeFinish)
{
    // A table-only page, then timeline pages ending on 18 and 28 January and 7 February.
    std::vector<PLHorizontalPageDataItem> pages { tablePage(700) };
    // Each page covers 14400 minutes, or ten days, and begins exactly where the one before it
    // ends.
    for (int i = 0; i < 3; ++i) {
        PLHorizontalPageDataItem page;
        page.timelineWidth = 300;
        page.timelineRangeStart = printMonday + i * 14400;
        page.timelineRangeFinish = printMonday + (i + 1) * 14400;
        pages.push_back(page);
    }
    struct Case
    {
        PLDateTime date;
        // The first timeline page whose range finish is later than the date. Dates before the
        // timeline therefore land on page 1, and dates after it give 4, the page count.
        size_t start;
        // The first timeline page whose range finish is at or after the date, so a bar ending
        // exactly on a page break doesn't spill onto the next page.
        size_t finish;
    };
    const Case cases[] = {
        { printMonday - 1440, 1, 1 },
        { printMonday, 1, 1 },
        { printMonday + 14400 - 1, 1, 1 },
        // A range finish belongs to the page after it for a start, to its own page for a finish.
        { printMonday + 14400, 2, 1 },
        { printMonday + 3 * 14400, 4, 3 },
        { printMonday + 3 * 14400 + 1, 4, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date - printMonday);
        EXPECT_EQ(ganttPrintPageIndexForStart(pages, c.date), c.start);
        EXPECT_EQ(ganttPrintPageIndexForFinish(pages, c.date), c.finish);
    }
    // An empty list gives 0, which is again the page count and not a valid index.
    EXPECT_EQ(ganttPrintPageIndexForStart({}, printMonday), 0u);
}

TEST(GanttPrintPagesTest, StartsAndFinishesMapToXOnTheirPage)
{
    // Working day 08:00 to 16:00; the page begins on Monday 8 January; widths chosen to be exact in binary.
    const PLDateTime tuesday = printMonday + 1440;
    const PLDateTime wednesday = tuesday + 1440;
    struct Case
    {
        const char* name;
        Unit unit;
        uint64_t tile;
        double columnWidth;
        PLDateTime date;
        // The whole days before the date plus the working time passed on its own day, held between
        // 0 and a full day, then rounded down. Tuesday 12:00 is 45 + 240 x 0.09375 = 67.5, so 67;
        // at 18:00 it stays at 90.
        double start;
        // Differs from the start only in mid-work, where it rounds up: 67.5 becomes 68. With two
        // days to a column the step is half a point, hence 33.5.
        double finish;
        // Today's line matches the start in each of these cases.
        double today;
    };
    const Case cases[] = {
        { "day at midnight", Unit::Day, 1, 45, tuesday, 45, 45, 45 },
        { "day at the working start", Unit::Day, 1, 45, tuesday + 480, 45, 45, 45 },
        { "day mid-work", Unit::Day, 1, 45, tuesday + 720, 67, 68, 67 },
        { "day at the working finish", Unit::Day, 1, 45, tuesday + 960, 90, 90, 90 },
        { "day after hours", Unit::Day, 1, 45, tuesday + 1080, 90, 90, 90 },
        { "two days a column, midnight", Unit::Day, 2, 45, tuesday, 22, 22, 22 },
        { "two days a column, mid-work", Unit::Day, 2, 45, tuesday + 720, 33, 33.5, 33 },
        { "two days a column, after hours", Unit::Day, 2, 45, tuesday + 1080, 44.5, 44.5, 44.5 },
        { "week at midnight", Unit::Week, 1, 315, wednesday, 90, 90, 90 },
        { "week mid-work", Unit::Week, 1, 315, wednesday + 720, 112, 113, 112 },
        { "week after hours", Unit::Week, 1, 315, wednesday + 1080, 135, 135, 135 },
        { "hour", Unit::Hour, 1, 60, printMonday + 125, 125, 125, 125 },
        { "minute", Unit::Minute, 1, 2, printMonday + 7, 14, 14, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLHorizontalPageDataItem page = pageFrom(printMonday, c.columnWidth, c.unit, c.tile);
        // Hour and minute columns ignore the working day: 02:05 on Monday lies before 08:00, yet
        // maps to 125 minutes x 1 point.
        EXPECT_DOUBLE_EQ(ganttPrintOffsetXForStart(page, c.date, c.unit, 480, 960), c.start);
        EXPECT_DOUBLE_EQ(ganttPrintOffsetXForFinish(page, c.date, c.unit, c.tile, 480, 960), c.finish);
        EXPECT_DOUBLE_EQ(ganttPrintTodayX(page, c.date, c.unit, 480, 960), c.today);
    }
    // A finish at 00:00 ends at the start of its day on the coarser units too, before a finish later that day.
    for (Unit unit : { Unit::Year, Unit::Quarter, Unit::Month, Unit::Week }) {
        // At 365 points a day is 1 point wide in a year column and 365 / 7, about 52.14, in a week
        // column, which rounds down to 52.
        const PLHorizontalPageDataItem page = pageFrom(printMonday, 365, unit, 1);
        const double x = ganttPrintOffsetXForFinish(page, tuesday, unit, 1, 480, 960);
        EXPECT_DOUBLE_EQ(x, std::floor(page.unitWidth * 1440)) << int(unit);
        // Were midnight taken as the end of the working day, the two finishes would coincide and
        // the bar would be a day too long.
        EXPECT_LT(x, ganttPrintOffsetXForFinish(page, tuesday + 960, unit, 1, 480, 960)) << int(unit);
    }
}

TEST(GanttPrintPagesTest, BarInsetsAreEvenAndAtLeastTwoOffScaleOne)
{
    // Scale 1 keeps its odd 7. The others match seven times the scale, taken down to an even
    // number and no less than 2: 1.5 gives 10.5 and so 10, 0.5 gives 3.5 and so 2, and 0.25 gives
    // 1.75, raised to 2.
    const std::pair<double, double> cases[]
        = { { 1.0, 7 }, { 1.5, 10 }, { 0.5, 2 }, { 2.0, 14 }, { 1.2, 8 }, { 0.25, 2 }, { 0.9, 6 } };
    for (const auto& [scale, inset] : cases)
        EXPECT_EQ(ganttPrintVerticalInset(scale), inset) << scale;
}

namespace {

/// A table page with ten day columns of 45 points beside it, then two pages after 50-point repeating
/// columns; content x 20 and width 600; working day 08:00 to 16:00.
struct BarPages
{
    BarPages()
    {
        for (int i = 0; i < 3; ++i) {
            PLHorizontalPageDataItem page = pageFrom(printMonday + i * 14400, 45, Unit::Day, 1);
            page.tableWidth = i == 0 ? 100 : 50;
            page.timelineWidth = 450;
            // Overrides what pageFrom leaves unset: ten days of 1440 minutes, matching the ten
            // columns of 45 points in the 450 above.
            page.timelineRangeFinish = page.timelineRangeStart + 14400;
            pages.push_back(page);
        }
        // Points at this object's own vector, so a copy of the struct would still refer to the
        // pages of the object it was copied from.
        frame.pages = &pages;
        frame.contentX = 20;
        frame.contentWidth = 600;
        frame.workStart = 480;
        frame.workFinish = 960;
    }
    std::vector<PLHorizontalPageDataItem> pages;
    PLGanttPrintBarFrame frame;
};

} // namespace

TEST(GanttPrintPagesTest, BarsLieWhereTheirDatesPutThemAcrossPages)
{
    const PLDateTime day = 1440;
    const QRectF row(20, 30, 1050, 20);
    struct Case
    {
        const char* name;
        PLDateTime start;
        PLDateTime finish;
        bool grid;
        // Distance of the bar line below the bar's usual top: 33 + 2 = 35.
        double lineTop;
        // A negative height means that the row decides: 20 minus the inset of 7 at scale 1 gives
        // 13, beginning 3 points below the row's top.
        double lineHeight;
        // One day in, x is 20 + 100 + 45 = 165. Three days in is 255, and the bar stops one point
        // short of it, so its width is 89. Vertical grid lines move it left by a quarter point.
        QRectF expected;
        size_t startPage;
        size_t finishPage;
    };
    const Case cases[] = {
        { "on one page", printMonday + day, printMonday + 3 * day, false, 0, -1, QRectF(165, 33, 89, 13), 0, 0 },
        { "with vertical grid lines", printMonday + day, printMonday + 3 * day, true, 0, -1, QRectF(164.75, 33, 89, 13),
            0, 0 },
        { "on the style's bar line", printMonday + day, printMonday + 3 * day, false, 2, 9, QRectF(165, 35, 89, 9), 0,
            0 },
        // To the first page's edge (455 left of 165), the whole middle page, 90 into the third.
        { "from the first page into the third", printMonday + day, printMonday + 22 * day, false, 0, -1,
            QRectF(165, 33, 455 + 600 + 90 - 1, 13), 0, 2 },
        // On the second page: its own canvas column and its repeating columns' width.
        { "on a later page", printMonday + 11 * day, printMonday + 12 * day, false, 0, -1,
            QRectF(600 + 20 + 50 + 45, 33, 44, 13), 1, 1 },
        { "a milestone is one point wide", printMonday + day, printMonday + day, false, 0, -1, QRectF(165, 33, 1, 13),
            0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so the grid line flag can't carry over.
        BarPages b;
        b.frame.verticalGridLines = c.grid;
        // No page has index 99, so an output that was never written fails the checks below.
        size_t s = 99;
        size_t f = 99;
        EXPECT_EQ(ganttPrintBarRect(b.frame, c.start, c.finish, row, c.lineTop, c.lineHeight, &s, &f), c.expected);
        EXPECT_EQ(s, c.startPage);
        EXPECT_EQ(f, c.finishPage);
    }

    BarPages b;
    // A date after every page maps to the page count; its rectangle lies beyond every page.
    size_t s = 0;
    size_t f = 0;
    const QRectF late = ganttPrintBarRect(b.frame, printMonday + 40 * day, printMonday + 41 * day, row, 0, -1, &s, &f);
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(f, 3u);
    // Three pages of 600 points end at 1800 on the canvas.
    EXPECT_GE(late.x(), 3 * 600);

    // The custom range: a bar starting before it reaches 100 points left of the timeline, one finishing after
    // it 100 points past its finish page's right edge.
    b.frame.customRange = true;
    b.frame.customStart = printMonday + 2 * day;
    b.frame.customFinish = printMonday + 15 * day;
    const QRectF wide = ganttPrintBarRect(b.frame, printMonday + day, printMonday + 16 * day, row, 0, -1, &s, &f);
    EXPECT_EQ(wide.x(), 165 - 20);
    // Day 16 falls on the second page, whose right edge is at 600 + 20 + 600 = 1220; the extra 100
    // points carry the bar past it.
    EXPECT_EQ(wide.right(), 600 + 20 + 600 + 100);

    // The deadline's square is centred on its date and as high as the bar.
    BarPages d;
    size_t page = 9;
    // Two days in is x = 20 + 100 + 90 = 210. The square's side is the bar's height of 13, and
    // half of that, rounded down to 6, is taken off to centre it.
    EXPECT_EQ(ganttPrintDeadlineRect(d.frame, printMonday + 2 * day, QRectF(165, 33, 89, 13), &page),
        QRectF(20 + 100 + 90 - 6, 33, 13, 13));
    EXPECT_EQ(page, 0u);
    // A task without a deadline gives an empty rectangle, so there is nothing to draw.
    EXPECT_EQ(ganttPrintDeadlineRect(d.frame, PLNoDate, QRectF(165, 33, 89, 13), &page), QRectF());
}
