/*
 * Keeps the parent and child links of an outline row in step and supplies the orders its children
 * can be sorted by. A parent shares ownership of its children, while the link upwards is a plain
 * pointer, so insertion sets it and both ways of removal clear it. Sorting leaves the links alone,
 * since it changes just the order within one parent.
 */
#include "format/PLFormatTreeItem.h"

#include "viewconfig/PLContentViewDisplayConfig.h"

#include <algorithm>

namespace {

int localizedCaseInsensitiveCompare(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
}

} // namespace

PLFormatTreeItem::PLFormatTreeItem(PLFormatTreeItemType type)
    : m_itemType(type)
{ }

int PLFormatTreeItem::row() const
{
    // The index is searched for on each call rather than stored, so it stays right after siblings
    // are inserted, taken out or sorted.
    return m_parent ? m_parent->indexOfChild(this) : -1;
}

PLFormatTreeItem* PLFormatTreeItem::child(int index) const
{
    return index >= 0 && index < childCount() ? m_childs[size_t(index)].get() : nullptr;
}

int PLFormatTreeItem::indexOfChild(const PLFormatTreeItem* item) const
{
    for (size_t i = 0; i < m_childs.size(); ++i) {
        if (m_childs[i].get() == item)
            return int(i);
    }
    return -1;
}

void PLFormatTreeItem::appendChild(const PLFormatTreeItemPtr& child)
{
    insertChild(childCount(), child);
}

void PLFormatTreeItem::insertChild(int index, const PLFormatTreeItemPtr& child)
{
    if (!child)
        return;
    // The child must already be out of an earlier parent, whose list would otherwise still hold
    // it.
    child->m_parent = this;
    // With three children, index 7 is clamped to 3 and appends, and -1 becomes 0.
    m_childs.insert(m_childs.begin() + std::clamp(index, 0, childCount()), child);
}

PLFormatTreeItemPtr PLFormatTreeItem::takeChild(int index)
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // This copy keeps the item alive when the erase drops the list's share.
    PLFormatTreeItemPtr child = m_childs[size_t(index)];
    m_childs.erase(m_childs.begin() + index);
    child->m_parent = nullptr;
    return child;
}

void PLFormatTreeItem::removeAllChildren()
{
    // A child held elsewhere outlives the list, and must not point back to this parent.
    for (const auto& child : m_childs)
        child->m_parent = nullptr;
    m_childs.clear();
}

void PLFormatTreeItem::sortChildren(int first, int (*compare)(const PLFormatTreeItem&, const PLFormatTreeItem&))
{
    if (first < 0 || first >= childCount())
        return;
    // Rows before `first` keep their places, and rows that compare equal keep their order.
    std::stable_sort(m_childs.begin() + first, m_childs.end(),
        [compare](const PLFormatTreeItemPtr& a, const PLFormatTreeItemPtr& b) { return compare(*a, *b) < 0; });
}

int PLFormatTreeItem::compareStyleName(const PLFormatTreeItem& a, const PLFormatTreeItem& b)
{
    return localizedCaseInsensitiveCompare(
        a.m_style ? a.m_style->name() : QString(), b.m_style ? b.m_style->name() : QString());
}

int PLFormatTreeItem::compareViewName(const PLFormatTreeItem& a, const PLFormatTreeItem& b)
{
    return localizedCaseInsensitiveCompare(a.m_displayConfig ? a.m_displayConfig->localizedName() : QString(),
        b.m_displayConfig ? b.m_displayConfig->localizedName() : QString());
}

int PLFormatTreeItem::compareCaption(const PLFormatTreeItem& a, const PLFormatTreeItem& b)
{
    return localizedCaseInsensitiveCompare(a.m_caption, b.m_caption);
}
