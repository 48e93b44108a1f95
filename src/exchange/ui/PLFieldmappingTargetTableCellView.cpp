/*
 * Paints a mapped cell as a filled pill with caption and remove button, an unmapped one as an
 * empty outline, and turns clicks on the button into a callback. Painting and hit testing both
 * take the button from the same rectangle function, so the visible circle and the clickable area
 * stay together.
 */
#include "exchange/ui/PLFieldmappingTargetTableCellView.h"

#include "exchange/ui/PLFieldmappingSourceTableCellView.h"

#include <QMouseEvent>
#include <QPainter>

QRectF PLFieldmappingTargetTableCellView::removeButtonRect(const QRectF& bounds)
{
    // A cell 100 wide and 24 high gets a button of side 16, spanning x 78 to 94; heights of 8 or
    // less give side 0.
    const double side = std::max(0.0, bounds.height() - 8);
    return QRectF(bounds.right() - side - 6, bounds.center().y() - side / 2, side, side);
}

void PLFieldmappingTargetTableCellView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data().toString();
    const QColor color = option.palette.color(QPalette::Active, QPalette::Highlight);
    PLFieldmappingSourceTableCellView::drawPill(*painter, option.rect, color, !text.isEmpty());
    if (text.isEmpty())
        return;
    painter->save();
    painter->setClipRect(option.rect);
    const QColor textColor = option.palette.color(QPalette::Active, QPalette::HighlightedText);
    painter->setPen(textColor);
    painter->setFont(option.font);
    const QRectF button = removeButtonRect(option.rect);
    // Text stops short of the button: in that same cell it runs from 8 to 75.
    const QRectF textRect = QRectF(option.rect).adjusted(8, 0, -(option.rect.right() - button.left()) - 4, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        option.fontMetrics.elidedText(text, Qt::ElideRight, int(textRect.width())));
    // The remove button: a cross in a circle.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(textColor, 1.2));
    painter->drawEllipse(button.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF cross
        = button.adjusted(button.width() / 3.2, button.height() / 3.2, -button.width() / 3.2, -button.height() / 3.2);
    painter->drawLine(cross.topLeft(), cross.bottomRight());
    painter->drawLine(cross.topRight(), cross.bottomLeft());
    painter->restore();
}

bool PLFieldmappingTargetTableCellView::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && !index.data().toString().isEmpty()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Acts on release of the left button, and only with text in the cell, since an empty cell
        // shows no button. The event counts as handled even when no callback is set.
        if (mouse->button() == Qt::LeftButton && removeButtonRect(option.rect).contains(mouse->position())) {
            if (onRemoveClicked)
                onRemoveClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
