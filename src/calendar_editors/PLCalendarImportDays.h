#pragma once

#include "foundation/PLDateTime.h"

#include <QString>

struct PLCalendarStoreEvent;

/// The days an event of the user's calendars takes off: from its start's day to its last day, named after it.
struct PLImportedDays
{
    PLDateTime firstDay = PLNoDate;
    PLDateTime lastDay = PLNoDate;
    QString name;

    bool operator==(const PLImportedDays&) const = default;
};

/// An all-day event ends at 00:00 of the day after its last day, so it ends the day before its end (a one-day
/// event on its start's day); a timed event ends on its end's day.
PLImportedDays importedDaysOfEvent(const PLCalendarStoreEvent& event);

/// The span of the calendar import: 1 January of today's year to 31 December ten years later, both at 00:00.
std::pair<PLDateTime, PLDateTime> calendarImportSpan(PLDateTime today);
