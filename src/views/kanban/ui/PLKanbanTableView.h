#pragma once

#include "views/kanban/PLKanbanColumnCards.h"
#include "views/kanban/ui/PLKanbanTableViewDelegate.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>

#include <functional>

class QKeyEvent;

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

    /// The column that answers menus, drags and drops; not owned.
    void setDelegate(PLKanbanTableViewDelegate* delegate) { m_delegate = delegate; }
    PLKanbanTableViewDelegate* delegate() const { return m_delegate; }
    /// The modifier keys of the click that last changed the selection.
    Qt::KeyboardModifiers selectionModifiers() const { return m_selectionModifiers; }
    /// The row whose context menu is open (drawn with the menu outline); −1 for none.
    int64_t rightMouseRow() const { return m_rightMouseRow; }
    void setRightMouseRow(int64_t row);
    /// The top of the viewport in the column's coordinates.
    double scrollOffset() const;

    /// Told after a click changed the selection.
    void setSelectionDidChange(std::function<void()> handler) { m_selectionDidChange = std::move(handler); }
    /// Takes the arrows, Home and End that the column hands on (the board walks its cards with them).
    void setCardKeyHandler(std::function<void(QKeyEvent*)> handler) { m_cardKeyHandler = std::move(handler); }
    /// The board's scroll area, which takes the wheel while Shift is held (sideways over the columns).
    void setHorizontalScrollTarget(QAbstractScrollArea* target) { m_horizontalTarget = target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// The arrows, Home and End go to the card key handler (not to the scroll areas around the column).
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// Measures the cards in view and sets the scroll range and position from the column's heights.
    void layoutVisibleCards();
    void changeSelection(const QSet<int64_t>& rows, Qt::KeyboardModifiers modifiers);
    void startDrag();
    /// The drop operation the delegate answers for a drag event, and the highlight it shows.
    Qt::DropAction validateDrop(QDropEvent* event);

    PLKanbanColumnCards m_cards;
    QSet<int64_t> m_selectedRows;
    std::function<void()> m_selectionDidChange;
    std::function<void(QKeyEvent*)> m_cardKeyHandler;
    QPointer<QAbstractScrollArea> m_horizontalTarget;
    bool m_adjustingScrollBar = false;
    PLKanbanTableViewDelegate* m_delegate = nullptr;
    Qt::KeyboardModifiers m_selectionModifiers;
    int64_t m_rightMouseRow = -1;
    /// A press on a selected card: a drag may start from it, else the release selects the card alone.
    QPoint m_pressPoint;
    int64_t m_pressRow = -1;
    bool m_pressMayDrag = false;
    /// A drag of cards over the table: the whole table is highlighted as the drop target.
    bool m_dropHighlight = false;
};
