#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestTableSheet.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"

#include <QMimeData>

#include <benchmark/benchmark.h>

namespace {

/// The generated plan (20 resources, one assignment per task) in both usage sheets, with assignments shown
/// and a partner that records every call.
struct UsageBenchPlan
{
    explicit UsageBenchPlan(int64_t count)
    {
        fillGeneratedPlan(*document.project(), count);
        document.project()->applyTaskFilter();
        document.project()->applyResourceFilter();
        document.undoManager()->disableUndoRegistration();
        tasksConfig = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(
            document.project()->displayConfigForViewWithName(QStringLiteral("PLTaskUsage")));
        resourcesConfig = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(
            document.project()->displayConfigForViewWithName(QStringLiteral("PLResourceUsage")));
        tasksConfig->setScaleFactor(1.0);
        resourcesConfig->setScaleFactor(1.0);
        document.undoManager()->enableUndoRegistration();
        tasks = std::make_unique<PLTasksAssignmentsView>(&document);
        tasks->resize(1280, 800);
        tasks->setDisplayConfig(tasksConfig.get());
        resources = std::make_unique<PLResourceAssignmentsView>(&document);
        resources->resize(1280, 800);
        resources->setDisplayConfig(resourcesConfig.get());
    }
    PLDocumentController controller;
    PLDocument document;
    std::shared_ptr<PLUsageViewDisplayConfig> tasksConfig;
    std::shared_ptr<PLUsageViewDisplayConfig> resourcesConfig;
    std::unique_ptr<PLTasksAssignmentsView> tasks;
    std::unique_ptr<PLResourceAssignmentsView> resources;
};

// The task usage sheet's reload: every task and its assignment, the maps of the row conversions, and the
// partner told of every row.
void BM_TaskUsageReload(benchmark::State& state)
{
    UsageBenchPlan plan(state.range(0));
    TestTablePartner partner;
    plan.tasks->setPartnerView(&partner);
    // The first reload measures every row's text once (the grid keeps the heights per entry); a reload after a
    // change finds them measured. "reread": every reload reads the texts again, as after a change that names
    // no entry (the kept heights still spare the measuring of unchanged texts).
    if (state.range(1) == 0)
        plan.tasks->reloadData();
    for (auto _ : state) {
        state.PauseTiming();
        partner.calls.clear();
        if (state.range(2) != 0)
            plan.tasks->entryTextsMayHaveChanged();
        state.ResumeTiming();
        plan.tasks->reloadData();
    }
    state.counters["rows"] = double(plan.tasks->rowCount());
    plan.tasks->setPartnerView(nullptr);
}
BENCHMARK(BM_TaskUsageReload)
    ->Args({ 50000, 0, 0 })
    ->Args({ 50000, 1, 0 })
    ->Args({ 50000, 0, 1 })
    ->ArgNames({ "tasks", "cold", "reread" })
    ->Unit(benchmark::kMillisecond);

void BM_ResourceUsageReload(benchmark::State& state)
{
    UsageBenchPlan plan(state.range(0));
    TestTablePartner partner;
    plan.resources->setPartnerView(&partner);
    if (state.range(1) == 0)
        plan.resources->reloadData();
    for (auto _ : state) {
        state.PauseTiming();
        partner.calls.clear();
        if (state.range(2) != 0)
            plan.resources->entryTextsMayHaveChanged();
        state.ResumeTiming();
        plan.resources->reloadData();
    }
    state.counters["rows"] = double(plan.resources->rowCount());
    plan.resources->setPartnerView(nullptr);
}
BENCHMARK(BM_ResourceUsageReload)
    ->Args({ 50000, 0, 0 })
    ->Args({ 50000, 1, 0 })
    ->Args({ 50000, 0, 1 })
    ->ArgNames({ "tasks", "cold", "reread" })
    ->Unit(benchmark::kMillisecond);

// The project rows of 10,000 selected rows, tasks and assignments alternating.
void BM_TaskUsageSelectedProjectRows(benchmark::State& state)
{
    UsageBenchPlan plan(50000);
    plan.tasks->reloadData();
    PLIndexSet rows;
    rows.addRange(2000, uint64_t(state.range(0)));
    plan.tasks->selectRowIndexes(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.tasks->selectedTasksRowIndexes());
}
BENCHMARK(BM_TaskUsageSelectedProjectRows)->Arg(10000)->Unit(benchmark::kMillisecond);

// A drop of copied tasks before a task far down, with the selected tasks selected again; undone untimed.
void BM_TaskUsageDropTasks(benchmark::State& state)
{
    UsageBenchPlan plan(50000);
    plan.tasks->reloadData();
    const auto& visible = plan.document.project()->visibleTasks();
    QList<std::shared_ptr<PLEntry>> dragged;
    QStringList references;
    for (qsizetype i = 0; i < state.range(0); ++i) {
        dragged.append(visible.at(1000 + i * 2));
        references.append(visible.at(1000 + i * 2)->pasteboardIdentifier());
    }
    QMimeData data;
    data.setData(PLTaskPBoardType, references.join(QLatin1Char('\n')).toUtf8());
    for (auto _ : state) {
        state.PauseTiming();
        plan.controller.currentDraggedItems() = dragged;
        PLIndexSet rows;
        rows.addRange(2000, uint64_t(state.range(0)) * 2);
        plan.tasks->selectRowIndexes(rows);
        plan.document.undoManager()->beginUndoGrouping();
        state.ResumeTiming();
        plan.tasks->performDropWithType(PLTaskPBoardType, &data, Qt::CopyAction, 80000);
        state.PauseTiming();
        plan.document.undoManager()->endUndoGrouping();
        plan.document.undoManager()->undo();
        plan.tasks->reloadData();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TaskUsageDropTasks)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
