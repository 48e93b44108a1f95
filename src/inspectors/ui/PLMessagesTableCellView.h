#pragma once

#include <QStyledItemDelegate>

/// The look of a row of the errors and warnings list: a group row shows its image and title in bold; an
/// entry row its entry's image (drawn as a template in the text colour), what names the entry, and the
/// message below it; an empty-group line only its text.
class PLMessagesTableCellView : public QStyledItemDelegate
{
public:
    explicit PLMessagesTableCellView(QObject* parent = nullptr);

    /// The height every row of the list takes with the font: two lines and a margin.
    static int viewHeight(const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
