#include "printing/ui/PLPrintPreviewLegendView.h"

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
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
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

PLPrintPreviewLegendView::PLPrintPreviewLegendView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{ }

void PLPrintPreviewLegendView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    if (PLPrintView* view = m_controller->printView())
        view->drawPreviewLegendInRect(painter, QRectF(rect()));
}
