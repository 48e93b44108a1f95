#pragma once

#include "grid/columns/PLGridColumn.h"

/// The catalogue of task columns: 92 standard columns, 70 numbered baseline columns and 120 custom
/// fields, with the 11 standard task tables.
class PLGridTaskColumns : public PLGridColumn
{
public:
    static const PLGridColumnClass& gridClass();
    const PLGridColumnClass& columnClass() const override { return gridClass(); }
};
