#pragma once

#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QWidget>

#include <memory>

class PLCalendar;
class PLCalendarEditParentDelegate;
class PLCalendarWeekday;
class QComboBox;
class QLabel;
class QPropertyAnimation;

/// A pane that shows one calendar and writes every change straight into it. It holds the calendar, the row
/// with the chooser of a derived calendar's base calendar (collapsed to no height for a base calendar) and
/// the month state of subclasses that show a month. The hosting sheet creates its panes once, hands the
/// current one the calendar to show (setCurCalendar), asks validateWorkingTimes before the shown calendar
/// or the pane changes and before it commits, and keeps the snapshots that undo the changes.
class PLEditCalendarBaseViewController : public QWidget
{
public:
    explicit PLEditCalendarBaseViewController(
        PLCalendarEditParentDelegate* parentController, QWidget* parent = nullptr);
    ~PLEditCalendarBaseViewController() override;

    PLCalendarEditParentDelegate* parentController() const { return m_parentController; }
    void setParentController(PLCalendarEditParentDelegate* parentController) { m_parentController = parentController; }

    const std::shared_ptr<PLCalendar>& curCalendar() const { return m_curCalendar; }
    /// Keeps the calendar, shows or hides the base-calendar row, then initControls.
    void setCurCalendar(const std::shared_ptr<PLCalendar>& calendar);
    /// The seven patterns the pane edits (index 0 = Monday): a base calendar's weekDays, a derived
    /// calendar's own resourceWeekDays.
    QList<std::shared_ptr<PLCalendarWeekday>> weekDays() const;

    /// Fills the base-calendar popup: the project's calendars in list order, the project calendar marked,
    /// each entry carrying its calendar's UID; the calendar's base selected.
    virtual void initControls();
    /// Refreshes the controls from the calendar; nothing here.
    virtual void updateProps() { }
    /// Whether the values shown may leave the pane; always here.
    virtual bool validateWorkingTimes() { return true; }

    const PLEditorMonthState& monthState() const { return m_monthState; }
    /// Recomputes the month state from today and the editors' week start.
    void computeMonthState();

    // Controls
    QWidget* viewBaseCalendar() const { return m_viewBaseCalendar; }
    QLabel* lblBaseCalendar() const { return m_lblBaseCalendar; }
    QComboBox* pbBaseCalendar() const { return m_pbBaseCalendar; }
    double initialBaseCalendarViewHeight() const { return m_initialBaseCalendarViewHeight; }
    /// The height the base-calendar row is given (0 for a base calendar), also while it slides there.
    int baseCalendarRowHeight() const;

protected:
    /// The layout of the subclass's own controls, below the base-calendar row.
    QWidget* contentArea() const { return m_contentArea; }
    /// Called when the locale changed, after the month state is recomputed.
    virtual void currentLocaleDidChange() { }

private:
    void setBaseCalendarRowHeight(double height);

    PLCalendarEditParentDelegate* m_parentController = nullptr;
    std::shared_ptr<PLCalendar> m_curCalendar;
    PLEditorMonthState m_monthState;
    QWidget* m_viewBaseCalendar = nullptr;
    QLabel* m_lblBaseCalendar = nullptr;
    QComboBox* m_pbBaseCalendar = nullptr;
    QWidget* m_contentArea = nullptr;
    QPropertyAnimation* m_rowAnimation = nullptr;
    double m_initialBaseCalendarViewHeight = 0;
    PLObserverToken m_localeObserver;
};
