// The resource usage sheet's own commands: new resources among the resource blocks, deleting resources or
// assignments, notes, images and timephased values of resources and assignments together, going to an entry,
// and the clipboard. The commands it shares unchanged with the resource sheet come with that sheet.

#include "controls/ui/PLTextView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLClipboardFormats.h"
#include "grid/ui/PLTableViewPartner.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLError.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLContentClientView.h"
#include "shell/ui/PLContentView.h"
#include "views/sheets/PLResourceCommandRules.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"
#include "views/sheets/ui/PLResourceSheetCommands.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

// Gives two answers: the return value is the verdict, and *decided says whether this sheet has its
// own rule for the command at all. validateCommand turns to the shared resource sheet rules and
// the table view only when *decided is false, so adding a case here takes that command away from
// both.
bool PLResourceAssignmentsView::usageRuleAllows(PLCommandId command, bool* decided) const
{
    using Id = PLCommandId;
    *decided = true;
    const PLIndexSet entries = selectedEntries();
    const uint64_t count = entries.count();
    // The entry of the first selected row stands for the whole selection. It is null when nothing
    // is selected and may be null when the row has no entry, so each use below tests it.
    const PLEntry* entry = count > 0 ? entryOfRow(entries.firstIndex()) : nullptr;
    switch (command) {
    case Id::Cut:
    case Id::CreateNewEmptyLine:
        return false;
    case Id::Copy:
        // Assignment rows alone do not enable Copy, because copyRows would skip every one of them
        // through shouldWriteToPasteboard.
        return !selectedResourceIndexes().isEmpty() || !selectedCols().isEmpty();
    case Id::Paste: {
        // clipboardData, when set, replaces the system clipboard here just as it does in
        // currentClipboard. A null answer from it counts as a clipboard without formats, which
        // leaves Paste disabled unless the rules name a kind for an empty list.
        const QStringList formats = clipboardData ? (clipboardData() ? clipboardData()->formats() : QStringList())
                                                  : PLClipboardFormats::current();
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        const auto& copied = controller ? controller->cutedOrCopyedItems() : QList<std::shared_ptr<PLEntry>>();
        const bool copiedResources
            = !copied.isEmpty() && copied.constFirst() && copied.constFirst()->entryType() == PLEntryType::Resource;
        // Copied resources and their cell values paste while the copy is held; whole columns do not paste
        // between resource and assignment rows; text goes through the resource paste sheet.
        switch (PLResourceCommandRules::pasteKindForFormats(formats)) {
        case PLResourceCommandRules::PasteKind::Resources:
        case PLResourceCommandRules::PasteKind::CellValues:
            return copiedResources;
        case PLResourceCommandRules::PasteKind::Text:
            return bool(runResourcePasteSheet);
        default:
            return false;
        }
    }
    case Id::DeleteItem:
        return !selectedResourceIndexes().isEmpty();
    case Id::ScrollEntryIntoView:
    case Id::EntryRemoveTimephasedData:
        return count == 1;
    case Id::ClearNotes:
        // With several entries selected the command is offered without looking at their notes.
        // Only a single entry has to hold some.
        return count > 1 || (count == 1 && entry && !entry->notes().isEmpty());
    case Id::EntryRemoveImage:
        return count > 1 || (count == 1 && entry && entry->image());
    case Id::EntryAssignImage:
        return count == 1;
    case Id::EntrySaveImage:
        return entry && entry->image();
    case Id::ShowPrintPreview:
    case Id::CreateNewWorkResource:
    case Id::CreateNewMaterialResource:
    case Id::CreateNewCostResource:
    case Id::CreateItem:
        return true;
    // The false returned here is no refusal: with *decided false the caller ignores it and goes on
    // asking.
    default:
        *decided = false;
        return false;
    }
}

// Names the commands the sheet can carry out at all, whatever is selected. validateCommand needs
// both this and the rule in usageRuleAllows, so a command newly allowed there must also be
// accepted here, by the resource sheet commands or by the table view.
bool PLResourceAssignmentsView::canPerformCommand(PLCommandId command) const
{
    using Id = PLCommandId;
    switch (command) {
    case Id::Copy:
    case Id::Paste:
    case Id::DeleteItem:
    case Id::ScrollEntryIntoView:
    case Id::EntryRemoveTimephasedData:
    case Id::ClearNotes:
    case Id::EntryRemoveImage:
    case Id::EntryAssignImage:
    case Id::EntrySaveImage:
    case Id::CreateNewWorkResource:
    case Id::CreateNewMaterialResource:
    case Id::CreateNewCostResource:
    case Id::CreateItem:
        return true;
    default:
        return PLResourceSheetCommands::handles(command) || PLTableView::canPerformCommand(command);
    }
}

// Asks from the strictest test to the most general: an open sheet on the window, text editing in a
// cell, this view's own rules, the rules shared with the resource sheet, then the table view. The
// first one with an answer ends the search.
bool PLResourceAssignmentsView::validateCommand(PLCommandId command, QObject* sender) const
{
    if (command == PLCommandId::None)
        return true;
    if (windowShowsSheet() || command == PLCommandId::Cut)
        return false;
    // Copy, paste and finding also serve the cell being edited.
    const bool clipboard = command == PLCommandId::Copy || command == PLCommandId::Paste;
    const bool finding
        = command == PLCommandId::PerformFindPanelAction || command == PLCommandId::PerformTextFinderAction;
    if (!clipboard && !finding && isEditing() && PLCommands::isTextEditingCommand(command))
        return false;
    bool decided = false;
    const bool allowed = usageRuleAllows(command, &decided);
    if (decided)
        return allowed && canPerformCommand(command);
    // The commands shared with the resource sheet follow its rules on the selected sheet rows.
    if (PLResourceSheetCommands::handles(command)) {
        // An empty optional means the shared commands have no verdict, and the question passes on
        // to the table view. A contained false is a real refusal and is returned as such.
        if (const std::optional<bool> rule = m_commands->validate(command))
            return *rule;
    }
    return PLTableView::validateCommand(command, sender);
}

// Applies one operation to the selected resources and assignments together. The selection is read
// once before the operation starts, and an empty one ends the call without a notification.
void PLResourceAssignmentsView::runOnResourcesAndAssignments(
    const std::function<void(PLProject&, const PLIndexSet&, const QList<std::shared_ptr<PLAssignment>>&)>& operation)
{
    PLProject* owner = project();
    if (!owner)
        return;
    // These are positions among the project's visible resources, as dropResources also uses them,
    // and not row numbers of this sheet, where assignment rows lie in between.
    const PLIndexSet rows = selectedResourceRowIndexes();
    const QList<std::shared_ptr<PLAssignment>> assignments = selectedAssignmentsArray();
    if (rows.isEmpty() && assignments.isEmpty())
        return;
    // The resources and the assignments change quietly, and the views hear of it once.
    {
        // The inner block ends this scope before the notification below is posted, so the
        // listeners run once the scope has been left.
        const PLQuietScope quiet(*owner, owner->registerUndo(), false);
        operation(*owner, rows, assignments);
    }
    if (PLDocumentInterface* host = document())
        host->postNotification(PLAssignmentDidChange);
}

// Ends cell editing, validates again, then dispatches. The first switch holds what this sheet does
// its own way, the second hands four commands to the shared resource sheet commands, and the rest
// goes to the table view.
void PLResourceAssignmentsView::performCommand(PLCommandId command, QObject* sender)
{
    using Id = PLCommandId;
    // This comes before the validation because validateCommand refuses most text editing commands
    // while a cell is being edited. If editing cannot end, the command stops without a beep.
    if (!endEditingForCommand(command))
        return;
    if (!validateCommand(command, sender)) {
        beep();
        return;
    }
    // For new and pasted resources the tag chooses the side: 1 means below the selected row, and 0
    // lets the Option key decide where the command supports it.
    const int64_t tag = tagOfSender(sender);
    const PLIndexSet entries = selectedEntries();
    switch (command) {
    case Id::Copy:
        copyRows();
        return;
    case Id::Paste: {
        const QMimeData* data = currentClipboard();
        using Kind = PLResourceCommandRules::PasteKind;
        Kind kind = data ? PLResourceCommandRules::pasteKindForFormats(data->formats()) : Kind::None;
        // References of another program, or of an earlier copy, name no copied resources: their text is what
        // the clipboard holds now.
        if (kind == Kind::Resources && !clipboardNamesCopiedResources(data))
            kind = Kind::Text;
        if (kind == Kind::Resources)
            pasteResources(tag);
        else if (kind == Kind::CellValues)
            pasteCellValues(tag);
        else if (kind == Kind::Text)
            pasteText();
        else
            beep();
        return;
    }
    case Id::DeleteItem:
        if (!entries.isEmpty())
            removeEntryAtRows(allSelectedEntries());
        return;
    case Id::ScrollEntryIntoView:
        if (!entries.isEmpty()) {
            // The partner view is scrolled with the same row number, so that both views show the
            // entry.
            scrollRowToVisible(entries.firstIndex());
            if (PLTableViewPartner* partner = partnerView())
                partner->scrollEntryAtRowIntoView(entries.firstIndex());
        }
        return;
    // Validation admits exactly one selected entry, so the loop below makes a single pass.
    case Id::EntryRemoveTimephasedData:
        // Resources keep their values: only assignments return to a flat distribution.
        for (uint64_t row : entries.indexes()) {
            if (PLEntry* entry = entryOfRow(row))
                entry->removeAllUsageDetailValuesAndNotify(false, true);
        }
        reloadData();
        return;
    case Id::ClearNotes:
        runOnResourcesAndAssignments([](PLProject& project, const PLIndexSet& rows, const auto& assignments) {
            project.clearNotesOfResourcesAtRows(rows);
            project.clearNotesOfAssignments(assignments);
        });
        return;
    case Id::EntryRemoveImage:
        runOnResourcesAndAssignments([](PLProject& project, const PLIndexSet& rows, const auto& assignments) {
            project.removeImageFromResourcesAtRows(rows);
            project.removeImageFromAssignments(assignments);
        });
        return;
    case Id::EntryAssignImage:
    case Id::EntrySaveImage:
        assignOrSaveImages(command == Id::EntryAssignImage);
        return;
    case Id::CreateNewWorkResource:
    case Id::CreateNewMaterialResource:
    case Id::CreateNewCostResource:
    case Id::CreateItem:
        createResource(command, tag);
        return;
    default:
        break;
    }
    // Editing, notes, sorting and the format window act as in the resource sheet.
    switch (command) {
    case Id::EditItem:
    case Id::EditNotes:
    case Id::SortEntries:
    case Id::FormatView:
        m_commands->perform(command, tag);
        return;
    default:
        PLTableView::performCommand(command, sender);
        return;
    }
}

// Fills any gap above the target row with work resources, creates the new resource, reloads the
// rows and then, if the position asks for it, opens the new row for editing.
void PLResourceAssignmentsView::createResource(PLCommandId command, int64_t tag)
{
    PLProject* owner = project();
    if (!owner)
        return;
    // The Option key counts only for CreateItem with tag 0. The three commands that name a type go
    // below only with tag 1.
    const bool below = tag == 1 || (command == PLCommandId::CreateItem && tag == 0 && optionAloneHeld());
    // CreateItem names no type and so makes a work resource, as CreateNewWorkResource does.
    const PLResourceType type = command == PLCommandId::CreateNewMaterialResource ? PLResourceType::Material
        : command == PLCommandId::CreateNewCostResource                           ? PLResourceType::Cost
                                                                                  : PLResourceType::Work;
    const PLIndexSet entries = selectedEntries();
    // The row of a selected cell matters only when no whole entry is selected; otherwise
    // PLNotFound is passed in its place.
    const PLUsageSheetRows::InsertPosition position
        = m_rows.insertPosition(entries, entries.isEmpty() ? firstSelectedCellRow() : PLNotFound, below);
    // The gap is filled before the new resource goes in at projectRow. Both figures come from the
    // same insertPosition answer, worked out before any row was added.
    appendWorkResources(position.fillCount);
    if (!owner->createResources(1, type, int64_t(position.projectRow)))
        return;
    reloadData();
    if (!position.edits)
        return;
    if (auto* host = dynamic_cast<PLContentView*>(contentView()); host && host->activeView() != this)
        host->setActiveView(this);
    if (!hasFocus())
        setFocus();
    // The project row is turned into a sheet row only after the reload, when m_rows knows the new
    // resource. Sheet rows also count assignments, so the two numbers usually differ.
    startEditAtRow(m_rows.sheetRowOfProjectRow(position.projectRow));
}

void PLResourceAssignmentsView::assignOrSaveImages(bool assign)
{
    const PLIndexSet rows = selectedResourceRowIndexes();
    const QList<std::shared_ptr<PLAssignment>> assignments = selectedAssignmentsArray();
    if (rows.isEmpty() && assignments.isEmpty())
        return;
    // The panel answers later: the sheet and its project may be gone by then.
    const QPointer<PLResourceAssignmentsView> self(this);
    // The callback holds its own copies of the rows and the assignment pointers, taken before the
    // panel opened. The shared pointers keep those assignments alive until it has run.
    auto done = [self, assign, rows, assignments](const QString& path) {
        PLProject* project = self ? self->project() : nullptr;
        if (!project)
            return;
        PLError error;
        bool saved = true;
        if (assign) {
            self->runOnResourcesAndAssignments([&](PLProject& owner, const PLIndexSet&, const auto&) {
                if (!rows.isEmpty())
                    owner.addImageToResourcesAtRows(rows, path, &error);
                if (!assignments.isEmpty())
                    owner.addImageToAssignments(assignments, path, &error);
            });
        } else {
            const QString suffix = QFileInfo(path).suffix().toLower();
            // The format follows the file name: "plan.JPG" gives "jpg", and "plan" without a
            // suffix gives "png". The path itself is passed on unchanged.
            const QString format = suffix.isEmpty() ? QStringLiteral("png") : suffix;
            // An empty group counts as saved. If saving the resource images fails, the assignment
            // images are not attempted.
            saved = (rows.isEmpty() || project->saveImageOfResourcesAtRows(rows, path, format, &error))
                && (assignments.isEmpty() || project->saveImageOfAssignments(assignments, path, format, &error));
        }
        // When images are assigned, saved stays true, so the error alone tells of a failure.
        if (saved && error.isNull())
            return;
        const QString message = error.localizedDescription();
        // A set showAlert receives the message even when it is empty. Without it, an empty message
        // becomes a beep rather than a blank alert.
        if (self->showAlert)
            self->showAlert(message);
        else if (!message.isEmpty())
            showSheetAlert(self->window(), message);
        else
            self->beep();
    };
    const PLSheetFileQuestion question = assign ? PLSheetFileQuestion::ImageToOpen : PLSheetFileQuestion::ImageSaveFile;
    // askForFile, when set, takes the place of the file panel. The callback is moved into
    // whichever branch runs and must not be used after that.
    if (askForFile)
        askForFile(question, std::move(done));
    else
        askSheetFileQuestion(window(), question, std::move(done));
}
