#pragma once

#include "platform/PLIndexSet.h"

#include <cstdint>

class PLResource;

/// What the resource commands and the pastes read of a resource sheet's rows and change in them. The
/// resource sheet's rows are the project's visible resources; a sheet that shows other rows between them
/// (the assignments of the resource usage sheet) converts its rows to project rows behind this interface.
class PLResourceSheetRows
{
public:
    virtual ~PLResourceSheetRows() = default;
    /// The sheet rows that hold entries; the empty rows follow them.
    virtual uint64_t entryCount() const = 0;
    /// The selected whole rows that hold entries, in row order.
    virtual PLIndexSet selectedEntryRows() const = 0;
    /// The row of the first selected cell; `PLNotFound` without selected cells.
    virtual uint64_t firstSelectedCellRow() const = 0;
    /// Adds `count` work resources at `row` (the end of the entries: the project appends them).
    virtual void addEntries(uint64_t count, uint64_t row) = 0;
    /// The resource a sheet row shows; null for an empty row or one that shows something else.
    virtual PLResource* resourceAtRow(uint64_t row) const = 0;
    /// The project rows (positions among the visible resources) of the selected resources; the selected
    /// rows themselves where sheet and project rows agree.
    virtual PLIndexSet selectedResourceRows() const { return selectedEntryRows(); }
};
