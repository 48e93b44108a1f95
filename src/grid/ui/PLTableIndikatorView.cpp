/*
 * Forwards painting and mouse input on the row strip to the grid, with positions turned into
 * document points. A left press, the drags after it and the release go to the grid in that order,
 * and moves with no button held are reported as hovering. Input the strip does not handle, or that
 * arrives while there is no grid, goes to the base class.
 */
#include "grid/ui/PLTableIndikatorView.h"

#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

PLTableIndikatorView::PLTableIndikatorView(PLGridView* tableView, QWidget* parent)
    : PLContentClientView(tableView ? tableView->document() : nullptr, parent)
    , m_tableView(tableView)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking Qt sends moves only while a button is held, and mouseMovedInIndikator would
    // not be reached.
    setMouseTracking(true);
}

PLTableIndikatorView::~PLTableIndikatorView()
{
    m_tableView = nullptr;
}

void PLTableIndikatorView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawIndikatorInRect(painter, rect, context);
}

void PLTableIndikatorView::drawClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawIndikatorClipViewBackgroundInRect(painter, rect, context);
}

// Claims a press in the clip view beside the strip, with or without a grid, where the column
// header declines it.
bool PLTableIndikatorView::mouseDownInClipView(PLClipView* clipView, QMouseEvent* event)
{
    if (m_tableView)
        m_tableView->mouseDownInClipView(clipView, event);
    return true;
}

void PLTableIndikatorView::mousePressEvent(QMouseEvent* event)
{
    if (!m_tableView || event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    m_tableView->mouseDownInIndikator(
        documentPointFromWidget(event->position()), 1, PLKeys::modifiersFromQt(event->modifiers()));
}

// Qt sends this in place of the second press, so the grid sees a double click as a press with
// count 1, a release, then a press with count 2.
void PLTableIndikatorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_tableView || event->button() != Qt::LeftButton) {
        PLContentClientView::mouseDoubleClickEvent(event);
        return;
    }
    m_tableView->mouseDownInIndikator(
        documentPointFromWidget(event->position()), 2, PLKeys::modifiersFromQt(event->modifiers()));
}

void PLTableIndikatorView::mouseMoveEvent(QMouseEvent* event)
{
    // A held left button means a drag even if others are down too. Hovering needs all buttons up,
    // so a move with only the right button held goes to the base class.
    if (m_tableView && event->buttons().testFlag(Qt::LeftButton))
        m_tableView->mouseDraggedInIndikator(documentPointFromWidget(event->position()));
    else if (m_tableView && event->buttons() == Qt::NoButton)
        m_tableView->mouseMovedInIndikator(documentPointFromWidget(event->position()));
    else
        PLContentClientView::mouseMoveEvent(event);
}

void PLTableIndikatorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tableView && event->button() == Qt::LeftButton)
        m_tableView->mouseUpInIndikator();
    else
        PLContentClientView::mouseReleaseEvent(event);
}

void PLTableIndikatorView::leaveEvent(QEvent* event)
{
    if (m_tableView)
        m_tableView->mouseExitedFromIndikator();
    PLContentClientView::leaveEvent(event);
}

void PLTableIndikatorView::contextMenuEvent(QContextMenuEvent* event)
{
    // Null without a grid and for a grid that is no PLTableView.
    auto* table = dynamic_cast<PLTableView*>(m_tableView);
    if (!table) {
        PLContentClientView::contextMenuEvent(event);
        return;
    }
    if (QMenu* menu = table->menuForEventInIndikator(documentPointFromWidget(QPointF(event->pos()))))
        table->popUpTableMenu(menu, event->globalPos());
    // A point without a menu still uses the event up, which keeps the parent widget from answering
    // it.
    event->accept();
}
