// Range calculations: how much work and working time of the distribution falls into a date range, where
// a duration or an amount of work ends, and the summary period and usage record of a range.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataPeriods.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// The part of a period that lies in the window [lo, hi], measured in working minutes.
struct Share
{
    // For a period outside the window the clipped start lies after the clipped finish, so the
    // loops below pass over such periods before they ask for a share.
    PLDateTime start;
    PLDateTime finish;
    PLDuration minutes;
};

// Clips the period to the window and counts the working minutes between the clipped edges. A
// period from minute 480 to 960 against the window 600 to 1200 runs from 600 to 960, which is 360
// minutes if all of that is working time.
Share shareOf(const PLTimePhasedDataItem& item, PLDateTime lo, PLDateTime hi, const PLTimephasedWorkingTime& time)
{
    const PLDateTime start = std::max(item.start(), lo);
    const PLDateTime finish = std::min(item.finish(), hi);
    return { .start = start, .finish = finish, .minutes = time.duration(start, finish) };
}

} // namespace

// Returns work, regular and overtime together, not a length of time. The range is clipped to the
// distribution, then the minutes shared with a period are multiplied by that period's rates: 120
// minutes at a regular rate of 1.0 and an overtime rate of 0.25 add 150.
double PLTimephasedData::workingTimeInMinutesFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const
{
    if (from >= toDate || from >= m_finish || m_start >= toDate)
        return 0;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const PLDateTime lo = std::max(from, m_start);
    const PLDateTime hi = std::min(toDate, m_finish);
    // Without periods the work is taken as flat over the span at the owner's rates; with no owner
    // either there is no rate to apply and the result is 0.
    if (m_data.isEmpty()) {
        if (!m_parent)
            return 0;
        const double minutes = double(time.duration(lo, hi));
        return m_parent->calcUnits() * minutes + m_parent->overtimeWorkRatio() * minutes;
    }
    double work = 0;
    for (const PLTimePhasedDataItem& item : m_data) {
        // The comparison is strict so that a period touching the edge still gets through. With a
        // duration it adds no minutes there, but one without duration has to be reached for its
        // work to count.
        if (item.finish() < lo)
            continue;
        // Stopping here relies on the periods being in order of their start; in an unsorted list
        // later periods would be lost.
        if (item.start() > hi)
            break;
        // Without duration there are no minutes to multiply by a rate, so the work is added whole.
        if (item.duration() == 0) {
            work += item.work();
            continue;
        }
        const double minutes = double(shareOf(item, lo, hi, time).minutes);
        work += minutes * item.regularRate() + minutes * item.overtimeRate();
    }
    return work;
}

// Counts the working minutes of the clipped range and takes off those that fall into splits. Five
// days of 480 minutes with a split of one day give 2400 - 480 = 1920.
PLDuration PLTimephasedData::durationInMinutesFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const
{
    if (from >= toDate || from >= m_finish)
        return 0;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const PLDateTime lo = std::max(from, m_start);
    const PLDateTime hi = std::min(toDate, m_finish);
    PLDuration result = time.duration(lo, hi);
    // A range that ends before the distribution starts passes the first check and arrives here
    // with hi below lo. The splits are then skipped, and the limit at the end keeps the result
    // from going below 0.
    if (hi > lo) {
        for (const PLTimePhasedDataItem& item : m_data) {
            if (item.finish() < lo)
                continue;
            if (item.start() > hi)
                break;
            if (item.isSplit())
                result -= shareOf(item, lo, hi, time).minutes;
        }
    }
    return std::max<PLDuration>(result, 0);
}

// Adds up, over the periods that are completely done, how far the recorded duration exceeds the
// working minutes the given calendar finds in the same span. A done period of 480 minutes on a day
// that the calendar now treats as free adds 480.
PLDuration PLTimephasedData::doneMinutesOutsideCalendar(PLCalendar* calendar, bool elapsed) const
{
    PLDuration result = 0;
    // Built on the first period that needs it, so a distribution without finished work does not
    // set up the calendar arithmetic.
    std::optional<PLTimephasedWorkingTime> time;
    for (const PLTimePhasedDataItem& item : m_data) {
        if (!(item.actualWork() > 0) || item.actualWork() < item.work() || item.duration() == 0)
            continue;
        if (!time)
            time.emplace(calendar, elapsed);
        // The limit applies to the single period: one whose span now holds more working minutes
        // than recorded must not cancel the surplus of another.
        result += std::max<PLDuration>(item.duration() - time->duration(item.start(), item.finish()), 0);
    }
    return result;
}

PLDuration PLTimephasedData::splitDurationInMinutesFromDate(
    PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const
{
    // Besides ranges outside the distribution, a range that ends at or before the complete-through
    // date reports no split time, even if a split lies in it. m_splitDuration serves as a quick
    // test, so it has to be kept in step with the split periods or they are ignored here.
    if (from >= toDate || from >= m_finish || m_splitDuration == 0 || m_start >= toDate || m_completeThrough >= toDate
        || m_data.isEmpty())
        return 0;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    PLDuration result = 0;
    for (const PLTimePhasedDataItem& item : m_data) {
        if (item.finish() < from)
            continue;
        if (item.start() > toDate)
            break;
        if (item.isSplit())
            result += shareOf(item, from, toDate, time).minutes;
    }
    return result;
}

// Walks the periods and uses up the regular work until it runs out, adding the minutes passed;
// splits are left out of the result. With 480 work in 480 minutes followed by 240 work in 480
// minutes, a request for 600 takes 480 + 120 / 0.5 = 720 minutes.
PLDuration PLTimephasedData::durationInMinutesForRegularWork(double regularWork, PLDuration* splitDuration) const
{
    (void)splitDuration;
    double rest = regularWork;
    const double units = m_parent ? m_parent->units() : 0.0;
    // Work beyond the periods runs at the owner's units; without units, at the distribution's own rate.
    const auto minutesAtUnits = [&](double work) {
        if (units > 0)
            return work / units;
        const double rate = m_duration != 0 ? m_regularWork / double(m_duration) : 0.0;
        // With neither units nor a rate, one minute of work takes one minute, which also avoids a
        // division by zero.
        return rate > 0 ? work / rate : work;
    };
    if (m_data.isEmpty()) {
        const double rate = m_duration != 0 ? m_regularWork / double(m_duration) : 0.0;
        // Here the order of preference is reversed: the distribution's own average rate comes
        // first, and the owner's units are used when there is none.
        return truncatedWorkMinutes(rate > 0 ? rest / rate : minutesAtUnits(rest));
    }
    PLDuration running = 0;
    for (const PLTimePhasedDataItem& item : m_data) {
        if (item.isSplit())
            continue;
        // Equality counts the period as used up, so work that ends exactly at its end gets its
        // full duration. A period without regular work passes too and adds its minutes without
        // reducing the rest.
        if (item.regularWork() <= rest) {
            running += item.duration();
            if (item.regularWork() > 0)
                rest -= item.regularWork();
            continue;
        }
        if (rest > 0 && item.duration() != 0)
            return running + truncatedWorkMinutes(rest / (item.regularWork() / double(item.duration())));
        return running;
    }
    if (rest > 0)
        running += truncatedWorkMinutes(minutesAtUnits(rest));
    return running;
}

// Moves the date to where work can next begin, by the same rule that periodAfter uses to place a
// following period.
PLDateTime PLTimephasedData::calculateNextStartDateForDate(PLDateTime date, PLCalendar* calendar) const
{
    return PLTimephasedWorkingTime(calendar, elapsed()).startFor(date);
}

// Lengthens the duration by the splits that begin before it is used up, judged by their offset.
// For a duration of 960, a split at offset 480 counts, while one at offset 960 does not, since it
// follows the work.
PLDateTime PLTimephasedData::calculateFinishForDuration(
    PLDuration duration, PLDateTime start, PLCalendar* calendar) const
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    PLDateData data = time.record();
    data.start = start;
    data.duration = duration;
    if (m_splitDuration != 0) {
        for (const PLTimePhasedDataItem& item : m_data) {
            if (item.offset() >= duration)
                break;
            if (item.isSplit())
                data.splitDuration += item.duration();
        }
    }
    time.calculateFinish(data);
    return data.finish;
}

// Finds the finish for a start and duration that need not match the distribution's own, and
// reports in splitDuration the split time passed on the way. The elapsed flag comes from the
// record, not from the distribution.
void PLTimephasedData::calculateFinish(PLDateData* data, PLCalendar* calendar) const
{
    if (!data)
        return;
    const PLTimephasedWorkingTime time(calendar, data->durationEnumerated);
    const PLDateTime start = data->start;
    const PLDuration duration = data->duration;
    data->splitDuration = 0;
    // No duration leaves the finish on the start as given, without moving it to working time.
    if (duration == 0) {
        data->finish = start;
        return;
    }
    if (start >= m_finish || m_splitDuration == 0) {
        time.calculateFinish(*data);
        return;
    }
    if (data->durationEnumerated) {
        data->finish = start + duration;
        return;
    }
    // The splits that lie ahead of the start stretch the working time by their own length.
    PLDateData working = time.record();
    PLDuration budget = duration;
    working.start = start;
    if (start < m_start) {
        // Working minutes ahead of the distribution use up part of the duration first. If they
        // cover it, the work ends before the periods begin and no split can affect it; otherwise
        // the walk goes on from m_start with what is left.
        const PLDuration before = time.duration(start, m_start);
        if (before >= duration) {
            time.calculateFinish(*data);
            return;
        }
        budget = duration - before;
        working.start = m_start;
    }
    // Two counts run from here: budget falls as worked periods are passed, while working.duration
    // grows by the splits met before budget is spent. For 960 minutes over 480 worked, 480 split
    // and 480 worked, the budget goes 960, 480, 480, 0 and the duration becomes 1440.
    working.duration = budget;
    for (const PLTimePhasedDataItem& item : m_data) {
        if (budget <= 0)
            break;
        if (item.finish() <= working.start)
            continue;
        // A period already running at the start counts with its remaining part, not its full
        // duration.
        const PLDuration part
            = item.start() >= working.start ? item.duration() : time.duration(working.start, item.finish());
        if (item.isSplit()) {
            working.duration += part;
            data->splitDuration += part;
        } else {
            budget -= part;
        }
    }
    // The lengthened duration stays in this separate record, so on this path the caller's record
    // keeps the duration it asked for.
    time.calculateFinish(working);
    data->finish = working.finish;
}

// Finds the date at which the given amount of total work is reached, by interpolating inside the
// period where the cumulative work passes it. If 480 lies before a period of 240 work in 480
// minutes, a target of 600 falls (600 - 480) / 0.5 = 240 working minutes after that period's
// start.
PLDateTime PLTimephasedData::calculateFinishForWork(PLCalendar* calendar, double work) const
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const double total = this->work();
    if (!m_data.isEmpty() && work < total) {
        for (const PLTimePhasedDataItem& item : m_data) {
            // The search depends on the cumulative work of the periods being current and not
            // falling from one to the next.
            if (item.cummulativeWork() < work)
                continue;
            // An exact hit ends at this period and does not run on into a split behind it. Without
            // duration or work there is no rate to interpolate with, so the finish is used as
            // well.
            if (item.cummulativeWork() == work || item.duration() == 0 || item.work() <= 0)
                return item.finish();
            const double before = item.cummulativeWork() - item.work();
            const double minutes = (work - before) / (item.work() / double(item.duration()));
            return time.finish(item.start(), truncatedWorkMinutes(minutes));
        }
    }
    if (work == total)
        return m_finish;
    double rate = m_duration != 0 ? m_regularWork / double(m_duration) : 1.0;
    // Written as a negated comparison so that a rate that is not a number falls back to 1.0 along
    // with zero and negative ones.
    if (!(rate > 0))
        rate = 1.0;
    // Beyond the distribution only the work past its end still needs time.
    if (total < work)
        return time.finish(m_finish, truncatedWorkMinutes((work - total) / rate));
    // Reached for less than the total when no period gave an answer, as with an empty list: the
    // work is laid from the start at the average regular rate.
    return time.finish(m_start, truncatedWorkMinutes(work / rate));
}

void PLTimephasedData::calculateStart(PLDateData* data, PLCalendar* calendar) const
{
    (void)data;
    (void)calendar;
}

void PLTimephasedData::calculateDuration(PLDateData* data, PLCalendar* calendar) const
{
    (void)data;
    (void)calendar;
}

// Gives the working minutes of a period that lie before the complete-through date: none if it has
// not begun by then, part of its span if the date falls inside it. addActuals divides by the
// result to spread the actual work.
double PLTimephasedData::actualDurationOfItem(const PLTimePhasedDataItem& item) const
{
    if (item.start() >= m_completeThrough)
        return 0;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    if (m_completeThrough < item.finish())
        return double(time.duration(item.start(), m_completeThrough));
    // A period done whole is measured as the days spread its work: over the working minutes its span holds in the
    // calendar used now (a calendar given after the work was recorded makes them other than those it was laid over).
    const PLDuration minutes = time.duration(item.start(), item.finish());
    // If the calendar finds no working minutes in the span, the recorded duration stands in, so
    // that finished work still has a length to be spread over.
    return double(minutes > 0 ? minutes : item.duration());
}

namespace {

/// The actual work a period adds to a range whose window is [lo, hi] (shared by the summary period and the
/// day record).
void addActuals(const PLTimephasedData& data, const PLTimePhasedDataItem& item, PLDateTime lo, PLDateTime hi,
    const PLTimephasedWorkingTime& time, bool round, double& actual, double& actualOvertime)
{
    const PLDateTime completeThrough = data.completeThrough();
    // Strictly inside means the window is partly done. A window that ends at or before the
    // complete-through date is not handled here; summarizePeriods derives its actual work from the
    // total.
    const bool inside = lo < completeThrough && completeThrough < hi;
    if (inside && item.start() < lo) {
        const double done = data.actualDurationOfItem(item);
        if (done > 0) {
            // The period began before the window, so just the done minutes inside the window take
            // their part of the actual work. With 720 done minutes carrying 720 actual work and
            // 240 of them in the window, 240 is added.
            const double minutes
                = double(time.duration(std::max(item.start(), lo), std::min(item.finish(), completeThrough)));
            const double work = minutes * item.actualWork() / done;
            actual += round ? roundWorkMinutes(work) : work;
            actualOvertime += minutes * item.actualOvertimeWork() / done;
        }
    } else if (inside) {
        // The period starts in the window and progress stops before the window ends, so its actual
        // work belongs here whole.
        actual += item.actualWork();
        actualOvertime += item.actualOvertimeWork();
    } else if (item.start() == lo && item.start() == completeThrough) {
        actual = item.actualWork();
        actualOvertime = item.actualOvertimeWork();
    }
}

} // namespace

// Condenses a range into one period: span, offset and duration are set first, then the work is
// filled in from the periods or, without any, from the owner's values. With neither, the work
// stays unset.
PLTimePhasedDataItem PLTimephasedData::timephasedDataFromDate(
    PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const
{
    // A range that misses the distribution comes back with its own dates, unclipped and without
    // work.
    if (from >= toDate || m_finish <= from || m_start >= toDate)
        return PLTimePhasedDataItem({ .start = from, .finish = toDate });
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const PLDateTime lo = std::max(from, m_start);
    const PLDateTime hi = std::min(toDate, m_finish);
    // The offset counts working minutes from the distribution's start; summarizeOwnerValues needs
    // it to tell how much work lies before the range.
    PLTimePhasedDataItem result({
        .start = lo,
        .finish = hi,
        .offset = time.duration(m_start, lo),
        .duration = time.duration(lo, hi),
    });
    if (!m_data.isEmpty())
        summarizePeriods(result, time);
    else if (m_parent)
        summarizeOwnerValues(result);
    return result;
}

void PLTimephasedData::summarizePeriods(PLTimePhasedDataItem& result, const PLTimephasedWorkingTime& time) const
{
    const PLDateTime lo = result.start();
    const PLDateTime hi = result.finish();
    const bool round = m_parent && m_parent->shouldRoundWork();
    double regular = 0;
    double overtime = 0;
    double actual = 0;
    double actualOvertime = 0;
    // Collects work still open on periods without duration. Such work can be undone even when the
    // complete-through date has passed it, so it must be taken off again below.
    double instantLeft = 0;
    double instantOvertimeLeft = 0;
    for (const PLTimePhasedDataItem& item : m_data) {
        if (item.finish() < lo)
            continue;
        if (item.start() > hi)
            break;
        const Share share = shareOf(item, lo, hi, time);
        if (share.minutes == 0 && share.start == m_start && item.duration() == 0) {
            // A milestone with work at the start of the data.
            overtime += item.overtimeWork();
            regular = 0;
        } else if (share.minutes == 0 && instantPeriodCountsIn(item, lo, hi, m_start, m_finish)) {
            // Work that takes no working time, as overtime left alone.
            regular += item.regularWork();
            overtime += item.overtimeWork();
            instantLeft += item.remainingWork();
            instantOvertimeLeft += item.overtimeWork() - item.actualOvertimeWork();
        } else {
            const double work = double(share.minutes) * item.regularRate();
            regular += round ? roundWorkMinutes(work) : work;
            overtime += double(share.minutes) * item.overtimeRate();
        }
        addActuals(*this, item, lo, hi, time, round, actual, actualOvertime);
    }
    result.setRegularWork(regular);
    result.setOvertimeWork(overtime);
    // The window is wholly behind the complete-through date, so its work counts as done except for
    // the open instant work. With 480 regular work and 60 open instant overtime, actual work is
    // 540 - 60 = 480. The regular and overtime work must be set before this, because result.work()
    // is read here.
    if (m_actualWork > 0 && m_completeThrough > lo && hi <= m_completeThrough) {
        actual = result.work() - instantLeft;
        actualOvertime = overtime - instantOvertimeLeft;
    }
    result.setActualWork(actual);
    result.setActualOvertimeWork(actualOvertime);
}

void PLTimephasedData::summarizeOwnerValues(PLTimePhasedDataItem& result) const
{
    // A flat distribution at the owner's units; the owner's actual work fills the range from its start.
    const double units = m_parent->calcUnits();
    const double ratio = m_parent->overtimeWorkRatio();
    result.setRegularWork(units * double(result.duration()));
    result.setOvertimeWork(ratio * double(result.duration()));
    // Work laid before the range, which the owner's actual work fills first. At units 1.0 without
    // overtime, an offset of 480 leaves 240 of 720 actual work for a range of 480.
    const double before = (units + ratio) * double(result.offset());
    const double ownerActual = m_parent->actualWork();
    if (!m_parent->isTimephasedEntry() || !(ownerActual > 0) || result.start() >= m_parent->completeThrough())
        return;
    if (ownerActual >= before + result.work()) {
        result.setActualWork(result.work());
        result.setActualOvertimeWork(result.overtimeWork());
    } else if (m_actualWork > before) {
        result.setActualWork(ownerActual - before);
        // Overtime takes the same share of the actual work as it has of the range's work; the
        // check avoids dividing by zero.
        result.setActualOvertimeWork(
            result.work() > 0 ? result.actualWork() * result.overtimeWork() / result.work() : 0.0);
    }
}

// Builds the period the owner's units alone would give, without looking at the stored periods or
// clipping to the distribution. The ends are first moved to working time.
PLTimePhasedDataItem PLTimephasedData::defaultTimephasedDataFromDate(
    PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const
{
    PLTimePhasedDataItem item;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    item.setStart(time.startFor(from));
    item.setFinish(time.finishFor(toDate));
    item.setDuration(time.duration(item.start(), item.finish()));
    if (!m_parent)
        return item;
    const double units = m_parent->units();
    item.setRegularWork(units * double(item.duration()));
    item.setOvertimeWork(item.regularWork() * m_parent->overtimeWorkRatio());
    item.setCummulativeWork(item.work());
    const bool meetsData = item.start() < m_finish && item.finish() > m_start;
    if (m_parent->isTimephasedEntry() && m_parent->actualWork() > 0 && item.work() > 0 && meetsData) {
        const PLDateTime completeThrough = m_parent->completeThrough();
        if (completeThrough < item.finish()) {
            // Progress stops before the end, so actual work covers the minutes up to the
            // complete-through date, overtime included. At units 1.0, 480 minutes and 120
            // overtime, 240 done minutes give 60 actual overtime and 300 actual work.
            const double minutes = double(time.duration(item.start(), completeThrough));
            const double overtimeRate = item.duration() != 0 ? item.overtimeWork() / double(item.duration()) : 0.0;
            item.setActualOvertimeWork(minutes * overtimeRate);
            item.setActualWork(minutes * units + item.actualOvertimeWork());
        } else {
            item.setActualWork(item.work());
            item.setActualOvertimeWork(item.overtimeWork());
        }
    }
    return item;
}

void PLTimephasedData::calcWorkAndDuration(PLUsageDetailValue* value, PLDateTime forDate, PLCalendar* calendar) const
{
    if (!value)
        return;
    // The cursor is local, so no position in the periods carries over from one call to the next.
    qsizetype cursor = 0;
    calcDayWorkAndDuration(*value, forDate, PLTimephasedWorkingTime(calendar, elapsed()), cursor);
}

// Fills a usage record for a range of dates. If the range misses the distribution, the record is
// left as it was, so the caller has to start with a defined one.
void PLTimephasedData::calcWorkAndDuration(
    PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar) const
{
    if (!value || fromDate > toDate || m_finish < fromDate || m_start > toDate)
        return;
    // A range that just touches an edge is outside when the distribution has a duration; one
    // without duration lies on that edge with its work and still has to be counted.
    if (m_duration != 0 && (fromDate >= m_finish || m_start >= toDate))
        return;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    PLUsageDetailValue& range = *value;
    range.overAllocated = false;
    range.duration = 0;
    range.cumulativeWork = 0;
    range.work = 0;
    range.overtimeWork = 0;
    range.actualWork = 0;
    range.actualOvertimeWork = 0;
    range.availableMinutes = double(time.dayMinutes(fromDate));
    // Starts with the work before the range; the range's own work is added at the end, so 960
    // before and 480 inside give 1440.
    if (m_start < fromDate)
        range.cumulativeWork = workingTimeInMinutesFromDate(m_start, fromDate, calendar);

    const PLDateTime lo = std::max(fromDate, m_start);
    const PLDateTime hi = std::min(toDate, m_finish);
    if (!m_data.isEmpty()) {
        // Every period that meets the window counts, as for the day records.
        for (const PLTimePhasedDataItem& item : m_data) {
            if (item.finish() < lo)
                continue;
            // A period without duration that lies exactly at hi does not end beyond it, so the
            // loop goes on and its work is counted.
            if (item.start() >= hi && item.finish() > hi)
                break;
            const double minutes = double(shareOf(item, lo, hi, time).minutes);
            range.duration += PLDuration(minutes);
            if (item.duration() != 0) {
                const double duration = double(item.duration());
                range.work += minutes * item.regularRate() + minutes * item.overtimeRate();
                range.overtimeWork += minutes * item.overtimeRate();
                if (item.actualWork() > 0) {
                    // Actual work is spread evenly over the recorded duration: 240 actual work in
                    // 480 minutes gives a window of 120 minutes 60.
                    range.actualWork += minutes * item.actualWork() / duration;
                    range.actualOvertimeWork += minutes * item.actualOvertimeWork() / duration;
                }
            } else if (item.work() > 0) {
                range.work += item.work();
                range.overtimeWork += item.overtimeWork();
                if (item.actualWork() > 0) {
                    range.actualWork += item.actualWork();
                    range.actualOvertimeWork += item.actualOvertimeWork();
                }
            }
        }
    } else if (m_parent) {
        if (m_parent->resourceType() != PLResourceType::Material) {
            const PLDuration minutes = time.duration(lo, hi);
            range.work = m_parent->calcUnits() * double(minutes);
            range.duration += minutes;
        } else {
            // For a material resource the owner supplies the duration, and it is asked for the
            // range as given rather than the clipped one.
            range.duration = m_parent->assignmentDurationFromDate(fromDate, toDate);
            range.work = m_parent->calcUnits() * double(range.duration);
        }
    }
    // Available minutes are raised to the work, so the record does not show less availability than
    // work.
    if (range.availableMinutes < range.work)
        range.availableMinutes = range.work;
    range.cumulativeWork += range.work;
}
