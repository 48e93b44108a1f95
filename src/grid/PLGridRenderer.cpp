/*
 * Paints a grid from a geometry with the row and column positions, a state with focus, selection
 * and drag, and colours from the config and the styles. paintContent walks the visible rows
 * through paintRow, which fills colours and draws cells, and then lays grid lines, selection
 * outline and drag marks on top. The clip background and the row strip take their bands from the
 * same row origins and go on with default heights where rows end. Cell objects are shared between
 * rows, so whatever they draw from must be set again before each draw.
 */
#include "grid/PLGridRenderer.h"

#include "grid/PLRowLayout.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The sheet's painting: the content (rows, cells, lines, selection), the clip views' empty areas around it,
// and the header, row strip and corner that a sheet places around it.

namespace {

struct GridPaintColors
{
    QColor background = Qt::white;
    QColor rowBackground;
    QColor grid = Qt::lightGray;
    QColor highlight = QColor(0, 100, 220);
    QColor focus = QColor(220, 230, 245);
    QColor header;
};

// Gathers the colours for one paint call. A colour that config or styles do not supply keeps its
// default from the struct; rowBackground and header have no default and stay invalid, so a caller
// must test header before filling with it.
GridPaintColors gridPaintColors(const PLGridViewDisplayConfig* config, PLStyleManager* styles,
    const PLCellStyle* header, const PLDrawContext& context)
{
    GridPaintColors colors;
    if (config) {
        if (const PLColorPtr background = config->effectiveBackgroundColor(context))
            colors.background = background->color();
        if (const PLColorPtr rows = config->backgroundColor(context))
            colors.rowBackground = rows->color();
        if (const PLColorPtr grid = config->gridColor(context))
            colors.grid = grid->color();
    }
    if (styles) {
        if (styles->highlightColor())
            colors.highlight = styles->highlightColor()->color();
        if (styles->focusIndicatorColor())
            colors.focus = styles->focusIndicatorColor()->color();
    }
    if (header && header->cellColor())
        colors.header = header->cellColor()->color();
    return colors;
}

QPen gridPaintLinePen(const QColor& color, const PLDrawContext& context)
{
    // Width 0 is Qt's cosmetic one-device-pixel pen.
    QPen pen(color, context.gridLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// The miter join keeps the corners of the outline square, and the square cap carries each end half
// the pen width further, one point for the width of 2 used here.
QPen gridPaintSelectionPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// The header's own colour lies over the sheet's background (it may be translucent, or missing).
void fillHeaderBackground(QPainter& painter, const QRectF& rect, const GridPaintColors& colors)
{
    painter.fillRect(rect, colors.background);
    if (colors.header.isValid())
        painter.fillRect(rect, colors.header);
}

// Each line starts its own subpath, so many separate lines can share one path and be stroked in a
// single call.
void addGridPaintLine(QPainterPath& path, double x1, double y1, double x2, double y2)
{
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
}

// An invalid colour means that the row has no style or its style no cell colour; callers test
// isValid before they fill.
QColor rowCellColor(const PLRowInfo& row)
{
    const auto& style = row.rowStyle ? row.rowStyle->cellStyle() : nullptr;
    return style && style->cellColor() ? style->cellColor()->color() : QColor();
}

// Spans the clip from side to side, not the columns, and leaves out the line below the row;
// callers that need the line covered add its height themselves.
QRectF rowBand(const PLRowInfo& info, const QRectF& clip)
{
    return QRectF(clip.x(), double(info.rowOriginY), clip.width(), double(info.scaledRowHeight));
}

} // namespace

// Geometry

uint64_t PLGridPaintGeometry::rowAtY(double y) const
{
    // Without a row list every y answers PLNotFound, the same as a point outside the rows, so
    // callers handle both in one test.
    return rows ? PLRowLayout::rowAtY(*rows, y, rowsHeight) : PLNotFound;
}

uint64_t PLGridPaintGeometry::rowHeight(uint64_t index) const
{
    // Rows past the last have the default height, which lets paintLines go on ruling the empty
    // space below the entries.
    return index < rowCount() ? row(index).scaledRowHeight : uint64_t(scaledDefaultRowHeight);
}

uint64_t PLGridPaintGeometry::columnWidth(uint64_t column) const
{
    // An index past the last column is allowed: paintClipBackground asks for the width after the
    // column it has just ruled and gets the default there.
    if (!columns || column >= columns->count())
        return defaultColumnWidth;
    return uint64_t(columns->width(column));
}

// Cells

PLCellPaintOptions PLGridRenderer::cellOptions(
    const PLTextGridCell& cell, const PLRowInfo& row, double scaleFactor, const PLDrawContext& context) const
{
    PLCellPaintOptions options;
    options.document = m_document;
    // The options point at the row instead of copying it, so they must not outlive the row list
    // they were made from.
    options.row = &row;
    options.style = row.styleForCell(cell.identifier()).get();
    // A row without an entry gives the cell an invalid QVariant.
    options.value = row.entry ? row.entry->valueForColumn(cell.identifier()) : QVariant();
    options.scaleFactor = scaleFactor;
    options.minimumLineHeight = row.scaledMinimumRowHeight;
    options.empty = row.isEmpty;
    options.manualMode = row.isManualScheduled;
    options.printing = context.isPrinting();
    return options;
}

void PLGridRenderer::paintCell(QPainter& painter, PLTextGridCell& cell, const QRectF& frame,
    const PLCellPaintOptions& options, const PLDrawContext& context)
{
    // One cell object serves its column in all rows, so without fresh options it would draw the
    // row painted before this one.
    cell.setPaintOptions(options);
    cell.drawWithFrame(painter, frame, context);
}

// Content

void PLGridRenderer::paintContent(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
    const PLGridPaintState& state, const PLDrawContext& context) const
{
    // Widened to whole pixels, so that pixels only partly inside the rectangle are cleared and
    // painted in full.
    const QRectF dirty = QRectF(rect.toAlignedRect());
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.fillRect(
        dirty, m_config ? colorOrFallback(m_config->effectiveBackgroundColor(context), Qt::white) : QColor(Qt::white));
    const uint64_t rowCount = geometry.rowCount();
    // The rows above the rectangle are skipped; the minimum keeps the start within the rows when
    // the rectangle lies wholly below them. paintLines gets the same start.
    const uint64_t start = geometry.rows
        ? std::min<uint64_t>(
            PLRowLayout::firstRowReachingY(*geometry.rows, dirty.top(), geometry.horizontalLineWidth), rowCount)
        : 0;
    for (uint64_t row = start; row < rowCount; ++row) {
        const PLRowInfo& info = geometry.row(row);
        // Rows lie in ascending y order, so nothing after this one can be visible.
        if (double(info.rowOriginY) > dirty.bottom())
            break;
        paintRow(painter, row, rowBand(info, dirty), geometry, state, context);
    }
    // Lines come after all the rows because paintRow fills over the height of the horizontal line
    // and one point past each column's right edge, and would cover them.
    if (geometry.drawsVerticalLine || geometry.drawsHorizontalLine) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        paintLines(painter, dirty, start, geometry, context);
    }
    // The bounds grow by 1 because half of the 2 point pen lies outside the path; without that, a
    // repaint just beside the selection would lose part of the outline. During an edit no outline
    // is drawn.
    if (!state.editing && !state.hideSelection && !state.selectionPath.isEmpty()
        && state.selectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.strokePath(state.selectionPath,
            gridPaintSelectionPen(
                colorOrFallback(m_styles ? m_styles->highlightColor() : nullptr, QColor(0, 100, 220)), 2));
    }
    if ((state.rowMoving || state.columnMoving) && state.draggingRect.intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colorOrFallback(m_styles ? m_styles->highlightColor() : nullptr, Qt::blue), 1));
        painter.setBrush(Qt::NoBrush);
        const QRectF& dragged = state.draggingRect;
        // A moved row is marked by its top and bottom edges alone, a moved column by the full
        // rectangle. When both flags are set, the row form is drawn.
        if (state.rowMoving) {
            painter.drawLine(QLineF(dragged.topLeft(), dragged.topRight()));
            painter.drawLine(QLineF(dragged.bottomLeft(), dragged.bottomRight()));
        } else {
            painter.drawRect(dragged);
        }
    }
    painter.restore();
}

void PLGridRenderer::paintRow(QPainter& painter, uint64_t row, const QRectF& rect, const PLGridPaintGeometry& geometry,
    const PLGridPaintState& state, const PLDrawContext& context) const
{
    const PLRowInfo& info = geometry.row(row);
    QRectF rowRect = rect;
    const double left = rowRect.x();
    const double right = rowRect.x() + rowRect.width();
    // The row's fills reach under the line below it, so no strip of the sheet's background shows
    // between coloured rows.
    if (geometry.drawsHorizontalLine)
        rowRect.setHeight(rowRect.height() + double(geometry.horizontalLineWidth));
    // Rows from entryCount on hold no data. Their cells are still drawn, but without the
    // willDrawCell hook.
    const bool pastData = row >= geometry.entryCount;
    const QColor focusColor
        = colorOrFallback(m_styles ? m_styles->focusIndicatorColor() : nullptr, QColor(220, 230, 245));
    const QColor configBackground = m_config ? colorOrFallback(m_config->backgroundColor(context), QColor()) : QColor();

    // rowColor remembers the colour the cells lie on, so that a cell of the same colour needs no
    // fill of its own further down.
    QColor rowColor = configBackground;
    const auto& rowCellStyle = info.rowStyle ? info.rowStyle->cellStyle() : nullptr;
    if (rowCellStyle && rowCellStyle->cellColor() && !info.isEmpty) {
        const QColor color = rowCellStyle->cellColor()->color();
        if (color != configBackground) {
            painter.fillRect(rowRect, color);
            rowColor = color;
        }
    }
    if (!state.hideSelection && int64_t(row) == state.focusedRow && geometry.columnEndSpace > 0) {
        // The end space is the strip after the last column. With a minimum width of 500, an end
        // space of 100 and bounds of 800, the focus colour runs from 400 to 800.
        const double columnsEnd = geometry.minViewWidth - double(geometry.columnEndSpace);
        const QRectF end(columnsEnd, rowRect.y(), geometry.boundsWidth - columnsEnd, rowRect.height());
        if (end.intersects(rowRect))
            painter.fillRect(end, focusColor);
    }

    // Tasks ask for attention when critical, other entries when overallocated, and each case has
    // its own switch in the config. Without a config no row does.
    const bool attentionWanted = state.useAttentionColor && info.entry && m_config
        && ((info.entry->entryType() == PLEntryType::Task && info.entry->critical()
                && m_config->indicateCriticalTasks())
            || (info.entry->entryType() != PLEntryType::Task && info.entry->overAllocated()
                && m_config->indicateOverallocatedEntries()));
    // The row's text colour instead of a switch of the shared style.
    const QColor attentionText
        = attentionWanted ? colorOrFallback(m_config->attentionColor(context), QColor()) : QColor();
    // The geometry must have its columns and data cells set, with a laid out column for each cell,
    // since the loop runs to the number of cells and reads positions from the layout.
    const PLColumnLayout& columns = *geometry.columns;
    const auto& cells = *geometry.dataCells;
    for (uint64_t column = columns.firstColumnReachingX(left); column < cells.size(); ++column) {
        PLTextGridCell* cell = cells[column].get();
        const QRectF frame(columns.x(column), rowRect.y(), columns.width(column), rowRect.height());
        // One point wider than the cell, so the fill also covers the place of a one point vertical
        // line and neighbouring fills leave no gap.
        const QRectF fill = frame.adjusted(0, 0, 1, 0);
        PLCellPaintOptions options = cellOptions(*cell, info, geometry.scaleFactor, context);
        const PLCellStyle* style = options.style;
        const bool focusedCell = int64_t(row) == state.focusedCell.y && int64_t(column) == state.focusedCell.x;
        // The cell being edited gets neither its own colour nor the focus colour here, though it
        // is still drawn below.
        if (!(focusedCell && state.editing)) {
            if (style && style->cellColor() && !info.isEmpty && style->cellColor()->color() != rowColor)
                painter.fillRect(fill, style->cellColor()->color());
            // The focus colour marks the other cells of the focused row. The focused cell itself
            // gets it only when it is read-only, so an editable one stands out by lacking it.
            if (!state.hideSelection
                && ((int64_t(row) == state.focusedRow && int64_t(column) != state.focusedCell.x)
                    || (focusedCell && cell->isReadonly())))
                painter.fillRect(fill, focusColor);
        }
        // The attention colour is handed over only with a style; a cell without one keeps the
        // options' own default.
        if (style)
            options.attentionTextColor = attentionText;
        options.focused = focusedCell;
        options.selected = int64_t(row) == state.focusedRow;
        options.pastLastData = pastData;
        if (geometry.willDrawCell && !pastData) {
            // The options are set before the hook, so the hook can still change the cell. Drawing
            // goes straight to drawWithFrame because paintCell would set the options again after
            // the hook.
            cell->setPaintOptions(options);
            geometry.willDrawCell(*cell, row, column, info);
            cell->drawWithFrame(painter, frame, context);
        } else {
            paintCell(painter, *cell, frame, options, context);
        }
        // Tested after drawing, so the column cut by the right edge is still painted and the ones
        // beyond it are not.
        if (frame.x() + frame.width() + double(geometry.verticalLineWidth) > right)
            break;
    }
}

void PLGridRenderer::paintLines(QPainter& painter, const QRectF& clip, uint64_t startRow,
    const PLGridPaintGeometry& geometry, const PLDrawContext& context) const
{
    QPainterPath lines;
    const PLColumnLayout& columns = *geometry.columns;
    if (geometry.drawsVerticalLine) {
        for (uint64_t column = columns.firstColumnReachingX(clip.left()); column < columns.count(); ++column) {
            // With a width of 75 and a line of 1, the first column's line lies at 75.5, the middle
            // of the pixel between the column and the next one at 76.
            const double x = columns.x(column) + columns.width(column) + double(geometry.verticalLineWidth) - 0.5;
            if (x > clip.right())
                break;
            if (x >= clip.left()) {
                lines.moveTo(x, clip.top());
                lines.lineTo(x, clip.bottom());
            }
        }
    }
    if (geometry.drawsHorizontalLine) {
        const double line = double(geometry.horizontalLineWidth);
        uint64_t row = startRow;
        // A first row at 0 with height 20 and a line of 1 is ruled at 20.5, and a second row of
        // height 20 at 41.5. Without a row to start from, ruling begins one default row down.
        double y = row < geometry.rowCount()
            ? double(geometry.row(row).rowOriginY + geometry.row(row).scaledRowHeight) + line - 0.5
            : double(geometry.scaledDefaultRowHeight) + line;
        while (y <= clip.bottom()) {
            if (y > clip.top()) {
                lines.moveTo(clip.left(), y);
                lines.lineTo(clip.right(), y);
            }
            ++row;
            // row has already moved on, so this adds the height of the row whose lower line comes
            // next. Past the last row that is the default height, and the lines go on to the
            // bottom of the clip.
            y += double(geometry.rowHeight(row)) + line;
        }
    }
    if (lines.isEmpty())
        return;
    const QColor color
        = m_config ? colorOrFallback(m_config->gridColor(context), Qt::lightGray) : QColor(Qt::lightGray);
    painter.strokePath(lines, gridPaintLinePen(color, context));
}

void PLGridRenderer::paintRowBackgrounds(
    QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry, uint64_t startRow) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, nullptr, PLDrawContext::screen());
    const uint64_t rowCount = geometry.rowCount();
    // Row at the lower edge, included in the loop. When it is not found or is row 0, the loop goes
    // through all remaining rows, and the intersection test keeps those outside the rectangle from
    // being painted.
    uint64_t last = geometry.rowAtY(rect.bottom() + 1);
    if (last == PLNotFound || last == 0)
        last = rowCount;
    for (uint64_t row = startRow; row <= last && row < rowCount; ++row) {
        const PLRowInfo& info = geometry.row(row);
        const QColor color = rowCellColor(info);
        // A row in the sheet's own row colour needs no fill, nor does one without entry or without
        // a colour.
        if (!info.entry || info.isEmpty || !color.isValid() || color == colors.rowBackground)
            continue;
        // One point higher than the row, to take in the line below it.
        const QRectF band(rect.x(), double(info.rowOriginY), rect.width(), double(info.scaledRowHeight) + 1);
        if (band.intersects(rect))
            painter.fillRect(band.intersected(rect), color);
    }
}

// Carries the selection's edges across the area around the grid: top and bottom lines for runs of
// rows, left and right lines for runs of columns, or the ready outline for cells. Only one kind is
// added, rows before columns before cells.
void PLGridRenderer::addSelectionRuns(
    QPainterPath& path, const QRectF& clip, const PLGridPaintGeometry& geometry, const PLGridPaintState& state) const
{
    const uint64_t rowCount = geometry.rowCount();
    const uint64_t columnCount = geometry.headerCells ? geometry.headerCells->size() : 0;
    if (!state.selectedRows.isEmpty()) {
        for (const PLIndexSet::Range& run : state.selectedRows.ranges()) {
            // Leaving the loop here relies on the runs coming in ascending order.
            if (run.location >= rowCount)
                break;
            const QRectF first = rowBand(geometry.row(run.location), clip);
            // The end of a run is one past its last row and may lie beyond the grid; a run from 2
            // to an end of 9 in a grid of 6 rows closes at row 5.
            const QRectF last = rowBand(geometry.row(std::min(run.end(), rowCount) - 1), clip);
            // At row 0 the line moves one point down instead of up, as there is no row above for
            // it to lie on.
            const double top = run.location == 0 ? first.y() + 1 : first.y() - 1;
            addGridPaintLine(path, clip.left(), top, clip.right(), top);
            addGridPaintLine(path, clip.left(), last.bottom(), clip.right(), last.bottom());
        }
    } else if (!state.selectedCols.isEmpty()) {
        const PLColumnLayout& columns = *geometry.columns;
        for (const PLIndexSet::Range& run : state.selectedCols.ranges()) {
            if (run.location >= columnCount)
                break;
            const uint64_t lastColumn = std::min(run.end(), columnCount) - 1;
            // The first column's edge moves one point inwards, so that the left half of the 2
            // point pen stays right of x = 0.
            const double left = columns.x(run.location) + (run.location == 0 ? 1 : 0);
            const double right = columns.x(lastColumn) + columns.width(lastColumn);
            addGridPaintLine(path, left, clip.top(), left, clip.bottom());
            addGridPaintLine(path, right, clip.top(), right, clip.bottom());
        }
    } else if (state.cellsSelected && !state.selectionPath.isEmpty()) {
        path.addPath(state.selectionPath);
    }
}

void PLGridRenderer::paintClipBackground(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
    const PLGridPaintState& state, const PLDrawContext& context) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, nullptr, context);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colors.background);
    QPainterPath lines;
    QPainterPath selection;
    // The config's switches, when there is a config, take precedence over those in the geometry.
    const bool horizontalLines = m_config ? m_config->drawsHorizontalTableGridLines() : geometry.drawsHorizontalLine;
    const bool verticalLines = m_config ? m_config->drawsVerticalTableGridLines() : geometry.drawsVerticalLine;
    const double line = double(geometry.horizontalLineWidth);
    const uint64_t rowCount = geometry.rowCount();
    // Rows that do not exist take the default height, never below one point, so the bands always move on.
    const double defaultHeight = double(std::max<int64_t>(geometry.scaledDefaultRowHeight, 1));
    const double gridHeight = geometry.boundsHeight;
    const double gridWidth = geometry.boundsWidth;

    int64_t row = 0;
    double y = 0;
    if (rect.top() < 0) {
        // Above the grid, rows count backwards from 0. With a top of -50, a default height of 20
        // and a line of 1, the start is row -2 at y = -42, and the bands then reach row 0 at y =
        // 0.
        row = int64_t(std::ceil(rect.top() / defaultHeight));
        y = double(row) * (defaultHeight + line);
    } else if (rect.top() >= gridHeight - 5) {
        // Near or below the end of the grid there are no rows to follow. With a grid height of
        // 400, a default height of 20 and a line of 1, the bands start at 421.
        row = int64_t(rowCount);
        y = gridHeight + defaultHeight + line;
    } else {
        // Beside the rows, the first band starts at the origin of the row under the top edge,
        // which may lie above the rectangle; the clip cuts the rest.
        const uint64_t found = geometry.rowAtY(rect.top());
        row = found == PLNotFound ? 0 : int64_t(found);
        y = uint64_t(row) < rowCount ? double(geometry.row(uint64_t(row)).rowOriginY) : 0;
    }
    while (y <= rect.bottom()) {
        // row is signed because it may start below zero, and the sign is tested first, since a
        // negative value cast to unsigned would become a huge index.
        const bool isRow = row >= 0 && uint64_t(row) < rowCount;
        const PLRowInfo* info = isRow ? &geometry.row(uint64_t(row)) : nullptr;
        const double height = info ? double(info->scaledRowHeight) : defaultHeight;
        const QRectF band(rect.x(), y, rect.width(), height + line);
        // A coloured row goes on past the grid in its own colour.
        if (info && !info->isEmpty) {
            const QColor color = rowCellColor(*info);
            if (color.isValid())
                painter.fillRect(band, color);
        }
        // Negative rows occur only when the rectangle starts above zero, so the test on its top
        // also keeps a negative focusedRow from matching one of them.
        if (!state.hideSelection && rect.top() >= 0 && row == state.focusedRow)
            painter.fillRect(band, colors.focus);
        if (horizontalLines)
            addGridPaintLine(lines, rect.left(), y, rect.right(), y);
        // Moves on by at least one point, so a row of height 0 without a line cannot hold the loop
        // in place.
        y += std::max(1.0, height + line);
        ++row;
    }
    if (verticalLines) {
        if (rect.left() < 0)
            addGridPaintLine(lines, -0.5, rect.top(), -0.5, rect.bottom());
        // Columns of 75 and 45 with a line of 1 are ruled at 75 and 121.
        double x = double(geometry.columnWidth(0)) + double(geometry.verticalLineWidth) - 1;
        // At least one line is ruled, even without header cells.
        const uint64_t columns = std::max<uint64_t>(geometry.headerCells ? geometry.headerCells->size() : 0, 1);
        for (uint64_t column = 0; column < columns && x <= rect.right(); ++column) {
            addGridPaintLine(lines, x, rect.top(), x, rect.bottom());
            x += double(geometry.columnWidth(column + 1)) + double(geometry.verticalLineWidth);
        }
    }
    // The grid's left edge is drawn even when vertical lines are turned off.
    if (rect.left() < 0)
        addGridPaintLine(lines, -0.5, rect.top(), -0.5, rect.bottom());
    addSelectionRuns(selection, rect, geometry, state);
    if (!lines.isEmpty())
        painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
    if (!selection.isEmpty() && !state.hideSelection)
        painter.strokePath(selection, gridPaintSelectionPen(colors.highlight, 2));
    painter.setPen(QPen(colors.highlight, 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF& dragged = state.draggingRect;
    // The outline of a dragged column goes on only below the grid and that of a dragged row only
    // to its right; an empty drag rectangle draws nothing.
    if (state.columnMoving && rect.bottom() > gridHeight && dragged.width() > 0)
        painter.drawRect(QRectF(dragged.x(), rect.y(), dragged.width(), rect.height()));
    if (state.rowMoving && rect.right() > gridWidth && dragged.height() > 0)
        painter.drawRect(QRectF(rect.x(), dragged.y(), rect.width(), dragged.height()));
    painter.restore();
}

void PLGridRenderer::paintCorner(QPainter& painter, const QRectF& rect, const PLDrawContext& context) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, m_headerStyle, context);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillHeaderBackground(painter, rect, colors);
    QPainterPath lines;
    // The right and bottom edges lie half a point inside, so the lines fall within the corner.
    // They do not depend on the switches for grid lines.
    addGridPaintLine(lines, rect.right() - 0.5, rect.top(), rect.right() - 0.5, rect.bottom());
    addGridPaintLine(lines, rect.left(), rect.bottom() - 0.5, rect.right(), rect.bottom() - 0.5);
    painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
    painter.restore();
}

void PLGridRenderer::paintHeader(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
    const PLGridPaintState& state, const PLDrawContext& context) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, m_headerStyle, context);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    fillHeaderBackground(painter, rect, colors);
    QPainterPath lines;
    const auto& cells = *geometry.headerCells;
    for (uint64_t column = geometry.columns->firstColumnReachingX(rect.left()); column < cells.size(); ++column) {
        PLTextGridCell* cell = cells[column].get();
        // x and width come from the cell's own frame and only the height is replaced, so the
        // header cells must have been placed before, in agreement with the column layout that
        // picks the first one.
        QRectF frame = cell->frame();
        frame.setHeight(geometry.headerHeight);
        cell->setFrame(frame);
        cell->setDocument(m_document);
        cell->setPrinting(context.isPrinting());
        cell->setSelected(state.selectedCols.contains(column));
        cell->setScaleFactor(geometry.scaleFactor);
        cell->drawWithFrame(painter, frame, context);
        // A frame ending at 75 with a line of 1 is ruled at 75.5, the same x that paintLines gives
        // the column below it.
        const double x = frame.right() + double(geometry.verticalLineWidth);
        if (x - 0.5 >= rect.left())
            addGridPaintLine(lines, x - 0.5, rect.top(), x - 0.5, rect.bottom());
        if (x > rect.right())
            break;
    }
    const double bottom = geometry.headerHeight - 0.5;
    if (bottom >= rect.top() && bottom <= rect.bottom())
        addGridPaintLine(lines, rect.left(), bottom, rect.right(), bottom);
    // Switched off only now, so the cells above draw with the painter's own setting and just the
    // lines are kept sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!lines.isEmpty())
        painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
    if (!state.hideSelection && !state.headerSelectionPath.isEmpty()
        && state.headerSelectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect))
        painter.strokePath(state.headerSelectionPath, gridPaintSelectionPen(colors.highlight, 2));
    if (state.columnMoving) {
        painter.setPen(QPen(colors.highlight, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(state.draggingRect);
    }
    painter.restore();
}

void PLGridRenderer::paintHeaderClipBackground(QPainter& painter, const QRectF& rect,
    const PLGridPaintGeometry& geometry, const PLGridPaintState& state, const PLDrawContext& context) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, m_headerStyle, context);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillHeaderBackground(painter, rect, colors);
    QPainterPath lines;
    // Left of the first column the header ends in a line just before x = 0.
    if (rect.left() < 0)
        addGridPaintLine(lines, -0.5, rect.top(), -0.5, rect.bottom());
    addGridPaintLine(lines, rect.left(), geometry.headerHeight - 0.5, rect.right(), geometry.headerHeight - 0.5);
    painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
    // When the first column is selected, half of the 2 point pen on its left edge falls left of x
    // = 0, into this area.
    if (!state.hideSelection && !state.selectedCols.isEmpty() && state.selectedCols.firstIndex() == 0) {
        QPainterPath edge;
        addGridPaintLine(edge, 0, rect.top(), 0, rect.bottom());
        painter.strokePath(edge, gridPaintSelectionPen(colors.highlight, 2));
    }
    painter.restore();
}

void PLGridRenderer::paintIndicator(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
    const PLGridPaintState& state, const PLDrawContext& context) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, nullptr, context);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colors.background);
    const double width = geometry.indicatorWidth;
    // The line adds to the height of the bands only when the geometry draws it; whether lines are
    // stroked at all is decided separately, by the config if there is one.
    const double line = geometry.drawsHorizontalLine ? double(geometry.horizontalLineWidth) : 0;
    const double bottom = rect.bottom();
    const bool horizontalLines = m_config ? m_config->drawsHorizontalTableGridLines() : geometry.drawsHorizontalLine;
    // A repaint that stops short of the strip's right edge leaves that edge alone.
    const bool reachesRightEdge = rect.right() >= width;
    const uint64_t rowCount = geometry.rowCount();
    QPainterPath lines;
    if (rowCount > 0 && rect.top() >= 0) {
        uint64_t row = geometry.rowAtY(rect.top());
        // A top edge outside the rows starts at the last row, and the loop walks down from there
        // in default heights.
        if (row == PLNotFound)
            row = rowCount - 1;
        const PLRowInfo& firstInfo = geometry.row(row);
        QRectF band(0, double(firstInfo.rowOriginY), width, double(firstInfo.scaledRowHeight) + line);
        // A row at 0 with height 20 and a line of 1 has its band end at 21 and its line at 20.5,
        // the height at which paintLines rules it.
        double lineY = band.bottom() - 0.5;
        const double defaultHeight = double(std::max<int64_t>(geometry.scaledDefaultRowHeight, 1));
        PLFixedVerticalCell* cell = geometry.indicatorCell;
        while (band.top() < bottom) {
            // Past the last row, or without an indicator cell, only the lines go on.
            if (row < rowCount && cell) {
                const PLRowInfo& info = geometry.row(row);
                const auto& style = info.rowStyle ? info.rowStyle->cellStyle() : nullptr;
                const QColor color = rowCellColor(info);
                if (color.isValid() && !info.isEmpty)
                    painter.fillRect(band, color);
                // The one indicator cell draws every row, so each property is set anew; one left
                // out would carry over from the row before.
                cell->setPrinting(context.isPrinting());
                cell->setSelected(state.selectedRows.contains(row));
                cell->setFocused(!state.hideSelection && int64_t(row) == state.focusedRow);
                cell->setCellStyle(style.get());
                cell->setDocument(m_document);
                // The previous row's tag and its menu are removed before the new value goes in,
                // and the tag returns only for the row of the changed entry.
                cell->setShowSmartTag(false);
                cell->setSmartTagMenu(nullptr);
                // Empty rows and rows without an entry show no number.
                cell->setObjectValue(
                    info.entry && !info.isEmpty ? info.entry->valueForColumn(QStringLiteral("EntryId")) : QVariant());
                cell->setShowSmartTag(state.changedEntry && info.entry == state.changedEntry);
                cell->setScaleFactor(geometry.scaleFactor);
                cell->drawWithFrame(painter, band, context);
            }
            addGridPaintLine(lines, rect.left(), lineY, rect.right(), lineY);
            ++row;
            if (row < rowCount) {
                const PLRowInfo& next = geometry.row(row);
                // Real rows take their origin from the row list, while the bands after them are
                // stacked on the end of the one before.
                band = QRectF(0, double(next.rowOriginY), width, double(next.scaledRowHeight) + line);
            } else {
                band = QRectF(0, band.bottom(), width, defaultHeight + line);
            }
            // band is already the next one, so its height leads to its own line: after 20.5, a row
            // of 30 with a line of 1 is ruled at 51.5.
            lineY += std::max(1.0, band.height());
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (horizontalLines && !lines.isEmpty())
            painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
        // Hiding the selection also leaves out the strip's right edge in this branch.
        if (reachesRightEdge && !state.hideSelection) {
            QPainterPath edge;
            addGridPaintLine(edge, width - 0.5, rect.top(), width - 0.5, rect.bottom());
            painter.strokePath(edge, gridPaintLinePen(colors.grid, context));
        }
        if (!state.hideSelection && !state.indicatorSelectionPath.isEmpty()
            && state.indicatorSelectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect))
            painter.strokePath(state.indicatorSelectionPath, gridPaintSelectionPen(colors.highlight, 2));
    } else {
        // Above the first row, or without rows: the strip is empty lines.
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (reachesRightEdge)
            addGridPaintLine(lines, width - 1, rect.top(), width - 1, rect.bottom());
        if (horizontalLines) {
            const double step = double(std::max<int64_t>(geometry.scaledDefaultRowHeight, 1)) + line;
            // Starts at the first multiple of the step not above the top edge: with a step of 21
            // and a top of -50 the lines lie at -42, -21 and 0.
            for (double y = std::ceil(rect.top() / step) * step; y <= bottom; y += step)
                addGridPaintLine(lines, rect.left(), y, rect.right(), y);
        }
        if (!lines.isEmpty())
            painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
        if (!state.hideSelection && (state.atLeftEdge || !state.selectedRows.isEmpty())
            && !state.indicatorSelectionPath.isEmpty()
            && state.indicatorSelectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect))
            painter.strokePath(state.indicatorSelectionPath, gridPaintSelectionPen(colors.highlight, 2));
    }
    // Comes after both branches, so the marks of a moved row lie over whatever was painted, across
    // the full width of the strip.
    if (state.rowMoving) {
        painter.setPen(QPen(colors.highlight, 1));
        painter.drawLine(QLineF(0, state.draggingRect.top(), width, state.draggingRect.top()));
        painter.drawLine(QLineF(0, state.draggingRect.bottom(), width, state.draggingRect.bottom()));
    }
    painter.restore();
}

void PLGridRenderer::paintIndicatorClipBackground(
    QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry, const PLDrawContext& context) const
{
    const GridPaintColors colors = gridPaintColors(m_config, m_styles, nullptr, context);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, colors.background);
    QPainterPath lines;
    // The right edge is always ruled; the switch below governs only the horizontal lines.
    addGridPaintLine(lines, rect.right() - 0.5, rect.top(), rect.right() - 0.5, rect.bottom());
    const bool horizontalLines = m_config ? m_config->drawsHorizontalTableGridLines() : geometry.drawsHorizontalLine;
    if (horizontalLines) {
        const double line = double(geometry.horizontalLineWidth);
        const double defaultHeight = double(std::max<int64_t>(geometry.scaledDefaultRowHeight, 1));
        const double tableHeight = double(geometry.rowsHeight);
        const uint64_t rowCount = geometry.rowCount();
        int64_t row = 0;
        double y = 0;
        // The first line is found as in paintClipBackground, but measured against the height of
        // the rows instead of the bounds: rows backwards from 0 above the grid, one default row
        // past the end below it, and otherwise the origin of the row at the top edge.
        if (rect.top() < 0) {
            row = int64_t(std::ceil(rect.top() / defaultHeight));
            y = double(row) * (defaultHeight + line);
        } else if (rect.top() >= tableHeight) {
            row = int64_t(rowCount);
            y = tableHeight + defaultHeight + line;
        } else {
            const uint64_t found = geometry.rowAtY(rect.top());
            row = found == PLNotFound ? 0 : int64_t(found);
            y = uint64_t(row) < rowCount ? double(geometry.row(uint64_t(row)).rowOriginY) : 0;
        }
        while (y <= rect.bottom()) {
            addGridPaintLine(lines, rect.left(), y, rect.right(), y);
            const bool isRow = row >= 0 && uint64_t(row) < rowCount;
            // The step uses the height of the row just ruled and is at least one point, so the
            // loop ends even with rows of height 0. The sign of row is tested before the cast, as
            // it may start negative.
            y += std::max(1.0, (isRow ? double(geometry.row(uint64_t(row)).scaledRowHeight) : defaultHeight) + line);
            ++row;
        }
    }
    painter.strokePath(lines, gridPaintLinePen(colors.grid, context));
    painter.restore();
}
