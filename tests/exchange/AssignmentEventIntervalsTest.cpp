/*
 * Checks how an assignment's work turns into calendar events, timed ones from createEvents and
 * all-day ones from createAllDayEvents. The tests take the standard calendar, count their times in
 * minutes from Monday 3 March 2025, and pass a callback that gives the work of a day. The expected
 * intervals show two rules for timed events: work that fills a day's working time follows the
 * working ranges, and less work than that becomes one block as long as the work.
 */
#include "exchange/PLAssignmentEventIntervals.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime kIntervalsMonday = dateTimeFromYearMonthDay(2025, 3, 3);

// Days count from 0, so moment(1, 13) is Tuesday 13:00: one day of minutes plus 780.
constexpr PLDateTime moment(int64_t day, int64_t hour, int64_t minute = 0)
{
    return kIntervalsMonday + day * PLMinutesPerDay + hour * 60 + minute;
}

std::shared_ptr<PLCalendar> intervalsCalendar()
{
    // The calendars come back through the list. The tests expect the first to work from 8:00 to
    // 12:00 and from 13:00 to 17:00 on weekdays.
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    return calendars.first();
}

/// The work of the days (0 = Monday of the first week), in minutes.
PLDayWork workByDay(const QMap<int64_t, double>& minutesByDay)
{
    // The map is captured by value, so the callback does not depend on the caller's map staying
    // alive. The division drops the time of day, and a day missing from the map has no work.
    return
        [minutesByDay](PLDateTime day) { return minutesByDay.value((day - kIntervalsMonday) / PLMinutesPerDay, 0.0); };
}

PLEventInterval timedEvent(PLDateTime start, PLDateTime end)
{
    return { start, end, false };
}

} // namespace

TEST(AssignmentEventIntervals, StandardEventsFollowTheWorkingRangesOrTheDaysWork)
{
    auto calendar = intervalsCalendar();
    struct Case
    {
        const char* name;
        PLDateTime start;
        PLDateTime finish;
        QMap<int64_t, double> work;
        QList<PLEventInterval> events;
    };
    // On Monday from 10:00 the ranges hold 120 + 240 = 360 minutes. Full units need all 360 and
    // get both ranges; half units need 180 and get one event from 10:00 to 13:00, straight through
    // the noon break.
    const Case cases[] = {
        { "within one day", moment(0, 10), moment(0, 15), { { 0, 240 } },
            { timedEvent(moment(0, 10), moment(0, 12)), timedEvent(moment(0, 13), moment(0, 15)) } },
        { "three days at full units", moment(0, 10), moment(2, 12), { { 0, 360 }, { 1, 480 }, { 2, 240 } },
            { timedEvent(moment(0, 10), moment(0, 12)), timedEvent(moment(0, 13), moment(0, 17)),
                timedEvent(moment(1, 8), moment(1, 12)), timedEvent(moment(1, 13), moment(1, 17)),
                timedEvent(moment(2, 8), moment(2, 12)) } },
        { "three days at half units", moment(0, 10), moment(2, 12), { { 0, 180 }, { 1, 240 }, { 2, 120 } },
            { timedEvent(moment(0, 10), moment(0, 13)), timedEvent(moment(1, 8), moment(1, 12)),
                timedEvent(moment(2, 8), moment(2, 10)) } },
        { "a day without work in between", moment(0, 8), moment(2, 17), { { 0, 480 }, { 2, 480 } },
            { timedEvent(moment(0, 8), moment(0, 12)), timedEvent(moment(0, 13), moment(0, 17)),
                timedEvent(moment(2, 8), moment(2, 12)), timedEvent(moment(2, 13), moment(2, 17)) } },
        { "finish before start", moment(2, 8), moment(0, 17), { { 0, 480 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createEvents(*calendar, c.start, c.finish, workByDay(c.work)), c.events);
    }
}

TEST(AssignmentEventIntervals, WorkOnADayOffStartsAtTheStandardPatternsFirstMinute)
{
    auto calendar = intervalsCalendar();
    auto holiday = std::make_shared<PLCalendarException>();
    holiday->setName(QStringLiteral("Holiday"));
    holiday->setStart(moment(1, 0));
    holiday->setFinish(moment(1, 0));
    calendar->addException(holiday);
    ASSERT_TRUE(calendar->isWorkfree(moment(1, 0)));
    const auto events
        = createEvents(*calendar, moment(0, 8), moment(2, 17), workByDay({ { 0, 480 }, { 1, 300 }, { 2, 480 } }));
    // Monday and Wednesday give two events each and the holiday one, so index 2 is the holiday's:
    // 300 minutes from 8:00 end at 13:00.
    ASSERT_EQ(events.size(), 5);
    EXPECT_EQ(events[2], timedEvent(moment(1, 8), moment(1, 13)))
        << "the holiday's work from 8:00 of a standard Tuesday";

    // A Saturday's work: the standard pattern has no range either, so the day's event starts at midnight.
    const auto weekend = createEvents(*calendar, moment(5, 0), moment(6, 0) + 0, workByDay({ { 5, 120 } }));
    ASSERT_EQ(weekend.size(), 1);
    EXPECT_EQ(weekend.first().end - weekend.first().start, 120);
}

TEST(AssignmentEventIntervals, AllDayEventsCoverRunsOfDaysWithWork)
{
    auto calendar = intervalsCalendar();
    // Monday to Friday, a week-end without work, Monday to Wednesday.
    QMap<int64_t, double> work;
    // Days 5 and 6 are left out, and that gap splits the work into two runs.
    for (int64_t day : { 0, 1, 2, 3, 4, 7, 8, 9 })
        work.insert(day, 480);
    const auto events = createAllDayEvents(*calendar, moment(0, 8), moment(9, 17), workByDay(work));
    ASSERT_EQ(events.size(), 2);
    // The extra parentheses keep the preprocessor from splitting the braced value at its commas.
    EXPECT_EQ(events[0], (PLEventInterval { moment(0, 8), moment(4, 17), true }));
    EXPECT_EQ(events[1], (PLEventInterval { moment(7, 8), moment(9, 17), true })) << "the last run ends at the finish";
    EXPECT_TRUE(createAllDayEvents(*calendar, moment(0, 8), moment(0, 17), workByDay({})).isEmpty());
}
