/*
 * Runs the resource page of the inspector: a searchable list of resources and assignments for the
 * selected tasks, with buttons, menus, drag and drop and popovers acting on its rows. While the
 * page is shown, notifications from the document and the user defaults lead through
 * resourcesDidChange to one deferred rebuild, in which PLResourceListBuilder turns the project,
 * the selected tasks and the search text into a fresh set of rows. Because rows are replaced as a
 * whole, the selection and the popover are carried over by resource pointer, not by row number.
 * The flags m_shown, m_inInit and m_didPostNotification decide whether a notification or a
 * selection signal is acted on. viewWillShow subscribes and fills the list; viewWillHide undoes
 * both.
 */
#include "inspectors/ui/PLResourceListController.h"

#include "controls/ui/PLMenuFromDescription.h"
#include "document/PLStandardDefaults.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/ui/PLABPeoplePickerController.h"
#include "foundation/PLImage.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/PLResourceListBuilder.h"
#include "inspectors/ui/PLAssignmentPropsViewController.h"
#include "inspectors/ui/PLGroupHeaderButton.h"
#include "inspectors/ui/PLResourceListDelegate.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "inspectors/ui/PLResourceListTableView.h"
#include "inspectors/ui/PLResourcePickerController.h"
#include "inspectors/ui/PLResourcePropsViewController.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLKeys.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLLibraryBigTextCellView.h"
#include "shell/ui/PLLibraryCellViews.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLGraphView.h"

#include <QCompleter>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The key is read as Latin-1, so keep it plain ASCII. In buildMenus the same key also becomes the
// object name of the menu item.
QString resourceLibraryText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QLatin1String(key));
}

// The shared document controller's tints win; without a controller the tints come from the user
// defaults. An invalid QColor is returned when the type has no tint. initResources hands this
// function to the builder.
QColor tintForResourceType(PLResourceType type)
{
    std::optional<PLArchivedColor> color;
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController()) {
        color = controller->tintColors().tintColorForResourceType(int64_t(type));
    } else {
        // Filled on the first call that finds no controller and then kept for the life of the
        // process, so the defaults are not read again for each row.
        static PLResourceTintColors defaults = [] {
            PLResourceTintColors tints;
            tints.refreshFromUserDefaults();
            return tints;
        }();
        color = defaults.tintColorForResourceType(int64_t(type));
    }
    return color ? color->toColor() : QColor();
}

QToolButton* makeButton(QWidget* parent, const QString& text, bool checkable = false)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // Without a focus policy a click leaves the keyboard where it is, for example in the search
    // field or in an open units editor.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

/// Option, or Ctrl for it (a window manager takes Alt with a click).
bool optionKeyHeld()
{
    return PLKeys::isOptionGesture(QGuiApplication::keyboardModifiers());
}

/// The slot of the page's deferred rebuild (scheduleOnce).
constexpr int rebuildSlot = 0;

} // namespace

// The order counts: initView attaches the menus made by buildMenus to buttons made by
// buildControls, and its validateButtons call reads the table's selection.
PLResourceListController::PLResourceListController(QWidget* parent)
    : PLInspectorChildViewController(parent)
{
    buildControls();
    buildMenus();
    initView();
}

// Subscriptions go first, so no notification reaches a page that is half gone. Then the table and
// the pickers' popovers lose their pointers to this object while its members still exist.
PLResourceListController::~PLResourceListController()
{
    *m_alive = false;
    observers().clear();
    setTableAttached(false);
    hidePickers();
}

// Makes the widgets, stacks them as search field, type buttons, list and bottom bar, and wires
// their signals and callbacks to this page. The widgets get the page as parent, so Qt deletes them
// with it.
void PLResourceListController::buildControls()
{
    m_model = new PLResourceListModel(this);
    m_delegate = new PLResourceListDelegate(m_model, this);
    m_tableView = new PLResourceListTableView(m_model, m_delegate, this);
    m_edtSearch = new QLineEdit(this);
    m_edtSearch->setClearButtonEnabled(true);
    m_lblShow = new QLabel(this);
    m_btnAll = makeButton(this, resourceLibraryText("ShowAll"), true);
    m_btnWork = makeButton(this, resourceLibraryText("ShowWork"), true);
    m_btnMaterial = makeButton(this, resourceLibraryText("ShowMaterial"), true);
    m_btnCost = makeButton(this, resourceLibraryText("ShowCost"), true);
    m_separatorView = new QFrame(this);
    m_separatorView->setFrameShape(QFrame::HLine);
    m_separatorView->setFrameShadow(QFrame::Sunken);
    m_btnAdd = makeButton(this, QStringLiteral("+"));
    m_btnRemove = makeButton(this, QStringLiteral("\u2212"));
    m_btnAssign = makeButton(this, resourceLibraryText("Assign"));
    m_btnShowUsageValues = makeButton(this, QStringLiteral("\u2248"), true);
    m_btnOptions = makeButton(this, QStringLiteral("\u22EF"));

    // The inner layouts start without a parent; addLayout hands them to the layout installed on
    // the page, which then owns them.
    auto* types = new QHBoxLayout;
    types->setContentsMargins(0, 0, 0, 0);
    types->addWidget(m_lblShow);
    for (QToolButton* button : { m_btnAll, m_btnWork, m_btnMaterial, m_btnCost })
        types->addWidget(button);
    types->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 2, 4, 4);
    for (QToolButton* button : { m_btnAdd, m_btnRemove, m_btnAssign, m_btnShowUsageValues })
        bottom->addWidget(button);
    bottom->addStretch(1);
    bottom->addWidget(m_btnOptions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(8, 0, 8, 2);
    top->addWidget(m_edtSearch);
    top->addLayout(types);
    layout->addLayout(top);
    // The stretch of 1 gives the list the spare height, so the bars above and below keep their
    // natural size.
    layout->addWidget(m_tableView, 1);
    layout->addWidget(m_separatorView);
    layout->addLayout(bottom);

    // The units field of the rows: completion for material resources.
    m_completions = new QStringListModel(this);
    m_completer = new QCompleter(m_completions, this);
    // The popup lists the whole set of suggestions whatever has been typed, so the units field
    // also works as a drop-down. Matching then just decides which suggestion is highlighted.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);

    // textChanged also fires for the clear button and for text set from code, so the search
    // follows those changes too.
    connect(m_edtSearch, &QLineEdit::textChanged, this, [this] { performSearch(); });
    // The buttons use clicked and not toggled: setChecked from code, as in initView, then does not
    // run the handlers.
    connect(m_btnAll, &QToolButton::clicked, this, [this] { buttonAllClicked(); });
    for (QToolButton* button : { m_btnWork, m_btnMaterial, m_btnCost })
        connect(button, &QToolButton::clicked, this, [this] { buttonTypeClicked(); });
    connect(m_btnRemove, &QToolButton::clicked, this, [this] { deleteSelection(); });
    // The clicked signal does not carry the keyboard modifiers, so they are read here, while the
    // click is being handled.
    connect(m_btnAssign, &QToolButton::clicked, this, [this] { onBtnAssignClicked(optionKeyHeld()); });
    connect(m_btnShowUsageValues, &QToolButton::clicked, this, [this] { onBtnShowUsageValuesClicked(); });
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, [this] { onTableDoubleClick(); });
    // selectionChanged stays silent when an empty selection remains empty. This covers such a
    // click, so that open popovers still close.
    connect(m_tableView, &QAbstractItemView::clicked, this, [this] {
        if (selectedRows().isEmpty())
            hideResourcePropsFocus(false);
    });
    // A maximum above 0 means that the rows do not fit the viewport. The line above the bottom bar
    // is shown just in that case, where rows are cut off by it.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { m_separatorView->setVisible(m_tableView->verticalScrollBar()->maximum() > 0); });

    // This binds to the selection model the table has now. QAbstractItemView::setModel would
    // install another one and leave this connection behind, so rebuilds swap the items inside
    // m_model and do not replace the model.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });

    // The delegate and the table call back through function members, not signals, since
    // shouldEndEditing, validateDrop and acceptDrop have to return an answer to the caller.
    m_delegate->shouldEndEditing = [this](QLineEdit* field, int) { return unitsShouldEndEditing(field); };
    m_delegate->unitsChanged = [this](QLineEdit* field, int row) { onUnitsChanged(row, field->text()); };
    m_delegate->moveCommand = [this](QLineEdit* field, int key) { unitsMoveCommand(field, key); };
    m_delegate->cancelled = [this](QLineEdit*) { cancelOperation(); };
    m_delegate->editorCreated = [this](QLineEdit* field, int row) { unitsFieldCreated(field, row); };
    m_tableView->startDragForRows = [this](const QModelIndexList& rows) { startDragForRows(rows); };
    m_tableView->validateDrop = [this](const QMimeData* data, QObject* source) { return validateDrop(data, source); };
    m_tableView->acceptDrop = [this](const QMimeData* data) { return acceptDrop(data); };
}

// Fills the context menu and the menu of the add button. The entries for adding and importing are
// shared through addItems, so a new kind of resource needs one more line there and appears in
// both.
void PLResourceListController::buildMenus()
{
    const auto add = [this](QMenu* menu, const char* key, std::function<void()> action) {
        QAction* item = menu->addAction(resourceLibraryText(key));
        // The object name identifies the item whatever language its text is in.
        item->setObjectName(QLatin1String(key));
        connect(item, &QAction::triggered, this, std::move(action));
        return item;
    };
    const auto addItems = [this, add](QMenu* menu) {
        add(menu, "AddWorkResource", [this] { addResourceOfType(PLResourceType::Work); });
        add(menu, "AddMaterialResource", [this] { addResourceOfType(PLResourceType::Material); });
        add(menu, "AddCostResource", [this] { addResourceOfType(PLResourceType::Cost); });
        menu->addSeparator();
        add(menu, "ImportResourcesFromAB", [this] { showImportResourcesFromAdressBookPopover(); });
        add(menu, "ImportResourcesFromFile", [this] { importResourcesFromFile(); });
    };
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("PLResourcesPopupMenu"));
    addItems(m_contextMenu);
    m_contextMenu->addSeparator();
    add(m_contextMenu, "ShareAppointmentsWithIcal", [this] { shareAppointments(); });
    m_contextMenu->addSeparator();
    add(m_contextMenu, "AssignToSelectedTasks", [this] { assignToSelectedTasks(); });
    add(m_contextMenu, "RemoveFromSelectedTasks", [this] { deleteSelection(); });
    m_contextMenu->addSeparator();
    add(m_contextMenu, "EditAssignment", [this] { onMenuItemEditAssignmentClicked(); });
    add(m_contextMenu, "EditResource", [this] { onMenuItemEditClicked(); });
    add(m_contextMenu, "EditWorkingTimes", [this] { onMenuItemEditWorkingtimesClicked(); });
    m_contextMenu->addSeparator();
    add(m_contextMenu, "DeleteResource", [this] { onMenuItemRemoveClicked(); });
    // Enabled states are worked out each time the menu opens, so a change of selection or tasks
    // does not have to update the actions. menuWillOpen runs before the items are validated; keep
    // that order.
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] {
        menuWillOpen();
        for (QAction* item : m_contextMenu->actions()) {
            if (!item->isSeparator())
                item->setEnabled(validateMenuItem(item));
        }
    });
    m_newItemsMenu = new QMenu(this);
    m_newItemsMenu->setObjectName(QStringLiteral("PLNewResourcesPopupMenu"));
    addItems(m_newItemsMenu);
    // Validated on opening like the context menu, but without the menuWillOpen step.
    connect(m_newItemsMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : m_newItemsMenu->actions()) {
            if (!item->isSeparator())
                item->setEnabled(validateMenuItem(item));
        }
    });
}

// Sets the texts and the idle state: no type button checked, no separator line and no row marked
// for an action. With no tasks read and no row selected yet, validateButtons leaves the remove and
// assign buttons disabled.
void PLResourceListController::initView()
{
    PLInspectorChildViewController::initView();
    setImageName(QStringLiteral("Library_ResourceListTemplate"));
    setTitle(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLResourcesTitle")));
    setTooltip(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("ResourceLibraryTooltip")));
    m_lblShow->setText(resourceLibraryText("Show"));
    m_edtSearch->setPlaceholderText(resourceLibraryText("SearchResources"));
    for (QToolButton* button : { m_btnAll, m_btnWork, m_btnMaterial, m_btnCost })
        button->setChecked(false);
    // These are the two links that setTableAttached cuts and restores around a rebuild.
    m_tableView->setPlDelegate(this);
    m_tableView->setCommandDelegate(this);
    m_btnAdd->setToolTip(resourceLibraryText("NewResource"));
    m_btnShowUsageValues->setToolTip(resourceLibraryText("ShowHideAutoResourceGraph"));
    m_btnAssign->setToolTip(resourceLibraryText("AssignToSelectedTasks"));
    m_btnRemove->setToolTip(resourceLibraryText("DeleteResource"));
    m_separatorView->hide();
    // Both buttons pop up their menus.
    m_btnAdd->setMenu(m_newItemsMenu);
    // InstantPopup opens the menu on press, so these two buttons have no clicked handler.
    m_btnAdd->setPopupMode(QToolButton::InstantPopup);
    m_btnOptions->setMenu(m_contextMenu);
    m_btnOptions->setPopupMode(QToolButton::InstantPopup);
    m_currentIndexForAction = noActionRow;
    validateButtons();
    setInitialFirstResponder(m_tableView);
}

// Appends its subscriptions to observers() without clearing the old ones. It therefore has to run
// once per showing, paired with the clear in viewWillHide; a second call in between would deliver
// each change twice.
void PLResourceListController::observeModel()
{
    auto& center = PLNotificationCenter::defaultCenter();
    const void* document = documentObject();
    auto& tokens = observers();
    // The two resource notifications drop the cached name order, while the two assignment ones
    // keep it and so spare a sort. The cache is dropped before resourcesDidChange is called,
    // because that method may return early and the old order would otherwise survive.
    const auto onResources = [this](const PLNotification& notification) {
        if (notification.name == PLNumberOfResourcesDidChange || notification.name == PLResourceDidChange)
            m_sortedResourcesValid = false;
        resourcesDidChange(notification.userInfo);
    };
    for (const QString& name :
        { PLNumberOfResourcesDidChange, PLResourceDidChange, PLAssignmentDidChange, PLNumberOfAssignmentsDidChange })
        tokens.push_back(center.observe(name, document, onResources));
    // The project forgets its last assignment change after every step; only a header showing that change
    // needs the list again.
    tokens.push_back(
        center.observe(PLLastAssignmentChangeCleared, document, [this](const PLNotification& notification) {
            // The header is looked for in the first row. A change type of 0 means that it shows no
            // change, so clearing the last change would not alter the list and the rebuild is
            // skipped.
            const auto& rows = data();
            if (!rows.isEmpty() && rows.constFirst()->itemType() == PLResourceListItem::Header
                && rows.constFirst()->lastChangeType() != 0)
                resourcesDidChange(notification.userInfo);
        }));
    // Registered without a document, since user defaults do not belong to one.
    tokens.push_back(center.observe(PLUserDefaultsDidChangeNotification, nullptr,
        [this](const PLNotification& notification) { resourcesDidChange(notification.userInfo); }));
    // These can alter which tasks are selected, so they go through selectionDidChange, which reads
    // the tasks again before it asks for a rebuild.
    for (const QString& name : { PLTableSelectionDidChanged, CurrentViewDidChange, DocumentDidFinishLoading })
        tokens.push_back(center.observe(name, document, [this](const PLNotification&) { selectionDidChange(); }));
    for (const QString& name : { PLDisplayConfigDidChanged, PLNumberOfSummaryGraphsDidChange })
        tokens.push_back(center.observe(name, document, [this](const PLNotification&) { displayConfigDidChange(); }));
}

// The cached order is dropped because no notification reached the page while it was hidden. The
// selected tasks are read before the list is filled, as initResources builds the rows from them.
// m_shown has to be set by then too, or resourcesDidChange would ignore the changes that arrive
// from now on.
void PLResourceListController::viewWillShow()
{
    PLInspectorChildViewController::viewWillShow();
    m_shown = true;
    m_sortedResourcesValid = false;
    initSelectedTasks();
    observeModel();
    reloadData();
    displayConfigDidChange();
    // config is null without a project and also when the current view is not a timeline; the graph
    // lookup is skipped in both cases.
    const auto* config
        = project() ? dynamic_cast<const PLTimelineClientDisplayConfig*>(project()->currentConfig()) : nullptr;
    // When the usage button is off but the timeline has an automatic usage graph, the list selects
    // the graph's resource, so that both show the same one.
    if (config && !m_btnShowUsageValues->isChecked()) {
        if (const auto graph = config->autoResourceUsageGraph(); graph && graph->resource())
            selectResource(graph->resource().get());
    }
    // Also runs when nothing was selected: observers then get the notification without a resource
    // key.
    postCurrentResourceDidChange();
}

// Releases what the page holds of the document: rows, tasks, sorted resources and subscriptions.
// An editor still open here is closed without applying its text; valid input has had its chance in
// viewShouldHide.
void PLResourceListController::viewWillHide()
{
    m_shown = false;
    // Comes first, so that a rebuild already scheduled cannot fill the list again after it has
    // been emptied.
    cancelScheduled();
    m_delegate->endEditing(false);
    m_model->setItems({});
    // With no rows left this merely resets m_headerCell and m_statusCell, which would otherwise
    // point at cells of the old rows.
    placeRowWidgets();
    m_selectedTasks.clear();
    m_sortedResources.clear();
    m_sortedResourcesValid = false;
    observers().clear();
    hidePickers();
    PLInspectorChildViewController::viewWillHide();
}

bool PLResourceListController::viewShouldHide()
{
    // An edit in the list ends (a valid one is applied) before the page goes.
    if (m_delegate->currentEditor()) {
        // If the text is turned down, the page stays and the editor is left open with it.
        if (!unitsShouldEndEditing(m_delegate->currentEditor()))
            return false;
        m_delegate->endEditing(true);
    }
    return true;
}

// Commands from outside the page end in the same methods as the menu entries. A command not listed
// here is ignored.
void PLResourceListController::performPageCommand(PLCommandId command, const QVariant& argument)
{
    switch (command) {
    case PLCommandId::AddWorkResource:
        addResourceOfType(PLResourceType::Work);
        break;
    case PLCommandId::AddMaterialResource:
        addResourceOfType(PLResourceType::Material);
        break;
    case PLCommandId::AddCostResource:
        addResourceOfType(PLResourceType::Cost);
        break;
    case PLCommandId::ImportResourcesFromAddressBook:
    case PLCommandId::ShowImportResourcesFromAddressBookPopover:
        showImportResourcesFromAdressBookPopover();
        break;
    case PLCommandId::ImportResourcesFromFile:
        importResourcesFromFile();
        break;
    // QVariant::value gives a null pointer when the argument is missing or of another type, so
    // such a call does nothing.
    case PLCommandId::ShowImportResourcesPopover:
        if (const auto imported = argument.value<std::shared_ptr<PLImportedResourcesOffer>>())
            showImportResourcesPopover(imported->resources, imported->keepAlive);
        break;
    default:
        break;
    }
}

// Detached, the table has no page to call. initResources needs this while the rows are being
// swapped, and the destructor because the table outlives the body of that destructor.
void PLResourceListController::setTableAttached(bool attached)
{
    m_tableView->setPlDelegate(attached ? this : nullptr);
    m_tableView->setCommandDelegate(attached ? this : nullptr);
}

const QList<std::shared_ptr<PLResourceListItem>>& PLResourceListController::data() const
{
    return m_model->items();
}

// Loops bounded by rowCount() use the result unchecked; rows that come from the selection or from
// a caller are tested for null first.
PLResourceListItem* PLResourceListController::itemAt(int row) const
{
    return m_model->itemAt(row);
}

// Turns the selected row numbers of the window into entries and lets the builder pick the tasks
// from them. Without a window the entry list is empty. This changes just m_selectedTasks; the rows
// follow with the next rebuild.
void PLResourceListController::initSelectedTasks()
{
    QList<PLEntry*> entries;
    if (PLInspectorWindowInterface* window = windowInterface()) {
        for (uint64_t row : window->selectedEntries().indexes())
            entries.append(window->entryAtIndex(row));
    }
    m_selectedTasks = PLResourceListBuilder::selectedTasksOfEntries(entries);
}

// Without a project the stored list is returned as it is and stays marked as not valid, so a
// project that appears later is still asked. The returned copy is cheap, since QList shares its
// data until one side changes.
QList<std::shared_ptr<PLResource>> PLResourceListController::sortedResources()
{
    // Kept until the resources change: typing in the search field must not sort a thousand names again.
    if (!m_sortedResourcesValid && project()) {
        m_sortedResources = project()->resourcesSortedByName();
        m_sortedResourcesValid = true;
    }
    return m_sortedResources;
}

// Builds the rows anew and restores the scroll position and the place of an open resource popover.
// Restoring the selection is otherwise left to the caller, as in resourcesDidChange.
void PLResourceListController::initResources()
{
    // While this is set, tableViewSelectionDidChange returns at once. Selection changes below come
    // from the rebuild and not from the user, so they must not post notifications or move
    // popovers.
    m_inInit = true;
    ++m_rebuildCount;
    setTableAttached(false);
    m_separatorView->hide();
    // The editor belongs to a row that is about to be replaced, so it is closed, without applying
    // its text, before the new rows go in.
    m_delegate->endEditing(false);
    QList<std::shared_ptr<PLResourceListItem>> rows;
    if (PLProject* project = this->project()) {
        // input keeps a pointer to this list, so it has to live until build has returned.
        const QList<std::shared_ptr<PLResource>> sorted = sortedResources();
        PLResourceListBuilder::Input input;
        input.project = project;
        input.selectedTasks = m_selectedTasks;
        input.searchText = m_edtSearch->text();
        input.sortedResources = &sorted;
        input.tint = tintForResourceType;
        rows = PLResourceListBuilder::build(input);
    }
    // Units describe an assignment to tasks; with no task selected there is nothing they could be
    // applied to.
    m_model->setUnitsEditable(!m_selectedTasks.isEmpty());
    m_model->setItems(std::move(rows));
    // Has to follow setItems, because the cells are attached to indexes of the new rows.
    placeRowWidgets();
    setTableAttached(true);
    // resourcesDidChange saved this value before the rebuild. The scroll bar clamps it: with a
    // saved 900 and a maximum of 400, the list ends up at 400.
    m_tableView->verticalScrollBar()->setValue(int(m_oldScrollPos));

    PLResourcePropsViewController* props = PLResourcePropsViewController::sharedController();
    // The popover is shared, so it is followed just when it is anchored to this list and not to
    // some other view.
    if (props->popoverVisible() && props->currentView() == m_tableView->viewport()) {
        int found = -1;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (itemAt(row)->resource().get() == props->currentResource()) {
                found = row;
                break;
            }
        }
        if (found >= 0) {
            m_tableView->selectionModel()->setCurrentIndex(
                m_model->index(found, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_tableView->scrollTo(m_model->index(found, 0));
            // The popover already shows this resource, as the search above matched it; what has
            // changed is the rectangle of its row.
            props->showRelativeToRect(QRectF(rectOfRow(found)), m_tableView->viewport(), 0);
        } else {
            // The resource has no row any more, for instance because it was deleted or the search
            // text excludes it, so the popover has nothing left to point at.
            hideResourcePropsFocus(true);
        }
    }
    m_separatorView->setVisible(m_tableView->verticalScrollBar()->maximum() > 0);
    // Called directly, since tableViewSelectionDidChange, which does this for user changes, is
    // still muted by m_inInit.
    validateButtons();
    m_inInit = false;
}

// setIndexWidget gives the cells to the table, which deletes them. m_headerCell and m_statusCell
// are therefore plain references that have to be reset before the rows are walked.
void PLResourceListController::placeRowWidgets()
{
    // The header and the status rows carry widgets; they are made again with every rebuild (one each).
    m_headerCell = nullptr;
    m_statusCell = nullptr;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const PLResourceListItem* item = itemAt(row);
        if (item->itemType() == PLResourceListItem::Header) {
            auto* cell = new PLLibraryHeaderCellView;
            cell->setBtnOptions(new PLGroupHeaderButton(cell));
            // The label shows rich text, so names are escaped first: a task called "R&D <A>" goes
            // in as "R&amp;D &lt;A&gt;" and is not read as markup.
            QString text = item->caption().toHtmlEscaped();
            // A task name is added in bold. Without one, more than one selected task adds the word
            // for multiple in italics; otherwise the caption stands alone.
            if (!item->taskName().isEmpty()) {
                text += QStringLiteral(" <b>%1</b>").arg(item->taskName().toHtmlEscaped());
            } else if (m_selectedTasks.size() > 1) {
                text += QStringLiteral(" <i>%1</i>")
                            .arg(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple"))
                                     .toHtmlEscaped());
            }
            cell->lblTaskName()->setTextFormat(Qt::RichText);
            cell->lblTaskName()->setText(text);
            if (!item->image().isNull())
                cell->imageView()->setPixmap(
                    QPixmap::fromImage(item->image()).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            cell->setImageVisible(!item->image().isNull());
            // The menu of the last assignment change, rebuilt from the project's description.
            if (!item->image().isNull() && project() && project()->lastAssignmentChangeMenu()) {
                // The cell is the menu's parent, so the menu goes away together with it.
                auto* menu = new QMenu(cell);
                fillMenuFromDescription(menu, project()->lastAssignmentChangeMenu());
                cell->setMenu(menu);
            }
            m_tableView->setIndexWidget(m_model->index(row, 0), cell);
            m_headerCell = cell;
        } else if (item->itemType() == PLResourceListItem::Status) {
            auto* cell = new PLLibraryBigTextCellView;
            // Tells two empty states apart: the project has resources but the list has none to
            // show, or there are no resources at all. A missing project counts as the second.
            const bool hasResources = project() && !project()->resources().isEmpty();
            cell->textField()->setText(
                resourceLibraryText(hasResources ? "PLEmptyAssigmentsTitle" : "PLEmptyResourcesTitle"));
            cell->lblDescription()->setText(
                resourceLibraryText(hasResources ? "PLEmptyAssigmentsHint" : "PLEmptyResourcesHint"));
            cell->lblDescription()->setWordWrap(true);
            m_tableView->setIndexWidget(m_model->index(row, 0), cell);
            m_statusCell = cell;
        }
    }
}

// Depends on both the selected rows and m_selectedTasks, so it has to run after a change to
// either. Remove needs a selected row; assign needs a task as well.
void PLResourceListController::validateButtons()
{
    const bool hasSelection = !selectedRows().isEmpty();
    m_btnRemove->setEnabled(hasSelection);
    m_btnAssign->setEnabled(hasSelection && !m_selectedTasks.isEmpty());
}

// The selection model reports rows in the order of its ranges: selecting row 5 and then adding row
// 2 may give 5, 2. Sorting makes that 2, 5, so callers that take the first entry act on the
// topmost row.
QList<int> PLResourceListController::selectedRows() const
{
    QList<int> rows;
    if (!m_tableView->selectionModel())
        return rows;
    for (const QModelIndex& index : m_tableView->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Returns row numbers in ascending order, not assignments. Header and status rows are left out
// here and in selectedResources, so the two lists together can be shorter than selectedRows().
QList<int> PLResourceListController::selectedAssignments() const
{
    QList<int> rows;
    for (int row : selectedRows()) {
        if (itemAt(row) && itemAt(row)->itemType() == PLResourceListItem::AssignedResource)
            rows.append(row);
    }
    return rows;
}

// The counterpart for rows that show a resource without being an assigned one; a selected row is
// never in both lists, as each item has one type.
QList<int> PLResourceListController::selectedResources() const
{
    QList<int> rows;
    for (int row : selectedRows()) {
        if (itemAt(row) && itemAt(row)->itemType() == PLResourceListItem::Resource)
            rows.append(row);
    }
    return rows;
}

// The rectangle is in viewport coordinates, which is why popovers are anchored to
// m_tableView->viewport() and not to the table itself.
QRect PLResourceListController::rectOfRow(int row) const
{
    return m_tableView->visualRect(m_model->index(row, 0));
}

// Rows are searched from the top, so the upper one wins if a resource has more than one. A null
// resource, or one without a row, returns false and leaves the selection untouched. Outside a
// rebuild a changed selection also runs tableViewSelectionDidChange.
bool PLResourceListController::selectResource(const PLResource* resource)
{
    for (int row = 0; resource && row < m_model->rowCount(); ++row) {
        if (itemAt(row)->resource().get() == resource) {
            const QModelIndex index = m_model->index(row, 0);
            m_tableView->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_tableView->scrollTo(index);
            return true;
        }
    }
    return false;
}

// Announces the topmost selected resource by its guid. An empty selection is announced without
// user info. Nothing is posted for an empty list, a missing document or a selected row that has no
// resource, such as a caption row.
void PLResourceListController::postCurrentResourceDidChange()
{
    if (data().isEmpty() || !document())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        document()->postNotification(PLCurrentLibraryResourceDidChange);
        return;
    }
    const PLResourceListItem* item = itemAt(rows.constFirst());
    if (!item || !item->resource())
        return;
    document()->postNotification(PLCurrentLibraryResourceDidChange, { { PLResourceKey, item->resource()->guid() } });
}

void PLResourceListController::selectionDidChange()
{
    initSelectedTasks();
    // The empty user info tells the deferred rebuild to select the remembered resource again.
    resourcesDidChange({});
}

void PLResourceListController::resourcesDidChange(const QVariantMap& userInfo)
{
    // Works once: the flag swallows the next notification and is cleared by it, so it has to be
    // set for one expected notification at a time.
    if (m_didPostNotification) {
        m_didPostNotification = false;
        return;
    }
    if (!m_shown)
        return;
    // Every notification of this turn ends in one rebuild; the last one's user info decides the selection.
    m_pendingUserInfo = userInfo;
    scheduleOnce(rebuildSlot, [this] {
        const QVariantMap info = m_pendingUserInfo;
        m_pendingUserInfo.clear();
        // Scroll position and selection are read when the rebuild runs and not when the
        // notification came, so what the user did in between is kept.
        m_oldScrollPos = m_tableView->verticalScrollBar()->value();
        const QList<int> rows = selectedRows();
        // The shared pointer keeps the resource alive while initResources drops the item that held
        // it.
        const std::shared_ptr<PLResource> remembered
            = rows.isEmpty() || !itemAt(rows.constFirst()) ? nullptr : itemAt(rows.constFirst())->resource();
        initResources();
        // A newly added resource becomes the selection. If the list has no row for it, perhaps
        // because of the search text, the code goes on below; the user info is not empty then, so
        // the remembered resource is not selected in its place.
        if (info.value(PLActionKey).toString() == QLatin1String("add")) {
            const auto added = info.value(PLResourceKey).value<std::shared_ptr<PLResource>>();
            if (added && selectResource(added.get())) {
                postCurrentResourceDidChange();
                return;
            }
        }
        if (info.isEmpty() && remembered)
            selectResource(remembered.get());
        postCurrentResourceDidChange();
    });
}

// An open popover follows the selection, but none is opened from here. With several rows selected,
// the topmost one counts.
void PLResourceListController::tableViewSelectionDidChange()
{
    if (m_inInit)
        return;
    postCurrentResourceDidChange();
    validateButtons();
    const QList<int> rows = selectedRows();
    PLResourcePropsViewController* resourceProps = PLResourcePropsViewController::sharedController();
    PLAssignmentPropsViewController* assignmentProps = PLAssignmentPropsViewController::sharedController();
    if (rows.isEmpty()) {
        hideResourcePropsFocus(false);
        return;
    }
    const PLResourceListItem* item = itemAt(rows.constFirst());
    if (!item)
        return;
    // An assigned row suits both popovers, so whichever is open stays and moves to the new row.
    if (item->itemType() == PLResourceListItem::AssignedResource) {
        if (resourceProps->popoverVisible())
            showResourcePropsForItemAtRow(rows.constFirst());
        else if (assignmentProps->popoverVisible())
            showAssignmentPropsForItemAtRow(rows.constFirst());
    } else if (item->itemType() == PLResourceListItem::Resource) {
        // A plain resource row has no assignment to show, so that popover closes.
        if (assignmentProps->popoverVisible())
            assignmentProps->hidePopover();
        if (resourceProps->popoverVisible())
            showResourcePropsForItemAtRow(rows.constFirst());
    }
}

// The resource and assignment popovers exclude each other, so the other one is closed first. Rows
// without a resource are ignored.
void PLResourceListController::showResourcePropsForItemAtRow(int row)
{
    const PLResourceListItem* item = itemAt(row);
    if (!item || !item->resource())
        return;
    PLAssignmentPropsViewController* assignmentProps = PLAssignmentPropsViewController::sharedController();
    if (assignmentProps->popoverVisible())
        assignmentProps->hidePopover();
    PLResourcePropsViewController* props = PLResourcePropsViewController::sharedController();
    const QRectF rect(rectOfRow(row));
    // Already open on this list: it moves to the new row and the focus stays where it is.
    if (props->popoverVisible() && props->currentView() == m_tableView->viewport()) {
        props->showRelativeToRect(rect, m_tableView->viewport(), item->resource().get());
        return;
    }
    // A newly opened popover hands the keyboard back to the table, so the arrow keys go on moving
    // through the rows.
    if (props->showRelativeToRect(rect, m_tableView->viewport(), item->resource().get()))
        m_tableView->setFocus(Qt::OtherFocusReason);
}

// The check for an empty list is needed because constFirst() must not be called on one. When a row
// stands for several assignments, the popover shows the first.
void PLResourceListController::showAssignmentPropsForItemAtRow(int row)
{
    const PLResourceListItem* item = itemAt(row);
    if (!item || item->itemType() != PLResourceListItem::AssignedResource || item->assignments().isEmpty())
        return;
    PLResourcePropsViewController* resourceProps = PLResourcePropsViewController::sharedController();
    if (resourceProps->popoverVisible())
        resourceProps->hidePopover();
    PLAssignmentPropsViewController* props = PLAssignmentPropsViewController::sharedController();
    if (props->showRelativeToRect(
            QRectF(rectOfRow(row)), m_tableView->viewport(), item->assignments().constFirst().get()))
        m_tableView->setFocus(Qt::OtherFocusReason);
}

// Closes whichever of the two popovers is open. Pass true to bring the keyboard back to the list,
// false to leave the focus alone, as the selection handlers do.
void PLResourceListController::hideResourcePropsFocus(bool focus)
{
    PLAssignmentPropsViewController* assignmentProps = PLAssignmentPropsViewController::sharedController();
    if (assignmentProps->popoverVisible())
        assignmentProps->hidePopover();
    PLResourcePropsViewController* resourceProps = PLResourcePropsViewController::sharedController();
    if (resourceProps->popoverVisible())
        resourceProps->hidePopover();
    if (focus)
        m_tableView->setFocus(Qt::OtherFocusReason);
}

// The pointer tells which picker the popover belongs to; one that belongs to neither is ignored.
// The member is set to null at once, so hidePickers skips a picker that is already waiting to be
// deleted.
void PLResourceListController::popoverDidClose(PLPopover* popover)
{
    // The picker goes once its popover has closed (not from inside the popover's own call).
    if (m_resourcePicker && m_resourcePicker->popover() == popover) {
        m_resourcePicker->deleteLater();
        m_resourcePicker = nullptr;
    } else if (m_peoplePicker && m_peoplePicker->popover() == popover) {
        m_peoplePicker->deleteLater();
        m_peoplePicker = nullptr;
    }
}

// The delegate is removed before hiding. Otherwise closing could come back through
// popoverDidClose, which sets the member to null, and the deleteLater call after it would go
// through a null pointer.
void PLResourceListController::hidePickers()
{
    if (m_resourcePicker) {
        m_resourcePicker->popover()->setDelegate(nullptr);
        m_resourcePicker->hidePopover();
        m_resourcePicker->deleteLater();
        m_resourcePicker = nullptr;
    }
    if (m_peoplePicker) {
        m_peoplePicker->popover()->setDelegate(nullptr);
        m_peoplePicker->hidePopover();
        m_peoplePicker->deleteLater();
        m_peoplePicker = nullptr;
    }
}
