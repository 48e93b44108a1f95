// Following the owner's units and calendar.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

void PLTimephasedData::entryDidChangeUnits()
{
    if (!m_parent || checkEmptyData())
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    if (m_actualWork > 0)
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());

    const double units = m_parent->units();
    // Under fixed units or fixed work in automatic scheduling the work stays and the durations follow;
    // otherwise the durations stay and the work follows.
    const bool keepWork
        = m_parent->taskType() != PLTaskType::FixedDuration && m_parent->taskMode() == PLTaskMode::Automatic;
    PLDateTime start = m_start;
    PLDuration offset = 0;
    double cumulative = 0;
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        PLTimePhasedDataItem& item = m_data[i];
        if (item.work() > item.actualWork()) {
            if (keepWork) {
                // Without units the work cannot set a duration: the period keeps the one it has.
                if (units != 0 && std::isfinite(item.regularWork() / units))
                    item.setDuration(truncatedWorkMinutes(item.regularWork() / units));
                item.setStart(start);
                item.setFinish(time.finish(start, item.duration()));
                item.setOffset(offset);
                if (i == m_data.size() - 1)
                    m_finish = item.finish();
            } else {
                item.setRegularWork(double(item.duration()) * units);
                if (item.overtimeWork() > item.regularWork())
                    item.setOvertimeWork(item.regularWork());
            }
            item.setCummulativeWork(cumulative + item.work());
        }
        cumulative += item.work();
        offset += item.duration();
        start = time.startFor(item.finish());
    }
    updateSummaries();
}

void PLTimephasedData::entryDidChangeCalendar()
{
    if (holdsDoneWork()) {
        layOutRemainingAfterDoneWork();
    } else {
        // A manually scheduled owner keeps its dates when its hours change: periods that begin at its start
        // begin there still, also where the start lies outside the working time (as another program wrote it).
        const bool keepsStart = m_parent && m_parent->taskMode() == PLTaskMode::Manual && !m_data.isEmpty()
            && m_data.first().start() == m_parent->start();
        entryDidChangeStart();
        if (keepsStart && !m_data.isEmpty() && m_data.first().duration() != 0)
            m_data.first().setStart(std::min(m_data.first().start(), m_parent->start()));
    }
    updateSummaries();
}

void PLTimephasedData::measurePeriodsInCalendar()
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.duration() != 0)
            item.setDuration(std::max<PLDuration>(time.duration(item.start(), item.finish()), 0));
    }
    updateSummaries();
}

bool PLTimephasedData::holdsDoneWork() const
{
    return m_actualWork > 0 && std::any_of(m_data.cbegin(), m_data.cend(), [](const PLTimePhasedDataItem& item) {
        return item.actualWork() > 0;
    });
}

void PLTimephasedData::layOutRemainingAfterDoneWork()
{
    // Work done is history: a calendar that no longer has the working time it was done in changes
    // neither where nor how long it was done. Only what remains is scheduled on the new calendar.
    qsizetype lastDone = -1;
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        if (m_data[i].actualWork() > 0)
            lastDone = i;
    }
    if (lastDone < 0)
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    PLTimePhasedDataItemList result = m_data.mid(0, lastDone + 1);
    PLTimePhasedDataItem& boundary = result.last();
    bool wasCut = false;
    if (boundary.actualWork() < boundary.work()) {
        // The partly done period ends at completeThrough with the minutes its done work took; the rest of
        // it follows with the remaining work.
        const PLDuration doneMinutes = boundary.actualDuration();
        const double doneRegular = boundary.actualWork() - boundary.actualOvertimeWork();
        PLTimePhasedDataItem rest = boundary;
        rest.setDuration(std::max<PLDuration>(boundary.duration() - doneMinutes, 0));
        rest.setRegularWork(std::max(0.0, boundary.regularWork() - doneRegular));
        rest.setOvertimeWork(std::max(0.0, boundary.overtimeWork() - boundary.actualOvertimeWork()));
        rest.setActualWork(0);
        rest.setActualOvertimeWork(0);
        const PLDateTime cut = isNoDate(m_completeThrough)
            ? boundary.start()
            : std::clamp(m_completeThrough, boundary.start(), std::max(boundary.start(), boundary.finish()));
        boundary.setFinish(cut);
        boundary.setDuration(doneMinutes);
        boundary.setRegularWork(doneRegular);
        boundary.setOvertimeWork(boundary.actualOvertimeWork());
        if (rest.duration() != 0 || rest.work() > 0) {
            result.append(rest);
            wasCut = true;
        }
    }
    for (qsizetype i = lastDone + 1; i < m_data.size(); ++i)
        result.append(m_data[i]);

    PLDateTime previousStart = PLNoDate;
    PLDuration previousDuration = 0;
    for (qsizetype i = lastDone + 1; i < result.size(); ++i) {
        PLTimePhasedDataItem& item = result[i];
        const bool zero = item.duration() == 0;
        const PLDateTime start = isNoDate(previousStart) ? time.startFor(result[lastDone].finish(), 0, zero)
                                                         : time.startFor(previousStart, previousDuration, zero);
        item.setStart(start);
        item.setFinish(time.finish(start, item.duration()));
        previousStart = start;
        previousDuration = item.duration();
    }
    if (wasCut)
        rejoinCutPeriod(result, lastDone, time);
    m_data = result;
    m_finish = m_data.last().finish();
}

void PLTimephasedData::rejoinCutPeriod(
    PLTimePhasedDataItemList& items, qsizetype doneIndex, const PLTimephasedWorkingTime& time)
{
    // Where the calendar still has the done part's working time and the rest follows it directly at the
    // same rates, the two are one period again (as they were before, when the calendar change is undone).
    PLTimePhasedDataItem& done = items[doneIndex];
    const PLTimePhasedDataItem& rest = items[doneIndex + 1];
    if (done.duration() == 0 || rest.duration() == 0 || time.duration(done.start(), done.finish()) != done.duration()
        || time.finish(done.start(), done.duration() + rest.duration()) != rest.finish()
        || done.regularRate() != rest.regularRate() || done.overtimeRate() != rest.overtimeRate())
        return;
    done.setFinish(rest.finish());
    done.setDuration(done.duration() + rest.duration());
    done.setRegularWork(done.regularWork() + rest.regularWork());
    done.setOvertimeWork(done.overtimeWork() + rest.overtimeWork());
    items.removeAt(doneIndex + 1);
}
