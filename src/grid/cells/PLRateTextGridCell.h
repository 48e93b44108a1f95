#pragma once

#include "grid/cells/PLTextGridCell.h"

/// Resource rates: the entry formats and parses them in the project's units, the cell passes text through.
class PLRateTextGridCell : public PLTextGridCell
{
public:
    PLRateTextGridCell() = default;
    QString className() const override { return QStringLiteral("PLRateTextGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLRateTextGridCell>(); }
};
