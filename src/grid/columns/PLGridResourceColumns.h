#pragma once

#include "grid/columns/PLGridColumn.h"

/// The catalogue of resource columns: 60 standard columns, 60 numbered baseline columns and 120 custom
/// fields, with the 7 standard resource tables.
class PLGridResourceColumns : public PLGridColumn
{
public:
    static const PLGridColumnClass& gridClass();
    const PLGridColumnClass& columnClass() const override { return gridClass(); }
};
