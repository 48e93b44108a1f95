/*
 * Adds a task at the end of the project, removes tasks by index and puts removed tasks back.
 * Removal and reinsertion are each other's inverse: removal records tasks, links and assignments
 * in a shared dictionary, and reinsertion rebuilds the lists and cross-references from it. Both
 * mark the project for rebuild and recalculation before they call recalcProject, and post the
 * change of the task count last.
 */
#include "model/PLAssignment.h"
#include "model/PLLink.h"
#include "model/PLModelNotifications.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "platform/PLAssert.h"

#include <QSet>

namespace {

const QString PLUndoActionInsertTasks = QStringLiteral("PLUndoActionInsertTasks");

} // namespace

bool PLProject::addTask(const std::shared_ptr<PLTask>& task)
{
    PL_ASSERT(task && !m_tasks.isEmpty(), return false);
    const std::shared_ptr<PLTask>& last = m_tasks.last();
    // The new task goes under the last task if that is a summary, otherwise beside it under the
    // same summary. This is settled before the append, since last refers to an element of the list
    // that is about to grow.
    PLTask* parent = last->summary() ? last.get() : last->summaryTask();
    if (!parent)
        parent = m_tasks.first().get();
    // Read before the append, the count serves both as the new task's ID and as the index that
    // undo removes.
    const int64_t index = numberOfTasks();
    task->setTaskId(uint64_t(index));
    appendTask(task);
    parent->addChildTask(task);
    if (m_registerUndo)
        registerInverse([index](PLProject& project) { project.removeTasksAtIndexes(PLIndexSet(uint64_t(index))); },
            PLUndoActionInsertTasks);
    m_needsRebuild = true;
    m_needsRecalc = true;
    applyTaskFilter();
    if (m_notify)
        postNotification(PLNumberOfTasksDidChange);
    return true;
}

void PLProject::removeTasksAtIndexes(const PLIndexSet& indexes)
{
    const std::shared_ptr<PLTaskUndoDictionary> removed = taskUndoDictionary();
    removed->originalIndexes = indexes;
    const bool wasMultipleTasks = m_multipleTasks;

    // The tasks are read before anything is taken out; the project summary task always stays.
    QList<std::shared_ptr<PLTask>> targets;
    for (uint64_t index : indexes.indexes()) {
        PL_ASSERT(index != 0, continue);
        if (const auto task = taskAtIndex(int64_t(index)))
            targets.append(task);
    }
    for (const auto& task : targets) {
        // Indexes are recorded while the task list is still whole. Removing tasks 2 and 3 thus
        // records 2 and 3, not 2 twice.
        task->setPreDeleteIndexForUndo(indexOfTask(task.get()));
        addTaskToUndoDictionary(task, *removed, false);
        if (task->summary())
            processChildTasksOfTask(*task, *removed, false);
        // The task keeps its summary pointer, so that undo puts it back under the same summary.
        if (PLTask* summary = task->summaryTask())
            summary->removeChildTask(task.get());
    }

    m_multipleTasks = true;
    // This walks the recorded tasks rather than the targets, and starts only when the recording is
    // complete, because it takes apart the links and assignments that undo needs.
    for (const auto& task : std::as_const(removed->tasks)) {
        removeAllLinksFromTask(*task, false);
        removeAssignmentsFromTask(*task);
        removeTaskFromLists(task.get());
        addICalIdentifiersOfEntry(*task);
    }
    // The earlier value is restored rather than false, so a caller that had already set the flag
    // keeps it.
    m_multipleTasks = wasMultipleTasks;
    m_needsRebuild = true;
    m_needsRecalc = true;

    // The captured shared pointer keeps the dictionary, and with it the removed tasks, alive for
    // undo.
    registerInverse([removed](PLProject& project) { project.insertTasksWithUndoDict(removed); });
    recalcProject();
    postNotification(PLNumberOfTasksDidChange);
}

void PLProject::insertTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const PLTaskUndoDictionary& removed = *undoDictionary;
    QList<PLTask*> summaries;
    for (const auto& task : removed.tasks) {
        // Each task returns to its recorded index in dictionary order: with 2 and 3 removed,
        // inserting at 2 and then at 3 restores both places.
        insertTaskAtIndex(task, int64_t(task->preDeleteIndexForUndo()));
        removeICalIdentifiersOfEntry(*task);
    }
    // IDs follow the list at once, so that every summary can put its children back in outline order.
    renumberTasksFromIndex(0);
    // Adding gives a child the code of the last place (and rebuilds a summary's subtree): the tasks come
    // back with the codes they had.
    struct WbsFields
    {
        QString code;
        QString levelString;
        int64_t level = 0;
    };
    // The entries run parallel to removed.tasks, and the later loop pairs them by index.
    QList<WbsFields> wbsFields;
    for (const auto& task : removed.tasks)
        wbsFields.append({ task->wbsCode(), task->wbsLevelString(), task->wbsLevel() });
    for (const auto& task : removed.tasks) {
        // A task without a summary goes under the first task of the list.
        PLTask* summary = task->summaryTask() ? task->summaryTask() : m_tasks.first().get();
        summary->addChildTask(task);
        if (!summaries.contains(summary))
            summaries.append(summary);
    }
    for (qsizetype index = 0; index < removed.tasks.size(); ++index) {
        const auto& task = removed.tasks[index];
        task->setWbsCode(wbsFields[index].code);
        task->setWbsLevelString(wbsFields[index].levelString);
        task->setWbsLevel(wbsFields[index].level);
    }
    for (PLTask* summary : std::as_const(summaries))
        summary->sortChildTasks();

    // A link belongs to the project's list and to both of its ends, so all three are restored.
    for (const auto& link : removed.links) {
        appendLink(link);
        if (PLTask* predecessor = link->predecessor())
            predecessor->addSuccessorLink(link);
        if (PLTask* successor = link->successor())
            successor->addPredecessorLink(link);
    }
    for (const auto& assignment : removed.assignments) {
        appendAssignmentToList(assignment);
        if (PLTask* task = assignment->task())
            task->addAssignment(assignment);
        if (PLResource* resource = assignment->resource())
            resource->addAssignment(assignment);
        removeICalIdentifiersOfEntry(*assignment);
    }
    // The tasks are told only now, when all their assignments are attached again.
    for (const auto& task : removed.tasks) {
        if (!task->assignments().isEmpty())
            task->assignmentsDidChange(false);
    }

    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    const PLIndexSet indexes = removed.originalIndexes.value_or(PLIndexSet());
    registerInverse([indexes](PLProject& project) { project.removeTasksAtIndexes(indexes); });
    postNotification(PLNumberOfTasksDidChange);
}
