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

} // namespace
