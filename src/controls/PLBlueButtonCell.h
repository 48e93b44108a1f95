#pragma once

#include <QColor>
#include <QGradientStops>
#include <QRectF>

class QPainter;

/// The blue look of the default button of the main window: a rounded body with a vertical blue gradient
/// and a darker outline. Painting only; the button decides when it counts as highlighted.
class PLBlueButtonCell
{
public:
    static QColor strokeColor() { return QColor(36, 15, 213); }
    /// Bottom (77, 116, 252) to top (42, 60, 222), as the gradient is drawn at 90 degrees.
    static QGradientStops gradientStops();
    /// The body: the frame 1 point lower and 3 points shorter.
    static QRectF bezelRect(const QRectF& frame);
    /// Fills and strokes the body. A disabled button is drawn dimmed.
    static void drawBezel(QPainter& painter, const QRectF& frame, bool enabled);
};
