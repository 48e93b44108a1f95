// The picture of a view for export: composing the Gantt view of a generated 10,000-task project (cut at
// 30,000 points) into a bitmap, and encoding that bitmap as PNG, reported apart.

#include "BenchWindow.h"
#include "exchange/PLAssignmentEventIntervals.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
#include "foundation/PLCalendar.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <benchmark/benchmark.h>

namespace {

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

void BM_ExportComposeGanttPicture(benchmark::State& state)
{
    PLDocumentWindowController* window = exportBenchWindow();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    const QSizeF limit(PLExportImageMaxExtent, PLExportImageMaxExtent);
    for (auto _ : state) {
        QImage picture = window->imageRepresentationWithMaxSize(limit, nullptr);
        benchmark::DoNotOptimize(picture.bits());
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
    const QImage picture
        = window->imageRepresentationWithMaxSize(QSizeF(PLExportImageMaxExtent, PLExportImageMaxExtent), nullptr);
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
    PLCalendar& calendar = *calendars.first();
    const PLDateTime start = dateTimeFromYearMonthDay(2025, 1, 6) + 8 * 60;
    const PLDateTime finish = start + 365 * PLMinutesPerDay;
    // Full days on working days, half days every third week.
    const PLDayWork work = [&calendar](PLDateTime day) {
        const double full = double(calendar.isWorkday(day) ? 480 : 0);
        return (day / (7 * PLMinutesPerDay)) % 3 == 0 ? full / 2 : full;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(createEvents(calendar, start, finish, work).size());
        benchmark::DoNotOptimize(createAllDayEvents(calendar, start, finish, work).size());
    }
}
BENCHMARK(BM_ExportIntervalsOfAYearLongAssignment)->Unit(benchmark::kMillisecond);

} // namespace
