#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailValues.h"
#include "scheduling/PLTaskPropagationSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

// How a task follows a new percent complete, actual duration, actual work, actual start or actual finish:
// it derives the other progress values, its dates, costs and sections, or hands the change to its
// assignments.

using namespace PLTaskPropagation;

namespace {

/// The planned work of one day of a distribution: its per-day record when it has per-day values, else the
/// work its periods put into the day.
double plannedWorkOfDay(const PLTimephasedData& data, PLDateTime day)
{
    if (data.usageDetailValuesCount() > 0)
        return data.usageDetailValueForDate(day).work;
    return data.usageDetailValueFromDate(day, day + PLMinutesPerDay).work;
}

/// A hammock with assignments takes their costs on top of its own, summed as a summary sums the
/// assignments it holds itself.
void addAssignmentCosts(PLTask& task)
{
    for (const auto& assignment : QList<std::shared_ptr<PLAssignment>>(task.assignments()))
        assignment->taskActualDurationDidChange();
    task.calculateSummaryValuesFromAssignments();
    task.setCost(task.cost() + task.assignmentsCost());
    task.setActualCost(task.actualCost() + task.assignmentsActualCost());
    task.setOvertimeCost(task.overtimeCost() + task.assignmentsOvertimeCost());
    task.setActualOvertimeCost(task.actualOvertimeCost() + task.assignmentsActualOvertimeCost());
}

/// Spreads the task's actual work over its work assignments day by day from the start: each day takes at
/// most its planned work, shared by the assignments' planned work of the day. Answers each work
/// assignment's new actual work in list order.
std::vector<double> spreadActualWork(const PLTask& task, QList<PLAssignment*>& workAssignments)
{
    for (const auto& assignment : task.assignments()) {
        if (assignment->resourceType() == PLResourceType::Work)
            workAssignments.append(assignment.get());
    }
    std::vector<double> newActualWork(size_t(workAssignments.size()), 0.0);
    double left = task.actualWork();
    const PLDateTime firstDay = startOfDay(task.start());
    const PLDateTime lastDay = startOfDay(task.finish());
    if (isNoDate(firstDay) || isNoDate(lastDay))
        return newActualWork;
    const PLTimephasedData& taskData = *task.timephasedData();
    std::vector<double> dayWork(newActualWork.size());
    int64_t days = 0;
    for (PLDateTime day = firstDay; day <= lastDay && left > 0 && days <= PLUsageDetailValues::MaxDays;
         day += PLMinutesPerDay, ++days) {
        double assignmentsPlanned = 0;
        for (qsizetype i = 0; i < workAssignments.size(); ++i) {
            dayWork[size_t(i)] = plannedWorkOfDay(*workAssignments[i]->timephasedData(), day);
            assignmentsPlanned += dayWork[size_t(i)];
        }
        // The task's own day record when it has per-day values; before the first recalculation its
        // assignments' days are the plan.
        const double planned
            = taskData.usageDetailValuesCount() > 0 ? taskData.usageDetailValueForDate(day).work : assignmentsPlanned;
        if (!(planned > 0))
            continue;
        const double taken = std::min(planned, left);
        left = planned > left ? 0 : left - planned;
        double unshared = taken;
        for (size_t i = 0; i < dayWork.size(); ++i) {
            const double share = std::min(roundWorkMinutes(dayWork[i] / planned * taken), unshared);
            newActualWork[i] += share;
            unshared -= share;
        }
    }
    return newActualWork;
}

} // namespace

void PLTask::percentCompleteDidChange()
{
    if (!m_assignments.isEmpty())
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskPercentCompleteDidChange(); });
    moveToKanbanColumnOfProject();
}

void PLTask::moveToKanbanColumnOfProject()
{
    if (m_summary || m_isNull)
        return;
    if (PLProject* project = this->project()) {
        setKanbanColumn(project->kanbanColumnForTask(this));
    }
}

void PLTask::actualDurationDidChange()
{
    if (m_actualDuration == 0) {
        m_actualStart = PLNoDate;
        m_actualFinish = PLNoDate;
        setStart(calculateEarliestStart());
    }
    const bool hammock = taskMode() == PLTaskMode::Hammock;
    // A manual task keeps the duration typed (or read) beside the one its span holds in its calendar, and the
    // typed one may count working time that the span lacks (a start before working time, as Microsoft Project
    // keeps it): done throughout either, the task grows by nothing.
    const PLDuration shownDuration = std::max(m_duration, duration());
    if (!m_assignments.isEmpty() && !hammock) {
        if (m_actualDuration > shownDuration) {
            // The task grows first; its assignments take the longer duration before the progress.
            const PLDuration actual = m_actualDuration;
            setDuration(actual);
            durationDidChange();
            updateUsageDetailValues();
            m_actualDuration = actual;
        }
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskActualDurationDidChange(); });
        return;
    }
    if (m_actualDuration > shownDuration) {
        setDuration(m_actualDuration);
        durationDidChange();
    }
    const PLDuration planned = std::max(m_duration, m_actualDuration);
    if (m_work > 0 && planned > 0) {
        const int64_t percentBefore = m_percentComplete;
        setActualWork(std::round(double(m_actualDuration) * double(m_work) / double(planned)));
        actualWorkDidChange();
        // The card follows the progress here too: the actual-work reaction places it only against the
        // percentage the last calculation remembered.
        if (m_percentComplete != percentBefore)
            moveToKanbanColumnOfProject();
        return;
    }
    // The actual duration is the value this change set; the distribution answers its dates.
    const PLDuration actualDuration = m_actualDuration;
    m_timephasedData->entryDidChangeActualDuration();
    takeDatesFromDistribution(*this);
    m_actualDuration = actualDuration;
    m_work = 0;
    m_actualWork = 0;
    if (m_actualDuration == 0) {
        m_actualStart = PLNoDate;
        m_actualFinish = PLNoDate;
    }
    resetCosts(*this);
    m_oldPercentComplete = m_percentComplete;
    calculateProgress();
    calculateFixedCosts();
    if (hammock && !m_assignments.isEmpty())
        addAssignmentCosts(*this);
    if (m_percentComplete != m_oldPercentComplete)
        moveToKanbanColumnOfProject();
    updateSectionDates();
}

void PLTask::actualWorkDidChange()
{
    const bool hammock = taskMode() == PLTaskMode::Hammock;
    if (!m_assignments.isEmpty() && !hammock) {
        if (m_actualWork > m_work) {
            const int64_t actual = m_actualWork;
            setWork(double(actual));
            workDidChange();
            updateUsageDetailValues();
            m_actualWork = actual;
        }
        if (m_workAssignmentsCount == 0) {
            m_actualWork = 0;
            return;
        }
        m_actualOvertimeWork = std::min(m_actualOvertimeWork, m_actualWork);
        const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
        if (m_actualWork <= 0) {
            m_actualStart = PLNoDate;
            m_actualFinish = PLNoDate;
            for (auto it = assignments.crbegin(); it != assignments.crend(); ++it)
                (*it)->taskActualWorkDidChange(0);
            calculateAllValuesFromAssignments();
            return;
        }
        QList<PLAssignment*> workAssignments;
        const std::vector<double> shares = spreadActualWork(*this, workAssignments);
        for (qsizetype i = 0; i < workAssignments.size(); ++i)
            workAssignments[i]->taskActualWorkDidChange(shares[size_t(i)]);
        calculateAllValuesFromAssignments();
        return;
    }
    PLTimephasedData& data = *m_timephasedData;
    if (m_work == 0) {
        m_work = m_duration;
        data.entryDidChangeWork();
        m_work = truncatedWorkMinutes(data.work());
    }
    if (m_actualWork > m_work) {
        setWork(double(m_actualWork));
        workDidChange();
    }
    data.entryDidChangeActualWork();
    takeDatesFromDistribution(*this);
    m_work = truncatedWorkMinutes(data.work());
    m_actualWork = truncatedWorkMinutes(data.actualWork());
    if (m_actualDuration == 0) {
        m_actualStart = PLNoDate;
        m_actualFinish = PLNoDate;
    }
    resetCosts(*this);
    calculateProgress();
    calculateFixedCosts();
    if (hammock && !m_assignments.isEmpty())
        addAssignmentCosts(*this);
    if (m_percentComplete != m_oldPercentComplete)
        moveToKanbanColumnOfProject();
    updateSectionDates();
}

void PLTask::actualStartDidChange()
{
    m_oldWork = m_work;
    m_oldStart = m_start;
    m_start = isNoDate(m_actualStart) ? calculateEarliestStart() : m_actualStart;
    PLDateData dates;
    getDates(dates);
    dates.start = m_start;
    if (PLCalendar* calendar = m_calcCalendar.get())
        calendar->calculateFinish(dates);
    else
        dates.finish = addMinutesToDate(dates.start, dates.duration + dates.splitDuration);
    setFinish(dates.finish);
    if (!m_assignments.isEmpty()) {
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskActualStartDidChange(); });
        return;
    }
    if (isNoDate(m_actualStart)) {
        clearCalcValues();
        if (m_start == m_oldStart) {
            resetCosts(*this);
            calculateFixedCosts();
            return;
        }
    }
    m_timephasedData->entryDidChangeStart();
    timephasedDataDidChange();
}

void PLTask::actualFinishDidChange()
{
    if (!m_assignments.isEmpty()) {
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskActualFinishDidChange(); });
        return;
    }
    if (isNoDate(m_actualFinish)) {
        // Without its finish the task is left 99 percent done.
        setActualDuration(std::round(double(m_duration) / 100.0 * 99.0));
        actualDurationDidChange();
        return;
    }
    if (m_duration <= 0) {
        m_finish = m_actualFinish;
        m_start = m_actualFinish;
        m_actualStart = m_actualFinish;
        m_completeThrough = m_actualFinish;
        m_resume = m_actualFinish;
        m_percentComplete = 100;
        rebuildSections();
        moveToKanbanColumnOfProject();
        return;
    }
    m_finish = m_actualFinish;
    calculateDuration();
    m_actualDuration = m_duration;
    PLTimephasedData& data = *m_timephasedData;
    data.entryDidChangeActualFinish();
    takeDatesFromDistribution(*this);
    if (m_work > 0)
        m_work = truncatedWorkMinutes(data.work());
    m_actualWork = m_work;
    resetCosts(*this);
    calculateProgress();
    calculateFixedCosts();
    rebuildSections();
}
