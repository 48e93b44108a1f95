/*
 * Works out where the image, text cells and divider lines of a header, footer or legend go, and
 * which text each cell edits. The layout is pure geometry: the image takes its share of the bounds
 * first, and the cells divide what is left. The mapping functions share one convention for cell
 * counts, so the count given to them has to be the one used for the layout.
 */
#include "printing/PLPrintHeaderCells.h"

#include <cmath>

PLPrintHeaderCellLayout printHeaderCellLayout(const PLPrintHeaderCellLayoutInput& input)
{
    PLPrintHeaderCellLayout layout;
    const QRectF r = input.bounds.toAlignedRect();
    layout.textContainerRect = r;
    const double z = input.zoom > 0 ? input.zoom : 1.0;
    if (!input.imageSize.isEmpty()) {
        double w = input.imageSize.width() * z;
        double h = input.imageSize.height() * z;
        // Both steps keep the proportions. A 100 by 50 image in bounds of 40 by 25 first becomes
        // 50 by 25, then 40 by 20.
        if (r.height() < h) {
            w = w * r.height() / h;
            h = r.height();
        }
        if (r.width() < w) {
            h = h * r.width() / w;
            w = r.width();
        }
        const double taken = std::ceil(w);
        if (input.imageRight) {
            layout.imageRect = QRectF(r.x() + r.width() - w, 0, w, h);
            layout.textContainerRect.setWidth(r.width() - taken);
        } else {
            layout.imageRect = QRectF(0, 0, w, h);
            layout.textContainerRect = QRectF(r.x() + taken, r.y(), r.width() - taken, r.height());
        }
    }
    // The clamp matches the three slots of the cell array, and the return on zero protects the
    // divisions by n and the access to cell n - 1 below.
    const int n = std::clamp(input.cellCount, 0, 3);
    layout.count = n;
    if (n == 0)
        return layout;
    const QRectF& tcr = layout.textContainerRect;
    const QRectF c = tcr.adjusted(2, 2, -2, -2);
    const double cw = std::floor((c.width() - 7.0 * (n - 1)) / n);
    for (int i = 0; i < n; ++i)
        layout.cells[size_t(i)] = QRectF(c.x() + i * (cw + 7), c.y(), cw, c.height());
    // The last cell absorbs what rounding down left over. A container 200 wide at x = 0 with three
    // cells gives widths of 60, 60 and 62, the last running from 136 to 198.
    QRectF& last = layout.cells[size_t(n - 1)];
    last.setRight(tcr.right() - 2);
    const double step = std::floor(tcr.width() / n);
    for (int k = 1; k < n; ++k)
        layout.dividers.push_back(tcr.x() + k * step);
    if (!input.imageSize.isEmpty() && !input.imageRight)
        layout.dividers.push_back(tcr.x());
    return layout;
}

int printTextAreaCellCount(PLPrintTextArea area, const PLPrintInfo& settings)
{
    switch (area) {
    case PLPrintTextArea::Header:
        // The limit is applied in 64 bits, before the cast, so a huge stored count becomes 3
        // instead of wrapping.
        return int(std::min<uint64_t>(settings.headerColumns(), 3));
    case PLPrintTextArea::Footer:
        return int(std::min<uint64_t>(settings.footerColumns(), 3));
    case PLPrintTextArea::Legend:
        return 1;
    }
    return 0;
}

std::optional<PLPrintInfo::Text> printTextForCell(PLPrintTextArea area, int cellCount, int index)
{
    using Text = PLPrintInfo::Text;
    if (area == PLPrintTextArea::Legend)
        return Text::Legend;
    if (index < 0 || index >= cellCount || index > 2)
        return std::nullopt;
    const bool header = area == PLPrintTextArea::Header;
    if (index == 0)
        return header ? Text::HeaderLeft : Text::FooterLeft;
    // The middle text exists just with three cells; with two, index 1 falls through to the right
    // text. printAlignmentForCell makes the same distinction.
    if (index == 1 && cellCount == 3)
        return header ? Text::HeaderMiddle : Text::FooterMiddle;
    return header ? Text::HeaderRight : Text::FooterRight;
}

Qt::Alignment printAlignmentForCell(PLPrintTextArea area, int cellCount, int index)
{
    if (area == PLPrintTextArea::Legend || index <= 0)
        return Qt::AlignLeft;
    if (index == 1 && cellCount == 3)
        return Qt::AlignHCenter;
    return Qt::AlignRight;
}

QString printTextEditActionKey(PLPrintTextArea area)
{
    switch (area) {
    case PLPrintTextArea::Header:
        return QStringLiteral("PLUndoActionSetPrintInfoHeaderText");
    case PLPrintTextArea::Footer:
        return QStringLiteral("PLUndoActionSetPrintInfoFooterText");
    case PLPrintTextArea::Legend:
        return QStringLiteral("PLUndoActionSetPrintInfoLegendText");
    }
    return {};
}
