#include "BenchWindow.h"
// The document window over a generated 10,000-task native document (links and assignments): opening it
// through the document controller to the first complete paint of the Gantt view's sheet and chart, and
// a new duration typed into one cell until both are drawn again. The bare read of the same file on the
// calling thread is the second measure of the same run.

#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"
#include "views/gantt/ui/PLBarView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int64_t windowBenchTaskCount = 10000;

const QString& windowBenchFile()
{
    return generatedWindowBenchFile(windowBenchTaskCount);
}

void BM_OpenNativeDocumentToDrawnGanttWindow(benchmark::State& state)
{
    registerWindowBenchSheet();
    windowBenchFile();
    PLBenchClock::TimePoint start = PLBenchClock::now();
    WindowBenchProbe probe(start);
    double read = 0, window = 0, paint = 0, reload = 0, layout = 0, bare = 0;
    for (auto _ : state) {
        probe.reset();
        start = PLBenchClock::now();
        PLDocument* document = openToDrawnWindow(probe, windowBenchFile());
        const double end = PLBenchClock::millisecondsSince(start);
        state.PauseTiming();
        if (!document) {
            state.SkipWithError("the window was not drawn");
            break;
        }
        read += windowBenchMs(0, probe.windowMade);
        window += windowBenchMs(probe.windowMade, probe.shown);
        paint += windowBenchMs(probe.shown, end);
        // The parts inside making the window, measured again on the open window.
        PLDocumentWindow* shownWindow = windowBenchController().windowForDocument(document);
        PLContentView* view = shownWindow->controller()->currentView();
        PLBenchClock::TimePoint part = PLBenchClock::now();
        view->leftView()->reloadData();
        reload += PLBenchClock::millisecondsSince(part);
        part = PLBenchClock::now();
        shownWindow->resize(shownWindow->width() + 1, shownWindow->height());
        QApplication::processEvents();
        layout += PLBenchClock::millisecondsSince(part);
        closeWindowBenchDocument(document);
        // The second measure: the same file read into a document on this thread, nothing else.
        {
            PLDocument bareDocument;
            part = PLBenchClock::now();
            benchmark::DoNotOptimize(bareDocument.readFromFile(windowBenchFile(), false, nullptr));
            bare += PLBenchClock::millisecondsSince(part);
        }
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["bareReadMs"] = bare / runs;
    state.counters["readMs"] = read / runs;
    state.counters["windowMs"] = window / runs;
    state.counters["showToPaintedMs"] = paint / runs;
    state.counters["sheetReloadMs"] = reload / runs;
    state.counters["relayoutAndPaintMs"] = layout / runs;
}
BENCHMARK(BM_OpenNativeDocumentToDrawnGanttWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TypedDurationToRedrawnGanttWindow(benchmark::State& state)
{
    registerWindowBenchSheet();
    PLBenchClock::TimePoint start = PLBenchClock::now();
    WindowBenchProbe probe(start);
    PLDocument* document = openToDrawnWindow(probe, windowBenchFile());
    if (!document) {
        state.SkipWithError("the window was not drawn");
        return;
    }
    PLProject* project = document->project();
    // A task in the middle of the plan, with successors: the change moves part of the schedule.
    std::shared_ptr<PLTask> task;
    for (qsizetype i = project->tasks().size() / 2; i < project->tasks().size() && !task; ++i) {
        if (!project->tasks().at(i)->summary())
            task = project->tasks().at(i);
    }
    double setValue = 0, untilPainted = 0;
    int64_t minutes = 8 * 60;
    for (auto _ : state) {
        probe.reset();
        minutes = minutes == 8 * 60 ? 16 * 60 : 8 * 60;
        start = PLBenchClock::now();
        task->setValue(QVariant::fromValue<qint64>(minutes), QStringLiteral("PLTaskDuration"), true, true, {});
        const double set = PLBenchClock::millisecondsSince(start);
        while (!probe.bothPainted() && PLBenchClock::millisecondsSince(start) - set < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double end = PLBenchClock::millisecondsSince(start);
        setValue += windowBenchMs(0, set);
        untilPainted += windowBenchMs(set, end);
        if (!probe.bothPainted())
            state.SkipWithError("sheet and chart were not drawn again");
    }
    const double runs = double(state.iterations());
    state.counters["setValueAndRecalcMs"] = setValue / runs;
    state.counters["reloadAndPaintMs"] = untilPainted / runs;
    closeWindowBenchDocument(document);
}
BENCHMARK(BM_TypedDurationToRedrawnGanttWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
