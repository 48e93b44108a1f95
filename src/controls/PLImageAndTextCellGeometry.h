#pragma once

#include <QRectF>
#include <QSizeF>

/// The rectangles of the image-and-text cell: an image (or a progress indicator) at the left, the text in
/// a 14-point band through the middle, separators drawn across the middle.
namespace PLImageAndTextCellGeometry {

constexpr double textBandHeight = 14.0;
constexpr double progressSliceWidth = 19.0;

/// The image at x + 3, centred vertically, at its own size; empty without an image.
QRectF imageFrameForCellFrame(const QRectF& frame, const QSizeF& imageSize);
/// The frame without its padding on the left.
QRectF paddedFrame(const QRectF& frame, double paddingLeft);
/// What is left for the text after an image (image width + 3) or a progress indicator (19 points); an
/// indicator wins over an image.
QRectF textAreaAfterSlice(const QRectF& frame, const QSizeF& imageSize, bool hasProgressIndicator);
/// The indicator's place in its slice: (x + 3, y, 16, 16).
QRectF progressIndicatorFrame(const QRectF& frame);
/// The 14-point band through the middle of the text area.
QRectF textBand(const QRectF& textArea);
/// The fading separator: one point high, 8 points below the middle.
QRectF separatorGradientRect(const QRectF& frame);
/// The plain separator line's y: the middle.
double separatorLineY(const QRectF& frame);
/// Where an editor goes: the frame without the image's slice.
QRectF editingFrame(const QRectF& frame, const QSizeF& imageSize);

} // namespace PLImageAndTextCellGeometry
