#pragma once

#include "styles/PLColor.h"

#include <QRectF>
#include <QWidget>

#include <functional>

/// The grid of colour swatches that the colour and shadow pickers show inside their menus (as the widget
/// of a `QWidgetAction`). The pointer or the arrow keys focus a swatch; a press and release on the same
/// swatch, or Return, picks it and runs the action. It is always 145 x 205; each time it is shown the last
/// pick is forgotten.
class PLColorMatrix : public QWidget
{
public:
    explicit PLColorMatrix(QWidget* parent = nullptr);

    int focusedIndex() const { return m_focusedIndex; }
    int selectedIndex() const { return m_selectedIndex; }
    /// The picked colour: the clear colour for the no-colour swatch; none before a pick.
    PLColorPtr selectedColor() const;
    void setAction(std::function<void(PLColorMatrix*)> action) { m_action = std::move(action); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void hover(const QPointF& point);
    void setFocusedIndex(int index);
    void pick();

    std::function<void(PLColorMatrix*)> m_action;
    int m_focusedIndex = 0;
    int m_selectedIndex = -1;
    int m_lastFocusedIndex = 0;
    /// The swatch a press went down on (−1: no press under way).
    int m_pressedIndex = -1;
};
