/*
 * Copies a task's scheduling fields into a value object, writes them back, and gathers such copies
 * for the manual tasks that follow a task through its successor links. undoObject() and
 * setUndoObject() mirror each other, so a field added to one needs its line in the other, or undo
 * would leave it at its edited value. A plain snapshot holds neither distribution nor assignment
 * records; undoObjectsForManualSuccessorTasks() adds them to the objects it collects. Everything
 * is read from the live tasks, so snapshots have to be taken before the edit.
 */
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QSet>

#include <algorithm>
#include <cmath>

// Snapshots of a task's scheduling state, kept by undo steps that may move the task.

PLTaskUndoObject PLTask::undoObject() const
{
    // The struct's defaults stand for whatever is not set below: timephasedData stays null,
    // assignments stays empty and, for a task that is no hammock, both end UIDs stay UINT64_MAX.
    PLTaskUndoObject object;
    // The shared pointer comes from the entry base class, so const is dropped first and the type
    // is then cast back to PLTask. lock() gives null for a task that no shared_ptr owns, and the
    // snapshot then refers to no task.
    object.task = std::static_pointer_cast<PLTask>(std::const_pointer_cast<PLEntry>(weak_from_this().lock()));
    object.type = m_type;
    object.taskMode = taskMode();
    object.isNull = m_isNull;
    object.outlineLevel = m_outlineLevel;
    object.priority = m_priority;
    object.start = m_start;
    object.actualStart = m_actualStart;
    object.manualStart = m_manualStart;
    object.finish = m_finish;
    object.actualFinish = m_actualFinish;
    object.manualFinish = m_manualFinish;
    object.deadline = m_deadline;
    if (taskMode() == PLTaskMode::Hammock) {
        // A hammock that lacks an end stores UINT64_MAX for it, the same mark as on a task that is
        // no hammock, so the restore needs only one test.
        object.hammockTaskIdStart = m_hammockTaskStart ? uint64_t(m_hammockTaskStart->uid()) : UINT64_MAX;
        object.hammockTaskIdFinish = m_hammockTaskFinish ? uint64_t(m_hammockTaskFinish->uid()) : UINT64_MAX;
    }
    object.levelingDelay = m_levelingDelay;
    object.splitDuration = m_splitDuration;
    object.duration = m_duration;
    object.actualDuration = m_actualDuration;
    // The snapshot keeps whole numbers, so the fraction is dropped toward zero: 480.75 is kept as
    // 480 and comes back as 480.0, and -2.5 comes back as -2.
    object.summaryDuration = int64_t(std::trunc(m_summaryDuration));
    object.summaryActualDuration = int64_t(std::trunc(m_summaryActualDuration));
    object.manualDuration = m_manualDuration;
    object.durationFormat = m_durationFormat;
    object.levelingDelayFormat = m_levelingDelayFormat;
    object.work = m_work;
    object.actualWork = m_actualWork;
    object.summaryWork = m_summaryWork;
    object.overtimeWork = m_overtimeWork;
    object.actualOvertimeWork = m_actualOvertimeWork;
    object.cost = m_cost;
    object.actualCost = m_actualCost;
    object.overtimeCost = m_overtimeCost;
    object.actualOvertimeCost = m_actualOvertimeCost;
    object.fixedCost = m_fixedCost;
    object.fixedCostAccrual = m_fixedCostAccrual;
    object.earlyStart = m_earlyStart;
    object.earlyFinish = m_earlyFinish;
    object.lateStart = m_lateStart;
    object.lateFinish = m_lateFinish;
    object.realLateStart = m_realLateStart;
    object.realLateFinish = m_realLateFinish;
    object.completeThrough = m_completeThrough;
    object.resume = m_resume;
    object.startSlack = m_startSlack;
    object.finishSlack = m_finishSlack;
    object.totalSlack = m_totalSlack;
    object.freeSlack = m_freeSlack;
    object.percentComplete = m_percentComplete;
    object.percentWorkComplete = m_percentWorkComplete;
    object.resumeValid = m_resumeValid;
    object.effortDriven = m_effortDriven;
    object.overAllocated = m_overAllocated;
    object.milestone = m_milestone;
    object.summary = m_summary;
    object.critical = m_critical;
    object.isExpanded = m_isExpanded;
    object.isSplitTask = m_isSplitTask;
    object.isVisible = m_isVisible;
    object.recurringSummary = m_recurringSummary;
    object.recurring = m_recurring;
    object.hideBar = m_hideBar;
    object.drawRollup = m_drawRollup;
    object.inactive = m_inactive;
    object.manualStartText = m_manualStartText;
    object.manualFinishText = m_manualFinishText;
    object.manualDurationText = m_manualDurationText;
    object.kanbanColumn = m_kanbanColumn ? m_kanbanColumn->weak_from_this().lock() : nullptr;
    return object;
}

// Writes the snapshot over this task. object.task is not consulted, so the caller has to pick the
// task to restore. Dates, durations, work and costs go straight into the members, so no setter can
// derive one from another while the task is only half restored.
void PLTask::setUndoObject(const PLTaskUndoObject& object)
{
    m_type = object.type;
    // Naming the base class runs its setter directly, past any setter of the same name in PLTask.
    PLEntry::setTaskMode(object.taskMode);
    m_isNull = object.isNull;
    m_outlineLevel = object.outlineLevel;
    m_priority = object.priority;
    m_start = object.start;
    m_actualStart = object.actualStart;
    m_manualStart = object.manualStart;
    m_finish = object.finish;
    m_actualFinish = object.actualFinish;
    m_manualFinish = object.manualFinish;
    m_deadline = object.deadline;
    m_levelingDelay = object.levelingDelay;
    m_splitDuration = object.splitDuration;
    m_duration = object.duration;
    m_actualDuration = object.actualDuration;
    m_summaryDuration = double(object.summaryDuration);
    m_summaryActualDuration = double(object.summaryActualDuration);
    m_manualDuration = object.manualDuration;
    m_durationFormat = object.durationFormat;
    m_levelingDelayFormat = object.levelingDelayFormat;
    m_work = object.work;
    m_actualWork = object.actualWork;
    m_summaryWork = object.summaryWork;
    m_overtimeWork = object.overtimeWork;
    m_actualOvertimeWork = object.actualOvertimeWork;
    m_cost = object.cost;
    m_actualCost = object.actualCost;
    m_overtimeCost = object.overtimeCost;
    m_actualOvertimeCost = object.actualOvertimeCost;
    m_fixedCost = object.fixedCost;
    m_fixedCostAccrual = object.fixedCostAccrual;
    m_earlyStart = object.earlyStart;
    m_earlyFinish = object.earlyFinish;
    m_lateStart = object.lateStart;
    m_lateFinish = object.lateFinish;
    m_realLateStart = object.realLateStart;
    m_realLateFinish = object.realLateFinish;
    m_completeThrough = object.completeThrough;
    m_resume = object.resume;
    m_startSlack = object.startSlack;
    m_finishSlack = object.finishSlack;
    m_totalSlack = object.totalSlack;
    m_freeSlack = object.freeSlack;
    m_percentComplete = object.percentComplete;
    m_percentWorkComplete = object.percentWorkComplete;
    m_resumeValid = object.resumeValid;
    m_effortDriven = object.effortDriven;
    m_overAllocated = object.overAllocated;
    m_milestone = object.milestone;
    m_summary = object.summary;
    m_critical = object.critical;
    m_isExpanded = object.isExpanded;
    m_isSplitTask = object.isSplitTask;
    m_isVisible = object.isVisible;
    m_recurringSummary = object.recurringSummary;
    m_recurring = object.recurring;
    m_hideBar = object.hideBar;
    m_drawRollup = object.drawRollup;
    m_inactive = object.inactive;
    setManualStartText(object.manualStartText);
    setManualFinishText(object.manualFinishText);
    setManualDurationText(object.manualDurationText);
    // The saved pointer is not assigned as it is: the column may have left the board since the
    // snapshot, so it is first matched against the project's board.
    setKanbanColumn(kanbanColumnOnBoard(project(), *this, object.kanbanColumn.get()));
    // Values are written into the existing distribution object, which keeps its identity. If the
    // snapshot or the task has no distribution, this step is skipped; a snapshot straight from
    // undoObject() has none.
    if (object.timephasedData && m_timephasedData)
        m_timephasedData->updateValues(object.timephasedData.get());
    // The task's own values are the snapshot's: they are not taken from the assignments again.
    writeAssignmentsUndoRecords(object.assignments);
    // Hammock ends are found again by UID; an end that is gone stays empty.
    PLProject* project = this->project();
    // Gives null without a project, for the UINT64_MAX mark and for a UID the project no longer
    // knows.
    auto endTask = [project](uint64_t uid) -> PLTask* {
        return project && uid != UINT64_MAX ? project->taskWithUID(uid).get() : nullptr;
    };
    // The snapshot's mode decides, not the mode before the restore: a task that an edit turned
    // into a hammock loses both ends again here.
    const bool hammock = object.taskMode == PLTaskMode::Hammock;
    m_hammockTaskStart = hammock ? endTask(object.hammockTaskIdStart) : nullptr;
    m_hammockTaskFinish = hammock ? endTask(object.hammockTaskIdFinish) : nullptr;
    // Comes last, so that the sections are rebuilt from the restored dates, durations and
    // distribution.
    rebuildSections();
}

// Returns one snapshot per manual task reached, including this one if it is manual. The walk goes
// on only through manual successors: in a chain of A automatic, B manual, C automatic and D
// manual, a call on A yields B alone, because C ends the branch.
QList<PLTaskUndoObject> PLTask::undoObjectsForManualSuccessorTasks() const
{
    // Depth first along the successor links, each task once: a cycle in the links must not loop and a
    // lattice of links must not multiply the snapshots.
    // Most writes reach no manual task at all: those make no walk (and allocate nothing).
    if (taskMode() != PLTaskMode::Manual
        && std::none_of(m_successorLinks.cbegin(), m_successorLinks.cend(),
            [](const auto& link) { return link->successor() && link->successor()->taskMode() == PLTaskMode::Manual; }))
        return {};
    QList<PLTaskUndoObject> objects;
    QSet<const PLTask*> visited;
    QList<const PLTask*> pending { this };
    while (!pending.isEmpty()) {
        const PLTask* task = pending.takeLast();
        // Tested when a task is taken, not when it is added, since a task can be waiting twice:
        // with links A to B, A to C, B to D and C to D, D is added twice but saved once.
        if (visited.contains(task))
            continue;
        visited.insert(task);
        // Only the starting task can fail this test, as the code below adds nothing but manual
        // tasks. It is then walked through without being saved.
        if (task->taskMode() == PLTaskMode::Manual) {
            objects.append(task->undoObject());
            // The edit can change the live distribution in place, so the snapshot needs a copy of
            // its own.
            if (task->m_timephasedData)
                objects.last().timephasedData = task->m_timephasedData->copy();
            if (!task->m_assignments.isEmpty())
                objects.last().assignments = task->assignmentsScheduleUndoRecords();
        }
        QList<const PLTask*> next;
        for (const auto& link : task->m_successorLinks) {
            const PLTask* successor = link->successor();
            if (!successor || successor->taskMode() != PLTaskMode::Manual)
                continue;
            next.append(successor);
            // A manual summary brings its direct manual children along; each of them then leads on
            // through its own successor links.
            if (successor->summary()) {
                for (const auto& child : successor->childTasks()) {
                    if (child->taskMode() == PLTaskMode::Manual)
                        next.append(child.get());
                }
            }
        }
        // Added backwards because the last element is taken first: for B and C the stack ends in
        // C, B, so B and what follows it are handled before C.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            pending.append(*it);
    }
    return objects;
}
