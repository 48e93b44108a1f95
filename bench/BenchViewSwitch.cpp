#include "BenchClock.h"
// Switching the document window between the Gantt view and the task-sheet view of a generated 10,000-task
// project, each switch measured until the new view is drawn.

#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// One switch (Gantt → task sheet or back) built, laid out and painted: the counters give the two directions.
void BM_SwitchBetweenGanttAndTaskSheetToDrawnView(benchmark::State& state)
{
    PLViewRegistry::registerStandardViews();
    PLDocumentController controller;
    auto document = std::make_unique<PLDocument>();
    fillGeneratedPlan(*document->project(), state.range(0), state.range(1) != 0);
    addGeneratedCrossLinks(*document->project());
    document->project()->applyTaskFilter();
    auto window = std::make_unique<PLDocumentWindow>(document.get(), &controller);
    window->resize(1440, 900);
    window->show();
    QApplication::processEvents();
    PLDocumentWindowController* windowController = window->controller();
    windowController->showView(0);
    QApplication::processEvents();

    double toSheet = 0;
    double toGantt = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        windowController->showView(3);
        QApplication::processEvents();
        window->repaint();
        const PLBenchClock::TimePoint sheet = PLBenchClock::now();
        windowController->showView(0);
        QApplication::processEvents();
        window->repaint();
        const PLBenchClock::TimePoint gantt = PLBenchClock::now();
        toSheet += PLBenchClock::millisecondsBetween(start, sheet);
        toGantt += PLBenchClock::millisecondsBetween(sheet, gantt);
        ++rounds;
    }
    state.counters["to_task_sheet_ms"] = toSheet / double(rounds);
    state.counters["to_gantt_ms"] = toGantt / double(rounds);
    // A measure of the machine's speed in the same run, for ratios: a recalculation of the same plan.
    double recalc = 0;
    for (int64_t i = 0; i < rounds; ++i) {
        recalc += PLBenchClock::millisecondsOf([&document] {
            document->project()->setNeedsRecalc(true);
            document->project()->recalcProject();
        });
    }
    state.counters["recalc_ms"] = recalc / double(std::max<int64_t>(rounds, 1));
    window.reset();
    document->updateChangeCount(PLDocumentChangeType::Cleared);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// Second argument: 0 the nested outline, 1 a flat one.
BENCHMARK(BM_SwitchBetweenGanttAndTaskSheetToDrawnView)
    ->Args({ 10000, 0 })
    ->Args({ 10000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
