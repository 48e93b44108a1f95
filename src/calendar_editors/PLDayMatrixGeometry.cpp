/*
 * Divides a matrix area into equal cells and maps between row and column and points. Cell
 * positions repeat at a step of cell size plus spacing, and cellAt inverts that step before
 * checking the result against cellRect.
 */
#include "calendar_editors/PLDayMatrixGeometry.h"

#include <algorithm>
#include <cmath>

PLDayMatrixLayout PLDayMatrixLayout::fitting(int rows, int columns, const QSizeF& size, const QSizeF& spacing)
{
    PLDayMatrixLayout layout;
    layout.rows = std::max(1, rows);
    // At least one row and column keep the divisions below from dividing by zero.
    layout.columns = std::max(1, columns);
    layout.spacing = spacing;
    // There is one gap fewer than there are columns. A width of 169 with 7 columns and spacing -1
    // gives (169 + 6) / 7 = 25, and size() returns 7 * 25 - 6 = 169.
    const double width = (size.width() - (layout.columns - 1) * spacing.width()) / layout.columns;
    const double height = (size.height() - (layout.rows - 1) * spacing.height()) / layout.rows;
    layout.cellSize = QSizeF(std::max(0.0, width), std::max(0.0, height));
    return layout;
}

QSizeF PLDayMatrixLayout::size() const
{
    return { columns * cellSize.width() + (columns - 1) * spacing.width(),
        rows * cellSize.height() + (rows - 1) * spacing.height() };
}

QRectF PLDayMatrixLayout::cellRect(int row, int column) const
{
    return { column * (cellSize.width() + spacing.width()), row * (cellSize.height() + spacing.height()),
        cellSize.width(), cellSize.height() };
}

std::optional<std::pair<int, int>> PLDayMatrixLayout::cellAt(const QPointF& point) const
{
    const QSizeF whole = size();
    if (point.x() < 0 || point.y() < 0 || point.x() >= whole.width() || point.y() >= whole.height())
        return std::nullopt;
    const double stepX = cellSize.width() + spacing.width();
    const double stepY = cellSize.height() + spacing.height();
    // A negative spacing can cancel the cell size, which would leave no usable step to divide by.
    if (stepX <= 0 || stepY <= 0)
        return std::nullopt;
    // With cells of 25 and spacing -1 the step is 24, so x = 24 falls in column 1. At x = 168.5
    // the quotient is 7, which the limit brings back to column 6.
    const int column = std::min(columns - 1, int(std::floor(point.x() / stepX)));
    const int row = std::min(rows - 1, int(std::floor(point.y() / stepY)));
    // A point in a gap between cells hits none.
    if (!cellRect(row, column).contains(point))
        return std::nullopt;
    return std::make_pair(row, column);
}
