/*
 * Builds the sidebar's tree from the project's view configurations and turns a chosen row into the
 * project's current view and table. Control runs in a loop: a selection or a menu command changes
 * the project or a configuration, the document posts a notification, and the handlers rebuild the
 * tree or move the selection to match. The flags m_notify and m_inInit keep selection changes made
 * by the code itself from being taken for the user's choice. Tree items are held by the model and
 * handed around as raw pointers, so a rebuild ends their use, while configurations are shared and
 * outlive it. setDocument must run before there is anything to show.
 */
#include "shell/ui/PLNavigationViewController.h"

#include "foundation/PLImage.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLCoding.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNavigationTreeModel.h"
#include "shell/ui/PLRenameCustomViewController.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ItemType = PLNavigationTreeItem::ItemType;

QString navigationText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

// A configuration may have no image for the table; the row then gets a null QImage.
QImage navigationTableImage(const PLContentViewDisplayConfig& config, const QString& table)
{
    const auto image = config.tableImageForTable(table);
    return image ? image->image() : QImage();
}

/// Positions of the context menu's items.
enum NavigationContextItem {
    // The numbers are positions in m_contextItems, which also holds the separators: those sit at 1
    // and 4, hence the gaps. Adding or moving an item in buildMenus means renumbering here.
    NavigationNewViewOrTableItem = 0,
    NavigationRenameViewItem = 2,
    NavigationDeleteViewItem = 3,
    NavigationRenameTableItem = 5,
    NavigationDeleteTableItem = 6,
};

QToolButton* makeNavigationBarButton(QWidget* parent, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    // A click on the bar leaves the keyboard focus where it was, for instance in the outline.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(26, 22);
    return button;
}

} // namespace

// The child widgets are made in the initializer list, and the statements after it wire them
// together. The tree stays empty until setDocument supplies a document.
PLNavigationViewController::PLNavigationViewController(QWidget* parent)
    : QWidget(parent)
    , m_treeView(new PLNavigationOutlineView(this))
    , m_model(new PLNavigationTreeModel(this))
    , m_newItemMenu(new QMenu(this))
    , m_contextMenu(new QMenu(this))
    , m_btnAdd(nullptr)
    , m_btnRemove(nullptr)
    , m_btnOptions(nullptr)
    , m_separatorLine(new QFrame(this))
    , m_topBorder(new QFrame(this))
    , m_buttonBar(new QWidget(this))
{
    // The model has to be set before the selection signal is connected below: setModel gives the
    // view a new selection model, and a connection to an earlier one would report nothing.
    m_treeView->setModel(m_model);
    m_treeView->setController(this);
    m_treeView->frameDidChange = [this] { outlineFrameDidChange(); };

    // The buttons start as null in the initializer list because their parent, m_buttonBar, is the
    // last member to be initialized.
    m_btnAdd = makeNavigationBarButton(m_buttonBar, QStringLiteral("+"));
    m_btnRemove = makeNavigationBarButton(m_buttonBar, QStringLiteral("\u2212"));
    m_btnOptions = makeNavigationBarButton(m_buttonBar, QString());
    m_btnOptions->setIcon(QIcon(QStringLiteral(":/images/PLGearTemplate.svg")));

    m_topBorder->setFrameShape(QFrame::HLine);
    m_separatorLine->setFrameShape(QFrame::HLine);
    m_separatorLine->setFrameShadow(QFrame::Plain);
    m_separatorLine->setFixedHeight(1);

    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(0);
    bar->addWidget(m_btnAdd);
    bar->addWidget(m_btnRemove);
    bar->addStretch(1);
    bar->addWidget(m_btnOptions);
    m_buttonBar->setFixedHeight(buttonBarHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBorder);
    // Only the outline has a stretch factor, so it takes all the spare height and the bar below
    // keeps its own.
    layout->addWidget(m_treeView, 1);
    layout->addWidget(m_separatorLine);
    layout->addWidget(m_buttonBar);

    buildMenus();

    // The buttons carry the menus; they open them without a nested event loop.
    connect(m_btnAdd, &QToolButton::clicked, this,
        [this] { m_newItemMenu->popup(m_btnAdd->mapToGlobal(QPoint(0, m_btnAdd->height()))); });
    connect(m_btnOptions, &QToolButton::clicked, this, [this] { onShowOptions(); });
    connect(m_btnRemove, &QToolButton::clicked, this, [this] { onRemoveItem(); });
    connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { outlineViewSelectionDidChange(); });
    // The item's flag follows the view, whether the user or the code expands the section. The flag
    // is set before outlineViewItemDidExpand, which may move the selection.
    connect(m_treeView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (PLNavigationTreeItem* item = itemAtIndex(index))
            item->expanded = true;
        outlineViewItemDidExpand(index);
    });
    connect(m_treeView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (PLNavigationTreeItem* item = itemAtIndex(index))
            item->expanded = false;
    });
}

// The outline is a child widget and is destroyed by the QWidget base, after this class's members
// are gone. Its ways back into the controller are therefore cut here, while the members still
// exist.
PLNavigationViewController::~PLNavigationViewController()
{
    // The rename popover is shared by all controllers, so only editing that belongs to this
    // project is abandoned. It needs project(), and so m_document, still in place.
    PLRenameCustomViewController::sharedController()->abandonEditingForProject(project());
    m_observers.clear();
    m_treeView->setController(nullptr);
    m_treeView->frameDidChange = {};
}

// Null without a document. The commands and handlers test this result instead of m_document.
PLProject* PLNavigationViewController::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// The new-item menu serves twice: as the popup of the add button and as the submenu at the top of
// the context menu. The order in which items are appended to m_contextItems must match
// NavigationContextItem.
void PLNavigationViewController::buildMenus()
{
    m_newItemMenu->setTitle(QStringLiteral("NewItems"));
    // This item has no command of its own; setDocument hangs the menu of standard views on it.
    m_customViewItem = PLMenuItemInfo::addItem(m_newItemMenu, navigationText("CustomView"), QString());
    m_customTableItem = PLMenuItemInfo::addItem(m_newItemMenu, navigationText("CustomTable"),
        PLCommandId::OnAddCustomTable, 0, {}, [this](QAction*) { onAddCustomTable(); });

    m_contextMenu->setTitle(QStringLiteral("ContextMenu"));
    QAction* newItem = m_contextMenu->addMenu(m_newItemMenu);
    newItem->setText(navigationText("NewViewOrTable"));
    PLMenuItemInfo::setCommand(newItem, PLCommandId::OnAddItem);
    m_contextItems.append(newItem);
    m_contextItems.append(m_contextMenu->addSeparator());
    m_contextItems.append(PLMenuItemInfo::addItem(m_contextMenu, navigationText("RenameView"),
        PLCommandId::OnEditCustomView, 0, {}, [this](QAction*) { onEditCustomView(); }));
    m_contextItems.append(PLMenuItemInfo::addItem(m_contextMenu, navigationText("DeleteView"),
        PLCommandId::OnRemoveCustomView, 0, {}, [this](QAction*) { onRemoveCustomView(); }));
    m_contextItems.append(m_contextMenu->addSeparator());
    m_contextItems.append(PLMenuItemInfo::addItem(m_contextMenu, navigationText("RenameTable"),
        PLCommandId::OnEditCustomTable, 0, {}, [this](QAction*) { onEditCustomTable(); }));
    m_contextItems.append(PLMenuItemInfo::addItem(m_contextMenu, navigationText("DeleteTable"),
        PLCommandId::OnRemoveCustomTable, 0, {}, [this](QAction*) { onRemoveCustomTable(); }));

    // Items are enabled just before a menu shows, so they fit the row that is the target at that
    // moment and need no upkeep when the selection changes.
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] { menuWillOpen(m_contextMenu); });
    connect(m_newItemMenu, &QMenu::aboutToShow, this, [this] { menuWillOpen(m_newItemMenu); });
}

QAction* PLNavigationViewController::contextMenuItem(int index) const
{
    return index >= 0 && index < m_contextItems.size() ? m_contextItems.at(index) : nullptr;
}

// Everything tied to the old document is let go first, then the tree and the views menu are built
// for the new one, and observing starts last. With null the tree is emptied and nothing is
// observed.
void PLNavigationViewController::setDocument(PLDocumentInterface* document)
{
    // This must come before m_document changes, because project() still has to name the old
    // project.
    PLRenameCustomViewController::sharedController()->abandonEditingForProject(project());
    m_observers.clear();
    m_document = document;
    if (!document) {
        m_model->setSections({});
        return;
    }
    initView();

    QMenu* views = standardViewsMenu();
    // The window flags are passed on because setParent with a parent alone clears them, and the
    // menu would become an ordinary child widget instead of a popup.
    views->setParent(m_newItemMenu, views->windowFlags());
    if (m_standardViewsMenu)
        m_standardViewsMenu->deleteLater();
    // The previous document's menu is only deleted later, from the event loop, so it is still
    // alive when the item is given the new menu below.
    m_standardViewsMenu = views;
    m_customViewItem->setMenu(views);

    // The document posts with itself as the sender: observe the whole object, not an interface of it.
    const void* sender = dynamic_cast<const void*>(document);
    auto& center = PLNotificationCenter::defaultCenter();
    // Wraps each handler so that the controller can skip its own posting. The sender restricts all
    // of them to this document, so other open documents do not disturb this sidebar.
    const auto observe = [&](const QString& name, std::function<void(const PLNotification&)> handler) {
        m_observers.push_back(center.observe(name, sender, [this, handler](const PLNotification& notification) {
            // The one echo of a notification this controller posted itself.
            if (m_didPostNotification) {
                // The flag is not tied to a name: the first observed notification to arrive clears
                // it and is dropped, and the next one reaches its handler again.
                m_didPostNotification = false;
                return;
            }
            handler(notification);
        }));
    };
    const auto viewsChanged = [this](const PLNotification& n) { numberOfViewsDidChange(n); };
    const auto viewChanged = [this](const PLNotification&) { currentViewDidChange(); };
    const auto tablesChanged = [this](const PLNotification&) { numberOfTablesDidChange(); };
    // Loading shares the handler for added and removed views, since both call for a full rebuild.
    observe(DocumentDidFinishLoading, viewsChanged);
    observe(NumberOfViewsDidChange, viewsChanged);
    observe(CurrentViewDidChange, viewChanged);
    observe(PLDisplayConfigDidChanged, viewChanged);
    observe(NumberOfTablesDidChange, tablesChanged);
    // A renamed view or table changes captions and the sort order, so the tree is rebuilt just as
    // for a changed number of tables.
    observe(CustomViewDidRename, tablesChanged);
    observe(CustomTableDidRename, tablesChanged);
}

void PLNavigationViewController::initView()
{
    m_btnAdd->setToolTip(navigationText("NewViewOrTableTooltip"));
    m_btnRemove->setToolTip(navigationText("DeleteViewOrTableTooltip"));
    invalidateGui();
}

void PLNavigationViewController::invalidateGui()
{
    m_topBorder->hide();
    m_btnAdd->show();
    m_btnRemove->show();
    m_btnOptions->show();
    m_separatorLine->show();
    m_buttonBar->show();
    // This has to follow the show() calls: reloadData ends in outlineFrameDidChange, which decides
    // afresh whether the separator line is visible.
    reloadData();
}

// The menu is made without a parent, so the caller has to take ownership, as setDocument does.
// Views that have no configuration or cannot serve as the base of a custom view are left out, and
// without a project the menu is empty.
QMenu* PLNavigationViewController::standardViewsMenu()
{
    auto* menu = new QMenu(QStringLiteral("Views"));
    PLProject* project = this->project();
    if (!project)
        return menu;
    for (const QString& name : PLProject::standardViewNames()) {
        const auto config = project->displayConfigForViewWithName(name);
        if (!config || !config->canHaveCustomView())
            continue;
        // The view's internal name travels with the item as its represented object, and
        // onAddCustomView reads it back from there. The localized name is for display only.
        PLMenuItemInfo::addItem(menu, PLProject::localizedNameForView(name), PLCommandId::OnAddCustomView, 0, name,
            [this](QAction* item) { onAddCustomView(item); });
    }
    return menu;
}

double PLNavigationViewController::toolbarHeight() const
{
    return toolbarHeightProvider ? toolbarHeightProvider() : 0;
}

// Without a windowShowsSheet callback the window counts as having no sheet, and commands stay
// valid.
bool PLNavigationViewController::validateUserInterfaceItem() const
{
    return !(windowShowsSheet && windowShowsSheet());
}

// The tree

const QList<std::shared_ptr<PLNavigationTreeItem>>& PLNavigationViewController::navigationSections() const
{
    return m_model->sections();
}

PLNavigationTreeItem* PLNavigationViewController::itemAtIndex(const QModelIndex& index) const
{
    return m_model->itemForIndex(index);
}

QModelIndex PLNavigationViewController::indexOfItem(const PLNavigationTreeItem* item) const
{
    return m_model->indexForItem(item);
}

PLNavigationTreeItem* PLNavigationViewController::selectedItem() const
{
    const QModelIndexList rows = m_treeView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : itemAtIndex(rows.first());
}

// Compares addresses, not names, so a different configuration object with an equal name does not
// match. Separators are passed over by the isSection test.
PLNavigationTreeItem* PLNavigationViewController::sectionForConfig(const PLContentViewDisplayConfig* config) const
{
    if (!config)
        return nullptr;
    for (const auto& section : m_model->sections()) {
        if (section->isSection() && section->displayConfig.get() == config)
            return section.get();
    }
    return nullptr;
}

// For a view without tables this is the one row that makeSection added. Otherwise the row's
// identifier must equal the current table name; if none does, the index is invalid and
// updateSelection clears the selection.
QModelIndex PLNavigationViewController::rowForSection(const PLNavigationTreeItem* section) const
{
    if (!section || !section->displayConfig || section->childs.isEmpty())
        return {};
    const PLContentViewDisplayConfig& config = *section->displayConfig;
    if (!config.hasTables())
        return indexOfItem(section->childs.first().get());
    for (const auto& child : section->childs) {
        if (child->identifier == config.currentTableName())
            return indexOfItem(child.get());
    }
    return {};
}

// Builds one section with its rows, detached from the model. A view without tables gets a single
// row named after the view; a standard view gets its standard tables followed by its custom ones;
// a custom view gets custom tables only.
std::shared_ptr<PLNavigationTreeItem> PLNavigationViewController::makeSection(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, ItemType type, const QStringList& expanded) const
{
    auto section = std::make_shared<PLNavigationTreeItem>();
    section->itemType = type;
    section->identifier = config->identifier();
    section->caption = config->localizedName();
    section->displayConfig = config;
    section->expanded = expanded.contains(section->identifier);

    const auto addRow = [&](ItemType rowType, const QString& identifier, const QString& caption) {
        auto row = std::make_shared<PLNavigationTreeItem>();
        row->itemType = rowType;
        row->identifier = identifier;
        row->caption = caption;
        // Every row shares the section's configuration, so a handler can get from a row to its
        // view without going through the parent.
        row->displayConfig = config;
        row->image = navigationTableImage(*config, config->hasTables() ? identifier : QString());
        section->addChild(row);
    };
    if (!config->hasTables()) {
        addRow(ItemType::StandardTable, config->name(), config->localizedName());
        return section;
    }
    if (type == ItemType::StandardViewSection) {
        // Pairs of caption and internal name, so that the rows are sorted by what the user reads
        // and still keep the name the configuration knows.
        QList<std::pair<QString, QString>> tables;
        for (const QString& table : config->standardTableNames())
            tables.append({ config->localizedNameForTableWithName(table), table });
        std::sort(
            tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        for (const auto& [caption, table] : tables)
            addRow(ItemType::StandardTable, table, caption);
    }
    QStringList custom = config->customTableNames();
    // The comparison goes by character code and is case-sensitive: "Zebra" comes before "apple".
    std::sort(custom.begin(), custom.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    for (const QString& table : custom)
        addRow(ItemType::CustomTable, table, table);
    return section;
}

// Rebuilds the tree from scratch: remembers the expanded sections, empties the model, makes new
// sections and then restores selection and expansion. Every item pointer and index obtained
// earlier is invalid afterwards.
void PLNavigationViewController::reloadData()
{
    // The old value is put back at the end, so a rebuild inside another initialization does not
    // end it early. m_notify, in contrast, is always true on return.
    const bool oldInInit = m_inInit;
    m_inInit = true;
    m_notify = false;
    // The expansion state lives in the view, so it must be read before the model is emptied.
    const QStringList expanded = expandedSections();
    m_model->setSections({});

    QList<std::shared_ptr<PLNavigationTreeItem>> sections;
    if (PLProject* project = this->project()) {
        // The order here is the order on screen: standard views, report views, then the custom
        // views after a separator. A name without a configuration gets no section.
        for (const QString& name : PLProject::standardViewNames() + PLProject::reportViewNames()) {
            if (const auto config = project->displayConfigForViewWithName(name))
                sections.append(makeSection(config, ItemType::StandardViewSection, expanded));
        }
        const QStringList& custom = project->customViewNames();
        if (!custom.isEmpty()) {
            sections.append(PLNavigationTreeItem::separatorItem());
            for (const QString& name : custom) {
                if (const auto config = project->displayConfigForViewWithName(name))
                    sections.append(makeSection(config, ItemType::CustomViewSection, expanded));
            }
        }
    }
    m_model->setSections(sections);

    // Expanding the current section here sets its expanded flag through the signal handler, so the
    // loop below also meets it as expanded, which is harmless.
    updateSelection();
    for (const auto& section : sections) {
        if (section->expanded)
            m_treeView->expand(indexOfItem(section.get()));
    }
    outlineFrameDidChange();
    m_inInit = oldInInit;
    m_notify = true;
}

// Expands the current view's section if needed and selects its row without passing that on as a
// user's choice. When no section matches the current configuration, the selection stays as it is.
void PLNavigationViewController::updateSelection(bool)
{
    const bool oldNotify = m_notify;
    m_notify = false;
    PLProject* project = this->project();
    PLNavigationTreeItem* section = sectionForConfig(project ? project->currentConfig() : nullptr);
    if (section) {
        const QModelIndex sectionIndex = indexOfItem(section);
        if (!m_treeView->isExpanded(sectionIndex))
            m_treeView->expand(sectionIndex);
        const QModelIndex row = rowForSection(section);
        if (row.isValid()) {
            m_treeView->selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_treeView->scrollTo(row);
        } else {
            m_treeView->selectionModel()->clear();
        }
    }
    // Restores the earlier value rather than setting true, because reloadData and
    // numberOfViewsDidChange call this with notifications already held back.
    m_notify = oldNotify;
}

QStringList PLNavigationViewController::expandedSections() const
{
    QStringList identifiers;
    for (const auto& section : m_model->sections()) {
        if (section->isSection() && m_treeView->isExpanded(indexOfItem(section.get())))
            identifiers.append(section->identifier);
    }
    return identifiers;
}

// Identifiers without a section are ignored. Expanding the current view's section also selects its
// row, through outlineViewItemDidExpand.
void PLNavigationViewController::setExpandedSections(const QStringList& identifiers)
{
    for (const auto& section : m_model->sections()) {
        if (!section->isSection())
            continue;
        const QModelIndex index = indexOfItem(section.get());
        if (identifiers.contains(section->identifier))
            m_treeView->expand(index);
        else
            m_treeView->collapse(index);
    }
}

void PLNavigationViewController::outlineFrameDidChange()
{
    // The line shows only when the rows do not fit into the uncovered part. With a height of 600
    // and a toolbar of 52, 548 remain: content of 560 shows the line, content of exactly 548 does
    // not.
    m_separatorLine->setVisible(m_treeView->contentHeight() > m_treeView->height() - toolbarHeight());
}

// Selection

QModelIndex PLNavigationViewController::selectionIndexForProposedSelection(
    const QModelIndex& proposed, bool* keepSelection)
{
    // Translates the proposed row into the one to select. A separator or an invalid index keeps
    // the present selection; a section is never selected itself but opens and passes the selection
    // on to its current row.
    PLNavigationTreeItem* item = itemAtIndex(proposed);
    if (!item || item->isSeparator()) {
        if (keepSelection)
            *keepSelection = true;
        return {};
    }
    if (keepSelection)
        *keepSelection = false;
    if (!item->isSection())
        return proposed;
    if (!m_treeView->isExpanded(proposed))
        m_treeView->expand(proposed);
    return rowForSection(item);
}

// Only custom tables can be removed, and a custom view must keep one. With a single custom table
// the button is off in a custom view but on in a standard view; with two it is on in both.
void PLNavigationViewController::updateRemoveButton()
{
    const PLNavigationTreeItem* item = selectedItem();
    bool enabled = false;
    if (item && item->itemType == ItemType::CustomTable && item->displayConfig) {
        const PLContentViewDisplayConfig& config = *item->displayConfig;
        enabled = !config.isCustomView() || config.customTableNames().size() > 1;
    }
    m_btnRemove->setEnabled(enabled);
}

void PLNavigationViewController::outlineViewSelectionDidChange()
{
    // This runs before the guard so that the button also follows selections made by the code
    // itself.
    updateRemoveButton();
    if (m_inInit || !m_notify)
        return;
    PLNavigationTreeItem* item = selectedItem();
    PLProject* project = this->project();
    if (!item || item->isSeparator() || item->isSection() || !item->displayConfig || !project)
        return;
    // A copy of the shared pointer, because the calls below can cause a rebuild that frees the
    // item; the configuration must last until the end.
    const std::shared_ptr<PLContentViewDisplayConfig> config = item->displayConfig;
    if (config.get() == project->currentConfig()) {
        // A view without tables has no table to choose: its single row names the view.
        if (config->hasTables() && item->identifier != config->currentTableName()) {
            // Within the current view the table is set with notifications on, since no change of
            // view follows to bring the window up to date.
            config->setCurrentTableName(item->identifier);
            if (focusContentView)
                focusContentView();
        }
        return;
    }
    if (config->hasTables()) {
        // The table is chosen before the view changes and without a notification, so the new view
        // appears with the right table at once. The undo setting is passed through unchanged.
        PLQuietScope quiet(*config, config->registerUndo(), false);
        config->setCurrentTableName(item->identifier);
    }
    if (config->name() != project->currentViewName())
        project->setCurrentViewName(config->name());
}

// Opening the current view's section selects its current row again; opening any other section
// leaves the selection alone. The table is already the current one then, so the selection handler
// changes nothing.
void PLNavigationViewController::outlineViewItemDidExpand(const QModelIndex& index)
{
    const PLNavigationTreeItem* section = itemAtIndex(index);
    PLProject* project = this->project();
    if (!section || !section->displayConfig || !project || section->displayConfig->name() != project->currentViewName())
        return;
    const QModelIndex row = rowForSection(section);
    if (row.isValid())
        m_treeView->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Menus

QMenu* PLNavigationViewController::menuForEvent(PLLibraryTableView*, const QPoint&)
{
    // One menu serves all rows, so the position is not needed: targetItem finds the row and
    // menuWillOpen enables what fits it.
    return m_contextMenu;
}

PLNavigationTreeItem* PLNavigationViewController::targetItem() const
{
    const QModelIndex marked = m_treeView->rightMouseButtonRowIndex();
    if (marked.isValid())
        return itemAtIndex(marked);
    return selectedItem();
}

// A custom table leads to its parent, which counts only if it is a custom-view section. For a
// custom table inside a standard view the result is therefore null.
PLNavigationTreeItem* PLNavigationViewController::customViewSectionOf(PLNavigationTreeItem* item) const
{
    if (item && item->itemType == ItemType::CustomTable && item->parent)
        item = item->parent;
    return item && item->itemType == ItemType::CustomViewSection ? item : nullptr;
}

void PLNavigationViewController::menuWillOpen(QMenu* menu)
{
    const PLNavigationTreeItem* item = targetItem();
    if (menu == m_contextMenu) {
        // Everything that depends on the row is switched off first, so the early return for a
        // missing row or a separator leaves nothing enabled from the previous opening.
        m_customTableItem->setEnabled(false);
        for (int index : { NavigationRenameViewItem, NavigationDeleteViewItem, NavigationRenameTableItem,
                 NavigationDeleteTableItem })
            m_contextItems.at(index)->setEnabled(false);
        if (!item || item->isSeparator() || !item->displayConfig)
            return;
        const PLContentViewDisplayConfig& config = *item->displayConfig;
        const auto enable = [this](std::initializer_list<int> indexes) {
            for (int index : indexes)
                m_contextItems.at(index)->setEnabled(true);
        };
        if (config.canHaveCustomTable())
            m_customTableItem->setEnabled(true);
        // Sections have no parent, so this is true only for rows.
        const bool inCustomView = item->parent && item->parent->itemType == ItemType::CustomViewSection;
        if (item->itemType == ItemType::CustomViewSection) {
            enable({ NavigationRenameViewItem, NavigationDeleteViewItem });
        } else if (inCustomView) {
            enable({ NavigationRenameViewItem, NavigationDeleteViewItem });
            if (item->itemType == ItemType::CustomTable) {
                enable({ NavigationRenameTableItem });
                // The last custom table of a custom view stays: the view needs a table to show.
                if (config.customTableNames().size() >= 2)
                    enable({ NavigationDeleteTableItem });
            }
        } else if (item->itemType == ItemType::CustomTable) {
            // A custom table in a standard view may go even if it is the only one; the minimum of
            // one applies to custom views.
            enable({ NavigationRenameTableItem, NavigationDeleteTableItem });
        }
    } else if (menu == m_newItemMenu) {
        m_customTableItem->setEnabled(item && item->displayConfig && item->displayConfig->hasTables());
    }
}

void PLNavigationViewController::onShowOptions()
{
    // Opened from the button, the menu normally has no row under the mouse, and its commands then
    // act on the selected row.
    m_contextMenu->popup(m_btnOptions->mapToGlobal(QPoint(0, 0)));
}

// Commands

void PLNavigationViewController::onAddCustomView(QAction* item)
{
    PLProject* project = this->project();
    const QString standardView = PLMenuItemInfo::representedObject(item).toString();
    if (!project)
        return;
    const auto config = project->displayConfigWithStandardView(standardView);
    if (!config)
        return;
    // Set before the call because the notification may arrive before addCustomView returns.
    // numberOfViewsDidChange uses it to tell a view added here from one that appeared in another
    // way, such as by undo.
    m_isNew = true;
    project->addCustomView(config, navigationText("CustomView"));
}

void PLNavigationViewController::postObservedNotification(
    const QString& name, const std::shared_ptr<PLContentViewDisplayConfig>& config)
{
    // The flag goes up before posting, as the observer may run inside the call. m_document must
    // not be null; the caller makes sure of it by checking project() first.
    m_didPostNotification = true;
    m_document->postNotification(name, { { PLDisplayConfigKey, codingVariant(config) } });
}

void PLNavigationViewController::onAddCustomTable()
{
    PLProject* project = this->project();
    const PLNavigationTreeItem* item = targetItem();
    if (!project || !item || !item->displayConfig)
        return;
    // Holds the configuration through the rebuilds below, after which the item pointer must no
    // longer be used.
    const std::shared_ptr<PLContentViewDisplayConfig> config = item->displayConfig;
    auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(config.get());
    if (!grid || !config->hasTables())
        return;
    {
        // The new table is made silently but with its undo step; choosing it is neither.
        PLQuietScope quiet(*config, config->registerUndo(), false);
        const QString table = grid->createCustomTableWithColumns({});
        PLQuietScope quieter(*config);
        config->setCurrentTableName(table);
    }
    // Creating the table was silent, so the tree is rebuilt by hand and the notifications go out
    // for the other observers. Each posting is marked separately, since one mark covers one
    // notification.
    if (config.get() == project->currentConfig()) {
        reloadData();
        updateSelection();
        postObservedNotification(NumberOfTablesDidChange, config);
        postObservedNotification(PLDisplayConfigDidChanged, config);
    } else {
        // The table belongs to a view that is not showing, so the window switches there first. The
        // new table is already the current one and becomes the selected row.
        project->setCurrentViewName(config->name());
        reloadData();
        updateSelection();
        postObservedNotification(NumberOfTablesDidChange, config);
    }
    // The selection is read again from the rebuilt tree; it is the new table's row if everything
    // above succeeded.
    const PLNavigationTreeItem* selected = selectedItem();
    if (selected && selected->itemType == ItemType::CustomTable) {
        updateRemoveButton();
        openRenamePopoverForTable(selected);
    }
}

void PLNavigationViewController::onEditCustomView()
{
    if (const PLNavigationTreeItem* section = customViewSectionOf(targetItem()))
        openRenamePopoverForView(section);
}

void PLNavigationViewController::onRemoveCustomView()
{
    PLProject* project = this->project();
    const PLNavigationTreeItem* section = customViewSectionOf(targetItem());
    if (project && section && section->displayConfig)
        project->removeCustomView(section->displayConfig->name());
}

void PLNavigationViewController::onEditCustomTable()
{
    const PLNavigationTreeItem* item = targetItem();
    if (item && item->itemType == ItemType::CustomTable)
        openRenamePopoverForTable(item);
}

void PLNavigationViewController::onRemoveCustomTable()
{
    const PLNavigationTreeItem* item = targetItem();
    if (item && item->itemType == ItemType::CustomTable)
        removeCustomTableOfItem(item);
}

// The button acts on the selected row, unlike the menu command, which prefers the row under the
// context menu.
void PLNavigationViewController::onRemoveItem()
{
    const PLNavigationTreeItem* item = selectedItem();
    if (item && item->itemType == ItemType::CustomTable)
        removeCustomTableOfItem(item);
}

// Shared by the menu command and the remove button. It repeats the check for the last table, so
// the rule does not depend on a menu item or button being disabled.
void PLNavigationViewController::removeCustomTableOfItem(const PLNavigationTreeItem* item)
{
    auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(item->displayConfig.get());
    if (!grid)
        return;
    // A custom view without any table would have nothing to show.
    if (grid->isCustomView() && grid->customTableNames().size() < 2)
        return;
    // The item goes with the rebuild that the removal causes.
    const QString table = item->identifier;
    grid->removeCustomTable(table);
}

QRectF PLNavigationViewController::popoverRectForItem(const PLNavigationTreeItem* item) const
{
    // The row's rectangle in the outline's own (scroll area) coordinates.
    const QRect rect = m_treeView->visualRect(indexOfItem(item));
    // visualRect counts from the viewport, the popover from the outline widget. With the viewport
    // at (1, 1), a row at (0, 40) becomes (1, 41).
    return QRectF(rect.translated(m_treeView->viewport()->pos()));
}

void PLNavigationViewController::openRenamePopoverForView(const PLNavigationTreeItem* section)
{
    if (!section || !section->displayConfig)
        return;
    PLRenameCustomViewController::sharedController()->showWithDisplayConfigCustomView(
        section->displayConfig, section->displayConfig->name(), popoverRectForItem(section), m_treeView);
}

void PLNavigationViewController::openRenamePopoverForTable(const PLNavigationTreeItem* row)
{
    if (!row || !row->displayConfig)
        return;
    PLRenameCustomViewController::sharedController()->showWithDisplayConfigCustomTable(
        row->displayConfig, row->identifier, popoverRectForItem(row), m_treeView);
}

// Notifications

void PLNavigationViewController::currentViewDidChange()
{
    updateSelection();
}

void PLNavigationViewController::numberOfTablesDidChange()
{
    reloadData();
    updateSelection();
}

// Rebuilds after any change in the set of views. If the change is an addition started by
// onAddCustomView, it also reveals the new section, switches to the view and opens the rename
// popover on it.
void PLNavigationViewController::numberOfViewsDidChange(const PLNotification& notification)
{
    reloadData();
    updateSelection();
    if (!m_isNew)
        return;
    // Cleared whatever the action turns out to be, so a later, unrelated addition does not open
    // the popover.
    m_isNew = false;
    if (notification.userInfo.value(PLActionKey).toString() != QLatin1String("add"))
        return;
    const auto config = codingObject<PLContentViewDisplayConfig>(notification.userInfo.value(PLDisplayConfigKey));
    PLProject* project = this->project();
    PLNavigationTreeItem* section = sectionForConfig(config.get());
    if (!config || !project || !section)
        return;
    // Held back so that selections caused by the expanding and the change of view are not taken
    // for a click. The rebuild above has finished, which matters because reloadData sets the flag
    // to true.
    m_notify = false;
    const QModelIndex sectionIndex = indexOfItem(section);
    m_treeView->expand(sectionIndex);
    if (!section->childs.isEmpty())
        m_treeView->scrollTo(indexOfItem(section->childs.first().get()));
    project->setCurrentViewName(config->name());
    // The switch may have rebuilt nothing, but look the section up again in case it did.
    if (PLNavigationTreeItem* shown = sectionForConfig(config.get()))
        openRenamePopoverForView(shown);
    m_notify = true;
}
