#pragma once

#include <QStyledItemDelegate>

/// The cell of an available model column in the text import sheet: the column's caption on a pill, filled
/// and stroked in the selected-control colour, that the user drags onto a field of the file.
class PLFieldmappingSourceTableCellView : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// The pill of a cell: its bounds inset by 1 on each side, corner radius half the inset height (rounded
    /// down), line width 1.5, stroked in the colour and filled with it when asked.
    static void drawPill(QPainter& painter, const QRectF& bounds, const QColor& color, bool filled);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
