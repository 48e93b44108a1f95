// Periods from the timephased work and baseline cost records of an MPP file.

#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"

#include <algorithm>

void PLTimephasedData::addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items)
{
    if (!m_parent)
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    m_data.clear();
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    const PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
    // An assignment of a cost resource without cost carries no work in any period.
    const bool withoutWork = m_parent->resourceType() == PLResourceType::Cost && (links ? links->cost() : 0.0) == 0;
    double recordsActualOvertime = 0;
    PLDateTime nextStart = m_start;
    // The periods reach no further than the owner's per-day array (see timephasedReadEnd).
    const PLDateTime end = timephasedReadEnd(m_start, m_finish);
    PLDuration room = time.duration(m_start, end);

    for (const PLMppTimephasedWorkDataItem& record : items) {
        // Records that would start past the end are left out, empty ones too.
        if (!isNoDate(nextStart) && nextStart > end)
            break;
        // Records from a file may carry negative spans; they count as empty.
        const PLDuration duration = std::min<PLDuration>(std::max<int32_t>(record.duration, 0), room);
        room -= duration;
        const double actualOvertime = withoutWork ? 0.0 : checkedFileWork(record.actualOvertimeWork);
        const double regular = withoutWork ? 0.0 : checkedFileWork(record.regularWork);
        const bool isSplit = withoutWork ? record.regularWork == 0 : regular + actualOvertime == 0;
        recordsActualOvertime += actualOvertime;
        if (isNoDate(nextStart))
            continue;
        const PLTimePhasedDataItem item({
            .start = nextStart,
            .finish = time.finish(nextStart, duration),
            .offset = std::max<int32_t>(record.offset, 0),
            .duration = duration,
            .regularWork = regular,
            .overtimeWork = actualOvertime,
            .cummulativeWork = withoutWork ? 0.0 : checkedFileWork(record.cummulativeWork),
            // Splits read from a file count as edited, so that they never merge away.
            .modified = record.modified != 0 || isSplit,
            .isSplit = isSplit,
            .actualWork = withoutWork ? 0.0 : checkedFileWork(record.actualRegularWork) + actualOvertime,
            .actualOvertimeWork = actualOvertime,
        });
        m_data.append(item);
        nextStart = time.startFor(item.finish());
    }

    if (m_data.isEmpty()) {
        removeAllItems();
        return;
    }
    // More actual overtime in the records than the owner holds leaves none for the rest, never less.
    const double remainingOvertime = std::max(0.0, m_parent->overtimeWork() - recordsActualOvertime);
    if (m_data.last().finish() < m_finish) {
        const PLDuration duration = time.duration(nextStart, m_finish);
        m_data.append(PLTimePhasedDataItem({
            .start = nextStart,
            .finish = m_finish,
            .duration = duration,
            .regularWork = m_parent->units() * double(duration),
            .overtimeWork = remainingOvertime,
        }));
    } else if (remainingOvertime > 0 && m_data.last().actualWork() > 0) {
        // A file keeps the remaining overtime only as a total, never in the records. When they reach the owner's
        // finish it lies there: after work done, in a period of its own at the finish, which is still to do.
        const PLTimePhasedDataItem& last = m_data.last();
        m_data.append(PLTimePhasedDataItem({
            .start = last.finish(),
            .finish = last.finish(),
            .offset = last.offset() + last.duration(),
            .overtimeWork = remainingOvertime,
        }));
    } else if (remainingOvertime > 0) {
        PLTimePhasedDataItem& last = m_data.last();
        last.setOvertimeWork(last.overtimeWork() + remainingOvertime);
    }
    updateSummaries();
}

void PLTimephasedData::addMppTimephasedCost(const QList<PLMppTimephasedCostDataItem>& items)
{
    if (items.size() < 2)
        return;
    m_baselineCostData.clear();
    // Records reaching further from the first than a per-day array may span are damage (see above).
    const PLDateTime origin = m_parent && !isNoDate(m_parent->start()) ? m_parent->start() : items.first().start;
    for (const PLMppTimephasedCostDataItem& record : items) {
        if (record.finish < record.start || !isWithinTimephasedReadReach(origin, record.start)
            || !isWithinTimephasedReadReach(origin, record.finish))
            continue;
        auto item = std::make_shared<PLTimePhasedBaselineCostDataItem>();
        item->setOffset(std::clamp<PLDuration>(record.offset, 0, PLTimephasedReadReach));
        item->setDuration(std::clamp<PLDuration>(record.duration, 0, PLTimephasedReadReach));
        item->setStart(record.start);
        item->setFinish(record.finish);
        item->setCost(finiteOrZero(record.cost));
        item->setCummulativeCost(finiteOrZero(record.cummulativeCost));
        m_baselineCostData.append(item);
    }
}
