/*
 * Sets up a whole-number formatter for number cells and lets subclasses swap in another style.
 */
#include "grid/cells/PLNumericTextGridCell.h"

PLNumericTextGridCell::PLNumericTextGridCell()
{
    PLNumberFormatter formatter(PLNumberFormatter::Style::Decimal);
    formatter.setFractionDigits(0, 0);
    formatter.setAllowsFloats(false);
    setFormatter(std::make_shared<PLNumberCellFormatter>(formatter));
}

PLNumberCellFormatter* PLNumericTextGridCell::numberFormatter() const
{
    return dynamic_cast<PLNumberCellFormatter*>(formatter().get());
}

// Builds a new formatter instead of altering the old one, so settings made on the old one, such as
// half-to-even rounding, must be made again after this call.
void PLNumericTextGridCell::useNumberStyle(
    PLNumberFormatter::Style style, int minimumFractionDigits, int maximumFractionDigits)
{
    PLNumberFormatter formatter(style);
    formatter.setFractionDigits(minimumFractionDigits, maximumFractionDigits);
    formatter.setAllowsFloats(true);
    setFormatter(std::make_shared<PLNumberCellFormatter>(formatter));
}
