#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

/// A one-line field for a filter text: a rounded body with a magnifier at the left end and a clear button
/// at the right end that shows only while there is text. It reports the text 0.8 s after the user stops
/// typing, and at once when the text is cleared (clear button or Escape); a value set in code is not
/// reported.
class PLFilterField : public QLineEdit
{

public:
    static constexpr int typingDelayMilliseconds = 800;

    explicit PLFilterField(QWidget* parent = nullptr);

    bool clearButtonVisible() const { return m_clearButtonVisible; }
    /// The magnifier's state: on while the clear button shows.
    bool magnifierOn() const { return m_clearButtonVisible; }
    const QTimer& typingTimer() const { return m_typingTimer; }
    QMenu* popupMenu() const { return m_popupMenu; }
    /// Kept for the owner; the field does not show it.
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }

    QRectF textRect() const;
    QSize sizeHint() const override;

public:
    /// The typing timer's report.
    void onTypingTimer();
    /// Clears the text and reports at once; a pending typing report is dropped.
    void onClearButtonClicked();

    /// The field's action: the filter text to apply.
    void setAction(std::function<void(const QString&)> action) { m_action = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Part { None, Magnifier, ClearButton };
    Part partAt(QPointF point) const;
    void textDidChange();
    void updateClearButton();
    void updateMargins();

    std::function<void(const QString&)> m_action;
    QTimer m_typingTimer;
    QPointer<QMenu> m_popupMenu;
    /// The palette's base colour: the body's fill while the field has the keyboard.
    QColor m_controlBackground;
    bool m_clearButtonVisible = false;
    Part m_pressedPart = Part::None;
};
