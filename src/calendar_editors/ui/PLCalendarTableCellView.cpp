/*
 * Draws and edits the rows of the calendar list from the model's roles. Group rows are painted as
 * headings; calendar rows get the standard painting, with the marker drawn on top when the model
 * flags the project calendar. Editing runs from createEditor() through setEditorData() to
 * setModelData(), while eventFilter() holds back the events that would end it with a blank name.
 */
#include "calendar_editors/ui/PLCalendarTableCellView.h"

#include "controls/ui/PLErrorPopover.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

QString PLCalendarTableCellView::projectMarker()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
}

void PLCalendarTableCellView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(IsGroupRole).toBool()) {
        QStyleOptionViewItem heading = option;
        initStyleOption(&heading, index);
        // The base paint fills the option from the index again, but a font is replaced only if the
        // model supplies one, so the bold survives.
        heading.font.setBold(true);
        heading.palette.setColor(QPalette::Text, option.palette.color(QPalette::PlaceholderText));
        heading.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, heading, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(IsProjectCalendarRole).toBool())
        return;
    // The marker follows the name, in the secondary text colour.
    QStyleOptionViewItem item = option;
    // Fills in the row's text and font, which are needed to measure where the name ends.
    initStyleOption(&item, index);
    const QFontMetrics metrics(item.font);
    // The marker starts 6 pixels past the measured name and stops 4 before the right edge: a name
    // 80 wide puts it 86 from the row's left.
    const QRect text = item.rect.adjusted(6 + metrics.horizontalAdvance(item.text), 0, -4, 0);
    // The view uses the same painter for further rows, so the font and pen set here must be
    // restored.
    painter->save();
    painter->setFont(item.font);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(
        selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::PlaceholderText));
    painter->drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter), projectMarker().trimmed());
    painter->restore();
}

QWidget* PLCalendarTableCellView::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("CalendarNameEdit"));
    // textEdited fires for typing only, so the setText() in setEditorData() does not close a
    // message.
    connect(editor, &QLineEdit::textEdited, editor, [] { PLErrorPopover::sharedPopover()->closePopover(); });
    return editor;
}

void PLCalendarTableCellView::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        field->setText(index.data(Qt::DisplayRole).toString());
        field->selectAll();
    }
}

void PLCalendarTableCellView::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The edit role is required: the model's setData() refuses others.
    if (auto* field = qobject_cast<QLineEdit*>(editor))
        model->setData(index, field->text(), Qt::EditRole);
}

// Returning true swallows the event, so the base delegate neither commits nor closes the editor.
// Text of spaces alone counts as blank. Escape is not held back and still reaches the base class,
// which cancels the edit.
bool PLCalendarTableCellView::eventFilter(QObject* object, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field && field->text().trimmed().isEmpty()) {
        const bool commitKey = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab);
        if (commitKey || event->type() == QEvent::FocusOut) {
            QApplication::beep();
            PLErrorPopover::showRelativeToRect(QRectF(field->rect()), field,
                PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
