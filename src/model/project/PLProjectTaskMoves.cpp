// Moving tasks to another place of the outline (with the replay of a move) and copying tasks into the
// project, within one project and from another document, with their calendars, styles, links and
// assignments. Both find their place from the row at which the tasks are dropped.

#include "foundation/PLCalendar.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLAssert.h"
#include "styles/PLStyleManager.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace {

/// The list with the elements at the indexes (ascending) taken out and put back as one block directly
/// before the element that was at toIndex (at the end for the list's size): one pass, however many move.
QList<std::shared_ptr<PLTask>> listWithBlockMoved(
    const QList<std::shared_ptr<PLTask>>& list, const PLIndexSet& indexes, qsizetype toIndex)
{
    QList<std::shared_ptr<PLTask>> block;
    QList<std::shared_ptr<PLTask>> result;
    result.reserve(list.size());
    for (const uint64_t index : indexes.indexes()) {
        if (index < uint64_t(list.size()))
            block.append(list[qsizetype(index)]);
    }
    for (qsizetype index = 0; index <= list.size(); ++index) {
        if (index == toIndex)
            result.append(block);
        if (index < list.size() && !indexes.contains(uint64_t(index)))
            result.append(list[index]);
    }
    return result;
}

/// Sorts the children of the summaries by ID and numbers their outlines again, each summary once.
void resortChildrenOfSummaries(const QList<PLTask*>& summaries)
{
    // One edit: the lists are numbered once it finishes, and below them only where a number changed.
    PLOutlineEdit edit(summaries.isEmpty() || !summaries.first() ? nullptr : summaries.first()->project());
    QSet<PLTask*> done;
    for (PLTask* summary : summaries) {
        if (!summary || done.contains(summary))
            continue;
        done.insert(summary);
        edit.sortChildren(*summary);
    }
}

} // namespace

PLProject::TaskDropPlace PLProject::taskDropPlace(uint64_t row) const
{
    TaskDropPlace place;
    const uint64_t rowCount = uint64_t(m_visibleTasks.size());
    // Rows past the last one mean the end.
    row = std::min(row, rowCount);
    const bool atEnd = row >= rowCount;
    std::shared_ptr<PLTask> reference;
    if (!atEnd)
        reference = m_visibleTasks[qsizetype(row)];
    else if (rowCount > 0)
        reference = m_visibleTasks.last();
    else
        reference = projectTask();
    PL_ASSERT(reference, return place);
    int64_t index = int64_t(indexOfTask(reference.get()));
    if (index < 0)
        index = numberOfTasks() - 1;
    if (atEnd) {
        // After the last row's whole subtree: a collapsed or filtered summary keeps its hidden children.
        index += 1 + int64_t(countOfSubtree(*reference));
    }
    index = std::clamp<int64_t>(index, 0, numberOfTasks());
    place.index = index;
    place.before = index > 0 ? m_tasks[index - 1].get() : reference.get();
    const std::shared_ptr<PLTask> above = row > 0 && row - 1 < rowCount ? m_visibleTasks[qsizetype(row - 1)] : nullptr;
    if (above && !currentFilter() && above->summary() && !above->isExpanded() && !above->isProjectTask()) {
        // Dropped under a collapsed summary: after its hidden subtree, as its sibling.
        place.parent = above->summaryTask() ? above->summaryTask() : projectTask().get();
        place.index
            = std::max<int64_t>(place.index, int64_t(indexOfTask(above.get())) + 1 + int64_t(countOfSubtree(*above)));
        place.before = m_tasks[place.index - 1].get();
    } else {
        place.parent = place.before->summary() ? place.before : place.before->summaryTask();
    }
    if (!place.parent)
        place.parent = projectTask().get();
    place.index = std::max<int64_t>(place.index, 1);
    return place;
}

uint64_t PLProject::countOfSubtree(const PLTask& summary) const
{
    uint64_t count = 0;
    walkOutlineBelow(summary, [&count](const std::shared_ptr<PLTask>&) {
        ++count;
        return true;
    });
    return count;
}

// Moving

void PLProject::removeLinkForMove(const std::shared_ptr<PLLink>& link)
{
    removeLinkWithoutRecord(link);
}

void PLProject::checkLinksForMoveTask(PLTask& task)
{
    PLTask* summary = task.summaryTask();
    if (!summary)
        return;
    // The lists shrink while links go: walk copies.
    for (const auto& link : QList<std::shared_ptr<PLLink>>(task.predecessorLinks())) {
        if (link && link->predecessor() == summary)
            removeLinkForMove(link);
    }
    for (const auto& link : QList<std::shared_ptr<PLLink>>(task.successorLinks())) {
        if (link && link->successor() == summary)
            removeLinkForMove(link);
    }
}

bool PLProject::moveTasksAtRowsToRow(const PLIndexSet& rows, uint64_t toRow)
{
    const bool showsProjectTask = isIsProjectTaskVisible();
    if (rows.isEmpty() || m_tasks.isEmpty())
        return false;
    const uint64_t first = rows.firstIndex();
    if ((first == 0 && showsProjectTask) || toRow == first || toRow == first + 1
        || toRow > uint64_t(m_visibleTasks.size()))
        return false;
    PLIndexSet selection = rows;
    const TaskDropPlace place = taskDropPlace(toRow);
    for (const uint64_t row : rows.indexes()) {
        if (!selection.contains(row))
            continue;
        if (row == 0 && showsProjectTask) {
            selection.remove(row);
            continue;
        }
        const auto task = taskAtRow(int64_t(row));
        if (!task) {
            selection.remove(row);
            continue;
        }
        // Nothing goes deeper than a project may be, which no file could bring back.
        if (!task->fitsInOutlineUnder(*place.parent))
            return false;
        if (!task->summary())
            continue;
        // A summary task cannot move into its own subtree.
        if (place.before == task.get() && place.parent == task.get())
            return false;
        if (place.before && place.before->isChildOfSummary(task.get()))
            return false;
        removeChildRowsFromSelection(*task, selection);
    }
    if (selection.isEmpty())
        return false;

    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    PLIndexSet moved;
    QList<PLTask*> summaries { place.parent };
    QList<std::shared_ptr<PLTask>> movedTasks;
    for (const uint64_t row : selection.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        const uint64_t index = indexOfTask(task.get());
        if (index == PLNotFound)
            continue;
        task->setPreDeleteIndexForUndo(index);
        moved.add(index);
        addTaskToUndoDictionary(task, *undoDictionary, true);
        if (task->summary()) {
            walkOutlineBelow(*task, [this, &moved](const std::shared_ptr<PLTask>& child) {
                const uint64_t childIndex = indexOfTask(child.get());
                if (childIndex != PLNotFound)
                    moved.add(childIndex);
                return true;
            });
            processChildTasksOfTask(*task, *undoDictionary, true);
        }
        movedTasks.append(task);
    }
    {
        // The moves as one edit: each list they leave or join is settled and numbered once.
        PLOutlineEdit edit(this);
        for (const auto& task : std::as_const(movedTasks)) {
            if (task->summaryTask() != place.parent) {
                summaries.append(task->summaryTask());
                edit.moveUnder(*place.parent, task);
            }
        }
    }
    for (const uint64_t index : moved.indexes())
        checkLinksForMoveTask(*m_tasks[qsizetype(index)]);
    setTasks(listWithBlockMoved(m_tasks, moved, qsizetype(place.index)));
    renumberTasksFromIndex(0);
    resortChildrenOfSummaries(summaries);

    if (m_registerUndo)
        registerInverse([undoDictionary](PLProject& project) { project.moveTasksWithUndoDict(undoDictionary); },
            QStringLiteral("PLUndoActionMoveTasks"));
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    return true;
}

std::shared_ptr<PLTask> PLProject::findTask(const PLTask& task, const QList<std::shared_ptr<PLTask>>& tasks)
{
    for (const auto& candidate : tasks) {
        if (candidate && candidate->uid() == task.uid())
            return candidate;
    }
    return nullptr;
}

void PLProject::moveTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const PLTaskUndoDictionary& saved = *undoDictionary;
    const std::shared_ptr<PLTaskUndoDictionary> present = taskUndoDictionary();
    PLIndexSet indexes;
    QList<PLTask*> summaries;
    for (const auto& snapshot : saved.tasks) {
        const auto task = taskWithUID(uint64_t(snapshot->uid()));
        const uint64_t index = task ? indexOfTask(task.get()) : PLNotFound;
        if (index == PLNotFound)
            continue;
        indexes.add(index);
        addTaskToUndoDictionary(task, *present, true);
        if (task->summary()) {
            walkOutlineBelow(*task, [this, &indexes](const std::shared_ptr<PLTask>& child) {
                const uint64_t childIndex = indexOfTask(child.get());
                if (childIndex != PLNotFound)
                    indexes.add(childIndex);
                return true;
            });
            addChildrenOfSummaryToUndoDictionary(*task, *present, true);
        }
    }
    if (!indexes.isEmpty()) {
        // Taken out in one pass, found by UID through a map rather than a walk per snapshot.
        QHash<int64_t, std::shared_ptr<PLTask>> taken;
        QList<std::shared_ptr<PLTask>> remaining;
        remaining.reserve(m_tasks.size());
        for (qsizetype index = 0; index < m_tasks.size(); ++index) {
            if (indexes.contains(uint64_t(index)))
                taken.insert(m_tasks[index]->uid(), m_tasks[index]);
            else
                remaining.append(m_tasks[index]);
        }
        setTasks(remaining);
        // The links the tasks hold now: those their snapshots lack went with the move being replayed.
        QList<std::shared_ptr<PLLink>> heldLinks;
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            heldLinks.append(it.value()->predecessorLinks());
            heldLinks.append(it.value()->successorLinks());
        }
        QList<std::shared_ptr<PLTask>> incoming;
        QList<std::shared_ptr<PLTask>> snapshots;
        {
            // Every task back under its summary as one edit; the values follow once the lists stand.
            PLOutlineEdit edit(this);
            for (const auto& snapshot : saved.tasks) {
                const auto task = taken.take(snapshot->uid());
                if (!task)
                    continue;
                task->setPreDeleteIndexForUndo(snapshot->taskId());
                incoming.append(task);
                snapshots.append(snapshot);
                PLTask* summary = snapshot->summaryTask();
                if (summary && summary != task->summaryTask()) {
                    summaries.append(task->summaryTask());
                    edit.moveUnder(*summary, task);
                }
                summaries.append(summary);
            }
        }
        for (qsizetype index = 0; index < snapshots.size(); ++index)
            incoming[index]->updateValues(*snapshots[index]);
        // Tasks of a moved summary that no snapshot names come back after their summary.
        for (auto it = taken.cbegin(); it != taken.cend(); ++it)
            incoming.append(it.value());
        QSet<const PLLink*> keptLinks;
        for (const auto& task : std::as_const(incoming)) {
            for (const auto* links : { &task->predecessorLinks(), &task->successorLinks() }) {
                for (const auto& link : *links)
                    keptLinks.insert(link.get());
            }
        }
        for (const auto& link : std::as_const(heldLinks)) {
            if (link && !keptLinks.contains(link.get()) && indexOfLink(link.get()) >= 0)
                removeLinkWithoutRecord(link);
        }
        mergeTasksAtPreDeleteIndexes(incoming);
        renumberTasksFromIndex(0);
        resortChildrenOfSummaries(summaries);
    }
    // The links the move took out come back at their places in the list.
    restoreLinksToList(saved);
    for (const auto& link : saved.links) {
        if (PLTask* predecessor = link->predecessor())
            predecessor->addSuccessorLink(link);
        if (PLTask* successor = link->successor())
            successor->addPredecessorLink(link);
    }
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    registerInverse([present](PLProject& project) { project.moveTasksWithUndoDict(present); });
    postNotification(PLNumberOfTasksDidChange);
}
