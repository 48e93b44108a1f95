#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>
#include <cmath>

// Durations, progress and status derived from a task's dates and from each other. The passes, the roll-up
// and every edit of dates, work or progress end in them.

namespace {

/// A share as a whole percentage: halves away from zero, kept within 0 to 100.
int64_t roundedPercent(double value)
{
    return int64_t(std::clamp(std::round(value), 0.0, 100.0));
}

bool isWorkAssignment(const PLAssignment& assignment)
{
    return assignment.resourceType() == PLResourceType::Work;
}

/// Where a task's work began once it has progress. The stored start of a manual task is the automatic
/// schedule's, which the user overrode: its work began at the start it was typed with, unless an actual
/// start was entered.
PLDateTime startOfWork(const PLTask& task)
{
    if (task.taskMode() != PLTaskMode::Manual || task.summary())
        return task.calcStart();
    if (!isNoDate(task.actualStart()))
        return task.actualStart();
    return isNoDate(task.manualStart()) ? task.calcStart() : task.manualStart();
}

} // namespace

void PLTask::calculateDuration()
{
    PLDateData dates;
    getDates(dates);
    if (!m_summary && taskMode() != PLTaskMode::Hammock && m_workAssignmentsCount > 0)
        dates.finish = m_workAssignmentsFinish;
    if (m_calcCalendar)
        m_calcCalendar->calculateDuration(dates);
    else
        dates.duration = std::max<PLDuration>(minutesBetweenDates(dates.start, dates.finish) - dates.splitDuration, 0);
    m_duration = dates.duration;
}

void PLTask::calculateActualDuration()
{
    m_actualDuration = 0;
    if (m_summary || m_workAssignmentsCount <= 0 || m_ignoreResourceCalendar || !(m_assignmentsUnits > 0)) {
        m_actualDuration
            = m_timephasedData->durationInMinutesFromDate(m_start, m_completeThrough, m_calcCalendar.get());
        return;
    }
    if (isNoDate(m_start) || isNoDate(m_completeThrough) || m_completeThrough <= m_start)
        return;
    // Each day counts with its busiest work assignment. Only days some work assignment spans can count, so
    // the walk keeps to them: a complete-through far beyond the task costs nothing.
    PLDateTime firstDay = startOfDay(m_completeThrough);
    PLDateTime lastDay = startOfDay(m_start);
    for (const auto& assignment : std::as_const(m_assignments)) {
        if (!isWorkAssignment(*assignment) || isNoDate(assignment->start()) || isNoDate(assignment->finish()))
            continue;
        firstDay = std::min(firstDay, startOfDay(assignment->start()));
        lastDay = std::max(lastDay, startOfDay(assignment->finish()));
    }
    firstDay = std::max(firstDay, startOfDay(m_start));
    lastDay = std::min(lastDay, startOfDay(m_completeThrough));
    for (PLDateTime day = firstDay; day <= lastDay; day += PLMinutesPerDay) {
        PLDuration busiest = 0;
        for (const auto& assignment : std::as_const(m_assignments)) {
            if (isWorkAssignment(*assignment))
                busiest = std::max(busiest, assignment->durationForDate(day));
        }
        m_actualDuration += busiest;
    }
}

void PLTask::calculateCompleteThrough()
{
    if (!m_summary && !m_assignments.isEmpty())
        return;
    m_completeThrough = m_start;
    m_resume = m_start;
    if (m_duration > 0 && m_actualDuration > 0) {
        if (m_actualDuration >= m_duration) {
            m_completeThrough = m_finish;
            m_resume = m_finish;
        } else if (const PLTimephasedData& data = *m_timephasedData; !m_summary && data.holdsDoneWork()
                   && data.start() == m_start && data.actualDuration() == m_actualDuration) {
            // The done periods keep the dates they were done on, also where the calendar has some of them off
            // now: the calendar of today would put the done part elsewhere.
            m_completeThrough = data.completeThrough();
            m_resume = data.resume();
        } else {
            m_completeThrough
                = m_timephasedData->calculateFinishForDuration(m_actualDuration, m_start, m_calcCalendar.get());
            m_resume = m_timephasedData->calculateNextStartDateForDate(m_completeThrough, m_calcCalendar.get());
        }
    } else if (m_percentComplete == 100) {
        m_completeThrough = m_finish;
        m_resume = m_finish;
    }
}

void PLTask::calculateProgress()
{
    const int64_t percentBefore = m_percentComplete;
    if (m_summary) {
        double ratio = 0;
        if (m_summaryDuration > 0) {
            ratio = m_summaryActualDuration / m_summaryDuration;
        } else {
            // Only milestones (or nothing) below: done when every one of them is done.
            ratio = std::all_of(m_childTasks.begin(), m_childTasks.end(),
                        [](const auto& child) { return child->duration() == 0 && child->percentComplete() == 100; })
                ? 1
                : 0;
        }
        m_actualDuration = PLDuration(std::round(double(m_duration) * ratio));
        m_percentComplete = int64_t(std::round(ratio * 100));
        m_actualStart = m_actualDuration > 0 ? m_start : PLNoDate;
    }
    if (m_duration > 0 && m_actualDuration > 0) {
        m_actualStart = startOfWork(*this);
        if (!m_summary)
            m_percentComplete = roundedPercent(double(m_actualDuration) / double(m_duration) * 100);
        m_actualFinish = m_percentComplete == 100 ? m_finish : PLNoDate;
        calculateCompleteThrough();
        if (m_percentComplete == 100)
            setEstimated(false);
    } else {
        // Nothing done yet: complete through where the work will begin, for a manual task its own start.
        m_completeThrough = startOfWork(*this);
        m_resume = m_completeThrough;
        m_actualFinish = PLNoDate;
        if (m_duration > 0) {
            m_percentComplete = 0;
        } else if (m_percentComplete == 100) {
            m_actualStart = startOfWork(*this);
            m_actualFinish = m_actualStart;
            setEstimated(false);
        }
    }
    const bool onlyOtherAssignments = !m_assignments.isEmpty() && m_workAssignmentsCount == 0;
    if (!takePercentWorkCompleteFromWork())
        m_percentWorkComplete = m_duration == 0 || onlyOtherAssignments ? m_percentComplete : 0;
    // Every way of recording progress ends here: the card follows it on the board.
    if (m_percentComplete != percentBefore)
        moveToKanbanColumnOfProject();
}

void PLTask::calculateStatus()
{
    if (m_percentComplete >= 100) {
        m_status = 3;
        return;
    }
    if (!project()) {
        m_status = 0;
        return;
    }
    const PLProject* owner = project();
    const PLDateTime statusDate = owner->effectiveStatusDate();
    // Without a status date the status is taken at the end of today's working time, which on a calendar worked
    // to midnight is tomorrow's 00:00: the day it closes is still today.
    const PLDateTime statusDay
        = isNoDate(owner->statusDate()) ? startOfDay(owner->currentDate()) : startOfDay(statusDate);
    if (start() > statusDate)
        m_status = m_percentComplete > 0 ? 0 : 2;
    else
        m_status = m_completeThrough < statusDay ? 1 : 0;
}

bool PLTask::takePercentWorkCompleteFromWork()
{
    if (m_work <= 0 || m_actualWork <= 0)
        return false;
    m_percentWorkComplete = roundedPercent(double(m_actualWork) / double(m_work) * 100);
    return true;
}
