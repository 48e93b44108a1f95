#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLHammockBounds.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLAssert.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {

const QString PLUndoActionInsertTasks = QStringLiteral("PLUndoActionInsertTasks");

/// A row handed over unsigned; PLNotFound and other rows past the signed range mean the end.
int64_t signedRow(uint64_t row)
{
    return row > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(row);
}

/// Whether the rows show the summary's children: it and every summary above it are expanded.
bool showsChildren(const PLTask& summary)
{
    QSet<const PLTask*> visited;
    for (const PLTask* task = &summary; task && !visited.contains(task); task = task->summaryTask()) {
        visited.insert(task);
        if (!task->isExpanded())
            return false;
    }
    return true;
}

/// A new task of the command: named and shaped while the task's own undo and notifications are off, handed
/// back with both on.
std::shared_ptr<PLTask> newNamedTask(
    PLProject& project, const QString& nameKey, const std::function<void(PLTask&)>& shape = {})
{
    auto task = PLTask::taskWithProject(&project);
    PLQuietScope quiet(*task, PLSwitchesOnAtEnd {});
    task->setName(PLLocalizedString(QStringLiteral("LocalizableStrings"), nameKey));
    task->setIsNull(false);
    if (shape)
        shape(*task);
    return task;
}

/// After tasks came or went among the summary's children: the child list in list order and the outline
/// numbers of the subtree counted again, so that a task placed before its siblings is numbered first.
void renumberChildren(PLTask& summary)
{
    const auto& children = summary.childTasks();
    const bool inListOrder = std::is_sorted(
        children.begin(), children.end(), [](const auto& a, const auto& b) { return a->taskId() < b->taskId(); });
    if (!inListOrder)
        summary.sortChildTasks();
    summary.rebuildOutlineNumbers();
}

} // namespace

// Inserting at rows

PLProject::RowInsertion PLProject::rowInsertion(int64_t row) const
{
    const int64_t rowCount = numberOfVisibleTasks();
    if (row < 0)
        row = rowCount;
    // Nothing goes before the project summary task.
    if (row == 0 && rowCount > 0 && m_visibleTasks.first() == projectTask())
        row = 1;
    RowInsertion place;
    int64_t index = numberOfTasks();
    std::shared_ptr<PLTask> previous;
    const uint64_t shownIndex = row < rowCount ? indexOfTask(m_visibleTasks[row].get()) : PLNotFound;
    if (shownIndex != PLNotFound) {
        index = int64_t(shownIndex);
        previous = taskAtIndex(index - 1);
        if (previous && previous->summary() && !previous->isExpanded())
            index = std::min<int64_t>(index + previous->childTasks().size(), numberOfTasks());
    } else {
        row = std::min(row, rowCount);
        previous = m_tasks.isEmpty() ? nullptr : m_tasks.last();
    }
    // A recurring task's children are its occurrences, which a change of its recurrence replaces as a whole: a
    // task asked for among them goes after the last of them, as the recurring task's sibling.
    PLTask* recurring = nullptr;
    if (previous && previous->recurringSummary() && previous->isExpanded())
        recurring = previous.get();
    else if (previous && previous->summaryTask() && previous->summaryTask()->recurringSummary())
        recurring = previous->summaryTask();
    if (recurring && !recurring->childTasks().isEmpty() && recurring->childTasks().last() != previous) {
        previous = recurring->childTasks().last();
        index = int64_t(indexOfTask(previous.get())) + 1;
        const uint64_t lastRow = rowForTask(previous.get());
        if (lastRow != PLNotFound)
            row = int64_t(lastRow) + 1;
    }
    place.row = row;
    place.index = std::max<int64_t>(index, 1);
    place.previous = previous.get();
    return place;
}

PLTask* PLProject::parentForTaskAfter(PLTask* previous) const
{
    PLTask* project = projectTask().get();
    PLTask* start = previous && !previous->summary() ? previous->summaryTask() : previous;
    if (!start)
        return project;
    // Climbs out of every collapsed summary, also out of an expanded one that a collapsed one hides, so
    // that the new task is shown where it was asked for.
    PLTask* parent = start;
    QSet<const PLTask*> visited;
    for (PLTask* task = start; task && task != project && !visited.contains(task); task = task->summaryTask()) {
        visited.insert(task);
        if (!task->isExpanded())
            parent = task->summaryTask() ? task->summaryTask() : project;
    }
    // A recurring task's children are its occurrences: a task after the last of them is the recurring
    // task's sibling.
    while (parent != project && parent->recurringSummary() && !parent->childTasks().isEmpty()
        && parent->childTasks().last().get() == previous) {
        previous = parent;
        parent = parent->summaryTask() ? parent->summaryTask() : project;
    }
    return parent;
}

int64_t PLProject::insertTaskBlockForRow(const QList<std::shared_ptr<PLTask>>& tasks, int64_t row, PLTask* parent)
{
    const RowInsertion place = rowInsertion(row);
    if (!parent)
        parent = parentForTaskAfter(place.previous);
    insertTasksAtIndex(tasks, place.index);
    renumberTasksFromIndex(place.index);
    const bool appended
        = parent->childTasks().isEmpty() || parent->childTasks().last()->taskId() < uint64_t(place.index);
    for (const auto& task : tasks)
        parent->addChildTask(task);
    if (!appended)
        renumberChildren(*parent);
    if (showsChildren(*parent))
        insertVisibleTasks(tasks, place.row);
    m_needsRebuild = true;
    m_needsRecalc = true;
    return place.index;
}

uint64_t PLProject::insertTask(const std::shared_ptr<PLTask>& task, int64_t atRow)
{
    PL_ASSERT(task && !m_tasks.isEmpty(), return PLNotFound);
    return uint64_t(insertTaskBlockForRow({ task }, atRow, task->summaryTask()));
}

bool PLProject::finishCreatingTasks(const QList<std::shared_ptr<PLTask>>& tasks, uint64_t row)
{
    // The tasks given for rows r, r + 1, ... each land before the task shown at r under one summary: one
    // block, numbered once.
    int64_t index = 0;
    {
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        index = insertTaskBlockForRow(tasks, signedRow(row), nullptr);
        enterTasks(tasks, TaskEntry::Made);
    }
    recalcProject();
    PLIndexSet indexes;
    indexes.addRange(uint64_t(index), uint64_t(tasks.size()));
    registerInverse([indexes](PLProject& project) { project.removeTasksAtIndexes(indexes); }, PLUndoActionInsertTasks);
    postNotification(PLNumberOfTasksDidChange);
    return true;
}

bool PLProject::createTasks(uint64_t count, uint64_t atRow)
{
    if (count == 0 || atRow == PLNotFound || m_tasks.isEmpty())
        return false;
    QList<std::shared_ptr<PLTask>> tasks;
    tasks.reserve(qsizetype(count));
    for (uint64_t made = 0; made < count; ++made)
        tasks.append(PLTask::taskWithProject(this));
    return finishCreatingTasks(tasks, atRow);
}

bool PLProject::createTaskAtRow(uint64_t row)
{
    PL_ASSERT(!m_tasks.isEmpty(), return false);
    const auto task = newNamedTask(*this, QStringLiteral("NewTask"));
    return finishCreatingTasks({ task }, row);
}

bool PLProject::createMilestoneAtRow(uint64_t row)
{
    PL_ASSERT(!m_tasks.isEmpty(), return false);
    const auto task = newNamedTask(*this, QStringLiteral("NewMilestone"), [](PLTask& milestone) {
        milestone.setMilestone(true);
        milestone.setFinish(milestone.start());
        milestone.setDuration(0);
        // A manually scheduled task shows its manual dates: they say the same.
        milestone.setManualFinish(milestone.start());
        milestone.setManualDuration(0);
    });
    return finishCreatingTasks({ task }, row);
}

PLTask* PLProject::parentForTaskAtRow(uint64_t row) const
{
    return parentForTaskAfter(rowInsertion(signedRow(row)).previous);
}

bool PLProject::createHammockTaskWithStartTask(PLTask* startTask, PLTask* finishTask, uint64_t atRow)
{
    PL_ASSERT(!m_tasks.isEmpty(), return false);
    // A summary that would hold the new hammock cannot bound it: each would span the other.
    const PLTask* parent = parentForTaskAtRow(atRow);
    if (!canBeHammockBoundUnder(*this, parent, startTask) || !canBeHammockBoundUnder(*this, parent, finishTask))
        return false;
    const auto task = newNamedTask(*this, QStringLiteral("NewTask"), [startTask, finishTask](PLTask& hammock) {
        hammock.setHammockTaskStart(startTask);
        hammock.setHammockTaskFinish(finishTask);
        hammock.setTaskMode(PLTaskMode::Hammock);
    });
    if (!finishCreatingTasks({ task }, atRow))
        return false;
    task->registerWithHammockBounds();
    return true;
}

void PLProject::insertTasks(const QList<std::shared_ptr<PLTask>>& tasks, int64_t atRow)
{
    if (tasks.isEmpty() || m_tasks.isEmpty())
        return;
    for (const auto& task : tasks) {
        if (task->project() == this)
            continue;
        // Taken over from another project.
        task->setProject(this);
        task->setUid(int64_t(newTaskUID()));
        while (!task->assignments().isEmpty())
            task->removeAssignment(task->assignments().last().get());
        task->rebuildCalcCalendar();
    }
    // All of them go under the one summary that the rows give the first.
    const int64_t index = insertTaskBlockForRow(tasks, atRow, nullptr);
    enterTasks(tasks, TaskEntry::Copied);
    PLIndexSet indexes;
    indexes.addRange(uint64_t(index), uint64_t(tasks.size()));
    if (m_registerUndo)
        registerInverse(
            [indexes](PLProject& project) { project.removeTasksAtIndexes(indexes); }, PLUndoActionInsertTasks);
    if (!m_multipleTasks) {
        recalcProject();
        applyTaskFilter();
    }
    if (m_notify)
        postNotification(PLNumberOfTasksDidChange);
}

void PLProject::importTasks(const QList<std::shared_ptr<PLTask>>& tasks, int64_t atIndex)
{
    if (tasks.isEmpty() || m_tasks.isEmpty())
        return;
    std::optional<QScopedValueRollback<bool>> multipleTasks(std::in_place, m_multipleTasks, true);
    const int64_t index = std::clamp<int64_t>(atIndex, 1, numberOfTasks());
    const std::shared_ptr<PLTask> before = taskAtIndex(index - 1);
    PLTask* parent = before->summary() || !before->summaryTask() ? before.get() : before->summaryTask();
    for (const auto& task : tasks) {
        task->setProject(this);
        task->clearProgress();
        task->setUid(int64_t(newTaskUID()));
    }
    insertTasksAtIndex(tasks, index);
    renumberTasksFromIndex(index);
    // The block is a subtree: its root joins the parent, the others keep their summaries.
    parent->addChildTask(tasks.first());
    enterTasks(tasks, TaskEntry::Copied);
    m_needsRebuild = true;
    m_needsRecalc = true;
    multipleTasks.reset();
    applyTaskFilter();
}

// Appending and placing

bool PLProject::addTask(const std::shared_ptr<PLTask>& task)
{
    PL_ASSERT(task && !m_tasks.isEmpty(), return false);
    const std::shared_ptr<PLTask>& last = m_tasks.last();
    PLTask* parent = last->summary() ? last.get() : last->summaryTask();
    if (!parent)
        parent = m_tasks.first().get();
    const int64_t index = numberOfTasks();
    task->setTaskId(uint64_t(index));
    appendTask(task);
    parent->addChildTask(task);
    enterTasks({ task }, TaskEntry::Made);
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

bool PLProject::addTask(const std::shared_ptr<PLTask>& task, PLTask* summaryTask)
{
    PL_ASSERT(task, return false);
    if (m_tasks.isEmpty()) {
        appendTask(task);
        return true;
    }
    PLTask* summary = summaryTask;
    if (!summary) {
        const QString& number = task->outlineNumber();
        if (number.isEmpty()) {
            // Placed by the task read just before it.
            std::shared_ptr<PLTask> candidate = task->loadedId() >= 1 ? taskWithID(task->loadedId() - 1) : nullptr;
            if (!candidate)
                candidate = m_tasks.last();
            if (candidate->summary() && candidate.get() != task.get())
                summary = candidate.get();
            else if (task->isNull() || candidate->outlineLevel() == task->outlineLevel())
                summary = candidate->summaryTask();
            else if (candidate->outlineLevel() < task->outlineLevel())
                summary = candidate.get();
            else
                summary = lastSummaryWithOutlineLevel(task->outlineLevel() - 1).get();
        } else if (number.size() == 1) {
            summary = projectTask().get();
        } else {
            const qsizetype point = number.lastIndexOf(QLatin1Char('.'));
            summary = taskWithOutlineNumber(point < 0 ? QString() : number.left(point)).get();
        }
    }
    if (!summary || summary == task.get())
        summary = projectTask().get();
    appendTask(task);
    summary->addChildTask(task);
    m_needsRebuild = true;
    m_needsRecalc = true;
    return true;
}

void PLProject::removeTasksAtIndexes(const PLIndexSet& indexes)
{
    const std::shared_ptr<PLTaskUndoDictionary> removed = taskUndoDictionary();
    removed->originalIndexes = indexes;

    // The tasks are read before anything is taken out; the project summary task always stays.
    QList<std::shared_ptr<PLTask>> targets;
    for (uint64_t index : indexes.indexes()) {
        PL_ASSERT(index != 0, continue);
        if (const auto task = taskAtIndex(int64_t(index)))
            targets.append(task);
    }
    for (const auto& task : targets) {
        // A task of a summary's subtree came in with the summary, which stands before it.
        if (removed->taskUids.contains(task->uid()))
            continue;
        task->setPreDeleteIndexForUndo(indexOfTask(task.get()));
        addTaskToUndoDictionary(task, *removed, false);
        if (task->summary())
            processChildTasksOfTask(*task, *removed, false);
    }
    QSet<const PLTask*> leaving;
    leaving.reserve(removed->tasks.size());
    for (const auto& task : std::as_const(removed->tasks))
        leaving.insert(task.get());
    // A hammock that stays loses the ends that leave: the removed task may be freed with the undo step.
    for (const auto& task : std::as_const(removed->tasks)) {
        const auto starts = task->hammockChildTasksStart();
        const auto finishes = task->hammockChildTasksFinish();
        task->releaseStayingHammocks(leaving);
        if (starts.size() != task->hammockChildTasksStart().size()
            || finishes.size() != task->hammockChildTasksFinish().size())
            removed->hammockBounds.append({ task, starts, finishes });
    }
    {
        // One edit for all of them: each summary's lists are walked once, however many children leave.
        // The siblings that follow move up in the numbering when it finishes.
        PLOutlineEdit edit(this);
        for (const auto& task : targets) {
            // The task keeps its summary pointer, so that undo puts it back under the same summary. A summary
            // that leaves with it keeps it as a child: emptied, it would stop being a summary and lose what
            // only a summary has (its bar, its expanded state), also when it comes back.
            PLTask* summary = task->summaryTask();
            if (!summary || leaving.contains(summary))
                continue;
            edit.takeOut(*task);
        }
    }

    {
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        QSet<const PLTask*> removedTasks;
        removedTasks.reserve(removed->tasks.size());
        // Every link of the removed tasks leaves the project's list in one pass, however many there are.
        QSet<const PLLink*> removedLinks;
        for (const auto& task : std::as_const(removed->tasks)) {
            for (const auto* links : { &task->predecessorLinks(), &task->successorLinks() }) {
                for (const auto& link : *links)
                    removedLinks.insert(link.get());
            }
        }
        if (!removedLinks.isEmpty()) {
            for (const auto& task : std::as_const(removed->tasks)) {
                for (const auto& link : QList<std::shared_ptr<PLLink>>(task->predecessorLinks())) {
                    if (PLTask* predecessor = link->predecessor())
                        predecessor->removeSuccessorLink(link.get());
                }
                for (const auto& link : QList<std::shared_ptr<PLLink>>(task->successorLinks())) {
                    if (PLTask* successor = link->successor())
                        successor->removePredecessorLink(link.get());
                }
                task->removeAllPredecessorLinks();
                task->removeAllSuccessorLinks();
            }
            if (m_links.removeIf([&removedLinks](const auto& link) { return removedLinks.contains(link.get()); }) > 0)
                m_lookups->linkPositions.invalidate();
            if (m_haveCircularReference)
                checkTasksForCircularReferences();
        }
        // Likewise their assignments leave the project's list in one pass; removeAssignment then finds them
        // gone from it and does the rest (task, resource, calendar events) one by one.
        QSet<const PLAssignment*> removedAssignments;
        for (const auto& task : std::as_const(removed->tasks)) {
            for (const auto& assignment : task->assignments()) {
                if (assignment && assignment->isIndexedByProject())
                    removedAssignments.insert(assignment.get());
            }
        }
        const qsizetype assignmentsRemoved = removedAssignments.isEmpty()
            ? 0
            : m_assignments.removeIf([&removedAssignments](const std::shared_ptr<PLAssignment>& assignment) {
                  if (!removedAssignments.contains(assignment.get()))
                      return false;
                  assignment->setIndexedByProject(false);
                  return true;
              });
        if (assignmentsRemoved > 0) {
            m_lookups->assignments.invalidate();
            m_lookups->assignmentPositions.invalidate();
        }
        for (const auto& task : std::as_const(removed->tasks)) {
            // Undo registers it again.
            task->unregisterFromHammockBounds();
            removeAllLinksFromTask(*task, false);
            removeAssignmentsFromTask(*task);
            checkSummaryGraphsForTaskDeletion(*task, *removed);
            removedTasks.insert(task.get());
            addICalIdentifiersOfEntry(*task);
        }
        removeTasksFromLists(removedTasks);
    }
    m_needsRebuild = true;
    m_needsRecalc = true;

    registerInverse([removed](PLProject& project) { project.insertTasksWithUndoDict(removed); });
    recalcProject();
    if (!removed->summaryGraphs.isEmpty() && showsSummaryGraphArea())
        postNotification(PLNumberOfSummaryGraphsDidChange);
    postNotification(PLNumberOfTasksDidChange);
}

void PLProject::insertTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const PLTaskUndoDictionary& removed = *undoDictionary;
    // One pass over the list, however many tasks come back.
    mergeTasksAtPreDeleteIndexes(removed.tasks);
    for (const auto& task : removed.tasks) {
        removeICalIdentifiersOfEntry(*task);
        // A column removed while the task was out did not move it.
        task->setKanbanColumn(kanbanColumnOnBoard(this, *task, task->kanbanColumn()));
        task->setCurrentKanbanColumn(kanbanColumnOnBoard(this, *task, task->currentKanbanColumn()));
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
    QList<WbsFields> wbsFields;
    for (const auto& task : removed.tasks)
        wbsFields.append({ task->wbsCode(), task->wbsLevelString(), task->wbsLevel() });
    {
        // One edit in task order (the IDs are current): each child finds its place without a walk of the list,
        // and the lists that received children are numbered again once it finishes.
        PLOutlineEdit edit(this, PLOutlineEdit::ChildOrder::TaskId);
        for (const auto& task : removed.tasks) {
            PLTask* summary = task->summaryTask() ? task->summaryTask() : m_tasks.first().get();
            edit.moveUnder(*summary, task);
        }
    }
    for (qsizetype index = 0; index < removed.tasks.size(); ++index) {
        const auto& task = removed.tasks[index];
        PLOutlineEdit::giveWbsCode(*task, wbsFields[index].code);
        task->setWbsLevelString(wbsFields[index].levelString);
        task->setWbsLevel(wbsFields[index].level);
    }
    restoreLinksToList(removed);
    for (const auto& link : removed.links) {
        if (PLTask* predecessor = link->predecessor())
            predecessor->addSuccessorLink(link);
        if (PLTask* successor = link->successor())
            successor->addPredecessorLink(link);
    }
    restoreAssignmentsToLists(removed);
    for (const auto& assignment : removed.assignments) {
        if (PLTask* task = assignment->task())
            task->addAssignment(assignment);
    }
    for (const auto& task : removed.tasks) {
        if (!task->assignments().isEmpty())
            task->assignmentsDidChange(false);
        task->registerWithHammockBounds();
    }
    for (const PLReleasedHammockBounds& record : removed.hammockBounds)
        record.bound->restoreHammockChildTasks(record.starts, record.finishes);
    // The graphs of one view come back in ascending index order, each to its place.
    for (const PLRemovedSummaryGraph& record : removed.summaryGraphs) {
        if (record.config)
            record.config->putSummaryGraphBack(record.graph, record.index);
    }

    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    const PLIndexSet indexes = removed.originalIndexes.value_or(PLIndexSet());
    registerInverse([indexes](PLProject& project) { project.removeTasksAtIndexes(indexes); });
    if (!removed.summaryGraphs.isEmpty() && showsSummaryGraphArea())
        postNotification(PLNumberOfSummaryGraphsDidChange);
    postNotification(PLNumberOfTasksDidChange);
}
