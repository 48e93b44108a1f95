#include "grid/PLRowInfo.h"
#include "grid/PLRowLayout.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailRowHeights.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t None = PLUsageDetailGeometry::notFound;

/// Sheet rows of the given unscaled heights split into n lines and stacked as the sheet stacks them.
std::vector<PLRowInfo> splitRows(std::initializer_list<uint64_t> heights, uint64_t lines, uint64_t lineWidth = 1)
{
    const PLUsageDetailRowHeights split(lines, lineWidth, 1.0);
    std::vector<PLRowInfo> rows;
    for (uint64_t height : heights) {
        PLRowInfo row;
        row.rowHeight = height;
        row.scaledRowHeight = height;
        split.processRow(row, 0, 17, 17);
        rows.push_back(row);
    }
    PLRowLayout::layoutRows(rows, lineWidth, 17);
    return rows;
}

TEST(UsageDetailGeometry, IndexSpacesAndTheirOutOfRangeAnswers)
{
    // Three lines, ten periods, two sheet rows: six grid rows.
    std::vector<PLRowInfo> rows = splitRows({ 53, 53 }, 3);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(3);
    geometry.setPeriodCount(10);

    int64_t gridRow = 0;
    int64_t column = 0;
    ASSERT_TRUE(geometry.getRowColumn(47, &gridRow, &column));
    EXPECT_EQ(gridRow, 4);
    EXPECT_EQ(column, 7);
    int64_t tableRow = 0;
    int64_t line = 0;
    ASSERT_TRUE(geometry.getTableRow(gridRow, &tableRow, &line));
    EXPECT_EQ(tableRow, 1);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(geometry.gridRowForTableRow(1, 1), 4);
    EXPECT_EQ(geometry.cellIndexForRow(4, 7), 47);
    EXPECT_EQ(geometry.rowInfoForGridRow(4), &rows[1]);

    struct Case
    {
        int64_t gridRow, column, cellIndex;
    };
    const Case cells[] = {
        { 0, 0, 0 },
        { 0, 9, 9 },
        { 5, 9, 59 },
        { -1, 0, None },
        { 0, -1, None },
        { 0, 10, None },
        { 6, 0, None },
    };
    for (const Case& c : cells)
        EXPECT_EQ(geometry.cellIndexForRow(c.gridRow, c.column), c.cellIndex) << c.gridRow << " " << c.column;

    // Past the grid rows: both outputs INT64_MAX and no row record.
    EXPECT_FALSE(geometry.getTableRow(6, &tableRow, &line));
    EXPECT_EQ(tableRow, None);
    EXPECT_EQ(line, None);
    EXPECT_FALSE(geometry.getTableRow(-1, &tableRow, &line));
    EXPECT_EQ(geometry.rowInfoForGridRow(6), nullptr);
    EXPECT_FALSE(geometry.getRowColumn(60, &gridRow, &column));
    EXPECT_FALSE(geometry.getRowColumn(-1, &gridRow, &column));

    // Without periods a cell index means nothing and the outputs stay as they were.
    geometry.setPeriodCount(0);
    gridRow = 3;
    column = 3;
    EXPECT_FALSE(geometry.getRowColumn(47, &gridRow, &column));
    EXPECT_EQ(gridRow, 3);
    EXPECT_EQ(column, 3);
}

TEST(UsageDetailGeometry, CellIndexesOfALargePlanPassThirtyTwoBits)
{
    std::vector<PLRowInfo> rows(50'000 + 20);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(3);
    // Hours of three and a half years.
    geometry.setPeriodCount(30'000);
    const int64_t lastRow = int64_t(rows.size()) * 3 - 1;
    const int64_t index = geometry.cellIndexForRow(lastRow, 29'999);
    EXPECT_EQ(index, lastRow * 30'000 + 29'999);
    EXPECT_GT(index, int64_t(UINT32_MAX));
    int64_t gridRow = 0;
    int64_t column = 0;
    ASSERT_TRUE(geometry.getRowColumn(index, &gridRow, &column));
    EXPECT_EQ(gridRow, lastRow);
    EXPECT_EQ(column, 29'999);
}

TEST(UsageDetailGeometry, ALineCountOfZeroCountsAsOne)
{
    std::vector<PLRowInfo> rows = splitRows({ 17, 17 }, 1);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(0);
    geometry.setPeriodCount(4);
    EXPECT_EQ(geometry.lineCount(), 1u);
    // With one line grid rows are sheet rows.
    EXPECT_EQ(geometry.gridRowCount(), 2u);
    EXPECT_EQ(geometry.cellIndexForRow(1, 2), 6);
    EXPECT_EQ(geometry.gridRowAtY(20), 1);
}

TEST(UsageDetailGeometry, ColumnsRectanglesAndHitTests)
{
    PLUsageDetailGeometry geometry;
    geometry.setPeriodCount(5);
    geometry.setColumnWidth(30);

    EXPECT_EQ(geometry.cellWidth(), 29);
    EXPECT_EQ(geometry.rectForColumn(2, 7, 100), QRectF(60, 7, 29, 100));
    EXPECT_EQ(geometry.rectForColumn(5, 7, 100), QRectF());
    EXPECT_EQ(geometry.rectForColumn(-1, 7, 100), QRectF());

    struct Case
    {
        double x;
        int64_t column;
    };
    const Case hits[] = { { -0.5, None }, { 0, 0 }, { 29.9, 0 }, { 30, 1 }, { 149.9, 4 }, { 150, None } };
    for (const Case& c : hits)
        EXPECT_EQ(geometry.columnAtX(c.x), c.column) << c.x;

    // The columns a frame visits, by arithmetic and within the periods.
    struct Span
    {
        double x0, x1;
        uint64_t first, end;
    };
    const Span spans[] = {
        { 0, 30, 0, 1 },
        { 31, 61, 1, 3 },
        { 100, 1000, 3, 5 },
        { -50, 10, 0, 1 },
        { 200, 300, 5, 5 },
        { 40, 40, 0, 0 },
    };
    for (const Span& s : spans) {
        uint64_t first = 99;
        uint64_t end = 99;
        geometry.columnsInSpan(s.x0, s.x1, &first, &end);
        EXPECT_EQ(first, s.first) << s.x0 << " " << s.x1;
        EXPECT_EQ(end, s.end) << s.x0 << " " << s.x1;
    }
    EXPECT_EQ(geometry.visibleColumnCount(95), 4u);
    EXPECT_EQ(geometry.visibleColumnCount(90), 3u);
}

TEST(UsageDetailGeometry, LinesWithinRowsAndTheirHitTests)
{
    // Two lines of 19 in rows of 39 (each row is followed by its grid line): rows at 0, 40, 80.
    std::vector<PLRowInfo> rows = splitRows({ 40, 40, 40 }, 2);
    ASSERT_EQ(rows[2].rowOriginY, 80u);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(2);
    geometry.setPeriodCount(10);
    geometry.setColumnWidth(30);

    // Grid row 5 is sheet row 2, line 1: below line 0 and its separator.
    EXPECT_EQ(geometry.rectForCell(5, 3), QRectF(90, 100, 29, 19));
    EXPECT_EQ(geometry.rectForCell(4, 0), QRectF(0, 80, 29, 19));
    EXPECT_EQ(geometry.rectForCell(6, 0), QRectF());
    EXPECT_EQ(geometry.editorRectForCell(5, 3), QRectF(91, 100, 29, 19.25));
    EXPECT_EQ(geometry.editorRectForCell(6, 3), QRectF());
    EXPECT_EQ(geometry.rectForCell(5, 10), QRectF());

    struct Case
    {
        double y;
        int64_t gridRow;
    };
    const Case hits[] = {
        { 0, 0 },
        { 18.9, 0 },
        // The separator under a line belongs to that line.
        { 19.5, 0 },
        { 20, 1 },
        { 39.5, 1 },
        { 40, 2 },
        { 119.5, 5 },
        { 120, None },
        { -1, None },
    };
    for (const Case& c : hits)
        EXPECT_EQ(geometry.gridRowAtY(c.y), c.gridRow) << c.y;
}

TEST(UsageDetailRowHeights, LinesShareTheRowAndItsSeparators)
{
    struct Case
    {
        uint64_t lines, lineWidth, rowHeight, lineHeight;
    };
    const Case cases[] = {
        { 2, 1, 40, 19 },
        { 2, 0, 40, 20 },
        { 3, 1, 53, 17 },
        { 1, 1, 17, 17 },
        // A row lower than its separators keeps lines of one point instead of wrapping around.
        { 3, 1, 1, 1 },
        { 3, 1, 2, 1 },
        { 0, 1, 17, 17 },
    };
    for (const Case& c : cases) {
        const PLUsageDetailRowHeights split(c.lines, c.lineWidth, 1.0);
        EXPECT_EQ(split.detailRowHeightForRowHeight(c.rowHeight), c.lineHeight)
            << c.lines << " " << c.lineWidth << " " << c.rowHeight;
    }
}

TEST(UsageDetailRowHeights, RowsGrowToTheirLinesMinimumAndDropWhatLinesCannotShare)
{
    struct Case
    {
        uint64_t lines;
        double scale, minimumLine;
        uint64_t rowHeight, scaledRowHeight;
        // Expected.
        uint64_t minTableRowHeight, newRowHeight, newScaledRowHeight, detail, scaledDetail;
    };
    const Case cases[] = {
        // n = 2, L = 1, 40: lines of 19 and a row of 39.
        { 2, 1.0, 10, 40, 40, 21, 39, 39, 19, 19 },
        // Below the minimum of two lines of 17 and a separator: raised to 35.
        { 2, 1.0, 17, 20, 20, 35, 35, 35, 17, 17 },
        // At 1.5 the scaled minimum is 1 + ceil(34 × 1.5), which two lines share as 25 each.
        { 2, 1.5, 17, 20, 30, 35, 35, 51, 17, 25 },
        // Minimum height 0: the rows still get lines of one point.
        { 3, 1.0, 0, 0, 0, 2, 5, 5, 1, 1 },
    };
    for (const Case& c : cases) {
        const PLUsageDetailRowHeights split(c.lines, 1, c.scale);
        PLRowInfo row;
        row.rowHeight = c.rowHeight;
        row.scaledRowHeight = c.scaledRowHeight;
        split.processRow(row, c.minimumLine, 17, 17);
        EXPECT_EQ(row.minTableRowHeight, c.minTableRowHeight) << c.lines << " " << c.rowHeight;
        EXPECT_EQ(row.rowHeight, c.newRowHeight) << c.lines << " " << c.rowHeight;
        EXPECT_EQ(row.scaledRowHeight, c.newScaledRowHeight) << c.lines << " " << c.rowHeight;
        EXPECT_EQ(row.detailRowHeight, c.detail) << c.lines << " " << c.rowHeight;
        EXPECT_EQ(row.scaledDetailRowHeight, c.scaledDetail) << c.lines << " " << c.rowHeight;
    }

    // One line: a row lower than the default shows a line of the default height.
    const PLUsageDetailRowHeights single(1, 1, 1.0);
    PLRowInfo low;
    low.rowHeight = 12;
    low.scaledRowHeight = 12;
    single.processRow(low, 0, 17, 17);
    EXPECT_EQ(low.detailRowHeight, 17u);
    EXPECT_EQ(low.scaledDetailRowHeight, 17u);
    EXPECT_EQ(low.rowHeight, 12u);
}

TEST(UsageDetailRowHeights, ADefaultRowAndAResizedRowFollowTheLines)
{
    const PLUsageDetailRowHeights one(1, 1, 2.0);
    EXPECT_EQ(one.scaledDefaultRowHeightForRowHeight(20, 17), 20);
    const PLUsageDetailRowHeights three(3, 1, 2.0);
    // 2 + ceil(51 × 2).
    EXPECT_EQ(three.scaledDefaultRowHeightForRowHeight(20, 17), 104);
    EXPECT_EQ(three.scaledDefaultRowHeightForRowHeight(200, 17), 200);

    const PLUsageDetailRowHeights two(2, 1, 1.0);
    PLRowInfo row;
    row.rowHeight = 50;
    row.scaledRowHeight = 50;
    row.customRowHeight = 50;
    two.rowHeightWillChange(row);
    EXPECT_EQ(row.detailRowHeight, 24u);
    EXPECT_EQ(row.rowHeight, 49u);
    EXPECT_EQ(row.scaledRowHeight, 49u);
    EXPECT_EQ(row.customRowHeight, 49u);
    // A row without a custom height keeps none.
    PLRowInfo automatic;
    automatic.rowHeight = 40;
    automatic.scaledRowHeight = 40;
    two.rowHeightWillChange(automatic);
    EXPECT_EQ(automatic.customRowHeight, 0u);
    EXPECT_EQ(automatic.rowHeight, 39u);
}

} // namespace
