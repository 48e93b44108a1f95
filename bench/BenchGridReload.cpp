#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestSheet.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

struct GridBenchPlan
{
    explicit GridBenchPlan(int64_t count)
    {
        fillGeneratedPlan(*document.project(), count);
        document.project()->applyTaskFilter();
        sheet = std::make_unique<TestSheet>(&document);
        sheet->resize(1280, 800);
    }
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
};

// The sheet's reload over the Entry table: rows built from the visible tasks, laid out, the selection
// re-validated.
void BM_GridReload(benchmark::State& state)
{
    GridBenchPlan plan(state.range(0));
    for (auto _ : state)
        plan.sheet->reloadData();
    state.counters["rows"] = double(plan.sheet->rowCount());
}
BENCHMARK(BM_GridReload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The share of the reload that only builds the rows (the owner's part), for a ratio in the same run.
void BM_GridBuildRows(benchmark::State& state)
{
    GridBenchPlan plan(state.range(0));
    for (auto _ : state)
        plan.sheet->buildRows();
}
BENCHMARK(BM_GridBuildRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Measuring one row whose name column wraps: 0 lays out a new text each time (a first measurement), 1
// measures the same text with the grid's height cache dropped, 2 with that cache.
void BM_GridMeasureWrappingRow(benchmark::State& state)
{
    GridBenchPlan plan(200);
    plan.sheet->reloadData();
    const uint64_t name = plan.sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    PLTextGridCell* cell = plan.sheet->dataCellAtIndex(name);
    cell->setWraps(true);
    cell->setWidth(60);
    PLTask* task = static_cast<PLTask*>(plan.sheet->entryAtIndex(5));
    task->setName(QStringLiteral("A task name long enough to wrap over four or five lines of a narrow column"));
    const PLRowInfo row = plan.sheet->rowInfos()[5];
    const int64_t mode = state.range(0);
    int64_t round = 0;
    for (auto _ : state) {
        if (mode == 0) {
            state.PauseTiming();
            task->setName(
                QStringLiteral("Task %1 with a name long enough to wrap over four or five lines").arg(++round));
            state.ResumeTiming();
        }
        if (mode < 2)
            plan.sheet->forgetTextHeights();
        benchmark::DoNotOptimize(plan.sheet->getMaxTextHeightForRowInfo(row));
    }
}
BENCHMARK(BM_GridMeasureWrappingRow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// One frame of the sheet over 100,000 tasks scrolled to the middle, painted into a 1280 × 800 image.
void BM_GridFrame(benchmark::State& state)
{
    GridBenchPlan plan(state.range(0));
    plan.sheet->setDrawsHorizontalLine(true);
    plan.sheet->setDrawsVerticalLine(true);
    plan.sheet->reloadData();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const double middle = double(plan.sheet->rowsHeight()) / 2;
    const QRectF frame(0, middle, 1280, 800);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.translate(-frame.topLeft());
        plan.sheet->drawContentInRect(painter, frame, PLDrawContext::screen());
    }
}
BENCHMARK(BM_GridFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

// The share of a frame spent finding the rows and columns to draw.
void BM_GridFrameLookups(benchmark::State& state)
{
    GridBenchPlan plan(state.range(0));
    plan.sheet->reloadData();
    const double middle = double(plan.sheet->rowsHeight()) / 2;
    for (auto _ : state) {
        const uint64_t first = plan.sheet->rowIndexAtY(middle);
        const uint64_t last = plan.sheet->rowIndexAtY(middle + 800);
        const uint64_t column = plan.sheet->columnLayout().firstColumnReachingX(0);
        benchmark::DoNotOptimize(first + last + column);
    }
}
BENCHMARK(BM_GridFrameLookups)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The same frame with the sheet's header and row strip, as the scroll view shows them around the rows.
void BM_GridFrameWithHeaderAndStrip(benchmark::State& state)
{
    GridBenchPlan plan(state.range(0));
    plan.sheet->setDrawsHorizontalLine(true);
    plan.sheet->setDrawsVerticalLine(true);
    plan.sheet->reloadData();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const double middle = double(plan.sheet->rowsHeight()) / 2;
    const double header = plan.sheet->scaledHeaderHeight();
    const double strip = plan.sheet->scaledIndikatorWidth();
    const QRectF rows(0, middle, 1280 - strip, 800 - header);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.save();
        painter.translate(strip, header - middle);
        plan.sheet->drawContentInRect(painter, rows, PLDrawContext::screen());
        painter.restore();
        painter.save();
        painter.translate(strip, 0);
        plan.sheet->drawHeaderInRect(painter, QRectF(0, 0, rows.width(), header), PLDrawContext::screen());
        painter.restore();
        painter.translate(0, header - middle);
        plan.sheet->drawIndikatorInRect(painter, QRectF(0, middle, strip, rows.height()), PLDrawContext::screen());
    }
}
BENCHMARK(BM_GridFrameWithHeaderAndStrip)->Arg(100000)->Unit(benchmark::kMillisecond);

// Fitting every column but the last over all entry rows: each distinct text of a column is laid out once.
void BM_GridFitColumnWidths(benchmark::State& state)
{
    GridBenchPlan plan(state.range(0));
    plan.sheet->reloadData();
    for (auto _ : state) {
        plan.sheet->fitColumnWidths();
        state.PauseTiming();
        plan.document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridFitColumnWidths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
