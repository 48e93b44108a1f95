#pragma once

#include "calendar_editors/PLWorkingTimesCheck.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLWorkingTimes.h"

#include <QList>

#include <array>
#include <cstdint>
#include <optional>

class PLCalendar;
class PLCalendarWeekday;

// The rules the calendar editors share for a row of weekday cells and the working-time pickers beside it:
// which pattern a cell edits, what the pickers show for several selected weekdays, and how a picker's value
// is stored into a pattern's ranges. The widgets of the panes and sheets only call these.

/// The first weekday of the editors' weeks, 0 = Sunday ... 6 = Saturday: the first weekday of the
/// application's shared Gregorian calendar. Every editor asks here, so that all of them agree.
int64_t editorWeekStartDay();

/// The index among a calendar's seven weekday patterns (0 = Monday ... 6 = Sunday) of a weekday counted
/// from Sunday (0 = Sunday ... 6 = Saturday): 0 gives 6, every other n gives n - 1.
constexpr int tagForDay(int64_t plainWeekday)
{
    return plainWeekday < 1 ? 6 : int(plainWeekday - 1);
}

/// One cell of a weekday row: the weekday it shows (0 = Sunday) and its tag (the pattern index it edits).
struct PLWeekdayRowCell
{
    int plainWeekday = 0;
    int tag = 0;

    bool operator==(const PLWeekdayRowCell&) const = default;
};

/// The seven cells of a weekday row for a week start (0 = Sunday): column i shows weekday (w + i) mod 7.
std::array<PLWeekdayRowCell, 7> weekdayRow(int64_t weekStartDay);

/// The month the base pane keeps for its subclasses: the current month, its first shown day (the start of
/// the week holding the month's first day) and the start of its last shown day.
struct PLEditorMonthState
{
    PLDateTime beginOfCurrentMonth = PLNoDate;
    PLDateTime firstDay = PLNoDate;
    PLDateTime lastDay = PLNoDate;
    int64_t weekStartDay = 0;
    int64_t weeksInMonth = 0;
};

PLEditorMonthState editorMonthState(PLDateTime today, int64_t weekStartDay);

/// What the work-free check box, the ten pickers and the Reset button show for the selected weekdays.
struct PLWeekdaySelectionDisplay
{
    /// Any selected pattern is edited: Reset is enabled.
    bool edited = false;
    PLWorkfreeState workfree = PLWorkfreeState::Working;
    /// The check box may show the mixed state (the selection mixes working and work-free days).
    bool allowsMixed = false;
    /// The pickers' values (fields.from[i], fields.to[i]), empty where the picker shows nothing.
    PLWorkingTimesFields fields;
    /// The multiple mark of the pickers: from of range i at 2i, to at 2i + 1.
    std::array<bool, 10> multiple {};
    /// False when every selected day is work-free.
    bool pickersEnabled = true;
};

/// Merges the selected patterns (in row order) into what the controls show: the first pattern's values;
/// a value on which a further pattern differs shows empty with the multiple mark; a working flag on which
/// they differ makes the check box mixed; slots not in use show empty; an all-work-free selection disables
/// and empties the pickers. An empty selection shows the defaults.
PLWeekdaySelectionDisplay mergeWeekdaySelection(const QList<const PLCalendarWeekday*>& selected);

/// The same display for a single set of ranges (the exception editor's one day).
PLWeekdaySelectionDisplay workingTimesDisplay(bool working, const PLWorkingTimesSlots& slots);

/// The ten picker values a set of ranges stands for (a slot part of -1 is an empty picker).
PLWorkingTimesFields workingTimesFields(const PLWorkingTimesSlots& slots);

/// The working-time check of several selected patterns whose values differ: the pickers that carry the
/// multiple mark show no value, although every day holds one, so each pattern is checked with its own
/// values; the first refusal is the answer.
PLWorkingTimesVerdict checkSelectedPatterns(const QList<const PLCalendarWeekday*>& selected);

/// Stores a picker's value into the slot `index` of `slots`: pickerMinute is the picker's minute of the day,
/// -1 when it is empty; an end of 0 is the midnight that ends the day (1440). When the value differs from
/// the stored one it is stored, an end below its start is raised to the start, and the duration follows
/// (0 for a slot that lacks its start or end). Answers whether anything changed. An index outside 0...4
/// changes nothing.
bool storeWorkingTimesPickerValue(PLWorkingTimesSlots& slots, int index, bool isEnd, int64_t pickerMinute);

/// Whether a pattern differs from the standard pattern of its day type in the calendar (for a derived
/// calendar its base's): the pattern's edited mark. False without a standard pattern.
bool patternDiffersFromStandard(const PLCalendarWeekday& pattern, const PLCalendar& calendar);
