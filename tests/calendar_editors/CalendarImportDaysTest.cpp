/*
 * Checks how an event from the calendar store turns into a first and last day, both inclusive, and
 * which span of dates an import covers. The event's end is read differently for all-day and timed
 * events, so the table covers both kinds.
 */
#include "calendar_editors/PLCalendarImportDays.h"
#include "platform/PLCalendarStore.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int year, int month, int day, int hour = 0)
{
    // Fixing the zone to UTC keeps the date and hour as passed, whatever zone the machine uses.
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

PLDateTime importDay(int64_t year, int64_t month, int64_t day)
{
    return dateTimeFromYearMonthDay(year, month, day);
}

} // namespace

TEST(CalendarImportDays, AllDayEventsEndTheDayBeforeTheirEndAndTimedOnesOnIt)
{
    struct Case
    {
        QDateTime start;
        QDateTime end;
        bool allDay;
        PLDateTime first;
        PLDateTime last;
    };
    // An all-day end is exclusive: 24 to 27 December gives 24 to 26. When start and end are the
    // same day, stepping back would land on the 23rd, so the last day stays at the start. A timed
    // event ending on the 28th at 10:00 still includes the 28th.
    const Case cases[] = {
        { at(2026, 12, 24), at(2026, 12, 27), true, importDay(2026, 12, 24), importDay(2026, 12, 26) },
        { at(2026, 12, 24), at(2026, 12, 25), true, importDay(2026, 12, 24), importDay(2026, 12, 24) },
        { at(2026, 12, 24), at(2026, 12, 24), true, importDay(2026, 12, 24), importDay(2026, 12, 24) },
        { at(2026, 12, 27, 9), at(2026, 12, 27, 10), false, importDay(2026, 12, 27), importDay(2026, 12, 27) },
        { at(2026, 12, 27, 9), at(2026, 12, 28, 10), false, importDay(2026, 12, 27), importDay(2026, 12, 28) },
    };
    for (const Case& c : cases) {
        PLCalendarStoreEvent event;
        event.title = QStringLiteral("Break");
        event.start = c.start;
        event.end = c.end;
        event.allDay = c.allDay;
        const PLImportedDays days = importedDaysOfEvent(event);
        EXPECT_EQ(days.firstDay, c.first) << c.start.toString().toStdString();
        EXPECT_EQ(days.lastDay, c.last) << c.end.toString().toStdString();
        EXPECT_EQ(days.name, QStringLiteral("Break"));
    }
    PLCalendarStoreEvent undated;
    EXPECT_EQ(importedDaysOfEvent(undated).firstDay, PLNoDate);

    // The 600 minutes make it 10:00 on 14 July. Neither the time nor the month matters: the span
    // runs from 1 January of that year to 31 December ten years later.
    const auto [from, to] = calendarImportSpan(importDay(2026, 7, 14) + 600);
    EXPECT_EQ(from, importDay(2026, 1, 1));
    EXPECT_EQ(to, importDay(2036, 12, 31));
}
