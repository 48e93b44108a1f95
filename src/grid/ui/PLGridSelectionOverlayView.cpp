/*
 * Strokes up to two border lines on an otherwise transparent widget; painting goes through
 * drawInBounds, so the same lines can be drawn into another painter.
 */
#include "grid/ui/PLGridSelectionOverlayView.h"

#include <QPainter>
#include <QPainterPath>

PLGridSelectionOverlayView::PLGridSelectionOverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void PLGridSelectionOverlayView::drawInBounds(QPainter& painter, const QRectF& bounds) const
{
    QPainterPath borders;
    if (m_drawTopBorder) {
        borders.moveTo(0, bounds.y() - 0.5);
        borders.lineTo(bounds.x() + bounds.width(), bounds.y() - 0.5);
    }
    if (m_drawLeftBorder) {
        borders.moveTo(0, bounds.y());
        borders.lineTo(0, bounds.y() + bounds.height());
    }
    // With both flags off the path holds no line, and the painter is not touched.
    if (!borders.isEmpty())
        painter.strokePath(borders, QPen(m_strokeColor, 2));
}

void PLGridSelectionOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawInBounds(painter, QRectF(rect()));
}
