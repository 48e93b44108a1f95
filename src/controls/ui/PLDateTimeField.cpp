/*
 * Keeps a date as a number and edits it as masked text. Typed characters, deletions, one-character
 * pastes and input method commits go through applyEdit(), which asks the formatter for the next
 * text and selection and hands them to show(). m_editing tells which form of the value is
 * displayed: the editing string while an edit runs, the display string otherwise. Focus or the
 * first keystroke starts an edit; Return or the loss of focus ends it through commitEditing().
 */
#include "controls/ui/PLDateTimeField.h"

#include "controls/ui/PLErrorPopover.h"
#include "platform/PLKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

PLDateTimeField::PLDateTimeField(
    const QString& dateFormat, QWidget* parent, std::shared_ptr<const PLLocaleDictionary> dictionary)
    : QLineEdit(parent)
    , m_formatter(dateFormat, std::move(dictionary))
{
    // Dragged text would change the line without passing through the formatter.
    setDragEnabled(false);
    setAcceptDrops(false);
    setText(m_formatter.stringForDate(m_value));
}

void PLDateTimeField::setDateValue(PLDateTime value)
{
    m_value = value;
    if (m_editing)
        show(m_formatter.editingStringForObjectValue(QVariant::fromValue<qlonglong>(m_value)), { 0, 1 });
    else
        setText(m_formatter.stringForObjectValue(QVariant::fromValue<qlonglong>(m_value)));
}

void PLDateTimeField::show(const QString& text, PLTextRange selection)
{
    setText(text);
    // Cuts the selection to the text: { 9, 3 } in 10 characters selects 1. With empty text { 0, 1
    // } comes out as length 0, and the caret goes to 0.
    const qsizetype length = std::min(selection.length, text.size() - selection.location);
    if (length > 0)
        setSelection(int(selection.location), int(length));
    else
        setCursorPosition(int(std::clamp<qsizetype>(selection.location, 0, text.size())));
}

void PLDateTimeField::beginEditing()
{
    m_editing = true;
    show(m_formatter.editingStringForObjectValue(QVariant::fromValue<qlonglong>(m_value)), { 0, 1 });
}

bool PLDateTimeField::commitEditing()
{
    if (!m_editing)
        return true;
    QVariant value;
    // A failed parse leaves m_value and m_editing as they are, so the user can go on correcting
    // the same text.
    if (!m_formatter.getObjectValue(&value, text(), &m_lastError)) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(rect()), this, m_lastError);
        return false;
    }
    m_lastError.clear();
    const PLDateTime before = m_value;
    m_value = value.toLongLong();
    // Cleared before m_action runs, so the action finds the edit over, and a value it sets appears
    // as display text.
    m_editing = false;
    setText(m_formatter.stringForObjectValue(value));
    if (before != m_value && m_action)
        m_action();
    return true;
}

void PLDateTimeField::applyEdit(const QString& replacement, PLDateTimeFormatter::Deletion deletion)
{
    // After Return the field can have the focus with no edit running. The next key then starts one
    // and acts at position 0, because beginEditing() selects from the first character.
    if (!m_editing)
        beginEditing();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const PLTextRange selection { start, qsizetype(selectedText().size()) };
    const auto edit = m_formatter.isPartialStringValid(replacement, start, text(), selection, deletion);
    if (edit.refused)
        return;
    if (edit.beep)
        QApplication::beep();
    show(edit.text, edit.selection);
}

void PLDateTimeField::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Paste) {
        // One character is typed; more would not fit the mask and are refused quietly.
        const QString pasted = QApplication::clipboard()->text();
        if (pasted.size() == 1)
            applyEdit(pasted, PLDateTimeFormatter::Deletion::Forward);
        return;
    }
    // Cut would take characters out of the mask, and setText() clears the undo history.
    if (event == QKeySequence::Cut || event == QKeySequence::Undo || event == QKeySequence::Redo) {
        QApplication::beep();
        return;
    }
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    if (characters.size() == 1) {
        const char16_t c = characters.front().unicode();
        if (c == PLKeys::Delete) {
            applyEdit(QString(), PLDateTimeFormatter::Deletion::Backspace);
            return;
        }
        if (c == PLKeys::ForwardDelete || c == PLKeys::DeleteCharacter) {
            applyEdit(QString(), PLDateTimeFormatter::Deletion::Forward);
            return;
        }
        if (c == PLKeys::Return || c == PLKeys::Enter) {
            commitEditing();
            return;
        }
        const auto modifiers = PLKeys::modifiersFromQt(event->modifiers());
        if (characters.front().isPrint() && !modifiers.command && !modifiers.control) {
            applyEdit(characters, PLDateTimeFormatter::Deletion::Forward);
            return;
        }
    }
    // Arrows, Home, End and Tab move as in any line edit; the mask's text is never changed by them.
    QLineEdit::keyPressEvent(event);
}

void PLDateTimeField::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (!m_editing)
        return;
    const int position = cursorPositionAt(event->position().toPoint());
    // Replaces the word selection that QLineEdit has just made.
    const PLTextRange range = m_formatter.selectionRangeForProposedRange({ position, 0 });
    show(text(), range);
}

void PLDateTimeField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_editing)
        beginEditing();
}

void PLDateTimeField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup such as a context menu takes the focus only for a while, so the edit stays open;
    // focusInEvent() then finds m_editing set and keeps the typed text.
    if (event->reason() == Qt::PopupFocusReason || !m_editing)
        return;
    if (!commitEditing()) {
        // The value stays as it was.
        m_editing = false;
        setText(m_formatter.stringForObjectValue(QVariant::fromValue<qlonglong>(m_value)));
    }
}

void PLDateTimeField::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().size() == 1)
        applyEdit(event->commitString(), PLDateTimeFormatter::Deletion::Forward);
    event->accept();
}
