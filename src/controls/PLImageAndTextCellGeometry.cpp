/*
 * Cuts a cell's frame into places for image, indicator, text, separators and editor, each function
 * working from the frame it is given.
 */
#include "controls/PLImageAndTextCellGeometry.h"

#include <cmath>

namespace PLImageAndTextCellGeometry {

QRectF imageFrameForCellFrame(const QRectF& frame, const QSizeF& imageSize)
{
    // QSizeF is empty as soon as one side is 0 or less.
    if (imageSize.isEmpty())
        return {};
    // Rounding down keeps the offset whole: an image 16 high in a frame 21 high starts 2 points
    // down. An image taller than the frame gets a negative offset and starts above it.
    return { frame.x() + 3, frame.y() + std::floor((frame.height() - imageSize.height()) / 2), imageSize.width(),
        imageSize.height() };
}

QRectF paddedFrame(const QRectF& frame, double paddingLeft)
{
    return frame.adjusted(paddingLeft, 0, 0, 0);
}

QRectF textAreaAfterSlice(const QRectF& frame, const QSizeF& imageSize, bool hasProgressIndicator)
{
    if (hasProgressIndicator)
        return frame.adjusted(progressSliceWidth, 0, 0, 0);
    if (!imageSize.isEmpty())
        return frame.adjusted(imageSize.width() + 3, 0, 0, 0);
    return frame;
}

QRectF progressIndicatorFrame(const QRectF& frame)
{
    return { frame.x() + 3, frame.y(), 16, 16 };
}

QRectF textBand(const QRectF& textArea)
{
    return { textArea.x(), textArea.y() + std::floor((textArea.height() - textBandHeight) / 2), textArea.width(),
        textBandHeight };
}

QRectF separatorGradientRect(const QRectF& frame)
{
    return { frame.x(), std::floor(frame.y() + frame.height() / 2 + 8), frame.width(), 1 };
}

double separatorLineY(const QRectF& frame)
{
    return frame.y() + frame.height() / 2;
}

QRectF editingFrame(const QRectF& frame, const QSizeF& imageSize)
{
    // The same slice as `textAreaAfterSlice` takes for an image; change both together, or the
    // editor shifts against the drawn text.
    return imageSize.isEmpty() ? frame : frame.adjusted(imageSize.width() + 3, 0, 0, 0);
}

} // namespace PLImageAndTextCellGeometry
