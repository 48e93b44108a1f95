/*
 * Runs a document's main window: it builds the menu bar from a description table, routes the
 * commands to a window controller and keeps title, shortcuts and enabled states in step with the
 * document, its undo manager and the print preview. The menus are built before the controller
 * exists, so their handlers look it up when they fire. Opening a menu, a changed document or a
 * modal sheet refreshes the states. A close is refused until closeConfirmed() has been called, and
 * detachDocument() clears the document pointer that the handlers test.
 */
#include "shell/ui/PLDocumentWindow.h"

#include "controls/ui/PLMenuBarFocus.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "document/PLDocument.h"
#include "document/PLRecentDocuments.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "platform/PLAssert.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/ui/PLPrintTokenTextView.h"
#include "shell/ui/PLApplicationController.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMainMenuDescription.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNewsWindowController.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QMenuBar>
#include <QToolBar>

namespace {

QString documentWindowMenuText(const char* text)
{
    return QString::fromUtf8(text);
}

// Paint, timer, resize and close events are not listed, so a window with its input stopped still
// draws and can be closed by code. ShortcutOverride counts as input because Qt sends it ahead of a
// key press, to ask whether the focused widget wants the key for itself.
bool isUserInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::NativeGesture:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

/// Has the menu bar's keys validated just before Qt matches a key press of the window against them, so that
/// a key runs its command exactly when the menu would offer it (Qt skips a disabled item's key).
class PLMenuKeyValidator : public QObject
{
public:
    explicit PLMenuKeyValidator(PLDocumentWindow* window)
        : QObject(window)
        , m_window(window)
    {
        // The event goes to the widget with the focus, not to the window, hence a filter on the
        // application. The window is the parent and deletes this object, and Qt drops the filter
        // with it.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of the whole application: objects that are no widgets, and
        // widgets of other windows, are passed over. After the document is detached there is
        // nothing to validate against.
        if (widget && widget->window() == m_window && m_window->controller() && m_window->document())
            m_window->controller()->validateMenuShortcuts();
        // The event must go on, or Qt would not get to match the key that was just validated.
        return false;
    }

private:
    PLDocumentWindow* m_window;
};

/// The title of a routed command that no string names yet: its words ("importStyles:" reads "Import Styles").
QString unlistedCommandTitle(const QString& spelling)
{
    // Every capital after the first letter starts a new word, so "showPDF:" would read "Show P D
    // F". An underscore is dropped without leaving a space: "save_as" would read "Saveas".
    QString title;
    for (const QChar c : spelling) {
        if (c == u':' || c == u'_')
            continue;
        if (c.isUpper() && !title.isEmpty())
            title += u' ';
        title += title.isEmpty() ? c.toUpper() : c;
    }
    return title;
}

} // namespace

PLDocumentWindow::PLDocumentWindow(PLDocument* document, PLDocumentController* documentController)
    : m_document(document)
    , m_documentController(documentController)
{
    // Closing only hides the window; deleting it is left to its owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1200, 760);
    // Comes before the controller is made, because the lines below hand over m_mainMenu and
    // m_viewMenu, which this call fills.
    buildMenus();
    m_controller = std::make_unique<PLDocumentWindowController>(document, this);
    m_mainMenu.window = m_controller.get();
    m_controller->setMainMenuItems(&m_mainMenu);
    m_controller->fillViewMenu(m_viewMenu);
    PLApplicationController::sharedController().registerMainMenu(&m_mainMenu);
    PLApplicationController::sharedController().updateTitlesWithProject(m_mainMenu, document->project());
    new PLMenuKeyValidator(this);
    // The observer captures this window, so detachDocument() has to clear it before the window
    // goes; otherwise the document would call into a destroyed object.
    m_document->setChangeCountObserver([this] {
        refreshTitle();
        updateCommandStates();
        if (m_controller)
            m_controller->setNeedsValidateToolbar();
    });
    refreshTitle();
    updateCommandStates();
    if (document->didFinishLoading())
        m_controller->documentDidFinishLoading();
    else
        m_controller->contentLayoutView()->showProgress();
}

PLDocumentWindow::~PLDocumentWindow()
{
    // The application controller was given the address of a member, so it has to let go before the
    // members are destroyed. The controller itself is still alive during this body, and
    // detachDocument() uses it.
    PLApplicationController::sharedController().unregisterMainMenu(&m_mainMenu);
    setUserInteractionDisabled(false);
    detachDocument();
}

void PLDocumentWindow::detachDocument()
{
    // Makes a second call harmless: the destructor calls this even when the document was detached
    // earlier.
    if (!m_document)
        return;
    m_document->setChangeCountObserver({});
    if (m_controller)
        m_controller->detachDocument();
    // The menus of a window whose document goes show the state without a project.
    PLApplicationController::sharedController().updateMenuesWithProject(m_mainMenu, nullptr);
    m_mainMenu.window = nullptr;
    // From here on the null pointer is the mark by which menu handlers, title, undo and validation
    // know to do nothing.
    m_document = nullptr;
}

void PLDocumentWindow::setUserInteractionDisabled(bool disabled)
{
    // The flag does not count its calls: after two calls with true, a single false gives the input
    // back.
    if (disabled == m_userInteractionDisabled)
        return;
    m_userInteractionDisabled = disabled;
    // Input goes to the deepest widget under the pointer or with the focus: it is stopped for the whole
    // application while the flag is set and its target lies in this window.
    if (disabled)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PLDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_userInteractionDisabled || !isUserInputEvent(event->type()))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // True swallows the event. A popup or dialog is its own window() and therefore still gets its
    // input, even when this window is its parent.
    return widget && widget->window() == this;
}

// Runs once, from the constructor. It turns the description into menus and items, adds the routed
// commands that the description leaves out, gives the find items their keys and then connects what
// happens when a menu opens. Later steps look menus and items up, so the description has to be
// worked through first.
void PLDocumentWindow::buildMenus()
{
    using Kind = PLMainMenuDescription::Kind;
    PLDocumentController* controller = m_documentController;
    QMenuBar* bar = menuBar();
    m_mainMenu.menuBar = bar;
    m_menuBarFocus = new PLMenuBarFocus(bar);
    m_mainMenu.perform = [this](QAction* item) {
        if (m_controller && m_document)
            m_controller->performMenuItem(item);
    };
    // Keyed by the untranslated titles, so that the lookups of "View" and "Edit" further down do
    // not depend on the language.
    QHash<QString, QMenu*> menusByTitle;
    for (const PLMainMenuDescription::Menu& description : PLMainMenuDescription::mainMenu()) {
        QMenu* top = bar->addMenu(documentWindowMenuText(description.titleKey));
        menusByTitle.insert(QString::fromLatin1(description.titleKey), top);
        // The last element is the menu that entries go into. A submenu entry pushes and an end
        // entry pops: after Submenu, Command, EndSubmenu, Command, the first command is in the
        // submenu and the second in the top menu.
        QList<QMenu*> stack { top };
        for (const PLMainMenuDescription::Entry& entry : description.entries) {
            QMenu* menu = stack.last();
            const QString title = entry.titleKey ? documentWindowMenuText(entry.titleKey) : QString();
            switch (entry.kind) {
            case Kind::Command:
                addRoutedCommand(menu, entry.command, entry.tag, title);
                break;
            case Kind::Separator:
                menu->addSeparator();
                break;
            case Kind::Submenu:
                stack.append(menu->addMenu(title));
                break;
            case Kind::Share: {
                QMenu* share = menu->addMenu(title);
                m_mainMenu.share = share->menuAction();
                stack.append(share);
                // The sharing items are built only as the submenu opens, after the menu above it
                // has been validated, so they need their own validation here.
                connect(share, &QMenu::aboutToShow, this, [this, share] {
                    PLApplicationController::buildSharingMenues(share, m_mainMenu.perform);
                    validateMenuTree(share);
                });
                break;
            }
            case Kind::EndSubmenu:
                // The top menu is never popped, so a surplus end entry is ignored and stack.last()
                // stays valid.
                if (stack.size() > 1)
                    stack.removeLast();
                break;
            case Kind::New:
                menu->addAction(title, QKeySequence::New, controller, [controller] { controller->newDocument(); });
                break;
            case Kind::Open:
                menu->addAction(title, QKeySequence::Open, controller, [controller] { controller->openDocument(); });
                break;
            case Kind::OpenRecent: {
                QMenu* recent = menu->addMenu(title);
                connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
                break;
            }
            // Close, Save, Save As and Revert look the document up when triggered, since the menu
            // outlives a detached document. Their items are kept for updateCommandStates().
            case Kind::Close:
                m_close = menu->addAction(title, QKeySequence::Close, this, [this] {
                    if (m_document)
                        m_documentController->closeDocument(m_document);
                });
                break;
            case Kind::Save:
                m_save = menu->addAction(title, QKeySequence::Save, this, [this] {
                    if (m_document)
                        m_documentController->saveDocument(m_document);
                });
                break;
            case Kind::SaveAs:
                m_saveAs = menu->addAction(title, QKeySequence::SaveAs, this, [this] {
                    if (m_document)
                        m_documentController->saveDocumentAs(m_document);
                });
                break;
            case Kind::Revert:
                m_revert = menu->addAction(title, this, [this] {
                    if (m_document)
                        m_documentController->reviewRevertDocumentToSaved(m_document);
                });
                break;
            case Kind::Quit:
                menu->addAction(title, QKeySequence::Quit, controller, [controller] { controller->quit(); });
                break;
            case Kind::Undo:
                m_undo = menu->addAction(title, QKeySequence::Undo, this, [this] {
                    // A header or footer text being edited in the print preview undoes its own typing.
                    if (auto* editor = dynamic_cast<PLPrintTokenTextView*>(QApplication::focusWidget())) {
                        editor->undo();
                        updateCommandStates();
                        return;
                    }
                    PLUndoManager* undo = currentUndoManager();
                    // The item's enabled state is only as fresh as the last updateCommandStates(),
                    // so permission and the undo manager are asked again at the moment of use.
                    if (undo && m_documentController->validateUserInterfaceItem() && undo->canUndo())
                        undo->undo();
                    updateCommandStates();
                });
                break;
            case Kind::Redo:
                m_redo = menu->addAction(title, QKeySequence::Redo, this, [this] {
                    if (auto* editor = dynamic_cast<PLPrintTokenTextView*>(QApplication::focusWidget())) {
                        editor->redo();
                        updateCommandStates();
                        return;
                    }
                    PLUndoManager* undo = currentUndoManager();
                    if (undo && m_documentController->validateUserInterfaceItem() && undo->canRedo())
                        undo->redo();
                    updateCommandStates();
                });
                break;
            case Kind::Preferences: {
                QAction* item = menu->addAction(title, controller, [controller] { controller->runPreferencesPanel(); });
                // The platform's binding where it has one; Ctrl+, where it has none (most Linux desktops).
                QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Preferences);
                if (!keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Comma)))
                    keys.append(QKeySequence(Qt::CTRL | Qt::Key_Comma));
                item->setShortcuts(keys);
                break;
            }
            case Kind::About:
                menu->addAction(title, controller, [controller] { controller->runAboutPanel(); });
                break;
            case Kind::News:
                menu->addAction(title, this, [] { PLNewsWindowController::sharedController().showWindow(); });
                break;
            case Kind::ToggleToolbar: {
                QAction* item = menu->addAction(title);
                item->setCheckable(true);
                item->setChecked(true);
                m_toggleToolbar = item;
                // Connected to triggered, which Qt sends for a user's choice but not for
                // setChecked(). Setting the check mark as the View menu opens thus does not show
                // or hide the toolbar. During the print preview the toolbar is left as it is.
                connect(item, &QAction::triggered, this, [this](bool shown) {
                    if (m_controller && m_controller->toolbar() && !m_controller->isPrintPreviewActive())
                        m_controller->toolbar()->setVisible(shown);
                });
                break;
            }
            case Kind::ViewsSection:
                // The views come before this marker; the window fills them in.
                m_viewsSectionEnd = menu->addSeparator();
                m_viewsSectionEnd->setVisible(false);
                break;
            case Kind::CurrentView:
            case Kind::CurrentFilter:
            case Kind::Sort:
            case Kind::ClearBaseline:
            case Kind::ShareServices: {
                QAction* item = menu->addAction(title);
                // QAction::setMenu does not take ownership, so the enclosing menu is made the
                // parent. Of these kinds, ShareServices is the one whose item is not recorded in
                // m_mainMenu.
                item->setMenu(new QMenu(menu));
                if (entry.kind == Kind::CurrentView)
                    m_mainMenu.currentView = item;
                else if (entry.kind == Kind::CurrentFilter)
                    m_mainMenu.currentFilter = item;
                else if (entry.kind == Kind::Sort)
                    m_mainMenu.sort = item;
                else if (entry.kind == Kind::ClearBaseline)
                    m_mainMenu.clearBaseline = item;
                break;
            }
            case Kind::CurrentScale:
                m_mainMenu.currentScale = menu->addAction(title);
                break;
            // This kind and those after it are ordinary routed commands with tag 0, listed apart
            // so that their items can be recorded in m_mainMenu.
            case Kind::SaveBaseline:
                m_mainMenu.saveBaseline = addRoutedCommand(menu, entry.command, 0, title);
                break;
            case Kind::Password:
                m_mainMenu.password = addRoutedCommand(menu, entry.command, 0, title);
                break;
            case Kind::ShowHideNavigators:
                m_mainMenu.showHideNavigators = addRoutedCommand(menu, entry.command, 0, title);
                break;
            case Kind::ShowHideUtilities:
                m_mainMenu.showHideUtilities = addRoutedCommand(menu, entry.command, 0, title);
                break;
            case Kind::ShowHideAuxArea:
                m_mainMenu.showHideAuxArea = addRoutedCommand(menu, entry.command, 0, title);
                break;
            }
        }
    }
    // The routed commands the description does not list yet, so that a command routed later is offered.
    for (const auto& entry : PLDocumentWindowController::commandTable().commands()) {
        if (PLMainMenuDescription::listsCommand(entry.id))
            continue;
        // The menu is named by its untranslated title; a command whose menu is not in the bar is
        // not offered there.
        QMenu* menu = menusByTitle.value(QString::fromLatin1(PLMainMenuDescription::menuForUnlistedCommand(entry.id)));
        if (!menu)
            continue;
        const QString spelling(PLCommands::spelling(entry.id));
        // The table's title serves as the lookup key if there is one, else the spelling. If no
        // string is found for it, the words of the spelling are shown.
        const QString key = entry.titleKey ? QString::fromUtf8(entry.titleKey) : spelling;
        QAction* item = addRoutedCommand(menu, entry.id, 0,
            PLLocalizedStringWithDefault(QStringLiteral("PLMainMenuStrings"), key, unlistedCommandTitle(spelling)));
        // This title is already localized, and recursiveProcessMenuTitles() below still goes over
        // the whole bar.
        PLApplicationController::setTitleLocalized(item);
    }
    m_viewMenu = menusByTitle.value(QStringLiteral("View"));
    PLApplicationController::recursiveProcessMenuTitles(bar);

    // Find Next and Find Previous: the function keys belong to the view switch; the platform's other
    // bindings stay (Ctrl+G, Shift+Ctrl+G).
    const auto withoutFunctionKeys = [](QKeySequence::StandardKey key) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(key);
        // key() leaves out the modifiers, so Shift+F3 is removed as well as F3, while Ctrl+G
        // stays. Only the first key of a sequence counts, and an empty sequence gives 0 and is
        // kept.
        keys.removeIf([](const QKeySequence& sequence) {
            const int code = sequence.isEmpty() ? 0 : sequence[0].key();
            return code >= Qt::Key_F1 && code <= Qt::Key_F35;
        });
        return keys;
    };
    QMenu* edit = menusByTitle.value(QStringLiteral("Edit"));
    // Relies on the description having a menu titled "Edit". addRoutedCommand() gave no keys to
    // the find items with tags 2 and 3, so they receive them here.
    for (QAction* item : edit->actions()) {
        if (PLMenuItemInfo::commandId(item) != PLCommandId::PerformFindPanelAction)
            continue;
        if (PLMenuItemInfo::tag(item) == 2)
            item->setShortcuts(withoutFunctionKeys(QKeySequence::FindNext));
        else if (PLMenuItemInfo::tag(item) == 3)
            item->setShortcuts(withoutFunctionKeys(QKeySequence::FindPrevious));
    }
    for (QMenu* menu : std::as_const(menusByTitle)) {
        // The order matters: the states first, then the items that depend on the project, and
        // validation last, so that it also covers items just built. Submenus are reached from here
        // through validateMenuTree().
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            updateCommandStates();
            if (!m_controller || !m_document)
                return;
            if (menu == m_viewMenu) {
                m_controller->fillViewMenu(m_viewMenu);
                PLApplicationController& menus = PLApplicationController::sharedController();
                // Stale submenus need the full update; otherwise refreshing the titles is enough.
                if (m_mainMenu.submenusStale)
                    menus.updateMenuesWithProject(m_mainMenu, m_controller->project());
                else
                    menus.updateTitlesWithProject(m_mainMenu, m_controller->project());
                PLApplicationController::menuWillOpen(m_mainMenu);
                if (m_toggleToolbar && m_controller->toolbar())
                    m_toggleToolbar->setChecked(m_controller->toolbar()->isVisible());
            } else if (m_mainMenu.clearBaseline && menu->actions().contains(m_mainMenu.clearBaseline)) {
                PLApplicationController::buildBaselineMenuesWithProject(m_mainMenu, m_controller->project());
                PLApplicationController::projectPasswordDidChange(m_mainMenu, m_controller->project());
            }
            validateMenuTree(menu);
        });
    }
    // Every menu and item has a mnemonic, assigned as a menu opens (after the handlers above have filled and
    // retitled it); the titles of the bar's menus open them with Alt.
    for (QAction* top : bar->actions())
        PLMenuMnemonics::keepAssigned(top->menu());
    PLMenuMnemonics::assign(bar);
    // F10 opens the first menu, as on Linux desktops; the arrows go on from there.
    auto* openMenuBar = new QAction(this);
    openMenuBar->setShortcut(QKeySequence(Qt::Key_F10));
    openMenuBar->setShortcutContext(Qt::WindowShortcut);
    addAction(openMenuBar);
    connect(openMenuBar, &QAction::triggered, this, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().constFirst());
    });
    // Relies on the description having an entry of each of these kinds, since the items are used
    // from here on without a test.
    m_documentCommands = { m_close, m_save, m_saveAs, m_revert, m_undo, m_redo };
    // Every binding the platform has for these (Redo is also Ctrl+Y on some desktops).
    m_close->setShortcuts(QKeySequence::Close);
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo->setShortcuts(QKeySequence::Redo);
}

void PLDocumentWindow::validateMenuTree(QMenu* menu)
{
    if (!menu || !m_controller || !m_document)
        return;
    // Handles the items of this one menu; the loop below goes down into the submenus and switches
    // the items that carry one.
    m_controller->validateMenu(menu);
    // The dynamic items enable by their own rules (built with the project); the routed ones validate.
    // While the print preview shows, the submenus are off; the ones it turned off come back when it has gone.
    const char* const offForPreview = "PLOffForPrintPreview";
    const bool stopped = m_controller->isPrintPreviewActive();
    for (QAction* item : menu->actions()) {
        // The comparison keeps an item that points back at its own menu from recursing without
        // end.
        if (item->menu() && item->menu() != menu)
            validateMenuTree(item->menu());
        if (item->isSeparator() || !item->menu())
            continue;
        // Only an item that was enabled gets the mark. One that was already off for its own
        // reasons stays unmarked, and so is not switched on when the preview ends.
        if (stopped && item->isEnabled()) {
            item->setProperty(offForPreview, true);
            item->setEnabled(false);
        } else if (!stopped && item->property(offForPreview).toBool()) {
            item->setProperty(offForPreview, QVariant());
            item->setEnabled(true);
        }
    }
}

// Filled anew at each opening, so that files opened through another window show up too. Each item
// holds its own copy of the path, because its text is just the file name.
void PLDocumentWindow::fillRecentMenu(QMenu* menu)
{
    menu->clear();
    for (const QString& path : recentDocuments()) {
        QAction* item = menu->addAction(QFileInfo(path).fileName());
        item->setToolTip(path);
        connect(item, &QAction::triggered, this,
            [this, path] { m_documentController->openDocumentWithContentsOfURL(path, true); });
    }
    menu->setEnabled(!menu->isEmpty());
}

// Undo, Redo and updateCommandStates() all ask here, so the titles and states shown belong to the
// same manager that the command will use. Null once the document is gone.
PLUndoManager* PLDocumentWindow::currentUndoManager() const
{
    if (!m_document)
        return nullptr;
    // While the print preview shows, undo and redo work on its settings.
    if (m_controller && m_controller->isPrintPreviewActive())
        return m_controller->printPreviewUndoManager();
    return m_document->undoManager();
}

QAction* PLDocumentWindow::addRoutedCommand(QMenu* menu, PLCommandId command, qint64 tag, const QString& title)
{
    const auto* entry = PLDocumentWindowController::commandTable().find(command);
    // The title is the description's, else the command table's, else the bare spelling, so an item
    // is not left without text for want of a title.
    QString text = title;
    if (text.isEmpty() && entry && entry->titleKey)
        text = documentWindowMenuText(entry->titleKey);
    if (text.isEmpty())
        text = QString(PLCommands::spelling(command));
    // The controller receives the item rather than the command id, so the tag travels with it.
    QAction* item = PLMenuItemInfo::addItem(menu, text, command, tag, {}, [this](QAction* item) {
        if (m_controller && m_document)
            m_controller->performCommand(item);
    });
    // The find items take their own keys (tags 2 and 3 are not Find).
    if (entry && !(command == PLCommandId::PerformFindPanelAction && tag != 1))
        item->setShortcuts(entry->keySequences());
    // A command the window hands to the sheet shows the key the task sheet registers for it.
    if (!entry) {
        if (const auto* sheetEntry = PLTasksView::commandTable().find(command))
            item->setShortcuts(sheetEntry->keySequences());
    }
    return item;
}

void PLDocumentWindow::updateCommandStates()
{
    if (!m_document)
        return;
    const bool allowed = m_documentController->validateUserInterfaceItem();
    // A coarse setting for all six; Undo, Redo and Revert are narrowed below, so this has to come
    // first.
    for (QAction* action : std::as_const(m_documentCommands))
        action->setEnabled(allowed);
    PLUndoManager* undo = currentUndoManager();
    const QString undoName = undo->undoActionName();
    const QString redoName = undo->redoActionName();
    // With an action named "Delete Task" the item reads "Undo Delete Task"; without a name it is
    // plain "Undo".
    m_undo->setText(undoName.isEmpty() ? documentWindowMenuText("Undo") : documentWindowMenuText("Undo ") + undoName);
    m_redo->setText(redoName.isEmpty() ? documentWindowMenuText("Redo") : documentWindowMenuText("Redo ") + redoName);
    m_undo->setEnabled(allowed && undo->canUndo());
    m_redo->setEnabled(allowed && undo->canRedo());
    // Reverting needs a file to go back to and changes to drop, so it is off for a document that
    // was not saved yet.
    m_revert->setEnabled(allowed && !m_document->filePath().isEmpty() && m_document->isDocumentEdited());
    // Comes last because it overrides what was set above: while a print text has the focus, its
    // own typing history decides, whatever the document allows. The Undo and Redo handlers make
    // the same test.
    if (const auto* editor = dynamic_cast<const PLPrintTokenTextView*>(QApplication::focusWidget())) {
        m_undo->setText(documentWindowMenuText("Undo"));
        m_redo->setText(documentWindowMenuText("Redo"));
        m_undo->setEnabled(editor->document()->isUndoAvailable());
        m_redo->setEnabled(editor->document()->isRedoAvailable());
    }
}

QWidget* PLDocumentWindow::commandFocusWidget() const
{
    return m_menuBarFocus ? m_menuBarFocus->focusWidget() : focusWidget();
}

void PLDocumentWindow::refreshTitle()
{
    if (!m_document)
        return;
    const QString name = m_document->isReadOnly()
        ? PLLocalizedString(QStringLiteral("PLRecoveryStrings"), QStringLiteral("ReadOnlyTitle"))
              .arg(m_document->displayName())
        : m_document->displayName();
    // Qt replaces "[*]" with its modified mark while setWindowModified(true) holds, and shows
    // nothing there otherwise.
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowModified(m_document->isDocumentEdited());
}

void PLDocumentWindow::closeConfirmed()
{
    // Does not close the window; it only lets the next close event through.
    m_closeConfirmed = true;
}

void PLDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeConfirmed) {
        event->accept();
        return;
    }
    // Refused up front, so the window stays open on whichever path is taken below. The real
    // closing arrives as another close event, after closeConfirmed().
    event->ignore();
    // The close button does nothing while the document is still being read.
    if (m_controller && !m_controller->windowShouldClose())
        return;
    // The document controller asks about unsaved changes and closes the window itself when the document goes.
    if (m_document)
        m_documentController->closeDocument(m_document);
}

bool PLDocumentWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // A sheet that opens or closes changes what the window offers, also when it changed nothing else (a
    // cancelled sheet): the menus' keys and the toolbar are checked again.
    if ((event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) && m_controller
        && m_document) {
        updateCommandStates();
        m_controller->setNeedsValidateToolbar();
    }
    return handled;
}

void PLDocumentWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_controller || !m_document)
        return;
    // Qt sends the same event for gaining and for losing activation; this tells the two apart.
    if (isActiveWindow()) {
        m_controller->windowDidBecomeMain();
        // Another program may have changed the file while the user was elsewhere: asked once the window
        // has settled as the active one.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the queued call runs later, when the document may be
                // detached or another window active. If the window has been destroyed by then, Qt
                // drops the call.
                if (m_document && isActiveWindow())
                    m_documentController->documentWindowDidBecomeActive(m_document);
            },
            Qt::QueuedConnection);
    } else {
        m_controller->windowDidResignMain();
    }
}
