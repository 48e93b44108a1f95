/*
 * Lets the base class apply a selection first and then cuts it down to what
 * plFormatFilterProposedSelection permits. Both select overloads end in enforceRule, so clicks,
 * keys and code obey the same rule. Listeners can therefore see selectionChanged twice, for the
 * proposed selection and for the reduced one.
 */
#include "format/ui/PLFormatSelectionModel.h"

#include "format/PLFormatTree.h"
#include "format/ui/PLFormatOutlineModel.h"

#include <algorithm>

PLFormatSelectionModel::PLFormatSelectionModel(
    QAbstractItemModel* model, std::function<int(const QModelIndex&)> rowOf, QObject* parent)
    : QItemSelectionModel(model, parent)
    , m_rowOf(std::move(rowOf))
{ }

void PLFormatSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    select(QItemSelection(index, index), command);
}

void PLFormatSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel::select(selection, command);
    enforceRule();
}

QModelIndexList PLFormatSelectionModel::selectedInOrder() const
{
    QModelIndexList indexes = selectedIndexes();
    // selectedIndexes promises no order, but the rule depends on which row comes first.
    std::sort(indexes.begin(), indexes.end(),
        [this](const QModelIndex& a, const QModelIndex& b) { return m_rowOf(a) < m_rowOf(b); });
    return indexes;
}

void PLFormatSelectionModel::enforceRule()
{
    if (m_enforcing)
        return;
    const QModelIndexList indexes = selectedInOrder();
    QList<PLFormatTreeItemType> types;
    for (const QModelIndex& index : indexes)
        types.append(PLFormatTreeItemType(index.data(PLFormatOutlineModel::ItemTypeRole).toInt()));
    const QList<int> kept = plFormatFilterProposedSelection(types);
    if (kept.size() == indexes.size())
        return;
    // The flag stops a selectionChanged handler that selects again from starting a nested
    // correction.
    m_enforcing = true;
    QItemSelection allowed;
    // The kept values are positions in the sorted list: with three rows and kept 0 and 2, the
    // middle row is dropped. An empty list clears the selection.
    for (int i : kept)
        allowed.select(indexes[i], indexes[i]);
    QItemSelectionModel::select(allowed, QItemSelectionModel::ClearAndSelect);
    m_enforcing = false;
}
