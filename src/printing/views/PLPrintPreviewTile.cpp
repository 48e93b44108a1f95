/*
 * Computes the frames of a preview page from paper sizes and a zoom. The content starts as the
 * whole printable area, and the header, legend and footer each cut their height from it in that
 * order. The part frames are relative to the printable area, not to the paper.
 */
#include "printing/views/PLPrintPreviewTile.h"

#include <cmath>

PLPrintPreviewTile printPreviewTile(const PLPrintPreviewTileInput& in)
{
    // std::round rounds halves away from zero.
    const double s = in.zoom;
    PLPrintPreviewTile tile;
    tile.paper = QSizeF(std::round(s * in.page.width()), std::round(s * in.page.height()));
    const double x = std::round(s * in.marginLeft);
    const double y = std::round(s * in.marginTop);
    // The margins are rounded as a sum: at zoom 0.5, two margins of 25 take 25 together, 13 on the
    // left and 12 on the right.
    const double width = tile.paper.width() - std::round(s * (in.marginLeft + in.marginRight));
    const double height = tile.paper.height() - std::round(s * (in.marginTop + in.marginBottom));
    tile.pageRect = QRectF(x, y, width, height);

    const QRectF whole(0, 0, width, height);
    tile.header = tile.content = tile.footer = tile.legendContainer = whole;
    tile.header.setHeight(0);
    if (in.header) {
        const double h = std::round(s * in.headerHeight);
        tile.header.setHeight(h);
        tile.content.setTop(h);
    }
    tile.legendContainer.setHeight(0);
    if (in.legend) {
        const double h = std::round(s * in.legendHeight);
        tile.content.setHeight(tile.content.height() - h);
        tile.legendContainer = QRectF(0, tile.content.bottom(), width, h);
        const double textWidth = std::round(s * in.legendTextWidth);
        tile.legendText = QRectF(0, 0, textWidth, h);
        tile.legendTextHidden = textWidth == 0;
        tile.legend = QRectF(textWidth, 0, width - textWidth, h);
    }
    tile.footer.setHeight(0);
    if (in.footer) {
        const double f = std::round(s * in.footerHeight);
        // The footer pushes the legend up. With height 700, header 50, legend 80 and footer 30,
        // the content ends at 590, the legend at 670 and the footer at 700.
        tile.content.setHeight(tile.content.height() - f);
        tile.footer = QRectF(0, tile.content.bottom() + tile.legendContainer.height(), width, f);
        tile.legendContainer.moveTop(tile.legendContainer.top() - f);
    }
    return tile;
}
