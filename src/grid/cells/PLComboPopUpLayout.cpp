/*
 * Sizes the pop-up list from its row count and its widest text.
 */
#include "grid/cells/PLComboPopUpLayout.h"

#include <algorithm>

QSizeF PLComboPopUpLayout::size() const
{
    const int64_t visible = std::min(numberOfItems, numberOfVisibleItems);
    const double scroller = hasVerticalScroller ? scrollerWidth : 0.0;
    double width = textWidth;
    for (double itemWidth : itemTextWidths)
        width = std::max(width, itemWidth + 10.0);
    const double h = rowHeight();
    // Twelve items with 10 visible, rows of 16 and spacing 2 give 9 × 18 + 2 + 16 = 180.
    double height = double(visible - 1) * (rowSpacing() + h) + 2.0 + h;
    // An empty list comes out at exactly 0.
    if (height == 0.0)
        height = 100.0;
    return QSizeF(width + scroller, height);
}
