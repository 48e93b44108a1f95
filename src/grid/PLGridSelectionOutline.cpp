/*
 * Turns a grid selection into painter paths that trace its edge. Selected rows take precedence
 * over columns and columns over cells, and each case appends separate line segments or one
 * rectangle to a shared result. Positions come from the geometry's rectangles, which are empty for
 * indexes outside the grid. Several cells are first folded into bands of rows, so that only edges
 * between selected and unselected cells get a line. The early exits and the band merging rely on
 * index ranges arriving in ascending order.
 */
#include "grid/PLGridSelectionOutline.h"

#include <algorithm>
#include <utility>

namespace {

// Selected columns of one row as closed intervals, for a band of rows that all select the same ones.
struct PLGridOutlineBand
{
    // Both ends are inclusive, so a band of one row has equal values here.
    uint64_t firstRow = 0;
    uint64_t lastRow = 0;
    // Ascending and disjoint, because they are collected from ascending cell ranges. Bands are
    // merged and compared on this order.
    std::vector<std::pair<uint64_t, uint64_t>> columns;
};

using PLGridOutlineIntervals = std::vector<std::pair<uint64_t, uint64_t>>;

// The parts of the intervals `a` that no interval of `b` covers.
PLGridOutlineIntervals PLGridOutlineUncovered(const PLGridOutlineIntervals& a, const PLGridOutlineIntervals& b)
{
    PLGridOutlineIntervals result;
    // Both lists must be ascending and disjoint, as `start` only moves forward. With a = 2 to 8
    // and b = 4 to 5, the gap 2 to 3 is emitted, `start` becomes 6, and the rest, 6 to 8, follows
    // after the loop.
    for (auto [from, to] : a) {
        uint64_t start = from;
        for (auto [bFrom, bTo] : b) {
            if (bTo < start || bFrom > to)
                continue;
            // The strict comparison also keeps `bFrom - 1` from wrapping when `bFrom` is 0.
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

void PLGridOutlineSegment(QPainterPath& path, QPointF from, QPointF to)
{
    // Moving first starts a new subpath, so consecutive segments are not joined to each other.
    path.moveTo(from);
    path.lineTo(to);
}

void addRowOutlines(PLGridSelectionOutlines& outlines, const PLIndexSet& rows, const PLGridOutlineGeometry& g)
{
    // One outline per run of rows, whatever its length.
    const uint64_t rowCount = g.rowCount();
    for (const PLIndexSet::Range& run : rows.ranges()) {
        if (run.location >= rowCount)
            break;
        // A run may reach past the last row: with 10 rows, the run 8 ..< 20 ends at row 9. The
        // check above guarantees at least one row, so the subtraction cannot wrap.
        const uint64_t lastRow = std::min(run.end(), rowCount) - 1;
        const QRectF first = g.rowRect(run.location);
        const QRectF last = g.rowRect(lastRow);
        // The top line normally sits one unit above the run, over the preceding row. Row 0 has no
        // row before it, so its line moves one unit inside instead.
        const double top = run.location == 0 ? first.y() + 1 : first.y() - 1;
        const double bottom = last.y() + last.height();
        const double left = first.x() - 1;
        const double right = first.x() + first.width();
        QPainterPath& strip = outlines.indicator;
        // The run's only vertical line is in the indicator strip; the content gets just the top
        // and bottom lines.
        PLGridOutlineSegment(strip, { 0, top }, { 0, bottom });
        PLGridOutlineSegment(outlines.content, { left, top }, { right, top });
        PLGridOutlineSegment(strip, { 0, top }, { g.indicatorWidth, top });
        PLGridOutlineSegment(outlines.content, { left, bottom }, { right, bottom });
        PLGridOutlineSegment(strip, { 0, bottom }, { g.indicatorWidth, bottom });
    }
}

void addColumnOutlines(PLGridSelectionOutlines& outlines, const PLIndexSet& columns, const PLGridOutlineGeometry& g)
{
    for (const PLIndexSet::Range& run : columns.ranges()) {
        for (uint64_t column = run.location; column < run.end() && column < g.columnCount; ++column) {
            const QRectF c = g.columnRect(column);
            const double left = column == 0 ? c.x() + 1 : c.x();
            const double right = c.x() + c.width();
            const double top = c.y() + 1;
            const double bottom = c.y() + c.height() - 1;
            PLGridOutlineSegment(outlines.header, { left, top }, { right, top });
            // Side lines are drawn only at the two ends of a run. For columns 2 to 4 the left line
            // belongs to 2 and the right line to 4, while each of the three adds its piece of the
            // header's top line.
            if (column == run.location) {
                PLGridOutlineSegment(outlines.header, { left, top }, { left, g.headerHeight });
                PLGridOutlineSegment(outlines.content, { left, top }, { left, bottom });
            }
            // The second test closes a run that extends past the last column, where the loop stops
            // before reaching the run's end.
            if (column + 1 == run.end() || column + 1 == g.columnCount) {
                PLGridOutlineSegment(outlines.header, { right, top }, { right, g.headerHeight });
                PLGridOutlineSegment(outlines.content, { right, top }, { right, bottom });
            }
        }
    }
}

void addCellOutline(PLGridSelectionOutlines& outlines, const PLIndexSet& cells, const PLGridOutlineGeometry& g)
{
    // The cells' ranges become bands of rows with the same selected columns; each band draws its sides
    // once, and its top and bottom only where the neighbouring band does not continue it. The cost follows
    // the ranges, never the number of cells.
    const uint64_t cc = g.columnCount;
    // The column count is the divisor that splits a cell index into row and column below.
    if (cc == 0)
        return;
    std::vector<PLGridOutlineBand> bands;
    // Rows that continue the last band only move its end, so a long run costs no allocation per row.
    auto pushBand = [&](uint64_t first, uint64_t last, const PLGridOutlineIntervals& columns) {
        if (!bands.empty() && bands.back().lastRow + 1 == first && bands.back().columns == columns) {
            bands.back().lastRow = last;
            return;
        }
        bands.push_back({ first, last, columns });
    };
    // `PLNotFound` means that no row is being collected. A row stays open across ranges, since
    // several ranges may select separate columns of it.
    uint64_t currentRow = PLNotFound;
    PLGridOutlineIntervals currentColumns;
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
    const uint64_t rows = g.rowCount();
    for (const PLIndexSet::Range& range : cells.ranges()) {
        const uint64_t r0 = range.location / cc;
        if (r0 >= rows)
            break;
        // The end is exclusive, so the last cell is one before it. With 4 columns, the range 2 ..<
        // 11 runs from row 0 to row 2: columns 2 to 3 of row 0, all of row 1, and columns 0 to 2
        // of row 2.
        const uint64_t r1 = (range.end() - 1) / cc;
        if (r0 == r1) {
            addToRow(r0, range.location % cc, (range.end() - 1) % cc);
            continue;
        }
        addToRow(r0, range.location % cc, cc - 1);
        // The first row must be stored before the full rows are pushed, otherwise the bands would
        // be out of order and a full first row could not merge with them.
        flushRow();
        const uint64_t lastFull = std::min(r1 - 1, rows - 1);
        if (r1 > r0 + 1)
            pushBand(r0 + 1, lastFull, { { 0, cc - 1 } });
        // The last row is left open, because the next range may start in the same row.
        if (r1 < rows)
            addToRow(r1, 0, (range.end() - 1) % cc);
    }
    flushRow();

    QPainterPath& outer = outlines.content;
    QPainterPath& inner = outlines.contentInner;
    const PLGridOutlineIntervals none;
    for (size_t i = 0; i < bands.size(); ++i) {
        const PLGridOutlineBand& band = bands[i];
        const QRectF firstRow = g.selectionCellRect(band.firstRow, 0);
        const QRectF lastRow = g.selectionCellRect(band.lastRow, 0);
        const double top = firstRow.y();
        const double bottom = lastRow.y() + lastRow.height();
        // Bands are neighbours only when no unselected row lies between them; otherwise the whole
        // edge is drawn.
        const bool touchesAbove = i > 0 && bands[i - 1].lastRow + 1 == band.firstRow;
        const bool touchesBelow = i + 1 < bands.size() && bands[i + 1].firstRow == band.lastRow + 1;
        auto left = [&](uint64_t column) { return g.selectionCellRect(band.firstRow, column).x(); };
        auto right = [&](uint64_t column) {
            const QRectF cell = g.selectionCellRect(band.firstRow, column);
            return cell.x() + cell.width();
        };
        for (auto [from, to] : band.columns) {
            const double x0 = left(from);
            const double x1 = right(to);
            PLGridOutlineSegment(outer, { x0, top }, { x0, bottom });
            PLGridOutlineSegment(inner, { x0 + 1, top + 1 }, { x0 + 1, bottom - 1 });
            PLGridOutlineSegment(outer, { x1, top }, { x1, bottom });
            PLGridOutlineSegment(inner, { x1 - 1, top + 1 }, { x1 - 1, bottom - 1 });
        }
        // If this band selects columns 1 to 4 and the one above selects 2 to 3, only columns 1 and
        // 4 get a top line.
        for (auto [from, to] : PLGridOutlineUncovered(band.columns, touchesAbove ? bands[i - 1].columns : none)) {
            PLGridOutlineSegment(outer, { left(from), top }, { right(to), top });
            PLGridOutlineSegment(inner, { left(from) + 1, top + 1 }, { right(to) - 1, top + 1 });
        }
        for (auto [from, to] : PLGridOutlineUncovered(band.columns, touchesBelow ? bands[i + 1].columns : none)) {
            PLGridOutlineSegment(outer, { left(from), bottom }, { right(to), bottom });
            PLGridOutlineSegment(inner, { left(from) + 1, bottom - 1 }, { right(to) - 1, bottom - 1 });
        }
    }
}

} // namespace

QRectF PLGridOutlineGeometry::rowRect(uint64_t row) const
{
    if (row >= rowCount())
        return {};
    const PLRowInfo& info = (*rows)[row];
    return QRectF(0, double(info.rowOriginY), rowWidth, double(info.scaledRowHeight));
}

QRectF PLGridOutlineGeometry::columnRect(uint64_t column) const
{
    if (!columns || column >= columns->count())
        return {};
    return QRectF(columns->x(column), 0, columns->width(column), columnHeight);
}

QRectF PLGridOutlineGeometry::selectionCellRect(uint64_t row, uint64_t column) const
{
    if (row >= rowCount() || column >= columnCount)
        return {};
    // The horizontal extent comes from the column and the vertical extent from the row.
    const QRectF columnArea = columnRect(column);
    const PLRowInfo& info = (*rows)[row];
    QRectF rect(columnArea.x(), double(info.rowOriginY), columnArea.width(), double(info.scaledRowHeight));
    if (rect.isNull())
        return rect;
    // Only the left edge moves, so the cell gets one unit narrower and its right edge still meets
    // column 1. Row 0 does the same with its top edge.
    if (column == 0)
        rect.adjust(1, 0, 0, 0);
    if (row == 0)
        rect.adjust(0, 1, 0, 0);
    return rect;
}

PLGridSelectionOutlines gridSelectionOutlines(
    const PLIndexSet& rows, const PLIndexSet& columns, const PLIndexSet& cells, const PLGridOutlineGeometry& geometry)
{
    PLGridSelectionOutlines outlines;
    if (!rows.isEmpty()) {
        addRowOutlines(outlines, rows, geometry);
    } else if (!columns.isEmpty()) {
        addColumnOutlines(outlines, columns, geometry);
    } else if (cells.count() < 2) {
        // Zero or one cell needs no bands: a single cell becomes a plain rectangle, without an
        // inner line.
        const uint64_t index = cells.isEmpty() ? PLNotFound : cells.firstIndex();
        if (geometry.columnCount > 0 && index != PLNotFound) {
            const QRectF rect = geometry.selectionCellRect(index / geometry.columnCount, index % geometry.columnCount);
            if (!rect.isNull())
                outlines.content.addRect(rect);
        }
    } else {
        addCellOutline(outlines, cells, geometry);
    }
    // The extra unit on each side leaves room for the width of lines lying on the edge. Only the
    // content path counts; the header and indicator paths are not included.
    if (!outlines.content.isEmpty())
        outlines.bounds = outlines.content.boundingRect().adjusted(-1, -1, 1, 1);
    return outlines;
}
