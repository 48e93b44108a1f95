/*
 * Builds the task sheet's context menu and toolbar, lays out its rows and decides which task
 * commands may run. A command from either place reaches performCommand(), which ends cell editing,
 * asks validateCommand() and then tries the command table, performTaskCommand() and the base table
 * in turn. The rules in the table read the selection through taskAtRow(), which depends on the row
 * infos that reloadData() fills with plain task pointers. The rows therefore have to be rebuilt
 * when the visible tasks change. Below the tasks stand placeholder rows that hold no task.
 */
#include "views/sheets/ui/PLTasksView.h"

#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "controls/ui/PLTextView.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "format/ui/PLFormatViewController.h"
#include "grid/ui/PLClipboardFormats.h"
#include "grid/ui/PLTableViewPartner.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentClientView.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/sheets/PLAttachmentOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const QString tasksViewStringTable = QStringLiteral("LocalizableStrings");

QString tasksViewText(const char* key)
{
    return PLLocalizedString(tasksViewStringTable, QString::fromLatin1(key));
}

/// The title of an item that opens a dialog: the text with "..." appended.
QString tasksViewDialogText(const char* key)
{
    return tasksViewText(key) + QStringLiteral("...");
}

} // namespace

PLTasksView::PLTasksView(PLDocumentInterface* document, QWidget* parent)
    : PLTasksView(document, parent, PLCommandId::TaskGotoTask)
{ }

// The go-to command is a parameter so that a derived view can put its own behind the same menu
// item and button. It has to be stored before buildContextMenu() runs, because the menu item takes
// its value there.
PLTasksView::PLTasksView(PLDocumentInterface* document, QWidget* parent, PLCommandId goToCommand)
    : PLTableView(document, parent)
    , m_goToCommand(goToCommand)
{
    // Attachments open with the desktop's application, never as programs.
    PLAttachmentOpener::install();
    buildContextMenu();
    // A double click on a task's notes icon edits its notes in the shared notes popover.
    onNotesIconDoubleClicked = [this](const QRectF& iconRect, uint64_t row) {
        PLProject* owner = project();
        // The row is used as an index into the visible tasks, so the placeholder rows after them
        // have to leave here.
        if (!owner || row >= uint64_t(owner->visibleTasks().size()))
            return;
        const std::shared_ptr<PLEntry> task = owner->visibleTasks().at(qsizetype(row));
        // Only the icon's corner is converted to widget coordinates; the size is passed on as it
        // is.
        const QRectF rect(widgetPointFromDocument(iconRect.topLeft()), iconRect.size());
        PLNotesEditController::sharedController()->showRelativeToRect(rect, this, owner, { task }, 3);
    };
}

PLTasksView::~PLTasksView() = default;

PLProject* PLTasksView::project() const
{
    return document() ? document()->project() : nullptr;
}

// Null for a row past the row infos, for a placeholder row and for an entry that is not a task.
// The command rules lean on this null to recognise rows without a task. The pointer is not owned,
// so don't keep it across a reload.
PLTask* PLTasksView::taskAtRow(uint64_t row) const
{
    const std::vector<PLRowInfo>& rows = rowInfos();
    if (row >= rows.size() || !rows[row].entry)
        return nullptr;
    return dynamic_cast<PLTask*>(rows[row].entry);
}

PLAlternateMenu* PLTasksView::contextMenu() const
{
    return dynamic_cast<PLAlternateMenu*>(entryMenu());
}

// Context menu and mini toolbar

void PLTasksView::buildContextMenu()
{
    // The items carry only a command and, for some, a tag; the two callbacks set at the end decide
    // what happens. An alternate item belongs to the item added just before it.
    auto* menu = new PLAlternateMenu;
    menu->addCommand(tasksViewText("FormatView"), PLCommandId::FormatView);
    // The table's entry-style item, whose menu of styles comes with the style commands.
    if (QAction* style = styleMenuItem())
        menu->addAction(style);
    menu->addSeparator();
    // Both items of a pair send the same command; only the tag tells adding at the row (0) from
    // adding below it (1).
    const auto addNewItems = [](PLAlternateMenu* target) {
        target->addCommand(tasksViewText("AddTask"), PLCommandId::CreateNewTask, 0);
        target->addAlternateCommand(tasksViewText("AddTaskBelow"), PLCommandId::CreateNewTask, 1);
        target->addCommand(tasksViewText("AddMilestone"), PLCommandId::CreateNewMilestone, 0);
        target->addAlternateCommand(tasksViewText("AddMilestoneBelow"), PLCommandId::CreateNewMilestone, 1);
        target->addCommand(tasksViewText("AddRecurringTask"), PLCommandId::CreateNewRecurringTask, 0);
        target->addAlternateCommand(tasksViewText("AddRecurringTaskBelow"), PLCommandId::CreateNewRecurringTask, 1);
        target->addCommand(tasksViewText("AddHammockTask"), PLCommandId::CreateNewHammockTask, 0);
        target->addAlternateCommand(tasksViewText("AddHammockTaskBelow"), PLCommandId::CreateNewHammockTask, 1);
        target->addSeparator();
        target->addCommand(tasksViewText("NewEmptyLine"), PLCommandId::CreateNewEmptyLine, 0);
        target->addAlternateCommand(tasksViewText("NewEmptyLineBelow"), PLCommandId::CreateNewEmptyLine, 1);
    };
    addNewItems(menu);
    menu->addSeparator();

    PLAlternateMenu* task = menu->addAlternateSubmenu(tasksViewText("Task"));
    task->addCommand(tasksViewText("OutdentTask"), PLCommandId::TasksOutdent);
    task->addCommand(tasksViewText("IndentTask"), PLCommandId::TasksIndent);
    task->addSeparator();
    // An item with a submenu cannot be chosen itself: its selector enables or disables the whole submenu.
    PLAlternateMenu* link = task->addAlternateSubmenu(tasksViewText("LinkTasks"));
    link->menuAction()->setObjectName(PLCommands::spelling(PLCommandId::TasksLink));
    link->addCommand(tasksViewText("PLFinishToStart"), PLCommandId::TasksFSLink);
    link->addCommand(tasksViewText("PLFinishToFinish"), PLCommandId::TasksFFLink);
    link->addCommand(tasksViewText("PLStartToFinish"), PLCommandId::TasksSFLink);
    link->addCommand(tasksViewText("PLStartToStart"), PLCommandId::TasksSSLink);
    task->addCommand(tasksViewText("UnlinkTasks"), PLCommandId::TasksUnlink);
    task->addCommand(tasksViewText("SplitTask"), PLCommandId::TaskSplit);
    task->addCommand(tasksViewText("RemoveSplits"), PLCommandId::TaskRemoveSplits);
    task->addSeparator();
    PLAlternateMenu* forward = task->addAlternateSubmenu(tasksViewText("MoveTaskForward"));
    // As with the link submenu, the stored spelling ties the submenu to a rule of its own, here
    // the one for TasksMoveForward, which is the same rule its items have.
    forward->menuAction()->setObjectName(PLCommands::spelling(PLCommandId::TasksMoveForward));
    forward->addCommand(tasksViewText("MoveTaskForwardOneDay"), PLCommandId::TasksMoveForwardOneDay);
    forward->addCommand(tasksViewText("MoveTaskForwardOneWeek"), PLCommandId::TasksMoveForwardOneWeek);
    forward->addCommand(tasksViewText("MoveTaskForwardFourWeeks"), PLCommandId::TasksMoveForwardFourWeeks);
    forward->addCommand(tasksViewText("MoveTaskForwardCustom"), PLCommandId::TasksMoveForwardCustom);
    PLAlternateMenu* back = task->addAlternateSubmenu(tasksViewText("MoveTaskBack"));
    back->menuAction()->setObjectName(PLCommands::spelling(PLCommandId::TasksMoveBack));
    back->addCommand(tasksViewText("MoveTaskBackOneDay"), PLCommandId::TasksMoveBackOneDay);
    back->addCommand(tasksViewText("MoveTaskBackOneWeek"), PLCommandId::TasksMoveBackOneWeek);
    back->addCommand(tasksViewText("MoveTaskBackFourWeeks"), PLCommandId::TasksMoveBackFourWeeks);
    back->addCommand(tasksViewText("MoveTaskBackCustom"), PLCommandId::TasksMoveBackCustom);
    task->addSeparator();
    task->addCommand(tasksViewText("EditTaskRecurringData"), PLCommandId::EditRecurringData);
    task->addCommand(tasksViewText("EditHammockTask"), PLCommandId::EditHammockTask);
    task->addSeparator();
    // These two share a title but not a command: the alternate item is a command of its own, not
    // the first one with another tag.
    task->addCommand(tasksViewText("AssignResources"), PLCommandId::ShowResourceLibrary);
    task->addAlternateCommand(tasksViewText("AssignResources"), PLCommandId::TaskAssignResources, 1);
    task->addCommand(tasksViewText("RemoveResources"), PLCommandId::TaskRemoveResources);
    task->addCommand(tasksViewText("ReplaceResource"), PLCommandId::TaskReplaceResource);
    menu->addSeparator();

    menu->addCommand(tasksViewText("ClearTimephasedData"), PLCommandId::EntryRemoveTimephasedData);
    menu->addSeparator();

    PLAlternateMenu* notes = menu->addAlternateSubmenu(tasksViewText("Notes"));
    notes->addCommand(tasksViewDialogText("Edit"), PLCommandId::EditNotes);
    notes->addCommand(tasksViewText("Delete"), PLCommandId::ClearNotes);
    PLAlternateMenu* attachment = menu->addAlternateSubmenu(tasksViewText("Attachment"));
    attachment->addCommand(tasksViewDialogText("Assign"), PLCommandId::TaskAssignAttachment);
    attachment->addCommand(tasksViewText("Remove"), PLCommandId::TaskRemoveAttachment);
    attachment->addCommand(tasksViewDialogText("Open"), PLCommandId::TaskOpenAttachment);
    attachment->addCommand(tasksViewDialogText("SaveAs"), PLCommandId::TaskSaveAttachment);
    PLAlternateMenu* image = menu->addAlternateSubmenu(tasksViewText("Image"));
    image->addCommand(tasksViewDialogText("Assign"), PLCommandId::EntryAssignImage);
    image->addCommand(tasksViewText("Remove"), PLCommandId::EntryRemoveImage);
    image->addCommand(tasksViewDialogText("SaveAs"), PLCommandId::EntrySaveImage);
    menu->addSeparator();

    menu->addCommand(tasksViewText("GotoTask"), m_goToCommand);
    menu->addSeparator();
    menu->addCommand(tasksViewText("FitRowHeights"), PLCommandId::FitHeightsOfSelectedRows);
    menu->addCommand(tasksViewText("FitAllRowHeights"), PLCommandId::FitHeightsOfAllRows);
    menu->addSeparator();
    menu->addCommand(tasksViewText("Copy"), PLCommandId::Copy);
    // The tag is what separates the two paste items. PLTasksAssignmentsView::pasteCellValues()
    // reads 1 as below and lets the option key decide for 0.
    menu->addCommand(tasksViewText("Paste"), PLCommandId::Paste, 0);
    menu->addAlternateCommand(tasksViewText("PasteBelow"), PLCommandId::Paste, 1);
    menu->addCommand(tasksViewText("Clear"), PLCommandId::TaskClear);
    menu->addCommand(tasksViewText("Delete"), PLCommandId::DeleteItem);
    menu->addSeparator();

    PLAlternateMenu* sort = menu->addAlternateSubmenu(tasksViewText("Sort"));
    // The tag alone tells SortEntries which order is wanted. The numbers skip from 4 to 6, so they
    // can't be worked out from an item's place in the menu.
    sort->addCommand(tasksViewText("SortTaskId"), PLCommandId::SortEntries, 1);
    sort->addCommand(tasksViewText("SortTaskName"), PLCommandId::SortEntries, 2);
    sort->addCommand(tasksViewText("SortTaskStart"), PLCommandId::SortEntries, 3);
    sort->addCommand(tasksViewText("SortTaskFinish"), PLCommandId::SortEntries, 4);
    sort->addCommand(tasksViewText("SortTaskCost"), PLCommandId::SortEntries, 6);
    sort->addSeparator();
    sort->addCommand(tasksViewText("SortBy"), PLCommandId::ShowSortSheet);

    // The items keep their commands' stored spellings; each is read as its command once.
    menu->onCommand = [this](QAction* action) {
        // The action goes along as the sender because the tag is read from it later; without it
        // the paired items could not be told apart.
        performCommand(PLCommands::fromSpelling(PLAlternateMenu::selectorOfAction(action)), action);
    };
    // An item is enabled by the same test that performCommand() repeats before it runs the
    // command, so the menu and the command agree.
    menu->validator = [this](const QString& selector, QAction* action) {
        return validateCommand(PLCommands::fromSpelling(selector), action);
    };
    setEntryMenu(menu);
}

// If the translated text is "New Tasks" and the mode's title is "Manual", the result is "New
// Tasks: Manual".
QString PLTasksView::newTasksTitle(const QString& modeTitle)
{
    // Made once per process: the options table's "New Tasks", a colon and the mode's title.
    static const QString format
        = PLLocalizedString(QStringLiteral("PLProjectOptions"), QStringLiteral("PLNewTasks")) + QStringLiteral(": %1");
    return format.arg(modeTitle);
}

// The base class takes the toolbar first, and a null toolbar ends there with nothing built. The
// buttons are added from left to right in the order of the calls.
void PLTasksView::setToolbarView(PLMiniToolbarView* toolbar)
{
    PLTableView::setToolbarView(toolbar);
    if (!toolbar)
        return;

    const auto image = [](const char* name) { return PLMiniToolbarView::templateImage(QString::fromLatin1(name)); };
    const auto addCommandButton = [&](const char* imageName, const char* toolTip, PLCommandId command) {
        PLMiniToolbarButton* button = toolbar->addButton(image(imageName), tasksViewText(toolTip));
        // The button carries the command's stored spelling, as menu items do.
        button->setObjectName(PLCommands::spelling(command));
        // The action outlives this method, so it copies the command and the button pointer. The
        // helper around it captures by reference, which works only because it is not used after
        // the method returns.
        button->setAction([this, command, button] { performCommand(command, button); });
        return button;
    };

    // The new-task mode switcher.
    m_switcherMenu = new PLAlternateMenu(this);
    // The order of these two items has to match their tags, since updateSwitcherTitle() uses the
    // tag as an index into the menu: 0 is manual, 1 automatic.
    m_switcherMenu->addCommand(tasksViewText("PLTaskModeManuallyScheduled"), PLCommandId::SetNewTasksMode, 0);
    m_switcherMenu->addCommand(tasksViewText("PLTaskModeAutomaticallyScheduled"), PLCommandId::SetNewTasksMode, 1);
    m_switcherMenu->onCommand = [this](QAction* action) {
        performCommand(PLCommands::fromSpelling(PLAlternateMenu::selectorOfAction(action)), action);
    };
    m_switcherMenu->validator = [this](const QString& selector, QAction* action) {
        return validateCommand(PLCommands::fromSpelling(selector), action);
    };
    // The button starts without a title; the updateSwitcherTitle() call that follows gives it its
    // text and width. The menu has to exist by then, as the title comes from its items.
    m_taskModeSwitcher = toolbar->addButton(QImage(), QString(), QString(), m_switcherMenu);
    PLProject* owner = project();
    updateSwitcherTitle(owner && owner->newTaskMode() == PLTaskMode::Automatic ? 1 : 0);
    if (owner) {
        // The title also has to follow mode changes that don't come from this button. Passing the
        // project limits the observer to notifications about that project.
        m_taskModeObserver = PLNotificationCenter::defaultCenter().observe(
            PLProjectNewTaskModeDidChange, owner, [this](const PLNotification&) { onTaskModeDidChange(); });
    }
    toolbar->addSeparator();

    // Menu-only buttons carry neither target nor action.
    auto* newMenu = new PLAlternateMenu(this);
    const auto addNewItem = [newMenu](const char* key, const char* belowKey, PLCommandId command) {
        newMenu->addCommand(tasksViewText(key), command, 0);
        newMenu->addAlternateCommand(tasksViewText(belowKey), command, 1);
    };
    addNewItem("AddTask", "AddTaskBelow", PLCommandId::CreateNewTask);
    addNewItem("AddMilestone", "AddMilestoneBelow", PLCommandId::CreateNewMilestone);
    addNewItem("AddRecurringTask", "AddRecurringTaskBelow", PLCommandId::CreateNewRecurringTask);
    addNewItem("AddHammockTask", "AddHammockTaskBelow", PLCommandId::CreateNewHammockTask);
    newMenu->addSeparator();
    addNewItem("NewEmptyLine", "NewEmptyLineBelow", PLCommandId::CreateNewEmptyLine);
    // The callbacks are copied from the switcher's menu, so they have to be set there first. They
    // refer to the view and not to that menu, which lets the copies work for the other menus too.
    newMenu->onCommand = m_switcherMenu->onCommand;
    newMenu->validator = m_switcherMenu->validator;
    toolbar->addButton(image("PLMinitoolbarNewTemplate"), tasksViewText("PLNewItem"), newMenu);
    toolbar->addSeparator();

    addCommandButton("PLMinitoolbarIndentTemplate", "PLTasksIndent", PLCommandId::TasksIndent);
    addCommandButton("PLMinitoolOutdentTemplate", "PLTasksOutdent", PLCommandId::TasksOutdent);
    toolbar->addSeparator();

    auto* linkMenu = new PLAlternateMenu(this);
    linkMenu->addCommand(tasksViewText("PLFinishToStart"), PLCommandId::TasksFSLink);
    linkMenu->addCommand(tasksViewText("PLFinishToFinish"), PLCommandId::TasksFFLink);
    linkMenu->addCommand(tasksViewText("PLStartToFinish"), PLCommandId::TasksSFLink);
    linkMenu->addCommand(tasksViewText("PLStartToStart"), PLCommandId::TasksSSLink);
    linkMenu->onCommand = m_switcherMenu->onCommand;
    linkMenu->validator = m_switcherMenu->validator;
    toolbar->addButton(image("PLMinitoolbarLinkTemplate"), tasksViewText("PLTasksLink"), linkMenu);
    addCommandButton("PLMinitoolbarUnLinkTemplate", "PLTasksUnlink", PLCommandId::TasksUnlink);
    toolbar->addSeparator();

    addCommandButton(
        "PLMinitoolbarAssignResourceTemplate", "PLTaskAssignResources", PLCommandId::ToolbarTaskAssignResources);
    addCommandButton("PLMinitoolbarRemoveResourceTemplate", "PLTaskRemoveResources", PLCommandId::TaskRemoveResources);
    addCommandButton("PLMinitoolbarReplaceResourceTemplate", "PLTaskReplaceResource", PLCommandId::TaskReplaceResource);
    toolbar->addSeparator();

    addCommandButton("PLMinitoolbarGoToTemplate", "PLEntryGoTo", m_goToCommand);
    addCommandButton("PLMinitoolbarSplitTemplate", "PLTaskSplit", PLCommandId::TaskSplit);
    PLMiniToolbarButton* find
        = addCommandButton("PLMinitoolbarSearchTemplate", "PLFindText", PLCommandId::PerformFindPanelAction);
    // The find command is validated by its tag, which the rule hands to
    // validateTextFinderAction(); a plain button has none unless it is set here.
    find->setProperty("tag", 1);
    toolbar->addSeparator();

    PLMiniToolbarButton* gear = toolbar->addButton(image("PLGearTemplate"), QString());
    // The gear shows the very menu that opens on a right click. The constructor has built it by
    // now, so both places offer the same items with the same validation.
    gear->setPopupMenu(entryMenu());
    // Comes last so that the buttons added above are all there and start out matching the current
    // selection.
    validateToolbarButtons();
}

// The new-task mode

void PLTasksView::updateSwitcherTitle(int tag)
{
    // The mode can be set through a command before a toolbar has been attached; there is no title
    // to change then.
    if (!m_taskModeSwitcher || !m_switcherMenu)
        return;
    const QList<QAction*> items = m_switcherMenu->actions();
    // A tag other than 1 counts as manual, in line with setNewTasksMode().
    const int index = tag == 1 ? 1 : 0;
    if (index < items.size()) {
        m_taskModeSwitcher->setText(newTasksTitle(items[index]->text()));
        // The button is as wide as its title.
        m_taskModeSwitcher->resize(m_taskModeSwitcher->sizeHint());
    }
    // A new title changes the button's width, and with it the room left for the buttons beside it.
    if (PLMiniToolbarView* toolbar = toolbarView())
        toolbar->updateVisibleItems();
}

// The title is set from the tag without waiting for the project. If the project then announces the
// change, onTaskModeDidChange() works out the same title again.
void PLTasksView::setNewTasksMode(int tag)
{
    updateSwitcherTitle(tag);
    if (PLProject* owner = project())
        owner->setNewTaskMode(tag == 1 ? PLTaskMode::Automatic : PLTaskMode::Manual);
}

// Asks the project for the mode and ignores the notification's content, so the title shows the
// mode in force now. Without a project it falls back to manual.
void PLTasksView::onTaskModeDidChange()
{
    PLProject* owner = project();
    updateSwitcherTitle(owner && owner->newTaskMode() == PLTaskMode::Automatic ? 1 : 0);
}

// Reload

void PLTasksView::reloadData()
{
    // Rebuilds the rows from nothing: one per visible task, then EmptyRowCount placeholders, then
    // the base reload. The old rows are cleared first, so that no pointer to a removed task
    // survives, even on the early return without a project. A partner view hears of the reload
    // before the first row, after each task row and at the end.
    std::vector<PLRowInfo>& rows = rowInfos();
    rows.clear();
    PLProject* owner = project();
    if (!owner) {
        PLTableView::reloadData();
        return;
    }
    PLStyleManager* styles = owner->styleManager().get();
    // The normal style serves tasks without a style of their own as well as the placeholders. If
    // it is missing, 0 is passed on as the minimum height.
    const PLStylePtr normal = styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    PLGridViewDisplayConfig* config = displayConfig();
    const QString viewName = config ? config->name() : QString();
    const QString tableName = currentTableName();
    PLTableViewPartner* partner = partnerView();
    // A null partner gives false as well, since casting null yields null.
    const bool barViewVisible = dynamic_cast<PLBarView*>(partner) != nullptr;
    const double scale = scaleFactor();

    setDefaultRowHeight(PLCappedRowHeight(normal ? normal->minimumTableRowHeight() : 0));
    // Scaled heights are rounded up, so zooming doesn't cut off part of a row: a height of 17 at
    // scale 1.25 is 21.25 and becomes 22.
    setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));
    const auto& tasks = owner->visibleTasks();
    if (partner) {
        // Beside a partner the style's other minimum height replaces the one for a table alone,
        // and the scaled default is worked out again from it before the partner sees it.
        setDefaultRowHeight(PLCappedRowHeight(normal ? normal->minimumRowHeight() : 0));
        setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));
        partner->tableViewWillReloadDataWithCount(uint64_t(tasks.size()));
        // The partner has the last word on the scaled default height. It is asked only after it
        // has been told of the reload, and the placeholder rows below take the height it returns.
        setScaledDefaultRowHeight(
            int64_t(std::ceil(partner->scaledDefaultRowHeightForRowHeight(double(scaledDefaultRowHeight())))));
    }

    const uint64_t lineWidth = horizontalLineWidth();
    rows.reserve(size_t(tasks.size()) + EmptyRowCount);
    uint64_t originY = 0;
    uint64_t index = 0;
    for (const auto& task : tasks) {
        PLRowInfo row;
        PLStylePtr style;
        if (config) {
            // An empty name, or a name without a matching style, leaves the style null, and the
            // row falls back to the normal style.
            const QString styleName = task->styleNameForView(viewName, tableName, *config);
            style = styleName.isEmpty() ? nullptr : styles->styleWithName(styleName);
        }
        row.rowStyle = style ? style : normal;
        row.isBarViewVisible = barViewVisible;
        row.scaleFactor = scale;
        row.isManualScheduled = task->taskMode() == PLTaskMode::Manual;
        row.isEmpty = task->isNull();
        // A plain pointer: the project's list keeps the task alive, not the row.
        row.entry = task.get();
        // Stored heights come from files: capped where they are read.
        row.rowHeight = PLCappedRowHeight(double(task->rowHeightForTable(tableName, viewName)));
        row.customRowHeight = PLCappedRowHeight(double(task->customRowHeightForTable(tableName, viewName)));
        row.rowIndex = index;
        // Has to follow the style, the scale and the two heights set above. It settles the scaled
        // height that the running origin below depends on.
        relayoutRowFromStyle(row);
        row.rowOriginY = originY;
        rows.push_back(std::move(row));
        // The local row has been moved from, so the partner gets the stored one.
        if (partner)
            partner->tableDidProcessRowData(rows.back(), index);
        ++index;
        // The origin is advanced only after the partner has seen the row, so a height changed
        // there is counted. With scaled heights of 20 and 30 and a line of 1, the rows begin at 0,
        // 21 and 52.
        originY += rows.back().scaledRowHeight + lineWidth;
    }
    // The placeholders continue the numbering and the origins of the task rows. They get no entry,
    // so taskAtRow() returns null for them, and commands that need a task stay disabled there.
    for (uint64_t i = 0; i < EmptyRowCount; ++i) {
        PLRowInfo row;
        row.isEmpty = true;
        row.rowStyle = normal;
        row.scaleFactor = scale;
        row.isBarViewVisible = barViewVisible;
        row.rowIndex = index;
        row.updateMinHeight();
        row.rowHeight = row.minimumTableRowHeight();
        row.scaledRowHeight = uint64_t(scaledDefaultRowHeight());
        row.rowOriginY = originY;
        originY += row.scaledRowHeight + lineWidth;
        rows.push_back(std::move(row));
    }

    // The base class reloads only once the row infos are complete.
    PLTableView::reloadData();

    if (partner) {
        partner->tableViewDidReloadData();
        // Only the first reload brings the selection into view in the partner; later ones leave
        // its scroll position to the user.
        if (!m_firstReloadDone) {
            m_firstReloadDone = true;
            const PLIndexSet selected = selectedEntries();
            if (!selected.isEmpty())
                partner->scrollEntryAtRowIntoView(selected.firstIndex());
        }
    }
}

// Clicks and entries

void PLTasksView::didClickInButtonOfCell(PLTextGridCell*, uint64_t row, uint64_t)
{
    // The row serves both as an index into the row infos and as a project row, which works because
    // reloadData() lays out the visible tasks in their own order. Expanding or collapsing changes
    // that list, hence the reload at the end.
    PLProject* owner = project();
    PLTask* task = taskAtRow(row);
    if (!owner || !task)
        return;
    if (task->isExpanded())
        owner->collapseTasksAtRows(PLIndexSet(row));
    else
        owner->expandTasksAtRows(PLIndexSet(row));
    reloadData();
}

void PLTasksView::doubleClickedRow(uint64_t row)
{
    // Placeholder rows have nothing to inspect, so a double click there does nothing.
    if (!taskAtRow(row))
        return;
    if (PLContentViewInterface* host = contentView())
        host->showInspectorForEntryType(QStringLiteral("PLTask"));
}

bool PLTasksView::addEntries(uint64_t count, uint64_t row)
{
    PLProject* owner = project();
    if (!owner)
        return true;
    owner->createTasks(count, row);
    // Whoever asked for the tasks (typing into an empty row) reads them from the rows at once.
    reloadData();
    return true;
}

// Returns false both without a project and when the project itself reports failure.
bool PLTasksView::removeEntryAtRows(const PLIndexSet& rows)
{
    PLProject* owner = project();
    return owner && owner->removeTasksAtRows(rows);
}

// Picks the last selected entry, failing that the row of the first selected cell, and with nothing
// selected the row just after the last entry.
uint64_t PLTasksView::rowIndexForInsertTasks() const
{
    uint64_t row = entryCount();
    const PLIndexSet entries = selectedEntries();
    const PLIndexSet cells = selectedCells();
    if (!entries.isEmpty()) {
        row = entries.lastIndex();
    } else if (!cells.isEmpty()) {
        uint64_t cellRow = 0;
        uint64_t column = 0;
        // If the cell index can't be turned into a row, the default after the last entry stays in
        // force.
        if (getRow(&cellRow, &column, cells.firstIndex()))
            row = cellRow;
    }
    const PLGridViewDisplayConfig* config = displayConfig();
    // Row 0 belongs to the project summary while it is shown, so new tasks start at row 1 at the
    // earliest.
    if (row == 0 && config && config->showsProjectSummary())
        row = 1;
    if (row > entryCount()) {
        // Tasks from outside go to a row beyond the tasks only once the gap is filled with empty tasks. The
        // query changes the project for that; the sheet reloads through the project's notifications.
        const_cast<PLTasksView*>(this)->addEntries(row - entryCount(), row);
    }
    return row;
}

// Returns IDs, not rows: the two differ as soon as a collapsed group hides tasks further up. With
// whole columns selected the answer comes from the project instead of the selected rows.
// Placeholder rows add nothing.
PLIndexSet PLTasksView::selectedTaskIDs() const
{
    if (!selectedCols().isEmpty()) {
        PLProject* owner = project();
        return owner ? owner->selectedTaskIndexes() : PLIndexSet();
    }
    PLIndexSet ids;
    for (uint64_t row : selectedEntries().indexes()) {
        if (PLTask* task = taskAtRow(row))
            ids.add(uint64_t(task->ID()));
    }
    return ids;
}

// Commands

bool PLTasksView::pasteAllowed() const
{
    // The formats cached when the clipboard changed: validation never waits on another program.
    const QStringList formats = clipboardData ? (clipboardData() ? clipboardData()->formats() : QStringList())
                                              : PLClipboardFormats::current();
    // Has to come before the text test. Copied tasks carry plain text as well, as copyRows()
    // shows, and testing for text first would let them be pasted above the summary row.
    if (formats.contains(PLTaskPBoardType)) {
        const PLGridViewDisplayConfig* config = displayConfig();
        const PLIndexSet rows = selectedEntries();
        return !(config && config->showsProjectSummary() && !rows.isEmpty() && rows.firstIndex() == 0);
    }
    // Copied cell and column values paste only when the entries copied were tasks.
    if (formats.contains(PLGridColumnValuesPBoardType) || formats.contains(PLGridCellValuesPBoardType)) {
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        const auto* copied = controller && !controller->cutedOrCopyedItems().isEmpty()
            ? controller->cutedOrCopyedItems().constFirst().get()
            : nullptr;
        return copied && copied->entryType() == PLEntryType::Task;
    }
    // Says yes to text in general; validateCommand() still refuses it when there is no text paste
    // sheet to take it.
    return formats.contains(QStringLiteral("text/plain"))
        || formats.contains(QStringLiteral("text/tab-separated-values"));
}

namespace {

/// What the sheet's routing does with a command before its rule.
enum TasksCommandFlag : uint32_t {
    /// With one row selected that holds no task, the rule leaves the answer to the table.
    LeftToTableWithoutTask = 1,
    /// Allowed while a cell is edited.
    AllowedWhileEditing = 2,
};

} // namespace

// Gathers what most rules ask about the selection, afresh for each call. The count includes
// placeholder rows, so a count of 1 does not promise a task: first may still be null. firstInUse
// rules out both the null pointer and an empty task.
PLTasksView::RuleSelection PLTasksView::ruleSelection() const
{
    RuleSelection selection;
    selection.rows = selectedEntries();
    selection.count = selection.rows.count();
    selection.first = selection.count > 0 ? taskAtRow(selection.rows.firstIndex()) : nullptr;
    selection.firstInUse = selection.first && !selection.first->isNull();
    return selection;
}

// Holds two kinds of entry. Those with a perform function are carried out by the sheet; those with
// only a validate function are rules for commands that run elsewhere. The table is built on first
// use and shared by every view of this class, so the functions get the view as an argument and
// must not capture one.
const PLCommandTable<PLTasksView>& PLTasksView::commandTable()
{
    using Id = PLCommandId;
    using Table = PLCommandTable<PLTasksView>;
    using View = PLTasksView;
    // The daily outline and link commands have keys of their own (Qt has no standard ones), shown in the menu
    // bar: Ctrl with a letter, which the grid leaves to the menus and Linux window managers leave to the
    // window (they take Alt+Shift and Ctrl+Alt with the arrows, the keys other planners use).
    const auto keyed = [](Table::Command command, QKeySequence key) {
        command.ownKeys = { key };
        return command;
    };
    const auto rule = [keyed](Id id, Table::Validate validate, uint32_t flags = 0, QKeySequence key = {}) {
        Table::Command command { id, flags, std::move(validate) };
        return key.isEmpty() ? command : keyed(command, key);
    };
    const auto always = [](const View&, int64_t) { return true; };
    // A rule for one task or more: two or more rows, or one whose task passes the test.
    const auto oneOrMore = [](bool (*test)(const RuleSelection&)) {
        // With two or more rows the test is not run at all, so such a command may meet tasks in
        // the selection that would have failed it.
        return Table::Validate([test](const View& view, int64_t) {
            const RuleSelection selection = view.ruleSelection();
            return selection.count >= 2 || (selection.count == 1 && test(selection));
        });
    };
    const auto link = [](Id id, PLLinkType type) {
        // Only the first two rows of the selection are checked, as predecessor and successor;
        // further rows don't affect the answer. The project has the final say for the given link
        // type.
        return Table::Command { id, 0, [type](const View& view, int64_t) {
                                   const RuleSelection selection = view.ruleSelection();
                                   if (selection.count < 2)
                                       return false;
                                   const QList<uint64_t> selected = selection.rows.indexes();
                                   PLTask* predecessor = view.taskAtRow(selected[0]);
                                   PLTask* successor = view.taskAtRow(selected[1]);
                                   PLProject* owner = view.project();
                                   return owner && predecessor && successor
                                       && owner->canCreateLinkFromTask(predecessor, successor, type, nullptr, true);
                               } };
    };
    const Table::Validate finding
        = [](const View& view, int64_t tag) { return view.validateTextFinderAction(int(tag)); };
    // This rule and the next count rows without asking whether a task stands in them, so a
    // selected placeholder row passes too.
    const Table::Validate anyRow = [](const View& view, int64_t) { return view.selectedEntries().count() > 0; };
    const Table::Validate oneRow = [](const View& view, int64_t) { return view.selectedEntries().count() == 1; };
    const auto firstInUse = [](const RuleSelection& selection) { return selection.firstInUse; };
    const Table::Validate moveRule = oneOrMore(firstInUse);
    const Table::Validate attachmentRule
        = oneOrMore([](const RuleSelection& selection) { return selection.first && selection.first->linkData(); });

    // The helpers above are copied into the table, so nothing in it refers to locals of the first
    // call. Cut is listed with a rule that is always false, so that the sheet decides it and the
    // base table is not asked.
    static const Table table {
        rule(Id::Cut, [](const View&, int64_t) { return false; }),
        // While a cell is edited, Copy copies the editor's selected text; otherwise the selection.
        { Id::Copy, AllowedWhileEditing,
            [](const View& view, int64_t) {
                return view.selectedEntries().count() > 0 || !view.selectedCols().isEmpty();
            },
            [](View& view, int64_t) {
                // The editor comes first because the user sees its text selected, not the rows.
                // Without an open editor the selection's values are written.
                if (PLTextView* editor = view.isEditing() ? view.currentEditor() : nullptr)
                    editor->copyCommand();
                else
                    view.writeEntryValuesToPasteboard();
                return true;
            } },
        rule(
            Id::Paste, [](const View& view, int64_t) { return view.pasteAllowed(); }, AllowedWhileEditing),
        rule(Id::PerformTextFinderAction, finding, AllowedWhileEditing),
        rule(Id::PerformFindPanelAction, finding, AllowedWhileEditing),
        rule(Id::DeleteItem, anyRow),
        rule(Id::EditItem, anyRow),
        rule(
            Id::EditRecurringData,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                // No null test is needed for first, because the flag makes taskCommandRuleAllows()
                // leave a single row without a task to the table before this runs. Dropping the
                // flag would let a null pointer through. The hammock rule below depends on it in
                // the same way.
                return selection.count == 1 && selection.first->recurringSummary();
            },
            LeftToTableWithoutTask),
        rule(
            Id::EditHammockTask,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                return selection.count == 1 && selection.first->taskMode() == PLTaskMode::Hammock;
            },
            LeftToTableWithoutTask),
        rule(Id::TaskGotoTask, oneRow),
        rule(Id::TaskAssignAttachment, oneRow),
        rule(Id::EntryAssignImage, oneRow),
        rule(Id::EditNotes, oneRow),
        rule(Id::TaskSplit,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                // Summary tasks can't be split, and neither can short ones: a duration of 3 is
                // refused, 4 is allowed.
                return selection.count == 1 && selection.first && !selection.first->summary()
                    && selection.first->duration() > 3;
            }),
        rule(Id::TaskRemoveSplits,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                // A task has splits to remove only if its split duration is above 0.
                return selection.count == 1 && selection.first && !selection.first->summary()
                    && selection.first->splitDuration() > 0;
            }),
        rule(
            Id::TasksOutdent,
            [](const View& view, int64_t) {
                const PLIndexSet rows = view.selectedEntries();
                int64_t deepest = 0;
                // One task that can move up is enough. Levels 1, 1 and 2 give a deepest level of 2
                // and pass; a selection with only level 1 tasks does not. Rows without a task are
                // passed over.
                for (uint64_t row : rows.indexes()) {
                    if (PLTask* task = view.taskAtRow(row))
                        deepest = std::max(deepest, task->outlineLevel());
                }
                return rows.count() > 0 && deepest > 1;
            },
            0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)),
        rule(
            Id::TasksIndent,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                if (selection.count >= 2)
                    return true;
                // Another task must stand between the task and its parent.
                const PLTask* first = selection.first;
                // With a parent whose ID is 4, task 5 is its first child (5 - 4 = 1) and has no
                // sibling to go under, while task 6 gives 2 and passes. The signed casts keep the
                // difference from wrapping.
                return selection.count == 1 && first && first->summaryTask()
                    && int64_t(first->taskId()) - int64_t(first->summaryTask()->taskId()) > 1;
            },
            0, QKeySequence(Qt::CTRL | Qt::Key_I)),
        link(Id::TasksLink, PLLinkType::FinishToStart),
        keyed(link(Id::TasksFSLink, PLLinkType::FinishToStart), QKeySequence(Qt::CTRL | Qt::Key_L)),
        link(Id::TasksFFLink, PLLinkType::FinishToFinish),
        link(Id::TasksSFLink, PLLinkType::StartToFinish),
        link(Id::TasksSSLink, PLLinkType::StartToStart),
        rule(
            Id::TasksUnlink,
            [](const View& view, int64_t) {
                const PLIndexSet rows = view.selectedEntries();
                qsizetype links = 0;
                // Adds up the links that lead from the selected tasks to their successors; one in
                // the whole selection is enough.
                for (uint64_t row : rows.indexes()) {
                    if (PLTask* task = view.taskAtRow(row))
                        links += task->successorLinks().size();
                }
                return rows.count() > 0 && links > 0;
            },
            0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)),
        rule(Id::ExpandChildren, oneOrMore([](const RuleSelection& selection) {
            // firstInUse is false when first is null, so the calls after it are not reached with a
            // null pointer. A task without children, or one already expanded, is refused.
            return selection.firstInUse && selection.first->summary() && !selection.first->isExpanded();
        })),
        rule(Id::CollapseChildren, oneOrMore([](const RuleSelection& selection) {
            return selection.firstInUse && selection.first->summary() && selection.first->isExpanded();
        })),
        rule(Id::TaskClear,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                PLProject* owner = view.project();
                // The project's own task can't be cleared on its own. Without a project this is
                // null, which no task in use can equal, so the comparison below still holds.
                const PLTask* projectTask = owner ? owner->projectTask().get() : nullptr;
                return selection.count >= 2
                    || (selection.count == 1 && selection.firstInUse && selection.first != projectTask);
            }),
        rule(Id::TaskAssignResources,
            [](const View& view, int64_t) {
                // Takes exactly one task that is in use, so an empty task is refused. The two
                // rules that follow apply the same test to the other commands for assigning.
                const RuleSelection selection = view.ruleSelection();
                return selection.count == 1 && selection.firstInUse;
            }),
        rule(Id::ShowResourceLibrary,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                return selection.count == 1 && selection.firstInUse;
            }),
        rule(Id::ToolbarTaskAssignResources,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                return selection.count == 1 && selection.firstInUse;
            }),
        rule(Id::TaskRemoveResources, oneOrMore([](const RuleSelection& selection) {
            // Several rows pass without a look at their assignments, whereas the replace rule
            // below insists on a single task that has some.
            return selection.firstInUse && !selection.first->assignments().isEmpty();
        })),
        rule(Id::TaskReplaceResource,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                return selection.count == 1 && selection.first && !selection.first->assignments().isEmpty();
            }),
        rule(Id::EntryRemoveTimephasedData,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                return selection.count == 1 && selection.first && !selection.first->summary();
            }),
        rule(Id::TaskRemoveAttachment, attachmentRule),
        rule(Id::TaskOpenAttachment, attachmentRule),
        rule(Id::TaskSaveAttachment, attachmentRule),
        rule(Id::EntryRemoveImage,
            oneOrMore([](const RuleSelection& selection) { return selection.first && selection.first->image(); })),
        rule(Id::EntrySaveImage,
            [](const View& view, int64_t) {
                const RuleSelection selection = view.ruleSelection();
                // Several rows are not enough by themselves here, unlike for removing an image:
                // the first selected task has to have one.
                return selection.count > 0 && selection.first && selection.first->image();
            }),
        rule(Id::TasksMoveForward, moveRule),
        rule(Id::TasksMoveForwardOneDay, moveRule),
        rule(Id::TasksMoveForwardOneWeek, moveRule),
        rule(Id::TasksMoveForwardFourWeeks, moveRule),
        rule(Id::TasksMoveForwardCustom, moveRule),
        rule(Id::TasksMoveBack, moveRule),
        rule(Id::TasksMoveBackOneDay, moveRule),
        rule(Id::TasksMoveBackOneWeek, moveRule),
        rule(Id::TasksMoveBackFourWeeks, moveRule),
        rule(Id::TasksMoveBackCustom, moveRule),
        rule(Id::ClearNotes, oneOrMore([](const RuleSelection& selection) {
            return selection.first && !selection.first->notes().isEmpty();
        })),
        rule(Id::ShowPrintPreview, always),
        rule(Id::CreateNewTask, always),
        rule(Id::CreateNewMilestone, always),
        rule(Id::CreateNewRecurringTask, always),
        rule(Id::CreateNewEmptyLine, always),
        rule(Id::CreateItem, always),
        // The sheets share one format window.
        { Id::FormatView, 0, [](const View& view, int64_t) { return view.document() != nullptr; },
            [](View& view, int64_t) {
                // Validation asked only for some document, but the format window needs a
                // PLDocument. With another kind of document nothing is shown and the result is
                // false.
                auto* document = dynamic_cast<PLDocument*>(view.document());
                if (document)
                    PLFormatViewController::sharedController()->showForDocument(document);
                return document != nullptr;
            } },
        { Id::SetNewTasksMode, 0, [](const View& view, int64_t) { return view.project() != nullptr; },
            [](View& view, int64_t tag) {
                view.setNewTasksMode(int(tag));
                return true;
            } },
    };
    return table;
}

// The return value counts only when decided comes back true. Otherwise the false means that there
// is no rule for this case, and validateCommand() goes on to ask the table.
bool PLTasksView::taskCommandRuleAllows(PLCommandId id, QObject* sender, bool* decided) const
{
    *decided = false;
    const PLCommandTable<PLTasksView>::Command* command = commandTable().find(id);
    // The sheet's own commands (those it carries out) are no rules.
    if (!command || !command->validate || command->perform)
        return false;
    if (command->flags & LeftToTableWithoutTask) {
        // A placeholder row is the case meant here: one row is selected but it holds no task, and
        // the flagged rules would use the missing task.
        const RuleSelection selection = ruleSelection();
        if (selection.count == 1 && !selection.first)
            return false;
    }
    *decided = true;
    return command->validate(*this, tagOfSender(sender));
}

// True when something carries the command out: a perform function in the table, a built task
// command or the base class. Having only a rule in the table doesn't count.
bool PLTasksView::canPerformCommand(PLCommandId id) const
{
    const PLCommandTable<PLTasksView>::Command* command = commandTable().find(id);
    return (command && command->perform) || isTaskCommandBuilt(id) || PLTableView::canPerformCommand(id);
}

// The refusals that hold whatever the rules say come first: an open sheet on the window, Cut, text
// commands during an edit and pastes without a source. After them the sheet's own commands are
// asked, then the rules, then the base table.
bool PLTasksView::validateCommand(PLCommandId id, QObject* sender) const
{
    if (id == PLCommandId::None)
        return true;
    if (windowShowsSheet())
        return false;
    const PLCommandTable<PLTasksView>::Command* command = commandTable().find(id);
    if (id == PLCommandId::Cut)
        return false;
    // While a cell is edited the editor keeps its own commands; the others end the edit when they run.
    if (!(command && (command->flags & AllowedWhileEditing)) && isEditing() && PLCommands::isTextEditingCommand(id))
        return false;
    // Text from other programs is pasted through the text paste sheet, when there is one; copied tasks
    // paste only while the copy is held.
    if (id == PLCommandId::Paste
        && ((pasteKind() == PasteKind::Text && !runTextPasteSheet)
            || (pasteKind() == PasteKind::Tasks && !holdsCopiedTasks())))
        return false;
    // Commands with a perform function are answered here, because taskCommandRuleAllows() treats
    // them as undecided and they would otherwise fall through to the base table.
    if (command && command->perform)
        return command->validate(*this, tagOfSender(sender));
    bool decided = false;
    const bool allowed = taskCommandRuleAllows(id, sender, &decided);
    // A rule that says yes is not enough: the command must also be one that something carries out,
    // or the item would be enabled and do nothing.
    if (decided)
        return allowed && canPerformCommand(id);
    // Left to the table, which enables only what it (or the sheet) carries out.
    return PLTableView::validateCommand(id, sender);
}

void PLTasksView::performCommand(PLCommandId id, QObject* sender)
{
    // Editing ends before validation, since closing the editor can change the values and the
    // selection that the rules look at. If the edit can't be ended, the command is dropped without
    // a beep.
    if (!endEditingForCommand(id))
        return;
    // Validated here as well, because a command can arrive without its menu having been opened,
    // and the selection may have changed since a button was last enabled.
    if (!validateCommand(id, sender)) {
        beep();
        return;
    }
    const PLCommandTable<PLTasksView>::Command* command = commandTable().find(id);
    // The first one that handles the command ends the search. performTaskCommand() reports with
    // false that it did not, and only then is the base class tried.
    if (command && command->perform)
        command->perform(*this, tagOfSender(sender));
    else if (!performTaskCommand(id, tagOfSender(sender)))
        PLTableView::performCommand(id, sender);
}

uint64_t PLTasksView::largestEntryId() const
{
    // IDs are the tasks' places in the project's list.
    const PLProject* owner = document() ? document()->project() : nullptr;
    // A list of one task gives 1 - 1 = 0, the same answer as no project or an empty list, so 0
    // does not prove that a task exists. The empty test keeps 0 - 1 from becoming a huge unsigned
    // number.
    return owner && !owner->tasks().isEmpty() ? uint64_t(owner->tasks().size() - 1) : 0;
}
