/*
 * Times the template chooser from construction to its first painted window and on to its last
 * picture, and separately the bare card layout. The opening benchmark first fills a private folder
 * with template files and pictures and registers recent files, then builds a new chooser in each
 * pass and runs the event loop itself. ChooserBenchFolders must exist before a folder path is
 * asked for, and the saved recent list is written back after the loop.
 */
#include "BenchClock.h"
#include "document/PLDocument.h"
#include "document/PLLeftAlignFlowLayout.h"
#include "document/PLRecentDocuments.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLTemplateChooserBaseController.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "foundation/PLApplicationPaths.h"
#include "model/project/PLProject.h"
#include "platform/PLUserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// The benchmark's templates live in a test folder of its own, never the user's; the recent files it lists
/// are put back as they were.
struct ChooserBenchFolders
{
    ChooserBenchFolders()
    {
        QStandardPaths::setTestModeEnabled(true);
        organization = QCoreApplication::organizationName();
        // The process id gives two benchmarks running at once different organization names.
        QCoreApplication::setOrganizationName(QStringLiteral("PlenkoBench-%1").arg(QCoreApplication::applicationPid()));
    }
    ~ChooserBenchFolders()
    {
        // The folder is removed while the benchmark's organization name is still set; once the old
        // name is back, the path could lead to another folder.
        QDir(applicationSupportFolderPath()).removeRecursively();
        QCoreApplication::setOrganizationName(organization);
    }
    QString organization;
};

} // namespace

// The chooser opened on 300 user templates with their cached pictures and 10 recent files: the time to the
// first painted window (the goal is 200 ms; the pictures arrive afterwards from the worker, reported apart).
void BM_TemplateChooserOpens(benchmark::State& state)
{
    // As the first local it is also destroyed last, so the folder goes after the document and the
    // temporary files.
    ChooserBenchFolders folders;
    const QString folder = userTemplatesFolderPath();
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/Template 000.plt6");
    PLDocument document;
    const QByteArray data = document.project()->exportPLPFileAsTemplate(true);
    QFile file(first);
    // An empty export, a file that does not open and a short write all end the benchmark here,
    // before the recent list is touched.
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        state.SkipWithError("no template written");
        return;
    }
    // QFile buffers its writes, so the file has to be closed before it is copied, or the copies
    // could be incomplete.
    file.close();
    const QImage picture = genericTemplatePreview();
    picture.save(folder + QStringLiteral("/Template 000.png"), "PNG");
    // The number is padded to three digits, so 7 becomes "Template 007"; 001 to 299 join the
    // existing 000 to make 300.
    for (int i = 1; i < 300; ++i) {
        const QString name = folder + QStringLiteral("/Template %1").arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(first, name + QStringLiteral(".plt6"));
        QFile::copy(folder + QStringLiteral("/Template 000.png"), name + QStringLiteral(".png"));
    }
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    // Taken before noteRecentDocument changes the list, so that the end of the benchmark can
    // restore it.
    const QVariant userRecent = defaults.objectForKey(PLRecentDocumentsKey);
    QTemporaryDir recent;
    for (int i = 0; i < 10; ++i) {
        const QString file = recent.filePath(QStringLiteral("Recent %1.plp6").arg(i));
        QFile::copy(first, file);
        noteRecentDocument(file);
    }
    double painted = 0;
    double pictures = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        PLTemplateChooserBaseController chooser;
        chooser.viewController()->setIsHeaderVisible(true);
        chooser.window()->show();
        chooser.viewController()->initData();
        // repaint draws at once instead of waiting for the event loop, and processEvents then
        // handles what the opening has queued, before the first time is taken.
        chooser.window()->repaint();
        QApplication::processEvents();
        const auto shown = PLBenchClock::now();
        // Events must keep running here for the pictures to be delivered; the loop ends when none
        // is pending.
        while (chooser.viewController()->picturesPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const auto arrived = PLBenchClock::now();
        painted += PLBenchClock::millisecondsBetween(start, shown);
        // Both times count from the same start, so the second includes the first: painted after
        // 150 ms and complete after 400 reports 150 and 400.
        pictures += PLBenchClock::millisecondsBetween(start, arrived);
        benchmark::DoNotOptimize(chooser.viewController()->cards().size());
    }
    const double iterations = double(state.iterations());
    state.counters["painted_ms"] = painted / iterations;
    state.counters["all_pictures_ms"] = pictures / iterations;
    defaults.setObject(userRecent, PLRecentDocumentsKey);
    defaults.synchronize();
}
BENCHMARK(BM_TemplateChooserOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

// The left-aligned rows of 1,000 cards (the goal is 5 ms).
void BM_TemplateChooserLayout(benchmark::State& state)
{
    const PLLeftAlignFlowLayout layout;
    for (auto _ : state) {
        // Nothing is carried over between passes: the const layout computes a new result each
        // time, and using its size keeps the compiler from dropping the work.
        const PLLeftAlignFlowLayout::Result result = layout.layout({ int(state.range(0)) }, 1000);
        benchmark::DoNotOptimize(result.contentSize);
    }
}
BENCHMARK(BM_TemplateChooserLayout)->Arg(1000)->Unit(benchmark::kMicrosecond);
