/*
 * Checks date arithmetic on PLDateTime, a signed count of minutes from 2000-01-01 00:00 whose
 * lowest 64-bit value means no date and whose highest marks the far future. The tests build values
 * with at(), take them apart with split(), and compare results with tables worked by hand, with
 * QDate, or with the plain loop in walkPeriods(). As at() itself rests on
 * dateTimeFromYearMonthDay, the raw minute counts and the day-by-day sweep against QDate anchor
 * that function independently. The tests share no mutable state, so their order does not matter.
 */
#include "foundation/PLDateTime.h"
#include "platform/PLClock.h"
#include "platform/PLNull.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Hour and minute are added as plain minutes, with no range check. It is constexpr so that a table
// or a constant can use it.
constexpr PLDateTime at(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0)
{
    return dateTimeFromYearMonthDay(year, month, day) + hour * 60 + minute;
}

struct Ymd
{
    int64_t year, month, day;
    // EXPECT_EQ needs this to compare whole dates, so one assertion covers year, month and day.
    bool operator==(const Ymd&) const = default;
};

Ymd split(PLDateTime t)
{
    Ymd date {};
    yearMonthDayFromDateTime(t, &date.year, &date.month, &date.day);
    return date;
}

// Failure messages and SCOPED_TRACE print dates through this. It has to stay in the namespace of
// Ymd, where argument-dependent lookup finds it from inside GoogleTest.
std::ostream& operator<<(std::ostream& out, const Ymd& date)
{
    return out << date.year << '-' << date.month << '-' << date.day;
}

// 2451545 is the Julian day of 2000-01-01; QDate counts in Julian days on the proleptic Gregorian calendar.
QDate qdateOfDay(int64_t day)
{
    // Day 0 becomes Julian day 2451545, and day -1 becomes 2451544, which is 1999-12-31.
    return QDate::fromJulianDay(day + 2451545);
}

} // namespace

// Negative values must round down to the day that holds them, not toward zero: -1 is 23:59 on
// 1999-12-31, minute 1439 of that day. The positive rows are whole days: 84960 is 59 * 1440, and
// 31 days of January plus 28 of February lead to 29 February.
TEST(DateTimeSplit, KnownValuesAndFloorDays)
{
    struct Case
    {
        PLDateTime t;
        Ymd date;
        int64_t minuteOfDay;
    };
    const Case cases[] = {
        { 0, { 2000, 1, 1 }, 0 },
        { 84960, { 2000, 2, 29 }, 0 },
        { 86400, { 2000, 3, 1 }, 0 },
        { 527040, { 2001, 1, 1 }, 0 },
        { -1, { 1999, 12, 31 }, 1439 },
        { -1440, { 1999, 12, 31 }, 0 },
        { -1441, { 1999, 12, 30 }, 1439 },
        { -527040, { 1998, 12, 31 }, 0 },
        { PLNoDate, { 0, 0, 0 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(split(c.t), c.date);
        // The marker splits into zeros but has no time of day to check; its day start is tested on
        // its own below.
        if (c.t != PLNoDate) {
            EXPECT_EQ(minuteOfDay(c.t), c.minuteOfDay);
            EXPECT_EQ(startOfDay(c.t), c.t - c.minuteOfDay);
        }
    }
    EXPECT_EQ(startOfDay(-1), -1440);
    // The lowest 64-bit value is not a multiple of 1440, so rounding it down would leave the
    // range. The marker has to come back unchanged.
    EXPECT_EQ(startOfDay(PLNoDate), PLNoDate);
    // INT64_MAX leaves a remainder of 1087 when divided by 1440, so its day starts that many
    // minutes earlier.
    EXPECT_EQ(startOfDay(INT64_MAX), INT64_MAX - 1087);
    EXPECT_EQ(hourOfDay(at(2025, 3, 4, 17, 59)), 17);
    EXPECT_EQ(hourOfDay(-1), 23);
}

TEST(DateTimeSplit, AgreesWithProlepticGregorianFromYearOneToTenThousand)
{
    // Both bounds are exact multiples of a day, so the division is exact even for the negative
    // count of year 1.
    const int64_t first = dateTimeFromYearMonthDay(1, 1, 1) / PLMinutesPerDay;
    const int64_t last = dateTimeFromYearMonthDay(10000, 12, 31) / PLMinutesPerDay;
    for (int64_t day = first; day <= last; ++day) {
        const QDate expected = qdateOfDay(day);
        // Minute 777 is 12:57, in the middle of the day. A split that rounds toward zero would
        // therefore give the wrong day for dates before 2000.
        const PLDateTime t = day * PLMinutesPerDay + 777;
        const Ymd date = split(t);
        // QDate numbers weekdays from Monday 1 to Sunday 7, and the remainder by 7 turns Sunday
        // into 0 as used here. The day is also rebuilt from its parts, so both directions are
        // checked. FAIL leaves the test at the first wrong day instead of reporting millions.
        if (date.year != expected.year() || date.month != expected.month() || date.day != expected.day()
            || dateTimeFromYearMonthDay(date.year, date.month, date.day) != day * PLMinutesPerDay
            || weekdayOfDateTime(t) != expected.dayOfWeek() % 7 || dayOfYear(t) != expected.dayOfYear()) {
            FAIL() << "day " << day << " gives " << date << ", expected "
                   << expected.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(DateTimeSplit, MonthOutsideRangeCarriesIntoYear)
{
    EXPECT_EQ(dateTimeFromYearMonthDay(2024, 13, 1), at(2025, 1, 1));
    EXPECT_EQ(dateTimeFromYearMonthDay(2024, 0, 1), at(2023, 12, 1));
    // Month 1 is January 2024, so month -11 lies twelve months earlier, in January 2023.
    EXPECT_EQ(dateTimeFromYearMonthDay(2024, -11, 1), at(2023, 1, 1));
}

// weekdayOfDateTime counts from Sunday as 0, mondayBasedWeekday from Monday as 0. Day 0 is a
// Saturday, hence 6 and 5.
TEST(DateTimeSplit, WeekdaysAndLengths)
{
    EXPECT_EQ(weekdayOfDateTime(0), 6);
    EXPECT_EQ(mondayBasedWeekday(0), 5);
    EXPECT_EQ(weekdayOfDateTime(at(2025, 6, 1)), 0);
    EXPECT_EQ(mondayBasedWeekday(at(2025, 6, 1)), 6);
    EXPECT_EQ(mondayBasedWeekday(at(2025, 6, 2, 23, 59)), 0);
    EXPECT_EQ(weekdayOfDateTime(-1), 5); // Friday 1999-12-31

    struct Case
    {
        PLDateTime t;
        int64_t daysInMonth, daysInQuarter, daysInYear, quarter, dayOfYear;
    };
    // The leap rule shows in the century rows: 1900 is divisible by 100 but not by 400 and has 365
    // days, while 2000 has 366. Day numbers start at 1: 31 May 2024 is 31 + 29 + 31 + 30 + 31 =
    // 152.
    const Case cases[] = {
        { at(2024, 2, 10), 29, 91, 366, 1, 41 },
        { at(2025, 2, 10), 28, 90, 365, 1, 41 },
        { at(1900, 2, 1), 28, 90, 365, 1, 32 },
        { at(2000, 2, 1), 29, 91, 366, 1, 32 },
        { at(2024, 5, 31), 31, 91, 366, 2, 152 },
        { at(2025, 8, 1), 31, 92, 365, 3, 213 },
        { at(2024, 12, 31), 31, 92, 366, 4, 366 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(split(c.t));
        EXPECT_EQ(daysInMonthOfDateTime(c.t), c.daysInMonth);
        EXPECT_EQ(daysInQuarterOfDateTime(c.t), c.daysInQuarter);
        EXPECT_EQ(daysInYearOfDateTime(c.t), c.daysInYear);
        EXPECT_EQ(quarterOfDateTime(c.t), c.quarter);
        EXPECT_EQ(dayOfYear(c.t), c.dayOfYear);
    }
    EXPECT_EQ(shortYearNumber(2025), 25);
    // The result is not the last two digits: 2100 gives 100, the distance from 2000, so it can be
    // longer than two digits.
    EXPECT_EQ(shortYearNumber(2100), 100);
}

// An end is the last day of the period at the same time of day, not its last minute. Code that
// needs midnight has to apply startOfDay as well.
TEST(DateTimeAlign, PeriodsKeepTheTimeOfDay)
{
    const PLDateTime t = at(2024, 2, 14, 9, 30);
    EXPECT_EQ(startOfMonth(t), at(2024, 2, 1, 9, 30));
    EXPECT_EQ(endOfMonth(t), at(2024, 2, 29, 9, 30));
    EXPECT_EQ(startOfYear(t), at(2024, 1, 1, 9, 30));
    EXPECT_EQ(endOfYear(t), at(2024, 12, 31, 9, 30));
    EXPECT_EQ(startOfQuarterOfDateTime(at(2025, 8, 20, 1)), at(2025, 7, 1, 1));
    EXPECT_EQ(endOfQuarterOfDateTime(at(2025, 8, 20, 1)), at(2025, 9, 30, 1));
    // The quarter number picks a quarter of the date's own calendar year; the month of the date
    // plays no part.
    EXPECT_EQ(startOfQuarter(t, 4), at(2024, 10, 1, 9, 30));
    EXPECT_EQ(endOfQuarter(t, 1), at(2024, 3, 31, 9, 30));
    // A quarter outside 1 to 4 answers the date's own month.
    EXPECT_EQ(startOfQuarter(t, 0), at(2024, 2, 1, 9, 30));
    EXPECT_EQ(endOfQuarter(t, 5), at(2024, 2, 29, 9, 30));
    // Negative values keep their time of day too.
    EXPECT_EQ(startOfMonth(at(1999, 6, 15, 10)), at(1999, 6, 1, 10));
}

TEST(DateTimeAlign, WeeksStartOnTheFirstWeekday)
{
    const PLDateTime wednesday = at(2025, 1, 15, 8);
    // The step back is the distance from the first weekday, modulo 7. Wednesday is 3, so a week
    // from Sunday (0) began 3 days earlier on the 12th, and one from Saturday (6) began 4 days
    // earlier on the 11th.
    EXPECT_EQ(startOfWeek(wednesday, 0), at(2025, 1, 12, 8));
    EXPECT_EQ(startOfWeek(wednesday, 1), at(2025, 1, 13, 8));
    EXPECT_EQ(startOfWeek(wednesday, 3), wednesday);
    EXPECT_EQ(startOfWeek(wednesday, 6), at(2025, 1, 11, 8));
    // The last day is six days after the start: 13 + 6 = 19 January.
    EXPECT_EQ(endOfWeek(wednesday, 1), at(2025, 1, 19, 8));
    EXPECT_EQ(startOfMondayWeek(at(2025, 1, 19)), at(2025, 1, 13));
    // Friday 1999-12-31 23:59 goes back four days to Monday the 27th and keeps its 23:59, so a
    // negative count aligns like a positive one.
    EXPECT_EQ(startOfMondayWeek(-1), at(1999, 12, 27, 23, 59));
}

TEST(DateTimeAlign, NthWeekdayOfMonth)
{
    struct Case
    {
        int64_t year, month, weekday, n, day;
    };
    // Weekdays count from Sunday as 0. The Fridays of May 2025 are 2, 9, 16, 23 and 30, so n = 5
    // gives 30 and n = 6 simply adds another week, 37. A negative n counts back from the last one:
    // -1 gives 30 and -2 gives 23. Zero names no weekday and answers day 1.
    const Case cases[] = {
        { 2025, 5, 5, 1, 2 }, // first Friday of May 2025
        { 2025, 5, 5, -1, 30 }, { 2025, 5, 5, 5, 30 }, { 2025, 5, 5, 6, 37 }, // not clamped: the caller checks
        { 2025, 5, 5, 0, 1 }, { 2025, 5, 5, -2, 23 }, { 2025, 11, 4, 4, 27 }, // US Thanksgiving 2025
        { 2024, 2, 4, -1, 29 }, { 2025, 2, 6, 5, 29 }, // February 2025 has only four Saturdays
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayOfNthWeekdayInMonth(c.year, c.month, c.weekday, c.n), c.day)
            << c.year << '-' << c.month << " weekday " << c.weekday << " n " << c.n;
}

TEST(DateTimeWeeks, WeekOfMonth)
{
    // 1 June 2025 is a Sunday: a Monday week of its own.
    EXPECT_EQ(weekOfMonth(at(2025, 6, 1)), 1);
    EXPECT_EQ(weekOfMonth(at(2025, 6, 2)), 2);
    EXPECT_EQ(weekOfMonthForFirstWeekday(at(2025, 6, 2), 1), 2);
    // A month's first week may be partial. With Sunday first, 1 to 7 June 2025 form week 1, so the
    // 2nd is still in it; with Monday first, the 2nd already opens week 2.
    EXPECT_EQ(weekOfMonthForFirstWeekday(at(2025, 6, 2), 0), 1);
    EXPECT_EQ(weekOfMonthForFirstWeekday(at(2025, 6, 7), 0), 1);
    EXPECT_EQ(weekOfMonthForFirstWeekday(at(2025, 6, 7), 1), 2);
    EXPECT_EQ(weekOfMonthForFirstWeekday(at(2025, 6, 8), 0), 2);
    // The count includes partial weeks at both ends: the 1st alone, four full weeks from the 2nd,
    // and Monday the 30th make six.
    EXPECT_EQ(weeksInMonthOfDateTime(at(2025, 6, 10)), 6);
    EXPECT_EQ(weeksInMonthOfDateTime(at(2021, 2, 10)), 4); // 1 February 2021 is a Monday
    EXPECT_EQ(weeksInMonthOfDateTime(at(2025, 2, 10)), 5);
}

TEST(DateTimeWeeks, IsoWeeksAgreeWithTheIsoCalendar)
{
    for (PLDateTime t = at(1990, 1, 1, 12); t < at(2040, 1, 1); t += PLMinutesPerDay) {
        // startOfDay has to come before the division. Noon on 1999-12-31 is -720, and -720 / 1440
        // truncates to day 0, which is the next day; its day start, -1440, divides exactly to -1.
        const QDate date = qdateOfDay(startOfDay(t) / PLMinutesPerDay);
        if (weekOfYearForFirstWeekday(t, 1, PLFirstWeekRule::FourDays) != date.weekNumber()) {
            FAIL() << date.toString(Qt::ISODate).toStdString() << " gives "
                   << weekOfYearForFirstWeekday(t, 1, PLFirstWeekRule::FourDays) << ", ISO week " << date.weekNumber();
        }
    }
}

TEST(DateTimeWeeks, RulesAndFirstWeekdays)
{
    struct Case
    {
        PLDateTime t;
        uint32_t firstWeekday;
        PLFirstWeekRule rule;
        int64_t week;
    };
    constexpr PLFirstWeekRule Iso = PLFirstWeekRule::FourDays;
    constexpr PLFirstWeekRule January1 = PLFirstWeekRule::ContainsJanuaryFirst;
    constexpr PLFirstWeekRule Full = PLFirstWeekRule::Full;
    // Dates near New Year can belong to a week of the neighbouring year. Sunday 3 January 2021
    // closes a Monday week with only three days in 2021, so the four-day rule leaves it in week 53
    // of 2020. Monday 29 December 2025 opens a week with four days in 2026, so it is already week
    // 1.
    const Case cases[] = {
        // ISO weeks.
        { at(2021, 1, 3), 1, Iso, 53 },
        { at(2020, 12, 31), 1, Iso, 53 },
        { at(2025, 12, 29), 1, Iso, 1 },
        { at(2027, 1, 1, 23, 59), 1, Iso, 53 },
        // A number outside the rules acts like the four-day rule.
        { at(2021, 1, 3), 1, static_cast<PLFirstWeekRule>(9), 53 },
        // US weeks: Sunday first, the week holding 1 January is week 1.
        { at(2025, 1, 1), 0, January1, 1 },
        { at(2024, 12, 29), 0, January1, 1 },
        { at(2024, 12, 28), 0, January1, 52 },
        { at(2024, 12, 31), 0, January1, 1 },
        // First full week, Sunday first: 2025's week 1 begins on Sunday 5 January.
        { at(2025, 1, 4), 0, Full, 52 },
        { at(2025, 1, 5), 0, Full, 1 },
        { at(2025, 1, 12), 0, Full, 2 },
        // Saturday first, week holding 1 January.
        { at(2024, 12, 28), 6, January1, 1 },
        { at(2024, 12, 27), 6, January1, 52 },
        // Monday first, first full week: 2024 begins on a Monday.
        { at(2024, 1, 1), 1, Full, 1 },
        { at(2023, 1, 1), 1, Full, 52 },
        // Before 2000.
        { at(1998, 12, 31), 1, Iso, 53 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekOfYearForFirstWeekday(c.t, c.firstWeekday, c.rule), c.week)
            << split(c.t) << " first weekday " << c.firstWeekday << " rule " << storedValue(c.rule);
    }
}

TEST(DateTimeFiscal, YearsMonthsQuartersAndDays)
{
    // A fiscal year is numbered by the calendar year after the one it starts in: April 2025 to
    // March 2026 is 2026.
    EXPECT_EQ(fiscalYearOfDateTime(at(2025, 5, 10), 4), 2026);
    EXPECT_EQ(fiscalYearOfDateTime(at(2025, 3, 31), 4), 2025);
    // With start month 1 every date lies in the fiscal year numbered calendar year + 1.
    EXPECT_EQ(fiscalYearOfDateTime(at(2025, 5, 10), 1), 2026);
    EXPECT_EQ(fiscalYearOfDateTime(at(2025, 1, 1), 1), 2026);

    // Fiscal months count from the start month as 1: March is eleven months after April, so it is
    // month 12.
    EXPECT_EQ(fiscalMonthOfDateTime(at(2025, 3, 15), 4), 12);
    EXPECT_EQ(fiscalMonthOfDateTime(at(2025, 4, 15), 4), 1);
    EXPECT_EQ(fiscalMonthOfDateTime(at(2025, 3, 15), 1), 3);
    EXPECT_EQ(fiscalQuarterOfDateTime(at(2025, 3, 15), 4), 4);
    EXPECT_EQ(fiscalQuarterOfDateTime(at(2025, 10, 1), 10), 1);
    EXPECT_EQ(fiscalQuarterOfDateTime(at(2025, 9, 30), 10), 4);

    // Unlike startOfYear, this drops the time of day: 10:00 on 15 March 2025 leads to midnight on
    // 1 April 2024.
    EXPECT_EQ(startOfFiscalYear(at(2025, 3, 15, 10), 4), at(2024, 4, 1));
    EXPECT_EQ(startOfFiscalYear(at(2025, 4, 1, 10), 4), at(2025, 4, 1));
    EXPECT_EQ(startOfFiscalYear(at(2025, 3, 15, 10), 1), at(2025, 1, 1));
    EXPECT_EQ(fiscalDayOfYear(at(2025, 4, 1, 10), 4), 1);
    // The fiscal year from April 2023 to March 2024 contains 29 February 2024, so its last day is
    // number 366. The next one has 365 days although it starts in a leap year.
    EXPECT_EQ(fiscalDayOfYear(at(2024, 3, 31), 4), 366);
    EXPECT_EQ(fiscalDayOfYear(at(2025, 3, 31), 4), 365);
    EXPECT_EQ(fiscalDayOfYear(at(1999, 12, 31, 23, 59), 1), 365);

    // The arguments after the date are the quarter, then the start month. The fiscal year holding
    // May 2025 began in October 2024, so its quarter 4 starts in July 2025 and quarter 2 in
    // January 2025. The time of day is kept here.
    EXPECT_EQ(startOfFiscalQuarter(at(2025, 5, 10, 7), 4, 10), at(2025, 7, 1, 7));
    EXPECT_EQ(startOfFiscalQuarter(at(2025, 5, 10), 2, 10), at(2025, 1, 1));
    EXPECT_EQ(startOfFiscalQuarter(at(2025, 5, 10), 1, 1), at(2025, 1, 1));
}

TEST(DateTimeFiscal, FiscalWeeks)
{
    // With start month 1 the fiscal week is the calendar week.
    for (PLDateTime t = at(2019, 12, 1); t < at(2021, 2, 1); t += PLMinutesPerDay) {
        // The days cover two turns of the year and all of 2020, a leap year with 53 ISO weeks,
        // where the rules differ most.
        for (PLFirstWeekRule rule :
            { PLFirstWeekRule::ContainsJanuaryFirst, PLFirstWeekRule::FourDays, PLFirstWeekRule::Full })
            ASSERT_EQ(fiscalWeekOfYear(t, 1, rule, 1), weekOfYearForFirstWeekday(t, 1, rule)) << split(t);
    }
    // Fiscal year from 1 April 2025 (a Tuesday), Monday weeks with four days: week 1 begins Monday 31 March.
    EXPECT_EQ(fiscalWeekOfYear(at(2025, 3, 31), 1, PLFirstWeekRule::FourDays, 4), 1);
    EXPECT_EQ(fiscalWeekOfYear(at(2025, 4, 7), 1, PLFirstWeekRule::FourDays, 4), 2);
    // Sunday 30 March belongs to the last week of the fiscal year that began 1 April 2024 (a Monday).
    EXPECT_EQ(fiscalWeekOfYear(at(2025, 3, 30), 1, PLFirstWeekRule::FourDays, 4), 52);
    // The same days with full weeks: week 1 begins Monday 7 April, the days before count to the old year.
    EXPECT_EQ(fiscalWeekOfYear(at(2025, 4, 6), 1, PLFirstWeekRule::Full, 4), 53);
    EXPECT_EQ(fiscalWeekOfYear(at(2025, 4, 7), 1, PLFirstWeekRule::Full, 4), 1);
}

namespace {

// The period walk in its plain form: step from the earlier value by the length of the period holding it.
int64_t walkPeriods(PLDateTime a, PLDateTime b, int64_t (*lengthOf)(PLDateTime))
{
    // The loop below would count 1 even for no days at all, so less than a full day has to be
    // answered here.
    if (daysBetween(a, b) == 0)
        return 0;
    int64_t days = daysBetween(a, b);
    // daysBetween carries no sign, so the walk must start from the earlier value whichever way the
    // arguments come.
    PLDateTime c = std::min(a, b);
    for (int64_t count = 1;; ++count) {
        const int64_t length = lengthOf(c);
        // A remainder that exactly fills the period needs no further one: 1 January to 1 February
        // is 31 days and counts as one month.
        if (length >= days)
            return count;
        // The step is a number of days, not a calendar month. From 31 January 2025, 31 days lead
        // to 3 March, skipping February; the 28 days left until 31 March fit into March, so the
        // count is 2.
        c += length * PLMinutesPerDay;
        days -= length;
    }
}

} // namespace

TEST(DateTimeDifferences, DaysAndCoveringPeriods)
{
    // Only full days count: 2879 minutes are one day, not two.
    EXPECT_EQ(daysBetween(at(2025, 1, 1), at(2025, 1, 2, 23, 59)), 1);
    EXPECT_EQ(daysBetween(at(2025, 1, 2, 23, 59), at(2025, 1, 1)), 1);
    // The span is 2^64 - 1 minutes, which a signed 64-bit value cannot hold, although the number
    // of days fits. The difference must therefore be taken without signed arithmetic. The markers
    // count as plain numbers here.
    EXPECT_EQ(daysBetween(PLNoDate, INT64_MAX), int64_t(UINT64_MAX / 1440));

    struct Case
    {
        PLDateTime a, b;
        int64_t months, quarters, years;
    };
    // The expected values count the periods needed to cover the days, so a started period counts
    // in full. 1 January to 2 February 2025 is 32 days: January covers 31 and the last one needs a
    // second month, while one quarter of 90 days covers them all. Swapping the dates changes
    // nothing.
    const Case cases[] = {
        { at(2025, 1, 1), at(2025, 1, 1), 0, 0, 0 },
        { at(2025, 1, 1), at(2025, 1, 1, 23, 59), 0, 0, 0 },
        { at(2025, 1, 1), at(2025, 1, 2), 1, 1, 1 },
        { at(2025, 1, 1), at(2025, 2, 1), 1, 1, 1 },
        { at(2025, 1, 1), at(2025, 2, 2), 2, 1, 1 },
        { at(2025, 2, 2), at(2025, 1, 1), 2, 1, 1 },
        { at(2025, 1, 1), at(2025, 4, 1), 3, 1, 1 },
        { at(2025, 1, 1), at(2025, 4, 2), 4, 2, 1 },
        { at(2024, 1, 1), at(2025, 1, 1), 12, 4, 1 },
        { at(2024, 1, 1), at(2025, 1, 2), 13, 5, 2 },
        // A walk from the end of a long month drifts into the month after next.
        { at(2025, 1, 31), at(2025, 3, 31), 2, 1, 1 },
        { at(2024, 12, 31), at(2025, 1, 1), 1, 1, 1 },
        { at(1999, 11, 15), at(2000, 2, 15), 3, 1, 1 },
        { at(1999, 11, 15), at(2000, 2, 16), 4, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << split(c.a) << " to " << split(c.b));
        EXPECT_EQ(monthsBetween(c.a, c.b), c.months);
        EXPECT_EQ(quartersBetween(c.a, c.b), c.quarters);
        EXPECT_EQ(yearsBetween(c.a, c.b), c.years);
    }
}

TEST(DateTimeDifferences, CountsMatchThePlainWalk)
{
    // The spans lie on and beside the lengths of months, quarters and years, where a count changes
    // by one.
    const int64_t spans[] = { 1, 27, 28, 29, 30, 31, 59, 60, 89, 90, 91, 92, 181, 364, 365, 366, 367, 731, 1500 };
    for (PLDateTime a = at(2023, 10, 25, 6); a < at(2025, 3, 5); a += PLMinutesPerDay) {
        for (const int64_t span : spans) {
            // The extra five minutes are less than a day, so they must not change any count.
            const PLDateTime b = a + span * PLMinutesPerDay + 5;
            ASSERT_EQ(monthsBetween(a, b), walkPeriods(a, b, daysInMonthOfDateTime)) << split(a) << " +" << span;
            ASSERT_EQ(quartersBetween(a, b), walkPeriods(a, b, daysInQuarterOfDateTime)) << split(a) << " +" << span;
            ASSERT_EQ(yearsBetween(a, b), walkPeriods(a, b, daysInYearOfDateTime)) << split(a) << " +" << span;
        }
    }
}

TEST(DateTimeDifferences, FarFutureValuesAnswerAtOnce)
{
    // A walk month by month to the far-future marker would never end.
    const int64_t years = yearOfDateTime(INT64_MAX) - 2000;
    // The drift of the walk allows a difference of one year, which is 12 months or 4 quarters.
    // Even the months, about 2.1e14, stay below 2^53, so the conversion to double loses nothing.
    EXPECT_NEAR(double(yearsBetween(0, INT64_MAX)), double(years), 1.0);
    EXPECT_NEAR(double(monthsBetween(INT64_MAX, 0)), double(12 * years), 12.0);
    EXPECT_NEAR(double(quartersBetween(0, INT64_MAX)), double(4 * years), 4.0);
}

TEST(DateTimeStepping, AddCalendarUnits)
{
    struct Case
    {
        int32_t unit;
        int64_t n;
        PLDateTime t, expected;
    };
    // A day the target month lacks becomes that month's last day: 31 January 2025 plus one month
    // is 28 February. The lost day is not restored by a later step back. Years follow the same
    // rule, so 29 February 2024 plus 3 years is 28 February 2027, but plus 4 stays on the 29th.
    // Units 3 and -1 name no step and leave the date unchanged.
    const Case cases[] = {
        { PLCalendarStepDays, 1, at(2024, 12, 31, 10), at(2025, 1, 1, 10) },
        { PLCalendarStepDays, -366, at(2025, 1, 1), at(2024, 1, 1) },
        { PLCalendarStepMonths, 1, at(2025, 1, 31, 10), at(2025, 2, 28, 10) },
        { PLCalendarStepMonths, 1, at(2024, 1, 31), at(2024, 2, 29) },
        { PLCalendarStepMonths, -1, at(2025, 3, 31), at(2025, 2, 28) },
        { PLCalendarStepMonths, -11, at(2025, 1, 15), at(2024, 2, 15) },
        { PLCalendarStepMonths, -14, at(2025, 5, 10), at(2024, 3, 10) },
        { PLCalendarStepMonths, 12, at(2025, 12, 31), at(2026, 12, 31) },
        { PLCalendarStepMonths, 1, at(2025, 12, 15), at(2026, 1, 15) },
        { PLCalendarStepMonths, 1, at(1999, 6, 15, 10), at(1999, 7, 15, 10) },
        { PLCalendarStepMonths, 0, at(2025, 1, 31, 3), at(2025, 1, 31, 3) },
        { PLCalendarStepYears, 3, at(2024, 2, 29, 6), at(2027, 2, 28, 6) },
        { PLCalendarStepYears, 4, at(2024, 2, 29, 6), at(2028, 2, 29, 6) },
        { PLCalendarStepYears, -1, at(2000, 1, 1, 0, 1), at(1999, 1, 1, 0, 1) },
        { 3, 5, at(2025, 1, 1, 9), at(2025, 1, 1, 9) },
        { -1, 5, at(2025, 1, 1, 9), at(2025, 1, 1, 9) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addCalendarUnits(c.unit, c.n, c.t), c.expected)
            << "unit " << c.unit << " n " << c.n << " from " << split(c.t) << " gives "
            << split(addCalendarUnits(c.unit, c.n, c.t));
    }
}

TEST(DateTimeChecked, AddSubtractAndDifferenceStopAtTheMarkers)
{
    constexpr PLDateTime far = PLDistantFutureDateTime;
    constexpr int64_t big = int64_t(1) << 62;
    const PLDateTime day = at(2025, 3, 3, 8);
    struct Case
    {
        const char* what;
        PLDateTime t;
        int64_t minutes;
        PLDateTime added, subtracted;
    };
    // Results past either end stop at the marker there, and a marker never moves again, so adding
    // and then subtracting need not lead back. In the last row the minutes cannot be negated
    // within 64 bits; subtraction must still reach the top, so it cannot be written as adding the
    // negated count.
    const Case cases[] = {
        { "an ordinary date", day, 90, at(2025, 3, 3, 9, 30), at(2025, 3, 3, 6, 30) },
        { "negative minutes", day, -1440, at(2025, 3, 2, 8), at(2025, 3, 4, 8) },
        { "no date stays", PLNoDate, 60, PLNoDate, PLNoDate },
        { "the far-future marker stays", far, -60, far, far },
        { "past the top", far - 10, 11, far, far - 21 },
        { "exactly onto the top", far - 10, 10, far, far - 20 },
        { "below the bottom", PLNoDate + 10, -11, PLNoDate, PLNoDate + 21 },
        { "a damaged count of minutes", big, std::numeric_limits<int64_t>::max(), far,
            big - std::numeric_limits<int64_t>::max() },
        { "the smallest step", 0, std::numeric_limits<int64_t>::min(), PLNoDate, far },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addMinutesToDate(c.t, c.minutes), c.added) << c.what;
        EXPECT_EQ(subtractMinutesFromDate(c.t, c.minutes), c.subtracted) << c.what;
    }

    struct Difference
    {
        PLDateTime from, to;
        int64_t minutes;
    };
    // The result is signed, to minus from, and a marker on either side gives 0. The last two rows
    // differ by 5 * 2^61 minutes, more than 2^63, so they stop at the top or the bottom.
    const Difference differences[] = {
        { at(2025, 3, 3), at(2025, 3, 4, 1), 1500 },
        { at(2025, 3, 4, 1), at(2025, 3, 3), -1500 },
        { PLNoDate, day, 0 },
        { day, far, 0 },
        { -big, 3 * (big / 2), far },
        { 3 * (big / 2), -big, PLNoDate },
    };
    for (const Difference& d : differences)
        EXPECT_EQ(minutesBetweenDates(d.from, d.to), d.minutes) << d.from << " to " << d.to;

    EXPECT_TRUE(isNoDate(PLNoDate));
    EXPECT_TRUE(isNoDate(far));
    // Just the two end values are markers; their direct neighbours count as dates.
    EXPECT_FALSE(isNoDate(far - 1));
    EXPECT_FALSE(isNoDate(PLNoDate + 1));
    EXPECT_FALSE(isNoDate(0));
}

TEST(DateTimeChecked, DatesAndDurationsFromFilesStayInTheYearsAFileMayHold)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    // Years 1 to 5000 pass unchanged, and so do both markers. Every other value in the table reads
    // as no date instead of being moved to the nearest limit.
    const std::pair<int64_t, PLDateTime> dates[] = {
        { at(2025, 3, 3, 8), at(2025, 3, 3, 8) },
        { 0, 0 },
        { at(1, 1, 1), at(1, 1, 1) },
        { at(1, 1, 1) - 1, PLNoDate },
        { at(5000, 12, 31, 23, 59), at(5000, 12, 31, 23, 59) },
        { at(5001, 1, 1), PLNoDate },
        { PLNoDate, PLNoDate },
        { PLNoDate + 1, PLNoDate },
        { PLDistantFutureDateTime, PLDistantFutureDateTime },
        { max - 807, PLNoDate },
    };
    for (const auto& [stored, read] : dates)
        EXPECT_EQ(checkedFileDate(stored), read) << stored;

    // Durations are clamped where dates are rejected: a negative one becomes 0 and one that is too
    // long becomes PLMaxFileDuration.
    const std::pair<int64_t, PLDuration> durations[] = {
        { 480, 480 },
        { -1, 0 },
        { std::numeric_limits<int64_t>::min(), 0 },
        { max, PLMaxFileDuration },
        { PLMaxFileDuration, PLMaxFileDuration },
    };
    for (const auto& [stored, read] : durations)
        EXPECT_EQ(checkedFileDuration(stored), read) << stored;

    // Any date and duration that pass add up without leaving 64 bits, and every date of a file keeps a
    // day start.
    EXPECT_LT(PLMaxFileDuration, max / 1000);
    // PLNoDate + 1 lies 353 minutes into its day, so that day begins below the 64-bit range.
    // Reading it through checkedFileDate first turns it into the marker, which startOfDay returns
    // unchanged.
    EXPECT_EQ(startOfDay(checkedFileDate(PLNoDate + 1)), PLNoDate);
}

TEST(DateTimeConversions, SystemDates)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(dateTimeFromNSDate(reference), PLReferenceDateOffsetMinutes);
    // Seconds round down to the minute, also backwards: 30 seconds before the reference is the
    // previous minute, while 59 seconds after it is still the same one.
    EXPECT_EQ(dateTimeFromNSDate(reference.addSecs(-30)), PLReferenceDateOffsetMinutes - 1);
    EXPECT_EQ(dateTimeFromNSDate(reference.addSecs(59)), PLReferenceDateOffsetMinutes);
    EXPECT_EQ(dateTimeFromNSDate(QDateTime()), PLNoDate);
    EXPECT_EQ(dateTimeFromNSDate(QVariant()), PLNoDate);
    EXPECT_EQ(dateTimeFromNSDate(PLNull::variant()), PLNoDate);
    EXPECT_EQ(dateTimeFromNSDate(QVariant(reference)), PLReferenceDateOffsetMinutes);
    EXPECT_EQ(dateTimeFromNSDate(QVariant(QStringLiteral("soon"))), PLNoDate);
    // Another offset names the same instant.
    EXPECT_EQ(dateTimeFromNSDate(QDateTime(QDate(2001, 1, 1), QTime(2, 0), Qt::OffsetFromUTC, 7200)),
        PLReferenceDateOffsetMinutes);

    EXPECT_EQ(nsDateFromDateTime(0), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    // 2000-01-01 lies 366 days before the reference, hence the negative sign.
    EXPECT_EQ(nsDateFromDateTime(0).toSecsSinceEpoch() - reference.toSecsSinceEpoch(), -PLReferenceDateOffsetSeconds);
    EXPECT_EQ(nsDateFromDateTime(527040), reference);
    EXPECT_EQ(nsDateFromDateTime(-1), QDateTime(QDate(1999, 12, 31), QTime(23, 59), Qt::UTC));
    EXPECT_EQ(nsDateFromDateTime(0).timeSpec(), Qt::UTC);
    EXPECT_FALSE(nsDateFromDateTime(PLNoDate).isValid());
    EXPECT_FALSE(nsDateFromDateTime(INT64_MAX).isValid());
    // Not only the markers fail: their neighbours are also too far away for a QDateTime in
    // milliseconds, and must give an invalid date rather than a wrapped one.
    EXPECT_FALSE(nsDateFromDateTime(INT64_MAX - 1).isValid());
    EXPECT_FALSE(nsDateFromDateTime(PLNoDate + 1).isValid());

    // The way back is exact because these values are whole minutes; a system date with seconds
    // would lose them.
    for (const PLDateTime t : { at(1, 1, 1), at(1999, 12, 31, 23, 59), at(2025, 6, 30, 17, 1), at(9999, 12, 31) })
        EXPECT_EQ(dateTimeFromNSDate(nsDateFromDateTime(t)), t);
}

TEST(DateTimeConversions, NumbersAndNow)
{
    // The marker is stored as its own number, not as null, so it survives a round trip. In the
    // other direction, null and text that is no number also read as no date.
    EXPECT_EQ(numberFromDateTime(PLNoDate).toLongLong(), INT64_MIN);
    EXPECT_EQ(numberFromDateTime(123456).toLongLong(), 123456);
    EXPECT_EQ(dateTimeFromNumber(numberFromDateTime(-5)), -5);
    EXPECT_EQ(dateTimeFromNumber(numberFromDateTime(INT64_MAX)), INT64_MAX);
    EXPECT_EQ(dateTimeFromNumber(QVariant()), PLNoDate);
    EXPECT_EQ(dateTimeFromNumber(PLNull::variant()), PLNoDate);
    EXPECT_EQ(dateTimeFromNumber(QVariant(QStringLiteral("x"))), PLNoDate);
    EXPECT_EQ(dateTimeFromNumber(QVariant(42)), 42);

    // This clock reading has to come first, so that the later one cannot be smaller. The allowance
    // of one covers a minute that turns between the two calls.
    const PLDateTime before = dateTimeFromNSDate(PLClock::wallClockNow());
    const PLDateTime now = currentDateTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 1);
    EXPECT_EQ(todayDateTime() % PLMinutesPerDay, 0);
    EXPECT_LE(now - todayDateTime(), PLMinutesPerDay);
}

// The functions are meant for constant tables too.
static_assert(dateTimeFromYearMonthDay(2001, 1, 1) == PLReferenceDateOffsetMinutes);
// The compiler evaluates these, and a constant expression may not overflow a signed integer, so
// such an overflow here would stop the build.
static_assert(weekOfYearForFirstWeekday(dateTimeFromYearMonthDay(2021, 1, 3), 1, PLFirstWeekRule::FourDays) == 53);
static_assert(addCalendarUnits(PLCalendarStepMonths, 1, dateTimeFromYearMonthDay(2025, 1, 31))
    == dateTimeFromYearMonthDay(2025, 2, 28));
