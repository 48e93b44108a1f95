#pragma once

#include <QWidget>

/// A scroll arrow strip of a searchable menu: the window colour with a small triangle pointing up
/// (direction 0) or down (any other direction).
class PLMenuOverlayArrowView : public QWidget
{
public:
    PLMenuOverlayArrowView(int direction, QWidget* parent = nullptr);

    int direction() const { return m_direction; }
    /// The strip fades in by this (0 to 1).
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    static void paintArrow(
        QPainter& painter, const QRectF& bounds, int direction, const QColor& background, const QColor& arrow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_direction = 0;
    double m_opacity = 1.0;
};
