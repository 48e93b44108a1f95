#pragma once

#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "calendar_editors/PLWorkingTimesCheck.h"

#include <QWidget>

#include <array>
#include <functional>

class PLTimePicker;

/// The ten time pickers of a day's five working-time ranges, one row of "from" and "to" per range. Each
/// picker's tag is its range (0...4). The editors fill them from a PLWeekdaySelectionDisplay, read them as
/// PLWorkingTimesFields for the working-time check, and hear every committed change through one action.
class PLWorkingTimesPickers : public QWidget
{
public:
    explicit PLWorkingTimesPickers(QWidget* parent = nullptr);

    PLTimePicker* picker(int range, bool isEnd) const { return (isEnd ? m_to : m_from)[range]; }
    PLTimePicker* fromPicker(int range) const { return m_from[range]; }
    PLTimePicker* toPicker(int range) const { return m_to[range]; }

    /// Called with the range and end of a picker whose value the user changed, and its minute of the day
    /// (-1 when emptied).
    void setAction(std::function<void(int range, bool isEnd, int64_t minute)> action) { m_action = std::move(action); }
    /// Shows values, multiple marks and the enabled state (without sending actions).
    void showDisplay(const PLWeekdaySelectionDisplay& display);
    /// What the pickers hold now.
    PLWorkingTimesFields fields() const;
    /// Shows the verdict's message (table "PLErrorStrings") in the shared error popover at the picker to blame,
    /// beeps and gives that picker the focus. Nothing for a valid verdict.
    void blame(const PLWorkingTimesVerdict& verdict);
    /// Whether a picker shows the multiple mark.
    bool showsMultipleValues() const;
    /// Whether one of the pickers has the focus.
    bool hasFocusedPicker() const;

private:
    std::array<PLTimePicker*, 5> m_from {};
    std::array<PLTimePicker*, 5> m_to {};
    std::function<void(int, bool, int64_t)> m_action;
    bool m_showing = false;
};

/// Ends the edit in progress in the window of `widget` by taking the focus from its focus widget, so that
/// an edited field commits and sends its action before anything reads the controls.
void endEditingInWindowOf(QWidget* widget);
