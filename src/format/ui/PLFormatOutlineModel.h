#pragma once

#include "format/PLFormatTree.h"

#include <QAbstractItemModel>

/// The item model over the format window's outline. The tree tells it of each change, so that inserted,
/// removed and moved rows keep the outline view's expansion and selection.
class PLFormatOutlineModel : public QAbstractItemModel, public PLFormatTreeListener
{
public:
    /// The item's kind (`PLFormatTreeItemType` as int).
    static constexpr int ItemTypeRole = Qt::UserRole + 1;

    explicit PLFormatOutlineModel(PLFormatTree* tree, QObject* parent = nullptr);
    ~PLFormatOutlineModel() override;

    PLFormatTree* tree() const { return m_tree; }
    PLFormatTreeItem* itemForIndex(const QModelIndex& index) const;
    QModelIndex indexForItem(const PLFormatTreeItem* item) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void treeWillReset() override;
    void treeDidReset() override;
    void treeWillInsert(PLFormatTreeItem* parent, int row) override;
    void treeDidInsert() override;
    void treeWillRemove(PLFormatTreeItem* parent, int row) override;
    void treeDidRemove() override;
    void treeWillMove(PLFormatTreeItem* parent, int from, int to) override;
    void treeDidMove() override;
    void treeItemDidChange(PLFormatTreeItem* item) override;

private:
    PLFormatTree* m_tree;
};
