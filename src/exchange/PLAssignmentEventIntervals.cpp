#include "exchange/PLAssignmentEventIntervals.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

struct Range
{
    int64_t from;
    int64_t to;
};

/// The filled working ranges of a day pattern, in order.
QList<Range> rangesOf(const PLCalendarWeekday* day)
{
    QList<Range> ranges;
    if (!day || !day->isWorkingDay())
        return ranges;
    for (const _PLWorkingTimes& slot : day->workingTimes()) {
        if (slot.from < 0)
            break;
        ranges.append({ slot.from, slot.to });
    }
    return ranges;
}

/// The working minutes of the ranges inside [from, to) of the day.
int64_t workingMinutesBetween(const QList<Range>& ranges, int64_t from, int64_t to)
{
    int64_t minutes = 0;
    for (const Range& range : ranges)
        minutes += std::max<int64_t>(0, std::min(range.to, to) - std::max(range.from, from));
    return minutes;
}

/// One event per range from `from` to `to` of the day (ranges cut to them).
void appendRanges(QList<PLEventInterval>& events, PLDateTime day, const QList<Range>& ranges, int64_t from, int64_t to)
{
    for (const Range& range : ranges) {
        if (range.to <= from)
            continue;
        if (range.from >= to)
            break;
        events.append({ day + std::max(range.from, from), day + std::min(range.to, to), false });
        if (range.to >= to)
            break;
    }
}

} // namespace

void PrintTo(const PLEventInterval& interval, std::ostream* out)
{
    *out << "{" << interval.start << ".." << interval.end << (interval.allDay ? " all day" : "") << "}";
}

QList<PLEventInterval> createEvents(PLCalendar& calendar, PLDateTime start, PLDateTime finish, const PLDayWork& dayWork)
{
    QList<PLEventInterval> events;
    if (start == PLNoDate || finish == PLNoDate)
        return events;
    const PLDateTime firstDay = startOfDay(start);
    const PLDateTime lastDay = startOfDay(finish);
    const int64_t startMinute = start - firstDay;
    const int64_t finishMinute = finish - lastDay;
    for (PLDateTime day = firstDay; day <= lastDay; day += PLMinutesPerDay) {
        const QList<Range> ranges = rangesOf(calendar.calendarWeekDayForDate(day));
        const double work = dayWork ? dayWork(day) : 0.0;
        if (firstDay == lastDay) {
            if (workingMinutesBetween(ranges, startMinute, finishMinute) > 0 || work > 0)
                appendRanges(events, day, ranges, startMinute, finishMinute);
            break;
        }
        const int64_t from = day == firstDay ? startMinute : 0;
        const int64_t to = day == lastDay ? finishMinute : PLMinutesPerDay;
        const int64_t available = workingMinutesBetween(ranges, from, to);
        // A day without work gets no event, also where it has working time.
        if (work <= 0)
            continue;
        if (std::abs(work - double(available)) >= 0.5) {
            // Part-time, a contour or work on a day off: one event of the day's work from the day's first
            // working minute; a day off takes its weekday's standard pattern, and without one the day's start.
            const QList<Range> pattern = ranges.isEmpty() ? rangesOf(calendar.standardWeekDayForDate(day)) : ranges;
            int64_t first = pattern.isEmpty() ? 0 : pattern.first().from;
            if (day == firstDay)
                first = std::max(first, startMinute);
            events.append({ day + first, day + first + int64_t(std::floor(work)), false });
            continue;
        }
        appendRanges(events, day, ranges, from, to);
    }
    return events;
}

QList<PLEventInterval> createAllDayEvents(
    PLCalendar& calendar, PLDateTime start, PLDateTime finish, const PLDayWork& dayWork)
{
    QList<PLEventInterval> events;
    if (start == PLNoDate || finish == PLNoDate)
        return events;
    const PLDateTime firstDay = startOfDay(start);
    const PLDateTime lastDay = startOfDay(finish);
    bool open = false;
    PLEventInterval current;
    for (PLDateTime day = firstDay; day <= lastDay; day += PLMinutesPerDay) {
        const double work = dayWork ? dayWork(day) : 0.0;
        const QList<Range> ranges = rangesOf(calendar.calendarWeekDayForDate(day));
        if (work > 0) {
            if (!open) {
                open = true;
                current = { day + (ranges.isEmpty() ? 0 : ranges.first().from), PLNoDate, true };
            }
            // Where a gap closes the run, it ends with the working time of its last day with work.
            current.end = day + (ranges.isEmpty() ? PLMinutesPerDay : ranges.last().to);
        } else if (open) {
            events.append(current);
            open = false;
        }
    }
    if (open) {
        current.end = finish;
        events.append(current);
    }
    return events;
}
