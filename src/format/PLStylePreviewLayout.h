#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>

class PLStyle;

/// The parts a style preview shows, as a mask: the table row, the Gantt bar and the network box.
enum PLStylePreviewPart : uint64_t {
    PLStylePreviewCell = 2,
    PLStylePreviewBar = 4,
    PLStylePreviewBox = 8,
    PLStylePreviewAllParts = 14,
};

/// Where a style preview puts its parts: the frames of the row, bar and box parts, the sample task's bar
/// and progress inside the bar part, and the height the preview needs.
struct PLStylePreviewLayout
{
    QRectF cellRect;
    QRectF barRect;
    QRectF boxRect;
    QRectF demoBarRect;
    QRectF demoProgressRect;
    double height = 100;

    bool operator==(const PLStylePreviewLayout&) const = default;
};

/// Lays the visible parts out one below the other in `bounds`: rows of the style's minimum row height + 10,
/// the sample bar (of `demoBarWidth`) centred in its part below the text line above it, the box as high as
/// the box style needs. At least 30 points high with a style, 100 without one.
PLStylePreviewLayout plTileStylePreview(
    const QRectF& bounds, const PLStyle* style, uint64_t visibleParts, double demoBarWidth);

/// The frame the box is drawn in: at most 200 points wide, centred in the box part, inset by 5.
QRectF plStylePreviewBoxDrawFrame(const QRectF& boxRect);

/// Where a menu item's preview of a style puts its caption, sample text and sample bar.
struct PLMenuStylePreviewLayout
{
    QRectF captionRect;
    QRectF textRect;
    QRectF barRect;
    QRectF previewRect;
    QRectF demoBarRect;
    QRectF demoProgressRect;
    QSizeF textSize;
    double width = 0;
    static constexpr double Height = 21;

    bool operator==(const PLMenuStylePreviewLayout&) const = default;
};

/// The caption first; a view with tables and no boxes adds the sample text (of `textSize`), and one with
/// bars too adds a 100-point frame with an 80-point bar of `barHeight` centred in it.
PLMenuStylePreviewLayout plTileMenuStylePreview(
    double captionWidth, const QSizeF& textSize, bool hasTables, bool hasBars, bool hasBoxes, double barHeight);
