/*
 * Paints list rows through the standard item delegate, after taking the selected state off group
 * rows and making their font bold.
 */
#include "controls/ui/PLSimpleTableGroupView.h"

#include <QPainter>

QStyle::State PLSimpleTableGroupView::stateForRow(QStyle::State state, bool isGroup)
{
    // Only the selected bit goes; the other state bits, such as enabled and focus, still reach the
    // style.
    if (isGroup)
        state &= ~QStyle::State_Selected;
    return state;
}

void PLSimpleTableGroupView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool isGroup = index.data(groupRole).toBool();
    QStyleOptionViewItem groupOption = option;
    groupOption.state = stateForRow(option.state, isGroup);
    if (isGroup)
        groupOption.font.setBold(true);
    // The group's drawing stays inside its row.
    painter->save();
    painter->setClipRect(option.rect);
    QStyledItemDelegate::paint(painter, groupOption, index);
    painter->restore();
}
