#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QScopedValueRollback>

// Removing tasks by rows, the summary graphs that show a removed task, and the removal of one task without
// undo that the Kanban board and the MPP reader use.

bool PLProject::removeTasksAtRows(const PLIndexSet& rows)
{
    const bool showsProjectTask = isIsProjectTaskVisible();
    // The project summary task cannot be removed.
    if (rows.isEmpty() || (showsProjectTask && rows.count() == 1 && rows.firstIndex() == 0))
        return false;
    PLIndexSet selection = rows;
    if (showsProjectTask)
        selection.remove(0);
    // A selected summary takes its subtree: its descendants' rows are not counted again.
    for (uint64_t row : rows.indexes()) {
        if (!selection.contains(row))
            continue;
        const auto task = taskAtRow(int64_t(row));
        if (task && task->summary())
            removeChildRowsFromSelection(*task, selection);
    }
    PLIndexSet indexes;
    const PLTask* project = projectTask().get();
    for (uint64_t row : selection.indexes()) {
        // Rows beyond the row list are passed over.
        const auto task = taskAtRow(int64_t(row));
        if (!task || task.get() == project)
            continue;
        const uint64_t index = indexOfTask(task.get());
        if (index != PLNotFound && index != 0)
            indexes.add(index);
    }
    if (indexes.isEmpty())
        return false;
    removeTasksAtIndexes(indexes);
    if (PLUndoManager* manager = undoManager())
        manager->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionRemoveTasks")));
    return true;
}

void PLProject::checkSummaryGraphsForTaskDeletion(const PLTask& task, PLTaskUndoDictionary& undoDictionary)
{
    for (auto it = m_viewDisplayConfigs.cbegin(); it != m_viewDisplayConfigs.cend(); ++it) {
        const auto config = std::dynamic_pointer_cast<PLTimelineClientDisplayConfig>(it.value());
        if (!config || !config->hasTimeline())
            continue;
        QList<std::shared_ptr<PLSummaryGraph>> gone;
        const QList<std::shared_ptr<PLSummaryGraph>>& graphs = config->summaryGraphs();
        for (qsizetype index = 0; index < graphs.size(); ++index) {
            const std::shared_ptr<PLSummaryGraph>& graph = graphs[index];
            if (!graph || graph->summaryGraphType() != PLSummaryGraph::TaskSummary
                || graph->summaryTask().get() != &task)
                continue;
            undoDictionary.summaryGraphs.append({ config, index, graph });
            gone.append(graph);
        }
        if (!gone.isEmpty())
            config->takeSummaryGraphsOut(gone);
    }
}

bool PLProject::showsSummaryGraphArea() const
{
    const auto* config = dynamic_cast<const PLTimelineClientDisplayConfig*>(currentConfig());
    return config && config->hasTimeline() && config->summaryGraphAreaVisible();
}

bool PLProject::removeTask(PLTask* task)
{
    if (!task)
        return false;
    const auto keep = std::static_pointer_cast<PLTask>(task->shared_from_this());
    // The subtree goes first, deepest and last first, as one child after the other would take its own;
    // collected with an explicit stack, so that a deep outline cannot exhaust the call stack.
    QList<std::shared_ptr<PLTask>> order;
    walkOutlineBelow(*task, [&order](const std::shared_ptr<PLTask>& child) {
        order.append(child);
        return true;
    });
    {
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            removeOneTask(**it);
    }
    removeOneTask(*task);
    return true;
}

void PLProject::removeOneTask(PLTask& task)
{
    const auto keep = std::static_pointer_cast<PLTask>(task.shared_from_this());
    if (PLTask* summary = task.summaryTask())
        summary->removeChildTask(&task);
    {
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        m_multipleAssignments = true;
        removeAllLinksFromTask(task, false);
        removeAssignmentsFromTask(task);
        m_multipleAssignments = false;
    }
    // Gone for good: no hammock keeps it as an end, nor is it listed by its own ends.
    task.unregisterFromHammockBounds();
    task.releaseStayingHammocks({});
    removeTaskFromLists(&task);
    addICalIdentifiersOfEntry(task);
    m_needsRebuild = true;
    m_needsRecalc = true;
    // Inside a batch of tasks the batch calculates once at its end.
    if (!m_multipleTasks)
        recalcProject();
}
