#pragma once

#include "grid/cells/PLTextGridCell.h"

/// Durations, work, slack and variances: shows the entry's text as it is and hands typed text back
/// unparsed, since only the entry knows the project's units and checks the value.
class PLDurationTextGridCell : public PLTextGridCell
{
public:
    PLDurationTextGridCell() = default;
    QString className() const override { return QStringLiteral("PLDurationTextGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLDurationTextGridCell>(); }
};
