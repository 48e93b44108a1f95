#pragma once

#include <QColor>
#include <QWidget>

/// A transparent view that strokes a selection's top and left borders over whatever lies beneath it.
class PLGridSelectionOverlayView : public QWidget
{
public:
    explicit PLGridSelectionOverlayView(QWidget* parent = nullptr);

    const QColor& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color) { m_strokeColor = color; }
    bool drawTopBorder() const { return m_drawTopBorder; }
    void setDrawTopBorder(bool draw) { m_drawTopBorder = draw; }
    bool drawLeftBorder() const { return m_drawLeftBorder; }
    void setDrawLeftBorder(bool draw) { m_drawLeftBorder = draw; }

    /// Strokes the borders asked for along the bounds, 2 points wide; nothing else is painted.
    void drawInBounds(QPainter& painter, const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_strokeColor = Qt::black;
    bool m_drawTopBorder = false;
    bool m_drawLeftBorder = false;
};
