/*
 * Lets a narrow widget beside the graph act as part of it: painting, presses and drags are handed
 * to the graph view after the widget's y is turned into a document y by adding the scroll origin.
 * The graph view is held weakly and may be null, so each handler tests it first.
 */
#include "views/gantt/ui/PLAuxGraphCornerView.h"

#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>

PLAuxGraphCornerView::PLAuxGraphCornerView(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    // Qt no longer clears the widget before a paint, so paintEvent() has to cover all of it, even
    // without a graph view.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLAuxGraphCornerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_graphView) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // The corner shares the graph view's rows, scrolled with it.
    painter.translate(0, -m_graphView->documentOrigin().y());
    m_graphView->drawCornerViewContent(painter, QRectF(0, m_graphView->documentOrigin().y(), width(), height()));
}

void PLAuxGraphCornerView::mousePressEvent(QMouseEvent* event)
{
    if (!m_graphView || event->button() != Qt::LeftButton)
        return;
    // Only the height picks a row, so x is fixed at 0. A press at y 30 with the document scrolled
    // by 200 looks up y 230.
    const QPointF p(0, event->position().y() + m_graphView->documentOrigin().y());
    if (PLLegendView* legend = m_graphView->legendView()) {
        const uint64_t row = legend->rowUnderPoint(p);
        if (row != PLLegendView::notFound)
            legend->selectRow(row, event->modifiers());
    }
}

void PLAuxGraphCornerView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_graphView || PLGraphView::dropKindOf(event->mimeData()) == PLGraphDropKind::None) {
        event->ignore();
        return;
    }
    event->accept();
}

void PLAuxGraphCornerView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_graphView) {
        event->ignore();
        return;
    }
    const QPointF p(0, event->position().y() + m_graphView->documentOrigin().y());
    const Qt::DropAction action = m_graphView->draggingAt(event->mimeData(), p);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The wanted action is used only if the drag's source permits it, else the proposed one.
    event->setDropAction(event->possibleActions() & action ? action : event->proposedAction());
    event->accept();
}

void PLAuxGraphCornerView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_graphView)
        m_graphView->draggingEnded();
    event->accept();
}

void PLAuxGraphCornerView::dropEvent(QDropEvent* event)
{
    if (!m_graphView) {
        event->ignore();
        return;
    }
    const QPointF p(0, event->position().y() + m_graphView->documentOrigin().y());
    // The last argument is true only when copying is the sole possible action; copy and move
    // together give false.
    if (m_graphView->concludeDropAt(event->mimeData(), p, event->possibleActions() == Qt::CopyAction))
        event->acceptProposedAction();
    else
        event->ignore();
}
