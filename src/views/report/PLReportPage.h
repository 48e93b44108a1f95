#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

/// The page of the report view: an A4 sheet (595 × 842 points) at the view's scale, each side rounded down.
QSizeF reportScaledContentSize(double scaleFactor);
/// The report page's background for a rectangle: white, with the dashed dark-grey edge of the page (1 point,
/// 2 on and 2 off, not smoothed) at x = the page width, from the rectangle's top to its bottom.
void drawReportPageBackground(QPainter& painter, const QRectF& rect, const QSizeF& scaledContentSize);
