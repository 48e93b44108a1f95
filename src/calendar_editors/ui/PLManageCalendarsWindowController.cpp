/*
 * Builds the sheet, keeps its calendar list and edit pane in step, and turns a finished session
 * into an undo step. The entry point copies the calendars first, then constructs the sheet, fills
 * it and begins it with a completion that runs the closing work. Edits go straight to the live
 * calendars, which is why there are two ways back: a snapshot inside each shown calendar for
 * Cancel, and the copies for undo. Clicks and keys reach the selection through the list view, code
 * reaches it through selectRow, and both ask shouldSelectRow, so a calendar with invalid times is
 * not left. A selection change then passes the row's calendar on to the current pane. Row numbers
 * of the view are indexes into m_calendars, so the two must change together.
 */
#include "calendar_editors/ui/PLManageCalendarsWindowController.h"

#include "calendar_editors/PLCalendarEditorLists.h"
#include "calendar_editors/ui/PLCalendarListModel.h"
#include "calendar_editors/ui/PLCalendarTableCellView.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"
#include "calendar_editors/ui/PLNewCalendarSheetController.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSmallControls.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString manageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

// The list asks the sheet before a click or a key moves the selection.
class CalendarListView : public QListView
{
public:
    CalendarListView(PLManageCalendarsWindowController* sheet, QWidget* parent)
        : QListView(parent)
        , m_sheet(sheet)
    { }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        // Group rows cannot be selected. Reading with value() gives a default entry for a row past
        // the end, where an index operator would fail.
        if (!index.isValid() || m_sheet->calendars().value(index.row()).isGroup)
            return QItemSelectionModel::NoUpdate;
        // The press decides; the release and moves of the same click change nothing more.
        const QEvent::Type type = event ? event->type() : QEvent::None;
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
            return QItemSelectionModel::NoUpdate;
        // The selected row is not asked about again, so clicking inside it works even while the
        // pane's times are invalid.
        if (index.row() != m_sheet->selectedRow() && !m_sheet->shouldSelectRow(index.row()))
            return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }

private:
    // Not owned. The sheet is also the list's parent widget and destroys it, so the pointer lasts
    // as long as the list.
    PLManageCalendarsWindowController* m_sheet;
};

// Every calendar the project shows in the sheet, copied before it opens: the undo step hands them back.
QList<std::shared_ptr<PLCalendar>> calendarsBeforeTheSheet(const PLProject& project)
{
    QList<std::shared_ptr<PLCalendar>> copies;
    for (const std::shared_ptr<PLCalendar>& calendar : project.calendars()) {
        std::shared_ptr<PLCalendar> copy = calendar->copy();
        // A copy is a different object and can't be recognised by its pointer later, so the flag
        // records which one was the project calendar.
        copy->setWasProjectCal(calendar == project.projectCalendar());
        copies.append(copy);
    }
    for (const std::shared_ptr<PLResource>& resource : project.resources()) {
        // Follows the project's own calendars; work resources without a calendar add nothing.
        if (resource->type() == PLResourceType::Work && resource->calendarObject())
            copies.append(resource->calendarObject()->copy());
    }
    return copies;
}

using TaskCalendar = PLManageCalendarsWindowController::TaskCalendar;
using TaskCalendarUIDs = QList<std::pair<std::shared_ptr<PLTask>, int64_t>>;

// The undo step of a sheet whose removals moved tasks onto other calendars: the calendars and those tasks'
// own calendars (by UID, -1 for none) go back together, and the step registers its own inverse.
void restoreCalendarsAndTasks(
    PLProject* project, const QList<std::shared_ptr<PLCalendar>>& copies, const TaskCalendarUIDs& tasks)
{
    // The present state is read before anything is changed, since it becomes the inverse step. If
    // a task had calendar 3 before the sheet and has 7 now, undo brings back 3 and the inverse
    // keeps 7.
    TaskCalendarUIDs tasksNow;
    for (const auto& [task, uid] : tasks)
        tasksNow.append({ task, task->calendarObject() ? task->calendarObject()->UID() : -1 });
    const QList<std::shared_ptr<PLCalendar>> copiesNow = calendarsBeforeTheSheet(*project);
    if (PLUndoManager* manager = project->undoManager()) {
        manager->registerUndo(
            project, [project, copiesNow, tasksNow] { restoreCalendarsAndTasks(project, copiesNow, tasksNow); });
        manager->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectCalendars")));
    }
    {
        // The scope ends with this block, so it covers the calendars only and not the tasks set
        // below.
        const PLQuietScope quiet(*project, false, project->notify());
        project->updateCalendarsWithCalandarsInArray(copies);
    }
    // Tasks come after the calendars: a calendar removed in the sheet has to be back in the
    // project before its UID can be found. A UID of 0 counts as a calendar; only negative values
    // mean none.
    for (const auto& [task, uid] : tasks)
        task->setCalendar(uid >= 0 ? project->calendarWithUID(uid) : nullptr);
    project->calendarsDidChange();
}

} // namespace

PLManageCalendarsWindowController* PLManageCalendarsWindowController::runModalSheetWithProject(
    PLProject* project, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    // Taken before the sheet exists, because its edits change the live calendars at once.
    const QList<std::shared_ptr<PLCalendar>> copies = calendarsBeforeTheSheet(*project);
    auto* sheet = new PLManageCalendarsWindowController(project, onWindow);
    sheet->initSheet();
    // Runs when the sheet ends. Cancel has already restored everything and ends with 0, so only 1
    // goes further.
    sheet->beginSheet([project, copies, sheet](int returnCode) {
        if (returnCode != 1)
            return;
        // Moved tasks need an undo step that puts calendars and tasks back together; without any,
        // the calendars alone are enough.
        if (!sheet->taskCalendars().isEmpty()) {
            TaskCalendarUIDs before;
            for (const TaskCalendar& pending : sheet->taskCalendars()) {
                // The task's old calendar is noted as a UID before setCalendar replaces it, with
                // -1 for a task that had none.
                const std::shared_ptr<PLCalendar>& own = pending.task->calendarObject();
                before.append({ pending.task, own ? own->UID() : -1 });
                // A calendar removed later in the sheet leaves the task to the project calendar.
                const bool kept
                    = pending.calendar && project->indexOfCalendarObject(pending.calendar.get()) != PLNotFound;
                pending.task->setCalendar(kept ? pending.calendar : nullptr);
            }
            if (PLUndoManager* manager = project->undoManager()) {
                manager->registerUndo(
                    project, [project, copies, before] { restoreCalendarsAndTasks(project, copies, before); });
                manager->setActionName(PLLocalizedString(
                    QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectCalendars")));
            }
            // Comes after all tasks have their new calendars, so the project is told once about
            // the finished state.
            project->calendarsDidChange();
            return;
        }
        if (PLUndoManager* manager = project->undoManager()) {
            manager->registerUndo(project, [project, copies] { project->updateCalendarsWithCalandarsInArray(copies); });
            manager->setActionName(PLLocalizedString(
                QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectCalendars")));
        }
        project->calendarsDidChange();
    });
    return sheet;
}

PLManageCalendarsWindowController::PLManageCalendarsWindowController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    // Builds the controls only; the list has no rows and the pane no calendar until initSheet.
    buildControls();
    buildContextMenu();
}

PLManageCalendarsWindowController::~PLManageCalendarsWindowController() = default;

void PLManageCalendarsWindowController::buildControls()
{
    setWindowTitle(manageText("PLSheetTitle"));
    auto* layout = new QVBoxLayout(this);
    m_lblSheetTitle = new QLabel(manageText("PLSheetTitle"), this);
    QFont bold = m_lblSheetTitle->font();
    bold.setBold(true);
    m_lblSheetTitle->setFont(bold);
    layout->addWidget(m_lblSheetTitle);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left);
    auto* model = new PLCalendarListModel(this);
    m_model = model;
    m_calendarsTable = new CalendarListView(this, this);
    m_calendarsTable->setModel(model);
    m_calendarsTable->setItemDelegate(new PLCalendarTableCellView(m_calendarsTable));
    m_calendarsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts with a click on a row already selected or with the platform's edit key, so
    // the first click on a row only selects it.
    m_calendarsTable->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_calendarsTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_calendarsTable->setMinimumWidth(200);
    // The viewport is what changes height with the sheet, and eventFilter uses that to update the
    // footer line.
    m_calendarsTable->viewport()->installEventFilter(this);
    // The selection model exists only once setModel has run. Setting another model later would
    // bring a new selection model and lose this connection.
    connect(m_calendarsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    connect(m_calendarsTable, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // The row is stored because popup returns at once and the chosen action runs later. A
        // click below the last row gives an invalid index and so -1.
        m_clickedRow = m_calendarsTable->indexAt(position).row();
        validateContextMenu(m_clickedRow);
        m_contextMenu->popup(m_calendarsTable->viewport()->mapToGlobal(position));
    });
    left->addWidget(m_calendarsTable, 1);
    m_calendarsTableFooterLine = new QFrame(this);
    m_calendarsTableFooterLine->setFrameShape(QFrame::HLine);
    m_calendarsTableFooterLine->hide();
    left->addWidget(m_calendarsTableFooterLine);
    auto* listButtons = new QHBoxLayout;
    m_btnAdd = new QPushButton(QStringLiteral("+"), this);
    m_btnAdd->setToolTip(manageText("PLAddCalendarTooltip"));
    m_btnAdd->setFixedWidth(32);
    m_btnRemove = new QPushButton(QStringLiteral("\u2212"), this);
    m_btnRemove->setToolTip(manageText("PLRemoveCalendarTooltip"));
    m_btnRemove->setFixedWidth(32);
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { onButtonAddCalendarClicked(); });
    // The lambda drops the checked flag of the clicked signal, which would otherwise be taken for
    // fromMenu.
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { onButtonRemoveCaledndarClicked(); });
    listButtons->addWidget(m_btnAdd);
    listButtons->addWidget(m_btnRemove);
    listButtons->addStretch(1);
    left->addLayout(listButtons);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    m_panes = std::make_unique<PLCalendarEditPanes>(
        this, this, manageText("PLSimplePropsTitle"), manageText("PLAdvancedPropsTitle"));
    m_panes->tabView()->setAction([this](int segment) { onSegmentDidChange(segment); });
    right->addWidget(m_panes->tabView(), 0, Qt::AlignHCenter);
    right->addWidget(m_panes->stack(), 1);

    auto* bottom = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    // An empty range makes Qt show a busy indicator instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(60);
    m_progress->hide();
    m_progressStatus = new QLabel(manageText("PLLoadingLabel"), this);
    m_progressStatus->hide();
    m_btnOK = new QPushButton(manageText("OK"), this);
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(manageText("Cancel"), this);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onButtonCancelClicked(); });
    bottom->addWidget(m_progress);
    bottom->addWidget(m_progressStatus);
    bottom->addStretch(1);
    bottom->addWidget(m_btnCancel);
    bottom->addWidget(m_btnOK);
    layout->addLayout(bottom);
    resize(820, 640);
}

void PLManageCalendarsWindowController::buildContextMenu()
{
    m_contextMenu = new QMenu(manageText("ContextMenu"), this);
    const auto addItem = [this](const char* key, auto action) {
        QAction* item = m_contextMenu->addAction(manageText(key));
        // The key doubles as the object name, by which validateContextMenu finds the item whatever
        // the language of its text.
        item->setObjectName(QString::fromLatin1(key));
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    addItem("PLAddCalendar", [this] { onButtonAddCalendarClicked(); });
    m_contextMenu->addSeparator();
    addItem("PLRenameCalendar", [this] { onButtonRenameCalendarClicked(true); });
    addItem("PLDeleteCalendar", [this] { onButtonRemoveCaledndarClicked(true); });
    m_contextMenu->addSeparator();
    addItem("PLMakeProjectCalendar", [this] { onMakeProjectCalendarClicked(true); });
}

void PLManageCalendarsWindowController::initSheet()
{
    m_projectCalendar = m_project->projectCalendar();
    // Has to come before the selection at the end: selecting a row asks the current pane to
    // validate and then gives it the calendar.
    m_panes->showPreferredPane();

    // The rows are replaced inside the model's reset, so the view does not keep indexes into the
    // old list.
    m_model->reset([this] {
        m_calendars = calendarTableEntries(*m_project);
        // Each shown calendar keeps the state Cancel returns to.
        for (const PLCalendarTableEntry& entry : std::as_const(m_calendars)) {
            if (entry.calendar)
                entry.calendar->saveCalendar();
        }
    });
    updateFooterLine();
    // If the project calendar has no row, this is selectRow(-1), which returns at once because
    // nothing is selected yet.
    selectRow(rowOfCalendar(m_projectCalendar.get()));
}

int PLManageCalendarsWindowController::rowOfCalendar(const PLCalendar* calendar) const
{
    for (int row = 0; row < m_calendars.size(); ++row) {
        // Group rows are left out, so a search for a null calendar cannot land on a heading.
        if (!m_calendars[row].isGroup && m_calendars[row].calendar.get() == calendar)
            return row;
    }
    return -1;
}

void PLManageCalendarsWindowController::reloadList()
{
    // Repaints rows whose content changed, such as a name or the project calendar; added and
    // removed rows go through the model's own calls.
    m_model->refresh();
    updateFooterLine();
}

// Shows the line under the list only when the rows don't fit. Twenty rows of 24 pixels need 480,
// so a viewport of 400 shows it and one of 480 does not.
void PLManageCalendarsWindowController::updateFooterLine()
{
    int contentHeight = 0;
    for (int row = 0; row < m_calendars.size(); ++row)
        contentHeight += m_calendarsTable->sizeHintForRow(row);
    m_calendarsTableFooterLine->setVisible(contentHeight > m_calendarsTable->viewport()->height());
}

bool PLManageCalendarsWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendarsTable->viewport() && event->type() == QEvent::Resize)
        updateFooterLine();
    // The event is only observed and still goes on to the base class.
    return PLSheet::eventFilter(watched, event);
}

// Selection

int PLManageCalendarsWindowController::selectedRow() const
{
    // Qt gives the selected rows in no fixed order, so the smallest is searched for.
    const QModelIndexList rows = m_calendarsTable->selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

bool PLManageCalendarsWindowController::shouldSelectRow(int row)
{
    // Rows that can't be selected in any case are refused before the pane is asked to validate.
    if (row < 0 || row >= m_calendars.size() || m_calendars[row].isGroup)
        return false;
    return validateWorkingTimes();
}

void PLManageCalendarsWindowController::selectRow(int row)
{
    // Setting the selection through the selection model goes past selectionCommand, so the check a
    // click gets has to be made here. A row already selected needs none.
    if (row == selectedRow() || !shouldSelectRow(row))
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_calendarsTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_calendarsTable->scrollTo(index);
}

void PLManageCalendarsWindowController::tableViewSelectionDidChange()
{
    // An open error message belongs to the calendar being left.
    PLErrorPopover::sharedPopover()->closePopover();
    const int row = selectedRow();
    if (row < 0) {
        setCurrentCalendar(nullptr);
        return;
    }
    setCurrentCalendar(m_calendars[row].calendar);
}

void PLManageCalendarsWindowController::setCurrentCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    // Stored even when null, so a later switch of panes does not bring back a calendar that is no
    // longer selected.
    m_currentCalendar = calendar;
    if (!calendar)
        return;
    // Merged each time it is shown, because its base may have been edited in this sheet since the
    // last time.
    if (!calendar->isBaseCalendar() && calendar->baseCalendar())
        calendar->mergeCalendar(*calendar->baseCalendar());
    currentEditController()->setCurCalendar(calendar);
}

bool PLManageCalendarsWindowController::validateWorkingTimes()
{
    // Asks only the pane in front. Selecting, adding, removing and OK all depend on this answer.
    return currentEditController()->validateWorkingTimes();
}

void PLManageCalendarsWindowController::onSegmentDidChange(int segment)
{
    // The calendar goes along so that the pane coming to the front can take it over.
    m_panes->switchToSegment(segment, m_currentCalendar);
}

void PLManageCalendarsWindowController::showProgress(bool show, const QString&)
{
    m_progressStatus->setText(manageText("PLLoadingLabel"));
    m_progressStatus->setVisible(show);
    m_progress->setVisible(show);
    // Paints the label now, as the work that follows may keep the event loop from doing so.
    if (show)
        m_progressStatus->repaint();
}

// The commands of the list

int PLManageCalendarsWindowController::chosenRow(bool fromMenu) const
{
    // A menu opened on empty space has no clicked row and falls back to the selection. The result
    // can still be -1, so callers check the range.
    if (fromMenu && m_clickedRow >= 0)
        return m_clickedRow;
    return selectedRow();
}

void PLManageCalendarsWindowController::validateContextMenu(int clickedRow)
{
    const PLCalendarTableEntry* entry
        = clickedRow >= 0 && clickedRow < m_calendars.size() ? &m_calendars[clickedRow] : nullptr;
    // The project calendar's row allows renaming only, any other base calendar all three commands,
    // and a resource's calendar or no row none of them. The comparison uses the sheet's choice,
    // not the project's present calendar. Adding is not touched.
    const bool base = entry && entry->calendar && entry->calendar->isBaseCalendar();
    const bool notProjectCalendar = base && entry->calendar != m_projectCalendar;
    for (QAction* item : m_contextMenu->actions()) {
        const QString name = item->objectName();
        if (name == QLatin1String("PLDeleteCalendar") || name == QLatin1String("PLMakeProjectCalendar"))
            item->setEnabled(notProjectCalendar);
        else if (name == QLatin1String("PLRenameCalendar"))
            item->setEnabled(base);
    }
}

void PLManageCalendarsWindowController::refuse(int row, const QString& key)
{
    QApplication::beep();
    // Without a row the message points at the first one. The rectangle is in viewport coordinates,
    // so the viewport is the widget passed with it.
    const QRect rect = m_calendarsTable->visualRect(m_model->index(std::max(row, 0), 0));
    PLErrorPopover::showRelativeToRect(
        QRectF(rect), m_calendarsTable->viewport(), PLLocalizedString(QStringLiteral("PLErrorStrings"), key));
}
