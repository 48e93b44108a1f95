#pragma once

#include <QWidget>

#include <functional>

/// A one-line label that is a button: the pointing hand over all of it, and its action on a press and release
/// inside. Always 17 points high.
class PLClickableLabel : public QWidget
{
public:
    explicit PLClickableLabel(const QString& text = QString(), QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    /// Called on a click; a label without one does nothing.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    std::function<void()> m_action;
    bool m_pressedInside = false;
};
