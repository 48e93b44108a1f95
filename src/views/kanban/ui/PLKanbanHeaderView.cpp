/*
 * Fills the header with an optional colour and hands double clicks and context-menu requests to
 * callbacks set from outside, leaving the event to QWidget when there is no callback or no menu.
 */
#include "views/kanban/ui/PLKanbanHeaderView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

PLKanbanHeaderView::PLKanbanHeaderView(QWidget* parent)
    : QWidget(parent)
{ }

void PLKanbanHeaderView::setBackgroundColor(const std::optional<QColor>& color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    update();
}

void PLKanbanHeaderView::paintEvent(QPaintEvent* event)
{
    // With no colour set nothing is painted, and the parent's background shows through.
    if (!m_backgroundColor)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *m_backgroundColor);
}

void PLKanbanHeaderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_doubleClick) {
        // Only a handled click is accepted here; other buttons go to the base class.
        m_doubleClick();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PLKanbanHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = m_menuProvider ? m_menuProvider() : nullptr;
    if (!menu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Never exec(): the menu pops up and the event loop goes on.
    menu->popup(event->globalPos());
    event->accept();
}
