/*
 * Paints a rectangle with a grey that fades out, either along a line or outwards from a point.
 * Both drawInRect overloads take their colours from stops and differ only in geometry; the type of
 * the last argument, a number or a point, picks between them. The radial one gets its centre and
 * radius from the two static helpers, which share the same clamping.
 */
#include "controls/PLSeparatorGradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

// Both ends have the same grey, so only the alpha changes along the way and no other tint appears.
QGradientStops PLSeparatorGradient::stops() const
{
    return { { 0.0, startColor() }, { 1.0, endColor() } };
}

void PLSeparatorGradient::drawInRect(QPainter& painter, const QRectF& rect, double angle) const
{
    if (rect.isEmpty())
        return;
    // The line through the centre at the angle, long enough that both corners on it are reached.
    const double radians = angle * std::numbers::pi / 180.0;
    const double dx = std::cos(radians);
    const double dy = -std::sin(radians); // y grows downward on the painter
    // Half the rect's extent along the direction: for 100 by 20 it is 50 at 0 degrees, 10 at 90
    // and about 42.4 at 45.
    const double half = (std::abs(dx) * rect.width() + std::abs(dy) * rect.height()) / 2.0;
    const QPointF centre = rect.center();
    QLinearGradient gradient(centre - QPointF(dx, dy) * half, centre + QPointF(dx, dy) * half);
    gradient.setStops(stops());
    painter.fillRect(rect, gradient);
}

// (0, 0) is the middle and (1, 1) the top right corner; values beyond 1 are clamped, so the centre
// cannot leave the rect.
QPointF PLSeparatorGradient::radialCenter(const QRectF& rect, QPointF relativeCenterPosition)
{
    const double x = std::clamp(relativeCenterPosition.x(), -1.0, 1.0);
    const double y = std::clamp(relativeCenterPosition.y(), -1.0, 1.0);
    // Relative positions count upward, the painter's y downward.
    return rect.center() + QPointF(x * rect.width() / 2.0, -y * rect.height() / 2.0);
}

// For 100 by 20 the radius is about 51 from the middle and about 102 from a corner.
double PLSeparatorGradient::radialRadius(const QRectF& rect, QPointF relativeCenterPosition)
{
    const QPointF centre = radialCenter(rect, relativeCenterPosition);
    double radius = 0;
    for (const QPointF corner : { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() })
        radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    return radius;
}

void PLSeparatorGradient::drawInRect(QPainter& painter, const QRectF& rect, QPointF relativeCenterPosition) const
{
    if (rect.isEmpty())
        return;
    const QPointF centre = radialCenter(rect, relativeCenterPosition);
    QRadialGradient gradient(centre, radialRadius(rect, relativeCenterPosition));
    gradient.setStops(stops());
    painter.fillRect(rect, gradient);
}
