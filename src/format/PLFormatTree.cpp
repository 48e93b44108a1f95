/*
 * Builds and edits the tree of views and styles, telling an optional listener before and after
 * each change of structure. The two init methods rebuild everything between one pair of reset
 * notices; later additions, removals and renames go through insertChild, removeChild and
 * moveToSortedPlace, which send their own. The tree owns its nodes through shared pointers, while
 * the members for the views item, separator, styles group and current view are raw pointers into
 * it. They have to be cleared when their node goes, and a null one tells the other methods that
 * the part is absent.
 */
#include "format/PLFormatTree.h"

#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <algorithm>

namespace {

const QString ViewIcon = QStringLiteral("PLNavigationViewTemplate");
const QString StandardStyleIcon = QStringLiteral("LibraryStyleStandardIconTemplate");
const QString CustomStyleIcon = QStringLiteral("LibraryStyleCustomIconTemplate");
const QString StylesListIcon = QStringLiteral("Library_StylesListTemplate");

PLFormatTreeItemPtr makeItem(PLFormatTreeItemType type, const QString& caption = {}, const QString& icon = {})
{
    auto item = std::make_shared<PLFormatTreeItem>(type);
    item->setCaption(caption);
    item->setIcon(icon);
    return item;
}

} // namespace

PLFormatTree::PLFormatTree()
    : m_root(std::make_shared<PLFormatTreeItem>())
{ }

// Makes a view's node with a label and one child for each display type whose standard style is
// found. A view without display types stays childless, or gets the label alone when alwaysLabel is
// set. A null style manager likewise leaves just the label.
PLFormatTreeItemPtr PLFormatTree::makeViewItem(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, const PLStyleManager* styles, bool alwaysLabel)
{
    auto item = makeItem(config->isCustomView() ? PLFormatTreeItemType::CustomView : PLFormatTreeItemType::StandardView,
        config->localizedName(), ViewIcon);
    item->setDisplayConfig(config);
    const QStringList types = config->displayTypes();
    if (types.isEmpty() && !alwaysLabel)
        return item;
    item->appendChild(makeItem(PLFormatTreeItemType::UsedStylesLabel,
        PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("UsedStyles")), StandardStyleIcon));
    for (const QString& type : types) {
        const PLStylePtr style = styles ? styles->standardStyleWithName(type) : nullptr;
        if (!style)
            continue;
        auto styleItem = makeItem(PLFormatTreeItemType::UsedStyle, style->name(), StandardStyleIcon);
        styleItem->setDisplayConfig(config);
        styleItem->setStyle(style);
        item->appendChild(styleItem);
    }
    return item;
}

PLFormatTreeItemPtr PLFormatTree::makeCustomStyleItem(
    const PLStylePtr& style, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig)
{
    auto item = makeItem(PLFormatTreeItemType::CustomStyle, style->name(), CustomStyleIcon);
    // The key is kept beside the style object so that the node can still be matched after the
    // object has been replaced by another with the same key.
    item->setIdentifier(style->key());
    item->setStyle(style);
    item->setDisplayConfig(defaultConfig);
    return item;
}

// Empties the tree but keeps the root. The four raw pointers are cleared here because their nodes
// may be destroyed with the children. No notice is sent, so callers put the reset notices around
// it.
void PLFormatTree::reset()
{
    m_root->removeAllChildren();
    m_viewsItem = nullptr;
    m_customViewsSeparatorItem = nullptr;
    m_stylesItem = nullptr;
    m_currentViewItem = nullptr;
}

void PLFormatTree::addStylesGroup(
    PLProject& project, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig, const QString& groupIcon)
{
    m_stylesGroupIcon = groupIcon;
    const PLStyleManager* styles = project.styleManager().get();
    const QList<PLStylePtr> custom = styles ? styles->sortedCustomStyles() : QList<PLStylePtr>();
    // With no custom styles neither separator nor group is made, and m_stylesItem stays null until
    // addCustomStyleItem creates them.
    if (custom.isEmpty())
        return;
    m_root->appendChild(makeItem(PLFormatTreeItemType::Separator));
    auto group = makeItem(PLFormatTreeItemType::CustomStylesGroup,
        PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("CustomStyles")), groupIcon);
    for (const PLStylePtr& style : custom)
        group->appendChild(makeCustomStyleItem(style, defaultConfig));
    m_stylesItem = group.get();
    m_root->appendChild(group);
}

void PLFormatTree::clear()
{
    if (m_listener)
        m_listener->treeWillReset();
    reset();
    if (m_listener)
        m_listener->treeDidReset();
}

// Lists the standard views in their fixed order, then a separator and the custom views by
// localized name, then the custom styles group. The current view is recognised by comparing
// configuration pointers, so m_currentViewItem stays null if none of the listed ones is the
// project's current object.
void PLFormatTree::initWholeTree(PLProject& project, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig)
{
    if (m_listener)
        m_listener->treeWillReset();
    reset();
    const PLStyleManager* styles = project.styleManager().get();
    const PLContentViewDisplayConfig* current = project.currentConfig();
    auto views = makeItem(PLFormatTreeItemType::ViewsGroup,
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLViewsTitle")), ViewIcon);
    m_viewsItem = views.get();
    m_root->appendChild(views);
    for (const QString& name : PLProject::standardViewNames()) {
        const auto config = project.displayConfigForViewWithName(name);
        if (!config)
            continue;
        auto item = makeViewItem(config, styles, false);
        if (config.get() == current)
            m_currentViewItem = item.get();
        views->appendChild(item);
    }
    // Collected first, because the separator is wanted only if at least one name leads to a
    // configuration, and the names still have to be sorted.
    QList<std::shared_ptr<PLContentViewDisplayConfig>> custom;
    for (const QString& name : project.customViewNames()) {
        if (const auto config = project.displayConfigForViewWithName(name))
            custom.append(config);
    }
    if (!custom.isEmpty()) {
        auto separator = makeItem(PLFormatTreeItemType::Separator);
        m_customViewsSeparatorItem = separator.get();
        views->appendChild(separator);
        std::stable_sort(
            custom.begin(), custom.end(), [](const auto& a, const auto& b) { return a->compareLocalizedName(*b) < 0; });
        for (const auto& config : std::as_const(custom)) {
            auto item = makeViewItem(config, styles, true);
            if (config.get() == current)
                m_currentViewItem = item.get();
            views->appendChild(item);
        }
    }
    addStylesGroup(project, defaultConfig, CustomStyleIcon);
    if (m_listener)
        m_listener->treeDidReset();
}

// Shows one view instead of all. Here m_viewsItem is the view's own node and not a Views group,
// and there is no separator; the methods that edit custom views test for this and do nothing. A
// null configuration leaves just the styles part.
void PLFormatTree::initPartialTree(PLProject& project, const std::shared_ptr<PLContentViewDisplayConfig>& config,
    const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig)
{
    if (m_listener)
        m_listener->treeWillReset();
    reset();
    if (config) {
        auto item = makeViewItem(config, project.styleManager().get(), true);
        m_viewsItem = item.get();
        m_currentViewItem = item.get();
        m_root->appendChild(item);
    }
    addStylesGroup(project, defaultConfig, StylesListIcon);
    if (m_listener)
        m_listener->treeDidReset();
}

void PLFormatTree::insertChild(PLFormatTreeItem* parent, int row, const PLFormatTreeItemPtr& child)
{
    // The row is announced while the tree still has its old shape, so the two notices must enclose
    // the change.
    if (m_listener)
        m_listener->treeWillInsert(parent, row);
    parent->insertChild(row, child);
    if (m_listener)
        m_listener->treeDidInsert();
}

PLFormatTreeItemPtr PLFormatTree::removeChild(PLFormatTreeItem* parent, int row)
{
    if (m_listener)
        m_listener->treeWillRemove(parent, row);
    // The returned pointer keeps the node alive after it has left the tree; a caller that ignores
    // it lets the node go unless someone else holds it.
    PLFormatTreeItemPtr child = parent->takeChild(row);
    if (m_listener)
        m_listener->treeDidRemove();
    return child;
}

// Moves one child whose sort text has changed to its place among the children from row first on.
// The target is first plus the number of other children that sort before or equal to the item.
// With first 0 and captions B, C, D, renaming B to E gives from 0 and to 2, and the result is C,
// D, E.
void PLFormatTree::moveToSortedPlace(PLFormatTreeItem* parent, int first, PLFormatTreeItem* item,
    int (*compare)(const PLFormatTreeItem&, const PLFormatTreeItem&))
{
    const int from = parent->indexOfChild(item);
    if (from < first)
        return;
    // The place among the other children, which are sorted already.
    int to = first;
    for (int i = first; i < parent->childCount(); ++i) {
        if (i == from)
            continue;
        if (compare(*parent->child(i), *item) <= 0)
            ++to;
    }
    if (to != from) {
        // The target row counts the children with the item already taken out: 2 in the example
        // above, where Qt's beginMoveRows would expect 3.
        if (m_listener)
            m_listener->treeWillMove(parent, from, to);
        // The local pointer keeps the node alive between leaving and rejoining the tree, so item
        // stays valid.
        PLFormatTreeItemPtr taken = parent->takeChild(from);
        parent->insertChild(to, taken);
        if (m_listener)
            m_listener->treeDidMove();
    }
    // Sent even when the row stays the same, since the caption has changed.
    if (m_listener)
        m_listener->treeItemDidChange(item);
}

// Works on a whole tree alone; a partial or empty one gives null. The returned pointer belongs to
// the tree.
PLFormatTreeItem* PLFormatTree::addCustomViewItem(const std::shared_ptr<PLContentViewDisplayConfig>& config)
{
    if (!config || !m_viewsItem || m_viewsItem->itemType() != PLFormatTreeItemType::ViewsGroup)
        return nullptr;
    // The first custom view brings the separator with it. It must be in place before the row
    // search, which starts just behind it.
    if (!m_customViewsSeparatorItem) {
        auto separator = makeItem(PLFormatTreeItemType::Separator);
        m_customViewsSeparatorItem = separator.get();
        insertChild(m_viewsItem, m_viewsItem->childCount(), separator);
    }
    const PLStyleManager* styles = config->project() ? config->project()->styleManager().get() : nullptr;
    auto item = makeViewItem(config, styles, true);
    item->setIsNewItem(true);
    const int first = m_viewsItem->indexOfChild(m_customViewsSeparatorItem) + 1;
    int row = first;
    // Equal names are passed over, so a new B among A, B, C lands between B and C.
    while (row < m_viewsItem->childCount() && PLFormatTreeItem::compareViewName(*m_viewsItem->child(row), *item) <= 0)
        ++row;
    insertChild(m_viewsItem, row, item);
    return item.get();
}

PLFormatTreeItem* PLFormatTree::addCustomStyleItem(
    const PLStylePtr& style, const std::shared_ptr<PLContentViewDisplayConfig>& defaultConfig)
{
    if (!style)
        return nullptr;
    // The group goes in empty after its separator, and the style follows with its own notice.
    if (!m_stylesItem) {
        insertChild(m_root.get(), m_root->childCount(), makeItem(PLFormatTreeItemType::Separator));
        auto group = makeItem(PLFormatTreeItemType::CustomStylesGroup,
            PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("CustomStyles")), StylesListIcon);
        m_stylesItem = group.get();
        insertChild(m_root.get(), m_root->childCount(), group);
    }
    auto item = makeCustomStyleItem(style, defaultConfig);
    item->setIsNewItem(true);
    int row = 0;
    while (
        row < m_stylesItem->childCount() && PLFormatTreeItem::compareStyleName(*m_stylesItem->child(row), *item) <= 0)
        ++row;
    insertChild(m_stylesItem, row, item);
    return item.get();
}

// Removes a custom style's node and returns the node that can take the selection, or null if the
// item is not in the styles group and nothing was removed.
PLFormatTreeItem* PLFormatTree::removeCustomStyleItem(PLFormatTreeItem* item)
{
    if (!item || !m_stylesItem || item->parent() != m_stylesItem)
        return nullptr;
    const int row = m_stylesItem->indexOfChild(item);
    // The neighbour is picked before the removal shifts the rows: the one below, or the one above
    // for the last row. With three styles, removing row 2 returns row 1. More than one child
    // guarantees that a neighbour exists.
    if (m_stylesItem->childCount() > 1) {
        PLFormatTreeItem* next
            = row + 1 < m_stylesItem->childCount() ? m_stylesItem->child(row + 1) : m_stylesItem->child(row - 1);
        removeChild(m_stylesItem, row);
        return next;
    }
    // The last custom style: the group and the separator in front of it go.
    const int groupRow = m_root->indexOfChild(m_stylesItem);
    // Cleared before the group is removed, as the pointer would otherwise outlive its node.
    m_stylesItem = nullptr;
    removeChild(m_root.get(), groupRow);
    // Taking the group out does not shift the rows before it, so the separator is still at
    // groupRow - 1.
    if (groupRow > 0 && m_root->child(groupRow - 1)->itemType() == PLFormatTreeItemType::Separator)
        removeChild(m_root.get(), groupRow - 1);
    return m_root->child(0);
}

// Counterpart of removeCustomStyleItem for a view; expects a row behind the separator and returns
// the node to select next.
PLFormatTreeItem* PLFormatTree::removeCustomViewItem(PLFormatTreeItem* item)
{
    if (!item || !m_viewsItem || item->parent() != m_viewsItem || !m_customViewsSeparatorItem)
        return nullptr;
    const int row = m_viewsItem->indexOfChild(item);
    const int separatorRow = m_viewsItem->indexOfChild(m_customViewsSeparatorItem);
    // Counts the rows behind the separator: 12 children with the separator at row 9 leave two
    // custom views. With at least two, the row above the last one is a view and not the separator.
    if (m_viewsItem->childCount() - separatorRow - 1 > 1) {
        PLFormatTreeItem* next
            = row + 1 < m_viewsItem->childCount() ? m_viewsItem->child(row + 1) : m_viewsItem->child(row - 1);
        removeChild(m_viewsItem, row);
        return next;
    }
    // The last custom view goes with the separator; a row near it in the Views group takes the selection.
    removeChild(m_viewsItem, row);
    // The view lies behind the separator, so removing it first leaves separatorRow valid.
    removeChild(m_viewsItem, separatorRow);
    m_customViewsSeparatorItem = nullptr;
    // With the separator at row 9 and the view at row 10, rows 0 to 8 remain and row - 2 gives 8,
    // the last standard view. The clamp keeps the row within what is left.
    return m_viewsItem->child(std::clamp(row - 2, 0, m_viewsItem->childCount() - 1));
}

bool PLFormatTree::customStyleNameDidChange(const PLStyle& style)
{
    const int index = indexOfItemWithStyle(&style);
    if (index < 0)
        return false;
    PLFormatTreeItem* item = m_stylesItem->child(index);
    item->setCaption(style.name());
    // The styles group holds nothing but styles, so sorting starts at row 0.
    moveToSortedPlace(m_stylesItem, 0, item, &PLFormatTreeItem::compareCaption);
    return true;
}

bool PLFormatTree::customViewNameDidChange(const PLContentViewDisplayConfig& config)
{
    // A partial tree stops here too; its m_viewsItem has used styles as children, and they carry
    // the view's configuration as well.
    if (!m_customViewsSeparatorItem)
        return false;
    const int index = indexOfItemWithDisplayConfig(&config);
    if (index < 0)
        return false;
    PLFormatTreeItem* item = m_viewsItem->child(index);
    item->setCaption(config.localizedName());
    // Sorting starts behind the separator, so the standard views keep their fixed order.
    moveToSortedPlace(m_viewsItem, m_viewsItem->indexOfChild(m_customViewsSeparatorItem) + 1, item,
        &PLFormatTreeItem::compareCaption);
    return true;
}

// Points the nodes at the style manager's present objects after styles have been replaced.
// Standard styles are looked up by the key of the style held so far, custom ones by the stored
// identifier; where nothing is found the old object stays. Captions are left alone and no notice
// is sent.
void PLFormatTree::updateStylesOfTree(const PLStyleManager& styleManager)
{
    // The lambda gets itself as an argument because it cannot name itself while its type is being
    // deduced. The null test covers a tree without views or styles.
    const auto walk = [&](const auto& self, PLFormatTreeItem* parent) -> void {
        if (!parent)
            return;
        for (const PLFormatTreeItemPtr& child : parent->childs()) {
            if (child->itemType() == PLFormatTreeItemType::UsedStyle && child->style()) {
                if (PLStylePtr style = styleManager.standardStyleWithName(child->style()->key()))
                    child->setStyle(style);
            } else if (child->itemType() == PLFormatTreeItemType::CustomStyle) {
                if (PLStylePtr style = styleManager.customStyleWithName(child->identifier()))
                    child->setStyle(style);
            }
            self(self, child.get());
        }
    };
    walk(walk, m_viewsItem);
    walk(walk, m_stylesItem);
}

int PLFormatTree::indexOfItemWithDisplayConfig(const PLContentViewDisplayConfig* config) const
{
    // Null must be turned away, because it would match the separator, which has no configuration.
    if (!m_viewsItem || !config)
        return -1;
    for (int i = 0; i < m_viewsItem->childCount(); ++i) {
        if (m_viewsItem->child(i)->displayConfig().get() == config)
            return i;
    }
    return -1;
}

int PLFormatTree::indexOfItemWithStyle(const PLStyle* style) const
{
    if (!m_stylesItem || !style)
        return -1;
    for (int i = 0; i < m_stylesItem->childCount(); ++i) {
        const PLFormatTreeItem* item = m_stylesItem->child(i);
        // The key also matches a node that still holds an older object of the same style.
        if (item->style().get() == style || item->identifier() == style->key())
            return i;
    }
    return -1;
}

// Reduces a proposed selection to rows that may be selected together, returning positions in the
// given list. The first row that is neither label nor separator decides: further rows are kept if
// they have its type and that type is custom view or custom style. Separator, custom style,
// standard view, custom style gives 1 and 3; two standard views give 0.
QList<int> plFormatFilterProposedSelection(const QList<PLFormatTreeItemType>& proposed)
{
    QList<int> kept;
    // A placeholder; it is replaced before the first comparison, as kept is empty until then.
    PLFormatTreeItemType first = PLFormatTreeItemType::Separator;
    for (int i = 0; i < proposed.size(); ++i) {
        const PLFormatTreeItemType type = proposed[i];
        if (type == PLFormatTreeItemType::UsedStylesLabel || type == PLFormatTreeItemType::Separator)
            continue;
        if (kept.isEmpty()) {
            first = type;
            kept.append(i);
        } else if (type == first
            && (first == PLFormatTreeItemType::CustomView || first == PLFormatTreeItemType::CustomStyle)) {
            kept.append(i);
        }
    }
    return kept;
}

// Works out which rows a delete command means. With rows 5 and 3 selected, a click on 7 gives just
// 7, while a click on 3 or no click (a negative row) gives 3 and 5. With fewer than two selected,
// a clicked row wins over the selection.
QList<int> plFormatRowsToDelete(const QList<int>& selectedRows, int clickedRow)
{
    QList<int> rows;
    if (selectedRows.size() >= 2)
        rows = clickedRow >= 0 && !selectedRows.contains(clickedRow) ? QList<int> { clickedRow } : selectedRows;
    else if (clickedRow >= 0)
        rows = { clickedRow };
    else
        rows = selectedRows;
    // Sorting comes first because std::unique drops neighbouring repeats alone.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
