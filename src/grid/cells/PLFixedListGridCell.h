#pragma once

#include "grid/cells/PLComboBoxGridCell.h"

#include <QStringList>

/// A lookup combo whose items are texts of a string table that never change: the cells of enumerated
/// fields (work contour, status, task type, resource type, accrual, cost-rate table). The value is the index
/// of the picked item; the entry maps it to its field.
class PLFixedListGridCell : public PLComboBoxGridCell
{
public:
    QString className() const override { return QStringLiteral("PLFixedListGridCell"); }
    /// The string-table keys of the items, in list order.
    const QStringList& itemKeys() const { return m_keys; }

protected:
    PLFixedListGridCell(const QString& table, const QStringList& keys);

    /// A new cell of the subclass with the receiver's list and settings.
    template <class Cell> std::unique_ptr<PLTextGridCell> newCellOfClass() const
    {
        auto cell = std::make_unique<Cell>();
        cell->copyComboSettingsFrom(*this);
        return cell;
    }

private:
    QStringList m_keys;
};
