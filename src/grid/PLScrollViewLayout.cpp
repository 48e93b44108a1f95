/*
 * Carves the regions out of one working rectangle that shrinks step by step: frame and scroll
 * bars, find bar, header, auxiliary area, row strip. What is left becomes the content. The order
 * matters, because each region is placed in the space the earlier steps left over, and the clamps
 * keep the content's size from going negative in tight bounds.
 */
#include "grid/PLScrollViewLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Space kept for the content when the auxiliary area grows.
constexpr double kContentReserveForAuxArea = 100;

} // namespace

PLScrollViewTiles PLTileScrollView(const PLScrollViewTileInput& input)
{
    PLScrollViewTiles tiles;
    QRectF r = input.bounds;
    if (input.bordered)
        r.adjust(1, 1, -1, -1);
    else if (input.drawTopBorder)
        r.adjust(0, 1, 0, -1);
    r.setWidth(std::max(0.0, r.width() - input.verticalScrollerWidth));
    r.setHeight(std::max(0.0, r.height() - input.horizontalScrollerHeight));

    // Both sides of a view start their content at the same height, whichever of them shows the find bar.
    const double findBar = std::max(0.0, input.findBarHeight);
    if (findBar > 0) {
        tiles.findBar = QRectF(r.x(), r.y(), r.width(), findBar);
        r.setTop(std::min(r.bottom(), r.top() + findBar));
    }
    // Measured from the full bounds, not the shrunken rectangle: 400 points allow 300. Bounds
    // under 100 points make it negative, which the clamp below turns into a height of 0.
    tiles.maxAuxAreaHeight = input.bounds.height() - kContentReserveForAuxArea;

    QRectF header;
    if (input.hasHeaderView) {
        header = QRectF(r.x(), r.y(), r.width(), std::max(0.0, input.headerHeight));
        r.setTop(std::min(r.bottom(), header.bottom()));
    }

    double aux = std::max(0.0, input.auxAreaHeight);
    QRectF auxRect;
    if (input.auxAreaVisible) {
        // The header's height comes off the limit too: with a limit of 300 and a header of 20, a
        // wish for 500 becomes 280.
        aux = std::max(0.0, std::min(aux, tiles.maxAuxAreaHeight - header.height()));
        auxRect = QRectF(r.x(), std::floor(r.y() + r.height() - aux), r.width(), aux);
    }
    // The extra point is the separator. With space from 20 to 400 and an area of 100, the area
    // starts at 300 and the content ends at 299.
    if (input.hasAuxView)
        r.setHeight(std::max(0.0, r.height() - (aux + 1)));

    if (input.hasIndikatorView) {
        // Built after the header and the auxiliary area took their share, so the strip spans the
        // same height as the content.
        const QRectF strip(input.bordered ? 1 : 0, r.y(), std::max(0.0, input.indikatorWidth), r.height());
        tiles.indikator = strip;
        const double end = strip.x() + strip.width();
        if (input.hasHeaderView) {
            // Moving only the left edge keeps the header's right end in place and lines its start
            // up with the content, which gets the same shift below.
            header.setLeft(std::min(header.right(), end));
            if (input.hasCornerView)
                tiles.corner = QRectF(strip.x(), header.y(), strip.width(), header.height());
        }
        r.setLeft(std::min(r.right(), end));
        if (input.hasAuxCornerView && input.auxAreaVisible) {
            if (input.hasAuxView)
                auxRect.setLeft(std::min(auxRect.right(), end));
            tiles.auxCorner = QRectF(strip.x(), auxRect.y(), strip.width(), aux);
            tiles.auxCornerVisible = true;
        }
    }
    // Stored only now because the row strip may have moved its left edge.
    if (input.hasHeaderView)
        tiles.header = header;
    if (input.hasAuxView)
        tiles.aux = auxRect;
    tiles.content = r;
    return tiles;
}
