/*
 * Keeps the ordered list of summary graphs shown with the timeline and makes adding, removing and
 * moving them undoable. An edit changes m_summaryGraphs, keeps m_summaryGraphCount in step,
 * registers its inverse and posts a change if notify() allows it. The inverse steps run separate
 * undo methods that register each other in turn, so undo and redo alternate between an adding and
 * a removing method. The automatic resource-usage graph sits in the same list but has its own pair
 * of methods, because its coming and going also switches visibility flags.
 */
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <algorithm>

namespace {

using Graph = std::shared_ptr<PLSummaryGraph>;

// Dereferences without a check, so the list must not hold null graphs. Graphs that pass this test
// are the ones m_summaryGraphCount counts.
bool isTaskGraph(const Graph& graph)
{
    return graph->summaryGraphType() == PLSummaryGraph::TaskSummary;
}

bool isAutoGraph(const Graph& graph)
{
    return graph->summaryGraphType() == PLSummaryGraph::AutoResourceUsage;
}

} // namespace

std::shared_ptr<PLSummaryGraph> PLTimelineClientDisplayConfig::summaryGraphAtIndex(int64_t index) const
{
    // QList::at needs a valid index, so anything outside 0 to size - 1 gives null.
    // removeSummaryGraphAtIndex relies on this: removeSummaryGraph ignores a null graph.
    return index >= 0 && index < m_summaryGraphs.size() ? m_summaryGraphs.at(index) : nullptr;
}

double PLTimelineClientDisplayConfig::summaryGraphAreaHeight() const
{
    // An empty list still takes the height of one default line, whereas
    // minimumSummaryGraphAreaHeight gives 0 for it.
    if (m_summaryGraphs.isEmpty())
        return PLSummaryGraph::defaultLineHeight;
    double height = 0;
    for (const Graph& graph : m_summaryGraphs)
        height += graph->lineHeight();
    return height;
}

double PLTimelineClientDisplayConfig::minimumSummaryGraphAreaHeight() const
{
    double height = 0;
    for (const Graph& graph : m_summaryGraphs)
        height += graph->minimumLineHeight();
    return height;
}

void PLTimelineClientDisplayConfig::setSummaryGraphAreaVisible(bool visible)
{
    if (visible == m_summaryGraphAreaVisible)
        return;
    // Past the check above, the old value is known to be !visible, so the step needs no saved
    // state and can reuse this setter.
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [visible](PLTimelineClientDisplayConfig& c) { c.setSummaryGraphAreaVisible(!visible); }),
        QStringLiteral("PLUndoActionChangeSummaryGraphVisibility"));
    m_summaryGraphAreaVisible = visible;
    // Graphs are not computed while their area is hidden.
    if (visible)
        updateGraphs();
    postIfNotifying(
        PLDisplayConfigDidChanged, { { PLChangedValueKey, QStringLiteral("PLTimelineSummaryGraphsAreaVisible") } });
}

// Posts without asking notify(). Ordinary edits ask before they call it; the undo methods for
// adding and removing do not ask.
void PLTimelineClientDisplayConfig::postGraphListChange() const
{
    post(PLNumberOfSummaryGraphsDidChange);
}

std::shared_ptr<PLSummaryGraph> PLTimelineClientDisplayConfig::addSummaryGraphOfType(int32_t type, int64_t index)
{
    auto graph = std::make_shared<PLSummaryGraph>(project(), this, type);
    // With two graphs in the list, index 9 becomes 2 and appends, and index -1 becomes 0.
    const int64_t at = std::clamp<int64_t>(index, 0, m_summaryGraphs.size());
    m_summaryGraphs.insert(at, graph);
    if (isTaskGraph(graph))
        ++m_summaryGraphCount;
    updateGraphs();
    // The step shares ownership of the graph, so the same object can come back after it has left
    // the list.
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [graph](PLTimelineClientDisplayConfig& c) { c.removeSummaryGraphForUndo(graph); }),
        QStringLiteral("PLUndoActionAddSummaryGraph"));
    if (notify())
        postGraphListChange();
    return graph;
}

void PLTimelineClientDisplayConfig::addSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph)
{
    // A graph may stand in the list only once: removal looks it up with indexOf, which finds just
    // the first occurrence.
    if (!graph || m_summaryGraphs.contains(graph))
        return;
    graph->setDisplayConfig(this);
    m_summaryGraphs.append(graph);
    if (isTaskGraph(graph))
        ++m_summaryGraphCount;
    updateGraphs();
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [graph](PLTimelineClientDisplayConfig& c) { c.removeSummaryGraphForUndo(graph); }),
        QStringLiteral("PLUndoActionAddSummaryGraph"));
    if (notify())
        postGraphListChange();
}

void PLTimelineClientDisplayConfig::removeSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph)
{
    if (!graph)
        return;
    // The automatic graph takes its own path because its visibility flags must change along with
    // the list.
    if (isAutoGraph(graph)) {
        hideAutoResourceUsageGraph();
        return;
    }
    const int64_t index = m_summaryGraphs.indexOf(graph);
    if (index < 0)
        return;
    // The index is captured before the removal, so undo puts the graph back in its old place.
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [graph, index](PLTimelineClientDisplayConfig& c) { c.addSummaryGraphForUndo(graph, index); }),
        QStringLiteral("PLUndoActionRemoveSummaryGraph"));
    // Only task graphs are counted, and the check keeps the counter from being decremented below
    // zero.
    if (isTaskGraph(graph) && m_summaryGraphCount > 0)
        --m_summaryGraphCount;
    m_summaryGraphs.removeAt(index);
    updateGraphs();
    if (notify())
        postGraphListChange();
}

void PLTimelineClientDisplayConfig::removeSummaryGraphAtIndex(int64_t index)
{
    removeSummaryGraph(summaryGraphAtIndex(index));
}

void PLTimelineClientDisplayConfig::moveSummaryGraphAtIndex(int64_t from, int64_t to)
{
    const int64_t count = m_summaryGraphs.size();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    m_summaryGraphs.move(from, to);
    // The inverse swaps the two indexes. Moving 0 to 2 turns A, B, C into B, C, A, and moving 2 to
    // 0 restores A, B, C. The task count does not depend on order, so it stays as it is.
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [from, to](PLTimelineClientDisplayConfig& c) { c.undoMoveSummaryGraphAtIndex(to, from); }),
        QStringLiteral("PLUndoActionMoveSummaryGraph"));
    if (notify())
        postGraphListChange();
}

void PLTimelineClientDisplayConfig::undoMoveSummaryGraphAtIndex(int64_t from, int64_t to)
{
    const int64_t count = m_summaryGraphs.size();
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    m_summaryGraphs.move(from, to);
    // Registers itself with the indexes swapped again, so one method serves both undo and redo.
    registerUndoStepAlways(as<PLTimelineClientDisplayConfig>([from, to](PLTimelineClientDisplayConfig& c) {
        c.undoMoveSummaryGraphAtIndex(to, from);
    }),
        QString());
    if (notify())
        postGraphListChange();
}

// Recounts the task graphs from the list instead of adjusting the counter, so it gives the right
// number whatever changed before.
void PLTimelineClientDisplayConfig::numberOfSummaryGraphsDidChange()
{
    m_summaryGraphCount = uint64_t(std::count_if(m_summaryGraphs.cbegin(), m_summaryGraphs.cend(), isTaskGraph));
}

// Drops the given graphs without an undo step, a recomputation or a notification; graphs that are
// not in the list are ignored.
void PLTimelineClientDisplayConfig::takeSummaryGraphsOut(const QList<std::shared_ptr<PLSummaryGraph>>& graphs)
{
    if (m_summaryGraphs.removeIf([&graphs](const Graph& graph) { return graphs.contains(graph); }) > 0)
        numberOfSummaryGraphsDidChange();
}

// The counterpart of takeSummaryGraphsOut, equally without undo step or notification. A null graph
// or one already listed changes nothing, and the index is clamped to the present size.
void PLTimelineClientDisplayConfig::putSummaryGraphBack(const std::shared_ptr<PLSummaryGraph>& graph, int64_t index)
{
    if (!graph || m_summaryGraphs.contains(graph))
        return;
    graph->setDisplayConfig(this);
    m_summaryGraphs.insert(std::clamp<int64_t>(index, 0, m_summaryGraphs.size()), graph);
    numberOfSummaryGraphsDidChange();
}

void PLTimelineClientDisplayConfig::removeSummaryGraphForUndo(const std::shared_ptr<PLSummaryGraph>& graph)
{
    const int64_t index = m_summaryGraphs.indexOf(graph);
    if (index < 0)
        return;
    // Registered while the graph is still listed, with its present index, so the opposite step can
    // restore the position.
    registerUndoStepAlways(as<PLTimelineClientDisplayConfig>([graph, index](PLTimelineClientDisplayConfig& c) {
        c.addSummaryGraphForUndo(graph, index);
    }),
        QString());
    if (isTaskGraph(graph) && m_summaryGraphCount > 0)
        --m_summaryGraphCount;
    m_summaryGraphs.removeAt(index);
    updateGraphs();
    postGraphListChange();
}

void PLTimelineClientDisplayConfig::addSummaryGraphForUndo(const std::shared_ptr<PLSummaryGraph>& graph, int64_t index)
{
    if (!graph || m_summaryGraphs.contains(graph))
        return;
    registerUndoStepAlways(as<PLTimelineClientDisplayConfig>(
                               [graph](PLTimelineClientDisplayConfig& c) { c.removeSummaryGraphForUndo(graph); }),
        QString());
    // The graph is tied to this configuration before it is inserted and updateGraphs runs.
    graph->setDisplayConfig(this);
    m_summaryGraphs.insert(std::clamp<int64_t>(index, 0, m_summaryGraphs.size()), graph);
    if (isTaskGraph(graph))
        ++m_summaryGraphCount;
    updateGraphs();
    postGraphListChange();
}

// The automatic resource-usage graph.

std::shared_ptr<PLSummaryGraph> PLTimelineClientDisplayConfig::firstAutoGraph(int64_t* index) const
{
    // Returns the first match in list order. The index is written only on success, so a caller's
    // initial value survives a miss.
    for (qsizetype i = 0; i < m_summaryGraphs.size(); ++i) {
        if (isAutoGraph(m_summaryGraphs.at(i))) {
            if (index)
                *index = i;
            return m_summaryGraphs.at(i);
        }
    }
    return nullptr;
}

void PLTimelineClientDisplayConfig::showAutoResourceUsageGraph(const std::shared_ptr<PLResource>& resource)
{
    // At most one automatic graph is added this way; a second call leaves the present graph and
    // its resource alone.
    if (firstAutoGraph())
        return;
    auto graph = std::make_shared<PLSummaryGraph>(project(), this, PLSummaryGraph::AutoResourceUsage);
    // Set before updateGraphs, so the resource is already in place when the graphs are updated.
    graph->setAutoResource(resource);
    m_summaryGraphs.append(graph);
    updateGraphs();
    m_autoResourceUsageGraphVisible = true;
    m_summaryGraphAreaVisible = true;
    registerUndoStep(as<PLTimelineClientDisplayConfig>(
                         [graph](PLTimelineClientDisplayConfig& c) { c.removeAutoResourceUsageGraph(graph); }),
        QStringLiteral("PLUndoActionAddSummaryGraph"));
    if (notify())
        postGraphListChange();
}

void PLTimelineClientDisplayConfig::hideAutoResourceUsageGraph()
{
    int64_t index = -1;
    const Graph graph = firstAutoGraph(&index);
    if (!graph)
        return;
    registerUndoStep(as<PLTimelineClientDisplayConfig>([graph, index](PLTimelineClientDisplayConfig& c) {
        c.addAutoResourceUsageGraph(graph, index);
    }),
        QStringLiteral("PLUndoActionRemoveSummaryGraph"));
    m_summaryGraphs.removeAt(index);
    m_autoResourceUsageGraphVisible = false;
    // The area is hidden only when no other graph remains; otherwise it keeps its present
    // visibility.
    if (m_summaryGraphs.isEmpty())
        m_summaryGraphAreaVisible = false;
    if (notify())
        postGraphListChange();
}

// The undo and redo form of hiding: it looks for this very graph instead of the first automatic
// one, and does nothing if it has left the list.
void PLTimelineClientDisplayConfig::removeAutoResourceUsageGraph(const std::shared_ptr<PLSummaryGraph>& graph)
{
    const int64_t index = m_summaryGraphs.indexOf(graph);
    if (index < 0)
        return;
    registerUndoStepAlways(as<PLTimelineClientDisplayConfig>([graph, index](PLTimelineClientDisplayConfig& c) {
        c.addAutoResourceUsageGraph(graph, index);
    }),
        QString());
    m_summaryGraphs.removeAt(index);
    m_autoResourceUsageGraphVisible = false;
    if (m_summaryGraphs.isEmpty())
        m_summaryGraphAreaVisible = false;
    postGraphListChange();
}

void PLTimelineClientDisplayConfig::addAutoResourceUsageGraph(
    const std::shared_ptr<PLSummaryGraph>& graph, int64_t index)
{
    if (!graph || m_summaryGraphs.contains(graph))
        return;
    registerUndoStepAlways(as<PLTimelineClientDisplayConfig>(
                               [graph](PLTimelineClientDisplayConfig& c) { c.removeAutoResourceUsageGraph(graph); }),
        QString());
    graph->setDisplayConfig(this);
    m_summaryGraphs.insert(std::clamp<int64_t>(index, 0, m_summaryGraphs.size()), graph);
    updateGraphs();
    // Both flags are set again because removing the graph cleared the first, and cleared the
    // second too if the list became empty.
    m_autoResourceUsageGraphVisible = true;
    m_summaryGraphAreaVisible = true;
    postGraphListChange();
}

std::shared_ptr<PLSummaryGraph> PLTimelineClientDisplayConfig::autoResourceUsageGraph() const
{
    // The flag decides first: while it is false the result is null even if the list holds an
    // automatic graph. setCurrentAutoResource and currentAutoResource look only at the list.
    return m_autoResourceUsageGraphVisible ? firstAutoGraph() : nullptr;
}

void PLTimelineClientDisplayConfig::setCurrentAutoResource(const std::shared_ptr<PLResource>& resource)
{
    if (const Graph graph = firstAutoGraph())
        graph->setAutoResource(resource);
}

std::shared_ptr<PLResource> PLTimelineClientDisplayConfig::currentAutoResource() const
{
    const Graph graph = firstAutoGraph();
    return graph ? graph->autoResource() : nullptr;
}
