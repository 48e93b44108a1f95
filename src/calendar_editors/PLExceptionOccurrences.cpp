/*
 * Recalculates either the finish or the occurrence count of an exception definition by stepping
 * through its occurrences. calculateOccurences creates an OccurrenceWalk, calls first() once and
 * then next() until it has enough dates, passes the finish or gets none. The walk keeps its place
 * in a current date plus a week or a year and month, depending on the type, so next() is
 * meaningful only after first() has answered a date.
 */
#include "calendar_editors/PLExceptionOccurrences.h"

#include "foundation/PLCalendarException.h"

#include <algorithm>
#include <optional>

namespace {

// 0...3 the first to fourth weekday of a month, 4 the last; 0 for a code that names none.
int64_t nthOfOrdinal(int64_t ordinal)
{
    if (ordinal >= 0 && ordinal <= 3)
        return ordinal + 1;
    return ordinal == 4 ? -1 : 0;
}

// Expects a step of zero or more. November 2024 plus 3 makes month 14, which carries one year and
// leaves February 2025; the year has to be updated before the month is reduced.
void stepMonths(int64_t& year, int64_t& month, int64_t by)
{
    month += by;
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
}

/// Walks the occurrences of one definition in order, one at a time, inside the window of the calendar's
/// own expansion.
class OccurrenceWalk
{
public:
    explicit OccurrenceWalk(const PLCalendarException& exception)
        : m_e(exception)
        , m_type(exception.exceptionType())
        , m_start(exception.start())
        , m_windowFirst(startOfDay(exception.start()) - PLCalendarExceptionMaxSpanDays * PLMinutesPerDay)
        , m_windowLast(startOfDay(exception.start()) + PLCalendarExceptionMaxSpanDays * PLMinutesPerDay)
    {
        yearMonthDayFromDateTime(m_start, &m_year, &m_month, &m_day);
    }

    /// The first occurrence, or none.
    std::optional<PLDateTime> first()
    {
        if (m_start == PLNoDate || m_start < PLCalendarFirstExpandableDate || m_start > PLCalendarLastExpandableDate)
            return std::nullopt;
        switch (static_cast<PLCalendarExceptionType>(m_type)) {
        case PLCalendarExceptionType::Daily:
        case PLCalendarExceptionType::DailyByPeriod:
            m_current = m_start;
            return inWindow();
        case PLCalendarExceptionType::Weekly: {
            // Weeks start on Sunday here, so that weekday numbers 0 to 6 are also day offsets from
            // the week start.
            m_weekStart = startOfWeek(m_start, 0);
            return weeklyFrom(weekdayOfDateTime(m_start));
        }
        case PLCalendarExceptionType::MonthlyByDay: {
            const int64_t day = m_e.monthlyAbsoluteDay();
            if (day < 1 || day > 31)
                return std::nullopt;
            // A day already past in the start's month moves to the next month, by one month
            // whatever the frequency: day 15 from 20 March begins on 15 April, from 10 March on 15
            // March.
            if (day < m_day)
                stepMonths(m_year, m_month, 1);
            m_current = dateTimeFromYearMonthDay(m_year, m_month, day);
            return inWindow();
        }
        case PLCalendarExceptionType::MonthlyByPosition: {
            const int64_t n = nthOfOrdinal(m_e.monthlyRelativeOrdinal());
            const int64_t weekday = m_e.monthlyRelativeDay();
            if (n == 0 || weekday < 0 || weekday > 6)
                return std::nullopt;
            int64_t day = dayOfNthWeekdayInMonth(m_year, m_month, weekday, n);
            if (day < m_day) {
                stepMonths(m_year, m_month, 1);
                // The date of the n-th weekday differs from month to month, so it is worked out
                // again. For the first Monday from 20 March 2024, 4 March is past and 1 April is
                // taken.
                day = dayOfNthWeekdayInMonth(m_year, m_month, weekday, n);
            }
            m_current = dateTimeFromYearMonthDay(m_year, m_month, day);
            return inWindow();
        }
        case PLCalendarExceptionType::YearlyByDate: {
            const int64_t month = m_e.yearlyAbsoluteMonth();
            const int64_t day = m_e.yearlyAbsoluteDay();
            if (month < 1 || month > 12 || day < 1 || day > 31)
                return std::nullopt;
            // The start itself is the first occurrence; the month and day checked above are used
            // by next().
            m_current = m_start;
            return inWindow();
        }
        case PLCalendarExceptionType::YearlyByPosition: {
            const int64_t n = nthOfOrdinal(m_e.yearlyRelativeOrdinal());
            const int64_t month = m_e.yearlyRelativeMonth();
            const int64_t weekday = m_e.yearlyRelativeDay();
            if (n == 0 || month < 1 || month > 12 || weekday < 0 || weekday > 6)
                return std::nullopt;
            if (dayOfNthWeekdayInMonth(m_year, month, weekday, n) < m_day)
                ++m_year;
            m_current = dateTimeFromYearMonthDay(m_year, month, dayOfNthWeekdayInMonth(m_year, month, weekday, n));
            return inWindow();
        }
        }
        return std::nullopt;
    }

    /// The occurrence after the last one answered, or none.
    std::optional<PLDateTime> next()
    {
        switch (static_cast<PLCalendarExceptionType>(m_type)) {
        case PLCalendarExceptionType::Daily:
        case PLCalendarExceptionType::DailyByPeriod:
            // The lower limit makes the walk advance even for a frequency of 0. The upper one
            // prevents overflow and loses nothing, as a step of that size already leaves the
            // window.
            m_current += std::max<int64_t>(1, std::min(m_e.dailyFrequency(), PLCalendarExceptionMaxSpanDays + 1))
                * PLMinutesPerDay;
            return inWindow();
        case PLCalendarExceptionType::Weekly:
            // After a Saturday this passes 7, which makes weeklyFrom go straight to the next
            // counted week.
            return weeklyFrom(m_weekday + 1);
        case PLCalendarExceptionType::MonthlyByDay:
            stepMonths(m_year, m_month, monthlyFrequency(m_e.monthlyAbsoluteFrequency()));
            // Year and month stay those of the intended month even when the day runs on: day 31 in
            // April falls on 1 May, yet the next step counts from April.
            m_current = dateTimeFromYearMonthDay(m_year, m_month, m_e.monthlyAbsoluteDay());
            return inWindow();
        case PLCalendarExceptionType::MonthlyByPosition:
            stepMonths(m_year, m_month, monthlyFrequency(m_e.monthlyRelativeFrequency()));
            m_current = dateTimeFromYearMonthDay(m_year, m_month,
                dayOfNthWeekdayInMonth(
                    m_year, m_month, m_e.monthlyRelativeDay(), nthOfOrdinal(m_e.monthlyRelativeOrdinal())));
            return inWindow();
        case PLCalendarExceptionType::YearlyByDate:
            ++m_year;
            m_current = dateTimeFromYearMonthDay(m_year, m_e.yearlyAbsoluteMonth(), m_e.yearlyAbsoluteDay());
            return inWindow();
        case PLCalendarExceptionType::YearlyByPosition: {
            ++m_year;
            const int64_t month = m_e.yearlyRelativeMonth();
            m_current = dateTimeFromYearMonthDay(m_year, month,
                dayOfNthWeekdayInMonth(
                    m_year, month, m_e.yearlyRelativeDay(), nthOfOrdinal(m_e.yearlyRelativeOrdinal())));
            return inWindow();
        }
        }
        return std::nullopt;
    }

private:
    // The upper limit keeps the month arithmetic small for extreme stored frequencies.
    static int64_t monthlyFrequency(int64_t frequency) { return std::clamp<int64_t>(frequency, 1, 12 * 1000); }

    // Both ends of the window belong to it. None ends the walk for the callers, which do not ask
    // again.
    std::optional<PLDateTime> inWindow() const
    {
        if (m_current < m_windowFirst || m_current > m_windowLast)
            return std::nullopt;
        return m_current;
    }

    // The first flagged weekday from `weekday` on in the current week, else in the week a frequency later.
    std::optional<PLDateTime> weeklyFrom(int64_t weekday)
    {
        bool anyFlag = false;
        for (int64_t day = 0; day < 7; ++day)
            anyFlag = anyFlag || m_e.isWeeklyDayFlagged(day);
        // With no weekday flagged the search loop below would never end.
        if (!anyFlag)
            return std::nullopt;
        const int64_t frequency = std::clamp<int64_t>(m_e.weeklyFrequency(), 1, PLCalendarExceptionMaxSpanDays / 7);
        // A start on Wednesday with only Monday flagged and a frequency of 2 finds nothing in days
        // 3 to 6, moves the week start by 14 days and answers the Monday 12 days after the start.
        // A second pass covers the whole week, so it always finds a flagged day.
        for (;;) {
            for (int64_t day = weekday; day < 7; ++day) {
                if (m_e.isWeeklyDayFlagged(day)) {
                    m_weekday = day;
                    m_current = m_weekStart + day * PLMinutesPerDay;
                    return inWindow();
                }
            }
            m_weekStart += frequency * PLMinutesPerWeek;
            weekday = 0;
        }
    }

    const PLCalendarException& m_e;
    int32_t m_type;
    PLDateTime m_start;
    PLDateTime m_windowFirst;
    PLDateTime m_windowLast;
    PLDateTime m_current = PLNoDate;
    // The Sunday of the week last searched, used by the weekly type only.
    PLDateTime m_weekStart = PLNoDate;
    int64_t m_weekday = 0;
    int64_t m_year = 0;
    int64_t m_month = 0;
    // The start's day of the month; unlike the year and month it does not move with the walk.
    int64_t m_day = 0;
};

} // namespace

PLExceptionRecount calculateOccurences(const PLCalendarException& exception, bool useEndDate)
{
    // Begins with the definition's own values, so an early return leaves what is not recalculated
    // as it was.
    PLExceptionRecount result { exception.finish(), exception.occurrences() };
    if (exception.exceptionType() < 1 || exception.exceptionType() > 7)
        return result;
    OccurrenceWalk walk(exception);
    const std::optional<PLDateTime> first = walk.first();
    if (!useEndDate) {
        if (!first)
            return result;
        const int64_t wanted = std::min(exception.occurrences(), PLCalendarExceptionMaxOccurrences);
        PLDateTime last = *first;
        // The first occurrence is already counted. Every second day from 1 May with 3 wanted gives
        // 1, 3 and 5 May, so the finish is 5 May; with 0 or 1 wanted the loop does not run.
        for (int64_t count = 1; count < wanted; ++count) {
            const std::optional<PLDateTime> date = walk.next();
            if (!date)
                break;
            last = *date;
        }
        result.finish = startOfDay(last);
        return result;
    }
    // Whole days are compared because occurrences may carry the start's time. Daily from 1 May
    // 09:00 to a finish on 3 May 00:00 counts 3, although 3 May 09:00 is later than the finish.
    const PLDateTime finish = exception.finish() == PLNoDate ? PLNoDate : startOfDay(exception.finish());
    if (!first || finish == PLNoDate || startOfDay(*first) > finish) {
        result.occurrences = 0;
        return result;
    }
    int64_t count = 1;
    while (count < PLCalendarExceptionMaxOccurrences) {
        const std::optional<PLDateTime> date = walk.next();
        // Occurrences are compared until the first one past the finish, which is not counted.
        if (!date || startOfDay(*date) > finish)
            break;
        ++count;
    }
    result.occurrences = count;
    return result;
}
