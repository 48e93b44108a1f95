/*
 * Decides what a drag over the graph area would do and then carries it out. targetAt turns a
 * pointer position into an insertion, a retarget or no action, with the indicator to draw; perform
 * applies such a target to the configuration. Both use the same item filters, so an item counts
 * only when it is a summary task or a resource of the given project. perform checks items and
 * graph types again instead of relying on targetAt, because it looks the graph up by index in the
 * configuration as it is at that moment.
 */
#include "views/gantt/PLGraphDrop.h"

#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

namespace {

std::shared_ptr<PLTask> summaryTaskOf(const std::shared_ptr<PLEntry>& item, const PLProject* project)
{
    auto task = std::dynamic_pointer_cast<PLTask>(item);
    return task && task->summary() && project && task->project() == project ? task : nullptr;
}

std::shared_ptr<PLResource> resourceOf(const std::shared_ptr<PLEntry>& item, const PLProject* project)
{
    auto resource = std::dynamic_pointer_cast<PLResource>(item);
    return resource && project && resource->project() == project ? resource : nullptr;
}

bool isWorkResource(const std::shared_ptr<PLEntry>& item)
{
    auto resource = std::dynamic_pointer_cast<PLResource>(item);
    return resource && resource->resourceType() == PLResourceType::Work;
}

} // namespace

PLGraphDropTarget PLGraphDrop::targetAt(PLGraphDropKind kind, const QPointF& point, const std::vector<QRectF>& rows,
    const std::vector<int32_t>& rowTypes, bool canAddMoreGraphs, double boundsHeight,
    const QList<std::shared_ptr<PLEntry>>& items, const PLProject* project)
{
    PLGraphDropTarget target;
    if (kind == PLGraphDropKind::None)
        return target;
    // One fitting item is enough to accept a mixed drag; on insertion perform passes over the
    // items that do not fit.
    bool usable = false;
    for (const auto& item : items)
        usable = usable
            || (kind == PLGraphDropKind::Tasks ? summaryTaskOf(item, project) != nullptr
                                               : resourceOf(item, project) != nullptr);
    if (!usable)
        return target;
    if (rows.empty()) {
        // No graphs yet: the whole (empty) area takes the new graphs.
        target.action = PLGraphDropTarget::Action::Insert;
        target.index = 0;
        target.indicator = QRectF(0, 0, 0, std::min(boundsHeight, 50.0));
        target.dragging = true;
        return target;
    }
    if (point.y() < 0 || point.y() > boundsHeight)
        return target;
    uint64_t row = UINT64_MAX;
    // The test includes a row's top and excludes its bottom, so a point on a shared edge belongs
    // to the lower row.
    for (size_t i = 0; i < rows.size(); ++i)
        if (point.y() >= rows[i].top() && point.y() < rows[i].bottom()) {
            row = i;
            break;
        }
    if (row == UINT64_MAX)
        return target;
    const QRectF R = rows[row];
    if (canAddMoreGraphs) {
        // The 5-point bands on the row's edges, told apart by y alone (the legend and the graphs share them).
        const auto within = [&](double top) { return point.y() >= top && point.y() < top + 5; };
        // Since the row already holds the point, each band reaches in part into the neighbouring
        // row. For rows 0 to 60 and 60 to 120, y 58 hits the bottom band of row 0 and y 61 the top
        // band of row 1, and both give index 1.
        if (within(R.y() - 2)) {
            target.action = PLGraphDropTarget::Action::Insert;
            target.index = row;
            target.indicator = QRectF(R.x(), R.y(), R.width(), 2);
            target.dragging = true;
            return target;
        }
        if (within(R.bottom() - 3)) {
            target.action = PLGraphDropTarget::Action::Insert;
            target.index = row + 1;
            // Keeps the 2-point line inside the area: with the row's bottom and the area's height
            // both 120, it moves from 119 to 118.
            target.indicator = QRectF(R.x(), std::min(R.bottom() - 1, boundsHeight - 2), R.width(), 2);
            target.dragging = true;
            return target;
        }
    }
    // rowTypes is indexed like rows and must be at least as long.
    const int32_t type = rowTypes[row];
    bool takes = false;
    if (kind == PLGraphDropKind::Tasks) {
        takes = type == PLSummaryGraph::TaskSummary;
    } else if (type == PLSummaryGraph::ResourceSummary) {
        takes = true;
    } else if (type == PLSummaryGraph::ResourceUsage) {
        takes = !items.isEmpty();
        for (const auto& item : items)
            takes = takes && isWorkResource(item);
    }
    if (takes) {
        target.action = PLGraphDropTarget::Action::Retarget;
        target.index = row;
        target.indicator = R;
        target.dragging = true;
    }
    return target;
}

uint64_t PLGraphDrop::perform(const PLGraphDropTarget& target, PLGraphDropKind kind,
    PLTimelineClientDisplayConfig& config, const QList<std::shared_ptr<PLEntry>>& items, const PLProject* project,
    bool copyOnly)
{
    if (target.action == PLGraphDropTarget::Action::Retarget) {
        const auto graph = config.summaryGraphAtIndex(int64_t(target.index));
        if (!graph || items.isEmpty())
            return 0;
        // Only the first dragged item is used, and the answer is 0 when it does not fit the graph.
        const auto& first = items.front();
        if (kind == PLGraphDropKind::Tasks) {
            auto task = summaryTaskOf(first, project);
            if (!task || graph->summaryGraphType() != PLSummaryGraph::TaskSummary)
                return 0;
            graph->setSummaryTask(task);
            return 1;
        }
        auto resource = resourceOf(first, project);
        if (!resource)
            return 0;
        if (graph->summaryGraphType() == PLSummaryGraph::ResourceSummary
            || (graph->summaryGraphType() == PLSummaryGraph::ResourceUsage && isWorkResource(first))) {
            graph->setResource(resource);
            return 1;
        }
        return 0;
    }
    if (target.action != PLGraphDropTarget::Action::Insert)
        return 0;
    int64_t index = int64_t(target.index);
    uint64_t added = 0;
    // The index moves on only after a graph was really added, so new graphs stand together in drag
    // order. Starting at 2 with a summary task, a leaf task and another summary task, the graphs
    // land at 2 and 3 and the answer is 2.
    for (const auto& item : items) {
        std::shared_ptr<PLSummaryGraph> graph;
        if (kind == PLGraphDropKind::Tasks) {
            auto task = summaryTaskOf(item, project);
            if (!task)
                continue;
            graph = config.addSummaryGraphOfType(PLSummaryGraph::TaskSummary, index);
            if (graph) {
                // One undo step per graph: undoing the addition takes the task with it.
                graph->setRegisterUndo(false);
                graph->setSummaryTask(task);
                graph->setRegisterUndo(true);
            }
        } else {
            auto resource = resourceOf(item, project);
            if (!resource || (!copyOnly && resource->resourceType() != PLResourceType::Work))
                continue;
            graph = config.addSummaryGraphOfType(
                copyOnly ? PLSummaryGraph::ResourceSummary : PLSummaryGraph::ResourceUsage, index);
            if (graph) {
                graph->setRegisterUndo(false);
                graph->setResource(resource);
                graph->setRegisterUndo(true);
            }
        }
        if (graph) {
            ++index;
            ++added;
        }
    }
    return added;
}
