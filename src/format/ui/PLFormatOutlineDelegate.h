#pragma once

#include <QStyledItemDelegate>

/// Draws the format outline's rows: 24 points high, separators 13 points with a line, the used-styles
/// label as a small grey caption.
class PLFormatOutlineDelegate : public QStyledItemDelegate
{
public:
    static constexpr int RowHeight = 24;
    static constexpr int SeparatorHeight = 13;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
