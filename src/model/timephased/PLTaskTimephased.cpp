#include "foundation/PLCalendar.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

double PLTask::units() const
{
    // A task without working time (a milestone) has no rate of work, whatever work it carries.
    if (m_work <= 0 || m_duration <= 0)
        return 1.0;
    return double(m_work - m_overtimeWork) / double(m_duration);
}

void PLTask::addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType)
{
    m_timephasedData->addUsageDetailValue(value, forDate, resourceType);
}

void PLTask::addUsageDetailValues(
    const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType)
{
    m_timephasedData->addUsageDetailValues(values, count, firstDay, resourceType);
}

void PLTask::clearUsageDetailValues()
{
    m_timephasedData->clearUsageDetailValues();
    m_lastUsageDetailAddDate = PLNoDate;
}

void PLTask::initUsageDetailValues()
{
    m_timephasedData->setStart(m_start);
    m_timephasedData->setFinish(m_finish);
    m_timephasedData->initUsageDetailValues();
}

PLTimephasedDataParent* PLTask::timephasedTaskTarget() const
{
    // An inactive task adds no work or cost to its summary, day by day no more than in total.
    return m_inactive ? nullptr : m_summaryTask;
}
