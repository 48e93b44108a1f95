#pragma once

#include "calendar_editors/ui/PLEditCalendarBaseViewController.h"

class PLWeekdayPatternsEditor;

/// The simple calendar pane: the seven weekday patterns of the shown calendar (a derived calendar's own
/// patterns), edited for all selected weekdays at once. After each change a base calendar recomputes its
/// summaries and a derived calendar merges with its base again; Reset makes a derived calendar's weekday
/// follow its base once more. The pane keeps the weekday selection while the entered times are invalid.
class PLEditCalendarSimpleViewController : public PLEditCalendarBaseViewController
{
public:
    explicit PLEditCalendarSimpleViewController(
        PLCalendarEditParentDelegate* parentController, QWidget* parent = nullptr);

    void initControls() override;
    void updateProps() override;
    /// Ends the edit in progress and checks the pickers; a refusal shows its message at the picker to blame.
    bool validateWorkingTimes() override;

    /// The base-calendar popup's action: a derived calendar moves onto the chosen base.
    void onBaseCalendarChanged();

    PLWeekdayPatternsEditor* weekdaysEditor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Brings the calendar up to date after its patterns changed.
    void calendarPatternsDidChange();

    PLWeekdayPatternsEditor* m_editor = nullptr;
};
