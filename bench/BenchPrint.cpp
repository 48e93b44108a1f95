#include "document/PLDocument.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLNotificationCenter.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/ui/PLPrintTokenTextView.h"
#include "printing/views/PLPrintGanttView.h"
#include "printing/views/PLPrintKanbanView.h"
#include "printing/views/PLPrintNetworkView.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintTableView.h"
#include "printing/views/PLPrintUsageView.h"
#include "support/GeneratedPlan.h"
#include "support/TestSheet.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/network/PLNetworkLayout.h"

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

// The same plan printed as a task usage view of a year on day columns with three detail lines (work, cost,
// actual work): rows three lines high.
struct UsagePrintBenchPlan
{
    explicit UsagePrintBenchPlan(int64_t count)
        : plan(count)
    {
        PLProject* project = plan.document.project();
        config = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(
            project->displayConfigForViewWithName(QStringLiteral("PLTaskUsage")));
        config->setRegisterUndo(false);
        config->setNotify(false);
        config->setDetailColumns({ PLUsageDetailWork, PLUsageDetailCost, PLUsageDetailActualWork });
        auto geometry = std::make_shared<PLPrintTableGeometry>(*plan.geometry);
        for (PLRowInfo& row : geometry->rows)
            row.rowHeight = row.scaledRowHeight = 3 * 17 + 2;
        geometry->greatestRowHeight = 3 * 17 + 2;
        source.config = config.get();
        source.details = config->detailColumns();
        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = project->startDate();
        setup.rangeEnd = project->startDate() + 365 * 1440;
        setup.automaticColumnWidth = 16;
        source.timeline.setSetup(setup);
        sheet = geometry;
        plan.settings->setContentScaleType(PLPrintContentScaleType::Natural);
    }
    std::unique_ptr<PLPrintUsageView> view()
    {
        auto printView = std::make_unique<PLPrintUsageView>(&plan.document, sheet, source);
        printView->setConfig(plan.settings);
        return printView;
    }
    PrintBenchPlan plan;
    std::shared_ptr<PLUsageViewDisplayConfig> config;
    std::shared_ptr<PLPrintTableGeometry> sheet;
    PLUsagePrintSource source;
};

// A full usage layout: table and timeline pages and the page entries of every row.
void BM_PrintUsageLayout(benchmark::State& state)
{
    UsagePrintBenchPlan usage(state.range(0));
    auto view = usage.view();
    for (auto _ : state)
        view->calculateLayout();
    state.counters["pages"] = double(view->pageCount());
    state.counters["valueRequests"] = double(view->lastValueRequests());
}
BENCHMARK(BM_PrintUsageLayout)->Arg(50000)->Unit(benchmark::kMillisecond);

// One timeline page from the middle of the usage print painted into an image at paper size.
void BM_PrintUsagePage(benchmark::State& state)
{
    UsagePrintBenchPlan usage(state.range(0));
    auto view = usage.view();
    const uint64_t across = view->pageCountHorizontal();
    const uint64_t down = view->pageCountVertical();
    view->setCurPage((down / 2) * across + std::min<uint64_t>(view->usageStartPageIndex() + 2, across - 1));
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view->drawPage(painter);
    }
    state.counters["page"] = double(view->curPage());
}
BENCHMARK(BM_PrintUsagePage)->Arg(50000)->Unit(benchmark::kMillisecond);

// Every page of the usage print written to a PDF file.
void BM_PrintUsagePdf(benchmark::State& state)
{
    UsagePrintBenchPlan usage(state.range(0));
    auto view = usage.view();
    QTemporaryDir folder;
    for (auto _ : state) {
        QString error;
        if (!writePrintPdf(*view, folder.filePath(QStringLiteral("usage.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = double(view->pageCount());
}
BENCHMARK(BM_PrintUsagePdf)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A network print of a generated plan of 50,000 tasks with about 1.5 links per task on A4 landscape.
struct NetworkPrintBenchPlan
{
    NetworkPrintBenchPlan()
    {
        fillGeneratedPlan(project, 50000);
        addGeneratedCrossLinks(project);
        config->setShowsProjectSummary(false);
        grid = std::make_shared<PLNetworkLayout>();
        grid->rebuild(&project, config.get());
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
        settings->setContentScaleType(PLPrintContentScaleType::Natural);
        settings->setContentScaling(1.0);
    }
    std::unique_ptr<PLPrintNetworkView> view()
    {
        auto printView = std::make_unique<PLPrintNetworkView>(&document, grid, config.get());
        printView->setConfig(settings);
        return printView;
    }
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLNetworkViewDisplayConfig> config = PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(
        QStringLiteral("PLTaskNetworkDiagram"), &project);
    std::shared_ptr<PLNetworkLayout> grid;
    std::shared_ptr<PLPrintInfo> settings;
};

NetworkPrintBenchPlan& networkPrintPlan()
{
    static NetworkPrintBenchPlan plan;
    return plan;
}

// The print layout of the diagram: box geometry, pages, every box and link placed (target 1 s).
void BM_PrintNetworkLayout(benchmark::State& state)
{
    NetworkPrintBenchPlan& plan = networkPrintPlan();
    auto view = plan.view();
    for (auto _ : state)
        view->calculateLayout();
    state.counters["pages"] = double(view->pageCount());
    state.counters["links"] = double(view->printedLinks().size());
}
BENCHMARK(BM_PrintNetworkLayout)->Unit(benchmark::kMillisecond);

// One page from the middle of the diagram painted into an image at paper size (target 50 ms).
void BM_PrintNetworkPage(benchmark::State& state)
{
    NetworkPrintBenchPlan& plan = networkPrintPlan();
    auto view = plan.view();
    // The page of the middle task's box.
    const auto& tasks = plan.project.tasks();
    if (const auto* box = view->printedBoxForTask(tasks[tasks.size() / 2].get()))
        view->setCurPage(box->verticalPage * view->pageCountHorizontal() + box->horizontalPage);
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view->drawPage(painter);
    }
    state.counters["boxes"] = double(view->boxesOnPage(view->curPage()).size());
}
BENCHMARK(BM_PrintNetworkPage)->Unit(benchmark::kMillisecond);

// Every page of the diagram written to a PDF file.
void BM_PrintNetworkPdf(benchmark::State& state)
{
    NetworkPrintBenchPlan& plan = networkPrintPlan();
    auto view = plan.view();
    QTemporaryDir folder;
    for (auto _ : state) {
        QString error;
        if (!writePrintPdf(*view, folder.filePath(QStringLiteral("network.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = double(view->pageCount());
}
BENCHMARK(BM_PrintNetworkPdf)->Iterations(1)->Unit(benchmark::kMillisecond);

// A board of 50,000 cards in four columns, a third with notes, printed on A4 landscape.
struct KanbanPrintBenchPlan
{
    KanbanPrintBenchPlan()
    {
        fillGeneratedPlan(project, 50000);
        config
            = PLContentViewDisplayConfig::create<PLKanbanViewDisplayConfig>(QStringLiteral("PLKanbanView"), &project);
        config->setShowResources(false);
        auto columns = std::make_shared<PLPrintKanbanView::Board>();
        for (int c = 0; c < 4; ++c) {
            auto column = std::make_shared<PLKanbanColumn>(&project, PLKanbanCustomColumnPrefix + QString::number(c));
            column->setTitle(QStringLiteral("Column %1").arg(c + 1));
            columns->push_back({ column, {} });
        }
        int64_t i = 0;
        for (const auto& task : project.tasks()) {
            if (task->summary() || task == project.projectTask())
                continue;
            if (i % 3 == 0)
                task->setNotes(QStringLiteral("Notes of the task, long enough to wrap over two lines on a card."));
            (*columns)[size_t(i % 4)].tasks.append(task);
            ++i;
        }
        board = columns;
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
    }
    std::unique_ptr<PLPrintKanbanView> view(PLPrintContentScaleType fit)
    {
        settings->setContentScaleType(fit);
        settings->setContentScaling(1.0);
        auto printView = std::make_unique<PLPrintKanbanView>(&document, config, board);
        printView->setConfig(settings);
        return printView;
    }
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLKanbanViewDisplayConfig> config;
    std::shared_ptr<const PLPrintKanbanView::Board> board;
    std::shared_ptr<PLPrintInfo> settings;
};

KanbanPrintBenchPlan& kanbanPrintPlan()
{
    static KanbanPrintBenchPlan plan;
    return plan;
}

// The board's print layout with fit to width: the board measured for the scale, then laid out (target 1 s).
void BM_PrintKanbanLayout(benchmark::State& state)
{
    KanbanPrintBenchPlan& plan = kanbanPrintPlan();
    auto view = plan.view(PLPrintContentScaleType::FitWidth);
    for (auto _ : state)
        view->calculateLayout();
    state.counters["pages"] = double(view->pageCount());
    state.counters["scale"] = plan.settings->contentScaling();
}
BENCHMARK(BM_PrintKanbanLayout)->Unit(benchmark::kMillisecond);

// One page of cards from the middle of the board painted into an image (target 30 ms).
void BM_PrintKanbanPage(benchmark::State& state)
{
    KanbanPrintBenchPlan& plan = kanbanPrintPlan();
    auto view = plan.view(PLPrintContentScaleType::Natural);
    view->setCurPage((view->pageCountVertical() / 2) * view->pageCountHorizontal());
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view->drawPage(painter);
    }
    state.counters["page"] = double(view->curPage());
}
BENCHMARK(BM_PrintKanbanPage)->Unit(benchmark::kMillisecond);

// Every page of the board written to a PDF file.
void BM_PrintKanbanPdf(benchmark::State& state)
{
    KanbanPrintBenchPlan& plan = kanbanPrintPlan();
    auto view = plan.view(PLPrintContentScaleType::Natural);
    QTemporaryDir folder;
    for (auto _ : state) {
        QString error;
        if (!writePrintPdf(*view, folder.filePath(QStringLiteral("board.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = double(view->pageCount());
}
BENCHMARK(BM_PrintKanbanPdf)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

/// A preview over the 50,000-task sheet at zoom 1, with a header of three cells.
struct PreviewBenchPlan
{
    PreviewBenchPlan()
        : plan(50000)
    {
        plan.settings->setRegisterUndo(true);
        plan.settings->setNotify(true);
        plan.settings->setDrawsHeader(true);
        plan.document.project()->setPrintInfo(plan.settings);
        preview = std::make_unique<PLPrintPreviewViewController>(QSize(1280, 800), 40, &plan.document);
        preview->setPrintView(plan.view(PLPrintContentScaleType::Natural), nullptr);
        preview->setStandardZoomLevel(1.0);
        preview->selectZoomTag(100);
    }
    PLPrintPreviewPageController* page() { return preview->centerView()->pageController(); }
    PrintBenchPlan plan;
    std::unique_ptr<PLPrintPreviewViewController> preview;
};

/// Counts the layouts of the print view it observes.
struct LayoutCounter
{
    explicit LayoutCounter(PLPrintView* view)
        : token(PLNotificationCenter::defaultCenter().observe(
            PLPrintViewWillChange, view, [this](const PLNotification&) { ++layouts; }))
    { }
    int layouts = 0;
    PLObserverToken token;
};

} // namespace

// The end of a header edit to the redrawn header: the text stored as one undo step, no layout of the pages.
void BM_PrintPreviewHeaderEditEnd(benchmark::State& state)
{
    PreviewBenchPlan bench;
    PLPrintPreviewHeaderFooterView* header = bench.page()->headerView();
    LayoutCounter counter(bench.preview->printView());
    QImage image(header->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        header->setCurrentCellIndex(round++ % 3);
        header->startEditing();
        header->currentEditor()->insertToken(QStringLiteral("PLPrintPageNumber"));
        state.ResumeTiming();
        header->endEditing();
        QPainter painter(&image);
        header->paintArea(painter);
    }
    state.counters["layouts"] = double(counter.layouts);
}
BENCHMARK(BM_PrintPreviewHeaderEditEnd)->Unit(benchmark::kMillisecond);

// An option that needs a full layout (the ID column) to the re-rendered page.
void BM_PrintPreviewOptionRelayout(benchmark::State& state)
{
    PreviewBenchPlan bench;
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bench.preview->printInfo()->setPrintNumberColumn(!bench.preview->printInfo()->printNumberColumn());
        image.fill(Qt::white);
        QPainter painter(&image);
        bench.preview->printView()->drawPreviewContentInRect(painter, QRectF(0, 0, 842, 595));
    }
}
BENCHMARK(BM_PrintPreviewOptionRelayout)->Unit(benchmark::kMillisecond);

// A page turn: the inspector refreshed and the page rendered, with no layout and no printer query.
void BM_PrintPreviewPageTurn(benchmark::State& state)
{
    PreviewBenchPlan bench;
    LayoutCounter counter(bench.preview->printView());
    QImage image(842, 595, QImage::Format_ARGB32_Premultiplied);
    PLPrintView* view = bench.preview->printView();
    const int queries = bench.preview->paperListQueries();
    for (auto _ : state) {
        if (view->curPage() + 1 >= view->pageCount())
            view->firstPage();
        else
            view->setCurPage(view->curPage() + 1);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->drawPreviewContentInRect(painter, QRectF(0, 0, 842, 595));
    }
    state.counters["layouts"] = double(counter.layouts);
    state.counters["printerQueries"] = double(bench.preview->paperListQueries() - queries);
}
BENCHMARK(BM_PrintPreviewPageTurn)->Unit(benchmark::kMillisecond);
