#include "printing/ui/PLPrintPreviewHeaderFooterView.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/PLDocumentWindowControllerInterface.h"
#include "model/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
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

PLPrintPreviewHeaderFooterView::PLPrintPreviewHeaderFooterView(
    PLPrintPreviewPageController* controller, int viewType, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_viewType(viewType)
{ }

void PLPrintPreviewHeaderFooterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    PLPrintView* view = m_controller->printView();
    if (!view || !view->config())
        return;
    const double s = view->config()->uiScaleFactor();
    const QRectF area = m_viewType == 0 ? view->headerRect() : view->footerRect();
    painter.save();
    painter.scale(s, s);
    painter.translate(-area.topLeft());
    if (m_viewType == 0)
        view->drawPageHeaderInRect(painter, area, view->curPageHorizontal(), view->curPageVertical());
    else
        view->drawPageFooterInRect(painter, area, view->curPageHorizontal(), view->curPageVertical());
    painter.restore();
}
