#pragma once

#include <QWidget>

class PLMenuOverlayArrowView;
class QVariantAnimation;
class QTimer;

/// A scroll arrow over the top or bottom edge of a searchable menu's list: an arrow strip raised over the
/// list inside the menu window, faded in when it appears. Resting the pointer on it scrolls the list by
/// the scroll view's step every 10 ms.
class PLMenuOverlayWindow : public QWidget
{
public:
    PLMenuOverlayWindow(int direction, QWidget* parent = nullptr);

    int direction() const;
    PLMenuOverlayArrowView* arrowView() const { return m_arrowView; }
    /// Shows the strip (fading in) when hidden; only moves it when shown.
    void showAt(const QRect& frame);
    void hideArrow();
    /// Called while the pointer rests on the strip (once at once, then every 10 ms).
    void setScrollStep(std::function<void()> step) { m_step = std::move(step); }
    bool isScrolling() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startScrolling();

    PLMenuOverlayArrowView* m_arrowView = nullptr;
    QVariantAnimation* m_fade = nullptr;
    QTimer* m_timer = nullptr;
    std::function<void()> m_step;
};
