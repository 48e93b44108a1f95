#include "document/PLDocument.h"
#include "grid/columns/PLColumnDescription.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/views/PLPrintGanttView.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintTableView.h"
#include "support/GeneratedPlan.h"
#include "support/TestSheet.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A task sheet of generated tasks with ten columns: the Entry table's and three more.
struct PrintBenchPlan
{
    explicit PrintBenchPlan(int64_t count, bool crossLinks = false)
    {
        fillGeneratedPlan(*document.project(), count);
        if (crossLinks)
            addGeneratedCrossLinks(*document.project());
        document.project()->applyTaskFilter();
        sheet = std::make_unique<TestSheet>(&document);
        sheet->resize(1280, 800);
        sheet->reloadData();
        PLGridViewDisplayConfig* config = sheet->displayConfig();
        QList<std::shared_ptr<PLColumnDescription>> columns = config->columnsForTableWithName(TestSheet::EntryTable);
        for (const char* extra : { "PLTaskWork", "PLTaskCost", "PLTaskActualStart" }) {
            if (auto column = config->columnDescriptionForColumnWithName(QString::fromLatin1(extra)))
                columns.append(column);
        }
        sheet->setColumns(columns);
        sheet->reloadData();
        geometry = printTableGeometryForGridView(*sheet);
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
    }
    std::unique_ptr<PLPrintTableView> view(PLPrintContentScaleType fit)
    {
        settings->setContentScaleType(fit);
        auto printView = std::make_unique<PLPrintTableView>(&document, geometry);
        printView->setConfig(settings);
        return printView;
    }
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
    std::shared_ptr<PLPrintTableGeometry> geometry;
    std::shared_ptr<PLPrintInfo> settings;
};

// A full table layout (rows, fit scale, horizontal and vertical pages): 0 at the natural scale, 1 fitting
// the whole table on one page.
void BM_PrintTableLayout(benchmark::State& state)
{
    PrintBenchPlan plan(state.range(0));
    const auto fit = state.range(1) == 0 ? PLPrintContentScaleType::Natural : PLPrintContentScaleType::FitBoth;
    auto view = plan.view(fit);
    for (auto _ : state)
        view->calculateLayout();
    state.counters["columns"] = double(plan.geometry->columns.size());
    state.counters["pages"] = double(view->pageCount());
    state.counters["scale"] = plan.settings->contentScaling();
}
BENCHMARK(BM_PrintTableLayout)->Args({ 50000, 0 })->Args({ 50000, 1 })->Unit(benchmark::kMillisecond);

// Building the sheet's rows for the same tasks, as a second measure of the same run.
void BM_PrintSheetRows(benchmark::State& state)
{
    PrintBenchPlan plan(state.range(0));
    for (auto _ : state)
        plan.sheet->buildRows();
}
BENCHMARK(BM_PrintSheetRows)->Arg(50000)->Unit(benchmark::kMillisecond);

// One page of the middle of the table painted into an image at paper size.
void BM_PrintTablePage(benchmark::State& state)
{
    PrintBenchPlan plan(state.range(0));
    auto view = plan.view(PLPrintContentScaleType::Natural);
    view->setCurPage(view->pageCount() / 2);
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view->drawPage(painter);
    }
}
BENCHMARK(BM_PrintTablePage)->Arg(50000)->Unit(benchmark::kMillisecond);

// Every page written to a PDF file.
void BM_PrintTablePdf(benchmark::State& state)
{
    PrintBenchPlan plan(state.range(0));
    auto view = plan.view(PLPrintContentScaleType::Natural);
    QTemporaryDir folder;
    for (auto _ : state) {
        QString error;
        if (!writePrintPdf(*view, folder.filePath(QStringLiteral("table.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = double(view->pageCount());
}
BENCHMARK(BM_PrintTablePdf)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same plan with about 1.5 links per task, printed as a Gantt chart of a year on day columns.
struct GanttPrintBenchPlan
{
    explicit GanttPrintBenchPlan(int64_t count)
        : plan(count, true)
    {
        PLProject* project = plan.document.project();
        ganttConfig
            = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), project);
        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = project->startDate();
        setup.rangeEnd = project->startDate() + 365 * 1440;
        setup.automaticColumnWidth = 16;
        timeline.setSetup(setup);
        plan.settings->setContentScaleType(PLPrintContentScaleType::Natural);
    }
    std::unique_ptr<PLPrintGanttView> view()
    {
        auto printView = std::make_unique<PLPrintGanttView>(&plan.document, plan.geometry, ganttConfig.get(), timeline);
        printView->setConfig(plan.settings);
        return printView;
    }
    PrintBenchPlan plan;
    std::shared_ptr<PLGanttViewDisplayConfig> ganttConfig;
    PLTimelineGeometry timeline;
};

// A full Gantt layout: table and timeline pages, every printed bar, row and link. BM_PrintTableLayout of
// the same run is the table's share of it.
void BM_PrintGanttLayout(benchmark::State& state)
{
    GanttPrintBenchPlan gantt(state.range(0));
    auto view = gantt.view();
    for (auto _ : state)
        view->calculateLayout();
    state.counters["pages"] = double(view->pageCount());
    state.counters["links"] = double(view->printLinks().size());
    state.counters["rows"] = double(view->printRows().size());
}
BENCHMARK(BM_PrintGanttLayout)->Arg(50000)->Unit(benchmark::kMillisecond);

// One timeline page from the middle of the chart painted into an image at paper size.
void BM_PrintGanttPage(benchmark::State& state)
{
    GanttPrintBenchPlan gantt(state.range(0));
    auto view = gantt.view();
    const uint64_t across = view->pageCountHorizontal();
    const uint64_t down = view->pageCountVertical();
    const uint64_t h = std::min<uint64_t>(view->firstTimelinePage() + 2, across - 1);
    view->setCurPage((down / 2) * across + h);
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view->drawPage(painter);
    }
    state.counters["page"] = double(view->curPage());
}
BENCHMARK(BM_PrintGanttPage)->Arg(50000)->Unit(benchmark::kMillisecond);

// Every page of the chart written to a PDF file.
void BM_PrintGanttPdf(benchmark::State& state)
{
    GanttPrintBenchPlan gantt(state.range(0));
    auto view = gantt.view();
    QTemporaryDir folder;
    for (auto _ : state) {
        QString error;
        if (!writePrintPdf(*view, folder.filePath(QStringLiteral("gantt.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = double(view->pageCount());
}
BENCHMARK(BM_PrintGanttPdf)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
