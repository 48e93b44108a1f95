/*
 * Paints one row of the issues list by hand over a background drawn by the style. The title line
 * comes from the display role and the message line from MessageRole, so one delegate serves group
 * rows, records and empty-group lines without asking which record it has. paint relies on the row
 * height from viewHeight, which sizeHint also returns: its margins and two line positions must
 * change together with that sum.
 */
#include "inspectors/ui/PLMessagesTableCellView.h"

#include "inspectors/ui/PLMessagesItemModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

PLMessagesTableCellView::PLMessagesTableCellView(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

int PLMessagesTableCellView::viewHeight(const QFont& font)
{
    // Two lines plus the 3 pixels that paint leaves above and below them: a font height of 16
    // gives 38.
    return 2 * QFontMetrics(font).height() + 6;
}

QSize PLMessagesTableCellView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), viewHeight(option.font));
}

void PLMessagesTableCellView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    // initStyleOption fills in the text and the icon as well; both are emptied again so that the
    // style draws only the background and selection, not a second title under the one painted
    // below.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const bool group = index.data(PLMessagesItemModel::IsGroupRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor textColor = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect rect = option.rect.adjusted(4, 3, -4, -3);
    const int lineHeight = QFontMetrics(option.font).height();
    int textLeft = rect.left();
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    painter->save();
    if (!icon.isNull()) {
        // Centred on the first line, not on the row: with a line height of 20 the icon starts 2
        // pixels down.
        const QRect iconRect(rect.left(), rect.top() + (lineHeight - 16) / 2, 16, 16);
        // Drawn in its own colours, as the group images are: filled with the text colour, a task's bar would
        // read as a black bar.
        painter->drawPixmap(iconRect, icon.pixmap(16, 16));
        // The 16 pixels of the icon and a gap of 4; both text lines start here, so the message
        // lines up with the title.
        textLeft += 20;
    }
    QFont font = option.font;
    font.setBold(group);
    painter->setFont(font);
    painter->setPen(textColor);
    const QRect firstLine(textLeft, rect.top(), rect.right() - textLeft, lineHeight);
    // Measured with the font as set for this row, bold for groups, so that the title is cut at the
    // width it is really drawn with.
    const QFontMetrics metrics(font);
    // The row has one line for the entry: a name of several lines reads on it with spaces for its breaks.
    QString title = index.data(Qt::DisplayRole).toString();
    for (QChar& character : title) {
        if (character == u'\n' || character == u'\r' || character == QChar::LineSeparator
            || character == QChar::ParagraphSeparator)
            character = u' ';
    }
    painter->drawText(
        firstLine, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(title, Qt::ElideRight, firstLine.width()));
    const QString message = index.data(PLMessagesItemModel::MessageRole).toString();
    // Groups and empty-group lines have no message and leave the second line blank at the same row
    // height.
    if (!message.isEmpty()) {
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.9);
        painter->setFont(small);
        QColor secondary = textColor;
        // On a selected row the message keeps the full highlight colour; elsewhere it is faded to
        // set it below the title.
        if (!selected)
            secondary.setAlphaF(0.7f);
        painter->setPen(secondary);
        const QRect secondLine(textLeft, rect.top() + lineHeight, rect.right() - textLeft, lineHeight);
        painter->drawText(secondLine, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(message, Qt::ElideRight, secondLine.width()));
    }
    // The view uses the same painter for the next rows, so font and pen must not leak out.
    painter->restore();
}
