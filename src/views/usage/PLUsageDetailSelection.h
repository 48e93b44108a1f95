#pragma once

#include "platform/PLIndexSet.h"

#include <QRectF>

#include <cstdint>

class PLUsageDetailGeometry;

/// The focused cell of the usage grid in its two index spaces: the grid row and column of the cell, and the
/// sheet row and detail line that grid row stands for.
struct PLUsageDetailFocus
{
    int64_t gridRow = -1;
    int64_t column = -1;
    int64_t tableRow = -1;
    int64_t detailRow = 0;
    bool isValid() const { return gridRow >= 0 && column >= 0; }
    bool operator==(const PLUsageDetailFocus&) const = default;
};

/// How the usage grid's selection follows the reloads of its sheet and the changes of its detail lines. The
/// grid selects either rows (always chosen in the sheet, in sheet rows) or cells (cell indexes, 64-bit, in
/// the range-based index set); one cell at most is focused.
class PLUsageDetailSelection
{
public:
    /// After the sheet reloaded with `rowCount` rows: the selected rows past the end are dropped. Answers
    /// whether the whole selection is to be cleared: no rows at all, no row left of those selected, or a
    /// focused cell in a row past the rows (the row just after the last included). `changed` tells whether a row was
    /// dropped.
    static bool trimAfterReload(
        PLIndexSet& selectedRows, uint64_t rowCount, int64_t focusedRow, bool hasFocusedCell, bool* changed);
    /// The focus that one selected cell gives; invalid unless exactly one cell is selected and it maps.
    static PLUsageDetailFocus focusForSingleCell(
        const PLIndexSet& selectedCells, const PLUsageDetailGeometry& geometry);
    /// The cell that keeps the focus when the detail lines change: same sheet row and column, the remembered
    /// line lowered to the last one there is now. `PLUsageDetailGeometry::notFound` when it does not map.
    /// The geometry already has the new line count.
    static int64_t cellKeepingFocus(
        const PLUsageDetailFocus& focus, uint64_t rememberedDetailRow, const PLUsageDetailGeometry& geometry);
    /// Where to scroll so that an entry's span (its dates across, its row down) shows: the visible rectangle's
    /// new left edge, a third of the visible width left of the span; the current left edge when the span
    /// shows already.
    static double scrollXForSpan(const QRectF& span, const QRectF& visible);

    /// The cell that tab (forward) or back-tab moves the focus to from (gridRow, column): the next or previous
    /// period, on to the next or previous line at the ends, wrapping around the whole grid, so the walk covers
    /// every line of every row in period order. Invalid for a grid without rows or periods.
    static PLUsageDetailFocus cellAfterTab(
        int64_t gridRow, int64_t column, bool forward, const PLUsageDetailGeometry& geometry);
    /// The cell a click in the strip at y focuses: that line of the row there, in the focused column.
    /// Invalid in the empty space below the rows or without a focused column: nothing moves.
    static PLUsageDetailFocus cellForStripClick(double y, int64_t focusedColumn, const PLUsageDetailGeometry& geometry);
};
