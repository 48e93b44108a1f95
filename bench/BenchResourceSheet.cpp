/*
 * Measures a resource sheet without a window on screen: painting one frame, pasting copied
 * resources and dropping contact cards. ResourceSheetBench builds the document, the view and a
 * private clipboard that the sheet reads in place of the system's. The paste and drop benchmarks
 * share one pattern: the operation is timed, then with the timer paused pending events are
 * delivered, the change is undone and the sheet is reloaded. That order gives the next iteration
 * the same starting rows.
 */
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLRowDrop.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLResourcesView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

/// A document of `count` work resources named "Person n" in a resource sheet showing the Entry table.
struct ResourceSheetBench
{
    explicit ResourceSheetBench(int64_t count)
    {
        PLProject& project = *document.project();
        project.setMultipleResources(true);
        for (int64_t i = 0; i < count; ++i) {
            auto resource = PLResource::resourceWithProject(&project);
            resource->setName(QStringLiteral("Person %1").arg(i + 1));
            resource->setIsNull(false);
            project.addResource(resource);
        }
        project.setMultipleResources(false);
        project.applyResourceFilter();
        // Leaves the undo stack empty, so that an undo in a benchmark reverses the measured change
        // and not the filling above.
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<PLResourcesView>(&document);
        auto config = std::dynamic_pointer_cast<PLGridViewDisplayConfig>(
            project.displayConfigForViewWithName(QStringLiteral("PLResourceSheet")));
        // The lookup or the cast can yield null; the sheet then keeps the columns it was built
        // with.
        if (config) {
            config->setCurrentTableName(QStringLiteral("ResourceTableEntryColumns"));
            sheet->setDisplayConfig(config.get());
        }
        // The lambda holds this, so the object must stay at the address where it was constructed.
        sheet->clipboardData = [this] { return &clipboard; };
        sheet->resize(1280, 800);
        sheet->reloadData();
    }
    PLDocumentController controller;
    PLDocument document;
    QMimeData clipboard;
    // Declared last and therefore destroyed first, while the document and the clipboard it points
    // to still exist.
    std::unique_ptr<PLResourcesView> sheet;
};

// One frame of the resource sheet over 50,000 resources scrolled to the middle, painted into a 1280 × 800 image.
void BM_ResourceSheetFrame(benchmark::State& state)
{
    ResourceSheetBench plan(state.range(0));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const double middle = double(plan.sheet->rowsHeight()) / 2;
    const QRectF frame(0, middle, 1280, 800);
    for (auto _ : state) {
        QPainter painter(&image);
        // Moves the frame's top left corner to the image origin. With 1,000,000 units of row
        // height the frame starts at 500,000, and content at that height lands on pixel row 0.
        painter.translate(-frame.topLeft());
        plan.sheet->drawContentInRect(painter, frame, PLDrawContext::screen());
    }
}
BENCHMARK(BM_ResourceSheetFrame)->Arg(50000)->Unit(benchmark::kMillisecond);

// Pasting 2,000 copied resources (each given a unique name) into a project of 5,000, with the sheet's reload.
void BM_ResourceSheetPasteCopies(benchmark::State& state)
{
    ResourceSheetBench plan(5000);
    PLProject& project = *plan.document.project();
    QStringList references;
    // The argument must not exceed the 5,000 resources of the sheet, as each index is looked up in
    // the project.
    for (int64_t i = 0; i < state.range(0); ++i) {
        const auto resource = project.resourceAtIndex(i);
        // A copied resource is registered twice, as an object with the controller and as an
        // identifier in the clipboard text, both in the same order.
        plan.controller.cutedOrCopyedItems().append(resource);
        references << resource->pasteboardIdentifier();
    }
    plan.clipboard.setData(PLResourcePBoardType, references.join(u'\n').toUtf8());
    for (auto _ : state) {
        plan.sheet->paste(0);
        state.PauseTiming();
        // Delivers the events still queued by the paste before the undo, so that they neither run
        // against the reverted project nor fall into the next timed paste.
        QCoreApplication::processEvents();
        plan.document.undoManager()->undo();
        plan.sheet->reloadData();
        state.ResumeTiming();
    }
    state.counters["resources"] = double(project.numberOfResources());
}
BENCHMARK(BM_ResourceSheetPasteCopies)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Dropping a card text of 500 contacts on the sheet of 1,000 resources, to the reloaded sheet.
void BM_ResourceSheetCardDrop(benchmark::State& state)
{
    ResourceSheetBench plan(1000);
    QString cards;
    for (int64_t i = 0; i < state.range(0); ++i) {
        // arg() replaces every %1 in the card, so card 7 carries its number in the name, mail,
        // phone and street fields and differs from the other 499.
        cards += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Guest%1;Card;;;\r\nFN:Card Guest%1\r\n"
                                "EMAIL;TYPE=INTERNET:guest%1@example.org\r\nTEL;TYPE=WORK:+49 30 %1\r\n"
                                "ADR;TYPE=WORK:;;Street %1;Berlin;;10115;Germany\r\nEND:VCARD\r\n")
                     .arg(i);
    }
    QMimeData data;
    data.setData(QStringLiteral("text/vcard"), cards.toUtf8());
    for (auto _ : state) {
        // Operation and row are passed by pointer to the accept call, which may change them, so
        // they start anew in each iteration. The row begins at the entry count, one past the last
        // row.
        Qt::DropAction operation = Qt::CopyAction;
        uint64_t row = plan.sheet->entryCount();
        plan.sheet->acceptDropWithType(PLRowDrop::CardsKind, &data, &operation, &row);
        benchmark::DoNotOptimize(plan.sheet->performDropWithType(PLRowDrop::CardsKind, &data, operation, row));
        state.PauseTiming();
        QCoreApplication::processEvents();
        plan.document.undoManager()->undo();
        plan.sheet->reloadData();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResourceSheetCardDrop)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
