#pragma once

#include <QComboBox>

/// An editable combo box that puts its value back on Escape and keeps the keyboard after Return and
/// Escape; taking the keyboard scrolls it into view.
class PLComboBox : public QComboBox
{

public:
    explicit PLComboBox(QWidget* parent = nullptr);

    const QString& oldValue() const { return m_oldValue; }
    void setOldValue(const QString& value) { m_oldValue = value; }
    bool inEdit() const { return m_inEdit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_oldValue;
    QString m_valueBeforeEditing;
    bool m_inEdit = false;
};
