/*
 * Provides a plain-text editor that sits inside a larger cell and leaves key decisions to its
 * owner. When the focus goes, focusLoss sorts the reason into letting go, keeping the editing or
 * ending it, and focusOutEvent acts on the answer. Copy, cut and paste are offered to the command
 * delegate before the editor's own handling, and a double click lets the selection delegate adjust
 * the selected range.
 */
#include "controls/ui/PLTextView.h"

#include "platform/PLUserDefaults.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

PLTextView::PLTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves to the next widget instead of inserting a tab character.
    setTabChangesFocus(true);
}

// The press is in the parent's coordinates, like the button and cell rectangles it is tested
// against; null means the mouse did not cause the loss.
PLTextView::FocusLoss PLTextView::focusLoss(Qt::FocusReason reason, const QPoint* pressInParent)
{
    if (popUpWillShow || reason == Qt::PopupFocusReason) {
        // The flag covers a single focus loss, so the next one is judged afresh.
        popUpWillShow = false;
        return FocusLoss::LetGo;
    }
    if (pressInParent) {
        // Tested before the cell, so a button lying inside the cell still gets its click without
        // the editor taking the focus back.
        if (m_buttonRect.contains(*pressInParent))
            return FocusLoss::LetGo;
        if (m_cellRect.contains(*pressInParent))
            return FocusLoss::KeepEditing;
    }
    return FocusLoss::EndEditing;
}

void PLTextView::focusOutEvent(QFocusEvent* event)
{
    QPoint press;
    const bool mouse = event->reason() == Qt::MouseFocusReason && parentWidget();
    if (mouse)
        press = parentWidget()->mapFromGlobal(QCursor::pos());
    const FocusLoss loss = focusLoss(event->reason(), mouse ? &press : nullptr);
    // The base class finishes handling the loss before the focus is taken back or the owner is
    // called.
    QTextEdit::focusOutEvent(event);
    if (loss == FocusLoss::KeepEditing)
        setFocus(Qt::OtherFocusReason);
    else if (loss == FocusLoss::EndEditing && onEditingShouldEnd)
        onEditingShouldEnd();
}

bool PLTextView::isOpaqueEditor() const
{
    const QColor background = palette().color(QPalette::Base);
    // Both conditions are needed: a filled background with an alpha of 128 still lets what lies
    // beneath show through.
    return autoFillBackground() && background.alpha() == 255;
}

void PLTextView::copyCommand()
{
    // The editor copies by itself only when there is no delegate or the delegate returns false.
    if (!m_commandDelegate || !m_commandDelegate->textViewDoCommand(this, QStringLiteral("copy")))
        copy();
}

void PLTextView::cutCommand()
{
    if (!m_commandDelegate || !m_commandDelegate->textViewDoCommand(this, QStringLiteral("cut")))
        cut();
}

void PLTextView::pasteCommand()
{
    if (!m_commandDelegate || !m_commandDelegate->textViewDoCommand(this, QStringLiteral("paste")))
        paste();
}

void PLTextView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copyCommand();
    } else if (event == QKeySequence::Cut) {
        cutCommand();
    } else if (event == QKeySequence::Paste) {
        pasteCommand();
    } else {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Accepted even when a delegate did the work, so the shortcut does not travel on to the parent
    // widgets.
    event->accept();
}

void PLTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    if (!m_selectionDelegate)
        return;
    // The editor selected the word under the click; the delegate decides what is really selected.
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // The delegate works with a start and a length. For a word at 4 to 9 it is given 4 and 5; if
    // it answers 3 and 7, the selection runs from 3 to 10.
    const auto [newStart, newLength]
        = m_selectionDelegate->selectionRangeForProposedRange(start, cursor.selectionEnd() - start);
    cursor.setPosition(newStart);
    // KeepAnchor leaves the anchor at the new start, which makes this second move a selection.
    cursor.setPosition(newStart + newLength, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void PLTextView::setContinuousSpellCheckingEnabled(bool enabled)
{
    // Written to the user defaults as well as to this view's own flag, as in the two setters
    // below.
    PLUserDefaults::standardUserDefaults().setBool(enabled, PLCheckSpellingWhileTyping);
    m_spellChecking = enabled;
}

void PLTextView::setGrammarCheckingEnabled(bool enabled)
{
    PLUserDefaults::standardUserDefaults().setBool(enabled, PLCheckGrammarWithSpelling);
    m_grammarChecking = enabled;
}

void PLTextView::setAutomaticSpellingCorrectionEnabled(bool enabled)
{
    PLUserDefaults::standardUserDefaults().setBool(enabled, PLCorrectSpellingAutomatically);
    m_spellingCorrection = enabled;
}
