#pragma once

#include "grid/cells/PLTextGridCell.h"

/// The cell of the predecessors column: a text cell under its own name.
class PLPredecessorsTextGridCell : public PLTextGridCell
{
public:
    QString className() const override { return QStringLiteral("PLPredecessorsTextGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLPredecessorsTextGridCell>(); }
};
