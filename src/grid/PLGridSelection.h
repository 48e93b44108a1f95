#pragma once

#include "platform/PLIndexSet.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <cstdint>

/// What the selection asks of the grid that shows it: its size, its permissions and the side effects of a
/// change (redrawing, ending an edit, telling the partner and the content view). The base answers allow
/// everything and do nothing, so a grid overrides only what it has.
class PLGridSelectionHost
{
public:
    virtual ~PLGridSelectionHost() = default;

    virtual uint64_t selectionRowCount() const = 0;
    virtual uint64_t selectionColumnCount() const = 0;
    /// The rows 0 ..< this count show entries (`selectAll` selects them).
    virtual uint64_t selectionEntryCount() const = 0;
    /// Whether the row's record holds an entry.
    virtual bool selectionRowHasEntry(uint64_t row) const = 0;

    virtual bool shouldSelectCellAtRow(uint64_t /*row*/, uint64_t /*column*/) const { return true; }
    virtual bool shouldSelectRow(uint64_t /*row*/) const { return true; }
    virtual bool shouldSelectCol(uint64_t /*column*/) const { return true; }
    /// Makes `count` new entries at `row`; a grid that cannot refuses.
    virtual bool addEntries(uint64_t /*count*/, uint64_t /*row*/) { return false; }
    /// Prepares the focused column's cell for the focused row.
    virtual void initFocusedCell() { }
    virtual void scrollCellToVisible(uint64_t /*cellIndex*/) { }

    /// The configuration that keeps the selection between reloads; null when none.
    virtual PLGridViewDisplayConfig* selectionDisplayConfig() const { return nullptr; }
    /// The object of the change notification (the document).
    virtual const void* selectionNotificationObject() const { return nullptr; }

    /// Commit steps, in this order: before anything is rebuilt; after the derived state changed (rebuild the
    /// outline and redraw what moved, end an edit); after the configuration took the selection (partner,
    /// content view).
    virtual void selectionWillCommit() { }
    virtual void selectionDidRebuild() { }
    virtual void selectionDidCommit() { }
};

/// The selection of a grid: whole rows, whole columns or single cells (at most one kind at a time), the
/// current, focused and clicked cells and the focused row. Cells are cell indexes, row × column count +
/// column. Every operation changes the state and then commits once through `selectionMoved`, which
/// rebuilds the derived state, copies the selection into the configuration and posts
/// `PLTableSelectionDidChanged` when anything changed.
///
/// Rectangles of cells are added as one range per row (one range in all when they span every column), so
/// selecting 100,000 rows costs as many steps as rows, never as many as cells.
class PLGridSelection
{
public:
    explicit PLGridSelection(PLGridSelectionHost* host)
        : m_host(host)
    { }
    PLGridSelection(const PLGridSelection&) = delete;
    PLGridSelection& operator=(const PLGridSelection&) = delete;

    // The state, read and written directly by the grid.
    PLIndexSet rows;
    PLIndexSet cols;
    PLIndexSet cells;
    /// Derived: the selected rows, or the rows of selected cells that hold entries.
    PLIndexSet entries;
    PLGridCoord currentCell;
    PLGridCoord focusedCell;
    PLGridCoord clickedCell;
    int64_t focusedRow = -1;
    int64_t oldFocusedRow = -1;

    uint64_t rowCount() const { return m_host->selectionRowCount(); }
    uint64_t columnCount() const { return m_host->selectionColumnCount(); }
    /// `PLNotFound` for a position outside the grid.
    uint64_t cellIndexForRow(int64_t row, int64_t column) const;
    bool isEmpty() const { return rows.isEmpty() && cols.isEmpty() && cells.isEmpty(); }
    /// More than one cell selected.
    bool hasSeveralCells() const;
    /// Where keyboard moves start: the current cell, else the focused cell, else the clicked cell; (0, 0)
    /// when both coordinates of that are negative.
    PLGridCoord keyboardPosition() const;

    // Selecting; each answers whether it changed and committed.
    bool selectRow(uint64_t row, bool byExtendingSelection);
    /// Makes the rows the selection in one change (rows the host refuses are left out); answers whether any
    /// row was selected.
    bool selectRowIndexes(const PLIndexSet& rowIndexes);
    bool selectCol(uint64_t column, bool byExtendingSelection);
    bool selectCellAtRow(int64_t row, int64_t column, bool byExtendingSelection);
    bool moveFocusedCellToRow(int64_t row, int64_t column, bool show);
    void selectAll();
    void unselectAll();
    bool unselectRow(uint64_t row);
    bool commandClickedCellAtRow(int64_t row, int64_t column);
    bool shiftClickedCellAtRow(int64_t row, int64_t column);
    bool selectPriorEntry();
    bool selectNextEntry();

    // Keyboard extensions: new position, anchor, position before the key.
    void selectContiguousRows(PLGridCoord newCell, PLGridCoord originalCell, PLGridCoord oldCell);
    void selectContiguousCols(PLGridCoord newCell, PLGridCoord originalCell, PLGridCoord oldCell);
    void selectContiguousCells(PLGridCoord newCell, PLGridCoord originalCell, PLGridCoord oldCell);

    // Helpers that leave the commit to the caller.
    bool _selectRow(uint64_t row);
    bool _selectUnselectedRow(uint64_t row);
    bool _unselectRow(uint64_t row);
    bool _selectCol(uint64_t column);
    bool _unselectCol(uint64_t column);

    // Moves after a cell (Return, Shift-Return, Tab, Shift-Tab).
    bool _selectPriorRowAfterCell(PLGridCoord cell);
    bool _selectNextRowAfterCell(PLGridCoord cell);
    bool _selectNextCellAfterCell(PLGridCoord cell);
    bool _selectPreviousCellAfterCell(PLGridCoord cell);

    /// The one commit of every change.
    void selectionMoved();
    /// Rebuilds `entries`.
    void updateSelectedEntries();

    /// Adds the configuration's saved selection, cut to the columns the grid has and, once it has rows, to
    /// its rows and cells; the positions come along as saved.
    void applyOldSelectionStates(const PLGridViewDisplayConfig& config);
    /// Drops whatever lies past the grid's rows and columns, a range at a time.
    void clampToGrid();
    /// Commits that posted the change notification (for tests and diagnostics).
    uint64_t postedChanges() const { return m_postedChanges; }

    /// The cells of the rectangle spanned by two positions, one range per row.
    static PLIndexSet cellsInRect(
        uint64_t firstRow, uint64_t lastRow, uint64_t firstColumn, uint64_t lastColumn, uint64_t columnCount);
    /// a ∪ b and a ∖ b, each in one pass over both sets.
    static PLIndexSet unionOf(const PLIndexSet& a, const PLIndexSet& b);
    static PLIndexSet differenceOf(const PLIndexSet& a, const PLIndexSet& b);

private:
    struct Snapshot
    {
        PLIndexSet rows;
        PLIndexSet cols;
        PLIndexSet cells;
        PLGridCoord currentCell;
        PLGridCoord focusedCell;
        PLGridCoord clickedCell;
        int64_t focusedRow = -1;
    };
    bool changedSinceLastCommit() const;
    void takeSnapshot();
    bool validCell(int64_t row, int64_t column) const;

    PLGridSelectionHost* m_host;
    Snapshot m_committed;
    uint64_t m_postedChanges = 0;
};
