#pragma once

#include <QList>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class PLTask;

/// Where the first visible card of a column lies: its row and how far the view's top is below the
/// row's top. Kept across corrections of estimated heights, so the cards in view do not jump.
struct PLKanbanScrollAnchor
{
    int64_t row = -1;
    double offsetInRow = 0;
};

/// The vertical geometry of a column's cards: one row per card, stacked from y 0 without gaps. A card's
/// height is known once it has been measured (laid out for the column's width); until then the column
/// uses an estimate. Heights are kept in a Fenwick tree, so the prefix sums (a row's y), the search from
/// y to row and the correction of one height all take logarithmic time, for columns of tens of
/// thousands of cards.
class PLKanbanColumnLayout
{
public:
    /// `count` rows, every one at the estimated height and not measured.
    void reset(int64_t count, double estimatedHeight);
    int64_t rowCount() const { return int64_t(m_heights.size()); }
    double estimatedHeight() const { return m_estimate; }

    /// The row's height, measured or estimated.
    double heightOfRow(int64_t row) const;
    bool isMeasured(int64_t row) const;
    /// Records the measured height of the row (any height below 0 counts as 0).
    void setMeasuredHeight(int64_t row, double height);
    /// Forgets the row's measurement: it is estimated again (the card's content changed).
    void invalidateRow(int64_t row);
    /// Forgets every measurement (the width, scale or configuration changed); a new estimate applies.
    void invalidateAll(double estimatedHeight);

    /// New rows at the estimated height before `row` (row == count appends).
    void insertRows(int64_t row, int64_t count);
    void removeRows(int64_t row, int64_t count);

    /// The y of the row's top edge; the total height for row == count.
    double yOfRow(int64_t row) const;
    double totalHeight() const { return yOfRow(rowCount()); }
    /// The row's rectangle for a column of the width; the null rectangle for a row out of range.
    QRectF rectOfRow(int64_t row, double width) const;
    /// The row whose rectangle holds y (its top edge included, its bottom edge not); −1 above the first
    /// row, below the last one or for an empty column.
    int64_t rowAtY(double y) const;
    /// The first and last rows meeting the range [top, bottom); (0, −1) when none does.
    std::pair<int64_t, int64_t> rowsInRange(double top, double bottom) const;

    /// The anchor of a view whose top is at the offset.
    PLKanbanScrollAnchor anchorForOffset(double offset) const;
    /// The offset that brings the anchor back to the view's top after heights changed, within
    /// [0, total height − view height].
    double offsetForAnchor(const PLKanbanScrollAnchor& anchor, double viewHeight) const;

private:
    void rebuildTree();
    void addToTree(int64_t row, double delta);

    std::vector<double> m_heights;
    std::vector<bool> m_measured;
    std::vector<double> m_tree;
    double m_estimate = 0;
};

/// Where the task goes in a column's tasks ordered by ID (ties by UID): before the first task that
/// comes after it, so tasks equal in both go after the ones already there.
int64_t kanbanInsertionIndex(const QList<std::shared_ptr<PLTask>>& tasks, const PLTask& task);
/// Whether the tasks are in that order.
bool kanbanTasksAreOrdered(const QList<std::shared_ptr<PLTask>>& tasks);
