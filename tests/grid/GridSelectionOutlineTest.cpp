#include "grid/PLGridSelectionOutline.h"
#include "grid/PLRowLayout.h"

#include <gtest/gtest.h>

namespace {

/// Three rows 17 high under 1-point lines (origins 0, 18, 36) and columns 100, 50 and 30 wide (x 0, 101, 152).
struct OutlineSheet
{
    std::vector<PLRowInfo> rows;
    PLColumnLayout columns;
    PLGridOutlineGeometry geometry;

    OutlineSheet()
    {
        for (int i = 0; i < 3; ++i) {
            PLRowInfo row;
            row.rowHeight = row.scaledRowHeight = 17;
            rows.push_back(row);
        }
        PLRowLayout::layoutRows(rows, 1, 17);
        columns.layout({ 100, 50, 30 }, 1.0, 1, 10);
        geometry.rows = &rows;
        geometry.columns = &columns;
        geometry.columnCount = 3;
        geometry.rowWidth = 300;
        geometry.columnHeight = 200;
        geometry.headerHeight = 17;
        geometry.indicatorWidth = 33;
    }
};

} // namespace

TEST(GridSelectionOutline, OutlinesOfRowsColumnsAndCells)
{
    const OutlineSheet sheet;
    const struct
    {
        const char* name;
        PLIndexSet rows;
        PLIndexSet columns;
        PLIndexSet cells;
        int contentElements;
        int innerElements;
        int headerElements;
        int indicatorElements;
        QRectF contentBounds;
    } cases[] = {
        { "nothing", {}, {}, {}, 0, 0, 0, 0, QRectF() },
        { "a run of rows: a line above and one below", PLIndexSet { 1, 2 }, {}, {}, 4, 0, 0, 6,
            QRectF(-1, 17, 301, 36) },
        { "the first row: its top line inside the sheet", PLIndexSet { 0 }, {}, {}, 4, 0, 0, 6,
            QRectF(-1, 1, 301, 16) },
        { "a column: its sides, and its top and sides in the header", {}, PLIndexSet { 1 }, {}, 4, 0, 6, 0,
            QRectF(101, 1, 50, 198) },
        { "one cell: its rectangle", {}, {}, PLIndexSet { 4 }, 5, 0, 0, 0, QRectF(101, 18, 50, 17) },
        // An L of three cells: (0,0), (1,0), (1,1) has eight outer cell edges; the two bottom edges of row 1
        // are one stroke, so the outline has seven.
        { "an L of cells: the border of their union", {}, {}, PLIndexSet { 0, 3, 4 }, 14, 14, 0, 0,
            QRectF(1, 1, 150, 34) },
        { "rows win over cells", PLIndexSet { 2 }, {}, PLIndexSet { 0 }, 4, 0, 0, 6, QRectF(-1, 35, 301, 18) },
    };
    for (const auto& c : cases) {
        const PLGridSelectionOutlines outlines = gridSelectionOutlines(c.rows, c.columns, c.cells, sheet.geometry);
        EXPECT_EQ(outlines.content.elementCount(), c.contentElements) << c.name;
        EXPECT_EQ(outlines.contentInner.elementCount(), c.innerElements) << c.name;
        EXPECT_EQ(outlines.header.elementCount(), c.headerElements) << c.name;
        EXPECT_EQ(outlines.indicator.elementCount(), c.indicatorElements) << c.name;
        EXPECT_EQ(outlines.content.boundingRect(), c.contentBounds) << c.name;
        EXPECT_EQ(outlines.bounds, c.contentBounds.isNull() ? QRectF() : c.contentBounds.adjusted(-1, -1, 1, 1))
            << c.name;
    }
}

// Cells past the rows draw nothing; a selection of many cells costs its ranges, not its cells.
TEST(GridSelectionOutline, CellsPastTheRowsAndWholeRowsOfCells)
{
    const OutlineSheet sheet;
    EXPECT_TRUE(gridSelectionOutlines({}, {}, PLIndexSet { 9 }, sheet.geometry).content.isEmpty());
    // Every cell of the three rows: one band, its four sides.
    PLIndexSet all;
    all.addRange(0, 9);
    const PLGridSelectionOutlines outlines = gridSelectionOutlines({}, {}, all, sheet.geometry);
    EXPECT_EQ(outlines.content.elementCount(), 8);
    EXPECT_EQ(outlines.content.boundingRect(), QRectF(1, 1, 181, 52));
}
