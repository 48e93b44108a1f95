#pragma once

#include <QStyledItemDelegate>

#include <functional>

/// The cell of a field's mapped column in the text import sheet: a pill always stroked and filled when a
/// column is mapped, with the column's caption and a remove button at its right end.
class PLFieldmappingTargetTableCellView : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// Called with the row whose remove button was clicked.
    std::function<void(int row)> onRemoveClicked;

    /// The remove button of a cell with these bounds.
    static QRectF removeButtonRect(const QRectF& bounds);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};
