/*
 * Computes rectangles for style previews and draws nothing itself. plTileStylePreview stacks the
 * visible parts from top to bottom and derives the total height from the last one, while
 * plTileMenuStylePreview lines up caption, text and bar from left to right and derives the width.
 * plStylePreviewBoxDrawFrame narrows a box rectangle to the area to draw in.
 */
#include "format/PLStylePreviewLayout.h"

#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStyle.h"

#include <algorithm>

namespace {

constexpr double MinimumHeight = 30;
constexpr double HeightWithoutStyle = 100;
constexpr double BoxDrawWidth = 200;

} // namespace

PLStylePreviewLayout plTileStylePreview(
    const QRectF& bounds, const PLStyle* style, uint64_t visibleParts, double demoBarWidth)
{
    PLStylePreviewLayout layout;
    const QRectF inner = bounds.adjusted(1, 1, -1, -1);
    if (!style) {
        layout.height = HeightWithoutStyle;
        return layout;
    }
    const double rowHeight = style->minimumRowHeight() + 10;
    double top = 1;
    const QRectF* last = nullptr;
    if (visibleParts & PLStylePreviewCell) {
        layout.cellRect = QRectF(inner.x(), 1, inner.width(), rowHeight);
        // Leaves a gap of 6 under the cell, which ends at rowHeight + 1. With a minimum row height
        // of 20 the cell spans 1 to 31, the bar row 37 to 67, and the box starts at 73.
        top = rowHeight + 7;
        last = &layout.cellRect;
    }
    if (visibleParts & PLStylePreviewBar) {
        layout.barRect = QRectF(inner.x(), top, inner.width(), rowHeight);
        const PLBarStyle* bar = style->barStyle().get();
        const double barHeight = bar ? bar->heightForLine(2) : 0;
        const double lineAbove = bar ? bar->heightForLine(1) : 0;
        // Centres the demo bar horizontally and pushes it down by the height of the line above it;
        // without a bar style both heights are 0.
        layout.demoBarRect = QRectF(layout.barRect.x() + (layout.barRect.width() - demoBarWidth) / 2,
            layout.barRect.y() + 8 + lineAbove, demoBarWidth, barHeight);
        layout.demoProgressRect
            = QRectF(layout.demoBarRect.x(), layout.demoBarRect.y(), layout.demoBarRect.width() / 3, barHeight);
        top = layout.barRect.bottom() + 6;
        last = &layout.barRect;
    }
    if (visibleParts & PLStylePreviewBox) {
        const PLBoxStyle* box = style->boxStyle().get();
        layout.boxRect = QRectF(inner.x(), top, inner.width(), box ? box->minimumRowHeight() : 0);
        last = &layout.boxRect;
    }
    layout.height = std::max(MinimumHeight, last ? last->bottom() : inner.height());
    return layout;
}

QRectF plStylePreviewBoxDrawFrame(const QRectF& boxRect)
{
    QRectF frame = boxRect;
    if (frame.width() > BoxDrawWidth) {
        // setX moves the left edge and keeps the right one, so setWidth must follow. A box at 0 of
        // width 300 becomes 50 to 250, then 55 to 245 after the inset.
        frame.setX(boxRect.x() + (boxRect.width() - BoxDrawWidth) / 2);
        frame.setWidth(BoxDrawWidth);
    }
    return frame.adjusted(5, 5, -5, -5);
}

PLMenuStylePreviewLayout plTileMenuStylePreview(
    double captionWidth, const QSizeF& textSize, bool hasTables, bool hasBars, bool hasBoxes, double barHeight)
{
    PLMenuStylePreviewLayout layout;
    layout.captionRect = QRectF(17, 2, captionWidth + 8, 17);
    // This is the caption's right edge, 17 + 8 past its width. A caption of 60 and a text of 40
    // put the text at 85, the bar at 135 and the total width at 245.
    double x = captionWidth + 25;
    if (!hasBoxes && hasTables) {
        layout.textSize = textSize;
        layout.textRect = QRectF(x, 2, textSize.width() + 10, 17);
        x += layout.textRect.width();
        if (hasBars) {
            layout.barRect = QRectF(x, 2, 100, 17);
            constexpr double barWidth = 80;
            layout.demoBarRect = QRectF(layout.barRect.x() + (layout.barRect.width() - barWidth) / 2,
                layout.barRect.y() + (layout.barRect.height() - barHeight) / 2, barWidth, barHeight);
            layout.demoProgressRect = QRectF(layout.demoBarRect.x(), layout.demoBarRect.y(), barWidth / 3, barHeight);
            x += 100;
        }
        layout.previewRect = layout.textRect.united(layout.barRect);
        if (layout.barRect.isNull())
            layout.previewRect = layout.textRect;
    }
    layout.width = x + 10;
    return layout;
}
