// Splits and inserted periods: interruptions that push the later work back, their removal, the default
// work put back into a range, and the periods of another distribution added to this one.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataPeriods.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>

void PLTimephasedData::addSplitFromDate(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [splitStart, splitFinish] = editRange(fromDate, toDate, calendar);

    // A range without work has nothing to interrupt.
    const PLTimePhasedDataItem existing = timephasedDataFromDate(splitStart, splitFinish, calendar);
    if (existing.regularWork() == 0 && existing.overtimeWork() == 0)
        return;

    insertItem(PLTimePhasedDataItem({
                   .start = splitStart,
                   .finish = splitFinish,
                   .offset = time.duration(m_start, splitStart),
                   .duration = time.duration(splitStart, splitFinish),
                   .modified = true,
                   .isSplit = true,
               }),
        calendar);
    m_workContour = PLWorkContour::Custom;
}

void PLTimephasedData::addAssignmentSplitFromDate(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    addSplitFromDate(fromDate, toDate, calendar);
}

void PLTimephasedData::insertItem(const PLTimePhasedDataItem& item, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    addPeriodFromTotals();

    const PLTimePhasedDataItemList periods = m_data;
    PLTimePhasedDataItemList out;
    out.reserve(periods.size() + 2);
    qsizetype placedAt = -1;
    for (const PLTimePhasedDataItem& period : periods) {
        if (placedAt >= 0) {
            // Everything after the new period moves back behind the period before it.
            PLTimePhasedDataItem moved = period;
            moved.setStart(time.startFor(out.last().finish()));
            moved.setFinish(time.finish(moved.start(), moved.duration()));
            out.append(moved);
            continue;
        }
        if (period.start() < item.start() && period.finish() <= item.start()) {
            out.append(period);
            continue;
        }
        if (period.start() < item.start()) {
            // The new period falls inside this one: cut it into a head before and a tail after.
            const double regularRate = period.regularRate();
            const double overtimeRate = period.overtimeRate();
            PLTimePhasedDataItem head = period;
            head.setDuration(std::max<PLDuration>(item.offset() - period.offset(), 0));
            head.setRegularWork(double(head.duration()) * regularRate);
            head.setOvertimeWork(double(head.duration()) * overtimeRate);
            head.setFinish(time.finish(head.start(), head.duration()));

            PLTimePhasedDataItem tail = period;
            tail.setOffset(item.offset() + item.duration());
            tail.setStart(time.startFor(item.finish()));
            tail.setDuration(std::max<PLDuration>(period.offset() + period.duration() - item.offset(), 0));
            tail.setFinish(time.finish(tail.start(), tail.duration()));
            tail.setRegularWork(double(tail.duration()) * regularRate);
            tail.setOvertimeWork(double(tail.duration()) * overtimeRate);
            tail.setActualWork(std::max(period.actualWork() - head.work(), 0.0));
            tail.setActualOvertimeWork(std::max(period.actualOvertimeWork() - head.overtimeWork(), 0.0));
            head.setActualWork(std::min(period.actualWork(), head.work()));
            head.setActualOvertimeWork(std::min(period.actualOvertimeWork(), head.overtimeWork()));

            out.append(head);
            placedAt = out.size();
            out.append(item);
            out.append(tail);
            continue;
        }
        placedAt = out.size();
        out.append(item);
        PLTimePhasedDataItem moved = period;
        if (period.start() < item.finish()) {
            moved.setStart(time.startFor(item.finish()));
            moved.setFinish(time.finish(moved.start(), moved.duration()));
        }
        out.append(moved);
    }
    // A period after all the work is not added.
    if (placedAt < 0)
        return;

    if (item.actualWork() > 0)
        keepOnlyActualWorkBefore(out, placedAt);
    m_data = out;
    normalizeData();
    // The totals are taken at the finish the work moved to: work done throughout is complete through it.
    if (!m_data.isEmpty())
        m_finish = m_data.last().finish();
    updateSummaries();
    spreadRemainingOvertimeWork(remainingOvertimeWork());
    if (!m_data.isEmpty())
        m_finish = m_data.last().finish();
}

void PLTimephasedData::removeAllSplits()
{
    m_data.erase(
        std::remove_if(m_data.begin(), m_data.end(), [](const PLTimePhasedDataItem& item) { return item.isSplit(); }),
        m_data.end());
    PLDuration offset = 0;
    for (PLTimePhasedDataItem& item : m_data) {
        item.setOffset(offset);
        offset += item.duration();
    }
    normalizeData();
    // The totals are taken at the finish the work moved back to; with nothing left they mirror the owner, its
    // finish included.
    if (!m_data.isEmpty())
        m_finish = m_data.last().finish();
    updateSummaries();
}

void PLTimephasedData::removeValuesFromDate(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [rangeStart, rangeFinish] = editRange(fromDate, toDate, calendar);

    const PLDuration duration = time.duration(rangeStart, rangeFinish);
    const double regular = (m_parent ? m_parent->units() : 0.0) * double(duration);
    const PLTimePhasedDataItem item({
        .start = rangeStart,
        .finish = rangeFinish,
        .offset = time.duration(m_start, rangeStart),
        .duration = duration,
        .regularWork = regular,
        .overtimeWork = (m_parent ? m_parent->overtimeWorkRatio() : 0.0) * regular,
    });
    addItemAndKeepDuration(item, nullptr, calendar);
    fillHolesAndUpdateSummariesWithCalendar(calendar);
}

void PLTimephasedData::addAssignmentTimephasedData(const PLTimephasedData* other)
{
    if (!other || other == this)
        return;
    PLCalendar* calendar = ownerCalendar();
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const PLDateTime otherStart = time.startFor(other->m_start, 0, other->m_duration == 0);
    if (!isNoDate(otherStart) && (isNoDate(m_start) || otherStart < m_start))
        m_start = otherStart;
    if (m_data.isEmpty()) {
        // Periods are values: this list holds copies, so later edits of either side stay apart.
        m_data = other->m_data;
    } else {
        const PLTimePhasedDataItemList periods = other->m_data;
        for (const PLTimePhasedDataItem& period : periods)
            insertItem(period, calendar);
    }
    normalizeData();
    if (!m_data.isEmpty())
        m_finish = m_data.last().finish();
    updateSummaries();
}
