#pragma once

#include "styles/PLColor.h"

#include <QGradientStops>
#include <QImage>
#include <QRectF>

class QPainter;

/// The colour picker button's parts and swatches: the left part links the button to the colour panel,
/// the arrow part (the right 21 points) opens its menu, and the swatch shows the colour (a black triangle
/// under a translucent colour, a diagonal for no colour, a three-colour gradient for mixed values).
namespace PLColorPickerGeometry {

/// The menu's fixed entries.
constexpr int defaultIndex = 0;
constexpr int currentIndex = 2;
constexpr int matrixIndex = 4;
constexpr int otherIndex = 6;
constexpr int otherTag = -1;

QRectF titleRectForBounds(const QRectF& frame);
QRectF buttonRectForBounds(const QRectF& frame);
/// The swatch; 10 points wider in a table row.
QRectF imageRectForBounds(const QRectF& frame, bool inTable);
/// Mixed values: (252, 28, 7), (194, 250, 13), (37, 251, 155), left to right.
QGradientStops multipleValuesGradientStops();
/// Draws a swatch (without antialiasing but for the no-colour diagonal).
void drawSwatch(QPainter& painter, const QRectF& rect, const PLColorPtr& color, bool isMultiple);
/// The 28 x 8 image of a menu entry.
QImage menuImageWithColor(const PLColorPtr& color, bool isMultiple);

} // namespace PLColorPickerGeometry
