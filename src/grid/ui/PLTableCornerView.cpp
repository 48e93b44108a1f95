/*
 * Paints the corner through the grid and lays a chevron over it while the pointer is inside. Enter
 * and leave events set the flag that the next paint reads, and a press on the chevron's square
 * opens the menu.
 */
#include "grid/ui/PLTableCornerView.h"

#include "grid/ui/PLGridView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PLTableCornerView::PLTableCornerView(PLGridView* tableView, QWidget* parent)
    : QWidget(parent)
    , m_tableView(tableView)
{
    // Qt does not clear the background first, so the grid's drawing has to cover the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PLTableCornerView::~PLTableCornerView()
{
    m_tableView = nullptr;
}

void PLTableCornerView::paintEvent(QPaintEvent*)
{
    if (!m_tableView)
        return;
    QPainter painter(this);
    m_tableView->drawCornerInRect(painter, QRectF(rect()), PLDrawContext::screen(m_tableView->scaleFactor()));
    if (!m_mouseInButton)
        return;
    // The chevron pointing down, inside the button square.
    const QRectF button = buttonRect().adjusted(2, 3, -2, -3);
    // The 11-point square leaves the chevron 7 points of width and 5 of height.
    QPainterPath chevron;
    chevron.moveTo(button.left(), button.top());
    chevron.lineTo(button.center().x(), button.bottom());
    chevron.lineTo(button.right(), button.top());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
    painter.drawPath(chevron);
}

QRectF PLTableCornerView::buttonRect() const
{
    return QRectF(width() - 11, height() - 11, 11, 11);
}

void PLTableCornerView::enterEvent(QEnterEvent*)
{
    // Entering anywhere in the corner shows the chevron, though only its square opens the menu.
    m_mouseInButton = true;
    update(buttonRect().adjusted(-2, -2, 2, 2).toAlignedRect());
}

void PLTableCornerView::leaveEvent(QEvent*)
{
    m_mouseInButton = false;
    update(buttonRect().adjusted(-2, -2, 2, 2).toAlignedRect());
}

void PLTableCornerView::mousePressEvent(QMouseEvent* event)
{
    if (m_menu && buttonRect().contains(event->position())) {
        m_menu->popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}
