/*
 * Shows the merged values of the selected tasks in a page of collapsible sections and writes edits
 * back to the selection. updateData collects the tasks, merges them into m_values, fills the
 * controls and then enables them; model notifications schedule it again while the page is visible.
 * Typed text sets a bit in m_didChangeFlags, and commitTextControl checks it and hands it to
 * setValue, which pop-ups, check boxes and steppers reach without a bit. m_filling marks the time
 * in which code fills the fields. The link tables follow m_currentTask, which is set only for a
 * single selected entry.
 */
#include "inspectors/ui/PLTaskInspectorController.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLDatePicker2.h"
#include "controls/ui/PLErrorPopover.h"
#include "inspectors/PLInspectorCustomFields.h"
#include "inspectors/PLInspectorEditPath.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/PLLinkInspectorRules.h"
#include "inspectors/ui/PLInspectorCustomFieldsView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabelView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLLinkPropsViewController.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

QString taskPageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

// Serves both as the title of the mixed item and as the mark by which hasMixedItem finds it again,
// so both places must take the text from here.
QString taskPageMultipleText()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple"));
}

// The role under which a pop-up item keeps its tag. Handlers that read the tag do not depend on
// the row, which shifts by one while a mixed item stands at the top.
constexpr int kTaskPageTagRole = Qt::UserRole + 1;

// Column names shared by the check of a value (columnOfControl) and its write (setValue). The
// duration has two: the typed text goes to the string column, the stepper's number to the numeric
// one.
const QString kTaskPageName = QStringLiteral("PLTaskName");
const QString kTaskPageDurationString = QStringLiteral("PLTaskDurationString");
const QString kTaskPageDuration = QStringLiteral("PLTaskDuration");
const QString kTaskPageDurationFormat = QStringLiteral("PLTaskDurationFormat");
const QString kTaskPageStart = QStringLiteral("PLTaskStart");
const QString kTaskPageFinish = QStringLiteral("PLTaskFinish");
const QString kTaskPageDeadline = QStringLiteral("PLTaskDeadline");
const QString kTaskPageConstraintDate = QStringLiteral("PLTaskConstraintDate");
const QString kTaskPageConstraintType = QStringLiteral("PLTaskConstraintType");
const QString kTaskPageFixedCost = QStringLiteral("PLTaskFixedCost");
const QString kTaskPagePercentComplete = QStringLiteral("PLTaskPercentComplete");

// Turns the model's "no date" value into an invalid QVariant, which a date field is given when it
// has to be empty.
QVariant taskPageDateValue(PLDateTime date)
{
    return date == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(date));
}

} // namespace

PLLinksTableView::PLLinksTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(false);
}

// Looks upwards from the parent, so the table, itself a scroll area, is not found. The event is
// built anew because its local position must be in the coordinates of the receiving viewport; the
// global position, deltas, buttons and phase are carried over. Without a scroll area above, the
// event is ignored and Qt offers it to the parent.
void PLLinksTableView::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls the inspector that holds the table.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
            QWheelEvent forwarded(area->viewport()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                event->inverted());
            QCoreApplication::sendEvent(area->viewport(), &forwarded);
            event->accept();
            return;
        }
    }
    event->ignore();
}

PLLinksTableModel::PLLinksTableModel(bool predecessors, QObject* parent)
    : QAbstractTableModel(parent)
    , m_predecessors(predecessors)
{ }

// Keeps a plain pointer, so the owner has to set null or another task before the task goes away.
// Setting the same task again is useful too: the reset makes the view read the changed links.
void PLLinksTableModel::setTask(PLTask* task)
{
    beginResetModel();
    m_task = task;
    endResetModel();
}

void PLLinksTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

// Reads the task's own list at each call and keeps no copy. A row that has fallen off the end
// since the last reset therefore gives null and not a read out of range, and the shared pointer
// keeps the link alive for the caller.
std::shared_ptr<PLLink> PLLinksTableModel::linkAtRow(int row) const
{
    if (!m_task || row < 0)
        return nullptr;
    const auto& links = m_predecessors ? m_task->predecessorLinks() : m_task->successorLinks();
    return row < links.size() ? links.at(row) : nullptr;
}

// A valid parent has no rows, as Qt expects of a table model; without a task the table is empty.
int PLLinksTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_task)
        return 0;
    return int(m_predecessors ? m_task->predecessorLinks().size() : m_task->successorLinks().size());
}

int PLLinksTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant PLLinksTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const std::shared_ptr<PLLink> link = linkAtRow(index.row());
    if (!link)
        return {};
    // The far end of the link is shown: the predecessor in the predecessors table, the successor
    // in the other. A link without that end gives empty texts. A task with ID 7 and the short name
    // Design reads "(7) Design" in the name column.
    const PLTask* other = m_predecessors ? link->predecessor() : link->successor();
    switch (index.column()) {
    case TaskId:
        return other ? QString::number(other->taskId()) : QString();
    case TaskName:
        return other ? QStringLiteral("(%1) %2").arg(other->taskId()).arg(other->shortName()) : QString();
    case LinkLag:
        return link->linkDescription();
    default:
        return {};
    }
}

QVariant PLLinksTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The section number is the index into this array, so the keys must stand in the order of the
    // model's columns.
    static const char* keys[] = { "LinkTableTaskId", "LinkTableTaskName", "LinkTableLinkLag" };
    return section >= 0 && section < 3 ? taskPageText(keys[section]) : QVariant();
}

// The controls have to exist first, since initView fills the pop-ups, links the tab order and
// restores the sections.
PLTaskInspectorController::PLTaskInspectorController(QWidget* parent)
    : PLInspectorChildViewController(parent)
{
    buildControls();
    initView();
}

PLTaskInspectorController::~PLTaskInspectorController() = default;

// Wraps the rows in a collapsible section and files it under index. The height is taken from the
// size hint after adjustSize, plus 8 pixels, so the rows must be complete before the call.
// initView walks through m_sections and updateLinkTableHeights expects the link sections at 3 and
// 4, so each index has to be used for its own section.
QWidget* PLTaskInspectorController::buildSection(
    int index, const char* titleKey, const char* defaultsKey, PLInspectorOutlineView* rows)
{
    auto* section = new PLCollapseableHeaderViewController(rows, nullptr, this);
    section->setTitle(taskPageText(titleKey));
    section->setUserDefaultsKey(QString::fromLatin1(defaultsKey));
    rows->adjustSize();
    section->setContainerHeight(rows->sizeHint().height() + 8);
    m_sections[index] = section;
    return section->view();
}

// Creates the controls section by section, top to bottom, and connects them at the end. The
// pop-ups stay empty here; initView and updateCalendars fill them.
void PLTaskInspectorController::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createNavigationBar());

    const auto checkBox = [this](const char* key) {
        auto* box = new QCheckBox(taskPageText(key), this);
        return box;
    };
    const auto popup = [this] {
        auto* box = new QComboBox(this);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };

    // General
    auto* general = new PLInspectorOutlineView(this);
    m_edtTaskName = new QLineEdit(this);
    general->addFieldRow(taskPageText("TaskName"))->dataView()->addControl(m_edtTaskName, 1);
    m_pbTaskModus = popup();
    general->addFieldRow(taskPageText("TaskMode"))->dataView()->addControl(m_pbTaskModus, 1);
    m_edtDuration = new QLineEdit(this);
    m_stDuration = new PLInspectorStepper(this);
    m_stDuration->setRange(0, 1e12);
    m_pbDurationFormat = popup();
    auto* durationRow = general->addFieldRow(taskPageText("TaskDuration"));
    durationRow->dataView()->addControl(m_edtDuration, 1);
    durationRow->dataView()->addControl(m_stDuration);
    durationRow->dataView()->addControl(m_pbDurationFormat, 1);
    m_cbElapsed = checkBox("TaskDurationEnumerated");
    m_cbEstimated = checkBox("TaskEstimated");
    m_cbShowAsMilestone = checkBox("TaskMilestone");
    // One check box a row: the pane is narrow.
    for (QCheckBox* flag : { m_cbElapsed, m_cbEstimated, m_cbShowAsMilestone })
        general->addFieldRow(QString())->dataView()->addControl(flag, 1);
    m_dpStart = new PLDatePicker2(this);
    general->addFieldRow(taskPageText("TaskStart"))->dataView()->addControl(m_dpStart, 1);
    m_dpFinish = new PLDatePicker2(this);
    general->addFieldRow(taskPageText("TaskFinish"))->dataView()->addControl(m_dpFinish, 1);
    m_dpDeadline = new PLDatePicker(this);
    general->addFieldRow(taskPageText("TaskDeadline"))->dataView()->addControl(m_dpDeadline, 1);
    m_cbComplete = new QCheckBox(this);
    m_edtPercentComplete = new QLineEdit(this);
    m_stPercentComplete = new PLInspectorStepper(this);
    // The stepper works on the fraction that is also handed to setValue, not on the percentage:
    // 0.25 stands for 25 %, and one step of 0.01 is one percent.
    m_stPercentComplete->setRange(0, 1);
    m_stPercentComplete->setIncrement(0.01);
    auto* completeRow = general->addFieldRow(taskPageText("TaskComplete"));
    completeRow->dataView()->addControl(m_cbComplete);
    completeRow->dataView()->addControl(m_edtPercentComplete, 1);
    completeRow->dataView()->addControl(m_stPercentComplete);
    m_btnNotes = new QPushButton(taskPageText("PLEntryNotesEditButtonTitle"), this);
    auto* notesRow = general->addFieldRow(taskPageText("PLEntryNotesLabel"));
    notesRow->dataView()->addControl(m_btnNotes);
    notesRow->dataView()->controlsLayout()->addStretch(1);

    // Extras
    auto* extras = new PLInspectorOutlineView(this);
    m_pbConstraintType = popup();
    extras->addFieldRow(taskPageText("TaskConstraintType"))->dataView()->addControl(m_pbConstraintType, 1);
    m_dpConstraintDate = new PLDatePicker(this);
    extras->addFieldRow(taskPageText("TaskConstraintDate"))->dataView()->addControl(m_dpConstraintDate, 1);
    m_pbTaskType = popup();
    extras->addFieldRow(taskPageText("TaskType"))->dataView()->addControl(m_pbTaskType, 1);
    m_cbEffortDriven = checkBox("TaskEffortDriven");
    m_cbInactive = checkBox("TaskInactive");
    for (QCheckBox* flag : { m_cbEffortDriven, m_cbInactive })
        extras->addFieldRow(QString())->dataView()->addControl(flag, 1);
    m_pbCalendar = popup();
    extras->addFieldRow(taskPageText("TaskCalendar"))->dataView()->addControl(m_pbCalendar, 1);
    m_cbIgnoreResourceCalendar = checkBox("TaskIgnoreResourceCalendar");
    extras->addFieldRow(QString())->dataView()->addControl(m_cbIgnoreResourceCalendar, 1);
    m_edtFixedCost = new QLineEdit(this);
    m_stFixedCost = new PLInspectorStepper(this);
    m_stFixedCost->setRange(0, 1e12);
    auto* costRow = extras->addFieldRow(taskPageText("TaskFixedCost"));
    costRow->dataView()->addControl(m_edtFixedCost, 1);
    costRow->dataView()->addControl(m_stFixedCost);
    m_pbFixedCostAccrual = popup();
    extras->addFieldRow(taskPageText("TaskFixedCostAccrual"))->dataView()->addControl(m_pbFixedCostAccrual, 1);

    // Appearance
    auto* appearance = new PLInspectorOutlineView(this);
    auto* styleRow = appearance->addFieldRow(taskPageText("EntryStyle"));
    // The style controls come from the base class and exist only after this call, so the label and
    // the pop-up are fetched afterwards. The label is hidden because the row brings its own title.
    createEntryStyleControls(this);
    entryStyleLabel()->hide();
    styleRow->dataView()->addControl(entryStylePopup(), 1);
    m_cbHideBar = checkBox("TaskHideBar");
    m_cbShowRollup = checkBox("TaskRollup");
    for (QCheckBox* flag : { m_cbHideBar, m_cbShowRollup })
        appearance->addFieldRow(QString())->dataView()->addControl(flag, 1);

    // Kept for initLabelWidth, which aligns the labels of these three sections and of the custom
    // fields to one width.
    m_sectionRows[0] = general;
    m_sectionRows[1] = extras;
    m_sectionRows[2] = appearance;
    layout->addWidget(buildSection(0, "GroupTaskGeneral", "PLTaskGeneralExpanded", general));
    layout->addWidget(buildSection(1, "GroupTaskExtras", "PLTaskExtrasExpanded", extras));
    layout->addWidget(buildSection(2, "GroupTaskAppearance", "PLTaskAppearanceExpanded", appearance));

    // Custom fields: the rows follow the fields the document uses.
    m_customFieldsSection = PLInspectorCustomFieldsView::createSection(
        this, taskPageText("GroupCustomFields"), QStringLiteral("PLTaskCustomFieldsExpanded"),
        [this](const QVariant& value, const QString& column) { setValue(value, column); }, [this] { initLabelWidth(); },
        [this] { return keyLoop(); }, &m_customFields);
    layout->addWidget(m_customFieldsSection->view());

    // Links
    const auto linkSection = [this, layout](int index, bool predecessors) {
        auto* rows = new PLInspectorOutlineView(this);
        auto* data = rows->addSingleRow()->dataView();
        auto* box = new QWidget(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(8, 0, 0, 0);
        auto* table = new PLLinksTableView(box);
        auto* model = new PLLinksTableModel(predecessors, table);
        table->setModel(model);
        // The column is hidden but still counts: the name stays column TaskName and the lag column
        // LinkLag. The ID remains visible inside the name text.
        table->setColumnHidden(PLLinksTableModel::TaskId, true);
        boxLayout->addWidget(table);
        auto* buttons = new QHBoxLayout;
        auto* add = new QPushButton(QStringLiteral("+"), box);
        auto* remove = new QPushButton(QStringLiteral("\u2212"), box);
        for (auto* button : { add, remove }) {
            button->setFixedSize(24, 20);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        boxLayout->addLayout(buttons);
        data->addControl(box, 1);
        add->setToolTip(taskPageText(predecessors ? "TaskAddPredecessor" : "TaskAddSuccessor"));
        remove->setToolTip(taskPageText(predecessors ? "TaskRemovePredecessor" : "TaskRemoveSuccessor"));
        // The members are set in here, so both calls of the lambda must have run before
        // connectControls and initLinks use the tables and buttons.
        if (predecessors) {
            m_predesessorTable = table;
            m_predecessorModel = model;
            m_predesessorBtnAdd = add;
            m_predesessorBtnRemove = remove;
        } else {
            m_succsessorTable = table;
            m_successorModel = model;
            m_succsessorBtnAdd = add;
            m_succsessorBtnRemove = remove;
        }
        layout->addWidget(buildSection(index, predecessors ? "GroupTaskPredecessor" : "GroupTaskSuccessor",
            predecessors ? "PLTaskPredecessorsExpanded" : "PLTaskSuccessorsExpanded", rows));
    };
    linkSection(3, true);
    linkSection(4, false);
    layout->addStretch(1);
    connectControls();
}

void PLTaskInspectorController::connectControls()
{
    // Typing marks: set by a change the user typed, cleared by every refresh.
    for (QLineEdit* field : { m_edtTaskName, m_edtDuration, m_edtFixedCost, m_edtPercentComplete }) {
        // Qt emits textEdited for typing but not for setText, so filling the field from showValues
        // leaves the bit alone. returnPressed commits at once; leaving the field commits through
        // the event filter installed below.
        connect(field, &QLineEdit::textEdited, this, [this, field] { m_didChangeFlags |= flagOfControl(field); });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { commitTextControl(field); });
        field->installEventFilter(this);
    }
    for (PLDatePicker* picker : { static_cast<PLDatePicker*>(m_dpStart), static_cast<PLDatePicker*>(m_dpFinish),
             m_dpDeadline, m_dpConstraintDate }) {
        // The picker's text is turned into a value and judged before editing may end. The action
        // that follows can therefore write the value the picker holds without a second check, as
        // commitTextControl does.
        picker->setTextShouldEndEditing(
            [this, picker](const QString& text) { return isValidValue(valueOfTextControl(picker, text), picker); });
        picker->setAction([this, picker] {
            // An action that comes while showValues or clearData fills the pickers is dropped;
            // otherwise a value merely shown would be written to the selected tasks.
            if (m_filling)
                return;
            // The bit has to be set before the commit, because commitTextControl returns at once
            // for a control whose bit is off.
            m_didChangeFlags |= flagOfControl(picker);
            commitTextControl(picker);
        });
    }
    m_stDuration->setAction([this] { onStepperDurationClicked(); });
    m_stFixedCost->setAction([this] { onFixedCostStepperClicked(); });
    m_stPercentComplete->setAction([this] { onStepperPercentCompleteClicked(); });
    connect(m_pbDurationFormat, &QComboBox::activated, this, [this] { onDurationFormatChanged(); });
    connect(m_pbTaskModus, &QComboBox::activated, this, [this] { onTaskModusChanged(); });
    connect(m_pbConstraintType, &QComboBox::activated, this, [this] { onConstraintTypeChanged(); });
    connect(m_pbTaskType, &QComboBox::activated, this, [this] { onTaskTypeChanged(); });
    connect(m_pbCalendar, &QComboBox::activated, this, [this] { onCalendarChanged(); });
    connect(m_pbFixedCostAccrual, &QComboBox::activated, this, [this] { onFixedCostAccrualChanged(); });
    // Connects clicked, which Qt does not emit for a state set from code. The lambda keeps the
    // bare pointer to the column name, so callers must pass a string literal. From the mixed state
    // a click moves on to Checked, which writes true to the whole selection.
    const auto box = [this](QCheckBox* checkBox, const char* column) {
        connect(checkBox, &QCheckBox::clicked, this,
            [this, checkBox, column] { setValue(checkBox->checkState() == Qt::Checked, QString::fromLatin1(column)); });
    };
    box(m_cbElapsed, "PLTaskDurationEnumerated");
    box(m_cbEstimated, "PLTaskEstimated");
    box(m_cbEffortDriven, "PLTaskEffortDriven");
    box(m_cbInactive, "PLTaskInactive");
    box(m_cbIgnoreResourceCalendar, "PLTaskIgnoreResourceCalendar");
    box(m_cbShowAsMilestone, "PLTaskMilestone");
    box(m_cbHideBar, "PLTaskHideBar");
    box(m_cbShowRollup, "PLTaskDrawRollup");
    connect(m_cbComplete, &QCheckBox::clicked, this, [this] { onCbCompleteChanged(); });
    connect(m_btnNotes, &QPushButton::clicked, this, [this] { onButtonEditNotesClicked(); });
    connect(m_predesessorBtnAdd, &QPushButton::clicked, this, [this] { onPredesessorBtnAddClicked(); });
    connect(m_succsessorBtnAdd, &QPushButton::clicked, this, [this] { onSuccessorBtnAddClicked(); });
    connect(m_predesessorBtnRemove, &QPushButton::clicked, this, [this] { onPredesessorBtnRemoveClicked(); });
    connect(m_succsessorBtnRemove, &QPushButton::clicked, this, [this] { onSuccessorBtnRemoveClicked(); });
    for (PLLinksTableView* table : { m_predesessorTable, m_succsessorTable }) {
        QPushButton* remove = table == m_predesessorTable ? m_predesessorBtnRemove : m_succsessorBtnRemove;
        // The selection model belongs to the model set on the table, and setModel would install
        // another one. The tables therefore need their models before this point and must keep
        // them, or the remove buttons would stop following the selection.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [table, remove] { remove->setEnabled(table->selectionModel()->hasSelection()); });
        connect(table, &QTableView::doubleClicked, this, [this, table] { onLinksTableDblClick(table); });
    }
}

// One-time set-up after buildControls. The lists filled here are starting lists: the modes are
// replaced for hammock tasks, and the constraints for summaries or for the project's scheduling
// direction, each time showValues runs.
void PLTaskInspectorController::initView()
{
    PLInspectorChildViewController::initView();
    setTitle(taskPageText("TaskInspectorTitle"));
    setPopupItems(m_pbTaskModus, PLTaskInspectorValues::modeItems(false));
    setPopupItems(m_pbDurationFormat, PLTaskInspectorValues::unitItems());
    setPopupItems(m_pbConstraintType, PLTaskInspectorValues::constraintItems(false, true));
    setPopupItems(m_pbTaskType, PLTaskInspectorValues::taskTypeItems());
    setPopupItems(m_pbFixedCostAccrual, PLTaskInspectorValues::accrualItems());
    const QList<QWidget*> loop = keyLoop();
    // setTabOrder links two neighbours at a time, so the pairs are set from front to back: first
    // and second, then second and third.
    for (qsizetype i = 1; i < loop.size(); ++i)
        QWidget::setTabOrder(loop.at(i - 1), loop.at(i));
    for (auto* section : m_sections)
        section->restoreFromUserDefaults();
    m_customFieldsSection->restoreFromUserDefaults();
    initLabelWidth();
    setInitialFirstResponder(m_edtTaskName);
}

// The order in which Tab moves through the page. updateData also uses this list to enable the
// controls before the rules are applied, so a control left out has to be enabled there separately,
// as m_cbInactive is.
QList<QWidget*> PLTaskInspectorController::keyLoop() const
{
    return { m_edtTaskName, m_pbTaskModus, m_edtDuration, m_stDuration, m_pbDurationFormat, m_cbElapsed, m_cbEstimated,
        m_cbShowAsMilestone, m_dpStart, m_dpFinish, m_dpDeadline, m_cbComplete, m_edtPercentComplete,
        m_stPercentComplete, m_btnNotes, m_pbConstraintType, m_dpConstraintDate, m_pbTaskType, m_cbEffortDriven,
        m_pbCalendar, m_cbIgnoreResourceCalendar, m_edtFixedCost, m_stFixedCost, m_pbFixedCostAccrual,
        entryStylePopup(), m_cbHideBar, m_cbShowRollup };
}

QWidget* PLTaskInspectorController::initialFirstResponder() const
{
    return m_edtTaskName;
}

// createSection receives this method as a callback as well as the address of m_customFields, so
// the pointer is tested before its rows are used.
void PLTaskInspectorController::initLabelWidth()
{
    PLInspectorOutlineView::alignLabelWidths({ m_sectionRows[0], m_sectionRows[1], m_sectionRows[2] }, 112,
        m_customFields ? m_customFields->rows() : nullptr);
}

// The base class takes the document first, because updateCalendars then reads the calendars
// through project().
void PLTaskInspectorController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    PLInspectorChildViewController::setDocument(document, window);
    updateCalendars();
}

void PLTaskInspectorController::viewDidShow()
{
    PLInspectorChildViewController::viewDidShow();
    // Dropping earlier observers first keeps a repeated show from registering twice, which would
    // make each notification call its handler more than once.
    observers().clear();
    if (!document())
        return;
    auto& center = PLNotificationCenter::defaultCenter();
    const void* object = documentObject();
    // Notifications come in bursts (a recalculation posts several): one refresh per event-loop turn.
    const auto refresh = [this](const PLNotification&) { scheduleUpdate(); };
    for (const QString& name : { PLTaskDidChange, PLEntryStyleDidChange, PLResourceDidChange, PLAssignmentDidChange,
             PLNumberOfAssignmentsDidChange, PLColumnsDidChange })
        observers().push_back(center.observe(name, object, refresh));
    // A change of links reloads the two tables alone and leaves the fields as they are. It is
    // scheduled under 1 and the full refresh under 0, so the two are kept apart.
    observers().push_back(center.observe(
        PLLinksDidChange, object, [this](const PLNotification&) { scheduleOnce(1, [this] { initLinks(); }); }));
    // The calendar list is rebuilt at once and the values follow later, since showValues looks up
    // the selected calendar by its tag in that list.
    observers().push_back(center.observe(CalendarsDidChange, object, [this](const PLNotification&) {
        updateCalendars();
        scheduleUpdate();
    }));
}

// Observers and pending refreshes are removed before the page is emptied, so that no late
// updateData fills a hidden page again.
void PLTaskInspectorController::viewWillHide()
{
    PLInspectorChildViewController::viewWillHide();
    observers().clear();
    cancelScheduled();
    clearData();
}

void PLTaskInspectorController::scheduleUpdate()
{
    scheduleOnce(0, [this] { updateData(); });
}

void PLTaskInspectorController::updateCalendars()
{
    const QSignalBlocker blocker(m_pbCalendar);
    setPopupItems(m_pbCalendar, PLTaskInspectorValues::calendarItems(project()));
}

// Replaces all items with signals blocked. Separators get a tag as well, which lets
// onCalendarChanged tell them from calendars. clear() also removes a mixed item, so after this
// call rows match the positions in the given list.
void PLTaskInspectorController::setPopupItems(QComboBox* popup, const QList<PLInspectorPopupItem>& items)
{
    const QSignalBlocker blocker(popup);
    popup->clear();
    for (const auto& item : items) {
        if (item.separator) {
            popup->insertSeparator(popup->count());
            popup->setItemData(popup->count() - 1, qlonglong(item.tag), kTaskPageTagRole);
        } else {
            popup->addItem(item.title);
            popup->setItemData(popup->count() - 1, qlonglong(item.tag), kTaskPageTagRole);
        }
    }
}

// Tests the title and the tag together. A calendar could carry the same name as the mixed item,
// and only the pair marks the item that showPopupValue inserted at row 0.
bool PLTaskInspectorController::hasMixedItem(const QComboBox* popup)
{
    if (popup->count() == 0)
        return false;
    const int64_t tag = popup->itemData(0, kTaskPageTagRole).toLongLong();
    return popup->itemText(0) == taskPageMultipleText()
        && (tag == PLTaskInspectorTags::Mixed || tag == PLTaskInspectorTags::MixedCalendar);
}

// Selects the row of a common value, or inserts a mixed item at row 0 and selects it when the
// tasks differ. That item moves the others down by one, so it has to be gone before the next call;
// resetPopups sees to that. With five items, index 2 selects row 2, while 7 or -1 leaves nothing
// selected.
void PLTaskInspectorController::showPopupValue(QComboBox* popup, const std::optional<int64_t>& index, int64_t mixedTag)
{
    const QSignalBlocker blocker(popup);
    if (!index) {
        popup->insertItem(0, taskPageMultipleText());
        popup->setItemData(0, qlonglong(mixedTag), kTaskPageTagRole);
        popup->setCurrentIndex(0);
        return;
    }
    // A code without a unit (percent, none) selects no item.
    popup->setCurrentIndex(*index >= 0 && *index < popup->count() ? int(*index) : -1);
}

// A missing value stands for tasks that differ. The third state is allowed only as long as that
// lasts; with a common value the user can switch between on and off alone.
void PLTaskInspectorController::showCheckBox(QCheckBox* box, const std::optional<bool>& value)
{
    const QSignalBlocker blocker(box);
    box->setTristate(!value.has_value());
    box->setCheckState(!value ? Qt::PartiallyChecked : (*value ? Qt::Checked : Qt::Unchecked));
}

// Undoes what the previous showValues did to the lists. The modes are filled again in full,
// because they may be those for hammock tasks; the other pop-ups lose only their mixed item.
// Without this, a second mixed item would be stacked on the first and the rows would no longer
// match the indexes.
void PLTaskInspectorController::resetPopups()
{
    setPopupItems(m_pbTaskModus, PLTaskInspectorValues::modeItems(false));
    for (QComboBox* popup : { m_pbDurationFormat, m_pbConstraintType, m_pbTaskType, m_pbFixedCostAccrual }) {
        if (hasMixedItem(popup)) {
            const QSignalBlocker blocker(popup);
            popup->removeItem(0);
        }
    }
    if (hasMixedItem(m_pbCalendar)) {
        const QSignalBlocker blocker(m_pbCalendar);
        m_pbCalendar->removeItem(0);
    }
    for (QLineEdit* field : { m_edtTaskName, m_edtDuration, m_edtFixedCost, m_edtPercentComplete })
        field->setPlaceholderText(QString());
    for (PLDatePicker* picker : { static_cast<PLDatePicker*>(m_dpStart), static_cast<PLDatePicker*>(m_dpFinish),
             m_dpDeadline, m_dpConstraintDate })
        picker->setIsMultiple(false);
}

// Refreshes the page from the selection. The order counts: old mixed items go before new values
// are shown, m_values must be merged before showValues and applyEnabling read it, and the base
// class comes last. Without a project, a window or a selection it stops after enabling the
// controls.
void PLTaskInspectorController::updateData()
{
    // applyEnabling covers only part of the controls. The rest, such as the name and the fixed
    // cost, are enabled here and stay so.
    for (QWidget* control : keyLoop())
        control->setEnabled(true);
    m_cbInactive->setEnabled(true);
    for (QPushButton* button :
        { m_predesessorBtnAdd, m_succsessorBtnAdd, m_predesessorBtnRemove, m_succsessorBtnRemove })
        button->setEnabled(true);
    PLProject* project = this->project();
    PLInspectorWindowInterface* window = windowInterface();
    if (!project || !window || m_selectedEntries.isEmpty())
        return;
    // The page shows and edits tasks only: other rows of a mixed view are passed over.
    QList<const PLTask*> tasks;
    tasks.reserve(qsizetype(m_selectedEntries.count()));
    PLTask* first = nullptr;
    for (const auto& range : m_selectedEntries.ranges()) {
        // A range ends before location + length: location 4 with length 3 gives the rows 4, 5 and
        // 6.
        for (uint64_t row = range.location; row < range.location + range.length; ++row) {
            auto* task = dynamic_cast<PLTask*>(window->entryAtIndex(row));
            if (!task)
                continue;
            if (!first)
                first = task;
            tasks.append(task);
        }
    }
    // The page is filled only when the first selected row is a task. If a task comes later in the
    // selection but another kind of entry leads it, the page keeps what it shows.
    if (!first || !dynamic_cast<PLTask*>(window->entryAtIndex(m_selectedEntries.firstIndex())))
        return;
    // Counts selected entries, not tasks: one task selected together with a row of another kind
    // leaves m_currentTask null. The link tables are then empty, and isValidValue takes its checks
    // for several tasks.
    m_currentTask = m_selectedEntries.count() == 1 ? first : nullptr;
    initLinks();
    resetPopups();
    m_values = PLTaskInspectorValues::merge(tasks, *project);
    m_values.multiple = m_selectedEntries.count() > 1;
    showValues();
    m_customFields->showEntries(project, PLEntryType::Task, QList<const PLEntry*>(tasks.cbegin(), tasks.cend()));
    applyEnabling();
    // The fields now hold model values, so marks of earlier typing must go; otherwise leaving a
    // field would write the shown value back.
    m_didChangeFlags = 0;
    PLInspectorChildViewController::updateData();
}

// Copies m_values into the controls and writes nothing to the model. An empty optional means that
// the tasks differ, which appears as a placeholder, a mixed item or a partly checked box,
// depending on the control. m_filling has to be reset at the end, or the date fields would stay
// deaf to the user.
void PLTaskInspectorController::showValues()
{
    const PLTaskSelectionValues& v = m_values;
    PLProject* project = this->project();
    m_filling = true;
    // The placeholder appears only when the values differ. A value that is common but empty leaves
    // the field blank, so the two cases can be told apart.
    const auto showText = [](QLineEdit* field, const std::optional<QString>& text) {
        field->setText(text.value_or(QString()));
        field->setPlaceholderText(text ? QString() : taskPageMultipleText());
        field->setModified(false);
    };
    showText(m_edtTaskName, v.name);

    // Hammock tasks have a mode list of their own, which must be in place before the row is
    // chosen. resetPopups brings the usual list back at the next refresh.
    if (v.mode && v.allHammocks)
        setPopupItems(m_pbTaskModus, PLTaskInspectorValues::modeItems(true));
    showPopupValue(m_pbTaskModus, v.mode ? std::optional<int64_t>(int64_t(*v.mode)) : std::nullopt);

    // Set before the values, since a manually scheduled task can put free text in the field where
    // otherwise a date stands.
    m_dpStart->setManualMode(v.anyManual);
    m_dpFinish->setManualMode(v.anyManual);
    const auto showDate2 = [](PLDatePicker2* picker, const std::optional<PLDateTime>& date,
                               const std::optional<QString>& manualText, bool manual) {
        // A manual text shows as it is, an empty one as a date left empty.
        const bool text = manual && manualText && !manualText->isNull();
        // A null string means that there is no manual text, and the date is shown; a string that
        // is empty but not null counts as text. The multiple mark is used only if neither a common
        // date nor such a text exists.
        if (text)
            picker->setObjectValue(*manualText);
        else
            picker->setObjectValue(date ? taskPageDateValue(*date) : QVariant());
        picker->setIsMultiple(!date && !text);
    };
    showDate2(m_dpStart, v.start, v.manualStartText, v.anyManual);
    showDate2(m_dpFinish, v.finish, v.manualFinishText, v.anyManual);
    m_dpDeadline->setObjectValue(v.deadline ? taskPageDateValue(*v.deadline) : QVariant());
    m_dpDeadline->setIsMultiple(!v.deadline);
    m_dpStart->setDefaultDate(v.defaultStart);
    m_dpFinish->setDefaultDate(v.defaultFinish);
    m_dpDeadline->setDefaultDate(nsDateFromDateTime(v.defaultFinish));
    m_dpConstraintDate->setDefaultDate(nsDateFromDateTime(v.defaultStart));

    showText(m_edtDuration, v.durationText);
    m_stDuration->setValue(double(v.stepperDuration));
    m_stDuration->setIncrement(double(v.stepperIncrement));
    showPopupValue(m_pbDurationFormat, v.unitIndex);
    showCheckBox(m_cbElapsed, v.elapsed);
    showCheckBox(m_cbEstimated, v.estimated);

    if (v.constraintType) {
        // The list depends on whether all tasks are summaries and on the direction of scheduling.
        // The row below is looked up with the same allSummaries, so list and row fit together;
        // passing different values would select the wrong constraint. A missing project counts as
        // scheduled from its start.
        setPopupItems(m_pbConstraintType,
            PLTaskInspectorValues::constraintItems(v.allSummaries, !project || project->scheduleFromStart()));
        const QSignalBlocker blocker(m_pbConstraintType);
        m_pbConstraintType->setCurrentIndex(
            PLTaskInspectorValues::constraintItemIndex(*v.constraintType, v.allSummaries));
    } else {
        showPopupValue(m_pbConstraintType, std::nullopt);
    }
    m_dpConstraintDate->setObjectValue(v.constraintDate ? taskPageDateValue(*v.constraintDate) : QVariant());
    m_dpConstraintDate->setIsMultiple(!v.constraintDate);

    showPopupValue(m_pbTaskType, v.taskType ? std::optional<int64_t>(int64_t(*v.taskType)) : std::nullopt);
    if (v.calendarIndex) {
        const QSignalBlocker blocker(m_pbCalendar);
        // Searches by tag, because the rows of the calendar list are not the calendar indexes
        // themselves. A calendar that is not found gives -1, which becomes row 0.
        const int index = m_pbCalendar->findData(qlonglong(*v.calendarIndex), kTaskPageTagRole);
        m_pbCalendar->setCurrentIndex(std::max(index, 0));
    } else {
        showPopupValue(m_pbCalendar, std::nullopt, PLTaskInspectorTags::MixedCalendar);
    }
    // Remembered so that onCalendarChanged can go back to this row after the user picks the
    // command for editing calendars, which is no value of a task.
    m_lastSelectedCalendarIndex = m_pbCalendar->currentIndex() < 0 ? noIndex : uint64_t(m_pbCalendar->currentIndex());

    showCheckBox(m_cbInactive, v.inactive);
    showCheckBox(m_cbEffortDriven, v.effortDriven);
    showCheckBox(m_cbIgnoreResourceCalendar, v.ignoreResourceCalendar);
    showCheckBox(m_cbShowAsMilestone, v.milestone);
    showCheckBox(m_cbHideBar, v.hideBar);
    showCheckBox(m_cbShowRollup, v.drawRollup);

    const PLNumberFormatter* currency = project ? &project->sharedCurrencyFormatter() : nullptr;
    // The cost is written with the project's currency format, or as a plain number without a
    // project. Reading it back in valueOfTextControl uses the same currency formatter.
    showText(m_edtFixedCost,
        v.fixedCost ? std::optional<QString>(
            currency ? currency->stringFromNumber(*v.fixedCost) : QString::number(*v.fixedCost))
                    : std::nullopt);
    m_stFixedCost->setValue(v.fixedCost.value_or(0));
    showPopupValue(m_pbFixedCostAccrual, v.accrualIndex ? std::optional<int64_t>(*v.accrualIndex) : std::nullopt);

    showText(m_edtPercentComplete,
        v.percentComplete
            ? std::optional<QString>(PLNumberFormatter::percentFormatter().stringFromNumber(*v.percentComplete))
            : std::nullopt);
    m_stPercentComplete->setValue(v.percentComplete.value_or(0));
    // The box stands for a fraction of exactly 1: a task at 0.99 is unchecked, one at 1.0 is
    // checked, and tasks with different values give the mixed state.
    showCheckBox(
        m_cbComplete, v.percentComplete ? std::optional<bool>(*v.percentComplete == 1.0) : std::optional<bool>());

    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    // Styles can be offered only if the current view configuration has display types; otherwise
    // the pop-up is emptied and switched off. applyEnabling leaves this control alone, so the
    // state set here lasts.
    if (config && !config->displayTypes().isEmpty()) {
        entryStylePopup()->setEnabled(true);
        fillEntryStylePopup();
    } else {
        entryStylePopup()->setEnabled(false);
        entryStylePopup()->clear();
    }
    m_filling = false;
}

// Applies the rules worked out from m_values, so it must follow the merge. Controls not named here
// keep the state that updateData and showValues gave them.
void PLTaskInspectorController::applyEnabling()
{
    const PLTaskInspectorEnabling on = PLTaskInspectorValues::enabling(m_values);
    m_pbTaskModus->setEnabled(on.taskMode);
    m_dpDeadline->setEnabled(on.deadline);
    for (QWidget* control : { static_cast<QWidget*>(m_edtDuration), static_cast<QWidget*>(m_stDuration),
             static_cast<QWidget*>(m_cbEstimated), static_cast<QWidget*>(m_cbShowAsMilestone) })
        control->setEnabled(on.duration);
    m_dpStart->setEnabled(on.startFinish);
    m_dpFinish->setEnabled(on.startFinish);
    for (QWidget* control :
        { static_cast<QWidget*>(m_cbElapsed), static_cast<QWidget*>(m_pbCalendar), static_cast<QWidget*>(m_cbComplete),
            static_cast<QWidget*>(m_edtPercentComplete), static_cast<QWidget*>(m_stPercentComplete) })
        control->setEnabled(on.elapsedCalendarProgress);
    m_pbConstraintType->setEnabled(on.constraintType);
    m_dpConstraintDate->setEnabled(on.constraintDate);
    m_pbTaskType->setEnabled(on.taskType);
    m_cbEffortDriven->setEnabled(on.effortDriven);
    m_cbIgnoreResourceCalendar->setEnabled(on.ignoreResourceCalendar);
    m_predesessorBtnAdd->setEnabled(on.addLinks);
    m_succsessorBtnAdd->setEnabled(on.addLinks);
    // Off until a row is selected: initLinks has reset the tables just before, and the selection
    // handler switches the button on again.
    m_predesessorBtnRemove->setEnabled(false);
    m_succsessorBtnRemove->setEnabled(false);
}

// Empties the page when it is hidden. The task pointer is cleared before initLinks, so both table
// models let go of the task. The fields are emptied under m_filling with signals blocked for
// pop-ups and check boxes, so nothing of this reaches the tasks.
void PLTaskInspectorController::clearData()
{
    m_currentTask = nullptr;
    m_selectedEntries.clear();
    initLinks();
    m_filling = true;
    for (QLineEdit* field : { m_edtTaskName, m_edtDuration, m_edtFixedCost, m_edtPercentComplete })
        field->clear();
    for (QComboBox* popup :
        { m_pbTaskModus, m_pbDurationFormat, m_pbConstraintType, m_pbTaskType, m_pbCalendar, m_pbFixedCostAccrual }) {
        const QSignalBlocker blocker(popup);
        popup->setCurrentIndex(-1);
    }
    for (PLDatePicker* picker : { static_cast<PLDatePicker*>(m_dpStart), static_cast<PLDatePicker*>(m_dpFinish),
             m_dpDeadline, m_dpConstraintDate })
        picker->setObjectValue(QVariant());
    m_stFixedCost->setValue(0);
    m_stPercentComplete->setValue(0);
    for (QCheckBox* box : { m_cbEstimated, m_cbEffortDriven, m_cbIgnoreResourceCalendar, m_cbShowAsMilestone,
             m_cbHideBar, m_cbShowRollup, m_cbComplete }) {
        const QSignalBlocker blocker(box);
        box->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    m_didChangeFlags = 0;
    PLInspectorChildViewController::clearData();
}

// Links

void PLTaskInspectorController::initLinks()
{
    // Runs for a new selection and for changed links of the same task alike. The reset drops the
    // selection in both tables, which is why the remove buttons are switched off below and the
    // heights are computed again for the new number of rows.
    m_predecessorModel->setTask(m_currentTask);
    m_successorModel->setTask(m_currentTask);
    for (PLLinksTableView* table : { m_predesessorTable, m_succsessorTable })
        table->resizeColumnsToContents();
    m_predesessorBtnRemove->setEnabled(false);
    m_succsessorBtnRemove->setEnabled(false);
    updateLinkTableHeights();
}

// Fits the tables and their sections to the number of links. The box that holds a table and its
// buttons gets the full height, and the table 25 pixels less to leave room for the buttons: a
// height of 120 gives the table 120 - 27 + 2 = 95. The numbers 3 and 4 are the indexes given to
// buildSection.
void PLTaskInspectorController::updateLinkTableHeights()
{
    const std::pair<PLLinksTableView*, int> tables[] = { { m_predesessorTable, 3 }, { m_succsessorTable, 4 } };
    for (const auto& [table, section] : tables) {
        const PLLinkTableHeights heights = linkTableHeightsForRows(table->model()->rowCount());
        table->setFixedHeight(int(heights.table) - 27 + 2);
        table->parentWidget()->setFixedHeight(int(heights.table));
        m_sections[section]->setContainerHeight(heights.section);
    }
}

// Adding needs a single selected task, and the project summary task is passed over. The popover is
// placed at the box around the table, so it has an anchor even when the table has no rows. The new
// link reaches the table through the notification about changed links.
void PLTaskInspectorController::onPredesessorBtnAddClicked()
{
    PLProject* project = this->project();
    if (!m_currentTask || !project || m_currentTask == project->projectTask().get())
        return;
    QWidget* holder = m_predesessorTable->parentWidget();
    PLLinkPropsViewController::sharedController()->newPredecessorForTask(m_currentTask, QRectF(holder->rect()), holder);
}

void PLTaskInspectorController::onSuccessorBtnAddClicked()
{
    PLProject* project = this->project();
    if (!m_currentTask || !project || m_currentTask == project->projectTask().get())
        return;
    QWidget* holder = m_succsessorTable->parentWidget();
    PLLinkPropsViewController::sharedController()->newSuccessorForTask(m_currentTask, QRectF(holder->rect()), holder);
}

// Gathers the selected rows in a set and removes them in one call. Removing one link at a time
// would shift the rows behind it and make the remaining numbers point to other links. Row numbers
// are those of the task's own link list, as linkAtRow uses them.
void PLTaskInspectorController::removeSelectedLinks(PLLinksTableView* table, bool predecessors)
{
    PLProject* project = this->project();
    if (!m_currentTask || !project)
        return;
    PLIndexSet rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.add(uint64_t(index.row()));
    if (rows.isEmpty())
        return;
    if (predecessors)
        project->removePredecessorLinks(rows, m_currentTask);
    else
        project->removeSuccessorLinks(rows, m_currentTask);
}

void PLTaskInspectorController::onPredesessorBtnRemoveClicked()
{
    removeSelectedLinks(m_predesessorTable, true);
}

void PLTaskInspectorController::onSuccessorBtnRemoveClicked()
{
    removeSelectedLinks(m_succsessorTable, false);
}

void PLTaskInspectorController::onLinksTableDblClick(PLLinksTableView* table)
{
    if (!m_currentTask || !table->selectionModel()->hasSelection())
        return;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // Opens the topmost selected link, whatever order the selection reports: the rows 5, 2 and 3
    // give 2. If no full row is selected, the current row is taken, and linkAtRow gives null for a
    // row that does not exist.
    int row = rows.isEmpty() ? table->currentIndex().row() : rows.first().row();
    for (const QModelIndex& index : rows)
        row = std::min(row, index.row());
    auto* model = static_cast<PLLinksTableModel*>(table->model());
    if (const std::shared_ptr<PLLink> link = model->linkAtRow(row)) {
        const QRect rect(0, table->rowViewportPosition(row), table->viewport()->width(), table->rowHeight(row));
        PLLinkPropsViewController::sharedController()->editLink(link, m_currentTask, QRectF(rect), table);
    }
}

// Writing

void PLTaskInspectorController::setValue(const QVariant& value, const QString& column)
{
    // The one way from this page's own controls to the model: it packs the value, the column and
    // the selected entries into a request and lets the edit path apply it. Checks belong before
    // this call, and without a project nothing is written.
    PLProject* project = this->project();
    if (!project)
        return;
    PLInspectorEditPath::Request request;
    request.project = project;
    request.entries = entriesOfSelection();
    request.entryType = PLEntryType::Task;
    request.value = value;
    request.column = column;
    request.singleRow = m_selectedEntries.count() == 1;
    if (column == kTaskPageDurationFormat) {
        const uint64_t index = value.toULongLong();
        // The value is a row of the unit list, not a stored format. The format also depends on
        // whether a task is estimated or elapsed, so it is worked out for each task: two tasks
        // given the same unit can store different formats and keep those properties. The cast
        // relies on the request being for tasks.
        request.valueForEntry = [index](const PLEntry& entry) {
            const auto& task = static_cast<const PLTask&>(entry);
            return QVariant(storedValue(
                PLTaskInspectorValues::durationFormatForIndex(index, task.estimated(), task.durationEnumerated())));
        };
    }
    // The callback may outlive the page, so it holds a guarded pointer. When nothing changed, the
    // page is filled again, which puts the model's value back in place of the one the user
    // entered.
    QPointer<PLTaskInspectorController> self(this);
    request.nothingChanged = [self] {
        if (self)
            self->updateData();
    };
    PLInspectorEditPath::apply(std::move(request));
}

// For pop-ups whose value follows from the selected row. popupValue is told whether a mixed item
// stands at the top, as it moves the rows by one; when it gives no value, nothing is written.
void PLTaskInspectorController::writePopup(QComboBox* popup, const QString& column)
{
    if (const std::optional<int64_t> value
        = PLTaskInspectorValues::popupValue(popup->currentIndex(), hasMixedItem(popup)))
        setValue(qlonglong(*value), column);
}

// Writes only if the user has typed since the last refresh or commit, so a merely shown name is
// never sent back.
void PLTaskInspectorController::onTaskNameChanged()
{
    if (m_didChangeFlags & TaskName)
        setValue(m_edtTaskName->text(), kTaskPageName);
}

void PLTaskInspectorController::onDurationChanged()
{
    if (m_didChangeFlags & TaskDuration)
        setValue(m_edtDuration->text(), kTaskPageDurationString);
}

// A click on the stepper is an edit by itself and needs no typing bit. It writes a whole number to
// the numeric column, so no text has to be parsed.
void PLTaskInspectorController::onStepperDurationClicked()
{
    setValue(qlonglong(m_stDuration->value()), kTaskPageDuration);
}

void PLTaskInspectorController::onDurationFormatChanged()
{
    writePopup(m_pbDurationFormat, kTaskPageDurationFormat);
}

void PLTaskInspectorController::onTaskModusChanged()
{
    writePopup(m_pbTaskModus, QStringLiteral("PLTaskMode"));
}

void PLTaskInspectorController::onConstraintTypeChanged()
{
    // Uses the item's tag and not its row, because the list for summaries has other rows than the
    // usual one. The mixed item is no constraint, and choosing it writes nothing.
    const int64_t tag = m_pbConstraintType->currentData(kTaskPageTagRole).toLongLong();
    if (hasMixedItem(m_pbConstraintType) && m_pbConstraintType->currentIndex() == 0)
        return;
    // The message of a refusal shows; the write goes on and the task's own check refuses it.
    isValidValue(qlonglong(tag), m_pbConstraintType);
    setValue(qlonglong(tag), kTaskPageConstraintType);
}

void PLTaskInspectorController::onTaskTypeChanged()
{
    writePopup(m_pbTaskType, QStringLiteral("PLTaskType"));
}

void PLTaskInspectorController::onCalendarChanged()
{
    const int64_t tag = m_pbCalendar->currentData(kTaskPageTagRole).toLongLong();
    // Neither the mixed item nor a separator stands for a calendar.
    if (tag == PLTaskInspectorTags::MixedCalendar || tag == PLTaskInspectorTags::Separator)
        return;
    if (tag == PLTaskInspectorTags::EditCalendars) {
        // The command must not remain as the shown calendar, so the row from the last refresh is
        // selected again with signals blocked. If there was none, the pop-up is left as it is.
        if (m_lastSelectedCalendarIndex != noIndex) {
            const QSignalBlocker blocker(m_pbCalendar);
            m_pbCalendar->setCurrentIndex(int(m_lastSelectedCalendarIndex));
        }
        QPointer<PLTaskInspectorController> self(this);
        // The sheet opens 100 ms after this handler has returned, and only if the page and its
        // window still exist by then.
        QTimer::singleShot(100, this, [self] {
            if (self && self->windowInterface())
                self->windowInterface()->showManageProjectCalendarsSheet();
        });
        return;
    }
    setValue(qlonglong(tag), QStringLiteral("PLTaskInspectorCalendar"));
}

void PLTaskInspectorController::onFixedCostChanged()
{
    if (m_didChangeFlags & TaskFixedCost)
        setValue(valueOfTextControl(m_edtFixedCost, m_edtFixedCost->text()), kTaskPageFixedCost);
}

void PLTaskInspectorController::onFixedCostStepperClicked()
{
    setValue(m_stFixedCost->value(), kTaskPageFixedCost);
}

void PLTaskInspectorController::onFixedCostAccrualChanged()
{
    writePopup(m_pbFixedCostAccrual, QStringLiteral("PLTaskFixedCostAccrual"));
}

void PLTaskInspectorController::onCbCompleteChanged()
{
    // Writes the fraction, not a percentage. Clearing the box sets the progress to 0 and does not
    // bring back an earlier partial value.
    setValue(m_cbComplete->checkState() == Qt::Checked ? 1.0 : 0.0, kTaskPagePercentComplete);
}

void PLTaskInspectorController::onPercentCompleteChanged()
{
    if (m_didChangeFlags & TaskPercentComplete)
        setValue(valueOfTextControl(m_edtPercentComplete, m_edtPercentComplete->text()), kTaskPagePercentComplete);
}

void PLTaskInspectorController::onStepperPercentCompleteClicked()
{
    setValue(m_stPercentComplete->value(), kTaskPagePercentComplete);
}

void PLTaskInspectorController::onButtonEditNotesClicked()
{
    PLNotesEditController::sharedController()->showRelativeToRect(
        QRectF(m_btnNotes->rect()), m_btnNotes, project(), entriesOfSelection(), 0);
}

// Typing and checking

uint32_t PLTaskInspectorController::flagOfControl(const QObject* control) const
{
    // Maps a typed field to its bit in m_didChangeFlags. Other controls give 0, which the event
    // filter takes as "not ours" and which makes commitTextControl return true without writing. A
    // new typed field needs an entry here, or its text will not be committed.
    if (control == m_edtTaskName)
        return TaskName;
    if (control == m_edtDuration)
        return TaskDuration;
    if (control == m_dpStart)
        return TaskStart;
    if (control == m_dpFinish)
        return TaskFinish;
    if (control == m_dpDeadline)
        return TaskDeadline;
    if (control == m_dpConstraintDate)
        return TaskConstraintDate;
    if (control == m_edtFixedCost)
        return TaskFixedCost;
    if (control == m_edtPercentComplete)
        return TaskPercentComplete;
    return 0;
}

QString PLTaskInspectorController::columnOfControl(const QWidget* control) const
{
    // Names the column against which a value is checked. The task name is not among them:
    // isValidValue accepts it unchecked, and commitTextControl names its column itself.
    if (control == m_edtDuration)
        return kTaskPageDurationString;
    if (control == m_dpStart)
        return kTaskPageStart;
    if (control == m_dpFinish)
        return kTaskPageFinish;
    if (control == m_dpConstraintDate)
        return kTaskPageConstraintDate;
    if (control == m_dpDeadline)
        return kTaskPageDeadline;
    if (control == m_edtFixedCost)
        return kTaskPageFixedCost;
    if (control == m_edtPercentComplete)
        return kTaskPagePercentComplete;
    if (control == m_pbConstraintType)
        return kTaskPageConstraintType;
    return QString();
}

QVariant PLTaskInspectorController::valueOfTextControl(QWidget* control, const QString& text) const
{
    if (control == m_edtTaskName || control == m_edtDuration)
        return text;
    // PLDatePicker2 derives from PLDatePicker, so it must be tested first or the general case
    // would catch it. Its text is parsed by isEntryAcceptable, whose verdict is not needed here:
    // the caller judges the value afterwards.
    if (auto* picker2 = dynamic_cast<PLDatePicker2*>(control)) {
        QVariant value;
        picker2->isEntryAcceptable(text, &value, nullptr);
        return value;
    }
    if (auto* picker = dynamic_cast<PLDatePicker*>(control))
        return picker->objectValue();
    if (control == m_edtFixedCost) {
        PLProject* project = this->project();
        // An emptied cost is a cost of 0.
        if (text.trimmed().isEmpty())
            return 0.0;
        const std::optional<double> number = project ? project->sharedCurrencyFormatter().numberFromString(text)
                                                     : PLNumberFormatter().numberFromString(text);
        // A text that is no number gives an invalid QVariant, not 0, so that the check can refuse
        // it instead of storing a wrong cost.
        return number ? QVariant(*number) : QVariant();
    }
    if (control == m_edtPercentComplete) {
        const std::optional<double> number = PLNumberFormatter::percentFormatter().numberFromString(text);
        return number ? QVariant(*number) : QVariant();
    }
    return text;
}

bool PLTaskInspectorController::isValidValue(const QVariant& value, QWidget* control)
{
    // Judges a value for one control and reports a refusal there. A control without a column
    // passes, and a valid value also closes an error that is still showing. Nothing is written, so
    // the caller decides what a refusal means.
    const QString column = columnOfControl(control);
    if (column.isEmpty())
        return true;
    QVariant checked = value;
    // The task judges the percentage it stores; the field holds the fraction.
    if (control == m_edtPercentComplete && value.isValid())
        checked = value.toDouble() * 100.0;
    QString message;
    bool valid = true;
    // A single task judges the value with its own state. For several tasks a date field with
    // manual mode judges its present text, and other columns use the general check of PLTask. With
    // neither a task nor a project the value passes.
    if (m_currentTask) {
        valid = m_currentTask->isValidValue(checked, column, &message);
    } else if (auto* picker2 = dynamic_cast<PLDatePicker2*>(control)) {
        valid = picker2->isEntryAcceptable(picker2->text(), nullptr, &message);
    } else if (PLProject* project = this->project()) {
        valid = PLTask::isValidValue(checked, column, &message, project);
    }
    if (valid) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    refuse(control, message);
    return false;
}

// The beep comes even without a message, so a refusal is noticed in either case.
void PLTaskInspectorController::refuse(QWidget* control, const QString& message)
{
    if (!message.isEmpty())
        PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control, message);
    QApplication::beep();
}

bool PLTaskInspectorController::commitTextControl(QWidget* control)
{
    // Checks and writes a field the user has changed. True means that nothing holds the user back,
    // which includes a field without changes; false means that the text was refused. Its bit then
    // stays on, so the next attempt to leave the field checks it again.
    const uint32_t flag = flagOfControl(control);
    if (!(m_didChangeFlags & flag))
        return true;
    QString text;
    if (auto* field = qobject_cast<QLineEdit*>(control))
        text = field->text();
    // An emptied cost is replaced in the field by the formatted zero, so that the text agrees with
    // the value that is written.
    if (control == m_edtFixedCost && text.trimmed().isEmpty()) {
        const PLProject* project = this->project();
        text = project ? project->sharedCurrencyFormatter().stringFromNumber(0) : QStringLiteral("0");
        m_edtFixedCost->setText(text);
    }
    const bool isPicker = dynamic_cast<PLDatePicker*>(control) != nullptr;
    // A date field checked its text before it committed; the value it holds is the one to write.
    const QVariant value
        = isPicker ? static_cast<PLDatePicker*>(control)->objectValue() : valueOfTextControl(control, text);
    if (!isPicker && !isValidValue(value, control))
        return false;
    // Cleared before the write, because setValue can refresh the page or move the focus. A second
    // commit of the same field then finds the bit off and does not write again.
    m_didChangeFlags &= ~flag;
    if (control == m_edtTaskName)
        setValue(value, kTaskPageName);
    else
        setValue(value, columnOfControl(control));
    return true;
}

bool PLTaskInspectorController::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a typed field commits it. The event is only watched and still goes on to the base
    // class, so the field's own handling of the loss of focus is not cut off.
    if (event->type() == QEvent::FocusOut) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && flagOfControl(control) && !commitTextControl(control)) {
            // A refused text keeps the editing in its field.
            QPointer<QWidget> field(control);
            // The focus is still moving while this event is handled, so it is set back in the next
            // turn of the event loop. The guarded pointer covers a field that is destroyed before
            // then.
            QTimer::singleShot(0, this, [field] {
                if (field)
                    field->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    return PLInspectorChildViewController::eventFilter(watched, event);
}

bool PLTaskInspectorController::areEntriesValid()
{
    // Answers whether the page may be left, and writes pending text on the way. The custom fields
    // come first, and a refusal there stops before the page's own fields are touched. Fields that
    // were committed before a later one is refused keep their new values.
    if (!m_customFields->commitAll())
        return false;
    // Ending the editing of every typed field; the first refusal keeps the page.
    for (QLineEdit* field : { m_edtTaskName, m_edtDuration, m_edtFixedCost, m_edtPercentComplete }) {
        if (!commitTextControl(field)) {
            field->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}
