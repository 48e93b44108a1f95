/*
 * Checks and changes the two tasks that bound a hammock task. setHammockTaskBounds tests both
 * bounds before it touches anything, then rebinds, registers the undo step, recalculates and
 * notifies. The relation is kept on both sides: the hammock points at its bounds, and they list
 * the hammock while it is in hammock mode. Undo runs through the same function and thereby records
 * the redo.
 */
#include "model/tasks/PLHammockBounds.h"

#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <memory>

namespace {

std::shared_ptr<PLTask> retainedTask(PLTask* task)
{
    return task ? std::static_pointer_cast<PLTask>(task->shared_from_this()) : std::shared_ptr<PLTask>();
}

/// Points the hammock at its bounds and keeps the bounds' lists of the hammocks they drive in step.
void rebindHammock(const std::shared_ptr<PLTask>& hammock, PLTask* start, PLTask* finish)
{
    // The old bounds are told first, because once the setters below have run they can no longer be
    // read from the hammock. A bound that stays the same is not removed.
    if (PLTask* previous = hammock->hammockTaskStart(); previous && previous != start)
        previous->removeHammockChildTaskStart(hammock.get());
    if (PLTask* previous = hammock->hammockTaskFinish(); previous && previous != finish)
        previous->removeHammockChildTaskFinish(hammock.get());
    hammock->setHammockTaskStart(start);
    hammock->setHammockTaskFinish(finish);
    // A task in another mode keeps its bound pointers but is not entered in the bounds' lists.
    if (hammock->taskMode() != PLTaskMode::Hammock)
        return;
    if (start)
        start->addHammockChildTaskStart(hammock);
    if (finish)
        finish->addHammockChildTaskFinish(hammock);
}

} // namespace

bool canBeHammockBound(const PLProject& project, const PLTask& hammock, const PLTask* bound)
{
    // The walk up the outline starts at the hammock's parent, so the hammock itself needs its own
    // test.
    return bound != &hammock && canBeHammockBoundUnder(project, hammock.summaryTask(), bound);
}

bool canBeHammockBoundUnder(const PLProject& project, const PLTask* summary, const PLTask* bound)
{
    if (!bound)
        return true;
    if (bound->isNull() || bound == project.projectTask().get() || bound->project() != &project)
        return false;
    // For a hammock in summary B, itself inside summary A, both B and A are refused, while a
    // sibling inside B passes.
    for (; summary; summary = summary->summaryTask()) {
        if (summary == bound)
            return false;
    }
    return true;
}

bool setHammockTaskBounds(PLProject& project, PLTask& hammock, PLTask* startTask, PLTask* finishTask)
{
    if (!canBeHammockBound(project, hammock, startTask) || !canBeHammockBound(project, hammock, finishTask))
        return false;
    // Read before rebindHammock overwrites them, as the undo step needs them.
    PLTask* oldStart = hammock.hammockTaskStart();
    PLTask* oldFinish = hammock.hammockTaskFinish();
    if (oldStart == startTask && oldFinish == finishTask)
        return false;
    const auto self = std::static_pointer_cast<PLTask>(hammock.shared_from_this());
    rebindHammock(self, startTask, finishTask);
    PLUndoManager* undo = project.registerUndo() ? project.undoManager() : nullptr;
    if (undo) {
        // The old bounds stay alive with the step: a pointer back to a freed task would be worse.
        undo->registerUndo(&project,
            [projectPointer = &project, self, start = retainedTask(oldStart), finish = retainedTask(oldFinish)] {
                setHammockTaskBounds(*projectPointer, *self, start.get(), finish.get());
            });
        undo->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionTaskValuesChange")));
    }
    // The recalculation comes before the notification, so that receivers find the new dates.
    project.setNeedsRecalc(true);
    project.recalcProject();
    if (project.notify() && project.document())
        project.document()->postNotification(PLTaskDidChange);
    return true;
}
