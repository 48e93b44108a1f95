#pragma once

#include "grid/cells/PLFixedListGridCell.h"

/// When costs accrue: start, prorated, end. The entry reads its accrual less one and writes the index plus one.
class PLCostAccrualGridCell : public PLFixedListGridCell
{
public:
    PLCostAccrualGridCell()
        : PLFixedListGridCell(QStringLiteral("LocalizableStrings"),
            {
                QStringLiteral("PLCostAccrualStart"),
                QStringLiteral("PLCostAccrualProrated"),
                QStringLiteral("PLCostAccrualEnd"),
            })
    { }
    QString className() const override { return QStringLiteral("PLCostAccrualGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return newCellOfClass<PLCostAccrualGridCell>(); }
};
