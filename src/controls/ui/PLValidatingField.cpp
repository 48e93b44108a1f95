/*
 * Holds back a line edit's typed text until the owner's check accepts it. An event filter on the
 * field turns Return, Enter, Tab, Backtab and loss of focus into endEditing, which asks the check
 * and then runs the action. Typing raises m_editing and an accepted end lowers it, so an end
 * without typing passes straight through. After a refusal on loss of focus, a static pointer
 * shared by the fields marks the one regaining the focus until its queued timer has run.
 */
#include "controls/ui/PLValidatingField.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

const char* const kValidatingFieldProperty = "plValidatingField";

} // namespace

QPointer<QLineEdit> PLValidatingField::s_refocusing;

PLValidatingField::PLValidatingField(QLineEdit* field)
    : QObject(field)
    , m_field(field)
{
    field->installEventFilter(this);
    // The property is how `of` finds the helper again from the bare widget. The helper is a child
    // of the field, so both go together.
    field->setProperty(kValidatingFieldProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    connect(field, &QLineEdit::textEdited, this, [this] {
        m_editing = true;
        if (m_typingMark)
            m_typingMark();
    });
}

PLValidatingField* PLValidatingField::attach(QLineEdit* field)
{
    if (!field)
        return nullptr;
    if (PLValidatingField* existing = of(field))
        return existing;
    return new PLValidatingField(field);
}

PLValidatingField* PLValidatingField::of(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        widget = combo->lineEdit();
    if (!widget)
        return nullptr;
    return dynamic_cast<PLValidatingField*>(widget->property(kValidatingFieldProperty).value<QObject*>());
}

bool PLValidatingField::endEditing()
{
    if (!m_editing)
        return true;
    // A check that moves the focus can lead back here; the nested call answers false without
    // asking the check a second time.
    if (m_ending)
        return false;
    m_ending = true;
    const bool accepted = !m_check || m_check(m_field->text());
    m_ending = false;
    if (!accepted)
        return false;
    // Lowered before the action runs, so an action that moves the focus finds no edit to end and
    // is not run twice.
    m_editing = false;
    if (m_action)
        m_action();
    return true;
}

void PLValidatingField::retakeFocus()
{
    if (s_refocusing && s_refocusing != m_field)
        return;
    s_refocusing = m_field;
    QPointer<QLineEdit> field(m_field);
    // The focus change is still in progress during FocusOut, so the field asks for it one turn
    // later. The field is also the timer's context: if it is destroyed first, the call is dropped
    // and s_refocusing turns null by itself.
    QTimer::singleShot(0, m_field, [field] {
        if (field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
        s_refocusing = nullptr;
    });
}

bool PLValidatingField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // A refused text keeps the keyboard; an accepted one lets the key do its usual work (the
            // default button, the next field).
            if (!endEditing())
                return true;
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A menu or another window taking the keyboard does not end the edit; neither does a field that
        // takes the focus back after its own refusal.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || m_ending)
            return false;
        if (s_refocusing && s_refocusing != m_field)
            return false;
        if (!endEditing())
            retakeFocus();
    }
    // The event goes on to the line edit even after a refusal, so that it completes its own
    // handling of the lost focus.
    return false;
}

void PLValidatingField::refuse(QWidget* control, const QString& message)
{
    if (control && !message.isEmpty())
        PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control, message);
    QApplication::beep();
}

void PLValidatingField::accept()
{
    PLErrorPopover::sharedPopover()->closePopover();
}

bool endEditing(QWidget* window)
{
    QWidget* focus = window ? window->focusWidget() : nullptr;
    if (!focus)
        return true;
    if (PLValidatingField* field = PLValidatingField::of(focus)) {
        if (!field->endEditing())
            return false;
    } else if (auto* picker = dynamic_cast<PLDatePicker*>(focus)) {
        if (!picker->endEditing())
            return false;
    } else {
        // Other widgets have nothing to refuse and keep the focus.
        return true;
    }
    // The window takes the keyboard, as it does when it becomes its own first responder.
    focus->clearFocus();
    return true;
}
