#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class PLContentViewDisplayConfig;
class PLProject;
class QAction;
class QMenu;

/// The receiver of the views menu's and the tables menus' items: the document window controller of the
/// project. Both handlers read the chosen item's tag and represented object (PLMenuItemInfo).
class PLViewsMenuTarget
{
public:
    virtual ~PLViewsMenuTarget() = default;
    virtual void onViewEntryClicked(QAction* item) = 0;
    virtual void onTableEntryClicked(QAction* item) = 0;
};

/// The controller of the main menu's dynamic parts. So far it builds the views menu and the tables menus,
/// which the main menu and the toolbar's path control show.
class PLApplicationController
{
public:
    /// A new views menu: the standard views (tags 0 to 7, F1 to F8 when `includeKeyEquivalent`), then,
    /// when there are custom views, a separator and the custom views (tags from 10, no key). Each item has
    /// its view's tables menu as submenu. Items without a target carry only their command.
    QMenu* buildViewsMenuWithProject(PLProject* project, PLViewsMenuTarget* target, bool includeKeyEquivalent);
    /// A new tables menu of the configuration, or null when it has no tables (the selector's spelling is kept).
    static QMenu* buildTablesMenu(
        const std::shared_ptr<PLContentViewDisplayConfig>& config, int64_t index, PLViewsMenuTarget* target);
    /// The key of the standard view at the index: the character of F(index + 1) up to F10, else empty.
    static QString functionKeyForViewAtIndex(int64_t index);

    /// Set by buildViewsMenuWithProject: the current view's name, with its table's name in parentheses when
    /// the view has a tables menu; empty when no item is the current view.
    const QString& currentViewMenuTitle() const { return m_currentViewMenuTitle; }

private:
    QAction* addViewItem(
        QMenu* menu, PLProject* project, const QString& name, int64_t tag, PLViewsMenuTarget* target, bool withKey);

    QString m_currentViewMenuTitle;
};
