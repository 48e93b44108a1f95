/*
 * Draws a one-pixel divider in the shared separator colour, without antialiasing, along the line
 * that PLDecorationGeometry derives from the widget's current rectangle, over a translucent
 * background.
 */
#include "controls/ui/PLGradientHorizontalLine.h"

#include "controls/PLDecorationGeometry.h"
#include "document/PLProcessValues.h"

#include <QPainter>

PLGradientHorizontalLine::PLGradientHorizontalLine(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PLGradientHorizontalLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(processValues()->separatorLineColor, 1));
    painter.drawLine(PLDecorationGeometry::gradientHorizontalLine(QRectF(rect())));
}
