/*
 * Presents the sections and their rows to Qt's views as a tree of one column. An index carries a
 * plain pointer to its item, which `itemForIndex` reads back, and the way up is found by searching
 * the item's siblings. `m_sections` keeps the items alive, so it is replaced only within a model
 * reset.
 */
#include "shell/ui/PLNavigationTreeModel.h"

#include <QPixmap>

void PLNavigationTreeModel::setSections(const QList<std::shared_ptr<PLNavigationTreeItem>>& sections)
{
    // The reset makes the views drop their indexes, whose pointers could dangle once the
    // assignment releases the old items.
    beginResetModel();
    m_sections = sections;
    endResetModel();
}

PLNavigationTreeItem* PLNavigationTreeModel::itemForIndex(const QModelIndex& index) const
{
    // An index of another model, such as a proxy's, holds a pointer of its own kind that must not
    // be cast here.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<PLNavigationTreeItem*>(index.internalPointer());
}

QModelIndex PLNavigationTreeModel::indexForItem(const PLNavigationTreeItem* item) const
{
    if (!item)
        return {};
    // An item without a parent is searched among the sections. One that is no longer in the tree
    // gets an invalid index.
    const auto& siblings = item->parent ? item->parent->childs : m_sections;
    for (qsizetype row = 0; row < siblings.size(); ++row) {
        if (siblings.at(row).get() == item)
            return createIndex(int(row), 0, const_cast<PLNavigationTreeItem*>(item));
    }
    return {};
}

QModelIndex PLNavigationTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid()) {
        if (row >= m_sections.size())
            return {};
        return createIndex(row, 0, m_sections.at(row).get());
    }
    const PLNavigationTreeItem* section = itemForIndex(parent);
    if (!section || row >= section->childs.size())
        return {};
    return createIndex(row, 0, section->childs.at(row).get());
}

QModelIndex PLNavigationTreeModel::parent(const QModelIndex& child) const
{
    const PLNavigationTreeItem* item = itemForIndex(child);
    // A section has a null parent, for which `indexForItem` returns the invalid index that stands
    // for the root.
    return item ? indexForItem(item->parent) : QModelIndex();
}

int PLNavigationTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_sections.size());
    if (parent.column() != 0)
        return 0;
    const PLNavigationTreeItem* item = itemForIndex(parent);
    return item ? int(item->childs.size()) : 0;
}

int PLNavigationTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool PLNavigationTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant PLNavigationTreeModel::data(const QModelIndex& index, int role) const
{
    const PLNavigationTreeItem* item = itemForIndex(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item->isSeparator() ? QVariant() : QVariant(item->caption);
    case Qt::DecorationRole:
        if (!item->isSection() && !item->image.isNull())
            return QPixmap::fromImage(item->image);
        return {};
    case itemTypeRole:
        return int(item->itemType);
    default:
        return {};
    }
}

Qt::ItemFlags PLNavigationTreeModel::flags(const QModelIndex& index) const
{
    const PLNavigationTreeItem* item = itemForIndex(index);
    if (!item)
        return Qt::NoItemFlags;
    // Without flags the separator can be neither selected nor made current by the user.
    if (item->isSeparator())
        return Qt::NoItemFlags;
    // Sections are never selected themselves: a click on one selects its current table instead.
    if (item->isSection())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
