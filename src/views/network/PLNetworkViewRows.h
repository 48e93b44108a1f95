#pragma once

#include "views/network/PLBox.h"
#include "views/network/PLNetworkViewRow.h"

#include <QHash>

#include <memory>
#include <vector>

class PLTask;

/// The grid of the network diagram: linked rows, and every box in the order the boxes were added (the order
/// of hit testing and of moving to the previous or next box). A box is found by its task through a hash.
/// Rows are numbered lazily: inserting a row only links it in, and the first index asked for afterwards
/// numbers all rows once.
class PLNetworkViewRows
{
public:
    PLNetworkViewRows() = default;
    PLNetworkViewRows(const PLNetworkViewRows&) = delete;
    PLNetworkViewRows& operator=(const PLNetworkViewRows&) = delete;

    int64_t numberOfRows() const { return int64_t(m_storage.size()); }
    int64_t numberOfBoxes() const { return int64_t(m_boxes.size()); }
    const std::vector<std::unique_ptr<PLBox>>& boxes() const { return m_boxes; }

    /// The row at the index; empty rows are appended first when the index lies at or beyond the end.
    PLNetworkViewRow* rowAtIndex(int64_t index);
    /// The row at the index, or none.
    const PLNetworkViewRow* rowAt(int64_t index) const;
    int64_t indexOfRow(const PLNetworkViewRow* row) const;
    PLNetworkViewRow* firstRow() const { return m_first; }
    static PLNetworkViewRow* nextRow(const PLNetworkViewRow* row) { return row->m_next; }

    PLNetworkViewRow* addRow();
    /// A new empty row directly below the given one (or first when none is given).
    PLNetworkViewRow* insertRowAfter(PLNetworkViewRow* row);
    void removeAllRows();

    /// Takes the box, puts it into the cell and lists it; a box already in the cell leaves the cell.
    PLBox* addBox(std::unique_ptr<PLBox> box, PLNetworkViewRow* row, int64_t column);
    PLBox* boxWithTask(const PLTask* task) const { return m_boxByTask.value(task, nullptr); }

private:
    void numberRows() const;

    std::vector<std::unique_ptr<PLNetworkViewRow>> m_storage;
    PLNetworkViewRow* m_first = nullptr;
    PLNetworkViewRow* m_last = nullptr;
    std::vector<std::unique_ptr<PLBox>> m_boxes;
    QHash<const PLTask*, PLBox*> m_boxByTask;
    mutable std::vector<PLNetworkViewRow*> m_ordered;
    mutable bool m_numbered = true;
};
