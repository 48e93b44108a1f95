#include "BenchClock.h"
// Opening generated 10,000-task documents through the document controller to a shown window, with the
// main thread's longest pause meanwhile (the windows of other documents stay responsive), and the bare read
// of the same native file as the second measure of the same run.

#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "shell/ui/PLDocumentWindow.h"
#include "support/GeneratedPlan.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int64_t openBenchTaskCount = 10000;

struct OpenBenchFiles
{
    QTemporaryDir folder;
    QString native;
    QString mspdi;
};

bool writeOpenBenchFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

const OpenBenchFiles& openBenchFiles()
{
    static const std::unique_ptr<OpenBenchFiles> files = [] {
        registerArchiveClasses();
        auto made = std::make_unique<OpenBenchFiles>();
        PLDocument document;
        fillGeneratedPlan(*document.project(), openBenchTaskCount);
        made->native = made->folder.filePath(QStringLiteral("Generated.plp6"));
        made->mspdi = made->folder.filePath(QStringLiteral("Generated.xml"));
        writeOpenBenchFile(made->native, document.project()->exportPLPFileAsTemplate(false));
        writeOpenBenchFile(made->mspdi, exportXMLFileWithOptions(*document.project()));
        return made;
    }();
    return *files;
}

PLDocumentController& openBenchController()
{
    static PLDocumentController* controller = [] {
        auto* made = new PLDocumentController;
        // A document whose window must stay responsive while the others are read.
        made->newDocumentWithTemplate(QStringLiteral("PLTemplateStandard"));
        return made;
    }();
    return *controller;
}

void openThroughController(benchmark::State& state, const QString& path)
{
    PLDocumentController& controller = openBenchController();
    double longestPause = 0;
    for (auto _ : state) {
        bool finished = false;
        bool shown = false;
        PLDocument* opened = nullptr;
        // The main thread's longest pause between two 5 ms ticks while the file is read.
        PLBenchClock::TimePoint tick = PLBenchClock::now();
        double pause = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            pause = std::max(pause, PLBenchClock::millisecondsSince(tick));
            tick = PLBenchClock::now();
        });
        ticker.start();
        controller.openDocumentWithContentsOfURL(path, true, [&](PLDocument* document, bool, const PLError&) {
            finished = true;
            opened = document;
            shown = document && controller.windowForDocument(document)
                && controller.windowForDocument(document)->isVisible();
        });
        while (!finished)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ticker.stop();
        longestPause = std::max(longestPause, pause);
        state.PauseTiming();
        if (!shown)
            state.SkipWithError("the document did not open");
        if (opened) {
            opened->updateChangeCount(PLDocumentChangeType::Cleared);
            controller.closeDocument(opened);
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longestMainThreadPauseMs"] = longestPause;
}

void BM_OpenNativeDocumentToShownWindow(benchmark::State& state)
{
    openThroughController(state, openBenchFiles().native);
}
BENCHMARK(BM_OpenNativeDocumentToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OpenMSPDIDocumentToShownWindow(benchmark::State& state)
{
    openThroughController(state, openBenchFiles().mspdi);
}
BENCHMARK(BM_OpenMSPDIDocumentToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The second measure: the same native file read into a document on the calling thread.
void BM_ReadNativeDocumentBare(benchmark::State& state)
{
    const QString path = openBenchFiles().native;
    for (auto _ : state) {
        PLDocument document;
        benchmark::DoNotOptimize(document.readFromFile(path, false, nullptr));
    }
}
BENCHMARK(BM_ReadNativeDocumentBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

namespace {

// The same read on a worker of the thread pool, as the controller reads: what the thread itself costs.
void BM_ReadNativeDocumentOnWorker(benchmark::State& state)
{
    const QString path = openBenchFiles().native;
    for (auto _ : state) {
        PLDocument document;
        QThreadPool::globalInstance()->start([&document, &path] { document.readFromFile(path, false, nullptr); });
        QThreadPool::globalInstance()->waitForDone();
    }
}
BENCHMARK(BM_ReadNativeDocumentOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
