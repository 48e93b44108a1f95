#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLResourcesTextGridCell.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TaskSheetSetup.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QMimeData>

#include <benchmark/benchmark.h>

namespace {

/// A task sheet whose row drags are dropped on itself at `dropRow` at once.
class DropBenchSheet : public PLTasksView
{
public:
    using PLTasksView::PLTasksView;
    Qt::DropAction execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap&) override
    {
        Qt::DropAction operation = Qt::MoveAction;
        uint64_t row = dropRow;
        if (acceptDropWithType(PLTaskPBoardType, data.get(), &operation, &row) != 0)
            performDropWithType(PLTaskPBoardType, data.get(), operation, row);
        return operation;
    }
    uint64_t dropRow = 0;
};

struct DropPasteBenchPlan
{
    explicit DropPasteBenchPlan(int64_t count)
    {
        fillGeneratedPlan(*document.project(), count, true);
        document.project()->applyTaskFilter();
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<DropBenchSheet>(&document);
        showEntryTableForTest(*sheet, document);
        sheet->resize(1280, 800);
        sheet->reloadData();
    }
    PLDocumentController controller;
    PLDocument document;
    std::unique_ptr<DropBenchSheet> sheet;
};

DropPasteBenchPlan& dropPastePlan()
{
    // Kept to the end of the process: its window and document controller outlive the application object.
    static DropPasteBenchPlan* plan = new DropPasteBenchPlan(50000);
    return *plan;
}

// 1,000 selected tasks dragged in the row strip and dropped in the middle of a 50,000-task project: the
// project's move, the sheet's reload and the reselection of the moved tasks. Undone between runs.
void BM_TaskSheetDropMovesThousandTasks(benchmark::State& state)
{
    DropPasteBenchPlan& plan = dropPastePlan();
    DropBenchSheet& sheet = *plan.sheet;
    PLIndexSet rows;
    for (uint64_t row = 100; row < 2100; row += 2)
        rows.add(row);
    sheet.dropRow = sheet.entryCount() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.selectRowIndexes(rows);
        state.ResumeTiming();
        sheet.moveRowWithEvent(QPointF());
        state.PauseTiming();
        plan.document.undoManager()->undo();
        sheet.reloadData();
        state.ResumeTiming();
    }
    state.counters["selected"] = double(sheet.selectedEntries().count());
}
BENCHMARK(BM_TaskSheetDropMovesThousandTasks)->Unit(benchmark::kMillisecond)->Iterations(3);

// A copied cell payload of 10,000 rows of three columns pasted over existing tasks: one undo group, one
// recalculation; the values are written in a loop, so the stack does not grow with the rows.
void BM_TaskSheetPastesTenThousandRecords(benchmark::State& state)
{
    DropPasteBenchPlan& plan = dropPastePlan();
    PLTasksView& sheet = *plan.sheet;
    PLEntryPasteboardData::Payload records;
    for (int i = 0; i < 10000; ++i) {
        auto record = std::make_shared<PLEntryPasteboardData>();
        record->setEntryType(PLEntryType::Task);
        for (const auto& [column, value] :
            { std::pair { QStringLiteral("PLTaskName"), QVariant(QStringLiteral("Pasted %1").arg(i)) },
                std::pair { QStringLiteral("PLTaskNotes"), QVariant(QStringLiteral("Note %1").arg(i)) },
                std::pair { QStringLiteral("PLTaskContact"), QVariant(QStringLiteral("T%1").arg(i)) } }) {
            auto data = std::make_shared<PLColumnPasteboardData>();
            data->setColumnIdentifier(column);
            data->setValue(value);
            record->columnData().append(data);
        }
        records.append(record);
    }
    QMimeData clipboard;
    clipboard.setData(PLGridCellValuesPBoardType, PLEntryPasteboardData::archivedPayload(records));
    sheet.clipboardData = [&clipboard] { return &clipboard; };
    PLIndexSet rows;
    rows.addRange(1, 10000);
    for (auto _ : state) {
        state.PauseTiming();
        plan.controller.cutedOrCopyedItems() = { plan.document.project()->taskAtRow(1) };
        sheet.selectRowIndexes(rows);
        state.ResumeTiming();
        sheet.paste(0);
        state.PauseTiming();
        plan.document.undoManager()->undo();
        state.ResumeTiming();
    }
    sheet.clipboardData = {};
}
BENCHMARK(BM_TaskSheetPastesTenThousandRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke in the resource names cell of a project with 2,000 resources: the tidy-up of the typed text
// and the completion of the item at the insertion point against the list.
void BM_ResourcesCellKeystroke(benchmark::State& state)
{
    static PLDocument& document = *new PLDocument;
    static bool filled = false;
    if (!filled) {
        for (int i = 0; i < 2000; ++i) {
            auto resource = PLResource::resourceWithProject(document.project());
            resource->setName(QStringLiteral("Resource %1").arg(i, 4, 10, QLatin1Char('0')));
            document.project()->insertResourceAtIndex(resource, i);
        }
        filled = true;
    }
    PLResourcesTextGridCell cell;
    FakeCellControlView view;
    cell.setDocument(&document);
    cell.setObjectValue(QString());
    cell.setControlView(&view);
    cell.setInEditing(true);
    view.editing = true;
    const QString typed = QStringLiteral("Resource 0001;  Resource 0002;resource 19");
    for (auto _ : state) {
        view.editor.text = typed;
        view.editor.selection = { typed.size(), 0 };
        cell.textViewDidChangeSelection({ typed.size() - 1, 0 });
        cell.textDidChange();
        benchmark::DoNotOptimize(view.editor.text);
    }
    state.counters["items"] = double(cell.objectValues().size());
}
BENCHMARK(BM_ResourcesCellKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
