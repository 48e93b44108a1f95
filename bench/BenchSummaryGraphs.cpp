#include "BenchClock.h"
#include "document/PLDocument.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <benchmark/benchmark.h>

namespace {

// The graphs of the Gantt chart of the 50,000-task plan recomputed after a recalculation: a day graph of the
// project summary over one year (range(0): 0 a sum, which reads the summary's own record; 1 an average,
// which samples every task of the outline) and a resource-usage graph. The time measured is that of the
// graphs; the counters give the recalculation's own time (graph area hidden, so the graphs take no part in
// it) measured in the same iterations, and the ratio of the two.
void BM_SummaryGraphsAfterARecalculation(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 50000);
    auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project.currentConfig());
    if (!config) {
        state.SkipWithError("no timeline view");
        return;
    }
    const PLDateTime start = startOfDay(project.startDate());
    config->setTimelineRangeFromDate(start, start + 364 * PLMinutesPerDay);
    config->setUseCustomTimelineRange(true);
    auto summary = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    summary->setLimitDateRange(true);
    if (state.range(0) == 1)
        summary->values().first()->setSummaryType(PLSummaryType::Average);
    auto usage = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 1);
    usage->setResource(project.resources().first());
    usage->setLimitDateRange(true);
    document.undoManager()->removeAllActions();

    double recalcSeconds = 0;
    double graphSeconds = 0;
    for (auto _ : state) {
        config->setSummaryGraphAreaVisible(false);
        project.setNeedsRecalc(true);
        const PLBenchClock::TimePoint recalcStart = PLBenchClock::now();
        project.recalcProject();
        const double recalc = PLBenchClock::secondsSince(recalcStart);
        config->setSummaryGraphAreaVisible(true);
        const PLBenchClock::TimePoint graphStart = PLBenchClock::now();
        project.updateSummaryGraphs();
        const double graphs = PLBenchClock::secondsSince(graphStart);
        benchmark::DoNotOptimize(summary->maxSummaryValue);
        state.SetIterationTime(graphs);
        recalcSeconds += recalc;
        graphSeconds += graphs;
    }
    const double iterations = double(state.iterations());
    state.counters["recalc_ms"] = 1000 * recalcSeconds / iterations;
    state.counters["graphs_ms"] = 1000 * graphSeconds / iterations;
    state.counters["graphs_per_recalc"] = graphSeconds / recalcSeconds;
    state.counters["slots"] = double(summary->detailValuesCount());
}
BENCHMARK(BM_SummaryGraphsAfterARecalculation)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
