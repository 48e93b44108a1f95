#include "printing/views/PLGanttPrintPages.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Monday 8 January 2024.
const PLDateTime usagePagesMonday = dateTimeFromYearMonthDay(2024, 1, 8);

PLTimelineGeometry usagePagesTimeline(uint64_t days)
{
    PLTimelineSetup setup;
    setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
    setup.rangeBegin = usagePagesMonday;
    setup.rangeEnd = usagePagesMonday + int64_t(days) * 1440;
    setup.automaticColumnWidth = 20;
    PLTimelineGeometry geometry;
    geometry.setSetup(setup);
    return geometry;
}

} // namespace

// The timeline of the usage printouts starts with its detail-name column on the first page that has
// timeline columns: beside the table when a column fits there too, else on the first new page.
TEST(PrintUsagePagesTest, DetailNameColumnTakesRoomOnTheFirstTimelinePage)
{
    struct Case
    {
        const char* name;
        uint64_t columns;
        double columnWidth;
        double contentWidth;
        double tableWidth;
        double repeatingWidth;
        double lead;
        bool fitsWidth;
        bool fitTimeline;
        // Expected: column counts per timeline page, the first timeline page, its width and column width.
        std::vector<uint64_t> counts;
        size_t firstTimelinePage;
        double firstWidth;
        double firstColumnWidth;
    };
    const Case cases[] = {
        // Fit width: 600 points beside the table, a 60-point detail column: 30 columns of 18, no extra page.
        { "fit width", 30, 20, 700, 100, 0, 60, true, true, { 30 }, 0, 600, 18 },
        // 50 columns of 20, 300 beside the table, an 80-point detail column: 11 columns there; 600 points free
        // beside 100 points of repeating columns on the next pages: 30, then 9.
        { "greedy", 50, 20, 700, 400, 100, 80, false, false, { 11, 30, 9 }, 0, 300, 20 },
        // With the timeline fitted, full pages share their free width; the last keeps the natural width.
        { "greedy fitted", 50, 20, 700, 400, 100, 80, false, true, { 11, 30, 9 }, 0, 300, 220.0 / 11 },
        // Not one column beside the table: the detail column opens the first new page, which has 80 points
        // less for columns (520 / 20 = 26), then 24 on the next.
        { "no room beside the table", 50, 20, 700, 650, 100, 80, false, false, { 26, 24 }, 1, 26 * 20 + 80, 20 },
        // Without a detail column the chart's pagination is unchanged.
        { "no detail column", 50, 20, 700, 400, 100, 0, false, false, { 15, 30, 5 }, 0, 300, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLTimelineGeometry timeline = usagePagesTimeline(c.columns);
        ASSERT_EQ(timeline.columnCount(), c.columns);
        std::vector<PLHorizontalPageDataItem> pages(1);
        pages[0].tableWidth = c.tableWidth;
        PLGanttTimelinePagesInput input;
        input.timeline = &timeline;
        input.contentWidth = c.contentWidth;
        input.columnWidth = c.columnWidth;
        input.fitsWidth = c.fitsWidth;
        input.fitTimeline = c.fitTimeline;
        input.projectStart = usagePagesMonday;
        input.repeatingPage.tableWidth = c.repeatingWidth;
        input.leadingColumnWidth = c.lead;
        const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
        EXPECT_EQ(result.firstTimelinePage, c.firstTimelinePage);
        std::vector<uint64_t> counts;
        uint64_t next = 0;
        for (size_t i = result.firstTimelinePage; i < pages.size(); ++i) {
            const PLHorizontalPageDataItem& page = pages[i];
            ASSERT_GT(page.timelineWidth, 0);
            EXPECT_EQ(page.firstTimelineIndex, next);
            // The last index is the page's own last column; the range ends where the next page begins.
            EXPECT_EQ(page.timelineRangeFinish, timeline.dateForColumn(page.lastTimelineIndex + 1));
            EXPECT_LE(page.tableWidth + page.timelineWidth, c.contentWidth + 1e-9);
            counts.push_back(page.lastTimelineIndex - page.firstTimelineIndex + 1);
            next = page.lastTimelineIndex + 1;
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(result.newPages, pages.size() - 1);
        const PLHorizontalPageDataItem& first = pages[result.firstTimelinePage];
        EXPECT_DOUBLE_EQ(first.timelineWidth, c.firstWidth);
        EXPECT_DOUBLE_EQ(first.timelineColumnWidth, c.firstColumnWidth);
        // Only the first timeline page carries the detail column.
        for (size_t i = result.firstTimelinePage + 1; i < pages.size(); ++i) {
            const PLHorizontalPageDataItem& page = pages[i];
            const double columns = double(page.lastTimelineIndex - page.firstTimelineIndex + 1);
            EXPECT_NEAR(page.timelineWidth, columns * page.timelineColumnWidth, 1e-9);
        }
    }
}

TEST(PrintUsagePagesTest, CustomRangeColumnCountLimitsThePlacedColumns)
{
    const PLTimelineGeometry timeline = usagePagesTimeline(50);
    std::vector<PLHorizontalPageDataItem> pages(1);
    pages[0].tableWidth = 100;
    PLGanttTimelinePagesInput input;
    input.timeline = &timeline;
    input.contentWidth = 700;
    input.columnWidth = 20;
    input.projectStart = usagePagesMonday;
    input.leadingColumnWidth = 40;
    input.columnCount = 12;
    layoutGanttTimelinePages(pages, input);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lastTimelineIndex, 11u);
    EXPECT_DOUBLE_EQ(pages[0].timelineWidth, 12 * 20 + 40);
}

TEST(PrintUsagePagesTest, AColumnWiderThanThePageStillEndsThePagination)
{
    // The repeating columns leave less than one column of room: one clipped column per page.
    const PLTimelineGeometry timeline = usagePagesTimeline(5);
    std::vector<PLHorizontalPageDataItem> pages(1);
    pages[0].tableWidth = 690;
    PLGanttTimelinePagesInput input;
    input.timeline = &timeline;
    input.contentWidth = 700;
    input.columnWidth = 50;
    input.projectStart = usagePagesMonday;
    input.repeatingPage.tableWidth = 680;
    input.leadingColumnWidth = 30;
    const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
    EXPECT_EQ(result.newPages, 5u);
    EXPECT_EQ(result.firstTimelinePage, 1u);
    for (size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].firstTimelineIndex, pages[i].lastTimelineIndex);
}
