// The picture of a view for export: composing the whole Gantt view of a generated 10,000-task project (at the
// scale that fits a PNG within the pixel budget) into a bitmap, and encoding that bitmap as PNG, reported apart. The
// events of a year-long assignment, and sharing 5,000 tasks into the in-memory calendar store (the folder store
// reported apart).

#include "BenchWindow.h"
#include "exchange/PLAssignmentEventIntervals.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportImageSize.h"
#include "exchange/PLFolderCalendarStore.h"
#include "exchange/PLShareEventsGeneration.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLMemoryCalendarStore.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// The static pointer keeps one open document for the whole process, so both picture benchmarks
// work on the same window and the cost of opening it stays out of their timed loops. When opening
// yields no document the pointer stays null and the next call tries again. Callers must handle a
// null result, which comes back when there is no document or no window for it.
PLDocumentWindowController* exportBenchWindow()
{
    static PLDocument* document = nullptr;
    if (!document) {
        registerWindowBenchSheet();
        PLBenchClock::TimePoint start = PLBenchClock::now();
        WindowBenchProbe probe(start);
        document = openToDrawnWindow(probe, generatedWindowBenchFile(10000));
    }
    PLDocumentWindow* window = document ? windowBenchController().windowForDocument(document) : nullptr;
    return window ? window->controller() : nullptr;
}

/// The whole view at the largest scale a PNG of it may have.
QImage wholeGanttPicture(const PLDocumentWindowController& window)
{
    // The scale is worked out from this window's own picture size, so it has to be asked for
    // before composing and follows any change in the view's extent.
    const double scale = exportImageScaleThatFits(window.imagePictureSize(), QStringLiteral("png"));
    return window.imageRepresentationAtScale(scale, nullptr);
}

void BM_ExportComposeGanttPicture(benchmark::State& state)
{
    PLDocumentWindowController* window = exportBenchWindow();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        QImage picture = wholeGanttPicture(*window);
        benchmark::DoNotOptimize(picture.bits());
        // The width becomes a double before the multiplication, so a large picture's pixel count
        // is not computed in int. Each iteration overwrites the counter, leaving the last
        // picture's count.
        state.counters["pixels"] = double(picture.width()) * picture.height();
    }
}
BENCHMARK(BM_ExportComposeGanttPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportEncodeGanttPictureAsPng(benchmark::State& state)
{
    PLDocumentWindowController* window = exportBenchWindow();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    // Composed once ahead of the loop, so the iterations time the encoding alone.
    const QImage picture = wholeGanttPicture(*window);
    for (auto _ : state) {
        QByteArray data = encodedImageForExtension(picture, QStringLiteral("png"));
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_ExportEncodeGanttPictureAsPng)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportIntervalsOfAYearLongAssignment(benchmark::State& state)
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    // A reference into the list's first shared pointer: the list must stay alive and unchanged
    // while the calendar and the lambda below use it.
    PLCalendar& calendar = *calendars.first();
    const PLDateTime start = dateTimeFromYearMonthDay(2025, 1, 6) + 8 * 60;
    const PLDateTime finish = start + 365 * PLMinutesPerDay;
    // Full days on working days, half days every third week.
    const PLDayWork work = [&calendar](PLDateTime day) {
        const double full = double(calendar.isWorkday(day) ? 480 : 0);
        // Weeks are counted in blocks of seven days from the zero of PLDateTime, not from the
        // assignment's start. A workday in block 9 gives 9 % 3 = 0 and so 240 minutes, one in
        // block 10 gives 480, and a day off gives 0 in either.
        return (day / (7 * PLMinutesPerDay)) % 3 == 0 ? full / 2 : full;
    };
    for (auto _ : state) {
        // Both generators run in every iteration, so the reported time is their sum.
        benchmark::DoNotOptimize(createEvents(calendar, start, finish, work).size());
        benchmark::DoNotOptimize(createAllDayEvents(calendar, start, finish, work).size());
    }
}
BENCHMARK(BM_ExportIntervalsOfAYearLongAssignment)->Unit(benchmark::kMillisecond);

/// A project of 5,000 one-day tasks on consecutive working days.
PLProject& shareBenchProject()
{
    // Built on first use and kept until the process ends. Both share benchmarks get the same
    // project, so changes made by one run are still there for the next.
    static PLProject* project = [] {
        auto* made = new PLProject();
        made->setTitle(QStringLiteral("Bench"));
        made->setInFileLoad(true);
        const PLDateTime begin = dateTimeFromYearMonthDay(2025, 1, 6);
        for (int i = 0; i < 5000; ++i) {
            auto task = PLTask::taskWithProject(made);
            task->setIsNull(false);
            task->setName(QStringLiteral("Task %1").arg(i));
            // Five tasks fill Monday to Friday, then the weekend is skipped: i = 4 falls on day 4,
            // i = 5 on day 7, and i = 4999 on day 999 * 7 + 4 = 6997. Adding 480 minutes starts
            // the task at 08:00, and the 540 below ends it at 17:00.
            const PLDateTime start = begin + int64_t(i / 5 * 7 + i % 5) * PLMinutesPerDay + 480;
            task->setStart(start);
            task->setFinish(start + 540);
            made->appendTask(task);
            made->projectTask()->addChildTask(task);
        }
        made->setInFileLoad(false);
        return made;
    }();
    return *project;
}

// Times generating the events and applying the outcome to the project. The caller's makeStore runs
// once per iteration with the clock paused, so building a store is not counted.
void shareTasksInto(benchmark::State& state, const std::function<std::unique_ptr<PLCalendarStore>()>& makeStore)
{
    PLProject& project = shareBenchProject();
    PLGenerateEventsOption option;
    for (const auto& task : project.tasks())
        option.entries().append(std::shared_ptr<PLEntry>(task));
    // Stays false throughout, so no run is asked to stop early.
    const std::atomic<bool> cancel { false };
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PLCalendarStore> store = makeStore();
        // Tasks lose their event identifiers whenever the store is replaced, so each iteration
        // shares them as new instead of starting with links from an earlier run.
        for (const auto& task : project.tasks())
            task->setICalIdentifiers({});
        state.ResumeTiming();
        const PLShareEventsOutcome outcome = generateEvents(*store, shareEventsJob(project, option), cancel);
        applyShareEventsOutcome(project, outcome);
        state.counters["events"] = double(outcome.entries.size());
    }
}

void BM_ShareFiveThousandTasksIntoMemory(benchmark::State& state)
{
    shareTasksInto(state, [] {
        auto store = std::make_unique<PLMemoryCalendarStore>();
        store->addCalendar({ QStringLiteral("default"), QStringLiteral("Default"), QStringLiteral("Local") });
        return std::unique_ptr<PLCalendarStore>(std::move(store));
    });
}
BENCHMARK(BM_ShareFiveThousandTasksIntoMemory)->Unit(benchmark::kMillisecond);

void BM_ShareFiveThousandTasksIntoFolder(benchmark::State& state)
{
    QTemporaryDir root;
    int run = 0;
    shareTasksInto(state, [&root, &run] {
        // The counter gives every store its own subfolder, run0, run1 and so on, so no run meets
        // the files of the one before. The temporary directory outlives the stores and removes
        // them all at the end.
        auto store = std::make_unique<PLFolderCalendarStore>(root.filePath(QStringLiteral("run%1").arg(run++)));
        store->requestAccess([](bool, const QString&) {});
        return std::unique_ptr<PLCalendarStore>(std::move(store));
    });
}
BENCHMARK(BM_ShareFiveThousandTasksIntoFolder)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
