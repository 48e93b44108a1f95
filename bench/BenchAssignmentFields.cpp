#include "BenchClock.h"
#include "document/PLDocument.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

/// What the usage views ask an assignment row: its own columns and the task's and the resource's.
QStringList usageRowColumns()
{
    QStringList columns = PLGridAssignmentColumns::gridClass().standardColumns().keys();
    columns += PLGridTaskColumns::gridClass().standardColumns().keys();
    columns += PLGridResourceColumns::gridClass().standardColumns().keys();
    return columns;
}

// Every column of every assignment of the 50,000-task plan read through its identifier, as a full redraw of
// the usage views does; per value to compare with BM_TaskValueForEveryColumn of the same run.
void BM_AssignmentValueForEveryColumn(benchmark::State& state)
{
    PLProject project;
    fillGeneratedPlan(project, state.range(0));
    const QStringList columns = usageRowColumns();
    for (auto _ : state) {
        for (const auto& assignment : project.assignments()) {
            for (const QString& column : columns)
                benchmark::DoNotOptimize(assignment->valueForColumn(column));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(project.assignments().size()) * columns.size());
}
BENCHMARK(BM_AssignmentValueForEveryColumn)->Arg(50000)->Unit(benchmark::kMillisecond);

// The resource of one assignment of the 50,000-task plan changed by name, with its undo record, beside one
// full recalculation of the same project in the same iteration; the ratio should stay at or below 1.2.
void BM_AssignmentResourceNameChangeBesideOneRecalculation(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    const std::shared_ptr<PLAssignment> assignment = project.assignments().at(project.assignments().size() / 2);
    const QString names[2] = { QStringLiteral("R18"), QStringLiteral("R19") };
    const QString column = QStringLiteral("PLAssignmentResourceName");
    document.undoManager()->removeAllActions();

    double edit = 0;
    double recalculation = 0;
    int64_t applied = 0;
    int64_t turn = 0;
    for (auto _ : state) {
        const QString& name = names[turn++ % 2];
        const PLBenchClock::TimePoint begin = PLBenchClock::now();
        assignment->setValue(name, column, true, true, [&applied](bool done) { applied += done; });
        const PLBenchClock::TimePoint edited = PLBenchClock::now();
        project.setNeedsRecalc(true);
        project.recalcProject();
        const PLBenchClock::TimePoint recalculated = PLBenchClock::now();
        edit += PLBenchClock::millisecondsBetween(begin, edited);
        recalculation += PLBenchClock::millisecondsBetween(edited, recalculated);

        state.PauseTiming();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["applied"] = double(applied);
    state.counters["edit_ms"] = edit / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["edit_per_recalc"] = recalculation > 0 ? edit / recalculation : 0;
}
BENCHMARK(BM_AssignmentResourceNameChangeBesideOneRecalculation)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
