/*
 * Keeps the controls and one summary graph in step. editGraph takes shared ownership of the graph,
 * initControls copies the model into the controls, and observe subscribes to the graph's document
 * so that later changes are copied again. User actions go the other way, through the on... and
 * change... handlers, which look up the graph, or the series at a table row, and call its setter.
 * A table row number is the index of the series in the graph's values, so the table is rebuilt
 * whenever the values may have changed. The title is written only when its editing ends or the
 * popover closes, which must happen before detach releases the graph.
 */
#include "views/gantt/ui/PLSummaryGraphPropsController.h"

#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLTableCellView.h"
#include "controls/ui/PLTableViewPopUpButton.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLColor.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

const QString kTable = QStringLiteral("PLSummaryGraphProps");

QString text(const QString& key)
{
    return PLLocalizedString(kTable, key);
}

} // namespace

PLSummaryGraphPropsController& PLSummaryGraphPropsController::sharedController()
{
    // The constructor builds widgets, so the first call needs a running QApplication. The object
    // is never deleted, which keeps its widgets out of static destruction at exit.
    static auto* controller = new PLSummaryGraphPropsController();
    return *controller;
}

PLSummaryGraphPropsController::PLSummaryGraphPropsController()
{
    m_view = new QWidget();
    auto* grid = new QGridLayout(m_view);
    // Counts grid lines; the last widget placed on a line advances it.
    int row = 0;
    auto* title = new QLabel(text(QStringLiteral("SummaryGraphPropsTitle")), m_view);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, row++, 0, 1, 3);
    grid->addWidget(new QLabel(text(QStringLiteral("Title")), m_view), row, 0);
    m_edtTitle = new QLineEdit(m_view);
    grid->addWidget(m_edtTitle, row++, 1, 1, 2);
    // editingFinished comes with Return or the loss of focus, so a title is stored once per edit
    // and not once per keystroke.
    QObject::connect(m_edtTitle, &QLineEdit::editingFinished, this, [this] { onTitleChanged(); });

    grid->addWidget(new QLabel(text(QStringLiteral("Type")), m_view), row, 0);
    m_rbTypeTask = new QRadioButton(text(QStringLiteral("Task")), m_view);
    m_pbSummaryTask = new PLPopUpButton(m_view);
    grid->addWidget(m_rbTypeTask, row, 1);
    grid->addWidget(m_pbSummaryTask, row++, 2);
    m_rbTypeResource = new QRadioButton(text(QStringLiteral("Resource")), m_view);
    m_pbResource = new PLPopUpButton(m_view);
    grid->addWidget(m_rbTypeResource, row, 1);
    grid->addWidget(m_pbResource, row++, 2);
    // The type and the range are two choices: each pair is a group of its own, not one group of siblings.
    auto* typeGroup = new QButtonGroup(m_view);
    typeGroup->addButton(m_rbTypeTask);
    typeGroup->addButton(m_rbTypeResource);
    // Switching the type toggles both buttons, one off and one on. Reacting only to the one that
    // goes on gives a single call for each switch.
    QObject::connect(m_rbTypeTask, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading)
            onSummaryTypeChanged(PLSummaryGraph::TaskSummary);
    });
    QObject::connect(m_rbTypeResource, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading)
            onSummaryTypeChanged(PLSummaryGraph::ResourceSummary);
    });
    m_pbSummaryTask->setAction([this](int index) { onSummaryTaskChanged(index); });
    m_pbResource->setAction([this](int index) { onResourceChanged(index); });

    grid->addWidget(new QLabel(text(QStringLiteral("SummaryUnits")), m_view), row, 0);
    m_pbUnits = new PLPopUpButton(m_view);
    // The position of an entry is the stored value: onUnitsChanged casts the index to
    // PLTimelineUnitType and initControls selects by the same number. The third entry, months, is
    // index 2. Reordering these keys would change what a choice means.
    for (const char* key : { "PLLongDurationYearsDesc", "PLLongDurationQuartersDesc", "PLLongDurationMonthsDesc",
             "PLLongDurationWeeksDesc", "PLLongDurationDaysDesc" })
        m_pbUnits->addItem(PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key)));
    m_pbUnits->setAction([this](int index) { onUnitsChanged(index); });
    grid->addWidget(m_pbUnits, row++, 1, 1, 2);

    grid->addWidget(new QLabel(text(QStringLiteral("Range")), m_view), row, 0);
    m_rbWholeProject = new QRadioButton(text(QStringLiteral("WholeProject")), m_view);
    m_rbLimitRange = new QRadioButton(text(QStringLiteral("LimitToTimelineRange")), m_view);
    grid->addWidget(m_rbWholeProject, row++, 1, 1, 2);
    grid->addWidget(m_rbLimitRange, row++, 1, 1, 2);
    auto* rangeGroup = new QButtonGroup(m_view);
    rangeGroup->addButton(m_rbWholeProject);
    rangeGroup->addButton(m_rbLimitRange);
    // One connection serves both buttons: the group is exclusive, so choosing the whole project
    // turns this one off and arrives as false.
    QObject::connect(m_rbLimitRange, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_loading)
            onRangeChanged(on);
    });

    // The column positions are fixed by number in reloadTable and cellPopUp, so a new or moved
    // column must be changed there as well.
    m_tableValues = new QTableWidget(0, 5, m_view);
    m_tableValues->setHorizontalHeaderLabels({ text(QStringLiteral("Value")), text(QStringLiteral("Operation")),
        text(QStringLiteral("Display")), text(QStringLiteral("ShowLabel")), text(QStringLiteral("Color")) });
    m_tableValues->verticalHeader()->hide();
    m_tableValues->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableValues->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableValues->setMinimumSize(520, 140);
    QObject::connect(m_tableValues, &QTableWidget::itemSelectionChanged, this, [this] { updateRemoveButton(); });
    grid->addWidget(m_tableValues, row++, 0, 1, 3);

    auto* buttons = new QHBoxLayout();
    m_btnAddValue = new QPushButton(QStringLiteral("+"), m_view);
    m_btnRemoveValue = new QPushButton(QStringLiteral("−"), m_view);
    m_btnDone = new QPushButton(text(QStringLiteral("Done")), m_view);
    buttons->addWidget(m_btnAddValue);
    buttons->addWidget(m_btnRemoveValue);
    buttons->addStretch();
    buttons->addWidget(m_btnDone);
    grid->addLayout(buttons, row++, 0, 1, 3);
    QObject::connect(m_btnAddValue, &QPushButton::clicked, this, [this] { onBtnAddValueClicked(); });
    QObject::connect(m_btnRemoveValue, &QPushButton::clicked, this, [this] { onBtnRemoveValueClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, this, [this] { onBtnDoneClicked(); });

    m_popover = new PLNonVibrantPopover(m_view, this);
    m_popover->setBehavior(PLPopover::SemiTransient);
    m_popover->setDelegate(this);
    // Its title field and pop-ups need the keyboard: a pop-up opens only for a button that has it.
    m_popover->setCanBecomeKey(true);
    m_popover->setContentSize(m_view->sizeHint());
}

PLSummaryGraphPropsController::~PLSummaryGraphPropsController() = default;

void PLSummaryGraphPropsController::observe()
{
    // Dropping the old tokens first keeps a previous graph's document from driving the controls
    // and avoids double subscriptions.
    m_observers.clear();
    PLDocumentInterface* document = m_graph ? m_graph->document() : nullptr;
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    // A change in the number of series rebuilds only the table. A configuration change below
    // refreshes everything, since initControls ends with reloadTable.
    m_observers.push_back(center.observe(
        PLNumberOfSummaryGraphValuesDidChange, document, [this](const PLNotification&) { reloadTable(); }));
    m_observers.push_back(
        center.observe(PLSummaryGraphConfigDidChange, document, [this](const PLNotification&) { initControls(); }));
}

void PLSummaryGraphPropsController::editGraph(const std::shared_ptr<PLSummaryGraph>& graph)
{
    m_graph = graph;
    m_pbSummaryTask->removeAllItems();
    m_pbResource->removeAllItems();
    // Removing all rows also clears the current row, so reloadTable does not carry the previous
    // graph's selection over to the new one.
    m_tableValues->setRowCount(0);
    initControls();
    observe();
}

void PLSummaryGraphPropsController::showRelativeToRect(
    const QRectF& rect, QWidget* view, const std::shared_ptr<PLSummaryGraph>& graph)
{
    // The controls are filled before the size is measured, as the pop-up entries affect the size
    // hint.
    editGraph(graph);
    m_popover->setContentSize(m_view->sizeHint());
    m_popover->showRelativeToRect(rect, view, 3);
    m_edtTitle->setFocus();
}

bool PLSummaryGraphPropsController::popoverVisible() const
{
    return m_popover->isShown();
}

// Lets go of the graph and of everything filled from it. The observers go first, so that no
// notification refills the lists while they are being emptied. Running it twice does no more than
// once, which hidePopover relies on when closing has already led here through popoverDidClose.
void PLSummaryGraphPropsController::detach()
{
    m_observers.clear();
    m_pbSummaryTask->removeAllItems();
    m_pbResource->removeAllItems();
    m_tableValues->setRowCount(0);
    m_graph.reset();
}

void PLSummaryGraphPropsController::hidePopover()
{
    // Comes before detach, because without m_graph the typed title could no longer be stored.
    onTitleChanged();
    if (m_popover->isShown())
        m_popover->close();
    // Needed for a graph set through editGraph without opening the popover, where popoverDidClose
    // does not run.
    detach();
}

bool PLSummaryGraphPropsController::popoverShouldClose(PLPopover*)
{
    // Ending the title's editing commits it.
    onTitleChanged();
    return true;
}

void PLSummaryGraphPropsController::popoverDidClose(PLPopover*)
{
    detach();
}

void PLSummaryGraphPropsController::onBtnDoneClicked()
{
    // The title is stored while the observers still listen; they are then dropped so that closing
    // causes no refresh. The graph itself is released by popoverDidClose.
    onTitleChanged();
    m_observers.clear();
    if (m_popover->isShown())
        m_popover->close();
}

// Copies the graph into the controls. m_loading is set while the radio buttons change, because
// their toggled signals would otherwise write the values straight back. Setting the title text
// does not emit editingFinished, so it needs no such guard. With no graph the controls stay as
// they are.
void PLSummaryGraphPropsController::initControls()
{
    if (!m_graph)
        return;
    m_loading = true;
    m_edtTitle->setText(m_graph->title());
    // An empty title shows the default as a hint only: the field's text stays empty, so
    // onTitleChanged sees no difference and does not store the default.
    m_edtTitle->setPlaceholderText(m_graph->defaultTitle());
    const bool task = m_graph->summaryGraphType() == PLSummaryGraph::TaskSummary;
    // Both calls are needed: the checked button of an exclusive group ignores setChecked(false),
    // and it is the call with true on the other button that makes the switch. A type other than
    // TaskSummary is shown as a resource graph.
    m_rbTypeTask->setChecked(task);
    m_rbTypeResource->setChecked(!task);
    m_pbSummaryTask->setEnabled(task);
    m_pbResource->setEnabled(!task);
    // Only the list that applies is filled. The other is emptied, so that the disabled pop-up does
    // not show an old choice.
    if (task) {
        m_pbResource->removeAllItems();
        fillTaskList();
    } else {
        m_pbSummaryTask->removeAllItems();
        fillResourceList();
    }
    // The clamp keeps the selection on one of the five entries; a unit value of 6 would show entry
    // 4, days.
    m_pbUnits->selectItemAtIndex(std::clamp(int(m_graph->summaryUnit()), 0, 4));
    m_rbLimitRange->setChecked(m_graph->limitDateRange());
    m_rbWholeProject->setChecked(!m_graph->limitDateRange());
    m_loading = false;
    // Runs after m_loading is cleared, which is fine because reloadTable sets each cell's value
    // before connecting its handler.
    reloadTable();
}

void PLSummaryGraphPropsController::fillTaskList()
{
    m_pbSummaryTask->removeAllItems();
    PLProject* project = m_graph->project();
    if (!project)
        return;
    const auto projectTask = project->projectTask();
    // The project task goes first, so entry 0 is the whole project and matches the fallback below.
    if (projectTask)
        m_pbSummaryTask->addItem(
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectTask"))
                + QStringLiteral(" (%1)").arg(projectTask->name()),
            qulonglong(projectTask->taskId()));
    // The project task is skipped here because it is already listed, and tasks that are not
    // summaries are left out.
    for (const auto& task : project->tasks())
        if (task && task != projectTask && task->summary())
            m_pbSummaryTask->addItem(task->name(), qulonglong(task->taskId()));
    const auto current = m_graph->summaryTask();
    if (!current || !m_pbSummaryTask->selectItemWithTag(int(current->taskId()))) {
        if (m_pbSummaryTask->numberOfItems() > 0)
            m_pbSummaryTask->selectItemAtIndex(0);
        if (projectTask) {
            // Without a selectable summary task the graph sums the whole project, silently.
            const bool undo = m_graph->registerUndo();
            const bool notify = m_graph->notify();
            m_graph->setRegisterUndo(false);
            m_graph->setNotify(false);
            m_graph->setSummaryTask(projectTask);
            m_graph->setRegisterUndo(undo);
            m_graph->setNotify(notify);
        }
    }
}

void PLSummaryGraphPropsController::fillResourceList()
{
    m_pbResource->removeAllItems();
    PLProject* project = m_graph->project();
    if (!project)
        return;
    const auto resources = project->resourcesSortedByName();
    // Resources of all types are listed here, while the resource-usage popover offers only Work
    // resources.
    for (const auto& resource : resources)
        if (resource)
            m_pbResource->addItem(resource->name(), qlonglong(resource->resourceId()));
    const auto current = m_graph->resource();
    // Reached when the graph has no resource or one that is not in the list. An empty list leaves
    // the graph unchanged.
    if ((!current || !m_pbResource->selectItemWithTag(int(current->resourceId()))) && !resources.isEmpty()) {
        m_pbResource->selectItemAtIndex(0);
        {
            // The scope is given false for undo and the graph's present notify value, unlike
            // fillTaskList, which silences both. The braces end it right after the assignment.
            const PLQuietScope quiet(*m_graph, false, m_graph->notify());
            m_graph->setResource(resources.front());
        }
    }
}

// Gives null when the cell does not exist, as for a row past the end, and callers must check for
// it. Columns 3 and 4 hold a check box and a colour picker, and reloadTable sets no pop-up for
// them.
PLPopUpButton* PLSummaryGraphPropsController::cellPopUp(int row, int column) const
{
    auto* cell = dynamic_cast<PLTableCellView*>(m_tableValues->cellWidget(row, column));
    return cell ? cell->tvPopUpButton.data() : nullptr;
}

void PLSummaryGraphPropsController::reloadTable()
{
    if (!m_graph)
        return;
    // Read before the row count changes, since removing rows can move the current row.
    const int selected = m_tableValues->currentRow();
    const auto& values = m_graph->values();
    m_tableValues->setRowCount(int(values.size()));
    const QStringList columnNames = PLGridAssignmentColumns::detailUsageColumnNames();
    const auto& columns = PLGridAssignmentColumns::detailUsageColumns();
    for (int row = 0; row < int(values.size()); ++row) {
        const auto& series = values[row];
        // Builds one pop-up cell. fill runs at once and before the action is set, so selecting the
        // initial entry does not reach the model. The action is copied into the handler, because
        // it is called long after this loop has ended; it therefore captures only the controller
        // and is passed the row.
        const auto popUpCell = [&](int column, const std::function<void(PLTableViewPopUpButton*)>& fill,
                                   const std::function<void(int, int)>& action) {
            auto* cell = new PLTableCellView();
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(1, 0, 1, 0);
            auto* popUp = new PLTableViewPopUpButton(cell);
            layout->addWidget(popUp);
            cell->tvPopUpButton = popUp;
            fill(popUp);
            popUp->setAction([this, row, action](int index) {
                // Using a cell's control does not by itself select its row, so this makes the
                // remove button apply to the row just edited.
                m_tableValues->selectRow(row);
                action(row, index);
            });
            m_tableValues->setCellWidget(row, column, cell);
        };
        popUpCell(
            0,
            [&](PLTableViewPopUpButton* popUp) {
                // A series whose column is not in the list shows the first entry.
                int selectedIndex = 0;
                for (const QString& name : columnNames) {
                    if (name == QLatin1String("-")) {
                        popUp->addSeparator();
                        continue;
                    }
                    // The name is kept as the entry's data for changeColumnName. A name without a
                    // column description is shown as it is, and choosing it changes nothing.
                    const auto column = columns.value(name);
                    QAction* item = popUp->addItem(column ? column->caption() : name, name);
                    // The position is asked for instead of counted, because the separators lie
                    // between the entries.
                    if (name == series->columnIdentifier())
                        selectedIndex = popUp->indexOfItem(item);
                }
                popUp->selectItemAtIndex(selectedIndex);
            },
            [this](int r, int index) { changeColumnName(r, index); });
        popUpCell(
            1,
            [&](PLTableViewPopUpButton* popUp) {
                // The order must match PLSummaryType, as the index is cast to it in
                // changeOperation: entry 0 is the sum and entry 5 the standard deviation.
                for (const char* key :
                    { "PLSummaryTypeSummary", "PLSummaryTypeCummulativeSummary", "PLSummaryTypeMinimum",
                        "PLSummaryTypeMaximum", "PLSummaryTypeAverage", "PLSummaryTypeStandardDeviation" })
                    popUp->addItem(text(QString::fromLatin1(key)));
                popUp->selectItemAtIndex(int(series->summaryType()));
            },
            [this](int r, int index) { changeOperation(r, index); });
        popUpCell(
            2,
            [&](PLTableViewPopUpButton* popUp) {
                // These three entries follow PLSummaryDisplayType in the same way, with indexes 0
                // to 2.
                for (const char* key :
                    { "PLSummaryDisplayTypeBar", "PLSummaryDisplayTypeLine", "PLSummaryDisplayTypeNumeric" })
                    popUp->addItem(text(QString::fromLatin1(key)));
                popUp->selectItemAtIndex(int(series->displayType()));
            },
            [this](int r, int index) { changeDisplayType(r, index); });
        auto* labelCell = new PLTableCellView();
        auto* labelLayout = new QHBoxLayout(labelCell);
        labelLayout->setContentsMargins(4, 0, 1, 0);
        auto* box = new QCheckBox(labelCell);
        // Set before the signal is connected, so that building the row does not call
        // changeShowLabels.
        box->setChecked(series->showLabel());
        labelLayout->addWidget(box);
        QObject::connect(box, &QCheckBox::toggled, this, [this, row](bool on) {
            m_tableValues->selectRow(row);
            changeShowLabels(row, on);
        });
        m_tableValues->setCellWidget(row, 3, labelCell);
        auto* colorCell = new PLTableCellView();
        auto* colorLayout = new QHBoxLayout(colorCell);
        colorLayout->setContentsMargins(1, 0, 1, 0);
        auto* picker = new PLColorPicker(colorCell);
        picker->setSendsColorAsObjectValue(true);
        picker->setDefaultColor(series->defaultColor());
        picker->setCurrentColor(series->color() ? series->color() : series->defaultColor());
        colorLayout->addWidget(picker);
        colorCell->colorPicker = picker;
        // The picker passes its colour as a QVariant, which changeColor converts. The index
        // argument is not used.
        picker->setAction([this, row, picker](int) {
            m_tableValues->selectRow(row);
            changeColor(row, picker->objectValue());
        });
        m_tableValues->setCellWidget(row, 4, colorCell);
    }
    // Keeps the selection on the same row, or on the last one if the table got shorter: with row 3
    // selected and three series left, min(3, 2) selects row 2. Without an earlier selection none
    // is made.
    if (selected >= 0 && !values.isEmpty())
        m_tableValues->selectRow(std::min(selected, int(values.size()) - 1));
    updateRemoveButton();
}

void PLSummaryGraphPropsController::updateRemoveButton()
{
    // The last series cannot be removed, so the button needs a current row and at least two
    // series. onBtnRemoveValueClicked tests the same conditions again.
    m_btnRemoveValue->setEnabled(m_graph && m_tableValues->currentRow() >= 0 && m_graph->values().size() > 1);
}

void PLSummaryGraphPropsController::onTitleChanged()
{
    // Called from several closing steps in a row, so an unchanged title is not written again.
    // After detach there is no graph and the call does nothing.
    if (m_graph && m_edtTitle->text() != m_graph->title())
        m_graph->setTitle(m_edtTitle->text());
}

void PLSummaryGraphPropsController::onSummaryTypeChanged(int type)
{
    // Only the model is changed here. The matching list is filled when the configuration
    // notification runs initControls.
    if (m_graph && m_graph->summaryGraphType() != type)
        m_graph->setSummaryGraphType(type);
}

void PLSummaryGraphPropsController::onSummaryTaskChanged(int index)
{
    PLProject* project = m_graph ? m_graph->project() : nullptr;
    QAction* item = m_pbSummaryTask->itemAtIndex(index);
    if (!project || !item)
        return;
    const uint64_t id = item->data().toULongLong();
    std::shared_ptr<PLTask> task;
    // The project task is tried first, so it is found whether or not the project's task list
    // contains it. In the loop below, the first match wins.
    if (project->projectTask() && project->projectTask()->taskId() == id)
        task = project->projectTask();
    for (const auto& candidate : project->tasks())
        if (!task && candidate && candidate->taskId() == id)
            task = candidate;
    if (task && task != m_graph->summaryTask())
        m_graph->setSummaryTask(task);
}

void PLSummaryGraphPropsController::onResourceChanged(int index)
{
    PLProject* project = m_graph ? m_graph->project() : nullptr;
    QAction* item = m_pbResource->itemAtIndex(index);
    if (!project || !item)
        return;
    // The entry's id is looked up in the project as it is now; an id that no longer exists leaves
    // the graph as it was.
    for (const auto& resource : project->resourcesSortedByName())
        if (resource && resource->resourceId() == item->data().toLongLong()) {
            if (resource != m_graph->resource())
                m_graph->setResource(resource);
            return;
        }
}

void PLSummaryGraphPropsController::onUnitsChanged(int index)
{
    // The bounds match the five entries added in the constructor, so the cast never gets a number
    // without an entry.
    if (m_graph && index >= 0 && index <= 4)
        m_graph->setSummaryUnit(PLTimelineUnitType(index));
}

void PLSummaryGraphPropsController::onRangeChanged(bool limit)
{
    if (m_graph)
        m_graph->setLimitDateRange(limit);
}

void PLSummaryGraphPropsController::changeColumnName(int row, int index)
{
    const auto series = m_graph ? m_graph->valueAtIndex(row) : nullptr;
    PLPopUpButton* popUp = cellPopUp(row, 0);
    QAction* item = popUp ? popUp->itemAtIndex(index) : nullptr;
    if (!series || !item)
        return;
    // The entry's data is the column name set in reloadTable. A name with no description gives
    // null and the series keeps its column.
    if (const auto column = PLGridAssignmentColumns::detailUsageColumns().value(item->data().toString()))
        series->setColumnDescription(column);
}

void PLSummaryGraphPropsController::changeOperation(int row, int index)
{
    // Accepts the six operations by index; a pop-up with no selection or a row without a series
    // changes nothing.
    if (const auto series = m_graph ? m_graph->valueAtIndex(row) : nullptr; series && index >= 0 && index <= 5)
        series->setSummaryType(PLSummaryType(index));
}

void PLSummaryGraphPropsController::changeDisplayType(int row, int index)
{
    if (const auto series = m_graph ? m_graph->valueAtIndex(row) : nullptr; series && index >= 0 && index <= 2)
        series->setDisplayType(PLSummaryDisplayType(index));
}

void PLSummaryGraphPropsController::changeShowLabels(int row, bool show)
{
    if (const auto series = m_graph ? m_graph->valueAtIndex(row) : nullptr)
        series->setShowLabel(show);
}

void PLSummaryGraphPropsController::changeColor(int row, const QVariant& color)
{
    const auto series = m_graph ? m_graph->valueAtIndex(row) : nullptr;
    if (!series)
        return;
    // A value that cannot be turned into a colour is dropped, and the series keeps the one it has.
    if (const PLColorPtr value = PLColor::colorWithColor(color))
        series->setColor(value);
}

void PLSummaryGraphPropsController::onBtnAddValueClicked()
{
    if (!m_graph)
        return;
    m_graph->addNewValue();
    // Rebuilt here without waiting for a notification, which does not come when the graph has no
    // document, so that the new row exists before it is selected. Going from two series to three
    // selects row 2.
    reloadTable();
    m_tableValues->setFocus();
    m_tableValues->selectRow(int(m_graph->values().size()) - 1);
    m_tableValues->scrollToBottom();
    updateRemoveButton();
}

void PLSummaryGraphPropsController::onBtnRemoveValueClicked()
{
    if (!m_graph || m_graph->values().size() <= 1)
        return;
    // Read before the removal, as the rebuilt table may have another current row.
    const int first = m_tableValues->currentRow();
    if (first < 0)
        return;
    m_tableValues->setFocus();
    m_graph->removeValueAtIndex(first);
    reloadTable();
    // Selects the row above the removed one: removing row 2 selects row 1, and removing row 0
    // gives max(0, -1) and stays on row 0.
    m_tableValues->selectRow(std::max(0, first - 1));
    updateRemoveButton();
}
