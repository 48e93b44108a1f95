#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

/// The editing contract of a text field whose owner checks what the user typed before it is taken, as
/// the date fields have it: attached to a line edit (a plain field, a combo box's line edit), it asks
/// `textShouldEndEditing` when an edit ends — by Return, Enter, Tab, Backtab or the loss of the focus —
/// and only when the user typed since the last end. A refusal keeps the focus (and the edit) in the
/// field and runs no action; an accepted end runs the action. The typing mark runs on every change the
/// user types, never on `setText`. The beep and the error popover belong to the check, which knows the
/// message. Main thread only.
class PLValidatingField : public QObject
{
public:
    /// Attaches a helper to the field (owned by it); a field has at most one, which is answered again.
    static PLValidatingField* attach(QLineEdit* field);
    /// The helper of the field, or of the line edit of a combo box; null when it has none.
    static PLValidatingField* of(QWidget* widget);

    QLineEdit* field() const { return m_field; }
    /// Asked before an edit ends with the field's text; false keeps editing.
    void setTextShouldEndEditing(std::function<bool(const QString&)> check) { m_check = std::move(check); }
    /// Runs after an accepted end of an edit the user typed.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    /// Runs on every change the user types.
    void setTypingMark(std::function<void()> mark) { m_typingMark = std::move(mark); }

    /// Whether the user typed since the last end of an edit.
    bool isEditing() const { return m_editing; }
    /// Forgets a typed edit without asking (a refresh put the model's value back).
    void discardEditing() { m_editing = false; }
    /// Ends the edit: asks the check, runs the action; false (and still editing) when refused.
    bool endEditing();

    /// What a check does with a refused text: the message (when there is one) in the shared error popover
    /// at the control's bounds, and the beep.
    static void refuse(QWidget* control, const QString& message);
    /// Closes the error popover of an accepted text.
    static void accept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PLValidatingField(QLineEdit* field);
    /// Takes the focus back in the next event-loop turn, unless another field already does.
    void retakeFocus();

    QLineEdit* m_field;
    std::function<bool(const QString&)> m_check;
    std::function<void()> m_action;
    std::function<void()> m_typingMark;
    bool m_editing = false;
    bool m_ending = false;
    /// The field that is taking the focus back after a refusal: while it does, the loss of focus of
    /// another field that it takes the focus from is not an end of that field's edit, so two refusing
    /// fields never take the focus from each other in turn.
    static QPointer<QLineEdit> s_refocusing;
};

/// Ends the edit of the window's focused field the way making the window itself the first responder does:
/// a validating field or a date field ends its edit (and gives up the keyboard); answers false, leaving
/// the focus in the field, when the field refuses its text. True when nothing was being edited.
bool endEditing(QWidget* window);
