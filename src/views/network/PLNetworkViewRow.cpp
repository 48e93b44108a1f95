/*
 * Keeps a row as a sparse list of occupied cells sorted by column, beside a separate length, and
 * finds cells by binary search. Boxes enter and leave through setBox, which, like
 * insertEmptyColumns, keeps a cell's column and the position stored in its box in step. The
 * navigation functions share the first and last occupied column as their limits and answer with
 * the limit when there is nothing further in their direction.
 */
#include "views/network/PLNetworkViewRow.h"

#include "views/network/PLBox.h"
#include "views/network/PLNetworkViewRows.h"

#include <algorithm>

namespace {

/// The first occupied cell at or right of the column.
std::vector<PLNetworkViewCol>::const_iterator networkCellAtOrAfter(
    const std::vector<PLNetworkViewCol>& cells, int64_t column)
{
    // Relies on ascending columns: with cells in 2, 5 and 9, column 3 finds 5, and column 10 gives
    // the end.
    return std::lower_bound(cells.begin(), cells.end(), column,
        [](const PLNetworkViewCol& cell, int64_t value) { return cell.column() < value; });
}

} // namespace

int64_t PLBox::rowIndex() const
{
    // Asking a box for its row can set off the numbering of the whole grid.
    return m_row ? m_row->rowIndex() : -1;
}

int64_t PLNetworkViewRow::rowIndex() const
{
    // The stored number may be out of date after an insertion, so the grid is asked, which
    // renumbers first if it has to.
    return m_parent ? m_parent->indexOfRow(this) : m_index;
}

void PLNetworkViewRow::growToColumn(int64_t index)
{
    // Only the length changes, and it never shrinks: index 7 makes the row at least 8 long without
    // storing a cell.
    m_count = std::max(m_count, index + 1);
}

PLBox* PLNetworkViewRow::boxInColumn(int64_t index) const
{
    const auto it = networkCellAtOrAfter(m_cells, index);
    return it != m_cells.end() && it->column() == index ? it->box() : nullptr;
}

void PLNetworkViewRow::setBox(PLBox* box, int64_t column)
{
    if (column < 0)
        return;
    // This happens for a null box too, so clearing a cell beyond the end still lengthens the row.
    growToColumn(column);
    const auto position = m_cells.begin() + (networkCellAtOrAfter(m_cells, column) - m_cells.cbegin());
    if (position != m_cells.end() && position->column() == column) {
        // The displaced box must forget this cell before it is overwritten; putting the same box
        // in again must not detach it.
        if (position->box() && position->box() != box)
            position->box()->setCell(nullptr, 0);
        if (box)
            position->setBox(box);
        else
            m_cells.erase(position);
    } else if (box) {
        // Inserting at the search position keeps the list sorted, which the binary search depends
        // on.
        m_cells.insert(position, PLNetworkViewCol(column, box));
    }
    if (box)
        box->setCell(this, column);
}

void PLNetworkViewRow::removeBoxInColumn(int64_t column)
{
    setBox(nullptr, column);
}

void PLNetworkViewRow::insertEmptyColumns(int64_t index, int64_t count)
{
    // An index equal to the length is accepted and merely appends empty cells.
    if (count <= 0 || index < 0 || index > m_count)
        return;
    m_count += count;
    // A box standing at the index itself moves as well: inserting 2 columns at 4 turns cells 1 and
    // 4 into 1 and 6. The shift is the same for each moved cell, so the order holds.
    for (auto it = m_cells.begin() + (networkCellAtOrAfter(m_cells, index) - m_cells.cbegin()); it != m_cells.end();
         ++it) {
        it->setColumn(it->column() + count);
        it->box()->setCell(this, it->column());
    }
}

int64_t PLNetworkViewRow::firstValidColumnIndex() const
{
    // A row without boxes answers its length, which is one past its last cell.
    return m_cells.empty() ? m_count : m_cells.front().column();
}

int64_t PLNetworkViewRow::lastValidColumnIndex() const
{
    // Cell 0 is not tested: an empty row answers 0 (and -1 without cells).
    if (m_count == 0)
        return -1;
    return m_cells.empty() ? 0 : m_cells.back().column();
}

// With boxes in 2, 5 and 9, column 0 gives 2, column 5 gives 9, and column 9 stays at 9.
int64_t PLNetworkViewRow::nextValidColumnIndexForIndex(int64_t column) const
{
    const int64_t first = firstValidColumnIndex();
    const int64_t last = lastValidColumnIndex();
    if (column < first)
        return first;
    if (column >= last)
        return last;
    const auto it = networkCellAtOrAfter(m_cells, column + 1);
    return it != m_cells.end() ? it->column() : last;
}

// With boxes in 2, 5 and 9, column 5 gives 2, column 2 stays at 2, and column 12 gives 9.
int64_t PLNetworkViewRow::priorValidColumnIndexForIndex(int64_t column) const
{
    const int64_t first = firstValidColumnIndex();
    const int64_t last = lastValidColumnIndex();
    if (first >= column)
        return first;
    if (last < column)
        return last;
    const auto it = networkCellAtOrAfter(m_cells, column);
    return it != m_cells.begin() ? (it - 1)->column() : first;
}

// An occupied column answers itself, and a gap prefers the box to its left: with boxes in 2, 5 and
// 9, column 7 gives 5.
int64_t PLNetworkViewRow::validColumnIndexForIndex(int64_t column) const
{
    const int64_t first = firstValidColumnIndex();
    const int64_t last = lastValidColumnIndex();
    if (first >= column)
        return first;
    if (column >= last)
        return last;
    if (boxInColumn(column))
        return column;
    const int64_t prior = priorValidColumnIndexForIndex(column);
    if (prior != column)
        return prior;
    const int64_t next = nextValidColumnIndexForIndex(column);
    return next != column ? next : first;
}
