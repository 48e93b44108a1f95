#include "BenchClock.h"
#include "document/PLDocument.h"
#include "inspectors/PLTaskSearch.h"
#include "inspectors/ui/PLTaskInspectorController.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestInspectorWindow.h"

#include <benchmark/benchmark.h>

namespace {

/// A generated project with every visible row selected on a task page.
struct SelectedPlan
{
    explicit SelectedPlan(int64_t count)
    {
        fillGeneratedPlan(project, count);
        project.applyTaskFilter();
        window.selection.addRange(0, uint64_t(project.visibleTasks().size()));
        page.setDocument(&document, &window);
        page.setSelectedEntries(window.selection);
        document.undoManager()->removeAllActions();
    }
    PLDocument document;
    PLProject& project = *document.project();
    TestInspectorWindow window { &project };
    PLTaskInspectorController page;
};

// The task page's refresh for a selection of every task (the goal is 100 ms); beside it, in the same
// iteration, a plain walk that reads the name and duration text of every selected task, the least any
// refresh does.
void BM_TaskPageRefreshOfAllTasks(benchmark::State& state)
{
    SelectedPlan plan(state.range(0));
    double refresh = 0;
    double walk = 0;
    int64_t characters = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        plan.page.updateData();
        const auto refreshed = PLBenchClock::now();
        for (const auto& task : plan.project.visibleTasks())
            characters += task->name().size() + task->durationString().size();
        const auto walked = PLBenchClock::now();
        refresh += PLBenchClock::millisecondsBetween(start, refreshed);
        walk += PLBenchClock::millisecondsBetween(refreshed, walked);
    }
    benchmark::DoNotOptimize(characters);
    const double iterations = double(state.iterations());
    state.counters["tasks"] = double(plan.window.selection.count());
    state.counters["refresh_ms"] = refresh / iterations;
    state.counters["walk_ms"] = walk / iterations;
    state.counters["refresh_per_walk"] = walk > 0 ? refresh / walk : 0;
}
BENCHMARK(BM_TaskPageRefreshOfAllTasks)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// One duration applied to every selected task through the page's edit path: one undo group, one
// calculation (the goal is 2 s); beside it one full recalculation of the same project.
void BM_TaskPageDurationForAllTasks(benchmark::State& state)
{
    SelectedPlan plan(state.range(0));
    double edit = 0;
    double recalculation = 0;
    qlonglong minutes = 480;
    int groups = 0;
    for (auto _ : state) {
        minutes = minutes == 480 ? 960 : 480;
        const auto start = PLBenchClock::now();
        plan.page.setValue(minutes, QStringLiteral("PLTaskDuration"));
        const auto edited = PLBenchClock::now();
        plan.project.setNeedsRecalc(true);
        plan.project.recalcProject();
        const auto recalculated = PLBenchClock::now();
        edit += PLBenchClock::millisecondsBetween(start, edited);
        recalculation += PLBenchClock::millisecondsBetween(edited, recalculated);
        state.PauseTiming();
        groups = plan.document.undoManager()->undoGroupCount();
        plan.document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["tasks"] = double(plan.window.selection.count());
    state.counters["undo_groups"] = groups;
    state.counters["edit_ms"] = edit / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["edit_per_recalc"] = recalculation > 0 ? edit / recalculation : 0;
}
BENCHMARK(BM_TaskPageDurationForAllTasks)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke in the link popover's task field over 50,000 tasks (the goal is 30 ms): a part of a name,
// and a number that finds one ID; beside them a case-insensitive scan of the names without the prepared
// lower-case texts.
void BM_LinkPopoverTaskSearch(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    PLTaskSearch search;
    search.reset(&project, project.tasks().at(1).get());
    double byName = 0;
    double byId = 0;
    double scan = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        found += search.filter(QStringLiteral("t4999")).size();
        const auto named = PLBenchClock::now();
        found += search.filter(QStringLiteral("31234")).size();
        const auto numbered = PLBenchClock::now();
        for (const auto& task : project.tasks())
            found += task->name().contains(QStringLiteral("t4999"), Qt::CaseInsensitive) ? 1 : 0;
        const auto scanned = PLBenchClock::now();
        byName += PLBenchClock::millisecondsBetween(start, named);
        byId += PLBenchClock::millisecondsBetween(named, numbered);
        scan += PLBenchClock::millisecondsBetween(numbered, scanned);
    }
    benchmark::DoNotOptimize(found);
    const double iterations = double(state.iterations());
    state.counters["candidates"] = double(search.candidates().size());
    state.counters["name_ms"] = byName / iterations;
    state.counters["id_ms"] = byId / iterations;
    state.counters["plain_scan_ms"] = scan / iterations;
    state.counters["name_per_scan"] = scan > 0 ? byName / scan : 0;
}
BENCHMARK(BM_LinkPopoverTaskSearch)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
