/*
 * Fills the printable area's background and turns mouse events near the inner edges of the header,
 * legend strip and footer into height drags. A press is matched against the frames of the
 * controller's last tile, and the matching part is kept in m_dragged. From then on moves go to the
 * controller in paper coordinates until a release clears it. The controller does the sizing and
 * answers with the cursor to show.
 */
#include "printing/ui/PLPrintPreviewPageView.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
#include "printing/ui/PLPrintPreviewLegendView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewProgressView.h"
#include "printing/views/PLPrintView.h"
#include "styles/PLColor.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include <cfloat>
#include <cmath>
#include <utility>

PLPrintPreviewPageView::PLPrintPreviewPageView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setMouseTracking(true);
    // Qt does not erase the background first, so paintEvent() has to cover the exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLPrintPreviewPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColor);
}

QWidget* PLPrintPreviewPageView::viewToResizeAt(const QPointF& point) const
{
    const PLPrintPreviewTile& tile = m_controller->lastTile();
    // A strip is 3 pixels high and starts 1 pixel above the edge: a header ending at 40 answers to
    // y from 39 to 42. A hidden part has no strip.
    const auto strip = [&](QWidget* view, double y) {
        return view && !view->isHidden() && QRectF(0, y, width(), 3).contains(point);
    };
    if (strip(m_controller->headerView(), tile.header.bottom() - 1))
        return m_controller->headerView();
    if (strip(m_controller->legendContainerView(), tile.legendContainer.top() - 1))
        return m_controller->legendContainerView();
    if (strip(m_controller->footerView(), tile.footer.top() - 1))
        return m_controller->footerView();
    return nullptr;
}

void PLPrintPreviewPageView::mousePressEvent(QMouseEvent* event)
{
    QWidget* view = event->button() == Qt::LeftButton ? viewToResizeAt(event->position()) : nullptr;
    if (!view) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragged = view;
    // The drag is measured as a difference from this y, so press and moves must use the same
    // coordinates.
    m_controller->beginHeightDrag(view, mapTo(m_controller->paperView(), event->position()).y());
}

void PLPrintPreviewPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged) {
        setCursor(m_controller->moveHeightDrag(mapTo(m_controller->paperView(), event->position()).y()));
        return;
    }
    setCursor(viewToResizeAt(event->position()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void PLPrintPreviewPageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragged) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragged = nullptr;
    m_controller->endHeightDrag();
    setCursor(Qt::ArrowCursor);
}

void PLPrintPreviewPageView::leaveEvent(QEvent* event)
{
    // During a drag the cursor shows whether a limit is reached, so leaving the page must not
    // reset it.
    if (!m_dragged)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}
