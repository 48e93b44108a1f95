#pragma once

#include "platform/PLCommandId.h"

#include <QMenu>
#include <QString>

#include <functional>

class QAction;

/// A menu whose items may have an alternate: a second item shown in place of the one before it while Option
/// (Alt) or its Linux form Ctrl is held. Items carry their command's selector as
/// object name and their tag as data, so that validation and routing need nothing else. Submenus made
/// with `addAlternateSubmenu` follow the same rules.
class PLAlternateMenu : public QMenu
{
public:
    explicit PLAlternateMenu(QWidget* parent = nullptr);
    explicit PLAlternateMenu(const QString& title, QWidget* parent = nullptr);

    /// Adds an item for a command; an empty selector makes an item without action.
    QAction* addCommand(const QString& title, const QString& selector, int tag = 0);
    /// Adds the alternate of the item added last: hidden until Alt or Ctrl is held, then shown in its place.
    QAction* addAlternateCommand(const QString& title, const QString& selector, int tag = 1);
    /// The same for a command by id (the item carries its stored spelling).
    QAction* addCommand(const QString& title, PLCommandId command, int tag = 0)
    {
        return addCommand(title, QString(PLCommands::spelling(command)), tag);
    }
    QAction* addAlternateCommand(const QString& title, PLCommandId command, int tag = 1)
    {
        return addAlternateCommand(title, QString(PLCommands::spelling(command)), tag);
    }
    /// A submenu of the same kind.
    PLAlternateMenu* addAlternateSubmenu(const QString& title);

    static QString selectorOfAction(const QAction* action);
    static int tagOfAction(const QAction* action);
    static bool isAlternate(const QAction* action);

    /// Shows the alternates instead of their items (Alt or Ctrl held), or the items.
    void setShowsAlternates(bool shows);
    bool showsAlternates() const { return m_showsAlternates; }

    /// Every action of the menu and its submenus, depth first, separators and submenu items included.
    QList<QAction*> allActions() const;

    /// Runs for every item with a selector that is triggered, in this menu or a submenu.
    std::function<void(QAction*)> onCommand;
    /// Asked for every item with a selector before the menu (or a submenu) shows.
    std::function<bool(const QString& selector, QAction* action)> validator;

    /// Enables each item as `validator` answers; items without selector stay enabled.
    void validateItems();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void init();
    PLAlternateMenu* rootMenu();
    void connectCommand(QAction* action);

    PLAlternateMenu* m_parentMenu = nullptr;
    QAction* m_lastPrimary = nullptr;
    bool m_showsAlternates = false;
};
