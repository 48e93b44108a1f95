/*
 * Maps between swatch indices, palette colours and places in the view, and paints the result.
 * Indices run row by row from the top left, and the palette is built in that same order, so
 * painting, hit testing and focus moves agree on what an index means. The palette and the grid
 * lines are built on first use and then shared.
 */
#include "controls/PLColorMatrixGeometry.h"

#include <QPainter>

#include <cmath>

namespace PLColorMatrixGeometry {

const std::vector<QColor>& palette()
{
    // The order fills the rows: 1 clear colour and 8 greys from white to black, then 12 hues of 9
    // make 117. Hue n fills row n + 1, its saturation rising from 0.2 to 1, then its brightness
    // falling from 0.8 to 0.2.
    static const std::vector<QColor> colors = [] {
        std::vector<QColor> built;
        built.reserve(swatchCount);
        built.push_back(QColor(0, 0, 0, 0));
        for (int grey = 7; grey >= 0; --grey)
            built.push_back(QColor::fromHsvF(0.0f, 0.0f, float(grey) / 7.0f, 1.0f));
        for (int hue = 0; hue < 12; ++hue) {
            const float h = float(hue) / 12.0f;
            for (int tint = 1; tint <= 5; ++tint)
                built.push_back(QColor::fromHsvF(h, float(tint) * 0.2f, 1.0f, 1.0f));
            for (int shade = 4; shade >= 1; --shade)
                built.push_back(QColor::fromHsvF(h, 1.0f, float(shade) * 0.2f, 1.0f));
        }
        return built;
    }();
    return colors;
}

PLColorPtr colorAtIndex(int index)
{
    if (index < 0 || index >= swatchCount)
        return nullptr;
    if (index == 0)
        return PLColor::clearColor();
    return PLColor::colorWithColor(palette()[size_t(index)]);
}

QRectF contentRect()
{
    return { margin, margin, viewWidth - 2 * margin, viewHeight - 2 * margin };
}

QRectF swatchRect(int index)
{
    if (index < 0 || index >= swatchCount)
        return {};
    const int column = index % columns;
    const int row = index / columns;
    return { margin + swatchSize * column, margin + swatchSize * row, swatchSize, swatchSize };
}

int indexAtPoint(const QPointF& point)
{
    // The right and bottom edges are excluded, since a point on them would give column 9 or row
    // 13. Point (50, 40) gives column 3 and row 2, so index 21.
    const QRectF content = contentRect();
    if (point.x() < content.left() || point.y() < content.top() || point.x() >= content.right()
        || point.y() >= content.bottom())
        return -1;
    const int column = int(std::floor((point.x() - margin) / swatchSize));
    const int row = int(std::floor((point.y() - margin) / swatchSize));
    return row * columns + column;
}

const std::vector<QLineF>& gridLines()
{
    static const std::vector<QLineF> lines = [] {
        std::vector<QLineF> built;
        const QRectF content = contentRect();
        // The loop includes the last value, for the line that closes the right edge; the rows
        // below do the same.
        for (int column = 0; column <= columns; ++column) {
            const double x = margin + swatchSize * column;
            built.emplace_back(x, content.top(), x, content.bottom());
        }
        for (int row = 0; row <= rows; ++row) {
            const double y = margin + swatchSize * row;
            built.emplace_back(content.left(), y, content.right(), y);
        }
        return built;
    }();
    return lines;
}

int moveFocus(int focused, Key key)
{
    const int last = swatchCount - 1;
    // Left comes before the check for a missing focus because it is the one key that works without
    // one.
    if (key == Key::Left)
        return focused <= 0 ? last : focused - 1;
    if (focused < 0)
        return notHandled;
    const int column = focused % columns;
    const int row = focused / columns;
    switch (key) {
    case Key::Up:
        return row > 0 ? focused - columns : notHandled;
    case Key::Down:
        return row < rows - 1 ? focused + columns : notHandled;
    case Key::Right:
        // At the end of a row the focus wraps to the start of the next: 8 goes to 9, and 116 to 0.
        if (column < columns - 1)
            return focused + 1;
        return row < rows - 1 ? (row + 1) * columns : 0;
    case Key::Left:
        break;
    }
    return notHandled;
}

void paint(QPainter& painter, int focusedIndex, const Look& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(contentRect(), look.background);
    const std::vector<QColor>& colors = palette();
    for (int index = 0; index < swatchCount; ++index) {
        const QRectF swatch = swatchRect(index);
        if (colors[size_t(index)].alpha() == 0) {
            // No colour: white, crossed from the top-left to the bottom-right corner in red.
            painter.fillRect(swatch, Qt::white);
            // The clip keeps the diagonal's ends out of the neighbouring swatches; the inner save
            // and restore limit it to this swatch.
            painter.save();
            painter.setClipRect(swatch);
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(swatch.topLeft(), swatch.bottomRight());
            painter.restore();
        } else {
            painter.fillRect(swatch, colors[size_t(index)]);
        }
    }
    // The grid follows the swatches, which would otherwise cover it, and the focus ring comes last
    // to lie on top of both.
    painter.setPen(QPen(look.grid, 1));
    for (const QLineF& line : gridLines())
        painter.drawLine(line.translated(0.5, 0.5));
    if (focusedIndex >= 0 && focusedIndex < swatchCount) {
        painter.setPen(QPen(look.focus, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatchRect(focusedIndex));
    }
    painter.restore();
}

} // namespace PLColorMatrixGeometry
