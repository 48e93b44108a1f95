/*
 * Works out a row's minimum heights from its style and converts heights between unscaled and
 * on-screen points. Both conversions go through the bar style when the row has one and a bar chart
 * is shown, and otherwise multiply or divide by the scale. `updateMinHeight` reads `rowStyle`,
 * `scaleFactor` and `isBarViewVisible`, so set these before calling it.
 */
#include "grid/PLRowInfo.h"

#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"

#include <cmath>

uint64_t PLCappedRowHeight(double height)
{
    // Written as a negation so that NaN also ends here; `height <= 0` would let it through to the
    // integer cast.
    if (!(height > 0))
        return 0;
    return uint64_t(std::min(std::trunc(height), double(PLMaximumRowHeight)));
}

void PLRowInfo::updateMinHeight()
{
    minRowHeight = 0;
    minTableRowHeight = 0;
    if (rowStyle)
        minRowHeight = PLCappedRowHeight(rowStyle->minimumTableRowHeight());
    // Taken before the bar style's part below can raise `minRowHeight`, so it stays the table's
    // own minimum.
    minTableRowHeight = minRowHeight;
    scaledMinimumRowHeight = uint64_t(std::ceil(double(minRowHeight) * scaleFactor));
    if (isBarViewVisible && rowStyle) {
        minRowHeight = std::max(minRowHeight, PLCappedRowHeight(rowStyle->minimumRowHeight()));
        if (const auto& bar = rowStyle->barStyle())
            scaledMinimumRowHeight = uint64_t(bar->minimumRowHeightForScaleFactor(scaleFactor));
    }
}

double PLRowInfo::calcScaledRowHeight(double scale) const
{
    if (rowStyle && isBarViewVisible && rowStyle->barStyle())
        return rowStyle->barStyle()->calcScaledRowHeight(double(rowHeight), scale);
    return std::ceil(double(rowHeight) * scale);
}

double PLRowInfo::calcUnScaledRowHeight(double scale) const
{
    if (rowStyle && isBarViewVisible && rowStyle->barStyle())
        return rowStyle->barStyle()->calcUnScaledRowHeight(double(scaledRowHeight), scale);
    if (!(scale > 0))
        return double(scaledRowHeight);
    // Rounding down undoes the rounding up of `calcScaledRowHeight`: 17 at 1.25 is 21.25, kept as
    // 22, and 22 / 1.25 = 17.6 gives 17 again.
    return std::floor(double(scaledRowHeight) / scale);
}

std::shared_ptr<PLCellStyle> PLRowInfo::styleForCell(const QString& identifier) const
{
    return rowStyle ? rowStyle->cellStyleForColumnWithIdentifier(identifier) : nullptr;
}

PLRowInfo PLRowInfo::copy() const
{
    PLRowInfo row = *this;
    row.scaledDetailRowHeight = 0;
    row.scaledMinimumRowHeight = 0;
    return row;
}
