/*
 * Paints the backdrop of a cell being edited: a background fill, a highlight outline and, when an
 * image is set, a dimmed arrow. The outline is a cached path derived from the widget's size, so it
 * is rebuilt wherever the size changes, while colours and the arrow need only a repaint.
 */
#include "grid/ui/PLGridEditorBgView.h"

#include <QPainter>

#include <cmath>

PLGridEditorBgView::PLGridEditorBgView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame.toAlignedRect());
    rebuildPath();
}

void PLGridEditorBgView::setHighlightColor(const QColor& color)
{
    m_highlightColor = color;
    update();
}

void PLGridEditorBgView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void PLGridEditorBgView::setArrowImage(const QImage& image)
{
    m_arrowImage = image;
    update();
}

void PLGridEditorBgView::setArrowRect(const QRectF& rect)
{
    m_arrowRect = rect;
    update();
}

// The path is rebuilt here as well as in resizeEvent because Qt holds back the resize event of a
// hidden widget until it is shown, and drawRect may paint before that.
void PLGridEditorBgView::setFrameSize(const QSizeF& size)
{
    resize(size.toSize());
    rebuildPath();
    update();
}

void PLGridEditorBgView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildPath();
}

void PLGridEditorBgView::rebuildPath()
{
    m_selectionPath = QPainterPath();
    // The inset keeps a 2-wide pen inside at the sides: at width 100 the edges run at x = 1 and
    // 99, covering 0–2 and 98–100.
    m_selectionPath.addRect(QRectF(1, 0, width() - 2, height() - 1));
}

void PLGridEditorBgView::drawRect(QPainter& painter) const
{
    painter.fillRect(QRectF(0, 0, width(), height()), m_backgroundColor);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(m_highlightColor, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    painter.strokePath(m_selectionPath, pen);
    painter.restore();
    if (m_arrowImage.isNull())
        return;
    // Centred where the image is smaller than its rectangle.
    const QSizeF image = m_arrowImage.size();
    const double dx = std::floor((m_arrowRect.width() - image.width()) * 0.5);
    const double dy = std::floor((m_arrowRect.height() - image.height()) * 0.5);
    // A 9-wide image in a 16-wide rectangle starts at floor(3.5) = 3; a 20-wide one starts at 0
    // and is scaled to 16.
    const QRectF target(m_arrowRect.x() + std::max(dx, 0.0), m_arrowRect.y() + std::max(dy, 0.0),
        std::min(image.width(), m_arrowRect.width()), std::min(image.height(), m_arrowRect.height()));
    painter.save();
    painter.setOpacity(0.6);
    painter.drawImage(target, m_arrowImage);
    painter.restore();
}

void PLGridEditorBgView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawRect(painter);
}
