/*
 * Holds two editing panes in a stack and keeps the segment switch, the visible page and the
 * current-pane pointer in agreement. Changes of pane after construction go through show(), which
 * sets all three together. A user's switch first has the current pane validate its times, and then
 * hands the calendar to the pane that has become current.
 */
#include "calendar_editors/ui/PLCalendarEditPanes.h"

#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"
#include "controls/ui/PLSmallControls.h"
#include "platform/PLUserDefaults.h"

#include <QStackedWidget>

PLCalendarEditPanes::PLCalendarEditPanes(PLCalendarEditParentDelegate* parentController, QWidget* owner,
    const QString& simpleTitle, const QString& advancedTitle)
    : m_simple(new PLEditCalendarSimpleViewController(parentController))
    , m_advanced(new PLEditCalendarAdvancedViewController(parentController))
    , m_current(m_simple)
{
    // m_current starts at the simple pane, matching the selected segment 0 and the stack, which
    // shows the first page added to it.
    m_tabView = new PLSegmentedControl(owner);
    m_tabView->setSegmentCount(2);
    m_tabView->setLabel(simpleTitle, 0);
    m_tabView->setLabel(advancedTitle, 1);
    m_tabView->setFixedSize(240, 24);
    m_tabView->setSelected(true, 0);
    m_stack = new QStackedWidget(owner);
    // Adding a pane to the stack also makes the stack its parent, which then deletes it.
    m_stack->addWidget(m_simple);
    m_stack->addWidget(m_advanced);
}

void PLCalendarEditPanes::showPreferredPane()
{
    // Only the pane is chosen here; no calendar is handed over, unlike in switchToSegment().
    const bool advanced
        = PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLDefaultsShowAdvancedCalendarPropsView"));
    show(advanced ? static_cast<PLEditCalendarBaseViewController*>(m_advanced) : m_simple);
}

bool PLCalendarEditPanes::switchToSegment(int segment, const std::shared_ptr<PLCalendar>& calendar)
{
    const int current = m_current == m_simple ? 0 : 1;
    if (!m_current->validateWorkingTimes()) {
        // Puts the selection back on the pane that stays visible, in case the control has already
        // moved to the clicked segment.
        m_tabView->setSelected(true, current);
        return false;
    }
    if (segment == current)
        return true;
    show(segment == 0 ? static_cast<PLEditCalendarBaseViewController*>(m_simple) : m_advanced);
    // Must follow show(), which has just redirected m_current; before it, the calendar would go to
    // the pane being left.
    m_current->setCurCalendar(calendar);
    return true;
}

void PLCalendarEditPanes::show(PLEditCalendarBaseViewController* pane)
{
    m_current = pane;
    m_tabView->setSelected(true, pane == m_simple ? 0 : 1);
    m_stack->setCurrentWidget(pane);
}
