#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLAssignmentChangeMark.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "model/undo/PLTaskWriteSnapshot.h"
#include "scheduling/PLTaskPropagationSteps.h"

#include <QScopedValueRollback>
#include <QSet>

#include <optional>
#include <vector>

// How a task follows a new start, finish or duration (scheduled or manual): its other dates, milestone
// flag, distribution, costs, progress, sections and assignments, and the manual tasks after it.

using namespace PLTaskPropagation;

namespace {

/// Set while a walk moves the tasks after a manual change: a task it moves may move manual tasks of its
/// own, and their successors are reached by the running walk, each once, instead of by a nested walk.
thread_local bool walkingSuccessors = false;

/// A task after a change before it: its early dates again; a manually scheduled task also takes them as
/// its manual dates.
void followPredecessors(PLTask& task)
{
    task.setUpdateManualDates(true);
    task.setEarliestDatesValid(false);
    task.calculateEarliestDates();
    task.setUpdateManualDates(false);
}

/// A summary after a change before it: the bound it sets its children, taken as its manual start when it is
/// manually scheduled.
void settleSummaryBound(PLTask& summary)
{
    const bool manual = summary.taskMode() == PLTaskMode::Manual;
    if (manual)
        summary.setUpdateManualDates(true);
    summary.setSummaryEarlyConstraintOk(false);
    summary.initSummaryEarlyConstraintDate();
    if (manual)
        summary.setUpdateManualDates(false);
}

bool movesManualTasks(const PLTask& task)
{
    const PLProject* project = task.project();
    return project && project->updateDatesOfManualTasks();
}

/// A manual task after its manual dates were settled: its progress and costs as of a plain task (its
/// duration is the manual one), then its assignments and the manual tasks after it.
template <typename Reaction> void settleManualTask(PLTask& task, Reaction reaction)
{
    settlePlainTask(task);
    if (!task.assignments().isEmpty())
        handToAssignments(task, reaction);
    if (movesManualTasks(task))
        task.updateManualDatesOfSuccessors();
}

} // namespace

void PLTask::clearCalcValues()
{
    m_actualStart = PLNoDate;
    m_actualFinish = PLNoDate;
    m_completeThrough = start();
    m_resume = start();
    resetCosts(*this);
    m_overtimeWork = 0;
    m_actualOvertimeWork = 0;
    m_percentComplete = 0;
    m_percentWorkComplete = 0;
    resetAssignmentTotals();
}

void PLTask::startDidChange()
{
    if (isNoDate(start()))
        return;
    PLDateData dates;
    getScheduledDates(dates);
    calculateFinish(dates);
    setFinish(dates.finish);
    if (taskMode() != PLTaskMode::Automatic)
        return;
    if (!m_assignments.isEmpty()) {
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskStartDidChange(); });
        return;
    }
    m_oldWork = m_work;
    m_timephasedData->entryDidChangeStart();
    timephasedDataDidChange();
    rebuildSections();
}

void PLTask::finishDidChange()
{
    if (isNoDate(finish()))
        return;
    if (!m_assignments.isEmpty()) {
        clearCalcValues();
        m_milestone = false;
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskFinishDidChange(); });
        return;
    }
    m_timephasedData->entryDidChangeFinish();
    m_splitDuration = m_timephasedData->splitDuration();
    m_duration = m_timephasedData->duration();
    m_milestone = m_duration == 0;
    settlePlainTask(*this);
}

void PLTask::durationDidChange()
{
    // Taken first, so that no later reaction of this write finds copies the write has outdated.
    std::optional<PLTaskWriteSnapshotScope::Copies> writeCopies = PLTaskWriteSnapshotScope::take(*this);
    PLProject* project = this->project();
    if (m_duration == 0) {
        if (!project || project->scheduleFromStart())
            m_finish = m_start;
        else
            m_start = m_finish;
        m_work = 0;
        m_actualWork = 0;
        setDurationEnumerated(false);
        m_timephasedData->removeAllItems();
        m_milestone = true;
        if (!m_assignments.isEmpty()) {
            handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskDurationDidChange(); });
        } else {
            clearCalcValues();
            rebuildSections();
        }
        return;
    }
    m_milestone = false;
    const bool elapsedSwitched
        = m_oldDurationFormat != m_durationFormat && isElapsed(m_oldDurationFormat) != isElapsed(m_durationFormat);
    if (elapsedSwitched) {
        if (isNoDate(m_actualStart)) {
            m_oldStart = m_start;
            m_start = calculateEarliestStart();
        }
        PLDateData dates;
        getDates(dates);
        calculateFinish(dates);
        setFinish(dates.finish);
        m_earlyFinish = dates.finish;
        m_lateFinish = dates.finish;
        if (!m_assignments.isEmpty()) {
            handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskDurationEnumeratedDidChange(); });
            return;
        }
        m_timephasedData->entryDidChangeStart();
    } else if (!m_assignments.isEmpty()) {
        if (m_workAssignmentsCount > 0 && project) {
            QVariantMap undoDict;
            if (writeCopies) {
                // Nothing but the task's own fields changed since the write's undo record copied the rest.
                undoDict.insert(PLAssignmentUndoTaskKey, QVariant::fromValue(undoObject()));
                undoDict.insert(PLTaskUndoTimephasedDataKey, QVariant::fromValue(writeCopies->timephasedData));
                undoDict.insert(PLAssignmentUndoAssignmentsKey, QVariant::fromValue(writeCopies->assignments));
            } else {
                undoDict = timephasedUndoDictionary();
            }
            markAssignmentChange(project);
            if (taskMode() == PLTaskMode::Automatic)
                project->registerLastAssignmentChange(
                    m_oldDuration < m_duration ? 3 : 4, weak_from_this().lock(), undoDict);
        }
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskDurationDidChange(); });
        return;
    }
    m_finish = m_timephasedData->calculateFinishForDuration(m_duration, m_start, m_calcCalendar.get());
    m_timephasedData->entryDidChangeFinish();
    m_splitDuration = m_timephasedData->splitDuration();
    m_duration = m_timephasedData->duration();
    settlePlainTask(*this);
}

void PLTask::storedDatesDidChange()
{
    const int64_t percent = m_percentComplete;
    // A task being read still has the distribution it was made with, elsewhere and a day long; the
    // reactions below would take its length back from there. An assigned task's comes from its assignments.
    if (m_assignments.isEmpty())
        m_timephasedData->removeAllItems();
    if (taskMode() == PLTaskMode::Manual)
        manualFinishDidChange();
    else if (taskMode() == PLTaskMode::Automatic)
        durationDidChange();
    // A percentage stored without the actual duration it stands for (a file's column) is taken as typed.
    if (m_percentComplete != percent)
        setPercentCompleteInternal(percent);
}

void PLTask::manualStartDidChange()
{
    m_manualFinish = calcCalendarFinish(
        dateRecord(m_manualStart, PLNoDate, m_manualDuration, m_splitDuration, durationEnumerated()));
    m_oldWork = m_work;
    m_timephasedData->entryDidChangeStart();
    timephasedDataDidChange();
    rebuildSections();
    if (!m_assignments.isEmpty())
        handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskStartDidChange(); });
    if (movesManualTasks(*this))
        updateManualDatesOfSuccessors();
}

void PLTask::manualFinishDidChange()
{
    PLTimephasedData& data = *m_timephasedData;
    if (!m_manualStartText.isEmpty()) {
        m_manualStart = calcCalendarStart(
            dateRecord(PLNoDate, m_manualFinish, m_manualDuration, m_splitDuration, durationEnumerated()));
        data.entryDidChangeFinish();
    } else {
        if (m_manualStart < m_manualFinish) {
            const PLDuration splits
                = data.splitDurationInMinutesFromDate(m_manualStart, m_manualFinish, m_calcCalendar.get());
            m_manualDuration
                = calcCalendarDuration(dateRecord(m_manualStart, m_manualFinish, 0, splits, durationEnumerated()));
            data.entryDidChangeFinish();
        } else {
            m_manualStart = m_manualFinish;
            m_manualDuration = 0;
            data.removeAllItems();
        }
        m_manualStart = data.start();
        m_splitDuration = data.splitDuration();
        m_manualDuration = data.duration();
    }
    if (m_duration != m_manualDuration) {
        m_oldDuration = m_duration;
        m_oldDurationFormat = m_durationFormat;
        m_duration = m_manualDuration;
        m_finish = calcCalendarFinish(dateRecord(m_start, PLNoDate, m_duration, m_splitDuration, durationEnumerated()));
    }
    m_milestone = m_manualDuration == 0;
    settleManualTask(*this, [](PLAssignment& assignment) { assignment.taskFinishDidChange(); });
}

void PLTask::manualDurationDidChange()
{
    PLTimephasedData& data = *m_timephasedData;
    if (m_manualDuration == 0) {
        m_manualFinish = m_start;
        m_work = 0;
        m_actualWork = 0;
        setDurationEnumerated(false);
        data.removeAllItems();
        m_milestone = true;
        if (!m_assignments.isEmpty()) {
            handToAssignments(*this, [](PLAssignment& assignment) { assignment.taskDurationDidChange(); });
        } else {
            clearCalcValues();
            rebuildSections();
        }
        if (movesManualTasks(*this))
            updateManualDatesOfSuccessors();
        return;
    }
    m_milestone = false;
    const bool elapsed = durationEnumerated();
    if (!m_manualStartText.isEmpty() && m_manualFinishText.isEmpty()) {
        m_manualStartText = QString();
        m_manualStart
            = calcCalendarStart(dateRecord(PLNoDate, m_manualFinish, m_manualDuration, m_splitDuration, elapsed));
        data.entryDidChangeStart();
        data.entryDidChangeFinish();
    } else {
        m_manualFinish = data.calculateFinishForDuration(m_manualDuration, m_manualStart, m_calcCalendar.get());
        data.entryDidChangeFinish();
        m_splitDuration = data.splitDuration();
        m_manualDuration = data.duration();
        data.entryDidChangeFinish();
        if (m_manualStartText.isEmpty() && !m_manualFinishText.isEmpty())
            m_manualFinishText = QString();
    }
    m_oldDuration = m_duration;
    m_oldDurationFormat = m_durationFormat;
    m_duration = m_manualDuration;
    PLDateData dates = dateRecord(calculateEarliestStart(), PLNoDate, m_duration, m_splitDuration, elapsed);
    dates.finish = calcCalendarFinish(dates);
    m_start = dates.start;
    m_finish = dates.finish;
    settleManualTask(*this, [](PLAssignment& assignment) { assignment.taskDurationDidChange(); });
}

void PLTask::updateManualDatesOfSuccessors()
{
    if (walkingSuccessors)
        return;
    const QScopedValueRollback<bool> walking(walkingSuccessors, true);
    // Links may close a loop before the cycle check has run: every task moves at most once.
    QSet<const PLTask*> visited { this };
    std::vector<PLTask*> pending;
    auto pushSuccessors = [&pending, &visited](const PLTask& task) {
        const QList<std::shared_ptr<PLLink>>& links = task.successorLinks();
        for (auto it = links.crbegin(); it != links.crend(); ++it) {
            PLTask* successor = (*it)->successor();
            if (successor && !visited.contains(successor))
                pending.push_back(successor);
        }
    };
    pushSuccessors(*this);
    while (!pending.empty()) {
        PLTask* task = pending.back();
        pending.pop_back();
        if (visited.contains(task))
            continue;
        visited.insert(task);
        if (!task->summary()) {
            followPredecessors(*task);
            pushSuccessors(*task);
            continue;
        }
        // A summary moves all its children, which start no earlier than its links allow, and then spans
        // them again; their own successors follow after the summary's.
        settleSummaryBound(*task);
        std::vector<PLTask*> moved;
        for (const auto& child : task->childTasks()) {
            if (visited.contains(child.get()))
                continue;
            visited.insert(child.get());
            followPredecessors(*child);
            moved.push_back(child.get());
        }
        task->calculateSummaryValues(true);
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            pushSuccessors(**it);
        pushSuccessors(*task);
    }
}
