/*
 * Covers its area with an opaque, thinly framed background and centres a spinner on it. The
 * spinner's animation follows the widget's own show and hide events, so showing or hiding the
 * overlay is enough to start or stop it.
 */
#include "printing/ui/PLPrintPreviewProgressView.h"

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
#include "printing/ui/PLPrintPreviewPageView.h"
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

PLPrintPreviewProgressView::PLPrintPreviewProgressView(QWidget* parent)
    : QWidget(parent)
    , m_progress(new PLSpinningProgressIndicator(this))
{
    // The size is fixed here; tile() only moves the spinner.
    m_progress->resize(32, 32);
}

void PLPrintPreviewProgressView::tile()
{
    // A width of 200 puts the 32 wide spinner at x 84. In a widget narrower than the spinner the
    // offset turns negative, so both sides are cut equally.
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void PLPrintPreviewProgressView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tile();
}

void PLPrintPreviewProgressView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_progress->startAnimation();
}

void PLPrintPreviewProgressView::hideEvent(QHideEvent* event)
{
    m_progress->stopAnimation();
    QWidget::hideEvent(event);
}

void PLPrintPreviewProgressView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColor);
    // Without antialiasing the hairline frame stays crisp instead of blending into the background.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(borderColor, 0.25));
    // No brush, or the frame would be filled over the background.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()));
}
