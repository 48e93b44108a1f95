/*
 * Checks how widths, a scale factor, a line width and an end space become column positions, and
 * how a horizontal position leads back to a column.
 */
#include "grid/PLColumnLayout.h"
#include "platform/PLIndexSet.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnLayout, ColumnsLieSideBySideWithTheirLinesAndTheEndSpace)
{
    PLColumnLayout layout;
    layout.layout({ 100, 50 }, 1.0, 1, 10);
    EXPECT_EQ(layout.x(0), 0.0);
    EXPECT_EQ(layout.x(1), 101.0);
    // The last column has its line too: 100 + 1 + 50 + 1 + 10 = 162.
    EXPECT_EQ(layout.totalWidth(), 162.0);

    layout.layout({ 75, 75 }, 1.5, 1, 10);
    EXPECT_EQ(layout.width(0), 112.0) << "floor(112.5)";
    EXPECT_EQ(layout.x(1), 113.0);
    EXPECT_EQ(layout.totalWidth(), 112 + 1 + 112 + 1 + 10.0);

    // A new layout replaces the former columns, so only the end space is left.
    layout.layout({}, 1.0, 1, 10);
    EXPECT_EQ(layout.totalWidth(), 10.0);
    EXPECT_EQ(layout.columnAtX(0), PLNotFound);
}

TEST(ColumnLayout, APointFindsItsColumnAndTheLineBelongsToTheLeftOne)
{
    PLColumnLayout layout;
    layout.layout({ 100, 50, 30 }, 1.0, 1, 10);
    const struct
    {
        double x;
        uint64_t column;
    } cases[] = {
        { -1, PLNotFound },
        { 0, 0 },
        { 99.5, 0 },
        { 100, 0 }, // the grid line
        { 101, 0 }, // the first point of the next column counts for the left one
        { 101.5, 1 },
        { 152, 1 },
        { 153, 2 },
        { 183, 2 },
        { 184, PLNotFound },
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.columnAtX(c.x), c.column) << "x = " << c.x;
    // Column 0 ends at 100 without its line, so 100 already gives column 1; past the end the
    // answer is the column count, 3.
    EXPECT_EQ(layout.firstColumnReachingX(0), 0u);
    EXPECT_EQ(layout.firstColumnReachingX(100), 1u);
    EXPECT_EQ(layout.firstColumnReachingX(500), 3u);
}

} // namespace
