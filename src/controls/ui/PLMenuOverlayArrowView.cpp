/*
 * Paints a scroll arrow strip: a filled background with a smooth triangle on it, whose corners
 * come from the menu layout for the given size and direction.
 */
#include "controls/ui/PLMenuOverlayArrowView.h"

#include "controls/PLMenuLayout.h"

#include <QPainter>
#include <QPolygonF>

PLMenuOverlayArrowView::PLMenuOverlayArrowView(int direction, QWidget* parent)
    : QWidget(parent)
    , m_direction(direction)
{ }

void PLMenuOverlayArrowView::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void PLMenuOverlayArrowView::paintArrow(
    QPainter& painter, const QRectF& bounds, int direction, const QColor& background, const QColor& arrow)
{
    painter.fillRect(bounds, background);
    const std::vector<QPointF> points = PLMenuLayout::arrowTriangle(bounds.size(), direction);
    QPolygonF triangle;
    // The layout is given only a size, so its corners are moved to where the bounds lie: with
    // bounds starting at (0, 20), a corner at (5, 3) is drawn at (5, 23).
    for (const QPointF& point : points)
        triangle << point + bounds.topLeft();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    painter.drawPolygon(triangle);
    painter.restore();
}

void PLMenuOverlayArrowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Background and triangle share this opacity, so the strip fades as a whole.
    painter.setOpacity(m_opacity);
    paintArrow(
        painter, QRectF(rect()), m_direction, palette().color(QPalette::Window), palette().color(QPalette::WindowText));
}
