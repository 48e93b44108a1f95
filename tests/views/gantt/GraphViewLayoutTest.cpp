/*
 * Checks where summary graphs end up on screen: slot widths, stacked rows, bars, line points,
 * labels and the cut at the project's range. A test calls graph() once per row, in the order the
 * rows stack, then layOut(), which places the rows and fills their slots in the fixture's one
 * layout object. Rows and series are read by reference from that object, so what an earlier
 * layOut() returned must be read before the next call. Expected positions follow from 30-point day
 * columns whose slots begin one point left of the column.
 */
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using U = PLTimelineUnitType;

// Where the bottom tier does not divide the slot evenly, the width is rounded down: a month of 31
// days over week columns of 10 gives 310 / 7 = 44.28, so 44. The day count matters only in some
// pairs; a year over quarters is 4 columns whatever its days.
TEST(GraphViewLayoutSlotWidth, FollowsTheTableOfBottomTierAndGraphUnit)
{
    struct Case
    {
        U bottom;
        U unit;
        int64_t days;
        double expected;
    };
    const double b = 10;
    const Case cases[] = {
        { U::Day, U::Day, 1, b },
        { U::Quarter, U::Year, 365, 4 * b },
        { U::Month, U::Year, 365, 12 * b },
        { U::Month, U::Quarter, 91, 3 * b },
        { U::Week, U::Month, 31, std::floor(31 * b / 7) },
        { U::Week, U::Year, 366, std::floor(366 * b / 7) },
        { U::Day, U::Month, 29, 29 * b },
        { U::Day, U::Week, 7, 7 * b },
        { U::Hour, U::Month, 30, 24 * 30 * b },
        { U::Hour, U::Week, 7, 168 * b },
        { U::Hour, U::Day, 1, 24 * b },
        { U::Minute, U::Quarter, 90, 1440 * 90 * b },
        { U::Minute, U::Week, 7, 10080 * b },
        { U::Minute, U::Day, 1, 1440 * b },
        { U::Minute, U::Hour, 1, b },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PLGraphViewLayout::slotWidth(c.bottom, c.unit, b, c.days), c.expected)
            << int(c.bottom) << " " << int(c.unit);
}

class GraphViewLayoutTest : public GraphFixture
{
};

TEST_F(GraphViewLayoutTest, RowsStackWithResizeBandsOnTheirTopEdges)
{
    // Heights of 50 and 80 put the second row at y 50 to 130; their sum, 130, is the height passed
    // to the hit tests below.
    graph({ { PLSummaryDisplayType::Bar, { 1 } } }, 50);
    graph({ { PLSummaryDisplayType::Bar, { 1 } } }, 80);
    const auto& layout = layOut(uncut());
    EXPECT_EQ(layout.rectOfRow(1), QRectF(0, 50, 3000, 80));
    // An index past the last row gives a null rectangle instead of failing.
    EXPECT_EQ(layout.rectOfRow(2), QRectF());
    struct Case
    {
        double y;
        uint64_t row;
        uint64_t band;
    };
    // A band is named after the row whose top edge it surrounds, so it can differ from the row
    // under the point: y 49 still lies in row 0 but already grabs band 1. The band reaches one
    // point above the edge and one below it, so 52 is outside.
    const Case cases[] = {
        { -1, PLGraphViewLayout::notFound, PLGraphViewLayout::notFound },
        { 0, 0, 0 },
        { 25, 0, PLGraphViewLayout::notFound },
        { 49, 0, 1 },
        { 50, 1, 1 },
        { 51, 1, 1 },
        { 52, 1, PLGraphViewLayout::notFound },
        { 129, 1, PLGraphViewLayout::notFound },
        { 131, PLGraphViewLayout::notFound, PLGraphViewLayout::notFound },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.rowUnderPoint({ 100, c.y }, 130), c.row) << c.y;
        EXPECT_EQ(layout.trackingGraphIndexForPoint({ 100, c.y }, 130), c.band) << c.y;
    }
}

TEST_F(GraphViewLayoutTest, ThreeBarSeriesShareASlotAndALineTakesNoPlace)
{
    graph({ { PLSummaryDisplayType::Bar, { 0, 0, 100 } }, { PLSummaryDisplayType::Line, { 0, 0, 40 } },
        { PLSummaryDisplayType::Bar, { 0, 0, 50 } }, { PLSummaryDisplayType::Bar, { 0, 0, 20 } } });
    // The reference stays valid after this statement because the layout is a member of the
    // fixture, not a temporary.
    const PLGraphRowLayout& row = layOut(uncut()).rows()[0];
    EXPECT_EQ(row.barCount, 3U);
    EXPECT_EQ(row.lineCount, 1U);
    EXPECT_DOUBLE_EQ(row.maxFloatValue, 100);
    // Without negative values the ground is the row's bottom edge, here y 50.
    EXPECT_DOUBLE_EQ(row.groundLinePos, 50);
    // Slot 2 begins at x 59 (one point left of its column) and is 30 wide: three bars of 10.
    EXPECT_EQ(row.series[0].slots[2].bar, QRectF(59, 0, 10, 50));
    // Series 2 is the second bar, since the line before it takes no place: x is 59 + 10. Its
    // height is 50 / 100 of the 50-point row, so it starts at y 25.
    EXPECT_EQ(row.series[2].slots[2].bar, QRectF(69, 25, 10, 25));
    EXPECT_EQ(row.series[3].slots[2].bar, QRectF(79, 40, 10, 10));
    // The column rectangle keeps the full slot width for every kind of series and has no height:
    // it only marks the slot on the ground line.
    EXPECT_EQ(row.series[1].slots[2].column, QRectF(59, 50, 30, 0));
    // The line's point is in the middle of the whole slot.
    const QPainterPath& line = row.series[1].linePath;
    ASSERT_EQ(line.elementCount(), 3);
    // The slot spans x 59 to 89, so its middle is 74; 40 of 100 over 50 points puts the point at y
    // 30.
    EXPECT_EQ(QPointF(line.elementAt(2)), QPointF(74, 50 - 40.0 / 100 * 50));
}

TEST_F(GraphViewLayoutTest, NegativeValuesHangFromAGroundInTheMiddle)
{
    // This graph only moves the tested row down to y 50, so that a position measured from the top
    // of the view instead of the row would show.
    graph({ { PLSummaryDisplayType::Bar, { 10 } } }, 50);
    graph({ { PLSummaryDisplayType::Bar, { 20, -40 }, PLUsageDetailWorkVariance } }, 51);
    const PLGraphRowLayout& row = layOut(uncut()).rows()[1];
    EXPECT_TRUE(row.haveNegatives);
    // bottom − floor(h/2) + 0.5 with the row at y 50.
    const double ground = 101 - std::floor(51 * 0.5) + 0.5;
    EXPECT_DOUBLE_EQ(row.groundLinePos, ground);
    // The bars share half of the 51-point row, and the scale comes from the largest absolute
    // value: -40 uses all 25.5 points downwards, 20 uses 12.75 upwards.
    EXPECT_DOUBLE_EQ(row.maxBarHeight, 25.5);
    EXPECT_DOUBLE_EQ(row.maxFloatValue, 40);
    EXPECT_EQ(row.series[0].slots[1].bar, QRectF(29, ground, 30, 25.5));
    EXPECT_EQ(row.series[0].slots[0].bar, QRectF(-1, ground - 25.5 / 2, 30, 25.5 / 2));
    // A negative bar's label sits under it.
    EXPECT_DOUBLE_EQ(row.series[0].slots[1].label.y(), ground + 25.5);
}

TEST_F(GraphViewLayoutTest, LabelsTakeTheirLineHeightFromTheBars)
{
    auto g = graph({ { PLSummaryDisplayType::Bar, { 30, 60 }, PLUsageDetailWork, true } }, 60);
    const PLGraphRowLayout& row = layOut(uncut()).rows()[0];
    // The label height is asked of the layout, not written as a number, so the expectations hold
    // for whatever height the font gives.
    const double F = PLGraphViewLayout::labelFontHeight(*g);
    ASSERT_GT(F, 0);
    EXPECT_TRUE(row.haveLabels);
    EXPECT_DOUBLE_EQ(row.maxBarHeight, 60 - F);
    const PLGraphSlotRects& full = row.series[0].slots[1];
    // Slot 1 holds the maximum, so its bar fills all that the label leaves: the bar runs from F to
    // 60 and the label takes 0 to F.
    EXPECT_DOUBLE_EQ(full.bar.height(), 60 - F);
    EXPECT_DOUBLE_EQ(full.bar.y(), F);
    EXPECT_EQ(full.label, QRectF(29, 0, 30, F));
}

TEST_F(GraphViewLayoutTest, TheProjectRangeCutsSlotsAndStopsAtTheFinish)
{
    graph({ { PLSummaryDisplayType::Bar, { 5, 5, 5, 5, 5 } }, { PLSummaryDisplayType::Line, { 4, 4, 4, 4, 4 } } });
    PLGraphLayoutSetup setup = uncut();
    setup.projectStartX = 10;
    setup.projectFinishX = 74;
    const PLGraphRowLayout& row = layOut(setup).rows()[0];
    const auto& bars = row.series[0].slots;
    // Uncut, slot 0 would span -1 to 29 and slot 2 would span 59 to 89. The start at 10 leaves 19
    // points of the first, the finish at 74 leaves 15 of the third, and later slots get null
    // rectangles.
    EXPECT_EQ(bars[0].column, QRectF(10, 50, 19, 0));
    EXPECT_EQ(bars[1].column, QRectF(29, 50, 30, 0));
    EXPECT_EQ(bars[2].column, QRectF(59, 50, 15, 0));
    EXPECT_EQ(bars[3].column, QRectF());
    EXPECT_EQ(bars[4].bar, QRectF());
    // The line starts on the project's start and ends on its finish.
    const QPainterPath& line = row.series[1].linePath;
    // Only the three slots inside the range give points, though the series has five values.
    ASSERT_EQ(line.elementCount(), 3);
    EXPECT_DOUBLE_EQ(line.elementAt(0).x, 10);
    EXPECT_DOUBLE_EQ(line.elementAt(2).x, 74);
    // Drawing finds the first slot reaching a position by binary search over the laid-out slots.
    EXPECT_EQ(row.series[0].firstSlotReaching(0), 0U);
    // Slot 1 ends at 59, so 60 falls to slot 2. A position beyond the last laid-out slot gives the
    // slot count, 5, which a caller must treat as the end and not as an index.
    EXPECT_EQ(row.series[0].firstSlotReaching(60), 2U);
    EXPECT_EQ(row.series[0].firstSlotReaching(80), 5U);

    // A usage view does not cut.
    setup.drawProjectRange = false;
    // The start and finish set above are still in the setup but no longer count: slot 4 gets its
    // full place at -1 + 4 * 30 = 119.
    const PLGraphRowLayout& usage = layOut(setup).rows()[0];
    EXPECT_EQ(usage.series[0].slots[0].column, QRectF(-1, 50, 30, 0));
    EXPECT_EQ(usage.series[0].slots[4].column, QRectF(119, 50, 30, 0));
}

TEST_F(GraphViewLayoutTest, AllZeroValuesGiveFlatBarsAndLabelsOnTheGround)
{
    auto g = graph({ { PLSummaryDisplayType::Bar, { 0, 0 }, PLUsageDetailWork, true },
        { PLSummaryDisplayType::Numeric, { 0, 0 }, PLUsageDetailWork, true } });
    const PLGraphRowLayout& row = layOut(uncut()).rows()[0];
    const double F = PLGraphViewLayout::labelFontHeight(*g);
    // The largest value scales the bars, so zero must not be divided by: a height that is not a
    // number would fail the comparisons below.
    EXPECT_DOUBLE_EQ(row.maxFloatValue, 0);
    for (const auto& series : row.series)
        for (const auto& slot : series.slots) {
            EXPECT_DOUBLE_EQ(slot.bar.height(), 0);
            // A bar without height leaves its label standing directly on the ground at 50, and the
            // numeric series places its label the same way.
            EXPECT_DOUBLE_EQ(slot.label.y(), 50 - F);
        }
}

TEST_F(GraphViewLayoutTest, SlotsFromTheTimelinesFinishOnStayEmpty)
{
    graph({ { PLSummaryDisplayType::Bar, { 1, 1, 1, 1 } } });
    PLGraphLayoutSetup setup = uncut();
    // This is exactly the start of slot 2. The finish is exclusive, so a slot that begins on it is
    // already empty, while slot 1, a day earlier, is laid out.
    setup.timelineFinishDate = ganttSunday + 2 * 1440;
    const PLGraphRowLayout& row = layOut(setup).rows()[0];
    EXPECT_FALSE(row.series[0].slots[1].column.isNull());
    EXPECT_TRUE(row.series[0].slots[2].column.isNull());
    EXPECT_TRUE(row.series[0].slots[3].column.isNull());
}

} // namespace
