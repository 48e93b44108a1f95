#pragma once

#include <QList>
#include <QSizeF>

#include <cstdint>

/// The size of the combo-box cells' pop-up list, from the cell's settings and the widths of its item texts.
struct PLComboPopUpLayout
{
    int64_t numberOfItems = 0;
    int64_t numberOfVisibleItems = 10;
    /// Row height; 0 or less takes `defaultRowHeight`.
    double itemHeight = 16;
    double defaultRowHeight = 16;
    /// Spacing between rows; 0 or less takes `defaultSpacingHeight`.
    double spacingHeight = 2;
    double defaultSpacingHeight = 2;
    /// Width of the cell's text rectangle.
    double textWidth = 0;
    double scrollerWidth = 0;
    bool hasVerticalScroller = true;
    /// Natural widths of the item texts.
    QList<double> itemTextWidths;

    double rowHeight() const { return itemHeight > 0 ? itemHeight : defaultRowHeight; }
    double rowSpacing() const { return spacingHeight > 0 ? spacingHeight : defaultSpacingHeight; }
    /// (v − 1) × (spacing + h) + 2 + h rows high for v visible rows, 100 when that is 0; as wide as the text
    /// rectangle or the widest item + 10, plus the scroller.
    QSizeF size() const;
};
