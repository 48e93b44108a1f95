#pragma once

#include "format/PLImportStylesTreeItem.h"

#include <QAbstractItemModel>

/// The item model of the style import's outline: one column whose rows carry the item's icon, caption and
/// check box. A click on a box goes through the outline's check rules (a group sets its children, a row
/// only itself), never Qt's automatic tri-state.
class PLImportStylesOutlineModel : public QAbstractItemModel
{
public:
    explicit PLImportStylesOutlineModel(PLImportStylesTree* tree, QObject* parent = nullptr);
    ~PLImportStylesOutlineModel() override;

    PLImportStylesTreeItem* itemForIndex(const QModelIndex& index) const;
    QModelIndex indexForItem(const PLImportStylesTreeItem* item) const;
    /// Rebuilds the rows from the tree.
    void reload();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    PLImportStylesTree* m_tree;
};
