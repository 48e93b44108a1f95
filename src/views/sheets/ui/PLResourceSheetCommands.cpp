/*
 * Builds the menu and toolbar of a resource sheet, decides which resource commands are enabled,
 * and carries them out on the project. A menu item or button sends its command to the sheet, with
 * itself as sender; the sheet asks validate() and then perform(). Validation takes a fresh
 * snapshot of selection, clipboard and editing state and leaves the decision to
 * PLResourceCommandRules. The public std::function members replace the keyboard, clipboard, file
 * dialog and alert when set. The object holds plain references to its sheet and rows, so both must
 * outlive it.
 */
#include "views/sheets/ui/PLResourceSheetCommands.h"

#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "format/ui/PLFormatViewController.h"
#include "grid/ui/PLClipboardFormats.h"
#include "grid/ui/PLTableView.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLError.h"
#include "platform/PLKeys.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentClientView.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/PLResourceSheetRows.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>

PLResourceSheetCommands::PLResourceSheetCommands(PLTableView& sheet, PLResourceSheetRows& rows)
    : m_sheet(sheet)
    , m_rows(rows)
{ }

// Null while the sheet has no document; createResource, perform and the file callback each test
// for that before using the result.
PLProject* PLResourceSheetCommands::project() const
{
    return m_sheet.document() ? m_sheet.document()->project() : nullptr;
}

// perform() refuses whatever is not listed here, so a new command needs an entry in this switch as
// well as a case there. Copy, Paste and the row height commands appear in the entry menu but not
// here, which leaves them to the sheet.
bool PLResourceSheetCommands::handles(PLCommandId command)
{
    using Id = PLCommandId;
    switch (command) {
    case Id::CreateNewWorkResource:
    case Id::CreateNewMaterialResource:
    case Id::CreateNewCostResource:
    case Id::CreateItem:
    case Id::DeleteItem:
    case Id::EditItem:
    case Id::SortEntries:
    case Id::ClearNotes:
    case Id::EditNotes:
    case Id::EntryAssignImage:
    case Id::EntryRemoveImage:
    case Id::EntrySaveImage:
    case Id::FormatView:
        return true;
    default:
        return false;
    }
}

namespace {

QString resourceSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

/// Sends a menu's items to the sheet's commands and asks the sheet whether they are enabled.
void connectMenuToSheet(PLAlternateMenu& menu, PLTableView& sheet)
{
    // Both callbacks hold the sheet by reference, so the menu must not be used after the sheet is
    // gone. The action goes along as sender because performCommand takes only a command and a
    // sender, and the tag has to be read from the latter.
    menu.onCommand = [&sheet](QAction* action) {
        sheet.performCommand(PLCommands::fromSpelling(PLAlternateMenu::selectorOfAction(action)), action);
    };
    menu.validator = [&sheet](const QString& selector, QAction* action) {
        return sheet.validateCommand(PLCommands::fromSpelling(selector), action);
    };
}

} // namespace

void PLResourceSheetCommands::addNewResourceItems(PLAlternateMenu& menu)
{
    // Each pair shares one command and differs only in its tag: createResource reads 1 as "below
    // the selection", while 0 leaves the new row at the rule's other position.
    menu.addCommand(resourceSheetText("AddWorkResource"), PLCommandId::CreateNewWorkResource, 0);
    menu.addAlternateCommand(resourceSheetText("AddWorkResourceBelow"), PLCommandId::CreateNewWorkResource, 1);
    menu.addCommand(resourceSheetText("AddMaterialResource"), PLCommandId::CreateNewMaterialResource, 0);
    menu.addAlternateCommand(resourceSheetText("AddMaterialResourceBelow"), PLCommandId::CreateNewMaterialResource, 1);
    menu.addCommand(resourceSheetText("AddCostResource"), PLCommandId::CreateNewCostResource, 0);
    menu.addAlternateCommand(resourceSheetText("AddCostResourceBelow"), PLCommandId::CreateNewCostResource, 1);
}

// The menu is created without a parent, so the caller takes charge of it, as PLResourcesView does
// by handing it to setEntryMenu. Items added by `afterImages` land between the picture items and
// the row height items, and they use the same callbacks as the rest, since those belong to the
// menu and not to single items.
PLAlternateMenu* PLResourceSheetCommands::buildEntryMenu(
    PLTableView& sheet, const std::function<void(PLAlternateMenu& menu)>& afterImages)
{
    auto* menu = new PLAlternateMenu;
    menu->addCommand(resourceSheetText("Copy"), PLCommandId::Copy);
    menu->addCommand(resourceSheetText("Paste"), PLCommandId::Paste, 0);
    // Paste follows the same tag convention as the new-resource items: 1 on the alternate, 0 on
    // the plain item.
    menu->addAlternateCommand(resourceSheetText("PasteBelow"), PLCommandId::Paste, 1);
    menu->addSeparator();
    addNewResourceItems(*menu);
    menu->addSeparator();
    menu->addCommand(resourceSheetText("Edit"), PLCommandId::EditItem);
    menu->addCommand(resourceSheetText("EditNotes"), PLCommandId::EditNotes);
    menu->addCommand(resourceSheetText("ClearNotes"), PLCommandId::ClearNotes);
    menu->addCommand(resourceSheetText("Delete"), PLCommandId::DeleteItem);
    menu->addSeparator();
    menu->addCommand(resourceSheetText("AssignImage"), PLCommandId::EntryAssignImage);
    menu->addCommand(resourceSheetText("RemoveImage"), PLCommandId::EntryRemoveImage);
    menu->addCommand(resourceSheetText("SaveImage"), PLCommandId::EntrySaveImage);
    if (afterImages)
        afterImages(*menu);
    menu->addSeparator();
    menu->addCommand(resourceSheetText("FitRowHeights"), PLCommandId::FitHeightsOfSelectedRows);
    menu->addCommand(resourceSheetText("FitAllRowHeights"), PLCommandId::FitHeightsOfAllRows);
    menu->addSeparator();
    PLAlternateMenu* sort = menu->addAlternateSubmenu(resourceSheetText("Sort"));
    // The tag chooses the sort column. It travels through performCommand to perform(), where
    // sortKeyForTag turns it into a column name, so these numbers must agree with that function.
    sort->addCommand(resourceSheetText("SortResourceId"), PLCommandId::SortEntries, 1);
    sort->addCommand(resourceSheetText("SortResourceName"), PLCommandId::SortEntries, 2);
    sort->addCommand(resourceSheetText("SortResourceCost"), PLCommandId::SortEntries, 3);
    sort->addSeparator();
    sort->addCommand(resourceSheetText("SortBy"), PLCommandId::ShowSortSheet);
    menu->addSeparator();
    menu->addCommand(resourceSheetText("FormatView"), PLCommandId::FormatView);
    // The table's entry-style item, whose menu of styles comes with the style commands.
    if (QAction* style = sheet.styleMenuItem())
        menu->addAction(style);
    connectMenuToSheet(*menu, sheet);
    return menu;
}

void PLResourceSheetCommands::fillToolbar(PLTableView& sheet, PLMiniToolbarView& toolbar, bool withGoTo)
{
    const auto image = [](const char* name) { return PLMiniToolbarView::templateImage(QString::fromLatin1(name)); };
    const auto commandButton = [&](const char* imageName, const char* toolTip, PLCommandId command, int64_t tag) {
        PLMiniToolbarButton* button = toolbar.addButton(image(imageName), resourceSheetText(toolTip));
        // The object name holds the command's spelling and the "tag" property its variant, so the
        // button describes itself when it is passed as sender, much as a menu action does.
        button->setObjectName(PLCommands::spelling(command));
        button->setProperty("tag", qlonglong(tag));
        button->setAction([&sheet, button, command] { sheet.performCommand(command, button); });
        return button;
    };

    // A menu-only button carries neither target nor action.
    auto* newMenu = new PLAlternateMenu(&sheet);
    // This menu belongs to the sheet through its parent and offers the same six items as the entry
    // menu, with the same tags.
    addNewResourceItems(*newMenu);
    connectMenuToSheet(*newMenu, sheet);
    toolbar.addButton(image("PLMinitoolbarNewTemplate"), resourceSheetText("PLNewItem"), newMenu);
    if (withGoTo) {
        toolbar.addSeparator();
        commandButton("PLMinitoolbarGoToTemplate", "PLEntryGoTo", PLCommandId::ScrollEntryIntoView, 0);
    }
    commandButton("PLMinitoolbarSearchTemplate", "PLFindText", PLCommandId::PerformFindPanelAction, 1);
    toolbar.addSeparator();

    PLMiniToolbarButton* gear = toolbar.addButton(image("PLGearTemplate"), QString());
    // The gear shares the sheet's entry menu instead of building a second one, so setEntryMenu
    // must have run before the toolbar is filled.
    gear->setPopupMenu(sheet.entryMenu());
}

bool PLResourceSheetCommands::optionAloneHeld() const
{
    // queryKeyboardModifiers asks for the keys held at this moment, whereas keyboardModifiers
    // would give the state as of the last event received.
    const Qt::KeyboardModifiers held = heldModifiers ? heldModifiers() : QGuiApplication::queryKeyboardModifiers();
    return PLKeys::isOptionAloneGesture(held);
}

PLResourceCommandRules::State PLResourceSheetCommands::ruleState() const
{
    PLResourceCommandRules::State state;
    state.windowShowsSheet = m_sheet.windowShowsSheet();
    state.editing = m_sheet.isEditing();
    // These are sheet rows, counted whether or not they hold a resource; selectionHoldsResource
    // below tells the two cases apart.
    const PLIndexSet rows = m_rows.selectedEntryRows();
    state.selectedRows = rows.count();
    state.selectionHoldsResource = !m_rows.selectedResourceRows().isEmpty();
    state.columnsSelected = !m_sheet.selectedCols().isEmpty();
    // The notes and picture flags describe the first selected row only. With rows 2 and 5
    // selected, a picture on row 5 alone does not set firstHasImage. Without a selection, or when
    // the first row has no entry, both keep the defaults of State.
    if (!rows.isEmpty()) {
        if (const PLEntry* first = m_sheet.entryAtIndex(rows.firstIndex())) {
            state.firstHasNotes = !first->notes().isEmpty();
            state.firstHasImage = first->image() != nullptr;
        }
    }
    // The formats cached when the clipboard changed: validation never waits on another program.
    state.clipboardFormats = clipboardFormats ? clipboardFormats() : PLClipboardFormats::current();
    // Only the first copied entry is examined, so its type stands for the whole list. An empty
    // list or a null first entry leaves the flag at its default.
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController()) {
        const auto& copied = controller->cutedOrCopyedItems();
        state.copiedEntriesAreResources
            = !copied.isEmpty() && copied.constFirst() && copied.constFirst()->entryType() == PLEntryType::Resource;
    }
    // An unset hook counts as "no text paste" instead of being called, which would throw
    // std::bad_function_call.
    state.textPasteAvailable = textPasteAvailable && textPasteAvailable();
    return state;
}

// An empty optional means the rules have no opinion, which differs from false: the sheet then goes
// on to its own checks.
std::optional<bool> PLResourceSheetCommands::validate(PLCommandId command) const
{
    return PLResourceCommandRules::validate(command, ruleState());
}

bool PLResourceSheetCommands::createResource(PLCommandId command, int64_t tag)
{
    PLProject* owner = project();
    // A negative type marks a command that creates no resource, and it is turned away before the
    // cast to PLResourceType.
    const int32_t type = PLResourceCommandRules::resourceTypeOfCommand(command);
    if (!owner || type < 0)
        return false;
    // Tag 1 means below for every creating command. Option counts only for CreateItem with tag 0,
    // because the menu items already have alternates: CreateNewCostResource with tag 0 keeps the
    // upper position even while Option is held.
    const bool below = tag == 1 || (command == PLCommandId::CreateItem && tag == 0 && optionAloneHeld());
    // The row comes from the selection, so it is worked out before the project changes. The same
    // number then serves as the insertion place and as the row to edit.
    const uint64_t row = PLResourceCommandRules::insertRow(m_rows, below);
    if (!owner->createResources(1, PLResourceType(type), int64_t(row)))
        return false;
    // The new row is edited at once: the rows are read now, not at the next turn of the event loop.
    if (reloadRows)
        reloadRows();
    m_sheet.startEditAtRow(row);
    return true;
}

// True means the command was dealt with here, even if an empty selection left nothing to do; it
// does not report success. False, also returned when there is no project, lets the sheet pass the
// command on to the grid.
bool PLResourceSheetCommands::perform(PLCommandId command, int64_t tag)
{
    using Id = PLCommandId;
    PLProject* owner = project();
    if (!owner || !handles(command))
        return false;
    // Two index sets are kept because a sheet may number its rows differently from the project:
    // `rows` goes to the sheet's own methods, `resourceRows` to the project's. Mixing them up
    // would hit the wrong resources on a sheet that converts rows.
    const PLIndexSet rows = m_rows.selectedEntryRows();
    const PLIndexSet resourceRows = m_rows.selectedResourceRows();
    // A panel's answer arrives later: the sheet may be gone by then.
    const QPointer<PLTableView> sheet(&m_sheet);
    switch (command) {
    case Id::CreateNewWorkResource:
    case Id::CreateNewMaterialResource:
    case Id::CreateNewCostResource:
    case Id::CreateItem:
        // The result is dropped on purpose of the return rule above: a refused creation must not
        // fall through to the grid as an unknown command.
        createResource(command, tag);
        return true;
    case Id::DeleteItem:
        if (!rows.isEmpty())
            m_sheet.removeEntryAtRows(rows);
        return true;
    case Id::EditItem:
        if (PLContentViewInterface* host = m_sheet.contentView())
            host->showInspectorForEntryType(QStringLiteral("PLResource"));
        return true;
    case Id::FormatView:
        // The sheets share one format window.
        if (auto* document = dynamic_cast<PLDocument*>(m_sheet.document()))
            PLFormatViewController::sharedController()->showForDocument(document);
        return true;
    case Id::SortEntries:
        // A tag without a sort key leaves the present order alone.
        if (const QString key = PLResourceCommandRules::sortKeyForTag(tag); !key.isEmpty() && m_sheet.displayConfig())
            m_sheet.displayConfig()->setOrderByColumnNames({ key });
        return true;
    case Id::ClearNotes:
        if (!resourceRows.isEmpty())
            owner->clearNotesOfResourcesAtRows(resourceRows);
        return true;
    case Id::EditNotes: {
        if (rows.isEmpty())
            return true;
        QList<std::shared_ptr<PLEntry>> entries;
        // The editor gets shared pointers, so the entries stay alive while it holds them, even if
        // the rows are rebuilt meanwhile. Selected rows without an entry are left out.
        for (uint64_t row : rows.indexes()) {
            if (PLEntry* entry = m_sheet.entryAtIndex(row))
                entries.append(entry->shared_from_this());
        }
        // The rectangle is in document coordinates, cut to the visible part by the second
        // argument's bounds; only its corner is converted to widget coordinates, and the size is
        // kept.
        const QRectF rect = m_sheet.rectForRow(rows.firstIndex(), m_sheet.visibleRect());
        PLNotesEditController::sharedController()->showRelativeToRect(
            QRectF(m_sheet.widgetPointFromDocument(rect.topLeft()), rect.size()), &m_sheet, owner, entries, 3);
        return true;
    }
    case Id::EntryRemoveImage:
        if (!resourceRows.isEmpty())
            owner->removeImageFromResourcesAtRows(resourceRows);
        return true;
    case Id::EntryAssignImage:
    case Id::EntrySaveImage: {
        if (resourceRows.isEmpty())
            return true;
        const FileQuestion question
            = command == Id::EntryAssignImage ? FileQuestion::ImageToOpen : FileQuestion::ImageSaveFile;
        // The sheet is tested before `this` is used, because the sheet keeps this object. The
        // project is fetched anew, since the document may have changed while the panel was open.
        // The rows are a copy from the time of the question, so selecting something else meanwhile
        // does not alter them.
        askForFileThen(question, [this, sheet, command, resourceRows](const QString& path) {
            PLProject* project = sheet ? this->project() : nullptr;
            if (!project)
                return;
            PLError error;
            bool done = true;
            if (command == Id::EntryAssignImage) {
                // The project reads the picture under the reader's allocation limit, changing nothing when it
                // cannot.
                done = project->addImageToResourcesAtRows(resourceRows, path, &error);
            } else {
                // The file name decides the picture format: "Plan.JPG" is saved as "jpg", and
                // "Plan" without a suffix as "png".
                const QString suffix = QFileInfo(path).suffix().toLower();
                done = project->saveImageOfResourcesAtRows(
                    resourceRows, path, suffix.isEmpty() ? QStringLiteral("png") : suffix, &error);
            }
            if (!done) {
                // The beep sounds for each failure, but alert() shows nothing when the error
                // carries no description.
                m_sheet.beep();
                alert(error.localizedDescription());
            }
        });
        return true;
    }
    // Reached only if handles() accepts a command that has no case above.
    default:
        return false;
    }
}

void PLResourceSheetCommands::alert(const QString& message)
{
    if (message.isEmpty())
        return;
    if (showAlert) {
        showAlert(message);
        return;
    }
    // open() returns at once, so the box has to live on the heap and delete itself when closed.
    // Window modality blocks the sheet's window but not other document windows.
    auto* box = new QMessageBox(m_sheet.window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(message);
    box->open();
}

// Returns before the user has answered, so callers must put all remaining work into `done`.
// Cancelling the dialog never calls it.
void PLResourceSheetCommands::askForFileThen(FileQuestion question, std::function<void(const QString& path)> done)
{
    if (askForFile) {
        askForFile(question, std::move(done));
        return;
    }
    auto* dialog = new QFileDialog(m_sheet.window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (question == FileQuestion::ImageToOpen) {
        dialog->setFileMode(QFileDialog::ExistingFile);
        QStringList types;
        // The filter follows the image formats this Qt installation can read, so it grows with the
        // installed plugins.
        for (const QByteArray& type : QImageReader::supportedMimeTypes())
            types.append(QString::fromLatin1(type));
        dialog->setMimeTypeFilters(types);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // The dialog appends this to a name typed without a suffix, so "Plan" comes back as
        // "Plan.png". The fallback in perform() still matters for paths supplied by the askForFile
        // hook.
        dialog->setDefaultSuffix(QStringLiteral("png"));
    }
    // The callback is moved into the connection and is released together with the dialog.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done = std::move(done)](const QString& path) {
        if (!path.isEmpty())
            done(path);
    });
    dialog->open();
}
