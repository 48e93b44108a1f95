/*
 * Paints the paper sheet beneath the page's child views. In the error state, which the controller
 * sets in tile() while it hides the page view, the sheet shows a picture with the message below it
 * and nothing else. Otherwise it is plain background, dimmed when the current page is empty and
 * empty pages are not printed.
 */
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"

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
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewPageView.h"
#include "printing/ui/PLPrintPreviewPicture.h"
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

PLPrintPreviewPageBackgroundView::PLPrintPreviewPageBackgroundView(
    PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLPrintPreviewPageBackgroundView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    if (showError) {
        // The picture is centred in the part of the sheet that is on screen, so it stays in view
        // when the sheet is larger than the window.
        const QRectF visible = visibleRegion().boundingRect();
        const QRectF square = PLPrintPreviewPicture::centredSquare(visible);
        PLPrintPreviewPicture::draw(painter, QStringLiteral("PLPrintPreviewError"), square);
        if (!errorMsg.isEmpty()) {
            QFont font = this->font();
            font.setBold(false);
            font.setItalic(false);
            font.setPointSizeF(30);
            painter.setFont(font);
            // Alpha 26 of 255 is about 10 percent black, a faint grey on white paper.
            painter.setPen(QColor(0, 0, 0, 26));
            // The message gets what is left under the picture: with the square ending at 450 and
            // the visible part at 600, it has 150 of height.
            const QRectF area(visible.x(), square.bottom(), visible.width(), visible.bottom() - square.bottom());
            painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, errorMsg);
        }
        return;
    }
    // The controller must be set by now, but its print view may be null, which leaves the sheet
    // undimmed.
    const PLPrintView* view = m_controller->printView();
    if (view && view->config() && !view->config()->printEmptyPages() && view->isCurrentPageEmpty())
        painter.fillRect(event->rect(), PLPrintPreviewPicture::emptyDim());
}
