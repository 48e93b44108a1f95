#pragma once

#include "grid/columns/PLGridColumn.h"

/// The catalogue of the resource usage view's sheet: the project's resource columns (the very description
/// objects of its resource catalogue) and its assignment columns, with tables of its own.
class PLGridResourceUsageColumns : public PLGridColumn
{
public:
    static const PLGridColumnClass& gridClass();
    const PLGridColumnClass& columnClass() const override { return gridClass(); }

protected:
    void initWithProject(PLProject* project) override;
};
