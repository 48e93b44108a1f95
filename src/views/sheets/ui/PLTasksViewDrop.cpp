// Dragging task rows, dropping tasks, resources, images and files on the task sheet, and pasting copied
// tasks and values.

#include "document/ui/PLDocumentController.h"
#include "foundation/PLImage.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/PLRowDrop.h"
#include "grid/ui/PLClipboardFormats.h"
#include "model/PLDocumentInterface.h"
#include "model/PLEntryPasteboardData.h"
#include "model/PLModelNotifications.h"
#include "model/PLPasteboardTypes.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/PLTaskPasteChain.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {

/// Pictures dropped on a task are read within this many megabytes of decoded pixels.
constexpr int kDroppedImageAllocationLimitMB = 256;
/// Files dropped on a task are embedded up to this size.
constexpr qint64 kDroppedAttachmentSizeLimit = 512ll * 1024 * 1024;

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
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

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
    data.setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    return entry;
}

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
    PLProject* owner = project();
    if (!owner || !row)
        return 0;
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    if (kind == PLTaskPBoardType) {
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
    PLTask* task = *row < entryCount() ? taskAtRow(*row) : nullptr;
    if (!task)
        return 0;
    if (kind == PLResourcePBoardType) {
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        QList<std::shared_ptr<PLResource>> resources;
        for (const auto& entry : controller ? controller->currentDraggedItems() : QList<std::shared_ptr<PLEntry>>()) {
            if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
                resources.append(resource);
        }
        if (resources.isEmpty() || !task->acceptResourceDrop(resources, nullptr))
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
    return false;
}

bool PLTasksView::dropTasks(const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    PLProject* owner = project();
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    const QList<std::shared_ptr<PLTask>> dragged = draggedTasks(data);
    if (dragged.isEmpty() || (row == 0 && summaryShown))
        return false;
    const PLIndexSet selected = selectedEntries();
    QList<std::shared_ptr<PLTask>> selectedTasks;
    for (uint64_t selectedRow : selected.indexes()) {
        if (PLTask* task = taskAtRow(selectedRow))
            selectedTasks.append(std::static_pointer_cast<PLTask>(task->shared_from_this()));
    }
    const auto fillGap = [this, row] {
        if (row > entryCount())
            addEntries(row - entryCount(), entryCount());
    };
    const auto reselect = [this, owner](const QList<std::shared_ptr<PLTask>>& tasks) {
        PLIndexSet rows;
        for (const auto& task : tasks) {
            if (const uint64_t taskRow = owner->rowForTask(task.get()); taskRow != PLNotFound)
                rows.add(taskRow);
        }
        // One selection change for all of them.
        selectRowIndexes(rows);
    };
    const bool move = operation == Qt::MoveAction && isDraggingRows() && dragged.constFirst()->project() == owner;
    if (move) {
        fillGap();
        if (!owner->moveTasksAtRowsToRow(selected, row))
            return false;
        reloadData();
        reselect(selectedTasks);
        return true;
    }
    const QList<std::shared_ptr<PLTask>> copies = owner->tasksForDraggedTasks(dragged);
    if (copies.isEmpty())
        return false;
    unselectAll();
    fillGap();
    owner->copyTasks(copies, row);
    reloadData();
    reselect(selectedTasks);
    return true;
}

bool PLTasksView::dropResources(uint64_t row)
{
    PLProject* owner = project();
    PLTask* task = row < entryCount() ? taskAtRow(row) : nullptr;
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
    PLTask* task = row < entryCount() ? taskAtRow(row) : nullptr;
    if (!task || !data)
        return false;
    const auto setImage = [task](const QImage& image) {
        // The entry keeps its picture wrapped; a bare image would read as none and clear it.
        task->setValue(
            QVariant::fromValue(std::make_shared<PLImage>(image)), QStringLiteral("EntryImage"), true, true, {});
    };
    QImageReader::setAllocationLimit(kDroppedImageAllocationLimitMB);
    if (kind == PLRowDrop::ImageKind) {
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
    const QString& file = files.constFirst();
    if (QImageReader(file).canRead()) {
        // The project reads the picture under the reader's allocation limit and registers the undo.
        PLError error;
        if (!project()->addImageToTasksAtRows(PLIndexSet(row), file, &error)) {
            beep();
            return false;
        }
        return true;
    }
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > kDroppedAttachmentSizeLimit) {
        beep();
        return false;
    }
    task->addAttachmentFromURL(QUrl::fromLocalFile(file), true);
    return true;
}

// Paste

const QMimeData* PLTasksView::currentClipboard() const
{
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

bool PLTasksView::holdsCopiedTasks() const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return false;
    const auto& copied = controller->cutedOrCopyedItems();
    return std::any_of(copied.begin(), copied.end(),
        [](const std::shared_ptr<PLEntry>& entry) { return entry && entry->entryType() == PLEntryType::Task; });
}

bool PLTasksView::clipboardNamesCopiedTasks(const QMimeData* data) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return false;
    QSet<QString> buffered;
    const QList<std::shared_ptr<PLTask>> tasks = tasksOfBuffer(controller->cutedOrCopyedItems(), &buffered);
    return !tasks.isEmpty() && buffered == referencesOf(data);
}

void PLTasksView::paste(int64_t tag)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    const QMimeData* data = currentClipboard();
    if (!owner || !controller || !data)
        return;
    const bool below = tag == 1 || (tag == 0 && optionAloneHeld());
    const bool summaryShown = displayConfig() && displayConfig()->showsProjectSummary();
    const PLIndexSet selected = selectedEntries();
    uint64_t row = PLNotFound;
    if (!selected.isEmpty()) {
        row = selected.firstIndex();
    } else if (!selectedCells().isEmpty()) {
        uint64_t column = 0;
        if (!getRow(&row, &column, selectedCells().firstIndex()))
            row = PLNotFound;
    }
    currentDragTargetRowIndex = PLNotFound;
    const uint64_t visibleCount = uint64_t(owner->visibleTasks().size());
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;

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
        if (row != PLNotFound && row < entryCount() && below)
            ++row;
        if (row == 0 && summaryShown) {
            beep();
            return;
        }
        if (row == PLNotFound)
            row = visibleCount;
        QSet<QString> ignored;
        const QList<std::shared_ptr<PLTask>> tasks = tasksOfBuffer(controller->cutedOrCopyedItems(), &ignored);
        unselectAll();
        setBatch(*owner, true);
        if (undo)
            undo->beginUndoGrouping();
        if (row > entryCount())
            addEntries(row - entryCount(), entryCount());
        owner->copyTasks(tasks, row);
        // A copy of tasks is pasted once.
        controller->cutedOrCopyedItems().clear();
        setBatch(*owner, false);
        owner->setNeedsRecalc(true);
        owner->recalcProject();
        if (undo)
            undo->endUndoGrouping();
        document()->postNotification(PLNumberOfTasksDidChange);
        reloadData();
        return;
    }
    if (kind != PasteKind::ColumnValues && kind != PasteKind::CellValues) {
        beep();
        return;
    }
    // Values paste only when the entries copied were tasks.
    const auto& copied = controller->cutedOrCopyedItems();
    if (copied.isEmpty() || !copied.constFirst() || copied.constFirst()->entryType() != PLEntryType::Task) {
        beep();
        return;
    }
    PLError error;
    const QString type = kind == PasteKind::ColumnValues ? PLGridColumnValuesPBoardType : PLGridCellValuesPBoardType;
    PLEntryPasteboardData::Payload records = PLEntryPasteboardData::payloadFromData(data->data(type), &error);
    if (records.isEmpty()) {
        beep();
        return;
    }
    const QPointer<PLTasksView> self(this);
    const auto reloadWhenDone = [self](int64_t) {
        if (self)
            self->reloadData();
    };
    PLTaskPasteChain::Settings settings;
    settings.below = below;
    if (kind == PasteKind::ColumnValues) {
        settings.row = row;
        settings.rows = selected;
        PLTaskPasteChain::start(*owner, std::move(records), settings, reloadWhenDone);
        return;
    }
    uint64_t target = row;
    if (target != PLNotFound && target < entryCount() && below)
        ++target;
    if (target == 0 && summaryShown) {
        beep();
        return;
    }
    if (target == PLNotFound)
        target = visibleCount;
    if (undo)
        undo->beginUndoGrouping();
    uint64_t chainRow = target;
    if (target > entryCount()) {
        settings.updateCount = int64_t(target - entryCount());
        addEntries(target - entryCount(), entryCount());
        chainRow = PLNotFound;
    }
    const auto endGroup = [undo, reloadWhenDone](int64_t changes) {
        if (undo)
            undo->endUndoGrouping();
        reloadWhenDone(changes);
    };
    if (records.size() > 1) {
        // Below the target row the chain inserts the new tasks itself, from the row before the shift.
        settings.row = chainRow == PLNotFound ? PLNotFound : (target != row && row != PLNotFound ? row : chainRow);
        settings.rows = selected;
        PLTaskPasteChain::start(*owner, std::move(records), settings, endGroup);
        return;
    }
    PLIndexSet targets = selectedRows();
    if (targets.isEmpty()) {
        for (uint64_t cell : selectedCells().indexes()) {
            uint64_t cellRow = 0;
            uint64_t column = 0;
            if (getRow(&cellRow, &column, cell))
                targets.add(cellRow);
        }
    }
    if (chainRow == PLNotFound)
        chainRow = targets.isEmpty() ? PLNotFound : targets.firstIndex();
    if (targets.isEmpty() && chainRow != PLNotFound)
        targets.add(chainRow);
    settings.row = chainRow;
    settings.rows = targets;
    settings.oneRecord = true;
    PLTaskPasteChain::start(*owner, std::move(records), settings, endGroup);
}
