/*
 * Measures copying a whole task sheet to the clipboard and the phases of searching in it. Both
 * benchmarks run on a generated plan shown in a sheet inside a scroll view. The copy is timed by
 * the framework. The search takes its own clock readings for opening the bar, setting a search
 * string, editing a cell with a redraw, and rebuilding the index, and reports the average of each
 * as a counter.
 */
#include "BenchClock.h"
#include "document/PLDocument.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTextFinder.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TaskSheetSetup.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Members are destroyed in reverse order, so the scroll view goes before the document that its
// sheet displays. The sheet is a plain pointer handed to the scroll view, and this struct does not
// delete it.
struct SheetCopyFindPlan
{
    explicit SheetCopyFindPlan(int64_t count)
    {
        fillGeneratedPlan(*document.project(), count);
        document.project()->applyTaskFilter();
        // Drops the undo steps recorded while the plan was filled, so they are not carried through
        // the measurements.
        document.undoManager()->removeAllActions();
        sheet = new PLTasksView(&document);
        showEntryTableForTest(*sheet, document);
        scrollView.resize(1280, 800);
        scrollView.setDocumentView(sheet);
        sheet->reloadData();
    }
    PLDocument document;
    PLScrollView scrollView;
    PLTasksView* sheet = nullptr;
};

// Copying every row of a 50,000-task sheet (Entry table) to the clipboard: text and payload.
void BM_SheetCopyAllRows(benchmark::State& state)
{
    SheetCopyFindPlan plan(state.range(0));
    // The copy takes no rows as argument and works from the selection, which has to be made before
    // the loop.
    plan.sheet->selectAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.sheet->writeEntryValuesToPasteboard());
}
BENCHMARK(BM_SheetCopyAllRows)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the find bar on a 50,000-task sheet (the index built), one typed character's search and highlight,
// and an in-place edit with the bar open to the redrawn sheet.
void BM_SheetFind(benchmark::State& state)
{
    SheetCopyFindPlan plan(state.range(0));
    // Resolved once, so that finding the column is not part of the edit time.
    const uint64_t column = plan.sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    double open = 0;
    double index = 0;
    double typed = 0;
    double edit = 0;
    int round = 0;
    for (auto _ : state) {
        PLBenchClock::TimePoint start = PLBenchClock::now();
        plan.sheet->performTextFinderAction(PLTextFinder::ShowFindInterface);
        open += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
        start = PLBenchClock::now();
        plan.sheet->textFinder()->setSearchString(QStringLiteral("Ta"));
        typed += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
        start = PLBenchClock::now();
        // The growing number gives each round a different text ("Task edited 1", then "Task edited
        // 2"), so the edit changes the cell every time. The edits are not undone.
        plan.sheet->setValueForCellAtRow(QStringLiteral("Task edited %1").arg(++round), 3, column);
        plan.sheet->reloadData();
        QPainter painter(&image);
        plan.sheet->drawContentInRect(painter, QRectF(0, 0, 1280, 800), PLDrawContext::screen());
        edit += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
        // Closing the bar lets the next round measure a real opening. It lies between two clock
        // readings, so it counts in none of the four figures, though the framework's total
        // includes it.
        plan.sheet->performTextFinderAction(PLTextFinder::HideFindInterface);
        start = PLBenchClock::now();
        plan.sheet->rebuildTextFindIndex();
        index += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
    }
    const double rounds = double(state.iterations());
    state.counters["open_ms"] = open / rounds;
    state.counters["index_ms"] = index / rounds;
    state.counters["type_ms"] = typed / rounds;
    state.counters["edit_ms"] = edit / rounds;
}
BENCHMARK(BM_SheetFind)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
