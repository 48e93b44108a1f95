#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

/// The frame drawn around the grid's field editor while a cell is edited: the cell style's background, an
/// outline in the highlight colour and, for cells with a pop-up, the arrow image.
class PLGridEditorBgView : public QWidget
{
public:
    explicit PLGridEditorBgView(const QRectF& frame, QWidget* parent = nullptr);

    const QPainterPath& selectionPath() const { return m_selectionPath; }
    const QColor& highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& color);
    const QColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    const QImage& arrowImage() const { return m_arrowImage; }
    void setArrowImage(const QImage& image);
    const QRectF& arrowRect() const { return m_arrowRect; }
    void setArrowRect(const QRectF& rect);
    /// Changes the height and width, rebuilding the outline.
    void setFrameSize(const QSizeF& size);
    /// Paints the view into any painter, in its own coordinates.
    void drawRect(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildPath();

    QPainterPath m_selectionPath;
    QColor m_highlightColor;
    QColor m_backgroundColor;
    QImage m_arrowImage;
    QRectF m_arrowRect;
};
