#include "BenchClock.h"
#include "document/PLDocument.h"
#include "model/project/PLEditBatch.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

/// The tasks a fill-down reaches: every task below the summaries.
QList<std::shared_ptr<PLTask>> leafTasks(const PLProject& project)
{
    QList<std::shared_ptr<PLTask>> leaves;
    for (const auto& task : project.tasks()) {
        if (!task->summary() && task->taskId() != 0)
            leaves.append(task);
    }
    return leaves;
}

// One duration typed into every task below the summaries (10,000 of them) inside one edit batch, with undo
// and notifications, as a fill-down does; beside it, in the same iteration, one full recalculation of the
// same project. The counters give both times and their ratio: the batch should cost one calculation plus
// the writes, not one calculation per write. The second argument 0 writes without undo records: beside the
// first it shows what the records cost and what the writes themselves cost.
void BM_FillDownInOneBatchBesideOneRecalculation(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    // 101 tasks per summary: 100 summaries over 10,000 leaves.
    fillGeneratedPlan(project, state.range(0));
    const QList<std::shared_ptr<PLTask>> leaves = leafTasks(project);
    const QString column = QStringLiteral("PLTaskDuration");
    document.undoManager()->removeAllActions();

    double fill = 0;
    double recalculation = 0;
    qlonglong minutes = 480;
    for (auto _ : state) {
        minutes = minutes == 480 ? 960 : 480;
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        {
            PLEditBatch batch(project);
            for (const auto& task : leaves)
                task->setValue(minutes, column, true, state.range(1) != 0, {});
        }
        const PLBenchClock::TimePoint filled = PLBenchClock::now();
        project.setNeedsRecalc(true);
        project.recalcProject();
        const PLBenchClock::TimePoint recalculated = PLBenchClock::now();
        fill += PLBenchClock::millisecondsBetween(start, filled);
        recalculation += PLBenchClock::millisecondsBetween(filled, recalculated);

        state.PauseTiming();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["tasks"] = double(leaves.size());
    state.counters["batch_ms"] = fill / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["batch_per_recalc"] = recalculation > 0 ? fill / recalculation : 0;
}
BENCHMARK(BM_FillDownInOneBatchBesideOneRecalculation)
    ->Args({ 10100, 1 })
    ->Args({ 10100, 0 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The same writes without a batch, on the first 20 tasks only: each write recalculates the whole project.
void BM_TwentyWritesWithoutABatch(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    const QList<std::shared_ptr<PLTask>> leaves = leafTasks(project).mid(0, 20);
    const QString column = QStringLiteral("PLTaskDuration");
    qlonglong minutes = 480;
    for (auto _ : state) {
        minutes = minutes == 480 ? 960 : 480;
        document.undoManager()->beginUndoGrouping();
        for (const auto& task : leaves)
            task->setValue(minutes, column, true, true, {});
        document.undoManager()->endUndoGrouping();
        state.PauseTiming();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwentyWritesWithoutABatch)->Arg(10100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
