/*
 * Shows the corner as the usage view draws it and opens the menu of detail lines on a left press
 * in the button square. Enter and leave events keep the hover flag that the drawing reads; without
 * a usage view the corner is plain white and no menu opens.
 */
#include "views/usage/ui/PLUsageCornerView.h"

#include "views/usage/ui/PLUsageDetailView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

PLUsageCornerView::PLUsageCornerView(PLUsageDetailView* usageView, QWidget* parent)
    : QWidget(parent)
    , m_usageView(usageView)
{
    // This promises Qt that every pixel gets painted, so paintEvent has to fill the rectangle even
    // without a usage view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

PLUsageCornerView::~PLUsageCornerView()
{
    m_usageView = nullptr;
}

void PLUsageCornerView::setMouseInButton(bool inButton)
{
    if (inButton == m_mouseInButton)
        return;
    m_mouseInButton = inButton;
    update(buttonRect().toAlignedRect());
}

QRectF PLUsageCornerView::buttonRect() const
{
    return { double(width()) - ButtonSize, double(height()) - ButtonSize, ButtonSize, ButtonSize };
}

QRectF PLUsageCornerView::textRect() const
{
    return QRectF(rect()).adjusted(2, 1, -2, -1);
}

bool PLUsageCornerView::popUpMenuAt(const QPointF& point)
{
    QMenu* menu = m_usageView ? m_usageView->detailTypesMenu() : nullptr;
    if (!menu || !buttonRect().contains(point))
        return false;
    // Built anew before each popup, so that the check marks match the configuration of this
    // moment.
    m_usageView->rebuildDetailTypesMenu();
    menu->popup(mapToGlobal(point.toPoint()));
    return true;
}

void PLUsageCornerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_usageView)
        m_usageView->drawCornerInRect(
            painter, QRectF(rect()), m_mouseInButton, PLDrawContext::screen(m_usageView->scaleFactor()));
    else
        painter.fillRect(rect(), Qt::white);
}

void PLUsageCornerView::enterEvent(QEnterEvent*)
{
    setMouseInButton(true);
}

void PLUsageCornerView::leaveEvent(QEvent*)
{
    setMouseInButton(false);
}

void PLUsageCornerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        popUpMenuAt(event->position());
    event->accept();
}
