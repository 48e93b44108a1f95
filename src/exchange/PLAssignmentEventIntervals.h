#pragma once

#include "foundation/PLDateTime.h"

#include <QList>

#include <functional>
#include <iosfwd>

class PLCalendar;

// How a shared assignment is cut into calendar events: standard (timed) events that follow its working
// ranges day by day, or all-day events, one per run of days with work. Plain functions of the assignment's
// dates, its calculation calendar and its work per day; writing the events into a calendar store comes
// after.

/// One event: start and end (minutes), and whether it is an all-day event.
struct PLEventInterval
{
    PLDateTime start = PLNoDate;
    PLDateTime end = PLNoDate;
    bool allDay = false;
    bool operator==(const PLEventInterval&) const = default;
};
void PrintTo(const PLEventInterval& interval, std::ostream* out);

/// The work of the day that starts at the minute, in minutes (0 without work).
using PLDayWork = std::function<double(PLDateTime day)>;

/// Standard events from start to finish: one per working range while a day's work fills its available
/// working time, else one event of the day's work from the day's first working minute (a non-working day
/// takes its weekday's standard pattern). A day without work yields no event.
QList<PLEventInterval> createEvents(
    PLCalendar& calendar, PLDateTime start, PLDateTime finish, const PLDayWork& dayWork);

/// All-day events: one per run of consecutive days with work, from the first working moment of its first
/// day to the end of the working time of its last day with work; the last run ends at the finish.
QList<PLEventInterval> createAllDayEvents(
    PLCalendar& calendar, PLDateTime start, PLDateTime finish, const PLDayWork& dayWork);
