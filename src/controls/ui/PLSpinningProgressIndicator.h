#pragma once

#include <QColor>
#include <QList>
#include <QTimer>
#include <QWidget>

/// A ring of fins with a bright fin circling clockwise and a fading tail (indeterminate), or a pie that fills
/// clockwise (determinate). Frames come from a 50 ms timer on the main thread; the threaded mode paces its
/// frames the same way, so that the fin colours are only ever touched by the thread that draws them.
class PLSpinningProgressIndicator : public QWidget
{
public:
    explicit PLSpinningProgressIndicator(QWidget* parent = nullptr);
    ~PLSpinningProgressIndicator() override;

    void startAnimation();
    /// Lets the fins fade; the animation stops by itself when they have.
    void stopAnimation();

    bool isAnimating() const { return m_isAnimating; }
    bool isFadingOut() const { return m_isFadingOut; }
    int position() const { return m_position; }
    int numFins() const { return int(m_finColors.size()); }
    const QList<QColor>& finColors() const { return m_finColors; }

    QColor color() const { return m_foreColor; }
    void setColor(const QColor& color);
    QColor backgroundColor() const { return m_backColor; }
    void setBackgroundColor(const QColor& color);
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    void setDisplayedWhenStopped(bool displayed);
    bool usesThreadedAnimation() const { return m_usesThreadedAnimation; }
    void setUsesThreadedAnimation(bool threaded);
    bool isIndeterminate() const { return m_isIndeterminate; }
    void setIndeterminate(bool indeterminate);
    double doubleValue() const { return m_currentValue; }
    /// Makes an indeterminate indicator determinate first.
    void setDoubleValue(double value);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value);

    /// One animation frame (public for tests, which step frames without waiting).
    void updateFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void actuallyStartAnimation();
    void actuallyStopAnimation();
    void recolorFins();

    int m_position = 0;
    QList<QColor> m_finColors;
    bool m_isAnimating = false;
    bool m_isFadingOut = false;
    QTimer m_timer;
    QColor m_foreColor = Qt::black;
    QColor m_backColor = Qt::transparent;
    bool m_drawsBackground = true;
    bool m_displayedWhenStopped = true;
    bool m_usesThreadedAnimation = false;
    bool m_isIndeterminate = true;
    double m_currentValue = 0.0;
    double m_maxValue = 100.0;
};
