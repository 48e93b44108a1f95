/*
 * Paints a plain coloured area with an optional hairline; both setters store their value and
 * schedule a repaint.
 */
#include "controls/ui/PLColoredBackgroundView.h"

#include "controls/PLDecorationGeometry.h"
#include "document/PLProcessValues.h"

#include <QPainter>

PLColoredBackgroundView::PLColoredBackgroundView(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the area before painting, so paintEvent() must cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLColoredBackgroundView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void PLColoredBackgroundView::setDrawsBorder(bool flag)
{
    m_drawsBorder = flag;
    update();
}

void PLColoredBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    if (m_drawsBorder) {
        // Keeps the one-pixel line from blurring over two rows.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(processValues()->separatorLineColor, 1));
        painter.drawLine(PLDecorationGeometry::coloredBackgroundBorderLine(QRectF(rect())));
    }
}
