// The Kanban board's commands: its context menu, its mini toolbar and their enabling.

#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "document/PLDocument.h"
#include "format/ui/PLFormatViewController.h"
#include "grid/ui/PLClipboardFormats.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLKeys.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"
#include "views/sheets/ui/PLTaskClipboard.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMenu>

namespace {

QString boardText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

/// A sheet of the board's window (a window-modal dialog) stops every command of the board.
bool windowShowsSheet(const QWidget* view)
{
    const QWidget* window = view ? view->window() : nullptr;
    if (!window)
        return false;
    // The search covers the whole tree below the window, so a dialog parented to a nested widget
    // counts as well. A hidden dialog that is kept for later use does not stop the commands.
    for (const QDialog* dialog : window->findChildren<QDialog*>()) {
        if (dialog->isVisible() && (dialog->windowModality() == Qt::WindowModal || dialog->windowType() == Qt::Sheet))
            return true;
    }
    return false;
}

bool hasMoreThanWhiteSpace(const QString& text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

// The table is static and built on the first call, so one copy serves each board. The rules and
// actions therefore receive the view as a parameter and must never capture one: it would be the
// first board's, and would dangle once that board is gone. An entry without an action is reported
// as disabled by validateCommand.
const PLCommandTable<PLKanbanView>& PLKanbanView::commandTable()
{
    using Id = PLCommandId;
    using Table = PLCommandTable<PLKanbanView>;
    using View = PLKanbanView;
    const auto always = [](const View&, int64_t) { return true; };
    const auto never = [](const View&, int64_t) { return false; };
    const auto count = [](const View& view) { return view.m_selectedTasks.count(); };
    // Two or more cards, or one whose task passes the test.
    const auto oneOrMore = [count](bool (*test)(const PLTask&)) {
        // With two or more cards the tasks are not looked at: two cards without assignments enable
        // TaskRemoveResources, while a single such card leaves it disabled. The actions therefore
        // have to accept rows with nothing to remove. An empty selection gives n = 0 and false.
        return Table::Validate([count, test](const View& view, int64_t) {
            const uint64_t n = count(view);
            const auto first = view.firstSelectedTask();
            return n >= 2 || (n == 1 && first && test(*first));
        });
    };
    const Table::Validate anyCard = [count](const View& view, int64_t) { return count(view) > 0; };
    const Table::Validate oneCard = [count](const View& view, int64_t) { return count(view) == 1; };
    // The return type is deduced as a value, so the caller gets a copy of the row set. A change of
    // the selection while the project works then leaves the rows being worked on as they were.
    const auto rows = [](View& view) { return view.m_selectedTasks; };
    const auto files = [](Id id) {
        return Table::Perform(
            [id](View& view, int64_t) { return view.fileCommands().perform(id, view.m_selectedTasks); });
    };
    const auto hasAttachment = [](const PLTask& task) { return bool(task.linkData()); };
    // The find bar: the tag is the text-finder action.
    const Table::Validate findRule
        = [](const View& view, int64_t tag) { return view.validateTextFinderAction(int(tag)); };
    const Table::Perform find = [](View& view, int64_t tag) {
        view.performTextFinderAction(int(tag));
        return true;
    };

    static const Table table {
        // The views share one format window.
        { Id::FormatView, 0, [](const View& view, int64_t) { return view.document() != nullptr; },
            [](View& view, int64_t) {
                auto* document = dynamic_cast<PLDocument*>(view.document());
                if (document)
                    PLFormatViewController::sharedController()->showForDocument(document);
                return document != nullptr;
            } },
        { Id::CreateNewTask, 0, always,
            [](View& view, int64_t) {
                PLProject* project = view.m_project;
                // Rows count from 0, so the number of visible tasks is the row just past the last
                // one. With 5 visible tasks the new one is asked for at row 5; the count then is
                // 6, and the row read back below is 6 - 1 = 5.
                if (!project || !project->createTaskAtRow(uint64_t(project->numberOfVisibleTasks())))
                    return false;
                // The new task is the last row; its card stands in Not started.
                const int64_t row = project->numberOfVisibleTasks() - 1;
                const auto task = project->taskAtRow(row);
                // A task that already has a column is left where it is. The test for an empty list
                // is needed because constFirst() must not be called on one.
                if (task && task->currentKanbanColumn() == nullptr && !project->kanbanColumns().isEmpty()) {
                    if (PLKanbanTableViewController* first
                        = view.controllerForColumn(project->kanbanColumns().constFirst().get()))
                        first->addTask(task);
                }
                view.setSelectedTasks(PLIndexSet(uint64_t(row)));
                if (task) {
                    if (PLKanbanTableViewController* controller = view.controllerForColumn(task->currentKanbanColumn()))
                        controller->scrollTaskToVisible(task.get());
                }
                return true;
            } },
        { Id::CreateNewColumn, 0, always,
            [](View& view, int64_t) {
                view.addColumn();
                return true;
            } },
        { Id::CreateNewMilestone, 0, never },
        { Id::CreateNewRecurringTask, 0, never },
        { Id::CreateNewEmptyLine, 0, never },
        { Id::Cut, 0, never },
        { Id::PerformFindPanelAction, 0, findRule, find },
        { Id::PerformTextFinderAction, 0, findRule, find },
        { Id::Copy, 0, anyCard,
            [](View& view, int64_t) {
                PLTaskClipboard::copyTasksAtRows(view.m_project, view.m_selectedTasks);
                return true;
            } },
        { Id::Paste, 0, [](const View& view, int64_t) { return view.pasteAllowed(); },
            [](View& view, int64_t) {
                // The copies come after the last card's task, or before the first selected one's.
                const uint64_t row = view.m_selectedTasks.isEmpty() ? uint64_t(view.m_project->numberOfVisibleTasks())
                                                                    : view.m_selectedTasks.firstIndex();
                // The project is used without a test because performCommand runs pasteAllowed
                // first, which fails without one. With 8 visible tasks and no selection the row is
                // 8; with rows 3 and 5 selected it is 3.
                return PLTaskClipboard::pasteCopiedTasks(view.m_project, row);
            } },
        { Id::DeleteItem, 0, anyCard,
            [rows](View& view, int64_t) {
                // The rows are copied before the selection is cleared, and it is cleared before
                // the tasks go. Row numbers shift on removal: once rows 2 and 3 of 6 are gone, the
                // same numbers name the former rows 4 and 5, so a kept selection would jump to
                // other cards.
                const PLIndexSet selected = rows(view);
                view.m_selectedTasks.clear();
                return view.m_project && view.m_project->removeTasksAtRows(selected);
            } },
        { Id::EditItem, 0, anyCard,
            [](View& view, int64_t) {
                if (view.contentView())
                    view.contentView()->showInspectorForEntryType(QStringLiteral("PLTask"));
                return true;
            } },
        { Id::TaskMoveLeft, 0, never },
        { Id::TaskMoveRight, 0, [count](const View& view, int64_t) { return count(view) >= 2; },
            [](View&, int64_t) { return true; } },
        { Id::TaskAssignResources, 0,
            [count](const View& view, int64_t) {
                const auto first = view.firstSelectedTask();
                return count(view) == 1 && first && !first->isNull();
            },
            [](View& view, int64_t) {
                // With Option (or Ctrl, its Linux form) held the assign dialog opens for the card's task;
                // otherwise the library shows.
                const Qt::KeyboardModifiers held
                    = view.heldModifiers ? view.heldModifiers() : QGuiApplication::queryKeyboardModifiers();
                // The query reads the keys as they are held at this moment, where
                // keyboardModifiers() would give the state of the last event. The heldModifiers
                // hook, when set, replaces the query.
                if (PLKeys::isOptionGesture(held)) {
                    const auto task = view.firstSelectedTask();
                    return task && PLNewAssignmentsController::showForTask(task.get(), {}, view.window());
                }
                PLDocumentInterface* document = view.document();
                auto* window = document ? dynamic_cast<PLDocumentWindowController*>(document->controller()) : nullptr;
                if (!window)
                    return false;
                window->showResourceLibrary();
                return true;
            } },
        { Id::TaskReplaceResource, 0,
            [count](const View& view, int64_t) {
                const auto first = view.firstSelectedTask();
                return count(view) == 1 && first && !first->isNull() && !first->assignments().isEmpty();
            },
            [](View& view, int64_t) {
                const auto task = view.firstSelectedTask();
                return task && view.m_project
                    && PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
                        view.m_project, task.get(), nullptr, view.window());
            } },
        { Id::TaskRemoveResources, 0,
            oneOrMore([](const PLTask& task) { return !task.isNull() && !task.assignments().isEmpty(); }),
            [rows](View& view, int64_t) {
                if (!view.m_project)
                    return false;
                view.m_project->removeAssignmentsFromTasksAtRows(rows(view));
                return true;
            } },
        { Id::TaskAssignAttachment, 0, oneCard, files(Id::TaskAssignAttachment) },
        { Id::TaskOpenAttachment, 0, oneOrMore(hasAttachment), files(Id::TaskOpenAttachment) },
        { Id::TaskSaveAttachment, 0, oneOrMore(hasAttachment), files(Id::TaskSaveAttachment) },
        { Id::EntryAssignImage, 0, oneCard, files(Id::EntryAssignImage) },
        { Id::EntrySaveImage, 0,
            [count](const View& view, int64_t) {
                const auto first = view.firstSelectedTask();
                // This rule differs from oneOrMore: the first selected card decides, however many
                // are selected. With three cards of which the second alone has an image, the
                // command is disabled.
                return count(view) > 0 && first && first->image();
            },
            files(Id::EntrySaveImage) },
        { Id::TaskRemoveAttachment, 0, oneOrMore(hasAttachment),
            [rows](View& view, int64_t) {
                if (!view.m_project)
                    return false;
                view.m_project->removeAttachmentFromTasksAtRows(rows(view));
                return true;
            } },
        { Id::EntryRemoveImage, 0, oneOrMore([](const PLTask& task) { return bool(task.image()); }),
            [rows](View& view, int64_t) {
                if (!view.m_project)
                    return false;
                view.m_project->removeImageFromTasksAtRows(rows(view));
                return true;
            } },
        { Id::ClearNotes, 0, oneOrMore([](const PLTask& task) { return hasMoreThanWhiteSpace(task.notes()); }),
            [rows](View& view, int64_t) {
                if (!view.m_project)
                    return false;
                view.m_project->clearNotesOfTasksAtRows(rows(view));
                return true;
            } },
        { Id::EditNotes, 0, oneCard,
            [](View& view, int64_t) {
                const auto task = view.firstSelectedTask();
                PLKanbanTableViewController* controller
                    = task ? view.controllerForColumn(task->currentKanbanColumn()) : nullptr;
                const QRectF rect = controller ? controller->rectForTask(task.get()) : QRectF();
                // One test covers three cases: no task, no controller for its column, and a card
                // without a rectangle. A null controller yields an empty QRectF, so the controller
                // can be used below without a test of its own.
                if (rect.isEmpty())
                    return false;
                PLNotesEditController::sharedController()->showRelativeToRect(
                    rect, controller->tableView()->viewport(), view.m_project, { task }, 1);
                return true;
            } },
        { Id::SetNewTasksMode, 0, always,
            [](View& view, int64_t tag) {
                if (!view.m_project)
                    return false;
                // Tag 1 means automatic and any other value manual. The items made in
                // setToolbarView carry 0 and 1 to match.
                view.m_project->setNewTaskMode(tag == 1 ? PLTaskMode::Automatic : PLTaskMode::Manual);
                view.updateTaskModeSwitcher();
                return true;
            } },
    };
    return table;
}

// An open sheet refuses everything, then a command without an entry or action is refused, and last
// the entry's own rule is asked. The tag matters to the find entries, whose rule passes it to the
// text finder.
bool PLKanbanView::validateCommand(PLCommandId command, int64_t tag) const
{
    if (windowShowsSheet(this))
        return false;
    const PLCommandTable<PLKanbanView>::Command* entry = commandTable().find(command);
    // Commands the board does not carry out stay disabled rather than doing nothing.
    if (!entry || !entry->perform)
        return false;
    return !entry->validate || entry->validate(*this, tag);
}

PLTaskFileCommands PLKanbanView::fileCommands()
{
    return PLTaskFileCommands::forView(this, m_project, askForFile, showAlert);
}

bool PLKanbanView::pasteAllowed() const
{
    if (!m_project)
        return false;
    const QStringList formats = clipboardFormats ? clipboardFormats() : PLClipboardFormats::current();
    if (!formats.contains(PLTaskPBoardType) || !PLTaskClipboard::holdsCopiedTasks())
        return false;
    const bool showsSummary = m_displayConfig && m_displayConfig->showsProjectSummary();
    // Pasted tasks go before the first selected row, so with the summary shown a selection that
    // starts at row 0 is refused. Rows 0 and 4 refuse the paste, row 4 alone allows it, and so
    // does an empty selection, as the copies then go to the end.
    return !showsSummary || m_selectedTasks.isEmpty() || m_selectedTasks.firstIndex() != 0;
}

// The rule is asked again at the moment of running, so a button whose state is out of date cannot
// run a disabled command. It also guarantees the entry and its action used below. False means that
// the command was refused or that its action failed.
bool PLKanbanView::performCommand(PLCommandId command, int64_t tag)
{
    if (!validateCommand(command, tag))
        return false;
    const PLCommandTable<PLKanbanView>::Command* entry = commandTable().find(command);
    return entry->perform(*this, tag);
}

// Finds the tag of the sender and passes it on to the other overload. A missing property or a null
// sender gives 0. The None case returns before that overload is reached, so a menu button stays
// enabled even while a sheet is open.
bool PLKanbanView::validateCommand(PLCommandId command, QObject* sender) const
{
    const auto* action = qobject_cast<const QAction*>(sender);
    // Buttons and items without a command of their own (the menus' buttons) stay enabled.
    if (command == PLCommandId::None)
        return true;
    // Menu items keep their tag as items do; the mini toolbar's buttons as a property.
    const int64_t tag = action ? PLMenuItemInfo::tag(action) : sender ? sender->property("tag").toLongLong() : 0;
    return validateCommand(command, tag);
}

// Each item stores its command and tag; validation reads both back when a menu opens, and the
// trigger reads the tag. The gear button of setToolbarView shows the same menu, fetched through
// entryMenu().
void PLKanbanView::buildEntryMenu()
{
    auto* menu = new QMenu;
    const auto add = [this](QMenu* into, const QString& title, PLCommandId command) {
        PLMenuItemInfo::addItem(into, title, command, 0, {},
            [this, command](QAction* item) { performCommand(command, PLMenuItemInfo::tag(item)); });
    };
    const QString more = QStringLiteral("...");
    add(menu, boardText("AddTask"), PLCommandId::CreateNewTask);
    menu->addSeparator();
    add(menu, boardText("MoveLeft"), PLCommandId::TaskMoveLeft);
    add(menu, boardText("MoveRight"), PLCommandId::TaskMoveRight);
    menu->addSeparator();
    add(menu, boardText("AssignResources"), PLCommandId::TaskAssignResources);
    add(menu, boardText("ReplaceResource"), PLCommandId::TaskReplaceResource);
    add(menu, boardText("RemoveResources"), PLCommandId::TaskRemoveResources);
    menu->addSeparator();
    QMenu* notes = menu->addMenu(boardText("Notes"));
    add(notes, boardText("Edit") + more, PLCommandId::EditNotes);
    add(notes, boardText("Delete"), PLCommandId::ClearNotes);
    QMenu* attachment = menu->addMenu(boardText("Attachment"));
    add(attachment, boardText("Assign") + more, PLCommandId::TaskAssignAttachment);
    add(attachment, boardText("Remove"), PLCommandId::TaskRemoveAttachment);
    add(attachment, boardText("Open") + more, PLCommandId::TaskOpenAttachment);
    add(attachment, boardText("SaveAs") + more, PLCommandId::TaskSaveAttachment);
    QMenu* image = menu->addMenu(boardText("Image"));
    add(image, boardText("Assign") + more, PLCommandId::EntryAssignImage);
    add(image, boardText("Remove"), PLCommandId::EntryRemoveImage);
    add(image, boardText("SaveAs") + more, PLCommandId::EntrySaveImage);
    menu->addSeparator();
    add(menu, boardText("Delete"), PLCommandId::DeleteItem);
    menu->addSeparator();
    add(menu, boardText("FormatView"), PLCommandId::FormatView);
    // Every menu of the board is enabled as the selection stands when it opens.
    const std::function<void(QMenu*)> validateOnShow = [this, &validateOnShow](QMenu* shown) {
        // The menu is its own connection context, so the connection ends with it. The inner lambda
        // captures the view and the menu but not validateOnShow, a local variable that is gone by
        // the time a menu opens.
        QObject::connect(shown, &QMenu::aboutToShow, shown, [this, shown] {
            for (QAction* item : shown->actions()) {
                // An item that opens a submenu has no command of its own and is left alone. The
                // submenu's items are judged when it opens, through the connection made for it by
                // the recursion below.
                if (!item->isSeparator() && !item->menu())
                    item->setEnabled(validateCommand(PLMenuItemInfo::commandId(item), PLMenuItemInfo::tag(item)));
            }
        });
        for (QAction* item : shown->actions()) {
            if (item->menu())
                validateOnShow(item->menu());
        }
    };
    validateOnShow(menu);
    setEntryMenu(menu);
}

void PLKanbanView::setToolbarView(PLMiniToolbarView* toolbar)
{
    // The base class comes first because updateTaskModeSwitcher below reaches the toolbar through
    // toolbarView(). A null toolbar has no buttons to receive.
    PLContentClientView::setToolbarView(toolbar);
    if (!toolbar)
        return;
    const auto image = [](const char* name) { return PLMiniToolbarView::templateImage(QString::fromLatin1(name)); };
    const auto addCommandButton = [&](const char* imageName, const char* toolTip, PLCommandId command) {
        PLMiniToolbarButton* button = toolbar->addButton(image(imageName), boardText(toolTip));
        // The button carries the command's stored spelling, as menu items do: the content view validates it.
        button->setObjectName(PLCommands::spelling(command));
        // A button's tag (the find button's action) goes with its command.
        button->setAction([this, command, button] { performCommand(command, button->property("tag").toLongLong()); });
        return button;
    };

    // The scheduling mode of new tasks.
    m_taskModeMenu = new PLAlternateMenu(this);
    auto* modes = static_cast<PLAlternateMenu*>(m_taskModeMenu);
    // Tag and position have to agree: 0 for manual, 1 for automatic. SetNewTasksMode reads the
    // tag, while updateTaskModeSwitcher picks the item by its position, so swapping these lines
    // would show the wrong mode.
    modes->addCommand(boardText("PLTaskModeManuallyScheduled"), PLCommandId::SetNewTasksMode, 0);
    modes->addCommand(boardText("PLTaskModeAutomaticallyScheduled"), PLCommandId::SetNewTasksMode, 1);
    modes->onCommand
        = [this](QAction* action) { performCommand(PLCommandId::SetNewTasksMode, PLMenuItemInfo::tag(action)); };
    modes->validator = [this](const QString& selector, QAction* action) { return validateSelector(selector, action); };
    // Image and text are left empty because updateTaskModeSwitcher, called next, writes the
    // current mode into the button. The member must be set before that call, which returns at once
    // without it.
    m_taskModeSwitcher = toolbar->addButton(QImage(), QString(), QString(), m_taskModeMenu);
    updateTaskModeSwitcher();
    toolbar->addSeparator();

    auto* newMenu = new PLAlternateMenu(this);
    newMenu->addCommand(boardText("Task"), PLCommandId::CreateNewTask);
    newMenu->addCommand(boardText("Column"), PLCommandId::CreateNewColumn);
    newMenu->onCommand = [this](QAction* action) {
        performCommand(PLCommands::fromSpelling(PLAlternateMenu::selectorOfAction(action)));
    };
    newMenu->validator
        = [this](const QString& selector, QAction* action) { return validateSelector(selector, action); };
    toolbar->addButton(image("PLMinitoolbarNewTemplate"), boardText("PLNewItem"), newMenu);
    addCommandButton("chevron.left", "MoveLeft", PLCommandId::TaskMoveLeft);
    addCommandButton("chevron.right", "MoveRight", PLCommandId::TaskMoveRight);
    toolbar->addSeparator();
    addCommandButton("PLMinitoolbarAssignResourceTemplate", "PLTaskAssignResources", PLCommandId::TaskAssignResources);
    addCommandButton("PLMinitoolbarRemoveResourceTemplate", "PLTaskRemoveResources", PLCommandId::TaskRemoveResources);
    addCommandButton("PLMinitoolbarReplaceResourceTemplate", "PLTaskReplaceResource", PLCommandId::TaskReplaceResource);
    toolbar->addSeparator();
    PLMiniToolbarButton* find
        = addCommandButton("PLMinitoolbarSearchTemplate", "PLFindText", PLCommandId::PerformFindPanelAction);
    // The button's action reads this property at each click, so setting it after the button is
    // made is early enough. It must still come before the loop at the end, which validates the
    // button with itself as the sender.
    find->setProperty("tag", 1);
    toolbar->addSeparator();
    PLMiniToolbarButton* gear = toolbar->addButton(image("PLGearTemplate"), QString());
    gear->setPopupMenu(entryMenu());
    // Gives the command buttons their first state. An item whose widget is gone or is no button
    // becomes null in the cast, and a button without a stored spelling is passed over.
    for (const QPointer<QWidget>& item : toolbar->items()) {
        if (auto* button = dynamic_cast<PLMiniToolbarButton*>(item.data()); button && !button->objectName().isEmpty())
            button->setEnabled(validateSelector(button->objectName(), button));
    }
}

// The command SetNewTasksMode calls this for a board without a toolbar too, so missing parts end
// it quietly.
void PLKanbanView::updateTaskModeSwitcher()
{
    if (!m_taskModeSwitcher || !m_taskModeMenu || !m_project)
        return;
    const QList<QAction*> items = m_taskModeMenu->actions();
    const int index = m_project->newTaskMode() == PLTaskMode::Automatic ? 1 : 0;
    if (index >= items.size())
        return;
    // Being static, the prefix is looked up once per run, so a later change of language does not
    // reach it. The mode's name is taken from the menu item, which keeps the button and the menu
    // in agreement.
    static const QString format
        = PLLocalizedString(QStringLiteral("PLProjectOptions"), QStringLiteral("PLNewTasks")) + QStringLiteral(": %1");
    m_taskModeSwitcher->setText(format.arg(items[index]->text()));
    // The mode names may differ in length, so the button takes the width of its new text before
    // the toolbar updates its visible items.
    m_taskModeSwitcher->resize(m_taskModeSwitcher->sizeHint());
    if (PLMiniToolbarView* toolbar = toolbarView())
        toolbar->updateVisibleItems();
}
