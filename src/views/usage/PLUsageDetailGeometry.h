#pragma once

#include "grid/PLRowInfo.h"

#include <QRectF>

#include <cstdint>
#include <vector>

/// The index spaces of the usage grid and where its cells lie. The grid shows the sheet's rows, each split
/// into one line per shown detail line (work, cost, ...), and one column per period of the timescale's
/// lowest tier:
///
///   sheet row t, detail line d (0 ≤ d < n)   →   grid row r = t × n + d
///   grid row r, period column c (0 ≤ c < P)  →   cell index r × P + c
///
/// Cell indexes of a large plan over years of days pass 32 bits: everything here is 64-bit. Indexes out of
/// range answer `notFound`, false or the zero rectangle. The rows are the sheet's records, read through a
/// pointer and never copied; row origins are the sheet's prefix sums, so a y is turned into a row by binary
/// search and nothing here loops over all rows or all periods.
class PLUsageDetailGeometry
{
public:
    static constexpr int64_t notFound = INT64_MAX;

    /// The number of detail lines; a configuration read without any still shows one line.
    void setLineCount(uint64_t count) { m_lineCount = count < 1 ? 1 : count; }
    uint64_t lineCount() const { return m_lineCount; }
    /// The sheet's rows (null for none); their origins and heights are the sheet's.
    void setRows(const std::vector<PLRowInfo>* rows) { m_rows = rows; }
    const std::vector<PLRowInfo>* rows() const { return m_rows; }
    /// The number of sheet rows.
    uint64_t rowCount() const { return m_rows ? uint64_t(m_rows->size()) : 0; }
    uint64_t gridRowCount() const { return rowCount() * m_lineCount; }
    /// The timescale's column count P and scaled column width w.
    void setPeriodCount(uint64_t count) { m_periodCount = count; }
    uint64_t periodCount() const { return m_periodCount; }
    void setColumnWidth(double width) { m_columnWidth = width; }
    double columnWidth() const { return m_columnWidth; }
    /// 1 while horizontal grid lines are drawn, else 0; the vertical lines always take 1.
    void setHorizontalLineWidth(uint64_t width) { m_horizontalLineWidth = width; }
    uint64_t horizontalLineWidth() const { return m_horizontalLineWidth; }
    double verticalLineWidth() const { return 1; }

    /// Sheet row and detail line of a grid row; false (both outputs `notFound`) outside the grid rows.
    bool getTableRow(int64_t gridRow, int64_t* tableRow, int64_t* detailRow) const;
    /// The grid row of a line of a sheet row, without a range test.
    int64_t gridRowForTableRow(int64_t tableRow, int64_t detailRow) const
    {
        return detailRow + tableRow * int64_t(m_lineCount);
    }
    /// The row record of a grid row; null when it does not map.
    const PLRowInfo* rowInfoForGridRow(int64_t gridRow) const;

    /// `notFound` for a negative index, c ≥ P or r past the grid rows.
    int64_t cellIndexForRow(int64_t gridRow, int64_t column) const;
    /// r = i / P and c = i mod P; false with the outputs untouched while there are no periods, else whether
    /// r lies within the grid rows.
    bool getRowColumn(int64_t cellIndex, int64_t* gridRow, int64_t* column) const;

    /// The width a cell draws in: the column less its vertical line.
    double cellWidth() const { return m_columnWidth - verticalLineWidth(); }
    /// Column c spanning y to y + height; the zero rectangle for a column outside the periods.
    QRectF rectForColumn(int64_t column, double y, double height) const;
    /// The column under x; `notFound` left of 0 and past the last period.
    int64_t columnAtX(double x) const;
    /// The periods a view of this width covers: ceil(width / w). Drawing and copied text go that far.
    uint64_t visibleColumnCount(double viewWidth) const;
    /// The columns meeting [x0, x1): first and one past the last, within the periods. Found by arithmetic
    /// from x, so a frame visits only the periods it draws.
    void columnsInSpan(double x0, double x1, uint64_t* first, uint64_t* end) const;

    /// The band of one line of a sheet row: the lines share the row, a horizontal grid line under each.
    QRectF rectForLine(uint64_t tableRow, uint64_t detailRow, double x, double width) const;
    /// The rectangle of a cell; the zero rectangle when it does not map.
    QRectF rectForCell(int64_t gridRow, int64_t column) const;
    /// Where the in-place editor of a cell opens: one point in from the cell's left edge, a quarter point
    /// taller; the zero rectangle when the cell does not map.
    QRectF editorRectForCell(int64_t gridRow, int64_t column) const;
    /// The line of a sheet row at y (the line under it belonging to the line above); the last line for a y
    /// below the lines and the first above them.
    uint64_t lineAtY(uint64_t tableRow, double y) const;
    /// The sheet row covering y, its grid line included; `notFound` outside the rows.
    int64_t tableRowAtY(double y) const;
    /// The grid row at y; `notFound` outside the rows.
    int64_t gridRowAtY(double y) const;
    /// The total height of the rows with their grid lines.
    double rowsHeight() const;

private:
    /// A line's height as drawn: never 0, so no loop over lines stands still.
    uint64_t lineHeight(const PLRowInfo& row) const;

    const std::vector<PLRowInfo>* m_rows = nullptr;
    uint64_t m_lineCount = 1;
    uint64_t m_periodCount = 0;
    double m_columnWidth = 16;
    uint64_t m_horizontalLineWidth = 1;
};
