/*
 * Converts between sheet rows, grid rows, cell indexes and view coordinates with plain arithmetic
 * on the counts and sizes set beforehand. A y becomes a sheet row, then a line within it, then a
 * grid row; going back, a grid row is split into sheet row and line, and the row's record supplies
 * the origin and line height. Columns share one width, while line heights may differ from row to
 * row. Changing the line count renumbers the grid rows, and changing the period count renumbers
 * the cell indexes, so indexes kept from before no longer fit.
 */
#include "views/usage/PLUsageDetailGeometry.h"

#include "grid/PLRowLayout.h"
#include "platform/PLIndexSet.h"

#include <algorithm>
#include <cmath>

bool PLUsageDetailGeometry::getTableRow(int64_t gridRow, int64_t* tableRow, int64_t* detailRow) const
{
    if (gridRow < 0 || uint64_t(gridRow) >= gridRowCount()) {
        *tableRow = notFound;
        *detailRow = notFound;
        return false;
    }
    *tableRow = gridRow / int64_t(m_lineCount);
    *detailRow = gridRow % int64_t(m_lineCount);
    return true;
}

const PLRowInfo* PLUsageDetailGeometry::rowInfoForGridRow(int64_t gridRow) const
{
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (!getTableRow(gridRow, &tableRow, &detailRow))
        return nullptr;
    // Points into the sheet's own vector, so it holds only until that vector reallocates or is
    // replaced.
    return &(*m_rows)[size_t(tableRow)];
}

int64_t PLUsageDetailGeometry::cellIndexForRow(int64_t gridRow, int64_t column) const
{
    if (gridRow < 0 || column < 0 || uint64_t(column) >= m_periodCount || uint64_t(gridRow) >= gridRowCount())
        return notFound;
    // With 100 periods, grid row 7 and column 5 give cell 705.
    return column + gridRow * int64_t(m_periodCount);
}

bool PLUsageDetailGeometry::getRowColumn(int64_t cellIndex, int64_t* gridRow, int64_t* column) const
{
    // Keeps the divisions below from dividing by zero.
    if (m_periodCount == 0)
        return false;
    const int64_t periods = int64_t(m_periodCount);
    *gridRow = cellIndex / periods;
    *column = cellIndex % periods;
    // The sign is tested on the index itself because integer division truncates toward zero: -1
    // with 100 periods gives row 0 and column -1, a row that would pass. Both outputs are already
    // written when this answers false.
    return cellIndex >= 0 && uint64_t(*gridRow) < gridRowCount();
}

QRectF PLUsageDetailGeometry::rectForColumn(int64_t column, double y, double height) const
{
    if (column < 0 || uint64_t(column) >= m_periodCount)
        return {};
    // At a width of 16, column 2 starts at 32 and is 15 wide, leaving 47 to 48 for its vertical
    // line.
    return { double(column) * m_columnWidth, y, cellWidth(), height };
}

int64_t PLUsageDetailGeometry::columnAtX(double x) const
{
    // The negated comparisons also turn away NaN, which fails every ordered comparison.
    if (!(x >= 0) || !(m_columnWidth > 0))
        return notFound;
    const double column = std::floor(x / m_columnWidth);
    // Compared as doubles first, since casting a double too large for int64_t is undefined.
    return column < double(m_periodCount) ? int64_t(column) : notFound;
}

uint64_t PLUsageDetailGeometry::visibleColumnCount(double viewWidth) const
{
    if (!(m_columnWidth > 0) || !(viewWidth > 0))
        return 0;
    // A part-covered column counts: 100 over 16 is 6.25 and gives 7. The result is not limited to
    // the period count.
    return uint64_t(std::ceil(viewWidth / m_columnWidth));
}

void PLUsageDetailGeometry::columnsInSpan(double x0, double x1, uint64_t* first, uint64_t* end) const
{
    *first = 0;
    *end = 0;
    if (!(m_columnWidth > 0) || !(x1 > x0) || m_periodCount == 0)
        return;
    // At a width of 16, the span 20 to 50 gives first 1 and end 4, so columns 1 to 3. Clamping
    // happens in doubles before the casts; a span wholly outside the periods ends with first equal
    // to end.
    const double from = std::max(0.0, std::floor(x0 / m_columnWidth));
    const double to = std::max(0.0, std::ceil(x1 / m_columnWidth));
    *first = uint64_t(std::min(from, double(m_periodCount)));
    *end = uint64_t(std::min(to, double(m_periodCount)));
}

uint64_t PLUsageDetailGeometry::lineHeight(const PLRowInfo& row) const
{
    // lineAtY divides by this plus the grid line width, which may be 0, so the minimum of 1 also
    // keeps that divisor positive.
    return std::max<uint64_t>(row.scaledDetailRowHeight, 1);
}

QRectF PLUsageDetailGeometry::rectForLine(uint64_t tableRow, uint64_t detailRow, double x, double width) const
{
    if (tableRow >= rowCount() || detailRow >= m_lineCount)
        return {};
    const PLRowInfo& row = (*m_rows)[size_t(tableRow)];
    const uint64_t height = lineHeight(row);
    const double y = double(row.rowOriginY) + double(detailRow * (height + m_horizontalLineWidth));
    return { x, y, width, double(height) };
}

QRectF PLUsageDetailGeometry::rectForCell(int64_t gridRow, int64_t column) const
{
    int64_t tableRow = 0;
    int64_t detailRow = 0;
    if (column < 0 || uint64_t(column) >= m_periodCount || !getTableRow(gridRow, &tableRow, &detailRow))
        return {};
    return rectForLine(uint64_t(tableRow), uint64_t(detailRow), double(column) * m_columnWidth, cellWidth());
}

QRectF PLUsageDetailGeometry::editorRectForCell(int64_t gridRow, int64_t column) const
{
    const QRectF cell = rectForCell(gridRow, column);
    if (cell.isNull())
        return {};
    return { cell.x() + 1, cell.y(), cell.width(), cell.height() + 0.25 };
}

uint64_t PLUsageDetailGeometry::lineAtY(uint64_t tableRow, double y) const
{
    if (tableRow >= rowCount())
        return 0;
    const PLRowInfo& row = (*m_rows)[size_t(tableRow)];
    const double offset = y - double(row.rowOriginY);
    if (!(offset > 0))
        return 0;
    const double line = std::floor(offset / double(lineHeight(row) + m_horizontalLineWidth));
    return uint64_t(std::min(line, double(m_lineCount - 1)));
}

double PLUsageDetailGeometry::rowsHeight() const
{
    if (rowCount() == 0)
        return 0;
    const PLRowInfo& last = m_rows->back();
    // The last row's bottom edge is the total, because its origin already sums the rows above.
    return double(last.rowOriginY + last.scaledRowHeight + m_horizontalLineWidth);
}

int64_t PLUsageDetailGeometry::tableRowAtY(double y) const
{
    if (rowCount() == 0)
        return notFound;
    const uint64_t row = PLRowLayout::rowAtY(*m_rows, y, uint64_t(rowsHeight()));
    // The row search has its own value for a miss, translated here so that callers compare with
    // one constant.
    return row == PLNotFound ? notFound : int64_t(row);
}

int64_t PLUsageDetailGeometry::gridRowAtY(double y) const
{
    const int64_t tableRow = tableRowAtY(y);
    // Must come before the cast and the multiplication in gridRowForTableRow, which tests no range
    // and would overflow on `notFound`.
    if (tableRow == notFound)
        return notFound;
    return gridRowForTableRow(tableRow, int64_t(lineAtY(uint64_t(tableRow), y)));
}
