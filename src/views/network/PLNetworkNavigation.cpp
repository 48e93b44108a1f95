/*
 * Answers keyboard moves and Shift-click selections by looking boxes up in the layout's grid,
 * changing neither the layout nor the selection. The up and down moves share one helper and differ
 * only in its row step, while left and right scan row by row away from the starting box. These
 * four moves beep on an empty diagram and fall back to the first box when there is no starting
 * box. The previous and next item lookups ignore the grid and step through the list of boxes
 * instead.
 */
#include "views/network/PLNetworkNavigation.h"

#include "views/network/PLNetworkLayout.h"

#include <algorithm>

namespace {

// A null box passes through with no beep, which is the move that does nothing.
PLNetworkMove networkSelect(const PLBox* box)
{
    return { box, false };
}

PLNetworkMove networkBeep()
{
    return { nullptr, true };
}

/// A row's first filled column, skipping column 0 while the summary column is hidden.
int64_t networkFirstShownColumn(const PLNetworkLayout& layout, const PLNetworkViewRow& row)
{
    const int64_t first = row.firstValidColumnIndex();
    // With the summary column hidden, a row filled in columns 0 and 3 gives 3; with it shown, the
    // same row gives 0.
    return layout.startIndex() == 1 && first == 0 ? row.nextValidColumnIndexForIndex(0) : first;
}

} // namespace

namespace PLNetworkNavigation {

PLNetworkMove firstBox(const PLNetworkLayout& layout)
{
    if (layout.rows().numberOfBoxes() == 0)
        return networkBeep();
    const PLNetworkViewRow* row = layout.rows().rowAt(0);
    if (!row)
        return {};
    const int64_t column = layout.startIndex() == 0 ? 0 : row->nextValidColumnIndexForIndex(0);
    return networkSelect(row->boxInColumn(column));
}

PLNetworkMove lastBox(const PLNetworkLayout& layout)
{
    if (layout.rows().numberOfBoxes() == 0)
        return networkBeep();
    const PLNetworkViewRow* row = layout.rows().rowAt(layout.rows().numberOfRows() - 1);
    return row ? networkSelect(row->boxInColumn(row->lastValidColumnIndex())) : PLNetworkMove();
}

namespace {

PLNetworkMove networkVertical(const PLNetworkLayout& layout, const PLBox* from, int64_t step)
{
    const PLNetworkViewRows& rows = layout.rows();
    if (rows.numberOfBoxes() == 0)
        return networkBeep();
    // A single row leaves nowhere to go vertically, so a starting box beeps, but having none still
    // selects the first box.
    if (rows.numberOfRows() <= 1)
        return from ? networkBeep() : firstBox(layout);
    if (!from)
        return firstBox(layout);
    const int64_t target = from->rowIndex() + step;
    // From row 0 a step of -1 gives -1, and from the last of 4 rows a step of 1 gives 4; both beep
    // before any row is fetched.
    if (target < 0 || target >= rows.numberOfRows())
        return networkBeep();
    const PLNetworkViewRow* row = rows.rowAt(target);
    // The target row may have no box in the same column, so the column is first mapped to a filled
    // one of that row.
    return networkSelect(row->boxInColumn(row->validColumnIndexForIndex(from->colIndex())));
}

} // namespace

PLNetworkMove up(const PLNetworkLayout& layout, const PLBox* lowest)
{
    return networkVertical(layout, lowest, -1);
}

PLNetworkMove down(const PLNetworkLayout& layout, const PLBox* highest)
{
    return networkVertical(layout, highest, 1);
}

PLNetworkMove left(const PLNetworkLayout& layout, const PLBox* highest)
{
    if (layout.rows().numberOfBoxes() == 0)
        return networkBeep();
    if (!highest)
        return firstBox(layout);
    const int64_t column = highest->colIndex();
    for (int64_t i = highest->rowIndex(); i >= 0; --i) {
        const PLNetworkViewRow* row = layout.rows().rowAt(i);
        // This lower bound keeps the hidden column 0 from being selected: with boxes in columns 0
        // and 5 and a start in column 3, first is 5, so a prior of 0 is rejected.
        const int64_t first = networkFirstShownColumn(layout, *row);
        const int64_t prior = row->priorValidColumnIndexForIndex(column);
        // Rows without a box left of the column (or with none at all) are passed.
        if (first <= prior && prior < column) {
            if (const PLBox* box = row->boxInColumn(prior))
                return networkSelect(box);
        }
    }
    return networkBeep();
}

PLNetworkMove right(const PLNetworkLayout& layout, const PLBox* highest)
{
    const PLNetworkViewRows& rows = layout.rows();
    if (rows.numberOfBoxes() == 0)
        return networkBeep();
    if (!highest)
        return firstBox(layout);
    const int64_t column = highest->colIndex();
    // The column compared against stays that of the starting box in every row. No check for the
    // hidden column is needed, since a larger column is never 0.
    for (int64_t i = highest->rowIndex(); i < rows.numberOfRows(); ++i) {
        const PLNetworkViewRow* row = rows.rowAt(i);
        const int64_t next = row->nextValidColumnIndexForIndex(column);
        if (next > column) {
            if (const PLBox* box = row->boxInColumn(next))
                return networkSelect(box);
        }
    }
    return networkBeep();
}

std::vector<const PLBox*> rectangle(const PLNetworkLayout& layout, const PLBox& clicked, const PLBox* highest)
{
    int64_t top = 0;
    int64_t bottom = clicked.rowIndex();
    int64_t leftColumn = layout.startIndex();
    int64_t rightColumn = clicked.colIndex();
    if (highest) {
        // Taking minimum and maximum makes the direction of the click irrelevant: a click at row
        // 1, column 5 with the highest box at row 3, column 2 covers rows 1 to 3 and columns 2 to
        // 5, both ends included.
        top = std::min(clicked.rowIndex(), highest->rowIndex());
        bottom = std::max(clicked.rowIndex(), highest->rowIndex());
        leftColumn = std::min(clicked.colIndex(), highest->colIndex());
        rightColumn = std::max(clicked.colIndex(), highest->colIndex());
    }
    std::vector<const PLBox*> boxes;
    for (int64_t i = top; i <= bottom; ++i) {
        const PLNetworkViewRow* row = layout.rows().rowAt(i);
        if (!row)
            continue;
        // Only the filled cells are visited: a row keeps them in column order.
        const auto& cells = row->occupiedCells();
        // Finds the first cell at or right of the left column; for cells 1, 4 and 7 and columns 2
        // to 5, only 4 is added.
        auto it = std::lower_bound(cells.begin(), cells.end(), leftColumn,
            [](const PLNetworkViewCol& cell, int64_t column) { return cell.column() < column; });
        for (; it != cells.end() && it->column() <= rightColumn; ++it)
            boxes.push_back(it->box());
    }
    return boxes;
}

namespace {

int64_t networkPositionOf(const PLNetworkLayout& layout, const PLBox* box)
{
    const auto& boxes = layout.rows().boxes();
    // Compares addresses in a linear search, so the cost grows with the number of boxes.
    const auto it = std::find_if(boxes.begin(), boxes.end(), [box](const auto& each) { return each.get() == box; });
    return it == boxes.end() ? -1 : int64_t(it - boxes.begin());
}

} // namespace

const PLBox* previousItem(const PLNetworkLayout& layout, const PLBox* lowest)
{
    const int64_t position = lowest ? networkPositionOf(layout, lowest) : -1;
    return position > 0 ? layout.rows().boxes()[size_t(position - 1)].get() : nullptr;
}

const PLBox* nextItem(const PLNetworkLayout& layout, const PLBox* lowest)
{
    const int64_t position = lowest ? networkPositionOf(layout, lowest) : -1;
    const int64_t count = layout.rows().numberOfBoxes();
    // The lower bound matters: without it, a position of -1 for a null or unlisted box would
    // return the box at index 0.
    return position >= 0 && position < count - 1 ? layout.rows().boxes()[size_t(position + 1)].get() : nullptr;
}

} // namespace PLNetworkNavigation
