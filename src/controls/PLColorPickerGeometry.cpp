/*
 * Lays out the picker button and draws its swatches. The rectangles are derived from the button's
 * frame alone, and menuImageWithColor renders through drawSwatch, so a menu entry follows the same
 * rules for mixed, missing and translucent colours as any other swatch.
 */
#include "controls/PLColorPickerGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace PLColorPickerGeometry {

QRectF titleRectForBounds(const QRectF& frame)
{
    return { frame.x(), frame.y(), frame.width() - 20, frame.height() };
}

QRectF buttonRectForBounds(const QRectF& frame)
{
    return { frame.x() + frame.width() - 21, frame.y(), 21, frame.height() };
}

QRectF imageRectForBounds(const QRectF& frame, bool inTable)
{
    // In a frame 60 wide the swatch runs from 8 to 34, 5 points short of the arrow part at 39.
    // Rounding down keeps the vertical offset whole: height 21 gives 5.
    return { frame.x() + 8, frame.y() + std::floor((frame.height() - 8) / 2) - 1,
        frame.width() - 34 + (inTable ? 10 : 0), 8 };
}

QGradientStops multipleValuesGradientStops()
{
    return { { 0.0, QColor(252, 28, 7) }, { 0.5, QColor(194, 250, 13) }, { 1.0, QColor(37, 251, 155) } };
}

void drawSwatch(QPainter& painter, const QRectF& rect, const PLColorPtr& color, bool isMultiple)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF frame = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Mixed values are tested first, so the colour may be null or arbitrary in that case.
    if (isMultiple) {
        QLinearGradient gradient(rect.topLeft(), rect.topRight());
        gradient.setStops(multipleValuesGradientStops());
        painter.fillRect(rect, gradient);
    } else if (color == nullptr || color->alphaComponent() <= 0) {
        painter.fillRect(rect, Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(frame);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawLine(frame.topLeft(), frame.bottomRight());
        painter.restore();
        // This branch has already drawn its frame beneath the diagonal, so it restores the painter
        // itself and skips the common ending.
        return;
    } else {
        painter.fillRect(rect, Qt::white);
        // A black triangle over the upper-left half of a square at the left end shows through a translucent
        // colour. Over the whole length of a wide swatch it would read as a black wedge, not as the colour.
        const double side = std::min(rect.width(), rect.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(
            QPolygonF { rect.topLeft(), rect.topLeft() + QPointF(side, 0), rect.topLeft() + QPointF(0, side) });
        painter.fillRect(rect, color->color());
    }
    painter.setPen(QPen(Qt::black, 1));
    // Without this the black brush of the triangle would fill the frame and hide the colour.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.restore();
}

QImage menuImageWithColor(const PLColorPtr& color, bool isMultiple)
{
    QImage image(28, 8, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawSwatch(painter, QRectF(0, 0, 28, 8), color, isMultiple);
    return image;
}

} // namespace PLColorPickerGeometry
