#pragma once

#include <QLineEdit>
#include <QPointer>

/// A search field: a line edit with a magnifier and a clear button. Escape clears it and, when a last
/// responder is set, gives the keyboard back to that widget (once).
class PLSearchField : public QLineEdit
{

public:
    explicit PLSearchField(QWidget* parent = nullptr);

    QWidget* lastResponder() const { return m_lastResponder; }
    void setLastResponder(QWidget* widget) { m_lastResponder = widget; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_lastResponder;
};
