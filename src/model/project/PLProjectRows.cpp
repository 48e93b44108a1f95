#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/tasks/PLTask.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

// The rows of the task views, built from the task list by expansion, filter and the view's sort order, and
// the sorting of the task list itself.

namespace {

const QString PLTaskIdColumn = QStringLiteral("PLTaskId");

QStringList defaultSortKeys()
{
    return { QStringLiteral("%1|asc").arg(PLTaskIdColumn) };
}

/// The children of the task in the order of the keys; the default order (by ID) without building texts.
QList<std::shared_ptr<PLTask>> sortedChildren(const PLTask& task, const QStringList& keys)
{
    QList<std::shared_ptr<PLTask>> children = task.childTasks();
    if (keys == defaultSortKeys())
        std::stable_sort(
            children.begin(), children.end(), [](const auto& a, const auto& b) { return a->taskId() < b->taskId(); });
    else {
        PLTask::sortTasksBySortKeys(children, PLTask::sortKeysFromNames(keys));
    }
    return children;
}

/// Walks the subtree below the task depth first with an explicit stack, each sibling group sorted by the
/// keys; visit(child) answers whether to go down into the child. The visited set ends a damaged outline
/// that loops.
template <class Visit> void walkSortedSubtree(const PLTask& task, const QStringList& keys, Visit visit)
{
    QSet<const PLTask*> visited { &task };
    QList<QList<std::shared_ptr<PLTask>>> groups { sortedChildren(task, keys) };
    QList<qsizetype> nextChild { 0 };
    while (!groups.isEmpty()) {
        qsizetype& position = nextChild.last();
        if (position >= groups.last().size()) {
            groups.removeLast();
            nextChild.removeLast();
            continue;
        }
        const std::shared_ptr<PLTask> child = groups.last()[position++];
        if (visited.contains(child.get()))
            continue;
        visited.insert(child.get());
        if (visit(child)) {
            groups.append(sortedChildren(*child, keys));
            nextChild.append(0);
        }
    }
}

/// The current task filter as the row builder applies it: whether a task passes its rules, and whether a
/// passing task is shown under its summary tasks.
struct RowFilter
{
    std::function<bool(const PLTask&)> passes;
    bool showSummaries = true;
};

/// The current filter when it is a task filter, reloading the values typed for it in the current view when
/// asked (once per rebuild, not once per summary task).
std::optional<RowFilter> currentRowFilter(PLProject& project, bool reloadValues)
{
    std::shared_ptr<PLFilterDescription> filter = project.currentFilter();
    if (!filter || filter->filterType() == PLResourceFilterType)
        return std::nullopt;
    if (reloadValues)
        filter->loadParamData(project.filterValues(), project.currentViewName());
    return RowFilter { [filter](const PLTask& task) { return filter->isPassedByEntry(task); },
        filter->showSummaries() };
}

} // namespace

QStringList PLProject::rowSortKeys() const
{
    const PLContentViewDisplayConfig* config = currentConfig();
    if (config && config->hasTables() && !config->orderByColumnNames().isEmpty())
        return config->orderByColumnNames();
    return defaultSortKeys();
}

void PLProject::applyTaskFilter()
{
    m_visibleTasks.clear();
    m_lookups->rowPositions.invalidate();
    for (const auto& task : std::as_const(m_tasks))
        task->setIsVisible(false);
    const auto projectTask = this->projectTask();
    if (!projectTask)
        return;
    const bool showsProjectTask = isIsProjectTaskVisible();
    projectTask->setIsVisible(showsProjectTask);
    projectTask->setDrawRollup(false);
    const std::optional<RowFilter> filter = currentRowFilter(*this, true);
    if (showsProjectTask)
        m_visibleTasks.append(projectTask);
    else
        projectTask->setIsExpanded(true);
    if (projectTask->isExpanded() || (filter && filter->showSummaries))
        processChildTasksForTask(*projectTask);
}

void PLProject::processChildTasksForTask(const PLTask& task)
{
    const std::optional<RowFilter> filter = currentRowFilter(*this, false);
    m_lookups->rowPositions.invalidate();
    if (!filter) {
        if (isIsProjectTaskVisible()) {
            if (m_visibleTasks.isEmpty() && projectTask()) {
                projectTask()->setIsVisible(true);
                m_visibleTasks.append(projectTask());
            }
            if (!task.isExpanded())
                return;
        } else if (!task.isExpanded() && !task.isProjectTask()) {
            return;
        }
    }
    walkSortedSubtree(task, rowSortKeys(), [this, &filter](const std::shared_ptr<PLTask>& child) {
        const bool shown
            = !filter || (filter->passes(*child) && (!filter->showSummaries || checkSummariesOfTask(*child)));
        if (shown) {
            child->setIsVisible(true);
            m_visibleTasks.append(child);
        }
        return child->summary() && (child->isExpanded() || (filter && filter->showSummaries));
    });
}

bool PLProject::checkSummariesOfTask(const PLTask& task)
{
    PLTask* summary = task.summaryTask();
    if (!summary)
        return true;
    // While the rows are built, a task is shown exactly when it is a row.
    if (!summary->isProjectTask() && !summary->isVisible()) {
        QList<PLTask*> ancestors;
        QSet<const PLTask*> visited;
        for (PLTask* ancestor = summary; ancestor && !ancestor->isProjectTask() && !visited.contains(ancestor);
             ancestor = ancestor->summaryTask()) {
            visited.insert(ancestor);
            ancestors.prepend(ancestor);
        }
        for (PLTask* ancestor : std::as_const(ancestors)) {
            if (PLTask* above = ancestor->summaryTask(); above && !above->isExpanded())
                return false;
            if (!ancestor->isVisible()) {
                ancestor->setIsVisible(true);
                m_visibleTasks.append(std::static_pointer_cast<PLTask>(ancestor->shared_from_this()));
            }
            if (!ancestor->isExpanded())
                return false;
        }
    }
    return summary->isExpanded();
}

// Sorting the task list

void PLProject::sortChildTasksForTask(
    const PLTask& task, const QStringList& columns, QList<std::shared_ptr<PLTask>>& array) const
{
    walkSortedSubtree(task, columns, [&array](const std::shared_ptr<PLTask>& child) {
        array.append(child);
        return child->summary();
    });
}

void PLProject::sortTasks(const QStringList& sortKeys)
{
    const auto projectTask = this->projectTask();
    if (!projectTask)
        return;
    // The order now lies in the task list itself.
    if (PLContentViewDisplayConfig* config = currentConfig())
        config->clearOrderBy();
    const QStringList keys = sortKeys.isEmpty() ? defaultSortKeys() : sortKeys;
    if (m_registerUndo) {
        const QList<std::shared_ptr<PLTask>> previous = m_tasks;
        registerInverse([previous](PLProject& project) { project.undoSortTasks(previous); },
            QStringLiteral("PLUndoActionSortTasks"));
    }
    QList<std::shared_ptr<PLTask>> sorted { projectTask };
    sorted.reserve(m_tasks.size());
    sortChildTasksForTask(*projectTask, keys, sorted);
    // A task that no child list reaches (a damaged outline) stays in the list, at the end.
    if (sorted.size() < m_tasks.size()) {
        const QSet<const PLTask*> reached = [&sorted] {
            QSet<const PLTask*> set;
            for (const auto& task : sorted)
                set.insert(task.get());
            return set;
        }();
        for (const auto& task : std::as_const(m_tasks)) {
            if (!reached.contains(task.get()))
                sorted.append(task);
        }
    }
    setTasks(sorted);
    orderChildListsAsTaskList();
    m_needsRecalc = true;
    m_needsRebuild = true;
    recalcProject();
    applyTaskFilter();
    if (m_notify)
        postNotification(PLNumberOfTasksDidChange);
}

void PLProject::orderChildListsAsTaskList()
{
    // Outline numbers, renumbered WBS codes and the commands that walk a summary's children all take them in
    // the order of the list: numbered by their places, each summary's children follow it.
    renumberTasksFromIndex(0);
    for (const auto& task : std::as_const(m_tasks)) {
        if (task->childTasks().size() > 1)
            task->sortChildTasks();
    }
    if (const auto projectTask = this->projectTask())
        projectTask->rebuildOutlineNumbers();
}

void PLProject::undoSortTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    const QList<std::shared_ptr<PLTask>> present = m_tasks;
    registerInverse([present](PLProject& project) { project.undoSortTasks(present); });
    setTasks(tasks);
    orderChildListsAsTaskList();
    m_needsRecalc = true;
    m_needsRebuild = true;
    recalcProject();
    applyTaskFilter();
    postNotification(PLNumberOfTasksDidChange);
}
