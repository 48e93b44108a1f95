#include "BenchClock.h"
#include "document/PLDocument.h"
#include "inspectors/PLResourceListItem.h"
#include "inspectors/ui/PLResourceListController.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestInspectorWindow.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

/// A generated plan of 50,000 tasks and 1,000 work resources; 1,000 tasks are selected in the current view,
/// each with three assignments (its own resource, R100 and R101); the library page shows them.
struct LibraryPlan
{
    LibraryPlan()
    {
        fillGeneratedPlan(project, 50000);
        project.setInFileLoad(true);
        for (int64_t i = int64_t(project.resources().size()); i < 1000; ++i) {
            auto resource = PLResource::resourceWithProject(&project);
            resource->setName(QStringLiteral("R%1").arg(i));
            resource->setIsNull(false);
            project.insertResourceAtIndex(resource, i);
        }
        project.setInFileLoad(false);
        project.sortVisibleTasks();
        project.setNeedsRecalc(true);
        project.recalcProject();
        const auto& rows = project.visibleTasks();
        for (qsizetype row = 0; row < rows.size() && selected.size() < 1000; ++row) {
            if (rows.at(row)->summary() || rows.at(row)->isNull())
                continue;
            selected.append(rows.at(row));
            window.selection.add(uint64_t(row));
        }
        project.assignResourcesToTasks({ QStringLiteral("R100"), QStringLiteral("R101") }, selected);
        document.undoManager()->removeAllActions();
        page.setDocument(&document, &window);
        page.resize(300, 800);
        page.viewWillShow();
    }
    ~LibraryPlan() { page.viewWillHide(); }

    PLDocument document;
    PLProject& project = *document.project();
    TestInspectorWindow window { &project };
    QList<std::shared_ptr<PLTask>> selected;
    PLResourceListController page;
};

// The page's rebuild for a new selection: the selected tasks collected and the rows built (the goal is 30 ms).
void BM_ResourceLibraryRebuild(benchmark::State& state)
{
    LibraryPlan plan;
    for (auto _ : state) {
        plan.page.initSelectedTasks();
        plan.page.initResources();
    }
    state.counters["rows"] = double(plan.page.data().size());
    state.counters["tasks"] = double(plan.page.selectedTasks().size());
}
BENCHMARK(BM_ResourceLibraryRebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// Assigning three resources to the 1,000 selected tasks from the library (one undo group, one recalculation)
// and the units edit of an assigned row over those tasks, each beside one full recalculation (goal 1.5 times).
void BM_ResourceLibraryAssignAndUnits(benchmark::State& state)
{
    LibraryPlan plan;
    double assign = 0;
    double units = 0;
    double recalculation = 0;
    for (auto _ : state) {
        auto start = PLBenchClock::now();
        plan.project.assignResourcesToTasks(
            { QStringLiteral("R200"), QStringLiteral("R201"), QStringLiteral("R202") }, plan.selected);
        assign += PLBenchClock::millisecondsSince(start);

        state.PauseTiming();
        plan.page.initResources();
        std::shared_ptr<PLResourceListItem> row;
        for (const auto& item : plan.page.data()) {
            if (item->itemType() == PLResourceListItem::AssignedResource && item->assignments().size() >= 1000) {
                row = item;
                break;
            }
        }
        state.ResumeTiming();
        start = PLBenchClock::now();
        if (row)
            row->setAssignmentValue(QStringLiteral("50%"));
        units += PLBenchClock::millisecondsSince(start);

        start = PLBenchClock::now();
        plan.project.setNeedsRecalc(true);
        plan.project.recalcProject();
        recalculation += PLBenchClock::millisecondsSince(start);
    }
    const double iterations = double(state.iterations());
    state.counters["assign_ms"] = assign / iterations;
    state.counters["units_ms"] = units / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["assign_ratio"] = recalculation > 0 ? assign / recalculation : 0;
    state.counters["units_ratio"] = recalculation > 0 ? units / recalculation : 0;
}
// One iteration: undoing the assignment of 1,000 tasks recalculates once per task, far longer than the step.
BENCHMARK(BM_ResourceLibraryAssignAndUnits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
