/*
 * Renders the current page into an image and shows that image on each paint. printInfoDidChange()
 * does the drawing: page content first, then the marking of an empty page, then the border, so
 * that later steps lie on top. It must be called again after anything that alters the picture,
 * since paintEvent() does not look at the print view. The controller is told once the image is
 * complete.
 */
#include "printing/ui/PLPrintPreviewContentView.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
#include "printing/ui/PLPrintPreviewLegendView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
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

PLPrintPreviewContentView::PLPrintPreviewContentView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    // Qt does not erase the background of an opaque widget, so paintEvent() has to cover the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLPrintPreviewContentView::printInfoDidChange()
{
    const double ratio = devicePixelRatioF();
    // Rounded up so that the image covers a fractional last pixel: a width of 101 at ratio 1.5
    // needs 151.5 pixels and gets 152.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (pixels.isEmpty()) {
        m_cache = QImage();
    } else {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter works in widget coordinates, and the bounds below need
        // no scaling.
        m_cache.setDevicePixelRatio(ratio);
        QPainter painter(&m_cache);
        const QRectF bounds(0, 0, width(), height());
        painter.fillRect(bounds, backgroundColor);
        if (printView && printView->config()) {
            const PLPrintInfo& settings = *printView->config();
            printView->drawPreviewContentInRect(painter, bounds);
            // An empty page that will not be printed is still shown, but dimmed and marked with a
            // picture.
            if (!settings.printEmptyPages() && printView->isCurrentPageEmpty()) {
                painter.fillRect(bounds, PLPrintPreviewPicture::emptyDim());
                // The picture is centred on the paper.
                QWidget* paper = m_controller->paperView();
                const QRectF square = PLPrintPreviewPicture::centredSquare(QRectF(paper->rect()));
                // The square is in the paper's coordinates and is moved into this view's: with the
                // view at (40, 60) on the paper, a corner at (200, 300) is drawn at (160, 240).
                PLPrintPreviewPicture::draw(painter, QStringLiteral("PLPrintPreviewEmpty"),
                    square.translated(-QPointF(mapTo(paper, QPoint(0, 0)))));
            }
            if (settings.printBorderType() != PLPrintBorderType::None) {
                painter.setRenderHint(QPainter::Antialiasing, false);
                QPainterPath lines;
                // Half a point inwards, so that the lines stay inside the image.
                const QRectF r = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
                lines.moveTo(r.topLeft());
                lines.lineTo(r.topRight());
                lines.moveTo(r.topLeft());
                lines.lineTo(r.bottomLeft());
                lines.moveTo(r.topRight());
                lines.lineTo(r.bottomRight());
                lines.moveTo(r.bottomLeft());
                lines.lineTo(r.bottomRight());
                // The background colour goes under the border colour, so that the page content
                // beneath does not mix into the line.
                painter.strokePath(lines, QPen(backgroundColor, 0.5));
                painter.strokePath(lines, QPen(borderColor, 0.5));
            }
        }
    }
    ++m_renderCount;
    update();
    // Called after the cache is replaced, and also when the view has no area or no print view, so
    // the controller hears of each call.
    m_controller->contentViewDidFinishRendering();
}

void PLPrintPreviewContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Before the first rendering, or with an empty size, there is no image and plain background is
    // shown.
    if (m_cache.isNull())
        painter.fillRect(rect(), backgroundColor);
    else
        painter.drawImage(QPointF(0, 0), m_cache);
}
