/*
 * Chooses a row's height and drawing by the item type that the outline model reports through
 * ItemTypeRole. Separators and the used-styles label are drawn entirely here, and other rows go to
 * the standard delegate.
 */
#include "format/ui/PLFormatOutlineDelegate.h"

#include "format/PLFormatTreeItem.h"
#include "format/ui/PLFormatOutlineModel.h"

#include <QPainter>

namespace {

PLFormatTreeItemType typeOf(const QModelIndex& index)
{
    return PLFormatTreeItemType(index.data(PLFormatOutlineModel::ItemTypeRole).toInt());
}

} // namespace

// Keeps the standard width and replaces the height alone.
QSize PLFormatOutlineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return { size.width(), typeOf(index) == PLFormatTreeItemType::Separator ? SeparatorHeight : RowHeight };
}

void PLFormatOutlineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PLFormatTreeItemType type = typeOf(index);
    // Returning without the base call means that a separator gets no selection or hover
    // background. The line keeps 4 pixels clear at both ends.
    if (type == PLFormatTreeItemType::Separator) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const int y = option.rect.center().y();
        painter->drawLine(option.rect.left() + 4, y, option.rect.right() - 4, y);
        painter->restore();
        return;
    }
    if (type == PLFormatTreeItemType::UsedStylesLabel) {
        painter->save();
        QFont font = option.font;
        // The caption scales with the view's font: 10 points become 8.5.
        font.setPointSizeF(font.pointSizeF() * 0.85);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        painter->drawText(
            option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}
