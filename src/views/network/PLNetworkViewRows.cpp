/*
 * Owns the rows and boxes of the grid and numbers the rows on demand. Storage keeps the rows in
 * order of creation, while their links give the order in the grid. The ordered list and the rows'
 * stored indexes can be relied on only while the numbered flag is set, so each access by index
 * calls numberRows first.
 */
#include "views/network/PLNetworkViewRows.h"

PLNetworkViewRow* PLNetworkViewRows::rowAtIndex(int64_t index)
{
    if (index < 0)
        return nullptr;
    while (numberOfRows() <= index)
        addRow();
    numberRows();
    return m_ordered[size_t(index)];
}

const PLNetworkViewRow* PLNetworkViewRows::rowAt(int64_t index) const
{
    if (index < 0 || index >= numberOfRows())
        return nullptr;
    numberRows();
    return m_ordered[size_t(index)];
}

int64_t PLNetworkViewRows::indexOfRow(const PLNetworkViewRow* row) const
{
    // A row of another grid answers -1, as a null row does.
    if (!row || row->m_parent != this)
        return -1;
    numberRows();
    return row->m_index;
}

PLNetworkViewRow* PLNetworkViewRows::addRow()
{
    return insertRowAfter(m_last);
}

PLNetworkViewRow* PLNetworkViewRows::insertRowAfter(PLNetworkViewRow* row)
{
    m_storage.push_back(std::make_unique<PLNetworkViewRow>(this));
    PLNetworkViewRow* added = m_storage.back().get();
    // Without a given row the new one goes to the front, before the old first row. Inserting B
    // after A in A, C sets A's next and C's previous to B; with no successor, B becomes the last
    // row.
    PLNetworkViewRow* next = row ? row->m_next : m_first;
    added->m_previous = row;
    added->m_next = next;
    (row ? row->m_next : m_first) = added;
    (next ? next->m_previous : m_last) = added;
    if (m_numbered && next == nullptr) {
        // Appending keeps the numbering: no pass over the rows.
        added->m_index = int64_t(m_ordered.size());
        m_ordered.push_back(added);
    } else {
        m_numbered = false;
    }
    return added;
}

void PLNetworkViewRows::removeAllRows()
{
    m_boxByTask.clear();
    m_boxes.clear();
    m_ordered.clear();
    m_storage.clear();
    m_first = m_last = nullptr;
    // An empty grid counts as numbered, so the first row appended gets index 0 without a pass.
    m_numbered = true;
}

PLBox* PLNetworkViewRows::addBox(std::unique_ptr<PLBox> box, PLNetworkViewRow* row, int64_t column)
{
    // The box is taken by value, so it is destroyed here when no row is given.
    if (!box || !row)
        return nullptr;
    PLBox* added = box.get();
    row->setBox(added, column);
    // The first box added for a task stays the one found by that task; later ones are listed and
    // placed only.
    if (added->task() && !m_boxByTask.contains(added->task()))
        m_boxByTask.insert(added->task(), added);
    // The cell holds a plain pointer, which stays valid because moving the owner does not move the
    // box.
    m_boxes.push_back(std::move(box));
    return added;
}

void PLNetworkViewRows::numberRows() const
{
    if (m_numbered)
        return;
    m_ordered.clear();
    m_ordered.reserve(m_storage.size());
    int64_t index = 0;
    for (PLNetworkViewRow* row = m_first; row; row = row->m_next) {
        row->m_index = index++;
        m_ordered.push_back(row);
    }
    m_numbered = true;
}
