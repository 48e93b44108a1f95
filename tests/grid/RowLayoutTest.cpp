/*
 * Checks the vertical geometry of sheet rows. layoutRows stacks the scaled heights from 0 and
 * writes each row's origin; rowAtY and firstRowReachingY then search those origins, and
 * relayoutAfterRow shifts the rows below a changed one, so a layout has to come first. The RowInfo
 * tests cover what feeds the layout: converting heights to a scale and back, and the minimum
 * heights a row takes from its style.
 */
#include "document/PLDocument.h"
#include "grid/PLRowLayout.h"
#include "model/project/PLProject.h"
#include "platform/PLIndexSet.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

#include <gtest/gtest.h>

namespace {

// Gives both heights the same value, as at scale 1, so the expected origins can be added up
// directly from the arguments.
std::vector<PLRowInfo> rowsOfScaledHeights(std::initializer_list<uint64_t> heights)
{
    std::vector<PLRowInfo> rows;
    for (uint64_t height : heights) {
        PLRowInfo row;
        row.rowHeight = height;
        row.scaledRowHeight = height;
        rows.push_back(row);
    }
    return rows;
}

TEST(RowLayout, RowsStackWithTheirLinesAndAPointFindsItsRow)
{
    std::vector<PLRowInfo> rows = rowsOfScaledHeights({ 17, 34, 17 });
    // Each row takes its height plus the line of 1: 0 + 17 + 1 = 18, 18 + 34 + 1 = 53, 53 + 17 + 1
    // = 71. The line under the last row counts towards the extent.
    const PLRowLayout::Extent extent = PLRowLayout::layoutRows(rows, 1, 17);
    EXPECT_EQ(rows[0].rowOriginY, 0u);
    EXPECT_EQ(rows[1].rowOriginY, 18u);
    EXPECT_EQ(rows[2].rowOriginY, 53u);
    EXPECT_EQ(extent.height, 71u);
    EXPECT_EQ(extent.smallestRowHeight, 17u);
    EXPECT_EQ(extent.greatestRowHeight, 34u);

    // A row owns the points from its origin up to, but not including, the next origin. The
    // extent's height is excluded in the same way, so 70 is still row 2 while 71 finds nothing.
    const struct
    {
        double y;
        uint64_t row;
    } cases[] = {
        { 0, 0 },
        { 16.5, 0 },
        { 17, 0 }, // the grid line below row 0
        { 18, 1 },
        { 52.9, 1 },
        { 53, 2 },
        { 70, 2 },
        { 71, PLNotFound },
        { -1, PLNotFound },
        { 1e9, PLNotFound },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PLRowLayout::rowAtY(rows, c.y, extent.height), c.row) << "y = " << c.y;
}

TEST(RowLayout, WithoutHorizontalLinesRowsAbut)
{
    std::vector<PLRowInfo> rows = rowsOfScaledHeights({ 17, 34, 17 });
    // With a line width of 0 the origins are plain sums, 17 and 17 + 34 = 51, and y 17 now belongs
    // to row 1 instead of row 0.
    const PLRowLayout::Extent extent = PLRowLayout::layoutRows(rows, 0, 17);
    EXPECT_EQ(rows[1].rowOriginY, 17u);
    EXPECT_EQ(rows[2].rowOriginY, 51u);
    EXPECT_EQ(extent.height, 68u);
    EXPECT_EQ(PLRowLayout::rowAtY(rows, 16.9, extent.height), 0u);
    EXPECT_EQ(PLRowLayout::rowAtY(rows, 17, extent.height), 1u);
}

TEST(RowLayout, NoRowsGiveTheDefaultExtremesAndNoRow)
{
    std::vector<PLRowInfo> rows;
    // With nothing to measure, the last argument is returned as both the smallest and the greatest
    // height.
    const PLRowLayout::Extent extent = PLRowLayout::layoutRows(rows, 1, 17);
    EXPECT_EQ(extent.height, 0u);
    EXPECT_EQ(extent.smallestRowHeight, 17u);
    EXPECT_EQ(extent.greatestRowHeight, 17u);
    EXPECT_EQ(PLRowLayout::rowAtY(rows, 0, 0), PLNotFound);
}

TEST(RowLayout, AChangedRowMovesOnlyTheRowsBelowIt)
{
    std::vector<PLRowInfo> rows = rowsOfScaledHeights({ 17, 17, 17, 17 });
    PLRowLayout::layoutRows(rows, 1, 17);
    // Only the scaled height changes, since that is the one the layout stacks. Row 1 keeps its
    // origin 18, row 2 moves to 18 + 41 = 59, and the returned total is 54 + 41 = 95.
    rows[1].scaledRowHeight = 40;
    EXPECT_EQ(PLRowLayout::relayoutAfterRow(rows, 1, 1), 18u * 3 + 41);
    EXPECT_EQ(rows[1].rowOriginY, 18u);
    EXPECT_EQ(rows[2].rowOriginY, 59u);
    EXPECT_EQ(rows[3].rowOriginY, 77u);
}

TEST(RowLayout, TheFirstRowToDrawIsTheFirstReachingBelowTheTop)
{
    std::vector<PLRowInfo> rows = rowsOfScaledHeights({ 17, 34, 17 });
    PLRowLayout::layoutRows(rows, 1, 17);
    // The last argument is the line width: y 17.5 lies in the line under row 0, so row 0 still has
    // to be drawn. Past the last row the result is the row count, 3, and not PLNotFound.
    EXPECT_EQ(PLRowLayout::firstRowReachingY(rows, 0, 1), 0u);
    EXPECT_EQ(PLRowLayout::firstRowReachingY(rows, 17.5, 1), 0u);
    EXPECT_EQ(PLRowLayout::firstRowReachingY(rows, 18, 1), 1u);
    EXPECT_EQ(PLRowLayout::firstRowReachingY(rows, 60, 1), 2u);
    EXPECT_EQ(PLRowLayout::firstRowReachingY(rows, 71, 1), 3u);
}

TEST(RowLayout, StoredHeightsAreCappedWhereTheyAreRead)
{
    // Negative heights become 0, fractions are cut off and anything above 30000 becomes 30000.
    const struct
    {
        double stored;
        uint64_t height;
    } cases[] = { { 0, 0 }, { -5, 0 }, { 17.9, 17 }, { 30000, 30000 }, { 40000, 30000 }, { 4e18, 30000 } };
    for (const auto& c : cases)
        EXPECT_EQ(PLCappedRowHeight(c.stored), c.height) << c.stored;
}

TEST(RowInfo, ScaledHeightsRoundUpAndComeBackDown)
{
    // Scaling rounds up and unscaling rounds down, so a round trip need not return the same
    // height: 17 at 0.5 is 8.5, rounded to 9, and 9 / 0.5 is 18. At 1.5, 25.5 becomes 26 and 26 /
    // 1.5 = 17.3 returns to 17. The cap of 30000 does not apply to scaled heights.
    const struct
    {
        double scale;
        uint64_t height;
        uint64_t scaled;
        uint64_t back;
    } cases[] = { { 0.5, 17, 9, 18 }, { 1, 17, 17, 17 }, { 1.5, 17, 26, 17 }, { 4, 17, 68, 17 },
        { 1.5, 30000, 45000, 30000 } };
    for (const auto& c : cases) {
        PLRowInfo row;
        row.rowHeight = c.height;
        EXPECT_EQ(row.calcScaledRowHeight(c.scale), double(c.scaled)) << c.scale;
        row.scaledRowHeight = c.scaled;
        EXPECT_EQ(row.calcUnScaledRowHeight(c.scale), double(c.back)) << c.scale;
    }
}

TEST(RowInfo, MinimumsComeFromTheStyleAndTheBarStyleBesideABarChart)
{
    PLDocument document;
    const PLStylePtr normal
        = document.project()->styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    ASSERT_TRUE(normal);
    normal->updateMinimumRowHeight();
    PLRowInfo row;
    row.rowStyle = normal;
    // The scale has to be set before updateMinHeight, which works out the scaled minimum from it.
    row.scaleFactor = 1.5;
    row.updateMinHeight();
    const uint64_t table = PLCappedRowHeight(normal->minimumTableRowHeight());
    EXPECT_GT(table, 0u);
    EXPECT_EQ(row.minTableRowHeight, table);
    EXPECT_EQ(row.minimumRowHeight(), table);
    EXPECT_EQ(row.scaledMinimumRowHeight, uint64_t(std::ceil(double(table) * 1.5)));

    // Beside a bar chart the row minimum is the larger of the table and the style minimum, while
    // the table minimum stays as it was. The scaled minimum now comes from the bar style and is no
    // longer the table minimum times the scale, rounded up.
    row.isBarViewVisible = true;
    row.updateMinHeight();
    EXPECT_EQ(row.minRowHeight, std::max(table, PLCappedRowHeight(normal->minimumRowHeight())));
    EXPECT_EQ(row.minimumTableRowHeight(), table);
    EXPECT_EQ(row.scaledMinimumRowHeight, uint64_t(normal->barStyle()->minimumRowHeightForScaleFactor(1.5)));
    // A row at the bar minimum takes the bar style's scaled minimum.
    row.rowHeight = uint64_t(normal->barStyle()->minimumRowHeight());
    EXPECT_EQ(row.calcScaledRowHeight(1.5), normal->barStyle()->minimumRowHeightForScaleFactor(1.5));

    // The copy points to the same style and keeps the unscaled minimum, but its scaled minimum
    // starts at 0 again.
    const PLRowInfo copy = row.copy();
    EXPECT_EQ(copy.rowStyle, row.rowStyle);
    EXPECT_EQ(copy.minRowHeight, row.minRowHeight);
    EXPECT_EQ(copy.scaledMinimumRowHeight, 0u);
}

} // namespace
