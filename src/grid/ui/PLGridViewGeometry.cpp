#include "grid/PLRowLayout.h"
#include "grid/cells/PLDisclosureTextGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Columns, geometry and the selection outline of the grid.

namespace {

constexpr double kFallbackMinimumColumnWidth = 20;
constexpr double kFallbackMaximumColumnWidth = 1000;

} // namespace

void PLGridView::updateColumns()
{
    std::vector<uint64_t> widths;
    widths.reserve(m_headerCells.size());
    for (const auto& header : m_headerCells)
        widths.push_back(header->width());
    m_columnLayout.layout(widths, scaleFactor(), m_verticalLineWidth, m_columnEndSpace);
    haveInfoColumn = false;
    infoColumnIndex = PLNotFound;
    currentInfoColumnRowIndex = PLNotFound;
    for (size_t i = 0; i < m_headerCells.size(); ++i) {
        const QRectF frame(m_columnLayout.x(i), 0, m_columnLayout.width(i), m_scaledHeaderHeight);
        m_columnCells[i]->setWidth(m_headerCells[i]->width());
        m_headerCells[i]->setFrame(frame);
        m_columnCells[i]->setFrame(frame);
        if (!haveInfoColumn && m_columnCells[i]->className() == QLatin1String("PLTaskInfoGridCell")) {
            haveInfoColumn = true;
            infoColumnIndex = i;
        }
        if (auto* outline = dynamic_cast<PLDisclosureTextGridCell*>(m_columnCells[i].get()))
            outline->setShowIndent(showIndents);
    }
    // Moves without a button reach the grid only while it tracks them, for the indicator column's hover.
    if (haveInfoColumn)
        setMouseTracking(true);
    setMinViewSize(QSizeF(m_columnLayout.totalWidth(), minViewSize().height()));
    checkViewSize();
    updateHeaderToolTips();
    updateCompanionSizes();
}

uint64_t PLGridView::getColWidth(uint64_t column) const
{
    if (column >= m_columnLayout.count())
        return uint64_t(std::floor(double(defaultColWidth) * scaleFactor()));
    return uint64_t(m_columnLayout.width(column));
}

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

void PLGridView::setColWidth(uint64_t width, uint64_t column)
{
    if (column >= columnCount() || getColWidth(column) == width)
        return;
    m_headerCells[column]->setWidth(uint64_t(std::floor(double(width) / scaleFactor())));
    const QRectF visible = visibleDocumentRect();
    const double left = m_columnLayout.x(column);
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

uint64_t PLGridView::cellIndexForRow(int64_t row, int64_t column) const
{
    if (row < 0 || column < 0 || uint64_t(row) >= rowCount() || uint64_t(column) >= columnCount())
        return PLNotFound;
    return uint64_t(row) * columnCount() + uint64_t(column);
}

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
    return rectForRow(row, rectForColumn(column));
}

QRectF PLGridView::rectForCellAtIndex(uint64_t cellIndex) const
{
    uint64_t row = 0;
    uint64_t column = 0;
    return getRow(&row, &column, cellIndex) ? rectForCellAtRow(row, column) : QRectF();
}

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

QRectF PLGridView::selectedRect() const
{
    if (!m_selectedRows.isEmpty()) {
        QRectF rect = rectForRow(m_selectedRows.firstIndex());
        rect.setX(rect.x() - 1);
        if (m_selectedRows.firstIndex() == 0)
            rect.moveTop(rect.y() + 1);
        else
            rect.setHeight(rect.height() + 1);
        if (m_selectedRows.count() > 1) {
            const QRectF last = rectForRow(m_selectedRows.lastIndex());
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
    uint64_t firstColumn = cc;
    uint64_t lastColumn = 0;
    for (const PLIndexSet::Range& range : m_selectedCells.ranges()) {
        const uint64_t r0 = range.location / cc;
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
    selectionPath.clear();
    selectionPathInner.clear();
    selectionPathForHeader.clear();
    selectionPathForIndikator.clear();
    currentSelectedRect = QRectF();
    if (!m_selectedRows.isEmpty()) {
        // One outline per run of rows, whatever its length.
        for (const PLIndexSet::Range& run : m_selectedRows.ranges()) {
            if (run.location >= rowCount())
                break;
            const uint64_t lastRow = std::min(run.end(), rowCount()) - 1;
            const QRectF first = rectForRow(run.location);
            const QRectF last = rectForRow(lastRow);
            const double top = run.location == 0 ? first.y() + 1 : first.y() - 1;
            const double bottom = last.y() + last.height();
            const double left = first.x() - 1;
            const double right = first.x() + first.width();
            selectionPathForIndikator.moveTo(0, top);
            selectionPathForIndikator.lineTo(0, bottom);
            selectionPath.moveTo(left, top);
            selectionPath.lineTo(right, top);
            selectionPathForIndikator.moveTo(0, top);
            selectionPathForIndikator.lineTo(m_scaledIndikatorWidth, top);
            selectionPath.moveTo(left, bottom);
            selectionPath.lineTo(right, bottom);
            selectionPathForIndikator.moveTo(0, bottom);
            selectionPathForIndikator.lineTo(m_scaledIndikatorWidth, bottom);
        }
    } else if (!m_selectedCols.isEmpty()) {
        for (const PLIndexSet::Range& run : m_selectedCols.ranges()) {
            for (uint64_t column = run.location; column < run.end() && column < columnCount(); ++column) {
                const QRectF c = rectForColumn(column);
                const double left = column == 0 ? c.x() + 1 : c.x();
                const double right = c.x() + c.width();
                const double top = c.y() + 1;
                const double bottom = c.y() + c.height() - 1;
                selectionPathForHeader.moveTo(left, top);
                selectionPathForHeader.lineTo(right, top);
                if (column == run.location) {
                    selectionPathForHeader.moveTo(left, top);
                    selectionPathForHeader.lineTo(left, m_scaledHeaderHeight);
                    selectionPath.moveTo(left, top);
                    selectionPath.lineTo(left, bottom);
                }
                if (column + 1 == run.end() || column + 1 == columnCount()) {
                    selectionPathForHeader.moveTo(right, top);
                    selectionPathForHeader.lineTo(right, m_scaledHeaderHeight);
                    selectionPath.moveTo(right, top);
                    selectionPath.lineTo(right, bottom);
                }
            }
        }
    } else if (m_selectedCells.count() < 2) {
        const QRectF rect = selectionRectForCellAtIndex(m_selectedCells.firstIndex());
        if (!rect.isNull())
            selectionPath.addRect(rect);
    } else {
        addCellOutline();
    }
    if (!selectionPath.isEmpty())
        currentSelectedRect = selectionPath.boundingRect().adjusted(-1, -1, 1, 1);
}

namespace {

// Selected columns of one row as closed intervals, for a band of rows that all select the same ones.
struct PLGridOutlineBand
{
    uint64_t firstRow = 0;
    uint64_t lastRow = 0;
    std::vector<std::pair<uint64_t, uint64_t>> columns;
};

// The parts of the intervals `a` that no interval of `b` covers.
std::vector<std::pair<uint64_t, uint64_t>> PLGridOutlineUncovered(
    const std::vector<std::pair<uint64_t, uint64_t>>& a, const std::vector<std::pair<uint64_t, uint64_t>>& b)
{
    std::vector<std::pair<uint64_t, uint64_t>> result;
    for (auto [from, to] : a) {
        uint64_t start = from;
        for (auto [bFrom, bTo] : b) {
            if (bTo < start || bFrom > to)
                continue;
            if (bFrom > start)
                result.emplace_back(start, bFrom - 1);
            start = bTo + 1;
            if (start > to)
                break;
        }
        if (start <= to)
            result.emplace_back(start, to);
    }
    return result;
}

} // namespace

void PLGridView::addCellOutline()
{
    // The cells' ranges become bands of rows with the same selected columns; each band draws its sides
    // once, and its top and bottom only where the neighbouring band does not continue it. The cost follows
    // the ranges, never the number of cells.
    const uint64_t cc = columnCount();
    if (cc == 0)
        return;
    std::vector<PLGridOutlineBand> bands;
    // Rows that continue the last band only move its end, so a long run costs no allocation per row.
    auto pushBand = [&](uint64_t first, uint64_t last, const std::vector<std::pair<uint64_t, uint64_t>>& columns) {
        if (!bands.empty() && bands.back().lastRow + 1 == first && bands.back().columns == columns) {
            bands.back().lastRow = last;
            return;
        }
        bands.push_back({ first, last, columns });
    };
    uint64_t currentRow = PLNotFound;
    std::vector<std::pair<uint64_t, uint64_t>> currentColumns;
    auto flushRow = [&] {
        if (currentRow != PLNotFound)
            pushBand(currentRow, currentRow, currentColumns);
        currentRow = PLNotFound;
        currentColumns.clear();
    };
    auto addToRow = [&](uint64_t row, uint64_t from, uint64_t to) {
        if (row != currentRow) {
            flushRow();
            currentRow = row;
        }
        currentColumns.emplace_back(from, to);
    };
    const uint64_t rows = rowCount();
    for (const PLIndexSet::Range& range : m_selectedCells.ranges()) {
        const uint64_t r0 = range.location / cc;
        if (r0 >= rows)
            break;
        const uint64_t r1 = (range.end() - 1) / cc;
        if (r0 == r1) {
            addToRow(r0, range.location % cc, (range.end() - 1) % cc);
            continue;
        }
        addToRow(r0, range.location % cc, cc - 1);
        flushRow();
        const uint64_t lastFull = std::min(r1 - 1, rows - 1);
        if (r1 > r0 + 1)
            pushBand(r0 + 1, lastFull, { { 0, cc - 1 } });
        if (r1 < rows)
            addToRow(r1, 0, (range.end() - 1) % cc);
    }
    flushRow();

    auto segment = [](QPainterPath& path, QPointF from, QPointF to) {
        path.moveTo(from);
        path.lineTo(to);
    };
    const std::vector<std::pair<uint64_t, uint64_t>> none;
    for (size_t i = 0; i < bands.size(); ++i) {
        const PLGridOutlineBand& band = bands[i];
        const QRectF firstRow = selectionRectForCellAtRow(band.firstRow, 0);
        const QRectF lastRow = selectionRectForCellAtRow(band.lastRow, 0);
        const double top = firstRow.y();
        const double bottom = lastRow.y() + lastRow.height();
        const bool touchesAbove = i > 0 && bands[i - 1].lastRow + 1 == band.firstRow;
        const bool touchesBelow = i + 1 < bands.size() && bands[i + 1].firstRow == band.lastRow + 1;
        auto left = [&](uint64_t column) { return selectionRectForCellAtRow(band.firstRow, column).x(); };
        auto right = [&](uint64_t column) {
            const QRectF cell = selectionRectForCellAtRow(band.firstRow, column);
            return cell.x() + cell.width();
        };
        for (auto [from, to] : band.columns) {
            const double x0 = left(from);
            const double x1 = right(to);
            segment(selectionPath, { x0, top }, { x0, bottom });
            segment(selectionPathInner, { x0 + 1, top + 1 }, { x0 + 1, bottom - 1 });
            segment(selectionPath, { x1, top }, { x1, bottom });
            segment(selectionPathInner, { x1 - 1, top + 1 }, { x1 - 1, bottom - 1 });
        }
        for (auto [from, to] : PLGridOutlineUncovered(band.columns, touchesAbove ? bands[i - 1].columns : none)) {
            segment(selectionPath, { left(from), top }, { right(to), top });
            segment(selectionPathInner, { left(from) + 1, top + 1 }, { right(to) - 1, top + 1 });
        }
        for (auto [from, to] : PLGridOutlineUncovered(band.columns, touchesBelow ? bands[i + 1].columns : none)) {
            segment(selectionPath, { left(from), bottom }, { right(to), bottom });
            segment(selectionPathInner, { left(from) + 1, bottom - 1 }, { right(to) - 1, bottom - 1 });
        }
    }
}
