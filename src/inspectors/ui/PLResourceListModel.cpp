/*
 * Serves a flat list of shared row items to the attached views. Lookups go through itemAt, which
 * checks the bounds, and data and flags build their answers from the item it returns. The rows are
 * replaced only as a whole, while the switch for editing units is separate and is read when flags
 * are asked for.
 */
#include "inspectors/ui/PLResourceListModel.h"

#include "model/exchange/PLPasteboardTypes.h"

int PLResourceListModel::rowCount(const QModelIndex& parent) const
{
    // List rows have no children, so a valid parent has to report zero.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PLResourceListModel::data(const QModelIndex& index, int role) const
{
    const PLResourceListItem* item = itemAt(index.row());
    if (!item || index.parent().isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return item->caption();
    return {};
}

Qt::ItemFlags PLResourceListModel::flags(const QModelIndex& index) const
{
    const PLResourceListItem* item = itemAt(index.row());
    // An invalid index has row -1 and so no item; the empty area below the rows still takes drops.
    if (!item)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    if (item->isEntry()) {
        flags |= Qt::ItemIsSelectable;
        if (m_unitsEditable)
            flags |= Qt::ItemIsEditable;
    }
    // Only resources can be dragged out: an assigned row stands for assignments.
    if (item->itemType() == PLResourceListItem::Resource)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList PLResourceListModel::mimeTypes() const
{
    return { PLResourcePBoardType };
}

Qt::DropActions PLResourceListModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions PLResourceListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

void PLResourceListModel::setItems(QList<std::shared_ptr<PLResourceListItem>> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

PLResourceListItem* PLResourceListModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row).get() : nullptr;
}
