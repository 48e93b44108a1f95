#pragma once

#include <memory>

class PLCalendar;
class PLCalendarException;
class PLCalendarWorkWeek;

// The conflicts the exception editor and the work week editor refuse before their sheet may end with OK.

/// The first exception definition of the calendar (its own list: exceptionDefs of a base calendar,
/// resourceExceptionDefs of a derived one) other than `oldException` (the definition an edit started from)
/// with which `edited` overlaps; null when there is none.
std::shared_ptr<PLCalendarException> conflictingException(
    const PLCalendarException& edited, const PLCalendar& calendar, const PLCalendarException* oldException);

/// Whether two date ranges share a day: the later start is not after the earlier finish. A missing date
/// (PLNoDate) never overlaps anything.
bool workWeekDatesOverlap(const PLCalendarWorkWeek& a, const PLCalendarWorkWeek& b);

/// The first work week of the calendar's list (workWeeks of a base calendar, resourceWorkWeeks of a derived
/// one), in list order and skipping the one with the edited work week's UID, that overlaps it; null when
/// there is none.
std::shared_ptr<PLCalendarWorkWeek> overlappingWorkWeek(const PLCalendarWorkWeek& edited, const PLCalendar& calendar);
