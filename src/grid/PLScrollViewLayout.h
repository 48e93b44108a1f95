#pragma once

#include <QRectF>

/// What the tiling of a scroll view needs to know: its bounds and frame, its scroll bars, its find bar and
/// the companions that its document view supplies.
struct PLScrollViewTileInput
{
    QRectF bounds;
    /// A 1-point frame around the whole scroll view.
    bool bordered = false;
    /// A 1-point separator along the top (and room for it at the bottom) without a frame.
    bool drawTopBorder = false;
    /// The room the visible scroll bars take at the bottom and at the right; 0 when hidden.
    double horizontalScrollerHeight = 0;
    double verticalScrollerWidth = 0;
    /// The height of the scroll view's own visible find bar, or of the partner's when this one has none.
    double findBarHeight = 0;
    bool hasHeaderView = false;
    double headerHeight = 0;
    bool hasIndikatorView = false;
    double indikatorWidth = 0;
    bool hasCornerView = false;
    bool hasAuxView = false;
    bool auxAreaVisible = false;
    double auxAreaHeight = 0;
    bool hasAuxCornerView = false;
};

/// Where a scroll view puts each of its regions, in its own coordinates. Regions a scroll view does not
/// have are null rectangles.
struct PLScrollViewTiles
{
    QRectF content;
    QRectF findBar;
    QRectF header;
    QRectF indikator;
    QRectF corner;
    QRectF aux;
    QRectF auxCorner;
    bool auxCornerVisible = false;
    /// The tallest auxiliary area the bounds allow.
    double maxAuxAreaHeight = 0;
};

/// Lays the regions of a scroll view out: the find bar on top, the header above the content, the row
/// strip left of it with the corner above the strip, and the auxiliary area under the content behind a
/// 1-point separator, with its own corner left of it.
PLScrollViewTiles PLTileScrollView(const PLScrollViewTileInput& input);
