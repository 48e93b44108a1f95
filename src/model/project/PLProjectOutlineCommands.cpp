#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLUndoManager.h"

#include <QSet>

#include <algorithm>

// Collapsing and expanding summary tasks, and indenting and outdenting rows by one outline level.

namespace {

std::shared_ptr<PLTask> sharedOutlineTask(PLTask* task)
{
    return task ? std::static_pointer_cast<PLTask>(task->shared_from_this()) : nullptr;
}

QList<std::shared_ptr<PLTask>> childrenInListOrder(const PLTask& summary)
{
    const auto before = [](const auto& a, const auto& b) { return a->taskId() < b->taskId(); };
    QList<std::shared_ptr<PLTask>> children = summary.childTasks();
    // Children are kept in outline order, which is list order: the sort (and its buffer) is mostly not needed.
    if (!std::is_sorted(children.cbegin(), children.cend(), before))
        std::stable_sort(children.begin(), children.end(), before);
    return children;
}

bool allChildrenBlank(const PLTask& summary)
{
    const auto& children = summary.childTasks();
    return !children.isEmpty()
        && std::all_of(children.begin(), children.end(), [](const auto& child) { return child->isNull(); });
}

} // namespace

void PLProject::setOutlineActionName(const char* key)
{
    if (PLUndoManager* manager = undoManager())
        manager->setActionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(key)));
}

// Collapse and expand

void PLProject::collapseTasksAtRows(const PLIndexSet& rows)
{
    if (collectAndSetExpanded(rows, false))
        setOutlineActionName("PLUndoActionTaskCollapse");
}

void PLProject::expandTasksAtRows(const PLIndexSet& rows)
{
    if (collectAndSetExpanded(rows, true))
        setOutlineActionName("PLUndoActionTaskExpand");
}

bool PLProject::collectAndSetExpanded(const PLIndexSet& rows, bool expand)
{
    qCDebug(plLog) << (expand ? "_expandTasksAtRows:" : "_collapseTasksAtRows:") << rows.indexes();
    QList<std::shared_ptr<PLTask>> tasks;
    QSet<const PLTask*> collected;
    for (uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task || !task->summary() || (expand && task->isExpanded()))
            continue;
        // A summary inside one already collected goes with it.
        if (collected.contains(task->summaryTask()))
            continue;
        collected.insert(task.get());
        tasks.append(task);
    }
    if (tasks.isEmpty())
        return false;
    if (expand)
        expandTasks(tasks);
    else
        collapseTasks(tasks);
    return true;
}

void PLProject::collapseTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    setTasksExpanded(tasks, false);
}

void PLProject::expandTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    setTasksExpanded(tasks, true);
}

void PLProject::setTasksExpanded(const QList<std::shared_ptr<PLTask>>& tasks, bool expanded)
{
    for (const auto& task : tasks)
        task->setIsExpanded(expanded);
    applyTaskFilter();
    // Each is the inverse of the other, whatever the switches of undo and notification say.
    if (expanded)
        registerInverse([tasks](PLProject& project) { project.collapseTasks(tasks); });
    else
        registerInverse([tasks](PLProject& project) { project.expandTasks(tasks); });
    postNotification(PLNumberOfTasksDidChange);
}

void PLProject::collapseAllTasks()
{
    PLIndexSet indexes;
    const bool showsProjectTask = isIsProjectTaskVisible();
    for (qsizetype index = 0; index < m_tasks.size(); ++index) {
        const PLTask& task = *m_tasks[index];
        if (index == 0 ? showsProjectTask : task.isExpanded() && task.summary())
            indexes.add(uint64_t(index));
    }
    if (indexes.isEmpty())
        return;
    collapseTasksAtIndexes(indexes);
    setOutlineActionName("PLUndoActionTaskCollapse");
}

void PLProject::expandAllTasks()
{
    PLIndexSet indexes;
    for (qsizetype index = 0; index < m_tasks.size(); ++index) {
        const PLTask& task = *m_tasks[index];
        if (task.summary() && !task.isExpanded())
            indexes.add(uint64_t(index));
    }
    if (indexes.isEmpty())
        return;
    expandTasksAtIndexes(indexes);
    setOutlineActionName("PLUndoActionTaskExpand");
}

void PLProject::collapseTasksAtIndexes(const PLIndexSet& indexes)
{
    setTasksAtIndexesExpanded(indexes, false);
}

void PLProject::expandTasksAtIndexes(const PLIndexSet& indexes)
{
    setTasksAtIndexesExpanded(indexes, true);
}

void PLProject::setTasksAtIndexesExpanded(const PLIndexSet& indexes, bool expanded)
{
    for (uint64_t index : indexes.indexes()) {
        if (const auto task = taskAtIndex(int64_t(index)))
            task->setIsExpanded(expanded);
    }
    applyTaskFilter();
    if (expanded)
        registerInverse([indexes](PLProject& project) { project.collapseTasksAtIndexes(indexes); });
    else
        registerInverse([indexes](PLProject& project) { project.expandTasksAtIndexes(indexes); });
    postNotification(PLNumberOfTasksDidChange);
}

// Levels and links

void PLProject::setChildTasksLevel(int64_t level, PLTask& task)
{
    // Iterative: each child one level below its parent, however deep the subtree.
    QList<std::pair<PLTask*, int64_t>> pending { { &task, level } };
    QSet<const PLTask*> visited { &task };
    while (!pending.isEmpty()) {
        const auto [parent, childLevel] = pending.takeLast();
        for (const auto& child : parent->childTasks()) {
            if (!child || visited.contains(child.get()))
                continue;
            visited.insert(child.get());
            child->setOutlineLevel(childLevel);
            pending.append({ child.get(), childLevel + 1 });
        }
    }
}

void PLProject::snapshotOutlineSubtree(PLTask* task, PLTaskUndoDictionary& undoDictionary)
{
    if (!task)
        return;
    addTaskToUndoDictionary(sharedOutlineTask(task), undoDictionary, true);
    // The levels below a moved task change with it: their snapshots put them back.
    walkOutlineBelow(*task, [&](const std::shared_ptr<PLTask>& child) {
        addTaskToUndoDictionary(child, undoDictionary, true);
        return true;
    });
}

void PLProject::moveUnderSummary(
    PLTask& summary, const std::shared_ptr<PLTask>& task, PLTaskUndoDictionary& undoDictionary)
{
    summary.addChildTask(task);
    // The child list stays in outline order (the list order does not change while the outline does).
    summary.sortChildTasks();
    setChildTasksLevel(task->outlineLevel() + 1, *task);
    checkLinksForIndentTask(*task, undoDictionary);
}

void PLProject::checkLinksForIndentTask(PLTask& task, PLTaskUndoDictionary& undoDictionary)
{
    for (const bool predecessors : { true, false }) {
        const QList<std::shared_ptr<PLLink>> links = predecessors ? task.predecessorLinks() : task.successorLinks();
        for (const auto& link : links) {
            if (!link || canCreateLinkFromTask(link->predecessor(), link->successor(), link->type(), nullptr, false))
                continue;
            // The snapshots of both ends hold the link and put it back into their lists on undo.
            addTaskToUndoDictionary(sharedOutlineTask(link->predecessor()), undoDictionary, true);
            addTaskToUndoDictionary(sharedOutlineTask(link->successor()), undoDictionary, true);
            if (!undoDictionary.linkObjects.contains(link.get())) {
                undoDictionary.linkObjects.insert(link.get());
                undoDictionary.links.append(link);
                undoDictionary.linkIndexes.append(indexOfLink(link.get()));
            }
            removeLinkWithoutRecord(link);
        }
    }
}

void PLProject::finishOutlineChange(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    undoDictionary->outlineChanged = true;
    projectTask()->rebuildOutlineNumbers();
    m_needsRebuild = true;
    m_needsRecalc = true;
    if (!m_multipleTasks) {
        applyTaskFilter();
        recalcProject();
    }
    if (m_registerUndo)
        registerInverse([undoDictionary](PLProject& project) { project.updateTasksWithUndoDict(undoDictionary); });
    if (m_notify)
        postNotification(PLNumberOfTasksDidChange);
}

// Indent

void PLProject::indentTasksAtRows(const PLIndexSet& rows)
{
    if (indentTasksAtRowsChanged(rows) && m_registerUndo)
        setOutlineActionName("PLUndoActionTaskIndent");
}

bool PLProject::indentTasksAtRowsChanged(const PLIndexSet& rows)
{
    if (rows.isEmpty())
        return false;
    const auto undoDictionary = taskUndoDictionary();
    PLTaskUndoDictionary& changes = *undoDictionary;
    PLIndexSet selection;
    int64_t blankRows = 0;
    // Rows beyond the row list are passed over.
    for (uint64_t row : rows.indexes()) {
        if (taskAtRow(int64_t(row)))
            selection.add(row);
    }
    for (uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task)
            continue;
        if (task->summary()) {
            for (const auto& child : task->childTasks()) {
                const uint64_t childRow = rowForTask(child.get());
                if (childRow != PLNotFound)
                    selection.remove(childRow);
            }
        } else if (task->isNull()) {
            ++blankRows;
        }
    }
    if (selection.isEmpty())
        return false;
    uint64_t first = selection.firstIndex();
    const auto firstTask = taskAtRow(int64_t(first));
    if (firstTask->taskId() != 0 && firstTask->summary() && firstTask->summaryTask()
        && firstTask->summaryTask()->taskId() + 1 == firstTask->taskId())
        return false;
    const auto nextAfter = [&selection](uint64_t row) {
        for (uint64_t candidate : selection.indexes()) {
            if (candidate > row)
                return candidate;
        }
        return PLNotFound;
    };
    if (first == 0) {
        first = nextAfter(0);
        if (first == 1 && isIsProjectTaskVisible())
            first = nextAfter(1);
    }
    const auto moving = first == PLNotFound ? nullptr : taskAtRow(int64_t(first));
    PLTask* parent = moving ? moving->summaryTask() : nullptr;
    if (!parent)
        return false;
    // The new parent is the nearest earlier sibling that is a task; blank rows on the way go along.
    std::shared_ptr<PLTask> newParent;
    const QList<std::shared_ptr<PLTask>> siblings = childrenInListOrder(*parent);
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        const auto& sibling = *it;
        if (sibling->taskId() >= moving->taskId())
            continue;
        if (sibling->isNull()) {
            const uint64_t row = rowForTask(sibling.get());
            if (row != PLNotFound) {
                selection.add(row);
                first = row;
            }
            continue;
        }
        newParent = sibling;
        break;
    }
    if (newParent) {
        // Only blank rows would go under a task without children.
        if (newParent->childTasks().isEmpty() && blankRows >= int64_t(selection.count()))
            return false;
        // Nothing goes deeper than a project may be, which no file could bring back.
        for (uint64_t row : selection.indexes()) {
            const auto task = row < first ? nullptr : taskAtRow(int64_t(row));
            if (task && !task->fitsInOutlineUnder(*newParent))
                return false;
        }
        addTaskToUndoDictionary(newParent, changes, true);
        for (uint64_t row : selection.indexes()) {
            if (row < first)
                continue;
            const auto task = taskAtRow(int64_t(row));
            if (!task || task == newParent)
                continue;
            addTaskToUndoDictionary(sharedOutlineTask(task->summaryTask()), changes, true);
            snapshotOutlineSubtree(task.get(), changes);
            moveUnderSummary(*newParent, task, changes);
            newParent->setIsExpanded(true);
        }
    }
    if (changes.tasks.isEmpty())
        return false;
    finishOutlineChange(undoDictionary);
    return true;
}

// Outdent

void PLProject::outdentTasksAtRows(const PLIndexSet& rows)
{
    if (outdentTasksAtRowsChanged(rows) && m_registerUndo)
        setOutlineActionName("PLUndoActionTaskOutdent");
}

void PLProject::moveBlankChildrenUp(PLTask& summary, PLTaskUndoDictionary& changes)
{
    PLTask* above = summary.summaryTask();
    if (!above)
        return;
    addTaskToUndoDictionary(sharedOutlineTask(&summary), changes, true);
    addTaskToUndoDictionary(sharedOutlineTask(above), changes, true);
    const QList<std::shared_ptr<PLTask>> blanks = childrenInListOrder(summary);
    for (const auto& blank : blanks) {
        addTaskToUndoDictionary(blank, changes, true);
        moveUnderSummary(*above, blank, changes);
    }
}

bool PLProject::outdentTasksAtRowsChanged(const PLIndexSet& rows)
{
    if (rows.isEmpty()) {
        schedulingBeep();
        return false;
    }
    const auto undoDictionary = taskUndoDictionary();
    PLTaskUndoDictionary& changes = *undoDictionary;
    uint64_t first = rows.firstIndex();
    if (first == 0) {
        first = PLNotFound;
        for (uint64_t row : rows.indexes()) {
            if (row > 0) {
                first = row;
                break;
            }
        }
    }
    // The rows at the top level from the first one on, up to the first deeper one.
    PLIndexSet topLevel;
    bool deeper = false;
    for (uint64_t row : rows.indexes()) {
        if (first == PLNotFound || row < first)
            continue;
        const auto task = taskAtRow(int64_t(row));
        if (!task)
            continue;
        if (task->outlineLevel() <= 1) {
            topLevel.add(row);
            continue;
        }
        deeper = true;
        break;
    }
    if (!deeper) {
        schedulingBeep();
        return false;
    }
    PLIndexSet handled = rows;
    for (uint64_t row : topLevel.indexes())
        handled.remove(row);
    for (uint64_t row : handled.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task || !task->summary() || !handled.contains(row))
            continue;
        for (const auto& child : task->childTasks()) {
            const uint64_t childRow = rowForTask(child.get());
            if (childRow != PLNotFound)
                handled.remove(childRow);
        }
    }
    const auto selectedRow = [this, &handled](const PLTask* task) {
        const uint64_t row = rowForTask(task);
        return row != PLNotFound && handled.contains(row);
    };
    for (uint64_t row : handled.indexes()) {
        const auto outdented = taskAtRow(int64_t(row));
        if (!outdented || outdented->outlineLevel() <= 1)
            continue;
        PLTask* formerParent = outdented->summaryTask();
        PLTask* above = formerParent ? formerParent->summaryTask() : nullptr;
        if (!above)
            continue;
        snapshotOutlineSubtree(outdented.get(), changes);
        addTaskToUndoDictionary(sharedOutlineTask(formerParent), changes, true);
        addTaskToUndoDictionary(sharedOutlineTask(above), changes, true);
        moveUnderSummary(*above, outdented, changes);
        const QList<std::shared_ptr<PLTask>> laterSiblings = childrenInListOrder(*formerParent);
        if (outdented->summary()) {
            int64_t blanks = 0;
            bool stopped = false;
            for (const auto& sibling : laterSiblings) {
                if (sibling->taskId() <= outdented->taskId()) {
                    blanks += sibling->isNull() ? 1 : 0;
                    continue;
                }
                if (selectedRow(sibling.get())) {
                    stopped = true;
                    break;
                }
                snapshotOutlineSubtree(sibling.get(), changes);
                moveUnderSummary(*outdented, sibling, changes);
            }
            if (!stopped && allChildrenBlank(*formerParent) && blanks == int64_t(formerParent->childTasks().size()))
                moveBlankChildrenUp(*formerParent, changes);
            continue;
        }
        // The outdented task takes its later siblings; a blank one passes them on to the first real one.
        std::shared_ptr<PLTask> receiver = outdented->isNull() ? nullptr : outdented;
        bool milestone = receiver ? receiver->milestone() : false;
        bool stopped = false;
        int64_t blanks = 0;
        for (const auto& sibling : laterSiblings) {
            if (sibling->taskId() <= outdented->taskId()) {
                blanks += sibling->isNull() ? 1 : 0;
                continue;
            }
            if (selectedRow(sibling.get())) {
                stopped = true;
                break;
            }
            snapshotOutlineSubtree(sibling.get(), changes);
            if (receiver) {
                addTaskToUndoDictionary(receiver, changes, true);
                moveUnderSummary(*receiver, sibling, changes);
                receiver->setIsExpanded(true);
            } else {
                addTaskToUndoDictionary(sharedOutlineTask(formerParent), changes, true);
                addTaskToUndoDictionary(sharedOutlineTask(above), changes, true);
                moveUnderSummary(*above, sibling, changes);
                if (!sibling->isNull())
                    receiver = sibling;
                milestone = sibling->milestone();
            }
        }
        if (receiver) {
            if (allChildrenBlank(*receiver))
                moveBlankChildrenUp(*receiver, changes);
            // Taking children made it a summary; a milestone stays one.
            if (milestone)
                receiver->setMilestone(true);
        }
        if (!stopped && allChildrenBlank(*formerParent) && blanks == int64_t(formerParent->childTasks().size()))
            moveBlankChildrenUp(*formerParent, changes);
    }
    if (changes.tasks.isEmpty())
        return false;
    finishOutlineChange(undoDictionary);
    return true;
}
