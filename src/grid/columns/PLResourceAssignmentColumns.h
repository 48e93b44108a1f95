#pragma once

#include "grid/columns/PLGridColumn.h"

/// The columns and tables of the assignment grids of the assign-resources window. Each of their
/// configurations makes its own catalogue, without project.
class PLResourceAssignmentColumns : public PLGridColumn
{
public:
    static const PLGridColumnClass& gridClass();
    const PLGridColumnClass& columnClass() const override { return gridClass(); }

protected:
    /// Only the standard columns: the window's grids have no custom fields.
    void initWithProject(PLProject* project) override;
};
