#include "BenchClock.h"
#include "document/PLDocument.h"
#include "inspectors/ui/PLResourceInspectorController.h"
#include "model/assignments/PLAssignment.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestInspectorWindow.h"

#include <benchmark/benchmark.h>

namespace {

/// A generated plan of `tasks` tasks with `resources` work resources, each assigned to tasks, all resources
/// selected on a resource page.
struct SelectedResources
{
    SelectedResources(int64_t taskCount, int64_t resourceCount)
    {
        fillGeneratedPlan(project, taskCount);
        const auto& tasks = project.tasks();
        project.setInFileLoad(true);
        for (int64_t i = int64_t(project.resources().size()); i < resourceCount; ++i) {
            auto resource = PLResource::resourceWithProject(&project);
            resource->setName(QStringLiteral("R%1").arg(i));
            project.insertResourceAtIndex(resource, i);
            // A second assignment on a task spread over the plan (the generated tasks carry one each).
            PLTask* task = tasks.at(qsizetype(1 + (i * 37) % (tasks.size() - 1))).get();
            if (!task->summary())
                project.addAssignment(PLAssignment::assignmentWithProject(&project, task, resource.get(), 1.0));
        }
        project.setInFileLoad(false);
        project.setNeedsRecalc(true);
        project.recalcProject();
        for (const auto& resource : project.resources())
            window.rows.append(resource.get());
        window.selection.addRange(0, uint64_t(window.rows.size()));
        page.setDocument(&document, &window);
        page.setSelectedEntries(window.selection);
        document.undoManager()->removeAllActions();
    }
    PLDocument document;
    PLProject& project = *document.project();
    TestInspectorWindow window { &project };
    PLResourceInspectorController page;
};

// The resource page's refresh for 1,000 selected resources of a 50,000-task plan (the goal is 30 ms).
void BM_ResourcePageRefreshOfAllResources(benchmark::State& state)
{
    SelectedResources plan(50000, state.range(0));
    double refresh = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        plan.page.updateData();
        refresh += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
    }
    state.counters["resources"] = double(plan.window.selection.count());
    state.counters["refresh_ms"] = refresh / double(state.iterations());
}
BENCHMARK(BM_ResourcePageRefreshOfAllResources)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);

// One standard rate applied to every selected resource through the page: one undo group, one recalculation
// (the goal is 1.5 times one full recalculation, measured beside it).
void BM_ResourcePageRateForAllResources(benchmark::State& state)
{
    SelectedResources plan(50000, state.range(0));
    double edit = 0;
    double recalculation = 0;
    double rate = 40;
    int groups = 0;
    for (auto _ : state) {
        rate = rate == 40 ? 50 : 40;
        const auto start = PLBenchClock::now();
        plan.page.setValue(rate, QStringLiteral("PLResourceStandardRate"));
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
    state.counters["resources"] = double(plan.window.selection.count());
    state.counters["undo_groups"] = groups;
    state.counters["edit_ms"] = edit / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["edit_per_recalc"] = recalculation > 0 ? edit / recalculation : 0;
}
BENCHMARK(BM_ResourcePageRateForAllResources)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
