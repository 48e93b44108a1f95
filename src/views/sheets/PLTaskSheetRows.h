#pragma once

#include "platform/PLIndexSet.h"

#include <cstdint>

/// What the task commands and the pastes read of a task sheet's rows and change in them. The task sheet's
/// rows are the project's visible tasks; a sheet that shows other rows between them (assignments) converts
/// its rows to project rows behind this interface.
class PLTaskSheetRows
{
public:
    virtual ~PLTaskSheetRows() = default;
    /// The rows that hold tasks; the empty rows follow them.
    virtual uint64_t entryCount() const = 0;
    /// The selected whole rows, in row order.
    virtual PLIndexSet selectedEntryRows() const = 0;
    /// The row of the first selected cell; `PLNotFound` without selected cells.
    virtual uint64_t firstSelectedCellRow() const = 0;
    virtual bool showsProjectSummary() const = 0;
    /// Adds `count` empty tasks at `row` (the end of the tasks: the project appends them).
    virtual void addEntries(uint64_t count, uint64_t row) = 0;
};
