// The network view's commands: the entry menu, the mini toolbar, the enabling rules and what each command
// does to the project.

#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "dialogs/ui/PLCreateHammockTaskSheetController.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "dialogs/ui/PLMoveTaskSheetController.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "document/PLDocument.h"
#include "format/ui/PLFormatViewController.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/ui/PLEntryStyleMenus.h"
#include "views/network/ui/PLNetworkView.h"
#include "views/sheets/ui/PLTaskClipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

// Looks the key up in the LocalizableStrings table. The key is read as Latin-1, so keys have to
// stay plain character literals of that range.
QString networkText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

/// The title of an item that opens a dialog: the text with "..." appended.
QString networkDialogText(const char* key)
{
    return networkText(key) + QStringLiteral("...");
}

// Finds the number that goes with a command, whatever kind of object sent it. An action yields its
// menu item tag if it has one, else the tag stored by PLAlternateMenu; another object, such as a
// toolbar button, yields its dynamic property "tag". A null sender and an object without that
// property both give 0, so 0 has to remain the plain variant of a command.
int64_t networkTagOfSender(QObject* sender)
{
    if (auto* action = qobject_cast<QAction*>(sender)) {
        // The window's menus and keys carry their tag as a menu item's; the diagram's own menus in the data.
        if (PLMenuItemInfo::hasTag(action))
            return PLMenuItemInfo::tag(action);
        return PLAlternateMenu::tagOfAction(action);
    }
    return sender ? sender->property("tag").toLongLong() : 0;
}

/// What the rules read: n, the number of selected rows, and T, the task at the lowest of them.
struct NetworkRuleSelection
{
    // Copied from the view, so a rule works on one consistent set while it runs.
    PLIndexSet rows;
    uint64_t count = 0;
    // Not owned. It is null when nothing is selected and when taskAtRow finds no task for the row,
    // so the tests below check it before using it.
    PLTask* first = nullptr;
};

} // namespace

// The entry menu is held under a more general type, hence the cast. The result is null if there is
// no entry menu or if it is of another kind, so callers must check it.
PLAlternateMenu* PLNetworkView::contextMenu() const
{
    return dynamic_cast<PLAlternateMenu*>(entryMenu());
}

// Builds the menu as a list of command ids and tags; no item holds behaviour of its own. The two
// callbacks set at the end send each choice to performCommand and each enabling question to
// validateSelector, so the rules and effects live in commandTable. A new item therefore needs an
// entry there as well, or it will be enabled but only beep when chosen.
void PLNetworkView::buildEntryMenu()
{
    auto* menu = new PLAlternateMenu;
    menu->addCommand(networkText("FormatView"), PLCommandId::FormatView);
    // The submenu is rebuilt for the selection each time the menu opens. The item is the menu's own (a
    // submenu's action would go with the submenu it replaces).
    m_styleMenuItem
        = menu->addAction(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyle")));
    // The item comes from plain addAction, not addCommand, so the command's spelling has to be set
    // by hand. That ties it to EntryChangeStyle, whose rule asks for at least one selected row.
    m_styleMenuItem->setObjectName(PLCommands::spelling(PLCommandId::EntryChangeStyle));
    // After the menu's own validation, which knows nothing of the styles.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] { updateStyleMenu(); });
    menu->addSeparator();
    // The tag tells the two variants of a command apart: 0 for the plain item and 1 for its
    // "below" alternate. It travels through performCommand to insertionRow, which adds one row for
    // tag 1.
    menu->addCommand(networkText("AddTask"), PLCommandId::CreateNewTask, 0);
    menu->addAlternateCommand(networkText("AddTaskBelow"), PLCommandId::CreateNewTask, 1);
    menu->addCommand(networkText("AddMilestone"), PLCommandId::CreateNewMilestone, 0);
    menu->addAlternateCommand(networkText("AddMilestoneBelow"), PLCommandId::CreateNewMilestone, 1);
    menu->addCommand(networkText("AddRecurringTask"), PLCommandId::CreateNewRecurringTask, 0);
    menu->addAlternateCommand(networkText("AddRecurringTaskBelow"), PLCommandId::CreateNewRecurringTask, 1);
    menu->addSeparator();

    PLAlternateMenu* task = menu->addAlternateSubmenu(networkText("Task"));
    task->addCommand(networkText("OutdentTask"), PLCommandId::TasksOutdent);
    task->addCommand(networkText("IndentTask"), PLCommandId::TasksIndent);
    task->addSeparator();
    task->addSeparator();
    // An item with a submenu cannot be chosen itself: its command enables or disables the whole submenu.
    PLAlternateMenu* link = task->addAlternateSubmenu(networkText("LinkTasks"));
    // TasksLink has a rule but no effect in the table, which is what a submenu title needs. The
    // same pattern serves TasksMoveForward and TasksMoveBack further down.
    link->menuAction()->setObjectName(PLCommands::spelling(PLCommandId::TasksLink));
    link->addCommand(networkText("PLFinishToStart"), PLCommandId::TasksFSLink);
    link->addCommand(networkText("PLFinishToFinish"), PLCommandId::TasksFFLink);
    link->addCommand(networkText("PLStartToFinish"), PLCommandId::TasksSFLink);
    link->addCommand(networkText("PLStartToStart"), PLCommandId::TasksSSLink);
    task->addCommand(networkText("UnlinkTasks"), PLCommandId::TasksUnlink);
    task->addSeparator();
    PLAlternateMenu* forward = task->addAlternateSubmenu(networkText("MoveTaskForward"));
    forward->menuAction()->setObjectName(PLCommands::spelling(PLCommandId::TasksMoveForward));
    forward->addCommand(networkText("MoveTaskForwardOneDay"), PLCommandId::TasksMoveForwardOneDay);
    forward->addCommand(networkText("MoveTaskForwardOneWeek"), PLCommandId::TasksMoveForwardOneWeek);
    forward->addCommand(networkText("MoveTaskForwardFourWeeks"), PLCommandId::TasksMoveForwardFourWeeks);
    forward->addCommand(networkText("MoveTaskForwardCustom"), PLCommandId::TasksMoveForwardCustom);
    PLAlternateMenu* back = task->addAlternateSubmenu(networkText("MoveTaskBack"));
    back->menuAction()->setObjectName(PLCommands::spelling(PLCommandId::TasksMoveBack));
    back->addCommand(networkText("MoveTaskBackOneDay"), PLCommandId::TasksMoveBackOneDay);
    back->addCommand(networkText("MoveTaskBackOneWeek"), PLCommandId::TasksMoveBackOneWeek);
    back->addCommand(networkText("MoveTaskBackFourWeeks"), PLCommandId::TasksMoveBackFourWeeks);
    back->addCommand(networkText("MoveTaskBackCustom"), PLCommandId::TasksMoveBackCustom);
    task->addSeparator();
    task->addCommand(networkText("AssignResources"), PLCommandId::ShowResourceLibrary);
    // Both items carry the same title but do different things: the plain one shows the resource
    // library in the document window, the alternate opens the assign dialog for the selected task.
    task->addAlternateCommand(networkText("AssignResources"), PLCommandId::TaskAssignResources, 1);
    task->addCommand(networkText("RemoveResources"), PLCommandId::TaskRemoveResources);
    task->addCommand(networkText("ReplaceResource"), PLCommandId::TaskReplaceResource);
    task->addSeparator();
    task->addCommand(networkText("ClearTimephasedData"), PLCommandId::EntryRemoveTimephasedData);

    PLAlternateMenu* notes = menu->addAlternateSubmenu(networkText("Notes"));
    notes->addCommand(networkDialogText("Edit"), PLCommandId::EditNotes);
    notes->addCommand(networkText("Delete"), PLCommandId::ClearNotes);
    PLAlternateMenu* attachment = menu->addAlternateSubmenu(networkText("Attachment"));
    attachment->addCommand(networkDialogText("Assign"), PLCommandId::TaskAssignAttachment);
    attachment->addCommand(networkText("Remove"), PLCommandId::TaskRemoveAttachment);
    attachment->addCommand(networkDialogText("Open"), PLCommandId::TaskOpenAttachment);
    attachment->addCommand(networkDialogText("SaveAs"), PLCommandId::TaskSaveAttachment);
    PLAlternateMenu* image = menu->addAlternateSubmenu(networkText("Image"));
    image->addCommand(networkDialogText("Assign"), PLCommandId::EntryAssignImage);
    image->addCommand(networkText("Remove"), PLCommandId::EntryRemoveImage);
    image->addCommand(networkDialogText("SaveAs"), PLCommandId::EntrySaveImage);
    menu->addSeparator();
    menu->addCommand(networkText("Copy"), PLCommandId::Copy);
    menu->addCommand(networkText("Paste"), PLCommandId::Paste, 0);
    menu->addAlternateCommand(networkText("PasteBelow"), PLCommandId::Paste, 1);
    menu->addCommand(networkText("Clear"), PLCommandId::TaskClear);
    menu->addCommand(networkText("Delete"), PLCommandId::DeleteItem);
    menu->addSeparator();

    // The action stores its command as text, so the id is recovered from the spelling before the
    // call. performCommand validates again, which covers a selection that changed after the menu
    // was drawn.
    menu->onCommand = [this](QAction* action) {
        performCommand(
            PLCommands::fromSpelling(PLAlternateMenu::selectorOfAction(action)), PLAlternateMenu::tagOfAction(action));
    };
    menu->validator = [this](const QString& selector, QAction* action) { return validateSelector(selector, action); };
    setEntryMenu(menu);
}

// Fills the toolbar with buttons and popup menus that use the same command table as the entry
// menu. buildEntryMenu has to run first, because the gear button takes whatever entryMenu()
// returns at this moment. Passing null stops after the base class has been told.
void PLNetworkView::setToolbarView(PLMiniToolbarView* toolbar)
{
    PLContentClientView::setToolbarView(toolbar);
    if (!toolbar)
        return;
    const auto image = [](const char* name) { return PLMiniToolbarView::templateImage(QString::fromLatin1(name)); };
    // Shared by the task mode, new item and link menus. It captures nothing but the view, so the
    // copies kept by the menus stay valid after this method returns.
    const auto onCommand = [this](QAction* action) {
        performCommand(
            PLCommands::fromSpelling(PLAlternateMenu::selectorOfAction(action)), PLAlternateMenu::tagOfAction(action));
    };
    const auto validator
        = [this](const QString& selector, QAction* action) { return validateSelector(selector, action); };
    std::vector<PLMiniToolbarButton*> commandButtons;
    // Captures by reference because it is used only during this call. The action handed to the
    // button outlives the call and so captures the view, command and button by value.
    const auto addCommandButton = [&](const char* imageName, const char* toolTip, PLCommandId command) {
        PLMiniToolbarButton* button = toolbar->addButton(image(imageName), networkText(toolTip));
        button->setObjectName(PLCommands::spelling(command));
        // The tag is read when the button is pressed, not now. That is why the find button can be
        // given its tag after it has been created; buttons without the property send 0.
        button->setAction([this, command, button] { performCommand(command, networkTagOfSender(button)); });
        commandButtons.push_back(button);
        return button;
    };

    m_switcherMenu = new PLAlternateMenu(this);
    // The order of these two items matters: updateSwitcherTitle uses the tag as an index into the
    // menu, so the item with tag 0 must come first and the one with tag 1 second.
    m_switcherMenu->addCommand(networkText("PLTaskModeManuallyScheduled"), PLCommandId::SetNewTasksMode, 0);
    m_switcherMenu->addCommand(networkText("PLTaskModeAutomaticallyScheduled"), PLCommandId::SetNewTasksMode, 1);
    m_switcherMenu->onCommand = onCommand;
    m_switcherMenu->validator = validator;
    // Created without image or text; the title is filled in by updateSwitcherTitle, which needs
    // both the button and the menu to be set already.
    m_taskModeSwitcher = toolbar->addButton(QImage(), QString(), QString(), m_switcherMenu);
    updateSwitcherTitle(m_project && m_project->newTaskMode() == PLTaskMode::Automatic ? 1 : 0);
    if (m_project) {
        // Keeps the title right when the mode is changed from somewhere other than this menu. The
        // handler reads the mode from the project again instead of relying on the notification's
        // content.
        m_taskModeObserver = PLNotificationCenter::defaultCenter().observe(
            PLProjectNewTaskModeDidChange, m_project, [this](const PLNotification&) {
                updateSwitcherTitle(m_project && m_project->newTaskMode() == PLTaskMode::Automatic ? 1 : 0);
            });
    }
    toolbar->addSeparator();

    auto* newMenu = new PLAlternateMenu(this);
    // Adds a plain item with tag 0 and its "below" alternate with tag 1, the same numbering as in
    // the entry menu, so insertionRow treats both menus alike.
    const auto addNewItem = [newMenu](const char* key, const char* belowKey, PLCommandId command) {
        newMenu->addCommand(networkText(key), command, 0);
        newMenu->addAlternateCommand(networkText(belowKey), command, 1);
    };
    addNewItem("AddTask", "AddTaskBelow", PLCommandId::CreateNewTask);
    addNewItem("AddMilestone", "AddMilestoneBelow", PLCommandId::CreateNewMilestone);
    addNewItem("AddRecurringTask", "AddRecurringTaskBelow", PLCommandId::CreateNewRecurringTask);
    addNewItem("AddHammockTask", "AddHammockTaskBelow", PLCommandId::CreateNewHammockTask);
    newMenu->onCommand = onCommand;
    newMenu->validator = validator;
    toolbar->addButton(image("PLMinitoolbarNewTemplate"), networkText("PLNewItem"), newMenu);
    toolbar->addSeparator();

    addCommandButton("PLMinitoolbarIndentTemplate", "PLTasksIndent", PLCommandId::TasksIndent);
    addCommandButton("PLMinitoolOutdentTemplate", "PLTasksOutdent", PLCommandId::TasksOutdent);
    toolbar->addSeparator();

    auto* linkMenu = new PLAlternateMenu(this);
    linkMenu->addCommand(networkText("PLFinishToStart"), PLCommandId::TasksFSLink);
    linkMenu->addCommand(networkText("PLFinishToFinish"), PLCommandId::TasksFFLink);
    linkMenu->addCommand(networkText("PLStartToFinish"), PLCommandId::TasksSFLink);
    linkMenu->addCommand(networkText("PLStartToStart"), PLCommandId::TasksSSLink);
    linkMenu->onCommand = onCommand;
    linkMenu->validator = validator;
    toolbar->addButton(image("PLMinitoolbarLinkTemplate"), networkText("PLTasksLink"), linkMenu);
    addCommandButton("PLMinitoolbarUnLinkTemplate", "PLTasksUnlink", PLCommandId::TasksUnlink);
    toolbar->addSeparator();

    addCommandButton(
        "PLMinitoolbarAssignResourceTemplate", "PLTaskAssignResources", PLCommandId::ToolbarTaskAssignResources);
    addCommandButton("PLMinitoolbarRemoveResourceTemplate", "PLTaskRemoveResources", PLCommandId::TaskRemoveResources);
    addCommandButton("PLMinitoolbarReplaceResourceTemplate", "PLTaskReplaceResource", PLCommandId::TaskReplaceResource);
    toolbar->addSeparator();

    addCommandButton("PLMinitoolbarGoToTemplate", "PLTaskGoTo", PLCommandId::TaskGotoTask);
    PLMiniToolbarButton* find
        = addCommandButton("PLMinitoolbarSearchTemplate", "PLFindText", PLCommandId::PerformFindPanelAction);
    // Passed to the find rule and the find action as the text finder action number. It must be set
    // before the loop at the end, which validates this button with its tag.
    find->setProperty("tag", 1);
    toolbar->addSeparator();

    PLMiniToolbarButton* gear = toolbar->addButton(image("PLGearTemplate"), QString());
    gear->setPopupMenu(entryMenu());
    // Sets the starting state of the buttons that run a command directly. Buttons that open a menu
    // are not in the list; the items of their menus are checked through the menus' validators.
    for (PLMiniToolbarButton* button : commandButtons)
        button->setEnabled(validateSelector(button->objectName(), button));
}

// Shows the chosen mode on the switcher button by borrowing the text of the matching menu item.
// Values other than 1 count as 0, the manual mode. It does nothing until setToolbarView has
// created the button and the menu.
void PLNetworkView::updateSwitcherTitle(int tag)
{
    if (!m_taskModeSwitcher || !m_switcherMenu)
        return;
    const QList<QAction*> items = m_switcherMenu->actions();
    const int index = tag == 1 ? 1 : 0;
    if (index < items.size()) {
        // Static, so the localized prefix is looked up once, on the first call, and kept for the
        // life of the process.
        static const QString format
            = PLLocalizedString(QStringLiteral("PLProjectOptions"), QStringLiteral("PLNewTasks"))
            + QStringLiteral(": %1");
        m_taskModeSwitcher->setText(format.arg(items[index]->text()));
        // The two mode names differ in length, so the button is fitted to its new text; the
        // toolbar is then asked to work out again which items it can show.
        m_taskModeSwitcher->resize(m_taskModeSwitcher->sizeHint());
    }
    if (PLMiniToolbarView* toolbar = toolbarView())
        toolbar->updateVisibleItems();
}

// Updates the title first and then the project, so the button follows the choice even without a
// project. Tag 1 means automatic scheduling and other values mean manual.
void PLNetworkView::setNewTasksMode(int tag)
{
    updateSwitcherTitle(tag);
    if (m_project)
        m_project->setNewTaskMode(tag == 1 ? PLTaskMode::Automatic : PLTaskMode::Manual);
}

// The commands' effects

uint64_t PLNetworkView::insertionRow(int64_t tag) const
{
    // Without a selection the new task goes after the last visible one. Otherwise the lowest row
    // on screen, the last index, counts: with rows 3 and 5 selected, tag 0 gives 5 and tag 1 gives
    // 6. With nothing selected and 12 visible tasks the result is 12 for either tag.
    if (m_selectedRows.isEmpty())
        return m_project ? uint64_t(m_project->numberOfVisibleTasks()) : 0;
    return m_selectedRows.lastIndex() + (tag == 1 ? 1 : 0);
}

// Creates a milestone for CreateNewMilestone and an ordinary task for any other id, so CreateItem
// and CreateNewTask behave alike. Requires a project, which performViewCommand checks. If the
// project refuses, the selection and the inspector stay as they were.
void PLNetworkView::createTaskCommand(PLCommandId command, int64_t tag)
{
    const uint64_t row = insertionRow(tag);
    const bool created = command == PLCommandId::CreateNewMilestone ? m_project->createMilestoneAtRow(row)
                                                                    : m_project->createTaskAtRow(row);
    if (!created)
        return;
    // The new task's box exists once the diagram has followed the project's notifications.
    scheduleReload(true);
    // Delivers the queued notifications now instead of later. Without this the diagram could still
    // lack a box for the new row when the next line tries to select it.
    flushPendingNotifications();
    selectEntryAtRow(row);
    if (contentView())
        contentView()->showInspectorForEntryType(QStringLiteral("PLTask"));
}

// Hands over row numbers, not tasks; the clipboard helper reads the tasks from the project.
void PLNetworkView::copySelection()
{
    PLTaskClipboard::copyTasksAtRows(m_project, m_selectedRows);
}

void PLNetworkView::pasteTasks()
{
    // Checked here too, so that a call that does not come through the command table also respects
    // the clipboard and summary row conditions.
    if (!pasteAllowed())
        return;
    // Uses the first selected row, unlike insertionRow, which uses the last. With rows 2 and 6
    // selected the tasks are pasted at row 2; with no selection they go after the last visible
    // task.
    const uint64_t row
        = m_selectedRows.isEmpty() ? uint64_t(m_project->numberOfVisibleTasks()) : m_selectedRows.firstIndex();
    PLTaskClipboard::pasteCopiedTasks(m_project, row);
}

// Makes a fresh helper for each command from the current project and the view's own file and alert
// callbacks, so replacing either callback takes effect with the next command.
PLTaskFileCommands PLNetworkView::fileCommands()
{
    return PLTaskFileCommands::forView(this, m_project, askForFile, showAlert);
}

// The sign gives the direction: positive minutes move the tasks later, negative ones earlier. An
// empty selection is ignored.
void PLNetworkView::moveSelectedTasks(int64_t minutes)
{
    if (!m_selectedRows.isEmpty())
        m_project->moveTasksAtRowsByMinutes(m_selectedRows, minutes);
}

// Runs each time the entry menu is about to open. It gathers the tasks of the selected rows,
// skipping rows without one, and lets PLEntryStyleMenus rebuild the submenu for them. The callback
// for a chosen style works on the selection as it is at that time, not on the list gathered here.
void PLNetworkView::updateStyleMenu()
{
    if (!m_styleMenuItem || !m_config)
        return;
    QList<const PLEntry*> entries;
    for (uint64_t row : m_selectedRows.indexes()) {
        if (const PLTask* task = taskAtRow(row))
            entries.append(task);
    }
    PLEntryStyleMenus::updateStyleMenu(
        m_styleMenuItem, *m_config, entries,
        [this](const PLStylePtr& style) { changeStyleOfSelectedTasks(style ? style->key() : QString()); },
        [this] { performCommand(PLCommandId::FormatView); });
}

// Applies one style name to the selected tasks for the view currently shown in the project. The
// view name is read once before the loop, so all tasks get the style under the same view.
void PLNetworkView::changeStyleOfSelectedTasks(const QString& styleName)
{
    if (!m_project || m_selectedRows.isEmpty())
        return;
    const QString view = m_project->currentViewName();
    {
        // Groups the changes of the loop into one batch. The inner braces end the batch before the
        // notification below is posted, so observers of the style change do not run while it is
        // still open.
        PLMultipleEntriesScope batch(m_project, PLMultipleEntries::TasksResourcesAssignments);
        for (uint64_t row : m_selectedRows.indexes()) {
            if (PLTask* task = taskAtRow(row))
                task->setCustomStyleName(styleName, view, false, true);
        }
    }
    if (document())
        document()->postNotification(PLEntryStyleDidChange);
}

// Needs task data on the clipboard and a permitted target row. If the clipboardData callback is
// set, it supplies the data in place of the application's clipboard.
bool PLNetworkView::pasteAllowed() const
{
    const QMimeData* data = clipboardData ? clipboardData() : QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(PLTaskPBoardType))
        return false;
    // While the project summary is shown it occupies row 0, and tasks must not be pasted there.
    // Rows 0 and 4 selected are refused because the first index is 0; rows 1 and 4 are accepted,
    // and so is an empty selection, which appends at the end.
    return !(
        m_config && m_config->showsProjectSummary() && !m_selectedRows.isEmpty() && m_selectedRows.firstIndex() == 0);
}

// The table of commands

const PLCommandTable<PLNetworkView>& PLNetworkView::commandTable()
{
    using Id = PLCommandId;
    using Table = PLCommandTable<PLNetworkView>;
    using View = PLNetworkView;
    // Takes a snapshot of the selection for one rule call. Nothing is kept between calls, so rules
    // see the current rows each time.
    const auto selection = [](const View& view) {
        NetworkRuleSelection selected;
        selected.rows = view.m_selectedRows;
        selected.count = selected.rows.count();
        selected.first = selected.count > 0 ? view.taskAtRow(selected.rows.firstIndex()) : nullptr;
        return selected;
    };
    // "n = 1 and T passes; else n > 1".
    const auto oneOrMore = [selection](bool (*test)(const View&, const NetworkRuleSelection&)) {
        // The test is run only for a single row. With one blank row selected, a rule using inUse
        // fails; with that row and another one selected it passes untested, so the effect must
        // cope with mixed selections. An empty selection fails, because 0 > 1 is false.
        return Table::Validate([selection, test](const View& view, int64_t) {
            const NetworkRuleSelection selected = selection(view);
            return selected.count == 1 ? test(view, selected) : selected.count > 1;
        });
    };
    const auto exactlyOne = [selection](bool (*test)(const View&, const NetworkRuleSelection&)) {
        // For commands that work on a single task. Their effects may read firstIndex() without
        // checking for an empty selection, since performViewCommand applies this rule first.
        return Table::Validate([selection, test](const View& view, int64_t) {
            const NetworkRuleSelection selected = selection(view);
            return selected.count == 1 && test(view, selected);
        });
    };
    const auto any = [](const View&, const NetworkRuleSelection&) { return true; };
    // A row may be occupied by a task that reports isNull(), so having a pointer is not enough.
    const auto inUse = [](const View&, const NetworkRuleSelection& s) { return s.first && !s.first->isNull(); };
    // The assign dialog for the first selected task, with no resources to add.
    const auto assignResources = [](View& view) {
        // Relies on a selection being present, which the exactlyOne rule of both commands using it
        // ensures. A row without a task makes the command fail instead of opening the dialog.
        PLTask* task = view.taskAtRow(view.m_selectedRows.firstIndex());
        return task && PLNewAssignmentsController::showForTask(task, {}, view.window());
    };
    // Compares object identity with the project's own summary task. It dereferences the project,
    // which validateCommand has already found to be set.
    const auto notProjectSummary = [](const View& view, const NetworkRuleSelection& s) {
        return s.first && s.first != view.m_project->projectTask().get();
    };
    const Table::Validate always = [](const View&, int64_t) { return true; };
    const Table::Validate never = [](const View&, int64_t) { return false; };
    // The find bar: the tag is the text-finder action.
    const Table::Validate findRule
        = [](const View& view, int64_t tag) { return view.validateTextFinderAction(int(tag)); };
    // Reports success whatever the finder does, so a search without a match does not cause a beep
    // from here.
    const Table::Perform find = [](View& view, int64_t tag) {
        view.performTextFinderAction(int(tag));
        return true;
    };
    const Table::Validate anyRow = [](const View& view, int64_t) { return !view.m_selectedRows.isEmpty(); };
    // Turns a project method that takes the selected rows into an effect. These methods return
    // nothing, so the command counts as done once the method has been called; only an empty
    // selection reports failure.
    const auto rows = [](void (PLProject::*operation)(const PLIndexSet&)) {
        return Table::Perform([operation](View& view, int64_t) {
            if (view.m_selectedRows.isEmpty())
                return false;
            (view.m_project->*operation)(view.m_selectedRows);
            return true;
        });
    };
    // Wraps a view method without arguments. The tag is dropped, so a command that depends on its
    // tag needs its own lambda.
    const auto run = [](void (View::*action)()) {
        return Table::Perform([action](View& view, int64_t) {
            (view.*action)();
            return true;
        });
    };
    // Makes the entry for one link type. With a null operation the entry has a rule but no effect,
    // which is used for TasksLink, the command that enables the link submenu.
    const auto link = [selection](Id id, PLLinkType type, void (PLProject::*operation)(const PLIndexSet&)) {
        return Table::Command { id, 0,
            [selection, type](const View& view, int64_t) {
                const NetworkRuleSelection selected = selection(view);
                if (selected.count < 2)
                    return false;
                // Only the first two selected rows are tested, the first as predecessor and the
                // second as successor. With rows 2, 5 and 9 selected, the link from 2 to 5 decides
                // whether the command is enabled, yet the operation receives all three rows.
                const QList<uint64_t> indexes = selected.rows.indexes();
                const PLTask* predecessor = view.taskAtRow(indexes[0]);
                const PLTask* successor = view.taskAtRow(indexes[1]);
                return predecessor && successor
                    && view.m_project->canCreateLinkFromTask(predecessor, successor, type, nullptr, true);
            },
            operation ? Table::Perform([operation](View& view, int64_t) {
                (view.m_project->*operation)(view.m_selectedRows);
                return true;
            })
                      : Table::Perform() };
    };
    // Makes a move command from a signed number of days and weeks. If both are 0 the entry has no
    // effect and serves only to enable a submenu.
    const auto move = [oneOrMore, inUse](Id id, int64_t days, int64_t weeks) {
        return Table::Command { id, 0, oneOrMore(inUse),
            (days || weeks) ? Table::Perform([days, weeks](View& view, int64_t) {
                // Uses the project's own working day and week, not calendar lengths. At 480
                // minutes a day and 2400 a week, one day back is -480 and four weeks forward is 4
                // * 2400 = 9600.
                const int64_t minutes
                    = days * view.m_project->minutesPerDay() + weeks * view.m_project->minutesPerWeek();
                view.moveSelectedTasks(minutes);
                return true;
            })
                            : Table::Perform() };
    };
    // The id is captured and handed on, because createTaskCommand decides from it between a task
    // and a milestone.
    const auto create = [](Id id) {
        return Table::Command { id, 0, [](const View&, int64_t) { return true; },
            [id](View& view, int64_t tag) {
                view.createTaskCommand(id, tag);
                return true;
            } };
    };
    // True when the first selected task has link data. Used with oneOrMore, so with several rows
    // selected it is not consulted.
    const auto attachment = [](const View&, const NetworkRuleSelection& s) { return s.first && s.first->linkData(); };
    // The attachment and image commands, with their file panels and alerts.
    const auto files = [](Id id) {
        // Here the result of the helper is returned, so its failure reaches performCommand and
        // causes a beep.
        return Table::Perform(
            [id](View& view, int64_t) { return view.fileCommands().perform(id, view.m_selectedRows); });
    };

    // Built on the first call and then shared by all network views. For that reason the lambdas
    // capture no view and get it as an argument, and the helpers above are captured by value,
    // since they are gone when this function returns. In each entry the rule comes before the
    // effect; an entry without an effect can be validated but not performed.
    static const Table table {
        { Id::Cut, 0, never },
        { Id::Copy, 0, oneOrMore(notProjectSummary), run(&View::copySelection) },
        { Id::Paste, 0, [](const View& view, int64_t) { return view.pasteAllowed(); }, run(&View::pasteTasks) },
        { Id::DeleteItem, 0, oneOrMore(notProjectSummary),
            [](View& view, int64_t) {
                // The project's answer is passed on, so a refused removal counts as a failed
                // command.
                return !view.m_selectedRows.isEmpty() && view.m_project->removeTasksAtRows(view.m_selectedRows);
            } },
        { Id::EditItem, 0, oneOrMore(notProjectSummary),
            [](View& view, int64_t) {
                if (view.contentView())
                    view.contentView()->showInspectorForEntryType(QStringLiteral("PLTask"));
                return true;
            } },
        create(Id::CreateItem),
        create(Id::CreateNewTask),
        create(Id::CreateNewMilestone),
        { Id::CreateNewRecurringTask, 0, [](const View&, int64_t) { return true; },
            [](View& view, int64_t tag) {
                // The sheet gets the row worked out from the selection and tag before it opens. A
                // null result makes the command report failure.
                return PLCreateMultipleTasksController::runModalSheetWithProject(
                           view.m_project, view.insertionRow(tag), view.window())
                    != nullptr;
            } },
        { Id::CreateNewHammockTask, 0, [](const View&, int64_t) { return true; },
            [](View& view, int64_t tag) {
                return PLCreateHammockTaskSheetController::runModalSheetWithProject(
                           view.m_project, view.insertionRow(tag), view.window())
                    != nullptr;
            } },
        // The views share one format window.
        { Id::FormatView, 0, [](const View& view, int64_t) { return view.document() != nullptr; },
            [](View& view, int64_t) {
                // The view knows its document through an interface, while the format window needs
                // a PLDocument. The rule checks only that a document exists, so one of another
                // class passes the rule and fails here.
                auto* document = dynamic_cast<PLDocument*>(view.document());
                if (document)
                    PLFormatViewController::sharedController()->showForDocument(document);
                return document != nullptr;
            } },
        // The submenu's items change the style; the command only enables the submenu.
        { Id::EntryChangeStyle, 0, [](const View& view, int64_t) { return !view.m_selectedRows.isEmpty(); } },
        { Id::PerformFindPanelAction, 0, findRule, find },
        { Id::PerformTextFinderAction, 0, findRule, find },
        { Id::TaskGotoTask, 0, exactlyOne(any),
            [](View& view, int64_t) {
                // The rule guarantees one selected row, so its first index is the task to bring
                // into view.
                view.scrollBoxInView(view.m_layout.boxWithTask(view.taskAtRow(view.m_selectedRows.firstIndex())));
                return true;
            } },
        { Id::TasksOutdent, 0,
            [](const View& view, int64_t) {
                // One task deeper than level 1 is enough. Levels 1, 1 and 3 give a deepest level
                // of 3 and enable the command; if all are at level 1 there is nothing to outdent.
                // Rows without a task are skipped.
                int64_t deepest = 0;
                for (uint64_t row : view.m_selectedRows.indexes()) {
                    if (const PLTask* task = view.taskAtRow(row))
                        deepest = std::max(deepest, task->outlineLevel());
                }
                return !view.m_selectedRows.isEmpty() && deepest > 1;
            },
            rows(&PLProject::outdentTasksAtRows) },
        { Id::TasksIndent, 0, oneOrMore([](const View&, const NetworkRuleSelection& s) {
             // A task directly below its summary has no earlier sibling to be indented under. With
             // the summary at id 3, the task with id 4 fails (3 + 1 < 4 is false) while the one
             // with id 5 passes (4 < 5).
             return s.first && s.first->summaryTask() && s.first->summaryTask()->taskId() + 1 < s.first->taskId();
         }),
            rows(&PLProject::indentTasksAtRows) },
        link(Id::TasksLink, PLLinkType::FinishToStart, nullptr),
        link(Id::TasksFSLink, PLLinkType::FinishToStart, &PLProject::linkFSTasksAtRows),
        link(Id::TasksFFLink, PLLinkType::FinishToFinish, &PLProject::linkFFTasksAtRows),
        link(Id::TasksSFLink, PLLinkType::StartToFinish, &PLProject::linkSFTasksAtRows),
        link(Id::TasksSSLink, PLLinkType::StartToStart, &PLProject::linkSSTasksAtRows),
        { Id::TasksUnlink, 0,
            [](const View& view, int64_t) {
                // A successor link between two of the selected tasks.
                QSet<const PLTask*> selected;
                // A set makes each lookup below quick. Looking at successor links is enough, as a
                // link between two selected tasks is found from its predecessor: with A linked to
                // B, selecting both enables the command, selecting A alone does not.
                for (uint64_t row : view.m_selectedRows.indexes())
                    selected.insert(view.taskAtRow(row));
                for (const PLTask* task : std::as_const(selected)) {
                    if (!task)
                        continue;
                    for (const auto& successor : task->successorLinks()) {
                        if (successor && selected.contains(successor->successor()))
                            return true;
                    }
                }
                return false;
            },
            rows(&PLProject::unlinkTasksAtRows) },
        { Id::ExpandChildren, 0, oneOrMore([](const View&, const NetworkRuleSelection& s) {
             // A single row must be a collapsed summary here and an expanded one for
             // CollapseChildren, so just one of the two is enabled for it. With several rows
             // selected both are enabled.
             return s.first && !s.first->isNull() && s.first->summary() && !s.first->isExpanded();
         }),
            rows(&PLProject::expandTasksAtRows) },
        { Id::CollapseChildren, 0, oneOrMore([](const View&, const NetworkRuleSelection& s) {
             return s.first && !s.first->isNull() && s.first->summary() && s.first->isExpanded();
         }),
            rows(&PLProject::collapseTasksAtRows) },
        { Id::TaskClear, 0, oneOrMore([](const View& view, const NetworkRuleSelection& s) {
             return s.first && !s.first->isNull() && s.first != view.m_project->projectTask().get();
         }),
            rows(&PLProject::clearTasksAtRows) },
        { Id::ShowResourceLibrary, 0, exactlyOne(inUse),
            [](View& view, int64_t) {
                // The resource library belongs to the document window, so the command is passed on
                // to its controller. Without a document or with a controller of another class the
                // command fails and beeps.
                auto* window = view.document()
                    ? dynamic_cast<PLDocumentWindowController*>(view.document()->controller())
                    : nullptr;
                return window && window->performCommand(PLCommandId::ShowResourceLibrary);
            } },
        { Id::ToolbarTaskAssignResources, 0, exactlyOne(inUse),
            [assignResources](View& view, int64_t) {
                // With Option held the assign dialog opens for the task, as the menu's alternate item does.
                if (view.isOptionHeld())
                    return assignResources(view);
                auto* window = view.document()
                    ? dynamic_cast<PLDocumentWindowController*>(view.document()->controller())
                    : nullptr;
                return window && window->performCommand(PLCommandId::ShowResourceLibrary);
            } },
        { Id::TaskAssignResources, 0, exactlyOne(inUse),
            [assignResources](View& view, int64_t) { return assignResources(view); } },
        { Id::TaskRemoveResources, 0, oneOrMore([](const View&, const NetworkRuleSelection& s) {
             return s.first && !s.first->isNull() && !s.first->assignments().isEmpty();
         }),
            rows(&PLProject::removeAssignmentsFromTasksAtRows) },
        { Id::TaskReplaceResource, 0, exactlyOne([](const View&, const NetworkRuleSelection& s) {
             return s.first && !s.first->isNull() && !s.first->assignments().isEmpty();
         }),
            [](View& view, int64_t) {
                // The task is looked up again because the effect receives only the view and the
                // tag, not what the rule found.
                PLTask* task = view.taskAtRow(view.m_selectedRows.firstIndex());
                return task && view.m_project
                    && PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
                        view.m_project, task, nullptr, view.window());
            } },
        { Id::EntryRemoveTimephasedData, 0,
            exactlyOne([](const View&, const NetworkRuleSelection& s) { return s.first && !s.first->summary(); }),
            [](View& view, int64_t) {
                // The rule excludes summary tasks. The method's own result is returned, so a task
                // it reports no success for leads to a beep.
                PLTask* task = view.taskAtRow(view.m_selectedRows.firstIndex());
                return task && task->removeAllUsageDetailValuesAndNotify(false, true);
            } },
        { Id::TaskAssignAttachment, 0, exactlyOne(any), files(Id::TaskAssignAttachment) },
        { Id::TaskRemoveAttachment, 0, oneOrMore(attachment), rows(&PLProject::removeAttachmentFromTasksAtRows) },
        { Id::TaskOpenAttachment, 0, oneOrMore(attachment), files(Id::TaskOpenAttachment) },
        { Id::TaskSaveAttachment, 0, oneOrMore(attachment), files(Id::TaskSaveAttachment) },
        { Id::EntryAssignImage, 0, exactlyOne(any), files(Id::EntryAssignImage) },
        { Id::EntryRemoveImage, 0,
            oneOrMore([](const View&, const NetworkRuleSelection& s) { return s.first && s.first->image(); }),
            rows(&PLProject::removeImageFromTasksAtRows) },
        { Id::EntrySaveImage, 0,
            [selection](const View& view, int64_t) {
                // Unlike the other image and attachment rules, this one accepts an empty
                // selection, and the helper then receives an empty set of rows. With several rows
                // the first task must have an image, where oneOrMore would let them pass untested.
                const NetworkRuleSelection selected = selection(view);
                return selected.count == 0 || (selected.first && selected.first->image());
            },
            files(Id::EntrySaveImage) },
        move(Id::TasksMoveForward, 0, 0),
        move(Id::TasksMoveForwardOneDay, 1, 0),
        move(Id::TasksMoveForwardOneWeek, 0, 1),
        move(Id::TasksMoveForwardFourWeeks, 0, 4),
        { Id::TasksMoveForwardCustom, 0, oneOrMore(inUse),
            [](View& view, int64_t) {
                return PLMoveTaskSheetController::runModalSheetWithProject(
                           view.m_project, 0, view.m_selectedRows, view.window())
                    != nullptr;
            } },
        move(Id::TasksMoveBack, 0, 0),
        move(Id::TasksMoveBackOneDay, -1, 0),
        move(Id::TasksMoveBackOneWeek, 0, -1),
        move(Id::TasksMoveBackFourWeeks, 0, -4),
        { Id::TasksMoveBackCustom, 0, oneOrMore(inUse),
            [](View& view, int64_t) {
                return PLMoveTaskSheetController::runModalSheetWithProject(
                           view.m_project, 1, view.m_selectedRows, view.window())
                    != nullptr;
            } },
        { Id::EditNotes, 0, exactlyOne(any),
            [](View& view, int64_t) {
                // Taken from the project as a shared pointer, not from the view's taskAtRow,
                // because the notes editor is given a list of shared tasks.
                const std::shared_ptr<PLTask> task
                    = view.m_project->taskAtRow(int64_t(view.m_selectedRows.firstIndex()));
                const PLBox* box = task ? view.m_layout.boxWithTask(task.get()) : nullptr;
                if (!box)
                    return false;
                // The editor is placed relative to the task's box, so the box's frame is turned
                // into a display rectangle and its corner into widget coordinates. Without a box
                // there is nothing to attach it to, and the command has already failed above.
                const QRectF frame = view.m_layout.displayRect(box->frame());
                const QRectF rect(view.widgetPointFromDocument(frame.topLeft()), frame.size());
                PLNotesEditController::sharedController()->showRelativeToRect(rect, &view, view.m_project, { task }, 3);
                return true;
            } },
        { Id::ClearNotes, 0, oneOrMore([](const View&, const NetworkRuleSelection& s) {
             return s.first && !s.first->notes().isEmpty();
         }),
            rows(&PLProject::clearNotesOfTasksAtRows) },
        { Id::ExpandAllChildren, 0, always,
            [](View& view, int64_t) {
                view.m_project->expandAllTasks();
                return true;
            } },
        { Id::CollapseAllChildren, 0, always,
            [](View& view, int64_t) {
                view.m_project->collapseAllTasks();
                return true;
            } },
        { Id::SelectAll, 0, [](const View& view, int64_t) { return view.m_layout.rows().numberOfBoxes() > 0; },
            run(&View::selectAllBoxes) },
        { Id::SetNewTasksMode, 0, always,
            [](View& view, int64_t tag) {
                // The tag is the whole content of this command: the switcher menu sends 0 for
                // manual and 1 for automatic.
                view.setNewTasksMode(int(tag));
                return true;
            } },
    };
    return table;
}

// Tells whether the view has an effect for the command at all, regardless of project, selection or
// open sheets. It is false for entries that only enable a submenu, such as TasksLink, and for Cut.
bool PLNetworkView::canPerformViewCommand(PLCommandId command) const
{
    const PLCommandTable<PLNetworkView>::Command* entry = commandTable().find(command);
    return entry && entry->perform;
}

bool PLNetworkView::validateCommand(PLCommandId command, QObject* sender) const
{
    // Comes before the table lookup, so without a project or while the window shows a sheet even
    // unknown commands are refused. The rules depend on this, as many of them use m_project
    // without checking it.
    if (!m_project || windowShowsSheet())
        return false;
    const PLCommandTable<PLNetworkView>::Command* entry = commandTable().find(command);
    // Commands the diagram does not know are left to others: they are allowed here.
    if (!entry)
        return true;
    // An entry without a rule is allowed. The tag comes from the sender, so one command can be
    // enabled for one tag and disabled for another, as with the find actions.
    return entry->validate ? entry->validate(*this, networkTagOfSender(sender)) : true;
}

// Runs a command after checking its rule once more, so callers need not validate first. It returns
// false for an unknown command, an entry without an effect, a missing project, a failed rule or an
// effect that reports failure.
bool PLNetworkView::performViewCommand(PLCommandId command, int64_t tag)
{
    const PLCommandTable<PLNetworkView>::Command* entry = commandTable().find(command);
    if (!entry || !entry->perform || !m_project)
        return false;
    // The rules read their tag from a sender, so a temporary action stands in for the menu item,
    // carrying the command's spelling and the tag. It lives on the stack and must not be kept by a
    // rule.
    QAction sender;
    sender.setObjectName(PLCommands::spelling(command));
    sender.setData(int(tag));
    if (!validateCommand(command, &sender))
        return false;
    return entry->perform(*this, tag);
}

// The entry point for the view's menus and toolbar buttons. Every kind of failure ends in the same
// beep; callers that need the result use performViewCommand.
void PLNetworkView::performCommand(PLCommandId command, int64_t tag)
{
    if (!performViewCommand(command, tag))
        beep();
}
