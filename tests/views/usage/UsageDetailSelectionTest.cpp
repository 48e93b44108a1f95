#include "grid/PLRowInfo.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(UsageDetailSelection, RowsPastTheEndAreDroppedAfterAReload)
{
    struct Case
    {
        const char* name;
        PLIndexSet rows;
        uint64_t rowCount;
        int64_t focusedRow;
        bool hasFocusedCell;
        PLIndexSet expectedRows;
        bool clear, changed;
    };
    const Case cases[] = {
        { "all within", { 1, 2 }, 5, -1, false, { 1, 2 }, false, false },
        { "some past the end", { 1, 4, 7 }, 5, -1, false, { 1, 4 }, false, true },
        { "all past the end", { 6, 7 }, 5, -1, false, {}, true, true },
        { "no rows at all", { 1 }, 0, -1, false, { 1 }, true, false },
        { "nothing selected", {}, 5, -1, false, {}, false, false },
        { "focused cell within", {}, 5, 4, true, {}, false, false },
        { "focused cell past the rows", {}, 5, 7, true, {}, true, false },
        { "focused cell on the row after the last", {}, 5, 5, true, {}, true, false },
        { "a focused row without a cell", {}, 5, 7, false, {}, false, false },
    };
    for (const Case& c : cases) {
        PLIndexSet rows = c.rows;
        bool changed = false;
        EXPECT_EQ(PLUsageDetailSelection::trimAfterReload(rows, c.rowCount, c.focusedRow, c.hasFocusedCell, &changed),
            c.clear)
            << c.name;
        EXPECT_EQ(rows, c.expectedRows) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(UsageDetailSelection, OneSelectedCellGivesTheFocusAndKeepsItWhenLinesChange)
{
    std::vector<PLRowInfo> rows(4);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(3);
    geometry.setPeriodCount(10);

    // Cell 47: grid row 4, column 7, sheet row 1, line 1.
    const PLUsageDetailFocus focus = PLUsageDetailSelection::focusForSingleCell(PLIndexSet(47), geometry);
    EXPECT_EQ(focus, (PLUsageDetailFocus { 4, 7, 1, 1 }));
    EXPECT_FALSE(PLUsageDetailSelection::focusForSingleCell(PLIndexSet { 47, 48 }, geometry).isValid());
    EXPECT_FALSE(PLUsageDetailSelection::focusForSingleCell(PLIndexSet(), geometry).isValid());
    EXPECT_FALSE(PLUsageDetailSelection::focusForSingleCell(PLIndexSet(120), geometry).isValid());

    // The focus on the third line of sheet row 1, column 7, as the lines go from three to two and to one.
    const PLUsageDetailFocus third { 5, 7, 1, 2 };
    struct Case
    {
        uint64_t lines;
        int64_t cell;
    };
    for (const Case& c : { Case { 3, 5 * 10 + 7 }, Case { 2, 3 * 10 + 7 }, Case { 1, 1 * 10 + 7 } }) {
        geometry.setLineCount(c.lines);
        EXPECT_EQ(PLUsageDetailSelection::cellKeepingFocus(third, 2, geometry), c.cell) << c.lines;
    }
    // Fewer rows than the focus had: nothing to keep.
    rows.resize(1);
    EXPECT_EQ(PLUsageDetailSelection::cellKeepingFocus(third, 2, geometry), PLUsageDetailGeometry::notFound);
    EXPECT_EQ(
        PLUsageDetailSelection::cellKeepingFocus(PLUsageDetailFocus(), 0, geometry), PLUsageDetailGeometry::notFound);
}

TEST(UsageDetailSelection, AnEntryOutOfSightIsScrolledToAThirdOfTheWidth)
{
    const QRectF visible(100, 0, 300, 200);
    struct Case
    {
        QRectF span;
        double x;
    };
    const Case cases[] = {
        { QRectF(150, 20, 100, 17), 100 },
        { QRectF(500, 20, 100, 17), 400 },
        { QRectF(50, 20, 100, 17), -50 },
        // Shown across but not down: scrolled across all the same.
        { QRectF(150, 300, 100, 17), 50 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLUsageDetailSelection::scrollXForSpan(c.span, visible), c.x) << c.span.x() << " " << c.span.y();
}

TEST(UsageDetailSelection, TabAndBackTabWalkEveryLineInPeriodOrderAndWrap)
{
    // Two sheet rows of two lines: four grid rows, three periods.
    std::vector<PLRowInfo> rows(2);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(2);
    geometry.setPeriodCount(3);
    struct Case
    {
        int64_t gridRow, column;
        bool forward;
        PLUsageDetailFocus expected;
    };
    const Case cases[] = {
        { 0, 0, true, { 0, 1, 0, 0 } },
        // From the last period to the next line of the same sheet row.
        { 0, 2, true, { 1, 0, 0, 1 } },
        { 1, 2, true, { 2, 0, 1, 0 } },
        // The last period of the last grid row wraps to the first cell.
        { 3, 2, true, { 0, 0, 0, 0 } },
        { 2, 1, false, { 2, 0, 1, 0 } },
        { 2, 0, false, { 1, 2, 0, 1 } },
        { 0, 0, false, { 3, 2, 1, 1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLUsageDetailSelection::cellAfterTab(c.gridRow, c.column, c.forward, geometry), c.expected)
            << c.gridRow << " " << c.column << " " << c.forward;

    // Twelve tabs from the first cell visit every cell once and come back.
    PLUsageDetailFocus focus { 0, 0, 0, 0 };
    PLIndexSet visited;
    for (int i = 0; i < 12; ++i) {
        visited.add(uint64_t(geometry.cellIndexForRow(focus.gridRow, focus.column)));
        focus = PLUsageDetailSelection::cellAfterTab(focus.gridRow, focus.column, true, geometry);
    }
    EXPECT_EQ(visited.count(), 12u);
    EXPECT_EQ(focus, (PLUsageDetailFocus { 0, 0, 0, 0 }));

    rows.clear();
    EXPECT_FALSE(PLUsageDetailSelection::cellAfterTab(0, 0, true, geometry).isValid());
}

TEST(UsageDetailSelection, AStripClickFocusesItsLineInTheFocusedColumnAndNothingBelowTheRows)
{
    // Two rows of two lines of 19 with separators: rows at 0 and 40, 80 high in all.
    std::vector<PLRowInfo> rows(2);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].rowOriginY = 40 * i;
        rows[i].scaledRowHeight = 39;
        rows[i].scaledDetailRowHeight = 19;
    }
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setLineCount(2);
    geometry.setPeriodCount(10);
    EXPECT_EQ(PLUsageDetailSelection::cellForStripClick(25, 4, geometry), (PLUsageDetailFocus { 1, 4, 0, 1 }));
    EXPECT_EQ(PLUsageDetailSelection::cellForStripClick(45, 4, geometry), (PLUsageDetailFocus { 2, 4, 1, 0 }));
    EXPECT_FALSE(PLUsageDetailSelection::cellForStripClick(95, 4, geometry).isValid());
    EXPECT_FALSE(PLUsageDetailSelection::cellForStripClick(25, -1, geometry).isValid());
}

} // namespace
