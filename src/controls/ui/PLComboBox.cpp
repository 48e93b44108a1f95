/*
 * Tracks whether the user is typing in the box and which text to go back to. Text that changes
 * outside an edit becomes the fallback; the first typed change freezes it until Escape restores
 * it, or Return or leaving the box accepts the new text.
 */
#include "controls/ui/PLComboBox.h"

#include "controls/ui/PLControlFocus.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

PLComboBox::PLComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_inEdit)
            return;
        // The line edit already holds the new text here: with 12 in the box and 3 typed it reads
        // 123, while m_valueBeforeEditing is still 12.
        m_oldValue = m_valueBeforeEditing;
        m_inEdit = true;
    });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_inEdit)
            m_valueBeforeEditing = text;
    });
}

void PLComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_inEdit) {
            m_inEdit = false;
            setEditText(m_oldValue);
            m_valueBeforeEditing = m_oldValue;
            event->accept();
        } else {
            QComboBox::keyPressEvent(event);
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QComboBox::keyPressEvent(event);
        m_inEdit = false;
        m_valueBeforeEditing = currentText();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PLComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}

void PLComboBox::focusOutEvent(QFocusEvent* event)
{
    // Opening the list does not end the edit, so Escape can still undo it.
    if (event->reason() != Qt::PopupFocusReason) {
        m_inEdit = false;
        m_valueBeforeEditing = currentText();
    }
    QComboBox::focusOutEvent(event);
}
