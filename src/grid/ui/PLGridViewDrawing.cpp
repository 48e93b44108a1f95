#include "grid/PLRowLayout.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "model/PLEntry.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

#include <QPainter>

#include <cmath>

// The grid's renderer: background, rows with their cells, grid lines and the selection outline, for any
// rectangle of the document and any painter.

namespace {

QColor colorOf(const PLColorPtr& color, const QColor& fallback = QColor())
{
    return color ? color->color() : fallback;
}

QPen gridLinePen(const QColor& color, const PLDrawContext& context)
{
    // Width 0 is Qt's cosmetic one-device-pixel pen.
    QPen pen(color, context.gridLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

QRectF PLGridView::contentBounds() const
{
    if (entryCount() == 0)
        return {};
    const PLRowInfo& last = m_rowInfos[entryCount() - 1];
    return QRectF(
        0, 0, minViewSize().width() - double(m_columnEndSpace), double(last.rowOriginY + last.scaledRowHeight + 1));
}

void PLGridView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    const QColor background
        = m_displayConfig ? colorOf(m_displayConfig->effectiveBackgroundColor(), Qt::white) : QColor(Qt::white);
    painter.fillRect(rect, background);
}

void PLGridView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    const QRectF dirty = QRectF(rect.toAlignedRect());
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    drawBackgroundInRect(painter, dirty);
    const uint64_t start = std::min<uint64_t>(
        PLRowLayout::firstRowReachingY(m_rowInfos, dirty.top(), m_horizontalLineWidth), rowCount());
    for (uint64_t row = start; row < rowCount(); ++row) {
        const PLRowInfo& info = m_rowInfos[row];
        if (double(info.rowOriginY) > dirty.bottom())
            break;
        drawRow(painter, row, rectForRow(row, dirty), info, context);
    }
    lastRowIndex = start;
    if (drawsVerticalLine || drawsHorizontalLine) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawLinesInClipRect(painter, dirty, start, context);
    }
    if (!isEditing() && !hideSelection && !selectionPath.isEmpty()
        && selectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawSelectionInClipRect(painter, dirty);
    }
    if ((inRowMoving || inColMoving) && draggingRect.intersects(dirty)) {
        PLStyleManager* styles = styleManager();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colorOf(styles ? styles->highlightColor() : nullptr, Qt::blue), 1));
        painter.setBrush(Qt::NoBrush);
        if (inRowMoving) {
            painter.drawLine(QLineF(draggingRect.topLeft(), draggingRect.topRight()));
            painter.drawLine(QLineF(draggingRect.bottomLeft(), draggingRect.bottomRight()));
        } else {
            painter.drawRect(draggingRect);
        }
    }
    painter.restore();
}

void PLGridView::drawRow(
    QPainter& painter, uint64_t row, const QRectF& rect, const PLRowInfo& info, const PLDrawContext& context)
{
    QRectF rowRect = rect;
    const double left = rowRect.x();
    const double right = rowRect.x() + rowRect.width();
    if (drawsHorizontalLine)
        rowRect.setHeight(rowRect.height() + double(m_horizontalLineWidth));
    const bool pastData = row >= entryCount();
    PLStyleManager* styles = styleManager();
    const QColor focusColor = colorOf(styles ? styles->focusIndicatorColor() : nullptr, QColor(220, 230, 245));
    const QColor configBackground = m_displayConfig ? colorOf(m_displayConfig->backgroundColor()) : QColor();

    QColor rowColor = configBackground;
    const auto& rowCellStyle = info.rowStyle ? info.rowStyle->cellStyle() : nullptr;
    if (rowCellStyle && rowCellStyle->cellColor() && !info.isEmpty) {
        const QColor color = rowCellStyle->cellColor()->color();
        if (color != configBackground) {
            painter.fillRect(rowRect, color);
            rowColor = color;
        }
    }
    if (!hideSelection && int64_t(row) == m_focusedRow && m_columnEndSpace > 0) {
        const QRectF end(minViewSize().width() - double(m_columnEndSpace), rowRect.y(),
            boundsWidth() - (minViewSize().width() - double(m_columnEndSpace)), rowRect.height());
        if (end.intersects(rowRect))
            painter.fillRect(end, focusColor);
    }

    const bool attentionWanted = shouldUseAttentionColor && info.entry && m_displayConfig
        && ((info.entry->entryType() == PLEntryType::Task && info.entry->critical()
                && m_displayConfig->indicateCriticalTasks())
            || (info.entry->entryType() != PLEntryType::Task && info.entry->overAllocated()
                && m_displayConfig->indicateOverallocatedEntries()));
    const uint64_t first = m_columnLayout.firstColumnReachingX(left);
    for (uint64_t column = first; column < m_columnCells.size(); ++column) {
        PLTextGridCell* cell = m_columnCells[column].get();
        const QRectF frame(m_columnLayout.x(column), rowRect.y(), m_columnLayout.width(column), rowRect.height());
        const QRectF fill = frame.adjusted(0, 0, 1, 0);
        const std::shared_ptr<PLCellStyle> style = info.styleForCell(cell->identifier());
        const bool focusedCell = int64_t(row) == m_focusedCell.y && int64_t(column) == m_focusedCell.x;
        if (!(focusedCell && isEditing())) {
            if (style && style->cellColor() && !info.isEmpty && style->cellColor()->color() != rowColor)
                painter.fillRect(fill, style->cellColor()->color());
            if (!hideSelection
                && ((int64_t(row) == m_focusedRow && int64_t(column) != m_focusedCell.x)
                    || (focusedCell && cell->isReadonly())))
                painter.fillRect(fill, focusColor);
        }
        // The style object is shared by every row: the attention colour lives only while this cell draws.
        if (attentionWanted && style) {
            style->setAttentionColor(m_displayConfig->attentionColor());
            style->setUseAttentionColor(true);
        }
        cell->setDocument(document());
        cell->setRowInfo(&info);
        cell->setPrinting(context.isPrinting());
        cell->setCellStyle(style.get());
        cell->setScaleFactor(scaleFactor());
        cell->setMinimumLineHeight(info.scaledMinimumRowHeight);
        cell->setFocused(focusedCell);
        cell->setSelected(int64_t(row) == m_focusedRow);
        cell->setIsEnabled(true);
        cell->setIsPastLastData(pastData);
        cell->setIsEmpty(info.isEmpty);
        cell->setManualMode(info.isManualScheduled);
        cell->setObjectValue(info.entry ? info.entry->valueForColumn(cell->identifier()) : QVariant());
        if (shouldCallWillDrawMessages)
            willDrawCell(cell, row, column, info);
        cell->drawWithFrame(painter, frame, context);
        if (attentionWanted && style)
            style->setUseAttentionColor(false);
        if (frame.x() + frame.width() + double(m_verticalLineWidth) > right)
            break;
    }
}

void PLGridView::drawLinesInClipRect(
    QPainter& painter, const QRectF& clip, uint64_t startRow, const PLDrawContext& context)
{
    QPainterPath lines;
    if (drawsVerticalLine) {
        for (uint64_t column = m_columnLayout.firstColumnReachingX(clip.left()); column < m_columnLayout.count();
             ++column) {
            const double x
                = m_columnLayout.x(column) + m_columnLayout.width(column) + double(m_verticalLineWidth) - 0.5;
            if (x > clip.right())
                break;
            if (x >= clip.left()) {
                lines.moveTo(x, clip.top());
                lines.lineTo(x, clip.bottom());
            }
        }
    }
    if (drawsHorizontalLine) {
        const double line = double(m_horizontalLineWidth);
        uint64_t row = startRow;
        double y = row < rowCount() ? double(m_rowInfos[row].rowOriginY + m_rowInfos[row].scaledRowHeight) + line - 0.5
                                    : double(m_scaledDefaultRowHeight) + line;
        while (y <= clip.bottom()) {
            if (y > clip.top()) {
                lines.moveTo(clip.left(), y);
                lines.lineTo(clip.right(), y);
            }
            ++row;
            y += double(getRowHeight(row)) + line;
        }
    }
    if (lines.isEmpty())
        return;
    const QColor color = m_displayConfig ? colorOf(m_displayConfig->gridColor(), Qt::lightGray) : QColor(Qt::lightGray);
    painter.strokePath(lines, gridLinePen(color, context));
}

void PLGridView::drawSelectionInClipRect(QPainter& painter, const QRectF&)
{
    PLStyleManager* styles = styleManager();
    QPen pen(colorOf(styles ? styles->highlightColor() : nullptr, QColor(0, 100, 220)), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    painter.strokePath(selectionPath, pen);
}
