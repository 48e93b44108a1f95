#pragma once

#include "shell/ui/PLNavigationTreeItem.h"

#include <QAbstractItemModel>

/// The sidebar's outline as an item model: the sections at the top, their rows below. Nothing is dragged
/// or dropped, nothing is edited.
class PLNavigationTreeModel : public QAbstractItemModel
{
public:
    static constexpr int itemTypeRole = Qt::UserRole + 1;

    using QAbstractItemModel::QAbstractItemModel;

    const QList<std::shared_ptr<PLNavigationTreeItem>>& sections() const { return m_sections; }
    /// Replaces the whole tree.
    void setSections(const QList<std::shared_ptr<PLNavigationTreeItem>>& sections);

    PLNavigationTreeItem* itemForIndex(const QModelIndex& index) const;
    QModelIndex indexForItem(const PLNavigationTreeItem* item) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<std::shared_ptr<PLNavigationTreeItem>> m_sections;
};
