/*
 * Splits a filter field's frame into button and text areas by fixed offsets and paints the rounded
 * body behind them.
 */
#include "controls/PLFilterFieldCell.h"

#include <QPainter>
#include <QPainterPath>

QRectF PLFilterFieldCell::buttonRectForFrame(const QRectF& frame)
{
    return { 0, frame.y() + 1, frame.height() - 2, frame.height() - 2 };
}

QRectF PLFilterFieldCell::clearButtonRectForFrame(const QRectF& frame)
{
    return { frame.x() + frame.width() - 15, frame.y() + 6, 11, 11 };
}

QRectF PLFilterFieldCell::textRectForFrame(const QRectF& frame, bool clearButtonVisible)
{
    // A frame 200 wide and 22 high gives an inset of 16 and a text width of 184, or 169 while the
    // clear button shows.
    const double inset = frame.height() - 6;
    const double width = frame.width() - inset - (clearButtonVisible ? clearButtonAllowance : 0.0);
    return { frame.x() + inset, frame.y() + 1, width, frame.height() - 2 };
}

void PLFilterFieldCell::drawBody(QPainter& painter, const QRectF& frame, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // Half a point inward keeps the whole one-point stroke inside the frame.
    body.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(body, fill);
    painter.setPen(QPen(strokeColor(), 1));
    painter.drawPath(body);
    painter.restore();
}
