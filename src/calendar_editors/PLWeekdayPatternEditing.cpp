/*
 * Turns weekday patterns into what the editors' cells and pickers show, and picker input back into
 * stored ranges. For display, a pattern's slots are flattened into ten values, compared across the
 * selection and passed through one finishing step that blanks unused or differing values. For
 * checking, each pattern's slots become optional fields that go to checkWorkingTimes(). Storing
 * goes the other way, one picker value at a time, keeping end and duration in step with the start.
 * The functions keep no state of their own; apart from the week start, which comes from the shared
 * calendar, they work on their arguments.
 */
#include "calendar_editors/PLWeekdayPatternEditing.h"

#include "document/PLProcessValues.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"

int64_t editorWeekStartDay()
{
    // Qt counts the weekdays from 1 = Monday to 7 = Sunday; the editors from 0 = Sunday.
    const int first = int(processValues()->sharedGregorianCalendar.locale.firstDayOfWeek());
    // Only Qt's Sunday changes: 7 % 7 gives 0, while 1 to 6 already mean the same day in both
    // countings.
    return first % 7;
}

std::array<PLWeekdayRowCell, 7> weekdayRow(int64_t weekStartDay)
{
    std::array<PLWeekdayRowCell, 7> row {};
    // The double modulo also brings a negative start into 0...6, since % keeps the sign in C++: -1
    // gives (-1 + 7) % 7 = 6, Saturday.
    const int64_t start = ((weekStartDay % 7) + 7) % 7;
    for (int column = 0; column < 7; ++column) {
        // With a Monday start (1), column 0 is day 1 with tag 0, and column 6 wraps to (1 + 6) % 7
        // = 0, Sunday with tag 6.
        const int day = int((start + column) % 7);
        row[column] = { day, tagForDay(day) };
    }
    return row;
}

PLEditorMonthState editorMonthState(PLDateTime today, int64_t weekStartDay)
{
    PLEditorMonthState state;
    state.weekStartDay = ((weekStartDay % 7) + 7) % 7;
    state.beginOfCurrentMonth = startOfMonth(startOfDay(today));
    state.weeksInMonth = weeksInMonthOfDateTime(state.beginOfCurrentMonth);
    state.firstDay = startOfWeek(state.beginOfCurrentMonth, uint32_t(state.weekStartDay));
    // Date-times count minutes, so this is the start of the last shown day, not its end: with 5
    // weeks it lies 34 days after firstDay.
    state.lastDay = state.firstDay + state.weeksInMonth * PLMinutesPerWeek - PLMinutesPerDay;
    return state;
}

namespace {

// The ten values of a pattern as the pickers order them, -1 for a slot not in use.
std::array<int64_t, 10> pickerValues(const PLWorkingTimesSlots& slots)
{
    std::array<int64_t, 10> values {};
    for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
        // Slot i fills the values 2i and 2i + 1, so slot 2 lands at 4 and 5. The array has room
        // for five slots; a larger slot count would write past its end.
        values[2 * i] = slots[i].from;
        values[2 * i + 1] = slots[i].to;
    }
    return values;
}

// The last step of both displays. Only a fully work-free state blanks and disables the pickers; a
// mixed one still shows its values. `empty` marks the values on which the selection differs.
PLWeekdaySelectionDisplay finishDisplay(
    PLWeekdaySelectionDisplay display, const std::array<int64_t, 10>& values, const std::array<bool, 10>& empty)
{
    if (display.workfree == PLWorkfreeState::Workfree) {
        display.pickersEnabled = false;
        display.multiple.fill(false);
        display.fields = {};
        return display;
    }
    for (int i = 0; i < 10; ++i) {
        std::optional<int64_t> shown;
        // Midnight (0) is a real value and is shown; only -1 stands for an unused part.
        if (!empty[i] && values[i] != -1)
            shown = values[i];
        (i % 2 ? display.fields.to : display.fields.from)[i / 2] = shown;
    }
    return display;
}

} // namespace

PLWeekdaySelectionDisplay mergeWeekdaySelection(const QList<const PLCalendarWeekday*>& selected)
{
    PLWeekdaySelectionDisplay display;
    // A null first pattern gives the same defaults as an empty selection, whereas null patterns
    // further on are skipped.
    if (selected.isEmpty() || !selected.first())
        return display;
    const PLCalendarWeekday& first = *selected.first();
    display.edited = first.isEdited();
    display.workfree = first.isWorkingDay() ? PLWorkfreeState::Working : PLWorkfreeState::Workfree;
    std::array<int64_t, 10> values = pickerValues(first.workingTimes());
    std::array<bool, 10> empty {};
    for (qsizetype k = 1; k < selected.size(); ++k) {
        const PLCalendarWeekday* other = selected[k];
        if (!other)
            continue;
        display.edited = display.edited || other->isEdited();
        const PLWorkfreeState otherState = other->isWorkingDay() ? PLWorkfreeState::Working : PLWorkfreeState::Workfree;
        // Once Mixed, the state equals neither Working nor Workfree, so later patterns cannot turn
        // it back.
        if (display.workfree != otherState) {
            display.workfree = PLWorkfreeState::Mixed;
            display.allowsMixed = true;
        }
        const std::array<int64_t, 10> otherValues = pickerValues(other->workingTimes());
        for (int i = 0; i < 10; ++i) {
            // An emptied value compares as 0 from then on.
            const int64_t mine = empty[i] ? 0 : values[i];
            // Days of 480-1020 and 540-1020 leave the first start blank with its multiple mark,
            // while the shared end 1020 stays. A mark once set is not taken back by later
            // patterns.
            if (mine != otherValues[i]) {
                display.multiple[i] = true;
                empty[i] = true;
            }
        }
    }
    return finishDisplay(display, values, empty);
}

PLWeekdaySelectionDisplay workingTimesDisplay(bool working, const PLWorkingTimesSlots& slots)
{
    PLWeekdaySelectionDisplay display;
    display.workfree = working ? PLWorkfreeState::Working : PLWorkfreeState::Workfree;
    // With no other pattern to compare, nothing is marked empty or multiple, so only parts of -1
    // show blank.
    return finishDisplay(display, pickerValues(slots), {});
}

PLWorkingTimesFields workingTimesFields(const PLWorkingTimesSlots& slots)
{
    PLWorkingTimesFields fields;
    for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
        if (slots[i].from >= 0)
            fields.from[i] = slots[i].from;
        if (slots[i].to >= 0)
            fields.to[i] = slots[i].to;
    }
    return fields;
}

PLWorkingTimesVerdict checkSelectedPatterns(const QList<const PLCalendarWeekday*>& selected)
{
    for (const PLCalendarWeekday* pattern : selected) {
        if (!pattern)
            continue;
        // The pattern's own working flag is passed, so a work-free day among the selected ones
        // passes whatever times it holds.
        const PLWorkingTimesVerdict verdict = checkWorkingTimes(workingTimesFields(pattern->workingTimes()),
            pattern->isWorkingDay() ? PLWorkfreeState::Working : PLWorkfreeState::Workfree);
        if (!verdict.valid)
            return verdict;
    }
    return {};
}

bool storeWorkingTimesPickerValue(PLWorkingTimesSlots& slots, int index, bool isEnd, int64_t pickerMinute)
{
    if (!isValidWorkingTimesIndex(index))
        return false;
    // An empty picker is stored as -1, and minutes past the day's end are capped at 1440.
    int64_t value = pickerMinute < 0 ? -1 : std::min<int64_t>(pickerMinute, PLMinutesPerDay);
    if (isEnd && value == 0)
        value = PLMinutesPerDay;
    _PLWorkingTimes& slot = slots[index];
    int32_t& stored = isEnd ? slot.to : slot.from;
    // Compared after the conversion, so an end picker at 0 counts as unchanged when 1440 is
    // already stored.
    if (stored == value)
        return false;
    stored = int32_t(value);
    // Moving the start of 480-720 to 780 gives 780-780 with duration 0, so the duration cannot
    // become negative.
    if (slot.to < slot.from)
        slot.to = slot.from;
    // A slot without its start or end holds no time; to - from would count a cleared start as a minute more.
    slot.duration = slot.from >= 0 && slot.to >= 0 ? slot.to - slot.from : 0;
    return true;
}

bool patternDiffersFromStandard(const PLCalendarWeekday& pattern, const PLCalendar& calendar)
{
    const PLCalendarWeekday* standard = calendar.standardWeekDayOfDayType(pattern.dayType());
    // Without a standard to compare with, the pattern counts as unchanged.
    if (!standard)
        return false;
    return !pattern.areWorkingTimesEqual(*standard);
}
