/*
 * Turns the pattern of a recurring task into its list of start dates. The project overload picks a
 * calendar and passes it on; the calendar overload chooses a rule by recurrence type. Each rule
 * supplies a first date and a step to the next one, and the shared run loop collects dates until
 * the end date or the count is reached. The steps keep their position in local variables captured
 * by reference, so they must be called strictly in sequence.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLTimescale.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLRecurringTaskData.h"

#include <algorithm>
#include <functional>

namespace {

// Dates outside these years cannot be meant; they would only drive the date arithmetic into overflow.
constexpr PLDateTime EarliestDate = dateTimeFromYearMonthDay(1, 1, 1);
constexpr PLDateTime LatestDate = dateTimeFromYearMonthDay(9999, 12, 31);

// Applied to the dates that go into a calculation, not to those it generates; the latter are
// bounded by the limits on frequency and count.
bool isUsableDate(PLDateTime date)
{
    return date >= EarliestDate && date <= LatestDate;
}

/// The argument of dayOfNthWeekdayInMonth for an ordinal: 0 to 3 the first to fourth, above that the last.
int64_t nthOfOrdinal(int64_t ordinal)
{
    // Ordinal 2 gives 3, the third weekday; 4 gives -1, and so does a negative ordinal.
    return ordinal >= 0 && ordinal <= 3 ? ordinal + 1 : -1;
}

int64_t frequency(int64_t value, int64_t maximum = PLRecurringTaskMaxOccurrences)
{
    // The lower limit matters most: a step of 0 would repeat one date until the count runs out.
    return std::clamp<int64_t>(value, 1, maximum);
}

/// Year and month that step by whole months, one wrap of the year per step.
struct MonthCursor
{
    int64_t year;
    int64_t month;

    // Needs a month from 1 to 12 and at most 12 months per step, which the callers ensure through
    // frequency(value, 12). November plus 3 is 14, so February of the next year.
    void step(int64_t months)
    {
        month += months;
        if (month > 12) {
            month -= 12;
            ++year;
        }
    }
};

} // namespace

void PLRecurringTaskData::calculateOccurrences(const PLProject& project)
{
    std::shared_ptr<PLCalendar> calendar
        = m_calendarIndex < 1 ? project.projectCalendar() : project.calendarAtIndex(m_calendarIndex - 1);
    // Covers an index for which the project has no calendar.
    if (!calendar)
        calendar = project.projectCalendar();
    calculateOccurrences(calendar.get());
}

void PLRecurringTaskData::calculateOccurrences(PLCalendar* calendar)
{
    m_startDates.clear();
    if (!isUsableDate(m_start) || (m_useEndDate && !isUsableDate(m_finish))) {
        // With an end date the count is a result, so it becomes 0. In a counted range it is the
        // user's input and stays untouched.
        if (m_useEndDate)
            m_occurrences = 0;
        return;
    }
    const bool elapsed = isElapsed(m_durationFormat);
    // Dates rebuilt from year, month and day begin at midnight, so those rules add this back;
    // 09:30 is 570.
    const int64_t timeOfDay = minuteOfDay(m_start);

    // Every rule computes its first date and a step to the next one; the range ends on a date or a count.
    auto run = [this](PLDateTime first, const std::function<PLDateTime(PLDateTime)>& next) {
        PLDateTime date = first;
        if (m_useEndDate) {
            int64_t count = 0;
            // The finish is inclusive and compared to the minute: an occurrence at 09:00 on the
            // last day needs a finish of 09:00 or later.
            while (date <= m_finish && count < PLRecurringTaskMaxOccurrences) {
                m_startDates.append(date);
                ++count;
                date = next(date);
            }
            m_occurrences = count;
            return;
        }
        // Limited again because setOccurrences accepts any number.
        const int64_t count = std::clamp<int64_t>(m_occurrences, 0, PLRecurringTaskMaxOccurrences);
        for (int64_t index = 0; index < count; ++index) {
            m_startDates.append(date);
            date = next(date);
        }
        // The finish becomes the last start, not the end of that task. With a count of 0 it keeps
        // its old value.
        if (!m_startDates.isEmpty())
            m_finish = m_startDates.last();
    };

    switch (m_recurrenceType) {
    case PLRecurrenceType::None:
        m_startDates.append(m_start);
        m_finish = m_start;
        return;

    case PLRecurrenceType::Daily: {
        auto workingStart = [calendar, elapsed, this](PLDateTime date) -> PLDateTime {
            if (!m_dailyWorkday || !calendar)
                return date;
            return calendar->startForDate(date, 0, false, elapsed);
        };
        const int64_t days = frequency(m_dailyFrequency);
        // Steps from the date already moved by the calendar. If Saturday was moved to Monday, a
        // daily step goes on to Tuesday and does not produce Monday twice.
        run(workingStart(m_start),
            [&](PLDateTime date) { return workingStart(addTimescaleUnits(date, days, PLTimelineUnitType::Day)); });
        return;
    }

    case PLRecurrenceType::Weekly: {
        // Weeks run Sunday to Saturday here, whatever the locale's first weekday.
        QList<int64_t> days;
        for (int64_t day = 0; day < 7; ++day) {
            if (m_weekly[size_t(day)])
                days.append(day);
        }
        // Falls back to the start's weekday, which also guarantees that days.first() below exists.
        if (days.isEmpty())
            days.append(weekdayOfDateTime(m_start));
        const int64_t weekStep = frequency(m_weeklyFrequency) * PLMinutesPerWeek;
        int64_t weekday = weekdayOfDateTime(m_start);
        PLDateTime week = startOfWeek(m_start, 0);
        auto advance = [&](PLDateTime date) {
            // The days are in ascending order, so the first later one is the nearest. From Monday
            // (1) to Thursday (4) adds three days.
            const auto later = std::find_if(days.begin(), days.end(), [&](int64_t day) { return day > weekday; });
            if (later != days.end()) {
                date += (*later - weekday) * PLMinutesPerDay;
                weekday = *later;
                return date;
            }
            weekday = days.first();
            // The week moves on only when its selected days are used up. Monday and Thursday with
            // frequency 2 give both days, then the Monday two weeks after the first.
            week += weekStep;
            return week + weekday * PLMinutesPerDay;
        };
        // A start on an unselected weekday is not an occurrence itself: from a Wednesday with only
        // Friday selected, the first date is that Friday.
        run(days.contains(weekday) ? m_start : advance(m_start), advance);
        return;
    }

    case PLRecurrenceType::Monthly: {
        int64_t startDay = 0;
        MonthCursor cursor { 0, 0 };
        yearMonthDayFromDateTime(m_start, &cursor.year, &cursor.month, &startDay);
        if (m_monthlyRelative) {
            const int64_t nth = nthOfOrdinal(m_monthlyRelativeOrdinal);
            const int64_t weekday = std::clamp<int64_t>(m_monthlyRelativeDay, 0, 6);
            const int64_t months = frequency(m_monthlyRelativeFrequency, 12);
            auto dateOfMonth = [&] {
                return dateTimeFromYearMonthDay(
                           cursor.year, cursor.month, dayOfNthWeekdayInMonth(cursor.year, cursor.month, weekday, nth))
                    + timeOfDay;
            };
            // The first date must not fall before the start's day. For the second Tuesday and a
            // start on 15 May 2024, 14 May is past, so the series begins on 11 June, whatever the
            // frequency.
            if (dayOfNthWeekdayInMonth(cursor.year, cursor.month, weekday, nth) < startDay)
                cursor.step(1);
            run(dateOfMonth(), [&](PLDateTime) {
                cursor.step(months);
                return dateOfMonth();
            });
        } else {
            // The day is not clamped to the month: day 31 of a 30-day month is the first of the next.
            const int64_t day = std::clamp<int64_t>(m_monthlyAbsoluteDay, 1, 31);
            const int64_t months = frequency(m_monthlyAbsoluteFrequency, 12);
            // Built from the cursor, not from the previous date, so an overflow does not carry on:
            // day 31 gives 31 March, 1 May, 31 May.
            auto dateOfMonth = [&] { return dateTimeFromYearMonthDay(cursor.year, cursor.month, day) + timeOfDay; };
            if (day < startDay)
                cursor.step(1);
            run(dateOfMonth(), [&](PLDateTime) {
                cursor.step(months);
                return dateOfMonth();
            });
        }
        return;
    }

    case PLRecurrenceType::Yearly: {
        if (m_yearlyAbsolute) {
            // This date comes from its own field, so the check of start and finish above has not
            // covered it.
            if (!isUsableDate(m_yearlyAbsoluteDate)) {
                if (m_useEndDate)
                    m_occurrences = 0;
                return;
            }
            int64_t year = 0, month = 0, day = 0;
            yearMonthDayFromDateTime(m_yearlyAbsoluteDate, &year, &month, &day);
            // 29 February falls on 1 March in years without it.
            run(m_yearlyAbsoluteDate, [&](PLDateTime) {
                // Month and day stay those of the original date, so a series from 29 February
                // returns to that day in the next leap year.
                ++year;
                return dateTimeFromYearMonthDay(year, month, day) + timeOfDay;
            });
            return;
        }
        const int64_t nth = nthOfOrdinal(m_yearlyRelativeOrdinal);
        const int64_t weekday = std::clamp<int64_t>(m_yearlyRelativeDay, 0, 6);
        const int64_t month = std::clamp<int64_t>(m_yearlyRelativeMonth, 1, 12);
        int64_t year = yearOfDateTime(m_start);
        auto dayOfYear
            = [&] { return dateTimeFromYearMonthDay(year, month, dayOfNthWeekdayInMonth(year, month, weekday, nth)); };
        // Compares whole days, so an occurrence on the start's own day still counts. For the first
        // Monday in March and a start in June 2024, the series begins on 3 March 2025.
        if (dayOfYear() < startOfDay(m_start))
            ++year;
        run(dayOfYear() + timeOfDay, [&](PLDateTime) {
            ++year;
            return dayOfYear() + timeOfDay;
        });
        return;
    }
    }
}
