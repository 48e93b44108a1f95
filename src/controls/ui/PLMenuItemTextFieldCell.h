#pragma once

#include "controls/ui/PLImageAndTextCell.h"

/// The cell of a searchable menu's list: the item's title and image after a 15-point padding, dimmed when
/// the item is disabled; a separator as a line. Rows are 18 points high, separators 10.
class PLMenuItemTextFieldCell : public PLImageAndTextCell
{
public:
    static constexpr int EnabledRole = Qt::UserRole + 42;
    static constexpr int RowHeightRole = Qt::UserRole + 43;

    explicit PLMenuItemTextFieldCell(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    QColor textColor(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
