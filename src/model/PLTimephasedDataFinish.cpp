// Following the owner's finish: the last period is stretched, cut or followed by a new one (work owners),
// or every period is rescaled to the new duration (material and cost owners).

#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

// Refits the stored periods after the owner's finish or actual finish has moved. Both entry points
// lead to applyFinishChange, which copies the owner's dates into m_start and m_finish and picks a
// path by resource type. The paths read m_finish as the new end, while m_duration still holds the
// old length until they replace it, so the order of these steps matters. Once periods have been
// changed, updateSummaries must run last. With an actual finish, the periods that remain are also
// marked as fully done.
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
    // Without an owner there are no dates to follow, so nothing is touched.
    if (!m_parent || checkEmptyData())
        return;
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    // This is still the stored duration from before the change. Stopping at zero also protects the
    // division by the old duration in applyFinishOnQuantityPath.
    if (m_duration == 0) {
        removeAllItems();
        return;
    }
    // Both paths below call last() or index into the list, so they need at least one period.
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
        // The quantity path has already updated the summaries, but marking the periods done
        // changed their actual work afterwards.
        updateSummaries();
    }
}

// Works in three stages: fit the end of the list to the new finish, recount the durations from the
// periods, then either mark everything done or spread the remaining work. Needs a non-empty list,
// which applyFinishChange ensures.
void PLTimephasedData::applyFinishOnWorkPath(bool actualFinish)
{
    PLCalendar* calendar = ownerCalendar();
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const PLDateTime newFinish = m_finish;
    const bool adjust = m_parent->shouldAdjustWork();
    const bool round = m_parent->shouldRoundWork();
    const bool isTask = m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Task;
    // Such a task gets one unit of regular work per minute in a period resized or added here, so
    // 480 minutes carry 480. With zero work the recount further down would take the period for a
    // split.
    const bool taskWithoutWork = isTask && m_parent->work() == 0;
    const auto rounded = [round](double value) { return round ? roundWorkMinutes(value) : value; };

    bool resized = false;
    double rate = 0;
    if (m_data.last().finish() < newFinish) {
        PLTimePhasedDataItem& last = m_data.last();
        if (last.modified()) {
            // An edited last period stays as the user left it; the new time gets its own period.
            PLTimePhasedDataItem added;
            // Offsets count working minutes from m_start: a last period at offset 480 lasting 960
            // minutes puts the new one at 1440.
            added.setOffset(last.offset() + last.duration());
            added.setStart(time.startFor(m_start, added.offset()));
            added.setFinish(newFinish);
            added.setDuration(time.duration(added.start(), newFinish));
            if (adjust)
                added.setRegularWork(rounded(double(added.duration()) * m_parent->units()));
            if (taskWithoutWork)
                added.setRegularWork(double(added.duration()));
            m_data.append(added);
        } else {
            // Read before the duration changes, so the new length is valued at the old rate: at
            // 0.5, stretching 480 minutes to 960 gives 480 of regular work.
            rate = last.regularRate();
            last.setFinish(newFinish);
            last.setDuration(time.duration(last.start(), newFinish));
            if (adjust)
                last.setRegularWork(rounded(finiteOrZero(double(last.duration()) * rate)));
            resized = true;
        }
    } else if (m_data.last().finish() > newFinish) {
        // The first period survives even if it starts after the new finish, so last() stays valid.
        while (m_data.size() >= 2 && m_data.last().start() >= newFinish)
            m_data.removeLast();
        PLTimePhasedDataItem& last = m_data.last();
        // After the removal the list may already end at or before the new finish, for example
        // where a gap preceded the dropped period. That period then stays as it is.
        if (last.finish() > newFinish) {
            rate = last.regularRate();
            last.setDuration(time.duration(last.start(), newFinish));
            last.setFinish(newFinish);
            if (adjust) {
                last.setRegularWork(rounded(finiteOrZero(double(last.duration()) * rate)));
                // Cutting can leave less work than was already done: 300 done in a period cut down
                // to 240 of work becomes 240.
                if (last.actualWork() > last.work())
                    last.setActualWork(last.work());
            }
            resized = true;
        }
    }
    // Only a resized period is handled here; an added one got its work above. For an actual finish
    // the old rate is applied even where the owner does not adjust work, and the result is rounded
    // whatever shouldRoundWork says.
    if (isTask && resized) {
        PLTimePhasedDataItem& last = m_data.last();
        if (taskWithoutWork)
            last.setRegularWork(double(last.duration()));
        else if (actualFinish)
            last.setRegularWork(roundWorkMinutes(finiteOrZero(double(last.duration()) * rate)));
    }

    // The totals are recounted from the fitted periods. m_completeThrough stays at the start
    // unless done minutes are found below.
    m_duration = 0;
    m_splitDuration = 0;
    m_actualDuration = 0;
    m_completeThrough = m_start;
    if (actualFinish) {
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.isSplit())
                m_splitDuration += item.duration();
            else
                m_duration += item.duration();
            m_actualDuration += item.duration();
            markDone(item);
        }
        if (taskWithoutWork)
            m_regularWork = double(m_duration);
        m_completeThrough = m_finish;
        updateSummaries();
        return;
    }

    double actualMinutes = 0;
    for (const PLTimePhasedDataItem& item : m_data) {
        // Here a period without work counts as a split, whatever its mark.
        if (item.work() != 0)
            m_duration += item.duration();
        else
            m_splitDuration += item.duration();
        // Partly done periods count in proportion: 120 done of 480 over 960 minutes is a rate of
        // 0.5, so 240 minutes. Fully done ones add their whole duration without a division.
        if (item.actualWork() > 0) {
            if (item.actualWork() == item.work())
                actualMinutes += double(item.duration());
            else if (item.work() > 0)
                actualMinutes += item.actualWork() / (item.work() / double(item.duration()));
        }
    }
    // A non-finite sum has no meaningful whole number of minutes, so it becomes zero.
    m_actualDuration = std::isfinite(actualMinutes) ? PLDuration(std::trunc(actualMinutes)) : 0;
    if (taskWithoutWork)
        m_regularWork = double(m_duration);
    if (m_actualDuration != 0)
        m_completeThrough = calculateFinishForDuration(m_actualDuration, m_start, calendar);

    if (!adjust) {
        // Tasks and baselines: the remaining regular work is spread flat over the remaining working time.
        double actual = m_actualWork;
        if (actual > 0) {
            saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
            // Read again so that the loop below hands out the amount left by the call above.
            actual = m_actualWork;
        }
        // Regular work still open per remaining minute: 960 in total with 480 done and 960 minutes
        // left gives 0.5. The rate stays zero when no duration remains.
        double spreadRate = 0;
        if (m_duration != 0 && remainingDuration() != 0)
            spreadRate = finiteOrZero((m_regularWork - (actual - m_actualOvertimeWork)) / double(remainingDuration()));
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.actualWork() > 0) {
                // The actual total is handed out in period order. With 600 to share, a period
                // holding 480 keeps it and a following one holding 240 is cut to 120; later
                // periods with actual work then get zero.
                if (actual >= item.actualWork()) {
                    actual -= item.actualWork();
                } else {
                    item.setActualWork(actual);
                    item.setRegularWork(actual);
                    actual = 0;
                }
            }
            // Periods with nothing open, including splits without work, are left alone.
            if (item.work() > item.actualWork())
                item.setRegularWork(rounded(double(item.duration()) * spreadRate));
        }
    }
    updateSummaries();
}

// Scales the periods by new over old duration and lays them out again from the start. The caller
// has ruled out an old duration of zero.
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
    // Periods starting at or after the new finish would have no room left, but one period is
    // always kept.
    if (newDuration < oldDuration) {
        while (m_data.size() >= 2 && m_data.last().start() >= newFinish)
            m_data.removeLast();
    }

    // Start and offset run along together, so each period begins where the minutes of the previous
    // ones end.
    PLDuration offset = 0;
    PLDateTime start = m_start;
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        PLTimePhasedDataItem& item = m_data[i];
        item.setStart(start);
        item.setOffset(offset);
        if (i + 1 < m_data.size()) {
            // Rounded up; the small allowance keeps an exact product from rounding past itself.
            const PLDuration duration = item.isSplit()
                ? item.duration()
                : PLDuration(std::ceil(finiteOrZero(double(item.duration()) * ratio) - 1e-9));
            item.setDuration(std::max<PLDuration>(duration, 0));
            item.setFinish(time.finish(start, item.duration()));
            offset += item.duration();
            start = time.startFor(m_start, offset);
        } else {
            // The last period takes whatever is left up to the finish and so absorbs the rounding.
            // Three periods of 100 minutes stretched to 400 in total become 134, 134 and 132.
            item.setFinish(newFinish);
            item.setDuration(time.duration(start, newFinish));
            // A single period holds the owner's whole work; with several, each keeps its own
            // quantity.
            if (m_data.size() == 1)
                item.setRegularWork(m_parent->work());
        }
    }
    updateSummaries();
}
