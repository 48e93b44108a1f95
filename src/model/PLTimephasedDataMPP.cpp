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
        PLTimePhasedDataItem item;
        // Records from a file may carry negative spans; they count as empty.
        item.setOffset(std::max<int32_t>(record.offset, 0));
        item.setDuration(std::max<int32_t>(record.duration, 0));
        item.setModified(record.modified != 0);
        if (withoutWork) {
            item.setIsSplit(record.regularWork == 0);
        } else {
            item.setRegularWork(finiteOrZero(record.regularWork));
            item.setActualWork(finiteOrZero(record.actualRegularWork) + finiteOrZero(record.actualOvertimeWork));
            item.setActualOvertimeWork(finiteOrZero(record.actualOvertimeWork));
            item.setOvertimeWork(item.actualOvertimeWork());
            item.setCummulativeWork(finiteOrZero(record.cummulativeWork));
            item.setIsSplit(item.work() == 0);
        }
        if (item.isSplit())
            item.setModified(true);
        recordsActualOvertime += item.actualOvertimeWork();
        item.setStart(nextStart);
        item.setFinish(time.finish(nextStart, item.duration()));
        if (!isRealTimephasedDate(item.start()))
            continue;
        m_data.append(item);
        nextStart = time.startFor(item.finish());
    }

    if (m_data.isEmpty()) {
        removeAllItems();
        return;
    }
    if (m_data.last().finish() < m_finish) {
        PLTimePhasedDataItem closing;
        closing.setStart(nextStart);
        closing.setFinish(m_finish);
        closing.setDuration(time.duration(nextStart, m_finish));
        closing.setRegularWork(m_parent->units() * double(closing.duration()));
        // More actual overtime in the records than the owner holds leaves none for the rest, never less.
        closing.setOvertimeWork(std::max(0.0, m_parent->overtimeWork() - recordsActualOvertime));
        m_data.append(closing);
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
