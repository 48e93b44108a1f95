/*
 * Checks the arithmetic behind printed reports without drawing anything: how blocks are split over
 * pages, how chart axes, bars, lines and pie slices are placed, and how a project's dates are cut
 * into periods. Most tests run a table of inputs and expected results through one function. The
 * expected values are worked out by hand from fixed sizes, so a change to a margin, row height or
 * gap in the layout means new numbers here. Coordinates grow downwards, and computed fractions are
 * compared with a small tolerance.
 */
#include "foundation/PLTimescale.h"
#include "views/report/PLReportBuilder.h"
#include "views/report/PLReportChartGeometry.h"
#include "views/report/PLReportLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PLReportTable tableOfRows(size_t rows)
{
    PLReportTable table;
    table.title = QStringLiteral("Tasks");
    // The second value is the column's weight: 3 to 1 gives the name three quarters of the table's
    // width.
    table.columns = { { QStringLiteral("Name"), 3, PLReportAlignment::Left },
        { QStringLiteral("Cost"), 1, PLReportAlignment::Right } };
    std::vector<QStringList> texts;
    for (size_t i = 0; i < rows; ++i)
        texts.push_back({ QString::number(i), QStringLiteral("1") });
    table.setRows(std::move(texts));
    return table;
}

// A flat record of one placement together with its page index, so that a case can list its whole
// expected layout in a single row.
struct Placed
{
    size_t page;
    size_t block;
    // For a block that isn't a table, both row values are 0.
    size_t firstRow;
    size_t rowCount;
    // True for the part of a table that began on an earlier page; the first part has false even
    // when more follows.
    bool continued;
};

std::vector<Placed> placements(const std::vector<PLReportPageLayout>& pages)
{
    std::vector<Placed> result;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PLReportPlacement& placement : pages[p].placements)
            result.push_back({ p, placement.block, placement.firstRow, placement.rowCount, placement.continued });
    }
    return result;
}

} // namespace

// A page of 200 points with margins of 36 holds 128 points: a table's title and header take 38, each row 16,
// so 5 rows fit on a page of its own.
TEST(ReportPageLayout, TablesContinueOnFurtherPagesAndOtherBlocksMoveToTheNextPage)
{
    const QSizeF page(300, 200);
    struct Case
    {
        const char* name;
        PLReportContent content;
        std::vector<Placed> expected;
    };
    PLReportHeading heading { QStringLiteral("Title"), { QStringLiteral("a"), QStringLiteral("b") } };
    PLReportCharts charts { { PLReportChart {} } };
    // Twelve rows show the split: 38 + 5 * 16 = 118 fits in 128 but a sixth row would need 134, so
    // the pages start at rows 0, 5 and 10 and the last one holds 2. Under the heading, 58 - 38 =
    // 20 leaves space for one row of 16, and the other two rows continue on the next page.
    const std::vector<Case> cases {
        { "a short table stays on the first page", { { tableOfRows(3) } }, { { 0, 0, 0, 3, false } } },
        { "an empty table shows one row", { { tableOfRows(0) } }, { { 0, 0, 0, 1, false } } },
        { "a long table fills pages of five rows", { { tableOfRows(12) } },
            { { 0, 0, 0, 5, false }, { 1, 0, 5, 5, true }, { 2, 0, 10, 2, true } } },
        // The heading takes 56 and its gap 14: 58 are left, room for one row beside the title and header.
        { "a table under a heading starts where room is left", { { heading, tableOfRows(3) } },
            { { 0, 0, 0, 0, false }, { 0, 1, 0, 1, false }, { 1, 1, 1, 2, true } } },
        { "a chart too tall for what is left starts a page", { { heading, charts } },
            { { 0, 0, 0, 0, false }, { 1, 1, 0, 0, false } } },
        { "a chart taller than a page keeps its own page", { { charts, heading } },
            { { 0, 0, 0, 0, false }, { 1, 1, 0, 0, false } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Placed> got = placements(reportPageLayout(c.content, page));
        // Stops here on a different count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].page, c.expected[i].page) << i;
            EXPECT_EQ(got[i].block, c.expected[i].block) << i;
            EXPECT_EQ(got[i].firstRow, c.expected[i].firstRow) << i;
            EXPECT_EQ(got[i].rowCount, c.expected[i].rowCount) << i;
            EXPECT_EQ(got[i].continued, c.expected[i].continued) << i;
        }
    }
    EXPECT_EQ(reportPageLayout({}, page).size(), 1u) << "an empty report still has its page";
}

TEST(ReportPageLayout, PlacementsLieInsideTheMarginsAndRowsShareTheWidthByWeight)
{
    const std::vector<PLReportPageLayout> pages = reportPageLayout({ { tableOfRows(100) } }, QSizeF(595, 842));
    // After the title and header 732 points are left, and 732 / 16 gives 45 whole rows. A hundred
    // rows therefore split into 45, 45 and 10.
    ASSERT_EQ(pages.size(), 3u); // 770 points hold 45 rows
    for (const PLReportPageLayout& page : pages) {
        for (const PLReportPlacement& placement : page.placements) {
            EXPECT_GE(placement.rect.top(), 36);
            EXPECT_LE(placement.rect.bottom(), 842 - 36 + 1e-9);
            EXPECT_DOUBLE_EQ(placement.rect.left(), 36);
            EXPECT_DOUBLE_EQ(placement.rect.width(), 595 - 72);
        }
    }
    // No row is lost or repeated where the table breaks.
    EXPECT_EQ(
        pages[0].placements[0].rowCount + pages[1].placements[0].rowCount + pages[2].placements[0].rowCount, 100u);

    // The weights 3 and 1 divide 400 into 300 and 100, and the second cell starts where the first
    // ends, at 10 + 300.
    const std::vector<QRectF> cells = reportColumnRects(tableOfRows(0).columns, QRectF(10, 5, 400, 16));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], QRectF(10, 5, 300, 16));
    EXPECT_EQ(cells[1], QRectF(310, 5, 100, 16));
}

TEST(ReportChartGeometry, AxesTakeRoundStepsAndKeepZero)
{
    struct Case
    {
        double low, high;
        PLReportAxis expected;
    };
    // Both ends are whole multiples of the step and the range is widened to include zero. So -30
    // to 70 with a step of 20 becomes -40 to 80, and 5 to 9 starts at 0. A range of no length
    // still gets an axis from 0 to 1.
    const std::vector<Case> cases {
        { 0, 0, { 0, 1, 1 } },
        { 0, 100, { 0, 100, 20 } },
        { 0, 97, { 0, 100, 20 } },
        { 0, 12, { 0, 12.5, 2.5 } },
        { 0, 4800, { 0, 5000, 1000 } },
        { -30, 70, { -40, 80, 20 } },
        { 5, 9, { 0, 10, 2 } },
        { 0, 0.3, { 0, 0.3, 0.1 } },
    };
    for (const Case& c : cases) {
        const PLReportAxis axis = reportNiceAxis(c.low, c.high);
        EXPECT_NEAR(axis.minimum, c.expected.minimum, 1e-9) << c.low << " " << c.high;
        EXPECT_NEAR(axis.maximum, c.expected.maximum, 1e-9) << c.low << " " << c.high;
        EXPECT_NEAR(axis.step, c.expected.step, 1e-9) << c.low << " " << c.high;
    }
    // A chart of minutes steps in whole hours; a burndown's start counts as one of its values.
    PLReportChart minutes;
    minutes.axisUnit = 60;
    minutes.series = { { QStringLiteral("Left"), 0, { 2400, 600 }, {}, 3000 } };
    // The largest value is 2400, but the start of 3000 sets the top. In units of 60 that is 50
    // hours with a step of 10 hours, or 600 minutes.
    EXPECT_EQ(reportChartAxis(minutes), (PLReportAxis { 0, 3000, 600 }));
    minutes.axisUnit = 1;
    EXPECT_EQ(reportChartAxis(minutes), (PLReportAxis { 0, 3000, 1000 }));
    EXPECT_EQ(reportNiceAxis(0, 100).ticks(), (std::vector<double> { 0, 20, 40, 60, 80, 100 }));
    const QRectF plot(100, 50, 200, 100);
    EXPECT_DOUBLE_EQ(reportAxisY({ 0, 100, 20 }, plot, 0), 150);
    EXPECT_DOUBLE_EQ(reportAxisY({ 0, 100, 20 }, plot, 100), 50);
    // Zero lies 40 of 120 above the axis minimum, so it is drawn a third of the plot's height
    // above the bottom edge at 150.
    EXPECT_DOUBLE_EQ(reportAxisY({ -40, 80, 20 }, plot, 0), 150 - 100.0 / 3);
}

TEST(ReportChartGeometry, PieSlicesStartAtTwelveAndRunClockwise)
{
    struct Case
    {
        std::vector<double> values;
        std::vector<PLReportPieSlice> expected;
    };
    // Angles are in degrees, with 90 at twelve o'clock and negative spans running clockwise. For
    // 1, 0, 3 the first slice takes a quarter, from 90 to 0, and the last takes the other 270.
    // Zero and negative values keep an empty slice, so indexes still match the values, and
    // negatives don't reduce the total. Without a positive value there are no slices.
    const std::vector<Case> cases {
        { { 1 }, { { 90, -360 } } },
        { { 1, 1 }, { { 90, -180 }, { -90, -180 } } },
        { { 1, 0, 3 }, { { 90, -90 }, { 0, 0 }, { 0, -270 } } },
        { { 25, -5, 75 }, { { 90, -90 }, { 0, 0 }, { 0, -270 } } },
        { { 0, 0 }, {} },
        { {}, {} },
    };
    for (const Case& c : cases) {
        const std::vector<PLReportPieSlice> slices = reportPieSlices(c.values);
        ASSERT_EQ(slices.size(), c.expected.size());
        for (size_t i = 0; i < slices.size(); ++i) {
            EXPECT_NEAR(slices[i].startAngle, c.expected[i].startAngle, 1e-9) << i;
            EXPECT_NEAR(slices[i].spanAngle, c.expected[i].spanAngle, 1e-9) << i;
        }
    }
}

TEST(ReportChartGeometry, BarsShareTheirCategoryAndLinesEndEachPeriod)
{
    const QRectF plot(0, 0, 400, 100);
    const PLReportAxis axis { 0, 100, 20 };
    struct Case
    {
        size_t categories, series, category, index;
        double value;
        QRectF expected;
    };
    // Four categories get 100 points each, with 15 left free on both sides, so the bars share 70.
    // With two series each bar is 35 wide, and the second bar of category 1 starts at 100 + 15 +
    // 35 = 150. A value of 0 gives a bar of no height on the baseline.
    const std::vector<Case> cases {
        { 4, 1, 0, 0, 50, QRectF(15, 50, 70, 50) },
        { 4, 2, 1, 1, 100, QRectF(100 + 15 + 35, 0, 35, 100) },
        { 4, 2, 3, 0, 0, QRectF(300 + 15, 100, 35, 0) },
    };
    for (const Case& c : cases) {
        const QRectF bar = reportBarRect(plot, axis, c.categories, c.series, c.category, c.index, c.value);
        EXPECT_NEAR(bar.left(), c.expected.left(), 1e-9);
        EXPECT_NEAR(bar.top(), c.expected.top(), 1e-9);
        EXPECT_NEAR(bar.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(bar.height(), c.expected.height(), 1e-9);
    }
    // No categories means there is no width to divide, and the result is an empty rectangle.
    EXPECT_EQ(reportBarRect(plot, axis, 0, 1, 0, 0, 5), QRectF());
    // A line's point sits at the right edge of its period: the first of four lies at 100, the last
    // at the plot's end.
    EXPECT_EQ(reportLinePoint(plot, axis, 4, 0, 50), QPointF(100, 50));
    EXPECT_EQ(reportLinePoint(plot, axis, 4, 3, 100), QPointF(400, 0));
    EXPECT_DOUBLE_EQ(reportCategoryX(plot, 4, 2.5), 250);
    EXPECT_EQ(reportCategoryLabelStep(plot, 4, 30), 1u);
    // Forty categories are only 10 points wide, so every fourth one is labelled and the labels
    // stand 40 apart.
    EXPECT_EQ(reportCategoryLabelStep(plot, 40, 30), 4u);

    const PLReportChartFrame pie = reportChartFrame(QRectF(0, 0, 300, 200), PLReportChartKind::Pie);
    EXPECT_DOUBLE_EQ(pie.plot.width(), pie.plot.height()) << "a pie is round";
    EXPECT_GT(pie.legend.left(), pie.plot.right());
    const PLReportChartFrame bars = reportChartFrame(QRectF(0, 0, 300, 200), PLReportChartKind::Bar);
    // From top to bottom a bar chart has its plot, the category labels and the legend, which must
    // not overlap.
    EXPECT_GE(bars.categoryLabels.top(), bars.plot.bottom());
    EXPECT_GE(bars.legend.top(), bars.categoryLabels.bottom());
    EXPECT_LE(bars.legend.bottom(), 200 + 1e-9);
    const std::vector<QRectF> legend = reportLegendSlots(bars.legend, 5, PLReportChartKind::Bar);
    ASSERT_EQ(legend.size(), 5u);
    EXPECT_DOUBLE_EQ(legend[4].top(), legend[0].bottom()) << "a fifth entry wraps to a second row";
}

TEST(ReportPeriods, TheProjectsLengthChoosesTheUnitAndPeriodsCoverItFromTheUnitsStart)
{
    const PLDateTime start = dateTimeFromYearMonthDay(2026, 3, 4);
    struct Case
    {
        int days;
        PLTimelineUnitType unit;
    };
    // The pairs 120 and 121, and 730 and 731, test both sides of each limit: the lower number
    // still belongs to the finer unit.
    for (const Case& c : std::vector<Case> { { 10, PLTimelineUnitType::Week }, { 120, PLTimelineUnitType::Week },
             { 121, PLTimelineUnitType::Month }, { 730, PLTimelineUnitType::Month },
             { 731, PLTimelineUnitType::Quarter } })
        EXPECT_EQ(reportAutomaticPeriodUnit(start, start + c.days * PLMinutesPerDay), c.unit) << c.days;
    // Without a start date no length can be measured, and weeks are the fallback.
    EXPECT_EQ(reportAutomaticPeriodUnit(PLNoDate, start), PLTimelineUnitType::Week);

    const PLDateTime finish = dateTimeFromYearMonthDay(2026, 5, 20);
    const std::vector<PLReportPeriod> months = reportPeriods(start, finish, PLTimelineUnitType::Month, 1);
    // March, April and May. The first period begins on 1 March although the project starts on the
    // 4th, and the last runs on to 1 June.
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0].from, dateTimeFromYearMonthDay(2026, 3, 1));
    EXPECT_EQ(months[0].to, dateTimeFromYearMonthDay(2026, 4, 1));
    EXPECT_EQ(months[2].to, dateTimeFromYearMonthDay(2026, 6, 1));
    const std::vector<PLReportPeriod> quarters = reportPeriods(start, finish, PLTimelineUnitType::Quarter, 1);
    // March falls in the first quarter and May in the second, so a project of under three months
    // still touches two.
    ASSERT_EQ(quarters.size(), 2u);
    EXPECT_EQ(quarters[1].from, dateTimeFromYearMonthDay(2026, 4, 1));
    EXPECT_EQ(reportPeriods(start, finish, PLTimelineUnitType::Day, 1, 7).size(), 7u) << "the periods are capped";
    // A finish before the start gives no periods.
    EXPECT_TRUE(reportPeriods(finish, start, PLTimelineUnitType::Month, 1).empty());

    // The whole part is the period's index and the rest is the share of it that has passed: 16
    // April is 15 of 30 days into period 1.
    EXPECT_DOUBLE_EQ(reportPeriodPosition(months, dateTimeFromYearMonthDay(2026, 4, 16)), 1.5);
    EXPECT_DOUBLE_EQ(reportPeriodPosition(months, dateTimeFromYearMonthDay(2026, 3, 1)), 0);
    // A negative position marks a date outside the periods, or no date at all.
    EXPECT_LT(reportPeriodPosition(months, dateTimeFromYearMonthDay(2027, 1, 1)), 0);
    EXPECT_LT(reportPeriodPosition(months, PLNoDate), 0);
}
