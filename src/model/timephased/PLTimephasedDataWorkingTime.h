#pragma once

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLWorkArithmetic.h"

#include <algorithm>
#include <cstddef>

// Working-time arithmetic of the distribution: one calendar with the owner's elapsed flag. Without a
// calendar (an owner-less copy) plain minutes count as working time.

/// The most minutes the periods read from a file may reach from where they are measured: as far as a
/// per-day array may span. Beyond it the records are damage, and laying them out or writing them back day
/// by day would take without bound.
inline constexpr PLDuration PLTimephasedReadReach = PLMaxUsageDays * PLMinutesPerDay;

/// Whether a date read from a file lies within PLTimephasedReadReach of origin, either way.
inline bool isWithinTimephasedReadReach(PLDateTime origin, PLDateTime date)
{
    if (isNoDate(origin) || isNoDate(date))
        return false;
    const int64_t distance = minutesBetweenDates(origin, date);
    return distance >= -PLTimephasedReadReach && distance <= PLTimephasedReadReach;
}

class PLTimephasedWorkingTime
{
public:
    PLTimephasedWorkingTime(PLCalendar* calendar, bool elapsed)
        : m_calendar(calendar)
        , m_elapsed(elapsed)
    { }

    PLCalendar* calendar() const { return m_calendar; }
    bool elapsed() const { return m_elapsed; }

    /// A record in the reset state with the elapsed flag.
    PLDateData record() const
    {
        PLDateData data;
        data.durationEnumerated = m_elapsed;
        return data;
    }

    /// Working minutes from from to toDate (0 when toDate is not after from).
    PLDuration duration(PLDateTime from, PLDateTime toDate) const
    {
        PLDateData data = record();
        data.start = from;
        data.finish = toDate;
        if (m_calendar) {
            m_calendar->calculateDuration(data);
            return data.duration;
        }
        return !isNoDate(from) && !isNoDate(toDate) && toDate > from ? toDate - from : 0;
    }

    /// The finish of duration (plus split duration) working minutes from start.
    PLDateTime finish(PLDateTime start, PLDuration duration, PLDuration splitDuration = 0) const
    {
        PLDateData data = record();
        data.start = start;
        data.duration = duration;
        data.splitDuration = splitDuration;
        calculateFinish(data);
        return data.finish;
    }

    void calculateFinish(PLDateData& data) const
    {
        if (m_calendar)
            m_calendar->calculateFinish(data);
        else
            data.finish = !isNoDate(data.start) ? data.start + data.duration + data.splitDuration : data.start;
    }

    /// The working start offset minutes after date (at or after it for offset 0).
    PLDateTime startFor(PLDateTime date, PLDuration offset = 0, bool isDurationNull = false) const
    {
        if (m_calendar)
            return m_calendar->startForDate(date, offset, isDurationNull, m_elapsed);
        return !isNoDate(date) ? date + offset : date;
    }

    /// The working finish at or before date.
    PLDateTime finishFor(PLDateTime date, bool isDurationNull = false) const
    {
        return m_calendar ? m_calendar->finishForDate(date, 0, isDurationNull, m_elapsed) : date;
    }

    /// date moved back onto working time.
    PLDateTime validateFinish(PLDateTime date) const
    {
        return m_calendar ? m_calendar->validateFinishForDate(date, false, false, m_elapsed) : date;
    }

    /// The working minutes of the calendar day of date.
    int64_t dayMinutes(PLDateTime date) const
    {
        return m_calendar ? m_calendar->workingTimeInMinutesForDate(date) : PLMinutesPerDay;
    }

    /// dayMinutes and duration for count consecutive days from firstDay (a midnight) on, each day's
    /// duration taken over the part of [from, toDate) on that day; one calendar walk for all of them.
    void daysMinutes(PLDateTime firstDay, size_t count, PLDateTime from, PLDateTime toDate, int64_t* dayMinutes,
        int64_t* spans) const
    {
        if (m_calendar && !m_elapsed) {
            m_calendar->workingMinutesOfDays(firstDay, count, from, toDate, dayMinutes, spans);
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            const PLDateTime day = firstDay + PLDateTime(i) * PLMinutesPerDay;
            dayMinutes[i] = this->dayMinutes(day);
            spans[i] = duration(std::max(day, from), std::min(day + PLMinutesPerDay, toDate));
        }
    }

private:
    PLCalendar* m_calendar;
    bool m_elapsed;
};

/// The last date periods read from a file may reach: the owner's finish, where the owner's per-day array
/// ends, and never further than PLTimephasedReadReach from start. Periods beyond it are damage: laying them
/// out and writing them back (an element per day) would take as long as the file asks.
inline PLDateTime timephasedReadEnd(PLDateTime start, PLDateTime ownerFinish)
{
    const PLDateTime reach = addMinutesToDate(start, PLTimephasedReadReach);
    return isNoDate(ownerFinish) || ownerFinish > reach ? reach : std::max(ownerFinish, start);
}
