/*
 * Paints the legend's symbols in layers: background, symbols, borders, then the dimming of an
 * empty page. The print view does the drawing of the symbols, while this widget supplies the area
 * in paper points and adds its own edges. Without a print view or settings just the background is
 * painted.
 */
#include "printing/ui/PLPrintPreviewLegendView.h"

#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/views/PLPrintView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

PLPrintPreviewLegendView::PLPrintPreviewLegendView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLPrintPreviewLegendView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintLegend(painter, QRectF(event->rect()));
}

void PLPrintPreviewLegendView::paintLegend(QPainter& painter, const QRectF& dirty)
{
    painter.fillRect(dirty, backgroundColor);
    PLPrintView* view = m_controller ? m_controller->printView() : nullptr;
    const std::shared_ptr<PLPrintInfo> info = view ? view->config() : nullptr;
    if (!view || !info)
        return;
    if (view->hasLegend()) {
        // A zoom of zero or less counts as 1, which keeps the divisions below valid. At zoom 2 a
        // widget 600 wide passes 300 points.
        const double z = info->uiScaleFactor() > 0 ? info->uiScaleFactor() : 1.0;
        // The print view draws in paper points and applies the zoom itself.
        painter.save();
        view->drawPreviewLegendInRect(painter, QRectF(0, 0, width() / z, height() / z));
        painter.restore();
    }
    if (info->printBorderType() != PLPrintBorderType::None) {
        // Half a unit inwards puts each line in the outermost pixel row or column: for a width of
        // 200 the right edge is drawn at 199.5.
        const QRectF b(rect());
        QPainterPath path;
        if (drawLeftBorder) {
            path.moveTo(b.x() + 0.5, b.y() + 0.5);
            path.lineTo(b.x() + 0.5, b.bottom() - 0.5);
        }
        if (drawRightBorder) {
            path.moveTo(b.right() - 0.5, b.y() + 0.5);
            path.lineTo(b.right() - 0.5, b.bottom() - 0.5);
        }
        if (drawTopBorder) {
            path.moveTo(b.x() + 0.5, b.y() + 0.5);
            path.lineTo(b.right() - 0.5, b.y() + 0.5);
        }
        if (drawBottomBorder) {
            path.moveTo(b.x() + 0.5, b.bottom() - 0.5);
            path.lineTo(b.right() - 0.5, b.bottom() - 0.5);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The background stroke first covers symbol pixels under the edges, so they don't show
        // through a partly transparent border colour.
        painter.strokePath(path, QPen(backgroundColor, 0.25));
        painter.strokePath(path, QPen(borderColor, 0.25));
    }
    // Comes last so that the translucent grey lies over symbols and borders alike.
    if (!info->printEmptyPages() && view->isCurrentPageEmpty())
        painter.fillRect(dirty, QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.3f));
}
