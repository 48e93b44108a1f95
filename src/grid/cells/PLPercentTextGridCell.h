#pragma once

#include "grid/cells/PLNumericTextGridCell.h"

/// Shows the entries' fractions as percentages: 0.5 is 50 with the locale's percent sign; a typed
/// percentage reads back as its fraction.
class PLPercentTextGridCell : public PLNumericTextGridCell
{
public:
    PLPercentTextGridCell() { useNumberStyle(PLNumberFormatter::Style::Percent, 0, 0); }
    QString className() const override { return QStringLiteral("PLPercentTextGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLPercentTextGridCell>(); }
};
