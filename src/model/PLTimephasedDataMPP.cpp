// Periods from the timephased work and baseline cost records of an MPP file.

#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"
#include "model/PLTimephasedMPPRecords.h"
#include "model/PLTimephasedOwnerLinks.h"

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

    for (const PLMppTimephasedWorkDataItem& record : items) {
        // Records from a file may carry negative spans; they count as empty.
        const PLDuration duration = std::max<int32_t>(record.duration, 0);
        const double actualOvertime = withoutWork ? 0.0 : finiteOrZero(record.actualOvertimeWork);
        const double regular = withoutWork ? 0.0 : finiteOrZero(record.regularWork);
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
            .cummulativeWork = withoutWork ? 0.0 : finiteOrZero(record.cummulativeWork),
            // Splits read from a file count as edited, so that they never merge away.
            .modified = record.modified != 0 || isSplit,
            .isSplit = isSplit,
            .actualWork = withoutWork ? 0.0 : finiteOrZero(record.actualRegularWork) + actualOvertime,
            .actualOvertimeWork = actualOvertime,
        });
        m_data.append(item);
        nextStart = time.startFor(item.finish());
    }

    if (m_data.isEmpty()) {
        removeAllItems();
        return;
    }
    if (m_data.last().finish() < m_finish) {
        const PLDuration duration = time.duration(nextStart, m_finish);
        m_data.append(PLTimePhasedDataItem({
            .start = nextStart,
            .finish = m_finish,
            .duration = duration,
            .regularWork = m_parent->units() * double(duration),
            // More actual overtime in the records than the owner holds leaves none for the rest, never less.
            .overtimeWork = std::max(0.0, m_parent->overtimeWork() - recordsActualOvertime),
        }));
    }
    updateSummaries();
}

void PLTimephasedData::addMppTimephasedCost(const QList<PLMppTimephasedCostDataItem>& items)
{
    if (items.size() < 2)
        return;
    m_baselineCostData.clear();
    for (const PLMppTimephasedCostDataItem& record : items) {
        auto item = std::make_shared<PLTimePhasedBaselineCostDataItem>();
        item->setOffset(std::max<int32_t>(record.offset, 0));
        item->setDuration(std::max<int32_t>(record.duration, 0));
        item->setStart(record.start);
        item->setFinish(record.finish);
        item->setCost(finiteOrZero(record.cost));
        item->setCummulativeCost(finiteOrZero(record.cummulativeCost));
        m_baselineCostData.append(item);
    }
}
