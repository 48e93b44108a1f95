#pragma once

#include "grid/cells/PLTextGridCell.h"

/// Text that wraps at word boundaries over as many lines as the row gives it (notes, custom texts).
class PLWrappingTextGridCell : public PLTextGridCell
{
public:
    PLWrappingTextGridCell() { setWraps(true); }
    QString className() const override { return QStringLiteral("PLWrappingTextGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLWrappingTextGridCell>(); }
};
