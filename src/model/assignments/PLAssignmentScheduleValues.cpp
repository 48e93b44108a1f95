/*
 * Copies an assignment's schedule, work, cost and progress values into a plain record and writes
 * them back from it. The two methods mirror each other field by field, so a field added to one has
 * to be added to the other, or a restore would leave it at its later value. Neither touches the
 * distribution over time.
 */
#include "model/assignments/PLAssignmentScheduleValues.h"

#include "model/assignments/PLAssignment.h"

// The scheduling half of an assignment's values, as kept by the undo records of task writes.

PLAssignmentScheduleValues PLAssignment::scheduleValues() const
{
    PLAssignmentScheduleValues values;
    values.start = m_start;
    values.finish = m_finish;
    values.taskStart = m_taskStart;
    values.taskFinish = m_taskFinish;
    values.actualStart = m_actualStart;
    values.actualFinish = m_actualFinish;
    values.completeThrough = m_completeThrough;
    values.resume = m_resume;
    values.duration = m_duration;
    values.delay = m_delay;
    values.splitDuration = m_splitDuration;
    values.actualDuration = m_actualDuration;
    values.taskDuration = m_taskDuration;
    values.work = m_work;
    values.actualWork = m_actualWork;
    values.overtimeWork = m_overtimeWork;
    values.actualOvertimeWork = m_actualOvertimeWork;
    values.cost = m_cost;
    values.actualCost = m_actualCost;
    values.overtimeCost = m_overtimeCost;
    values.actualOvertimeCost = m_actualOvertimeCost;
    values.remainingCost = m_remainingCost;
    values.remainingOvertimeCost = m_remainingOvertimeCost;
    values.units = m_units;
    values.calcUnits = m_calcUnits;
    values.percentWorkComplete = m_percentWorkComplete;
    // Copies the pointer, not the calendar, so taking a record stays cheap.
    values.calcCalendar = m_calcCalendar;
    values.overAllocated = m_overAllocated;
    values.hadCalendarError = m_hadCalendarError;
    values.haveCustomFinish = m_haveCustomFinish;
    values.updateNeeded = m_updateNeeded;
    return values;
}

void PLAssignment::setScheduleValues(const PLAssignmentScheduleValues& values)
{
    // The fields are written directly: no reaction runs, nothing is recalculated and the task is
    // not notified. A caller that needs any of this has to do it after the restore.
    m_start = values.start;
    m_finish = values.finish;
    m_taskStart = values.taskStart;
    m_taskFinish = values.taskFinish;
    m_actualStart = values.actualStart;
    m_actualFinish = values.actualFinish;
    m_completeThrough = values.completeThrough;
    m_resume = values.resume;
    m_duration = values.duration;
    m_delay = values.delay;
    m_splitDuration = values.splitDuration;
    m_actualDuration = values.actualDuration;
    m_taskDuration = values.taskDuration;
    // No clampWork follows, so the work values return exactly as recorded, relying on their having
    // agreed when the record was taken.
    m_work = values.work;
    m_actualWork = values.actualWork;
    m_overtimeWork = values.overtimeWork;
    m_actualOvertimeWork = values.actualOvertimeWork;
    m_cost = values.cost;
    m_actualCost = values.actualCost;
    m_overtimeCost = values.overtimeCost;
    m_actualOvertimeCost = values.actualOvertimeCost;
    m_remainingCost = values.remainingCost;
    m_remainingOvertimeCost = values.remainingOvertimeCost;
    m_units = values.units;
    m_calcUnits = values.calcUnits;
    // Restored as recorded rather than derived from the work values, so rounding cannot shift it.
    // A record without a calendar leaves the present one in place, as the check below shows.
    m_percentWorkComplete = values.percentWorkComplete;
    // Calculation calendars are never edited: the record shares the one the assignment calculated with.
    if (values.calcCalendar)
        m_calcCalendar = values.calcCalendar;
    m_overAllocated = values.overAllocated;
    m_hadCalendarError = values.hadCalendarError;
    m_haveCustomFinish = values.haveCustomFinish;
    m_updateNeeded = values.updateNeeded;
}
