// Dragging task rows, dropping tasks, resources, images and files on the task sheet, and pasting copied
// tasks and values.

#include "document/ui/PLDocumentController.h"
#include "foundation/PLImage.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/PLRowDrop.h"
#include "grid/ui/PLClipboardFormats.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/gantt/PLTaskDragImage.h"
#include "views/sheets/PLTaskPasteChain.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {

/// Pictures dropped on a task are read within this many megabytes of decoded pixels.
constexpr int kDroppedImageAllocationLimitMB = 256;
/// Files dropped on a task are embedded up to this size.
constexpr qint64 kDroppedAttachmentSizeLimit = 512ll * 1024 * 1024;

// The task format holds one reference on each line. Blank lines and white space around a reference
// are dropped, and the set makes order and repeats irrelevant, so two sets can be compared
// directly. Null data gives an empty set.
QSet<QString> referencesOf(const QMimeData* data)
{
    QSet<QString> references;
    if (!data)
        return references;
    const QList<QByteArray> lines = data->data(PLTaskPBoardType).split('\n');
    for (const QByteArray& line : lines) {
        const QString reference = QString::fromUtf8(line).trimmed();
        if (!reference.isEmpty())
            references.insert(reference);
    }
    return references;
}

/// The tasks of an application buffer and their references.
QList<std::shared_ptr<PLTask>> tasksOfBuffer(const QList<std::shared_ptr<PLEntry>>& buffer, QSet<QString>* references)
{
    QList<std::shared_ptr<PLTask>> tasks;
    // The tasks keep the buffer's order, and entries of other kinds, such as resources, are left
    // out. The set of references is written without a test, so callers must pass one.
    for (const auto& entry : buffer) {
        if (auto task = std::dynamic_pointer_cast<PLTask>(entry)) {
            references->insert(task->pasteboardIdentifier());
            tasks.append(task);
        }
    }
    return tasks;
}

/// The local files a drop names; empty when it names anything else (a web address is never fetched).
QStringList localFilesOf(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        // One address that is not local rejects the whole drop, along with the local files
        // collected before it.
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

// Each call with true must be followed by one with false, with no return in between, or the
// project stays silent. The values are set outright, not saved and restored, so batches do not
// nest: the inner end would switch the notifications back on for the outer one.
void setBatch(PLProject& project, bool on)
{
    project.setMultipleTasks(on);
    project.setMultipleResources(on);
    project.setMultipleAssignments(on);
    project.setNotify(!on);
}

} // namespace

// Dragging

QString PLTasksView::pasteboardType() const
{
    return PLTaskPBoardType;
}

bool PLTasksView::shouldStartDraggingOfRowAtIndex(uint64_t) const
{
    return true;
}

// Each call adds one row to the text the data already holds. Two rows thus give two lines with one
// line break between them and none at the end. A null result from the base class means that the
// row adds nothing.
PLEntry* PLTasksView::addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const
{
    PLEntry* entry = PLTableView::addDragItemForEntryAtRowIndex(row, data);
    if (!entry)
        return nullptr;
    // Other programs take the rows as a table of text.
    QString text = data.text();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += PLGridCopyWriter::tabSeparatedStringForRow(copySource(), row);
    data.setText(text);
    // The same text is offered a second time under the table type, for programs that look for that
    // format first.
    data.setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    return entry;
}

// The tasks themselves come from the buffer this process keeps; the dropped data serves only to
// prove that they belong to this drag. Both sets of references must be equal, so a buffer left
// over from an earlier drag gives no tasks.
QList<std::shared_ptr<PLTask>> PLTasksView::draggedTasks(const QMimeData* data) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return {};
    QSet<QString> buffered;
    QList<std::shared_ptr<PLTask>> tasks = tasksOfBuffer(controller->currentDraggedItems(), &buffered);
    // A drag of another program (or instance) names tasks this process does not hold.
    if (tasks.isEmpty() || buffered != referencesOf(data))
        return {};
    return tasks;
}

// Drops

int PLTasksView::acceptDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row)
{
    // The result is 0 to refuse, 2 for tasks, and 1 for resources, pictures and files that land on
    // the task in the row. Tabular text gets its answer from acceptTabularTextDrop. The operation
    // is overwritten where only copying makes sense, so the caller must pass a valid pointer.
    PLProject* owner = project();
    if (!owner || !row)
        return 0;
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    if (kind == PLTaskPBoardType) {
        // With the summary shown, row 0 is the project itself, and no task may take its place.
        if (*row == 0 && summaryShown)
            return 0;
        const QList<std::shared_ptr<PLTask>> tasks = draggedTasks(data);
        if (tasks.isEmpty())
            return 0;
        // Tasks of another document are copied.
        if (tasks.constFirst()->project() != owner)
            *operation = Qt::CopyAction;
        return 2;
    }
    if (kind == PLRowDrop::TabularTextKind)
        return acceptTabularTextDrop(data, operation, row);
    // The kinds from here on go onto an existing task. A row past the last entry, or one without a
    // task, refuses them.
    PLTask* task = *row < entryCount() ? taskAtRow(*row) : nullptr;
    if (!task)
        return 0;
    if (kind == PLResourcePBoardType) {
        if (!acceptsDraggedResources(task))
            return 0;
        *operation = Qt::CopyAction;
        return 1;
    }
    if (kind == PLRowDrop::ImageKind || (kind == PLRowDrop::UrlKind && !localFilesOf(data).isEmpty())) {
        *operation = Qt::CopyAction;
        return 1;
    }
    // Text from other programs goes through the text paste sheet, which is not the sheet's.
    return 0;
}

// Only dropped tasks take notice of the operation. The methods called here repeat the checks of
// acceptDropWithType for themselves, so they do not depend on what was answered while the drag was
// moving.
bool PLTasksView::performDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    if (!project())
        return false;
    if (kind == PLTaskPBoardType)
        return dropTasks(data, operation, row);
    if (kind == PLResourcePBoardType)
        return dropResources(row);
    if (kind == PLRowDrop::ImageKind || kind == PLRowDrop::UrlKind)
        return dropImageOrFile(kind, data, row);
    if (kind == PLRowDrop::TabularTextKind)
        return openTextPasteSheet(data, row);
    return false;
}

// A drag of this sheet's own rows moves them; any other accepted drag copies the tasks. In both
// cases the tasks selected before are looked up again at the end, because their row numbers may
// have changed.
bool PLTasksView::dropTasks(const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    PLProject* owner = project();
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    const QList<std::shared_ptr<PLTask>> dragged = draggedTasks(data);
    // The drop row is a row of the sheet; from here on the project's row numbers count.
    const uint64_t target = projectRowForTaskDrop(row);
    if (dragged.isEmpty() || (target == 0 && summaryShown))
        return false;
    const PLIndexSet selected = selectedProjectRows();
    // The selection is kept as tasks, not rows: the rows below stop being right as soon as tasks
    // are moved or inserted.
    QList<std::shared_ptr<PLTask>> selectedTasks;
    for (uint64_t selectedRow : selected.indexes()) {
        if (auto task = owner->taskAtRow(int64_t(selectedRow)))
            selectedTasks.append(task);
    }
    // A drop below the last task first fills the space between with empty tasks. With 5 visible
    // tasks and target 8, 3 are added and the dropped ones follow at row 8. Target 5 comes right
    // after the last task and needs none.
    const auto fillGap = [this, owner, target] {
        const uint64_t visibleCount = uint64_t(owner->visibleTasks().size());
        if (target > visibleCount)
            appendEmptyTasks(target - visibleCount);
    };
    const auto reselect = [this](const QList<std::shared_ptr<PLTask>>& tasks) {
        // One selection change for all of them.
        selectRowIndexes(sheetRowsOfTasks(tasks));
    };
    // The move works on this sheet's selected rows, not on the dragged list, so it is right only
    // while the drag comes from the sheet itself and the tasks belong to this project.
    const bool move = operation == Qt::MoveAction && isDraggingRows() && dragged.constFirst()->project() == owner;
    if (move) {
        fillGap();
        if (!owner->moveTasksAtRowsToRow(selected, target))
            return false;
        reloadData();
        reselect(selectedTasks);
        return true;
    }
    // The copies are made before the selection is cleared and the gap filled, so that an empty
    // result ends the drop with the sheet's selection and rows as they were.
    const QList<std::shared_ptr<PLTask>> copies = owner->tasksForDraggedTasks(dragged);
    if (copies.isEmpty())
        return false;
    unselectAll();
    fillGap();
    owner->copyTasks(copies, target);
    reloadData();
    reselect(selectedTasks);
    return true;
}

// Tasks that have no row in the project are left out, and without a project the set is empty.
PLIndexSet PLTasksView::sheetRowsOfTasks(const QList<std::shared_ptr<PLTask>>& tasks) const
{
    PLIndexSet rows;
    PLProject* owner = project();
    for (const auto& task : tasks) {
        if (const uint64_t taskRow = owner ? owner->rowForTask(task.get()) : PLNotFound; taskRow != PLNotFound)
            rows.add(taskRow);
    }
    return rows;
}

// Appends after the sheet's last entry. A count of zero is allowed and does nothing, but callers
// must subtract in the right order: the count is unsigned.
void PLTasksView::appendEmptyTasks(uint64_t count)
{
    if (count > 0)
        addEntries(count, entryCount());
}

// A drop past the last entry is passed on as a null task, which dropResourcesOnTask refuses.
bool PLTasksView::dropResources(uint64_t row)
{
    return dropResourcesOnTask(row < entryCount() ? taskAtRow(row) : nullptr);
}

// The question asked while the drag is moving: with no list for the accepted resources, the task
// only answers whether it would take them. dropResourcesOnTask asks again with a list when the
// drop happens.
bool PLTasksView::acceptsDraggedResources(PLTask* task) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!task || !controller)
        return false;
    QList<std::shared_ptr<PLResource>> resources;
    for (const auto& entry : controller->currentDraggedItems()) {
        if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
            resources.append(resource);
    }
    return !resources.isEmpty() && task->acceptResourceDrop(resources, nullptr);
}

bool PLTasksView::dropResourcesOnTask(PLTask* task)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!task || !controller)
        return false;
    QList<std::shared_ptr<PLResource>> dropped;
    for (const auto& entry : controller->currentDraggedItems()) {
        if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
            dropped.append(resource);
    }
    QList<std::shared_ptr<PLResource>> accepted;
    accepted.reserve(10);
    // The task puts the resources it takes into the list, which may be fewer than were dropped. An
    // empty list counts as a refusal, and the test also guards constFirst below. That first
    // resource decides for all of them whether they belong to this project.
    if (!task->acceptResourceDrop(dropped, &accepted) || accepted.isEmpty())
        return false;
    // This project's resources are assigned as the objects dropped (two resources may share a name);
    // another project's can only be found here by their names.
    if (accepted.constFirst()->project() == owner)
        return task->assignNewResources(accepted);
    QStringList names;
    for (const auto& resource : accepted)
        names.append(resource->name());
    owner->assignResourcesToTasks(names, { std::static_pointer_cast<PLTask>(task->shared_from_this()) });
    return true;
}

bool PLTasksView::dropImageOrFile(const QString& kind, const QMimeData* data, uint64_t row)
{
    return dropImageOrFileOnEntry(kind, data, row < entryCount() ? taskAtRow(row) : nullptr, row);
}

// The entry may be a task or an assignment. Raw picture data is set on it directly, while a
// picture file is read by the project; other files become attachments. The row is used only when a
// picture file lands on a task, so it must be that task's row in the project.
bool PLTasksView::dropImageOrFileOnEntry(
    const QString& kind, const QMimeData* data, PLEntry* entry, uint64_t projectRow)
{
    if (!entry || !data)
        return false;
    auto* task = dynamic_cast<PLTask*>(entry);
    // The entries keep pictures as shared image objects: a bare QImage would read as no picture.
    const auto setImage = [entry](const QImage& image) {
        entry->setValue(
            QVariant::fromValue(std::make_shared<PLImage>(image)), QStringLiteral("EntryImage"), true, true, {});
    };
    // The limit is a static setting of the reader and holds for the whole process, so it also
    // covers the reading done later inside the project.
    QImageReader::setAllocationLimit(kDroppedImageAllocationLimitMB);
    if (kind == PLRowDrop::ImageKind) {
        // Data that cannot be converted to a picture gives a null image, which ends the drop with
        // a beep.
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull()) {
            beep();
            return false;
        }
        setImage(image);
        return true;
    }
    const QStringList files = localFilesOf(data);
    if (files.isEmpty()) {
        beep();
        return false;
    }
    // Of several dropped files only the first is used.
    const QString& file = files.constFirst();
    // canRead looks at the file's data and not just at its name, so a file that a picture reader
    // recognises becomes the entry's image and never an attachment.
    if (QImageReader(file).canRead()) {
        // The project reads the picture under the reader's allocation limit and registers the undo.
        PLError error;
        // Stays false for an entry that is neither a task nor an assignment, so such a drop ends
        // in the beep as well.
        bool done = false;
        if (task)
            done = project()->addImageToTasksAtRows(PLIndexSet(projectRow), file, &error);
        else if (auto* assignment = dynamic_cast<PLAssignment*>(entry))
            done = project()->addImageToAssignments(
                { std::static_pointer_cast<PLAssignment>(assignment->shared_from_this()) }, file, &error);
        if (!done) {
            beep();
            return false;
        }
        return true;
    }
    // Only tasks take other files, as attachments.
    const QFileInfo info(file);
    // Folders are refused because they are not files. The limit is inclusive: a file of exactly
    // 536870912 bytes is still attached, one byte more is not.
    if (!task || !info.isFile() || info.size() > kDroppedAttachmentSizeLimit) {
        beep();
        return false;
    }
    task->addAttachmentFromURL(QUrl::fromLocalFile(file), true);
    return true;
}

// Paste

const QMimeData* PLTasksView::currentClipboard() const
{
    // clipboardData, when set, replaces the system clipboard. Either way the result may be null,
    // so callers have to test it.
    if (clipboardData)
        return clipboardData();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

PLTasksView::PasteKind PLTasksView::pasteKind() const
{
    // Validation reads the formats cached when the clipboard changed, never the clipboard itself.
    const QStringList formats = clipboardData ? (clipboardData() ? clipboardData()->formats() : QStringList())
                                              : PLClipboardFormats::current();
    // One copy can offer several formats at once, so the order decides: whole tasks first, then
    // column values, cell values and plain text. paste tests its formats in the same order, and
    // the two must stay in step, or a command would be enabled for one kind and paste another.
    if (formats.contains(PLTaskPBoardType))
        return PasteKind::Tasks;
    if (formats.contains(PLGridColumnValuesPBoardType))
        return PasteKind::ColumnValues;
    if (formats.contains(PLGridCellValuesPBoardType))
        return PasteKind::CellValues;
    if (formats.contains(QStringLiteral("text/plain")) || formats.contains(QStringLiteral("text/tab-separated-values")))
        return PasteKind::Text;
    return PasteKind::None;
}

// Looks only at the buffer of copied entries and not at the clipboard. A single task among them is
// enough.
bool PLTasksView::holdsCopiedTasks() const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return false;
    const auto& copied = controller->cutedOrCopyedItems();
    return std::any_of(copied.begin(), copied.end(),
        [](const std::shared_ptr<PLEntry>& entry) { return entry && entry->entryType() == PLEntryType::Task; });
}

// Compares the copied tasks in the buffer with the references on the clipboard, so that paste does
// not insert old tasks after something else was copied. With no tasks in the buffer the answer is
// false.
bool PLTasksView::clipboardNamesCopiedTasks(const QMimeData* data) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return false;
    QSet<QString> buffered;
    const QList<std::shared_ptr<PLTask>> tasks = tasksOfBuffer(controller->cutedOrCopyedItems(), &buffered);
    if (tasks.isEmpty())
        return false;
    const QSet<QString> written = referencesOf(data);
    if (buffered == written)
        return true;
    // A paste that keeps the copy moves the copied tasks' IDs (the second part of a reference): the copy is
    // still ours while the references name as many tasks of the same projects.
    const auto projectsOf = [](const QSet<QString>& references) {
        // A list, not a set, because the number of tasks counts too. The references A|7 and A|8
        // give A, A, which matches A|1 and A|2 but not A|1 alone. The lists are sorted since a
        // hash set has no fixed order.
        QStringList projects;
        for (const QString& reference : references)
            projects.append(reference.section(QLatin1Char('|'), 0, -2));
        projects.sort();
        return projects;
    };
    return keepsCopiedTasksAfterPaste() && projectsOf(buffered) == projectsOf(written);
}

// Gathers the places a paste may need in one go. Selected entries come before selected cells when
// the row is chosen. oneRecordRows holds the rows that a single record is written to.
PLTasksView::PasteTarget PLTasksView::pasteTarget() const
{
    PasteTarget target;
    target.selected = selectedEntries();
    if (!target.selected.isEmpty()) {
        target.row = target.selected.firstIndex();
    } else if (!selectedCells().isEmpty()) {
        uint64_t column = 0;
        // A failed lookup resets the row, so that no half-set value is taken for a place to paste.
        if (!getRow(&target.row, &column, selectedCells().firstIndex()))
            target.row = PLNotFound;
    }
    target.oneRecordRows = selectedRows();
    if (target.oneRecordRows.isEmpty()) {
        // Every row touched by a selected cell counts, and once only: three cells in row 4 and one
        // in row 6 give the rows 4 and 6.
        for (uint64_t cell : selectedCells().indexes()) {
            uint64_t cellRow = 0;
            uint64_t column = 0;
            if (getRow(&cellRow, &column, cell))
                target.oneRecordRows.add(cellRow);
        }
    }
    return target;
}

void PLTasksView::paste(int64_t tag)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    const QMimeData* data = currentClipboard();
    if (!owner || !controller || !data)
        return;
    // Tag 1 always pastes below, and tag 0 leaves it to the Option key. Any other tag pastes at
    // the selected row.
    const bool below = tag == 1 || (tag == 0 && optionAloneHeld());
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    // Read before anything changes, because pasting tasks clears the selection further down.
    const PasteTarget pasteRows = pasteTarget();
    const PLIndexSet& selected = pasteRows.selected;
    uint64_t row = pasteRows.row;
    setCurrentDragTargetRowIndex(PLNotFound);
    // Taken before any row is added. The gaps below are measured against this count, so it must
    // not be read again after the filling.
    const uint64_t visibleCount = uint64_t(owner->visibleTasks().size());
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;

    // Here the data itself is asked and not the cached formats that pasteKind uses. Text has no
    // kind of its own in this method; it arrives as None and is handled further down.
    const PasteKind kind = data->hasFormat(PLTaskPBoardType) ? PasteKind::Tasks
        : data->hasFormat(PLGridColumnValuesPBoardType)      ? PasteKind::ColumnValues
        : data->hasFormat(PLGridCellValuesPBoardType)        ? PasteKind::CellValues
                                                             : PasteKind::None;
    if (kind == PasteKind::Tasks) {
        // The references must name the copied tasks: another program may have written others since.
        if (!clipboardNamesCopiedTasks(data)) {
            beep();
            return;
        }
        // With 5 tasks, pasting below row 2 goes to row 3, and below row 4 to row 5, right after
        // the last task. A row in the empty area past the tasks is not shifted.
        if (row != PLNotFound && row < visibleCount && below)
            ++row;
        // Tested after the shift: pasting at the summary's row 0 is refused, while pasting below
        // it has become row 1 and goes ahead.
        if (row == 0 && summaryShown) {
            beep();
            return;
        }
        if (row == PLNotFound)
            row = visibleCount;
        QSet<QString> ignored;
        // This list holds the tasks by shared pointer, so they outlive the clearing of the buffer
        // below.
        const QList<std::shared_ptr<PLTask>> tasks = tasksOfBuffer(controller->cutedOrCopyedItems(), &ignored);
        unselectAll();
        // Tasks of another document bring their resources and assignments; the batch holds back the project's
        // own notifications of them, so the paste tells of them itself.
        const qsizetype resourcesBefore = owner->resources().size();
        const qsizetype assignmentsBefore = owner->assignments().size();
        setBatch(*owner, true);
        if (undo)
            undo->beginUndoGrouping();
        // The filling happens inside the undo group, so that undoing the paste takes back the
        // empty tasks together with the pasted ones.
        if (row > visibleCount)
            appendEmptyTasks(row - visibleCount);
        owner->copyTasks(tasks, row);
        // Unless the copy is to be kept, it is good for one paste: with the buffer empty,
        // clipboardNamesCopiedTasks answers false and the next attempt beeps.
        if (!keepsCopiedTasksAfterPaste())
            controller->cutedOrCopyedItems().clear();
        // The batch ends before the recalculation, so the project can notify again while it
        // recalculates. The undo group stays open until the recalculation is done and covers its
        // changes too.
        setBatch(*owner, false);
        owner->setNeedsRecalc(true);
        owner->recalcProject();
        if (undo)
            undo->endUndoGrouping();
        document()->postNotification(PLNumberOfTasksDidChange);
        // Comparing the counts tells whether the pasted tasks brought anything along; unchanged
        // lists are not announced.
        if (owner->resources().size() != resourcesBefore)
            document()->postNotification(PLNumberOfResourcesDidChange);
        if (owner->assignments().size() != assignmentsBefore)
            document()->postNotification(PLNumberOfAssignmentsDidChange);
        reloadData();
        return;
    }
    // PLNotFound says that there is no drop row. If no text paste sheet is set, text falls through
    // to the beep below.
    if (kind == PasteKind::None && runTextPasteSheet) {
        // Text of other programs: its fields are mapped to columns first; the sheet pastes at the selection.
        openTextPasteSheet(data, PLNotFound);
        return;
    }
    if (kind != PasteKind::ColumnValues && kind != PasteKind::CellValues) {
        beep();
        return;
    }
    // Values paste only when the entries copied were tasks.
    const auto& copied = controller->cutedOrCopyedItems();
    // The first entry stands for the whole copy, because the values themselves do not tell what
    // kind of entry they came from.
    if (copied.isEmpty() || !copied.constFirst() || copied.constFirst()->entryType() != PLEntryType::Task) {
        beep();
        return;
    }
    PLError error;
    const QString type = kind == PasteKind::ColumnValues ? PLGridColumnValuesPBoardType : PLGridCellValuesPBoardType;
    PLEntryPasteboardData::Payload records = PLEntryPasteboardData::payloadFromData(data->data(type), &error);
    // Unreadable data and data without records end the same way, and nothing has been changed up
    // to here.
    if (records.isEmpty()) {
        beep();
        return;
    }
    // The chain reports through a callback, and the view may be gone by then. The guarded pointer
    // turns null in that case and the reload is skipped.
    const QPointer<PLTasksView> self(this);
    const auto reloadWhenDone = [self](int64_t) {
        if (self)
            self->reloadData();
    };
    PLTaskPasteChain::Settings settings;
    settings.below = below;
    // Column values go to the chain with the row as selected, not shifted; the chain gets the wish
    // to paste below in its settings. No gap is filled and no undo group is opened here.
    if (kind == PasteKind::ColumnValues) {
        settings.row = row;
        settings.rows = selected;
        PLTaskPasteChain::start(*owner, std::move(records), settings, reloadWhenDone);
        return;
    }
    // The shifted row is kept apart from the selected one, because a paste of several records
    // still needs the row before the shift.
    uint64_t target = row;
    if (target != PLNotFound && target < visibleCount && below)
        ++target;
    if (target == 0 && summaryShown) {
        beep();
        return;
    }
    if (target == PLNotFound)
        target = visibleCount;
    // This group is closed only by endGroup below, so each path from here on must start the chain
    // with that callback.
    if (undo)
        undo->beginUndoGrouping();
    uint64_t chainRow = target;
    // With 5 tasks and target 8, 3 empty tasks are appended and the chain is told so in
    // updateCount. PLNotFound then marks that the rows for the values were added here.
    if (target > visibleCount) {
        settings.updateCount = int64_t(target - visibleCount);
        appendEmptyTasks(target - visibleCount);
        chainRow = PLNotFound;
    }
    // The group is closed before the sheet reloads, so the reload cannot add to it. The undo
    // manager is captured as a plain pointer and has to live until the chain reports.
    const auto endGroup = [undo, reloadWhenDone](int64_t changes) {
        if (undo)
            undo->endUndoGrouping();
        reloadWhenDone(changes);
    };
    // No records at all were refused earlier, so past this branch there is exactly one.
    if (records.size() > 1) {
        // Below the target row the chain inserts the new tasks itself, from the row before the shift.
        settings.row = chainRow == PLNotFound ? PLNotFound : (target != row && row != PLNotFound ? row : chainRow);
        settings.rows = selected;
        PLTaskPasteChain::start(*owner, std::move(records), settings, endGroup);
        return;
    }
    // A single record is written to each selected row, or to each row with a selected cell,
    // instead of being inserted once.
    PLIndexSet targets = pasteRows.oneRecordRows;
    // After a gap was filled the first target row takes over as the chain's row. With no targets
    // it stays PLNotFound, and the next test then adds none.
    if (chainRow == PLNotFound)
        chainRow = targets.isEmpty() ? PLNotFound : targets.firstIndex();
    // With nothing selected, the one target is the row right after the last task: row 5 in a sheet
    // of 5 tasks.
    if (targets.isEmpty() && chainRow != PLNotFound)
        targets.add(chainRow);
    settings.row = chainRow;
    settings.rows = targets;
    settings.oneRecord = true;
    PLTaskPasteChain::start(*owner, std::move(records), settings, endGroup);
}

QPixmap PLTasksView::dragImageForRows(const PLIndexSet& rows)
{
    // The badge of each dragged task sits where its row starts, as the rows leave the sheet.
    const std::shared_ptr<PLImage> icon = PLImage::imageNamed(QStringLiteral("PLEntryTask"));
    const QImage iconImage = icon ? icon->image() : QImage();
    QList<std::pair<double, QImage>> badges;
    double top = 0;
    QSizeF size;
    for (uint64_t row : rows.indexes()) {
        // At most ten badges are drawn, however many rows are dragged. A row past the sheet's end
        // stops the loop, while a row without a task is only skipped.
        if (badges.size() == 10 || row >= rowCount())
            break;
        const PLTask* task = taskAtRow(row);
        if (!task)
            continue;
        const double y = rectForRow(row).y();
        // The first badge sets the origin; the others are placed by their distance from it, so
        // gaps between the dragged rows stay visible.
        if (badges.isEmpty())
            top = y;
        QImage badge = taskDragImage(*task, iconImage);
        // The image grows to the widest badge and the lowest bottom edge: a badge 16 high whose
        // row starts 20 below the first needs a height of 36.
        size = size.expandedTo(QSizeF(badge.width(), y - top + badge.height()));
        badges.append({ y - top, std::move(badge) });
    }
    // When no row had a task there is nothing to draw, and the table's usual drag image is used.
    if (badges.isEmpty())
        return PLTableView::dragImageForRows(rows);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto& [y, badge] : badges)
        painter.drawImage(QPointF(0, y), badge);
    // The painter is ended explicitly, since it must not be active on the image any more when the
    // pixmap is made from it.
    painter.end();
    return QPixmap::fromImage(image);
}
