/*
 * Fills the widget with a colour on request and tells Qt, after each change, whether that fill
 * covers everything beneath it.
 */
#include "controls/ui/PLFlippedBackgroundView.h"

#include <QPainter>

PLFlippedBackgroundView::PLFlippedBackgroundView(QWidget* parent)
    : QWidget(parent)
{ }

void PLFlippedBackgroundView::setDrawBackground(bool flag)
{
    m_drawBackground = flag;
    // Needs the new value in place, since isOpaque() reads it; a stale attribute would let Qt skip
    // erasing pixels that paintEvent() leaves unfilled.
    setAttribute(Qt::WA_OpaquePaintEvent, isOpaque());
    update();
}

void PLFlippedBackgroundView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    setAttribute(Qt::WA_OpaquePaintEvent, isOpaque());
    update();
}

bool PLFlippedBackgroundView::isOpaque() const
{
    return m_drawBackground && m_backgroundColor.isValid() && m_backgroundColor.alpha() == 255;
}

void PLFlippedBackgroundView::paintEvent(QPaintEvent*)
{
    if (!m_drawBackground || !m_backgroundColor.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
}
