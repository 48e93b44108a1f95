#pragma once

#include "styles/PLColor.h"

#include <QColor>
#include <QLineF>
#include <QRectF>

#include <vector>

class QPainter;

/// The colour matrix of the colour and shadow pickers: 117 swatches in 13 rows of 9 (row 0: no colour and
/// eight greys; rows 1–12: per twelfth of the hue circle five tints and four shades), 15 points each,
/// inside a 5-point margin of a fixed 145 x 205 view.
namespace PLColorMatrixGeometry {

constexpr int columns = 9;
constexpr int rows = 13;
constexpr int swatchCount = columns * rows;
constexpr double swatchSize = 15.0;
constexpr double margin = 5.0;
constexpr double viewWidth = 145.0;
constexpr double viewHeight = 205.0;

/// The palette, built once: index 0 is the clear colour (no colour).
const std::vector<QColor>& palette();
/// The palette colour as the program's colour; the clear colour for index 0; none outside the palette.
PLColorPtr colorAtIndex(int index);

QRectF contentRect();
QRectF swatchRect(int index);
/// The swatch under a point of the view; −1 outside the content.
int indexAtPoint(const QPointF& point);
/// The grid: 10 vertical and 14 horizontal lines.
const std::vector<QLineF>& gridLines();

enum class Key { Up, Down, Left, Right };
/// Where an arrow key moves the focus from `focused` (−1: none). Left from 0 or from none goes to the last
/// swatch, right from the last to 0; up on row 0 and down on row 12 are not handled (−2), nor are up,
/// down and right without a focus.
constexpr int notHandled = -2;
int moveFocus(int focused, Key key);

/// The look: the content's background, the grid lines and the focus ring.
struct Look
{
    QColor background = Qt::white;
    QColor grid = QColor(204, 204, 204);
    QColor focus = QColor(0, 99, 225);
};
/// Paints the matrix at the origin of the painter, with the focus ring on `focusedIndex` (−1: none).
void paint(QPainter& painter, int focusedIndex, const Look& look);

} // namespace PLColorMatrixGeometry
