#include "controls/ui/PLTextField.h"

#include "controls/ui/PLControlFocus.h"
#include "platform/PLKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>

PLTextField::PLTextField(QWidget* parent)
    : QLineEdit(parent)
{
    // The user's edits emit textEdited before textChanged, so a change made in code (while no editing is
    // under way) is the only one that moves the value an editing starts from.
    connect(this, &QLineEdit::textEdited, this, &PLTextField::onTextEdited);
    connect(this, &QLineEdit::textChanged, this, &PLTextField::onTextChanged);
}

void PLTextField::onTextEdited()
{
    if (m_inEdit)
        return;
    m_oldValue = m_valueBeforeEditing;
    textDidBeginEditing();
}

void PLTextField::onTextChanged()
{
    if (!m_inEdit)
        m_valueBeforeEditing = text();
}

void PLTextField::beginEditingIfNeeded()
{
    if (m_inEdit)
        return;
    m_oldValue = text();
    textDidBeginEditing();
}

void PLTextField::textDidBeginEditing()
{
    m_inEdit = true;
}

void PLTextField::textDidEndEditing(bool byReturn)
{
    Q_UNUSED(byReturn);
    m_inEdit = false;
    m_valueBeforeEditing = text();
    if (m_onEditingDidEnd)
        m_onEditingDidEnd();
}

bool PLTextField::cancelOperation()
{
    if (!m_inEdit)
        return false;
    m_inEdit = false;
    setText(m_oldValue);
    m_valueBeforeEditing = m_oldValue;
    if (m_onEditingDidEnd)
        m_onEditingDidEnd();
    if (!m_shouldMakeFirstResponder)
        clearFocus();
    return true;
}

void PLTextField::endEditingByReturn()
{
    if (m_inEdit)
        textDidEndEditing(true);
}

bool PLTextField::doCommand(const QString& command)
{
    if (command == QLatin1String("insertNewline:")) {
        endEditingByReturn();
        if (!m_shouldMakeFirstResponder)
            clearFocus();
        return true;
    }
    if (command == QLatin1String("cancelOperation:"))
        return cancelOperation();
    return false;
}

void PLTextField::keyPressEvent(QKeyEvent* event)
{
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    const QChar key = characters.isEmpty() ? QChar() : characters.front();
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    QString command;
    if (plain && (key == QChar(PLKeys::Return) || key == QChar(PLKeys::Enter)))
        command = QStringLiteral("insertNewline:");
    else if (key == QChar(PLKeys::Escape))
        command = QStringLiteral("cancelOperation:");
    else if (plain && key == QChar(PLKeys::Delete))
        command = QStringLiteral("deleteBackward:");
    else if (plain && key == QChar(PLKeys::ForwardDelete))
        command = QStringLiteral("deleteForward:");

    if (command == QLatin1String("insertNewline:")) {
        // Qt's own handling reports returnPressed/editingFinished and leaves the key to the dialog's
        // default button; then the field ends the editing and keeps or gives up the keyboard.
        QLineEdit::keyPressEvent(event);
        doCommand(command);
        return;
    }
    if (!command.isEmpty() && doCommand(command)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PLTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}

void PLTextField::focusOutEvent(QFocusEvent* event)
{
    // A pop-up of the field's own (its context menu) does not end the editing.
    if (event->reason() != Qt::PopupFocusReason && m_inEdit)
        textDidEndEditing(false);
    QLineEdit::focusOutEvent(event);
}
