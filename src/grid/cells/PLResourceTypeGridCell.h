/*
 * Hands the fixed-list base a strings table name and three title keys, in the order material,
 * work, cost, and adds only its class name and the making of copies of its own class.
 */
#pragma once

#include "grid/cells/PLFixedListGridCell.h"

/// The type of a resource: material, work, cost.
class PLResourceTypeGridCell : public PLFixedListGridCell
{
public:
    PLResourceTypeGridCell()
        : PLFixedListGridCell(QStringLiteral("LocalizableStrings"),
            {
                QStringLiteral("PLResourceTypeMaterial"),
                QStringLiteral("PLResourceTypeWork"),
                QStringLiteral("PLResourceTypeCost"),
            })
    { }
    QString className() const override { return QStringLiteral("PLResourceTypeGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return newCellOfClass<PLResourceTypeGridCell>(); }
};
