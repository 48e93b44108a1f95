/*
 * Shows the project's visible tasks as cards in side by side columns, with one controller per
 * column and a filler for the width left over. initColumns sorts the tasks into the columns' lists
 * and reloadData builds the controllers from them, so collecting comes first. Model notifications
 * either collect everything again or move single cards, found by comparing a task's kanbanColumn
 * with its currentKanbanColumn, the one showing it. The selection is held here as project rows:
 * tables report changes, the board pushes the result back into them, and a short timer passes the
 * news on.
 */
#include "views/kanban/ui/PLKanbanView.h"

#include "controls/ui/PLColoredBackgroundView.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLGridNotifications.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "styles/PLColor.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/PLKanbanColumnLayout.h"
#include "views/kanban/ui/PLKanbanSplitView.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// viewState and setViewState share this key; under another name, widths already stored would no
// longer be found.
const QString PLKanbanColumnsWidthsKey = QStringLiteral("PLKanbanColumnsWidths");

// Summary tasks get no card. Accepts null, so callers can pass the result of a row lookup straight
// in.
bool shownAsCard(const PLTask* task)
{
    return task && !task->summary() && !task->isNull();
}

} // namespace

// The order matters: the split view and timer exist before setDisplayConfig and reloadData use
// them, the selection is read before reloadData pushes it into the tables, and observing starts
// last, when the board is complete.
PLKanbanView::PLKanbanView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
    , m_project(document ? document->project() : nullptr)
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Each column's table scrolls vertically on its own; this area only moves the board sideways.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The canvas grows with the window, while the minimum width set by layoutColumns keeps it from
    // shrinking below the columns. That is what brings up the horizontal scroll bar.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->horizontalScrollBar()->setSingleStep(20);
    // Made without a parent because setWidget below hands it to the scroll area.
    m_canvas = new QWidget;
    auto* canvasLayout = new QVBoxLayout(m_canvas);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    m_splitView = new PLKanbanSplitView(m_canvas);
    m_splitView->setDividerDragHandler([this](int column, double position) { dividerDragged(column, position); });
    canvasLayout->addWidget(m_splitView);
    m_scrollArea->setWidget(m_canvas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);

    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setSingleShot(true);
    m_selectionTimer->setInterval(10);
    QObject::connect(m_selectionTimer, &QTimer::timeout, this, [this] { flushSelectionNotification(); });

    std::shared_ptr<PLKanbanViewDisplayConfig> config;
    if (m_project) {
        // The current configuration is known by plain pointer only; the loop finds the shared
        // pointer that owns it. If it is of another kind the cast gives null, and the one stored
        // under this view's name is taken instead.
        for (const auto& candidate : m_project->viewDisplayConfigs()) {
            if (candidate.get() == m_project->currentConfig())
                config = std::dynamic_pointer_cast<PLKanbanViewDisplayConfig>(candidate);
        }
        if (!config) {
            config = std::dynamic_pointer_cast<PLKanbanViewDisplayConfig>(
                m_project->displayConfigForViewWithName(QStringLiteral("PLKanbanView")));
        }
    }
    setDisplayConfig(config);
    buildEntryMenu();

    // The project's selection (task IDs) becomes the board's, as rows of cards.
    if (m_project) {
        const PLIndexSet ids = m_project->selectedTaskIndexes();
        for (const PLIndexSet::Range& range : ids.ranges()) {
            // Stops at the number of tasks, so a range reaching past the end does not run on. Each
            // entry is turned into its row: a task with ID 12 standing in row 4 adds 4.
            for (uint64_t id = range.location; id < range.end() && id < uint64_t(m_project->numberOfTasks()); ++id) {
                const auto task = m_project->taskAtIndex(int64_t(id));
                const uint64_t row = shownAsCard(task.get()) ? m_project->rowForTask(task.get()) : PLNotFound;
                if (row != PLNotFound)
                    m_selectedTasks.add(row);
            }
        }
    }
    reloadData();
    observe();
}

// The controllers are child widgets and outlive this body, so they are detached here and no longer
// call a board that is being destroyed.
PLKanbanView::~PLKanbanView()
{
    m_observers.clear();
    m_currentController = nullptr;
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems))
        controller->setKanbanView(nullptr);
}

// Takes over scale, width limits and filter name but does not touch the columns; the constructor
// follows it with reloadData. displayConfigDidChange repeats the scale steps, so keep the two in
// line.
void PLKanbanView::setDisplayConfig(const std::shared_ptr<PLKanbanViewDisplayConfig>& config)
{
    m_displayConfig = config;
    m_boardScale = config && config->scaleFactor() > 0 ? config->scaleFactor() : 1.0;
    PLContentClientView::setScaleFactor(m_boardScale);
    const PLKanbanColumnWidthLimits limits = kanbanColumnWidthLimits(m_boardScale);
    m_minColumnWidth = limits.minimum;
    m_maxColumnWidth = limits.maximum;
    m_splitView->setMaxColumnWidth(m_maxColumnWidth);
    // Stays unset for a null name, which currentFilterDidChange treats as different from every
    // filter.
    m_currentFilterName.reset();
    if (config && !config->currentFilterName().isNull())
        m_currentFilterName = config->currentFilterName();
}

// Points to the document controller's own colours, not to a copy; null when there is no such
// controller.
const PLResourceTintColors* PLKanbanView::resourceTintColors() const
{
    PLDocumentController* documents = PLDocumentController::sharedDocumentController();
    return documents ? &documents->tintColors() : nullptr;
}

QAbstractScrollArea* PLKanbanView::horizontalScrollArea() const
{
    return m_scrollArea;
}

// A null column, as a task without a card has, finds nothing, because every controller here was
// made for a real column.
PLKanbanTableViewController* PLKanbanView::controllerForColumn(const PLKanbanColumn* column) const
{
    for (PLKanbanTableViewController* controller : m_splitViewItems) {
        if (controller->kanbanColumn().get() == column)
            return controller;
    }
    return nullptr;
}

// The tokens in m_observers keep the handlers registered until the destructor clears them. Most
// notifications are observed on the document, the last two on the project.
void PLKanbanView::observe()
{
    PLDocumentInterface* document = this->document();
    if (!document || !m_project)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(
        PLDisplayConfigDidChanged, document, [this](const PLNotification&) { displayConfigDidChange(); }));
    // A header or box style changes looks and card sizes but not which cards there are, so nothing
    // is collected again.
    for (const QString& name :
        { QStringLiteral("PLKanbanHeaderStyleDidChanged"), QStringLiteral("PLKanbanBoxStyleDidChanged") }) {
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) {
            for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems))
                controller->displayConfigDidChange();
        }));
    }
    m_observers.push_back(center.observe(
        PLCurrentFilterDidChange, document, [this](const PLNotification&) { currentFilterDidChange(); }));
    m_observers.push_back(
        center.observe(PLNumberOfTasksDidChange, document, [this](const PLNotification&) { recollect(); }));
    m_observers.push_back(center.observe(
        PLTaskDidChange, document, [this](const PLNotification& notification) { taskDidChange(notification); }));
    m_observers.push_back(center.observe(PLNumberOfAssignmentsDidChange, document, [this](const PLNotification&) {
        // Cards show their resources: every card is measured again as it comes into view.
        for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems))
            controller->displayConfigDidChange();
    }));
    m_observers.push_back(center.observe(PLNumberOfKanbanCoumnsDidChange, document,
        [this](const PLNotification&) { numberOfKanbanColumnsDidChange(); }));
    m_observers.push_back(center.observe(PLKanbanColumnDidMove, document,
        [this](const PLNotification& notification) { kanbanColumnDidMove(notification); }));
    // Each controller observes this as well and renews its own header; the board only sees to
    // cards that change columns.
    m_observers.push_back(center.observe(PLKanbanColumnDidChange, m_project,
        [this](const PLNotification& notification) { kanbanColumnDidChange(notification); }));
    m_observers.push_back(center.observe(
        PLProjectNewTaskModeDidChange, m_project, [this](const PLNotification&) { updateTaskModeSwitcher(); }));
}

// Collecting and laying out the columns

void PLKanbanView::initColumns()
{
    // Fills the columns' lists from the visible tasks. The tables show none of it until
    // reloadTasks or a rebuild hands them the lists.
    if (!m_project)
        return;
    const auto& columns = m_project->kanbanColumns();
    QSet<const PLKanbanColumn*> onBoard;
    for (const auto& column : columns) {
        // Clears the pending lists too, since moves noted before are overtaken by a full
        // collection.
        column->tasks().clear();
        column->tasksToAdd().clear();
        column->tasksToRemove().clear();
        column->setScaledWidth(kanbanScaledColumnWidth(column->width(), m_boardScale));
        onBoard.insert(column.get());
    }
    for (const auto& task : m_project->visibleTasks()) {
        if (!shownAsCard(task.get()))
            continue;
        // This pointer may be out of date, so it is only compared by address with the columns on
        // the board. A null column fails the same test and also takes the rule's column.
        PLKanbanColumn* column = task->kanbanColumn();
        // A task pointing at a column no longer on the board (dropped without undo) takes the rule's column.
        if (!onBoard.contains(column))
            column = m_project->kanbanColumnForTask(task.get());
        if (!column)
            continue;
        task->setCurrentKanbanColumn(column);
        column->tasks().append(task);
    }
    // The cards stand in order of task ID: later insertions find their place by binary search.
    for (const auto& column : columns) {
        // The check spares the sort when the project already delivers the tasks in ID order.
        if (!kanbanTasksAreOrdered(column->tasks())) {
            std::stable_sort(column->tasks().begin(), column->tasks().end(),
                [](const auto& a, const auto& b) { return a->compareTaskId(*b) < 0; });
        }
    }
}

// The column's tasks must be collected by now, because setKanbanView loads them into the table.
// The controller has no parent until reloadData adds it to the split view.
PLKanbanTableViewController* PLKanbanView::makeController(const std::shared_ptr<PLKanbanColumn>& column)
{
    if (column->scaledWidth() <= 0)
        column->setScaledWidth(kanbanScaledColumnWidth(column->width(), m_boardScale));
    auto* controller = new PLKanbanTableViewController(column, document());
    controller->setKanbanView(this);
    return controller;
}

// Throws all controllers away and builds new ones in the order of the project's columns. An index
// into m_splitViewItems is therefore also a column index, which dragging dividers and moving
// columns rely on.
void PLKanbanView::reloadData()
{
    // Collects by itself only the first time. Later callers that need fresh lists run initColumns
    // beforehand.
    if (m_firstRun) {
        initColumns();
        m_firstRun = false;
    }
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems)) {
        // Detached at once but deleted later, because the rebuild may have been started by a menu
        // command of one of these controllers that is still running. Taking away the parent
        // removes it from the split view now, so positions there are right for the new ones.
        controller->hide();
        controller->setKanbanView(nullptr);
        controller->setParent(nullptr);
        controller->deleteLater();
    }
    m_splitViewItems.clear();
    // Would otherwise point to a controller that is about to be deleted.
    m_currentController = nullptr;
    if (m_filler) {
        m_filler->hide();
        m_filler->setParent(nullptr);
        m_filler->deleteLater();
        m_filler = nullptr;
    }
    if (m_project) {
        for (const auto& column : m_project->kanbanColumns()) {
            PLKanbanTableViewController* controller = makeController(column);
            m_splitViewItems.append(controller);
            m_splitView->addWidget(controller);
        }
    }
    m_filler = new PLColoredBackgroundView;
    if (m_displayConfig && m_displayConfig->effectiveBackgroundColor())
        m_filler->setBackgroundColor(m_displayConfig->effectiveBackgroundColor()->color());
    m_filler->setMinimumWidth(int(PLKanbanBoardFillerWidth));
    m_splitView->addWidget(m_filler);
    // Only the filler stretches, so extra window width does not widen the columns.
    for (int i = 0; i < m_splitView->count(); ++i)
        m_splitView->setStretchFactor(i, m_splitView->widget(i) == m_filler ? 1 : 0);
    layoutColumns();
    invalidateSelections();
    // Tells the window right away and not through the timer, which also cancels a notification
    // still waiting.
    flushSelectionNotification();
}

// Turns the columns' scaled widths into widget sizes. It has to run after each change of a width,
// of the column order or of the window.
void PLKanbanView::layoutColumns()
{
    std::vector<double> widths;
    widths.reserve(size_t(m_splitViewItems.size()));
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems)) {
        const double width = controller->kanbanColumn()->scaledWidth();
        widths.push_back(width);
        // A column is exactly as wide as its column says; the filler takes what the window has beyond.
        controller->setFixedWidth(int(width));
    }
    m_boardLayout = kanbanBoardLayout(widths, m_splitView->handleWidth());
    // Rounded up so that the canvas is not a fraction too narrow. In a window narrower than this
    // the board scrolls.
    m_canvas->setMinimumWidth(int(std::ceil(m_boardLayout.boardWidth)));
    QList<int> sizes;
    for (const double width : widths)
        sizes.append(int(width));
    // The filler takes the rest: with a split view 1200 wide and fillerX at 900 it gets 300. When
    // the columns reach past the window it keeps its minimum. setSizes needs this entry last, as
    // the filler is the last widget.
    sizes.append(std::max(int(PLKanbanBoardFillerWidth), m_splitView->width() - int(m_boardLayout.fillerX)));
    m_splitView->setSizes(sizes);
}

void PLKanbanView::dividerDragged(int column, double position)
{
    // The positions come from the last layout, so the index is checked against that list as well
    // as the controllers.
    if (column < 0 || column >= m_splitViewItems.size() || size_t(column) >= m_boardLayout.columnX.size())
        return;
    const std::shared_ptr<PLKanbanColumn>& kanbanColumn = m_splitViewItems.at(column)->kanbanColumn();
    const PLKanbanColumnResize resize
        = kanbanResizeColumn(position, m_boardLayout.columnX[size_t(column)], m_boardScale);
    // Nothing to do when the drag leads to the same width, for instance while it stays at a limit.
    if (resize.scaledWidth == kanbanColumn->scaledWidth())
        return;
    // Both widths are kept: the scaled one for the screen at this zoom, the plain one for
    // viewState and for later changes of scale.
    kanbanColumn->setScaledWidth(resize.scaledWidth);
    kanbanColumn->setWidth(resize.width);
    layoutColumns();
}

// The columns keep their widths; it is the filler's size that depends on the window.
void PLKanbanView::resizeEvent(QResizeEvent* event)
{
    PLContentClientView::resizeEvent(event);
    layoutColumns();
}

// Keys pressed in a column's table arrive here too, sent on by its controller.
void PLKanbanView::keyPressEvent(QKeyEvent* event)
{
    // Keys on the numeric pad carry KeypadModifier, so it is masked out before asking for a plain
    // key press.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!performCommand(PLCommandId::DeleteItem))
            QApplication::beep();
        event->accept();
        return;
    }
    // The keys that walk the cards.
    static const std::pair<int, PLKanbanCardStep> steps[]
        = { { Qt::Key_Up, PLKanbanCardStep::Up }, { Qt::Key_Down, PLKanbanCardStep::Down },
              { Qt::Key_Left, PLKanbanCardStep::Left }, { Qt::Key_Right, PLKanbanCardStep::Right },
              { Qt::Key_Home, PLKanbanCardStep::First }, { Qt::Key_End, PLKanbanCardStep::Last } };
    // With Shift, Control or another modifier held, these keys go to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        for (const auto& [key, step] : steps) {
            if (event->key() != key)
                continue;
            if (!stepSelection(step))
                QApplication::beep();
            // Accepted even when there was no card to step to, so the key does not go on to scroll
            // the board.
            event->accept();
            return;
        }
    }
    PLContentClientView::keyPressEvent(event);
}

// Finds the starting card, lets kanbanCardAfterStep choose the next one, and selects that card
// alone. Returns false when there is none, which makes the caller beep.
bool PLKanbanView::stepSelection(PLKanbanCardStep step)
{
    std::vector<int64_t> counts;
    PLKanbanCardPlace from;
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems)) {
        const PLKanbanTableView* table = controller ? controller->tableView() : nullptr;
        // Empty columns are counted as well, so that an index into counts is also an index into
        // m_splitViewItems.
        counts.push_back(table ? table->cards().rowCount() : 0);
        // With several cards selected the step starts from the leftmost column that has any, at
        // its topmost selected card: rows 4 and 2 in column 1 and row 0 in column 3 give column 1,
        // row 2.
        if (from.column < 0 && table && !table->selectedRows().isEmpty()) {
            from.column = int64_t(counts.size()) - 1;
            from.row = *std::min_element(table->selectedRows().cbegin(), table->selectedRows().cend());
        }
    }
    const PLKanbanCardPlace to = kanbanCardAfterStep(counts, from, step);
    if (to.column < 0 || !m_project)
        return false;
    const std::shared_ptr<PLTask>& task = m_splitViewItems.at(to.column)->tableView()->cards().taskAtRow(to.row);
    const uint64_t row = task ? m_project->rowForTask(task.get()) : PLNotFound;
    if (row == PLNotFound)
        return false;
    PLIndexSet rows;
    rows.add(row);
    setSelectedTasks(rows);
    scrollCardToVisible(task.get());
    return true;
}

// Keeping the cards in step with the model

void PLKanbanView::recollect()
{
    // Used when the set of shown tasks may have changed. The controllers stay; they only get new
    // lists.
    initColumns();
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems))
        controller->reloadTasks();
    // Rows moved: the selection keeps only rows that still show a card.
    PLIndexSet kept;
    if (m_project) {
        // Builds a second set, as the ranges being walked must not change underneath. If rows 2 to
        // 5 were selected and row 4 now holds a summary task, 2, 3 and 5 remain.
        for (const PLIndexSet::Range& range : m_selectedTasks.ranges()) {
            for (uint64_t row = range.location; row < range.end(); ++row) {
                if (shownAsCard(m_project->taskAtRow(int64_t(row)).get()))
                    kept.add(row);
            }
        }
    }
    m_selectedTasks = kept;
    invalidateSelections();
    scheduleSelectionNotification();
}

// Handles two forms of the notification: a single task under PLEntryKey, whose card is moved or
// renewed directly, or any other change, for which all tasks are compared.
void PLKanbanView::taskDidChange(const PLNotification& notification)
{
    if (!m_project)
        return;
    const auto entry = notification.userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>();
    if (const auto task = std::dynamic_pointer_cast<PLTask>(entry)) {
        PLKanbanColumn* column = task->kanbanColumn();
        PLKanbanColumn* current = task->currentKanbanColumn();
        if (column == current) {
            if (PLKanbanTableViewController* controller = controllerForColumn(current))
                controller->reloadTask(task.get());
        } else {
            if (PLKanbanTableViewController* controller = controllerForColumn(current))
                controller->removeTask(task);
            // The old column no longer shows the task. addTask sets the new column; if the task
            // gets no card, the value stays null.
            task->setCurrentKanbanColumn(nullptr);
            PLKanbanTableViewController* target = controllerForColumn(column);
            if (target && shownAsCard(task.get()) && m_project->rowForTask(task.get()) != PLNotFound)
                target->addTask(task);
        }
    } else {
        moveChangedTasks();
        // The named tasks' cards show their new values.
        QList<std::shared_ptr<PLTask>> named = notification.userInfo.value(PLTasksKey).value<PLTaskPtrList>();
        for (const auto& listed : notification.userInfo.value(PLEntriesKey).value<PLEntryPtrList>()) {
            if (auto task = std::dynamic_pointer_cast<PLTask>(listed))
                named.append(task);
        }
        // Runs after the moves, so the current column is the one that holds the card now.
        for (const auto& task : std::as_const(named)) {
            if (PLKanbanTableViewController* controller = controllerForColumn(task->currentKanbanColumn()))
                controller->reloadTask(task.get());
        }
    }
    // Adding and removing cards empties the table's row selection, so the board's selection is
    // pushed in again.
    invalidateSelections();
}

// Finds tasks whose column differs from the one showing them and moves their cards in batches. A
// task going from column 1 to column 2 is noted for removal in 1 and for addition in 2, and each
// table is then refreshed once per batch, not once per card.
void PLKanbanView::moveChangedTasks()
{
    if (!m_project)
        return;
    QList<PLKanbanColumn*> met;
    // Clears a column's pending lists at the first meeting only; a second clearing would lose
    // tasks already noted.
    const auto meet = [&met](PLKanbanColumn* column) {
        if (column && !met.contains(column)) {
            met.append(column);
            column->tasksToRemove().clear();
            column->tasksToAdd().clear();
        }
    };
    for (const auto& task : m_project->tasks()) {
        if (!shownAsCard(task.get()) || task->kanbanColumn() == task->currentKanbanColumn())
            continue;
        if (PLKanbanColumn* current = task->currentKanbanColumn()) {
            meet(current);
            current->tasksToRemove().append(task);
        }
        task->setCurrentKanbanColumn(nullptr);
        // Only tasks the filter shows come onto the board.
        if (PLKanbanColumn* column = task->kanbanColumn(); column && m_project->rowForTask(task.get()) != PLNotFound) {
            meet(column);
            column->tasksToAdd().append(task);
        }
    }
    // All removals come before the additions, in loops of their own, so a card is gone from its
    // old table before it appears in the new one.
    for (PLKanbanColumn* column : std::as_const(met)) {
        if (PLKanbanTableViewController* controller = controllerForColumn(column))
            controller->removeTasks(column->tasksToRemove());
    }
    for (PLKanbanColumn* column : std::as_const(met)) {
        if (PLKanbanTableViewController* controller = controllerForColumn(column))
            controller->addTasks(column->tasksToAdd());
        // Emptied so that the columns do not hold on to the tasks.
        column->tasksToRemove().clear();
        column->tasksToAdd().clear();
    }
}

void PLKanbanView::kanbanColumnDidChange(const PLNotification& notification)
{
    const auto changed = std::dynamic_pointer_cast<PLKanbanColumn>(
        notification.userInfo.value(PLKanbanColumnKey).value<PLCodingPtr>());
    // Other changes of a column, such as its title, leave the cards where they are.
    if (!changed || !m_project || changed->oldPercentComplete() == changed->percentComplete())
        return;
    // The ranges of the columns changed: every card goes where the rule now puts its task.
    for (const auto& task : m_project->visibleTasks()) {
        // This changes only the task's column in the model; the cards follow in moveChangedTasks,
        // which looks for exactly that difference.
        if (shownAsCard(task.get()))
            task->moveToKanbanColumnOfProject();
    }
    moveChangedTasks();
    invalidateSelections();
}

void PLKanbanView::numberOfKanbanColumnsDidChange()
{
    // A column came or went (an undo or redo among them): its tasks have their columns already.
    initColumns();
    // After the first run reloadData no longer collects, hence the call to initColumns before it.
    reloadData();
}

// Reuses the controller, so the column's table is not built anew for a mere change of place.
void PLKanbanView::kanbanColumnDidMove(const PLNotification& notification)
{
    const qsizetype from = qsizetype(notification.userInfo.value(PLKanbanColumnOldIndexKey).toULongLong());
    const qsizetype to = qsizetype(notification.userInfo.value(PLKanbanColumnNewIndexKey).toULongLong());
    if (from < 0 || to < 0 || from >= m_splitViewItems.size() || to >= m_splitViewItems.size())
        return;
    PLKanbanTableViewController* controller = m_splitViewItems.takeAt(from);
    // The new index counts after the column was taken out: moving 2 to 4 in A B C D E gives A B D
    // E C. insertWidget moves a widget that is already in the splitter, and the filler stays last.
    m_splitViewItems.insert(to, controller);
    m_splitView->insertWidget(int(to), controller);
    layoutColumns();
}

// Brings colours, scale, cards and filter up to date in that order.
void PLKanbanView::displayConfigDidChange()
{
    if (!m_displayConfig)
        return;
    const QColor background = m_displayConfig->effectiveBackgroundColor()
        ? m_displayConfig->effectiveBackgroundColor()->color()
        : palette().color(QPalette::Base);
    if (m_filler)
        m_filler->setBackgroundColor(background);
    const double scale = m_displayConfig->scaleFactor() > 0 ? m_displayConfig->scaleFactor() : 1.0;
    if (scale != m_boardScale) {
        m_boardScale = scale;
        PLContentClientView::setScaleFactor(scale);
        const PLKanbanColumnWidthLimits limits = kanbanColumnWidthLimits(scale);
        m_minColumnWidth = limits.minimum;
        m_maxColumnWidth = limits.maximum;
        m_splitView->setMaxColumnWidth(m_maxColumnWidth);
        if (m_project) {
            // Calculated from the plain width and not from the old scaled one, so repeated zooming
            // adds up no rounding.
            for (const auto& column : m_project->kanbanColumns())
                column->setScaledWidth(kanbanScaledColumnWidth(column->width(), scale));
        }
        layoutColumns();
    }
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems))
        controller->displayConfigDidChange();
    // The filter name belongs to the configuration, so it may have changed too; the cards are
    // collected again only if it did.
    currentFilterDidChange();
}

void PLKanbanView::currentFilterDidChange()
{
    if (!m_displayConfig)
        return;
    const QString name = m_displayConfig->currentFilterName();
    // A missing name never counts as the same: the board collects again.
    if (m_currentFilterName && !name.isNull() && *m_currentFilterName == name)
        return;
    m_currentFilterName.reset();
    if (!name.isNull())
        m_currentFilterName = name;
    recollect();
}

void PLKanbanView::currentThemeDidChange()
{
    displayConfigDidChange();
    update();
}

// Selection

PLEntry* PLKanbanView::entryAtIndex(uint64_t index) const
{
    // The index is a project row, the same numbering as in m_selectedTasks.
    return m_project ? m_project->taskAtRow(int64_t(index)).get() : nullptr;
}

uint64_t PLKanbanView::numberOfEntries() const
{
    return m_project ? uint64_t(m_project->numberOfTasks()) : 0;
}

PLIndexSet PLKanbanView::selectedTaskIDs() const
{
    // Translates rows into task IDs, the opposite of what the constructor does with the project's
    // selection. Rows without a task are skipped.
    PLIndexSet ids;
    if (!m_project)
        return ids;
    for (const PLIndexSet::Range& range : m_selectedTasks.ranges()) {
        for (uint64_t row = range.location; row < range.end(); ++row) {
            if (const auto task = m_project->taskAtRow(int64_t(row)))
                ids.add(uint64_t(task->ID()));
        }
    }
    return ids;
}

// First means the lowest project row. viewForPopover and rectForPopover both start from it and so
// describe the same card.
std::shared_ptr<PLTask> PLKanbanView::firstSelectedTask() const
{
    return m_project && !m_selectedTasks.isEmpty() ? m_project->taskAtRow(int64_t(m_selectedTasks.firstIndex()))
                                                   : nullptr;
}

// The reporting table must already hold its new selection, because it is read back from there.
void PLKanbanView::kanbanTableWillChangeSelection(
    PLKanbanTableViewController* controller, Qt::KeyboardModifiers modifiers)
{
    m_selectedTasks = controller->selectedTasks();
    // With Shift or Control the selections of all columns are joined: row 2 selected in one column
    // and row 7 added in another give 2 and 7.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) {
        for (PLKanbanTableViewController* other : std::as_const(m_splitViewItems)) {
            const PLIndexSet rows = other->selectedTasks();
            for (const PLIndexSet::Range& range : rows.ranges())
                m_selectedTasks.addRange(range.location, range.length);
        }
    } else {
        // The others compare themselves with m_selectedTasks, which now holds rows of the
        // reporting column only, and so clear their own selection. It has to be set before this
        // loop.
        for (PLKanbanTableViewController* other : std::as_const(m_splitViewItems)) {
            if (other != controller)
                other->invalidateSelection();
        }
    }
    scheduleSelectionNotification();
}

void PLKanbanView::kanbanTableDidBecomeFirstResponder(PLKanbanTableViewController* controller)
{
    m_currentController = controller;
    if (contentView())
        contentView()->setActiveView(this);
}

// For selections set from code: the tables follow the board here, while
// kanbanTableWillChangeSelection works the other way round. Rows are project rows.
void PLKanbanView::setSelectedTasks(const PLIndexSet& rows)
{
    m_selectedTasks = rows;
    invalidateSelections();
    scheduleSelectionNotification();
}

void PLKanbanView::unselectAll()
{
    setSelectedTasks({});
}

void PLKanbanView::invalidateSelections()
{
    for (PLKanbanTableViewController* controller : std::as_const(m_splitViewItems))
        controller->invalidateSelection();
}

// Starting a running timer begins its interval again, so the news goes out 10 ms after the last
// change of a burst.
void PLKanbanView::scheduleSelectionNotification()
{
    // Coalesced: a burst of changes tells the window once.
    m_selectionTimer->start();
}

void PLKanbanView::flushSelectionNotification()
{
    // When called directly, this drops the waiting timer, which would report the same selection a
    // second time.
    m_selectionTimer->stop();
    if (contentView())
        contentView()->selectionDidChange(this);
    if (PLDocumentInterface* document = this->document())
        document->postNotification(PLTableSelectionDidChanged);
}

// Returns the viewport because rectForTask has taken the scroll offset off, so its rectangle fits
// the visible part of the table. The two functions belong together.
QWidget* PLKanbanView::viewForPopover() const
{
    const auto task = firstSelectedTask();
    PLKanbanTableViewController* controller = task ? controllerForColumn(task->currentKanbanColumn()) : nullptr;
    return controller ? controller->tableView()->viewport() : nullptr;
}

QRectF PLKanbanView::rectForPopover() const
{
    const auto task = firstSelectedTask();
    PLKanbanTableViewController* controller = task ? controllerForColumn(task->currentKanbanColumn()) : nullptr;
    return controller ? controller->rectForTask(task.get()) : QRectF();
}

// Columns

void PLKanbanView::addColumn()
{
    // Adds the column quietly, rebuilds once, then opens the new column's properties.
    if (!m_project)
        return;
    // The board places the column itself: the count notification is held back.
    std::shared_ptr<PLKanbanColumn> column;
    {
        // Without this, numberOfKanbanColumnsDidChange would rebuild the board as well. The inner
        // block ends the quiet before reloadData runs.
        PLScopedSetting<PLProject> quiet(*m_project, &PLProject::notify, &PLProject::setNotify, false);
        column = m_project->addNewKanbanColumn();
    }
    if (!column)
        return;
    column->setScaledWidth(kanbanScaledColumnWidth(column->width(), m_boardScale));
    reloadData();
    if (PLKanbanTableViewController* controller = controllerForColumn(column.get())) {
        // The controller exists only since reloadData. It is scrolled into view first because the
        // popover is attached to its header.
        m_scrollArea->ensureWidgetVisible(controller);
        controller->editColumn();
    }
}

void PLKanbanView::moveColumnLeft(PLKanbanColumn* column)
{
    if (!m_project)
        return;
    const auto& columns = m_project->kanbanColumns();
    // A column that is not found gives the size of the list, which the upper bound below rejects.
    const qsizetype index = std::find_if(columns.begin(), columns.end(), [column](const auto& c) {
        return c.get() == column;
    }) - columns.begin();
    // Index 3 is the lowest that may move, landing on 2. Only the project's order changes here;
    // the widgets follow in kanbanColumnDidMove.
    if (index > 2 && index < columns.size())
        m_project->moveKanbanColumnAtIndex(uint64_t(index), uint64_t(index - 1));
}

void PLKanbanView::moveColumnRight(PLKanbanColumn* column)
{
    if (!m_project)
        return;
    const auto& columns = m_project->kanbanColumns();
    const qsizetype index = std::find_if(columns.begin(), columns.end(), [column](const auto& c) {
        return c.get() == column;
    }) - columns.begin();
    // With six columns, indexes 2 and 3 may move, to 4 at the most, so the last place stays taken.
    // The first two columns do not move either.
    if (index >= 2 && index <= columns.size() - 3)
        m_project->moveKanbanColumnAtIndex(uint64_t(index), uint64_t(index + 1));
}

// View state and drawing

QVariantMap PLKanbanView::viewState() const
{
    QVariantMap state = PLContentClientView::viewState();
    QVariantMap widths;
    if (m_project) {
        // Saves plain widths under the columns' identifiers, so they fit again at another scale
        // and after columns changed places.
        for (const auto& column : m_project->kanbanColumns())
            widths.insert(column->identifier(), column->width());
    }
    state.insert(PLKanbanColumnsWidthsKey, widths);
    return state;
}

void PLKanbanView::setViewState(const QVariantMap& state)
{
    PLContentClientView::setViewState(state);
    const QVariantMap widths = state.value(PLKanbanColumnsWidthsKey).toMap();
    if (widths.isEmpty() || !m_project)
        return;
    for (const auto& column : m_project->kanbanColumns()) {
        bool ok = false;
        // A column without a stored width leaves ok false and keeps the width it has.
        const double width = widths.value(column->identifier()).toDouble(&ok);
        if (ok && width > 0) {
            column->setWidth(width);
            column->setScaledWidth(kanbanScaledColumnWidth(width, m_boardScale));
        }
    }
    // One layout after all widths are set.
    layoutColumns();
}

// Paints the background only; the cards are drawn by the columns' own widgets. Saving and
// restoring keeps the clip from reaching the caller's further painting.
void PLKanbanView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext&)
{
    painter.save();
    painter.setClipRect(rect);
    const PLColorPtr background = m_displayConfig ? m_displayConfig->effectiveBackgroundColor() : nullptr;
    painter.fillRect(rect, background ? background->color() : palette().color(QPalette::Base));
    painter.restore();
}
