#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

/// What the ten time pickers of a day's five working-time ranges hold: a minute of the day, or nothing for
/// an empty picker. Index i is range i + 1.
struct PLWorkingTimesFields
{
    std::array<std::optional<int64_t>, 5> from {};
    std::array<std::optional<int64_t>, 5> to {};
};

/// The state of the work-free check box beside the pickers.
enum class PLWorkfreeState : int { Mixed = -1, Working = 0, Workfree = 1 };

/// The answer of the working-time check: valid, or the message key (table "PLErrorStrings") and the picker
/// to blame.
struct PLWorkingTimesVerdict
{
    bool valid = true;
    QString errorKey;
    /// 0...4, the range of the picker to blame; -1 when valid.
    int range = -1;
    /// The end picker of the range (else its start).
    bool atEnd = false;

    bool operator==(const PLWorkingTimesVerdict&) const = default;
};

/// The one check of the working times that every calendar editor applies to its pickers before the values
/// leave the shown weekdays: a work-free or mixed day is valid; otherwise range 1 must be complete and every
/// further range must follow the previous one without a gap, lie inside the day and end after it starts.
/// Ranges 2 to 4 must start after the previous end and end after their start; the fifth only "not before"
/// either (it may start at the fourth's end and be empty in length).
PLWorkingTimesVerdict checkWorkingTimes(const PLWorkingTimesFields& fields, PLWorkfreeState workfree);
