#include "exchange/PLICalRule.h"

#include "foundation/PLCalendarFormat.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>
#include <limits>

namespace {

QString ruleMessage(const char* key, const QString& ruleString)
{
    return PLLocalizedString(QStringLiteral("PLICalendarStrings"), QLatin1String(key)).arg(ruleString);
}

// The periods looked through for one with the rule's day: four hundred years hold every month, weekday and 29
// February there is; a rule that finds none in them (30 February) has no further occurrence.
constexpr int64_t SearchYears = 400;

int64_t monthLength(int64_t year, int64_t month)
{
    return daysInMonthOfDateTime(dateTimeFromYearMonthDay(year, month, 1));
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
}

int64_t PLICalRule::boundedInterval() const
{
    // A million periods carry any start past the last date a file may hold.
    return std::clamp<int64_t>(intervall, -1000000, 1000000);
}

bool PLICalRule::monthAllowed(int64_t month) const
{
    return m_months.isEmpty() || m_months.contains(month);
}

std::optional<int64_t> PLICalRule::byDayOfMonth(int64_t year, int64_t month) const
{
    // Weekdays count from Monday here, from Sunday in the date arithmetic.
    const int64_t weekday = (m_byDay.first() + 1) % 7;
    const int64_t length = monthLength(year, month);
    if (!m_byDayOrdinal || byDayCount == -1)
        return dayOfNthWeekdayInMonth(year, month, weekday, -1);
    if (byDayCount < -5 || byDayCount > 5)
        return std::nullopt;
    const int64_t day = dayOfNthWeekdayInMonth(year, month, weekday, byDayCount);
    if (day < 1 || day > length)
        return std::nullopt;
    return day;
}

QList<int64_t> PLICalRule::daysOfMonth(int64_t year, int64_t month, int64_t day, bool withWeekdays) const
{
    const int64_t length = monthLength(year, month);
    const bool weekdays = withWeekdays && !m_byDay.isEmpty();
    QList<int64_t> days;
    if (!m_monthDays.isEmpty()) {
        // A day counted back from the end (-1 the last) is that month's; a month without the day has none.
        for (const int64_t entry : m_monthDays) {
            const int64_t d = entry > 0 ? entry : length + 1 + entry;
            if (d >= 1 && d <= length)
                days.append(d);
        }
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        if (weekdays) {
            const std::optional<int64_t> ordinalDay = m_byDayOrdinal ? byDayOfMonth(year, month) : std::nullopt;
            days.removeIf([&](int64_t d) {
                if (m_byDayOrdinal)
                    return !ordinalDay || *ordinalDay != d;
                return !m_weekDays.contains(mondayBasedWeekday(dateTimeFromYearMonthDay(year, month, d)));
            });
        }
        return days;
    }
    if (weekdays) {
        if (const std::optional<int64_t> d = byDayOfMonth(year, month))
            days.append(*d);
        return days;
    }
    if (day <= length)
        days.append(day);
    return days;
}

PLDateTime PLICalRule::nextDaily(PLDateTime d, int64_t n) const
{
    const PLDuration step = n * PLMinutesPerDay;
    if (m_months.isEmpty() && m_monthDays.isEmpty() && m_weekDays.isEmpty())
        return d + step;
    // BYMONTH, BYMONTHDAY and BYDAY only leave days out.
    const int64_t lastYear = yearOfDateTime(d) + SearchYears;
    for (PLDateTime candidate = d + step; yearOfDateTime(candidate) <= lastYear;) {
        const auto [year, month, day] = civilDateOf(candidate);
        if (!monthAllowed(month)) {
            // On to the first step in the next month.
            const PLDateTime nextMonth = dateTimeFromYearMonthDay(year, month + 1, 1);
            candidate += (nextMonth - startOfDay(candidate) + step - 1) / step * step;
            continue;
        }
        if ((m_weekDays.isEmpty() || m_weekDays.contains(mondayBasedWeekday(candidate)))
            && (m_monthDays.isEmpty() || daysOfMonth(year, month, day, false).contains(day)))
            return candidate;
        candidate += step;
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
    for (int64_t k = 0; k <= SearchYears * 53; ++k) {
        for (const int64_t weekday : weekdays) {
            const PLDateTime candidate = monday + k * step + weekday * PLMinutesPerDay;
            if (candidate > day && monthAllowed(monthOfDateTime(candidate)))
                return candidate + (d - day);
        }
    }
    return PLDistantFutureDateTime;
}

PLDateTime PLICalRule::nextMonthly(PLDateTime d, int64_t n) const
{
    const auto [year, month, day] = civilDateOf(d);
    const int64_t first = year * 12 + month - 1;
    for (int64_t k = 0; k <= SearchYears * 12; ++k) {
        const int64_t index = first + k * n;
        const int64_t y = PLDateTimeDetail::floorDiv(index, 12);
        const int64_t m = index - y * 12 + 1;
        if (!monthAllowed(m))
            continue;
        for (const int64_t c : daysOfMonth(y, m, day, true)) {
            if (k > 0 || c > day)
                return dateTimeFromYearMonthDay(y, m, c) + minuteOfDay(d);
        }
    }
    return PLDistantFutureDateTime;
}

PLDateTime PLICalRule::nextYearly(PLDateTime d, int64_t n) const
{
    const auto [year, month, day] = civilDateOf(d);
    // The months of BYMONTH; without them every month for BYMONTHDAY, else the occurrence's own. BYDAY counts
    // within the months of BYMONTH only.
    QList<int64_t> months = m_months;
    if (months.isEmpty()) {
        if (m_monthDays.isEmpty())
            months = { month };
        else
            months = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    }
    for (int64_t k = 0; k <= SearchYears; ++k) {
        const int64_t y = year + k * n;
        for (const int64_t m : std::as_const(months)) {
            if (k == 0 && m < month)
                continue;
            for (const int64_t c : daysOfMonth(y, m, day, !m_months.isEmpty())) {
                if (k > 0 || m > month || c > day)
                    return dateTimeFromYearMonthDay(y, m, c) + minuteOfDay(d);
            }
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
