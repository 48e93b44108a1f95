/*
 * Hands three title keys to the fixed-list cell and leaves the rest of the work to it.
 */
#pragma once

#include "grid/cells/PLFixedListGridCell.h"

/// The type of a task: fixed units, fixed duration, fixed work.
class PLTaskTypeGridCell : public PLFixedListGridCell
{
public:
    // The position of a key is its number in the list, fixed duration being 1, so reordering the
    // keys would change the meaning of numbers.
    PLTaskTypeGridCell()
        : PLFixedListGridCell(QStringLiteral("LocalizableStrings"),
            {
                QStringLiteral("PLFixedUnits"),
                QStringLiteral("PLFixedDuration"),
                QStringLiteral("PLFixedWork"),
            })
    { }
    QString className() const override { return QStringLiteral("PLTaskTypeGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return newCellOfClass<PLTaskTypeGridCell>(); }
};
