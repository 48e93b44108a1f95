/*
 * Answers the placement, span and sorting questions of the task commands from plain values. Only
 * insertRow touches the sheet, adding empty tasks when the target lies past the end.
 */
#include "views/sheets/PLTaskCommandRules.h"

#include "views/sheets/PLTaskSheetRows.h"

namespace PLTaskCommandRules {

bool insertsBelow(int64_t tag, bool optionAlone, bool isCreateItem)
{
    return tag == 1 || (isCreateItem && optionAlone);
}

uint64_t insertRow(PLTaskSheetRows& rows, bool below)
{
    const uint64_t count = rows.entryCount();
    const PLIndexSet selected = rows.selectedEntryRows();
    uint64_t row = count;
    if (!selected.isEmpty()) {
        row = selected.lastIndex() + (below ? 1 : 0);
    } else if (const uint64_t cellRow = rows.firstSelectedCellRow(); cellRow != PLNotFound) {
        row = cellRow + (below ? 1 : 0);
    }
    // Row 0 belongs to the project summary when that is shown. The row is raised before the gap
    // test, so the test sees the final row.
    if (row == 0 && rows.showsProjectSummary())
        row = 1;
    if (row > count)
        rows.addEntries(row - count, count);
    return row;
}

// With 480 minutes a day and 2400 a week, four weeks back gives -9600.
int64_t moveSpanMinutes(PLCommandId command, int64_t minutesPerDay, int64_t minutesPerWeek)
{
    switch (command) {
    case PLCommandId::TasksMoveForwardOneDay:
        return minutesPerDay;
    case PLCommandId::TasksMoveForwardOneWeek:
        return minutesPerWeek;
    case PLCommandId::TasksMoveForwardFourWeeks:
        return 4 * minutesPerWeek;
    case PLCommandId::TasksMoveBackOneDay:
        return -minutesPerDay;
    case PLCommandId::TasksMoveBackOneWeek:
        return -minutesPerWeek;
    case PLCommandId::TasksMoveBackFourWeeks:
        return -4 * minutesPerWeek;
    default:
        return 0;
    }
}

QString sortKeyForTag(int64_t tag)
{
    static const char* const columns[]
        = { "PLTaskId", "PLTaskName", "PLTaskStart", "PLTaskFinish", "PLTaskPriority", "PLTaskCost" };
    // Tags 0 and 1 both give index 0; tag 6 gives index 5, the last column.
    const int64_t index = (tag == 0 ? 1 : tag) - 1;
    if (index < 0 || index >= 6)
        return {};
    return QStringLiteral("%1|asc").arg(QString::fromLatin1(columns[index]));
}

} // namespace PLTaskCommandRules
