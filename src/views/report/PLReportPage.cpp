#include "views/report/PLReportPage.h"

#include <QPainter>
#include <QPen>

#include <cmath>

QSizeF reportScaledContentSize(double scaleFactor)
{
    return { std::floor(595 * scaleFactor), std::floor(842 * scaleFactor) };
}

void drawReportPageBackground(QPainter& painter, const QRectF& rect, const QSizeF& scaledContentSize)
{
    painter.fillRect(rect, Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::darkGray, 1);
    pen.setDashPattern({ 2, 2 });
    pen.setDashOffset(0);
    painter.setPen(pen);
    const double x = scaledContentSize.width();
    painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    painter.restore();
}
