/*
 * Runs the sheet in which a project's custom task and resource filters are added, renamed, deleted
 * and edited rule by rule. The edits go straight into the project's own filter objects; copies
 * taken at construction serve as the undo state after OK and are put back after any other ending.
 * The list on the left and m_filters run in parallel, row for row, and selecting a row makes its
 * filter current, which rebuilds the rule rows on the right. The flags m_initializing and
 * m_selecting keep list signals caused by the code itself from being taken for user clicks.
 * Leaving a filter or pressing OK first requires that it has at least one rule.
 */
#include "dialogs/ui/PLFilterEditSheetController.h"

#include "controls/ui/PLButton.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLFilterRuleTableCellViewController.h"
#include "filters/PLFilterDescription.h"
#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString filterEditText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFilterEditSheetStrings"), QLatin1String(key));
}

// Marks the name fields, so that eventFilter() can tell them from other watched line edits.
const char* const NameFieldProperty = "plFilterRow";

// Gives null for a type that is neither task nor resource, which callers must test. The project
// itself must not be null.
const PLGridColumn* catalogueOfType(const PLProject* project, int32_t filterType)
{
    if (filterType == PLTaskFilterType)
        return project->taskColumns().get();
    if (filterType == PLResourceFilterType)
        return project->resourceColumns().get();
    return nullptr;
}

/// The custom filters of a dictionary in title order.
QList<std::shared_ptr<PLFilterDescription>> customFiltersByTitle(const PLFilterDictionary& dictionary)
{
    QList<std::shared_ptr<PLFilterDescription>> filters;
    for (const auto& filter : dictionary) {
        if (filter && filter->isCustom())
            filters.append(filter);
    }
    // The sort is stable: filters with equal titles keep the order in which the dictionary yields
    // them.
    std::stable_sort(
        filters.begin(), filters.end(), [](const auto& a, const auto& b) { return a->compareTitle(*b) < 0; });
    return filters;
}

} // namespace

PLFilterEditSheetController* PLFilterEditSheetController::runModalSheetWithProject(
    PLProject* project, QWidget* onWindow)
{
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLFilterEditSheetController(project, onWindow);
    // The result is handled in the callback, so finish() runs when the sheet ends, whichever way
    // that happens.
    sheet->beginSheet([sheet](int returnCode) { sheet->finish(returnCode); });
    return sheet;
}

PLFilterEditSheetController::PLFilterEditSheetController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    // The copies that OK registers for undo and Cancel hands back.
    const PLProject& owner = *project;
    // Every filter is copied here, not just the custom ones shown. This happens before
    // reloadData() calls saveData() on the originals and before the user can change them.
    for (const auto* dictionary : { &owner.taskFilters(), &owner.resourceFilters() }) {
        for (const auto& filter : *dictionary)
            m_snapshot.append(filter->copy());
    }
    buildControls();
    // No filter is current yet, so this first call hides the All/Any row and disables the two
    // check boxes.
    initSheet();
    reloadData();
    if (m_filters.size() >= 3)
        selectRow(1);
}

PLFilterEditSheetController::~PLFilterEditSheetController()
{
    // The rows and names go with their widgets; a name that loses the focus as it goes must not reach the
    // editor while it is taken apart.
    m_rules.clear();
    for (int row = 0; row < m_filters.size(); ++row) {
        if (QLineEdit* name = nameFieldOfRow(row)) {
            name->removeEventFilter(this);
            if (PLValidatingField* validating = PLValidatingField::of(name)) {
                validating->discardEditing();
                // The stored callbacks refer to this sheet and the field, so they are emptied
                // before the base class destructor takes the widgets down.
                validating->setAction({});
                validating->setTextShouldEndEditing({});
            }
        }
    }
}

// Controls

QMenu* PLFilterEditSheetController::buildContextMenu()
{
    auto* menu = new QMenu(filterEditText("ContextMenu"));
    QMenu* newFilter = menu->addMenu(filterEditText("NewFilter"));
    newFilter->setTitle(filterEditText("NewFilter"));
    QAction* addTask = newFilter->addAction(filterEditText("AddTaskFilter"));
    addTask->setData(1);
    connect(addTask, &QAction::triggered, this, [this] { addTaskFilter(); });
    QAction* addResource = newFilter->addAction(filterEditText("AddResourceFilter"));
    addResource->setData(2);
    connect(addResource, &QAction::triggered, this, [this] { addResourceFilter(); });
    menu->addSeparator();
    QAction* rename = menu->addAction(filterEditText("RenameFilter"));
    rename->setData(2);
    // The exchange hands over the row under the pointer and resets it in one step. When the menu
    // came from the add button the value is -1, and the selected row is used instead.
    connect(rename, &QAction::triggered, this, [this] { renameFilter(std::exchange(m_clickedRow, -1)); });
    QAction* remove = menu->addAction(filterEditText("DeleteFilter"));
    remove->setData(3);
    connect(remove, &QAction::triggered, this, [this] { onBtnRemoveFilterClicked(std::exchange(m_clickedRow, -1)); });
    // A click that opened the menu counts only for the item chosen from it.
    connect(menu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, [this] { m_clickedRow = -1; }); });
    return menu;
}

void PLFilterEditSheetController::buildControls()
{
    setWindowTitle(filterEditText("SheetTitle"));
    resize(720, 420);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(filterEditText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* panes = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_tvFilters = new QListWidget(this);
    m_tvFilters->setFixedWidth(200);
    m_tvFilters->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(m_tvFilters, 1);
    auto* listButtons = new QHBoxLayout;
    m_btnAddFilter = new PLButton(filterEditText("AddFilterButton"), this);
    m_btnAddFilter->setToolTip(filterEditText("AddFilterTooltip"));
    m_btnRemoveFilter = new PLButton(filterEditText("RemoveFilterButton"), this);
    m_btnRemoveFilter->setToolTip(filterEditText("RemoveFilterTooltip"));
    listButtons->addWidget(m_btnAddFilter);
    listButtons->addWidget(m_btnRemoveFilter);
    listButtons->addStretch(1);
    left->addLayout(listButtons);
    panes->addLayout(left);

    auto* right = new QVBoxLayout;
    m_tvRules = new QScrollArea(this);
    m_tvRules->setWidgetResizable(true);
    auto* rulesContent = new QWidget(m_tvRules);
    m_rulesLayout = new QVBoxLayout(rulesContent);
    m_rulesLayout->setContentsMargins(0, 0, 0, 0);
    m_rulesLayout->setSpacing(0);
    m_rowTemplate1 = new QWidget(rulesContent);
    auto* header = new QHBoxLayout(m_rowTemplate1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(new QLabel(filterEditText("LabelOfTheFollowingAreTrue"), m_rowTemplate1));
    m_bpOptions = new QComboBox(m_rowTemplate1);
    m_bpOptions->addItems({ filterEditText("All"), filterEditText("Any") });
    header->addWidget(m_bpOptions);
    header->addStretch(1);
    m_btnAddRule1 = new QPushButton(filterEditText("AddRuleButton"), m_rowTemplate1);
    m_btnAddRule1->setToolTip(filterEditText("AddRuleTooltip"));
    m_btnAddRule1->setAutoDefault(false);
    header->addWidget(m_btnAddRule1);
    m_rulesLayout->addWidget(m_rowTemplate1);
    // The stretch stays the last layout item and keeps the rows packed at the top; rule rows are
    // inserted in front of it.
    m_rulesLayout->addStretch(1);
    m_tvRules->setWidget(rulesContent);
    right->addWidget(m_tvRules, 1);
    m_cbShowSummaries = new QCheckBox(filterEditText("ShowSummaries"), this);
    m_cbNeedsParamEntry = new QCheckBox(filterEditText("NeedsParamEntry"), this);
    right->addWidget(m_cbShowSummaries);
    right->addWidget(m_cbNeedsParamEntry);
    panes->addLayout(right, 1);
    layout->addLayout(panes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(filterEditText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(filterEditText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);

    m_filterTableContextMenu = buildContextMenu();
    // The add button carries the menu (and owns it); the list opens the same menu on a right click.
    m_btnAddFilter->setPopupMenu(m_filterTableContextMenu);
    m_btnAddFilter->setShowDownArrow(true);
    connect(m_tvFilters, &QListWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // Over the empty part of the list the index is invalid and its row is -1, so Rename and
        // Delete then fall back to the selected row.
        m_clickedRow = m_tvFilters->indexAt(position).row();
        m_filterTableContextMenu->popup(m_tvFilters->viewport()->mapToGlobal(position));
    });
    connect(m_tvFilters, &QListWidget::currentRowChanged, this, [this](int row) {
        // Changes made by reloadData(), selectRow() or the reset below arrive here too, and the
        // flags stop them from starting another selection.
        if (m_initializing || m_selecting || row == m_selectedRow)
            return;
        if (!userSelectsRow(row)) {
            // Refused: the list shows the row that stays selected.
            const QScopedValueRollback<bool> selecting(m_selecting, true);
            m_tvFilters->setCurrentRow(m_selectedRow);
        }
    });
    connect(m_btnRemoveFilter, &QPushButton::clicked, this, [this] { onBtnRemoveFilterClicked(); });
    // The signals activated and clicked come from user action and not from setCurrentIndex() or
    // setChecked(). That lets initSheet() load the controls without writing the values back into
    // the filter.
    connect(m_bpOptions, &QComboBox::activated, this, [this] { onOptionChanged(); });
    connect(m_btnAddRule1, &QPushButton::clicked, this, [this] { onBtnAddRule1Clicked(); });
    connect(m_cbShowSummaries, &QCheckBox::clicked, this, [this] { onShowSummariesChanged(); });
    connect(m_cbNeedsParamEntry, &QCheckBox::clicked, this, [this] { onNeedsParamEntryChanged(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onBtnOkClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

// The filter list

QWidget* PLFilterEditSheetController::makeRowView(const PLFilterTableEntry& entry)
{
    auto* view = new QWidget;
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(4, 1, 4, 1);
    if (entry.isGroup) {
        auto* caption = new QLabel(entry.caption, view);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        layout->addWidget(caption);
        return view;
    }
    auto* image = new QLabel(view);
    image->setPixmap(QIcon(QStringLiteral(":/images/PLFilterTemplate.svg")).pixmap(14, 14));
    layout->addWidget(image);
    auto* name = new QLineEdit(entry.caption, view);
    name->setFrame(false);
    name->setReadOnly(true);
    // A read-only name lets the click through to the list, which selects the row.
    name->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    name->setFocusPolicy(Qt::NoFocus);
    name->setProperty(NameFieldProperty, true);
    // Escape ends a rename and keeps the sheet.
    setKeepsEscape(name);
    // Qt runs the event filter installed last first, so installing this one before the attach
    // below lets a filter added there see the keys earlier.
    name->installEventFilter(this);
    PLValidatingField* validating = PLValidatingField::attach(name);
    // A name made of blanks alone counts as empty and is refused, which keeps the editing from
    // ending.
    validating->setTextShouldEndEditing([name](const QString& text) {
        if (text.trimmed().isEmpty()) {
            PLValidatingField::refuse(
                name, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
            return false;
        }
        PLValidatingField::accept();
        return true;
    });
    validating->setAction([this, name] { onFilterNameDidChange(name); });
    layout->addWidget(name, 1);
    return view;
}

// Rebuilds the list from the project: task caption, task filters, resource caption, resource
// filters. With two task filters and one resource filter the captions are rows 0 and 3 and the
// filters rows 1, 2 and 4. Nothing is selected afterwards and m_currentFilter is left as it was,
// so callers follow up with selectRow().
void PLFilterEditSheetController::reloadData()
{
    const QScopedValueRollback<bool> initializing(m_initializing, true);
    // The entries go before the list deletes its item widgets, so that no entry is left with a
    // pointer to a deleted row view.
    m_filters.clear();
    m_tvFilters->clear();
    m_selectedRow = -1;
    const PLProject& project = *m_project;
    const auto addGroup = [this](const char* key, bool isTask) {
        PLFilterTableEntry entry;
        entry.isGroup = true;
        entry.isTask = isTask;
        entry.caption = filterEditText(key);
        m_filters.append(entry);
    };
    const auto addFilters = [this](const PLFilterDictionary& dictionary, bool isTask) {
        for (const auto& filter : customFiltersByTitle(dictionary)) {
            // The counterpart is clearSavedData() in finish(), which runs for OK and Cancel alike.
            filter->saveData();
            PLFilterTableEntry entry;
            entry.isTask = isTask;
            entry.caption = filter->title();
            entry.filter = filter;
            m_filters.append(entry);
        }
    };
    addGroup("TaskFilterGroupCaption", true);
    addFilters(project.taskFilters(), true);
    addGroup("ResourceFilterGroupCaption", false);
    addFilters(project.resourceFilters(), false);

    // The loop takes references because it stores the row view in the entry, where
    // nameFieldOfRow() looks for it.
    for (PLFilterTableEntry& entry : m_filters) {
        auto* item = new QListWidgetItem(m_tvFilters);
        QWidget* view = makeRowView(entry);
        item->setSizeHint(QSize(0, 22));
        m_tvFilters->setItemWidget(item, view);
        entry.rowView = view;
    }
    m_tvFilters->setCurrentRow(-1);
}

// Returns null for a row out of range, a caption or a row without a view, so callers may pass
// m_selectedRow even when it is -1.
QLineEdit* PLFilterEditSheetController::nameFieldOfRow(int row) const
{
    if (row < 0 || row >= m_filters.size() || m_filters.at(row).isGroup || !m_filters.at(row).rowView)
        return nullptr;
    return m_filters.at(row).rowView->findChild<QLineEdit*>();
}

void PLFilterEditSheetController::setNameFieldEditable(int row, bool editable)
{
    if (QLineEdit* name = nameFieldOfRow(row)) {
        name->setReadOnly(!editable);
        // The three settings change together: an editable name takes the mouse and the focus, a
        // read-only one leaves both to the list.
        name->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
        name->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
}

int PLFilterEditSheetController::rowOfFilter(const PLFilterDescription* filter) const
{
    for (int row = 0; row < m_filters.size(); ++row) {
        // Captions have a null filter, so without the null test a null argument would match the
        // caption in row 0.
        if (filter && m_filters.at(row).filter.get() == filter)
            return row;
    }
    return -1;
}

// Besides deciding, this makes the selected row's name read-only. A caller that gets false and
// keeps the old selection must make that name editable again, as userSelectsRow() and
// renameFilter() do.
bool PLFilterEditSheetController::shouldSelectRow(int row)
{
    setNameFieldEditable(m_selectedRow, false);
    if (row < 0 || row >= m_filters.size() || m_filters.at(row).isGroup)
        return false;
    return validateRules();
}

bool PLFilterEditSheetController::userSelectsRow(int row)
{
    if (!shouldSelectRow(row)) {
        // The selected row keeps its editable name.
        setNameFieldEditable(m_selectedRow, true);
        return false;
    }
    selectRow(row);
    return true;
}

// Selects without asking shouldSelectRow(), for code that has already checked or has just rebuilt
// the list. A row of -1 clears the selection.
void PLFilterEditSheetController::selectRow(int row)
{
    {
        const QScopedValueRollback<bool> selecting(m_selecting, true);
        m_tvFilters->setCurrentRow(row);
        if (row >= 0)
            m_tvFilters->scrollToItem(m_tvFilters->item(row));
    }
    // Set before selectionDidChange(), which reads it to find both the name field and the new
    // current filter.
    m_selectedRow = row;
    selectionDidChange();
}

void PLFilterEditSheetController::selectionDidChange()
{
    PLErrorPopover::sharedPopover()->closePopover();
    if (m_initializing)
        return;
    setNameFieldEditable(m_selectedRow, true);
    const bool valid = m_selectedRow >= 0 && m_selectedRow < m_filters.size();
    // A caption row has no filter, so selecting one empties the rule side just as an invalid row
    // does.
    setCurrentFilter(valid ? m_filters.at(m_selectedRow).filter : nullptr);
}

// The current filter and its rules

bool PLFilterEditSheetController::needsParamEntry() const
{
    return m_currentFilter && m_currentFilter->needsParamEntry();
}

void PLFilterEditSheetController::setCurrentFilter(const std::shared_ptr<PLFilterDescription>& filter)
{
    // After a rename reloadData() finds the same filter object, so the existing rule rows survive
    // the rebuilding of the list.
    if (filter == m_currentFilter)
        return;
    m_currentFilter = filter;
    // The columns are those of the new filter's type and must be in place before initSheet()
    // creates the rule rows.
    m_columns.clear();
    if (const PLGridColumn* catalogue = filter ? catalogueOfType(m_project, filter->filterType()) : nullptr)
        m_columns = catalogue->sortedColumns();
    initSheet();
}

void PLFilterEditSheetController::initSheet()
{
    // The exchange empties m_rules before the first row is deleted, so code reached during the
    // deletion finds no half-deleted list.
    for (PLFilterRuleTableCellViewController* row : std::exchange(m_rules, {}))
        delete row;
    m_rowTemplate1->setVisible(m_currentFilter != nullptr);
    m_cbShowSummaries->setEnabled(m_currentFilter != nullptr);
    m_cbNeedsParamEntry->setEnabled(m_currentFilter != nullptr);
    if (!m_currentFilter)
        return;
    m_cbShowSummaries->setChecked(m_currentFilter->showSummaries());
    m_cbNeedsParamEntry->setChecked(m_currentFilter->needsParamEntry());
    // Option 0 is All; every other value shows as Any.
    m_bpOptions->setCurrentIndex(m_currentFilter->filterOption() == 0 ? 0 : 1);
    for (const auto& rule : m_currentFilter->rules()) {
        if (rule)
            insertRuleRow(new PLFilterRuleTableCellViewController(this, rule), int(m_rules.size()));
    }
}

// The position counts rule rows, from 0 to the present number of rows, and m_rules and the layout
// must keep the same order. With two rows present, position 2 becomes layout index 3, which is
// behind the second row and in front of the stretch.
void PLFilterEditSheetController::insertRuleRow(PLFilterRuleTableCellViewController* row, int position)
{
    m_rules.insert(position, row);
    // Layout item 0 is the All/Any row.
    m_rulesLayout->insertWidget(position + 1, row);
    // The rules scroll up and down: the area (and with it the sheet) is as wide as a row wants, so that the
    // value field and the rule's buttons show.
    const int frame = 2 * m_tvRules->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The width can only grow: with a minimum of 400, a row that wants 500 and a frame of 18, it
    // becomes 518, and a narrower row added later leaves it there.
    m_tvRules->setMinimumWidth(std::max(m_tvRules->minimumWidth(), row->sizeHint().width() + frame));
}

// Passes when no filter is current; otherwise at least one rule row is needed. A failure shows the
// message at the All/Any row, which stays visible even when there are no rules.
bool PLFilterEditSheetController::validateRules()
{
    if (!m_currentFilter)
        return true;
    if (m_rules.isEmpty()) {
        PLErrorPopover::showRelativeToRect(
            QRectF(m_rowTemplate1->rect()), m_rowTemplate1, filterEditText("AtLeastOneRuleIsRequired"));
        return false;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

void PLFilterEditSheetController::onShowSummariesChanged()
{
    if (m_currentFilter)
        m_currentFilter->setShowSummaries(m_cbShowSummaries->isChecked());
}

void PLFilterEditSheetController::onNeedsParamEntryChanged()
{
    if (!m_currentFilter)
        return;
    // The filter is updated before the rows, because needsParamEntry() answers from the filter and
    // not from the check box.
    m_currentFilter->setNeedsParamEntry(m_cbNeedsParamEntry->isChecked());
    // The constant controls follow: a filter that asks for its values keeps none of its own.
    for (PLFilterRuleTableCellViewController* row : std::as_const(m_rules))
        row->updateValueFieldStates();
}

void PLFilterEditSheetController::onOptionChanged()
{
    if (m_currentFilter)
        m_currentFilter->setFilterOption(m_bpOptions->currentIndex() == 0 ? 0 : 1);
}

// Finds the lowest field index that no rule row uses yet. Rows on fields 0, 1, 1 and 3 reduce to
// 0, 1, 3; the walk stops at position 2, where 3 stands, and returns 2. Without rows, or when 0 is
// free, the result is 0. Rows without a chosen field, with a negative index, are ignored.
int PLFilterEditSheetController::fieldIndexForNewRule() const
{
    QList<int> used;
    for (const PLFilterRuleTableCellViewController* row : m_rules) {
        if (row->selectedFieldIndex() >= 0)
            used.append(row->selectedFieldIndex());
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    if (used.isEmpty() || used.first() != 0)
        return 0;
    int position = 0;
    while (position < used.size() && used.at(position) == position)
        ++position;
    return position;
}

void PLFilterEditSheetController::addRuleBelow(int position)
{
    if (!m_currentFilter)
        return;
    // Worked out before the new row joins m_rules, so that the row's own field does not count as
    // used.
    const int field = fieldIndexForNewRule();
    auto rule = std::make_shared<PLFilterRuleItem>();
    // The rule stands last in the filter wherever its row is shown.
    m_currentFilter->addRule(rule);
    auto* row = new PLFilterRuleTableCellViewController(this, rule);
    insertRuleRow(row, position);
    row->setSelectedFieldIndex(field);
    PLErrorPopover::sharedPopover()->closePopover();
}

void PLFilterEditSheetController::onBtnAddRule1Clicked()
{
    addRuleBelow(int(m_rules.size()));
}

void PLFilterEditSheetController::onBtnAddRule2Clicked(PLFilterRuleTableCellViewController* row)
{
    const qsizetype position = m_rules.indexOf(row);
    if (position >= 0)
        addRuleBelow(int(position + 1));
}

void PLFilterEditSheetController::onBtnDeleteRuleClicked(PLFilterRuleTableCellViewController* row)
{
    const qsizetype position = m_rules.indexOf(row);
    if (position < 0 || !m_currentFilter)
        return;
    // The edited list goes back through setRules(). The rule is found by its item and not by the
    // row's position, since a rule added in the middle stands last in the filter and the two
    // orders can differ.
    QList<PLFilterRuleItemPtr> rules = m_currentFilter->rules();
    rules.removeOne(row->ruleItem());
    m_currentFilter->setRules(rules);
    m_rules.removeAt(position);
    // The button that asked is the row's own: the row goes once the click is over.
    row->hide();
    row->deleteLater();
}

// Adding, renaming and deleting filters

void PLFilterEditSheetController::addFilter(int32_t filterType)
{
    // Adding moves the selection away from the current filter, so that filter has to pass the rule
    // check first.
    if (!validateRules())
        return;
    PLFilterDictionary& dictionary
        = filterType == PLResourceFilterType ? m_project->resourceFilters() : m_project->taskFilters();
    auto filter = std::make_shared<PLFilterDescription>();
    filter->setIsCustom(true);
    // The name is the dictionary key, built with the existing entries at hand; the title is what
    // the list shows and what a rename changes.
    filter->setName(PLFilterDescription::newCustomFilterName(filterType, dictionary));
    filter->setTitle(filterEditText("NewFilterTitle"));
    filter->setShowSummaries(true);
    filter->setNeedsParamEntry(false);
    filter->setFilterType(filterType);
    if (const PLGridColumn* catalogue = catalogueOfType(m_project, filterType)) {
        // The first column that can be filtered supplies a starting rule with an empty value. A
        // new filter therefore normally passes validateRules() straight away; if there is no such
        // column it starts without rules.
        for (const PLColumnDescriptionPtr& column : catalogue->sortedColumns()) {
            if (column && column->filterDataType() != PLFilterDataType::None) {
                filter->addRule(std::make_shared<PLFilterRuleItem>(column, PLFilterOperator::IsEqual, QVariant()));
                break;
            }
        }
    }
    dictionary.insert(filter->name(), filter);
    reloadData();
    // The title order decides where the new filter lands, so its row is looked up after the
    // rebuild.
    selectRow(rowOfFilter(filter.get()));
    renameFilter();
}

// Puts the cursor into a filter's name with the text selected; the new title is taken later by
// onFilterNameDidChange(). A negative row means the selected one. Another row must first pass the
// same check as a click, and a refusal leaves the selection alone.
void PLFilterEditSheetController::renameFilter(int clickedRow)
{
    int row = m_selectedRow;
    if (clickedRow >= 0 && clickedRow != m_selectedRow) {
        if (!shouldSelectRow(clickedRow)) {
            setNameFieldEditable(m_selectedRow, true);
            return;
        }
        row = clickedRow;
        selectRow(row);
    }
    QLineEdit* name = nameFieldOfRow(row);
    if (!name)
        return;
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
}

void PLFilterEditSheetController::onFilterNameDidChange(QLineEdit* field)
{
    // A report from a field that is not the selected row's is ignored, because the title would go
    // to the wrong filter.
    if (!m_currentFilter || !field || field != nameFieldOfRow(m_selectedRow))
        return;
    if (field->text() == m_currentFilter->title())
        return;
    m_currentFilter->setTitle(field->text());
    // The list stays in title order; it is rebuilt once the field's own key handling is over.
    const std::shared_ptr<PLFilterDescription> filter = m_currentFilter;
    // Rebuilding at once would delete the field while its own signal is still being handled. The
    // captured pointer keeps the filter alive until then, and the timer is dropped if the sheet
    // goes first. If the filter has left the list meanwhile, its row is -1 and the selection is
    // cleared.
    QTimer::singleShot(0, this, [this, filter] {
        reloadData();
        selectRow(rowOfFilter(filter.get()));
        m_tvFilters->setFocus(Qt::OtherFocusReason);
    });
}

void PLFilterEditSheetController::onBtnRemoveFilterClicked(int clickedRow)
{
    if (!validateRules())
        return;
    const int row = clickedRow >= 0 ? clickedRow : m_selectedRow;
    if (row < 0 || row >= m_filters.size() || m_filters.at(row).isGroup)
        return;
    // This copy keeps the filter alive while its dictionary and list entries are removed, and with
    // it the name used as the key.
    const std::shared_ptr<PLFilterDescription> filter = m_filters.at(row).filter;
    if (filter->filterType() == PLTaskFilterType)
        m_project->taskFilters().remove(filter->name());
    else
        m_project->resourceFilters().remove(filter->name());
    {
        // The entry, the list item and the selected index change as one step with the signals
        // ignored. Removing row 2 while row 4 is selected moves the selection to 3, still the same
        // filter; removing the selected row sets it to -1.
        const QScopedValueRollback<bool> initializing(m_initializing, true);
        m_filters.removeAt(row);
        delete m_tvFilters->takeItem(row);
        if (row == m_selectedRow)
            m_selectedRow = -1;
        else if (row < m_selectedRow)
            --m_selectedRow;
        const QScopedValueRollback<bool> selecting(m_selecting, true);
        m_tvFilters->setCurrentRow(m_selectedRow);
    }
    // Needed when the selected filter was the one removed: the rule rows still show it, and this
    // clears them. After removing another row the current filter stays.
    if (m_selectedRow < 0)
        setCurrentFilter(nullptr);
}

bool PLFilterEditSheetController::eventFilter(QObject* watched, QEvent* event)
{
    auto* name = qobject_cast<QLineEdit*>(watched);
    // Events other than a key press give 0, which matches neither branch below and goes on to the
    // base class.
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (name && name->property(NameFieldProperty).toBool() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The field's check has taken the name (a refused one never gets here); Return ends the edit and is
        // not the sheet's OK.
        m_tvFilters->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (name && name->property(NameFieldProperty).toBool() && key == Qt::Key_Escape) {
        // Escape gives the field its title back and ends the edit without asking.
        if (m_selectedRow >= 0 && m_selectedRow < m_filters.size() && m_filters.at(m_selectedRow).filter)
            name->setText(m_filters.at(m_selectedRow).filter->title());
        if (PLValidatingField* validating = PLValidatingField::of(name))
            validating->discardEditing();
        PLValidatingField::accept();
        m_tvFilters->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return PLSheet::eventFilter(watched, event);
}

// Closing

void PLFilterEditSheetController::onBtnOkClicked()
{
    // The sheet stays open if the open edit cannot be ended or if the current filter has no rule.
    // Ending the edit comes first, so that its result is in the filter before the check and the
    // close.
    if (!endEditing(this))
        return;
    if (validateRules())
        endSheet(1);
}

void PLFilterEditSheetController::finish(int returnCode)
{
    PLErrorPopover::sharedPopover()->closePopover();
    // The saved data is cleared before the two endings part, while the dictionaries still hold the
    // edited filters.
    for (const PLFilterDictionary* dictionary :
        { &std::as_const(*m_project).taskFilters(), &std::as_const(*m_project).resourceFilters() }) {
        for (const auto& filter : *dictionary)
            filter->clearSavedData();
    }
    if (returnCode == 1) {
        // The undo step can run long after the sheet is gone, so it captures the project pointer
        // and the copies by value and nothing of the sheet.
        PLProject* project = m_project;
        const QList<std::shared_ptr<PLFilterDescription>> snapshot = m_snapshot;
        registerUndoAction(
            project->undoManager(), project,
            [project, snapshot] { project->updateFiltersWithFiltersInArray(snapshot); },
            QStringLiteral("PLUndoActionProjectFilters"));
        project->filtersDidChange();
        return;
    }
    // Putting the copies back undoes nothing the user did: no undo step for it, but the notifications, so
    // that the views and menus follow.
    {
        const PLQuietScope quiet(*m_project, false, m_project->notify());
        m_project->updateFiltersWithFiltersInArray(m_snapshot);
    }
}
