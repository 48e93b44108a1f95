/*
 * Adapts the base date field where free text and a remembered value need other handling. Deleting,
 * pasting and setCurrentDate() change the cell first, and syncFromCell() then brings the line edit
 * into step. setObjectValue() keeps a copy of the value that cancelOperation() later puts back.
 */
#include "controls/ui/PLDatePicker2.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

PLDatePicker2::PLDatePicker2(QWidget* parent)
    : PLDatePicker(std::make_unique<PLDatePickerCell2>(), parent)
{ }

void PLDatePicker2::setObjectValue(const QVariant& value)
{
    m_oldValue = value;
    PLDatePicker::setObjectValue(value);
}

// Goes straight to the cell and leaves m_oldValue alone, so a later Escape returns to the value
// given to setObjectValue().
void PLDatePicker2::setCurrentDate(PLDateTime date)
{
    cell2().setCurrentDate(date);
    syncFromCell();
}

bool PLDatePicker2::arrowsMoveBetweenParts() const
{
    return !(cell2().manualMode() && cell2().isFreeText());
}

void PLDatePicker2::keyPressEvent(QKeyEvent* event)
{
    const bool freeTextKey = cell2().isEditing() && cell2().isFreeText()
        && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Home
            || event->key() == Qt::Key_End);
    if (freeTextKey) {
        // Free text moves the caret as any text does.
        QLineEdit::keyPressEvent(event);
        return;
    }
    PLDatePicker::keyPressEvent(event);
}

void PLDatePicker2::deleteCommand()
{
    if (cell2().deleteCommand()) {
        syncFromCell();
        return;
    }
    // Free text is deleted as ordinary text.
    PLTextRange range { hasSelectedText() ? selectionStart() : cursorPosition(), qsizetype(selectedText().size()) };
    // With no selection the character before the caret goes: a caret at 5 gives the range { 4, 1
    // }, and at 0 there is nothing to delete.
    if (range.length == 0) {
        if (range.location == 0)
            return;
        range = { range.location - 1, 1 };
    }
    cell2().replaceFreeText(range, QString());
    syncFromCell();
}

void PLDatePicker2::copyCommand()
{
    const QString text = cell2().displayString();
    if (cell2().objectValue().isValid() && !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void PLDatePicker2::pasteCommand()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const QString text = data->text().split(QLatin1Char('\n')).value(0).trimmed();
    QVariant value;
    // Text that does not read as a date is turned away before an edit starts or the cell changes.
    if (!cell2().formatter().getObjectValue(&value, text, nullptr) || value.typeId() != QMetaType::QDateTime) {
        beep();
        return;
    }
    if (!cell2().isEditing())
        beginEditing(false);
    cell2().setHavePlaceholder(true);
    cell2().setEditorDate(value.toDateTime());
    syncFromCell();
    editorDidChange();
}

void PLDatePicker2::cancelOperation()
{
    PLDatePicker::cancelOperation();
    // The value set last from outside comes back, whatever the edit did to the cell.
    cell2().abandonEditing();
    cell2().setObjectValue(m_oldValue);
    // Comes after the old value is back in the cell, so the new edit opens on that value.
    beginEditing(false);
}
