/*
 * Fills a strip with an optional colour and draws a divider where PLDecorationGeometry puts it.
 * Both background setters refresh Qt's opaque-paint flag, so that it matches what paintEvent will
 * cover.
 */
#include "controls/ui/PLListHeaderView.h"

#include "controls/PLDecorationGeometry.h"
#include "document/PLProcessValues.h"

#include <QPainter>

PLListHeaderView::PLListHeaderView(QWidget* parent)
    : QWidget(parent)
{ }

void PLListHeaderView::setDrawBackground(bool flag)
{
    m_drawBackground = flag;
    updateOpaqueness();
}

void PLListHeaderView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    updateOpaqueness();
}

bool PLListHeaderView::isOpaque() const
{
    return m_drawBackground && m_backgroundColor.isValid() && m_backgroundColor.alpha() == 255;
}

void PLListHeaderView::updateOpaqueness()
{
    // Under this attribute Qt does not erase the area before painting, so setting it for a missing
    // or translucent fill would leave old pixels showing.
    setAttribute(Qt::WA_OpaquePaintEvent, isOpaque());
}

void PLListHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_drawBackground && m_backgroundColor.isValid())
        painter.fillRect(rect(), m_backgroundColor);
    if (m_drawBorderLine) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(processValues()->separatorLineColor, 1));
        painter.drawLine(PLDecorationGeometry::listHeaderBorderLine(QRectF(rect())));
    }
}
