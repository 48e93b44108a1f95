/*
 * Turns column widths and row data into document rectangles, and converts between points, cell
 * indexes and row and column pairs. updateColumns lays the header cells' widths out at the current
 * scale into m_columnLayout. The rectangle and hit-test methods read that layout and m_rowInfos,
 * so they answer for the last layout, not for a width just stored in a header cell. Selection
 * bounds and outlines are built on the same data, which is why a width change lays the columns out
 * first and rebuilds the outline after.
 */
#include "grid/PLRowLayout.h"
#include "grid/cells/PLDisclosureTextGridCell.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

// Columns, geometry and the selection outline of the grid.

namespace {

constexpr double kFallbackMinimumColumnWidth = 20;
constexpr double kFallbackMaximumColumnWidth = 1000;

} // namespace

// The header cells hold the unscaled widths and are the source for everything here. m_columnCells
// is indexed in step with m_headerCells, so both must be filled to the same length before this
// runs.
void PLGridView::updateColumns()
{
    std::vector<uint64_t> widths;
    widths.reserve(m_headerCells.size());
    for (const auto& header : m_headerCells)
        widths.push_back(header->width());
    m_columnLayout.layout(widths, scaleFactor(), m_verticalLineWidth, m_columnEndSpace);
    // Reset first, so that an info column that has gone leaves no stale index behind; the loop
    // then takes the first match.
    m_haveInfoColumn = false;
    m_infoColumnIndex = PLNotFound;
    m_currentInfoColumnRowIndex = PLNotFound;
    for (size_t i = 0; i < m_headerCells.size(); ++i) {
        const QRectF frame(m_columnLayout.x(i), 0, m_columnLayout.width(i), m_scaledHeaderHeight);
        m_columnCells[i]->setWidth(m_headerCells[i]->width());
        m_headerCells[i]->setFrame(frame);
        m_columnCells[i]->setFrame(frame);
        if (!m_haveInfoColumn && m_columnCells[i]->className() == QLatin1String("PLTaskInfoGridCell")) {
            m_haveInfoColumn = true;
            m_infoColumnIndex = i;
        }
        if (auto* outline = dynamic_cast<PLDisclosureTextGridCell*>(m_columnCells[i].get()))
            outline->setShowIndent(m_options.showIndents);
    }
    // Moves without a button reach the grid only while it tracks them, for the indicator column's hover.
    if (m_haveInfoColumn)
        setMouseTracking(true);
    // The minimum width must follow the new total before checkViewSize runs; the minimum height is
    // kept as it was.
    setMinViewSize(QSizeF(m_columnLayout.totalWidth(), minViewSize().height()));
    checkViewSize();
    updateHeaderToolTips();
    updateCompanionSizes();
}

// The strip's scaled base width is the lower bound, and a long ID can only widen it. With a base
// of 30 at scale 1.5 and an ID needing 51.2, the result is max(45, 52) = 52.
double PLGridView::scaledIndikatorWidthForIds() const
{
    const double scaled = std::floor(m_indikatorWidth * scaleFactor());
    const uint64_t largest = largestEntryId();
    if (largest == 0)
        return scaled;
    // The strip's cell in the font of each row style that the rows use (a summary's bold one too), as it
    // paints the IDs: its text room is the strip less the insets and the menu arrow.
    const QString text = QString::number(largest);
    PLFixedVerticalCell cell;
    cell.setScaleFactor(scaleFactor());
    std::vector<const PLCellStyle*> seen;
    double needed = 0;
    // Measures each distinct style once, compared by pointer; a null style, from a row without a
    // row style, counts as one too.
    const auto measure = [&](const PLCellStyle* style) {
        if (std::find(seen.begin(), seen.end(), style) != seen.end())
            return;
        seen.push_back(style);
        cell.setCellStyle(style);
        cell.setScaleFactor(scaleFactor());
        if (const auto& attributes = cell.displayAttributes()) {
            const double advance = QFontMetricsF(attributes->font).horizontalAdvance(text);
            // Goes from the text's width back to the cell width that holds it. Only the width is
            // read, so the height of 1 is a filler.
            needed = std::max(needed, cell.cellRectForTextRect(QRectF(0, 0, std::ceil(advance), 1)).width());
        }
    };
    for (const PLRowInfo& info : m_rowInfos) {
        if (info.entry && !info.isEmpty)
            measure(info.rowStyle ? info.rowStyle->cellStyle().get() : nullptr);
    }
    return std::max(scaled, std::ceil(needed));
}

void PLGridView::updateScaledIndikatorWidth()
{
    const double width = scaledIndikatorWidthForIds();
    // Exact comparison works here because the new width comes out of floor or ceil as a whole
    // number.
    if (width == m_scaledIndikatorWidth)
        return;
    m_scaledIndikatorWidth = width;
    updateCompanionSizes();
}

// Gives the scaled width; a column outside the layout gets the default width, scaled and rounded
// down.
uint64_t PLGridView::getColWidth(uint64_t column) const
{
    if (column >= m_columnLayout.count())
        return uint64_t(std::floor(double(m_defaultColWidth) * scaleFactor()));
    return uint64_t(m_columnLayout.width(column));
}

// Limits are kept unscaled in the column description and scaled on the way out: the fallback of 20
// becomes 30 at scale 1.5. A column without a description gets the fallback as well.
uint64_t PLGridView::getMinimunColWidth(uint64_t column) const
{
    const auto description = column < m_headerCells.size() ? m_headerCells[column]->columnDescription() : nullptr;
    const double minimum = description ? double(description->minimumWidth()) : kFallbackMinimumColumnWidth;
    return uint64_t(std::floor(minimum * scaleFactor()));
}

uint64_t PLGridView::getMaximumColWidth(uint64_t column) const
{
    const auto description = column < m_headerCells.size() ? m_headerCells[column]->columnDescription() : nullptr;
    const double maximum = description ? double(description->maximumWidth()) : kFallbackMaximumColumnWidth;
    return uint64_t(std::floor(maximum * scaleFactor()));
}

// Takes a scaled width, as getColWidth returns it, and stores it unscaled and rounded down: at
// scale 1.5, 150 is stored as 100 and 101 as 67.
void PLGridView::setColWidth(uint64_t width, uint64_t column)
{
    if (column >= columnCount() || getColWidth(column) == width)
        return;
    m_headerCells[column]->setWidth(uint64_t(std::floor(double(width) / scaleFactor())));
    const QRectF visible = visibleDocumentRect();
    const double left = m_columnLayout.x(column);
    // Every column to the right shifts too, so the repaint runs from this column's left edge to
    // the end of the visible area. update() only schedules the paint, which therefore sees the
    // layout made below.
    update(
        QRectF(widgetPointFromDocument(QPointF(left, visible.top())), QSizeF(visible.right() - left, visible.height()))
            .toAlignedRect());
    if (QWidget* header = plHeaderView())
        header->update();
    colWidthsChanged();
}

void PLGridView::colWidthsChanged()
{
    updateColumns();
    updateSelectionPath();
}

uint64_t PLGridView::columnIndexAtPoint(const QPointF& point) const
{
    return m_columnLayout.columnAtX(point.x());
}

// Signed arguments let a focus coordinate of -1 come out as PLNotFound. With 4 columns, row 2 and
// column 3 give 2 * 4 + 3 = 11.
uint64_t PLGridView::cellIndexForRow(int64_t row, int64_t column) const
{
    if (row < 0 || column < 0 || uint64_t(row) >= rowCount() || uint64_t(column) >= columnCount())
        return PLNotFound;
    return uint64_t(row) * columnCount() + uint64_t(column);
}

// Inverse of cellIndexForRow: with 4 columns, 11 gives row 2 and column 3. Use the outputs only
// when this returns true, since they are also written for an index past the last row.
bool PLGridView::getRow(uint64_t* row, uint64_t* column, uint64_t cellIndex) const
{
    if (columnCount() == 0 || cellIndex == PLNotFound)
        return false;
    *row = cellIndex / columnCount();
    *column = cellIndex % columnCount();
    return *row < rowCount();
}

uint64_t PLGridView::cellIndexAtPoint(const QPointF& point) const
{
    const uint64_t row = rowIndexAtPoint(point);
    const uint64_t column = columnIndexAtPoint(point);
    if (row == PLNotFound || column == PLNotFound)
        return PLNotFound;
    return row * columnCount() + column;
}

double PLGridView::boundsWidth() const
{
    return std::max(documentSize().width(), minViewSize().width());
}

QRectF PLGridView::rectForRow(uint64_t row) const
{
    return rectForRow(row, QRectF(0, 0, boundsWidth(), 0));
}

// Only the clip's x and width count; top and height come from the row itself.
QRectF PLGridView::rectForRow(uint64_t row, const QRectF& clip) const
{
    if (row >= rowCount())
        return {};
    const PLRowInfo& info = m_rowInfos[row];
    return QRectF(clip.x(), double(info.rowOriginY), clip.width(), double(info.scaledRowHeight));
}

QRectF PLGridView::rectForColumn(uint64_t column) const
{
    const double height = std::max(documentSize().height(), minViewSize().height());
    return rectForColumn(column, QRectF(0, 0, 0, height));
}

QRectF PLGridView::rectForColumn(uint64_t column, const QRectF& clip) const
{
    if (column >= m_columnLayout.count())
        return {};
    return QRectF(m_columnLayout.x(column), clip.y(), m_columnLayout.width(column), clip.height());
}

QRectF PLGridView::rectForCellAtRow(uint64_t row, uint64_t column) const
{
    if (row >= rowCount() || column >= columnCount())
        return {};
    // The column's rectangle serves as the clip, so x and width come from the column, y and height
    // from the row.
    return rectForRow(row, rectForColumn(column));
}

QRectF PLGridView::rectForCellAtIndex(uint64_t cellIndex) const
{
    uint64_t row = 0;
    uint64_t column = 0;
    return getRow(&row, &column, cellIndex) ? rectForCellAtRow(row, column) : QRectF();
}

// Cells in the first column or row give up one unit at the left or top while the opposite edge
// stays: 80 by 20 at the origin becomes 79 by 19 at (1, 1).
QRectF PLGridView::selectionRectForCellAtRow(uint64_t row, uint64_t column) const
{
    QRectF rect = rectForCellAtRow(row, column);
    if (rect.isNull())
        return rect;
    if (column == 0)
        rect.adjust(1, 0, 0, 0);
    if (row == 0)
        rect.adjust(0, 1, 0, 0);
    return rect;
}

QRectF PLGridView::selectionRectForCellAtIndex(uint64_t cellIndex) const
{
    uint64_t row = 0;
    uint64_t column = 0;
    return getRow(&row, &column, cellIndex) ? selectionRectForCellAtRow(row, column) : QRectF();
}

// Selected rows take precedence over columns, and columns over cells. The result is one bounding
// rectangle, so gaps between selected rows or columns are included.
QRectF PLGridView::selectedRect() const
{
    if (!m_selectedRows.isEmpty()) {
        QRectF rect = rectForRow(m_selectedRows.firstIndex());
        rect.setX(rect.x() - 1);
        // Either way the bottom ends one unit below the row: row 0 moves down whole, other rows
        // grow.
        if (m_selectedRows.firstIndex() == 0)
            rect.moveTop(rect.y() + 1);
        else
            rect.setHeight(rect.height() + 1);
        if (m_selectedRows.count() > 1) {
            const QRectF last = rectForRow(m_selectedRows.lastIndex());
            // Rows 2 to 4, each 20 high from y 40, give 80 + 20 + 1 - 40 = 61.
            rect.setHeight(last.y() + last.height() + 1 - rect.y());
        }
        return rect;
    }
    if (!m_selectedCols.isEmpty()) {
        QRectF rect = rectForColumn(m_selectedCols.firstIndex());
        if (m_selectedCols.firstIndex() != 0)
            rect.setX(rect.x() - 1);
        if (m_selectedCols.count() > 1) {
            const QRectF last = rectForColumn(m_selectedCols.lastIndex());
            rect.setWidth(last.x() + last.width() - rect.x());
        }
        return rect;
    }
    // The bounds of the cells from their ranges: rows from the first to the last range, columns over every
    // range (all of them once a range runs over a row's end).
    const uint64_t cc = columnCount();
    if (m_selectedCells.isEmpty() || cc == 0)
        return {};
    // Starts inverted, so the first range sets both ends.
    uint64_t firstColumn = cc;
    uint64_t lastColumn = 0;
    for (const PLIndexSet::Range& range : m_selectedCells.ranges()) {
        const uint64_t r0 = range.location / cc;
        // end() is exclusive. With 5 columns, cells 7 to 9 have end 10, and 9 / 5 keeps them in
        // row 1, columns 2 to 4; 10 / 5 would wrongly put the end in row 2.
        const uint64_t r1 = (range.end() - 1) / cc;
        if (r0 != r1) {
            firstColumn = 0;
            lastColumn = cc - 1;
            break;
        }
        firstColumn = std::min(firstColumn, range.location % cc);
        lastColumn = std::max(lastColumn, (range.end() - 1) % cc);
    }
    const uint64_t firstRow = m_selectedCells.firstIndex() / cc;
    const uint64_t lastRow = std::min(m_selectedCells.lastIndex() / cc, rowCount() - 1);
    return selectionRectForCellAtRow(firstRow, firstColumn).united(selectionRectForCellAtRow(lastRow, lastColumn));
}

void PLGridView::updateSelectionPath()
{
    // Rows and columns go in by pointer to the grid's own members, so both must be current before
    // this runs.
    PLGridOutlineGeometry geometry;
    geometry.rows = &m_rowInfos;
    geometry.columns = &m_columnLayout;
    geometry.columnCount = columnCount();
    geometry.rowWidth = boundsWidth();
    geometry.columnHeight = std::max(documentSize().height(), minViewSize().height());
    geometry.headerHeight = m_scaledHeaderHeight;
    geometry.indicatorWidth = m_scaledIndikatorWidth;
    m_selectionOutlines = gridSelectionOutlines(m_selectedRows, m_selectedCols, m_selectedCells, geometry);
}
