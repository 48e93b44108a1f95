// Dragging, dropping, copying and pasting in the resource usage sheet: only resources travel; drops and
// pastes aimed at assignment rows go before the next resource.

#include "controls/ui/PLTextView.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLImage.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/PLRowDrop.h"
#include "grid/ui/PLTableViewPartner.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "views/sheets/PLResourceContacts.h"
#include "views/sheets/PLResourcePasteChain.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"
#include "views/sheets/ui/PLResourcesView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QUrl>

namespace {

/// Pictures dropped on a row are read within this many megabytes of decoded pixels.
constexpr int kDroppedImageLimitMB = 256;

// Reads the resource identifiers on the clipboard, one per line, into a set, so order and repeats
// do not matter. For example, "a\nb\n" gives a and b, as the blank last line is dropped; null data
// gives an empty set.
QSet<QString> resourceReferencesOf(const QMimeData* data)
{
    QSet<QString> references;
    for (const QByteArray& line : data ? data->data(PLResourcePBoardType).split('\n') : QList<QByteArray>()) {
        const QString reference = QString::fromUtf8(line).trimmed();
        if (!reference.isEmpty())
            references.insert(reference);
    }
    return references;
}

} // namespace

QString PLResourceAssignmentsView::pasteboardType() const
{
    return PLResourcePBoardType;
}

// In m_rows an owner row is the row of a resource, and the rows up to the next owner row are its
// assignments. A drag can begin only on the resource's row.
bool PLResourceAssignmentsView::shouldStartDraggingOfRowAtIndex(uint64_t row) const
{
    return m_rows.isOwnerRow(row);
}

// Assignment rows add nothing to the dragged data, even if they are asked for along with resource
// rows.
PLEntry* PLResourceAssignmentsView::addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const
{
    return m_rows.isOwnerRow(row) ? PLTableView::addDragItemForEntryAtRowIndex(row, data) : nullptr;
}

bool PLResourceAssignmentsView::shouldWriteToPasteboard(PLEntry* entry, uint64_t) const
{
    return entry && entry->entryType() == PLEntryType::Resource;
}

// Keeps the order of the buffer and leaves out null entries and entries of another type, so an
// empty result means there is nothing to drop or paste as a resource.
QList<std::shared_ptr<PLResource>> PLResourceAssignmentsView::resourcesOf(const QList<std::shared_ptr<PLEntry>>& buffer)
{
    QList<std::shared_ptr<PLResource>> resources;
    for (const auto& entry : buffer) {
        if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
            resources.append(resource);
    }
    return resources;
}

// A set clipboardData is the only source, even when it returns null; the system clipboard is then
// not consulted. The data stays the property of its source, so callers read it at once and never
// delete it.
const QMimeData* PLResourceAssignmentsView::currentClipboard() const
{
    if (clipboardData)
        return clipboardData();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// The clipboard carries only identifiers, while the resources themselves lie in the document
// controller's buffer. This checks that both still describe the same copy: a buffer of a and b
// matches "b\na" but not "a" alone.
bool PLResourceAssignmentsView::clipboardNamesCopiedResources(const QMimeData* data) const
{
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!controller)
        return false;
    QSet<QString> buffered;
    const QList<std::shared_ptr<PLResource>> resources = resourcesOf(controller->cutedOrCopyedItems());
    for (const auto& resource : resources)
        buffered.insert(resource->pasteboardIdentifier());
    // Without the test for an empty buffer, two empty sets would be equal and pass as a match.
    return !resources.isEmpty() && buffered == resourceReferencesOf(data);
}

// Decides whether a drop is possible and may change the row and the operation for the caller. 0
// refuses; 2 is the answer for resources and contacts, which go in before a resource; 1 is the
// answer for text and pictures.
int PLResourceAssignmentsView::acceptDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row)
{
    PLProject* owner = project();
    if (!owner || !row || !operation)
        return 0;
    if (kind == PLResourcePBoardType) {
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        const QList<std::shared_ptr<PLResource>> resources
            = controller ? resourcesOf(controller->currentDraggedItems()) : QList<std::shared_ptr<PLResource>>();
        if (resources.isEmpty())
            return 0;
        // The mark goes before the next resource: resources never land among another's assignments.
        *row = m_rows.nextOwnerRow(*row);
        // Resources of another project are copied, so the drag does not take them away from there.
        // dropResources tests the project again before it moves anything.
        if (resources.constFirst()->project() != owner)
            *operation = Qt::CopyAction;
        return 2;
    }
    // Contacts become resources before the next resource, as dragged resources do.
    if (kind == PLRowDrop::CardsKind
        || (kind == PLRowDrop::UrlKind && !PLResourcesView::cardTextsOfDrop(data).isEmpty())) {
        *row = m_rows.nextOwnerRow(*row);
        *operation = Qt::CopyAction;
        return 2;
    }
    // The text target is reported as a move while it lies among the entries and as a copy from the
    // first empty row on. performDropWithType does not look at the operation for text.
    if (kind == PLRowDrop::TabularTextKind) {
        // Text goes through the resource paste sheet, from the next resource on; without it nothing is taken.
        if (!runResourcePasteSheet)
            return 0;
        *row = m_rows.nextOwnerRow(*row);
        *operation = *row < m_rows.entryCount() ? Qt::MoveAction : Qt::CopyAction;
        return 1;
    }
    // The remaining kinds are pictures, which belong to the entry under the pointer. The row is
    // therefore left as it is, assignment rows are accepted, and an empty row is refused.
    PLEntry* entry = *row < m_rows.entryCount() ? entryOfRow(*row) : nullptr;
    if (!entry)
        return 0;
    if (kind == PLRowDrop::ImageKind) {
        *operation = Qt::CopyAction;
        return 1;
    }
    // Only the first address counts. It must be a local file that the image reader recognises,
    // since the drop itself reads nothing else.
    if (kind == PLRowDrop::UrlKind) {
        const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
        if (urls.isEmpty() || !urls.constFirst().isLocalFile()
            || !QImageReader(urls.constFirst().toLocalFile()).canRead())
            return 0;
        *operation = Qt::CopyAction;
        return 1;
    }
    // Cards and text go through the resource sheet's sheets.
    return 0;
}

// Carries out what acceptDropWithType promised, but tests the data afresh, as the two calls share
// nothing except the arguments.
bool PLResourceAssignmentsView::performDropWithType(
    const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row)
{
    if (!project())
        return false;
    if (kind == PLResourcePBoardType)
        return dropResources(operation, row);
    // Addresses may stand for contact cards or for a picture file. Cards are tried first;
    // addresses without any go on to the picture code below, while the cards kind has no such
    // second meaning and ends here.
    if (kind == PLRowDrop::CardsKind || kind == PLRowDrop::UrlKind) {
        if (const QStringList cards = PLResourcesView::cardTextsOfDrop(data); !cards.isEmpty())
            return dropCards(cards, row);
        if (kind == PLRowDrop::CardsKind)
            return false;
    }
    if (kind == PLRowDrop::TabularTextKind) {
        // The tabular form is preferred, and plain text serves only when it is missing or empty.
        QString text = data ? QString::fromUtf8(data->data(PLRowDrop::TabularTextKind)) : QString();
        if (text.isEmpty() && data)
            text = data->text();
        if (text.isEmpty() || !runResourcePasteSheet)
            return false;
        // A drop past the last row goes after the resources.
        setCurrentDragTargetRowIndex(row >= rowCount() ? m_rows.entryCount() : m_rows.nextOwnerRow(row));
        // The target row has to be stored before this call, because peformPasteOfTabularData takes
        // it from there instead of from the selection.
        runResourcePasteSheet(text, *this);
        return true;
    }
    PLEntry* entry = row < m_rows.entryCount() ? entryOfRow(row) : nullptr;
    if (!entry || !data || (kind != PLRowDrop::ImageKind && kind != PLRowDrop::UrlKind))
        return false;
    // The limit is a setting of the whole process in Qt and must be in place before the file is
    // read. A larger picture then comes back as a null image and ends in the beep below.
    QImageReader::setAllocationLimit(kDroppedImageLimitMB);
    QImage image;
    if (kind == PLRowDrop::ImageKind) {
        image = qvariant_cast<QImage>(data->imageData());
    } else if (const QList<QUrl> urls = data->urls(); !urls.isEmpty() && urls.constFirst().isLocalFile()) {
        image = QImageReader(urls.constFirst().toLocalFile()).read();
    }
    if (image.isNull()) {
        beep();
        return false;
    }
    // The entries keep pictures as shared image objects: a bare QImage would read as no picture.
    entry->setValue(
        QVariant::fromValue(std::make_shared<PLImage>(image)), QStringLiteral("EntryImage"), true, true, {});
    return true;
}

// Fills the gap up to the drop row, moves or copies the resources, reloads, and then selects the
// resources that were selected before the drop.
bool PLResourceAssignmentsView::dropResources(Qt::DropAction operation, uint64_t row)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (!owner || !controller)
        return false;
    const QList<std::shared_ptr<PLResource>> dragged = resourcesOf(controller->currentDraggedItems());
    if (dragged.isEmpty())
        return false;
    // Past the first empty row the gap fills with work resources first.
    if (row > m_rows.entryCount())
        appendWorkResources(row - m_rows.entryCount());
    // The number of visible resources is read after the gap was filled, so it includes what the
    // fill added. With 7 entries, a drop on row 9 first appends 2 work resources, and a drop on
    // row 7 appends none.
    const uint64_t target
        = row >= m_rows.entryCount() ? uint64_t(owner->visibleResources().size()) : m_rows.nextOwnerProjectRow(row);
    QList<std::shared_ptr<PLResource>> selected;
    // The selection is remembered as resources and not as rows, because the drop shifts the rows.
    for (uint64_t position : selectedResourceRowIndexes().indexes()) {
        if (position < uint64_t(owner->visibleResources().size()))
            selected.append(owner->visibleResources().at(qsizetype(position)));
    }
    // A move needs all three: the move operation, a drag that began in this view, and resources of
    // this project. In all other cases the resources are copied and the originals stay.
    const bool move = operation == Qt::MoveAction && isDraggingRows() && dragged.constFirst()->project() == owner;
    const bool done = move ? owner->moveResources(dragged, target) : owner->copyResources(dragged, target);
    if (!done)
        return false;
    unselectAll();
    reloadData();
    PLIndexSet rows;
    for (const auto& resource : selected) {
        // Each resource is looked up again after the reload, and one that no longer has a row is
        // left out of the selection.
        if (const uint64_t selectedRow = rowForResource(resource.get()); selectedRow != PLNotFound)
            rows.add(selectedRow);
    }
    selectRowIndexes(rows);
    return true;
}

// The cards are only offered here; the insertion happens in the callback. It therefore checks that
// the view and project still exist and reads the row counts at that moment, not at the time of the
// drop.
bool PLResourceAssignmentsView::dropCards(const QStringList& texts, uint64_t row)
{
    const QPointer<PLResourceAssignmentsView> self(this);
    // The copies go in before the next resource; past the first empty row the gap fills with work resources.
    return PLResourceContacts::offerCards(
        *project(), texts, [self, row](const QList<std::shared_ptr<PLResource>>& resources) {
            PLProject* owner = self ? self->project() : nullptr;
            if (!owner || resources.isEmpty())
                return;
            const uint64_t count = self->m_rows.entryCount();
            // Only a drop on an existing empty row fills the gap. With 7 entries and 20 rows, row
            // 9 adds 2 work resources, while row 20, past the end, adds none and the contacts
            // simply go last.
            if (row > count && row < self->rowCount())
                self->appendWorkResources(row - count);
            const uint64_t target
                = row >= count ? uint64_t(owner->visibleResources().size()) : self->m_rows.nextOwnerProjectRow(row);
            const QList<std::shared_ptr<PLResource>> copies = owner->plCopyResources(resources, target);
            if (copies.isEmpty())
                return;
            self->unselectAll();
            self->reloadData();
            // Unlike dropResources, which restores the old selection, this selects the new copies.
            PLIndexSet rows;
            for (const auto& copy : copies) {
                if (const uint64_t copyRow = self->rowForResource(copy.get()); copyRow != PLNotFound)
                    rows.add(copyRow);
            }
            self->selectRowIndexes(rows);
        });
}

// Copies one of three things: the text in the cell being edited, the values of the selected cells
// when no whole row is selected, or the selected resource rows. The last goes both into the
// controller's buffer, for pasting here, and onto the clipboard as text.
void PLResourceAssignmentsView::copyRows()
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
    // The earlier copy is cleared first, because clipboardNamesCopiedResources accepts the buffer
    // only when it matches the clipboard's identifiers exactly.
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
        // The buffer and the references are filled from the same rows in the same pass, which
        // keeps them matching for a later paste.
        if (controller)
            controller->cutedOrCopyedItems().append(entry->shared_from_this());
        references.append(entry->pasteboardIdentifier());
        // The reference just added serves as the line counter: a line break goes before every row
        // except the first, so three rows give two breaks and no empty last line.
        if (references.size() > 1)
            text += QLatin1Char('\n');
        text += PLGridCopyWriter::tabSeparatedStringForRow(source, row);
        // The partner's columns continue the same line after a tab, so each row is one line of
        // text across both views.
        if (partner)
            text += QLatin1Char('\t') + partner->tabSeparatedStringForRow(row);
    }
    if (references.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(PLResourcePBoardType, references.join(QLatin1Char('\n')).toUtf8());
    data->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    data->setText(text);
    // The clipboard takes ownership of the data object, so it must not be deleted or kept here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Pastes copies of the resources in the controller's buffer, since the clipboard itself holds only
// their identifiers and text. They go in at the selected row, or at the end when there is no
// selection.
void PLResourceAssignmentsView::pasteResources(int64_t tag)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    const QMimeData* data = currentClipboard();
    if (!owner || !controller || !data || !data->hasFormat(PLResourcePBoardType))
        return;
    // The references must name the copied resources: another program may have written others since.
    if (!clipboardNamesCopiedResources(data)) {
        beep();
        return;
    }
    setCurrentDragTargetRowIndex(PLNotFound);
    const bool below = tag == 1 || (tag == 0 && optionAloneHeld());
    const PLIndexSet entries = selectedEntries();
    const uint64_t row = !entries.isEmpty() ? entries.firstIndex() : firstSelectedCellRow();
    // Filling the gap and copying the resources form one undo step. Nothing between the opening
    // and closing of the group may return early, or the group would stay open.
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    if (row != PLNotFound && row > m_rows.entryCount())
        appendWorkResources(row - m_rows.entryCount());
    const uint64_t visibleCount = uint64_t(owner->visibleResources().size());
    uint64_t position = visibleCount;
    // Say resource A is on row 0 with assignments on rows 1 and 2, and resource B is on row 3.
    // With row 2 selected, pasting below gives B's position 1 among the resources, and otherwise
    // A's position 0.
    if (row != PLNotFound && row < m_rows.entryCount()) {
        // Below goes after the row's resource and its assignments, else before that resource.
        position = below ? m_rows.nextOwnerProjectRow(row + 1) : m_rows.priorOwnerProjectRow(row);
        // There is no next resource after the last one, so pasting below it ends up at the end of
        // the list.
        if (position == PLNotFound || position > visibleCount)
            position = visibleCount;
    }
    const bool done = owner->copyResources(resourcesOf(controller->cutedOrCopyedItems()), position);
    if (undo)
        undo->endUndoGrouping();
    if (done && document())
        document()->postNotification(PLNumberOfResourcesDidChange);
    reloadData();
}

// Prepares the settings for PLResourcePasteChain, which writes the records. The three cases are:
// after a resource, into the entries of existing rows, or from an empty row on, with the gap
// filled first.
void PLResourceAssignmentsView::pasteCellValues(int64_t tag)
{
    PLProject* owner = project();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    const QMimeData* data = currentClipboard();
    if (!owner || !controller || !data || !data->hasFormat(PLGridCellValuesPBoardType))
        return;
    // Values paste only when the entries copied were resources.
    const auto& copied = controller->cutedOrCopyedItems();
    if (copied.isEmpty() || !copied.constFirst() || copied.constFirst()->entryType() != PLEntryType::Resource) {
        beep();
        return;
    }
    PLError error;
    PLEntryPasteboardData::Payload records
        = PLEntryPasteboardData::payloadFromData(data->data(PLGridCellValuesPBoardType), &error);
    // Data that yields no records is turned away before the undo group is opened.
    if (records.isEmpty()) {
        beep();
        return;
    }
    setCurrentDragTargetRowIndex(PLNotFound);
    const bool below = tag == 1 || (tag == 0 && optionAloneHeld());
    const PLIndexSet entries = selectedEntries();
    const uint64_t row = !entries.isEmpty() ? entries.firstIndex() : firstSelectedCellRow();
    const uint64_t count = m_rows.entryCount();
    PLResourcePasteChain::Settings settings;
    for (const auto& entry : copied) {
        // The types of the copied resources go along in the order of the buffer.
        if (const auto* resource = dynamic_cast<const PLResource*>(entry.get()))
            settings.copiedTypes.append(resource->type());
    }
    // Pasting below has a meaning only on a row that holds an entry. On an empty row the option is
    // dropped and the values start at that row.
    settings.below = below && row < count;
    if (settings.below) {
        // Below goes after the resource of the row (an assignment row's own resource), among the visible
        // resources.
        settings.row = m_rows.priorOwnerProjectRow(row);
        if (settings.row >= uint64_t(owner->visibleResources().size()))
            settings.row = PLNotFound;
    } else if (row < count) {
        // The values go to the entry of each row, an assignment row's to the assignment; the records after
        // the first go to the selected resource rows after it. One record goes into every selected row of the
        // first row's kind.
        settings.row = row;
        // This must be read while records still holds its content, as the list is moved into the
        // chain at the end.
        settings.oneRecord = records.size() == 1;
        settings.rows = settings.oneRecord ? entries : selectedResourceIndexes();
        if (settings.rows.isEmpty())
            settings.rows.add(row);
        PLIndexSet held = settings.rows;
        // The first row may be missing from settings.rows. With assignment row 2 and resource row
        // 5 selected and two records, the rows are only 5, so row 2 is added here to be found as
        // well.
        held.add(row);
        const auto targets
            = std::make_shared<const QHash<uint64_t, std::shared_ptr<PLEntry>>>(m_rows.entriesOfRows(held));
        // The chain looks entries up in this fixed table and not in m_rows, so later changes to
        // the rows do not redirect a value. The table shares ownership of the entries, and a row
        // it does not hold gives a null pointer.
        settings.entryAtRow = [targets](uint64_t target) { return targets->value(target); };
    }
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;
    // The group spans the work resources added to reach the row and the chain's own group.
    if (undo)
        undo->beginUndoGrouping();
    if (row != PLNotFound && row > count) {
        // The chain is told how many resources were added to reach the row: with 7 entries and row
        // 9 selected, that is 2.
        settings.updateCount = int64_t(row - count);
        appendWorkResources(row - count);
    }
    const QPointer<PLResourceAssignmentsView> self(this);
    // The undo group opened above is closed by this callback and not by the method itself. It is
    // closed even if the view has gone, while the reload needs the view.
    const auto endGroup = [self, undo](int64_t) {
        if (undo)
            undo->endUndoGrouping();
        if (self)
            self->reloadData();
    };
    PLResourcePasteChain::start(*owner, std::move(records), settings, endGroup);
}

// Hands the clipboard text to the paste sheet, which is given this view as the target for the
// lines; peformPasteOfTabularData then does the writing.
void PLResourceAssignmentsView::pasteText()
{
    const QMimeData* data = currentClipboard();
    QString text = data ? QString::fromUtf8(data->data(PLRowDrop::TabularTextKind)) : QString();
    if (text.isEmpty() && data)
        text = data->text();
    if (text.isEmpty() || !runResourcePasteSheet) {
        beep();
        return;
    }
    // Clearing the stored drop row makes peformPasteOfTabularData use the selection and not a row
    // left by an earlier drop.
    setCurrentDragTargetRowIndex(PLNotFound);
    runResourcePasteSheet(text, *this);
}

// Writes lines of text into resources from a starting row on, then recalculates, applies the
// filter and reloads. Both text drops and text pastes depend on it, and they differ only in where
// the starting row comes from.
void PLResourceAssignmentsView::peformPasteOfTabularData(const QString& text, const QVariantMap& options)
{
    PLProject* owner = project();
    if (!owner)
        return;
    // A row stored by a drop is used once and cleared. Without one the first selected entry
    // counts, then the row of the selected cell, and finally the first empty row.
    uint64_t row = currentDragTargetRowIndex();
    setCurrentDragTargetRowIndex(PLNotFound);
    if (row == PLNotFound) {
        const PLIndexSet entries = selectedEntries();
        row = !entries.isEmpty() ? entries.firstIndex() : firstSelectedCellRow();
        if (row == PLNotFound)
            row = m_rows.entryCount();
    }
    // An assignment row stands for its resource.
    if (row < m_rows.entryCount() && !m_rows.isOwnerRow(row))
        row = m_rows.priorOwnerRow(row);
    PLUndoManager* undo = document() ? document()->undoManager() : nullptr;
    // The whole paste is one undo step, the resources added to reach the row and those overwritten included.
    if (undo)
        undo->beginUndoGrouping();
    // With 7 entries and a start on row 9, two work resources are added so that the pasted lines
    // leave no gap.
    if (row > m_rows.entryCount())
        appendWorkResources(row - m_rows.entryCount());
    // The lines run synchronously: the rows stand as they are until the reload below.
    const bool changed = PLResourcesView::pasteResourceTextLines(
        *owner, text, options, row, m_rows.entryCount(),
        [this](uint64_t line) {
            // An assignment row or a row without an entry gives a null resource.
            PLEntry* entry = m_rows.isOwnerRow(line) ? entryOfRow(line) : nullptr;
            return entry ? std::dynamic_pointer_cast<PLResource>(entry->shared_from_this())
                         : std::shared_ptr<PLResource>();
        },
        // The lines go to resources only: assignment rows are skipped.
        [this](uint64_t line) { return m_rows.nextOwnerRow(line + 1); });
    // The group closes before the recalculation and the filter, so it spans only the added
    // resources and the pasted lines.
    if (undo)
        undo->endUndoGrouping();
    // Only changed values need a recalculation. The filter, the notification and the reload below
    // run in either case, as resources may have been added to reach the row even if no line
    // changed anything.
    if (changed) {
        owner->setNeedsRecalc(true);
        owner->recalcProject();
    }
    owner->applyResourceFilter();
    if (document())
        document()->postNotification(PLNumberOfResourcesDidChange);
    reloadData();
}
