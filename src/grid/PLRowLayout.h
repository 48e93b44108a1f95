#pragma once

#include "grid/PLRowInfo.h"

#include <cstdint>
#include <vector>

/// Rows stacked from y = 0 downwards, each taking its scaled height plus the horizontal grid line below
/// it. The origins are prefix sums kept in the rows themselves (`rowOriginY`); a y is turned into a row by
/// binary search, so no table per pixel exists whatever the rows' heights.
class PLRowLayout
{
public:
    struct Extent
    {
        /// Total height of the rows with their lines.
        uint64_t height = 0;
        /// The smallest and the greatest unscaled `rowHeight`; the default height when there are no rows.
        uint64_t smallestRowHeight = 0;
        uint64_t greatestRowHeight = 0;
    };

    /// Sets every row's origin.
    static Extent layoutRows(std::vector<PLRowInfo>& rows, uint64_t lineWidth, uint64_t defaultRowHeight);
    /// Moves the origins of the rows after `row` once its scaled height changed; answers the new total height.
    static uint64_t relayoutAfterRow(std::vector<PLRowInfo>& rows, uint64_t row, uint64_t lineWidth);
    /// The row covering y, the grid line below it included; `PLNotFound` above the first row or at or
    /// below `height`.
    static uint64_t rowAtY(const std::vector<PLRowInfo>& rows, double y, uint64_t height);
    /// The first row whose band reaches below y (the first row to draw for a rectangle starting at y); the
    /// row count when y lies below every row.
    static uint64_t firstRowReachingY(const std::vector<PLRowInfo>& rows, double y, uint64_t lineWidth);
};
