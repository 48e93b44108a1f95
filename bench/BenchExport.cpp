// The picture of a view for export: composing the Gantt view of a generated 10,000-task project (cut at
// 30,000 points) into a bitmap, and encoding that bitmap as PNG, reported apart.

#include "BenchWindow.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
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

} // namespace
