// The document window over a generated 10,000-task native document (links and assignments): opening it
// through the document controller to the first complete paint of the Gantt view's sheet and chart, and
// a new duration typed into one cell until both are drawn again. The bare read of the same file on the
// calling thread is the second measure of the same run.

#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"
#include "views/gantt/ui/PLBarView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int64_t windowBenchTaskCount = 10000;

/// Timestamps (ns since the start of a measure) of the window's first events.
class WindowBenchProbe : public QObject
{
public:
    explicit WindowBenchProbe(const QElapsedTimer& clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~WindowBenchProbe() override { qApp->removeEventFilter(this); }

    void reset() { windowMade = shown = sheetPainted = chartPainted = -1; }
    bool bothPainted() const { return sheetPainted >= 0 && chartPainted >= 0; }

    qint64 windowMade = -1;
    qint64 shown = -1;
    qint64 sheetPainted = -1;
    qint64 chartPainted = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const qint64 now = m_clock.nsecsElapsed();
        const QEvent::Type type = event->type();
        if (type == QEvent::ChildAdded && windowMade < 0 && dynamic_cast<PLDocumentWindow*>(watched))
            windowMade = now;
        else if (type == QEvent::Show && shown < 0 && dynamic_cast<PLDocumentWindow*>(watched))
            shown = now;
        else if (type == QEvent::Paint && sheetPainted < 0 && dynamic_cast<PLGridView*>(watched))
            sheetPainted = now;
        else if (type == QEvent::Paint && chartPainted < 0 && dynamic_cast<PLBarView*>(watched))
            chartPainted = now;
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

/// The application's own views: the task sheet and the chart.
void registerWindowBenchSheet()
{
    PLViewRegistry::registerStandardViews();
}

const QString& windowBenchFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        registerArchiveClasses();
        PLDocument document;
        fillGeneratedPlan(*document.project(), windowBenchTaskCount);
        addGeneratedCrossLinks(*document.project());
        const QString file = folder.filePath(QStringLiteral("GeneratedWindow.plp6"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(document.project()->exportPLPFileAsTemplate(false));
        return file;
    }();
    return path;
}

PLDocumentController& windowBenchController()
{
    static auto* controller = new PLDocumentController;
    return *controller;
}

/// Opens the file through the controller and waits for the first paint of sheet and chart; null on failure.
PLDocument* openToDrawnWindow(WindowBenchProbe& probe)
{
    PLDocumentController& controller = windowBenchController();
    bool finished = false;
    PLDocument* opened = nullptr;
    controller.openDocumentWithContentsOfURL(windowBenchFile(), true, [&](PLDocument* document, bool, const PLError&) {
        finished = true;
        opened = document;
    });
    QElapsedTimer guard;
    guard.start();
    while ((!finished || !probe.bothPainted()) && guard.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return probe.bothPainted() ? opened : nullptr;
}

void closeWindowBenchDocument(PLDocument* document)
{
    if (!document)
        return;
    document->updateChangeCount(PLDocumentChangeType::Cleared);
    windowBenchController().closeDocument(document);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double windowBenchMs(qint64 from, qint64 to)
{
    return from < 0 || to < 0 ? 0 : double(to - from) / 1e6;
}

void BM_OpenNativeDocumentToDrawnGanttWindow(benchmark::State& state)
{
    registerWindowBenchSheet();
    windowBenchFile();
    QElapsedTimer clock;
    WindowBenchProbe probe(clock);
    double read = 0, window = 0, paint = 0, reload = 0, layout = 0, bare = 0;
    for (auto _ : state) {
        probe.reset();
        clock.start();
        PLDocument* document = openToDrawnWindow(probe);
        const qint64 end = clock.nsecsElapsed();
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
        QElapsedTimer part;
        part.start();
        view->leftView()->reloadData();
        reload += double(part.nsecsElapsed()) / 1e6;
        part.restart();
        shownWindow->resize(shownWindow->width() + 1, shownWindow->height());
        QApplication::processEvents();
        layout += double(part.nsecsElapsed()) / 1e6;
        closeWindowBenchDocument(document);
        // The second measure: the same file read into a document on this thread, nothing else.
        {
            PLDocument bareDocument;
            part.restart();
            benchmark::DoNotOptimize(bareDocument.readFromFile(windowBenchFile(), false, nullptr));
            bare += double(part.nsecsElapsed()) / 1e6;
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
    QElapsedTimer clock;
    WindowBenchProbe probe(clock);
    clock.start();
    PLDocument* document = openToDrawnWindow(probe);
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
        clock.start();
        task->setValue(QVariant::fromValue<qint64>(minutes), QStringLiteral("PLTaskDuration"), true, true, {});
        const qint64 set = clock.nsecsElapsed();
        QElapsedTimer guard;
        guard.start();
        while (!probe.bothPainted() && guard.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const qint64 end = clock.nsecsElapsed();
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
