/*
 * Each benchmark fills a document of its own with a generated plan, adds up the milliseconds of
 * the action under test, and reports the mean per iteration as a counter. Preparation and clean-up
 * happen with the benchmark's timer paused. The undo history is emptied in every round so that it
 * does not grow from one iteration to the next. The filter and sort benchmarks also put the
 * project's state back between rounds, while the WBS one keeps its result.
 */
#include "BenchRecalculation.h"
#include "controls/ui/PLDatePicker.h"
#include "dialogs/ui/PLFilterParamSheetController.h"
#include "dialogs/ui/PLFilterParamTableCellViewController.h"
#include "dialogs/ui/PLSortGridSheetController.h"
#include "document/PLDocument.h"
#include "filters/PLFilterDescription.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

// The sheets' OK on the 50,000-task plan: the parameter sheet of the date-range filter (store the values,
// apply the filter with its summaries, rebuild the rows), the sort sheet by start then name without
// renumbering (the view's order list and the rows), and with renumbering (the project's order, beside one
// full recalculation), and renumbering the WBS codes of all tasks.

namespace {

void BM_FilterParamSheetOk(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    const auto range = std::as_const(project).taskFilters().value(QStringLiteral("PLTaskFilterDateRange"));
    const QDateTime from = QDateTime::fromSecsSinceEpoch(project.startDate(), Qt::UTC).addDays(10);
    const QDateTime to = from.addDays(30);
    QWidget host;
    double ok = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* sheet = PLFilterParamSheetController::runModalSheetWithProject(&project, range, &host);
        // The dates go into the fields while the clock is paused, which leaves only the click on
        // OK to be measured.
        sheet->params()[0]->dateField()->setObjectValue(from);
        sheet->params()[1]->dateField()->setObjectValue(to);
        state.ResumeTiming();
        // A click emits its signal before returning, so the work of directly connected handlers
        // falls inside the measured span.
        ok += PLBenchClock::millisecondsOf([sheet] { sheet->okButton()->click(); });
        state.PauseTiming();
        benchmark::DoNotOptimize(project.numberOfVisibleTasks());
        project.currentConfig()->setCurrentFilterName(QString());
        // Objects released with deleteLater wait for an event loop, and none runs between
        // iterations. Delivering the deferred deletions here destroys them untimed, before the
        // next sheet is created.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    state.counters["ok_ms"] = ok / double(state.iterations());
}
BENCHMARK(BM_FilterParamSheetOk)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortSheetOk(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    // Start is the first key, and the name decides only between tasks with equal starts.
    const QStringList order { QStringLiteral("PLTaskStart|asc"), QStringLiteral("PLTaskName|asc") };
    double sort = 0, renumber = 0, recalculation = 0;
    for (auto _ : state) {
        sort += PLBenchClock::millisecondsOf([&] { PLSortGridSheetController::setOrderWithUndo(&project, order); });
        state.PauseTiming();
        // Takes back the view's sort so that sortTasks below begins from the original order and
        // does not profit from the step before it.
        document.undoManager()->undo();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
        renumber += PLBenchClock::millisecondsOf([&] { project.sortTasks(order); });
        // Measured while the renumbered order is still in place, since the undo comes afterwards.
        recalculation += timedFullRecalculation(project);
        state.PauseTiming();
        document.undoManager()->undo();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["sort_ms"] = sort / iterations;
    state.counters["renumber_ms"] = renumber / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    // The totals can be divided directly because both cover the same iterations: 900 ms against
    // 1800 ms gives 0.5. A recalculation total of zero reports 0 and avoids the division.
    state.counters["renumber_per_recalc"] = recalculation > 0 ? renumber / recalculation : 0;
}
BENCHMARK(BM_SortSheetOk)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WbsRegenerateAll(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    double renumber = 0;
    for (auto _ : state) {
        renumber += PLBenchClock::millisecondsOf([&] { project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(), true); });
        state.PauseTiming();
        // Only the history is dropped and nothing is undone, so iterations after the first rebuild
        // codes that an earlier one has already rebuilt.
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    state.counters["renumber_ms"] = renumber / double(state.iterations());
}
BENCHMARK(BM_WbsRegenerateAll)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
