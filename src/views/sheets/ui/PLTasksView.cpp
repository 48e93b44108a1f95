#include "views/sheets/ui/PLTasksView.h"

#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "grid/ui/PLTableViewPartner.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/PLDocumentInterface.h"
#include "model/PLLink.h"
#include "model/PLModelNotifications.h"
#include "model/PLPasteboardTypes.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentClientView.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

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

int tagOfSender(QObject* sender)
{
    if (auto* action = qobject_cast<QAction*>(sender))
        return action->data().toInt();
    return sender ? sender->property("tag").toInt() : 0;
}

} // namespace

PLTasksView::PLTasksView(PLDocumentInterface* document, QWidget* parent)
    : PLTableView(document, parent)
{
    buildContextMenu();
    // A double click on a task's notes icon edits its notes in the shared notes popover.
    onNotesIconDoubleClicked = [this](const QRectF& iconRect, uint64_t row) {
        PLProject* owner = project();
        if (!owner || row >= uint64_t(owner->visibleTasks().size()))
            return;
        const std::shared_ptr<PLEntry> task = owner->visibleTasks().at(qsizetype(row));
        const QRectF rect(widgetPointFromDocument(iconRect.topLeft()), iconRect.size());
        PLNotesEditController::sharedController()->showRelativeToRect(rect, this, owner, { task }, 3);
    };
}

PLTasksView::~PLTasksView() = default;

PLProject* PLTasksView::project() const
{
    return document() ? document()->project() : nullptr;
}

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
    auto* menu = new PLAlternateMenu;
    menu->addCommand(tasksViewText("FormatView"), QStringLiteral("formatView:"));
    // The table's entry-style item, whose menu of styles comes with the style commands.
    if (QAction* style = styleMenuItem())
        menu->addAction(style);
    menu->addSeparator();
    const auto addNewItems = [](PLAlternateMenu* target) {
        target->addCommand(tasksViewText("AddTask"), QStringLiteral("createNewTask:"), 0);
        target->addAlternateCommand(tasksViewText("AddTaskBelow"), QStringLiteral("createNewTask:"), 1);
        target->addCommand(tasksViewText("AddMilestone"), QStringLiteral("createNewMilestone:"), 0);
        target->addAlternateCommand(tasksViewText("AddMilestoneBelow"), QStringLiteral("createNewMilestone:"), 1);
        target->addCommand(tasksViewText("AddRecurringTask"), QStringLiteral("createNewRecurringTask:"), 0);
        target->addAlternateCommand(
            tasksViewText("AddRecurringTaskBelow"), QStringLiteral("createNewRecurringTask:"), 1);
        target->addCommand(tasksViewText("AddHammockTask"), QStringLiteral("createNewHammockTask:"), 0);
        target->addAlternateCommand(tasksViewText("AddHammockTaskBelow"), QStringLiteral("createNewHammockTask:"), 1);
        target->addSeparator();
        target->addCommand(tasksViewText("NewEmptyLine"), QStringLiteral("createNewEmptyLine:"), 0);
        target->addAlternateCommand(tasksViewText("NewEmptyLineBelow"), QStringLiteral("createNewEmptyLine:"), 1);
    };
    addNewItems(menu);
    menu->addSeparator();

    PLAlternateMenu* task = menu->addAlternateSubmenu(tasksViewText("Task"));
    task->addCommand(tasksViewText("OutdentTask"), QStringLiteral("tasksOutdent:"));
    task->addCommand(tasksViewText("IndentTask"), QStringLiteral("tasksIndent:"));
    task->addSeparator();
    // An item with a submenu cannot be chosen itself: its selector enables or disables the whole submenu.
    PLAlternateMenu* link = task->addAlternateSubmenu(tasksViewText("LinkTasks"));
    link->menuAction()->setObjectName(QStringLiteral("tasksLink:"));
    link->addCommand(tasksViewText("PLFinishToStart"), QStringLiteral("tasksFSLink:"));
    link->addCommand(tasksViewText("PLFinishToFinish"), QStringLiteral("tasksFFLink:"));
    link->addCommand(tasksViewText("PLStartToFinish"), QStringLiteral("tasksSFLink:"));
    link->addCommand(tasksViewText("PLStartToStart"), QStringLiteral("tasksSSLink:"));
    task->addCommand(tasksViewText("UnlinkTasks"), QStringLiteral("tasksUnlink:"));
    task->addCommand(tasksViewText("SplitTask"), QStringLiteral("taskSplit:"));
    task->addCommand(tasksViewText("RemoveSplits"), QStringLiteral("taskRemoveSplits:"));
    task->addSeparator();
    PLAlternateMenu* forward = task->addAlternateSubmenu(tasksViewText("MoveTaskForward"));
    forward->menuAction()->setObjectName(QStringLiteral("tasksMoveForward:"));
    forward->addCommand(tasksViewText("MoveTaskForwardOneDay"), QStringLiteral("tasksMoveForwardOneDay:"));
    forward->addCommand(tasksViewText("MoveTaskForwardOneWeek"), QStringLiteral("tasksMoveForwardOneWeek:"));
    forward->addCommand(tasksViewText("MoveTaskForwardFourWeeks"), QStringLiteral("tasksMoveForwardFourWeek:"));
    forward->addCommand(tasksViewText("MoveTaskForwardCustom"), QStringLiteral("tasksMoveForwardCustom:"));
    PLAlternateMenu* back = task->addAlternateSubmenu(tasksViewText("MoveTaskBack"));
    back->menuAction()->setObjectName(QStringLiteral("tasksMoveBack:"));
    back->addCommand(tasksViewText("MoveTaskBackOneDay"), QStringLiteral("tasksMoveBackOneDay:"));
    back->addCommand(tasksViewText("MoveTaskBackOneWeek"), QStringLiteral("tasksMoveBackOneWeek:"));
    back->addCommand(tasksViewText("MoveTaskBackFourWeeks"), QStringLiteral("tasksMoveBackFourWeek:"));
    back->addCommand(tasksViewText("MoveTaskBackCustom"), QStringLiteral("tasksMoveBackCustom:"));
    task->addSeparator();
    task->addCommand(tasksViewText("EditTaskRecurringData"), QStringLiteral("editRecurringData:"));
    task->addCommand(tasksViewText("EditHammockTask"), QStringLiteral("editHammockTask:"));
    task->addSeparator();
    task->addCommand(tasksViewText("AssignResources"), QStringLiteral("showResourceLibrary:"));
    task->addAlternateCommand(tasksViewText("AssignResources"), QStringLiteral("taskAssignResources:"), 1);
    task->addCommand(tasksViewText("RemoveResources"), QStringLiteral("taskRemoveResources:"));
    task->addCommand(tasksViewText("ReplaceResource"), QStringLiteral("taskReplaceResource:"));
    menu->addSeparator();

    menu->addCommand(tasksViewText("ClearTimephasedData"), QStringLiteral("entryRemoveTimephasedData:"));
    menu->addSeparator();

    PLAlternateMenu* notes = menu->addAlternateSubmenu(tasksViewText("Notes"));
    notes->addCommand(tasksViewDialogText("Edit"), QStringLiteral("editNotes:"));
    notes->addCommand(tasksViewText("Delete"), QStringLiteral("clearNotes:"));
    PLAlternateMenu* attachment = menu->addAlternateSubmenu(tasksViewText("Attachment"));
    attachment->addCommand(tasksViewDialogText("Assign"), QStringLiteral("taskAssignAttachment:"));
    attachment->addCommand(tasksViewText("Remove"), QStringLiteral("taskRemoveAttachment:"));
    attachment->addCommand(tasksViewDialogText("Open"), QStringLiteral("taskOpenAttachment:"));
    attachment->addCommand(tasksViewDialogText("SaveAs"), QStringLiteral("taskSaveAttachment:"));
    PLAlternateMenu* image = menu->addAlternateSubmenu(tasksViewText("Image"));
    image->addCommand(tasksViewDialogText("Assign"), QStringLiteral("entryAssignImage:"));
    image->addCommand(tasksViewText("Remove"), QStringLiteral("entryRemoveImage:"));
    image->addCommand(tasksViewDialogText("SaveAs"), QStringLiteral("entrySaveImage:"));
    menu->addSeparator();

    menu->addCommand(tasksViewText("GotoTask"), QStringLiteral("taskGotoTask:"));
    menu->addSeparator();
    menu->addCommand(tasksViewText("FitRowHeights"), QStringLiteral("fitHeightsOfSelectedRows:"));
    menu->addCommand(tasksViewText("FitAllRowHeights"), QStringLiteral("fitHeightsOfAllRows:"));
    menu->addSeparator();
    menu->addCommand(tasksViewText("Copy"), QStringLiteral("copy:"));
    menu->addCommand(tasksViewText("Paste"), QStringLiteral("paste:"), 0);
    menu->addAlternateCommand(tasksViewText("PasteBelow"), QStringLiteral("paste:"), 1);
    menu->addCommand(tasksViewText("Clear"), QStringLiteral("taskClear:"));
    menu->addCommand(tasksViewText("Delete"), QStringLiteral("deleteItem:"));
    menu->addSeparator();

    PLAlternateMenu* sort = menu->addAlternateSubmenu(tasksViewText("Sort"));
    sort->addCommand(tasksViewText("SortTaskId"), QStringLiteral("sortEntries:"), 1);
    sort->addCommand(tasksViewText("SortTaskName"), QStringLiteral("sortEntries:"), 2);
    sort->addCommand(tasksViewText("SortTaskStart"), QStringLiteral("sortEntries:"), 3);
    sort->addCommand(tasksViewText("SortTaskFinish"), QStringLiteral("sortEntries:"), 4);
    sort->addCommand(tasksViewText("SortTaskCost"), QStringLiteral("sortEntries:"), 6);
    sort->addSeparator();
    sort->addCommand(tasksViewText("SortBy"), QStringLiteral("showSortSheet:"));

    menu->onCommand = [this](QAction* action) { performCommand(PLAlternateMenu::selectorOfAction(action), action); };
    menu->validator = [this](const QString& selector, QAction* action) { return validateSelector(selector, action); };
    setEntryMenu(menu);
}

QString PLTasksView::newTasksTitle(const QString& modeTitle)
{
    // Made once per process: the options table's "New Tasks", a colon and the mode's title.
    static const QString format
        = PLLocalizedString(QStringLiteral("PLProjectOptions"), QStringLiteral("PLNewTasks")) + QStringLiteral(": %1");
    return format.arg(modeTitle);
}

void PLTasksView::setToolbarView(PLMiniToolbarView* toolbar)
{
    PLTableView::setToolbarView(toolbar);
    if (!toolbar)
        return;

    const auto image = [](const char* name) { return PLMiniToolbarView::templateImage(QString::fromLatin1(name)); };
    const auto addCommandButton = [&](const char* imageName, const char* toolTip, const QString& selector) {
        PLMiniToolbarButton* button = toolbar->addButton(image(imageName), tasksViewText(toolTip));
        button->setObjectName(selector);
        button->setAction([this, selector, button] { performCommand(selector, button); });
        return button;
    };

    // The new-task mode switcher.
    m_switcherMenu = new PLAlternateMenu(this);
    m_switcherMenu->addCommand(tasksViewText("PLTaskModeManuallyScheduled"), QStringLiteral("setNewTasksMode:"), 0);
    m_switcherMenu->addCommand(
        tasksViewText("PLTaskModeAutomaticallyScheduled"), QStringLiteral("setNewTasksMode:"), 1);
    m_switcherMenu->onCommand
        = [this](QAction* action) { performCommand(PLAlternateMenu::selectorOfAction(action), action); };
    m_switcherMenu->validator
        = [this](const QString& selector, QAction* action) { return validateSelector(selector, action); };
    m_taskModeSwitcher = toolbar->addButton(QImage(), QString(), QString(), m_switcherMenu);
    PLProject* owner = project();
    updateSwitcherTitle(owner && owner->newTaskMode() == PLTaskMode::Automatic ? 1 : 0);
    if (owner) {
        m_taskModeObserver = PLNotificationCenter::defaultCenter().observe(
            PLProjectNewTaskModeDidChange, owner, [this](const PLNotification&) { onTaskModeDidChange(); });
    }
    toolbar->addSeparator();

    // Menu-only buttons carry neither target nor action.
    auto* newMenu = new PLAlternateMenu(this);
    const auto addNewItem = [newMenu](const char* key, const char* belowKey, const QString& selector) {
        newMenu->addCommand(tasksViewText(key), selector, 0);
        newMenu->addAlternateCommand(tasksViewText(belowKey), selector, 1);
    };
    addNewItem("AddTask", "AddTaskBelow", QStringLiteral("createNewTask:"));
    addNewItem("AddMilestone", "AddMilestoneBelow", QStringLiteral("createNewMilestone:"));
    addNewItem("AddRecurringTask", "AddRecurringTaskBelow", QStringLiteral("createNewRecurringTask:"));
    addNewItem("AddHammockTask", "AddHammockTaskBelow", QStringLiteral("createNewHammockTask:"));
    newMenu->addSeparator();
    addNewItem("NewEmptyLine", "NewEmptyLineBelow", QStringLiteral("createNewEmptyLine:"));
    newMenu->onCommand = m_switcherMenu->onCommand;
    newMenu->validator = m_switcherMenu->validator;
    toolbar->addButton(image("PLMinitoolbarNewTemplate"), tasksViewText("PLNewItem"), newMenu);
    toolbar->addSeparator();

    addCommandButton("PLMinitoolbarIndentTemplate", "PLTasksIndent", QStringLiteral("tasksIndent:"));
    addCommandButton("PLMinitoolOutdentTemplate", "PLTasksOutdent", QStringLiteral("tasksOutdent:"));
    toolbar->addSeparator();

    auto* linkMenu = new PLAlternateMenu(this);
    linkMenu->addCommand(tasksViewText("PLFinishToStart"), QStringLiteral("tasksFSLink:"));
    linkMenu->addCommand(tasksViewText("PLFinishToFinish"), QStringLiteral("tasksFFLink:"));
    linkMenu->addCommand(tasksViewText("PLStartToFinish"), QStringLiteral("tasksSFLink:"));
    linkMenu->addCommand(tasksViewText("PLStartToStart"), QStringLiteral("tasksSSLink:"));
    linkMenu->onCommand = m_switcherMenu->onCommand;
    linkMenu->validator = m_switcherMenu->validator;
    toolbar->addButton(image("PLMinitoolbarLinkTemplate"), tasksViewText("PLTasksLink"), linkMenu);
    addCommandButton("PLMinitoolbarUnLinkTemplate", "PLTasksUnlink", QStringLiteral("tasksUnlink:"));
    toolbar->addSeparator();

    addCommandButton(
        "PLMinitoolbarAssignResourceTemplate", "PLTaskAssignResources", QStringLiteral("toolbarTaskAssignResources:"));
    addCommandButton(
        "PLMinitoolbarRemoveResourceTemplate", "PLTaskRemoveResources", QStringLiteral("taskRemoveResources:"));
    addCommandButton(
        "PLMinitoolbarReplaceResourceTemplate", "PLTaskReplaceResource", QStringLiteral("taskReplaceResource:"));
    toolbar->addSeparator();

    addCommandButton("PLMinitoolbarGoToTemplate", "PLEntryGoTo", QStringLiteral("taskGotoTask:"));
    addCommandButton("PLMinitoolbarSplitTemplate", "PLTaskSplit", QStringLiteral("taskSplit:"));
    PLMiniToolbarButton* find
        = addCommandButton("PLMinitoolbarSearchTemplate", "PLFindText", QStringLiteral("performFindPanelAction:"));
    find->setProperty("tag", 1);
    toolbar->addSeparator();

    PLMiniToolbarButton* gear = toolbar->addButton(image("PLGearTemplate"), QString());
    gear->setPopupMenu(entryMenu());
    validateToolbarButtons();
}

// The new-task mode

void PLTasksView::updateSwitcherTitle(int tag)
{
    if (!m_taskModeSwitcher || !m_switcherMenu)
        return;
    const QList<QAction*> items = m_switcherMenu->actions();
    const int index = tag == 1 ? 1 : 0;
    if (index < items.size()) {
        m_taskModeSwitcher->setText(newTasksTitle(items[index]->text()));
        // The button is as wide as its title.
        m_taskModeSwitcher->resize(m_taskModeSwitcher->sizeHint());
    }
    if (PLMiniToolbarView* toolbar = toolbarView())
        toolbar->updateVisibleItems();
}

void PLTasksView::setNewTasksMode(int tag)
{
    updateSwitcherTitle(tag);
    if (PLProject* owner = project())
        owner->setNewTaskMode(tag == 1 ? PLTaskMode::Automatic : PLTaskMode::Manual);
}

void PLTasksView::onTaskModeDidChange()
{
    PLProject* owner = project();
    updateSwitcherTitle(owner && owner->newTaskMode() == PLTaskMode::Automatic ? 1 : 0);
}

// Reload

void PLTasksView::reloadData()
{
    std::vector<PLRowInfo>& rows = rowInfos();
    rows.clear();
    PLProject* owner = project();
    if (!owner) {
        PLTableView::reloadData();
        return;
    }
    PLStyleManager* styles = owner->styleManager().get();
    const PLStylePtr normal = styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    PLGridViewDisplayConfig* config = displayConfig();
    const QString viewName = config ? config->name() : QString();
    const QString tableName = currentTableName();
    PLTableViewPartner* partner = partnerView();
    const bool barViewVisible = dynamic_cast<PLBarView*>(partner) != nullptr;
    const double scale = scaleFactor();

    setDefaultRowHeight(PLCappedRowHeight(normal ? normal->minimumTableRowHeight() : 0));
    setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));
    const auto& tasks = owner->visibleTasks();
    if (partner) {
        setDefaultRowHeight(PLCappedRowHeight(normal ? normal->minimumRowHeight() : 0));
        setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));
        partner->tableViewWillReloadDataWithCount(uint64_t(tasks.size()));
        setScaledDefaultRowHeight(
            int64_t(std::ceil(partner->scaledDefaultRowHeightForRowHeight(double(scaledDefaultRowHeight())))));
    }

    const uint64_t lineWidth = horizontalLineWidth();
    rows.reserve(size_t(tasks.size()) + EmptyRowCount);
    uint64_t originY = 0;
    uint64_t index = 0;
    const bool indicateCritical = config && config->indicateCriticalTasks();
    for (const auto& task : tasks) {
        PLRowInfo row;
        PLStylePtr style;
        if (config) {
            const QString styleName = task->styleNameForView(viewName, tableName, *config);
            style = styleName.isEmpty() ? nullptr : styles->styleWithName(styleName);
        }
        row.rowStyle = style ? style : normal;
        row.isBarViewVisible = barViewVisible;
        row.scaleFactor = scale;
        row.isManualScheduled = task->taskMode() == PLTaskMode::Manual;
        row.isEmpty = task->isNull();
        row.entry = task.get();
        // Stored heights come from files: capped where they are read.
        row.rowHeight = PLCappedRowHeight(double(task->rowHeightForTable(tableName, viewName)));
        row.customRowHeight = PLCappedRowHeight(double(task->customRowHeightForTable(tableName, viewName)));
        row.rowIndex = index;
        if (barViewVisible && row.rowStyle && row.rowStyle->barStyle() && config) {
            row.rowStyle->barStyle()->setAttentionColor(config->attentionColor());
            row.rowStyle->barStyle()->setUseAttentionColor(indicateCritical && task->critical());
        }
        row.updateMinHeight();
        if (row.customRowHeight != 0) {
            row.rowHeight = std::max(row.customRowHeight, row.minimumRowHeight());
            row.scaledRowHeight = uint64_t(row.calcScaledRowHeight(scale));
        } else {
            std::tie(row.rowHeight, row.scaledRowHeight) = getMaxTextHeightsForRowInfo(row);
        }
        row.rowOriginY = originY;
        rows.push_back(std::move(row));
        if (partner)
            partner->tableDidProcessRowData(rows.back(), index);
        ++index;
        originY += rows.back().scaledRowHeight + lineWidth;
    }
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

    PLTableView::reloadData();

    if (partner) {
        partner->tableViewDidReloadData();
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

bool PLTasksView::removeEntryAtRows(const PLIndexSet& rows)
{
    PLProject* owner = project();
    return owner && owner->removeTasksAtRows(rows);
}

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
        if (getRow(&cellRow, &column, cells.firstIndex()))
            row = cellRow;
    }
    const PLGridViewDisplayConfig* config = displayConfig();
    if (row == 0 && config && config->showsProjectSummary())
        row = 1;
    if (row > entryCount()) {
        // Tasks from outside go to a row beyond the tasks only once the gap is filled with empty tasks. The
        // query changes the project for that; the sheet reloads through the project's notifications.
        const_cast<PLTasksView*>(this)->addEntries(row - entryCount(), row);
    }
    return row;
}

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

bool PLTasksView::windowShowsSheet() const
{
    const QWidget* top = window();
    if (!top || top == this)
        return false;
    for (const QDialog* dialog : top->findChildren<QDialog*>()) {
        if (dialog->isVisible() && (dialog->windowModality() == Qt::WindowModal || dialog->windowType() == Qt::Sheet))
            return true;
    }
    return false;
}

bool PLTasksView::pasteAllowed() const
{
    const QMimeData* data = clipboardData ? clipboardData() : QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (data->hasFormat(PLTaskPBoardType)) {
        const PLGridViewDisplayConfig* config = displayConfig();
        const PLIndexSet rows = selectedEntries();
        return !(config && config->showsProjectSummary() && !rows.isEmpty() && rows.firstIndex() == 0);
    }
    // Copied cell and column values paste only when the copied entries were tasks; the buffer of copied
    // entries that answers this comes with copying, so such contents are refused until then.
    if (data->hasFormat(PLGridColumnValuesPBoardType) || data->hasFormat(PLGridCellValuesPBoardType))
        return false;
    return data->hasText() || data->hasFormat(QStringLiteral("text/tab-separated-values"));
}

bool PLTasksView::taskCommandRuleAllows(const QString& selector, QObject* sender, bool* decided) const
{
    (void)sender;
    *decided = true;
    const PLIndexSet rows = selectedEntries();
    const uint64_t count = rows.count();
    PLTask* first = count > 0 ? taskAtRow(rows.firstIndex()) : nullptr;
    const bool firstInUse = first && !first->isNull();
    const auto oneOrMore = [&](bool oneRule) { return count >= 2 || (count == 1 && oneRule); };
    const QString& s = selector;

    if (s == QLatin1String("cut:"))
        return false;
    if (s == QLatin1String("copy:"))
        return count > 0 || !selectedCols().isEmpty();
    if (s == QLatin1String("paste:"))
        return pasteAllowed();
    if (s == QLatin1String("performTextFinderAction:") || s == QLatin1String("performFindPanelAction:"))
        return true;
    if (s == QLatin1String("deleteItem:") || s == QLatin1String("editItem:"))
        return count > 0;
    if (s == QLatin1String("editRecurringData:") || s == QLatin1String("editHammockTask:")) {
        if (count == 1 && !first) {
            *decided = false;
            return false;
        }
        if (count != 1)
            return false;
        return s == QLatin1String("editRecurringData:") ? first->recurringSummary()
                                                        : first->taskMode() == PLTaskMode::Hammock;
    }
    if (s == QLatin1String("taskGotoTask:") || s == QLatin1String("taskAssignAttachment:")
        || s == QLatin1String("entryAssignImage:") || s == QLatin1String("editNotes:"))
        return count == 1;
    if (s == QLatin1String("taskSplit:"))
        return count == 1 && first && !first->summary() && first->duration() > 3;
    if (s == QLatin1String("taskRemoveSplits:"))
        return count == 1 && first && !first->summary() && first->splitDuration() > 0;
    if (s == QLatin1String("tasksOutdent:")) {
        int64_t deepest = 0;
        for (uint64_t row : rows.indexes()) {
            if (PLTask* task = taskAtRow(row))
                deepest = std::max(deepest, task->outlineLevel());
        }
        return count > 0 && deepest > 1;
    }
    if (s == QLatin1String("tasksIndent:")) {
        if (count >= 2)
            return true;
        // Another task must stand between the task and its parent.
        return count == 1 && first && first->summaryTask()
            && int64_t(first->taskId()) - int64_t(first->summaryTask()->taskId()) > 1;
    }
    static const QHash<QString, PLLinkType> linkTypes {
        { QStringLiteral("tasksLink:"), PLLinkType::FinishToStart },
        { QStringLiteral("tasksFSLink:"), PLLinkType::FinishToStart },
        { QStringLiteral("tasksFFLink:"), PLLinkType::FinishToFinish },
        { QStringLiteral("tasksSFLink:"), PLLinkType::StartToFinish },
        { QStringLiteral("tasksSSLink:"), PLLinkType::StartToStart },
    };
    if (const auto link = linkTypes.constFind(s); link != linkTypes.constEnd()) {
        if (count < 2)
            return false;
        const QList<uint64_t> selected = rows.indexes();
        PLTask* predecessor = taskAtRow(selected[0]);
        PLTask* successor = taskAtRow(selected[1]);
        PLProject* owner = project();
        return owner && predecessor && successor
            && owner->canCreateLinkFromTask(predecessor, successor, link.value(), nullptr, true);
    }
    if (s == QLatin1String("tasksUnlink:")) {
        qsizetype links = 0;
        for (uint64_t row : rows.indexes()) {
            if (PLTask* task = taskAtRow(row))
                links += task->successorLinks().size();
        }
        return count > 0 && links > 0;
    }
    if (s == QLatin1String("expandChilds:"))
        return oneOrMore(firstInUse && first->summary() && !first->isExpanded());
    if (s == QLatin1String("colapseChilds:"))
        return oneOrMore(firstInUse && first->summary() && first->isExpanded());
    if (s == QLatin1String("taskClear:")) {
        PLProject* owner = project();
        const PLTask* projectTask = owner ? owner->projectTask().get() : nullptr;
        return oneOrMore(firstInUse && first != projectTask);
    }
    if (s == QLatin1String("taskAssignResources:") || s == QLatin1String("toolbarTaskAssignResources:"))
        return count == 1 && firstInUse;
    if (s == QLatin1String("taskRemoveResources:"))
        return oneOrMore(firstInUse && !first->assignments().isEmpty());
    if (s == QLatin1String("taskReplaceResource:"))
        return count == 1 && first && !first->assignments().isEmpty();
    if (s == QLatin1String("entryRemoveTimephasedData:"))
        return count == 1 && first && !first->summary();
    if (s == QLatin1String("taskRemoveAttachment:") || s == QLatin1String("taskOpenAttachment:")
        || s == QLatin1String("taskSaveAttachment:"))
        return oneOrMore(first && first->linkData());
    if (s == QLatin1String("entryRemoveImage:"))
        return oneOrMore(first && first->image());
    if (s == QLatin1String("entrySaveImage:"))
        return count > 0 && first && first->image();
    static const QSet<QString> moves { QStringLiteral("tasksMoveForward:"), QStringLiteral("tasksMoveForwardOneDay:"),
        QStringLiteral("tasksMoveForwardOneWeek:"), QStringLiteral("tasksMoveForwardFourWeek:"),
        QStringLiteral("tasksMoveForwardCustom:"), QStringLiteral("tasksMoveBack:"),
        QStringLiteral("tasksMoveBackOneDay:"), QStringLiteral("tasksMoveBackOneWeek:"),
        QStringLiteral("tasksMoveBackFourWeek:"), QStringLiteral("tasksMoveBackCustom:") };
    if (moves.contains(s))
        return oneOrMore(firstInUse);
    if (s == QLatin1String("clearNotes:"))
        return oneOrMore(first && !first->notes().isEmpty());
    static const QSet<QString> always { QStringLiteral("showPrintPreview:"), QStringLiteral("createNewTask:"),
        QStringLiteral("createNewMilestone:"), QStringLiteral("createNewRecurringTask:"),
        QStringLiteral("createNewEmptyLine:"), QStringLiteral("createItem:"), QStringLiteral("formatView:") };
    if (always.contains(s))
        return true;
    *decided = false;
    return false;
}

bool PLTasksView::canPerformCommand(const QString& selector) const
{
    // The sheet's own commands that exist so far; the task commands, the clipboard, finding and the format
    // and sort dialogs come later and stay disabled until then.
    static const QSet<QString> built { QStringLiteral("setNewTasksMode:") };
    return built.contains(selector) || PLTableView::canPerformCommand(selector);
}

bool PLTasksView::validateSelector(const QString& selector, QObject* sender) const
{
    if (selector.isEmpty())
        return true;
    if (windowShowsSheet())
        return false;
    const bool editingExempt = selector == QLatin1String("copy:") || selector == QLatin1String("paste:")
        || selector == QLatin1String("performTextFinderAction:")
        || selector == QLatin1String("performFindPanelAction:");
    if (selector == QLatin1String("cut:"))
        return false;
    if (!editingExempt && isEditing())
        return false;
    if (selector == QLatin1String("setNewTasksMode:"))
        return project() != nullptr;
    bool decided = false;
    const bool allowed = taskCommandRuleAllows(selector, sender, &decided);
    if (decided)
        return allowed && canPerformCommand(selector);
    // Left to the table: still nothing is sent that nobody carries out.
    return canPerformCommand(selector) && PLTableView::validateSelector(selector, sender);
}

void PLTasksView::performCommand(const QString& selector, QObject* sender)
{
    if (!validateSelector(selector, sender)) {
        beep();
        return;
    }
    if (selector == QLatin1String("setNewTasksMode:"))
        setNewTasksMode(tagOfSender(sender));
    else
        PLTableView::performCommand(selector);
}
