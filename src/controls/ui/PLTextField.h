#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

/// The program's single-line text field. It remembers the value from before the first change of each
/// editing (`oldValue`), so that Escape puts it back, and by default keeps the keyboard after Return and
/// Escape (`shouldMakeFirstResponder`), as the inspectors' fields expect. Taking the keyboard scrolls the
/// field into view.
class PLTextField : public QLineEdit
{

public:
    explicit PLTextField(QWidget* parent = nullptr);

    const QString& oldValue() const { return m_oldValue; }
    void setOldValue(const QString& value) { m_oldValue = value; }
    /// True from the first change the user makes until the editing ends.
    bool inEdit() const { return m_inEdit; }
    bool shouldMakeFirstResponder() const { return m_shouldMakeFirstResponder; }
    void setShouldMakeFirstResponder(bool flag) { m_shouldMakeFirstResponder = flag; }

    /// Runs an editing command by its selector name ("insertNewline:", "cancelOperation:",
    /// "deleteBackward:", "deleteForward:", "delete:"); true when the field handled it. Keys arrive here
    /// through `keyPressEvent`; menus may call it directly.
    virtual bool doCommand(const QString& command);

    /// Called when the user ends an editing (Return, Tab or the keyboard going elsewhere) or cancels it.
    void setOnEditingDidEnd(std::function<void()> callback) { m_onEditingDidEnd = std::move(callback); }

protected:
    /// The user made the first change of an editing.
    virtual void textDidBeginEditing();
    /// The editing ended; `byReturn` when Return or Enter ended it.
    virtual void textDidEndEditing(bool byReturn);
    /// Escape: puts the old value back when an editing is under way. True when it did.
    bool cancelOperation();
    /// What the field's own key handling does with Return (ending the editing); subclasses that answer
    /// Return themselves call it.
    void endEditingByReturn();
    /// Starts an editing from the present value when none is under way (a change the field makes itself
    /// on the user's behalf, such as a cleared cost).
    void beginEditingIfNeeded();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextEdited();
    void onTextChanged();

    std::function<void()> m_onEditingDidEnd;
    QString m_oldValue;
    /// The text as it stood while no editing was under way: what `oldValue` becomes when one starts.
    QString m_valueBeforeEditing;
    bool m_inEdit = false;
    bool m_shouldMakeFirstResponder = true;
};
