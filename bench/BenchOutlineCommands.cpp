#include "BenchRecalculation.h"
#include "document/PLDocument.h"
#include "model/tasks/PLLink.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

/// Times each step of a command in the 50,000-task plan, beside one full recalculation in the same
/// iteration, and reports every step's time and its ratio to the recalculation.
void runBesideRecalculation(benchmark::State& state, const std::function<void(PLProject&)>& prepare,
    const QList<std::pair<const char*, std::function<void(PLDocument&)>>>& steps)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    project.applyTaskFilter();
    if (prepare)
        prepare(project);
    document.undoManager()->removeAllActions();
    QList<double> totals(steps.size(), 0.0);
    double recalculation = 0;
    for (auto _ : state) {
        for (qsizetype index = 0; index < steps.size(); ++index) {
            const PLBenchClock::TimePoint begin = PLBenchClock::now();
            steps[index].second(document);
            totals[index] += PLBenchClock::millisecondsSince(begin);
        }
        recalculation += timedFullRecalculation(project);
    }
    const double iterations = double(state.iterations());
    state.counters["recalc_ms"] = recalculation / iterations;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        state.counters[std::string(steps[index].first) + "_ms"] = totals[index] / iterations;
        state.counters[std::string(steps[index].first) + "_per_recalc"]
            = recalculation > 0 ? totals[index] / recalculation : 0;
    }
}

PLIndexSet everyFifthRow(uint64_t count)
{
    PLIndexSet rows;
    for (uint64_t row = 1; rows.count() < count; row += 5)
        rows.add(row);
    return rows;
}

// Removing 10,000 tasks by rows, its undo and its redo.
void BM_RemoveTenThousandRowsUndoRedo(benchmark::State& state)
{
    const PLIndexSet rows = everyFifthRow(10000);
    runBesideRecalculation(state, {},
        { { "remove", [&rows](PLDocument& document) { document.project()->removeTasksAtRows(rows); } },
            { "undo", [](PLDocument& document) { document.undoManager()->undo(); } },
            { "redo", [](PLDocument& document) { document.undoManager()->redo(); } },
            { "undo_again", [](PLDocument& document) {
                 document.undoManager()->undo();
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_RemoveTenThousandRowsUndoRedo)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Indenting and outdenting 1,000 rows (one block of the first group after its first task).
void BM_IndentOutdentThousandRows(benchmark::State& state)
{
    PLIndexSet rows;
    rows.addRange(2, 1000);
    runBesideRecalculation(state, {},
        { { "indent", [&rows](PLDocument& document) { document.project()->indentTasksAtRows(rows); } },
            { "outdent", [&rows](PLDocument& document) {
                 document.project()->outdentTasksAtRows(rows);
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_IndentOutdentThousandRows)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Collapsing and expanding every summary.
void BM_CollapseExpandAll(benchmark::State& state)
{
    runBesideRecalculation(state, {},
        { { "collapse_all", [](PLDocument& document) { document.project()->collapseAllTasks(); } },
            { "expand_all", [](PLDocument& document) {
                 document.project()->expandAllTasks();
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_CollapseExpandAll)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Linking 1,000 rows as a chain (the first tasks of twenty groups' ends, which have no successor), then
// its undo.
void BM_LinkThousandRows(benchmark::State& state)
{
    PLIndexSet rows;
    runBesideRecalculation(state,
        [&rows](PLProject& project) {
            // Rows of tasks without links between them: the last task of each group and the tasks after
            // row 40,000 every 10th.
            for (int64_t row = 40001; rows.count() < 1000; row += 9)
                rows.add(uint64_t(row));
            (void)project;
        },
        { { "link", [&rows](PLDocument& document) { document.project()->linkTasksAtRows(rows); } },
            { "undo", [](PLDocument& document) {
                 document.undoManager()->undo();
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_LinkThousandRows)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
