#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

// Moving the project in time: a new start, with the dates the user fixed (constraint dates, actual starts)
// shifted by the same working time, and the replay that puts the old start and the tasks back.

namespace {

/// The date that lies as much working time after newStart as date lies after oldStart, on the task's
/// calculation calendar. A date before the old start keeps its working time before the new one.
PLDateTime projectMovedDate(const PLTask& task, PLDateTime oldStart, PLDateTime newStart, PLDateTime date)
{
    PLCalendar* calendar = task.calcCalendar();
    if (!calendar)
        return date + (newStart - oldStart);
    const bool enumerated = task.durationEnumerated();
    PLDateData dates;
    dates.start = std::min(oldStart, date);
    dates.finish = std::max(oldStart, date);
    dates.durationEnumerated = enumerated;
    calendar->calculateDuration(dates);
    const PLDuration offset = date < oldStart ? -dates.duration : dates.duration;
    const PLWalkedDate moved = calendar->startForDate(newStart, offset, task.duration() == 0, enumerated);
    // A calendar without working time answers the walk's end; the date then keeps its distance in minutes.
    return moved.ranOutOfWorkingTime || isNoDate(moved.date) ? date + (newStart - oldStart) : moved.date;
}

} // namespace

void PLProject::moveProject(PLDateTime start)
{
    // No date is no place to move to.
    if (isNoDate(start) || start == m_startDate)
        return;
    const std::shared_ptr<PLTask> projectTask = this->projectTask();
    if (!projectTask || projectTask->actualDuration() < 1 || !m_showSchedulingMessages) {
        moveProject(start, false);
        return;
    }
    const QString message
        = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLProjectActualsMessage"));
    showSchedulingMessage(
        PLSchedulingMessageKind::ProjectActuals, message, *this, [this, start](int64_t selectedOption) {
            // The first choice moves nothing; the second moves the actual starts along; the third clears
            // the progress.
            if (selectedOption == 1)
                moveProject(start, false);
            else if (selectedOption == 2)
                moveProject(start, true);
        });
}

void PLProject::moveProject(PLDateTime start, bool clearProgress)
{
    if (isNoDate(start))
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    const PLDateTime oldStart = m_startDate;
    showStatus(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Calculating")), PLStatusKind::Working);
    m_needsRecalc = true;
    m_startDate = start;
    calculateDefaultTaskStartDate();

    const bool wasMultipleTasks = m_multipleTasks;
    m_multipleTasks = true;
    for (const auto& task : std::as_const(m_tasks)) {
        if (task->isNull() || task->summary())
            continue;
        if (!isNoDate(task->constraintDate())) {
            addTaskToUndoDictionary(task, *undoDictionary, true);
            task->setConstraintDate(projectMovedDate(*task, oldStart, start, task->constraintDate()));
            task->calculateEarliestDates();
        }
        if (!isNoDate(task->actualStart())) {
            addTaskToUndoDictionary(task, *undoDictionary, true);
            if (clearProgress) {
                task->clearProgress();
            } else {
                // A manually scheduled task keeps its dates by hand: they move with its actual start, so
                // that it keeps its duration and its progress.
                if (task->taskMode() == PLTaskMode::Manual) {
                    task->setManualStart(projectMovedDate(*task, oldStart, start, task->manualStart()));
                    task->setManualFinish(projectMovedDate(*task, oldStart, start, task->manualFinish()));
                }
                task->setActualStart(projectMovedDate(*task, oldStart, start, task->actualStart()));
                task->actualStartDidChange();
            }
        }
    }
    m_multipleTasks = wasMultipleTasks;

    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    if (m_registerUndo && m_document) {
        registerInverse(
            [oldStart, undoDictionary](PLProject& project) { project.moveProject(oldStart, undoDictionary); },
            QStringLiteral("PLUndoActionProjectMove"));
    }
    if (m_notify && m_document)
        postNotification(PLProjectInfoDidChange);
}

void PLProject::moveProject(PLDateTime start, const std::shared_ptr<PLTaskUndoDictionary>& taskDicts)
{
    const PLDateTime oldStart = m_startDate;
    m_needsRecalc = true;
    m_startDate = start;
    calculateDefaultTaskStartDate();

    const std::shared_ptr<PLTaskUndoDictionary> present = taskUndoDictionary();
    if (taskDicts) {
        const PLTaskUndoDictionary& saved = *taskDicts;
        for (const auto& snapshot : saved.tasks) {
            if (const auto task = taskWithUID(uint64_t(snapshot->uid())))
                addTaskToUndoDictionary(task, *present, true);
        }
        // A move adds and removes no link or assignment: only the tasks' own values come back.
        for (const auto& snapshot : saved.tasks) {
            const auto task = taskWithUID(uint64_t(snapshot->uid()));
            if (!task)
                continue;
            task->updateValues(*snapshot);
            const auto assignments = saved.updateAssignments.constFind(snapshot->guid());
            if (assignments != saved.updateAssignments.constEnd())
                task->setAssignmentsUndoDictionaries(*assignments);
        }
    }
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    if (m_document) {
        registerInverse([oldStart, present](PLProject& project) { project.moveProject(oldStart, present); });
        postNotification(PLProjectInfoDidChange);
    }
}
