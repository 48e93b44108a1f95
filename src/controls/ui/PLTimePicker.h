#pragma once

#include "controls/PLTimePickerCell.h"
#include "controls/ui/PLDatePicker.h"

/// A single-line field for a time of day, edited part by part like the date field (without its calendar
/// button): up and down step the selected part (12 hours on AM/PM), left and right move between parts, a
/// typed separator or space moves to the next part, Backspace and Delete show the grey placeholder, copy puts
/// the text on the clipboard when there is a value, cut beeps, paste parses the text and beeps on failure.
///
/// The value is a minute of the day (`intValue`, -1 for none), committed when editing ends.
class PLTimePicker : public PLDatePicker
{
public:
    explicit PLTimePicker(QWidget* parent = nullptr);

    PLTimePickerCell& timeCell() { return static_cast<PLTimePickerCell&>(cell()); }
    const PLTimePickerCell& timeCell() const { return static_cast<const PLTimePickerCell&>(cell()); }

    int64_t intValue() const { return timeCell().intValue(); }
    int64_t defaultTime() const { return timeCell().defaultTime(); }
    void setDefaultTime(int64_t minutes) { timeCell().setDefaultTime(minutes); }

    void copyCommand() override;

protected:
    /// A change of locale while editing aborts the edit and keeps the focus; the edit format stays.
    void currentLocaleDidChange() override;
};
