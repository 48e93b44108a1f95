#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

/// Where the cells of a day matrix lie: rows by columns of cells of one size, with a spacing between them
/// that may be negative (the month grid's -1 by -1 lets neighbouring frames make one line).
struct PLDayMatrixLayout
{
    int rows = 1;
    int columns = 7;
    QSizeF cellSize { 24, 24 };
    QSizeF spacing { 0, 0 };

    /// The layout whose cells fill `size`.
    static PLDayMatrixLayout fitting(int rows, int columns, const QSizeF& size, const QSizeF& spacing);

    /// The whole matrix.
    QSizeF size() const;
    QRectF cellRect(int row, int column) const;
    /// The cell under a point (on an overlapping line the later cell), none outside the matrix.
    std::optional<std::pair<int, int>> cellAt(const QPointF& point) const;
};
