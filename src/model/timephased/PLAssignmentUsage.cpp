// The assignment as the owner of its per-day values (which go on to its task and resource) and the
// periods it takes from an MPP file's timephased work.

#include "model/assignments/PLAssignment.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

PLTimephasedDataParent* PLAssignment::timephasedTaskTarget() const
{
    return m_task;
}

PLTimephasedDataParent* PLAssignment::timephasedResourceTarget() const
{
    return m_resource;
}

double PLAssignment::maxUnits() const
{
    return m_resource ? m_resource->maxUnits() : 1.0;
}

void PLAssignment::updateUsageDetailValues()
{
    if (resourceType() == PLResourceType::Material)
        calculateTaskDuration();
    m_timephasedData->updateUsageDetailValuesWithStart(m_start, m_finish, m_calcCalendar.get());
}

void PLAssignment::addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items)
{
    m_timephasedData->addMppTimephasedWork(items);
    takeValuesFromTimephasedData();
    // A cost resource's work stands for its cost.
    const bool costResource = resourceType() == PLResourceType::Cost;
    if (costResource) {
        m_units = PLCostResourceUnits;
        m_work = PLCostResourceUnits * m_cost;
        m_overtimeWork = 0;
    }
    if (m_actualWork > 0) {
        m_actualStart = m_start;
        m_taskStart = std::min(taskStartForDate(m_start, 0), m_start);
    }
    if (costResource)
        m_calcUnits = m_units;
    else
        m_calcUnits = m_duration == 0 ? 0.0 : (m_work - m_overtimeWork) / double(m_duration);
    // The start of the work read stays where it is when the task moves.
    m_delay = delayShownByStart();
    calculateProgress();
    calculateCosts();
}
