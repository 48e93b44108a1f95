/*
 * Drives PLGridSelection through clicks, keyboard moves and restored states, against a fake host
 * that stands for the grid. The selection asks the host for its size, its entries and leave to
 * select a cell, and reports commits and scrolling back to it; the fixture counts the change
 * notifications posted for that host. Methods take a row and then a column, while PLGridCoord
 * holds the column first. In index sets a cell is row * columns + column, so cell (2, 3) of the
 * five-column grid is 13.
 */
#include "grid/PLGridNotifications.h"
#include "grid/PLGridSelection.h"
#include "platform/PLNotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A grid of a given size whose first `entries` rows hold entries; it records what the selection asks of it.
class FakeSelectionHost : public PLGridSelectionHost
{
public:
    uint64_t rows = 10;
    uint64_t columns = 5;
    // Fewer than the rows, so that rows 6 to 9 exist but are empty and tests can tell the two
    // kinds apart.
    uint64_t entries = 6;
    bool allowCells = true;
    bool acceptNewEntries = false;
    // Null unless a test hands over a configuration for the commit to copy into.
    PLGridViewDisplayConfig* config = nullptr;
    int commits = 0;
    int initFocusedCells = 0;
    int addedEntries = 0;
    std::vector<uint64_t> scrolledCells;

    uint64_t selectionRowCount() const override { return rows; }
    uint64_t selectionColumnCount() const override { return columns; }
    uint64_t selectionEntryCount() const override { return entries; }
    bool selectionRowHasEntry(uint64_t row) const override { return row < entries; }
    bool shouldSelectCellAtRow(uint64_t, uint64_t) const override { return allowCells; }
    // Rows and entries grow together, as a real append would make them. With 10 rows and 6
    // entries, one added entry gives 11 and 7. A refusal leaves both counts as they are.
    bool addEntries(uint64_t count, uint64_t) override
    {
        if (!acceptNewEntries)
            return false;
        addedEntries += int(count);
        rows += count;
        entries += count;
        return true;
    }
    void initFocusedCell() override { ++initFocusedCells; }
    void scrollCellToVisible(uint64_t cell) override { scrolledCells.push_back(cell); }
    PLGridViewDisplayConfig* selectionDisplayConfig() const override { return config; }
    // Must be the same address the fixture observes, or its notifications would not be counted.
    const void* selectionNotificationObject() const override { return this; }
    void selectionDidCommit() override { ++commits; }
};

class GridSelectionTest : public ::testing::Test
{
protected:
    GridSelectionTest()
    {
        m_token = PLNotificationCenter::defaultCenter().observe(
            PLTableSelectionDidChanged, &host, [this](const PLNotification&) { ++posts; });
    }

    // Builds the expected cell set from (row, column) pairs. It reads the host's column count at
    // the time of the call, so a test that changes the count must do so first.
    PLIndexSet cellSet(std::initializer_list<std::pair<int, int>> rowColumns) const
    {
        PLIndexSet set;
        for (auto [row, column] : rowColumns)
            set.add(uint64_t(row) * host.columns + uint64_t(column));
        return set;
    }

    // Comes before the selection, which is given its address, and so also outlives it.
    FakeSelectionHost host;
    PLGridSelection selection { &host };
    int posts = 0;

private:
    // Declared last and therefore destroyed first, before the host and the counter that its
    // callback uses.
    PLObserverToken m_token;
};

} // namespace

TEST_F(GridSelectionTest, SelectingARowWhileCellsAreSelectedClearsTheFocus)
{
    ASSERT_TRUE(selection.selectCellAtRow(2, 3, false));
    EXPECT_EQ(selection.focusedCell, (PLGridCoord { 3, 2 }));
    EXPECT_EQ(selection.focusedRow, 2);

    ASSERT_TRUE(selection.selectRow(4, false));
    EXPECT_TRUE(selection.cells.isEmpty());
    EXPECT_EQ(selection.rows, PLIndexSet { 4 });
    EXPECT_EQ(selection.focusedCell, PLGridCoord {});
    // Selecting a row puts the clicked cell in column 0 of that row, although no cell is selected
    // or focused.
    EXPECT_EQ(selection.clickedCell, (PLGridCoord { 0, 4 }));
    EXPECT_EQ(selection.focusedRow, -1);
    // The row that had the focus is remembered when the focus goes, while focusedRow itself falls
    // to -1.
    EXPECT_EQ(selection.oldFocusedRow, 2);
    // Extending keeps the anchor of the first row.
    ASSERT_TRUE(selection.selectRow(7, true));
    EXPECT_EQ(selection.rows, (PLIndexSet { 4, 7 }));
    EXPECT_EQ(selection.clickedCell, (PLGridCoord { 0, 4 }));
    EXPECT_EQ(posts, 3);
}

// The grid has 10 rows and 5 columns, so row 10 and column 5 are the first ones outside. The cases
// share one selection, and each must leave it empty for the next. A refused request ends before
// the commit, which is why the host's commit count stays at 0 too.
TEST_F(GridSelectionTest, RequestsOutsideTheGridChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<bool(PLGridSelection&)> request;
    };
    const std::vector<Case> cases {
        { "row past the rows", [](PLGridSelection& s) { return s.selectRow(10, false); } },
        { "column past the columns", [](PLGridSelection& s) { return s.selectCol(5, false); } },
        { "cell with a negative row", [](PLGridSelection& s) { return s.selectCellAtRow(-1, 0, false); } },
        { "cell past the columns", [](PLGridSelection& s) { return s.selectCellAtRow(0, 5, false); } },
        { "focus past the rows", [](PLGridSelection& s) { return s.moveFocusedCellToRow(10, 0, true); } },
        { "command click past the rows", [](PLGridSelection& s) { return s.commandClickedCellAtRow(11, 1); } },
        { "unselect a row not selected", [](PLGridSelection& s) { return s.unselectRow(3); } },
        { "shift click without selected cells", [](PLGridSelection& s) { return s.shiftClickedCellAtRow(3, 3); } },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.request(selection)) << c.name;
        EXPECT_TRUE(selection.isEmpty()) << c.name;
    }
    EXPECT_EQ(host.commits, 0);
    EXPECT_EQ(posts, 0);
}

TEST_F(GridSelectionTest, RefusedCellsChangeNothing)
{
    // Inside the grid, the host still has the last word on single cells, whether they are
    // selected, focused or command-clicked.
    host.allowCells = false;
    EXPECT_FALSE(selection.selectCellAtRow(1, 1, false));
    EXPECT_FALSE(selection.moveFocusedCellToRow(1, 1, true));
    EXPECT_FALSE(selection.commandClickedCellAtRow(1, 1));
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(posts, 0);
}

TEST_F(GridSelectionTest, UnselectAllOnNothingPostsNothing)
{
    // With nothing selected the call ends before the commit, so the host is not told either.
    selection.unselectAll();
    EXPECT_EQ(host.commits, 0);
    EXPECT_EQ(posts, 0);

    selection.selectCellAtRow(1, 1, false);
    selection.unselectAll();
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(selection.clickedCell, PLGridCoord {});
    // One post for selecting the cell and one for clearing it.
    EXPECT_EQ(posts, 2);
}

TEST_F(GridSelectionTest, MovingTheFocusOntoTheFocusedCellAnswersNoAndPostsNothing)
{
    ASSERT_TRUE(selection.moveFocusedCellToRow(3, 2, true));
    // Scrolling is asked for by cell index, here 3 * 5 + 2 = 17.
    EXPECT_EQ(host.scrolledCells, std::vector<uint64_t> { 3 * 5 + 2 });
    const int before = posts;
    EXPECT_FALSE(selection.moveFocusedCellToRow(3, 2, true));
    EXPECT_EQ(posts, before);
}

TEST_F(GridSelectionTest, ACommitThatChangesNothingPostsNothing)
{
    selection.selectCellAtRow(1, 1, false);
    EXPECT_EQ(posts, 1);
    // The same cell again: committed (partner and content view are told), but nothing changed.
    selection.selectCellAtRow(1, 1, false);
    EXPECT_EQ(host.commits, 2);
    EXPECT_EQ(posts, 1);
}

TEST_F(GridSelectionTest, SelectAllSelectsTheEntryRowsOnly)
{
    selection.selectAll();
    // Six entries give rows 0 to 5; the empty rows 6 to 9 stay out.
    EXPECT_EQ(selection.rows, (PLIndexSet { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(selection.focusedCell, PLGridCoord {});

    // A sheet without entries: nothing selected, cell (0, 0) stays focused.
    PLGridSelection empty(&host);
    // Both selections share this host, so the count is changed only after the first one has been
    // checked.
    host.entries = 0;
    empty.selectAll();
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.focusedCell, (PLGridCoord { 0, 0 }));
}

TEST_F(GridSelectionTest, ShiftClicksAddRectangles)
{
    // Only rows selected: a shift click does nothing.
    selection.selectRow(2, false);
    EXPECT_FALSE(selection.shiftClickedCellAtRow(4, 4));
    EXPECT_EQ(selection.rows, PLIndexSet { 2 });

    selection.selectCellAtRow(1, 1, false);
    ASSERT_TRUE(selection.shiftClickedCellAtRow(2, 3));
    // The rectangle runs from the clicked cell (1, 1) to (2, 3), which makes 2 rows of 3 cells.
    // The clicked cell then moves to (2, 3) and is the corner from which the next shift click
    // starts.
    EXPECT_EQ(selection.cells, cellSet({ { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 1 }, { 2, 2 }, { 2, 3 } }));
    EXPECT_EQ(selection.clickedCell, (PLGridCoord { 3, 2 }));
    EXPECT_EQ(selection.focusedCell, PLGridCoord {});
    EXPECT_EQ(selection.focusedRow, -1);

    // The second shift click spans from the first shift-clicked cell and keeps what was selected.
    ASSERT_TRUE(selection.shiftClickedCellAtRow(4, 4));
    // The rectangle from (2, 3) to (4, 4) has 6 cells, one of them selected already, so 6 + 5 = 11
    // remain selected.
    EXPECT_EQ(selection.cells,
        cellSet({ { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 2, 4 }, { 3, 3 }, { 3, 4 }, { 4, 3 },
            { 4, 4 } }));
    EXPECT_EQ(selection.entries, (PLIndexSet { 1, 2, 3, 4 }));
}

// Unselecting one of two cells gives different results by index: (1, 1) is 6 and (3, 2) is 17.
// Clicking 6 away leaves no focus, but clicking 17 away focuses that very cell. The focused cell
// can thus be one that is not in the selected set.
TEST_F(GridSelectionTest, CommandClicksToggleCellsAndMoveTheFocus)
{
    struct Case
    {
        const char* name;
        int row;
        int column;
        PLGridCoord focused;
        int64_t focusedRow;
    };
    // Two cells selected, (1, 1) and (3, 2); command-click one of them.
    const Case cases[] = {
        { "the smaller index leaves no focus", 1, 1, {}, -1 },
        { "the larger index focuses the unselected cell", 3, 2, { 2, 3 }, 3 },
    };
    for (const Case& c : cases) {
        // A fresh selection for each case, so that the clicked and focused cells of the case
        // before do not carry over.
        PLGridSelection s(&host);
        s.selectCellAtRow(1, 1, false);
        s.commandClickedCellAtRow(3, 2);
        ASSERT_EQ(s.cells, cellSet({ { 1, 1 }, { 3, 2 } })) << c.name;
        // Adding a second cell takes the focus away from the first.
        EXPECT_EQ(s.focusedCell, PLGridCoord {}) << c.name;
        s.commandClickedCellAtRow(c.row, c.column);
        EXPECT_EQ(s.cells.count(), 1u) << c.name;
        EXPECT_FALSE(s.cells.contains(uint64_t(c.row) * 5 + uint64_t(c.column))) << c.name;
        EXPECT_EQ(s.focusedCell, c.focused) << c.name;
        EXPECT_EQ(s.focusedRow, c.focusedRow) << c.name;
        EXPECT_EQ(s.clickedCell, c.focused) << c.name;
    }
}

// The arguments are the new position, the fixed anchor and the position before the move. The old
// position tells which rows to drop, so successive calls must hand on the last one: going from row
// 4 back to row 3 with anchor 2 drops row 4 and leaves 2 and 3.
TEST_F(GridSelectionTest, ContiguousRowsFollowShiftDownAndUp)
{
    // Anchor row 2: Shift-Down twice, then Shift-Up.
    selection.selectRow(2, false);
    const PLGridCoord anchor { 0, 2 };
    selection.selectContiguousRows({ 0, 3 }, anchor, { 0, 2 });
    selection.selectContiguousRows({ 0, 4 }, anchor, { 0, 3 });
    EXPECT_EQ(selection.rows, (PLIndexSet { 2, 3, 4 }));
    selection.selectContiguousRows({ 0, 3 }, anchor, { 0, 4 });
    EXPECT_EQ(selection.rows, (PLIndexSet { 2, 3 }));
    EXPECT_EQ(selection.currentCell, (PLGridCoord { 0, 3 }));
    // Past the anchor upwards: the rows below the anchor go.
    selection.selectContiguousRows({ 0, 1 }, anchor, { 0, 3 });
    EXPECT_EQ(selection.rows, (PLIndexSet { 1, 2 }));
}

TEST_F(GridSelectionTest, ContiguousCellsDropOnlyTheOldEdge)
{
    // The default 10 rows would not hold the jump to row 20.
    host.rows = 30;
    selection.selectCellAtRow(2, 1, false);
    const PLGridCoord anchor { 1, 2 };
    // Page Down to row 20, then back up to row 10: only the old edge row 20 goes.
    selection.selectContiguousCells({ 2, 20 }, anchor, { 1, 2 });
    // Rows 2 to 20 are 19 rows, in columns 1 and 2.
    EXPECT_EQ(selection.cells.count(), 19u * 2);
    selection.selectContiguousCells({ 2, 10 }, anchor, { 2, 20 });
    // Rows 2 to 10 form the new rectangle. Rows 11 to 19 are still selected from the move before,
    // since only row 20 was dropped: 38 - 2 = 36 cells.
    EXPECT_EQ(selection.cells.count(), 9u * 2 + 9u * 2);
    EXPECT_FALSE(selection.cells.contains(20 * 5 + 1));
    EXPECT_TRUE(selection.cells.contains(19 * 5 + 1));
    // Shift-Left past the anchor: column 2 is the old edge and goes in the rows of the new rectangle.
    selection.selectContiguousCells({ 0, 10 }, anchor, { 2, 10 });
    EXPECT_FALSE(selection.cells.contains(5 * 5 + 2));
    EXPECT_TRUE(selection.cells.contains(5 * 5 + 0));
    // Row 15 lies below the new rectangle, which ends at row 10, so its cell in column 2 stays.
    EXPECT_TRUE(selection.cells.contains(15 * 5 + 2));
}

TEST_F(GridSelectionTest, MovesAfterACell)
{
    struct Case
    {
        const char* name;
        // Holds a pointer to a member function, called with the selection as its object. The
        // coordinate is passed by value, so the starting cell stays the same while the move
        // changes the focus.
        std::function<bool(PLGridSelection&, PLGridCoord)> move;
        PLGridCoord from;
        bool moved;
        PLGridCoord to;
    };
    // Moves run over all 10 rows, not just the 6 with entries, so the last cell is {4, 9}. Tab and
    // Backtab wrap at both ends of the grid, while Return and Shift-Return stop there. In the last
    // row Return depends on the host, which refuses new entries here.
    const std::vector<Case> cases {
        { "Return moves down", &PLGridSelection::_selectNextRowAfterCell, { 2, 3 }, true, { 2, 4 } },
        { "Shift-Return moves up", &PLGridSelection::_selectPriorRowAfterCell, { 2, 3 }, true, { 2, 2 } },
        { "Shift-Return in row 0 stays", &PLGridSelection::_selectPriorRowAfterCell, { 2, 0 }, false, { 2, 0 } },
        { "Tab moves right", &PLGridSelection::_selectNextCellAfterCell, { 2, 3 }, true, { 3, 3 } },
        { "Tab wraps to the next row", &PLGridSelection::_selectNextCellAfterCell, { 4, 3 }, true, { 0, 4 } },
        { "Tab at the last cell goes to (0, 0)", &PLGridSelection::_selectNextCellAfterCell, { 4, 9 }, true, { 0, 0 } },
        { "Backtab moves left", &PLGridSelection::_selectPreviousCellAfterCell, { 2, 3 }, true, { 1, 3 } },
        { "Backtab wraps to the previous row", &PLGridSelection::_selectPreviousCellAfterCell, { 0, 3 }, true,
            { 4, 2 } },
        { "Backtab at (0, 0) goes to the last cell", &PLGridSelection::_selectPreviousCellAfterCell, { 0, 0 }, true,
            { 4, 9 } },
        { "Return in the last row of a grid that makes no entries", &PLGridSelection::_selectNextRowAfterCell, { 1, 9 },
            false, { 1, 9 } },
    };
    for (const Case& c : cases) {
        PLGridSelection s(&host);
        // The row is y and the column is x, so the coordinate's parts change places in the call.
        ASSERT_TRUE(s.moveFocusedCellToRow(c.from.y, c.from.x, false)) << c.name;
        EXPECT_EQ(c.move(s, s.focusedCell), c.moved) << c.name;
        EXPECT_EQ(s.focusedCell, c.to) << c.name;
        // A move replaces the selection: just the target cell is selected, or the starting cell if
        // nothing moved.
        EXPECT_EQ(s.cells, PLIndexSet { uint64_t(c.to.y) * 5 + uint64_t(c.to.x) }) << c.name;
    }
}

TEST_F(GridSelectionTest, ReturnInTheLastRowAppendsAnEntryWhereTheGridMakesThem)
{
    host.acceptNewEntries = true;
    selection.moveFocusedCellToRow(9, 1, false);
    ASSERT_TRUE(selection._selectNextRowAfterCell(selection.focusedCell));
    // Row 9 is empty, yet Return still appends, because what counts is the last row and not the
    // last entry. The host grows to 11 rows, which makes row 10 a valid target for the focus.
    EXPECT_EQ(host.addedEntries, 1);
    EXPECT_EQ(selection.focusedCell, (PLGridCoord { 1, 10 }));
}

TEST_F(GridSelectionTest, PriorAndNextEntryStartFromTheKeyboardPosition)
{
    // Nothing ever selected: from (0, 0).
    ASSERT_TRUE(selection.selectNextEntry());
    EXPECT_EQ(selection.focusedCell, (PLGridCoord { 0, 1 }));
    ASSERT_TRUE(selection.selectPriorEntry());
    EXPECT_EQ(selection.focusedCell, (PLGridCoord { 0, 0 }));
    // Never above row 0: moving onto the focused cell again answers NO.
    EXPECT_FALSE(selection.selectPriorEntry());
}

TEST_F(GridSelectionTest, SelectedEntriesFollowTheKindOfSelection)
{
    // Rows: empty rows count too.
    selection.selectRow(8, false);
    // Row 8 holds no entry but is reported all the same.
    EXPECT_EQ(selection.entries, PLIndexSet { 8 });
    // Cells: only rows that hold an entry.
    selection.selectCellAtRow(4, 0, false);
    selection.shiftClickedCellAtRow(8, 0);
    // The cells cover rows 4 to 8 in column 0; rows 6, 7 and 8 hold no entry and drop out.
    EXPECT_EQ(selection.entries, (PLIndexSet { 4, 5 }));
}

TEST_F(GridSelectionTest, TheCommitCopiesTheSelectionIntoTheConfiguration)
{
    PLGridViewDisplayConfig config;
    host.config = &config;
    selection.selectCellAtRow(2, 3, false);
    EXPECT_EQ(config.selectedCells(), PLIndexSet { 13 });
    EXPECT_EQ(config.focusedCell(), (PLGridCoord { 3, 2 }));
    EXPECT_EQ(config.focusedRow(), 2);
    // Choosing a column empties the cells and the focus, and the commit must carry that over as
    // well, or the configuration would keep cell 13.
    selection.selectCol(1, false);
    EXPECT_TRUE(config.selectedCells().isEmpty());
    EXPECT_EQ(config.selectedCols(), PLIndexSet { 1 });
    EXPECT_EQ(config.focusedCell(), PLGridCoord {});
}

TEST_F(GridSelectionTest, SavedSelectionsAreCutToTheGrid)
{
    // A damaged file can say anything; the grid keeps what lies inside it.
    PLGridViewDisplayConfig config;
    // The second argument is a length, so these ranges reach far past the grid. Rows 8 and 9 are
    // left of the first, columns 3 and 4 of the second, and cells 45 to 49 of the third, as the
    // last cell is 10 * 5 - 1.
    config.selectedRows().addRange(8, 1'000'000'000'000);
    config.selectedCols().addRange(3, 1'000'000'000);
    config.selectedCells().addRange(45, uint64_t(1) << 62);
    config.setFocusedCell({ 99, 2 });
    config.setFocusedRow(1'000'000);
    selection.applyOldSelectionStates(config);
    EXPECT_EQ(selection.rows, (PLIndexSet { 8, 9 }));
    EXPECT_EQ(selection.cols, (PLIndexSet { 3, 4 }));
    EXPECT_EQ(selection.cells.lastIndex(), 49u);
    // A focus outside the grid is dropped, not moved to the nearest cell: column 99 does not
    // become column 4.
    EXPECT_EQ(selection.focusedCell, PLGridCoord {});
    EXPECT_EQ(selection.focusedRow, -1);

    // Before the rows exist only the columns can be checked; the rows wait for the reload.
    PLGridSelection early(&host);
    // Set before the states are applied, as the check uses the size the host gives at that moment.
    host.rows = 0;
    early.applyOldSelectionStates(config);
    EXPECT_EQ(early.cols, (PLIndexSet { 3, 4 }));
    EXPECT_EQ(early.rows.firstIndex(), 8u);
}

TEST(GridSelectionRanges, RectanglesAreOneRangePerRowAndSetsMergeInOnePass)
{
    // The arguments are first and last row, first and last column, and the column count.
    // Full-width rows touch, so rows 2 to 4 become the single range 10 to 24. Columns 1 to 3 leave
    // gaps and give 11 to 13, 16 to 18 and 21 to 23. A last column of 5 lies outside and gives an
    // empty set.
    EXPECT_EQ(PLGridSelection::cellsInRect(2, 4, 0, 4, 5).ranges().size(), 1);
    EXPECT_EQ(PLGridSelection::cellsInRect(2, 4, 1, 3, 5).ranges().size(), 3);
    EXPECT_TRUE(PLGridSelection::cellsInRect(2, 4, 1, 5, 5).isEmpty());

    struct Case
    {
        PLIndexSet a;
        PLIndexSet b;
        PLIndexSet unionSet;
        PLIndexSet difference;
    };
    // Both ends are included, hence the + 1 for the length: 3 to 20 is 18 indexes.
    auto range = [](uint64_t from, uint64_t to) {
        PLIndexSet s;
        s.addRange(from, to - from + 1);
        return s;
    };
    // The difference is what a has and b lacks, so the order of the two matters. The cases cover
    // an empty side, holes cut into a range, neighbours that join, as 1 and 5 do around 2 to 4,
    // and ranges that overlap or swallow others.
    const Case cases[] = {
        { {}, { 1 }, { 1 }, {} },
        { { 1, 2, 3 }, {}, { 1, 2, 3 }, { 1, 2, 3 } },
        { range(0, 9), { 3, 4, 8 }, range(0, 9), { 0, 1, 2, 5, 6, 7, 9 } },
        { { 1, 5 }, { 2, 3, 4 }, range(1, 5), { 1, 5 } },
        { { 1, 3, 5, 7 }, range(2, 6), range(1, 7), { 1, 7 } },
        { range(0, 4), range(3, 20), range(0, 20), range(0, 2) },
        { { 0, 10, 20 }, range(5, 25),
            { 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25 }, { 0 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLGridSelection::unionOf(c.a, c.b), c.unionSet);
        EXPECT_EQ(PLGridSelection::differenceOf(c.a, c.b), c.difference);
    }
}
