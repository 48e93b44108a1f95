// Copying a grid's selection to the clipboard.

#include "document/ui/PLDocumentController.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLEntry.h"
#include "model/exchange/PLPasteboardTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString PLGridView::pasteboardType() const
{
    return PLEntryMovingPBoardType;
}

PLGridCopySource PLGridView::copySource() const
{
    // The two lambdas capture the view itself, so the source must not outlive this grid. A row
    // index past the end of m_rowInfos yields null instead of reading out of range.
    PLGridCopySource source;
    source.entryAtRow = [this](uint64_t row) { return row < m_rowInfos.size() ? m_rowInfos[row].entry : nullptr; };
    source.rowCount = rowCount();
    source.entryCount = entryCount();
    for (const auto& cell : m_columnCells)
        source.columnIdentifiers << cell->identifier();
    source.selectedRows = m_selectedRows;
    source.selectedCols = m_selectedCols;
    source.selectedCells = m_selectedCells;
    source.pasteboardType = pasteboardType();
    source.shouldWriteRow = [this](PLEntry* entry, uint64_t row) { return shouldWriteToPasteboard(entry, row); };
    return source;
}

QString PLGridView::tabSeparatedStringForSelectedEntries() const
{
    return PLGridCopyWriter::tabSeparatedStringForSelectedEntries(copySource());
}

QList<PLEntry*> PLGridView::writeEntryValuesToPasteboard()
{
    // The list is emptied before the writer runs, so a copy that produces no data leaves it empty
    // while the clipboard keeps what it held. A missing controller skips just this bookkeeping;
    // the clipboard is still written.
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (controller)
        controller->cutedOrCopyedItems().clear();
    PLGridCopyWriter::Result result = PLGridCopyWriter::write(copySource());
    if (!result.data)
        return {};
    if (controller) {
        for (PLEntry* entry : result.entries)
            controller->cutedOrCopyedItems() << entry->shared_from_this();
    }
    // The application owns the data while the clipboard holds it.
    QGuiApplication::clipboard()->setMimeData(result.data.release());
    // These are plain pointers to the entries the writer reported; the result is an empty list
    // when there was nothing to write.
    return result.entries;
}
