#pragma once

#include "inspectors/PLResourceListItem.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>

/// The rows of the resource library as a list model over the page's `data`: one column, the caption as
/// display text; only assigned and resource rows can be selected, edited (their units) and dragged.
class PLResourceListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    const QList<std::shared_ptr<PLResourceListItem>>& items() const { return m_items; }
    /// Replaces every row (one reset of the attached views).
    void setItems(QList<std::shared_ptr<PLResourceListItem>> items);
    /// The row's item; null outside the rows.
    PLResourceListItem* itemAt(int row) const;
    /// Whether the units of entry rows may be edited (tasks are selected).
    void setUnitsEditable(bool editable) { m_unitsEditable = editable; }
    bool unitsEditable() const { return m_unitsEditable; }

private:
    QList<std::shared_ptr<PLResourceListItem>> m_items;
    bool m_unitsEditable = false;
};
