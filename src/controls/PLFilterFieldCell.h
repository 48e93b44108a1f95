#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

/// The geometry and body of the filter field: a magnifier at the left end, a clear button at the right
/// end shown only while there is text, and the text between them.
class PLFilterFieldCell
{
public:
    static constexpr double naturalHeight = 22.0;
    /// The clear button takes this much from the text while it shows.
    static constexpr double clearButtonAllowance = 15.0;

    static QRectF buttonRectForFrame(const QRectF& frame);
    static QRectF clearButtonRectForFrame(const QRectF& frame);
    static QRectF textRectForFrame(const QRectF& frame, bool clearButtonVisible);
    static QColor strokeColor() { return QColor(166, 165, 166); }
    /// The rounded body (radius 4): filled with `fill` (transparent while not editing) and stroked.
    static void drawBody(QPainter& painter, const QRectF& frame, const QColor& fill);
};
