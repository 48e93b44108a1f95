/*
 * Forwards painting, mouse input, tooltips and column drags on the header to the grid, turning
 * widget positions into document points on the way. The header keeps no state of a resize or
 * column move itself: the grid gets press, drag and release in turn and is asked whether columns
 * are moving. For drops, enter and move events ask the grid for an action, the drop carries it
 * out, and both leaving and dropping end with columnDragExited. Without a grid, painting does
 * nothing, mouse events fall back to the base class and drags are refused.
 */
#include "grid/ui/PLTableHeaderView.h"

#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>

PLTableHeaderView::PLTableHeaderView(PLGridView* tableView, QWidget* parent)
    : PLContentClientView(tableView ? tableView->document() : nullptr, parent)
    , m_tableView(tableView)
{
    // A click on the header leaves the keyboard focus where it is.
    setFocusPolicy(Qt::NoFocus);
    // Qt then also delivers moves with no button held, which the hover handling in mouseMoveEvent
    // depends on.
    setMouseTracking(true);
    setAcceptDrops(true);
}

PLTableHeaderView::~PLTableHeaderView()
{
    m_tableView = nullptr;
}

void PLTableHeaderView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawHeaderInRect(painter, rect, context);
}

void PLTableHeaderView::drawClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawHeaderClipViewBackgroundInRect(painter, rect, context);
}

bool PLTableHeaderView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return PLContentClientView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text
        = m_tableView ? m_tableView->headerToolTipAtPoint(documentPointFromWidget(QPointF(help->pos()))) : QString();
    // No text here also takes down a tooltip still showing from another spot. Ignoring the event
    // lets Qt offer it to the parent widget.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void PLTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class; the header's menu comes through contextMenuEvent
    // instead.
    if (!m_tableView || event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    m_tableView->mouseDownInHeader(documentPointFromWidget(event->position()),
        PLKeys::modifiersFromQt(event->modifiers()), event->globalPosition().toPoint());
}

void PLTableHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tableView) {
        PLContentClientView::mouseMoveEvent(event);
        return;
    }
    const QPointF point = documentPointFromWidget(event->position());
    // Tests the left button alone, so a drag goes on when another button is held as well.
    if (event->buttons().testFlag(Qt::LeftButton)) {
        // The grid reads the pointer in its own widget coordinates, whose x the header shares.
        m_tableView->mouseDraggedInHeader(point);
    } else if (!m_tableView->isMovingColumns()) {
        m_tableView->mouseMovedInHeader(point);
    }
}

void PLTableHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tableView && event->button() == Qt::LeftButton)
        m_tableView->mouseUpInHeader();
    else
        PLContentClientView::mouseReleaseEvent(event);
}

void PLTableHeaderView::leaveEvent(QEvent* event)
{
    // During a column move the pointer may leave the header without the grid being told; the base
    // class hears of it either way.
    if (m_tableView && !m_tableView->isMovingColumns())
        m_tableView->mouseExitedFromHeader();
    PLContentClientView::leaveEvent(event);
}

// Describes the drag to the grid and returns the action it chooses. The reference text is decoded
// only for an insert and stays empty otherwise. The source test tells the header's own drag from
// one begun elsewhere, since Qt gives a null source for drags from other applications.
Qt::DropAction PLTableHeaderView::columnDragOver(QDropEvent* event, bool entering)
{
    if (!m_tableView)
        return Qt::IgnoreAction;
    const QMimeData* data = event->mimeData();
    const PLColumnDrag::DropKind kind = PLColumnDrag::dropKindForMimeData(data);
    const QString reference
        = kind == PLColumnDrag::DropKind::Insert ? QString::fromUtf8(data->data(PLColumnDrag::ColumnType)) : QString();
    return m_tableView->columnDragOver(
        kind, documentPointFromWidget(event->position()), event->source() == this, reference, entering);
}

void PLTableHeaderView::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = columnDragOver(event, true);
    if (action == Qt::IgnoreAction) {
        // A drag the header may take later (the pointer moved off the moved columns) must be let in.
        if (PLColumnDrag::dropKindForMimeData(event->mimeData()) == PLColumnDrag::DropKind::Move
            && event->source() == this) {
            // After a refused enter Qt sends no move events until the pointer enters again.
            // Accepting here leaves it to dragMoveEvent to refuse single positions.
            event->setDropAction(Qt::MoveAction);
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLTableHeaderView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = columnDragOver(event, false);
    if (action == Qt::IgnoreAction) {
        // Refuses this position only; later moves still arrive and are asked about afresh.
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLTableHeaderView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_tableView)
        m_tableView->columnDragExited();
    event->accept();
}

void PLTableHeaderView::dropEvent(QDropEvent* event)
{
    if (!m_tableView) {
        event->ignore();
        return;
    }
    const PLColumnDrag::DropKind kind = PLColumnDrag::dropKindForMimeData(event->mimeData());
    // Stays false for a move begun in another widget and for data of neither kind, so such a drop
    // is ignored below.
    bool done = false;
    if (kind == PLColumnDrag::DropKind::Move && event->source() == this)
        done = m_tableView->performColumnMove();
    else if (kind == PLColumnDrag::DropKind::Insert)
        done = m_tableView->performColumnInsert(documentPointFromWidget(event->position()),
            QString::fromUtf8(event->mimeData()->data(PLColumnDrag::ColumnType)));
    // Qt sends no leave event after a drop, so the grid is told here that the drag is over,
    // whether or not it succeeded.
    m_tableView->columnDragExited();
    if (done) {
        event->setDropAction(kind == PLColumnDrag::DropKind::Move ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PLTableHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    // The cast gives null both without a grid and for a grid that is no PLTableView; the base
    // class then takes the event.
    auto* table = dynamic_cast<PLTableView*>(m_tableView);
    if (!table) {
        PLContentClientView::contextMenuEvent(event);
        return;
    }
    if (QMenu* menu = table->menuForEventInHeader(documentPointFromWidget(QPointF(event->pos()))))
        table->popUpTableMenu(menu, event->globalPos());
    // Accepted even when there is no menu for the point, so the event does not travel on to the
    // parent widget.
    event->accept();
}
