/*
 * Draws the button body in one call: drawBezel derives the body from the frame, fills it with the
 * gradient and outlines it, then hands the painter back in its former state.
 */
#include "controls/PLBlueButtonCell.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QGradientStops PLBlueButtonCell::gradientStops()
{
    return { { 0.0, QColor(77, 116, 252) }, { 1.0, QColor(42, 60, 222) } };
}

QRectF PLBlueButtonCell::bezelRect(const QRectF& frame)
{
    return { frame.x(), frame.y() + 1, frame.width(), frame.height() - 3 };
}

void PLBlueButtonCell::drawBezel(QPainter& painter, const QRectF& frame, bool enabled)
{
    const QRectF body = bezelRect(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        painter.setOpacity(painter.opacity() * 0.5);
    // The half-point inset keeps the 1-point outline, which straddles its path, inside the body.
    QPainterPath path;
    path.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // 90 degrees runs from the bottom up; the painter's y runs down.
    QLinearGradient gradient(body.bottomLeft(), body.topLeft());
    gradient.setStops(gradientStops());
    painter.fillPath(path, gradient);
    painter.setPen(QPen(strokeColor(), 1));
    painter.drawPath(path);
    painter.restore();
}
