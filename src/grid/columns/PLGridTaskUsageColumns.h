#pragma once

#include "grid/columns/PLGridColumn.h"

/// The catalogue of the task usage view's sheet: the project's task columns (the very description
/// objects of its task catalogue) and its assignment columns, with tables of its own.
class PLGridTaskUsageColumns : public PLGridColumn
{
public:
    static const PLGridColumnClass& gridClass();
    const PLGridColumnClass& columnClass() const override { return gridClass(); }

protected:
    void initWithProject(PLProject* project) override;
};
