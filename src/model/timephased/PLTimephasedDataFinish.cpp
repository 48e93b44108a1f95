// Following the owner's finish: the last period is stretched, cut or followed by a new one (work owners),
// or every period is rescaled to the new duration (material and cost owners).

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Moves the periods to the owner's finish after its finish or actual finish changes. Both entry
// points run through applyFinishChange, which copies the owner's start and finish into m_start and
// m_finish and then branches on the resource type. The work path moves the last period, recounts
// durations from the periods and only then spreads work, as each step reads what the one before
// left in m_data. The quantity path lays the periods out again from m_start. Both paths end in
// updateSummaries.
void markDone(PLTimePhasedDataItem& item)
{
    item.setActualWork(item.work());
    item.setActualOvertimeWork(item.overtimeWork());
}

} // namespace

void PLTimephasedData::entryDidChangeFinish()
{
    applyFinishChange(false);
}

void PLTimephasedData::entryDidChangeActualFinish()
{
    applyFinishChange(true);
}

void PLTimephasedData::applyFinishChange(bool actualFinish)
{
    if (!m_parent || checkEmptyData())
        return;
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    // A distribution without duration has nothing to stretch or cut, so its periods go. Past this
    // point m_duration is not zero, which the division in applyFinishOnQuantityPath relies on.
    if (m_duration == 0) {
        removeAllItems();
        return;
    }
    if (m_data.isEmpty()) {
        updateSummaries();
        return;
    }
    if (m_parent->resourceType() == PLResourceType::Work) {
        applyFinishOnWorkPath(actualFinish);
        return;
    }
    applyFinishOnQuantityPath();
    if (actualFinish) {
        // The owner has taken all its work as done; its periods say the same, whatever the resource kind.
        for (PLTimePhasedDataItem& item : m_data)
            markDone(item);
        updateSummaries();
    }
}

void PLTimephasedData::applyFinishOnWorkPath(bool actualFinish)
{
    const bool taskWithoutWork
        = m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Task && m_parent->work() == 0;
    const std::optional<double> rate = moveLastPeriodToFinish(taskWithoutWork);
    // A rate comes back only when the last period was itself stretched or cut. Its work may have
    // to be set here, because moveLastPeriodToFinish leaves the work alone when shouldAdjustWork()
    // is false. A task without work gets one minute of work per minute, so a period of 240 minutes
    // carries 240.
    if (rate && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Task) {
        PLTimePhasedDataItem& last = m_data.last();
        if (taskWithoutWork)
            last.setRegularWork(double(last.duration()));
        else if (actualFinish)
            last.setRegularWork(roundWorkMinutes(finiteOrZero(double(last.duration()) * *rate)));
    }

    // The duration counters are added to period by period below, so they start from zero;
    // m_completeThrough keeps m_start when no actual duration is found.
    m_duration = 0;
    m_splitDuration = 0;
    m_actualDuration = 0;
    m_completeThrough = m_start;
    if (actualFinish)
        completeEveryPeriod();
    else
        recountAfterFinish();
    if (taskWithoutWork)
        m_regularWork = double(m_duration);
    if (actualFinish)
        m_completeThrough = m_finish;
    else if (!m_parent->shouldAdjustWork())
        spreadRemainingWorkFlat();
    updateSummaries();
}

// Returns the last period's rate from before the move, or nothing when no period was stretched or
// cut: after appending, when the finish already fits, and when dropping late periods was enough.
std::optional<double> PLTimephasedData::moveLastPeriodToFinish(bool taskWithoutWork)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLDateTime newFinish = m_finish;
    const bool adjust = m_parent->shouldAdjustWork();
    const bool round = m_parent->shouldRoundWork();
    const auto rounded = [round](double value) { return round ? roundWorkMinutes(value) : value; };
    // The last period takes the new finish at its own rate.
    const auto moveLast = [&]() {
        PLTimePhasedDataItem& last = m_data.last();
        // Read before the duration changes, so that the old proportion applies to the new length:
        // 960 of work over 480 minutes is rate 2, and 600 minutes then carry 1200.
        const double rate = last.regularRate();
        last.setFinish(newFinish);
        last.setDuration(time.duration(last.start(), newFinish));
        if (adjust)
            last.setRegularWork(rounded(finiteOrZero(double(last.duration()) * rate)));
        return rate;
    };

    if (m_data.last().finish() < newFinish) {
        const PLTimePhasedDataItem& last = m_data.last();
        if (!last.modified())
            return moveLast();
        // An edited last period stays as the user left it; the new time gets its own period.
        const PLDuration offset = last.offset() + last.duration();
        const PLDateTime start = time.startFor(m_start, offset);
        const PLDuration duration = time.duration(start, newFinish);
        double regular = adjust ? rounded(double(duration) * m_parent->units()) : 0.0;
        if (taskWithoutWork)
            regular = double(duration);
        m_data.append(PLTimePhasedDataItem(
            { .start = start, .finish = newFinish, .offset = offset, .duration = duration, .regularWork = regular }));
        return std::nullopt;
    }
    if (m_data.last().finish() == newFinish)
        return std::nullopt;
    // Periods starting at or after the new finish go, but one stays so that last() remains valid.
    // If the finish falls between two periods, the one kept already ends by then and is not cut.
    while (m_data.size() >= 2 && m_data.last().start() >= newFinish)
        m_data.removeLast();
    if (m_data.last().finish() <= newFinish)
        return std::nullopt;
    const double rate = moveLast();
    // A cut period never keeps more actual work than its new work.
    PLTimePhasedDataItem& last = m_data.last();
    if (adjust && last.actualWork() > last.work())
        last.setActualWork(last.work());
    return rate;
}

void PLTimephasedData::completeEveryPeriod()
{
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.isSplit())
            m_splitDuration += item.duration();
        else
            m_duration += item.duration();
        // Split time counts as actual too, so m_actualDuration ends up as m_duration plus
        // m_splitDuration.
        m_actualDuration += item.duration();
        markDone(item);
    }
}

void PLTimephasedData::recountAfterFinish()
{
    for (const PLTimePhasedDataItem& item : m_data) {
        // Here a period without work counts as a split, whatever its mark.
        if (item.work() != 0)
            m_duration += item.duration();
        else
            m_splitDuration += item.duration();
    }
    m_actualDuration = summedActualDuration(m_data);
    if (m_actualDuration != 0)
        m_completeThrough = calculateFinishForDuration(m_actualDuration, m_start, ownerCalendar());
}

void PLTimephasedData::spreadRemainingWorkFlat()
{
    // Tasks and baselines: the remaining regular work is spread flat over the remaining working time.
    const bool round = m_parent->shouldRoundWork();
    double actual = m_actualWork;
    if (actual > 0) {
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
        actual = m_actualWork;
    }
    double rate = 0;
    // With 1800 regular work, 600 of it done without overtime and 600 minutes remaining, the rate
    // is 1200 / 600 = 2, and an open period of 240 minutes gets 480.
    if (m_duration != 0 && remainingDuration() != 0)
        rate = finiteOrZero((m_regularWork - (actual - m_actualOvertimeWork)) / double(remainingDuration()));
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.actualWork() > 0) {
            // Hands the actual total out in period order. With 300 in total and periods holding
            // 240 and 120, the first keeps 240 and the second is lowered to the 60 left.
            if (actual >= item.actualWork()) {
                actual -= item.actualWork();
            } else {
                item.setActualWork(actual);
                item.setRegularWork(actual);
                actual = 0;
            }
        }
        if (item.work() > item.actualWork()) {
            const double regular = double(item.duration()) * rate;
            item.setRegularWork(round ? roundWorkMinutes(regular) : regular);
        }
    }
}

void PLTimephasedData::applyFinishOnQuantityPath()
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLDateTime newFinish = m_finish;
    const PLDuration newDuration = m_parent->duration();
    const PLDuration oldDuration = m_duration;
    if (newDuration == oldDuration) {
        updateSummaries();
        return;
    }
    const double ratio = double(newDuration) / double(oldDuration);
    if (newDuration < oldDuration) {
        while (m_data.size() >= 2 && m_data.last().start() >= newFinish)
            m_data.removeLast();
    }

    PLDuration offset = 0;
    PLDateTime start = m_start;
    // Splits keep their length, the others scale: from 960 to 1440 minutes the ratio is 1.5, so a
    // first period of 480 becomes 720 and the last one runs from there to the new finish.
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        PLTimePhasedDataItem& item = m_data[i];
        item.setStart(start);
        item.setOffset(offset);
        if (i + 1 < m_data.size()) {
            const PLDuration duration
                = item.isSplit() ? item.duration() : roundedUpWorkMinutes(double(item.duration()) * ratio);
            item.setDuration(std::max<PLDuration>(duration, 0));
            item.setFinish(time.finish(start, item.duration()));
            offset += item.duration();
            start = time.startFor(m_start, offset);
        } else {
            item.setFinish(newFinish);
            item.setDuration(time.duration(start, newFinish));
            // A single period holds the owner's whole quantity; with several, each keeps the
            // quantity it had.
            if (m_data.size() == 1)
                item.setRegularWork(m_parent->work());
        }
    }
    updateSummaries();
}
