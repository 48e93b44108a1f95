#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableView.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentViewResources.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

/// The task or resource usage view of the generated plan (20 resources, one assignment per task) as the
/// window makes it, 1280 × 800, with three detail lines (work, actual work, cost) under day columns.
struct UsageViewBenchPlan
{
    UsageViewBenchPlan(int64_t count, bool resources)
    {
        PLViewRegistry::registerStandardViews();
        PLProject& project = *document.project();
        fillGeneratedPlan(project, count);
        project.applyTaskFilter();
        project.applyResourceFilter();
        project.setCurrentViewName(resources ? QStringLiteral("PLResourceUsage") : QStringLiteral("PLTaskUsage"));
        config = dynamic_cast<PLUsageViewDisplayConfig*>(project.currentConfig());
        document.undoManager()->disableUndoRegistration();
        config->setScaleFactor(1.0);
        config->setDetailColumns({ PLUsageDetailWork, PLUsageDetailActualWork, PLUsageDetailCost });
        config->setIndicateOverallocatedEntries(true);
        document.undoManager()->enableUndoRegistration();
        view.reset(PLViewRegistry::makeContentView(&document, config, nullptr));
        view->resize(1280, 800);
        view->show();
        view->documentDidFinishLoading();
        QApplication::processEvents();
        grid = dynamic_cast<PLContentViewUsage*>(view.get())->usageDetailView();
        sheet = grid->tableView();
        sheet->reloadData();
        QApplication::processEvents();
        grid->flushPendingNotifications();
        // The middle of the rows and of the periods.
        if (PLScrollView* scroll = grid->enclosingScrollView())
            scroll->scrollToDocumentPoint(QPointF(grid->documentSize().width() / 2, double(sheet->rowsHeight()) / 2));
        QApplication::processEvents();
    }

    /// Paints sheet and grid (with their companions) as the window would, into the image.
    void paint(QImage& image) { view->render(&image); }

    PLDocumentController controller;
    PLDocument document;
    PLUsageViewDisplayConfig* config = nullptr;
    std::unique_ptr<PLContentView> view;
    PLUsageDetailView* grid = nullptr;
    PLTableView* sheet = nullptr;
};

void BM_UsageViewFrame(benchmark::State& state)
{
    UsageViewBenchPlan plan(50000, state.range(0) != 0);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        plan.paint(image);
    state.counters["rows"] = double(plan.sheet->rowCount());
    state.counters["periods"] = double(plan.grid->usageGeometry().periodCount());
    state.counters["valueRequests"] = double(plan.grid->renderer().lastValueRequests());
}
BENCHMARK(BM_UsageViewFrame)->Arg(0)->Arg(1)->ArgName("resources")->Unit(benchmark::kMillisecond);

// Typing a day's work into a cell of the grid to the redrawn view: the write, the recalculation, the sheet's
// reload with its partner calls and the paint, each reported.
void BM_UsageViewTypeWork(benchmark::State& state)
{
    UsageViewBenchPlan plan(state.range(0), false);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    PLProject& project = *plan.document.project();
    // The first assignment row in the middle of the sheet, on the first day of its task.
    uint64_t row = plan.sheet->numberOfEntries() / 2;
    while (row < plan.sheet->numberOfEntries() && !dynamic_cast<PLAssignment*>(plan.sheet->entryAtIndex(row)))
        ++row;
    auto* assignment = static_cast<PLAssignment*>(plan.sheet->entryAtIndex(row));
    const int64_t gridRow = int64_t(row) * int64_t(plan.grid->usageGeometry().lineCount());
    const int64_t column = int64_t(plan.grid->timelineView()->columnForDate(assignment->start()));
    double write = 0, recalc = 0, reload = 0, paint = 0;
    int flip = 0;
    for (auto _ : state) {
        const QString value = (flip++ % 2) ? QStringLiteral("3h") : QStringLiteral("5h");
        auto t0 = std::chrono::steady_clock::now();
        plan.grid->setValueForCellAtRow(value, gridRow, column);
        auto t1 = std::chrono::steady_clock::now();
        project.recalcProject();
        auto t2 = std::chrono::steady_clock::now();
        plan.sheet->reloadData();
        auto t3 = std::chrono::steady_clock::now();
        plan.paint(image);
        auto t4 = std::chrono::steady_clock::now();
        const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        write += ms(t0, t1);
        recalc += ms(t1, t2);
        reload += ms(t2, t3);
        paint += ms(t3, t4);
    }
    const double n = double(state.iterations());
    state.counters["write_ms"] = write / n;
    state.counters["recalc_ms"] = recalc / n;
    state.counters["reload_ms"] = reload / n;
    state.counters["paint_ms"] = paint / n;
    plan.document.undoManager()->removeAllActions();
}
BENCHMARK(BM_UsageViewTypeWork)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
