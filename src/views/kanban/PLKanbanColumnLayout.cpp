/*
 * Keeps the heights of a column's rows beside a tree of their partial sums and answers questions
 * about y positions from that tree. Heights, measured flags and tree describe the same rows, so
 * they have to change together: correcting one height passes only the difference into the tree,
 * while a change in the number of rows builds it again. A view takes an anchor before heights
 * change and turns it back into an offset afterwards. The two free functions at the end deal with
 * the order of tasks, not with geometry.
 */
#include "views/kanban/PLKanbanColumnLayout.h"

#include "model/tasks/PLTask.h"

#include <algorithm>
#include <cmath>

namespace {

// Tasks in a column come in order of ID, then UID.
bool taskComesBefore(const PLTask& a, const PLTask& b)
{
    if (a.ID() != b.ID())
        return a.ID() < b.ID();
    return a.uid() < b.uid();
}

} // namespace

void PLKanbanColumnLayout::reset(int64_t count, double estimatedHeight)
{
    m_estimate = std::max(0.0, estimatedHeight);
    m_heights.assign(size_t(std::max<int64_t>(0, count)), m_estimate);
    m_measured.assign(m_heights.size(), false);
    rebuildTree();
}

double PLKanbanColumnLayout::heightOfRow(int64_t row) const
{
    return row >= 0 && row < rowCount() ? m_heights[size_t(row)] : 0;
}

bool PLKanbanColumnLayout::isMeasured(int64_t row) const
{
    return row >= 0 && row < rowCount() && m_measured[size_t(row)];
}

void PLKanbanColumnLayout::setMeasuredHeight(int64_t row, double height)
{
    if (row < 0 || row >= rowCount())
        return;
    height = std::max(0.0, height);
    // The difference is taken before the old height is overwritten, because the tree holds sums
    // and is corrected by what changed: a row estimated at 40 and measured at 55 adds 15.
    const double delta = height - m_heights[size_t(row)];
    m_heights[size_t(row)] = height;
    m_measured[size_t(row)] = true;
    if (delta != 0)
        addToTree(row, delta);
}

void PLKanbanColumnLayout::invalidateRow(int64_t row)
{
    if (row < 0 || row >= rowCount())
        return;
    const double delta = m_estimate - m_heights[size_t(row)];
    m_heights[size_t(row)] = m_estimate;
    m_measured[size_t(row)] = false;
    if (delta != 0)
        addToTree(row, delta);
}

void PLKanbanColumnLayout::invalidateAll(double estimatedHeight)
{
    reset(rowCount(), estimatedHeight);
}

void PLKanbanColumnLayout::insertRows(int64_t row, int64_t count)
{
    if (count <= 0)
        return;
    row = std::clamp<int64_t>(row, 0, rowCount());
    m_heights.insert(m_heights.begin() + row, size_t(count), m_estimate);
    m_measured.insert(m_measured.begin() + row, size_t(count), false);
    // Rows after the insertion move to other tree nodes, so correcting single heights would not
    // do.
    rebuildTree();
}

void PLKanbanColumnLayout::removeRows(int64_t row, int64_t count)
{
    if (row < 0 || row >= rowCount() || count <= 0)
        return;
    const int64_t end = std::min(rowCount(), row + count);
    m_heights.erase(m_heights.begin() + row, m_heights.begin() + end);
    m_measured.erase(m_measured.begin() + row, m_measured.begin() + end);
    rebuildTree();
}

double PLKanbanColumnLayout::yOfRow(int64_t row) const
{
    // The sum of the heights of the rows before `row`: the tree is 1-based over rows 0 ... count − 1.
    double sum = 0;
    // With heights 10, 20, 30 and 40, nodes 1 to 4 hold 10, 30, 30 and 100. For row 3 the loop
    // adds node 3 (30) and node 2 (30), which gives 60.
    for (int64_t i = std::clamp<int64_t>(row, 0, rowCount()); i > 0; i -= i & -i)
        sum += m_tree[size_t(i)];
    return sum;
}

QRectF PLKanbanColumnLayout::rectOfRow(int64_t row, double width) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return QRectF(0, yOfRow(row), width, m_heights[size_t(row)]);
}

int64_t PLKanbanColumnLayout::rowAtY(double y) const
{
    const int64_t count = rowCount();
    if (count == 0 || y < 0)
        return -1;
    // Descends the tree for the largest prefix of rows whose heights sum to at most y: the row after it
    // holds y. Rows of height 0 hold no y and are passed over.
    int64_t position = 0;
    double remaining = y;
    int64_t step = 1;
    while (step * 2 <= count)
        step *= 2;
    // With heights 10, 20, 30, 40 and y 35, step 4 is refused (100), step 2 is taken (30, leaving
    // 5) and step 1 is refused (node 3 holds 30). The answer is row 2, which spans 30 to 60.
    for (; step > 0; step /= 2) {
        const int64_t next = position + step;
        if (next <= count && m_tree[size_t(next)] <= remaining) {
            position = next;
            remaining -= m_tree[size_t(next)];
        }
    }
    return position < count ? position : -1;
}

std::pair<int64_t, int64_t> PLKanbanColumnLayout::rowsInRange(double top, double bottom) const
{
    const int64_t count = rowCount();
    if (count == 0 || bottom <= top || bottom <= 0 || top >= totalHeight())
        return { 0, -1 };
    const int64_t first = top <= 0 ? 0 : rowAtY(top);
    // The last row starting above the range's bottom.
    int64_t last = rowAtY(std::nextafter(bottom, top));
    // The search used the value next to bottom because bottom itself is excluded: a range ending
    // at 30 must not include a row starting there. No row found means that the range runs past the
    // last one.
    if (last < 0)
        last = count - 1;
    return { first, last };
}

PLKanbanScrollAnchor PLKanbanColumnLayout::anchorForOffset(double offset) const
{
    const int64_t row = rowAtY(std::max(0.0, offset));
    if (row < 0)
        return {};
    return { row, std::max(0.0, offset) - yOfRow(row) };
}

double PLKanbanColumnLayout::offsetForAnchor(const PLKanbanScrollAnchor& anchor, double viewHeight) const
{
    const double maxOffset = std::max(0.0, totalHeight() - std::max(0.0, viewHeight));
    if (anchor.row < 0 || anchor.row >= rowCount())
        return std::min(maxOffset, anchor.row < 0 ? 0.0 : maxOffset);
    // The offset is capped at the row's present height: 50 into a row that is now 30 high counts
    // as 30, so the view does not slide further into the rows below.
    const double offset = yOfRow(anchor.row) + std::min(anchor.offsetInRow, heightOfRow(anchor.row));
    return std::clamp(offset, 0.0, maxOffset);
}

void PLKanbanColumnLayout::rebuildTree()
{
    // Linear construction: each node passes its sum to its parent.
    const size_t count = m_heights.size();
    m_tree.assign(count + 1, 0);
    for (size_t i = 1; i <= count; ++i) {
        m_tree[i] += m_heights[i - 1];
        // The added term is the lowest set bit of i, so node 1 passes to node 2, and nodes 2 and 3
        // pass to node 4. Going upwards, a node is complete before it is passed on.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= count)
            m_tree[parent] += m_tree[i];
    }
}

void PLKanbanColumnLayout::addToTree(int64_t row, double delta)
{
    for (int64_t i = row + 1; i <= rowCount(); i += i & -i)
        m_tree[size_t(i)] += delta;
}

int64_t kanbanInsertionIndex(const QList<std::shared_ptr<PLTask>>& tasks, const PLTask& task)
{
    const auto at = std::upper_bound(
        tasks.begin(), tasks.end(), &task, [](const PLTask* value, const std::shared_ptr<PLTask>& element) {
            // A null element counts as not coming after the task, so the search goes on to its
            // right.
            return element && taskComesBefore(*value, *element);
        });
    return int64_t(at - tasks.begin());
}

bool kanbanTasksAreOrdered(const QList<std::shared_ptr<PLTask>>& tasks)
{
    return std::is_sorted(
        tasks.begin(), tasks.end(), [](const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b) {
            return a && b && taskComesBefore(*a, *b);
        });
}
