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

// Entries of the lists are clamped so that far-fetched values still make dates the arithmetic can hold.
int64_t clampedEntry(const QString& text, int64_t bound)
{
    return std::clamp<int64_t>(PLICalRule::leadingInteger(text), -bound, bound);
}

constexpr int64_t EntryBound = 100000;

// Every fourth year has a 29 February, every 400th a leap century: a few hundred steps find any that exists.
constexpr int LeapYearTries = 400;

bool hasDay(int64_t year, int64_t month, int64_t day)
{
    return month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonthOfDateTime(dateTimeFromYearMonthDay(year, month, 1));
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
    return true;
}

int64_t PLICalRule::boundedInterval() const
{
    // A million periods carry any start past the last date a file may hold.
    return std::clamp<int64_t>(intervall, -1000000, 1000000);
}

void PLICalRule::checkByDayForYear(int64_t& year, int64_t& month, int64_t& day) const
{
    if (m_byDay.isEmpty())
        return;
    const PLDateTime first = dateTimeFromYearMonthDay(year, month, 1);
    const int64_t a = m_byDay.first();
    const int64_t w1 = mondayBasedWeekday(first);
    const int64_t f = a >= w1 ? a - w1 + 1 : a - w1 + 8;
    if (byDayCount >= 1 && byDayCount <= 4)
        day = f + 7 * (byDayCount - 1);
    else
        day = f + 28 <= daysInMonthOfDateTime(first) ? f + 28 : f + 21;
}

PLDateTime PLICalRule::nextDateGreaterThan(PLDateTime d) const
{
    const int64_t n = boundedInterval();
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    yearMonthDayFromDateTime(d, &year, &month, &day);
    const int64_t time = minuteOfDay(d);
    const auto stepMonth = [&] {
        month += n;
        if (month > 12) {
            month -= 12;
            year += 1;
        }
    };
    switch (frequenz) {
    case Weekly:
        if (m_weekDays.isEmpty())
            return d + n * 7 * PLMinutesPerDay;
        {
            const int64_t weekday = mondayBasedWeekday(d);
            for (const int64_t c : m_weekDays) {
                if (c > weekday)
                    return d + (c - weekday) * PLMinutesPerDay;
            }
            return startOfMondayWeek(d) + m_weekDays.first() * PLMinutesPerDay + n * 7 * PLMinutesPerDay;
        }
    case Monthly:
        if (!m_byMonthDay.isEmpty()) {
            for (const QString& entry : m_byMonthDay) {
                const int64_t c = clampedEntry(entry, EntryBound);
                if (c > day)
                    return dateTimeFromYearMonthDay(year, month, c) + time;
            }
            stepMonth();
            return dateTimeFromYearMonthDay(year, month, clampedEntry(m_byMonthDay.first(), EntryBound)) + time;
        }
        stepMonth();
        checkByDayForYear(year, month, day);
        return dateTimeFromYearMonthDay(year, month, day) + time;
    case Yearly:
        if (m_byMonth.isEmpty()) {
            // A year without the day (29 February) has no occurrence: the rule goes on to one that has it.
            int64_t target = year + n;
            for (int tries = 0; tries < LeapYearTries && !hasDay(target, month, day); ++tries)
                target += n;
            return hasDay(target, month, day) ? dateTimeFromYearMonthDay(target, month, day) + time
                                              : PLDistantFutureDateTime;
        }
        {
            int64_t target = -1;
            for (const QString& entry : m_byMonth) {
                const int64_t c = clampedEntry(entry, EntryBound);
                if (c > month) {
                    target = c;
                    break;
                }
            }
            if (target < 0) {
                target = clampedEntry(m_byMonth.first(), EntryBound);
                year += n;
            }
            month = target;
            checkByDayForYear(year, month, day);
            return dateTimeFromYearMonthDay(year, month, day) + time;
        }
    default:
        return d + n * PLMinutesPerDay;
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
