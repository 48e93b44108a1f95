/*
 * Gives PLDeletingListSupport the first look at each key and mouse press; QTreeView handles what
 * it turns down.
 */
#include "controls/ui/PLDeleteingOutlineView.h"

#include "controls/ui/PLDeletingListSupport.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

PLDeleteingOutlineView::PLDeleteingOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void PLDeleteingOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (PLDeletingListSupport::handleKey(this, m_delegate, event)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void PLDeleteingOutlineView::focusInEvent(QFocusEvent* event)
{
    m_focusedByMouse = event->reason() == Qt::MouseFocusReason;
    QTreeView::focusInEvent(event);
}

void PLDeleteingOutlineView::mousePressEvent(QMouseEvent* event)
{
    // Qt moves the focus before it delivers the press, so focusInEvent() has already set the flag.
    // Clearing it here limits it to this press: the next click in the focused view reads false.
    const bool focusedByThisPress = m_focusedByMouse;
    m_focusedByMouse = false;
    if (PLDeletingListSupport::handleMousePress(this, m_delegate, event, focusedByThisPress)) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}
