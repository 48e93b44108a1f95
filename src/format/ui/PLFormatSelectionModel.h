#pragma once

#include <QItemSelectionModel>

#include <functional>

/// The outline's selection: every proposed selection is filtered by the outline's rule (no labels or
/// separators; several rows only among custom views or only among custom styles, the first row deciding).
class PLFormatSelectionModel : public QItemSelectionModel
{
public:
    /// `rowOf` gives an index's row in the outline as shown (its order decides which row is first).
    PLFormatSelectionModel(QAbstractItemModel* model, std::function<int(const QModelIndex&)> rowOf, QObject* parent);

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

    /// The selected indexes in outline order.
    QModelIndexList selectedInOrder() const;

private:
    void enforceRule();

    std::function<int(const QModelIndex&)> m_rowOf;
    bool m_enforcing = false;
};
