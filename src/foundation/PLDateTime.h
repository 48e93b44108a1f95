#pragma once

#include "foundation/PLStoredEnum.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <limits>

/// A wall-clock reading in whole minutes since 2000-01-01 00:00 (proleptic Gregorian, no time zone).
using PLDateTime = int64_t;
/// A span of minutes.
using PLDuration = int64_t;

/// The missing date.
inline constexpr PLDateTime PLNoDate = std::numeric_limits<int64_t>::min();
/// Far-future marker: treated as no date only where a date is shown or converted to a system date.
inline constexpr PLDateTime PLDistantFutureDateTime = std::numeric_limits<int64_t>::max();

inline constexpr int64_t PLMinutesPerDay = 1440;
inline constexpr int64_t PLMinutesPerWeek = 10080;
/// Most days a per-day array may span (about 270 years). Spans come from file dates: a longer one is
/// damaged and must not size an allocation.
inline constexpr int64_t PLMaxUsageDays = 100000;
/// Minutes and seconds from 2000-01-01 00:00 to the system reference date 2001-01-01 00:00 UTC.
inline constexpr int64_t PLReferenceDateOffsetMinutes = 527040;
inline constexpr int64_t PLReferenceDateOffsetSeconds = 31622400;

/// Steps of addCalendarUnits.
enum PLCalendarStepUnit : int32_t { PLCalendarStepDays = 0, PLCalendarStepMonths = 1, PLCalendarStepYears = 2 };

/// First-week rules: the week holding 1 January, the first week with four days, the first full week.
enum class PLFirstWeekRule : int32_t { ContainsJanuaryFirst = 0, FourDays = 1, Full = 2 };

template <> struct PLStoredRange<PLFirstWeekRule>
{
    static constexpr int32_t min = 0, max = 2;
};

namespace PLDateTimeDetail {

// Floor division and non-negative remainder: days of negative values are their floor days.
constexpr int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr int64_t floorMod(int64_t a, int64_t b)
{
    const int64_t r = a % b;
    return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

constexpr bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline constexpr int16_t cumulativeDays[2][13] = {
    { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365 },
    { 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366 },
};

constexpr int64_t daysInMonth(int64_t year, int64_t month)
{
    const int leap = isLeapYear(year) ? 1 : 0;
    return cumulativeDays[leap][month] - cumulativeDays[leap][month - 1];
}

/// Days since 2000-01-01 of a civil date; the month may lie outside 1 to 12 and carries into the year.
constexpr int64_t dayNumber(int64_t year, int64_t month, int64_t day)
{
    year += floorDiv(month - 1, 12);
    month = floorMod(month - 1, 12) + 1;
    // Counted in eras of 400 years from 0000-03-01, so every division is exact for any year.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = month > 2 ? month - 3 : month + 9;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 730425;
}

struct CivilDate
{
    int64_t year;
    int64_t month;
    int64_t day;
};

constexpr CivilDate civilFromDayNumber(int64_t days)
{
    const int64_t z = days + 730425;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return { yoe + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

constexpr int64_t dayOf(PLDateTime t)
{
    return floorDiv(t, PLMinutesPerDay);
}

/// Plain weekday (0 = Sunday) of a day number; 2000-01-01 was a Saturday.
constexpr int64_t weekdayOfDay(int64_t day)
{
    return floorMod(day + 6, 7);
}

constexpr int64_t minDaysOfFirstWeek(PLFirstWeekRule rule)
{
    return rule == PLFirstWeekRule::ContainsJanuaryFirst ? 1 : rule == PLFirstWeekRule::Full ? 7 : 4;
}

/// Day number on which week 1 begins for a year whose first day is yearStart.
constexpr int64_t firstWeekStart(int64_t yearStart, uint32_t firstWeekday, PLFirstWeekRule rule)
{
    const int64_t off = floorMod(weekdayOfDay(yearStart) - int64_t(firstWeekday), 7);
    return 7 - off >= minDaysOfFirstWeek(rule) ? yearStart - off : yearStart - off + 7;
}

constexpr int64_t weekNumber(int64_t day, int64_t yearStart, int64_t previousYearStart, int64_t nextYearStart,
    uint32_t firstWeekday, PLFirstWeekRule rule)
{
    int64_t week1 = firstWeekStart(yearStart, firstWeekday, rule);
    if (day < week1)
        week1 = firstWeekStart(previousYearStart, firstWeekday, rule);
    else if (day >= firstWeekStart(nextYearStart, firstWeekday, rule))
        return 1;
    return 1 + (day - week1) / 7;
}

} // namespace PLDateTimeDetail

// Splitting and composing

/// Writes year, month and day of t; PLNoDate writes 0, 0, 0. Any out pointer may be null.
constexpr void yearMonthDayFromDateTime(PLDateTime t, int64_t* year, int64_t* month, int64_t* day)
{
    PLDateTimeDetail::CivilDate date { 0, 0, 0 };
    if (t != PLNoDate)
        date = PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
    if (year)
        *year = date.year;
    if (month)
        *month = date.month;
    if (day)
        *day = date.day;
}

constexpr int64_t yearOfDateTime(PLDateTime t)
{
    int64_t year = 0;
    yearMonthDayFromDateTime(t, &year, nullptr, nullptr);
    return year;
}

constexpr int64_t monthOfDateTime(PLDateTime t)
{
    int64_t month = 0;
    yearMonthDayFromDateTime(t, nullptr, &month, nullptr);
    return month;
}

constexpr int64_t dayOfDateTime(PLDateTime t)
{
    int64_t day = 0;
    yearMonthDayFromDateTime(t, nullptr, nullptr, &day);
    return day;
}

/// 00:00 of the given day. A month outside 1 to 12 carries into the year.
constexpr PLDateTime dateTimeFromYearMonthDay(int64_t year, int64_t month, int64_t day)
{
    return PLDateTimeDetail::dayNumber(year, month, day) * PLMinutesPerDay;
}

/// t floored to 00:00 of its day; PLNoDate stays PLNoDate.
constexpr PLDateTime startOfDay(PLDateTime t)
{
    return t == PLNoDate ? PLNoDate : t - PLDateTimeDetail::floorMod(t, PLMinutesPerDay);
}

/// 0 to 1439, also for negative values.
constexpr int64_t minuteOfDay(PLDateTime t)
{
    return PLDateTimeDetail::floorMod(t, PLMinutesPerDay);
}

constexpr int64_t hourOfDay(PLDateTime t)
{
    return minuteOfDay(t) / 60;
}

/// 1 to 366.
constexpr int64_t dayOfYear(PLDateTime t)
{
    const auto date = PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
    return PLDateTimeDetail::cumulativeDays[PLDateTimeDetail::isLeapYear(date.year) ? 1 : 0][date.month - 1] + date.day;
}

/// Plain weekday: 0 = Sunday ... 6 = Saturday.
constexpr int64_t weekdayOfDateTime(PLDateTime t)
{
    return PLDateTimeDetail::weekdayOfDay(PLDateTimeDetail::dayOf(t));
}

/// 0 = Monday ... 6 = Sunday: the index of a working-time calendar's weekday patterns.
constexpr int64_t mondayBasedWeekday(PLDateTime t)
{
    return PLDateTimeDetail::floorMod(PLDateTimeDetail::dayOf(t) + 5, 7);
}

constexpr int64_t daysInMonthOfDateTime(PLDateTime t)
{
    const auto date = PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
    return PLDateTimeDetail::daysInMonth(date.year, date.month);
}

/// Calendar quarter 1 to 4.
constexpr int64_t quarterOfDateTime(PLDateTime t)
{
    return (monthOfDateTime(t) - 1) / 3 + 1;
}

/// 90 to 92: the days of the date's calendar quarter.
constexpr int64_t daysInQuarterOfDateTime(PLDateTime t)
{
    const auto date = PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
    const int64_t first = (date.month - 1) / 3 * 3;
    const int leap = PLDateTimeDetail::isLeapYear(date.year) ? 1 : 0;
    return PLDateTimeDetail::cumulativeDays[leap][first + 3] - PLDateTimeDetail::cumulativeDays[leap][first];
}

constexpr int64_t daysInYearOfDateTime(PLDateTime t)
{
    return PLDateTimeDetail::isLeapYear(yearOfDateTime(t)) ? 366 : 365;
}

/// year mod 1000, for short fiscal-year labels (2025 -> 25).
constexpr int64_t shortYearNumber(int64_t year)
{
    return year % 1000;
}

// Aligning: every result keeps the time of day of t unless said otherwise.

constexpr PLDateTime startOfMonth(PLDateTime t)
{
    return t - (dayOfDateTime(t) - 1) * PLMinutesPerDay;
}

constexpr PLDateTime endOfMonth(PLDateTime t)
{
    return t + (daysInMonthOfDateTime(t) - dayOfDateTime(t)) * PLMinutesPerDay;
}

constexpr PLDateTime startOfYear(PLDateTime t)
{
    return t - (dayOfYear(t) - 1) * PLMinutesPerDay;
}

constexpr PLDateTime endOfYear(PLDateTime t)
{
    return t + (daysInYearOfDateTime(t) - dayOfYear(t)) * PLMinutesPerDay;
}

/// First day of the first month of quarter q (1 to 4) of t's year; another q gives the first day of t's month.
constexpr PLDateTime startOfQuarter(PLDateTime t, int64_t q)
{
    const auto date = PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
    const int64_t month = (q >= 1 && q <= 4) ? 3 * q - 2 : date.month;
    return dateTimeFromYearMonthDay(date.year, month, 1) + minuteOfDay(t);
}

/// Last day of the last month of quarter q (1 to 4) of t's year; another q gives the last day of t's month.
constexpr PLDateTime endOfQuarter(PLDateTime t, int64_t q)
{
    const auto date = PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
    const int64_t month = (q >= 1 && q <= 4) ? 3 * q : date.month;
    return dateTimeFromYearMonthDay(date.year, month, PLDateTimeDetail::daysInMonth(date.year, month)) + minuteOfDay(t);
}

constexpr PLDateTime startOfQuarterOfDateTime(PLDateTime t)
{
    return startOfQuarter(t, quarterOfDateTime(t));
}

constexpr PLDateTime endOfQuarterOfDateTime(PLDateTime t)
{
    return endOfQuarter(t, quarterOfDateTime(t));
}

/// The latest day on or before t whose plain weekday is firstWeekday.
constexpr PLDateTime startOfWeek(PLDateTime t, uint32_t firstWeekday)
{
    return t - PLDateTimeDetail::floorMod(weekdayOfDateTime(t) - int64_t(firstWeekday), 7) * PLMinutesPerDay;
}

constexpr PLDateTime endOfWeek(PLDateTime t, uint32_t firstWeekday)
{
    return startOfWeek(t, firstWeekday) + 6 * PLMinutesPerDay;
}

constexpr PLDateTime startOfMondayWeek(PLDateTime t)
{
    return startOfWeek(t, 1);
}

/// Day of month of the n-th plain weekday of a month; n < 0 counts from the end, n = 0 gives 1.
/// Not clamped: a fifth weekday the month lacks answers a day past its end, which callers check.
constexpr int64_t dayOfNthWeekdayInMonth(int64_t year, int64_t month, int64_t weekday, int64_t n)
{
    using namespace PLDateTimeDetail;
    if (n > 0)
        return 1 + floorMod(weekday - weekdayOfDay(dayNumber(year, month, 1)), 7) + 7 * (n - 1);
    if (n < 0) {
        const int64_t last = daysInMonth(year + floorDiv(month - 1, 12), floorMod(month - 1, 12) + 1);
        return last - floorMod(weekdayOfDay(dayNumber(year, month, last)) - weekday, 7) + 7 * (n + 1);
    }
    return 1;
}

// Weeks

/// Week of the month counted in Monday weeks, the first partial week being 1.
constexpr int64_t weekOfMonth(PLDateTime t)
{
    const int64_t day = dayOfDateTime(t);
    const int64_t firstDay = PLDateTimeDetail::dayOf(t) - (day - 1);
    return (day + PLDateTimeDetail::floorMod(firstDay + 5, 7) - 1) / 7 + 1;
}

constexpr int64_t weekOfMonthForFirstWeekday(PLDateTime t, uint32_t firstWeekday)
{
    const int64_t day = dayOfDateTime(t);
    const int64_t firstDay = PLDateTimeDetail::dayOf(t) - (day - 1);
    return (day + PLDateTimeDetail::floorMod(PLDateTimeDetail::weekdayOfDay(firstDay) - int64_t(firstWeekday), 7) - 1)
        / 7
        + 1;
}

/// Monday weeks touched by the month (4 to 6).
constexpr int64_t weeksInMonthOfDateTime(PLDateTime t)
{
    return weekOfMonth(endOfMonth(t));
}

/// Week number 1 to 53; with first weekday Monday and the four-day rule this is the ISO 8601 week.
constexpr int64_t weekOfYearForFirstWeekday(PLDateTime t, uint32_t firstWeekday, PLFirstWeekRule rule)
{
    using namespace PLDateTimeDetail;
    const int64_t day = dayOf(t);
    const int64_t year = civilFromDayNumber(day).year;
    return weekNumber(
        day, dayNumber(year, 1, 1), dayNumber(year - 1, 1, 1), dayNumber(year + 1, 1, 1), firstWeekday, rule);
}

// Fiscal periods: a fiscal year starts on day 1 of the start month and is numbered calendar year + 1 from then.

constexpr int64_t fiscalYearOfDateTime(PLDateTime t, int64_t startMonth)
{
    int64_t year = 0, month = 0;
    yearMonthDayFromDateTime(t, &year, &month, nullptr);
    return month >= startMonth ? year + 1 : year;
}

/// 1 to 12.
constexpr int64_t fiscalMonthOfDateTime(PLDateTime t, int64_t startMonth)
{
    const int64_t month = monthOfDateTime(t) - startMonth + 1;
    return month < 1 ? month + 12 : month;
}

constexpr int64_t fiscalQuarterOfDateTime(PLDateTime t, int64_t startMonth)
{
    return (fiscalMonthOfDateTime(t, startMonth) - 1) / 3 + 1;
}

/// 00:00 of the first day of the fiscal year that contains t.
constexpr PLDateTime startOfFiscalYear(PLDateTime t, int64_t startMonth)
{
    int64_t year = 0, month = 0;
    yearMonthDayFromDateTime(t, &year, &month, nullptr);
    return dateTimeFromYearMonthDay(month < startMonth ? year - 1 : year, startMonth, 1);
}

/// 1 to 366.
constexpr int64_t fiscalDayOfYear(PLDateTime t, int64_t startMonth)
{
    return PLDateTimeDetail::dayOf(t) - startOfFiscalYear(t, startMonth) / PLMinutesPerDay + 1;
}

constexpr int64_t fiscalWeekOfYear(PLDateTime t, uint32_t firstWeekday, PLFirstWeekRule rule, int64_t startMonth)
{
    using namespace PLDateTimeDetail;
    const int64_t day = dayOf(t);
    const int64_t start = startOfFiscalYear(t, startMonth) / PLMinutesPerDay;
    const auto first = civilFromDayNumber(start);
    return weekNumber(day, start, dayNumber(first.year - 1, first.month, 1), dayNumber(first.year + 1, first.month, 1),
        firstWeekday, rule);
}

/// Day 1 of fiscal quarter q of the fiscal year that contains t, time kept.
constexpr PLDateTime startOfFiscalQuarter(PLDateTime t, int64_t q, int64_t startMonth)
{
    const int64_t yearStart = startOfFiscalYear(t, startMonth);
    const auto first = PLDateTimeDetail::civilFromDayNumber(yearStart / PLMinutesPerDay);
    return dateTimeFromYearMonthDay(first.year, first.month + 3 * (q - 1), 1) + minuteOfDay(t);
}

// Differences and stepping

/// Whole days between a and b, truncated.
constexpr int64_t daysBetween(PLDateTime a, PLDateTime b)
{
    const uint64_t span = a > b ? uint64_t(a) - uint64_t(b) : uint64_t(b) - uint64_t(a);
    return int64_t(span / uint64_t(PLMinutesPerDay));
}

/// Calendar months (whole or partial) needed to cover the whole days between a and b; 0 within one day.
int64_t monthsBetween(PLDateTime a, PLDateTime b);
/// Calendar quarters (whole or partial) needed to cover the whole days between a and b; 0 within one day.
int64_t quartersBetween(PLDateTime a, PLDateTime b);
/// Calendar years (whole or partial) needed to cover the whole days between a and b; 0 within one day.
int64_t yearsBetween(PLDateTime a, PLDateTime b);

/// t moved by n days, months or years (PLCalendarStepUnit), time kept; the day is clamped to the target
/// month's length (31 January + 1 month is the last day of February). Another unit answers t.
constexpr PLDateTime addCalendarUnits(int32_t unit, int64_t n, PLDateTime t)
{
    using namespace PLDateTimeDetail;
    if (unit == PLCalendarStepDays)
        return t + n * PLMinutesPerDay;
    if (unit != PLCalendarStepMonths && unit != PLCalendarStepYears)
        return t;
    const auto date = civilFromDayNumber(dayOf(t));
    const int64_t months = unit == PLCalendarStepMonths ? date.month - 1 + n : date.month - 1 + 12 * n;
    const int64_t year = date.year + floorDiv(months, 12);
    const int64_t month = floorMod(months, 12) + 1;
    const int64_t day = std::min(date.day, daysInMonth(year, month));
    return dateTimeFromYearMonthDay(year, month, day) + minuteOfDay(t);
}

// Checked arithmetic: dates read from files go through these, never through plain + and -.

/// Whether t stands for no date: PLNoDate, or the far-future marker (which the arithmetic above treats as
/// an ordinary value, so callers that may hold it test both).
constexpr bool isNoDate(PLDateTime t)
{
    return t == PLNoDate || t == PLDistantFutureDateTime;
}

/// a + b, stopping at the limits of 64 bits instead of wrapping round.
constexpr int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

/// a - b, stopping at the limits of 64 bits instead of wrapping round.
constexpr int64_t saturatingSubtract(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return difference;
}

/// t moved by minutes. No date stays no date; a result past the range of 64 bits becomes the marker on
/// that side (PLDistantFutureDateTime later, PLNoDate earlier), so that damaged values read as no date
/// instead of turning into a plausible date one minute short of the marker.
constexpr PLDateTime addMinutesToDate(PLDateTime t, int64_t minutes)
{
    return isNoDate(t) ? t : saturatingAdd(t, minutes);
}

/// t moved back by minutes, with the rules of addMinutesToDate.
constexpr PLDateTime subtractMinutesFromDate(PLDateTime t, int64_t minutes)
{
    return isNoDate(t) ? t : saturatingSubtract(t, minutes);
}

/// The minutes from `from` to `to`, negative when `to` is earlier; 0 when either is no date. Stops at the
/// limits of 64 bits.
constexpr int64_t minutesBetweenDates(PLDateTime from, PLDateTime to)
{
    return isNoDate(from) || isNoDate(to) ? 0 : saturatingSubtract(to, from);
}

// Dates and durations read from files

/// The first minute of year 1 and the first minute after year 5000: the years a file may hold (the exchange
/// readers accept no others). A value further out is damage, and would overflow the arithmetic above.
inline constexpr PLDateTime PLEarliestFileDate = dateTimeFromYearMonthDay(1, 1, 1);
inline constexpr PLDateTime PLEndOfFileDates = dateTimeFromYearMonthDay(5001, 1, 1);
/// The longest span of minutes a file may hold: all of those years.
inline constexpr PLDuration PLMaxFileDuration = PLEndOfFileDates - PLEarliestFileDate;

/// A date read from a file: the no-date markers stay, a value outside the years 1 to 5000 reads as PLNoDate.
constexpr PLDateTime checkedFileDate(int64_t t)
{
    return isNoDate(t) || (t >= PLEarliestFileDate && t < PLEndOfFileDates) ? t : PLNoDate;
}

/// A duration or offset read from a file: never negative, never longer than PLMaxFileDuration.
constexpr PLDuration checkedFileDuration(int64_t minutes)
{
    return std::clamp<int64_t>(minutes, 0, PLMaxFileDuration);
}

// Conversions and now

/// Minutes of a system date (UTC); an invalid date gives PLNoDate. Seconds are floored.
PLDateTime dateTimeFromNSDate(const QDateTime& date);
/// As above for a value that may hold a date, nothing, or the null object (both PLNoDate).
PLDateTime dateTimeFromNSDate(const QVariant& value);
/// The system date (UTC) of t; PLNoDate, INT64_MAX and values past the system range give an invalid date.
QDateTime nsDateFromDateTime(PLDateTime t);
/// A number holding t as a signed 64-bit integer.
QVariant numberFromDateTime(PLDateTime t);
/// The signed 64-bit value of a number; nothing, the null object or a non-number give PLNoDate.
PLDateTime dateTimeFromNumber(const QVariant& number);
/// Now as the user's wall clock shows it, from the program's one clock (PLClock), or the reading that
/// setFixedCurrentDateTime set.
PLDateTime currentDateTime();
/// Makes currentDateTime() (and todayDateTime()), and the program's clock with them, answer `fixed` until it is
/// called again; PLNoDate lets the clock run again. For checks that must not depend on when they run.
void setFixedCurrentDateTime(PLDateTime fixed);
/// 00:00 of today.
PLDateTime todayDateTime();

/// "2025-03-03 08:00" for logs and test output, whatever the locale; "no date" and "far future" for the
/// markers.
QString debugStringFromDateTime(PLDateTime t);
