/*
 * Stateless arithmetic that decides what stays selected, focused or scrolled to in the usage grid;
 * the caller applies the answers. The geometry turns a cell index into grid row and column, then
 * into sheet row and detail line, and a step that does not map gives an invalid focus or notFound.
 */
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
    // The last index is asked only of a set that had rows. With 5 rows left and row 7 the last
    // selected, rows 5 to 7 go: removeRange(5, 3).
    if (hadRows && selectedRows.lastIndex() >= rowCount) {
        selectedRows.removeRange(rowCount, selectedRows.lastIndex() - rowCount + 1);
        *changed = true;
    }
    // Without hadRows, a selection that was empty from the start would count as lost.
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
    // The geometry takes signed indexes; a larger one would turn negative in the cast.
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
    // A span at x 1000 in a view 900 wide gives 700. The result may be negative, so
    // scrollEntryAtRowIntoView clamps it.
    return span.x() - visible.width() / 3;
}

namespace {

PLUsageDetailFocus focusAt(int64_t gridRow, int64_t column, const PLUsageDetailGeometry& geometry)
{
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!geometry.getTableRow(gridRow, &tableRow, &detailRow))
        return {};
    return { gridRow, column, tableRow, detailRow };
}

} // namespace

PLUsageDetailFocus PLUsageDetailSelection::cellAfterTab(
    int64_t gridRow, int64_t column, bool forward, const PLUsageDetailGeometry& geometry)
{
    const int64_t rows = int64_t(geometry.gridRowCount());
    const int64_t periods = int64_t(geometry.periodCount());
    if (rows == 0 || periods == 0)
        return {};
    int64_t row = std::clamp<int64_t>(gridRow, 0, rows - 1);
    // The clamp lets a start one step outside the grid through: from column -1, tab lands on
    // column 0. With 12 periods, tab from column 11 gives 12 and wraps to column 0 of the next
    // grid row.
    int64_t next = std::clamp<int64_t>(column, -1, periods) + (forward ? 1 : -1);
    if (next >= periods) {
        next = 0;
        row = row + 1 >= rows ? 0 : row + 1;
    } else if (next < 0) {
        next = periods - 1;
        row = row - 1 < 0 ? rows - 1 : row - 1;
    }
    return focusAt(row, next, geometry);
}

PLUsageDetailFocus PLUsageDetailSelection::cellForStripClick(
    double y, int64_t focusedColumn, const PLUsageDetailGeometry& geometry)
{
    if (focusedColumn < 0 || uint64_t(focusedColumn) >= geometry.periodCount())
        return {};
    // Below the last row there is no row to focus: the click moves nothing.
    const int64_t gridRow = geometry.gridRowAtY(y);
    if (gridRow == PLUsageDetailGeometry::notFound)
        return {};
    return focusAt(gridRow, focusedColumn, geometry);
}
