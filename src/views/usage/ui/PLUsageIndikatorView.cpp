/*
 * Turns what happens on the strip into calls on a PLUsageDetailView, which does the drawing, the
 * row handling and the judging of drags. Widget positions are first converted to document
 * coordinates, and just their y is handed over for presses and drags. The Qt drag handlers run
 * through the clipView methods, so a drag reaching the widget and one reaching the clip view are
 * judged by the same code. Without a grid the strip draws nothing, opens no menu and refuses
 * drags.
 */
#include "views/usage/ui/PLUsageIndikatorView.h"

#include "grid/ui/PLScrollView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

PLUsageIndikatorView::PLUsageIndikatorView(PLUsageDetailView* usageView, QWidget* parent)
    : PLContentClientView(usageView ? usageView->document() : nullptr, parent)
    , m_usageView(usageView)
{
    // A click on the strip leaves the keyboard focus where it is.
    setFocusPolicy(Qt::NoFocus);
    // Resources dragged over the strip reach the grid.
    setAcceptDrops(true);
}

PLUsageIndikatorView::~PLUsageIndikatorView()
{
    m_usageView = nullptr;
}

void PLUsageIndikatorView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_usageView)
        m_usageView->drawIndikatorInRect(painter, QRectF(0, rect.y(), rect.width(), rect.height()), context);
}

void PLUsageIndikatorView::drawClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_usageView)
        m_usageView->drawIndikatorInRect(painter, rect, context);
}

bool PLUsageIndikatorView::mouseDownInClipView(PLClipView*, QMouseEvent*)
{
    return false;
}

void PLUsageIndikatorView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and presses without a grid, get the base class's handling.
    if (!m_usageView || event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    // The horizontal scroll bar may run under the strip: a press there scrolls.
    if (PLScrollView* scroll = m_usageView->enclosingScrollView()) {
        // Strip and scroll bar are different widgets, so the point goes through global coordinates
        // before it is tested against the scroll bar's own rect.
        QScrollBar* scroller = scroll->horizontalScrollBar();
        const QPoint global = mapToGlobal(event->position().toPoint());
        if (scroller && scroller->isVisible() && scroller->rect().contains(scroller->mapFromGlobal(global))) {
            event->ignore();
            return;
        }
    }
    // The x is dropped: the grid's method takes a height in the document and nothing else.
    m_usageView->mouseDownInIndikator(documentPointFromWidget(event->position()).y());
    event->accept();
}

void PLUsageIndikatorView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = m_usageView ? m_usageView->detailTypesMenu() : nullptr) {
        // The menu pointer was fetched before this call, so the rebuild must refill that same
        // QMenu and not replace it.
        m_usageView->rebuildDetailTypesMenu();
        menu->popup(event->globalPos());
    }
    // Accepted with or without a menu, so the event does not travel on to the parent widget.
    event->accept();
}

// Drags over the strip are the grid's, at the same y.

void PLUsageIndikatorView::dragEnterEvent(QDragEnterEvent* event)
{
    if (clipViewDragEntered(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLUsageIndikatorView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!clipViewDragMoved(event))
        event->ignore();
}

void PLUsageIndikatorView::dragLeaveEvent(QDragLeaveEvent*)
{
    clipViewDragLeft();
}

void PLUsageIndikatorView::dropEvent(QDropEvent* event)
{
    if (!clipViewPerformDrop(event))
        event->ignore();
}

bool PLUsageIndikatorView::clipViewDragEntered(QDragEnterEvent* event)
{
    // Data of whatever kind may enter; whether it can be dropped is settled at each move.
    return m_usageView && event->mimeData();
}

bool PLUsageIndikatorView::clipViewDragMoved(QDragMoveEvent* event)
{
    if (!m_usageView)
        return false;
    const QPointF point(0, documentPointFromWidget(event->position()).y());
    const Qt::DropAction action = m_usageView->dragMovedTo(point, event->mimeData(), event->possibleActions());
    if (action == Qt::IgnoreAction)
        return false;
    // Followed by accept(), since acceptProposedAction() would put the proposed action back in
    // place of the grid's choice.
    event->setDropAction(action);
    event->accept();
    return true;
}

void PLUsageIndikatorView::clipViewDragLeft()
{
    if (m_usageView)
        m_usageView->dragExited();
}

bool PLUsageIndikatorView::clipViewPerformDrop(QDropEvent* event)
{
    if (!m_usageView)
        return false;
    const QPointF point(0, documentPointFromWidget(event->position()).y());
    // A refusal returns false with the event untouched; dropEvent then ignores it.
    if (!m_usageView->performDropAt(point, event->mimeData(), event->possibleActions()))
        return false;
    event->acceptProposedAction();
    return true;
}
