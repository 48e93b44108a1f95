#pragma once

#include <QStyledItemDelegate>

/// Draws the group rows of simple lists (a letter over its people or resources): a selected group row keeps
/// its normal colours, other rows draw as usual. A row is a group row when its data of `groupRole` is true.
class PLSimpleTableGroupView : public QStyledItemDelegate
{
public:
    static constexpr int groupRole = Qt::UserRole + 40;

    using QStyledItemDelegate::QStyledItemDelegate;

    /// The style of a row's background: the emphasized (selected) style becomes the normal one for groups.
    static QStyle::State stateForRow(QStyle::State state, bool isGroup);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
