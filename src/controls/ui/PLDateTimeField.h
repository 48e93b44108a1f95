#pragma once

#include "controls/PLDateTimeFormatter.h"

#include <QLineEdit>

#include <functional>
#include <memory>

/// A line edit in overwrite mode that hosts a PLDateTimeFormatter: the text is always the whole edit mask;
/// each typed character or deletion goes through the formatter's keystroke check, whose answer the field shows
/// (a refused keystroke beeps); a paste of several characters is refused quietly; a double click selects the
/// mask field under the pointer.
///
/// The value is a PLDateTime (PLNoDate for none), read from the text when editing ends.
class PLDateTimeField : public QLineEdit
{
public:
    explicit PLDateTimeField(const QString& dateFormat, QWidget* parent = nullptr,
        std::shared_ptr<const PLLocaleDictionary> dictionary = nullptr);

    PLDateTimeFormatter& formatter() { return m_formatter; }
    PLDateTime dateValue() const { return m_value; }
    void setDateValue(PLDateTime value);
    bool isEditing() const { return m_editing; }
    /// Reads the text into the value; false (with the error shown and a beep) when it does not parse.
    bool commitEditing();
    /// The error of the last refused commit.
    const QString& lastError() const { return m_lastError; }
    /// Called after a committed change of the value.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void beginEditing();
    void applyEdit(const QString& replacement, PLDateTimeFormatter::Deletion deletion);
    void show(const QString& text, PLTextRange selection);

    PLDateTimeFormatter m_formatter;
    PLDateTime m_value = PLNoDate;
    bool m_editing = false;
    QString m_lastError;
    std::function<void()> m_action;
};
