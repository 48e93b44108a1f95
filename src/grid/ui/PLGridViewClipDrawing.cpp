/*
 * Paints the surroundings of a grid in the grid's own coordinates, so that row bands, lines and
 * selection marks carry on past the table's edges. The draw methods first resolve their colours
 * through gridClipColors, then fill backgrounds, then stroke the grid lines they have gathered in
 * one path, and put selection and drag marks on top; another order would let fills cover lines.
 * Existing rows take position and height from m_rowInfos, while places above or below them are
 * stepped through with the scaled default row height. Methods that change painter state save it
 * first and restore it at the end.
 */
#include "grid/PLRowLayout.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "model/PLDocumentInterface.h"
#include "model/PLEntry.h"
#include "model/PLProject.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

#include <QPainter>

#include <cmath>

// The parts of a grid drawn outside its own area: the clip view's empty area around the grid, and the
// header, row strip and corner that a sheet places around it.

namespace {

// The colours for one draw call, starting from fallbacks that hold when neither configuration nor
// styles supply a value. rowBackground and header have no fallback: they stay invalid QColors, and
// the callers test header with isValid() before filling with it.
struct GridClipColors
{
    QColor background = Qt::white;
    QColor rowBackground;
    QColor grid = Qt::lightGray;
    QColor highlight = QColor(0, 100, 220);
    QColor focus = QColor(220, 230, 245);
    QColor header;
};

// Each of the three sources may be null, and each colour within them may be unset; the matching
// fallback then stays in place. Methods that paint no header colour pass null for the header
// style.
GridClipColors gridClipColors(const PLGridViewDisplayConfig* config, PLStyleManager* styles, const PLCellStyle* header)
{
    GridClipColors colors;
    if (config) {
        if (config->effectiveBackgroundColor())
            colors.background = config->effectiveBackgroundColor()->color();
        if (config->backgroundColor())
            colors.rowBackground = config->backgroundColor()->color();
        if (const PLColorPtr grid = config->gridColor())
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

// The square cap lengthens a line by half its width at both ends, so lines that meet at a corner
// leave no notch.
QPen gridClipLinePen(const QColor& color, const PLDrawContext& context)
{
    QPen pen(color, context.gridLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// Mitred joins keep the corners of a selection frame sharp where Qt's default join would bevel
// them.
QPen gridClipSelectionPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// The moveTo starts a new subpath, so many separate lines can share one path and one stroke
// without being joined to each other.
void addGridClipLine(QPainterPath& path, double x1, double y1, double x2, double y2)
{
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
}

// Gives an invalid QColor when the row has no style or its style no colour, which callers read as
// "do not fill".
QColor rowCellColor(const PLRowInfo& row)
{
    // With nullptr as one branch the conditional yields a temporary smart pointer, and the const
    // reference keeps it alive until the function returns.
    const auto& style = row.rowStyle ? row.rowStyle->cellStyle() : nullptr;
    return style && style->cellColor() ? style->cellColor()->color() : QColor();
}

} // namespace

// Walks from startRow, which the caller chooses, to the row just below rect. Rows without an
// entry, empty rows and rows whose colour equals the configured row background are passed over, as
// a fill would add nothing or does not apply to them.
void PLGridView::drawRowBackgroundsInRect(QPainter& painter, const QRectF& rect, uint64_t startRow)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), nullptr);
    // The lookup is made one point below rect so that a row touching the bottom edge is included.
    // Not found and row 0 both widen the walk to all remaining rows; the intersects test below
    // still limits what is painted, so this costs time but changes no pixels.
    uint64_t last = rowIndexAtPoint(QPointF(0, rect.bottom() + 1));
    if (last == PLNotFound || last == 0)
        last = rowCount();
    for (uint64_t row = startRow; row <= last && row < rowCount(); ++row) {
        const PLRowInfo& info = m_rowInfos[row];
        const QColor color = rowCellColor(info);
        if (!info.entry || info.isEmpty || !color.isValid() || color == colors.rowBackground)
            continue;
        // One point is added to the height so that the colour reaches under the line below the
        // row; the intersection then keeps the fill inside rect.
        const QRectF band(rect.x(), double(info.rowOriginY), rect.width(), double(info.scaledRowHeight) + 1);
        if (band.intersects(rect))
            painter.fillRect(band.intersected(rect), color);
    }
}

// Adds the selection's edges, stretched across the whole clip. Rows take precedence over columns
// and columns over cells, so only one kind contributes to the path.
void PLGridView::addSelectionRunsInClip(QPainterPath& path, const QRectF& clip) const
{
    if (!m_selectedRows.isEmpty()) {
        for (const PLIndexSet::Range& run : m_selectedRows.ranges()) {
            // Stopping here instead of skipping relies on the ranges being in ascending order.
            if (run.location >= rowCount())
                break;
            const QRectF first = rectForRow(run.location);
            // run.end() is one past the last row: a run at 2 with end 5 has row 4 as its last. The
            // min cuts off a run that reaches beyond the existing rows.
            const QRectF last = rectForRow(std::min(run.end(), rowCount()) - 1);
            // The top edge lies one point above the run, except at row 0, where it is moved one
            // point inside the row instead of going above the table.
            const double top = run.location == 0 ? first.y() + 1 : first.y() - 1;
            addGridClipLine(path, clip.left(), top, clip.right(), top);
            addGridClipLine(path, clip.left(), last.bottom(), clip.right(), last.bottom());
        }
    } else if (!m_selectedCols.isEmpty()) {
        for (const PLIndexSet::Range& run : m_selectedCols.ranges()) {
            if (run.location >= columnCount())
                break;
            const uint64_t lastColumn = std::min(run.end(), columnCount()) - 1;
            // As with rows, column 0 has its edge moved one point inwards.
            const double left = m_columnLayout.x(run.location) + (run.location == 0 ? 1 : 0);
            const double right = m_columnLayout.x(lastColumn) + m_columnLayout.width(lastColumn);
            addGridClipLine(path, left, clip.top(), left, clip.bottom());
            addGridClipLine(path, right, clip.top(), right, clip.bottom());
        }
    } else if (!m_selectedCells.isEmpty() && !selectionPath.isEmpty()) {
        path.addPath(selectionPath);
    }
}

// Paints in grid coordinates, so a negative top or left means space above or to the left of the
// grid. One walk over y serves rows that exist and the blank bands before and after them, and row
// tells the two apart: below 0 or from rowCount() on there is no row info.
void PLGridView::drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), nullptr);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colors.background);
    QPainterPath lines;
    QPainterPath selection;
    const bool horizontalLines
        = m_displayConfig ? m_displayConfig->drawsHorizontalTableGridLines() : drawsHorizontalLine;
    const bool verticalLines = m_displayConfig ? m_displayConfig->drawsVerticalTableGridLines() : drawsVerticalLine;
    const double line = double(m_horizontalLineWidth);
    // Rows that do not exist take the default height, never below one point, so the bands always move on.
    const double defaultHeight = double(std::max<int64_t>(m_scaledDefaultRowHeight, 1));
    // The larger of document and minimum view size counts as the grid's extent, so a short table
    // still ends where its view does.
    const double gridHeight = std::max(documentSize().height(), minViewSize().height());
    const double gridWidth = std::max(documentSize().width(), minViewSize().width());

    int64_t row = 0;
    double y = 0;
    if (rect.top() < 0) {
        // Above the grid, rows are counted negatively so that the steps arrive at row 0 on y 0.
        // With a top of -50, a default height of 20 and a line of 1, row is -2 and y is -42; two
        // steps of 21 lead to 0.
        row = int64_t(std::ceil(rect.top() / defaultHeight));
        y = double(row) * (defaultHeight + line);
    } else if (rect.top() >= gridHeight - 5) {
        // Starting at rowCount() means that every band from here on has the default height.
        row = int64_t(rowCount());
        y = gridHeight + defaultHeight + line;
    } else {
        // Within the table the walk begins at the real origin of the row found. That may lie above
        // rect, and the clip set earlier cuts off the excess.
        const uint64_t found = rowIndexAtY(rect.top());
        row = found == PLNotFound ? 0 : int64_t(found);
        y = uint64_t(row) < rowCount() ? double(m_rowInfos[uint64_t(row)].rowOriginY) : 0;
    }
    while (y <= rect.bottom()) {
        const bool isRow = row >= 0 && uint64_t(row) < rowCount();
        const PLRowInfo* info = isRow ? &m_rowInfos[uint64_t(row)] : nullptr;
        const double height = info ? double(info->scaledRowHeight) : defaultHeight;
        const QRectF band(rect.x(), y, rect.width(), height + line);
        if (info && !info->isEmpty) {
            const QColor color = rowCellColor(*info);
            if (color.isValid())
                painter.fillRect(band, color);
        }
        // Painted after the row's own colour so that focus covers it. The test on rect.top() keeps
        // row at 0 or above, so a focused row of -1, which stands for no focus, cannot match a
        // band above the table.
        if (!hideSelection && rect.top() >= 0 && row == m_focusedRow)
            painter.fillRect(band, colors.focus);
        if (horizontalLines)
            addGridClipLine(lines, rect.left(), y, rect.right(), y);
        // The minimum step of 1 makes the loop end even if a row's height and the line width are
        // both 0.
        y += std::max(1.0, height + line);
        ++row;
    }
    if (verticalLines) {
        if (rect.left() < 0)
            addGridClipLine(lines, -0.5, rect.top(), -0.5, rect.bottom());
        // Line positions are summed from the column widths: widths of 100 and 50 with a line width
        // of 1 give lines at 100 and 151. At least one column is assumed, so an empty table still
        // shows a column edge.
        double x = double(getColWidth(0)) + double(m_verticalLineWidth) - 1;
        const uint64_t columns = std::max<uint64_t>(columnCount(), 1);
        for (uint64_t column = 0; column < columns && x <= rect.right(); ++column) {
            addGridClipLine(lines, x, rect.top(), x, rect.bottom());
            x += double(getColWidth(column + 1)) + double(m_verticalLineWidth);
        }
    }
    // The grid's left edge is drawn even when vertical lines are switched off.
    if (rect.left() < 0)
        addGridClipLine(lines, -0.5, rect.top(), -0.5, rect.bottom());
    addSelectionRunsInClip(selection, rect);
    if (!lines.isEmpty())
        painter.strokePath(lines, gridClipLinePen(colors.grid, context));
    if (!selection.isEmpty() && !hideSelection)
        painter.strokePath(selection, gridClipSelectionPen(colors.highlight, 2));
    painter.setPen(QPen(colors.highlight, 1));
    painter.setBrush(Qt::NoBrush);
    // While columns are dragged, their outline goes on below the grid at the full height of rect;
    // the row case after it does the same to the right of the grid. Both need a rectangle with
    // some extent, as no drop place may have been set yet.
    if (inColMoving && rect.bottom() > gridHeight && draggingRect.width() > 0)
        painter.drawRect(QRectF(draggingRect.x(), rect.y(), draggingRect.width(), rect.height()));
    if (inRowMoving && rect.right() > gridWidth && draggingRect.height() > 0)
        painter.drawRect(QRectF(rect.x(), draggingRect.y(), rect.width(), draggingRect.height()));
    painter.restore();
}

// The background goes under the header colour so that a translucent header colour blends with it.
// The lines are set half a point inside the right and bottom edges to keep them within rect.
void PLGridView::drawCornerInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), m_headerStyle.get());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, colors.background);
    if (colors.header.isValid())
        painter.fillRect(rect, colors.header);
    QPainterPath lines;
    addGridClipLine(lines, rect.right() - 0.5, rect.top(), rect.right() - 0.5, rect.bottom());
    addGridClipLine(lines, rect.left(), rect.bottom() - 0.5, rect.right(), rect.bottom() - 0.5);
    painter.strokePath(lines, gridClipLinePen(colors.grid, context));
    painter.restore();
}

// Header cells hold no view state of their own that can be relied on here: frame height,
// selection, document and scale are set on each one just before it draws. A change to any of these
// in the view therefore shows at the next paint.
void PLGridView::drawHeaderInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), m_headerStyle.get());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colors.background);
    if (colors.header.isValid())
        painter.fillRect(rect, colors.header);
    QPainterPath lines;
    // Begins at the first column that reaches into rect, so columns scrolled out to the left are
    // not drawn; the break at the end of the loop does the same on the right.
    for (uint64_t column = m_columnLayout.firstColumnReachingX(rect.left()); column < m_headerCells.size(); ++column) {
        PLTextGridCell* cell = m_headerCells[column].get();
        QRectF frame = cell->frame();
        frame.setHeight(m_scaledHeaderHeight);
        cell->setFrame(frame);
        cell->setDocument(document());
        cell->setPrinting(false);
        cell->setSelected(m_selectedCols.contains(column));
        cell->setScaleFactor(scaleFactor());
        cell->drawWithFrame(painter, frame, context);
        const double x = frame.right() + double(m_verticalLineWidth);
        if (x - 0.5 >= rect.left())
            addGridClipLine(lines, x - 0.5, rect.top(), x - 0.5, rect.bottom());
        if (x > rect.right())
            break;
    }
    const double bottom = m_scaledHeaderHeight - 0.5;
    if (bottom >= rect.top() && bottom <= rect.bottom())
        addGridClipLine(lines, rect.left(), bottom, rect.right(), bottom);
    // Switched off only now, so that the cells draw with the painter's incoming hints while the
    // lines that follow stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!lines.isEmpty())
        painter.strokePath(lines, gridClipLinePen(colors.grid, context));
    // The box is widened by a point because the 2 point pen paints one point outside the path, and
    // because QRectF::intersects is false for a box without width or height, as a single straight
    // line has.
    if (!hideSelection && !selectionPathForHeader.isEmpty()
        && selectionPathForHeader.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect))
        painter.strokePath(selectionPathForHeader, gridClipSelectionPen(colors.highlight, 2));
    if (inColMoving) {
        painter.setPen(QPen(colors.highlight, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(draggingRect);
    }
    painter.restore();
}

void PLGridView::drawHeaderClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), m_headerStyle.get());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, colors.background);
    if (colors.header.isValid())
        painter.fillRect(rect, colors.header);
    QPainterPath lines;
    if (rect.left() < 0)
        addGridClipLine(lines, -0.5, rect.top(), -0.5, rect.bottom());
    addGridClipLine(lines, rect.left(), m_scaledHeaderHeight - 0.5, rect.right(), m_scaledHeaderHeight - 0.5);
    painter.strokePath(lines, gridClipLinePen(colors.grid, context));
    // With column 0 selected, a 2 point line is centred on x 0. Its left half lies outside the
    // grid, in the space this method paints.
    if (!hideSelection && !m_selectedCols.isEmpty() && m_selectedCols.firstIndex() == 0) {
        QPainterPath edge;
        addGridClipLine(edge, 0, rect.top(), 0, rect.bottom());
        painter.strokePath(edge, gridClipSelectionPen(colors.highlight, 2));
    }
    painter.restore();
}

// Has two ways through: with rows and a top at or below 0 it draws the strip cell of each row and
// then goes on with blank bands; otherwise it draws blank lines only. The move marks are added
// last in both cases.
void PLGridView::drawIndikatorInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), nullptr);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colors.background);
    const double width = m_scaledIndikatorWidth;
    const double line = drawsHorizontalLine ? double(m_horizontalLineWidth) : 0;
    const double bottom = rect.bottom();
    const bool horizontalLines
        = m_displayConfig ? m_displayConfig->drawsHorizontalTableGridLines() : drawsHorizontalLine;
    const bool reachesRightEdge = rect.right() >= width;
    QPainterPath lines;
    if (rowCount() > 0 && rect.top() >= 0) {
        uint64_t row = rowIndexAtY(rect.top());
        // Below the last row the walk starts from that row, so m_rowInfos is always indexed with a
        // valid row and the blank bands follow on from its end.
        if (row == PLNotFound)
            row = rowCount() - 1;
        const PLRowInfo& firstInfo = m_rowInfos[row];
        QRectF band(0, double(firstInfo.rowOriginY), width, double(firstInfo.scaledRowHeight) + line);
        double lineY = band.bottom() - 0.5;
        PLProject* project = document() ? document()->project() : nullptr;
        // The pointer serves only to recognise the row to be tagged; it is compared and not
        // dereferenced.
        const PLEntry* changed = project && project->lastAssignmentChangeType() != 0
            ? project->lastAssignmentChangeEntry().get()
            : nullptr;
        const double defaultHeight = double(std::max<int64_t>(m_scaledDefaultRowHeight, 1));
        while (band.top() < bottom) {
            if (row < rowCount()) {
                const PLRowInfo& info = m_rowInfos[row];
                const auto& style = info.rowStyle ? info.rowStyle->cellStyle() : nullptr;
                const QColor color = rowCellColor(info);
                if (color.isValid() && !info.isEmpty)
                    painter.fillRect(band, color);
                if (style)
                    style->setUseAttentionColor(false);
                // One cell object draws every row, so each property that differs between rows must
                // be set again here, or a row would show the state of the one before it.
                PLFixedVerticalCell* cell = m_indikatorCell.get();
                cell->setPrinting(false);
                cell->setSelected(m_selectedRows.contains(row));
                cell->setFocused(!hideSelection && int64_t(row) == m_focusedRow);
                cell->setCellStyle(style.get());
                cell->setDocument(document());
                cell->setShowSmartTag(false);
                cell->setSmartTagMenu(nullptr);
                // Rows that are empty or have no entry get an invalid QVariant, which replaces the
                // previous row's value.
                cell->setObjectValue(
                    info.entry && !info.isEmpty ? info.entry->valueForColumn(QStringLiteral("EntryId")) : QVariant());
                cell->setShowSmartTag(changed && info.entry == changed);
                cell->setScaleFactor(scaleFactor());
                cell->drawWithFrame(painter, band, context);
            }
            addGridClipLine(lines, rect.left(), lineY, rect.right(), lineY);
            ++row;
            if (row < rowCount()) {
                const PLRowInfo& next = m_rowInfos[row];
                band = QRectF(0, double(next.rowOriginY), width, double(next.scaledRowHeight) + line);
            } else {
                band = QRectF(0, band.bottom(), width, defaultHeight + line);
            }
            // The line moves by the height of the band just prepared and so stays half a point
            // above its bottom. Bands of 21 and 31 from y 0 give lines at 20.5 and 51.5.
            lineY += std::max(1.0, band.height());
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (horizontalLines && !lines.isEmpty())
            painter.strokePath(lines, gridClipLinePen(colors.grid, context));
        if (reachesRightEdge && !hideSelection) {
            QPainterPath edge;
            addGridClipLine(edge, width - 0.5, rect.top(), width - 0.5, rect.bottom());
            painter.strokePath(edge, gridClipLinePen(colors.grid, context));
        }
        if (!hideSelection && !selectionPathForIndikator.isEmpty()
            && selectionPathForIndikator.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect))
            painter.strokePath(selectionPathForIndikator, gridClipSelectionPen(colors.highlight, 2));
    } else {
        // Above the first row, or without rows: the strip is empty lines.
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (reachesRightEdge)
            addGridClipLine(lines, width - 1, rect.top(), width - 1, rect.bottom());
        if (horizontalLines) {
            const double step = double(std::max<int64_t>(m_scaledDefaultRowHeight, 1)) + line;
            // Rounding to multiples of the step ties the lines to y 0, whatever part is repainted.
            // A top of -30 with a step of 25 starts at -25 and then meets 0.
            for (double y = std::ceil(rect.top() / step) * step; y <= bottom; y += step)
                addGridClipLine(lines, rect.left(), y, rect.right(), y);
        }
        if (!lines.isEmpty())
            painter.strokePath(lines, gridClipLinePen(colors.grid, context));
        if (!hideSelection && (visibleRect().x() <= 0 || !m_selectedRows.isEmpty())
            && !selectionPathForIndikator.isEmpty()
            && selectionPathForIndikator.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect))
            painter.strokePath(selectionPathForIndikator, gridClipSelectionPen(colors.highlight, 2));
    }
    // Only the upper and lower edges of the dragged place are marked, across the full width of the
    // strip.
    if (inRowMoving) {
        painter.setPen(QPen(colors.highlight, 1));
        painter.drawLine(QLineF(0, draggingRect.top(), width, draggingRect.top()));
        painter.drawLine(QLineF(0, draggingRect.bottom(), width, draggingRect.bottom()));
    }
    painter.restore();
}

// Steps through y as drawClipViewBackgroundInRect does, but draws lines only and takes
// m_rowsHeight as the end of the table. The steps in both methods have to stay alike, or the lines
// beside the strip and beside the grid would no longer meet.
void PLGridView::drawIndikatorClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const GridClipColors colors = gridClipColors(m_displayConfig, styleManager(), nullptr);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, colors.background);
    QPainterPath lines;
    addGridClipLine(lines, rect.right() - 0.5, rect.top(), rect.right() - 0.5, rect.bottom());
    const bool horizontalLines
        = m_displayConfig ? m_displayConfig->drawsHorizontalTableGridLines() : drawsHorizontalLine;
    if (horizontalLines) {
        const double line = double(m_horizontalLineWidth);
        const double defaultHeight = double(std::max<int64_t>(m_scaledDefaultRowHeight, 1));
        const double tableHeight = double(m_rowsHeight);
        int64_t row = 0;
        double y = 0;
        if (rect.top() < 0) {
            row = int64_t(std::ceil(rect.top() / defaultHeight));
            y = double(row) * (defaultHeight + line);
        } else if (rect.top() >= tableHeight) {
            row = int64_t(rowCount());
            y = tableHeight + defaultHeight + line;
        } else {
            const uint64_t found = rowIndexAtY(rect.top());
            row = found == PLNotFound ? 0 : int64_t(found);
            y = uint64_t(row) < rowCount() ? double(m_rowInfos[uint64_t(row)].rowOriginY) : 0;
        }
        while (y <= rect.bottom()) {
            addGridClipLine(lines, rect.left(), y, rect.right(), y);
            const bool isRow = row >= 0 && uint64_t(row) < rowCount();
            y += std::max(1.0, (isRow ? double(m_rowInfos[uint64_t(row)].scaledRowHeight) : defaultHeight) + line);
            ++row;
        }
    }
    // No test for an empty path is needed, since the right edge is always in it.
    painter.strokePath(lines, gridClipLinePen(colors.grid, context));
    painter.restore();
}
