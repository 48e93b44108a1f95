/*
 * Builds menus in which an item can swap places with an alternate, and routes commands and
 * enabling to callbacks on the outermost menu. Submenus made here link back to their parent, and
 * key events and triggers climb those links to the root; switching and validation then work
 * downwards through the tree. An alternate has to be added right after its primary, since the pair
 * is formed from the item added last.
 */
#include "controls/ui/PLAlternateMenu.h"

#include "platform/PLKeys.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Its presence marks an action as an alternate; its value points to the item it replaces.
const char* const alternatePartnerProperty = "plAlternateOf";

} // namespace

PLAlternateMenu::PLAlternateMenu(QWidget* parent)
    : QMenu(parent)
{
    init();
}

PLAlternateMenu::PLAlternateMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    init();
}

void PLAlternateMenu::init()
{
    // Both constructors connect this, so a submenu also refreshes its own items when it opens.
    QObject::connect(this, &QMenu::aboutToShow, this, [this] {
        // The modifier may already be held when the menu opens.
        setShowsAlternates(PLKeys::isOptionGesture(QGuiApplication::queryKeyboardModifiers()));
        validateItems();
    });
}

PLAlternateMenu* PLAlternateMenu::rootMenu()
{
    // Callbacks set on a submenu are not consulted, because callers of this function use the
    // root's.
    PLAlternateMenu* menu = this;
    while (menu->m_parentMenu)
        menu = menu->m_parentMenu;
    return menu;
}

void PLAlternateMenu::connectCommand(QAction* action)
{
    QObject::connect(action, &QAction::triggered, this, [this, action] {
        // The root is looked up when the item is triggered, so `onCommand` may be set after the
        // items are added.
        PLAlternateMenu* root = rootMenu();
        if (root->onCommand)
            root->onCommand(action);
    });
}

QAction* PLAlternateMenu::addCommand(const QString& title, const QString& selector, int tag)
{
    QAction* action = addAction(title);
    action->setObjectName(selector);
    action->setData(tag);
    if (!selector.isEmpty())
        connectCommand(action);
    m_lastPrimary = action;
    return action;
}

QAction* PLAlternateMenu::addAlternateCommand(const QString& title, const QString& selector, int tag)
{
    QAction* primary = m_lastPrimary;
    QAction* action = addAction(title);
    action->setObjectName(selector);
    action->setData(tag);
    if (!selector.isEmpty())
        connectCommand(action);
    // Stored even when there is no primary: a variant holding a null pointer is still valid, so
    // the action counts as an alternate and is shown or hidden alone.
    action->setProperty(alternatePartnerProperty, QVariant::fromValue(static_cast<QObject*>(primary)));
    // The new pair takes on the menu's current state, so it is also right when added while
    // alternates show.
    action->setVisible(m_showsAlternates);
    if (primary)
        primary->setVisible(!m_showsAlternates);
    // Cleared so that a second alternate in a row does not claim the same primary.
    m_lastPrimary = nullptr;
    return action;
}

PLAlternateMenu* PLAlternateMenu::addAlternateSubmenu(const QString& title)
{
    // The parent menu owns the submenu and deletes it along with itself.
    auto* submenu = new PLAlternateMenu(title, this);
    submenu->m_parentMenu = this;
    QAction* action = addMenu(submenu);
    // A submenu's item can be a primary too, so an alternate command may follow it.
    m_lastPrimary = action;
    return submenu;
}

QString PLAlternateMenu::selectorOfAction(const QAction* action)
{
    return action ? action->objectName() : QString();
}

int PLAlternateMenu::tagOfAction(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

bool PLAlternateMenu::isAlternate(const QAction* action)
{
    return action && action->property(alternatePartnerProperty).isValid();
}

void PLAlternateMenu::setShowsAlternates(bool shows)
{
    m_showsAlternates = shows;
    for (QAction* action : actions()) {
        if (!isAlternate(action))
            continue;
        action->setVisible(shows);
        // The cast yields null for an alternate without a partner, and nothing else is switched
        // then.
        if (auto* primary = qobject_cast<QAction*>(action->property(alternatePartnerProperty).value<QObject*>()))
            primary->setVisible(!shows);
    }
    for (QAction* action : actions()) {
        // Submenus of another menu class are skipped, as are actions without a menu.
        if (auto* submenu = dynamic_cast<PLAlternateMenu*>(action->menu()))
            submenu->setShowsAlternates(shows);
    }
}

QList<QAction*> PLAlternateMenu::allActions() const
{
    QList<QAction*> result;
    for (QAction* action : actions()) {
        result << action;
        if (auto* submenu = dynamic_cast<PLAlternateMenu*>(action->menu()))
            result << submenu->allActions();
    }
    return result;
}

void PLAlternateMenu::validateItems()
{
    PLAlternateMenu* root = rootMenu();
    for (QAction* action : allActions()) {
        const QString selector = action->objectName();
        if (selector.isEmpty() || action->isSeparator())
            continue;
        // Without a validator on the root, items that have a selector are enabled.
        action->setEnabled(!root->validator || root->validator(selector, action));
    }
}

void PLAlternateMenu::keyPressEvent(QKeyEvent* event)
{
    // Ctrl is Option's form here: Alt closes an open menu on Linux, and a click with Alt is the window
    // manager's.
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control) {
        // The key reaches the open submenu: the whole menu from its root follows.
        rootMenu()->setShowsAlternates(true);
        // Ctrl ends here and does not reach QMenu, while Alt goes on to the normal handling.
        if (event->key() == Qt::Key_Control) {
            event->accept();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

void PLAlternateMenu::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control)
        rootMenu()->setShowsAlternates(false);
    // Unlike the press of Ctrl, releases of both keys are passed on to QMenu.
    QMenu::keyReleaseEvent(event);
}
