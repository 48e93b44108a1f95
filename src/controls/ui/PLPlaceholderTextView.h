#pragma once

#include <QPlainTextEdit>
#include <QString>

/// A text view that shows a placeholder while its text is empty (or only white space) and it does not
/// have the keyboard. A placeholder of white space only is no placeholder.
class PLPlaceholderTextView : public QPlainTextEdit
{
public:
    explicit PLPlaceholderTextView(QWidget* parent = nullptr);

    const QString& placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    /// Whether the placeholder is drawn now.
    bool showsPlaceholder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_placeholder;
};
