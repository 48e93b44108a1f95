#pragma once

#include <QRectF>
#include <QSizeF>

/// What the preview page's layout reads: the page size and margins in paper points, the zoom (screen points
/// per paper point) and the parts shown with their heights.
struct PLPrintPreviewTileInput
{
    QSizeF page;
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double zoom = 1;
    bool header = false;
    bool footer = false;
    bool legend = false;
    double headerHeight = 0;
    double footerHeight = 0;
    double legendHeight = 0;
    double legendTextWidth = 0;
};

/// The frames of one preview page in screen points: the paper's size, the printable area on it, and in the
/// printable area from top to bottom the header, the content, the legend strip and the footer; in the
/// legend strip its text column and its symbols.
struct PLPrintPreviewTile
{
    QSizeF paper;
    QRectF pageRect;
    QRectF header;
    QRectF content;
    QRectF legendContainer;
    QRectF footer;
    QRectF legendText;
    QRectF legend;
    bool legendTextHidden = true;
};

/// Lays a preview page out; every length is the zoomed one rounded to whole points, halves away from zero.
PLPrintPreviewTile printPreviewTile(const PLPrintPreviewTileInput& input);
