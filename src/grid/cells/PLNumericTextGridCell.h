#pragma once

#include "grid/cells/PLNumberCellFormatter.h"
#include "grid/cells/PLTextGridCell.h"

/// The base of the number cells: a whole-number formatter that reads leniently in the user's locale. The
/// percent, currency and decimal cells switch its style.
class PLNumericTextGridCell : public PLTextGridCell
{
public:
    PLNumericTextGridCell();

    QString className() const override { return QStringLiteral("PLNumericTextGridCell"); }
    /// The cell's own number formatter; null when a copy took a formatter of another kind.
    PLNumberCellFormatter* numberFormatter() const;

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLNumericTextGridCell>(); }
    /// Replaces the formatter with one of the style, fractions allowed.
    void useNumberStyle(PLNumberFormatter::Style style, int minimumFractionDigits, int maximumFractionDigits);
};
