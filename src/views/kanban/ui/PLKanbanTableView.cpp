/*
 * Shows a column of cards in a scroll area that paints them itself, with card heights measured as
 * they come into view. Each paint first runs layoutVisibleCards(), which measures, takes the
 * corrected offset and sets the scroll bar, while m_adjustingScrollBar keeps that from asking for
 * yet another paint. A left press changes the selection or arms a drag, and the move or release
 * that follows settles which it was. Menus, drags and drops are put to the delegate, and each use
 * allows for there being none.
 */
#include "views/kanban/ui/PLKanbanTableView.h"

#include "styles/PLColor.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PLKanbanTableView::PLKanbanTableView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Tells Qt not to clear the viewport before painting. paintEvent() must therefore fill the
    // whole dirty rectangle, or old pixels stay on the screen.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    verticalScrollBar()->setSingleStep(20);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void PLKanbanTableView::cardsDidChange()
{
    layoutVisibleCards();
    viewport()->update();
}

// Does not call the selection handler, so an owner can set the rows from inside that handler
// without being called again.
void PLKanbanTableView::setSelectedRows(const QSet<int64_t>& rows)
{
    if (m_selectedRows == rows)
        return;
    m_selectedRows = rows;
    viewport()->update();
}

int64_t PLKanbanTableView::rowAt(const QPoint& point) const
{
    // The layout works in column coordinates: at scroll position 300, a point at y 40 is looked up
    // at 340.
    return m_cards.layout().rowAtY(verticalScrollBar()->value() + point.y());
}

void PLKanbanTableView::scrollRowToVisible(int64_t row)
{
    if (row < 0 || row >= m_cards.rowCount())
        return;
    m_cards.setWidth(viewport()->width());
    const double viewHeight = viewport()->height();
    double offset = verticalScrollBar()->value();
    const QRectF rect = m_cards.layout().rectOfRow(row, m_cards.width());
    // In a viewport 400 high at offset 100, a row from 520 to 600 moves the offset to 200, so its
    // bottom meets the lower edge. A row already in view moves nothing.
    if (rect.top() < offset)
        offset = rect.top();
    else if (rect.bottom() > offset + viewHeight)
        offset = rect.bottom() - viewHeight;
    // The row's own height may differ from its estimate: measure at the new place, then align again.
    m_cards.measureVisibleCards(offset, viewHeight);
    const QRectF measured = m_cards.layout().rectOfRow(row, m_cards.width());
    // A card taller than the viewport cannot fit whole, so its top is aligned and its beginning
    // shows.
    if (measured.top() < offset || measured.height() > viewHeight)
        offset = measured.top();
    else if (measured.bottom() > offset + viewHeight)
        offset = measured.bottom() - viewHeight;
    m_adjustingScrollBar = true;
    // The range is set before the value because setValue() clamps to the range in force; a column
    // that has just grown would otherwise stop at the old maximum.
    verticalScrollBar()->setRange(0, int(std::ceil(std::max(0.0, m_cards.layout().totalHeight() - viewHeight))));
    verticalScrollBar()->setValue(int(std::lround(offset)));
    m_adjustingScrollBar = false;
    // The guarded setValue() above asked for no repaint, so this lays out once more and requests
    // it.
    cardsDidChange();
}

void PLKanbanTableView::layoutVisibleCards()
{
    m_cards.setWidth(viewport()->width());
    const double viewHeight = viewport()->height();
    // Correcting estimates can shift the cards, so the offset to use is the one returned, not the
    // one passed in.
    const double offset = m_cards.measureVisibleCards(verticalScrollBar()->value(), viewHeight);
    m_adjustingScrollBar = true;
    verticalScrollBar()->setPageStep(std::max(1, int(viewHeight)));
    // Rounded up so that the last part of a pixel can be reached: 1000.4 of cards in a viewport of
    // 400 gives a maximum of 601. Cards shorter than the viewport give 0.
    verticalScrollBar()->setRange(0, int(std::ceil(std::max(0.0, m_cards.layout().totalHeight() - viewHeight))));
    verticalScrollBar()->setValue(int(std::lround(offset)));
    m_adjustingScrollBar = false;
}

void PLKanbanTableView::paintEvent(QPaintEvent* event)
{
    // Scrolling only requests a repaint, so cards that have just come into view are measured here,
    // before they are drawn.
    layoutVisibleCards();
    QPainter painter(viewport());
    const auto config = m_cards.displayConfig();
    const PLColorPtr background = config ? config->effectiveBackgroundColor() : nullptr;
    painter.fillRect(event->rect(), background ? background->color() : palette().color(QPalette::Base));
    // A missing configuration or a scale of zero or less falls back to 1.0.
    const double scale = config && config->scaleFactor() > 0 ? config->scaleFactor() : 1.0;
    m_cards.paint(painter, verticalScrollBar()->value(), event->rect(), m_selectedRows, m_rightMouseRow,
        PLDrawContext::screen(scale));
    if (m_dropHighlight) {
        // The whole column takes the dropped cards.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the line, so an inset of 1 keeps the whole stroke
        // inside the viewport.
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

void PLKanbanTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutVisibleCards();
}

void PLKanbanTableView::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    (void)dy;
    // While the flag is up, the table's own layout is moving the bar, possibly inside a paint; an
    // update here would schedule another paint for each correction.
    if (!m_adjustingScrollBar)
        viewport()->update();
}

void PLKanbanTableView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (m_delegate)
        m_delegate->tableViewDidBecomeFirstResponder(this);
    m_pressMayDrag = false;
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int64_t row = rowAt(event->position().toPoint());
    m_pressPoint = event->position().toPoint();
    m_pressRow = row;
    // Shift and Ctrl do the same thing: they toggle the one card under the pointer. Shift selects
    // no range.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QSet<int64_t> rows = m_selectedRows;
    if (modifiers == Qt::NoModifier) {
        if (row >= 0 && rows.contains(row)) {
            // A press on a selected card keeps the selection: the cards may be dragged together. The
            // release without a drag selects the card alone.
            m_pressMayDrag = true;
            event->accept();
            return;
        }
        // A plain click selects the card alone; a click beside the cards clears the selection.
        rows.clear();
        if (row >= 0)
            rows.insert(row);
    } else if (row >= 0) {
        if (rows.contains(row))
            rows.remove(row);
        else
            rows.insert(row);
    }
    changeSelection(rows, modifiers);
    // Read from m_selectedRows again, because a toggle may have just removed the card and the
    // selection handler may have set other rows. Only a card that is still selected can start a
    // drag.
    m_pressMayDrag = row >= 0 && m_selectedRows.contains(row);
    event->accept();
}

void PLKanbanTableView::mouseMoveEvent(QMouseEvent* event)
{
    // The Manhattan length adds both axes, so 6 across and 5 down count as 11.
    if (m_pressMayDrag && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed first, because the drag runs its own event loop and a release after it must not
        // reduce the selection to one card.
        m_pressMayDrag = false;
        startDrag();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PLKanbanTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The modifiers are those held at release. With Shift or Ctrl still down, the toggled
    // selection stays as the press left it.
    const bool selectAlone = m_pressMayDrag && event->button() == Qt::LeftButton
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier;
    m_pressMayDrag = false;
    if (selectAlone && m_pressRow >= 0) {
        // The card alone, here and on the whole board: the owner hears of it even when this column's
        // selection was that card already.
        m_selectionModifiers = Qt::NoModifier;
        setSelectedRows({ m_pressRow });
        if (m_selectionDidChange)
            m_selectionDidChange();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PLKanbanTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent(), so the
    // selection made by the first click stands.
    const int64_t row = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0 && m_delegate) {
        m_delegate->tableViewDoubleClicked(this, row);
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void PLKanbanTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The keypad flag is masked out because arrow keys can carry it without any modifier being
        // held. With Shift, Ctrl or Alt the key goes to the base class.
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_cardKeyHandler) {
            m_cardKeyHandler(event);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PLKanbanTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const int64_t row = rowAt(event->pos());
    // The row may be −1, so the delegate is also asked for a menu beside the cards.
    QMenu* menu = m_delegate ? m_delegate->tableViewMenuForRow(this, row) : nullptr;
    if (!menu) {
        QAbstractScrollArea::contextMenuEvent(event);
        return;
    }
    // The card shows that its menu is open until the menu closes; the menu pops up, no event loop of its own.
    setRightMouseRow(row);
    QPointer<PLKanbanTableView> self(this);
    // The connection ends with the first hide, so a menu object that is shown again does not
    // gather one handler per opening.
    QObject::connect(
        menu, &QMenu::aboutToHide, this,
        [self] {
            if (self)
                self->setRightMouseRow(-1);
        },
        Qt::SingleShotConnection);
    menu->popup(event->globalPos());
    event->accept();
}

void PLKanbanTableView::setRightMouseRow(int64_t row)
{
    if (m_rightMouseRow == row)
        return;
    m_rightMouseRow = row;
    viewport()->update();
}

double PLKanbanTableView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

void PLKanbanTableView::changeSelection(const QSet<int64_t>& rows, Qt::KeyboardModifiers modifiers)
{
    // Stored before the early return and before the handler runs, so selectionModifiers() already
    // describes this click when the owner asks.
    m_selectionModifiers = modifiers;
    if (rows == m_selectedRows)
        return;
    setSelectedRows(rows);
    if (m_selectionDidChange)
        m_selectionDidChange();
}

void PLKanbanTableView::startDrag()
{
    if (!m_delegate || m_selectedRows.isEmpty())
        return;
    QList<int64_t> rows(m_selectedRows.begin(), m_selectedRows.end());
    // A QSet has no order; sorting gives the delegate the rows from top to bottom and makes the
    // first one the topmost.
    std::sort(rows.begin(), rows.end());
    QMimeData* data = m_delegate->tableViewMimeDataForRows(this, rows);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The card under the pointer, drawn unselected, follows the pointer where it was grabbed.
    const int64_t shown = m_selectedRows.contains(m_pressRow) ? m_pressRow : rows.constFirst();
    if (PLKanbanTableCellView* card = m_cards.cardAtRow(shown)) {
        const double ratio = devicePixelRatioF();
        const QImage image = card->dragImage(m_cards.width(), ratio);
        drag->setPixmap(QPixmap::fromImage(image));
        // Brings the card into viewport coordinates, where the press point lies: a card at 500
        // with an offset of 450 sits at 50, so a press at y 62 gives a hot spot at y 12.
        const QRectF rect = m_cards.layout().rectOfRow(shown, m_cards.width()).translated(0, -scrollOffset());
        drag->setHotSpot((QPointF(m_pressPoint) - rect.topLeft()).toPoint());
    }
    m_delegate->tableViewDragDidBegin(this, rows);
    // exec() returns only when the drag is over, and the table may be destroyed meanwhile, so
    // nothing but this pointer is used afterwards. The delegate hears of the end whatever came of
    // the drag.
    QPointer<PLKanbanTableView> self(this);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    if (self && self->m_delegate)
        self->m_delegate->tableViewDragDidEnd(self);
}

Qt::DropAction PLKanbanTableView::validateDrop(QDropEvent* event)
{
    const int64_t row = rowAt(event->position().toPoint());
    const Qt::DropAction action = m_delegate
        ? m_delegate->tableViewValidateDrop(this, event->mimeData(), event->source(), row)
        : Qt::IgnoreAction;
    // Only a move draws the outline; a copy can be accepted without one.
    const bool highlight = action == Qt::MoveAction;
    if (highlight != m_dropHighlight) {
        m_dropHighlight = highlight;
        viewport()->update();
    }
    return action;
}

void PLKanbanTableView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void PLKanbanTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = validateDrop(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLKanbanTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_dropHighlight) {
        m_dropHighlight = false;
        viewport()->update();
    }
    event->accept();
}

void PLKanbanTableView::dropEvent(QDropEvent* event)
{
    const Qt::DropAction action = validateDrop(event);
    // No leave event follows a drop, and validateDrop() may have just raised the highlight, so it
    // is lowered here whether or not the drop is taken.
    m_dropHighlight = false;
    viewport()->update();
    const int64_t row = rowAt(event->position().toPoint());
    if (action == Qt::IgnoreAction || !m_delegate
        || !m_delegate->tableViewAcceptDrop(this, event->mimeData(), event->source(), row)) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLKanbanTableView::wheelEvent(QWheelEvent* event)
{
    if ((event->modifiers() & Qt::ShiftModifier) && m_horizontalTarget) {
        // Shift turns the wheel sideways over the board; the board's scroll area takes it whole.
        QScrollBar* bar = m_horizontalTarget->horizontalScrollBar();
        const QPoint delta = event->angleDelta();
        // With some systems the held modifier already turns the wheel's delta to x, so x is used
        // when y is zero.
        const int steps = delta.y() != 0 ? delta.y() : delta.x();
        // A usual wheel notch is 120, so −120 with a single step of 20 moves the bar on by 20.
        // Multiplying before dividing keeps finer deltas: 30 still gives 5 instead of 0.
        bar->setValue(bar->value() - steps * bar->singleStep() / 120);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
