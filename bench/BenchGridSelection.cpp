#include "document/PLDocument.h"
#include "support/GeneratedPlan.h"
#include "support/TestSheet.h"

#include <benchmark/benchmark.h>

namespace {

struct SelectionBenchPlan
{
    explicit SelectionBenchPlan(int64_t count)
    {
        fillGeneratedPlan(*document.project(), count);
        document.project()->applyTaskFilter();
        sheet = std::make_unique<TestSheet>(&document);
        sheet->resize(1280, 800);
        sheet->reloadData();
    }
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
};

SelectionBenchPlan& selectionPlan()
{
    static SelectionBenchPlan plan(100000);
    return plan;
}

// A click on a cell, then a shift click that spans the given rows and 8 columns (or every column when the
// table has fewer), committed with the configuration copy, the outline and the notification: the cost
// should follow the rows (one range each), not the cells.
void BM_GridSelectCellRectangle(benchmark::State& state)
{
    TestSheet& sheet = *selectionPlan().sheet;
    const int64_t rows = std::min<int64_t>(state.range(0), int64_t(sheet.rowCount()));
    // Argument 1: 0 leaves column 0 out, so each row is a range of its own; 1 spans every column, so the
    // rectangle is one range.
    const bool fullWidth = state.range(1) != 0;
    const int64_t first = fullWidth ? 0 : 1;
    const int64_t columns = std::min<int64_t>(8, int64_t(sheet.columnCount()) - first);
    for (auto _ : state) {
        sheet.selectCellAtRow(0, first, false);
        sheet.selection().shiftClickedCellAtRow(rows - 1, first + columns - 1);
    }
    state.counters["cells"] = double(sheet.selectedCells().count());
    state.counters["ranges"] = double(sheet.selectedCells().ranges().size());
}
BENCHMARK(BM_GridSelectCellRectangle)
    ->Args({ 1, 0 })
    ->Args({ 1000, 0 })
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond);

// Selecting whole rows 0 ..< n with one shift extension, committed (for a ratio in the same run).
void BM_GridSelectRowRun(benchmark::State& state)
{
    TestSheet& sheet = *selectionPlan().sheet;
    const int64_t rows = std::min<int64_t>(state.range(0), int64_t(sheet.rowCount()));
    for (auto _ : state) {
        sheet.selectRow(0, false);
        sheet.selection().selectContiguousRows({ 0, rows - 1 }, { 0, 0 }, { 0, 0 });
    }
}
BENCHMARK(BM_GridSelectRowRun)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
