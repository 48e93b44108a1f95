#pragma once

#include "grid/cells/PLNumericTextGridCell.h"

/// Decimal numbers in the user's locale: up to three fraction digits, no separator for whole numbers.
class PLDecimalTextGridCell : public PLNumericTextGridCell
{
public:
    PLDecimalTextGridCell() { useNumberStyle(PLNumberFormatter::Style::Decimal, 0, 3); }
    QString className() const override { return QStringLiteral("PLDecimalTextGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLDecimalTextGridCell>(); }
};
