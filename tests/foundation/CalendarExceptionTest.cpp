/*
 * Checks how a repeating calendar exception is expanded into single dated days and how a calendar
 * merges those days with its work weeks. Most tests build a definition from a start date, a type
 * number and an occurrence count, adjust some recurrence fields, and compare the resulting dates
 * with a table. Later tests hand definitions to a calendar and look at the dated days it then
 * holds, including what happens when its limit is reached. Times are whole minutes, so a day is
 * PLMinutesPerDay long and a time of day such as 600 means 10:00. Weekdays count from 0 for
 * Sunday, and positions within a month count from 0 for the first.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLDateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Gives midnight of the day, so results can be compared directly with values that carry no time of
// day.
constexpr PLDateTime ymd(int64_t year, int64_t month, int64_t day)
{
    return dateTimeFromYearMonthDay(year, month, day);
}

// Builds new calendars on every call, so a test may change working times or add days without
// touching another test. No project is needed; the first calendar of the filled list is the one
// used.
std::shared_ptr<PLCalendar> standardCalendar()
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    return calendars.first();
}

/// A definition starting on start with its recurrence fields derived from it, then adjusted.
std::shared_ptr<PLCalendarException> definition(
    PLDateTime start, int32_t type, int64_t occurrences, const std::function<void(PLCalendarException&)>& adjust = {})
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->setName(QStringLiteral("Holiday"));
    exception->setStart(start);
    exception->setFinish(start);
    // Must follow setStart, because the weekday flags, day, month and position are read from the
    // start. It must also come before the adjustment below, which would otherwise be overwritten
    // by the derived values.
    exception->deriveRecurrenceFromStart();
    exception->setExceptionType(type);
    exception->setOccurrences(occurrences);
    // An empty std::function throws when called, so definitions without an adjustment skip the
    // call.
    if (adjust)
        adjust(*exception);
    return exception;
}

// Replaces the whole set of weekly days. The derivation in definition has already flagged the
// weekday of the start, so without the clearing loop a start on Wednesday 5 March 2025 with { 1, 5
// } would also recur on Wednesdays.
void flagWeekdays(PLCalendarException& exception, std::initializer_list<int64_t> plainWeekdays)
{
    // Clears first and sets afterwards; an empty list therefore leaves a weekly definition with no
    // day at all, which the limit tests use.
    for (int64_t w = 0; w < 7; ++w)
        exception.setWeeklyDayFlagged(w, false);
    for (int64_t w : plainWeekdays)
        exception.setWeeklyDayFlagged(w, true);
}

} // namespace

TEST(CalendarExceptionRecurrence, EveryTypeProducesItsDates)
{
    // One row of the table: the definition and the exact days it must yield, in order. An empty
    // list means that the definition yields nothing.
    struct Case
    {
        const char* what;
        std::shared_ptr<PLCalendarException> exception;
        std::vector<PLDateTime> dates;
    };
    // A day missing from a short month is not skipped but runs over into the next one: the 31st of
    // February 2025, a month of 28 days, becomes 3 March, and the regular 31 March still follows.
    // When the wanted day has already passed in the month of the start, the series begins a month
    // later, so the 5th from 20 December 2025 starts on 5 January 2026.
    const std::vector<Case> cases {
        { "daily", definition(ymd(2025, 3, 3), 1, 3), { ymd(2025, 3, 3), ymd(2025, 3, 4), ymd(2025, 3, 5) } },
        { "every second day", definition(ymd(2025, 3, 3), 1, 3, [](auto& e) { e.setDailyFrequency(2); }),
            { ymd(2025, 3, 3), ymd(2025, 3, 5), ymd(2025, 3, 7) } },
        { "daily by period", definition(ymd(2025, 3, 3), 7, 2, [](auto& e) { e.setDailyFrequency(3); }),
            { ymd(2025, 3, 3), ymd(2025, 3, 6) } },
        { "weekly Monday and Friday every second week",
            definition(ymd(2025, 3, 5), 6, 4,
                [](auto& e) {
                    // The start is Wednesday 5 March, so Monday 3 March is already past and Friday
                    // 7 March comes first. The week of 10 March is skipped by the frequency of 2,
                    // which gives 17 and 21 March, and after another skipped week 31 March.
                    flagWeekdays(e, { 1, 5 });
                    e.setWeeklyFrequency(2);
                }),
            { ymd(2025, 3, 7), ymd(2025, 3, 17), ymd(2025, 3, 21), ymd(2025, 3, 31) } },
        { "weekly from its own weekday",
            definition(ymd(2025, 3, 5), 6, 3,
                [](auto& e) {
                    // The start itself counts when its weekday is flagged: Wednesday 5 March,
                    // Thursday 6 March, then Wednesday 12 March.
                    flagWeekdays(e, { 3, 4 });
                }),
            { ymd(2025, 3, 5), ymd(2025, 3, 6), ymd(2025, 3, 12) } },
        { "weekly Sunday from a Wednesday", definition(ymd(2025, 3, 5), 6, 2, [](auto& e) { flagWeekdays(e, { 0 }); }),
            { ymd(2025, 3, 9), ymd(2025, 3, 16) } },
        { "monthly on the 31st", definition(ymd(2025, 1, 10), 4, 3, [](auto& e) { e.setMonthlyAbsoluteDay(31); }),
            { ymd(2025, 1, 31), ymd(2025, 3, 3), ymd(2025, 3, 31) } },
        { "monthly on the 5th from late November",
            definition(ymd(2025, 11, 20), 4, 2, [](auto& e) { e.setMonthlyAbsoluteDay(5); }),
            { ymd(2025, 12, 5), ymd(2026, 1, 5) } },
        { "monthly on the 5th from late December",
            definition(ymd(2025, 12, 20), 4, 2, [](auto& e) { e.setMonthlyAbsoluteDay(5); }),
            { ymd(2026, 1, 5), ymd(2026, 2, 5) } },
        { "monthly every third month",
            definition(ymd(2025, 11, 1), 4, 3,
                [](auto& e) {
                    // The month is counted on across the end of the year: November plus 3 is
                    // February 2026, then May 2026.
                    e.setMonthlyAbsoluteDay(15);
                    e.setMonthlyAbsoluteFrequency(3);
                }),
            { ymd(2025, 11, 15), ymd(2026, 2, 15), ymd(2026, 5, 15) } },
        { "monthly last Friday",
            definition(ymd(2025, 5, 1), 5, 2,
                [](auto& e) {
                    // Position 4 stands for the last such weekday, not strictly the fifth. May
                    // 2025 has five Fridays and gives the 30th; June has only four and gives the
                    // 27th.
                    e.setMonthlyRelativeOrdinal(4);
                    e.setMonthlyRelativeDay(5);
                }),
            { ymd(2025, 5, 30), ymd(2025, 6, 27) } },
        { "monthly first Monday after it passed",
            definition(ymd(2025, 12, 10), 5, 2,
                [](auto& e) {
                    // The first Monday of December 2025 is the 1st, before the start on the 10th,
                    // so the series begins with the first Monday of January 2026.
                    e.setMonthlyRelativeOrdinal(0);
                    e.setMonthlyRelativeDay(1);
                }),
            { ymd(2026, 1, 5), ymd(2026, 2, 2) } },
        { "yearly on 25 December",
            definition(ymd(2025, 12, 26), 2, 2,
                [](auto& e) {
                    // The year of the start is used as it is: with a start on 26 December 2025 the
                    // first expected date is 25 December 2025, one day earlier.
                    e.setYearlyAbsoluteMonth(12);
                    e.setYearlyAbsoluteDay(25);
                }),
            { ymd(2025, 12, 25), ymd(2026, 12, 25) } },
        { "yearly fourth Thursday of November",
            definition(ymd(2025, 1, 15), 3, 2,
                [](auto& e) {
                    // Position 3 is the fourth Thursday. In November 2025 the Thursdays are 6, 13,
                    // 20 and 27; in 2026 they are 5, 12, 19 and 26.
                    e.setYearlyRelativeOrdinal(3);
                    e.setYearlyRelativeDay(4);
                    e.setYearlyRelativeMonth(11);
                }),
            { ymd(2025, 11, 27), ymd(2026, 11, 26) } },
        { "yearly by position compares only the days of the month",
            definition(ymd(2025, 12, 1), 3, 1,
                [](auto& e) {
                    // Only day numbers are compared when choosing the first year. The candidate is
                    // 27 November and the start is 1 December; 27 is not below 1, so 2025 is kept
                    // although the date lies before the start.
                    e.setYearlyRelativeOrdinal(3);
                    e.setYearlyRelativeDay(4);
                    e.setYearlyRelativeMonth(11);
                }),
            { ymd(2025, 11, 27) } },
        { "yearly by position with a later day of the month",
            definition(ymd(2025, 11, 28), 3, 1,
                [](auto& e) {
                    // Here the start is the 28th and the candidate the 27th, so the day number is
                    // lower and the series moves on to 2026.
                    e.setYearlyRelativeOrdinal(3);
                    e.setYearlyRelativeDay(4);
                    e.setYearlyRelativeMonth(11);
                }),
            { ymd(2026, 11, 26) } },
        { "unknown type", definition(ymd(2025, 3, 3), 8, 3), {} },
        { "no occurrences", definition(ymd(2025, 3, 3), 1, 0), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<PLDateTime> dates = c.exception->occurrenceDates();
        std::vector<PLDateTime> days;
        // The list is reduced to whole days before comparing, so this check is about the day
        // alone; the generated days below are compared without rounding.
        for (PLDateTime date : dates)
            days.push_back(startOfDay(date));
        EXPECT_EQ(days, c.dates);
        const auto generated = c.exception->getExceptions();
        // Stops the test on a wrong size, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(generated.size(), static_cast<qsizetype>(c.dates.size()));
        for (qsizetype i = 0; i < generated.size(); ++i) {
            EXPECT_EQ(generated[i]->date(), c.dates[static_cast<size_t>(i)]);
            EXPECT_EQ(generated[i]->dayType(), 0);
            // A generated day refers back to its definition, and it takes its name and its working
            // state from there. The definitions in this table are never made working, so the days
            // must be free days.
            EXPECT_EQ(generated[i]->calendarException(), c.exception);
            EXPECT_EQ(generated[i]->exceptionName(), QStringLiteral("Holiday"));
            EXPECT_FALSE(generated[i]->isWorkingDay());
        }
    }
}

TEST(CalendarExceptionRecurrence, RecurrenceFieldsDerivedFromTheStart)
{
    auto exception = definition(ymd(2025, 3, 5), 1, 1); // a Wednesday, the first of March a Saturday
    EXPECT_EQ(exception->dailyFrequency(), 1);
    EXPECT_EQ(exception->weeklyFrequency(), 1);
    EXPECT_TRUE(exception->weeklyWendsday());
    EXPECT_FALSE(exception->weeklyMonday());
    // The position counts rows of a Sunday-to-Saturday month sheet from 0. As 1 March 2025 is a
    // Saturday, 5 March lies in the second row and gets 1, although it is the first Wednesday of
    // the month.
    EXPECT_EQ(exception->monthlyRelativeOrdinal(), 1);
    EXPECT_EQ(exception->monthlyRelativeDay(), 3);
    EXPECT_EQ(exception->monthlyAbsoluteDay(), 5);
    EXPECT_EQ(exception->yearlyAbsoluteDay(), 5);
    EXPECT_EQ(exception->yearlyAbsoluteMonth(), 3);
    EXPECT_EQ(exception->yearlyRelativeOrdinal(), 1);
    EXPECT_EQ(exception->yearlyRelativeMonth(), 3);

    // A new definition needs no calendar: it starts today, is daily with a single occurrence, and
    // is a free day until told otherwise.
    auto fresh = PLCalendarException::createWithCalendar(nullptr);
    EXPECT_EQ(fresh->start(), todayDateTime());
    EXPECT_EQ(fresh->exceptionType(), 1);
    EXPECT_EQ(fresh->occurrences(), 1);
    EXPECT_FALSE(fresh->dayWorking());
    EXPECT_EQ(fresh->name(), PLCalendarException::newExceptionName());
}

TEST(CalendarExceptionRecurrence, FromADayPatternEndsByDate)
{
    auto calendar = standardCalendar();
    auto pattern = PLCalendarWeekday::calendarWeekdayWithDate(ymd(2025, 12, 24), 0, true);
    pattern->setCalendar(calendar.get());
    pattern->setExceptionName(QStringLiteral("Christmas"));
    // The first range runs from 10:00 to 11:00, which is the 60 minutes of working time expected
    // below. The -1 in the second from-time marks that range as unused, so it adds nothing.
    pattern->setFromTime(600, 0);
    pattern->setToTime(660, 0);
    pattern->setFromTime(-1, 1);

    // Both end dates are included: 24, 25 and 26 December make three daily occurrences. Name,
    // calendar and working ranges are taken over from the pattern.
    auto span = PLCalendarException::createWithCalendarWeekDay(*pattern, ymd(2025, 12, 24), ymd(2025, 12, 26));
    EXPECT_EQ(span->exceptionType(), 1);
    EXPECT_EQ(span->occurrences(), 3);
    EXPECT_EQ(span->name(), QStringLiteral("Christmas"));
    EXPECT_EQ(span->calendar(), calendar.get());
    EXPECT_TRUE(span->dayWorking());
    EXPECT_EQ(span->fromTimeAtIndex(0), 600);
    EXPECT_EQ(span->toTimeAtIndex(0), 660);
    const auto days = span->getExceptions();
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[2]->date(), ymd(2025, 12, 26));
    EXPECT_EQ(days[2]->workingTime(), 60);

    // An end before the start is pulled up to the start, which leaves one occurrence rather than a
    // zero or negative count.
    auto reversed = PLCalendarException::createWithCalendarWeekDay(*pattern, ymd(2025, 12, 26), ymd(2025, 12, 24));
    EXPECT_EQ(reversed->occurrences(), 1);
    EXPECT_EQ(reversed->finish(), ymd(2025, 12, 26));

    // Without dates the pattern's own date is used as start and end.
    auto single = PLCalendarException::createWithCalendarWeekDay(*pattern);
    EXPECT_EQ(single->start(), ymd(2025, 12, 24));
    EXPECT_EQ(single->occurrences(), 1);

    // Dates far apart cannot overflow the count.
    auto huge = PLCalendarException::createWithCalendarWeekDay(
        *pattern, std::numeric_limits<int64_t>::min() + 1, std::numeric_limits<int64_t>::max());
    // Subtracting these two ends directly would exceed 64 bits. The count must still come out
    // positive, while the expansion stays empty because the start is no real date.
    EXPECT_GT(huge->occurrences(), 0);
    EXPECT_TRUE(huge->occurrenceDates().isEmpty());
}

// Limits of the expansion: definitions read from a file must neither hang nor allocate without bound.

TEST(CalendarExceptionLimits, ExpansionIsBounded)
{
    // The limit applies to the expanded list and not to the definition, so the stored count of ten
    // million survives and can be written back unchanged.
    auto daily = definition(ymd(2025, 1, 1), 1, 10'000'000);
    const auto dates = daily->occurrenceDates();
    ASSERT_EQ(dates.size(), PLCalendarExceptionMaxOccurrences);
    // The start is the first occurrence, so the last one lies one day less than the limit after
    // it.
    EXPECT_EQ(dates.last(), ymd(2025, 1, 1) + (PLCalendarExceptionMaxOccurrences - 1) * PLMinutesPerDay);
    EXPECT_EQ(daily->occurrences(), 10'000'000) << "the stored count is kept as read";

    // A yearly series reaches the limit on the covered time span long before the limit on the
    // number of dates. More than 150 years must come out, but none later than the permitted number
    // of days after the start.
    auto yearly = definition(ymd(2025, 1, 1), 2, 5'000'000, [](auto& e) { e.setYearlyAbsoluteMonth(6); });
    const auto years = yearly->occurrenceDates();
    EXPECT_GT(years.size(), 150);
    EXPECT_LE(years.last(), ymd(2025, 1, 1) + PLCalendarExceptionMaxSpanDays * PLMinutesPerDay);

    struct Case
    {
        const char* what;
        std::shared_ptr<PLCalendarException> exception;
        qsizetype count;
    };
    // Impossible fields such as month 13, day 0, position 9 or weekday 7 give an empty list, as do
    // starts that are no real dates. Weekly and monthly frequencies below 1 count as 1 here, but a
    // daily frequency of 0 would repeat the same day, so it yields the start alone. INT64_MAX / 2
    // days cannot be expressed in minutes within 64 bits, so again only the start remains.
    const std::vector<Case> cases {
        { "weekly without weekday", definition(ymd(2025, 1, 1), 6, 3'000'000'000, [](auto& e) { flagWeekdays(e, {}); }),
            0 },
        { "weekly frequency 0 acts as 1",
            definition(ymd(2025, 3, 3), 6, 3,
                [](auto& e) {
                    flagWeekdays(e, { 1 });
                    e.setWeeklyFrequency(0);
                }),
            3 },
        { "daily frequency 0 gives the start",
            definition(ymd(2025, 3, 3), 1, 1000, [](auto& e) { e.setDailyFrequency(0); }), 1 },
        { "monthly frequency -5", definition(ymd(2025, 3, 3), 4, 4, [](auto& e) { e.setMonthlyAbsoluteFrequency(-5); }),
            4 },
        { "month 13", definition(ymd(2025, 3, 3), 2, 5, [](auto& e) { e.setYearlyAbsoluteMonth(13); }), 0 },
        { "day 0", definition(ymd(2025, 3, 3), 4, 5, [](auto& e) { e.setMonthlyAbsoluteDay(0); }), 0 },
        { "ordinal 9", definition(ymd(2025, 3, 3), 5, 5, [](auto& e) { e.setMonthlyRelativeOrdinal(9); }), 0 },
        { "weekday 7", definition(ymd(2025, 3, 3), 3, 5, [](auto& e) { e.setYearlyRelativeDay(7); }), 0 },
        { "start far in the future", definition(PLDistantFutureDateTime - 5, 1, 5), 0 },
        { "start long before year 1", definition(std::numeric_limits<int64_t>::min() + 5, 4, 5), 0 },
        { "huge daily frequency",
            definition(ymd(2025, 3, 3), 1, 5, [](auto& e) { e.setDailyFrequency(INT64_MAX / 2); }), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto caseDates = c.exception->occurrenceDates();
        EXPECT_EQ(caseDates.size(), c.count);
        EXPECT_TRUE(std::is_sorted(caseDates.begin(), caseDates.end()));
    }
}

TEST(CalendarExceptionLimits, CalendarKeepsABoundedDatedDayList)
{
    auto calendar = standardCalendar();
    // Four definitions of ten million days each, starting a century apart.
    for (int64_t century = 0; century < 4; ++century)
        calendar->addException(definition(ymd(2000 + 100 * century, 1, 1), 1, 10'000'000));
    // Each definition is cut to its own limit first; together they still exceed what the calendar
    // takes, so the total stops exactly at the calendar's limit.
    EXPECT_EQ(calendar->exceptions().size(), PLCalendarMaxDatedDays);
    // 3 March 2025 is a Monday and would be worked, but the first definition covers it. 3 March
    // 1999 is a Wednesday before any definition, so the standard week decides.
    EXPECT_FALSE(calendar->isWorkday(ymd(2025, 3, 3)));
    EXPECT_TRUE(calendar->isWorkday(ymd(1999, 3, 3)));

    // A work week over seven thousand years is cut to the same bound per work week.
    auto longWeek = standardCalendar();
    auto workWeek = longWeek->workWeek();
    workWeek->setStart(ymd(2000, 1, 1));
    workWeek->setFinish(ymd(9000, 1, 1));
    longWeek->addWorkWeek(workWeek);
    EXPECT_EQ(longWeek->exceptions().size(), PLCalendarExceptionMaxOccurrences);

    // Dates that are no real dates make no days (and no overflow).
    auto farWeek = longWeek->workWeek();
    // Ten minutes at the far end of the range lie beyond any real date, so the number of dated
    // days must be the same as before.
    farWeek->setStart(PLDistantFutureDateTime - 10);
    farWeek->setFinish(PLDistantFutureDateTime);
    longWeek->addWorkWeek(farWeek);
    EXPECT_EQ(longWeek->exceptions().size(), PLCalendarExceptionMaxOccurrences);
}

// Once the dated days reach the limit no new date is taken, yet a later definition or work week still
// replaces the days it outranks (and only those).
TEST(CalendarExceptionLimits, AFullCalendarStillTakesWhatOutranksItsDays)
{
    // Makes a definition with its own name, so the name found on a day later tells which source
    // won it.
    const auto named = [](PLDateTime start, int32_t type, int64_t occurrences, const char* name) {
        auto exception = definition(start, type, occurrences, [](auto& e) { e.setDailyFrequency(1); });
        exception->setName(QString::fromLatin1(name));
        return exception;
    };
    // Tells who owns a day: the definition's name if one made the day, otherwise the name stored
    // on the day itself, as with work weeks. A day without any entry gives "-".
    const auto nameOn = [](const PLCalendar& calendar, PLDateTime day) {
        const PLCalendarWeekday* dated = calendar.exceptionForDate(day);
        if (!dated)
            return QStringLiteral("-");
        return dated->calendarException() ? dated->calendarException()->name() : dated->exceptionName();
    };
    auto calendar = standardCalendar();
    // 36600 days are a little over 100 years, so starts 101 years apart do not overlap. Together
    // they ask for 109800 days, enough to fill the calendar during the third one.
    for (int64_t century = 0; century < 3; ++century)
        calendar->addException(named(ymd(2000 + 101 * century, 1, 1), 7, 36600, "Shutdown"));
    // Type 1 outranks type 7 and takes over its ten days even in a full calendar. The next
    // definition has type 7 like the existing days and changes nothing, and the one in 2400 meets
    // no existing day, so it would need new room and is dropped.
    calendar->addException(named(ymd(2250, 1, 1), 1, 10, "Override"));
    calendar->addException(named(ymd(2260, 1, 1), 7, 10, "Same rank"));
    calendar->addException(named(ymd(2400, 1, 1), 1, 10, "Too late"));
    EXPECT_EQ(calendar->exceptions().size(), PLCalendarMaxDatedDays);
    EXPECT_EQ(nameOn(*calendar, ymd(2250, 1, 5)), QStringLiteral("Override"));
    EXPECT_EQ(nameOn(*calendar, ymd(2260, 1, 5)), QStringLiteral("Shutdown"));
    EXPECT_EQ(nameOn(*calendar, ymd(2400, 1, 5)), QStringLiteral("-"));

    auto weeks = standardCalendar();
    // Three centuries end to end, again more days than the calendar takes: the list is full before
    // January 2290, which therefore has no entry from "Week 2".
    for (int64_t century = 0; century < 3; ++century) {
        auto workWeek = weeks->workWeek();
        workWeek->setName(QStringLiteral("Week %1").arg(century));
        workWeek->setStart(ymd(2000 + 100 * century, 1, 1));
        workWeek->setFinish(ymd(2099 + 100 * century, 12, 31));
        weeks->addWorkWeek(workWeek);
    }
    auto overlapping = weeks->workWeek();
    overlapping->setName(QStringLiteral("Late week"));
    // This later work week replaces days of the earlier ones from 2080 on, so 2050 stays with
    // "Week 0" and 2090 changes hands. It cannot add 2290, as that would be a new date.
    overlapping->setStart(ymd(2080, 1, 1));
    overlapping->setFinish(ymd(2300, 1, 1));
    weeks->addWorkWeek(overlapping);
    // A definition outranks work weeks whatever its type: even type 7 replaces the day in 2150.
    weeks->addException(named(ymd(2150, 1, 1), 7, 10, "Override"));
    EXPECT_EQ(weeks->exceptions().size(), PLCalendarMaxDatedDays);
    EXPECT_EQ(nameOn(*weeks, ymd(2050, 1, 5)), QStringLiteral("Week 0"));
    EXPECT_EQ(nameOn(*weeks, ymd(2090, 1, 5)), QStringLiteral("Late week"));
    EXPECT_EQ(nameOn(*weeks, ymd(2150, 1, 5)), QStringLiteral("Override"));
    EXPECT_EQ(nameOn(*weeks, ymd(2290, 1, 5)), QStringLiteral("-"));
}

// Working ranges of a definition

TEST(CalendarExceptionRanges, MadeWorkingFromTheStartsWeekday)
{
    auto calendar = standardCalendar();
    PLCalendarWeekday* tuesday = calendar->standardWeekDayOfDayType(2);
    // Tuesday now begins at 7:00 and its first range ends at 11:00, so ranges copied from it can
    // be told apart from the usual 8:00 to 12:00 and 13:00 to 17:00.
    tuesday->setFromTime(420, 0);
    tuesday->setToTime(660, 0);

    auto onSaturday = definition(ymd(2025, 3, 8), 1, 1);
    onSaturday->setCalendar(calendar.get());
    // The calendar has to be set before this call, because the ranges are looked up there by the
    // weekday of the start. Saturday has no working time of its own, so the usual day of 480 to
    // 720 and 780 to 1020 is used instead.
    onSaturday->setDayWorking(true);
    EXPECT_EQ(onSaturday->fromTimeAtIndex(0), 480);
    EXPECT_EQ(onSaturday->toTimeAtIndex(0), 720);
    EXPECT_EQ(onSaturday->fromTimeAtIndex(1), 780);
    EXPECT_EQ(onSaturday->toTimeAtIndex(1), 1020);

    auto onTuesday = definition(ymd(2025, 3, 4), 1, 1);
    onTuesday->setCalendar(calendar.get());
    onTuesday->setDayWorking(true);
    EXPECT_EQ(onTuesday->fromTimeAtIndex(0), 420);
    EXPECT_EQ(onTuesday->toTimeAtIndex(0), 660);

    // Making the day free drops its ranges; the first from-time goes back to -1, and the day built
    // from it has no working time.
    onTuesday->setDayWorking(false);
    EXPECT_EQ(onTuesday->fromTimeAtIndex(0), -1);
    // The date is passed with 10:00 added, yet the day must carry midnight, as dated days are
    // compared by whole days.
    const auto day = onTuesday->getCalendarWeekdayForDate(ymd(2025, 3, 4) + 600);
    EXPECT_EQ(day->date(), ymd(2025, 3, 4));
    EXPECT_FALSE(day->isWorkingDay());
    EXPECT_EQ(day->workingTime(), 0);

    // A time of day past the day is clamped before any minute list sees it.
    onSaturday->setToTime(100000, 1);
    EXPECT_EQ(onSaturday->toTimeAtIndex(1), 1440);
    // A negative from-time reads back as -1, the mark of an unused range, and not as -20.
    onSaturday->setFromTime(-20, 7);
    EXPECT_EQ(onSaturday->fromTimeAtIndex(7), -1);
}

TEST(CalendarExceptionRanges, CopiesKeepEveryValueButTheCalendar)
{
    auto calendar = standardCalendar();
    // The values differ from those derived from 5 March, for example frequency 3 instead of 1 and
    // month 7 instead of 3, so a field left out of the copy would show.
    auto source = definition(ymd(2025, 3, 5), 6, 9, [](auto& e) {
        flagWeekdays(e, { 2, 4 });
        e.setWeeklyFrequency(3);
        e.setMonthlyRelativeFrequency(2);
        e.setYearlyRelativeMonth(7);
    });
    source->setCalendar(calendar.get());
    source->setDayWorking(true);
    auto copy = source->copy();
    // The copy belongs to no calendar, yet it keeps its working ranges: they are copied as values
    // and not looked up again.
    EXPECT_EQ(copy->calendar(), nullptr);
    EXPECT_EQ(copy->occurrenceDates(), source->occurrenceDates());
    EXPECT_EQ(copy->monthlyRelativeFrequency(), 2);
    EXPECT_EQ(copy->yearlyRelativeMonth(), 7);
    EXPECT_TRUE(copy->dayWorking());
    EXPECT_EQ(copy->fromTimeAtIndex(1), 780);
    EXPECT_EQ(copy->name(), source->name());
}

// Order and overlap

TEST(CalendarExceptionOrder, CompareAndOverlap)
{
    // A result of -1 means that the object called sorts first. compareException settles equal
    // starts by type, while compareDates looks at start and then finish.
    auto early = definition(ymd(2025, 3, 3), 1, 1);
    auto weekly = definition(ymd(2025, 3, 3), 6, 1);
    auto later = definition(ymd(2025, 3, 4), 1, 1);
    EXPECT_EQ(weekly->compareException(*early), -1) << "on equal starts the higher type first";
    EXPECT_EQ(early->compareException(*later), -1);
    EXPECT_EQ(early->compareDates(*later), -1);
    EXPECT_EQ(early->compareDates(*early), 0);
    later->setStart(ymd(2025, 3, 3));
    later->setFinish(ymd(2025, 3, 9));
    EXPECT_EQ(early->compareDates(*later), -1) << "then by finish";

    // Gives both sides the same span over the whole of 2025, so that only type and recurrence
    // fields decide about an overlap. The finish is set last because definition puts it on the
    // start.
    const auto spanning = [](int32_t type, std::function<void(PLCalendarException&)> adjust) {
        auto e = definition(ymd(2025, 1, 1), type, 10, std::move(adjust));
        e->setFinish(ymd(2025, 12, 31));
        return e;
    };
    struct Case
    {
        const char* what;
        std::shared_ptr<PLCalendarException> a, b;
        bool overlaps;
    };
    // Fields left alone are derived from 1 January, so the two unadjusted yearly definitions fall
    // on the same date. Daily definitions do not count as overlapping even when they are
    // identical.
    const std::vector<Case> cases {
        { "weekly sharing Monday",
            spanning(6,
                [](auto& e) {
                    flagWeekdays(e, { 1, 3 });
                }),
            spanning(6, [](auto& e) { flagWeekdays(e, { 1 }); }), true },
        { "weekly apart", spanning(6, [](auto& e) { flagWeekdays(e, { 2 }); }),
            spanning(6, [](auto& e) { flagWeekdays(e, { 1 }); }), false },
        { "monthly same day", spanning(4, [](auto& e) { e.setMonthlyAbsoluteDay(3); }),
            spanning(4, [](auto& e) { e.setMonthlyAbsoluteDay(3); }), true },
        { "monthly by position other weekday", spanning(5, [](auto& e) { e.setMonthlyRelativeDay(2); }),
            spanning(5, [](auto& e) { e.setMonthlyRelativeDay(4); }), false },
        { "yearly same date", spanning(2, {}), spanning(2, {}), true },
        { "yearly by position other month", spanning(3, [](auto& e) { e.setYearlyRelativeMonth(2); }),
            spanning(3, [](auto& e) { e.setYearlyRelativeMonth(5); }), false },
        { "daily never", spanning(1, {}), spanning(1, {}), false },
        { "different types", spanning(4, {}), spanning(2, {}), false },
        { "spans apart", spanning(2, {}), definition(ymd(2026, 6, 1), 2, 1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asked in both directions, since the answer must not depend on which definition is the
        // caller.
        EXPECT_EQ(c.a->overlapsWith(*c.b), c.overlaps);
        EXPECT_EQ(c.b->overlapsWith(*c.a), c.overlaps);
    }
}

TEST(CalendarExceptionOrder, Description)
{
    auto exception = definition(ymd(2025, 3, 3), 6, 12);
    // Only the beginning and the end of the text are fixed here; the dates in between are left out
    // of the comparison. The spelling in the expected ending is part of the text.
    const QString text = exception->description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Name: Holiday Start: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(", Type: 6, Occurences: 12"))) << text.toStdString();
}
