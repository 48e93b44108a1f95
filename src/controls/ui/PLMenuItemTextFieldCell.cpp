#include "controls/ui/PLMenuItemTextFieldCell.h"

PLMenuItemTextFieldCell::PLMenuItemTextFieldCell(QObject* parent)
    : PLImageAndTextCell(parent)
{
    setPaddingLeft(15);
}

QSize PLMenuItemTextFieldCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Fixed heights and no measuring here: the menu measures widths once per item.
    return { option.rect.width(), index.data(RowHeightRole).toInt() };
}

QColor PLMenuItemTextFieldCell::textColor(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.data(EnabledRole).toBool())
        return option.palette.color(QPalette::Disabled, QPalette::Text);
    return PLImageAndTextCell::textColor(option, index);
}
