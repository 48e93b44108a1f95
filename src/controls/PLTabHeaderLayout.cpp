/*
 * Computes where the tabs of a header stand and paints what belongs around them. The functions
 * hold no state: the caller measures titles, turns them into widths, tiles the row and passes the
 * selected tab's frame on for drawing. The mark is painted before the separator, so the separator
 * ends up on top where they meet.
 */
#include "controls/PLTabHeaderLayout.h"

#include "controls/PLSeparatorGradient.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace PLTabHeaderLayout {

double buttonWidth(double boldTitleWidth)
{
    return std::max(40.0, boldTitleWidth + 20.0);
}

QList<double> tile(
    const QList<double>& widths, const QList<bool>& visible, double boundsWidth, const QList<double>& previous)
{
    QList<double> xs(widths.size(), 0.0);
    double sum = 0.0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // A `previous` list shorter than `widths` is allowed; missing entries count as 0.
        xs[i] = previous.value(i, 0.0);
        if (visible.value(i, true))
            sum += widths[i];
    }
    // Widths 60, 40, 50 with the second hidden in 201 points: the sum is 110, so the row starts at
    // floor(45.5) = 45 and the third tab stands at 105. A row wider than the bounds starts at a
    // negative x.
    double x = std::floor((boundsWidth - sum) / 2.0);
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (!visible.value(i, true))
            continue;
        xs[i] = x;
        x += widths[i];
    }
    return xs;
}

QRectF selectionMarkRect(const QRectF& buttonFrame)
{
    return buttonFrame.adjusted(5.0, 5.0, -5.0, -5.0);
}

void drawDecorations(QPainter& painter, const QRectF& bounds, std::optional<QRectF> selectedFrame,
    const QColor& markColor, const PLSeparatorGradient* gradient, const QColor& lineColor)
{
    painter.save();
    if (selectedFrame) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath mark;
        mark.addRoundedRect(selectionMarkRect(*selectedFrame), kSelectionMarkRadius, kSelectionMarkRadius);
        painter.fillPath(mark, markColor);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF strip(bounds.x(), bounds.y() + bounds.height() - 1.0, bounds.width(), 1.0);
    if (gradient) {
        gradient->drawInRect(painter, strip, QPointF(0.0, 0.0));
    } else {
        painter.setPen(QPen(lineColor, 1.0));
        // Half a point up is the middle of the bottom strip: for a height of 30 the strip covers
        // 29 to 30 and the line runs at 29.5.
        const double y = bounds.y() + bounds.height() - 0.5;
        painter.drawLine(QPointF(bounds.x(), y), QPointF(bounds.x() + bounds.width(), y));
    }
    painter.restore();
}

} // namespace PLTabHeaderLayout
