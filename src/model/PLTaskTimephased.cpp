/*
 * Answers questions about a task's work, duration and cost within a span of time, and passes usage
 * details on to its m_timephasedData. Spans are measured with the task's calcCalendar, except that
 * work assignments may bring their own. initUsageDetailValues first copies the task's dates into
 * the data, so it should follow any change of them.
 */
#include "foundation/PLCalendar.h"
#include "model/PLAssignment.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

double PLTask::units() const
{
    // A task without working time (a milestone) has no rate of work, whatever work it carries.
    if (m_work <= 0 || m_duration <= 0)
        return 1.0;
    // Overtime is left out of the rate: a work of 1080 with 120 overtime over 480 minutes gives
    // 960 / 480 = 2.0.
    return double(m_work - m_overtimeWork) / double(m_duration);
}

double PLTask::maxWorkInMinutesForDate(PLDateTime date)
{
    // Prepared usage details are preferred when the task has work assignments; otherwise the
    // working time of the day is measured by the calendar.
    if (m_workAssignmentsCount > 0 && m_timephasedData->usageDetailValuesCount() > 0)
        return m_timephasedData->usageDetailValueForDate(date).availableMinutes;
    return m_timephasedData->workingTimeInMinutesFromDate(date, date + PLMinutesPerDay, m_calcCalendar.get());
}

int64_t PLTask::durationInMinutesForDate(PLDateTime date)
{
    return m_timephasedData->durationInMinutesFromDate(date, date + PLMinutesPerDay, m_calcCalendar.get());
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
    // The date of the last addition refers to values that are now gone, so it is reset with them.
    m_lastUsageDetailAddDate = PLNoDate;
}

void PLTask::initUsageDetailValues()
{
    m_timephasedData->setStart(m_start);
    m_timephasedData->setFinish(m_finish);
    m_timephasedData->initUsageDetailValues();
}

// Takes the longest duration among the work assignments, not their sum, since they run side by
// side: 480 and 300 minutes give 480.
PLDuration PLTask::assignmentDurationFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    PLDuration duration = 0;
    bool hasWorkAssignments = false;
    for (const auto& assignment : m_assignments) {
        if (assignment->resourceType() != PLResourceType::Work)
            continue;
        hasWorkAssignments = true;
        // An assignment without a calendar of its own is measured with the task's.
        PLCalendar* calendar = assignment->calcCalendar() ? assignment->calcCalendar() : m_calcCalendar.get();
        duration = std::max(
            duration, assignment->timephasedDataObject()->durationInMinutesFromDate(fromDate, toDate, calendar));
    }
    // Without work assignments the task's own periods give the duration.
    if (!hasWorkAssignments)
        duration = m_timephasedData->durationInMinutesFromDate(fromDate, toDate, m_calcCalendar.get());
    return std::max<PLDuration>(duration, 0);
}

PLTimephasedDataParent* PLTask::timephasedTaskTarget() const
{
    return m_summaryTask;
}

// Adds the share of the fixed cost that falls into the span to value->cost, leaving what is
// already there. A missing value, an empty span or an unset start adds nothing.
void PLTask::calculateFixedCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
{
    if (!value || m_fixedCost == 0 || fromDate >= toDate || m_start == PLNoDate)
        return;
    switch (m_fixedCostAccrual) {
    case PLCostAccrual::Start:
        // The span includes its first moment but not its last, so adjoining spans count the cost
        // once.
        if (m_start >= fromDate && m_start < toDate)
            value->cost += m_fixedCost;
        break;
    case PLCostAccrual::End:
        // Here the last moment belongs to the span and the first does not, so a finish exactly at
        // the end of a day is charged to that day.
        if (m_finish > fromDate && m_finish <= toDate)
            value->cost += m_fixedCost;
        break;
    case PLCostAccrual::Prorated: {
        const PLDuration total = m_timephasedData->durationInMinutesFromDate(m_start, m_finish, m_calcCalendar.get());
        // Without working time there is nothing to prorate over, so the whole cost falls at the
        // start.
        if (total <= 0) {
            if (m_start >= fromDate && m_start < toDate)
                value->cost += m_fixedCost;
            break;
        }
        const PLDuration part = m_timephasedData->durationInMinutesFromDate(fromDate, toDate, m_calcCalendar.get());
        // A cost of 100 over 960 minutes puts 100 * 480 / 960 = 50 into a span that holds 480 of
        // them.
        value->cost += m_fixedCost * double(part) / double(total);
        break;
    }
    }
}
