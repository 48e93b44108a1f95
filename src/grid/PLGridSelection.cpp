/*
 * Holds a grid's selection as index sets of rows, columns and cells plus the focused, clicked and
 * current coordinates, and changes it for mouse, keyboard and restored selections. A cell is
 * stored as one number, row times column count plus column, so stored cells mean something only
 * for the column count they were made with. The public selecting methods ask the host for
 * permission, edit the sets and coordinates, and end in selectionMoved. That commit derives the
 * selected entries, copies the state to the display configuration and posts a notification if the
 * state differs from the last snapshot. The range arithmetic at the end builds rectangles of cells
 * and merges or subtracts them.
 */
#include "grid/PLGridSelection.h"

#include "grid/PLGridNotifications.h"
#include "platform/PLNotificationCenter.h"

#include <algorithm>

// Cells are numbered row by row: with 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13. A cell
// outside the grid gives PLNotFound, so check validCell before adding the result to a set.
uint64_t PLGridSelection::cellIndexForRow(int64_t row, int64_t column) const
{
    return validCell(row, column) ? uint64_t(row) * columnCount() + uint64_t(column) : PLNotFound;
}

// An unset coordinate holds -1 and fails here, as does everything in a grid without rows or
// columns.
bool PLGridSelection::validCell(int64_t row, int64_t column) const
{
    return row >= 0 && column >= 0 && uint64_t(row) < rowCount() && uint64_t(column) < columnCount();
}

bool PLGridSelection::hasSeveralCells() const
{
    // The first range is enough to decide, so the cells are never counted however large the
    // selection is.
    const auto& ranges = cells.ranges();
    return ranges.size() > 1 || (ranges.size() == 1 && ranges.first().length > 1);
}

// The current cell wins over the focused one, and the clicked cell is the last resort. Each of the
// first two counts only if both its coordinates are set. The clicked cell may come back with one
// negative coordinate, which is why the callers clamp the result.
PLGridCoord PLGridSelection::keyboardPosition() const
{
    PLGridCoord position = clickedCell;
    if (currentCell.x >= 0 && currentCell.y >= 0)
        position = currentCell;
    else if (focusedCell.x >= 0 && focusedCell.y >= 0)
        position = focusedCell;
    if (position.x < 0 && position.y < 0)
        position = { 0, 0 };
    return position;
}

// Selecting

bool PLGridSelection::selectRow(uint64_t row, bool byExtendingSelection)
{
    // The range test comes first, so the host is not asked about a row that does not exist.
    if (row >= rowCount() || !m_host->shouldSelectRow(row))
        return false;
    oldFocusedRow = focusedRow;
    cols.clear();
    cells.clear();
    if (!byExtendingSelection)
        rows.clear();
    // This holds for a fresh selection and for an extension that starts from nothing. When rows
    // are already selected, clickedCell keeps pointing at the earlier anchor.
    if (rows.isEmpty()) {
        focusedCell = {};
        clickedCell = { 0, int64_t(row) };
    }
    currentCell = {};
    focusedRow = -1;
    rows.add(row);
    selectionMoved();
    return true;
}

bool PLGridSelection::selectRowIndexes(const PLIndexSet& rowIndexes)
{
    oldFocusedRow = focusedRow;
    cols.clear();
    cells.clear();
    rows.clear();
    focusedCell = {};
    currentCell = {};
    focusedRow = -1;
    const uint64_t count = rowCount();
    for (uint64_t row : rowIndexes.indexes()) {
        // Rows that are out of range or refused by the host are dropped silently. The old
        // selection is gone by then, so the commit runs even if nothing is left and the method
        // returns false.
        if (row < count && m_host->shouldSelectRow(row))
            rows.add(row);
    }
    clickedCell = rows.isEmpty() ? PLGridCoord {} : PLGridCoord { 0, int64_t(rows.firstIndex()) };
    selectionMoved();
    return !rows.isEmpty();
}

bool PLGridSelection::selectCol(uint64_t column, bool byExtendingSelection)
{
    if (column >= columnCount() || !m_host->shouldSelectCol(column))
        return false;
    oldFocusedRow = focusedRow;
    rows.clear();
    cells.clear();
    if (!byExtendingSelection)
        cols.clear();
    // As in selectRow, the anchor moves only when a selection starts. Coordinates keep the column
    // in x and the row in y, so the anchor is the column's top cell.
    if (cols.isEmpty()) {
        focusedCell = {};
        clickedCell = { int64_t(column), 0 };
    }
    currentCell = {};
    focusedRow = -1;
    cols.add(column);
    m_host->initFocusedCell();
    selectionMoved();
    return true;
}

bool PLGridSelection::selectCellAtRow(int64_t row, int64_t column, bool byExtendingSelection)
{
    if (!validCell(row, column) || !m_host->shouldSelectCellAtRow(uint64_t(row), uint64_t(column)))
        return false;
    oldFocusedRow = focusedRow;
    rows.clear();
    cols.clear();
    if (!byExtendingSelection)
        cells.clear();
    // When a selection is extended, clickedCell stays where it was, so a later shift click still
    // spans from there.
    if (!cells.isEmpty()) {
        // The commit clears the focused cell once several cells are selected.
        focusedRow = -1;
    } else {
        focusedCell = { column, row };
        clickedCell = focusedCell;
        focusedRow = row;
    }
    currentCell = {};
    cells.add(cellIndexForRow(row, column));
    m_host->initFocusedCell();
    selectionMoved();
    return true;
}

bool PLGridSelection::moveFocusedCellToRow(int64_t row, int64_t column, bool show)
{
    if (!validCell(row, column))
        return false;
    // The same number serves the comparison, the selection and the scrolling.
    const uint64_t index = cellIndexForRow(row, column);
    // The cell must be both the sole selection and the focus. A repeated move to it then returns
    // false without scrolling or committing.
    const bool alreadyThere = rows.isEmpty() && cols.isEmpty() && cells.ranges().size() == 1
        && cells.ranges().first() == PLIndexSet::Range { index, 1 } && focusedCell == PLGridCoord { column, row };
    if (alreadyThere || !m_host->shouldSelectCellAtRow(uint64_t(row), uint64_t(column)))
        return false;
    oldFocusedRow = focusedRow;
    rows.clear();
    cols.clear();
    cells.clear();
    focusedCell = { column, row };
    clickedCell = focusedCell;
    focusedRow = row;
    currentCell = {};
    cells.add(index);
    if (show)
        m_host->scrollCellToVisible(index);
    m_host->initFocusedCell();
    selectionMoved();
    return true;
}

void PLGridSelection::selectAll()
{
    oldFocusedRow = focusedRow;
    cols.clear();
    cells.clear();
    // The smaller count leaves out the empty rows below the entries and keeps the range inside the
    // grid if the rows lag behind the entry count.
    const uint64_t entryRows = std::min(m_host->selectionEntryCount(), rowCount());
    rows.addRange(0, entryRows);
    currentCell = {};
    // The commit clears this again as soon as a row is selected, so the focus on the first cell
    // survives only when there is no entry row to select.
    focusedCell = { 0, 0 };
    focusedRow = -1;
    selectionMoved();
}

void PLGridSelection::unselectAll()
{
    // Must be read before the sets are cleared. If it is false, the coordinates are still reset
    // but no commit follows.
    const bool hadSomething = !isEmpty() || focusedRow != -1;
    oldFocusedRow = focusedRow;
    rows.clear();
    cols.clear();
    cells.clear();
    currentCell = {};
    focusedCell = {};
    clickedCell = {};
    focusedRow = -1;
    if (hadSomething)
        selectionMoved();
}

bool PLGridSelection::unselectRow(uint64_t row)
{
    if (!rows.contains(row))
        return false;
    oldFocusedRow = focusedRow;
    rows.remove(row);
    // The clicked cell is left alone, so it remains available as the fallback position for the
    // keyboard.
    focusedCell = {};
    currentCell = {};
    focusedRow = -1;
    selectionMoved();
    return true;
}

bool PLGridSelection::commandClickedCellAtRow(int64_t row, int64_t column)
{
    if (!validCell(row, column) || !m_host->shouldSelectCellAtRow(uint64_t(row), uint64_t(column)))
        return false;
    oldFocusedRow = focusedRow;
    rows.clear();
    cols.clear();
    const uint64_t index = cellIndexForRow(row, column);
    if (cells.contains(index)) {
        cells.remove(index);
        if (cells.isEmpty() || cells.firstIndex() > index) {
            focusedCell = {};
            focusedRow = -1;
        } else {
            focusedCell = { column, row };
            focusedRow = row;
        }
    } else {
        cells.add(index);
        focusedCell = { column, row };
        focusedRow = row;
    }
    // Copied before the check below can wipe the focus. With several cells selected, the anchor
    // for a shift click therefore outlives the focused cell.
    clickedCell = focusedCell;
    if (hasSeveralCells()) {
        focusedCell = {};
        focusedRow = -1;
    }
    currentCell = {};
    m_host->initFocusedCell();
    selectionMoved();
    return true;
}

bool PLGridSelection::shiftClickedCellAtRow(int64_t row, int64_t column)
{
    if (!validCell(row, column) || !m_host->shouldSelectCellAtRow(uint64_t(row), uint64_t(column)))
        return false;
    // A shift click extends an existing cell selection and never starts one.
    if (cells.isEmpty())
        return false;
    PLGridCoord anchor = clickedCell;
    // Without a usable anchor the first selected cell stands in: with 5 columns, index 13 gives x
    // = 13 % 5 = 3 and y = 13 / 5 = 2.
    if (anchor.x < 0 || anchor.y < 0) {
        const uint64_t first = cells.firstIndex();
        anchor = { int64_t(first % columnCount()), int64_t(first / columnCount()) };
    }
    // An anchor from a saved or stale state may lie outside a grid that shrank.
    anchor.x = std::min<int64_t>(anchor.x, int64_t(columnCount()) - 1);
    anchor.y = std::min<int64_t>(anchor.y, int64_t(rowCount()) - 1);
    oldFocusedRow = focusedRow;
    rows.clear();
    cols.clear();
    // The rectangle may run in any direction from the anchor, hence the min and max. It is added
    // to the selection, so cells outside it stay selected.
    cells = unionOf(cells,
        cellsInRect(uint64_t(std::min(anchor.y, row)), uint64_t(std::max(anchor.y, row)),
            uint64_t(std::min(anchor.x, column)), uint64_t(std::max(anchor.x, column)), columnCount()));
    focusedCell = { column, row };
    // The clicked corner becomes the anchor, so the next shift click spans from here and not from
    // the first anchor.
    clickedCell = focusedCell;
    focusedRow = row;
    if (hasSeveralCells()) {
        focusedCell = {};
        focusedRow = -1;
    } else {
        m_host->initFocusedCell();
    }
    currentCell = {};
    selectionMoved();
    return true;
}

bool PLGridSelection::selectPriorEntry()
{
    // The clamps below need a valid interval; with no rows or columns the upper bound would be -1,
    // below the lower bound 0.
    if (rowCount() == 0 || columnCount() == 0)
        return false;
    const PLGridCoord position = keyboardPosition();
    // In the first row the clamp yields row 0 again, and moveFocusedCellToRow returns false if
    // that cell is already the sole, focused one.
    const int64_t row = std::clamp<int64_t>(position.y - 1, 0, int64_t(rowCount()) - 1);
    const int64_t column = std::clamp<int64_t>(position.x, 0, int64_t(columnCount()) - 1);
    clickedCell = { column, row };
    return moveFocusedCellToRow(row, column, true);
}

bool PLGridSelection::selectNextEntry()
{
    if (rowCount() == 0 || columnCount() == 0)
        return false;
    const PLGridCoord position = keyboardPosition();
    // With nothing set, keyboardPosition gives {0, 0}, so the first call goes to row 1 if there is
    // one. In the last row the position stays put.
    const int64_t row = std::clamp<int64_t>(position.y + 1, 0, int64_t(rowCount()) - 1);
    const int64_t column = std::clamp<int64_t>(position.x, 0, int64_t(columnCount()) - 1);
    clickedCell = { column, row };
    return moveFocusedCellToRow(row, column, true);
}

// Keyboard extensions

namespace {

// The contiguous extension along one axis: n the new, o the anchor and p the old coordinate.
void PLGridSelectionExtendAxis(PLIndexSet& set, int64_t n, int64_t o, int64_t p)
{
    if (n < 0)
        return;
    set.add(uint64_t(n));
    // The old end stays if it is the new end, the anchor, or lies between them. With anchor 2, old
    // 4 and new 5 it stays; with anchor 2, old 5 and new 3 it goes.
    const bool keepOld = p == n || p == o || (o < p && p < n) || (n < p && p < o);
    if (p >= 0 && !keepOld)
        set.remove(uint64_t(p));
    // Without an old end there is no stretch to update, so only the new coordinate has been added.
    if (p < 0)
        return;
    // Only the stretch between old and new end can change. Its upper end is left out because it is
    // either n, added above, or p, already decided by keepOld.
    for (int64_t i = std::min(n, p); i < std::max(n, p); ++i) {
        bool selected = false;
        // Crossing the anchor works in one pass: with anchor 4, old 6 and new 2, rows 2, 3 and 4
        // end up selected, 5 is removed here and 6 was removed above.
        if ((o < i && i < n && p < n) || (n < i && i < o && n < p))
            selected = true;
        else
            selected = i == n || i == o;
        if (selected)
            set.add(uint64_t(i));
        else
            set.remove(uint64_t(i));
    }
}

bool PLGridSelectionStrictlyBetween(int64_t value, int64_t a, int64_t b)
{
    return (a < value && value < b) || (b < value && value < a);
}

} // namespace

void PLGridSelection::selectContiguousRows(PLGridCoord newCell, PLGridCoord originalCell, PLGridCoord oldCell)
{
    oldFocusedRow = focusedRow;
    // A new row outside the grid leaves the set alone, the negative case being caught in the
    // helper. The current cell and the commit below follow regardless.
    if (newCell.y < int64_t(rowCount()))
        PLGridSelectionExtendAxis(rows, newCell.y, originalCell.y, oldCell.y);
    currentCell = newCell;
    selectionMoved();
}

void PLGridSelection::selectContiguousCols(PLGridCoord newCell, PLGridCoord originalCell, PLGridCoord oldCell)
{
    oldFocusedRow = focusedRow;
    if (newCell.x < int64_t(columnCount()))
        PLGridSelectionExtendAxis(cols, newCell.x, originalCell.x, oldCell.x);
    currentCell = newCell;
    selectionMoved();
}

void PLGridSelection::selectContiguousCells(PLGridCoord newCell, PLGridCoord originalCell, PLGridCoord oldCell)
{
    oldFocusedRow = focusedRow;
    if (validCell(newCell.y, newCell.x) && validCell(originalCell.y, originalCell.x)) {
        const uint64_t cc = columnCount();
        const uint64_t top = uint64_t(std::min(originalCell.y, newCell.y));
        const uint64_t bottom = uint64_t(std::max(originalCell.y, newCell.y));
        const uint64_t left = uint64_t(std::min(originalCell.x, newCell.x));
        const uint64_t right = uint64_t(std::max(originalCell.x, newCell.x));
        // Spans anchor and new cell afresh on each call; the two steps below then take off what
        // the old cell covered beyond that.
        cells = unionOf(cells, cellsInRect(top, bottom, left, right, cc));
        const int64_t p = oldCell.y;
        // Removes the old row when the selection shrank away from it. With 5 columns, anchor row
        // 1, old row 3, new row 2 and column 1 throughout, index 16 goes. Just this one row is
        // removed, so the old cell is expected to be one step away.
        if (p >= 0 && uint64_t(p) < rowCount() && p != newCell.y && p != originalCell.y
            && !PLGridSelectionStrictlyBetween(p, originalCell.y, newCell.y))
            cells = differenceOf(cells, cellsInRect(uint64_t(p), uint64_t(p), left, right, cc));
        const int64_t q = oldCell.x;
        if (q >= 0 && uint64_t(q) < cc && q != newCell.x && q != originalCell.x
            && !PLGridSelectionStrictlyBetween(q, originalCell.x, newCell.x))
            cells = differenceOf(cells, cellsInRect(top, bottom, uint64_t(q), uint64_t(q), cc));
    }
    currentCell = newCell;
    selectionMoved();
}

// Helpers without a commit

bool PLGridSelection::_selectRow(uint64_t row)
{
    // Changes the set and the current row only. The caller has to run selectionMoved once its
    // changes are complete, or the configuration and observers won't learn of them.
    if (!m_host->shouldSelectRow(row))
        return false;
    rows.add(row);
    currentCell.y = int64_t(row);
    return true;
}

bool PLGridSelection::_selectUnselectedRow(uint64_t row)
{
    if (rows.contains(row))
        return false;
    return _selectRow(row);
}

bool PLGridSelection::_unselectRow(uint64_t row)
{
    if (!rows.contains(row))
        return false;
    rows.remove(row);
    // With y unset the current cell no longer counts in keyboardPosition, which then falls back to
    // the focused cell.
    if (currentCell.y == int64_t(row))
        currentCell.y = -1;
    return true;
}

bool PLGridSelection::_selectCol(uint64_t column)
{
    // Neither the host nor the column count is consulted, and the result is true even for a column
    // that was already selected.
    cols.add(column);
    return true;
}

bool PLGridSelection::_unselectCol(uint64_t column)
{
    cols.remove(column);
    return true;
}

// Moves after a cell

bool PLGridSelection::_selectPriorRowAfterCell(PLGridCoord cell)
{
    // Leaving a row or column selection first lands on the given cell itself; the step to the
    // neighbour happens only when no rows or columns are selected.
    const bool stepped = rows.isEmpty() && cols.isEmpty();
    const int64_t row = stepped ? cell.y - 1 : cell.y;
    if (row < 0)
        return false;
    return moveFocusedCellToRow(row, cell.x, true);
}

bool PLGridSelection::_selectNextRowAfterCell(PLGridCoord cell)
{
    const bool stepped = rows.isEmpty() && cols.isEmpty();
    const int64_t row = stepped ? cell.y + 1 : cell.y;
    // Past the last row the host is asked to add an entry. The move below checks the row against
    // the current row count again, so it still fails if the grid did not grow.
    if (row >= int64_t(rowCount()) && !m_host->addEntries(1, rowCount()))
        return false;
    return moveFocusedCellToRow(row, cell.x, true);
}

bool PLGridSelection::_selectNextCellAfterCell(PLGridCoord cell)
{
    const bool stepped = rows.isEmpty() && cols.isEmpty();
    int64_t column = stepped ? cell.x + 1 : cell.x;
    int64_t row = cell.y;
    // Running off the right edge continues in the next row, and after the last row at the top: in
    // a grid of 4 columns and 3 rows, {3, 0} leads to {0, 1} and {3, 2} to {0, 0}.
    if (column < 0 || column >= int64_t(columnCount())) {
        column = 0;
        ++row;
    }
    if (row >= int64_t(rowCount()))
        row = 0;
    return moveFocusedCellToRow(row, column, true);
}

bool PLGridSelection::_selectPreviousCellAfterCell(PLGridCoord cell)
{
    const bool stepped = rows.isEmpty() && cols.isEmpty();
    int64_t column = stepped ? cell.x - 1 : cell.x;
    int64_t row = cell.y;
    // The mirror image of the step forward: with 4 columns and 3 rows, {0, 0} leads to {3, 2}. In
    // an empty grid the coordinates stay negative and the move is refused.
    if (column < 0) {
        column = int64_t(columnCount()) - 1;
        --row;
    }
    if (row < 0)
        row = int64_t(rowCount()) - 1;
    return moveFocusedCellToRow(row, column, true);
}

// The commit

void PLGridSelection::selectionMoved()
{
    m_host->selectionWillCommit();
    // The entries must be current before the host hears of the rebuild.
    updateSelectedEntries();
    // A focused cell exists only beside a selection of at most one cell. The focused row is not
    // touched here, so each caller sets it itself.
    if (!rows.isEmpty() || !cols.isEmpty() || hasSeveralCells())
        focusedCell = {};
    m_host->selectionDidRebuild();
    // The configuration is optional. It is written on every commit, changed or not, and before
    // selectionDidCommit, so the host finds the new state there.
    if (PLGridViewDisplayConfig* config = m_host->selectionDisplayConfig()) {
        config->selectedCells() = cells;
        config->selectedRows() = rows;
        config->selectedCols() = cols;
        config->setFocusedCell(focusedCell);
        config->setClickedCell(clickedCell);
        config->setCurrentCell(currentCell);
        config->setFocusedRow(focusedRow);
    }
    m_host->selectionDidCommit();
    if (!changedSinceLastCommit())
        return;
    // Taken before posting: if a receiver commits again without changing anything, no second
    // notification follows.
    takeSnapshot();
    ++m_postedChanges;
    PLNotificationCenter::defaultCenter().post(PLTableSelectionDidChanged, m_host->selectionNotificationObject());
}

// The derived entries and oldFocusedRow are not compared, so a change in those alone posts
// nothing. A field added here must also go into takeSnapshot, or every later commit could look
// like a change.
bool PLGridSelection::changedSinceLastCommit() const
{
    return m_committed.focusedRow != focusedRow || !(m_committed.focusedCell == focusedCell)
        || !(m_committed.clickedCell == clickedCell) || !(m_committed.currentCell == currentCell)
        || !(m_committed.rows == rows) || !(m_committed.cols == cols) || !(m_committed.cells == cells);
}

void PLGridSelection::takeSnapshot()
{
    m_committed.rows = rows;
    m_committed.cols = cols;
    m_committed.cells = cells;
    m_committed.currentCell = currentCell;
    m_committed.focusedCell = focusedCell;
    m_committed.clickedCell = clickedCell;
    m_committed.focusedRow = focusedRow;
}

void PLGridSelection::updateSelectedEntries()
{
    entries.clear();
    // Selected rows win over cells and are taken as they are, without asking whether they hold an
    // entry. A pure column selection yields no entries.
    if (!rows.isEmpty()) {
        entries = rows;
        return;
    }
    const uint64_t cc = columnCount();
    if (cc == 0 || cells.isEmpty())
        return;
    // Gathering the rows in a set first means that several cell ranges in one row lead to a single
    // question to the host.
    PLIndexSet cellRows;
    for (const PLIndexSet::Range& range : cells.ranges()) {
        const uint64_t first = range.location / cc;
        // The end is exclusive, hence the -1. With 5 columns, cells 10 to 14 end at 15 and give 14
        // / 5 = row 2; without it row 3 would be included.
        const uint64_t last = (range.end() - 1) / cc;
        cellRows.addRange(first, last - first + 1);
    }
    const uint64_t rowLimit = rowCount();
    for (const PLIndexSet::Range& run : cellRows.ranges()) {
        uint64_t start = PLNotFound;
        const uint64_t end = std::min(run.end(), rowLimit);
        for (uint64_t row = run.location; row < end; ++row) {
            // Neighbouring rows with entries are collected into one range, which is closed at the
            // first row without an entry.
            if (m_host->selectionRowHasEntry(row)) {
                if (start == PLNotFound)
                    start = row;
            } else if (start != PLNotFound) {
                entries.addRange(start, row - start);
                start = PLNotFound;
            }
        }
        // Closes a range that reaches the end of the run, where no row without an entry has closed
        // it.
        if (start != PLNotFound)
            entries.addRange(start, end - start);
    }
}

// Saved selections

void PLGridSelection::applyOldSelectionStates(const PLGridViewDisplayConfig& saved)
{
    // The cast is there to call the accessors; the saved configuration is only read.
    auto& config = const_cast<PLGridViewDisplayConfig&>(saved);
    // The saved sets are added to the present selection, while the coordinates below replace the
    // present ones. No commit follows, so that is left to the caller.
    rows = unionOf(rows, config.selectedRows());
    cols = unionOf(cols, config.selectedCols());
    cells = unionOf(cells, config.selectedCells());
    focusedCell = config.focusedCell();
    clickedCell = config.clickedCell();
    currentCell = config.currentCell();
    focusedRow = config.focusedRow();
    oldFocusedRow = focusedRow;
    clampToGrid();
}

void PLGridSelection::clampToGrid()
{
    const uint64_t cc = columnCount();
    const uint64_t rc = rowCount();
    // The limit is the first index that no longer exists: with limit 5 and last index 8, the four
    // indexes 5 to 8 are removed.
    auto cut = [](PLIndexSet& set, uint64_t limit) {
        if (!set.isEmpty() && set.lastIndex() >= limit)
            set.removeRange(limit, set.lastIndex() - limit + 1);
    };
    cut(cols, cc);
    if (cc == 0)
        cells.clear();
    // Before the owner built its rows nothing can be measured against them: the reload trims them later.
    if (rc == 0)
        return;
    cut(rows, rc);
    // With 3 rows and 5 columns the first index past the grid is 15. This trims by number only and
    // does not renumber cells after a change in the column count.
    if (cc != 0)
        cut(cells, rc * cc);
    // -1 passes because it marks an unset coordinate.
    auto outside = [&](const PLGridCoord& cell) {
        return cell.x >= int64_t(cc) || cell.y >= int64_t(rc) || cell.x < -1 || cell.y < -1;
    };
    for (PLGridCoord* cell : { &focusedCell, &clickedCell, &currentCell }) {
        if (outside(*cell))
            *cell = {};
    }
    if (focusedRow >= int64_t(rc) || focusedRow < -1)
        focusedRow = -1;
    // Must follow the check of focusedRow, whose corrected value it takes over.
    if (oldFocusedRow >= int64_t(rc) || oldFocusedRow < -1)
        oldFocusedRow = focusedRow;
}

// Range arithmetic

PLIndexSet PLGridSelection::cellsInRect(
    uint64_t firstRow, uint64_t lastRow, uint64_t firstColumn, uint64_t lastColumn, uint64_t columnCount)
{
    PLIndexSet result;
    // Both bounds are inclusive. An inverted rectangle or a column past the grid gives an empty
    // set; the last row is not checked, so callers pass valid rows.
    if (columnCount == 0 || firstRow > lastRow || firstColumn > lastColumn || lastColumn >= columnCount)
        return result;
    // Full-width rows follow each other without a gap and fit one range: rows 1 to 2 of 5 columns
    // are the 10 cells from index 5.
    if (firstColumn == 0 && lastColumn + 1 == columnCount) {
        result.addRange(firstRow * columnCount, (lastRow - firstRow + 1) * columnCount);
        return result;
    }
    const uint64_t width = lastColumn - firstColumn + 1;
    // Ascending ranges go on at the end of the set, so each costs the same whatever the set's size.
    for (uint64_t row = firstRow; row <= lastRow; ++row)
        result.addRange(row * columnCount + firstColumn, width);
    return result;
}

PLIndexSet PLGridSelection::unionOf(const PLIndexSet& a, const PLIndexSet& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    // A set inside the other (the one cell a rectangle is spanned from) needs no merge.
    auto inside = [](const PLIndexSet& small, const PLIndexSet& large) {
        // Keeps the shortcut cheap. A set with more ranges goes through the merge below, which
        // gives the same result.
        if (small.ranges().size() > 8)
            return false;
        for (const PLIndexSet::Range& range : small.ranges()) {
            if (!large.contains(range.location) || !large.contains(range.end() - 1))
                return false;
            // Both ends inside one range of the large set (its ranges are never adjacent).
            auto it = std::upper_bound(large.ranges().begin(), large.ranges().end(), range.location,
                [](uint64_t value, const PLIndexSet::Range& r) { return value < r.location; });
            // Both ends may be present with a gap between them. For 3 to 7 against the ranges 0 to
            // 4 and 6 to 9, the range holding 3 ends at 5, before 8, so the set is not inside.
            if (it == large.ranges().begin() || std::prev(it)->end() < range.end())
                return false;
        }
        return true;
    };
    if (inside(a, b))
        return b;
    if (inside(b, a))
        return a;
    PLIndexSet result;
    const auto& left = a.ranges();
    const auto& right = b.ranges();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() || j < right.size()) {
        // Always takes the range that starts first, so the result grows in ascending order and
        // overlaps merge as they are added. The size tests come first so that neither list is read
        // past its end.
        const bool takeLeft = j == right.size() || (i < left.size() && left[i].location <= right[j].location);
        const PLIndexSet::Range& range = takeLeft ? left[i++] : right[j++];
        result.addRange(range.location, range.length);
    }
    return result;
}

PLIndexSet PLGridSelection::differenceOf(const PLIndexSet& a, const PLIndexSet& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a;
    PLIndexSet result;
    const auto& removed = b.ranges();
    qsizetype j = 0;
    for (const PLIndexSet::Range& range : a.ranges()) {
        uint64_t start = range.location;
        const uint64_t end = range.end();
        // Both lists ascend, so a removed range that ends before this start cannot matter to later
        // ranges either and is skipped for good.
        while (j < removed.size() && removed[j].end() <= start)
            ++j;
        qsizetype k = j;
        while (start < end && k < removed.size() && removed[k].location < end) {
            // Keeps the piece before the hole and goes on behind it. For 0 to 9 minus 3 to 4 and 8
            // to 11, this keeps 0 to 2 and 5 to 7, and the start then passes the end.
            if (removed[k].location > start)
                result.addRange(start, removed[k].location - start);
            start = std::max(start, removed[k].end());
            // A removed range that reaches past this end may also cut the next range, so k stays
            // on it and is handed on through j.
            if (removed[k].end() <= end)
                ++k;
            else
                break;
        }
        if (start < end)
            result.addRange(start, end - start);
        j = k;
    }
    return result;
}
