#include "controls/ui/PLDeleteingTableView.h"

#include "controls/ui/PLDeletingListSupport.h"
#include "controls/ui/PLDeletingTableViewDelegate.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

PLDeleteingTableView::PLDeleteingTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move through the rows; Tab goes on to the next control (through the pop-up buttons in cells,
    // which otherwise hand Tab back to the table and keep the keyboard in it).
    setTabKeyNavigation(false);
}

void PLDeleteingTableView::keyPressEvent(QKeyEvent* event)
{
    if (PLDeletingListSupport::handleKey(this, m_delegate, event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PLDeleteingTableView::focusInEvent(QFocusEvent* event)
{
    m_focusedByMouse = event->reason() == Qt::MouseFocusReason;
    QTableView::focusInEvent(event);
}

void PLDeleteingTableView::mousePressEvent(QMouseEvent* event)
{
    const bool focusedByThisPress = m_focusedByMouse;
    m_focusedByMouse = false;
    if (PLDeletingListSupport::handleMousePress(this, m_delegate, event, focusedByThisPress)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void PLDeleteingTableView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = m_delegate != nullptr ? m_delegate->menuForEvent(this, event->pos()) : nullptr;
    if (menu == nullptr) {
        QTableView::contextMenuEvent(event);
        return;
    }
    menu->popup(event->globalPos());
    event->accept();
}
