/*
 * Paints a filled shape on a transparent ground, each corner round or square by a bit mask. The
 * setters store their value and ask for a repaint; paintEvent has PLMenuLayout turn the three
 * values into the mask and gives it to paintBody.
 */
#include "controls/ui/PLMenuWindowBackgroundView.h"

#include "controls/PLMenuLayout.h"

#include <QPainter>
#include <QPainterPath>

PLMenuWindowBackgroundView::PLMenuWindowBackgroundView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PLMenuWindowBackgroundView::setAllCornersRounded(bool flag)
{
    m_allCornersRounded = flag;
    update();
}

void PLMenuWindowBackgroundView::setIsSubmenu(bool flag)
{
    m_isSubmenu = flag;
    update();
}

void PLMenuWindowBackgroundView::setSubmenuSide(int side)
{
    m_submenuSide = side;
    update();
}

void PLMenuWindowBackgroundView::paintBody(QPainter& painter, const QRectF& bounds, int cornerMask, const QColor& color)
{
    const double r = PLMenuLayout::cornerRadius;
    // For example, mask 10 (2 + 8) rounds the two top corners and 15 rounds all four.
    const bool bottomLeft = cornerMask & 1;
    const bool topLeft = cornerMask & 2;
    const bool bottomRight = cornerMask & 4;
    const bool topRight = cornerMask & 8;
    QPainterPath path;
    // The path runs clockwise. Each side stops r short of a round corner, where a -90 degree arc
    // takes over; at a square corner the offset is 0.
    path.moveTo(bounds.left() + (topLeft ? r : 0), bounds.top());
    path.lineTo(bounds.right() - (topRight ? r : 0), bounds.top());
    if (topRight)
        path.arcTo(QRectF(bounds.right() - 2 * r, bounds.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bounds.right(), bounds.bottom() - (bottomRight ? r : 0));
    if (bottomRight)
        path.arcTo(QRectF(bounds.right() - 2 * r, bounds.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(bounds.left() + (bottomLeft ? r : 0), bounds.bottom());
    if (bottomLeft)
        path.arcTo(QRectF(bounds.left(), bounds.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(bounds.left(), bounds.top() + (topLeft ? r : 0));
    if (topLeft)
        path.arcTo(QRectF(bounds.left(), bounds.top(), 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

void PLMenuWindowBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces pixels, so this fill clears them; under SourceOver a transparent fill
    // would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintBody(painter, QRectF(rect()), PLMenuLayout::cornerMask(m_allCornersRounded, m_isSubmenu, m_submenuSide),
        palette().color(QPalette::Window));
}
