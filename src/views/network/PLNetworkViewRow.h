#pragma once

#include "views/network/PLNetworkViewCol.h"

#include <cstdint>
#include <vector>

class PLBox;
class PLNetworkViewRows;

/// One row of the network diagram's grid: a ragged list of cells, grown on demand. Rows are linked in their
/// grid's order so that the placement can insert a row below another without shifting or renumbering all the
/// rows after it; the grid numbers them once when asked for an index.
class PLNetworkViewRow
{
public:
    explicit PLNetworkViewRow(PLNetworkViewRows* parent)
        : m_parent(parent)
    { }

    PLNetworkViewRows* parent() const { return m_parent; }
    int64_t rowIndex() const;

    int64_t numberOfColumns() const { return m_count; }
    /// Makes the row at least long enough to hold the index (empty cells are appended).
    void growToColumn(int64_t index);
    /// The box in the cell, or none (also for an index beyond the end).
    PLBox* boxInColumn(int64_t index) const;
    /// The cells that hold boxes, in column order.
    const std::vector<PLNetworkViewCol>& occupiedCells() const { return m_cells; }
    /// Puts the box into the cell (growing the row) and tells the box its cell.
    void setBox(PLBox* box, int64_t column);
    void removeBoxInColumn(int64_t column);
    int64_t numberOfBoxes() const { return int64_t(m_cells.size()); }
    /// Inserts empty cells at the index; the boxes right of it move by the count.
    void insertEmptyColumns(int64_t index, int64_t count);

    // Navigation by keys: the cells that hold boxes.
    int64_t firstValidColumnIndex() const;
    int64_t lastValidColumnIndex() const;
    int64_t nextValidColumnIndexForIndex(int64_t column) const;
    int64_t priorValidColumnIndexForIndex(int64_t column) const;
    int64_t validColumnIndexForIndex(int64_t column) const;

private:
    friend class PLNetworkViewRows;

    PLNetworkViewRows* m_parent = nullptr;
    std::vector<PLNetworkViewCol> m_cells;
    int64_t m_count = 0;
    PLNetworkViewRow* m_previous = nullptr;
    PLNetworkViewRow* m_next = nullptr;
    int64_t m_index = 0;
};
