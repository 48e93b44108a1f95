/*
 * Lets the user collect new assignments for one task in three tables, with a preview of the task
 * above them, and applies them on OK. The model owns the rows: the buttons and menu entries change
 * the model, its onRowsChanged callback runs reloadTables, and the tables get their entries from
 * there. Table 0 is the preview; tables 1 to 3 are work, material and cost, an order that the
 * setups, the labels, the row types and tableIndex share. The constructor builds the controls
 * before initSheet fills them, and the destructor takes the tables down before the model and the
 * configurations go.
 */
#include "dialogs/ui/PLNewAssignmentsController.h"

#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLAssignmentTableView.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLImage.h"
#include "foundation/PLStoredEnum.h"
#include "grid/ui/PLScrollView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "styles/PLStyleTypes.h"
#include "viewconfig/PLResourceAssignmentsDisplayConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString newAssignmentsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLNewAssignmentsStrings"), QLatin1String(key));
}

/// The tables in display order: configuration name, table of columns and the style type of the rows.
struct NewAssignmentsTableSetup
{
    const char* configName;
    const char* tableName;
};
// The position in this list is the table's index in m_tables, m_configs and m_scrollViews. The
// preview and the work table share a configuration name and differ in their columns.
constexpr NewAssignmentsTableSetup kNewAssignmentsTableSetups[] = {
    { "PLWorkAssignments", "AssignmentTableColumns" },
    { "PLWorkAssignments", "WorkAssignmentTableColumns" },
    { "PLMaterialAssignments", "MaterialAssignmentTableColumns" },
    { "PLCostAssignments", "CostAssignmentTableColumns" },
};

// Entry i belongs to table i + 1, because the preview at index 0 has no type of its own: Material
// is entry 1 here and table 2.
constexpr PLResourceType kNewAssignmentsRowTypes[]
    = { PLResourceType::Work, PLResourceType::Material, PLResourceType::Cost };

} // namespace

PLNewAssignmentsController* PLNewAssignmentsController::showForTask(
    PLTask* task, const QList<PLResource*>& resourcesToAdd, QWidget* onWindow)
{
    if (!task || !task->project() || !onWindow)
        return nullptr;
    QWidget* window = onWindow->window();
    window->raise();
    window->activateWindow();
    // The sheet is opened over the top-level window, not over the widget passed in. As it deletes
    // itself after its end, a caller must not use the returned pointer beyond that.
    auto* sheet = new PLNewAssignmentsController(task, resourcesToAdd, window);
    // OK hands the rows over before the sheet ends; the sheet deletes itself once it ended.
    sheet->beginSheet(nullptr);
    return sheet;
}

PLNewAssignmentsController::PLNewAssignmentsController(
    PLTask* task, const QList<PLResource*>& resourcesToAdd, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_model(std::make_unique<PLNewAssignmentsModel>(task))
    , m_resourcesToAdd(resourcesToAdd)
{
    buildControls();
    initSheet();
}

PLNewAssignmentsController::~PLNewAssignmentsController()
{
    // The observer's callback holds `this`, so it has to go before the sheet does. An id of 0
    // means that none was registered.
    if (m_appearanceObserver)
        PLNotificationCenter::defaultCenter().removeObserver(m_appearanceObserver);
    // The model is a member and outlives this body; without the callback it can no longer reach
    // tables that are being deleted.
    m_model->onRowsChanged = nullptr;
    // The tables go before the configurations they show.
    for (size_t i = 0; i < m_tables.size(); ++i) {
        // The entries are dropped while the model they came from still exists.
        m_tables[i]->entries().clear();
        // The scroll view holds its table.
        delete m_scrollViews[i];
        m_scrollViews[i] = nullptr;
        m_tables[i] = nullptr;
    }
}

int PLNewAssignmentsController::tableIndex(PLResourceType type)
{
    switch (type) {
    case PLResourceType::Material:
        return 2;
    case PLResourceType::Cost:
        return 3;
    case PLResourceType::Work:
        break;
    }
    // Work, and a value outside the three types, lands on table 1. The result is never 0, so
    // addButton and removeButton can subtract 1 and stay within their three entries.
    return 1;
}

PLAssignmentTableView* PLNewAssignmentsController::tableForType(PLResourceType type) const
{
    return m_tables[size_t(tableIndex(type))];
}

QPushButton* PLNewAssignmentsController::addButton(PLResourceType type) const
{
    return m_addButtons[size_t(tableIndex(type) - 1)];
}

QPushButton* PLNewAssignmentsController::removeButton(PLResourceType type) const
{
    return m_removeButtons[size_t(tableIndex(type) - 1)];
}

void PLNewAssignmentsController::buildControls()
{
    PLProject* project = m_model->project();
    PLTask* task = m_model->task();
    setWindowTitle(newAssignmentsText("NewAssignmentTitle") + task->name());
    auto* layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(newAssignmentsText("NewAssignmentTitle") + task->name(), this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);

    auto* options = new QHBoxLayout;
    m_pbTaskType = new QComboBox(this);
    for (const char* key : { "PLFixedUnits", "PLFixedDuration", "PLFixedWork" })
        m_pbTaskType->addItem(PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key)));
    m_cbEffortDriven = new QCheckBox(newAssignmentsText("EffortDriven"), this);
    auto* completeLabel = new QLabel(newAssignmentsText("CompleteThrought"), this);
    m_edtCompleteThrought = new QLineEdit(this);
    m_edtCompleteThrought->setReadOnly(true);
    options->addWidget(m_pbTaskType);
    options->addWidget(m_cbEffortDriven);
    options->addStretch(1);
    options->addWidget(completeLabel);
    options->addWidget(m_edtCompleteThrought);
    layout->addLayout(options);

    // The constructor can be called without showForTask's checks, so a task without a project
    // gives a null document here.
    PLDocumentInterface* document = project ? project->document() : nullptr;
    const char* labels[] = { "CurrentResources", "NewWorkResources", "NewMaterialResources", "NewCostResources" };
    for (size_t i = 0; i < 4; ++i) {
        // The table below gets a raw pointer to this configuration; the shared pointer in
        // m_configs keeps it alive as long as the table.
        auto config = PLContentViewDisplayConfig::create<PLResourceAssignmentsDisplayConfig>(
            QLatin1String(kNewAssignmentsTableSetups[i].configName), project);
        config->setRegisterUndo(false);
        config->setCurrentTableName(QLatin1String(kNewAssignmentsTableSetups[i].tableName));
        config->setScaleFactor(1.5);
        m_configs[i] = config;
        // The header's buttons are made before the table below them: Tab goes in the order they show.
        auto* header = new QHBoxLayout;
        header->addWidget(new QLabel(newAssignmentsText(labels[i]), this));
        header->addStretch(1);
        // The preview gets no buttons, which is why the button lists are shifted by one: table 3,
        // the cost table, has its buttons in entry 2.
        if (i > 0) {
            const PLResourceType type = kNewAssignmentsRowTypes[i - 1];
            auto* add = new QPushButton(QStringLiteral("+"), this);
            add->setToolTip(newAssignmentsText("AddAssignment"));
            // An auto-default button with the focus would take Return for itself; with this off,
            // Return goes to OK, the default button.
            add->setAutoDefault(false);
            auto* remove = new QPushButton(QStringLiteral("\u2212"), this);
            remove->setToolTip(newAssignmentsText("RemoveAssignment"));
            remove->setAutoDefault(false);
            header->addWidget(add);
            header->addWidget(remove);
            m_addButtons[i - 1] = add;
            m_removeButtons[i - 1] = remove;
            connect(add, &QPushButton::clicked, this, [this, type] { onBtnAddResourceClicked(type); });
            connect(remove, &QPushButton::clicked, this, [this, type] { onBtnRemoveResourceClicked(type); });
        }

        auto* table = new PLAssignmentTableView(document);
        if (i == 0) {
            table->setAllowsEditing(false);
            table->setAllowsSelection(false);
            table->setContentStyleName(PLTaskAssignmentsStyleType);
            // The task's preview can be neither selected nor edited: the keyboard has nothing to do there.
            table->setFocusPolicy(Qt::NoFocus);
        }
        table->setDisplayConfig(config.get());
        table->setScaleFactor(1.5);
        m_tables[i] = table;
        auto* scrollView = new PLScrollView(this);
        // The table takes the keyboard, not the scroll view around it.
        scrollView->setFocusPolicy(Qt::NoFocus);
        scrollView->setDocumentView(table);
        if (i > 0)
            scrollView->setHasVerticalScroller(true);
        scrollView->setMinimumSize(720, i == 0 ? 90 : 110);
        m_scrollViews[i] = scrollView;
        layout->addLayout(header);
        layout->addWidget(scrollView, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(newAssignmentsText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOK = new QPushButton(newAssignmentsText("OK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    m_newAssignmentMenu = new PLFilteringMenu(this);
    // The search field the menu's filter may use; it is placed in no view.
    m_menuSearchField = new QLineEdit(this);
    m_menuSearchField->setGeometry(0, 0, 150, 22);
    m_menuSearchField->hide();
    connect(m_newAssignmentMenu, &QMenu::aboutToHide, this, [this] { update(); });

    // `activated` and `clicked` come from the user, not from setCurrentIndex or setChecked. The
    // handlers and initSheet can therefore set these controls from the model without writing back
    // to it.
    connect(m_pbTaskType, &QComboBox::activated, this, [this] { onTaskTypeChanged(); });
    connect(m_cbEffortDriven, &QCheckBox::clicked, this, [this] { onEffortDrivenChanged(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOkClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

void PLNewAssignmentsController::initSheet()
{
    PLTask* task = m_model->task();
    PLProject* project = m_model->project();
    // The popup's index is the numeric value of the task type, so the items in buildControls must
    // keep the order of PLTaskType.
    m_pbTaskType->setCurrentIndex(int(m_model->taskType()));
    m_cbEffortDriven->setChecked(m_model->effortDriven());
    m_cbEffortDriven->setEnabled(m_model->effortDrivenEditable());
    m_pbTaskType->setEnabled(m_model->taskTypeEditable());
    // A value of 0 or less, or PLNoDate, leaves the field empty instead of showing a meaningless
    // date.
    const PLDateTime completeThrough = task->completeThrough();
    m_edtCompleteThrought->setText(completeThrough > 0 && completeThrough != PLNoDate && project
            ? project->longDateString(completeThrough)
            : QString());
    // Set before the list is filled, so that rows reported during the filling already reach the
    // tables. The tables must exist by then, as reloadTables uses them unchecked.
    m_model->onRowsChanged = [this] { reloadTables(); };
    m_model->initAssignmentsList(m_resourcesToAdd);
    for (PLAssignmentTableView* table : m_tables)
        table->currentThemeDidChange();
    m_appearanceObserver = PLNotificationCenter::defaultCenter().addObserver(
        PLAppearanceDidChange, nullptr, [this](const PLNotification&) { onAppearanceDidChange(); });
}

void PLNewAssignmentsController::reloadTables()
{
    // The four tables get their entries before the first one is drawn again, so no table reloads
    // while another still holds old rows.
    m_tables[0]->entries() = m_model->taskRows();
    for (PLResourceType type : kNewAssignmentsRowTypes)
        tableForType(type)->entries() = m_model->rowEntries(type);
    // The new rows first, then the task's preview.
    for (size_t i : { 1, 2, 3, 0 })
        m_tables[i]->reloadData();
}

void PLNewAssignmentsController::onAppearanceDidChange()
{
    for (PLAssignmentTableView* table : m_tables)
        table->currentThemeDidChange();
}

void PLNewAssignmentsController::onTaskTypeChanged()
{
    // Without a current item the index is -1, which the clamp turns into 0.
    m_model->setTaskType(PLTaskType(std::clamp(m_pbTaskType->currentIndex(), 0, 2)));
    // The model decides what a type means for the effort-driven setting, so the box is read back
    // after the change instead of keeping its old state.
    m_cbEffortDriven->setChecked(m_model->effortDriven());
    m_cbEffortDriven->setEnabled(m_model->effortDrivenEditable());
}

void PLNewAssignmentsController::onEffortDrivenChanged()
{
    m_model->setEffortDriven(m_cbEffortDriven->isChecked());
}

void PLNewAssignmentsController::buildResourcesMenu(PLResourceType type, const QString& searchString)
{
    // Clearing the menu deletes the actions it owns, and their connections with them, so entries
    // from the last build can't fire.
    m_newAssignmentMenu->clear();
    m_lastSearchString.clear();
    for (PLResource* resource : m_model->candidateResources(type, searchString)) {
        QAction* item = m_newAssignmentMenu->addAction(resource->name());
        if (const auto image = resource->libraryImage())
            item->setIcon(QIcon(QPixmap::fromImage(image->image())));
        connect(item, &QAction::triggered, this, [this, resource] { onAddResource(resource); });
    }
    // This test has to come before the separator and the new-resource entry are added, since after
    // them the menu is never empty. The entry is disabled and so can't be triggered.
    if (m_newAssignmentMenu->actions().isEmpty())
        m_newAssignmentMenu->addAction(newAssignmentsText("NoResources"))->setEnabled(false);
    m_newAssignmentMenu->addSeparator();
    QAction* newResource = m_newAssignmentMenu->addAction(newAssignmentsText("NewResource"));
    // filterResourceMenu reads the type back from the menu's last action, so this entry must stay
    // last.
    newResource->setData(int(type));
    connect(newResource, &QAction::triggered, this, [this, type] { onNewResource(type); });
}

void PLNewAssignmentsController::filterResourceMenu(const QString& searchString)
{
    if (searchString == m_lastSearchString)
        return;
    const QList<QAction*> items = m_newAssignmentMenu->actions();
    const PLResourceType type = items.isEmpty()
        ? PLResourceType::Work
        : enumFromStored<PLResourceType>(items.last()->data().toInt(), PLResourceType::Work);
    buildResourcesMenu(type, searchString);
    // buildResourcesMenu clears the remembered text, so it is stored after the rebuild; stored
    // before, it would be lost and the same text would build the menu again.
    m_lastSearchString = searchString;
}

void PLNewAssignmentsController::onBtnAddResourceClicked(PLResourceType type)
{
    buildResourcesMenu(type, QString());
    m_menuSearchField->clear();
    QPushButton* button = addButton(type);
    // The popup opens at the button's lower left corner and the call returns at once; the choice
    // arrives later through the action's connection.
    m_newAssignmentMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void PLNewAssignmentsController::onBtnRemoveResourceClicked(PLResourceType type)
{
    PLAssignmentTableView* table = tableForType(type);
    QList<int> rows;
    // Selected entries count only when no rows are selected. The set is a copy, so unselecting
    // below leaves it intact.
    const PLIndexSet selected = table->selectedRows().isEmpty() ? table->selectedEntries() : table->selectedRows();
    for (const PLIndexSet::Range& range : selected.ranges()) {
        // A range ends before end(): location 2 with end 5 gives rows 2, 3 and 4.
        for (uint64_t row = range.location; row < range.end(); ++row)
            rows.append(int(row));
    }
    if (rows.isEmpty())
        return;
    // The selection goes first, since after the removal its row numbers would point at other rows
    // or past the end.
    table->unselectAll();
    m_model->removeRows(type, rows);
}

void PLNewAssignmentsController::onAddResource(PLResource* resource)
{
    m_model->addRow(resource);
}

void PLNewAssignmentsController::onNewResource(PLResourceType type)
{
    m_model->addNewResource(type);
}

void PLNewAssignmentsController::onBtnOkClicked()
{
    // The cell edit ends first; a refused text keeps the sheet open and applies nothing.
    for (PLAssignmentTableView* table : m_tables) {
        if (!table->isEditing())
            continue;
        if (!table->textShouldEndEditing())
            return;
        // The text is taken over before the edit is closed, so that the rows handed over below
        // include it.
        table->validateEditing();
        table->abortEditing();
    }
    if (!endEditing(this))
        return;
    // The rows are assigned while the sheet and its model surely exist; endSheet starts the end
    // after which the sheet is deleted.
    m_model->assignResources();
    endSheet(1);
}

void PLNewAssignmentsController::cancelSheet()
{
    // Open cell edits are dropped without a check, so a text that would be refused can't hold up
    // Cancel.
    for (PLAssignmentTableView* table : m_tables)
        table->abortEditing();
    m_model->cancel();
    endSheet(0);
}
