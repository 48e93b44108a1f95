/*
 * Holds the menu and arrow state for a button and supplies the geometry and drawing of the arrow.
 * The cell has no widget to repaint, so setShowDownArrow() reports a change and leaves the update
 * to its caller.
 */
#include "controls/ui/PLButtonCell.h"

#include "controls/ui/PLMiniToolbarView.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

PLButtonCell::~PLButtonCell()
{
    // The guarded pointer is null if the menu was already destroyed elsewhere, and deleting null
    // does nothing.
    delete m_popupMenu.data();
}

void PLButtonCell::setPopupMenu(QMenu* menu)
{
    // Setting the same menu again must not delete it, as it is about to be kept.
    if (m_popupMenu && m_popupMenu != menu)
        delete m_popupMenu.data();
    m_popupMenu = menu;
    setShowDownArrow(menu != nullptr);
}

bool PLButtonCell::setShowDownArrow(bool show)
{
    if (m_showDownArrow == show)
        return false;
    m_showDownArrow = show;
    return true;
}

QPointF PLButtonCell::menuPositionForFrame(const QRectF& frame)
{
    // A frame at (0, 0) with height 24 gives (1, 29.5).
    return { frame.x() + 1.0, frame.y() + frame.height() + 5.5 };
}

QRectF PLButtonCell::buttonRectForCellRect(const QRectF& frame) const
{
    return m_showDownArrow ? frame.adjusted(0, 0, -7, 0) : frame;
}

QRectF PLButtonCell::downArrowRect(const QRectF& frame)
{
    return PLMiniToolbarButton::downArrowRect(frame);
}

void PLButtonCell::drawDownArrowInRect(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // A chevron at 40 % of the text colour's strength, as the toolbar buttons draw theirs.
    QColor faded = color;
    // Scales the colour's own alpha, so a half transparent text colour of 0.5 gives 0.2.
    faded.setAlphaF(float(color.alphaF() * 0.4));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(faded, 1.5);
    painter.setPen(pen);
    const QPointF centre = rect.center();
    QPainterPath chevron;
    chevron.moveTo(centre.x() - 3, centre.y() - 1.5);
    chevron.lineTo(centre.x(), centre.y() + 1.5);
    chevron.lineTo(centre.x() + 3, centre.y() - 1.5);
    painter.drawPath(chevron);
    painter.restore();
}
