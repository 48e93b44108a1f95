/*
 * Connects the grid's cells to the widgets that serve them: it sets the pop-ups of the combo-box
 * and date cells and wraps a text view as the field editor the cells talk to.
 */
#include "grid/cells/ui/PLGridCellPopUps.h"

#include "controls/ui/PLCalendarWindow.h"
#include "controls/ui/PLTextView.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/cells/ui/PLComboWindow.h"

#include <QApplication>
#include <QPalette>
#include <QTextCursor>

#include <algorithm>

void PLRegisterGridCellPopUps()
{
    PLComboWindow::registerAsDefaultPopUp();
    // The lambda asks for the calendar window only when it is called, so registering does not
    // touch it.
    PLDatePickerGridCell::setDefaultPopUpProvider(
        []() -> PLCalendarPopUp* { return PLCalendarWindow::sharedWindow(); });
}

QString PLTextViewCellEditor::string() const
{
    return m_textView->toPlainText();
}

void PLTextViewCellEditor::setString(const QString& text)
{
    // Setting plain text resets the cursor and the undo history, so equal text is left alone.
    if (m_textView->toPlainText() != text)
        m_textView->setPlainText(text);
}

PLTextRange PLTextViewCellEditor::selectedRange() const
{
    const QTextCursor cursor = m_textView->textCursor();
    return { cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart() };
}

void PLTextViewCellEditor::setSelectedRange(PLTextRange range)
{
    const qsizetype length = m_textView->toPlainText().size();
    // Both ends are clamped to the text, as a cursor refuses positions outside it. With 5
    // characters, location 3 and length 10 select 3 to 5; location -2 and length 4 select 0 to 2.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length);
    const qsizetype end = std::clamp<qsizetype>(range.location + range.length, start, length);
    QTextCursor cursor = m_textView->textCursor();
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    m_textView->setTextCursor(cursor);
}

void PLTextViewCellEditor::scrollRangeToVisible(PLTextRange)
{
    // The range is ignored and the cursor is scrolled to, so the selection has to be set first.
    m_textView->ensureCursorVisible();
}

void PLTextViewCellEditor::setTextColor(const QColor& color)
{
    QPalette palette = m_textView->palette();
    const QColor text = color.isValid() ? color : QApplication::palette().color(QPalette::Text);
    palette.setColor(QPalette::Text, text);
    m_textView->setPalette(palette);
}
