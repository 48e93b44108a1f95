#pragma once

#include "format/PLFormatTreeItem.h"

#include <QList>

#include <memory>

class PLContentViewDisplayConfig;
class PLProject;
class PLStyleManager;

/// Hears of each change of a `PLFormatTree`, before and after it, so that an item model over the outline
/// can announce rows inserted, removed and moved instead of resetting.
class PLFormatTreeListener
{
public:
    virtual ~PLFormatTreeListener() = default;
    virtual void treeWillReset() { }
    virtual void treeDidReset() { }
    virtual void treeWillInsert(PLFormatTreeItem* /*parent*/, int /*row*/) { }
    virtual void treeDidInsert() { }
    virtual void treeWillRemove(PLFormatTreeItem* /*parent*/, int /*row*/) { }
    virtual void treeDidRemove() { }
    /// A child moves from one index to another; `to` is its index after the move.
    virtual void treeWillMove(PLFormatTreeItem* /*parent*/, int /*from*/, int /*to*/) { }
    virtual void treeDidMove() { }
    virtual void treeItemDidChange(PLFormatTreeItem* /*item*/) { }
};

/// The outline of the format window: the Views group (standard views in the project's order, a separator
/// and the custom views by name, each with its used-styles label and the standard styles its rows use),
/// and, when the project has custom styles, a separator and the group of custom styles. It is built
/// whole, or for one view (a print view's), and kept in step with additions, removals, renames and theme
/// switches item by item.
class PLFormatTree
{
public:
    PLFormatTree();

    PLFormatTreeItem* root() const { return m_root.get(); }
    /// The Views group, or in the outline of one view that view's item.
    PLFormatTreeItem* viewsItem() const { return m_viewsItem; }
    PLFormatTreeItem* customViewsSeparatorItem() const { return m_customViewsSeparatorItem; }
    PLFormatTreeItem* stylesItem() const { return m_stylesItem; }
    /// The item of the project's current view found by the last build; null when none.
    PLFormatTreeItem* currentViewItem() const { return m_currentViewItem; }
    void setListener(PLFormatTreeListener* listener) { m_listener = listener; }

    /// The outline of every view and custom style of the project; custom styles are edited in the context
    /// of `defaultConfig`.
    void initWholeTree(PLProject& project, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig);
    /// The outline of one view (the configuration on paper) and the custom styles.
    void initPartialTree(PLProject& project, const std::shared_ptr<PLContentViewDisplayConfig>& config,
        const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig);

    /// Empties the outline (the window lets go of its document).
    void clear();

    /// Inserts a new custom view at its place by name (and the separator in front of the custom views
    /// when it is the first); answers its item, marked new.
    PLFormatTreeItem* addCustomViewItem(const std::shared_ptr<PLContentViewDisplayConfig>& config);
    /// Inserts a new custom style at its place by name (and the separator and group when it is the first);
    /// answers its item, marked new.
    PLFormatTreeItem* addCustomStyleItem(
        const PLStylePtr& style, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig);
    /// Takes a custom style's item out. Answers the item to select after it: the next row, the one above
    /// for the group's last child, the first row when the group goes with its last style.
    PLFormatTreeItem* removeCustomStyleItem(PLFormatTreeItem* item);
    /// Takes a custom view's item out. Answers the item to select after it: the next custom view, the one
    /// above for the last child; with the last custom view the separator goes too and the Views group's
    /// child two places before the removed one (the last standard view) is chosen.
    PLFormatTreeItem* removeCustomViewItem(PLFormatTreeItem* item);

    /// A custom style was renamed: its caption follows and its row moves to its place by name. False when
    /// the outline has no item of that style.
    bool customStyleNameDidChange(const PLStyle& style);
    /// A custom view was renamed: the same for its item among the custom views.
    bool customViewNameDidChange(const PLContentViewDisplayConfig& config);
    /// After a theme switch: every used style takes the standard style of its key in the current theme,
    /// every custom style the custom style of its key.
    void updateStylesOfTree(const PLStyleManager& styleManager);

    /// Index among the Views group's children of the item with that configuration; -1 when none.
    int indexOfItemWithDisplayConfig(const PLContentViewDisplayConfig* config) const;
    /// Index among the custom styles group's children of the item with that style (by key); -1 when none.
    int indexOfItemWithStyle(const PLStyle* style) const;

    /// A view's item with its used-styles label and used styles (the label always when `alwaysLabel`).
    static PLFormatTreeItemPtr makeViewItem(
        const std::shared_ptr<PLContentViewDisplayConfig>& config, const PLStyleManager* styles, bool alwaysLabel);

private:
    void reset();
    void insertChild(PLFormatTreeItem* parent, int row, const PLFormatTreeItemPtr& child);
    PLFormatTreeItemPtr removeChild(PLFormatTreeItem* parent, int row);
    /// Moves the child to the index the sorted order gives it (children from `first` on).
    void moveToSortedPlace(PLFormatTreeItem* parent, int first, PLFormatTreeItem* item,
        int (*compare)(const PLFormatTreeItem&, const PLFormatTreeItem&));
    void addStylesGroup(
        PLProject& project, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig, const QString& groupIcon);
    static PLFormatTreeItemPtr makeCustomStyleItem(
        const PLStylePtr& style, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig);

    PLFormatTreeItemPtr m_root;
    PLFormatTreeItem* m_viewsItem = nullptr;
    PLFormatTreeItem* m_customViewsSeparatorItem = nullptr;
    PLFormatTreeItem* m_stylesItem = nullptr;
    PLFormatTreeItem* m_currentViewItem = nullptr;
    PLFormatTreeListener* m_listener = nullptr;
    QString m_stylesGroupIcon;
};

/// Of the rows a selection proposes (their kinds, in row order), the indexes that stay: labels and
/// separators never; then the first row, and further rows only when the first is a custom view and they
/// are custom views, or the first is a custom style and they are custom styles.
QList<int> plFormatFilterProposedSelection(const QList<PLFormatTreeItemType>& proposed);

/// The rows a delete takes: with two or more selected rows all of them, unless the context menu was
/// opened on a row outside the selection (then that row); otherwise the clicked row, else the selected
/// one. `clickedRow` is -1 without a clicked row. Sorted ascending.
QList<int> plFormatRowsToDelete(const QList<int>& selectedRows, int clickedRow);
