/*
 * Reduces calendar store events to whole days and works out the span of dates for an import.
 */
#include "calendar_editors/PLCalendarImportDays.h"

#include "platform/PLCalendarStore.h"

PLImportedDays importedDaysOfEvent(const PLCalendarStoreEvent& event)
{
    PLImportedDays days;
    days.name = event.title;
    days.firstDay = startOfDay(dateTimeFromNSDate(event.start));
    const PLDateTime end = startOfDay(dateTimeFromNSDate(event.end));
    if (days.firstDay == PLNoDate || end == PLNoDate) {
        days.lastDay = PLNoDate;
        return days;
    }
    // An all-day event's end is the midnight after it: 3 March to 5 March ends on the 4th. A timed
    // event includes its end's day. Neither ends before its first day.
    if (event.allDay)
        days.lastDay = end - PLMinutesPerDay > days.firstDay ? end - PLMinutesPerDay : days.firstDay;
    else
        days.lastDay = std::max(end, days.firstDay);
    return days;
}

std::pair<PLDateTime, PLDateTime> calendarImportSpan(PLDateTime today)
{
    const int64_t year = yearOfDateTime(today);
    return { dateTimeFromYearMonthDay(year, 1, 1), dateTimeFromYearMonthDay(year + 10, 12, 31) };
}
