/*
 * Offers the cost-rate tables as a fixed list of texts looked up by key.
 */
#pragma once

#include "grid/cells/PLFixedListGridCell.h"

/// The cost-rate table of an assignment: A to E (0 to 4).
class PLCostRateTableGridCell : public PLFixedListGridCell
{
public:
    // The order carries the meaning: CostRateTableA sits at index 0 and CostRateTableE at 4, so
    // inserting a key in between would shift those after it.
    PLCostRateTableGridCell()
        : PLFixedListGridCell(QStringLiteral("PLInspectorsStrings"),
            {
                QStringLiteral("CostRateTableA"),
                QStringLiteral("CostRateTableB"),
                QStringLiteral("CostRateTableC"),
                QStringLiteral("CostRateTableD"),
                QStringLiteral("CostRateTableE"),
            })
    { }
    QString className() const override { return QStringLiteral("PLCostRateTableGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return newCellOfClass<PLCostRateTableGridCell>(); }
};
