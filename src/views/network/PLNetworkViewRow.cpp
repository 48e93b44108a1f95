#include "views/network/PLNetworkViewRow.h"

#include "views/network/PLBox.h"
#include "views/network/PLNetworkViewRows.h"

int64_t PLBox::rowIndex() const
{
    return m_row ? m_row->rowIndex() : -1;
}

int64_t PLNetworkViewRow::rowIndex() const
{
    return m_parent ? m_parent->indexOfRow(this) : m_index;
}

PLNetworkViewCol& PLNetworkViewRow::columnAtIndex(int64_t index)
{
    if (index >= numberOfColumns())
        m_cells.resize(size_t(index) + 1);
    return m_cells[size_t(index)];
}

void PLNetworkViewRow::setBox(PLBox* box, int64_t column)
{
    PLNetworkViewCol& cell = columnAtIndex(column);
    if (cell.box() && cell.box() != box)
        cell.box()->setCell(nullptr, 0);
    cell.setBox(box);
    if (box)
        box->setCell(this, column);
}

void PLNetworkViewRow::removeBoxInColumn(int64_t column)
{
    PLNetworkViewCol& cell = columnAtIndex(column);
    if (cell.box())
        cell.box()->setCell(nullptr, 0);
    cell.setBox(nullptr);
}

int64_t PLNetworkViewRow::numberOfBoxes() const
{
    int64_t count = 0;
    for (const PLNetworkViewCol& cell : m_cells)
        count += cell.isEmpty() ? 0 : 1;
    return count;
}

void PLNetworkViewRow::insertEmptyColumns(int64_t index, int64_t count)
{
    if (count <= 0 || index < 0 || index > numberOfColumns())
        return;
    m_cells.insert(m_cells.begin() + index, size_t(count), PLNetworkViewCol());
    for (int64_t j = index + count; j < numberOfColumns(); ++j) {
        if (PLBox* box = m_cells[size_t(j)].box())
            box->setCell(this, j);
    }
}

int64_t PLNetworkViewRow::firstValidColumnIndex() const
{
    for (int64_t j = 0; j < numberOfColumns(); ++j) {
        if (!m_cells[size_t(j)].isEmpty())
            return j;
    }
    return numberOfColumns();
}

int64_t PLNetworkViewRow::lastValidColumnIndex() const
{
    int64_t j = numberOfColumns() - 1;
    while (j > 0 && m_cells[size_t(j)].isEmpty())
        --j;
    return j;
}

int64_t PLNetworkViewRow::nextValidColumnIndexForIndex(int64_t column) const
{
    const int64_t first = firstValidColumnIndex();
    const int64_t last = lastValidColumnIndex();
    if (column < first)
        return first;
    if (column >= last)
        return last;
    for (int64_t j = column + 1; j < numberOfColumns(); ++j) {
        if (!m_cells[size_t(j)].isEmpty())
            return j;
    }
    return last;
}

int64_t PLNetworkViewRow::priorValidColumnIndexForIndex(int64_t column) const
{
    const int64_t first = firstValidColumnIndex();
    const int64_t last = lastValidColumnIndex();
    if (first >= column)
        return first;
    if (last < column)
        return last;
    for (int64_t j = column - 1; j >= 0; --j) {
        if (!m_cells[size_t(j)].isEmpty())
            return j;
    }
    return first;
}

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
