#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "scheduling/PLPassHelpers.h"

#include <QSet>

#include <algorithm>
#include <vector>

// A summary task spans its children: its dates, durations, work, costs and progress are rolled up from
// them, and its early and late spans too. A hammock task spans the two tasks it hangs between.

namespace {

bool isSummaryWithChildren(const PLTask& task)
{
    return task.summary() && !task.childTasks().isEmpty();
}

/// The earlier of the two dates; a missing date (no date or the far-future marker) gives way.
PLDateTime earlierDate(PLDateTime current, PLDateTime candidate)
{
    return isNoDate(candidate) ? current : std::min(current, candidate);
}

/// The later of the two dates; a missing date gives way.
PLDateTime laterDate(PLDateTime current, PLDateTime candidate)
{
    if (isNoDate(candidate))
        return current;
    return current == PLDistantFutureDateTime ? candidate : std::max(current, candidate);
}

} // namespace

QList<PLTask*> PLTask::summariesBottomUp(bool recurse)
{
    // Summaries with children below this one, children before parents, each once: one walk over the
    // outline, with a visited set so that a damaged outline that loops still ends.
    QList<PLTask*> order;
    if (!recurse) {
        order.append(this);
        return order;
    }
    struct Frame
    {
        PLTask* task;
        qsizetype next;
    };
    QSet<const PLTask*> visited { this };
    std::vector<Frame> stack { { this, 0 } };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& children = frame.task->childTasks();
        if (frame.next >= children.size()) {
            order.append(frame.task);
            stack.pop_back();
            continue;
        }
        PLTask* child = children[frame.next++].get();
        if (!child || child->isNull() || !isSummaryWithChildren(*child) || visited.contains(child))
            continue;
        visited.insert(child);
        stack.push_back({ child, 0 });
    }
    return order;
}

// The full roll-up

void PLTask::clearSummaryValues()
{
    if (!m_summary)
        return;
    // A walk clears a summary as it reaches it and again as it rolls it up: the span and actual duration before
    // the walk stay the old ones, so that the summary's own assignments follow what changed (a progress that fell
    // to nothing too) and nothing else.
    if (m_start != PLDistantFutureDateTime) {
        m_oldStart = m_start;
        m_oldFinish = m_finish;
        m_oldActualDuration = m_actualDuration;
    }
    m_start = m_earlyStart = m_lateStart = m_realLateStart = PLDistantFutureDateTime;
    m_finish = m_earlyFinish = m_lateFinish = m_realLateFinish = PLNoDate;
    m_completeThrough = m_resume = PLNoDate;
    m_duration = 0;
    clearRolledUpSums();
    m_calcedChildCount = 0;
    setEstimated(false);
    m_earliestDatesValid = false;
    m_latestDatesValid = false;
    m_summaryLateConstraintOk = false;
    m_summaryEarlyConstraintOk = false;
}

void PLTask::calculateSummaryValues(bool recurse)
{
    for (PLTask* summary : summariesBottomUp(recurse))
        summary->rollUpFromChildren();
}

void PLTask::rollUpFromChildren()
{
    clearSummaryValues();
    for (const auto& childObject : std::as_const(m_childTasks)) {
        const PLTask& child = *childObject;
        // An inactive child counts for nothing, a placeholder's dates are no schedule.
        if (child.isNull() || child.inactive())
            continue;
        if (drivesOtherTasks(child))
            addChildSpan(child);
        addChildSums(child);
        // Not setEstimated: it would weigh the summary's progress of the calculation before (a summary finished
        // then, and not now, would lose its mark); calculateProgress below takes the mark of a finished one.
        if (child.estimated() && !estimated() && !isPlaceholder(child))
            m_durationFormat = withEstimated(m_durationFormat, true);
    }
    if (m_start == PLDistantFutureDateTime)
        m_start = project() ? project()->startDate() : m_oldStart;
    if (m_finish == PLNoDate)
        m_finish = m_start;
    calculateDuration();
    if (taskMode() == PLTaskMode::Manual) {
        PLDateData dates;
        getScheduledDates(dates);
        calculateFinish(dates);
        m_finish = dates.finish;
    }
    const PLDateTime spanStart = start();
    const PLDateTime spanFinish = finish();
    if (m_completeThrough == PLNoDate)
        m_completeThrough = spanStart;
    if (m_resume == PLNoDate)
        m_resume = spanStart;
    if (m_earlyStart == PLDistantFutureDateTime)
        m_earlyStart = spanStart;
    if (m_realLateStart == PLDistantFutureDateTime)
        m_realLateStart = spanStart;
    if (m_lateStart == PLDistantFutureDateTime)
        m_lateStart = spanStart;
    if (m_earlyFinish == PLNoDate)
        m_earlyFinish = spanFinish;
    if (m_realLateFinish == PLNoDate)
        m_realLateFinish = spanFinish;
    if (m_lateFinish == PLNoDate)
        m_lateFinish = spanFinish;
    m_timephasedData->removeAllItems();
    calculateProgress();
    if (!m_assignments.isEmpty())
        addOwnAssignmentsToSummary();
    calculateFixedCosts();
    rebuildSections();
    m_earliestDatesValid = true;
}

void PLTask::addChildSpan(const PLTask& child)
{
    PLDateTime childStart = child.start();
    PLDateTime childFinish = child.finish();
    if (child.taskMode() == PLTaskMode::Manual && child.summary()) {
        // A manual summary shows the wider of its scheduled and its manual span.
        childStart = child.calcStart();
        childFinish = child.calcFinish();
        if (!isNoDate(child.manualStart()) && child.manualStart() < childStart)
            childStart = child.manualStart();
        if (!isNoDate(child.manualFinish()) && child.manualFinish() > childFinish)
            childFinish = child.manualFinish();
    }
    m_start = earlierDate(m_start, childStart);
    m_finish = laterDate(m_finish, childFinish);
    m_earlyStart = earlierDate(m_earlyStart, child.earlyStart());
    m_lateStart = earlierDate(m_lateStart, child.lateStart());
    m_realLateStart = earlierDate(m_realLateStart, child.realLateStart());
    m_earlyFinish = laterDate(m_earlyFinish, child.earlyFinish());
    m_lateFinish = laterDate(m_lateFinish, child.lateFinish());
    m_realLateFinish = laterDate(m_realLateFinish, child.realLateFinish());
}

void PLTask::addChildSums(const PLTask& child)
{
    if (child.summary()) {
        m_summaryDuration += child.summaryDuration();
        m_summaryWork = saturatingAdd(m_summaryWork, child.summaryWork());
        m_summaryActualDuration += child.summaryActualDuration();
    } else if (!isPlaceholder(child)) {
        // A task without dates has no duration to add, only its work and costs.
        const double childDuration = double(child.duration());
        m_summaryDuration += childDuration;
        m_summaryWork = saturatingAdd(m_summaryWork, int64_t(child.work()));
        m_summaryActualDuration += double(child.percentComplete()) / 100 * childDuration;
    }
    m_work = saturatingAdd(m_work, child.m_work);
    m_actualWork = saturatingAdd(m_actualWork, child.m_actualWork);
    m_overtimeWork = saturatingAdd(m_overtimeWork, child.m_overtimeWork);
    m_actualOvertimeWork = saturatingAdd(m_actualOvertimeWork, child.m_actualOvertimeWork);
    m_cost += child.m_cost;
    m_actualCost += child.m_actualCost;
    m_overtimeCost += child.m_overtimeCost;
    m_actualOvertimeCost += child.m_actualOvertimeCost;
}

void PLTask::addOwnAssignmentsToSummary()
{
    // Assignments not fitted yet (the task's own, or as read) take the whole span and progress; a roll-up while
    // the file is read fits nothing (the reader settles the assignments after it).
    const bool fitted = m_ownAssignmentsFitted;
    m_ownAssignmentsFitted = !(project() && project()->inFileLoad());
    if (!fitted) {
        // As if the summary had had no span: none of them ended before it and keeps its finish.
        m_oldStart = PLDistantFutureDateTime;
        m_oldFinish = PLNoDate;
    }
    const bool startChanged = m_start != m_oldStart;
    const bool finishChanged = m_finish != m_oldFinish;
    const bool actualChanged = !fitted || m_actualDuration != m_oldActualDuration;
    // A summary without length, or one that had none, leaves its cost and budget rows the dates they last had: such
    // a row lasts the span between its own dates, which it cannot take back from a summary without length.
    const bool withoutLength = fitted && (m_duration < 1 || m_oldFinish <= m_oldStart);
    const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
    for (const auto& assignment : assignments) {
        if (withoutLength && assignment->spansItsDatesOnSummary())
            continue;
        // Taken before its start follows: a span moved earlier takes the finish of one that ended with the summary
        // before the summary's old finish, where it would count as one that ended before the summary.
        const bool endedWithSummary
            = fitted && !isNoDate(m_oldFinish) && assignment->finish() >= assignment->finishForDate(m_oldFinish, 0);
        if (startChanged)
            assignment->taskStartDidChange();
        // A summary without length (over milestones alone) leaves its assignments none, at its start: not ending
        // the working day before it starts.
        if (m_duration < 1 && (startChanged || finishChanged))
            assignment->taskDurationDidChange();
        else if (finishChanged)
            assignment->taskFinishDidChange(endedWithSummary);
        // A budget resource's assignment records no progress: only as it is fitted first, under a summary with
        // progress, does it go back to its start (where the files keep such rows).
        const bool budget = assignment->resource() && assignment->resource()->budget();
        if (budget ? !fitted && m_actualDuration > 0 : actualChanged)
            assignment->taskActualDurationDidChange();
    }
    calculateSummaryValuesFromAssignments();
    m_work = truncatedWorkMinutes(double(m_work) + m_assignmentsWork);
    m_actualWork = truncatedWorkMinutes(double(m_actualWork) + m_assignmentsActualWork);
    m_overtimeWork = truncatedWorkMinutes(double(m_overtimeWork) + m_assignmentsOvertimeWork);
    m_actualOvertimeWork = truncatedWorkMinutes(double(m_actualOvertimeWork) + m_assignmentsActualOvertimeWork);
    // The progress above was measured on the children's work: the summary's % work complete is that of its whole
    // work, its own assignments' with its children's.
    takePercentWorkCompleteFromWork();
    addAssignmentCostSums();
}

void PLTask::addAssignmentCostSums()
{
    m_cost += m_assignmentsCost;
    m_actualCost += m_assignmentsActualCost;
    m_overtimeCost += m_assignmentsOvertimeCost;
    m_actualOvertimeCost += m_assignmentsActualOvertimeCost;
}

// Early and late spans

void PLTask::calculateSummaryLateValues(bool recurse)
{
    for (PLTask* summary : summariesBottomUp(recurse))
        summary->takeSpanFromChildren(false);
}

void PLTask::calculateSummaryEarlyValues(bool recurse)
{
    for (PLTask* summary : summariesBottomUp(recurse))
        summary->takeSpanFromChildren(true);
}

void PLTask::takeSpanFromChildren(bool early)
{
    PLDateTime first = PLDistantFutureDateTime;
    PLDateTime realFirst = PLDistantFutureDateTime;
    PLDateTime last = PLNoDate;
    PLDateTime realLast = PLNoDate;
    for (const auto& child : std::as_const(m_childTasks)) {
        if (child->isNull() || !drivesOtherTasks(*child))
            continue;
        first = earlierDate(first, early ? child->earlyStart() : child->lateStart());
        realFirst = earlierDate(realFirst, early ? child->realEarlyStart() : child->realLateStart());
        last = laterDate(last, early ? child->earlyFinish() : child->lateFinish());
        realLast = laterDate(realLast, early ? child->realEarlyFinish() : child->realLateFinish());
    }
    // Without a child's value the summary's own span stands in.
    auto orStart = [this](PLDateTime date) { return date == PLDistantFutureDateTime ? m_start : date; };
    auto orFinish = [this](PLDateTime date) { return date == PLNoDate ? m_finish : date; };
    if (early) {
        m_earlyStart = orStart(first);
        m_realEarlyStart = orStart(realFirst);
        m_earlyFinish = orFinish(last);
        m_realEarlyFinish = orFinish(realLast);
    } else {
        m_lateStart = orStart(first);
        m_realLateStart = orStart(realFirst);
        m_lateFinish = orFinish(last);
        m_realLateFinish = orFinish(realLast);
        m_latestDatesValid = true;
    }
    calculateSlacks();
    calculateCritical();
}

// Hammock tasks

void PLTask::calculateHammockDates()
{
    if (taskMode() != PLTaskMode::Hammock)
        return;
    const PLTask* startTask = m_hammockTaskStart;
    const PLTask* finishTask = m_hammockTaskFinish;
    // A missing end task (or one without a date) leaves that end of the hammock where it is.
    auto orOwn
        = [](const PLTask* task, PLDateTime date, PLDateTime own) { return task && !isNoDate(date) ? date : own; };
    const PLDateTime newStart = orOwn(startTask, startTask ? startTask->start() : PLNoDate, m_start);
    // A start task that starts after the finish task finishes leaves the hammock nothing between them: it spans
    // no time, at its start.
    const PLDateTime endFinish = orOwn(finishTask, finishTask ? finishTask->finish() : PLNoDate, m_finish);
    const PLDateTime newFinish = isNoDate(endFinish) || isNoDate(newStart) ? endFinish : std::max(endFinish, newStart);
    if (newStart != m_start || newFinish != m_finish)
        moveHammockTo(newStart, newFinish);

    // A hammock has no dates of its own to compute: it follows its end tasks' early and late dates. Those of
    // the second walk are not set yet (the end tasks hold the last calculation's): until that walk has set
    // them, the hammock's own span stands in.
    const bool fromStart = !project() || project()->scheduleFromStart();
    takeHammockSpan(fromStart);
    if (fromStart) {
        m_lateStart = m_start;
        m_lateFinish = m_finish;
    } else {
        m_earlyStart = m_start;
        m_earlyFinish = m_finish;
    }
    m_earliestDatesValid = true;
    m_latestDatesValid = true;
}

void PLTask::takeHammockSpan(bool early)
{
    const PLTask* startTask = m_hammockTaskStart;
    const PLTask* finishTask = m_hammockTaskFinish;
    auto orOwn
        = [](const PLTask* task, PLDateTime date, PLDateTime own) { return task && !isNoDate(date) ? date : own; };
    if (early) {
        m_earlyStart = orOwn(startTask, startTask ? startTask->earlyStart() : PLNoDate, m_start);
        m_earlyFinish = orOwn(finishTask, finishTask ? finishTask->earlyFinish() : PLNoDate, m_finish);
    } else {
        m_lateStart = orOwn(startTask, startTask ? startTask->lateStart() : PLNoDate, m_start);
        m_lateFinish = orOwn(finishTask, finishTask ? finishTask->lateFinish() : PLNoDate, m_finish);
    }
}

void PLTask::moveHammockTo(PLDateTime newStart, PLDateTime newFinish)
{
    const bool startMoved = newStart != m_start;
    const bool finishMoved = newFinish != m_finish;
    setStart(newStart);
    setFinish(newFinish);
    calculateDuration();
    // Without assignments the hammock's own distribution is its span, which just moved.
    if (m_assignments.isEmpty())
        m_timephasedData->removeAllItems();
    m_cost = m_actualCost = m_overtimeCost = m_actualOvertimeCost = 0;
    m_percentComplete = 0;
    m_percentWorkComplete = 0;
    if (m_actualDuration > m_duration) {
        m_actualDuration = m_duration;
        for (const auto& assignment : QList<std::shared_ptr<PLAssignment>>(m_assignments))
            assignment->taskActualDurationDidChange();
    }
    calculateProgress();
    calculateFixedCosts();
    if (!m_assignments.isEmpty()) {
        for (const auto& assignment : QList<std::shared_ptr<PLAssignment>>(m_assignments)) {
            if (startMoved)
                assignment->taskStartDidChange();
            if (finishMoved)
                assignment->taskFinishDidChange();
        }
        calculateSummaryValuesFromAssignments();
        addAssignmentCostSums();
    }
    rebuildSections();
}

// The final roll-up of a recalculation

void PLProject::rollUpProjectTask()
{
    const std::shared_ptr<PLTask> projectTask = this->projectTask();
    if (!projectTask)
        return;
    if (m_scheduleFromStart)
        projectTask->calculateSummaryLateValues(true);
    else
        projectTask->calculateSummaryEarlyValues(true);
}
