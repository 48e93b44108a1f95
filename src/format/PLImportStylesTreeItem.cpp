/*
 * Builds the outline of a project's views and styles for the import and flips the check boxes in
 * it. A build makes a fresh root and hangs the groups under it in a fixed order: standard views,
 * custom views, standard styles, custom styles. Each row below a group carries the configuration
 * or style it stands for. The group pointers are shortcuts into the tree that the root owns, so a
 * new build replaces them together with it. Toggling then works on the built rows in place and
 * reports which ones changed.
 */
#include "format/PLImportStylesTreeItem.h"

#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <algorithm>

namespace {

using ImportItemType = PLImportStylesItemType;

PLImportStylesTreeItemPtr makeImportItem(ImportItemType type, const QString& caption, const char* icon)
{
    auto item = std::make_shared<PLImportStylesTreeItem>(type);
    item->setCaption(caption);
    item->setIcon(QString::fromLatin1(icon));
    return item;
}

// Folding the case first makes names that differ just in case compare as 0.
int compareFolded(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
}

QString librariesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QString::fromLatin1(key));
}

PLImportStylesTreeItemPtr importViewItem(ImportItemType type, const std::shared_ptr<PLContentViewDisplayConfig>& config)
{
    auto item = makeImportItem(type, config->localizedName(),
        type == ImportItemType::CustomView ? "PLNavigationViewCustomTemplate" : "PLNavigationViewTemplate");
    item->setDisplayConfig(config);
    return item;
}

PLImportStylesTreeItemPtr importStyleItem(ImportItemType type, const PLStylePtr& style)
{
    auto item = makeImportItem(type, style->name(),
        type == ImportItemType::CustomStyle ? "LibraryStyleCustomIconTemplate" : "LibraryStyleStandardIconTemplate");
    // The key is kept beside the style because the caption shows its name, not its key.
    item->setIdentifier(style->key());
    item->setStyle(style);
    return item;
}

} // namespace

PLImportStylesTreeItem::PLImportStylesTreeItem(PLImportStylesItemType type)
    : m_itemType(type)
{ }

PLImportStylesTreeItem* PLImportStylesTreeItem::child(int index) const
{
    return index >= 0 && index < childCount() ? m_childs[size_t(index)].get() : nullptr;
}

int PLImportStylesTreeItem::row() const
{
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_childs;
    // Siblings are matched by address, so two rows with the same caption still get their own
    // indexes.
    const auto it = std::find_if(
        siblings.begin(), siblings.end(), [this](const PLImportStylesTreeItemPtr& item) { return item.get() == this; });
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}

void PLImportStylesTreeItem::appendChild(const PLImportStylesTreeItemPtr& child)
{
    // The child must not be null, as it is dereferenced at once.
    child->m_parent = this;
    m_childs.push_back(child);
}

bool PLImportStylesTreeItem::isGroup() const
{
    // Three kinds cover four groups, because standard and custom views both sit in a `ViewsGroup`.
    // The root has that kind by default too, so it also counts as a group here.
    return m_itemType == ImportItemType::ViewsGroup || m_itemType == ImportItemType::StylesGroup
        || m_itemType == ImportItemType::CustomStylesGroup;
}

int PLImportStylesTreeItem::compareStyleName(const PLImportStylesTreeItem& a, const PLImportStylesTreeItem& b)
{
    return compareFolded(a.m_style ? a.m_style->name() : QString(), b.m_style ? b.m_style->name() : QString());
}

int PLImportStylesTreeItem::compareViewName(const PLImportStylesTreeItem& a, const PLImportStylesTreeItem& b)
{
    return compareFolded(a.m_displayConfig ? a.m_displayConfig->localizedName() : QString(),
        b.m_displayConfig ? b.m_displayConfig->localizedName() : QString());
}

int PLImportStylesTreeItem::compareCaption(const PLImportStylesTreeItem& a, const PLImportStylesTreeItem& b)
{
    return compareFolded(a.m_caption, b.m_caption);
}

PLImportStylesTree::PLImportStylesTree()
    : m_root(std::make_shared<PLImportStylesTreeItem>())
{ }

void PLImportStylesTree::initWithProject(const PLProject& project)
{
    // Replacing the root lets go of the previous tree, so item pointers taken from it must not be
    // used after this call unless something else shares the items.
    m_root = std::make_shared<PLImportStylesTreeItem>();
    // The custom groups are created below just when they have rows. Without this reset their
    // pointers would still lead into the old tree for a project that has none.
    m_viewsItem = m_customViewsItem = m_stylesItem = m_customStylesItem = nullptr;

    auto views = makeImportItem(ImportItemType::ViewsGroup, librariesText("StandardViews"), "PLNavigationViewTemplate");
    for (const QString& name : PLProject::standardViewNames()) {
        if (const auto config = project.displayConfigForViewWithName(name))
            views->appendChild(importViewItem(ImportItemType::StandardView, config));
    }
    m_root->appendChild(views);
    // The plain pointer outlives the local shared one because the root's child list now holds a
    // share.
    m_viewsItem = views.get();

    QList<std::shared_ptr<PLContentViewDisplayConfig>> customViews;
    for (const QString& name : project.customViewNames()) {
        // Names without a configuration are dropped here, so the sort below can dereference each
        // entry, and a project where no name resolves gets no custom group.
        if (const auto config = project.displayConfigForViewWithName(name))
            customViews.append(config);
    }
    if (!customViews.isEmpty()) {
        std::stable_sort(customViews.begin(), customViews.end(),
            [](const auto& a, const auto& b) { return a->compareLocalizedName(*b) < 0; });
        auto group = makeImportItem(
            ImportItemType::ViewsGroup, librariesText("CustomViews"), "PLNavigationViewCustomTemplate");
        // The const view keeps the loop from detaching the Qt list, which would copy it if it were
        // shared.
        for (const auto& config : std::as_const(customViews))
            group->appendChild(importViewItem(ImportItemType::CustomView, config));
        m_root->appendChild(group);
        m_customViewsItem = group.get();
    }

    const PLStyleManager* manager = project.styleManager().get();
    auto styles = makeImportItem(
        ImportItemType::StylesGroup, librariesText("StandardStyles"), "LibraryStyleStandardIconTemplate");
    // Without a style manager the standard styles group is still added, but empty, and the custom
    // list further down is empty as well.
    if (manager) {
        for (const QString& key : manager->standardStyleNames()) {
            if (const PLStylePtr style = manager->standardStyleWithName(key, QStringLiteral("PLThemeLight")))
                styles->appendChild(importStyleItem(ImportItemType::StandardStyle, style));
        }
    }
    m_root->appendChild(styles);
    m_stylesItem = styles.get();

    // The manager hands these over already sorted, so unlike the custom views they are added in
    // the order received.
    const QList<PLStylePtr> custom = manager ? manager->sortedCustomStyles() : QList<PLStylePtr>();
    if (!custom.isEmpty()) {
        auto group = makeImportItem(
            ImportItemType::CustomStylesGroup, librariesText("CustomStyles"), "LibraryStyleCustomIconTemplate");
        for (const PLStylePtr& style : custom)
            group->appendChild(importStyleItem(ImportItemType::CustomStyle, style));
        m_root->appendChild(group);
        m_customStylesItem = group.get();
    }
}

std::vector<PLImportStylesTreeItem*> PLImportStylesTree::toggleChecked(PLImportStylesTreeItem* item)
{
    std::vector<PLImportStylesTreeItem*> changed;
    // The root is no row with a box of its own, yet `isGroup` holds for it. Let through, it would
    // flip and pass its value on to the groups.
    if (!item || item == m_root.get())
        return changed;
    // The item flips before its children are looked at, since they are compared with its new
    // value.
    item->setChecked(!item->checked());
    changed.push_back(item);
    if (item->isGroup()) {
        for (const PLImportStylesTreeItemPtr& child : item->childs()) {
            // Children that already have the new value are left out of the answer. For a checked
            // group with three rows, one of them unchecked, a click unchecks the group and two
            // rows, and the answer holds three items with the group first.
            if (child->checked() != item->checked()) {
                child->setChecked(item->checked());
                changed.push_back(child.get());
            }
        }
    }
    return changed;
}
