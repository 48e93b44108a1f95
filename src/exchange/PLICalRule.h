#pragma once

#include "foundation/PLDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class PLTask;

/// The recurrence rule of one imported event (an RRULE value) and the step from one occurrence to the
/// next. Weeks begin on Monday whatever WKST says; weekdays are numbered 0 Monday to 6 Sunday.
class PLICalRule
{
public:
    enum Frequency : int64_t { Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };
    /// The most occurrences of one rule that a calendar store lists.
    static constexpr int64_t MaximumOccurrences = 36600;

    /// Reads an RRULE value into the rule. False, with a message naming the rule, for a part without "=".
    bool readRuleString(const QString& text, QString* errorMessage);

    /// The next occurrence after the occurrence d, at d's time of day. A period (month, year) without the
    /// rule's day is skipped, as the standard says, never rolled into the next one: monthly from 31 January
    /// gives 31 March, not 3 March. The distant future when no later period has the day: at once for parts that
    /// never meet (30 February), else after the 400 years in which the calendar repeats (a daily or weekly rule
    /// whose next date lies further on has none). d itself for rules that cannot advance (an interval of 0, lists
    /// of BYMONTH or BYMONTHDAY without a month or day): callers step with nextOccurrence. The work is that of
    /// the periods passed: daily rules are searched month by month, never day by day.
    PLDateTime nextDateGreaterThan(PLDateTime d) const;
    /// nextDateGreaterThan, or false with a message naming the rule when the result is not later than d.
    bool nextOccurrence(PLDateTime d, PLDateTime* next, QString* errorMessage) const;
    /// A date before limit, as near to it as the rule's periods from start allow (start when limit is not after
    /// it), from which stepping gives the occurrences that stepping from start gives after it: one of start's
    /// periods (days, weeks, months or years of the interval) at start's day and time. An open-ended rule read for
    /// a window then costs the window, not the centuries between its event and the window.
    PLDateTime lastStepBefore(PLDateTime start, PLDateTime limit) const;

    /// The weekday of the first of MO, TU, WE, TH, FR, SA, SU found in the text; Monday when none.
    static int64_t weekDayFromString(const QString& text);
    /// The leading integer of a text (optional sign, digits), 0 when there is none; clamped to 64 bits.
    static int64_t leadingInteger(const QString& text);

    const QStringList& byMonth() const { return m_byMonth; }
    const QList<int64_t>& byDay() const { return m_byDay; }
    const QStringList& byMonthDay() const { return m_byMonthDay; }
    const QString& ruleString() const { return m_ruleString; }
    void setRuleString(const QString& ruleString) { m_ruleString = ruleString; }
    PLTask* task() const { return m_task; }
    void setTask(PLTask* task) { m_task = task; }

    int64_t frequenz = Daily;
    int64_t intervall = 1;
    /// -1 when the rule has no COUNT.
    int64_t count = -1;
    /// The ordinal of BYDAY (negative counts from the month's end); -1 also when none was written, which
    /// monthly and yearly rules read as the last such weekday of the month.
    int64_t byDayCount = -1;
    int64_t weekStart = 0;
    /// The day of UNTIL at 00:00.
    PLDateTime untilDate = PLNoDate;
    /// The time of an UNTIL that names one (as written; in UTC when untilIsUtc), else PLNoDate.
    PLDateTime untilTime = PLNoDate;
    bool untilIsUtc = false;

private:
    /// What BYDAY does in a month: nothing, leave out the days of other weekdays, or name one day by its ordinal.
    enum class DayFilter { Daily = 0, Monthly = 1, MonthDaysOnly = 2 };

    /// The interval bounded so that the date arithmetic cannot overflow; far steps end at any limit.
    int64_t boundedInterval() const;
    /// The months and days of the month the lists name, as numbers and as masks of days.
    void readLists();
    /// The day of the month of BYDAY's weekday with the rule's ordinal, as a mask (bit 0 the 1st); none when the
    /// month lacks it. A month is given by its length and the weekday of its 1st (0 Monday).
    uint32_t byDayOfMonth(int64_t length, int64_t firstWeekday) const;
    /// The days of a month on which the rule falls (bit 0 the 1st); day is the day of the occurrence stepped
    /// from, which a rule without days of its own keeps.
    uint32_t daysOfMonth(int64_t length, int64_t firstWeekday, int64_t day, DayFilter filter) const;
    /// Whether the days come from the occurrence stepped from: no BYMONTHDAY, and no BYDAY that counts.
    bool keepsTheDay(DayFilter filter) const;
    /// The months (bit m for month m) in which the rule can fall at all, given the day stepped from.
    uint32_t possibleMonths(int64_t day, DayFilter filter) const;
    PLDateTime nextDaily(PLDateTime d, int64_t n) const;
    PLDateTime nextWeekly(PLDateTime d, int64_t n) const;
    PLDateTime nextMonthly(PLDateTime d, int64_t n) const;
    PLDateTime nextYearly(PLDateTime d, int64_t n) const;

    QStringList m_byMonth;
    QList<int64_t> m_byDay;
    /// The weekdays of BYDAY in week order, each once: the days of a weekly rule.
    QList<int64_t> m_weekDays;
    QStringList m_byMonthDay;
    /// The months 1 to 12 of BYMONTH, ascending, each once; others are left out.
    QList<int64_t> m_months;
    /// The days 1 to 31 and -31 to -1 of BYMONTHDAY, each once; others are left out.
    QList<int64_t> m_monthDays;
    bool m_byDayOrdinal = false;
    /// The months of BYMONTH (bit m for month m), every month without it.
    uint32_t m_monthMask = 0;
    /// The days of BYMONTHDAY in months of 28 to 31 days, and the days of BYDAY's weekdays in a month whose 1st
    /// is each weekday: bit 0 the 1st.
    uint32_t m_monthDayMasks[4] = {};
    uint32_t m_weekdayMasks[7] = {};
    /// For each filter, the months in which the lists can name a day in some year: a rule whose parts never meet
    /// (the 31st of February) is known as such without looking through the years.
    uint32_t m_possibleMonths[3] = {};
    QString m_ruleString;
    PLTask* m_task = nullptr;
};
