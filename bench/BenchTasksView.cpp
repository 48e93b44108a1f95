#include "BenchClock.h"
#include "document/PLDocument.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TaskSheetSetup.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

struct TasksViewBenchPlan
{
    explicit TasksViewBenchPlan(int64_t count, bool flat = false)
    {
        fillGeneratedPlan(*document.project(), count, flat);
        document.project()->applyTaskFilter();
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<PLTasksView>(&document);
        showEntryTableForTest(*sheet, document);
        sheet->resize(1280, 800);
        sheet->reloadData();
    }
    void paintFrame(QImage& image, const QRectF& frame)
    {
        QPainter painter(&image);
        painter.translate(-frame.topLeft());
        sheet->drawContentInRect(painter, frame, PLDrawContext::screen());
    }
    PLDocument document;
    std::unique_ptr<PLTasksView> sheet;
};

// A new duration typed into one cell of a 10,000-task project, as the sheet stores it (the task's
// checked edit with undo and recalculation), then the sheet's reload and one painted frame at the top. The
// counters split the time into the three parts.
void BM_TasksViewTypeDurationToRedraw(benchmark::State& state)
{
    TasksViewBenchPlan plan(state.range(0), state.range(1) != 0);
    const uint64_t column = plan.sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskDurationString"));
    // A task with successors near the top, so the change ripples through the plan.
    const uint64_t row = 2;
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const QRectF frame(0, 0, 1280, 800);
    double edit = 0;
    double reload = 0;
    double paint = 0;
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        plan.sheet->setValueForCellAtRow(longer ? QStringLiteral("4d") : QStringLiteral("3d"), row, column);
        const PLBenchClock::TimePoint edited = PLBenchClock::now();
        plan.sheet->reloadData();
        const PLBenchClock::TimePoint reloaded = PLBenchClock::now();
        plan.paintFrame(image, frame);
        const PLBenchClock::TimePoint painted = PLBenchClock::now();
        edit += PLBenchClock::millisecondsBetween(start, edited);
        reload += PLBenchClock::millisecondsBetween(edited, reloaded);
        paint += PLBenchClock::millisecondsBetween(reloaded, painted);
    }
    const double rounds = double(state.iterations());
    state.counters["edit_and_recalc_ms"] = edit / rounds;
    state.counters["reload_ms"] = reload / rounds;
    state.counters["paint_ms"] = paint / rounds;
}
// Second argument: 0 the nested outline, 1 a flat one.
BENCHMARK(BM_TasksViewTypeDurationToRedraw)
    ->Args({ 10000, 0 })
    ->Args({ 10000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One frame of the task sheet over 100,000 tasks scrolled to the middle, painted into a 1280 x 800 image.
void BM_TasksViewFrame(benchmark::State& state)
{
    TasksViewBenchPlan plan(state.range(0));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const QRectF frame(0, double(plan.sheet->rowsHeight()) / 2, 1280, 800);
    for (auto _ : state)
        plan.paintFrame(image, frame);
}
BENCHMARK(BM_TasksViewFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
