/*
 * Presents a PLFormatTree to Qt views as a one-column model without keeping a copy of it. An index
 * carries the item's pointer, and the tree's root stands for the invalid index, so itemForIndex
 * and indexForItem translate between the two sides. The tree reports its changes through the
 * listener methods in pairs, a will call before the change and a did call after it, which become
 * Qt's begin and end calls. The tree must outlive the model, since the destructor still
 * unregisters from it.
 */
#include "format/ui/PLFormatOutlineModel.h"

#include <QIcon>

PLFormatOutlineModel::PLFormatOutlineModel(PLFormatTree* tree, QObject* parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
{
    m_tree->setListener(this);
}

PLFormatOutlineModel::~PLFormatOutlineModel()
{
    m_tree->setListener(nullptr);
}

PLFormatTreeItem* PLFormatOutlineModel::itemForIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<PLFormatTreeItem*>(index.internalPointer()) : m_tree->root();
}

// The root and items without a parent give the invalid index, so top-level rows have an invalid
// parent as Qt expects.
QModelIndex PLFormatOutlineModel::indexForItem(const PLFormatTreeItem* item) const
{
    if (!item || item == m_tree->root() || !item->parent())
        return {};
    return createIndex(item->row(), 0, const_cast<PLFormatTreeItem*>(item));
}

QModelIndex PLFormatOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    PLFormatTreeItem* item = itemForIndex(parent);
    PLFormatTreeItem* child = item ? item->child(row) : nullptr;
    return child && column == 0 ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex PLFormatOutlineModel::parent(const QModelIndex& child) const
{
    PLFormatTreeItem* item = child.isValid() ? itemForIndex(child) : nullptr;
    return item ? indexForItem(item->parent()) : QModelIndex();
}

int PLFormatOutlineModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention just the first column has children.
    if (parent.column() > 0)
        return 0;
    PLFormatTreeItem* item = itemForIndex(parent);
    return item ? item->childCount() : 0;
}

int PLFormatOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant PLFormatOutlineModel::data(const QModelIndex& index, int role) const
{
    const PLFormatTreeItem* item = index.isValid() ? itemForIndex(index) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->caption();
    case Qt::DecorationRole:
        // The used-styles label shows no icon even if its item names one.
        if (item->icon().isEmpty() || item->itemType() == PLFormatTreeItemType::UsedStylesLabel)
            return {};
        return QIcon(QStringLiteral(":/images/%1.svg").arg(item->icon()));
    case ItemTypeRole:
        return int(item->itemType());
    default:
        return {};
    }
}

Qt::ItemFlags PLFormatOutlineModel::flags(const QModelIndex& index) const
{
    const PLFormatTreeItem* item = index.isValid() ? itemForIndex(index) : nullptr;
    if (!item)
        return Qt::NoItemFlags;
    // Items that cannot be selected stay enabled, so they are not drawn as disabled.
    return item->isSelectable() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

void PLFormatOutlineModel::treeWillReset()
{
    beginResetModel();
}

void PLFormatOutlineModel::treeDidReset()
{
    endResetModel();
}

void PLFormatOutlineModel::treeWillInsert(PLFormatTreeItem* parent, int row)
{
    beginInsertRows(indexForItem(parent), row, row);
}

void PLFormatOutlineModel::treeDidInsert()
{
    endInsertRows();
}

void PLFormatOutlineModel::treeWillRemove(PLFormatTreeItem* parent, int row)
{
    beginRemoveRows(indexForItem(parent), row, row);
}

void PLFormatOutlineModel::treeDidRemove()
{
    endRemoveRows();
}

// Moving row 1 to 2 passes 3 to Qt, while moving row 2 to 1 passes 1. The two rows must differ,
// because Qt rejects a move onto the same place.
void PLFormatOutlineModel::treeWillMove(PLFormatTreeItem* parent, int from, int to)
{
    const QModelIndex parentIndex = indexForItem(parent);
    // Qt counts the destination before the move: a row moving down goes in front of the row after `to`.
    beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
}

void PLFormatOutlineModel::treeDidMove()
{
    endMoveRows();
}

void PLFormatOutlineModel::treeItemDidChange(PLFormatTreeItem* item)
{
    const QModelIndex index = indexForItem(item);
    // Without a list of roles, views re-read everything about the row, including its type.
    Q_EMIT dataChanged(index, index);
}
