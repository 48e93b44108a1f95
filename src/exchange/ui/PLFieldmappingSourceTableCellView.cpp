/*
 * Paints a cell as a rounded pill in the highlight colour with its caption on top. The pill goes
 * down before the text, and each step saves and restores the painter, which the view reuses for
 * other cells. The pill drawing is static so that another delegate can share the shape.
 */
#include "exchange/ui/PLFieldmappingSourceTableCellView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void PLFieldmappingSourceTableCellView::drawPill(
    QPainter& painter, const QRectF& bounds, const QColor& color, bool filled)
{
    // The inset leaves room for the outline: half of the 1.5 pen, 0.75, falls outside the path and
    // still fits the bounds.
    const QRectF pill = bounds.adjusted(1, 1, -1, -1);
    if (pill.width() <= 0 || pill.height() <= 0)
        return;
    const double radius = std::floor(pill.height() / 2);
    QPainterPath path;
    path.addRoundedRect(pill, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(bounds);
    if (filled)
        painter.fillPath(path, color);
    painter.setPen(QPen(color, 1.5));
    painter.drawPath(path);
    painter.restore();
}

void PLFieldmappingSourceTableCellView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QColor color = option.palette.color(QPalette::Active, QPalette::Highlight);
    drawPill(*painter, option.rect, color, true);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::HighlightedText));
    painter->setFont(option.font);
    // The 16 taken off the elided width matches the two side margins of 8.
    painter->drawText(option.rect.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, option.rect.width() - 16));
    painter->restore();
}
