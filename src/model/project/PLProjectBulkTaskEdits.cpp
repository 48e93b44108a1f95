// The commands that act on all selected task rows at once: clearing rows, assigning resources and taking
// all assignments off, shifting tasks in time, and rebuilding WBS codes. Each is one undo step.

#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "model/undo/PLTaskWBSUndoObject.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"

#include <QScopedValueRollback>

// Turns visible rows into tasks. The break relies on the indexes being in ascending order: with
// five visible tasks, rows 3, 4, 7 and 9 give the tasks of rows 3 and 4, and the loop ends at 7.
QList<std::shared_ptr<PLTask>> PLProject::tasksAtRows(const PLIndexSet& rows) const
{
    QList<std::shared_ptr<PLTask>> tasks;
    for (const uint64_t row : rows.indexes()) {
        if (row >= uint64_t(m_visibleTasks.size()))
            break;
        tasks.append(m_visibleTasks[qsizetype(row)]);
    }
    return tasks;
}

// Clearing rows

void PLProject::outdentChildrenOfClearedTask(PLTask& task)
{
    // Through the child list, so that children without a row (collapsed or filtered out) move up as well.
    PLTask* parent = task.summaryTask() ? task.summaryTask() : projectTask().get();
    // A list of its own, because handing a child to another parent may change the task's child
    // list during the loop.
    const QList<std::shared_ptr<PLTask>> children = task.childTasks();
    for (const auto& child : children)
        parent->addChildTask(child);
    // Sorting and numbering wait until all children have arrived, so they run once and not per
    // child.
    parent->sortChildTasks();
    parent->rebuildOutlineNumbers();
}

void PLProject::clearTasksAtRows(const PLIndexSet& rows)
{
    clearTasks(tasksAtRows(rows), m_registerUndo);
}

// Captures the tasks, takes off their links and assignments, moves the children of cleared
// summaries up, then empties the rows. The capture has to come first, since the undo restores from
// it. The redo also comes through here, with registerUndo set to true.
void PLProject::clearTasks(const QList<std::shared_ptr<PLTask>>& tasks, bool registerUndo)
{
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    QList<std::shared_ptr<PLTask>> cleared;
    for (const auto& task : tasks) {
        // Null entries, the project task and tasks that belong to another project are passed over.
        // What remains goes into the cleared list, so a redo works on exactly the tasks accepted
        // here.
        if (!task || task->isProjectTask() || task->project() != this)
            continue;
        cleared.append(task);
        addTaskToUndoDictionary(task, *undoDictionary, true);
        // The children are captured as well, because the outdent below gives them another parent.
        if (task->summary())
            addChildrenOfSummaryToUndoDictionary(*task, *undoDictionary, true);
    }
    // Nothing was accepted, so the method leaves before it changes the project or adds an undo
    // step.
    if (undoDictionary->tasks.isEmpty())
        return;
    {
        // The batch flags are held for one block each and then go back to their former value, so a
        // clearing inside a larger batch does not end that batch.
        QScopedValueRollback multipleLinks(m_multipleLinks, true);
        // Walks the snapshot's list and not the tasks' own lists, which shrink as links are
        // removed.
        for (const auto& link : std::as_const(undoDictionary->links))
            removeLink(link, false, false);
    }
    {
        QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
        for (const auto& assignment : std::as_const(undoDictionary->assignments))
            removeAssignment(assignment);
    }
    {
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        for (const auto& task : std::as_const(cleared)) {
            // The children leave before clear() empties their parent, so none stays below an
            // emptied row.
            if (task->summary() && !task->childTasks().isEmpty()) {
                outdentChildrenOfClearedTask(*task);
                undoDictionary->outlineChanged = true;
            }
            task->clear();
        }
    }
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    if (registerUndo)
        registerInverse(
            [undoDictionary, cleared](PLProject& project) { project.undoClearTasks(undoDictionary, cleared); },
            QStringLiteral("PLUndoActionTaskClear"));
    if (m_notify)
        postNotification(PLNumberOfTasksDidChange);
}

void PLProject::undoClearTasks(
    const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary, const QList<std::shared_ptr<PLTask>>& cleared)
{
    // The snapshots bring the rows back; their own inverse could not take the children's outdent and the links
    // held at the far end away again, so the redo is the clearing itself.
    {
        // The pause ends with this block. It must be over before the redo is registered below, or
        // that registration would be suppressed too.
        PLUndoRegistrationPause pause(undoManager());
        updateTasksWithUndoDict(undoDictionary);
    }
    // Passing true makes the redo take a fresh snapshot and register its own undo, so the old
    // dictionary is not used again.
    registerInverse([cleared](PLProject& project) { project.clearTasks(cleared, true); });
}

// Assigning resources and taking assignments off

void PLProject::assignResourcesToTasksAtRows(const QStringList& resourceStrings, const PLIndexSet& rows)
{
    assignResourcesToTasks(resourceStrings, tasksAtRows(rows));
}

void PLProject::assignResourcesToTasks(const QStringList& resourceStrings, const QList<std::shared_ptr<PLTask>>& tasks)
{
    if (tasks.isEmpty())
        return;
    // Declared before the Finish object, which refers to it. Locals are destroyed in reverse
    // order, so the count is still there when the destructor reads it.
    int64_t changed = 0;
    // Whatever leaves the loop, the batch flag comes back, the project is calculated, the undo group
    // closes and a change is posted.
    struct Finish
    {
        PLProject& project;
        bool wasMultiple;
        PLUndoManager* manager;
        const QList<std::shared_ptr<PLTask>>& tasks;
        const int64_t& changed;
        ~Finish()
        {
            // The flag goes back before it is tested: when the call is part of an outer batch it
            // is true again here, and the calculation is left to that batch.
            project.m_multipleAssignments = wasMultiple;
            if (!project.m_multipleAssignments)
                project.recalcProject();
            // The group closes after the calculation, so anything registered during it would
            // belong to the same undo step.
            if (manager)
                manager->endUndoGrouping();
            if (changed > 0 && project.m_notify)
                project.postNotification(
                    PLNumberOfAssignmentsDidChange, { { PLTasksAssignmentsKey, QVariant::fromValue(tasks) } });
        }
    };
    PLUndoManager* manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    // Created once the group is open, so the destructor has a group to close, and before the flag
    // is set, so that it remembers the old value and not true.
    const Finish finish { *this, m_multipleAssignments, manager, tasks, changed };
    m_multipleAssignments = true;
    for (const auto& task : tasks) {
        if (!task)
            continue;
        // The new assignments are collected in a copy. The task stays as it is until
        // updateAssignmentsOfTask takes the complete list.
        QList<std::shared_ptr<PLAssignment>> assignments = task->assignments();
        const qsizetype present = assignments.size();
        for (const QString& resourceString : resourceStrings) {
            // A string that gives no assignment is ignored, as is one whose resource the task
            // already has.
            const auto assignment = PLAssignment::assignmentWithProject(this, task.get(), resourceString, nullptr);
            if (assignment && !task->hasAssignmentWithResource(assignment->resource()))
                assignments.append(assignment);
        }
        // The size tells whether anything was added: a task with two assignments that gains one of
        // three strings has 3 against 2 and goes on, while 2 against 2 is left alone.
        if (assignments.size() == present)
            continue;
        std::shared_ptr<PLAssignmentsUndoRecord> record;
        // A refused update is not counted and registers nothing, so it cannot cause a notification
        // by itself.
        if (!updateAssignmentsOfTask(*task, assignments, &record))
            continue;
        ++changed;
        if (m_registerUndo && record) {
            if (m_document)
                m_document->setIsAssignmentChange(true);
            // One inverse per changed task; the surrounding group joins them into a single undo
            // step.
            registerInverse([record](PLProject& project) { project.updateAssignmentsForUndo(record); },
                QStringLiteral("PLUndoActionAlterAssignments"));
        }
    }
}

void PLProject::removeAssignmentsFromTasksAtRows(const PLIndexSet& rows)
{
    removeAssignmentsFromTasks(tasksAtRows(rows));
}

// The dictionary serves twice: as the snapshot for the undo and as the list of assignments to take
// off.
void PLProject::removeAssignmentsFromTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    if (tasks.isEmpty())
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    for (const auto& task : tasks)
        addTaskToUndoDictionary(task, *undoDictionary, true);
    {
        QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
        for (const auto& assignment : std::as_const(undoDictionary->assignments))
            removeAssignment(assignment);
    }
    // The tasks react after the last removal, with the batch flag already back at its former
    // value.
    for (const auto& task : tasks) {
        if (task)
            task->assignmentsDidChange(true);
    }
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    if (m_registerUndo)
        registerInverse([undoDictionary](PLProject& project) { project.updateTasksWithUndoDict(undoDictionary); },
            QStringLiteral("PLUndoActionRemoveAssignments"));
    // The tasks travel under PLTasksKey here, whereas assignResourcesToTasks sends them under
    // PLTasksAssignmentsKey.
    if (m_notify)
        postNotification(PLNumberOfAssignmentsDidChange, { { PLTasksKey, QVariant::fromValue(tasks) } });
}

// Shifting tasks in time

void PLProject::moveTasksAtRowsByDays(const PLIndexSet& rows, int64_t days)
{
    // Two days in a project with 480 minutes per day make an offset of 960 minutes.
    shiftTasksAtRows(rows, days, days * minutesPerDay());
}

void PLProject::moveTasksAtRowsByMinutes(const PLIndexSet& rows, int64_t minutes)
{
    shiftTasksAtRows(rows, minutes, minutes);
}

// The offset is the distance to move. The count supplies just the zero test and the direction, so
// both must have the same sign.
void PLProject::shiftTasksAtRows(const PLIndexSet& rows, int64_t count, PLDuration offset)
{
    if (count == 0 || rows.isEmpty())
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    m_multipleTasks = true;
    int64_t shifted = 0;
    for (const auto& task : tasksAtRows(rows)) {
        // Empty rows, summaries and hammock tasks stay as they are and do not count as shifted.
        if (!task || task->isNull() || task->summary() || task->taskMode() == PLTaskMode::Hammock)
            continue;
        // Captured before the first setter, so the undo brings back the old constraint along with
        // the old dates.
        addTaskToUndoDictionary(task, *undoDictionary, true);
        ++shifted;
        PLDateTime start = task->startForDate(task->start(), offset);
        // A manual task moves by its start alone and gets no constraint. When the start comes out
        // unchanged, the change reaction is skipped.
        if (task->taskMode() == PLTaskMode::Manual) {
            if (start != task->start()) {
                task->setManualStart(start);
                task->manualStartDidChange();
            }
            continue;
        }
        // For the other modes the wanted start is stored as a constraint, because a bare start
        // date could be replaced by the next calculation.
        task->setConstraintDate(start);
        // Moving later needs a one-sided limit, chosen by the direction the project is scheduled
        // in. Moving earlier takes a fixed date, since a no-earlier-than limit cannot pull a task
        // forward.
        if (count > 0)
            task->setConstraintType(
                scheduleFromStart() ? PLConstraintType::StartNoEarlierThan : PLConstraintType::StartNoLaterThan);
        else
            task->setConstraintType(PLConstraintType::MustStartOn);
        // Asks the task again, as the start possible under the new constraint may differ from the
        // wanted date.
        start = task->calculateEarliestStart();
        if (start != task->start()) {
            task->setStart(start);
            task->startDidChange();
        }
    }
    // The batch ends here whatever it was before: the shift is a command of its own.
    m_multipleTasks = false;
    // Every selected row was passed over, so there is nothing to calculate, undo or announce.
    if (shifted == 0)
        return;
    // Set without m_needsRebuild, as a shift leaves the outline alone.
    m_needsRecalc = true;
    applyTaskFilter();
    recalcProject();
    if (m_registerUndo)
        registerInverse([undoDictionary](PLProject& project) { project.updateTasksWithUndoDict(undoDictionary); },
            QStringLiteral("PLUndoActionMoveTasks"));
    if (m_notify)
        postNotification(PLTaskDidChange);
}

// WBS codes

void PLProject::rebuildWbsCodeOfTasksAtRows(const PLIndexSet& rows, bool includeSubtasks)
{
    QList<PLTaskWBSUndoObject> records;
    // Keeps a task's present code, level string and level. It has to run before the task is
    // updated, or the undo would store the new values.
    const auto record = [&records](const std::shared_ptr<PLTask>& task) {
        records.append({ task, task->wbsCode(), task->wbsLevelString(), task->wbsLevel() });
    };
    if (!rows.isEmpty()) {
        // Shrinks while the loop walks the unchanged rows. With rows 2, 3 and 4 selected and 3 and
        // 4 below 2, row 2 handles all three with subtasks included. Visiting 3 and 4 again would
        // record codes that were already rebuilt.
        PLIndexSet remaining = rows;
        for (const uint64_t row : rows.indexes()) {
            if (!remaining.contains(row))
                continue;
            const auto task = taskAtRow(int64_t(row));
            if (!task)
                continue;
            record(task);
            task->updateWbsCode();
            task->updateWbsLevel();
            if (includeSubtasks && task->summary()) {
                removeChildRowsFromSelection(*task, remaining);
                // Returning true keeps the walk going, so the tasks below are recorded before
                // rebuildWbsCodes rewrites them.
                walkOutlineBelow(*task, [&record](const std::shared_ptr<PLTask>& child) {
                    record(child);
                    return true;
                });
                task->rebuildWbsCodes();
            }
        }
    } else {
        // An empty selection means the whole project: all tasks are recorded, then the rebuild
        // starts at the project task.
        for (const auto& task : std::as_const(m_tasks))
            record(task);
        projectTask()->rebuildWbsCodes();
    }
    if (m_registerUndo)
        registerInverse([records](PLProject& project) { project.undoRebuildWbsCode(records); },
            QStringLiteral("PLUndoActionTaskRebuildWBSCode"));
    if (m_notify)
        postNotification(PLTaskDidChange);
}

// Its own inverse: the values found are collected while the recorded ones are written, and the
// same function replays them for the redo.
void PLProject::undoRebuildWbsCode(const QList<PLTaskWBSUndoObject>& records)
{
    QList<PLTaskWBSUndoObject> present;
    present.reserve(records.size());
    for (const PLTaskWBSUndoObject& record : records) {
        // A record without a task adds nothing to the new list either, so that list can be
        // shorter.
        if (!record.task)
            continue;
        present.append({ record.task, record.task->wbsCode(), record.task->wbsLevelString(), record.task->wbsLevel() });
        PLOutlineEdit::giveWbsCode(*record.task, record.wbsCode);
        record.task->setWbsLevelString(record.wbsLevelString);
        record.task->setWbsLevel(record.wbsLevel);
    }
    // Registered and posted without asking m_registerUndo or m_notify, unlike the rebuild itself.
    registerInverse([present](PLProject& project) { project.undoRebuildWbsCode(present); });
    postNotification(PLTaskDidChange);
}
