#pragma once

#include "views/kanban/PLKanbanColumnCards.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>

#include <functional>

/// The card table of one Kanban column: one scroll area that paints the cards meeting the dirty
/// rectangle (a column may hold tens of thousands of cards, far too many for a widget each), measures
/// cards as they come into view and keeps the top card in place while estimates are corrected. It keeps
/// the selection as a set of rows and tells its owner when a click changed it.
class PLKanbanTableView : public QAbstractScrollArea
{
public:
    explicit PLKanbanTableView(QWidget* parent = nullptr);

    PLKanbanColumnCards& cards() { return m_cards; }
    const PLKanbanColumnCards& cards() const { return m_cards; }
    /// The cards changed (tasks, configuration): laid out and painted again.
    void cardsDidChange();

    const QSet<int64_t>& selectedRows() const { return m_selectedRows; }
    void setSelectedRows(const QSet<int64_t>& rows);
    /// The row under a point of the viewport; −1 for none.
    int64_t rowAt(const QPoint& point) const;
    /// Brings the row into view, measuring the cards it takes.
    void scrollRowToVisible(int64_t row);

    /// Told after a click changed the selection.
    void setSelectionDidChange(std::function<void()> handler) { m_selectionDidChange = std::move(handler); }
    /// The board's scroll area, which takes the wheel while Shift is held (sideways over the columns).
    void setHorizontalScrollTarget(QAbstractScrollArea* target) { m_horizontalTarget = target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// Measures the cards in view and sets the scroll range and position from the column's heights.
    void layoutVisibleCards();

    PLKanbanColumnCards m_cards;
    QSet<int64_t> m_selectedRows;
    std::function<void()> m_selectionDidChange;
    QPointer<QAbstractScrollArea> m_horizontalTarget;
    bool m_adjustingScrollBar = false;
};
