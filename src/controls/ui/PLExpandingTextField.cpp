/*
 * Grows a plain text edit by way of its size hint and leaves the actual resizing to the layout.
 * Gaining the focus turns growing on and losing it turns it off; changes that can affect the size
 * call updateGeometry(), after which the layout asks for the hint again. Return reports the end of
 * editing without giving up the focus, so the callback can run again when the focus later leaves.
 */
#include "controls/ui/PLExpandingTextField.h"

#include "controls/ui/PLControlFocus.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

PLExpandingTextField::PLExpandingTextField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &PLExpandingTextField::textDidChange);
}

void PLExpandingTextField::setDefaultHeight(double height)
{
    m_defaultHeight = height;
    updateGeometry();
}

void PLExpandingTextField::setWraps(bool wraps)
{
    setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Without wrapping the width must follow the hint exactly, since that is the direction of
    // growth.
    setSizePolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

int PLExpandingTextField::textHeight() const
{
    int lines = 0;
    // Counts laid-out lines, not paragraphs, so a wrapped paragraph counts several times; one
    // without any layout lines yet still counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    const int frame = 2 * frameWidth();
    return lines * fontMetrics().lineSpacing() + int(std::ceil(2 * document()->documentMargin())) + frame;
}

int PLExpandingTextField::textWidth() const
{
    int widest = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        widest = std::max(widest, fontMetrics().horizontalAdvance(block.text()));
    return widest + int(std::ceil(2 * document()->documentMargin())) + 2 * frameWidth();
}

// With 3 lines of spacing 16, a document margin of 4 and a frame of 1, the text height is 48 + 8 +
// 2 = 58, so a wrapping field with default height 22 needs 63.
QSize PLExpandingTextField::neededSize() const
{
    const int defaultHeight = int(std::ceil(m_defaultHeight));
    if (toPlainText().trimmed().isEmpty())
        return { width(), defaultHeight };
    if (wraps())
        return { width(), std::max(defaultHeight, textHeight() + 5) };
    return { textWidth() + 4, std::max(defaultHeight, height()) };
}

QSize PLExpandingTextField::sizeHint() const
{
    if (m_growsWhileEditing)
        return neededSize();
    return { width(), int(std::ceil(m_defaultHeight)) };
}

QSize PLExpandingTextField::minimumSizeHint() const
{
    return { 0, int(std::ceil(m_defaultHeight)) };
}

void PLExpandingTextField::textDidChange()
{
    if (m_growsWhileEditing)
        updateGeometry();
}

void PLExpandingTextField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_growsWhileEditing = true;
    updateGeometry();
    PLControlFocus::scrollWidgetIntoView(this);
}

void PLExpandingTextField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A popup such as the context menu takes the focus only for a while, so the editing goes on
    // and nothing is reported.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_growsWhileEditing = false;
    updateGeometry();
    if (m_onEditingFinished)
        m_onEditingFinished();
}

void PLExpandingTextField::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter carries the keypad modifier, which is masked out so that it counts as
    // plain; Return with Shift goes on to the base class.
    const bool plainReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainReturn) {
        // Return ends the editing but keeps the keyboard and the grown size.
        if (m_onEditingFinished)
            m_onEditingFinished();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PLExpandingTextField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width rewraps the text and can change the line count, and with it the height needed.
    if (m_growsWhileEditing && wraps())
        updateGeometry();
}
