#include "document/PLDocument.h"
#include "grid/columns/PLColumnDescription.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintTableView.h"
#include "support/GeneratedPlan.h"
#include "support/TestSheet.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A task sheet of generated tasks with ten columns: the Entry table's and three more.
struct PrintBenchPlan
{
    explicit PrintBenchPlan(int64_t count)
    {
        fillGeneratedPlan(*document.project(), count);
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

} // namespace
