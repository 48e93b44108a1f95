#pragma once

#include "platform/PLIndexSet.h"

#include <cstdint>

class PLProject;

/// Copying and pasting whole tasks in the views that show no cells (the network diagram, the Kanban board):
/// the copy buffer of the document controller holds the tasks, the clipboard their references under the task
/// type, so that a paste in any window copies the very tasks.
namespace PLTaskClipboard {

/// Puts the tasks of the project rows, in row order, into the copy buffer and their references on the
/// clipboard; with no rows the buffer is only emptied.
void copyTasksAtRows(PLProject* project, const PLIndexSet& rows);
/// Whether the copy buffer holds tasks.
bool holdsCopiedTasks();
/// Copies the tasks of the copy buffer into the project at the row; false when it holds none.
bool pasteCopiedTasks(PLProject* project, uint64_t row);

} // namespace PLTaskClipboard
