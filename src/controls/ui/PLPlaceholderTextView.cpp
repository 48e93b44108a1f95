/*
 * Draws a hint in an empty plain-text editor that lacks the keyboard. The hint is painted after
 * the base class has drawn its own content, and the decision depends on text and focus, so focus
 * changes repaint the viewport.
 */
#include "controls/ui/PLPlaceholderTextView.h"

#include <QPainter>

PLPlaceholderTextView::PLPlaceholderTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{ }

void PLPlaceholderTextView::setPlaceholder(const QString& placeholder)
{
    // A blank hint is stored as empty, which turns the placeholder off; other text keeps its own
    // spaces.
    m_placeholder = placeholder.trimmed().isEmpty() ? QString() : placeholder;
    viewport()->update();
}

bool PLPlaceholderTextView::showsPlaceholder() const
{
    return !m_placeholder.isEmpty() && toPlainText().trimmed().isEmpty() && !hasFocus();
}

void PLPlaceholderTextView::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!showsPlaceholder())
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // The content offset plus the document margin puts the hint where the first typed line would
    // start.
    const QPointF origin = contentOffset() + QPointF(document()->documentMargin(), document()->documentMargin());
    painter.drawText(
        QRectF(origin, viewport()->size()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

void PLPlaceholderTextView::focusInEvent(QFocusEvent* event)
{
    viewport()->update();
    QPlainTextEdit::focusInEvent(event);
}

void PLPlaceholderTextView::focusOutEvent(QFocusEvent* event)
{
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}
