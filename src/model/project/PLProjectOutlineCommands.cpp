#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLUndoManager.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

// Collapsing and expanding summary tasks, and indenting and outdenting rows by one outline level.

namespace {

QList<std::shared_ptr<PLTask>> childrenInListOrder(const PLTask& summary)
{
    const auto before = [](const auto& a, const auto& b) { return a->taskId() < b->taskId(); };
    QList<std::shared_ptr<PLTask>> children = summary.childTasks();
    // Children are kept in outline order, which is list order: the sort (and its buffer) is mostly not needed.
    if (!std::is_sorted(children.cbegin(), children.cend(), before))
        std::stable_sort(children.begin(), children.end(), before);
    return children;
}

/// A recurring task: the summary of its occurrences, with its recurrence or (from a file of Project 98) only
/// the mark.
bool isRecurringTask(const PLTask& task)
{
    return task.recurringSummary() || (task.recurring() && task.summary());
}

/// A recurring task's children are its occurrences, which a change of the recurrence replaces as a whole: they
/// keep their place, and no other task joins them.
bool isChildOfRecurringTask(const PLTask& task)
{
    const PLTask* parent = task.summaryTask();
    return parent && isRecurringTask(*parent);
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

void PLProject::checkLinksForIndentTask(PLTask& task, PLOutlineEdit& edit, PLTaskUndoDictionary& undoDictionary)
{
    for (const bool predecessors : { true, false }) {
        const QList<std::shared_ptr<PLLink>> links = predecessors ? task.predecessorLinks() : task.successorLinks();
        for (const auto& link : links) {
            if (!link)
                continue;
            // The link rules read the children of both ends.
            if (PLTask* predecessor = link->predecessor())
                edit.settleChildList(*predecessor);
            if (PLTask* successor = link->successor())
                edit.settleChildList(*successor);
            // A link that is on no chain of links back to its predecessor stays so: the command only takes links
            // away. Checking that once is enough.
            const bool offCycles = edit.linkKnownOffCycles(link.get());
            if (canCreateLinkFromTask(
                    link->predecessor(), link->successor(), link->type(), nullptr, false, nullptr, offCycles)) {
                edit.noteLinkOffCycles(link.get());
                continue;
            }
            // The snapshots of both ends hold the link and put it back into their lists on undo.
            edit.snapshot(link->predecessor());
            edit.snapshot(link->successor());
            if (!undoDictionary.linkObjects.contains(link.get())) {
                undoDictionary.linkObjects.insert(link.get());
                undoDictionary.links.append(link);
                undoDictionary.linkIndexes.append(indexOfLink(link.get()));
            }
            removeLinkWithoutRecord(link);
        }
    }
}

void PLProject::moveInOutline(
    PLTask& summary, const std::shared_ptr<PLTask>& task, PLOutlineEdit& edit, PLTaskUndoDictionary& undoDictionary)
{
    edit.moveUnder(summary, task);
    checkLinksForIndentTask(*task, edit, undoDictionary);
}

void PLProject::finishOutlineChange(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    undoDictionary->outlineChanged = true;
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
    // No task joins a recurring task's occurrences.
    if (!newParent || isRecurringTask(*newParent))
        return false;
    // Only blank rows would go under a task without children.
    if (newParent->childTasks().isEmpty() && blankRows >= int64_t(selection.count()))
        return false;
    // An occurrence stays under its recurring task; nothing goes deeper than a project may be, which no file could
    // bring back.
    QHash<const PLTask*, int64_t> measured;
    for (uint64_t row : selection.indexes()) {
        const auto task = row < first ? nullptr : taskAtRow(int64_t(row));
        if (task && (isChildOfRecurringTask(*task) || !task->fitsInOutlineUnder(*newParent, &measured)))
            return false;
    }
    const auto undoDictionary = taskUndoDictionary();
    PLOutlineEdit edit(*this, *undoDictionary);
    edit.snapshot(newParent.get());
    for (uint64_t row : selection.indexes()) {
        if (row < first)
            continue;
        const auto task = taskAtRow(int64_t(row));
        if (!task || task == newParent)
            continue;
        edit.snapshot(task->summaryTask());
        moveInOutline(*newParent, task, edit, *undoDictionary);
        edit.expand(*newParent);
    }
    if (!edit.changed())
        return false;
    edit.finish();
    finishOutlineChange(undoDictionary);
    return true;
}

// Outdent

void PLProject::outdentTasksAtRows(const PLIndexSet& rows)
{
    if (outdentTasksAtRowsChanged(rows) && m_registerUndo)
        setOutlineActionName("PLUndoActionTaskOutdent");
}

void PLProject::moveBlankChildrenUp(PLTask& summary, PLOutlineEdit& edit, PLTaskUndoDictionary& undoDictionary)
{
    PLTask* above = summary.summaryTask();
    if (!above)
        return;
    edit.snapshot(&summary);
    edit.snapshot(above);
    for (const auto& blank : edit.childrenOf(summary))
        moveInOutline(*above, blank, edit, undoDictionary);
}

bool PLProject::outdentTasksAtRowsChanged(const PLIndexSet& rows)
{
    if (rows.isEmpty()) {
        schedulingBeep();
        return false;
    }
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
    // The rows without the top-level ones and without the children of a summary kept (children come after
    // their summary, so one pass in row order decides): built once, as taking rows out of a set one at a time
    // moves its ranges each time.
    QSet<uint64_t> dropped;
    for (uint64_t row : topLevel.indexes())
        dropped.insert(row);
    PLIndexSet handled;
    for (uint64_t row : rows.indexes()) {
        if (dropped.contains(row))
            continue;
        handled.add(row);
        const auto task = taskAtRow(int64_t(row));
        if (!task || !task->summary())
            continue;
        for (const auto& child : task->childTasks()) {
            const uint64_t childRow = rowForTask(child.get());
            if (childRow == PLNotFound)
                continue;
            dropped.insert(childRow);
            // A damaged outline may list a child above its summary.
            if (childRow < row)
                handled.remove(childRow);
        }
    }
    const auto selectedRow = [this, &handled](const PLTask* task) {
        const uint64_t row = rowForTask(task);
        return row != PLNotFound && handled.contains(row);
    };
    const auto undoDictionary = taskUndoDictionary();
    PLOutlineEdit edit(*this, *undoDictionary);
    for (uint64_t row : handled.indexes()) {
        const auto outdented = taskAtRow(int64_t(row));
        // A task at the top level (its summary task the project summary task) has no level to go up.
        PLTask* formerParent = outdented ? outdented->summaryTask() : nullptr;
        PLTask* above = formerParent ? formerParent->summaryTask() : nullptr;
        // An occurrence stays under its recurring task.
        if (!above || isRecurringTask(*formerParent))
            continue;
        edit.snapshot(formerParent);
        edit.snapshot(above);
        moveInOutline(*above, outdented, edit, *undoDictionary);
        if (outdented->summary()) {
            bool stopped = false;
            edit.forEachChildAfter(*formerParent, *outdented, [&](const std::shared_ptr<PLTask>& sibling) {
                if (selectedRow(sibling.get())) {
                    stopped = true;
                    return false;
                }
                moveInOutline(*outdented, sibling, edit, *undoDictionary);
                return true;
            });
            if (!stopped && edit.hasOnlyBlankChildren(*formerParent))
                moveBlankChildrenUp(*formerParent, edit, *undoDictionary);
            continue;
        }
        // The outdented task takes its later siblings; a blank one passes them on to the first real one.
        std::shared_ptr<PLTask> receiver = outdented->isNull() ? nullptr : outdented;
        bool milestone = receiver ? receiver->milestone() : false;
        bool stopped = false;
        edit.forEachChildAfter(*formerParent, *outdented, [&](const std::shared_ptr<PLTask>& sibling) {
            if (selectedRow(sibling.get())) {
                stopped = true;
                return false;
            }
            if (receiver) {
                edit.snapshot(receiver.get());
                moveInOutline(*receiver, sibling, edit, *undoDictionary);
                edit.expand(*receiver);
            } else {
                moveInOutline(*above, sibling, edit, *undoDictionary);
                if (!sibling->isNull())
                    receiver = sibling;
                milestone = sibling->milestone();
            }
            return true;
        });
        if (receiver) {
            if (edit.hasOnlyBlankChildren(*receiver))
                moveBlankChildrenUp(*receiver, edit, *undoDictionary);
            // Taking children made it a summary; a milestone stays one.
            if (milestone)
                edit.makeMilestone(*receiver);
        }
        if (!stopped && edit.hasOnlyBlankChildren(*formerParent))
            moveBlankChildrenUp(*formerParent, edit, *undoDictionary);
    }
    if (!edit.changed())
        return false;
    edit.finish();
    finishOutlineChange(undoDictionary);
    return true;
}
