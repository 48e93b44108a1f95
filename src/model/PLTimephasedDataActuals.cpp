// Laying the periods out again from the start, and cutting them at completeThrough so that every period is
// wholly done or wholly remaining.

#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"

#include <algorithm>

// Chains the periods from m_start, each beginning where the duration of the one before ends by the
// calendar. Durations and work stay as they are. m_actualDuration must be up to date beforehand,
// because completeThrough is derived from it.
void PLTimephasedData::startDidChange()
{
    PLCalendar* calendar = ownerCalendar();
    const PLTimephasedWorkingTime time(calendar, elapsed());
    PLDateTime previousStart = time.startFor(m_start);
    PLDuration previousDuration = 0;
    for (PLTimePhasedDataItem& item : m_data) {
        // The first period is placed with a previous duration of 0, directly from the start. The
        // last argument marks a period without duration.
        const PLDateTime start = time.startFor(previousStart, previousDuration, item.duration() == 0);
        item.setStart(start);
        item.setFinish(time.finish(start, item.duration()));
        previousStart = start;
        previousDuration = item.duration();
    }
    m_completeThrough = calculateFinishForDuration(m_actualDuration, m_start, calendar);
    // Data without periods gets its finish from the duration alone.
    m_finish = m_data.isEmpty() ? time.finish(m_start, m_duration) : m_data.last().finish();
}

// Keeps the done work and spreads the given overtime over what remains, cutting the period in
// which the done work ends. It relies on current cumulative work, m_actualWork and
// m_completeThrough, and finishes by updating the summaries.
void PLTimephasedData::saveActualsAndSpreadRemainingOvertimeWork(double overtimeWork)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLTimePhasedDataItemList periods = m_data;
    const PLDuration remaining = remainingDuration();

    // When all is done, nothing remains to carry the overtime, so it is reassigned within the done
    // work.
    if (remaining == 0 && remainingWork() <= 0) {
        const auto setOvertime = [](PLTimePhasedDataItem& item, double overtime) {
            // The total is read before either part changes, so overtime only displaces regular
            // work: a work of 480 with 60 overtime becomes 420 and 60.
            const double work = item.work();
            item.setRegularWork(work - overtime);
            item.setOvertimeWork(overtime);
            if (item.actualWork() > 0)
                item.setActualOvertimeWork(item.actualWork() - item.regularWork());
        };
        if (m_duration == 0) {
            if (!m_data.isEmpty())
                setOvertime(m_data.first(), std::min(overtimeWork, m_data.first().work()));
        } else {
            // Overtime is shared out by duration: 120 over 480 minutes is 0.25 a minute, so a
            // period of 240 minutes gets 60.
            const double rate = overtimeWork / double(m_duration);
            for (PLTimePhasedDataItem& item : m_data) {
                if (item.work() > 0)
                    setOvertime(item, roundWorkMinutes(double(item.duration()) * rate));
            }
        }
        updateSummaries();
        return;
    }

    // Without remaining duration there is no rate, and toGive is handed out whole instead.
    const double rate = remaining != 0 ? finiteOrZero(overtimeWork / double(remaining)) : 0.0;
    const double actual = m_actualWork;
    double toGive = overtimeWork;
    PLTimePhasedDataItemList output;
    output.reserve(periods.size() + 1);
    for (const PLTimePhasedDataItem& period : periods) {
        const double cumulative = period.cummulativeWork();
        const double work = period.work();
        PLTimePhasedDataItem item = period;
        // With an actual work of 600 and three periods of 480, the first ends at 480 and is done,
        // the second runs from 480 to 960 and is cut, and the third starts at 960 and is wholly
        // remaining.
        if (cumulative <= actual) {
            output.append(item);
        } else if (actual > cumulative - work) {
            // Straddles completeThrough: the done part stays, the rest becomes a period of its own.
            PLTimePhasedDataItem rest;
            // The rest is filled before the item is shortened, because it reads the item's old
            // finish and regular work.
            rest.setOffset(m_actualDuration);
            rest.setStart(time.startFor(m_completeThrough));
            rest.setFinish(item.finish());
            rest.setDuration(time.duration(rest.start(), rest.finish()));
            rest.setRegularWork(
                item.regularWork() > 0 ? item.regularWork() - (item.actualWork() - item.actualOvertimeWork()) : 0.0);
            if (remaining != 0) {
                rest.setOvertimeWork(roundWorkMinutes(double(rest.duration()) * rate));
            } else {
                rest.setOvertimeWork(toGive);
                toGive = 0;
            }
            rest.setModified(item.modified());
            rest.setIsSplit(item.isSplit());

            item.setFinish(m_completeThrough);
            item.setDuration(time.duration(item.start(), m_completeThrough));
            // The done part holds exactly its actual work, regular and overtime apart, so nothing
            // in it remains.
            item.setRegularWork(item.actualWork() - item.actualOvertimeWork());
            item.setOvertimeWork(item.actualOvertimeWork());
            output.append(item);
            // A rest with neither duration nor work is dropped.
            if (rest.duration() != 0 || rest.work() > 0)
                output.append(rest);
        } else {
            item.setOvertimeWork(remaining != 0 ? roundWorkMinutes(double(item.duration()) * rate) : toGive);
            item.setActualWork(0);
            item.setActualOvertimeWork(0);
            output.append(item);
        }
        // Overtime given to a period not yet begun is taken off, so with no remaining duration the
        // first such period gets it all and later ones get 0.
        if (item.actualWork() == 0)
            toGive -= item.overtimeWork();
    }
    m_data = output;
    updateSummaries();
}
