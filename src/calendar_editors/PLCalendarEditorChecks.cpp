/*
 * Compares an edited exception or work week with the calendar's own list, walking it in order and
 * returning the first clash. Nothing here changes the calendar.
 */
#include "calendar_editors/PLCalendarEditorChecks.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"

#include <algorithm>

std::shared_ptr<PLCalendarException> conflictingException(
    const PLCalendarException& edited, const PLCalendar& calendar, const PLCalendarException* oldException)
{
    const PLCalendar::ExceptionList& list
        = calendar.isBaseCalendar() ? calendar.exceptionDefs() : calendar.resourceExceptionDefs();
    for (const std::shared_ptr<PLCalendarException>& other : list) {
        // An edit must not clash with itself, so both the edited object and the definition it
        // started from are passed over by address.
        if (!other || other.get() == oldException || other.get() == &edited)
            continue;
        if (edited.overlapsWith(*other))
            return other;
    }
    return nullptr;
}

bool workWeekDatesOverlap(const PLCalendarWorkWeek& a, const PLCalendarWorkWeek& b)
{
    if (a.start() == PLNoDate || a.finish() == PLNoDate || b.start() == PLNoDate || b.finish() == PLNoDate)
        return false;
    // Both ends count: days 1 to 5 and 5 to 9 overlap (5 <= 5), 1 to 5 and 6 to 9 do not (6 > 5).
    return std::max(a.start(), b.start()) <= std::min(a.finish(), b.finish());
}

std::shared_ptr<PLCalendarWorkWeek> overlappingWorkWeek(const PLCalendarWorkWeek& edited, const PLCalendar& calendar)
{
    const PLCalendar::WorkWeekList& list
        = calendar.isBaseCalendar() ? calendar.workWeeks() : calendar.resourceWorkWeeks();
    for (const std::shared_ptr<PLCalendarWorkWeek>& other : list) {
        // The UID test also passes over the listed week when the edited one is a separate copy of
        // it.
        if (!other || other.get() == &edited || other->UID() == edited.UID())
            continue;
        if (workWeekDatesOverlap(edited, *other))
            return other;
    }
    return nullptr;
}
