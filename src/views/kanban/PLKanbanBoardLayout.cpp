/*
 * Does the board's arithmetic without any state of its own: column geometry, width conversion and
 * keyboard movement. kanbanBoardLayout sums widths and dividers into ascending column origins,
 * which columnAtX then searches. The width functions share one reading of the scale, in which zero
 * or less counts as 1, so dividing by it is possible. Keyboard steps need only the number of cards
 * per column.
 */
#include "views/kanban/PLKanbanBoardLayout.h"

#include <algorithm>
#include <cmath>

namespace {

double positiveScale(double scale)
{
    return scale > 0 ? scale : 1.0;
}

} // namespace

int64_t PLKanbanBoardLayout::columnAtX(double x) const
{
    // Ruling out x left of the first column first means the search below never answers begin(), so
    // the index cannot drop to -1 by itself.
    if (columnX.empty() || x < columnX.front() || x >= fillerX)
        return -1;
    // The columns are in order of x: the last one starting at or before x holds it.
    const auto it = std::upper_bound(columnX.begin(), columnX.end(), x);
    // With widths 200 and 300 and a divider of 1, the columns start at 0 and 201 and the filler at
    // 502. For x = 200.5 the search stops at index 1, giving column 0, whose divider this is; x =
    // 201 gives column 1.
    return int64_t(it - columnX.begin()) - 1;
}

PLKanbanBoardLayout kanbanBoardLayout(const std::vector<double>& scaledWidths, double dividerThickness)
{
    PLKanbanBoardLayout layout;
    layout.columnX.reserve(scaledWidths.size());
    layout.columnWidths.reserve(scaledWidths.size());
    double x = 0;
    for (const double width : scaledWidths) {
        layout.columnX.push_back(x);
        layout.columnWidths.push_back(width);
        x += width + dividerThickness;
    }
    layout.fillerX = x;
    layout.boardWidth = x + PLKanbanBoardFillerWidth;
    return layout;
}

double kanbanScaledColumnWidth(double width, double scale)
{
    return std::ceil(width * positiveScale(scale));
}

PLKanbanColumnWidthLimits kanbanColumnWidthLimits(double scale)
{
    const double s = positiveScale(scale);
    return { 160 * s, 400 * s };
}

PLKanbanColumnResize kanbanResizeColumn(double proposedPosition, double columnLeft, double scale)
{
    const PLKanbanColumnWidthLimits limits = kanbanColumnWidthLimits(scale);
    const double wanted = std::clamp(proposedPosition - columnLeft, limits.minimum, limits.maximum);
    const double scaled = std::ceil(wanted);
    // At scale 1.5, a column at 100 dragged to 401 wants 301, within 240 to 600, and stores
    // ceil(301 / 1.5) = 201. Scaling that back gives ceil(301.5) = 302, so a width rebuilt from
    // the stored one can exceed the dragged one slightly.
    return { scaled, std::ceil(scaled / positiveScale(scale)) };
}

PLKanbanCardPlace kanbanCardAfterStep(
    const std::vector<int64_t>& cardCounts, PLKanbanCardPlace from, PLKanbanCardStep step)
{
    const int64_t columns = int64_t(cardCounts.size());
    const auto count = [&](int64_t column) { return cardCounts[size_t(column)]; };
    // Passing this test also proves that the column holds a card, so count - 1 in the steps below
    // is at least 0.
    const bool onCard = from.column >= 0 && from.column < columns && from.row >= 0 && from.row < count(from.column);
    if (!onCard) {
        for (int64_t column = 0; column < columns; ++column) {
            if (count(column) > 0)
                return { column, 0 };
        }
        return {};
    }
    switch (step) {
    case PLKanbanCardStep::Up:
        return { from.column, std::max<int64_t>(from.row - 1, 0) };
    case PLKanbanCardStep::Down:
        return { from.column, std::min(from.row + 1, count(from.column) - 1) };
    case PLKanbanCardStep::First:
        return { from.column, 0 };
    case PLKanbanCardStep::Last:
        return { from.column, count(from.column) - 1 };
    case PLKanbanCardStep::Left:
    case PLKanbanCardStep::Right: {
        const int64_t direction = step == PLKanbanCardStep::Left ? -1 : 1;
        for (int64_t column = from.column + direction; column >= 0 && column < columns; column += direction) {
            // From row 4 of column 0 with counts 5, 0 and 2, Right skips the empty column and
            // lands on row min(4, 1) = 1 of column 2.
            if (count(column) > 0)
                return { column, std::min(from.row, count(column) - 1) };
        }
        return from;
    }
    }
    return from;
}
