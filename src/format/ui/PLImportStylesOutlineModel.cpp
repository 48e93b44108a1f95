/*
 * Shows the style import tree as a one-column Qt item model with check boxes. Each valid index
 * carries a pointer to its tree item, and the root is represented by the invalid index;
 * itemForIndex and indexForItem translate between the two, and the other methods build on them.
 * Ticks pass through setData to the tree, which reports the items that changed.
 */
#include "format/ui/PLImportStylesOutlineModel.h"

#include <QIcon>

PLImportStylesOutlineModel::PLImportStylesOutlineModel(PLImportStylesTree* tree, QObject* parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
{ }

PLImportStylesOutlineModel::~PLImportStylesOutlineModel() = default;

void PLImportStylesOutlineModel::reload()
{
    // A reset makes views drop their indexes, whose internal pointers might refer to items that
    // the tree no longer has.
    beginResetModel();
    endResetModel();
}

// An invalid index yields the root, so data, setData and parent test isValid() first; otherwise
// they would treat the root as a row.
PLImportStylesTreeItem* PLImportStylesOutlineModel::itemForIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<PLImportStylesTreeItem*>(index.internalPointer()) : m_tree->root();
}

QModelIndex PLImportStylesOutlineModel::indexForItem(const PLImportStylesTreeItem* item) const
{
    if (!item || item == m_tree->root() || item->row() < 0)
        return {};
    return createIndex(item->row(), 0, const_cast<PLImportStylesTreeItem*>(item));
}

QModelIndex PLImportStylesOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    PLImportStylesTreeItem* item = itemForIndex(parent);
    PLImportStylesTreeItem* child = item ? item->child(row) : nullptr;
    return child && column == 0 ? createIndex(row, 0, child) : QModelIndex();
}

// For a top-level item the parent is the root, which indexForItem turns into the invalid index Qt
// expects there.
QModelIndex PLImportStylesOutlineModel::parent(const QModelIndex& child) const
{
    const PLImportStylesTreeItem* item = child.isValid() ? itemForIndex(child) : nullptr;
    return item ? indexForItem(item->parent()) : QModelIndex();
}

int PLImportStylesOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const PLImportStylesTreeItem* item = itemForIndex(parent);
    return item ? item->childCount() : 0;
}

int PLImportStylesOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant PLImportStylesOutlineModel::data(const QModelIndex& index, int role) const
{
    const PLImportStylesTreeItem* item = index.isValid() ? itemForIndex(index) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->caption();
    case Qt::DecorationRole:
        return item->icon().isEmpty() ? QVariant() : QIcon(QStringLiteral(":/images/%1.svg").arg(item->icon()));
    case Qt::CheckStateRole:
        return item->checked() ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool PLImportStylesOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    PLImportStylesTreeItem* item = index.isValid() ? itemForIndex(index) : nullptr;
    if (!item || role != Qt::CheckStateRole)
        return false;
    const bool wanted = value.toInt() == Qt::Checked;
    // The tree can only toggle, so a request for the state already held must stop here or it would
    // flip the item. Anything but Qt::Checked, a partial state included, counts as unticked.
    if (wanted == item->checked())
        return true;
    // One toggle may change several items, so each returned one is announced to the views.
    for (PLImportStylesTreeItem* changed : m_tree->toggleChecked(item)) {
        const QModelIndex at = indexForItem(changed);
        Q_EMIT dataChanged(at, at, { Qt::CheckStateRole });
    }
    return true;
}

Qt::ItemFlags PLImportStylesOutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
