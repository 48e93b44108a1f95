#pragma once

// What the benchmarks of the real document window share: a probe of the window's first paints, a generated
// native document, its opening through the document controller to a drawn window, and its closing.

#include "BenchClock.h"
#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"
#include "views/gantt/ui/PLBarView.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

/// Timestamps (ms since the start of a measure; -1 for none yet) of the window's first events.
class WindowBenchProbe : public QObject
{
public:
    explicit WindowBenchProbe(const PLBenchClock::TimePoint& start)
        : m_start(start)
    {
        qApp->installEventFilter(this);
    }
    ~WindowBenchProbe() override { qApp->removeEventFilter(this); }

    void reset() { windowMade = shown = sheetPainted = chartPainted = -1; }
    bool bothPainted() const { return sheetPainted >= 0 && chartPainted >= 0; }

    double windowMade = -1;
    double shown = -1;
    double sheetPainted = -1;
    double chartPainted = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const double now = PLBenchClock::millisecondsSince(m_start);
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
    const PLBenchClock::TimePoint& m_start;
};

/// The application's own views: the task sheet and the chart.
inline void registerWindowBenchSheet()
{
    PLViewRegistry::registerStandardViews();
}

/// A generated native document of that many tasks (links and assignments) in a temporary folder, written once
/// per process and size.
inline const QString& generatedWindowBenchFile(int64_t taskCount)
{
    static QTemporaryDir folder;
    static QMap<int64_t, QString> files;
    if (!files.contains(taskCount)) {
        registerArchiveClasses();
        PLDocument document;
        fillGeneratedPlan(*document.project(), taskCount);
        addGeneratedCrossLinks(*document.project());
        const QString file = folder.filePath(QStringLiteral("GeneratedWindow%1.plp6").arg(taskCount));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(document.project()->exportPLPFileAsTemplate(false));
        files.insert(taskCount, file);
    }
    return files[taskCount];
}

inline PLDocumentController& windowBenchController()
{
    static auto* controller = new PLDocumentController;
    return *controller;
}

/// Opens the file through the controller and waits for the first paint of sheet and chart; null on failure.
inline PLDocument* openToDrawnWindow(WindowBenchProbe& probe, const QString& file)
{
    PLDocumentController& controller = windowBenchController();
    bool finished = false;
    PLDocument* opened = nullptr;
    controller.openDocumentWithContentsOfURL(file, true, [&](PLDocument* document, bool, const PLError&) {
        finished = true;
        opened = document;
    });
    // The loop sleeps until an event comes, as the program's own event loop does: processEvents with a time
    // limit never waits and would keep a processor busy polling beside the worker that reads the file. The
    // timer only wakes it now and then to look at the guard.
    QTimer wake;
    wake.start(50);
    const PLBenchClock::TimePoint guard = PLBenchClock::now();
    while ((!finished || !probe.bothPainted()) && PLBenchClock::millisecondsSince(guard) < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return probe.bothPainted() ? opened : nullptr;
}

inline void closeWindowBenchDocument(PLDocument* document)
{
    if (!document)
        return;
    document->updateChangeCount(PLDocumentChangeType::Cleared);
    windowBenchController().closeDocument(document);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The time between two timestamps of the probe; 0 where one is missing.
inline double windowBenchMs(double from, double to)
{
    return from < 0 || to < 0 ? 0 : to - from;
}
