// The format window: its outline of views and styles, the choice and swap of its pages, its commands and
// its observation of the document.

#include "format/ui/PLFormatViewController.h"

#include "controls/ui/PLButton.h"
#include "controls/ui/PLFooterView.h"
#include "controls/ui/PLValidatingField.h"
#include "document/PLDocument.h"
#include "format/ui/PLFormatOutlineDelegate.h"
#include "format/ui/PLFormatOutlineModel.h"
#include "format/ui/PLFormatSelectionModel.h"
#include "format/ui/PLFormatViewDocumentController.h"
#include "format/ui/PLFormatViewEntryController.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "format/ui/PLFormatViewKanbanController.h"
#include "format/ui/PLImportStylesSheetController.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/views/PLPrintView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using Controller = PLFormatViewController;
using Table = PLCommandTable<Controller>;

// One list for the process, created on first use. Its entries are QPointers, so a window that Qt
// deletes along with its parent leaves a null entry instead of a dangling one; the readers
// therefore test each entry before using it.
QList<QPointer<PLFormatViewController>>& allControllers()
{
    static QList<QPointer<PLFormatViewController>> controllers;
    return controllers;
}

QString librariesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QString::fromLatin1(key));
}

// The command id travels in the action's data. validateMenu() and the triggered handler in
// buildWindow() read it back, and an action without data is never taken for a command.
QAction* addCommand(QMenu* menu, const QString& title, PLCommandId command)
{
    QAction* action = menu->addAction(title);
    action->setData(int(command));
    return action;
}

/// The outline view: context menus open on the row under the pointer.
class PLFormatOutlineView : public QTreeView
{
public:
    using QTreeView::QTreeView;
    /// The row of an index as shown (its y), which orders the selection.
    int outlineRow(const QModelIndex& index) const { return visualRect(index).y(); }
};

} // namespace

PLFormatViewController::PLFormatViewController(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    allControllers().append(this);
    buildWindow();
}

PLFormatViewController::~PLFormatViewController()
{
    *m_alive = false;
    // The observer callbacks capture this, so the handles go before the rest of the window is torn
    // down.
    m_observers.clear();
    // During this destructor the QPointer to this object is not null yet, so it has to be removed
    // by value. The second call sweeps out entries whose windows have already gone.
    allControllers().removeAll(this);
    allControllers().removeAll(nullptr);
}

// Creates the window on first use and again after it has been destroyed. showWindow() makes the
// window a child of a document window, and Qt deletes children with their parent; the QPointer
// then reads null and the next call builds a fresh window.
PLFormatViewController* PLFormatViewController::sharedController()
{
    static QPointer<PLFormatViewController> shared;
    if (!shared)
        shared = new PLFormatViewController;
    return shared;
}

bool PLFormatViewController::isSharedControllerVisible()
{
    for (const auto& controller : std::as_const(allControllers())) {
        if (controller && controller == sharedController() && controller->m_isVisible)
            return true;
    }
    return false;
}

void PLFormatViewController::documentWindowWillClose(PLDocument* document)
{
    // A copy of the list is walked, so that a controller added or removed during the calls below
    // does not disturb the loop.
    const auto controllers = allControllers();
    for (const auto& controller : controllers) {
        if (!controller || controller->m_currentDocument != document)
            continue;
        // Hides directly instead of going through closeWindow(), whose name checks may refuse; a
        // blank view name cannot hold the panel open once its document window goes.
        // windowWillClose() then drops the document pointer.
        controller->hide();
        controller->windowWillClose();
        // The shared window never dies with a document window.
        if (controller == sharedController())
            controller->setParent(nullptr, Qt::Tool);
    }
}

PLProject* PLFormatViewController::project() const
{
    return m_currentDocument ? m_currentDocument->project() : nullptr;
}

// Builds the whole panel once. The outline and its buttons stand on the left, a stack of pages on
// the right. The pages are kept for the life of the window and only switched and refilled, while
// the tree and the standard-view submenus are filled later by showWindow(), when a project is
// known.
void PLFormatViewController::buildWindow()
{
    setWindowTitle(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("FormatView"))
                       .remove(QStringLiteral("..."))
                       .remove(QChar(0x2026)));
    resize(760, 600);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(this);
    layout->addWidget(split);

    auto* sideBar = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(sideBar);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    auto* outline = new PLFormatOutlineView(sideBar);
    m_outlineView = outline;
    m_model = new PLFormatOutlineModel(&m_tree, this);
    m_outlineView->setModel(m_model);
    // Set after setModel(), because that call gives the view a selection model of its own. The
    // function passed in reports a row's y in the viewport, which lets the selection be put in the
    // order shown. selectionDidChange() is connected to this object, so replacing it later would
    // need a new connection.
    m_selection = new PLFormatSelectionModel(
        m_model, [outline](const QModelIndex& index) { return outline->outlineRow(index); }, this);
    m_outlineView->setSelectionModel(m_selection);
    m_outlineView->setItemDelegate(new PLFormatOutlineDelegate(m_outlineView));
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setUniformRowHeights(false);
    m_outlineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    sideLayout->addWidget(m_outlineView, 1);
    m_outlineSeparator = new QFrame(sideBar);
    m_outlineSeparator->setFrameShape(QFrame::HLine);
    m_outlineSeparator->setFrameShadow(QFrame::Plain);
    m_outlineSeparator->hide();
    sideLayout->addWidget(m_outlineSeparator);
    m_footerView = new PLFooterView(sideBar);
    auto* footer = new QHBoxLayout(m_footerView);
    footer->setContentsMargins(4, 2, 4, 2);
    const auto iconButton = [this](const char* image) {
        auto* button = new PLButton(m_footerView);
        button->setIcon(QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(image))));
        return button;
    };
    m_btnAdd = iconButton("PLAddTemplate");
    m_btnRemove = iconButton("PLRemoveTemplate");
    m_btnOptions = iconButton("PLGearTemplate");
    // No help button: there are no help pages for it to open.
    for (PLButton* button : { m_btnAdd, m_btnRemove, m_btnOptions })
        button->setFixedHeight(22);
    footer->addWidget(m_btnAdd);
    footer->addWidget(m_btnRemove);
    footer->addWidget(m_btnOptions);
    footer->addStretch(1);
    sideLayout->addWidget(m_footerView);
    m_btnRemove->setEnabled(false);
    m_btnRemove->setAction([this] { performCommand(PLCommandId::Delete); });

    auto* editSide = new QWidget(split);
    auto* editLayout = new QVBoxLayout(editSide);
    editLayout->setContentsMargins(0, 0, 0, 0);
    m_lblTitle = new QLabel(editSide);
    m_lblTitle->hide();
    editLayout->addWidget(m_lblTitle);
    m_editContainer = new QStackedWidget(editSide);
    editLayout->addWidget(m_editContainer, 1);
    m_blankPage = new PLFormatViewBaseController;
    auto* blankLayout = new QVBoxLayout(m_blankPage);
    m_lblNoSelection
        = new QLabel(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLEmptySelectionLabel")));
    m_lblNoSelection->setAlignment(Qt::AlignCenter);
    blankLayout->addWidget(m_lblNoSelection);
    m_generalPage = new PLFormatViewGeneralController;
    m_documentPage = new PLFormatViewDocumentController;
    m_kanbanPage = new PLFormatViewKanbanController;
    m_entryPage = new PLFormatViewEntryController;
    // Each page scrolls on its own when it is taller than the window.
    for (QWidget* page :
        std::initializer_list<QWidget*> { m_blankPage, m_generalPage, m_documentPage, m_kanbanPage, m_entryPage }) {
        // The stack holds scroll areas, not pages. setWidget() makes the scroll area the owner of
        // the page, and this is why currentEditController() and setCurrentPage() look through the
        // scroll area to reach it.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        m_editContainer->addWidget(scroll);
    }
    setCurrentPage(m_blankPage);
    // With stretch 0 against 1, widening the window gives the extra width to the page and leaves
    // the outline at its size, which starts at 240 beside 520.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({ 240, 520 });

    // The new-items menu on the add button; the context menu on the outline and the options button.
    auto* newItems = new QMenu(QStringLiteral("PLNewItemsPopupMenu"), this);
    addCommand(newItems, librariesText("NewStyle"), PLCommandId::AddCustomStyle);
    addCommand(newItems, librariesText("NewStyleBasedOn"), PLCommandId::AddCustomStyleBasedOn);
    // This item carries no command id. showWindow() hangs the menu of standard views on it, and
    // validateMenu() recognises it by its place in this list.
    m_newCustomViewItems.append(newItems->addAction(librariesText("NewCustomView")));
    m_btnAdd->setPopupMenu(newItems);
    // Two menus with the same contents, because they differ in what they act on. The context menu
    // works on the row under the pointer, the options menu on the selection, and validateMenu()
    // tells them apart by pointer. Each call also adds its own item to m_newCustomViewItems, which
    // then holds three.
    m_contextMenu = buildContextMenu();
    m_optionsMenu = buildContextMenu();
    m_btnOptions->setPopupMenu(m_optionsMenu);
    for (QMenu* menu : { newItems, m_contextMenu, m_optionsMenu }) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
        connect(menu, &QMenu::triggered, this, [this](QAction* action) {
            // A chosen standard view reaches the parent menus too; its own menu carries it out.
            const auto command = PLCommandId(action->data().toInt());
            if (action->data().isValid() && command != PLCommandId::AddCustomView)
                performCommand(command);
        });
    }
    connect(m_contextMenu, &QMenu::aboutToHide, this, [this] {
        // The clicked row lasts until the chosen command has run.
        QTimer::singleShot(0, this, [this] { m_clickedIndex = QPersistentModelIndex(); });
    });
    connect(m_outlineView, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        m_clickedIndex = m_outlineView->indexAt(point);
        m_contextMenu->popup(m_outlineView->viewport()->mapToGlobal(point));
    });
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] { selectionDidChange(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { updateOutlineSeparator(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { updateOutlineSeparator(); });
    connect(m_outlineView, &QTreeView::expanded, this, [this] { updateOutlineSeparator(); });
    connect(m_outlineView, &QTreeView::collapsed, this, [this] { updateOutlineSeparator(); });
    // The viewport is watched for its resize events, since a change of height can bring the scroll
    // bar, and with it the separator, in or out; see eventFilter().
    m_outlineView->viewport()->installEventFilter(this);
}

bool PLFormatViewController::event(QEvent* event)
{
    // Undo and Redo typed here act on the document. They are taken before Qt matches keys to shortcuts: Qt
    // keeps the keys of the document window's menu working while this tool window of it is active, and a key
    // that two items carry fires neither. A text field that undoes its own typing takes the keys first.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo);
        if (undo || redo) {
            // Accepting the override makes Qt send the same keystroke on as a key press. Acting
            // only on the press means one keystroke undoes one step; acting on both would undo
            // two.
            if (event->type() == QEvent::KeyPress)
                undoTyped(redo);
            event->accept();
            return true;
        }
        // Escape that no control of the panel took closes it, as it cancels a dialog.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // The keypad flag was masked out above, so only real modifiers count: Shift+Escape leaves
        // ShiftModifier and is passed on. close() arrives at closeEvent(), which may still refuse,
        // but the key counts as handled either way.
        if (event->type() == QEvent::KeyPress && plain && key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::event(event);
}

// Does nothing without a document or undo manager, or when the wanted direction has no step left.
// The caller accepts the key in those cases too, so it does not travel on to another handler.
void PLFormatViewController::undoTyped(bool redo)
{
    PLUndoManager* undo = m_currentDocument ? m_currentDocument->undoManager() : nullptr;
    if (!undo)
        return;
    if (!redo && undo->canUndo())
        undo->undo();
    else if (redo && undo->canRedo())
        undo->redo();
}

QMenu* PLFormatViewController::buildContextMenu()
{
    auto* menu = new QMenu(QStringLiteral("PLStylesPopupMenu"), this);
    addCommand(menu, librariesText("NewStyle"), PLCommandId::AddCustomStyle);
    addCommand(menu, librariesText("NewStyleBasedOn"), PLCommandId::AddCustomStyleBasedOn);
    menu->addSeparator();
    addCommand(menu, librariesText("ImportStyles"), PLCommandId::ImportStyles);
    menu->addSeparator();
    m_newCustomViewItems.append(menu->addAction(librariesText("NewCustomView")));
    menu->addSeparator();
    addCommand(
        menu, PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Delete")), PLCommandId::Delete);
    return menu;
}

QMenu* PLFormatViewController::newItemsMenu() const
{
    return m_btnAdd->popupMenu();
}

// Makes a new menu on each call, listing the standard views of the current project that can serve
// as a base for a custom view. Without a project the menu is empty. The view's name is stored in
// the "argument" property, because the command id alone does not say which view was chosen. The
// menu is a child of this window, and showWindow() deletes it when it puts a newer one in its
// place.
QMenu* PLFormatViewController::standardViewsMenu()
{
    auto* menu = new QMenu(QStringLiteral("Views"), this);
    PLProject* project = this->project();
    if (!project)
        return menu;
    for (const QString& name : PLProject::standardViewNames()) {
        const auto config = project->displayConfigForViewWithName(name);
        if (!config || !config->canHaveCustomView())
            continue;
        QAction* action = addCommand(menu, PLProject::localizedNameForView(name), PLCommandId::AddCustomView);
        action->setProperty("argument", name);
    }
    return menu;
}

// Pairs each command with a test of whether it may run and the code that runs it. The table is
// built once and shared by all windows, so its functions take the window as a parameter, and the
// helper `item` is captured by value because the table outlives this call. An empty test means
// always allowed. AddCustomView and ChangeTheme have no code here because they need a text
// argument, which performCommand() supplies.
const PLCommandTable<PLFormatViewController>& PLFormatViewController::commandTable()
{
    using Id = PLCommandId;
    const auto always = [](const Controller& window, int64_t) { return window.project() != nullptr; };
    // The row under the pointer wins over the selection, so a context menu opened on an unselected
    // row is enabled for that row. addCustomStyleBasedOn() makes the same choice, and the two must
    // stay in step.
    const auto item = [](const Controller& window) {
        PLFormatTreeItem* clicked = window.clickedItem();
        return clicked ? clicked : window.selectedItem();
    };
    static const Table table {
        { Id::AddCustomStyle, 0, always,
            [](Controller& window, int64_t) {
                window.addCustomStyle();
                return true;
            } },
        { Id::AddCustomStyleBasedOn, 0,
            [item](const Controller& window, int64_t) {
                const PLFormatTreeItem* chosen = item(window);
                return window.project() && chosen && chosen->isStyle();
            },
            [](Controller& window, int64_t) {
                window.addCustomStyleBasedOn();
                return true;
            } },
        { Id::AddCustomView, 0, always, {} },
        { Id::Delete, 0,
            [item](const Controller& window, int64_t) {
                const PLFormatTreeItem* chosen = item(window);
                return window.project() && chosen && chosen->isDeletable();
            },
            [](Controller& window, int64_t) {
                window.deleteItems();
                return true;
            } },
        { Id::ChangeTheme, 0, always, {} },
        { Id::ImportStyles, 0, always,
            [](Controller& window, int64_t) {
                window.importStyles();
                return true;
            } },
        { Id::OnHelpClicked, 0, {},
            [](Controller& window, int64_t) {
                window.onHelpClicked();
                return true;
            } },
    };
    return table;
}

// A command missing from the table is refused. One without a test is allowed, which lets
// OnHelpClicked run even when no project is open.
bool PLFormatViewController::validateCommand(PLCommandId command) const
{
    const Table::Command* entry = commandTable().find(command);
    return entry && (!entry->validate || entry->validate(*this, 0));
}

// Tests the command again before running it, so a caller that does not come from a validated menu
// meets the same conditions. With no project, for example, ImportStyles returns false and nothing
// is opened. For the two commands with an argument, true says that the command was allowed and
// handed on, not that the model changed.
bool PLFormatViewController::performCommand(PLCommandId command, const QString& argument)
{
    if (!validateCommand(command))
        return false;
    if (command == PLCommandId::AddCustomView) {
        addCustomView(argument);
        return true;
    }
    if (command == PLCommandId::ChangeTheme) {
        changeTheme(argument);
        return true;
    }
    // The entry needs no null test here, since validateCommand() has already found it. A command
    // with an empty action reports false.
    const Table::Command* entry = commandTable().find(command);
    return entry->perform && entry->perform(*this, 0);
}

void PLFormatViewController::validateMenu(QMenu* menu)
{
    // A menu on the add or options button has no clicked row.
    if (menu != m_contextMenu)
        m_clickedIndex = QPersistentModelIndex();
    // Separators have neither data nor a place in m_newCustomViewItems, so both branches pass over
    // them.
    for (QAction* action : menu->actions()) {
        if (action->data().isValid())
            action->setEnabled(validateCommand(PLCommandId(action->data().toInt())));
        else if (m_newCustomViewItems.contains(action))
            action->setEnabled(project() != nullptr);
    }
}

// Sets the row the next command acts on, as a right click would; null clears it. The index is
// persistent, so it follows its row when others are inserted or removed and becomes invalid when
// its own row goes.
void PLFormatViewController::setClickedItem(const PLFormatTreeItem* item)
{
    m_clickedIndex = item ? QPersistentModelIndex(m_model->indexForItem(item)) : QPersistentModelIndex();
}

PLFormatTreeItem* PLFormatViewController::clickedItem() const
{
    return m_clickedIndex.isValid() ? m_model->itemForIndex(m_clickedIndex) : nullptr;
}

QList<PLFormatTreeItem*> PLFormatViewController::selectedItems() const
{
    QList<PLFormatTreeItem*> items;
    for (const QModelIndex& index : m_selection->selectedInOrder())
        items.append(m_model->itemForIndex(index));
    return items;
}

PLFormatTreeItem* PLFormatViewController::selectedItem() const
{
    // With several rows selected, the first in the selection's order stands for all of them in
    // commands that act on one row.
    const QList<PLFormatTreeItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void PLFormatViewController::selectOutlineViewItem(const PLFormatTreeItem* item)
{
    const QModelIndex index = m_model->indexForItem(item);
    if (!index.isValid())
        return;
    // The ancestors are opened first, because a row inside a collapsed parent has no rectangle to
    // scroll to or to order the selection by.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_outlineView->expand(parent);
    // This call is what leads to selectionDidChange() and so to the page. The current index is
    // then moved with NoUpdate, which brings the keyboard position along without touching the
    // selection a second time.
    m_selection->select(index, QItemSelectionModel::ClearAndSelect);
    m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_outlineView->scrollTo(index);
}

// Showing and closing

void PLFormatViewController::showForDocument(PLDocument* document)
{
    // Clearing the print view makes initTree() build the whole tree. A visible window is closed
    // down first only when the document changes; for the same document it stays open and is merely
    // refilled. The new document is stored after windowWillClose(), which sets the pointer to
    // null.
    m_currentPrintView = nullptr;
    if (m_isVisible && m_currentDocument != document)
        windowWillClose();
    m_currentDocument = document;
    showWindow();
}

void PLFormatViewController::showForPrintView(PLPrintView* printView)
{
    // Closes down even when the document is the same. showWindow() then finds the window not
    // visible and registers the observers again.
    if (m_isVisible)
        windowWillClose();
    m_currentPrintView = printView;
    m_currentDocument = printView ? printView->document() : nullptr;
    showWindow();
}

void PLFormatViewController::showWindow()
{
    PLProject* project = this->project();
    if (!project)
        return;
    const bool wasVisible = m_isVisible;
    m_isVisible = true;
    // This configuration goes with the custom styles, which belong to no view of their own, so
    // that their page has something to be shown with. It is fetched before initTree(), which
    // passes it into the tree.
    m_defaultConfig = project->displayConfigWithStandardView(QStringLiteral("PLTaskGantt"));
    // A new menu of standard views for each "new custom view" item.
    for (QAction* item : std::as_const(m_newCustomViewItems)) {
        // The old submenu is deleted only after the item has its new one. Its entries were made
        // for the project shown before, so they cannot be kept.
        QMenu* old = item->menu();
        item->setMenu(standardViewsMenu());
        connect(item->menu(), &QMenu::triggered, this, [this](QAction* chosen) {
            performCommand(PLCommandId::AddCustomView, chosen->property("argument").toString());
        });
        delete old;
    }
    // The page left from an earlier showing still refers to tree data that initTree() is about to
    // replace, so it is emptied and the blank page takes its place before the rebuild.
    if (!wasVisible || currentEditController() != m_blankPage) {
        if (auto* page = currentEditController(); page && page != m_blankPage)
            page->clearData();
        setCurrentPage(m_blankPage);
    }
    initTree();
    // Over the document's window: centred on it, the top 40 points below its top.
    QWidget* parentWindow = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<PLDocumentWindow*>(widget);
        if (window && window->document() == m_currentDocument)
            parentWindow = window;
    }
    // setParent() needs the Qt::Tool flag again, or the panel would become an ordinary child
    // inside the document window. It also hides the widget, which is one reason show() comes
    // later.
    if (parentWindow && parentWidget() != parentWindow)
        setParent(parentWindow, Qt::Tool);
    placeOverParent();
    // The observers are registered only on the way from hidden to visible. That is enough, because
    // a change of document passes through windowWillClose(), which drops them and clears
    // m_isVisible.
    if (!wasVisible)
        observeDocument();
    show();
    raise();
    // A panel with fields: it takes the keyboard as it opens (a window manager leaves a tool window without).
    activateWindow();
    if (m_rowToSelect.isValid()) {
        // initTree() left the row of the current view here. It is selected after a delay rather
        // than at once, so much can happen in between: the index may have become invalid or the
        // window may be gone or hidden, and each case is tested before the tree is touched.
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(SelectDelayMs, this, [this, alive] {
            if (alive.expired() || !m_rowToSelect.isValid())
                return;
            // Hidden before the delay ran out: its document may be gone since.
            if (!isVisible())
                return;
            selectOutlineViewItem(m_model->itemForIndex(m_rowToSelect));
            m_rowToSelect = QPersistentModelIndex();
        });
    }
}

void PLFormatViewController::placeOverParent()
{
    const QWidget* parentWindow = parentWidget() ? parentWidget()->window() : nullptr;
    if (!parentWindow)
        return;
    const QRect frame = parentWindow->frameGeometry();
    // A parent frame at x 100, y 80 and 1200 wide puts a panel 760 wide at x 100 + (1200 - 760) /
    // 2 = 320 and y 120. Over a parent narrower than the panel the offset turns negative, and the
    // panel sticks out evenly on both sides.
    move(frame.x() + (frame.width() - width()) / 2, frame.y() + 40);
}

// Ties the window to one document. Changes of style or configuration only reread the current page,
// a rename changes its one row in place, and a changed number of views or styles rebuilds the
// outline. Handles from an earlier call are dropped first, so that one change is not answered
// twice.
void PLFormatViewController::observeDocument()
{
    m_observers.clear();
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    const void* object = m_currentDocument;
    const auto refresh = [this](const PLNotification&) { refreshData(); };
    for (const QString& name : { PLDisplayConfigDidChanged, StylesDidChange, PLHeaderStyleDidChanged,
             PLCellStyleDidChange, PLBarStyleDidChange, PLBoxStyleDidChange, QStringLiteral("PLColumnStyleDidChange"),
             PLSummaryTitleStyleDidChanged, PLSummaryLabelStyleDidChanged, PLEntryStyleDidChange })
        m_observers.push_back(center.observe(name, object, refresh));
    m_observers.push_back(
        center.observe(PLCurrentThemeDidChanged, object, [this](const PLNotification&) { themeDidChange(); }));
    m_observers.push_back(center.observe(PLCustomStyleDidRename, object, [this](const PLNotification& note) {
        const auto style
            = std::dynamic_pointer_cast<PLStyle>(codingObject(note.userInfo.value(QStringLiteral("PLStyle"))));
        // A notification without a style, or with an object of another type, gives a null pointer
        // from the cast and is ignored.
        if (style)
            m_tree.customStyleNameDidChange(*style);
    }));
    m_observers.push_back(center.observe(CustomViewDidRename, object, [this](const PLNotification& note) {
        const auto config = std::dynamic_pointer_cast<PLContentViewDisplayConfig>(
            codingObject(note.userInfo.value(PLDisplayConfigKey)));
        if (config)
            m_tree.customViewNameDidChange(*config);
    }));
    for (const QString& name : { NumberOfStylesDidChange, NumberOfViewsDidChange })
        m_observers.push_back(
            center.observe(name, object, [this](const PLNotification&) { numberOfItemsDidChange(); }));
}

// Ends any edit in progress, then hides and resets the window. False means that a field refused
// its contents and everything stays as it was. The order matters: the fields must hand over their
// text while the pages still have their document, and windowWillClose() takes it away.
bool PLFormatViewController::closeWindow()
{
    // The focused field ends editing first; a blank view name refuses.
    for (auto* page : { static_cast<QWidget*>(m_documentPage), static_cast<QWidget*>(m_kanbanPage) }) {
        if (page == m_documentPage && !m_documentPage->nameFieldMayEndEditing())
            return false;
        if (page == m_kanbanPage && !m_kanbanPage->nameFieldMayEndEditing())
            return false;
    }
    // A style name being typed on the entry page ends its edit first; a blank one refuses.
    if (m_entryPage->isAncestorOf(QApplication::focusWidget()) && !endEditing(this))
        return false;
    // Hiding the window is not left to commit the text. The signal is sent by hand, so that the
    // field's handler runs now, while the model references are in place.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && isAncestorOf(edit))
        Q_EMIT edit->editingFinished();
    hide();
    windowWillClose();
    return true;
}

void PLFormatViewController::closeEvent(QCloseEvent* event)
{
    // Once the window has been closed down there is nothing left to commit or reset, so a further
    // close event is simply accepted.
    if (!m_isVisible) {
        event->accept();
        return;
    }
    if (closeWindow())
        event->accept();
    else
        event->ignore();
}

// Returns the window to its empty state so that it can be shown again for any document. It neither
// hides the window nor commits text; callers do that beforehand. No pointer to the document, its
// configurations or its tree may outlast this call, because the document can be destroyed right
// after it.
void PLFormatViewController::windowWillClose()
{
    m_observers.clear();
    // A refresh already queued cannot be withdrawn from the event loop, but it tests this flag
    // when it runs and then does nothing.
    m_refreshPending = false;
    if (m_transition)
        m_transition->stop();
    for (PLFormatViewBaseController* page :
        std::initializer_list<PLFormatViewBaseController*> { m_generalPage, m_documentPage, m_kanbanPage, m_entryPage })
        page->clearData();
    // The blank page is made current before the tree is cleared. If clearing changes the
    // selection, selectionDidChange() finds the blank page already showing and starts no
    // cross-fade.
    setCurrentPage(m_blankPage);
    m_tree.clear();
    m_currentDocument = nullptr;
    m_currentPrintView = nullptr;
    m_defaultConfig.reset();
    m_rowToSelect = QPersistentModelIndex();
    m_isVisible = false;
}

// The outline

void PLFormatViewController::initTree()
{
    PLProject* project = this->project();
    if (!project)
        return;
    // The old row belongs to the tree being replaced, so it is forgotten before the rebuild and
    // set again only if the new tree has a current view.
    m_rowToSelect = QPersistentModelIndex();
    // A print view gets a reduced tree around the view being printed, provided the project has a
    // current configuration. In every other case the whole tree is built.
    if (m_currentPrintView && project->currentConfig()) {
        const auto current = project->displayConfigForViewWithName(project->currentViewName());
        m_tree.initPartialTree(*project, current, m_defaultConfig);
    } else {
        m_tree.initWholeTree(*project, m_defaultConfig);
    }
    if (m_tree.viewsItem())
        m_outlineView->expand(m_model->indexForItem(m_tree.viewsItem()));
    if (PLFormatTreeItem* current = m_tree.currentViewItem()) {
        const QModelIndex index = m_model->indexForItem(current);
        m_outlineView->expand(index);
        m_rowToSelect = index;
    }
    if (m_tree.stylesItem())
        m_outlineView->expand(m_model->indexForItem(m_tree.stylesItem()));
    updateOutlineSeparator();
}

// The test waits for a later turn of the event loop, because the signals that lead here can arrive
// before the view has laid out its rows and given the scroll bar its new range. A maximum of 0
// means that everything fits.
void PLFormatViewController::updateOutlineSeparator()
{
    // The line under the outline shows only while rows are scrolled out of sight.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        const QScrollBar* bar = m_outlineView->verticalScrollBar();
        m_outlineSeparator->setVisible(bar && bar->maximum() > 0);
    });
}

bool PLFormatViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_outlineView->viewport() && event->type() == QEvent::Resize)
        updateOutlineSeparator();
    // The resize is only observed. Passing it to the base class lets the viewport handle it as
    // usual.
    return QWidget::eventFilter(watched, event);
}

// Answers additions and removals made elsewhere by rebuilding the outline and selecting its first
// row. The window's own commands raise m_didPostNotification around the model call and then change
// the single row themselves; without that test the rebuild would replace the tree under them. This
// relies on the notification arriving while the model call is still running.
void PLFormatViewController::numberOfItemsDidChange()
{
    if (m_didPostNotification)
        return;
    initTree();
    if (PLFormatTreeItem* first = m_tree.root()->child(0))
        selectOutlineViewItem(first);
}

void PLFormatViewController::themeDidChange()
{
    PLProject* project = this->project();
    if (!project)
        return;
    // The default configuration is given the project's theme here as well, before the tree and the
    // page read their styles from it.
    if (m_defaultConfig)
        m_defaultConfig->setCurrentTheme(project->currentTheme());
    if (project->styleManager())
        m_tree.updateStylesOfTree(*project->styleManager());
    // The entry page holds the style it was given when its row was selected. Once the tree has
    // taken the styles of the new theme, the page must be handed the row's present style, or the
    // refresh would read the old one again.
    if (currentEditController() == m_entryPage) {
        if (const PLFormatTreeItem* item = selectedItem())
            m_entryPage->setCurrentStyle(item->style());
    }
    refreshData();
}

// Pages

PLFormatViewBaseController* PLFormatViewController::currentEditController() const
{
    auto* scroll = dynamic_cast<QScrollArea*>(m_editContainer->currentWidget());
    return scroll ? dynamic_cast<PLFormatViewBaseController*>(scroll->widget()) : nullptr;
}

// Switches at once, without a fade and without clearing the page left behind. A page that is not
// in the stack changes nothing.
void PLFormatViewController::setCurrentPage(PLFormatViewBaseController* page)
{
    for (int i = 0; i < m_editContainer->count(); ++i) {
        auto* scroll = dynamic_cast<QScrollArea*>(m_editContainer->widget(i));
        if (scroll && scroll->widget() == page)
            m_editContainer->setCurrentIndex(i);
    }
}

void PLFormatViewController::refreshData()
{
    // A reset posts dozens of notifications: one refresh a turn is enough.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        // The flag is already down when the window was closed down or refreshDataNow() ran in the
        // meantime; either way this queued refresh is no longer wanted.
        if (alive.expired() || !m_refreshPending)
            return;
        refreshDataNow();
    });
}

void PLFormatViewController::refreshDataNow()
{
    m_refreshPending = false;
    if (PLFormatViewBaseController* page = currentEditController(); page && page != m_blankPage)
        page->refreshData();
}

// Chooses the page for the selection and hands it its references. None or several rows lead to the
// blank page with a matching text. A single row picks the page by its kind, and a row that fits no
// case gets the blank page too.
void PLFormatViewController::selectionDidChange()
{
    m_btnRemove->setEnabled(false);
    const QList<PLFormatTreeItem*> items = selectedItems();
    if (items.size() != 1) {
        if (items.size() >= 2)
            m_btnRemove->setEnabled(true);
        m_lblNoSelection->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"),
            items.size() >= 2 ? QStringLiteral("Multiple Selection") : QStringLiteral("PLEmptySelectionLabel")));
        if (currentEditController() != m_blankPage)
            showPage(m_blankPage, nullptr);
        return;
    }
    PLFormatTreeItem* item = items.first();
    m_btnRemove->setEnabled(item->isDeletable());
    PLFormatViewBaseController* page = m_blankPage;
    if (item == m_tree.viewsItem()) {
        page = m_generalPage;
        page->setCurrentDocument(m_currentDocument);
    } else if (item->isView()) {
        // The type of the configuration decides, not the view's name, so a custom view whose
        // configuration is a Kanban one gets the Kanban page as well.
        page = dynamic_cast<PLKanbanViewDisplayConfig*>(item->displayConfig().get())
            ? static_cast<PLFormatViewBaseController*>(m_kanbanPage)
            : static_cast<PLFormatViewBaseController*>(m_documentPage);
        page->setCurrentDocument(m_currentDocument);
        page->setCurrentConfig(item->displayConfig());
        page->setCurrentStyle(item->style());
    } else if (item->isStyle()) {
        // A used style is shown for its view, a custom style for the window's default configuration.
        page = m_entryPage;
        page->setCurrentDocument(m_currentDocument);
        page->setCurrentConfig(item->displayConfig());
        page->setCurrentStyle(item->style());
    }
    // The references are set above, before this call, because setupView() fills the controls from
    // them.
    if (page != m_blankPage)
        page->setupView();
    // Going from one row to another of the same kind keeps the page and needs no fade, so a new
    // item gets the keyboard focus here. When the page changes, finishTransition() does this after
    // the fade. The mark is removed at once, so the focus jumps only the first time the item is
    // shown.
    if (page == currentEditController()) {
        if (item->isNewItem()) {
            item->setIsNewItem(false);
            page->focusFirstControl();
        }
        return;
    }
    showPage(page, item);
}

void PLFormatViewController::showPage(PLFormatViewBaseController* page, PLFormatTreeItem* item)
{
    PLFormatViewBaseController* oldPage = currentEditController();
    // The running animation is deleted at once, not left to its deferred deletion. Its destroyed
    // signal takes the effect off its page, and if that came later it could remove the effect that
    // is put on the same page below.
    if (m_transition) {
        m_transition->stop();
        delete m_transition;
    }
    // The old page forgets its references when another page takes over or when the selection is
    // empty or multiple, where item is null. It keeps them when a single row leads to the blank
    // page.
    if (oldPage && oldPage != m_blankPage && oldPage != page && !(page == m_blankPage && item))
        oldPage->clearData();
    setCurrentPage(page);
    // A short cross-fade; the old page hears that it is hidden once it has faded.
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(this);
    m_transition = animation;
    animation->setDuration(TransitionMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, effect,
        [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    // The row may be removed while the fade runs. A persistent index then becomes invalid and
    // finishTransition() gets null, where a stored item pointer could dangle.
    const QPersistentModelIndex itemIndex
        = item ? QPersistentModelIndex(m_model->indexForItem(item)) : QPersistentModelIndex();
    connect(animation, &QVariantAnimation::finished, this, [this, oldPage, page, itemIndex] {
        finishTransition(oldPage, page, itemIndex.isValid() ? m_model->itemForIndex(itemIndex) : nullptr);
    });
    // The effect is needed only during the fade. Tying its removal to the end of the animation
    // object covers a fade that is cut short as well as one that runs through.
    connect(animation, &QObject::destroyed, page, [page] { page->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PLFormatViewController::finishTransition(
    PLFormatViewBaseController* oldPage, PLFormatViewBaseController* page, PLFormatTreeItem* item)
{
    if (oldPage && oldPage != page)
        oldPage->viewDidHide();
    // Another row may have been selected meanwhile, so the focus moves only if this page is still
    // the one shown.
    if (item && item->isNewItem() && currentEditController() == page) {
        item->setIsNewItem(false);
        page->focusFirstControl();
    }
}

// Commands

void PLFormatViewController::addCustomView(const QString& standardViewName)
{
    // Adds to the project first and to the outline second, then selects the new row, which opens
    // its page. An unknown standard view yields no configuration and nothing is added.
    PLProject* project = this->project();
    if (!project)
        return;
    const auto config = project->displayConfigWithStandardView(standardViewName);
    if (!config)
        return;
    {
        // The flag goes back to its former value at the end of the block, so only notifications
        // sent during the model call are ignored.
        QScopedValueRollback posting(m_didPostNotification, true);
        project->addCustomView(
            config, PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CustomView")));
    }
    if (PLFormatTreeItem* item = m_tree.addCustomViewItem(config))
        selectOutlineViewItem(item);
}

void PLFormatViewController::addCustomStyle()
{
    PLProject* project = this->project();
    if (!project || !project->styleManager())
        return;
    PLStylePtr style;
    {
        QScopedValueRollback posting(m_didPostNotification, true);
        style = project->styleManager()->addNewCustomStyle();
    }
    if (!style)
        return;
    // The style manager has the style already; this adds its row. The styles heading is opened so
    // that the new row can be seen, and selecting it brings up the entry page.
    if (PLFormatTreeItem* item = m_tree.addCustomStyleItem(style, m_defaultConfig)) {
        m_outlineView->expand(m_model->indexForItem(m_tree.stylesItem()));
        selectOutlineViewItem(item);
    }
}

void PLFormatViewController::addCustomStyleBasedOn()
{
    PLProject* project = this->project();
    // Uses the clicked row if there is one, else the first selected row. The conditions are
    // stricter than those in the command table, since the row must also have a style whose key can
    // be passed on.
    PLFormatTreeItem* item = clickedItem() ? clickedItem() : selectedItem();
    if (!project || !project->styleManager() || !item || !item->isStyle() || !item->style())
        return;
    PLStylePtr style;
    {
        QScopedValueRollback posting(m_didPostNotification, true);
        style = project->styleManager()->addNewCustomStyleBasedOn(item->style()->key());
    }
    if (!style)
        return;
    if (PLFormatTreeItem* added = m_tree.addCustomStyleItem(style, m_defaultConfig)) {
        m_outlineView->expand(m_model->indexForItem(m_tree.stylesItem()));
        selectOutlineViewItem(added);
    }
}

// Deletes the custom styles and custom views among the chosen rows; rows of other kinds are passed
// over. Rows are identified by their y in the viewport, and all positions are read before the
// first removal, because each removal moves the rows below it.
void PLFormatViewController::deleteItems()
{
    // Rows as shown: the selection, or the clicked row outside it.
    const QList<PLFormatTreeItem*> selected = selectedItems();
    QList<int> selectedRows;
    QList<PLFormatTreeItem*> byRow;
    const auto rowOf
        = [this](const PLFormatTreeItem* item) { return m_outlineView->visualRect(m_model->indexForItem(item)).y(); };
    for (PLFormatTreeItem* item : selected)
        selectedRows.append(rowOf(item));
    PLFormatTreeItem* clicked = clickedItem();
    // -1 stands for no clicked row. A row scrolled just above the top can have a negative y too,
    // so the loop below also tests the pointer.
    const int clickedRow = clicked ? rowOf(clicked) : -1;
    const QList<int> rows = plFormatRowsToDelete(selectedRows, clickedRow);
    QList<PLFormatTreeItem*> items;
    for (int row : rows) {
        if (row == clickedRow && clicked)
            items.append(clicked);
        else if (const int at = selectedRows.indexOf(row); at >= 0)
            items.append(selected[at]);
    }
    m_clickedIndex = QPersistentModelIndex();
    // Bottom-up; only the topmost row chooses the new selection.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        PLFormatTreeItem* item = items[i];
        if (item->itemType() == PLFormatTreeItemType::CustomStyle)
            removeCustomStyle(item, i == 0);
        else if (item->itemType() == PLFormatTreeItemType::CustomView)
            removeCustomView(item, i == 0);
    }
}

void PLFormatViewController::removeCustomStyle(PLFormatTreeItem* item, bool selectNewRow)
{
    PLProject* project = this->project();
    if (!project || !project->styleManager() || !item || item->itemType() != PLFormatTreeItemType::CustomStyle) {
        QApplication::beep();
        return;
    }
    // The key is copied out first, because it is still needed after the removal to ask the manager
    // about the style.
    const QString key = item->identifier();
    {
        QScopedValueRollback posting(m_didPostNotification, true);
        project->styleManager()->removeCustomStyle(key);
    }
    // If the manager still knows the style, the removal did not take place and the row stays, so
    // that the outline keeps matching the project.
    if (project->styleManager()->customStyleWithName(key))
        return;
    // The outline drops the row itself, since numberOfItemsDidChange() was held off during the
    // removal, and names the row to select next, if there is one.
    PLFormatTreeItem* next = m_tree.removeCustomStyleItem(item);
    if (selectNewRow && next)
        selectOutlineViewItem(next);
}

void PLFormatViewController::removeCustomView(PLFormatTreeItem* item, bool selectNewRow)
{
    PLProject* project = this->project();
    if (!project || !item || item->itemType() != PLFormatTreeItemType::CustomView || !item->displayConfig()) {
        QApplication::beep();
        return;
    }
    // The name is kept for the same reason as the key in removeCustomStyle(): it answers below
    // whether the project really let go of the view.
    const QString name = item->displayConfig()->name();
    {
        QScopedValueRollback posting(m_didPostNotification, true);
        project->removeCustomView(name);
    }
    if (project->displayConfigForViewWithName(name))
        return;
    PLFormatTreeItem* next = m_tree.removeCustomViewItem(item);
    if (selectNewRow && next)
        selectOutlineViewItem(next);
}

void PLFormatViewController::importStyles()
{
    PLImportStylesSheetController::importStylesForDocument(m_currentDocument, this);
}

// Changes only the project. The outline and the page follow through themeDidChange() when the
// theme notification arrives, so the window reacts alike to a change made here and one made
// elsewhere.
void PLFormatViewController::changeTheme(const QString& theme)
{
    if (PLProject* project = this->project())
        project->setCurrentTheme(theme);
}

QUrl PLFormatViewController::helpPageAddress(bool german)
{
    const QString base = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLHelpBaseAddress"));
    return QUrl(base
        + (german ? QStringLiteral("/de/help/format_views_work_with_styles.aspx")
                  : QStringLiteral("/en/help/format_views_work_with_styles.aspx")));
}

void PLFormatViewController::onHelpClicked()
{
    const QUrl url = helpPageAddress(QLocale().language() == QLocale::German);
    // Only web addresses are passed to the desktop. A base text without a scheme gives a relative
    // URL whose scheme is empty, and then nothing is opened.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}
