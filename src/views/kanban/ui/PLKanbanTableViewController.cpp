/*
 * Joins a header and a card table into one column widget and keeps the table's rows equal to the
 * column's task list. Clicks, drags and key presses in the table arrive as delegate calls or
 * handlers and go on to the board, which holds the selection for all columns as project rows. The
 * board answers through invalidateSelection, with m_invalidatingSelection stopping the echo. Card
 * changes follow one order: change the table's cards, copy them back to the column, empty the row
 * selection, then tell the table. Nothing is shown until setKanbanView supplies a configuration
 * and the tasks.
 */
#include "views/kanban/ui/PLKanbanTableViewController.h"

#include "document/ui/PLDocumentController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/PLKanbanCardDrop.h"
#include "views/kanban/PLKanbanColumnCaption.h"
#include "views/kanban/ui/PLKanbanHeaderPropsPopoverController.h"
#include "views/kanban/ui/PLKanbanHeaderView.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// tasks() returns a reference, so a controller without a column needs a list that outlives the
// call.
const QList<std::shared_ptr<PLTask>> kanbanControllerNoTasks;

} // namespace

// The controller registers itself with the column as its last step, which is how dropTasks in
// another column finds it. The title, fonts and cards stay unset here: they come with
// setKanbanView.
PLKanbanTableViewController::PLKanbanTableViewController(
    const std::shared_ptr<PLKanbanColumn>& column, PLDocumentInterface* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_project(document ? document->project() : nullptr)
    , m_column(column)
{
    // Fills the widget with the palette's Window colour, the role that updateHeader sets to the
    // configuration's background.
    setAutoFillBackground(true);
    m_headerView = new PLKanbanHeaderView(this);
    m_lblTitle = new QLabel(m_headerView);
    m_lblStatus = new QLabel(m_headerView);
    // Plain text keeps a title such as "<b>Done</b>" as typed; left to itself, QLabel would detect
    // the tags and format it.
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblStatus->setTextFormat(Qt::PlainText);
    auto* headerLayout = new QHBoxLayout(m_headerView);
    headerLayout->setContentsMargins(8, 6, 8, 6);
    headerLayout->addWidget(m_lblTitle, 1);
    headerLayout->addWidget(m_lblStatus, 0);
    m_headerView->setDoubleClickHandler([this] { headerDblClicked(); });
    // Reads the member when the menu is asked for. It is still null at this point, since
    // buildColumnMenu runs further down.
    m_headerView->setMenuProvider([this] { return m_headerContextMenu; });

    m_headerSeparator = new QFrame(this);
    m_headerSeparator->setFrameShape(QFrame::HLine);
    m_headerSeparator->setFrameShadow(QFrame::Plain);
    m_headerSeparator->setFixedHeight(1);
    m_headerSeparator->hide();

    m_tableView = new PLKanbanTableView(this);
    // The table keeps a plain pointer back to this object, so the destructor has to take it away
    // again.
    m_tableView->setDelegate(this);
    m_tableView->setSelectionDidChange([this] { tableSelectionDidChange(); });
    // The board walks the cards of all columns: the scroll areas between would take the arrows.
    m_tableView->setCardKeyHandler([this](QKeyEvent* event) {
        // sendEvent delivers at once and passes the same event object, so the board's accept() is
        // visible to the table. Without a board the key is left alone.
        if (m_kanbanView)
            QCoreApplication::sendEvent(m_kanbanView, event);
    });
    // The line under the header shows only while cards are scrolled under it.
    QObject::connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) { m_headerSeparator->setVisible(value > 0); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerView);
    layout->addWidget(m_headerSeparator);
    layout->addWidget(m_tableView, 1);

    buildColumnMenu();
    if (m_project) {
        m_observers.push_back(PLNotificationCenter::defaultCenter().observe(
            PLKanbanColumnDidChange, m_project, [this](const PLNotification& notification) {
                // The project sends this for any of its columns; comparing addresses picks out the
                // notifications about this one.
                const auto changed = notification.userInfo.value(PLKanbanColumnKey).value<PLCodingPtr>();
                if (changed.get() == m_column.get())
                    updateHeader();
            }));
    }
    if (m_column)
        m_column->setViewController(this);
}

// Observers go first, so that no notification reaches a controller that is half destroyed.
PLKanbanTableViewController::~PLKanbanTableViewController()
{
    m_observers.clear();
    // The table is a child widget and is deleted only in QWidget's destructor, after the delegate
    // part of this object is gone. It must not call back by then.
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    // When the board rebuilds, a new controller for the same column is registered before this one
    // is deleted. Clearing without the comparison would wipe out the new registration.
    if (m_column && m_column->viewController() == this)
        m_column->setViewController(nullptr);
}

// Called with the board after its columns have collected their tasks, and with null when the
// column leaves it. m_kanbanView is set first because updateHeader reads the configuration through
// it, and the cards get configuration and tints before reloadTasks fills them.
void PLKanbanTableViewController::setKanbanView(PLKanbanView* board)
{
    m_kanbanView = board;
    // A column leaving its board (the board rebuilds its columns or goes) keeps its cards as they are.
    if (!board)
        return;
    m_tableView->cards().setDisplayConfig(board->sharedDisplayConfig());
    m_tableView->cards().setResourceTintColors(board->resourceTintColors());
    m_tableView->setHorizontalScrollTarget(board->horizontalScrollArea());
    updateHeader();
    reloadTasks();
}

// Asked of the board each time and not stored, so it turns null as soon as the column is detached
// or the board is gone.
PLKanbanViewDisplayConfig* PLKanbanTableViewController::displayConfig() const
{
    return m_kanbanView ? m_kanbanView->displayConfig() : nullptr;
}

const QList<std::shared_ptr<PLTask>>& PLKanbanTableViewController::tasks() const
{
    return m_column ? m_column->tasks() : kanbanControllerNoTasks;
}

// Title and caption follow the column even without a board; everything below them needs the
// configuration.
void PLKanbanTableViewController::updateHeader()
{
    if (!m_column)
        return;
    m_lblTitle->setText(m_column->title());
    m_lblStatus->setText(kanbanColumnCaption(m_column->percentComplete()));
    PLKanbanViewDisplayConfig* config = displayConfig();
    if (!config)
        return;
    m_lblStatus->setVisible(config->showPercentCompleteMappings());
    // A scale factor of zero or less counts as 1. The font size follows the scale: at 1.5 the
    // header uses size 8 * 1.5 = 12, in the box style's font if there is one and the system font
    // otherwise.
    const double s = config->scaleFactor() > 0 ? config->scaleFactor() : 1.0;
    const PLCellStylePtr box = config->boxStyle();
    const QFont font = box && box->font() ? convertFontToSize(box->font()->font(), 8 * s) : systemFontOfSize(8 * s);
    m_lblTitle->setFont(convertFontToHaveTrait(font, PLBoldFontMask));
    m_lblStatus->setFont(convertFontToNotHaveTrait(font, PLBoldFontMask));
    const QColor background = colorOrFallback(config->effectiveBackgroundColor(), palette().color(QPalette::Base));
    // Changes a copy of the palette and only its Window role, so the other colours stay as
    // inherited.
    QPalette own = palette();
    own.setColor(QPalette::Window, background);
    setPalette(own);
    const PLCellStylePtr header = config->headerStyle();
    // A header style without a cell colour lets the header blend into the column's background.
    m_headerView->setBackgroundColor(colorOrFallback(header ? header->cellColor() : nullptr, background));
    const QColor text = colorOrFallback(header ? header->fontColor() : nullptr, palette().color(QPalette::WindowText));
    for (QLabel* label : { m_lblTitle, m_lblStatus }) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, text);
        label->setPalette(labelPalette);
    }
    m_headerView->update();
}

// The cards take in the new configuration before the table is told, because the table works from
// what the cards hold.
void PLKanbanTableViewController::displayConfigDidChange()
{
    if (!displayConfig())
        return;
    updateHeader();
    m_tableView->cards().displayConfigDidChange();
    m_tableView->cardsDidChange();
}

// Copies from the column to the table. syncColumnTasks goes the other way, after the table's cards
// were changed here.
void PLKanbanTableViewController::reloadTasks()
{
    if (!m_column)
        return;
    m_tableView->cards().setTasks(m_column->tasks());
    m_tableView->cardsDidChange();
}

// Has no null check: callers come here only after a card went in or out, and this class puts cards
// in only when there is a column.
void PLKanbanTableViewController::syncColumnTasks()
{
    // The column's list is the table's rows: shared, not copied, until one of them changes.
    m_column->tasks() = m_tableView->cards().tasks();
}

// Table rows count within this column, project rows across the whole project: card 0 here may be
// project row 7, and 7 is what the board gets. Tasks without a project row are left out.
PLIndexSet PLKanbanTableViewController::selectedTasks() const
{
    PLIndexSet rows;
    if (!m_project)
        return rows;
    for (const int64_t row : m_tableView->selectedRows()) {
        const std::shared_ptr<PLTask>& task = m_tableView->cards().taskAtRow(row);
        const uint64_t projectRow = task ? m_project->rowForTask(task.get()) : PLNotFound;
        if (projectRow != PLNotFound)
            rows.add(projectRow);
    }
    return rows;
}

// The reverse of selectedTasks: turns the board's project rows into rows of this table. Project
// rows whose card stands in another column are skipped, so with 3, 5 and 9 selected and only 5 and
// 9 here as cards 2 and 4, the table selects 2 and 4 and first is 2.
void PLKanbanTableViewController::invalidateSelection()
{
    if (!m_kanbanView || !m_project)
        return;
    // While this is set, tableSelectionDidChange ignores the table, so a selection that came from
    // the board is not reported back to it. Return early only above this line, or the flag stays
    // on.
    m_invalidatingSelection = true;
    QSet<int64_t> rows;
    int64_t first = -1;
    const PLIndexSet selection = m_kanbanView->selectedEntries();
    for (const PLIndexSet::Range& range : selection.ranges()) {
        for (uint64_t projectRow = range.location; projectRow < range.end(); ++projectRow) {
            const auto task = m_project->taskAtRow(int64_t(projectRow));
            const int64_t row = task ? m_tableView->cards().rowForTask(task.get()) : -1;
            if (row < 0)
                continue;
            rows.insert(row);
            if (first < 0 || row < first)
                first = row;
        }
    }
    // Compared before the rows are replaced. The board calls this after many task changes, and
    // scrolling with an unchanged selection would pull the user back to the selected card each
    // time.
    const bool changed = rows != m_tableView->selectedRows();
    m_tableView->setSelectedRows(rows);
    if (changed && first >= 0)
        m_tableView->scrollRowToVisible(first);
    m_invalidatingSelection = false;
}

// The modifiers of the click go along because the board decides by them whether the selection in
// other columns stays.
void PLKanbanTableViewController::tableSelectionDidChange()
{
    if (m_invalidatingSelection || !m_kanbanView)
        return;
    m_kanbanView->kanbanTableWillChangeSelection(this, m_tableView->selectionModifiers());
}

// Only the card's layout is renewed; its row stays the same, so the selection can stay too.
void PLKanbanTableViewController::reloadTask(const PLTask* task)
{
    if (m_tableView->cards().rowForTask(task) < 0)
        return;
    m_tableView->cards().invalidateTask(task);
    m_tableView->cardsDidChange();
}

// Records this column as the task's current one. The board compares that with the task's
// kanbanColumn to find cards that have to move.
void PLKanbanTableViewController::addTask(const std::shared_ptr<PLTask>& task)
{
    if (!task || !m_column || m_tableView->cards().rowForTask(task.get()) >= 0)
        return;
    m_tableView->cards().insertTask(task);
    syncColumnTasks();
    task->setCurrentKanbanColumn(m_column.get());
    // The selection is kept by row number. With row 3 selected, a card going in at row 1 would
    // leave the mark on the card that was at row 2, so it is emptied.
    m_tableView->setSelectedRows({});
    m_tableView->cardsDidChange();
}

// Leaves the task's current column untouched; the caller sets it, to null or through addTask in
// the new column.
void PLKanbanTableViewController::removeTask(const std::shared_ptr<PLTask>& task)
{
    if (!task || m_tableView->cards().removeTask(task.get()) < 0)
        return;
    syncColumnTasks();
    m_tableView->setSelectedRows({});
    m_tableView->cardsDidChange();
}

// Inserts all cards first, then copies the list and refreshes the table once for the whole batch.
void PLKanbanTableViewController::addTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    if (!m_column)
        return;
    bool added = false;
    for (const auto& task : tasks) {
        // Also catches a task listed twice: after the first insertion it already has a row.
        if (!task || m_tableView->cards().rowForTask(task.get()) >= 0)
            continue;
        m_tableView->cards().insertTask(task);
        task->setCurrentKanbanColumn(m_column.get());
        added = true;
    }
    if (!added)
        return;
    syncColumnTasks();
    m_tableView->setSelectedRows({});
    m_tableView->cardsDidChange();
}

void PLKanbanTableViewController::removeTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    bool removed = false;
    // The removal stands left of the || so that it runs for each task. With removed first, the
    // loop would stop taking cards out after the first success.
    for (const auto& task : tasks)
        removed = (task && m_tableView->cards().removeTask(task.get()) >= 0) || removed;
    if (!removed)
        return;
    syncColumnTasks();
    m_tableView->setSelectedRows({});
    m_tableView->cardsDidChange();
}

void PLKanbanTableViewController::scrollTaskToVisible(const PLTask* task)
{
    m_tableView->scrollRowToVisible(m_tableView->cards().rowForTask(task));
}

// The layout counts from the top of the first card, so the scroll offset is taken off: a card at
// 300 in a table scrolled by 120 lies at 180. A card scrolled out above gets a negative position.
QRectF PLKanbanTableViewController::rectForTask(const PLTask* task) const
{
    const int64_t row = m_tableView->cards().rowForTask(task);
    if (row < 0)
        return {};
    return m_tableView->cards()
        .layout()
        .rectOfRow(row, m_tableView->cards().width())
        .translated(0, -m_tableView->scrollOffset());
}

// Each item carries its command, used twice: performCommand runs it, and the handler below reads
// it back to enable or disable the item.
void PLKanbanTableViewController::buildColumnMenu()
{
    m_headerContextMenu = new QMenu(this);
    using Id = PLCommandId;
    const auto add = [this](const char* table, const char* key, PLCommandId command) {
        PLMenuItemInfo::addItem(m_headerContextMenu, PLLocalizedString(QLatin1String(table), QLatin1String(key)),
            command, 0, {}, [this, command](QAction*) { performCommand(command); });
    };
    add("LocalizableStrings", "AddColumn", Id::AddColumn);
    add("PLLibrariesStrings", "EditColumn", Id::EditColumn);
    m_headerContextMenu->addSeparator();
    add("LocalizableStrings", "MoveLeft", Id::MoveColumnLeft);
    add("LocalizableStrings", "MoveRight", Id::MoveColumnRight);
    m_headerContextMenu->addSeparator();
    add("PLLibrariesStrings", "DeleteColumn", Id::RemoveColumn);
    m_headerContextMenu->addSeparator();
    add("LocalizableStrings", "FormatView", Id::FormatView);
    // Enabled as the column stands when the menu opens.
    QObject::connect(m_headerContextMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : m_headerContextMenu->actions()) {
            if (!item->isSeparator())
                item->setEnabled(validateCommand(PLMenuItemInfo::commandId(item)));
        }
    });
}

// Decides both which menu items are enabled and what performCommand will carry out, so the two
// cannot disagree.
bool PLKanbanTableViewController::validateCommand(PLCommandId command) const
{
    if (!m_column || !m_project)
        return false;
    const auto& columns = m_project->kanbanColumns();
    // Is -1 when the project no longer lists the column; both move commands then fail their
    // bounds.
    const qsizetype index = columns.indexOf(m_column);
    switch (command) {
    case PLCommandId::RemoveColumn:
        return !m_column->isStandardColumn();
    case PLCommandId::MoveColumnLeft:
        // The bounds keep a move from landing below index 2 or on the last place. With six
        // columns, left needs index 3 or more and right index 3 or less, the latter landing on 4
        // at the most.
        return !m_column->isStandardColumn() && index > 2;
    case PLCommandId::MoveColumnRight:
        return !m_column->isStandardColumn() && index >= 0 && index < columns.size() - 2;
    case PLCommandId::FormatView:
        return m_kanbanView && m_kanbanView->validateCommand(command, int64_t(0));
    case PLCommandId::AddColumn:
    case PLCommandId::EditColumn:
    case PLCommandId::EditTask:
        return true;
    // Commands not named above are refused, so a new menu item needs a case here as well as in
    // performCommand.
    default:
        return false;
    }
}

// Checks again, since commands also come without the menu: a double click on a card asks for
// EditTask directly. Of the refused commands only RemoveColumn beeps.
void PLKanbanTableViewController::performCommand(PLCommandId command)
{
    if (!validateCommand(command)) {
        if (command == PLCommandId::RemoveColumn)
            QApplication::beep();
        return;
    }
    switch (command) {
    case PLCommandId::AddColumn:
        if (m_kanbanView)
            m_kanbanView->addColumn();
        break;
    case PLCommandId::EditColumn:
        editColumn();
        break;
    case PLCommandId::RemoveColumn:
        // validateCommand has established that project and column are there. If the removal makes
        // the board rebuild at once, this controller is released with deleteLater and so outlasts
        // the call.
        m_project->removeKanbanColumn(m_column);
        break;
    case PLCommandId::MoveColumnLeft:
        if (m_kanbanView)
            m_kanbanView->moveColumnLeft(m_column.get());
        break;
    case PLCommandId::MoveColumnRight:
        if (m_kanbanView)
            m_kanbanView->moveColumnRight(m_column.get());
        break;
    case PLCommandId::FormatView:
        if (m_kanbanView)
            m_kanbanView->performCommand(command, 0);
        break;
    case PLCommandId::EditTask:
        if (m_kanbanView && m_kanbanView->contentView())
            m_kanbanView->contentView()->showInspectorForEntryType(QStringLiteral("PLTask"));
        break;
    default:
        break;
    }
}

// Reached from the menu, from a double click on the header, and from the board right after it
// added a column.
void PLKanbanTableViewController::editColumn()
{
    if (m_column)
        PLKanbanHeaderPropsPopoverController::showForColumn(m_column, QRectF(m_headerView->rect()), m_headerView);
}

QMenu* PLKanbanTableViewController::tableViewMenuForRow(PLKanbanTableView* table, int64_t row)
{
    if (!m_kanbanView)
        return nullptr;
    // A right click on a card outside the selection selects it alone; on a selected card it keeps the
    // selection.
    if (row >= 0 && !table->selectedRows().contains(row)) {
        table->setSelectedRows({ row });
        // Reported without modifiers, so the other columns drop their selection and the menu acts
        // on this card alone.
        m_kanbanView->kanbanTableWillChangeSelection(this, Qt::NoModifier);
    }
    return m_kanbanView->entryMenu();
}

void PLKanbanTableViewController::tableViewDidBecomeFirstResponder(PLKanbanTableView*)
{
    if (m_kanbanView)
        m_kanbanView->kanbanTableDidBecomeFirstResponder(this);
}

void PLKanbanTableViewController::tableViewDoubleClicked(PLKanbanTableView*, int64_t)
{
    performCommand(PLCommandId::EditTask);
}

// Writes one line per task, the format that tableViewValidateDrop splits again. The object has no
// parent, so the caller takes it over.
QMimeData* PLKanbanTableViewController::tableViewMimeDataForRows(PLKanbanTableView*, const QList<int64_t>& rows)
{
    if (!m_project)
        return nullptr;
    QStringList lines;
    for (const int64_t row : rows) {
        if (const std::shared_ptr<PLTask>& task = m_tableView->cards().taskAtRow(row))
            lines.append(kanbanCardPasteboardString(*m_project, *task));
    }
    if (lines.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // join puts no newline after the last line; the validator would otherwise get an empty piece
    // to parse as a card.
    data->setData(PLTaskPBoardType, lines.join(QLatin1Char('\n')).toUtf8());
    return data;
}

void PLKanbanTableViewController::tableViewDragDidBegin(PLKanbanTableView*, const QList<int64_t>& rows)
{
    // The tasks travel in the application's dragged items; the pasteboard names them for the drop's check.
    if (PLDocumentController* documents = PLDocumentController::sharedDocumentController()) {
        QList<std::shared_ptr<PLEntry>>& items = documents->currentDraggedItems();
        // Removes what an earlier drag may have left, as the list is shared by the whole
        // application.
        items.clear();
        for (const int64_t row : rows) {
            if (const std::shared_ptr<PLTask>& task = m_tableView->cards().taskAtRow(row))
                items.append(task);
        }
    }
    if (m_kanbanView)
        m_kanbanView->kanbanTableWillChangeSelection(this, Qt::NoModifier);
}

void PLKanbanTableViewController::tableViewDragDidEnd(PLKanbanTableView*)
{
    if (PLDocumentController* documents = PLDocumentController::sharedDocumentController())
        documents->currentDraggedItems().clear();
}

// Asks without changing anything, so it can run repeatedly during a drag. Cards dropped back on
// their own table are refused.
Qt::DropAction PLKanbanTableViewController::tableViewValidateDrop(
    PLKanbanTableView* table, const QMimeData* data, QObject* source, int64_t row)
{
    if (!data || !m_project || source == table)
        return Qt::IgnoreAction;
    if (data->hasFormat(PLTaskPBoardType)) {
        // Cards of this project only: a card dragged from another document's board names that project.
        QList<PLKanbanDraggedCard> cards;
        // One line that does not parse refuses the whole drop, so a drag is never taken in part.
        for (const QString& line : QString::fromUtf8(data->data(PLTaskPBoardType)).split(QLatin1Char('\n'))) {
            const auto card = kanbanParseCardPasteboardString(line);
            if (!card)
                return Qt::IgnoreAction;
            cards.append(*card);
        }
        return kanbanCardsBelongToProject(cards, *m_project) ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (data->hasFormat(PLResourcePBoardType)) {
        // Resources need a card to land on; beside the cards there is no task and the drop is
        // refused.
        const std::shared_ptr<PLTask>& task = m_tableView->cards().taskAtRow(row);
        PLDocumentController* documents = PLDocumentController::sharedDocumentController();
        if (!task || !documents)
            return Qt::IgnoreAction;
        QList<std::shared_ptr<PLResource>> resources;
        for (const auto& entry : documents->currentDraggedItems()) {
            if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
                resources.append(resource);
        }
        // The null argument asks only whether the task would take them; tableViewAcceptDrop passes
        // a list to learn which ones to add.
        return task->acceptResourceDrop(resources, nullptr) ? Qt::CopyAction : Qt::IgnoreAction;
    }
    return Qt::IgnoreAction;
}

bool PLKanbanTableViewController::tableViewAcceptDrop(
    PLKanbanTableView* table, const QMimeData* data, QObject* source, int64_t row)
{
    // Holds the drop to the same rules as the hover, and rules out null data and a missing project
    // for the code below.
    if (tableViewValidateDrop(table, data, source, row) == Qt::IgnoreAction)
        return false;
    PLDocumentController* documents = PLDocumentController::sharedDocumentController();
    if (!documents)
        return false;
    // A copy, because the shared list is cleared below and the move may set off other code that
    // touches it.
    const QList<std::shared_ptr<PLEntry>> items = documents->currentDraggedItems();
    if (data->hasFormat(PLTaskPBoardType)) {
        // The dragged items are this project's tasks (the pasteboard's project was checked).
        QList<std::shared_ptr<PLTask>> tasks;
        for (const auto& entry : items) {
            if (auto task = std::dynamic_pointer_cast<PLTask>(entry); task && task->project() == m_project)
                tasks.append(task);
        }
        dropTasks(tasks);
        documents->currentDraggedItems().clear();
        return true;
    }
    const std::shared_ptr<PLTask>& task = m_tableView->cards().taskAtRow(row);
    QList<std::shared_ptr<PLResource>> resources;
    for (const auto& entry : items) {
        if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
            resources.append(resource);
    }
    QList<std::shared_ptr<PLResource>> toAdd;
    if (!task || !task->acceptResourceDrop(resources, &toAdd))
        return false;
    QStringList names;
    for (const auto& resource : std::as_const(toAdd))
        names.append(resource->name());
    // The project is given the resources' names, not the objects.
    m_project->assignResourcesToTasks(names, { task });
    return true;
}

// Moves the tasks in the model first, then the cards: out of their old columns, into this one.
// Only tasks that really moved are touched, so the others keep their cards.
void PLKanbanTableViewController::dropTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    if (!m_project || !m_column || tasks.isEmpty())
        return;
    // The columns that show the cards now, to take them out after the move.
    QList<PLKanbanColumn*> sources;
    // Read before the move, since the board's answer to changed tasks and addTasks both set the
    // current column anew. Two cards from one column list it twice; the second removal finds
    // nothing and returns.
    for (const auto& task : tasks) {
        if (PLKanbanColumn* current = task->currentKanbanColumn(); current && current != m_column.get())
            sources.append(current);
    }
    const QList<std::shared_ptr<PLTask>> moved = kanbanMoveTasksToColumn(*m_project, *m_column, tasks);
    if (moved.isEmpty())
        return;
    for (PLKanbanColumn* source : std::as_const(sources)) {
        // The cast also yields null for a column that has no controller at present.
        if (auto* controller = dynamic_cast<PLKanbanTableViewController*>(source->viewController()))
            controller->removeTasks(moved);
    }
    addTasks(moved);
    // The dropped cards become the selection, in this column.
    QSet<int64_t> rows;
    // Looked up only after all cards are in, because each insertion shifts the rows below it.
    for (const auto& task : moved)
        rows.insert(m_tableView->cards().rowForTask(task.get()));
    // The table's rows are set before the board is told, as the board reads the selection back
    // from the table.
    m_tableView->setSelectedRows(rows);
    m_tableView->setFocus(Qt::OtherFocusReason);
    if (m_kanbanView) {
        m_kanbanView->kanbanTableDidBecomeFirstResponder(this);
        m_kanbanView->kanbanTableWillChangeSelection(this, Qt::NoModifier);
    }
}
