#include "views/usage/PLUsageDetailSelection.h"

#include "views/usage/PLUsageDetailGeometry.h"

#include <algorithm>

bool PLUsageDetailSelection::trimAfterReload(
    PLIndexSet& selectedRows, uint64_t rowCount, int64_t focusedRow, bool hasFocusedCell, bool* changed)
{
    *changed = false;
    if (rowCount == 0)
        return true;
    const bool hadRows = !selectedRows.isEmpty();
    if (hadRows && selectedRows.lastIndex() >= rowCount) {
        selectedRows.removeRange(rowCount, selectedRows.lastIndex() - rowCount + 1);
        *changed = true;
    }
    if (hadRows && selectedRows.isEmpty())
        return true;
    // A focus on the row just past the end is past the rows as well.
    return hasFocusedCell && focusedRow >= 0 && rowCount <= uint64_t(focusedRow);
}

PLUsageDetailFocus PLUsageDetailSelection::focusForSingleCell(
    const PLIndexSet& selectedCells, const PLUsageDetailGeometry& geometry)
{
    PLUsageDetailFocus focus;
    if (selectedCells.count() != 1)
        return focus;
    const uint64_t index = selectedCells.firstIndex();
    if (index > uint64_t(INT64_MAX))
        return focus;
    int64_t gridRow = 0;
    int64_t column = 0;
    if (!geometry.getRowColumn(int64_t(index), &gridRow, &column))
        return focus;
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!geometry.getTableRow(gridRow, &tableRow, &detailRow))
        return focus;
    return { gridRow, column, tableRow, detailRow };
}

int64_t PLUsageDetailSelection::cellKeepingFocus(
    const PLUsageDetailFocus& focus, uint64_t rememberedDetailRow, const PLUsageDetailGeometry& geometry)
{
    if (!focus.isValid() || focus.tableRow < 0)
        return PLUsageDetailGeometry::notFound;
    const uint64_t detailRow = std::min(rememberedDetailRow, geometry.lineCount() - 1);
    return geometry.cellIndexForRow(geometry.gridRowForTableRow(focus.tableRow, int64_t(detailRow)), focus.column);
}

double PLUsageDetailSelection::scrollXForSpan(const QRectF& span, const QRectF& visible)
{
    if (visible.contains(span))
        return visible.x();
    return span.x() - visible.width() / 3;
}
