#pragma once

#include "platform/PLCommandId.h"

#include <QString>

#include <cstdint>

class PLTaskSheetRows;

/// The plain rules of the task commands of the sheets: where an insertion goes, how far the span moves
/// shift tasks, and which column a sort command sorts by.
namespace PLTaskCommandRules {

/// Whether an insertion goes below the selection: the alternate item (tag 1), or, for the new-item command,
/// Option held alone.
bool insertsBelow(int64_t tag, bool optionAlone, bool isCreateItem);

/// The row of a new task: the last selected row (the one after it when below), else the first selected
/// cell's row (the same), else the end of the tasks; never the summary row when it is shown. A row past the
/// tasks has the gap filled with empty tasks first.
uint64_t insertRow(PLTaskSheetRows& rows, bool below);

/// The working minutes a span move shifts tasks by (negative backwards); 0 for any other command.
int64_t moveSpanMinutes(PLCommandId command, int64_t minutesPerDay, int64_t minutesPerWeek);

/// The sort key of a sort item's tag ("PLTaskFinish|asc"); tag 0 counts as 1, above 6 there is none (empty).
QString sortKeyForTag(int64_t tag);

} // namespace PLTaskCommandRules
