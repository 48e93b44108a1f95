#include "exchange/PLICalRule.h"

#include "foundation/PLCalendarFormat.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace {

QString ruleMessage(const char* key, const QString& ruleString)
{
    return PLLocalizedString(QStringLiteral("PLICalendarStrings"), QLatin1String(key)).arg(ruleString);
}

// The periods looked through for one with the rule's day. The calendar repeats after 400 years (146097 days,
// 20871 weeks, 4800 months): a rule that finds no day in them has no further occurrence.
constexpr int64_t SearchYears = 400;
constexpr int64_t CycleMonths = 4800;

using PLDateTimeDetail::floorMod;

/// The days 1 to length of a month as bits 0 to length - 1.
constexpr uint32_t wholeMonth(int64_t length)
{
    return length >= 32 ? ~uint32_t(0) : (uint32_t(1) << length) - 1;
}

constexpr uint32_t dayBit(int64_t day)
{
    return uint32_t(1) << (day - 1);
}

constexpr uint32_t monthBit(int64_t month)
{
    return uint32_t(1) << month;
}

constexpr uint32_t AllMonths = 0x1FFE;

/// The Monday-based weekday of a day number.
constexpr int64_t weekdayOfDayNumber(int64_t dayNumber)
{
    return floorMod(dayNumber + 5, 7);
}

/// The months that have a day of this number in some year.
constexpr uint32_t monthsWithDay(int64_t day)
{
    if (day <= 29)
        return AllMonths;
    const uint32_t thirtyOne
        = monthBit(1) | monthBit(3) | monthBit(5) | monthBit(7) | monthBit(8) | monthBit(10) | monthBit(12);
    return day == 30 ? AllMonths & ~monthBit(2) : day == 31 ? thirtyOne : 0;
}

/// The months reached from `month` in steps of n months.
uint32_t monthsReached(int64_t month, int64_t n)
{
    const int64_t step = std::gcd(n, int64_t(12));
    uint32_t months = 0;
    for (int64_t m = floorMod(month - 1, step); m < 12; m += step)
        months |= monthBit(m + 1);
    return months;
}

/// The first of the days (bit 0 the 1st) of the month, at the time of day of timeOf.
PLDateTime dateOf(int64_t year, int64_t month, uint32_t days, PLDateTime timeOf)
{
    return dateTimeFromYearMonthDay(year, month, std::countr_zero(days) + 1) + minuteOfDay(timeOf);
}

PLDateTimeDetail::CivilDate civilDateOf(PLDateTime t)
{
    return PLDateTimeDetail::civilFromDayNumber(PLDateTimeDetail::dayOf(t));
}

} // namespace

int64_t PLICalRule::leadingInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            value = std::numeric_limits<int64_t>::max();
        else
            value = value * 10 + digit;
    }
    return negative ? -value : value;
}

int64_t PLICalRule::weekDayFromString(const QString& text)
{
    static const char* const names[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
    for (int64_t day = 0; day < 7; ++day) {
        if (text.contains(QLatin1String(names[day])))
            return day;
    }
    return 0;
}

bool PLICalRule::readRuleString(const QString& text, QString* errorMessage)
{
    m_ruleString = text;
    const QStringList parts = text.split(u';');
    for (const QString& part : parts) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0) {
            if (errorMessage)
                *errorMessage = ruleMessage("PLICalRulePartWithoutValue", text);
            return false;
        }
        const QString key = part.left(equals).toUpper();
        const QString value = part.mid(equals + 1).section(u'=', 0, 0).toUpper();
        if (key == QLatin1String("FREQ")) {
            if (value == QLatin1String("DAILY"))
                frequenz = Daily;
            else if (value == QLatin1String("WEEKLY"))
                frequenz = Weekly;
            else if (value == QLatin1String("MONTHLY"))
                frequenz = Monthly;
            else if (value == QLatin1String("YEARLY"))
                frequenz = Yearly;
        } else if (key == QLatin1String("INTERVAL")) {
            intervall = leadingInteger(value);
        } else if (key == QLatin1String("COUNT")) {
            count = leadingInteger(value);
        } else if (key == QLatin1String("UNTIL")) {
            untilDate = dateTimeFromString(value, QStringLiteral("%Y%M%d"));
            untilTime
                = value.size() > 8 ? dateTimeFromString(value.left(15), QStringLiteral("%Y%M%dT%H%m%S")) : PLNoDate;
            untilIsUtc = value.endsWith(u'Z');
        } else if (key == QLatin1String("BYDAY")) {
            for (const QString& entry : value.split(u',')) {
                const int64_t ordinal = leadingInteger(entry);
                m_byDay.append(weekDayFromString(entry));
                if (ordinal != 0) {
                    // A rule carries one ordinal: the entries after the first with one are not read.
                    byDayCount = ordinal;
                    m_byDayOrdinal = true;
                    break;
                }
            }
            // A week is stepped through in the order of its days, whatever order the list was written in.
            m_weekDays = m_byDay;
            std::sort(m_weekDays.begin(), m_weekDays.end());
            m_weekDays.erase(std::unique(m_weekDays.begin(), m_weekDays.end()), m_weekDays.end());
        } else if (key == QLatin1String("BYMONTH")) {
            m_byMonth.append(value.split(u','));
        } else if (key == QLatin1String("BYMONTHDAY")) {
            m_byMonthDay.append(value.split(u','));
        } else if (key == QLatin1String("WKST")) {
            weekStart = weekDayFromString(value);
        }
    }
    readLists();
    return true;
}

void PLICalRule::readLists()
{
    m_months.clear();
    for (const QString& entry : std::as_const(m_byMonth)) {
        if (const int64_t month = leadingInteger(entry); month >= 1 && month <= 12)
            m_months.append(month);
    }
    std::sort(m_months.begin(), m_months.end());
    m_months.erase(std::unique(m_months.begin(), m_months.end()), m_months.end());
    m_monthDays.clear();
    for (const QString& entry : std::as_const(m_byMonthDay)) {
        if (const int64_t day = leadingInteger(entry); day != 0 && day >= -31 && day <= 31)
            m_monthDays.append(day);
    }
    std::sort(m_monthDays.begin(), m_monthDays.end());
    m_monthDays.erase(std::unique(m_monthDays.begin(), m_monthDays.end()), m_monthDays.end());

    m_monthMask = m_months.isEmpty() ? AllMonths : 0;
    for (const int64_t month : std::as_const(m_months))
        m_monthMask |= monthBit(month);
    for (int64_t length = 28; length <= 31; ++length) {
        // A day counted back from the end (-1 the last) is that month's; a month without the day has none.
        uint32_t& days = m_monthDayMasks[length - 28];
        days = 0;
        for (const int64_t entry : std::as_const(m_monthDays)) {
            const int64_t day = entry > 0 ? entry : length + 1 + entry;
            if (day >= 1 && day <= length)
                days |= dayBit(day);
        }
    }
    for (int64_t firstWeekday = 0; firstWeekday < 7; ++firstWeekday) {
        uint32_t& days = m_weekdayMasks[firstWeekday];
        days = 0;
        for (int64_t day = 1; day <= 31; ++day) {
            if (m_weekDays.contains((firstWeekday + day - 1) % 7))
                days |= dayBit(day);
        }
    }
    // Every month of the year has each length it can have (February two) with each weekday on its 1st in some
    // year of the 400.
    for (int filter = 0; filter < 3; ++filter) {
        uint32_t& months = m_possibleMonths[filter];
        months = 0;
        for (int64_t month = 1; month <= 12; ++month) {
            const int64_t shortest = PLDateTimeDetail::daysInMonth(2001, month);
            for (int64_t length = shortest; length <= (month == 2 ? 29 : shortest); ++length) {
                for (int64_t firstWeekday = 0; firstWeekday < 7; ++firstWeekday) {
                    if (daysOfMonth(length, firstWeekday, 0, DayFilter(filter)) != 0)
                        months |= monthBit(month);
                }
            }
        }
    }
}

int64_t PLICalRule::boundedInterval() const
{
    // A million periods carry any start past the last date a file may hold.
    return std::clamp<int64_t>(intervall, -1000000, 1000000);
}

uint32_t PLICalRule::byDayOfMonth(int64_t length, int64_t firstWeekday) const
{
    const int64_t first = floorMod(m_byDay.first() - firstWeekday, 7) + 1;
    const int64_t last = first + (length - first) / 7 * 7;
    if (!m_byDayOrdinal || byDayCount == -1)
        return dayBit(last);
    if (byDayCount < -5 || byDayCount > 5)
        return 0;
    const int64_t day = byDayCount > 0 ? first + 7 * (byDayCount - 1) : last + 7 * (byDayCount + 1);
    return day >= 1 && day <= length ? dayBit(day) : 0;
}

bool PLICalRule::keepsTheDay(DayFilter filter) const
{
    return m_monthDays.isEmpty() && (filter == DayFilter::MonthDaysOnly || m_byDay.isEmpty());
}

uint32_t PLICalRule::daysOfMonth(int64_t length, int64_t firstWeekday, int64_t day, DayFilter filter) const
{
    const uint32_t whole = wholeMonth(length);
    if (filter == DayFilter::Daily) {
        // BYMONTHDAY and BYDAY only leave days out.
        uint32_t days = whole;
        if (!m_monthDays.isEmpty())
            days &= m_monthDayMasks[length - 28];
        if (!m_weekDays.isEmpty())
            days &= m_weekdayMasks[firstWeekday];
        return days;
    }
    if (keepsTheDay(filter))
        return day >= 1 && day <= length ? dayBit(day) : 0;
    if (m_monthDays.isEmpty())
        return byDayOfMonth(length, firstWeekday);
    uint32_t days = m_monthDayMasks[length - 28];
    if (filter == DayFilter::Monthly && !m_byDay.isEmpty())
        days &= m_byDayOrdinal ? byDayOfMonth(length, firstWeekday) : m_weekdayMasks[firstWeekday];
    return days & whole;
}

uint32_t PLICalRule::possibleMonths(int64_t day, DayFilter filter) const
{
    const uint32_t months
        = filter != DayFilter::Daily && keepsTheDay(filter) ? monthsWithDay(day) : m_possibleMonths[int(filter)];
    return months & m_monthMask;
}

PLDateTime PLICalRule::nextDaily(PLDateTime d, int64_t n) const
{
    if (m_months.isEmpty() && m_monthDays.isEmpty() && m_weekDays.isEmpty())
        return d + n * PLMinutesPerDay;
    const uint32_t months = possibleMonths(0, DayFilter::Daily);
    const int64_t start = PLDateTimeDetail::dayOf(d);
    // Steps of whole weeks keep the weekday.
    if (months == 0 || (n % 7 == 0 && !m_weekDays.isEmpty() && !m_weekDays.contains(weekdayOfDayNumber(start))))
        return PLDistantFutureDateTime;
    const auto [year0, month0, day0] = civilDateOf(d);
    const int64_t lastYear = year0 + SearchYears;
    if (n > 31) {
        // At most a step a month: step by step.
        for (int64_t day = start + n;; day += n) {
            const auto [year, month, dayOfMonth] = PLDateTimeDetail::civilFromDayNumber(day);
            if (year > lastYear)
                return PLDistantFutureDateTime;
            const int64_t firstDay = day - (dayOfMonth - 1);
            if ((months & monthBit(month))
                && (daysOfMonth(
                        PLDateTimeDetail::daysInMonth(year, month), weekdayOfDayNumber(firstDay), 0, DayFilter::Daily)
                    & dayBit(dayOfMonth)))
                return dateOf(year, month, dayBit(dayOfMonth), d);
        }
    }
    // Month by month, the days of the steps in each as a mask (bit 0 the 1st).
    uint32_t steps = 0;
    for (int64_t i = 0; i < 32; i += n)
        steps |= uint32_t(1) << i;
    int64_t year = year0;
    int64_t month = month0;
    int64_t firstDay = start - (day0 - 1);
    while (year <= lastYear) {
        const int64_t length = PLDateTimeDetail::daysInMonth(year, month);
        if (months & monthBit(month)) {
            const int64_t firstStep = floorMod(start - firstDay, n);
            uint32_t days = steps << firstStep;
            days &= daysOfMonth(length, weekdayOfDayNumber(firstDay), 0, DayFilter::Daily);
            if (year == year0 && month == month0)
                days &= ~wholeMonth(day0);
            if (days != 0)
                return dateOf(year, month, days, d);
        }
        firstDay += length;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return PLDistantFutureDateTime;
}

PLDateTime PLICalRule::nextWeekly(PLDateTime d, int64_t n) const
{
    const PLDuration step = n * 7 * PLMinutesPerDay;
    if (m_months.isEmpty() && m_weekDays.isEmpty())
        return d + step;
    const PLDateTime day = startOfDay(d);
    const QList<int64_t> weekdays = m_weekDays.isEmpty() ? QList<int64_t> { mondayBasedWeekday(d) } : m_weekDays;
    const PLDateTime monday = startOfDay(startOfMondayWeek(day));
    const int64_t lastYear = yearOfDateTime(d) + SearchYears;
    for (PLDateTime week = monday; yearOfDateTime(week) <= lastYear; week += step) {
        for (const int64_t weekday : weekdays) {
            const PLDateTime candidate = week + weekday * PLMinutesPerDay;
            if (candidate > day && (m_monthMask & monthBit(monthOfDateTime(candidate))))
                return candidate + (d - day);
        }
    }
    return PLDistantFutureDateTime;
}

PLDateTime PLICalRule::nextMonthly(PLDateTime d, int64_t n) const
{
    const auto [year, month, day] = civilDateOf(d);
    const uint32_t months = possibleMonths(day, DayFilter::Monthly) & monthsReached(month, n);
    if (months == 0)
        return PLDistantFutureDateTime;
    const int64_t first = year * 12 + month - 1;
    // After a whole cycle of months the steps fall on the months they fell on before.
    const int64_t periods = CycleMonths / std::gcd(n, CycleMonths);
    for (int64_t k = 0; k <= periods; ++k) {
        const int64_t index = first + k * n;
        const int64_t y = PLDateTimeDetail::floorDiv(index, 12);
        const int64_t m = index - y * 12 + 1;
        if (!(months & monthBit(m)))
            continue;
        const int64_t length = PLDateTimeDetail::daysInMonth(y, m);
        uint32_t days
            = daysOfMonth(length, weekdayOfDayNumber(PLDateTimeDetail::dayNumber(y, m, 1)), day, DayFilter::Monthly);
        if (k == 0)
            days &= ~wholeMonth(day);
        if (days != 0)
            return dateOf(y, m, days, d);
    }
    return PLDistantFutureDateTime;
}

PLDateTime PLICalRule::nextYearly(PLDateTime d, int64_t n) const
{
    const auto [year, month, day] = civilDateOf(d);
    // The months of BYMONTH; without them every month for BYMONTHDAY, else the occurrence's own. BYDAY counts
    // within the months of BYMONTH only.
    const DayFilter filter = m_months.isEmpty() ? DayFilter::MonthDaysOnly : DayFilter::Monthly;
    uint32_t months = possibleMonths(day, filter);
    if (m_months.isEmpty() && m_monthDays.isEmpty())
        months &= monthBit(month);
    if (months == 0)
        return PLDistantFutureDateTime;
    // After a whole cycle of years the steps fall on the years they fell on before.
    const int64_t periods = SearchYears / std::gcd(n, SearchYears);
    for (int64_t k = 0; k <= periods; ++k) {
        const int64_t y = year + k * n;
        for (int64_t m = k == 0 ? month : 1; m <= 12; ++m) {
            if (!(months & monthBit(m)))
                continue;
            const int64_t length = PLDateTimeDetail::daysInMonth(y, m);
            uint32_t days = daysOfMonth(length, weekdayOfDayNumber(PLDateTimeDetail::dayNumber(y, m, 1)), day, filter);
            if (k == 0 && m == month)
                days &= ~wholeMonth(day);
            if (days != 0)
                return dateOf(y, m, days, d);
        }
    }
    return PLDistantFutureDateTime;
}

PLDateTime PLICalRule::nextDateGreaterThan(PLDateTime d) const
{
    const int64_t n = boundedInterval();
    // Lists that name no month or no day leave the rule no date at all; nothing follows the distant future (a
    // rule that ran out of dates), and the searches below stay far within the range of the arithmetic.
    if (n < 1 || (!m_byMonth.isEmpty() && m_months.isEmpty()) || (!m_byMonthDay.isEmpty() && m_monthDays.isEmpty())
        || d == PLNoDate || d > PLDistantFutureDateTime / 2)
        return d;
    switch (frequenz) {
    case Weekly:
        return nextWeekly(d, n);
    case Monthly:
        return nextMonthly(d, n);
    case Yearly:
        return nextYearly(d, n);
    default:
        return nextDaily(d, n);
    }
}

PLDateTime PLICalRule::lastStepBefore(PLDateTime start, PLDateTime limit) const
{
    const int64_t n = boundedInterval();
    if (n < 1 || isNoDate(start) || isNoDate(limit) || limit <= start || start > PLDistantFutureDateTime / 2)
        return start;
    if (frequenz == Daily || frequenz == Weekly) {
        const PLDuration step = n * (frequenz == Weekly ? 7 : 1) * PLMinutesPerDay;
        return start + (limit - start - 1) / step * step;
    }
    const auto [year, month, day] = civilDateOf(start);
    const auto [limitYear, limitMonth, limitDay] = civilDateOf(limit);
    const int64_t monthsPerStep = frequenz == Monthly ? n : 12 * n;
    const int64_t first = year * 12 + month - 1;
    // Back from the limit's month to one that has start's day: a few periods at most (a leap day's year).
    const int64_t last = (limitYear * 12 + limitMonth - 1 - first) / monthsPerStep;
    for (int64_t k = last; k > 0 && k > last - CycleMonths; --k) {
        const int64_t index = first + k * monthsPerStep;
        const int64_t y = PLDateTimeDetail::floorDiv(index, 12);
        const int64_t m = index - y * 12 + 1;
        if (day > PLDateTimeDetail::daysInMonth(y, m))
            continue;
        const PLDateTime step = dateTimeFromYearMonthDay(y, m, day) + minuteOfDay(start);
        if (step < limit)
            return step;
    }
    return start;
}

bool PLICalRule::nextOccurrence(PLDateTime d, PLDateTime* next, QString* errorMessage) const
{
    const PLDateTime result = nextDateGreaterThan(d);
    if (result <= d) {
        if (errorMessage)
            *errorMessage = ruleMessage("PLICalRuleDoesNotAdvance", m_ruleString);
        return false;
    }
    *next = result;
    return true;
}
