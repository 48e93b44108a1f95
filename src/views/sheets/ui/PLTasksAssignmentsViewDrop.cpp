// Dragging, dropping, copying and pasting in the task usage sheet: only tasks travel; assignment rows are
// never dragged or copied; drops aimed at them go to their tasks, pasted cell values to the assignments.

#include "controls/ui/PLTextView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/PLRowDrop.h"
#include "grid/ui/PLTableViewPartner.h"
#include "model/assignments/PLAssignment.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/PLTaskPasteChain.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

// Rows here are sheet rows, which count assignment rows too. m_rows turns them into owner rows
// (those of tasks) and into project rows, the places in the project's visible tasks; passing one
// kind where the other is expected addresses the wrong entry.
bool PLTasksAssignmentsView::shouldStartDraggingOfRowAtIndex(uint64_t row) const
{
    return m_rows.isOwnerRow(row);
}

PLEntry* PLTasksAssignmentsView::addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const
{
    if (!m_rows.isOwnerRow(row))
        return nullptr;
    return PLTasksView::addDragItemForEntryAtRowIndex(row, data);
}

bool PLTasksAssignmentsView::shouldWriteToPasteboard(PLEntry* entry, uint64_t) const
{
    return entry && entry->entryType() == PLEntryType::Task;
}

// Turns a sheet row into a place among the visible tasks. Rows past the last entry keep their
// distance from the end: with 3 visible tasks and 8 sheet entries, sheet row 10 gives 3 + (10 - 8)
// = 5.
uint64_t PLTasksAssignmentsView::projectRowForTaskDrop(uint64_t row) const
{
    PLProject* owner = project();
    const uint64_t visibleCount = owner ? uint64_t(owner->visibleTasks().size()) : 0;
    if (row >= m_rows.entryCount())
        return visibleCount + (row - m_rows.entryCount());
    return m_rows.nextOwnerProjectRow(row);
}

// Tasks without a row in the sheet are left out, so the result can hold fewer rows than there are
// tasks, or none.
PLIndexSet PLTasksAssignmentsView::sheetRowsOfTasks(const QList<std::shared_ptr<PLTask>>& tasks) const
{
    PLIndexSet rows;
    for (const auto& task : tasks) {
        if (const uint64_t row = m_rows.rowOfEntry(task.get()); row != PLNotFound)
            rows.add(row);
    }
    return rows;
}

// Returns 0 to refuse, 2 for tasks, which go between rows, and 1 for things dropped on the row
// itself. Both pointers are read and written back: row moves for tasks only, and operation becomes
// a copy wherever a move makes no sense.
int PLTasksAssignmentsView::acceptDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row)
{
    PLProject* owner = project();
    if (!owner || !row || !operation)
        return 0;
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    if (kind == PLTaskPBoardType) {
        if (*row == 0 && summaryShown)
            return 0;
        const QList<std::shared_ptr<PLTask>> tasks = draggedTasks(data);
        if (tasks.isEmpty())
            return 0;
        // The mark goes before the next task: tasks never land between a task and its assignments.
        *row = m_rows.nextOwnerRow(*row);
        // The first task's project stands for the whole drag; tasks from another project are
        // copied into this one instead of moved.
        if (tasks.constFirst()->project() != owner)
            *operation = Qt::CopyAction;
        return 2;
    }
    // The remaining kinds need an entry under the mouse, so rows past the last one are refused
    // from here on. Tasks were handled before this because they may land below the end.
    PLEntry* entry = *row < m_rows.entryCount() ? entryOfRow(*row) : nullptr;
    if (!entry)
        return 0;
    auto* assignment = dynamic_cast<PLAssignment*>(entry);
    PLTask* task = assignment ? assignment->task() : dynamic_cast<PLTask*>(entry);
    if (kind == PLResourcePBoardType) {
        if (!acceptsDraggedResources(task))
            return 0;
        *operation = Qt::CopyAction;
        return 1;
    }
    if (kind == PLAssignmentPBoardType) {
        // An assignment dragged within its task only shows where it is.
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        // As one branch is a temporary list, the expression yields a list of its own, and the
        // const reference keeps it alive to the end of the block.
        const auto& dragged = controller ? controller->currentDraggedItems() : QList<std::shared_ptr<PLEntry>>();
        const auto* first = dragged.isEmpty() ? nullptr : dynamic_cast<PLAssignment*>(dragged.constFirst().get());
        // performDropWithType() has no case for this kind and returns false for it, so accepting
        // the drag here changes nothing in the project.
        return first && first->task() == task ? 1 : 0;
    }
    if (kind == PLRowDrop::ImageKind) {
        *operation = Qt::CopyAction;
        return 1;
    }
    if (kind == PLRowDrop::UrlKind) {
        // Only the first URL counts, and it has to name a local file; a web address is refused.
        const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
        if (urls.isEmpty() || !urls.constFirst().isLocalFile())
            return 0;
        // An assignment takes pictures only; a task takes any file.
        if (assignment && !QImageReader(urls.constFirst().toLocalFile()).canRead())
            return 0;
        *operation = Qt::CopyAction;
        return 1;
    }
    // Text from other programs goes through the text paste sheet, which is not the sheet's.
    return 0;
}

// Carries out what acceptDropWithType() accepted. Tasks branch off before the entry lookup because
// their row may lie past the last entry.
bool PLTasksAssignmentsView::performDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    if (!project())
        return false;
    if (kind == PLTaskPBoardType)
        return dropTasks(data, operation, row);
    PLEntry* entry = row < m_rows.entryCount() ? entryOfRow(row) : nullptr;
    if (!entry)
        return false;
    auto* assignment = dynamic_cast<PLAssignment*>(entry);
    if (kind == PLResourcePBoardType)
        return dropResourcesOnTask(assignment ? assignment->task() : dynamic_cast<PLTask*>(entry));
    // The entry itself is the target here, even when it is an assignment, unlike resources, which
    // go to the assignment's task.
    if (kind == PLRowDrop::ImageKind || kind == PLRowDrop::UrlKind)
        return dropImageOrFileOnEntry(kind, data, entry, m_rows.projectRowOfRow(row));
    return false;
}

// One pass over the selected rows builds three things: the text, the task identifiers and the
// controller's list of copied entries. pasteAllowedHere() and pasteCellValues() later consult that
// list, so it has to match what the clipboard holds.
void PLTasksAssignmentsView::copyRows()
{
    if (PLTextView* editor = isEditing() ? currentEditor() : nullptr) {
        editor->copyCommand();
        return;
    }
    const PLIndexSet rows = selectedRows();
    if (rows.isEmpty()) {
        writeEntryValuesToPasteboard();
        return;
    }
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (controller)
        controller->cutedOrCopyedItems().clear();
    const PLGridCopySource source = copySource();
    PLTableViewPartner* partner = partnerView();
    QString text;
    QStringList references;
    for (uint64_t row : rows.indexes()) {
        PLEntry* entry = entryOfRow(row);
        if (!entry || !shouldWriteToPasteboard(entry, row))
            continue;
        if (controller)
            controller->cutedOrCopyedItems().append(entry->shared_from_this());
        references.append(entry->pasteboardIdentifier());
        // The identifier of this row is already counted, so a size above 1 means an earlier row
        // was written even if its text was empty. With a blank first row, the second still gets
        // its line break and the lines stay aligned with the identifiers.
        if (!text.isEmpty() || references.size() > 1)
            text += QLatin1Char('\n');
        text += PLGridCopyWriter::tabSeparatedStringForRow(source, row);
        // The usage grid's values of the row follow its cells.
        if (partner)
            text += QLatin1Char('\t') + partner->tabSeparatedStringForRow(row);
    }
    if (references.isEmpty())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(PLTaskPBoardType, references.join(QLatin1Char('\n')).toUtf8());
    data->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool PLTasksAssignmentsView::pasteAllowedHere() const
{
    switch (pasteKind()) {
    case PasteKind::Tasks: {
        // Copied tasks paste while the copy is held, never above the summary row.
        const PLIndexSet entries = selectedEntries();
        const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
        return holdsCopiedTasks() && !(summaryShown && !entries.isEmpty() && entries.firstIndex() == 0);
    }
    case PasteKind::CellValues: {
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        const auto& copied = controller ? controller->cutedOrCopyedItems() : QList<std::shared_ptr<PLEntry>>();
        return !copied.isEmpty() && copied.constFirst() && copied.constFirst()->entryType() == PLEntryType::Task;
    }
    default:
        // Whole columns do not paste between task and assignment rows; text goes through the text paste sheet.
        return false;
    }
}

// Unlike projectRowForTaskDrop(), an assignment row leads back to its own task, not on to the
// next. With a task in sheet row 4, its assignments in 5 and 6 and the next task in 7, row 5
// pastes at the task of row 4.
uint64_t PLTasksAssignmentsView::projectRowForPaste(uint64_t row) const
{
    if (row == PLNotFound)
        return PLNotFound;
    PLProject* owner = project();
    const uint64_t visibleCount = owner ? uint64_t(owner->visibleTasks().size()) : 0;
    if (row >= m_rows.entryCount())
        return visibleCount + (row - m_rows.entryCount());
    return m_rows.projectRowOfRow(m_rows.ownerRowOfRow(row));
}

// Gives the paste target in project rows. Selected task rows decide first; without them the row of
// the first selected cell does.
PLTasksView::PasteTarget PLTasksAssignmentsView::pasteTarget() const
{
    PasteTarget target;
    const PLIndexSet taskRows = selectedTasksIndexes();
    target.selected = m_rows.projectRowsOfRows(taskRows);
    target.row = !taskRows.isEmpty() ? m_rows.projectRowOfRow(taskRows.firstIndex())
                                     : projectRowForPaste(firstSelectedCellRow());
    const PLIndexSet rows = selectedRows();
    if (!rows.isEmpty()) {
        target.oneRecordRows = target.selected;
    } else {
        const uint64_t columns = columnCount();
        // Cells are numbered row by row, so dividing by the column count gives the row; a sheet
        // without columns is kept away from that division.
        const PLIndexSet cells = columns == 0 ? PLIndexSet() : selectedCells();
        for (const PLIndexSet::Range& range : cells.ranges()) {
            // The range's end is exclusive. With 5 columns, cells 3 to 11 have the end 12 and
            // touch rows 3 / 5 = 0 to 11 / 5 = 2. An assignment row and its task give the same
            // project row, which the set holds once.
            for (uint64_t row = range.location / columns; row <= (range.end() - 1) / columns; ++row) {
                if (const uint64_t projectRow = projectRowForPaste(row); projectRow != PLNotFound)
                    target.oneRecordRows.add(projectRow);
            }
        }
    }
    return target;
}

// Takes one of two routes: below the row the values become new tasks, otherwise they go into
// entries that exist. Tag 1 asks for below, and tag 0 leaves the choice to the option key.
void PLTasksAssignmentsView::pasteCellValues(int64_t tag)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    const QMimeData* data = currentClipboard();
    if (!owner || !controller || !data || !data->hasFormat(PLGridCellValuesPBoardType))
        return;
    // Values paste only when the entries copied were tasks.
    const auto& copied = controller->cutedOrCopyedItems();
    // Repeats the test of pasteAllowedHere(), since the copied entries may have changed after the
    // command was validated.
    if (copied.isEmpty() || !copied.constFirst() || copied.constFirst()->entryType() != PLEntryType::Task) {
        beep();
        return;
    }
    PLError error;
    PLEntryPasteboardData::Payload records
        = PLEntryPasteboardData::payloadFromData(data->data(PLGridCellValuesPBoardType), &error);
    if (records.isEmpty()) {
        beep();
        return;
    }
    setCurrentDragTargetRowIndex(PLNotFound);
    const bool below = tag == 1 || (tag == 0 && optionAloneHeld());
    const PLIndexSet taskRows = selectedTasksIndexes();
    const uint64_t row = !taskRows.isEmpty() ? taskRows.firstIndex() : firstSelectedCellRow();
    const uint64_t count = m_rows.entryCount();
    // Nothing goes above the project summary row.
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    // The test is on the row where the values would land: with row 0 selected, pasting below gives
    // row 1 and passes, while pasting at the row gives 0 and is refused.
    if (summaryShown && (below && row < count ? row + 1 : row) == 0) {
        beep();
        return;
    }
    PLTaskPasteChain::Settings settings;
    settings.below = below && row < count;
    if (settings.below) {
        // The new tasks go directly under the row's task (an assignment row's own task), among the project's
        // rows.
        settings.row = m_rows.projectRowOfRow(m_rows.ownerRowOfRow(row));
    } else if (row < count) {
        // The values go to the entry of each row, an assignment row's to the assignment; the records after the
        // first go to the selected task rows after it. One record goes into every selected row of the first
        // row's kind.
        settings.row = row;
        settings.oneRecord = records.size() == 1;
        settings.rows = settings.oneRecord ? selectedEntries() : taskRows;
        if (settings.rows.isEmpty())
            settings.rows.add(row);
        PLIndexSet held = settings.rows;
        held.add(row);
        // The entries are looked up now and held by shared pointers. If the sheet reloads while
        // the chain runs, a row number still leads to the entry it had at the start; a row not in
        // the table gives null.
        const auto targets
            = std::make_shared<const QHash<uint64_t, std::shared_ptr<PLEntry>>>(m_rows.entriesOfRows(held));
        settings.entryAtRow = [targets](uint64_t target) { return targets->value(target); };
    }
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;
    // The group spans the empty tasks added to reach the row and the chain's own group.
    if (undo)
        undo->beginUndoGrouping();
    // With 10 entries and row 13, 13 - 10 = 3 empty tasks are added. Row 10 is the first free row
    // and needs none.
    if (row != PLNotFound && row > count) {
        settings.updateCount = int64_t(row - count);
        appendEmptyTasks(row - count);
    }
    // The pointer turns null if the view is destroyed before the chain ends. The undo group is
    // closed either way, to match the begin above; only the reload depends on the view.
    const QPointer<PLTasksAssignmentsView> self(this);
    PLTaskPasteChain::start(*owner, std::move(records), settings, [self, undo](int64_t) {
        if (undo)
            undo->endUndoGrouping();
        if (self)
            self->reloadData();
    });
}
