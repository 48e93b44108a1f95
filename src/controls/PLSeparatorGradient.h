#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPointF>
#include <QRectF>

class QPainter;

/// The fading separator: a grey (135/255) that runs from opaque to fully transparent. Tab headers and
/// list cells draw it where a plain line would end abruptly.
class PLSeparatorGradient
{
public:
    PLSeparatorGradient() = default;

    static QColor startColor() { return QColor(135, 135, 135, 255); }
    static QColor endColor() { return QColor(135, 135, 135, 0); }
    QGradientStops stops() const;

    /// Fills `rect` with the gradient along a line at `angle` degrees (0: left to right, 90: bottom to
    /// top, counter-clockwise as on paper with y up; the painter's y-down is taken into account).
    void drawInRect(QPainter& painter, const QRectF& rect, double angle) const;
    /// Fills `rect` radially: the opaque grey at the centre of `rect` moved by `relativeCenterPosition`
    /// (−1 to 1 of half the width and height), fading out toward the farthest corner of `rect`.
    void drawInRect(QPainter& painter, const QRectF& rect, QPointF relativeCenterPosition) const;

    /// The radius the radial drawing fades over: the distance from its centre to the farthest corner.
    static double radialRadius(const QRectF& rect, QPointF relativeCenterPosition);
    static QPointF radialCenter(const QRectF& rect, QPointF relativeCenterPosition);
};
