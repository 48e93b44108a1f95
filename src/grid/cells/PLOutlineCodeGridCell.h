#pragma once

#include "grid/cells/PLComboBoxGridCell.h"

/// The value of an outline code field: typed freely (or, where the field allows only its table's values,
/// picked among them), completed against the whole codes of the field's lookup table, which its list shows.
class PLOutlineCodeGridCell : public PLComboBoxGridCell
{
public:
    PLOutlineCodeGridCell();
    QString className() const override { return QStringLiteral("PLOutlineCodeGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;
    /// The list is the column's table as it is now: the table changes only through a file read, which
    /// builds the cells anew, but the list is cheap to take again.
    void updateItemsIfNeeded() override;
};
