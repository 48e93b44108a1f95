/*
 * Calculates positions for toolbar items, the search field and tabs from plain numbers, with no
 * widget involved. When the search field shows, the button area gives up the width that the field
 * and its margins take, and items are then placed against that reduced width.
 */
#include "controls/PLToolbarGeometry.h"

#include <cmath>

namespace PLToolbarGeometry {

double itemTop(double h, double height)
{
    // The offset comes from the standard height, not from `height`, so a taller toolbar keeps
    // items equally far from its bottom: a 22-point item in 40 points has its top at 15.
    const double bottomUp = std::ceil((kToolbarHeight - h) / 2) - 1;
    return height - bottomUp - h;
}

QRectF searchFieldFrame(const QRectF& b)
{
    // The reserve is 250 plus 4 on both sides, so at exactly 258 the wide form gives the same
    // width as the narrow one.
    if (b.width() < kSearchFieldReserve)
        return { 4, b.y() + 4, b.width() - 8, b.height() - 8 };
    return { b.x() + b.width() - 254, b.y() + 4, 250, b.height() - 8 };
}

QRectF buttonArea(const QRectF& bounds, bool searchFieldShown)
{
    QRectF area = bounds;
    if (searchFieldShown)
        area.setWidth(bounds.width() - kSearchFieldReserve);
    return area;
}

QList<ItemPlacement> layOutItems(const QList<double>& widths, double areaWidth)
{
    QList<ItemPlacement> placements;
    placements.reserve(widths.size());
    double x = 0;
    for (const double width : widths) {
        // Widths 28, 28 and 35 in an area of 80: the third starts at 56 and would end at 91, so it
        // is outside. It still gets an entry, which keeps indices aligned with `widths`.
        placements.append({ x, x >= 0 && x + width <= areaWidth });
        x += width;
    }
    return placements;
}

QList<QRectF> tabFrames(const QRectF& bounds, int count)
{
    QList<QRectF> frames;
    // Also keeps the division below from running with a zero count.
    if (count <= 0)
        return frames;
    const double tabWidth = std::round(bounds.width() / count);
    // Rounding can make the row wider than the bounds: 200 points and 3 tabs give 67 each, 201 in
    // all, and a start of -1.
    const double start = std::floor((bounds.width() - count * tabWidth) / 2);
    for (int i = 0; i < count; ++i)
        frames.append({ start + i * tabWidth, bounds.y() + 1, tabWidth, bounds.height() - 2 });
    return frames;
}

} // namespace PLToolbarGeometry
