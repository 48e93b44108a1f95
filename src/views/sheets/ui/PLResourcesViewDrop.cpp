// Dragging resource rows, dropping resources, contacts, text and pictures on the resource sheet, and pasting
// copied resources, values and text.

#include "document/ui/PLDocumentController.h"
#include "exchange/PLTextLineImport.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/PLRowDrop.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "views/sheets/PLResourceCommandRules.h"
#include "views/sheets/PLResourceContacts.h"
#include "views/sheets/PLResourcePasteChain.h"
#include "views/sheets/ui/PLResourceSheetCommands.h"
#include "views/sheets/ui/PLResourcesView.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QUrl>

namespace {

/// Pictures dropped on a resource are read within this many megabytes of decoded pixels.
constexpr int kResourceImageAllocationLimitMB = 256;

// The lines become a set, so the order and repeats of the references play no part when callers
// compare it with a buffer. Null data, or data without the resource type, gives an empty set.
QSet<QString> resourceReferencesOf(const QMimeData* data)
{
    QSet<QString> references;
    if (!data)
        return references;
    for (const QByteArray& line : data->data(PLResourcePBoardType).split('\n')) {
        const QString reference = QString::fromUtf8(line).trimmed();
        // An empty payload still splits into one empty line. Counted as a reference, it would keep
        // the set from matching a buffer's.
        if (!reference.isEmpty())
            references.insert(reference);
    }
    return references;
}

/// The resources of an application buffer and their references.
QList<std::shared_ptr<PLResource>> resourcesOfBuffer(
    const QList<std::shared_ptr<PLEntry>>& buffer, QSet<QString>* references)
{
    QList<std::shared_ptr<PLResource>> resources;
    for (const auto& entry : buffer) {
        // Entries that are not resources are passed over, and their references stay out of the set
        // as well, so list and set describe the same entries.
        if (auto resource = std::dynamic_pointer_cast<PLResource>(entry)) {
            references->insert(resource->pasteboardIdentifier());
            resources.append(resource);
        }
    }
    return resources;
}

/// The local files a drop names; empty when it names anything else (a web address is never fetched).
QStringList localFilesOfDrop(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // One address that is not local discards the files gathered before it: a local file
        // followed by a web address gives an empty list, not one file.
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

/// The first local file of the drop that the image reader takes; empty when none.
QString localImageFileOfDrop(const QMimeData* data)
{
    const QStringList files = localFilesOfDrop(data);
    // Just the first file is looked at; a picture further down the list does not count.
    if (files.isEmpty() || !QFileInfo(files.constFirst()).isFile())
        return {};
    QImageReader reader(files.constFirst());
    return reader.canRead() ? files.constFirst() : QString();
}

// Notification runs opposite to the three batch flags. The values are set outright and no earlier
// state is restored, so a call with true needs its call with false, and pairs must not be nested.
void setResourceSheetBatch(PLProject& project, bool on)
{
    project.setMultipleTasks(on);
    project.setMultipleResources(on);
    project.setMultipleAssignments(on);
    project.setNotify(!on);
}

} // namespace

// Dragging

QString PLResourcesView::pasteboardType() const
{
    return PLResourcePBoardType;
}

// Empty rows may start a drag too. Whether a row contributes anything is settled in
// `addDragItemForEntryAtRowIndex`, which answers null when the base class adds no entry.
bool PLResourcesView::shouldStartDraggingOfRowAtIndex(uint64_t) const
{
    return true;
}

PLEntry* PLResourcesView::addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const
{
    PLEntry* entry = PLTableView::addDragItemForEntryAtRowIndex(row, data);
    if (!entry)
        return nullptr;
    // Other programs take the rows as a table of text.
    QString text = data.text();
    // The row's text goes after the text the data already holds, so a drag of several rows builds
    // up one line per row: "A" followed by "B" gives "A", a newline, "B".
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += PLGridCopyWriter::tabSeparatedStringForRow(copySource(), row);
    data.setText(text);
    // The tab-separated format is rewritten with the whole text for each row, not just the row's
    // own line, so both text formats agree. `dropText` and `paste` read this one first.
    data.setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    return entry;
}

// The buffer and the drag must name the same set of resources, in both directions. With a and b in
// the buffer, a drag that names a alone gives an empty list, as does one that names a, b and c.
QList<std::shared_ptr<PLResource>> PLResourcesView::draggedResources(const QMimeData* data) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return {};
    QSet<QString> buffered;
    QList<std::shared_ptr<PLResource>> resources = resourcesOfBuffer(controller->currentDraggedItems(), &buffered);
    // A drag of another program (or instance) names resources this process does not hold.
    if (resources.isEmpty() || buffered != resourceReferencesOf(data))
        return {};
    return resources;
}

QStringList PLResourcesView::cardTextsOfDrop(const QMimeData* data)
{
    QStringList texts;
    if (!data)
        return texts;
    for (const char* type : { "text/vcard", "text/x-vcard" }) {
        const QString format = QString::fromLatin1(type);
        if (data->hasFormat(format)) {
            const QByteArray bytes = data->data(format);
            // The limit is compared in bytes, before the conversion to text. A card over the limit
            // leaves the list empty.
            if (bytes.size() <= PLResourceContacts::MaximumCardFileSize)
                texts.append(QString::fromUtf8(bytes));
            // The first card type present settles the answer. The same card offered under both
            // types is thus read once, and the files are not tried after it.
            return texts;
        }
    }
    // Card files dragged from a file manager: local files only, each read with a size limit.
    for (const QString& file : localFilesOfDrop(data)) {
        const QString text = PLResourceContacts::cardFileText(file);
        // One file without card text rejects them all: a card file dragged along with a picture
        // gives an empty list, so the drop is not taken as cards.
        if (text.isEmpty())
            return {};
        texts.append(text);
    }
    return texts;
}

// Drops

int PLResourcesView::acceptDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row)
{
    // The answer 0 refuses the drop; resources and cards answer 2, pictures and text answer 1. The
    // order of the tests matters, and `performDropWithType` follows the same one, so that a drop
    // is carried out as the kind it was accepted as.
    PLProject* owner = project();
    if (!owner || !row || !data)
        return 0;
    // The empty rows below the resources fail this test, which is why a picture is refused there
    // while text is still taken.
    const bool onResource = *row < entryCount() && resourceAtRow(*row);
    if (kind == PLResourcePBoardType) {
        const QList<std::shared_ptr<PLResource>> resources = draggedResources(data);
        if (resources.isEmpty())
            return 0;
        // Resources of another document are copied.
        if (resources.constFirst()->project() != owner)
            *operation = Qt::CopyAction;
        return 2;
    }
    // Card files and pictures dragged from a file manager come with their paths as text too.
    const bool files = !localFilesOfDrop(data).isEmpty();
    // Any kind is read as cards when local card files come with it, so a card file offered as
    // tabular text does not reach the text branch below.
    if (kind == PLRowDrop::CardsKind || ((kind == PLRowDrop::UrlKind || files) && !cardTextsOfDrop(data).isEmpty())) {
        *operation = Qt::CopyAction;
        return 2;
    }
    if (kind == PLRowDrop::ImageKind || kind == PLRowDrop::UrlKind || files) {
        // Picture data is accepted here without decoding it; `dropImage` decodes it and can still
        // fail with a beep. A file is probed by the image reader first.
        const bool readable = kind == PLRowDrop::ImageKind || !localImageFileOfDrop(data).isEmpty();
        if (!onResource || !readable)
            return 0;
        *operation = Qt::CopyAction;
        return 1;
    }
    if (kind == PLRowDrop::TabularTextKind) {
        // Text goes through the resource paste sheet; without it nothing is taken.
        if (!runResourcePasteSheet)
            return 0;
        *operation = onResource ? Qt::MoveAction : Qt::CopyAction;
        // `dropText` is not given the operation. The row alone decides whether a line overwrites a
        // resource or adds one.
        return 1;
    }
    return 0;
}

bool PLResourcesView::performDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    if (!project() || !data)
        return false;
    // A drop past the last row goes after the resources.
    if (row >= rowCount())
        row = entryCount();
    // A row among the empty ones is kept. With 5 resources and 105 rows, row 200 has become 5 by
    // now, while row 8 stays 8 and `dropResources` first fills rows 5 to 7.
    if (kind == PLResourcePBoardType)
        return dropResources(data, operation, row);
    const bool files = !localFilesOfDrop(data).isEmpty();
    if (kind == PLRowDrop::CardsKind || kind == PLRowDrop::UrlKind || files) {
        const QStringList cards = cardTextsOfDrop(data);
        if (!cards.isEmpty())
            return dropCards(cards, row);
        if (kind == PLRowDrop::CardsKind)
            return false;
        // The kind is replaced so that `dropImage` reads the file, even when the drag was offered
        // under another kind such as picture data or text.
        return dropImage(PLRowDrop::UrlKind, data, row);
    }
    if (kind == PLRowDrop::ImageKind)
        return dropImage(kind, data, row);
    if (kind == PLRowDrop::TabularTextKind)
        return dropText(data, row);
    return false;
}

void PLResourcesView::fillUpTo(uint64_t row)
{
    // The row itself is not filled: with 3 resources and row 5, two are added at rows 3 and 4, and
    // row 5 is where the next one goes. The comparison also keeps the unsigned subtraction from
    // wrapping around.
    if (row > entryCount())
        addEntries(row - entryCount(), entryCount());
}

// Callers reload the sheet first, so that the rows looked up here are the ones it shows. A
// resource without a row is left out of the selection.
void PLResourcesView::reselect(const QList<std::shared_ptr<PLResource>>& resources)
{
    PLProject* owner = project();
    if (!owner)
        return;
    PLIndexSet rows;
    for (const auto& resource : resources) {
        if (const uint64_t row = owner->rowForResource(resource.get()); row != PLNotFound)
            rows.add(row);
    }
    // One selection change for all of them.
    selectRowIndexes(rows);
}

bool PLResourcesView::dropResources(const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    PLProject* owner = project();
    const QList<std::shared_ptr<PLResource>> dragged = draggedResources(data);
    if (dragged.isEmpty())
        return false;
    // A drag within the sheet, from its own row strip, moves; Option and every drag from elsewhere copy.
    const bool move = operation != Qt::CopyAction && isDraggingRows() && dragged.constFirst()->project() == owner;
    if (move) {
        // The rows before the target are filled first, so that the move has a position to go to
        // when the drop lands among the empty rows.
        fillUpTo(row);
        if (!owner->moveResources(dragged, row))
            return false;
        // The selection is cleared after the move has succeeded, so a refused move leaves it as it
        // was. The moved resources are the same objects, so `dragged` can be selected again.
        unselectAll();
        reloadData();
        reselect(dragged);
        return true;
    }
    unselectAll();
    fillUpTo(row);
    // The copies are new objects. They are selected afterwards, not the dragged resources, which
    // may belong to another project.
    const QList<std::shared_ptr<PLResource>> copies = owner->plCopyResources(dragged, row);
    if (copies.isEmpty())
        return false;
    reloadData();
    reselect(copies);
    return true;
}

bool PLResourcesView::dropCards(const QStringList& texts, uint64_t row)
{
    // The callback holds a guarded pointer and looks up the project again, so it does nothing once
    // the view is gone. The row is fixed at the time of the drop.
    const QPointer<PLResourcesView> self(this);
    // The copy goes in at the drop row; the project appends a row past its resources.
    return PLResourceContacts::offerCards(
        *project(), texts, [self, row](const QList<std::shared_ptr<PLResource>>& resources) {
            PLProject* project = self ? self->project() : nullptr;
            if (!project || resources.isEmpty())
                return;
            const QList<std::shared_ptr<PLResource>> copies = project->plCopyResources(resources, row);
            if (copies.isEmpty())
                return;
            self->unselectAll();
            self->reloadData();
            self->reselect(copies);
        });
}

bool PLResourcesView::dropImage(const QString& kind, const QMimeData* data, uint64_t row)
{
    // A picture needs an existing resource to go to; unlike text or resources, it does not cause
    // rows to be filled.
    PLResource* resource = row < entryCount() ? resourceAtRow(row) : nullptr;
    if (!resource)
        return false;
    if (kind == PLRowDrop::ImageKind) {
        // The limit is a static setting, so it holds for image readers throughout the process from
        // here on. It is set before the data is asked for, because that call may be what decodes
        // the picture.
        QImageReader::setAllocationLimit(kResourceImageAllocationLimitMB);
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull()) {
            beep();
            return false;
        }
        resource->setValue(
            QVariant::fromValue(std::make_shared<PLImage>(image)), QStringLiteral("EntryImage"), true, true, {});
        return true;
    }
    const QString file = localImageFileOfDrop(data);
    if (file.isEmpty()) {
        beep();
        return false;
    }
    // The project reads the picture under the reader's allocation limit and registers the undo.
    PLError error;
    if (!project()->addImageToResourcesAtRows(PLIndexSet(row), file, &error)) {
        beep();
        return false;
    }
    return true;
}

bool PLResourcesView::dropText(const QMimeData* data, uint64_t row)
{
    QString text = QString::fromUtf8(data->data(QStringLiteral("text/tab-separated-values")));
    if (text.isEmpty())
        text = data->text();
    if (text.isEmpty() || !runResourcePasteSheet)
        return false;
    // The resource paste sheet calls back `peformPasteOfTabularData`, which takes the row from
    // here. With 4 resources, row 9 becomes 4, so the text follows the last one. With none, row 3
    // stays 3 and the paste fills rows 0 to 2 first.
    setCurrentDragTargetRowIndex(row < entryCount() || entryCount() == 0 ? row : entryCount());
    runResourcePasteSheet(text, *this);
    // The answer tells that the paste sheet was started, not that any line has been read.
    return true;
}

// Paste

const QMimeData* PLResourcesView::currentClipboard() const
{
    if (clipboardData)
        return clipboardData();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

bool PLResourcesView::clipboardNamesCopiedResources(const QMimeData* data) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return false;
    QSet<QString> buffered;
    const QList<std::shared_ptr<PLResource>> resources = resourcesOfBuffer(controller->cutedOrCopyedItems(), &buffered);
    // The sets must be equal, as for a drag. When the clipboard has changed since the copy, its
    // references no longer match and `paste` falls back to the text.
    return !resources.isEmpty() && buffered == resourceReferencesOf(data);
}

void PLResourcesView::paste(int64_t tag)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    const QMimeData* data = currentClipboard();
    if (!owner || !controller || !data)
        return;
    // A row left over from a text drop would otherwise take precedence over the selection when the
    // paste sheet calls back.
    setCurrentDragTargetRowIndex(PLNotFound);
    const bool below = PLResourceCommandRules::pastesBelow(tag, m_commands->optionAloneHeld());
    const PLIndexSet selected = selectedEntries();
    // The first selected row wins, then the row of the first selected cell. `PLNotFound` stands
    // for no selection, which the branches below treat in their own ways.
    uint64_t row = PLNotFound;
    if (!selected.isEmpty()) {
        row = selected.firstIndex();
    } else if (!selectedCells().isEmpty()) {
        uint64_t column = 0;
        if (!getRow(&row, &column, selectedCells().firstIndex()))
            row = PLNotFound;
    }
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;
    PLResourceCommandRules::PasteKind kind = PLResourceCommandRules::pasteKindForFormats(data->formats());
    // Resource references of another program, or of an earlier copy, name no copied resources: their text is
    // what the clipboard holds now.
    if (kind == PLResourceCommandRules::PasteKind::Resources && !clipboardNamesCopiedResources(data))
        kind = PLResourceCommandRules::PasteKind::Text;

    using Kind = PLResourceCommandRules::PasteKind;
    if (kind == Kind::Resources) {
        // Pasting below shifts past an existing resource only. With 5 resources, row 2 becomes 3,
        // while the empty row 8 stays 8.
        if (row != PLNotFound && row < entryCount() && below)
            ++row;
        if (row == PLNotFound)
            row = uint64_t(owner->numberOfVisibleResources());
        QSet<QString> ignored;
        const QList<std::shared_ptr<PLResource>> resources
            = resourcesOfBuffer(controller->cutedOrCopyedItems(), &ignored);
        unselectAll();
        // Filling the gap and inserting the copies are two changes, so they share one group and
        // one undo takes back both.
        if (undo)
            undo->beginUndoGrouping();
        fillUpTo(row);
        const QList<std::shared_ptr<PLResource>> copies = owner->plCopyResources(resources, row);
        if (undo)
            undo->endUndoGrouping();
        if (!copies.isEmpty() && document())
            document()->postNotification(PLNumberOfResourcesDidChange);
        reloadData();
        reselect(copies);
        return;
    }
    if (kind == Kind::Text) {
        QString text = QString::fromUtf8(data->data(QStringLiteral("text/tab-separated-values")));
        if (text.isEmpty())
            text = data->text();
        if (text.isEmpty() || !runResourcePasteSheet) {
            beep();
            return;
        }
        // The paste happens when the sheet calls back. As the drop row was cleared above, the
        // selection at that time decides where the text goes.
        runResourcePasteSheet(text, *this);
        return;
    }
    if (kind != Kind::ColumnValues && kind != Kind::CellValues) {
        beep();
        return;
    }
    // Values paste only when the entries copied were resources.
    QList<PLResourceType> copiedTypes;
    for (const auto& entry : controller->cutedOrCopyedItems()) {
        if (const auto* resource = dynamic_cast<const PLResource*>(entry.get()))
            copiedTypes.append(resource->type());
    }
    const auto& copied = controller->cutedOrCopyedItems();
    // The first copied entry decides for the whole buffer. An empty buffer is refused too, even if
    // the clipboard still holds values.
    if (copied.isEmpty() || !copied.constFirst() || copied.constFirst()->entryType() != PLEntryType::Resource) {
        beep();
        return;
    }
    PLError error;
    const QString type = kind == Kind::ColumnValues ? PLGridColumnValuesPBoardType : PLGridCellValuesPBoardType;
    PLEntryPasteboardData::Payload records = PLEntryPasteboardData::payloadFromData(data->data(type), &error);
    if (records.isEmpty()) {
        beep();
        return;
    }
    const QPointer<PLResourcesView> self(this);
    PLResourcePasteChain::Settings settings;
    settings.copiedTypes = copiedTypes;
    // Column values are handed over with the unshifted row, which may be `PLNotFound`, and with
    // `below` beside it. No group is opened here, because this branch adds no resources before the
    // chain starts.
    if (kind == Kind::ColumnValues) {
        settings.row = row;
        settings.rows = selected;
        settings.below = below;
        PLResourcePasteChain::start(*owner, std::move(records), settings, [self](int64_t) {
            if (self)
                self->reloadData();
        });
        return;
    }
    uint64_t target = row;
    if (target != PLNotFound && target < entryCount() && below)
        ++target;
    if (target == PLNotFound)
        target = uint64_t(owner->numberOfVisibleResources());
    // The group spans the work resources added to reach the row and the chain's own group.
    if (undo)
        undo->beginUndoGrouping();
    uint64_t chainRow = target;
    // With 4 resources and target row 7, `updateCount` is 3 and rows 4 to 6 are filled. A target
    // equal to the number of entries fills nothing and is kept as the chain's row.
    if (target > entryCount()) {
        settings.updateCount = int64_t(target - entryCount());
        // Notification is off while the gap is filled and must be on again before the chain
        // starts.
        setResourceSheetBatch(*owner, true);
        fillUpTo(target);
        setResourceSheetBatch(*owner, false);
        chainRow = PLNotFound;
    }
    // Each path below hands this to the chain, since the group opened above is closed nowhere
    // else. The undo part stands outside the check of the view, so the group ends even when the
    // view is gone.
    const auto endGroup = [self, undo](int64_t) {
        if (undo)
            undo->endUndoGrouping();
        if (self)
            self->reloadData();
    };
    settings.below = below;
    if (records.size() > 1) {
        settings.row = chainRow;
        settings.rows = selected;
        PLResourcePasteChain::start(*owner, std::move(records), settings, endGroup);
        return;
    }
    // A single record goes to every target row: the selected rows or, without any, the rows of the
    // selected cells. Cells of one row count once, so two cells in row 2 and one in row 5 give
    // rows 2 and 5.
    PLIndexSet targets = selectedRows();
    if (targets.isEmpty()) {
        for (uint64_t cell : selectedCells().indexes()) {
            uint64_t cellRow = 0;
            uint64_t column = 0;
            if (getRow(&cellRow, &column, cell))
                targets.add(cellRow);
        }
    }
    // The row was cleared if resources had to be added; the first target row then takes its place.
    // Without a selection it is the other way round, and the chain's row becomes the one target.
    if (chainRow == PLNotFound)
        chainRow = targets.isEmpty() ? PLNotFound : targets.firstIndex();
    if (targets.isEmpty() && chainRow != PLNotFound)
        targets.add(chainRow);
    settings.row = chainRow;
    settings.rows = targets;
    settings.oneRecord = true;
    PLResourcePasteChain::start(*owner, std::move(records), settings, endGroup);
}

void PLResourcesView::peformPasteOfTabularData(const QString& text, const QVariantMap& options)
{
    PLProject* owner = project();
    if (!owner)
        return;
    // The drop row comes first, then the first selected row, then the row of the first selected
    // cell. Failing all of these, the text goes after the last resource.
    uint64_t row = currentDragTargetRowIndex();
    if (row == PLNotFound) {
        const PLIndexSet selected = selectedEntries();
        uint64_t column = 0;
        if (!selected.isEmpty())
            row = selected.firstIndex();
        else if (selectedCells().isEmpty() || !getRow(&row, &column, selectedCells().firstIndex()))
            row = entryCount();
    }
    // The drop row serves one paste. Left in place, it would steer the next one away from the
    // selection.
    setCurrentDragTargetRowIndex(PLNotFound);
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;
    // The whole paste is one undo step, overwritten resources included.
    if (undo)
        undo->beginUndoGrouping();
    fillUpTo(row);
    // The count is taken after filling and stays fixed while lines are added. With 5 resources,
    // four lines from row 3 overwrite rows 3 and 4 and add two; from row 8, rows 5 to 7 are filled
    // and all four lines add.
    const uint64_t entries = entryCount();
    const bool changed = pasteResourceTextLines(
        *owner, text, options, row, entries, [owner](uint64_t line) { return owner->resourceAtRow(int64_t(line)); },
        [](uint64_t line) { return line + 1; });
    if (undo)
        undo->endUndoGrouping();
    if (changed) {
        owner->setNeedsRecalc(true);
        owner->recalcProject();
    }
    // The filter is applied before the notification and the reload, so that both come after the
    // visible rows are settled.
    owner->applyResourceFilter();
    if (document())
        document()->postNotification(PLNumberOfResourcesDidChange);
    reloadData();
}

bool PLResourcesView::pasteResourceTextLines(PLProject& project, const QString& text, const QVariantMap& options,
    uint64_t row, uint64_t entries, const std::function<std::shared_ptr<PLResource>(uint64_t row)>& resourceAtRow,
    const std::function<uint64_t(uint64_t row)>& nextRow)
{
    PLTextImportOptions importOptions(options);
    // Set after the caller's options are read, so it holds whatever they say.
    importOptions.isPaste = true;
    bool changed = false;
    // This scope and the next one last until the method returns, so they cover every line,
    // including the insertion of new resources.
    PLMultipleEntriesScope batch(&project, PLMultipleEntries::Resources);
    const PLQuietScope quiet(project, project.registerUndo(), false);
    const QString resourceName = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource"));
    qsizetype scan = 0;
    while (scan < text.size()) {
        const QString line = getNextCSVLine(text, scan, QString());
        // A null line ends the text, whereas an empty one is a blank line and is handled below.
        // `getNextCSVLine` moves `scan` on.
        if (line.isNull())
            break;
        // A blank line uses up its row without changing it. The lines "A", blank and "C" from row
        // 2 go to rows 2 and 4, and row 3 keeps its contents. A line of nothing but tabs counts as
        // blank.
        if (line.trimmed().isEmpty()) {
            row = nextRow(row);
            continue;
        }
        if (row < entries) {
            // The line is read on the left of the `||`. With `changed` first, reading would stop
            // after the first accepted line.
            if (const std::shared_ptr<PLResource> resource = resourceAtRow(row))
                changed = loadResourceTextRepresentation(*resource, line, importOptions).accepted || changed;
        } else {
            // A new work resource, added with its own undo record when the line was read.
            auto resource = PLResource::resourceWithProject(&project);
            // The name is set before the line is read, so the resource starts with a valid one and
            // the line can replace it.
            resource->setName(project.validResourceNameWithName(resourceName));
            resource->setIsNull(false);
            resource->setType(PLResourceType::Work);
            if (loadResourceTextRepresentation(*resource, line, importOptions).accepted) {
                // The position is asked for anew each time, so that each new resource goes after
                // the visible ones, those of earlier lines included. A refused line inserts
                // nothing, but its row still counts.
                project.insertResources({ resource }, int64_t(project.numberOfVisibleResources()));
                changed = true;
            }
        }
        row = nextRow(row);
    }
    return changed;
}
