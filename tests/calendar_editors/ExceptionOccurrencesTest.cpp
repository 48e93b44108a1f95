/*
 * Checks calculateOccurences, which derives one end of a recurring calendar exception from the
 * other: with false it turns the occurrence count into a finish date, with true it turns the
 * finish date into a count. Definitions come from recurring; the tests then set the finish or
 * count they need and read the returned recount. Fixed dates cover several recurrence kinds, and a
 * comparison with occurrenceDates holds the recount to the calendar's own expansion. The rest
 * covers low counts, damaged values, the model's limits and definitions without occurrences.
 */
#include "calendar_editors/PLExceptionOccurrences.h"
#include "foundation/PLCalendarException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr PLDateTime day(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// Start and finish are the same day at first, so a test that counts up to a later finish has to
// set one. The recurrence fields are derived from the start before adjust runs, so adjust can
// override them; the yearly cases on the start's date pass no adjust and rely on the derived
// values.
std::shared_ptr<PLCalendarException> recurring(
    PLDateTime start, int32_t type, int64_t occurrences, const std::function<void(PLCalendarException&)>& adjust = {})
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->setName(QStringLiteral("Holiday"));
    exception->setStart(start);
    exception->setFinish(start);
    exception->deriveRecurrenceFromStart();
    exception->setExceptionType(type);
    exception->setOccurrences(occurrences);
    if (adjust)
        adjust(*exception);
    return exception;
}

// Weekdays count from 0 for Sunday to 6 for Saturday. All seven flags are cleared first so that
// only the listed days remain; an empty list leaves a weekly exception without any day.
void onlyWeekdays(PLCalendarException& exception, std::initializer_list<int64_t> plainWeekdays)
{
    for (int64_t w = 0; w < 7; ++w)
        exception.setWeeklyDayFlagged(w, false);
    for (int64_t w : plainWeekdays)
        exception.setWeeklyDayFlagged(w, true);
}

} // namespace

TEST(ExceptionOccurrences, EachRecurrenceKindCountsAndEndsInBothDirections)
{
    // Daily every 2 days from 1 March, 3 occurrences: 1, 3, 5 March.
    auto daily = recurring(day(2026, 3, 1), 7, 3, [](PLCalendarException& e) { e.setDailyFrequency(2); });
    PLExceptionRecount byCount = calculateOccurences(*daily, false);
    EXPECT_EQ(byCount.finish, day(2026, 3, 5));
    // The returned finish is stored by hand, so the next count works back from 5 March.
    daily->setFinish(byCount.finish);
    EXPECT_EQ(calculateOccurences(*daily, true).occurrences, 3);
    // 10 March is itself no occurrence; 1, 3, 5, 7 and 9 March lie before it.
    daily->setFinish(day(2026, 3, 10));
    EXPECT_EQ(calculateOccurences(*daily, true).occurrences, 5);

    // Weekly on Monday and Wednesday from Tuesday 3 March 2026: Wed 4, Mon 9, Wed 11.
    auto weekly = recurring(day(2026, 3, 3), 6, 3, [](PLCalendarException& e) { onlyWeekdays(e, { 1, 3 }); });
    EXPECT_EQ(calculateOccurences(*weekly, false).finish, day(2026, 3, 11));
    weekly->setFinish(day(2026, 3, 11));
    EXPECT_EQ(calculateOccurences(*weekly, true).occurrences, 3);

    // Monthly on day 10 from 15 November, 2 occurrences: 10 December, 10 January.
    auto monthly = recurring(day(2025, 11, 15), 4, 2, [](PLCalendarException& e) { e.setMonthlyAbsoluteDay(10); });
    // 10 November lies before the start and does not count.
    EXPECT_EQ(calculateOccurences(*monthly, false).finish, day(2026, 1, 10));
    monthly->setFinish(day(2026, 1, 10));
    EXPECT_EQ(calculateOccurences(*monthly, true).occurrences, 2);

    // Monthly on the last Friday, ending before the first one: no occurrence.
    auto lastFriday = recurring(day(2026, 3, 2), 5, 4, [](PLCalendarException& e) {
        // Ordinals count from 0, with 4 meaning the last one in the month; day 5 is Friday.
        e.setMonthlyRelativeOrdinal(4);
        e.setMonthlyRelativeDay(5);
    });
    // 20 March is a Friday too, but the last one of March is the 27th. Four occurrences run 27
    // March, 24 April, 29 May and 26 June.
    lastFriday->setFinish(day(2026, 3, 20));
    EXPECT_EQ(calculateOccurences(*lastFriday, true).occurrences, 0);
    EXPECT_EQ(calculateOccurences(*lastFriday, false).finish, day(2026, 6, 26));

    // Yearly on 1 May from 2024, ending 30 April 2027: 2024, 2025, 2026.
    auto yearly = recurring(day(2024, 5, 1), 2, 1);
    // The finish falls one day short of a fourth occurrence on 1 May 2027.
    yearly->setFinish(day(2027, 4, 30));
    EXPECT_EQ(calculateOccurences(*yearly, true).occurrences, 3);
    yearly->setOccurrences(3);
    EXPECT_EQ(calculateOccurences(*yearly, false).finish, day(2026, 5, 1));
}

TEST(ExceptionOccurrences, FewerThanTwoOccurrencesEndOnTheFirst)
{
    // Weekly on Friday from a Tuesday: the first occurrence is that Friday, for 1 and for 0 asked.
    auto weekly = recurring(day(2026, 3, 3), 6, 1, [](PLCalendarException& e) { onlyWeekdays(e, { 5 }); });
    // Start and finish both lie on 3 March, so 6 March can only come from the weekday rule.
    EXPECT_EQ(calculateOccurences(*weekly, false).finish, day(2026, 3, 6));
    weekly->setOccurrences(0);
    EXPECT_EQ(calculateOccurences(*weekly, false).finish, day(2026, 3, 6));
}

// The editor's count and finish agree with the dates the calendar expands from the same definition.
TEST(ExceptionOccurrences, AgreeWithTheCalendarsExpansion)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<PLCalendarException> exception;
    };
    // The recount and the expansion are compared with each other, so awkward dates, such as the
    // 31st in short months or 29 February in common years, need no fixed expectation here.
    const Case cases[] = {
        { "daily", recurring(day(2026, 3, 1), 1, 10) },
        { "every third day",
            recurring(day(2026, 3, 1), 7, 12, [](PLCalendarException& e) { e.setDailyFrequency(3); }) },
        { "weekly every second week on Mon, Wed, Sat",
            recurring(day(2026, 3, 3), 6, 11,
                [](PLCalendarException& e) {
                    onlyWeekdays(e, { 1, 3, 6 });
                    e.setWeeklyFrequency(2);
                }) },
        { "monthly on the 31st, running on",
            recurring(day(2026, 1, 31), 4, 6, [](PLCalendarException& e) { e.setMonthlyAbsoluteDay(31); }) },
        { "every second month on the 5th",
            recurring(day(2026, 1, 20), 4, 7,
                [](PLCalendarException& e) {
                    e.setMonthlyAbsoluteDay(5);
                    e.setMonthlyAbsoluteFrequency(2);
                }) },
        { "monthly on the second Tuesday",
            recurring(day(2026, 1, 20), 5, 9,
                [](PLCalendarException& e) {
                    e.setMonthlyRelativeOrdinal(1);
                    e.setMonthlyRelativeDay(2);
                }) },
        { "every third month on the last Sunday",
            recurring(day(2026, 2, 1), 5, 5,
                [](PLCalendarException& e) {
                    e.setMonthlyRelativeOrdinal(4);
                    e.setMonthlyRelativeDay(0);
                    e.setMonthlyRelativeFrequency(3);
                }) },
        { "yearly on the start's date", recurring(day(2024, 2, 29), 2, 6) },
        { "yearly on the fourth Thursday of November",
            recurring(day(2026, 12, 1), 3, 4,
                [](PLCalendarException& e) {
                    // Ordinals count from 0 but months from 1, so 3, 4 and 11 mean the fourth
                    // Thursday of November. The start lies after that day in 2026, which makes 25
                    // November 2027 the first occurrence.
                    e.setYearlyRelativeOrdinal(3);
                    e.setYearlyRelativeDay(4);
                    e.setYearlyRelativeMonth(11);
                }) },
    };
    for (const Case& c : cases) {
        PLCalendarException& e = *c.exception;
        const QList<PLDateTime> dates = e.occurrenceDates();
        // A mismatch has to stop the test here, as dates.last() below needs a list that isn't
        // empty.
        ASSERT_EQ(dates.size(), e.occurrences()) << c.what;
        const PLExceptionRecount byCount = calculateOccurences(e, false);
        // startOfDay drops any time of day, so whole days are compared.
        EXPECT_EQ(byCount.finish, startOfDay(dates.last())) << c.what;
        // Ending on each generated date counts the dates up to it; a day before the next one counts the same.
        for (qsizetype i = 0; i < dates.size(); ++i) {
            e.setFinish(startOfDay(dates[i]));
            EXPECT_EQ(calculateOccurences(e, true).occurrences, i + 1) << c.what << " up to " << i;
            // For i = 0 the finish lies before the first occurrence, in the daily case even before
            // the start, and the count has to be 0.
            e.setFinish(startOfDay(dates[i]) - PLMinutesPerDay);
            EXPECT_EQ(calculateOccurences(e, true).occurrences, i) << c.what << " before " << i;
        }
    }
}

TEST(ExceptionOccurrences, DamagedFrequenciesAndFarEndsStopAtTheModelsLimits)
{
    // A frequency of 0 read from a file counts as 1: the counting still passes the end date.
    auto zero = recurring(day(2026, 3, 1), 7, 3, [](PLCalendarException& e) { e.setDailyFrequency(0); });
    // With a step of one day the three occurrences are 1, 2 and 3 March.
    EXPECT_EQ(calculateOccurences(*zero, false).finish, day(2026, 3, 3));
    zero->setFinish(day(2026, 3, 10));
    EXPECT_EQ(calculateOccurences(*zero, true).occurrences, 10);
    auto monthlyZero = recurring(day(2026, 3, 1), 4, 3, [](PLCalendarException& e) {
        e.setMonthlyAbsoluteDay(1);
        e.setMonthlyAbsoluteFrequency(-4);
    });
    // A negative frequency counts as 1 too: 1 March, 1 April, 1 May.
    EXPECT_EQ(calculateOccurences(*monthlyZero, false).finish, day(2026, 5, 1));

    // An end in the year 5000 answers the capped count at once.
    auto daily = recurring(day(2026, 1, 1), 1, 1);
    daily->setFinish(day(5000, 1, 1));
    // The limit of five seconds below covers both far counts together.
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(calculateOccurences(*daily, true).occurrences, PLCalendarExceptionMaxOccurrences);
    auto monthly = recurring(day(2026, 1, 1), 4, 1, [](PLCalendarException& e) { e.setMonthlyAbsoluteDay(1); });
    monthly->setFinish(day(5000, 1, 1));
    const int64_t months = calculateOccurences(*monthly, true).occurrences;
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    // The expansion window is PLCalendarExceptionMaxSpanDays (about 200 years) from the start.
    monthly->setOccurrences(months);
    EXPECT_EQ(monthly->occurrenceDates().size(), months);
    // About 200 years of 12 months make 2400; counting on to the year 5000 would give 35689.
    EXPECT_GT(months, 2390);
    EXPECT_LT(months, 2410);

    // Asking for more occurrences than the model expands ends at the model's last one.
    daily->setOccurrences(1000000);
    // The nth daily occurrence lies n - 1 days after the start, hence the cap minus one.
    EXPECT_EQ(calculateOccurences(*daily, false).finish,
        day(2026, 1, 1) + (PLCalendarExceptionMaxOccurrences - 1) * PLMinutesPerDay);
}

TEST(ExceptionOccurrences, DefinitionsWithoutOccurrencesKeepTheirFinish)
{
    auto noWeekday = recurring(day(2026, 3, 3), 6, 4, [](PLCalendarException& e) { onlyWeekdays(e, {}); });
    noWeekday->setFinish(day(2026, 4, 1));
    // There is no occurrence to end on, so the finish stays, while the count becomes 0.
    EXPECT_EQ(calculateOccurences(*noWeekday, false).finish, day(2026, 4, 1));
    EXPECT_EQ(calculateOccurences(*noWeekday, true).occurrences, 0);

    auto damaged = recurring(day(2026, 3, 3), 12, 4);
    damaged->setFinish(day(2026, 4, 1));
    // With this type the recount leaves both values as they were in either direction; unlike
    // above, the count stays 4.
    EXPECT_EQ(calculateOccurences(*damaged, false), (PLExceptionRecount { day(2026, 4, 1), 4 }));
    EXPECT_EQ(calculateOccurences(*damaged, true), (PLExceptionRecount { day(2026, 4, 1), 4 }));
}
