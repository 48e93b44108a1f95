/*
 * Measures the graph area below a Gantt view in two ways: painting a finished layout, and laying
 * the graphs out again after a recalculation. GraphArea prepares a generated plan with three
 * summary graphs and a two-year timeline, and each benchmark builds its own. Data goes from the
 * project through updateSummaryGraphs, which has to run before layOut, and from the layout to the
 * renderer. The constructor stops early when the current view is no timeline view, so callers have
 * to test config before anything else.
 */
#include "BenchClock.h"
#include "document/PLDocument.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLGraphRenderer.h"
#include "views/gantt/PLGraphViewLayout.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int areaWidth = 1280;
constexpr int areaHeight = 300;

// The graph area of the 50,000-task plan at day scale over two years, scrolled to the middle: a task summary
// graph with a bar, a line and a numeric series, a resource summary graph and a resource-usage graph.
struct GraphArea
{
    GraphArea()
    {
        fillGeneratedPlan(project, 50000);
        config = dynamic_cast<PLTimelineClientDisplayConfig*>(project.currentConfig());
        // Leaves config null and the timeline, dirty rectangle and image at their defaults; layOut
        // dereferences config and must not be called then.
        if (!config)
            return;
        config->formatTimelineForUnitType(PLTimelineUnitType::Day);
        const PLDateTime start = startOfDay(project.startDate());
        config->setTimelineRangeFromDate(start, start + 730 * PLMinutesPerDay);
        auto summary = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
        summary->setLineHeight(100);
        summary->addNewValue()->setDisplayType(PLSummaryDisplayType::Line);
        auto numeric = summary->addNewValue();
        numeric->setDisplayType(PLSummaryDisplayType::Numeric);
        numeric->setColumnDescription(PLGridAssignmentColumns::detailUsageColumns().value(PLUsageDetailCost));
        auto resources = config->addSummaryGraphOfType(PLSummaryGraph::ResourceSummary, 1);
        // Taking the first resource here, and again for the usage graph, requires that the
        // generated plan has at least one.
        resources->setResource(project.resources().first());
        resources->setLineHeight(100);
        auto usage = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 2);
        usage->setResource(project.resources().first());
        usage->setLineHeight(100);
        config->setSummaryGraphAreaVisible(true);
        // Drops the undo actions gathered so far, so the setup of the graphs is not kept in the
        // undo history during the measurements.
        document.undoManager()->removeAllActions();
        PLTimelineSetup setup = timelineSetupFromConfig(*config, &project, 1);
        // The same 730 days as set on the configuration above, so the geometry and the configured
        // range agree.
        setup.rangeBegin = start;
        setup.rangeEnd = start + 730 * PLMinutesPerDay;
        timeline.setSetup(setup);
        dirty = QRectF(std::floor(timeline.frameWidth(areaWidth) / 2), 0, areaWidth, areaHeight);
        image = QImage(areaWidth, areaHeight, QImage::Format_ARGB32_Premultiplied);
    }

    void layOut()
    {
        // Rows come first, then the slots within them. Both passes are given the whole two-year
        // timeline rather than the visible rectangle, so the layout cost does not depend on the
        // scroll position.
        layout.layoutRows(config->summaryGraphs(), 0, timeline.frameWidth(areaWidth));
        layout.layoutSlots(
            config->summaryGraphs(), timeline, PLGraphLayoutSetup::make(timeline, *config, &project, true));
    }

    PLDocument document;
    PLProject& project = *document.project();
    // Belongs to the project and is not owned here; null when the current view is of another kind.
    PLTimelineClientDisplayConfig* config = nullptr;
    PLTimelineGeometry timeline;
    PLGraphViewLayout layout;
    QRectF dirty;
    QImage image;
};

void BM_GraphAreaFrame(benchmark::State& state)
{
    GraphArea area;
    if (!area.config) {
        state.SkipWithError("no timeline view");
        return;
    }
    // Values and layout are prepared once, outside the loop, so that each pass measures painting
    // alone.
    area.project.updateSummaryGraphs();
    area.layOut();
    PLGraphRenderer renderer(area.layout, area.timeline);
    renderer.setSource(area.config, &area.project, true);
    for (auto _ : state) {
        QPainter painter(&area.image);
        painter.translate(-area.dirty.x(), 0);
        renderer.paint(painter, area.dirty, area.timeline.frameWidth(areaWidth), {}, PLDrawContext::screen());
    }
    state.counters["slots_visited"] = double(renderer.lastPaintedSlots());
    state.counters["usage_columns"] = double(renderer.lastPaintedUsageColumns());
}
BENCHMARK(BM_GraphAreaFrame)->Unit(benchmark::kMillisecond);

// The layout pass after a recalculation; the counters give the recalculation and the graphs' computation,
// and the graphs' share of the recalculation.
void BM_GraphAreaLayoutAfterRecalculation(benchmark::State& state)
{
    GraphArea area;
    if (!area.config) {
        state.SkipWithError("no timeline view");
        return;
    }
    double recalcSeconds = 0;
    double graphSeconds = 0;
    double layoutSeconds = 0;
    for (auto _ : state) {
        // The area is hidden during the recalculation and shown again before updateSummaryGraphs,
        // so that the two costs can be timed apart. The recalculation is requested anew in each
        // pass, since the pass before has already done it.
        area.config->setSummaryGraphAreaVisible(false);
        area.project.setNeedsRecalc(true);
        const PLBenchClock::TimePoint recalcStart = PLBenchClock::now();
        area.project.recalcProject();
        recalcSeconds += PLBenchClock::secondsSince(recalcStart);
        area.config->setSummaryGraphAreaVisible(true);
        const PLBenchClock::TimePoint graphStart = PLBenchClock::now();
        area.project.updateSummaryGraphs();
        graphSeconds += PLBenchClock::secondsSince(graphStart);
        const PLBenchClock::TimePoint layoutStart = PLBenchClock::now();
        area.layOut();
        const double layout = PLBenchClock::secondsSince(layoutStart);
        layoutSeconds += layout;
        // Only the layout time counts as the benchmark's result; recalculation and graph
        // computation appear in the counters alone.
        state.SetIterationTime(layout);
    }
    const double iterations = double(state.iterations());
    // The sums are in seconds over all passes: 0.6 s over 3 passes is reported as 200 ms.
    state.counters["recalc_ms"] = 1000 * recalcSeconds / iterations;
    state.counters["graphs_ms"] = 1000 * graphSeconds / iterations;
    // A fraction from 0 to 1 of both parts together: 30 ms of graphs beside 90 ms of recalculation
    // give 0.25.
    state.counters["graphs_share"] = graphSeconds / (recalcSeconds + graphSeconds);
    state.counters["layout_ms"] = 1000 * layoutSeconds / iterations;
}
// The number of passes is fixed because the library would otherwise repeat until the short manual
// times add up, running the untimed recalculation each time.
BENCHMARK(BM_GraphAreaLayoutAfterRecalculation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
