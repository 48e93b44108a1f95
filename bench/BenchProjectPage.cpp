#include "BenchClock.h"
#include "dialogs/ui/PLUpdateTaskController.h"
#include "document/PLDocument.h"
#include "inspectors/ui/PLMessagesOutlineView.h"
#include "inspectors/ui/PLProjectInspectorController.h"
#include "model/project/PLProjectStateEntry.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestInspectorWindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

/// A generated project whose last calculation left one warning for every task, on a shown project page.
struct WarnedPlan
{
    explicit WarnedPlan(int64_t count)
    {
        fillGeneratedPlan(project, count);
        project.applyTaskFilter();
        project.warnings().clear();
        for (const auto& task : project.visibleTasks())
            project.warnings().append(std::make_shared<PLProjectStateEntry>(task, QStringLiteral("late")));
        host.resize(300, 900);
        page = new PLProjectInspectorController(&host);
        page->resize(host.size());
        page->setDocument(&document, &window);
        page->viewWillShow();
        host.show();
        QCoreApplication::processEvents();
        document.undoManager()->removeAllActions();
    }
    ~WarnedPlan() { page->viewWillHide(); }
    PLDocument document;
    PLProject& project = *document.project();
    TestInspectorWindow window { &project };
    QWidget host;
    PLProjectInspectorController* page = nullptr;
};

// The list's reload after a recalculation (goal 30 ms: reload, both groups opened, the height set) and the
// page's refresh (goal 10 ms, which reloads the list too), with one warning for each of 50,000 tasks.
void BM_ProjectPageReloadOfWarnings(benchmark::State& state)
{
    WarnedPlan plan(state.range(0));
    double reload = 0;
    double refresh = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        plan.page->reloadProjectStates();
        // The outline lays its rows out and paints in the next event-loop turn: that belongs to the reload.
        QCoreApplication::processEvents();
        const auto reloaded = PLBenchClock::now();
        plan.page->updateData();
        QCoreApplication::processEvents();
        const auto refreshed = PLBenchClock::now();
        reload += PLBenchClock::millisecondsBetween(start, reloaded);
        refresh += PLBenchClock::millisecondsBetween(reloaded, refreshed);
    }
    const double iterations = double(state.iterations());
    state.counters["warnings"] = double(plan.project.warnings().size());
    state.counters["reload_ms"] = reload / iterations;
    state.counters["update_data_ms"] = refresh / iterations;
    state.counters["list_height"] = double(plan.page->messagesView()->height());
}
BENCHMARK(BM_ProjectPageReloadOfWarnings)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The update-task sheet's OK with a percent for 10,000 selected tasks (one undo step, one calculation),
// beside one full recalculation of the same project (goal: at most 1.5 times).
void BM_UpdateTaskSheetPercentForManyTasks(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    project.applyTaskFilter();
    PLIndexSet rows;
    rows.addRange(0, uint64_t(project.visibleTasks().size()));
    QWidget host;
    host.show();
    double sheet = 0;
    double recalculation = 0;
    bool half = false;
    for (auto _ : state) {
        half = !half;
        auto* controller = PLUpdateTaskController::runModalSheetWithProject(&project, rows, &host);
        controller->percentCompleteField()->setText(half ? QStringLiteral("50%") : QStringLiteral("20%"));
        const auto start = PLBenchClock::now();
        controller->okButton()->click();
        const auto applied = PLBenchClock::now();
        project.setNeedsRecalc(true);
        project.recalcProject();
        const auto recalculated = PLBenchClock::now();
        sheet += PLBenchClock::millisecondsBetween(start, applied);
        recalculation += PLBenchClock::millisecondsBetween(applied, recalculated);
        state.PauseTiming();
        document.undoManager()->removeAllActions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["rows"] = double(rows.count());
    state.counters["ok_ms"] = sheet / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["ok_per_recalc"] = recalculation > 0 ? sheet / recalculation : 0;
}
BENCHMARK(BM_UpdateTaskSheetPercentForManyTasks)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
