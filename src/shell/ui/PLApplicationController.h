#pragma once

#include "foundation/PLDateTime.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PLContentViewDisplayConfig;
class PLDocumentWindowController;
class PLProject;
class QAction;
class QMenu;
class QMenuBar;

/// The receiver of the views menu's and the tables menus' items: the document window controller of the
/// project. Both handlers read the chosen item's tag and represented object (PLMenuItemInfo).
class PLViewsMenuTarget
{
public:
    virtual ~PLViewsMenuTarget() = default;
    virtual void onViewEntryClicked(QAction* item) = 0;
    virtual void onTableEntryClicked(QAction* item) = 0;
};

/// The items of one window's menu bar that follow its project: each document window has its own menu bar
/// (Linux has no application-wide one) and hands these to the process-wide controller.
struct PLMainMenuItems
{
    /// The window whose project the items show; null once its document goes.
    PLDocumentWindowController* window = nullptr;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> viewMenu;
    QPointer<QAction> currentView;
    QPointer<QAction> currentFilter;
    QPointer<QAction> currentScale;
    QPointer<QAction> sort;
    QPointer<QAction> saveBaseline;
    QPointer<QAction> clearBaseline;
    /// The Share item: the first item of its submenu carries the sharing services.
    QPointer<QAction> share;
    QPointer<QAction> password;
    QPointer<QAction> showHideNavigators;
    QPointer<QAction> showHideUtilities;
    QPointer<QAction> showHideAuxArea;
    /// Runs a chosen item of the dynamic menus (the window routes it).
    std::function<void(QAction*)> perform;
    /// The submenus are built again when their menu next opens.
    bool submenusStale = true;
};

/// The controller of the main menu's dynamic parts: one process-wide instance (`sharedController`) keeps
/// every window's views, filter, sort, baseline and sharing menus and the titles of the current view,
/// filter, scale and password items in step with that window's project. Menus are built from scratch;
/// notifications only mark a window's menus, and the titles follow once per turn of the event loop.
class PLApplicationController
{
public:
    PLApplicationController();
    ~PLApplicationController();
    PLApplicationController(const PLApplicationController&) = delete;
    PLApplicationController& operator=(const PLApplicationController&) = delete;

    static PLApplicationController& sharedController();

    /// Sets the menu's title and every item's title to its text in the main menu's string table (the
    /// current title is the key) and descends into the submenus. Items marked as localised are skipped.
    static void recursiveProcessMenuTitles(QMenu* menu);
    static void recursiveProcessMenuTitles(QMenuBar* menuBar);
    /// Marks an item whose title is already the text to show.
    static void setTitleLocalized(QAction* item);

    /// A new filter menu: None, the standard filters (by title, case-insensitively), the custom ones, then
    /// Reapply and Manage. The current filter (found by identity) is checked and names the title.
    QMenu* buildFilterMenuesWithProject(PLProject* project, const std::function<void(QAction*)>& perform = {});
    /// A new sort menu by the current view's filter type; empty for a view that shows neither tasks nor
    /// resources.
    static QMenu* buildSortMenuesWithProject(PLProject* project, const std::function<void(QAction*)>& perform = {});
    /// Fills the clear-baseline submenu (baseline 0, a separator, 1 to 10, a separator, Clear All) and
    /// enables both baseline items.
    static void buildBaselineMenuesWithProject(PLMainMenuItems& items, PLProject* project);
    /// Disables both baseline items and removes the submenu.
    static void clearBaselineMenues(PLMainMenuItems& items);
    /// "Name — date" in the project's long date format; the name alone for no date, "Name — Empty" for no
    /// date when `isEmpty`. Menu items have one text colour, so the date is not set apart by colour.
    static QString formatBaselineTitle(int64_t index, PLDateTime date, bool isEmpty, PLProject* project);
    /// Fills the submenu of the menu's first item with the program's sharing services.
    static void buildSharingMenues(QMenu* menu, const std::function<void(QAction*)>& perform = {});
    /// Brings every project-dependent item of the window up to date; null: the no-project state.
    void updateMenuesWithProject(PLMainMenuItems& items, PLProject* project);
    /// Only the titles and enabling (the submenus wait until their menu opens).
    void updateTitlesWithProject(PLMainMenuItems& items, PLProject* project);
    /// "SetPassword" without a password, "ChangePassword" with one.
    static void projectPasswordDidChange(PLMainMenuItems& items, PLProject* project);
    /// The View menu opens: the show/hide items follow the window's panes.
    static void menuWillOpen(PLMainMenuItems& items);

    /// A window's menu bar joins the controller (its project's notifications reach it) and leaves it.
    void registerMainMenu(PLMainMenuItems* items);
    void unregisterMainMenu(PLMainMenuItems* items);
    /// Brings the window's titles up to date once control returns to the event loop (many calls, one pass).
    void setNeedsUpdate(PLMainMenuItems* items);
    /// How many coalesced title updates ran (for the benchmark and the tests).
    int updateCount() const { return m_updateCount; }
    /// The set the filter menu was last built with: the current filter's title, or "None".
    const QString& currentFilterMenuTitle() const { return m_currentFilterMenuTitle; }

    /// A new views menu: the standard views (tags 0 to 7, F1 to F8 when `includeKeyEquivalent`), then,
    /// when there are custom views, a separator and the custom views (tags from 10, no key). Each item has
    /// its view's tables menu as submenu. Items without a target carry only their command.
    QMenu* buildViewsMenuWithProject(PLProject* project, PLViewsMenuTarget* target, bool includeKeyEquivalent);
    /// A new tables menu of the configuration, or null when it has no tables (the selector's spelling is kept).
    static QMenu* buildTablesMenu(
        const std::shared_ptr<PLContentViewDisplayConfig>& config, int64_t index, PLViewsMenuTarget* target);
    static QMenu* buidTablesMenu(
        const std::shared_ptr<PLContentViewDisplayConfig>& config, int64_t index, PLViewsMenuTarget* target)
    {
        return buildTablesMenu(config, index, target);
    }
    /// The key of the standard view at the index: the character of F(index + 1) up to F10, else empty.
    static QString functionKeyForViewAtIndex(int64_t index);

    /// Set by buildViewsMenuWithProject: the current view's name, with its table's name in parentheses when
    /// the view has a tables menu; empty when no item is the current view.
    const QString& currentViewMenuTitle() const { return m_currentViewMenuTitle; }

    /// The current view's title as the views menu would set it, without building the menu.
    static QString currentViewTitle(PLProject* project);

private:
    void observeNotifications();
    void runPendingUpdates();
    PLMainMenuItems* itemsForObject(const void* object) const;
    QAction* addViewItem(
        QMenu* menu, PLProject* project, const QString& name, int64_t tag, PLViewsMenuTarget* target, bool withKey);

    QString m_currentViewMenuTitle;
    QString m_currentFilterMenuTitle;
    QList<PLMainMenuItems*> m_menus;
    QList<PLMainMenuItems*> m_pending;
    bool m_updateScheduled = false;
    int m_updateCount = 0;
    struct Observers;
    std::unique_ptr<Observers> m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
