/*
 * Measures the usage grid without a window: painting a frame into an image, and producing the text
 * of many rows. The plan structure generates a project, lets a temporary sheet build the rows,
 * splits those into detail lines, and then sets up timeline, geometry, cells and renderer in that
 * order. The benchmarks use the finished plan, whose construction stays outside the timed loops.
 */
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLRowLayout.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"
#include "views/usage/PLUsageDetailCells.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailRenderer.h"
#include "views/usage/PLUsageDetailRowHeights.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The order is the order of the lines within a row. The list also gives the line count, the cells'
// details and the renderer's columns, so these agree as long as all of them are taken from here.
const QStringList kBenchDetails { PLUsageDetailWork, PLUsageDetailActualWork, PLUsageDetailCost };

/// The generated plan (20 resources, one assignment per task) under day columns from the project's start to
/// its finish, the rows of one usage sheet split into three detail lines (work, actual work, cost).
struct UsageGridBenchPlan
{
    UsageGridBenchPlan(int64_t count, bool resources)
    {
        fillGeneratedPlan(*document.project(), count);
        PLProject& project = *document.project();
        // The filters run before a sheet is made, since the sheet builds its rows from the
        // project.
        project.applyTaskFilter();
        project.applyResourceFilter();
        config = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(project.displayConfigForViewWithName(
            resources ? QStringLiteral("PLResourceUsage") : QStringLiteral("PLTaskUsage")));
        // Keeps these settings out of the undo history. The matching enable below has to follow,
        // or registration would stay off.
        document.undoManager()->disableUndoRegistration();
        config->setScaleFactor(1.0);
        config->setIndicateOverallocatedEntries(true);
        document.undoManager()->enableUndoRegistration();
        // The sheet builds the rows as on screen; the grid splits them into its lines.
        if (resources) {
            // The sheet lives only for this block. Its rows are taken over into the member, which
            // the geometry uses afterwards.
            PLResourceAssignmentsView sheet(&document);
            sheet.setDisplayConfig(config.get());
            sheet.reloadData();
            rows = sheet.rowInfos();
        } else {
            PLTasksAssignmentsView sheet(&document);
            sheet.setDisplayConfig(config.get());
            sheet.reloadData();
            rows = sheet.rowInfos();
        }
        const PLUsageDetailRowHeights split(uint64_t(kBenchDetails.size()), 1, 1.0);
        for (PLRowInfo& row : rows)
            split.processRow(row, 0, 17, 17);
        // Runs after the split, so that the layout is computed from the rows in their divided
        // form.
        PLRowLayout::layoutRows(rows, 1, 17);

        PLTimelineSetup setup;
        setup.rangeBegin = startOfDay(project.projectTask()->start());
        // Ends a week after the start of the finish day, leaving some columns beyond the last
        // work.
        setup.rangeEnd = startOfDay(project.projectTask()->finish()) + 7 * PLMinutesPerDay;
        setup.customColumnWidth = 40;
        // Has to come before the geometry is filled, because the column count and column width
        // below are read back from the timeline.
        timeline.setSetup(setup);
        // Passes the address of the member, so the rows are built and laid out before this point
        // and are left alone afterwards.
        geometry.setRows(&rows);
        geometry.setLineCount(uint64_t(kBenchDetails.size()));
        geometry.setPeriodCount(timeline.columnCount());
        geometry.setColumnWidth(timeline.columnWidth());
        cells.setDetails(kBenchDetails);
        QList<PLColumnDescriptionPtr> columns;
        // Looks up one column for each detail, in the same order that the cells were given.
        for (const QString& detail : kBenchDetails)
            columns.append(PLGridAssignmentColumns::detailUsageColumns().value(detail));
        renderer.setSource(config.get(), &project, &document);
        renderer.setDetailColumns(columns);
    }

    PLDocumentController controller;
    PLDocument document;
    std::shared_ptr<PLUsageViewDisplayConfig> config;
    std::vector<PLRowInfo> rows;
    PLTimelineGeometry timeline;
    PLUsageDetailGeometry geometry;
    // The cells are constructed from the geometry and the timeline, and the renderer from all
    // three. Members are initialised in the order of declaration, so these two must stay below the
    // ones they use.
    PLUsageDetailCells cells { geometry, timeline };
    PLUsageDetailRenderer renderer { geometry, cells, timeline };
};

/// One frame of the grid and its strip, 1280 × 800, scrolled to the middle of the rows and of the periods.
void paintMiddleFrame(UsageGridBenchPlan& plan, QImage& image)
{
    const double stripWidth = 80;
    // Half the content width: 1,000 periods of width 40 would give x = 20,000.
    const double x = double(plan.geometry.periodCount()) * plan.geometry.columnWidth() / 2;
    const double y = plan.geometry.rowsHeight() / 2;
    PLUsageDetailPaintState state;
    state.viewWidth = double(plan.geometry.periodCount()) * plan.geometry.columnWidth();
    QPainter painter(&image);
    // Document point (x, y) lands on pixel (80, 0), to the right of the strip. The painted
    // rectangle is narrowed by the same 80.
    painter.translate(-x + stripWidth, -y);
    plan.renderer.paint(painter, QRectF(x, y, 1280 - stripWidth, 800), state, PLDrawContext::screen());
    // The strip scrolls only vertically. Dropping the grid's transform and applying -y alone puts
    // it at the left edge, with its rows level with the grid's.
    painter.resetTransform();
    painter.translate(0, -y);
    plan.renderer.paintStrip(painter, QRectF(0, y, stripWidth, 800), stripWidth, state, PLDrawContext::screen());
}

// Argument 0 paints the task usage rows and 1 the resource usage rows. The counters are read after
// the loop, so the value requests are those the renderer last recorded, not a sum over the frames.
void BM_UsageGridFrame(benchmark::State& state)
{
    UsageGridBenchPlan plan(50000, state.range(0) != 0);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintMiddleFrame(plan, image);
    state.counters["rows"] = double(plan.rows.size());
    state.counters["periods"] = double(plan.geometry.periodCount());
    state.counters["valueRequests"] = double(plan.renderer.lastValueRequests());
}
BENCHMARK(BM_UsageGridFrame)->Arg(0)->Arg(1)->ArgName("resources")->Unit(benchmark::kMillisecond);

// The first line's values of 1,000 rows over 365 day periods, as copied text.
void BM_UsageGridTabSeparatedRows(benchmark::State& state)
{
    UsageGridBenchPlan plan(50000, false);
    // Starts halfway down. The loop below does not check the end, so the plan must have at least
    // 2,000 rows; 50,000 tasks are ample for that.
    const uint64_t first = uint64_t(plan.rows.size()) / 2;
    for (auto _ : state) {
        uint64_t length = 0;
        // One pass covers 1,000 rows of 365 periods, or 365,000 values, and the reported time is
        // for all of them. Adding up the lengths makes use of each string.
        for (uint64_t row = first; row < first + 1000; ++row)
            length += uint64_t(plan.cells.tabSeparatedStringForRow(row, 365, {}).size());
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_UsageGridTabSeparatedRows)->Unit(benchmark::kMillisecond);

} // namespace
