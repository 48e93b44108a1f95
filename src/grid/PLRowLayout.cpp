/*
 * Stacks rows by a running sum of scaled heights and line widths, then finds rows by binary search
 * over the stored origins. After a scaled height changes, the origins must be laid out again
 * before either search, since both read them as they stand.
 */
#include "grid/PLRowLayout.h"

#include "platform/PLIndexSet.h"

#include <algorithm>

PLRowLayout::Extent PLRowLayout::layoutRows(std::vector<PLRowInfo>& rows, uint64_t lineWidth, uint64_t defaultRowHeight)
{
    // The default height takes part in both extremes even when there are rows: heights 30 and 40
    // with a default of 20 give 20 and 40.
    Extent extent { 0, defaultRowHeight, defaultRowHeight };
    uint64_t y = 0;
    for (PLRowInfo& row : rows) {
        row.rowOriginY = y;
        extent.smallestRowHeight = std::min(extent.smallestRowHeight, row.rowHeight);
        extent.greatestRowHeight = std::max(extent.greatestRowHeight, row.rowHeight);
        y += lineWidth + row.scaledRowHeight;
    }
    extent.height = y;
    return extent;
}

uint64_t PLRowLayout::relayoutAfterRow(std::vector<PLRowInfo>& rows, uint64_t row, uint64_t lineWidth)
{
    if (rows.empty())
        return 0;
    row = std::min<uint64_t>(row, rows.size() - 1);
    // The row's own origin depends only on the rows above it, so it is still right and the sum can
    // restart here.
    uint64_t y = rows[row].rowOriginY;
    for (size_t i = row; i < rows.size(); ++i) {
        rows[i].rowOriginY = y;
        y += lineWidth + rows[i].scaledRowHeight;
    }
    return y;
}

uint64_t PLRowLayout::rowAtY(const std::vector<PLRowInfo>& rows, double y, uint64_t height)
{
    if (rows.empty() || !(y >= 0) || y >= double(height))
        return PLNotFound;
    // The last row whose origin is at or above y.
    auto it = std::upper_bound(
        rows.begin(), rows.end(), y, [](double value, const PLRowInfo& row) { return value < double(row.rowOriginY); });
    // The first origin is 0 and y is not negative, so the search ends past the first row and the
    // subtraction cannot wrap. With origins 0, 21 and 42, y = 21 finds index 2 and answers row 1.
    return uint64_t(it - rows.begin()) - 1;
}

uint64_t PLRowLayout::firstRowReachingY(const std::vector<PLRowInfo>& rows, double y, uint64_t lineWidth)
{
    auto it = std::lower_bound(rows.begin(), rows.end(), y, [lineWidth](const PLRowInfo& row, double value) {
        return double(row.rowOriginY + row.scaledRowHeight + lineWidth) <= value;
    });
    return uint64_t(it - rows.begin());
}
