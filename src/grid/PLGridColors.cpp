/*
 * Blends up to three colour layers into one pixel on separate red, green, blue and alpha values,
 * starting from opaque white when there is no background.
 */
#include "grid/PLGridColors.h"

#include <QColor>

namespace {

struct PLGridRgba
{
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
};

PLGridRgba PLGridRgbaOf(const PLColor& color)
{
    const QColor rgb = color.color().toRgb();
    return { rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF() };
}

PLGridRgba PLGridSourceOver(const PLGridRgba& source, const PLGridRgba& destination)
{
    const double a = source.a + destination.a * (1 - source.a);
    // Two fully transparent layers leave nothing to show, and the channels below would divide by
    // zero.
    if (a <= 0)
        return {};
    // Half-transparent black over opaque white: a is 0.5 + 1 × 0.5 = 1, and each channel is (0 ×
    // 0.5 + 1 × 1 × 0.5) / 1 = 0.5.
    auto channel = [&](double s, double d) { return (s * source.a + d * destination.a * (1 - source.a)) / a; };
    return { channel(source.r, destination.r), channel(source.g, destination.g), channel(source.b, destination.b), a };
}

} // namespace

PLColorPtr PLCompositeCellBackground(const PLColor* background, const PLColor* row, const PLColor* given)
{
    PLGridRgba pixel = background ? PLGridRgbaOf(*background) : PLGridRgba { 1, 1, 1, 1 };
    const PLColor* base = background;
    if (row && !(background && *row == *background)) {
        pixel = PLGridSourceOver(PLGridRgbaOf(*row), pixel);
        // The next layer is compared with the row's own colour, not with the blended pixel.
        base = row;
    }
    if (given && !(base && *given == *base) && PLGridRgbaOf(*given).a > 0)
        pixel = PLGridSourceOver(PLGridRgbaOf(*given), pixel);
    return PLColor::colorWithRed(pixel.r, pixel.g, pixel.b, pixel.a);
}
