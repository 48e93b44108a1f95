#include "printing/ui/PLPrintPreviewLegendContainerView.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/PLDocumentWindowControllerInterface.h"
#include "model/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewPageView.h"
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

PLPrintPreviewLegendContainerView::PLPrintPreviewLegendContainerView(
    PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setMouseTracking(true);
}

void PLPrintPreviewLegendContainerView::mousePressEvent(QMouseEvent* event)
{
    const double divider = m_controller->legendTextWidth();
    if (event->button() == Qt::LeftButton && std::abs(event->position().x() - divider) <= 3) {
        m_dragging = true;
        m_controller->beginWidthDrag(mapTo(m_controller->paperView(), event->position()).x());
        return;
    }
    QWidget::mousePressEvent(event);
}

void PLPrintPreviewLegendContainerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        setCursor(m_controller->moveWidthDrag(mapTo(m_controller->paperView(), event->position()).x()));
        return;
    }
    const bool overDivider = std::abs(event->position().x() - m_controller->legendTextWidth()) <= 3;
    setCursor(overDivider ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void PLPrintPreviewLegendContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        m_controller->endWidthDrag();
        setCursor(Qt::ArrowCursor);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
