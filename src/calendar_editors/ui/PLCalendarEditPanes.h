#pragma once

#include <memory>

class PLCalendar;
class PLCalendarEditParentDelegate;
class PLEditCalendarAdvancedViewController;
class PLEditCalendarBaseViewController;
class PLEditCalendarSimpleViewController;
class PLSegmentedControl;
class QString;
class QStackedWidget;
class QWidget;

/// The simple and advanced editing panes of a calendar sheet with the two-segment switch above them. Both sheets
/// that edit working times show the same pair; a switch is refused while the shown pane holds times it cannot
/// accept, and the pane switched to takes the calendar being edited.
class PLCalendarEditPanes
{
public:
    /// Makes both panes, the switch and the stack as children of `owner`; the pane shown first follows the
    /// user's last choice of pane.
    PLCalendarEditPanes(PLCalendarEditParentDelegate* parentController, QWidget* owner, const QString& simpleTitle,
        const QString& advancedTitle);

    /// Shows the pane the user last chose (the advanced one when the defaults say so).
    void showPreferredPane();
    /// Switches to pane `segment` (0 simple, 1 advanced) showing `calendar`; false when the shown pane's
    /// times are invalid (the switch then keeps its segment).
    bool switchToSegment(int segment, const std::shared_ptr<PLCalendar>& calendar);

    PLSegmentedControl* tabView() const { return m_tabView; }
    QStackedWidget* stack() const { return m_stack; }
    PLEditCalendarSimpleViewController* simpleEditController() const { return m_simple; }
    PLEditCalendarAdvancedViewController* advancedEditController() const { return m_advanced; }
    PLEditCalendarBaseViewController* currentEditController() const { return m_current; }

private:
    void show(PLEditCalendarBaseViewController* pane);

    PLEditCalendarSimpleViewController* m_simple = nullptr;
    PLEditCalendarAdvancedViewController* m_advanced = nullptr;
    PLEditCalendarBaseViewController* m_current = nullptr;
    PLSegmentedControl* m_tabView = nullptr;
    QStackedWidget* m_stack = nullptr;
};
