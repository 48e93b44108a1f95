#include "grid/PLRowLayout.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"

#include <cmath>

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
    }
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
    QRectF united;
    for (const PLIndexSet::Range& range : m_selectedCells.ranges()) {
        for (uint64_t index = range.location; index < range.end(); ++index)
            united = united.united(selectionRectForCellAtIndex(index));
    }
    return united;
}

void PLGridView::addCellEdges(uint64_t cellIndex, const PLIndexSet& cells)
{
    uint64_t row = 0;
    uint64_t column = 0;
    if (!getRow(&row, &column, cellIndex))
        return;
    const QRectF s = selectionRectForCellAtRow(row, column);
    const double x = s.x();
    const double y = s.y();
    const double w = s.width();
    const double h = s.height();
    auto selected = [&](int64_t r, int64_t c) { return cells.contains(cellIndexForRow(r, c)); };
    auto segment = [](QPainterPath& path, QPointF from, QPointF to) {
        path.moveTo(from);
        path.lineTo(to);
    };
    const int64_t r = int64_t(row);
    const int64_t c = int64_t(column);
    if (!selected(r - 1, c)) {
        segment(selectionPath, { x, y }, { x + w, y });
        segment(selectionPathInner, { x + 1, y + 1 }, { x + w - 1, y + 1 });
    }
    if (!selected(r, c + 1)) {
        segment(selectionPath, { x + w, y }, { x + w, y + h });
        segment(selectionPathInner, { x + w - 1, y + 1 }, { x + w - 1, y + h - 1 });
    }
    if (!selected(r + 1, c)) {
        segment(selectionPath, { x + w, y + h }, { x, y + h });
        segment(selectionPathInner, { x + w - 1, y + h - 1 }, { x + 1, y + h - 1 });
    }
    if (!selected(r, c - 1)) {
        segment(selectionPath, { x, y + h }, { x, y });
        segment(selectionPathInner, { x + 1, y + h - 1 }, { x + 1, y + 1 });
    }
}

void PLGridView::updateSelectionPath()
{
    selectionPath.clear();
    selectionPathInner.clear();
    selectionPathForHeader.clear();
    selectionPathForIndikator.clear();
    currentSelectedRect = QRectF();
    if (!m_selectedRows.isEmpty()) {
        for (const PLIndexSet::Range& run : m_selectedRows.ranges()) {
            for (uint64_t row = run.location; row < run.end() && row < rowCount(); ++row) {
                const QRectF r = rectForRow(row);
                const double top = row == 0 ? r.y() + 1 : r.y() - 1;
                const double bottom = r.y() + r.height();
                const double left = r.x() - 1;
                const double right = r.x() + r.width();
                selectionPathForIndikator.moveTo(0, top);
                selectionPathForIndikator.lineTo(0, bottom);
                if (row == run.location) {
                    selectionPath.moveTo(left, top);
                    selectionPath.lineTo(right, top);
                    selectionPathForIndikator.moveTo(0, top);
                    selectionPathForIndikator.lineTo(m_scaledIndikatorWidth, top);
                }
                if (row + 1 == run.end() || row + 1 == rowCount()) {
                    selectionPath.moveTo(left, bottom);
                    selectionPath.lineTo(right, bottom);
                    selectionPathForIndikator.moveTo(0, bottom);
                    selectionPathForIndikator.lineTo(m_scaledIndikatorWidth, bottom);
                }
            }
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
        const PLIndexSet cells = m_selectedCells;
        for (const PLIndexSet::Range& range : cells.ranges()) {
            for (uint64_t index = range.location; index < range.end(); ++index)
                addCellEdges(index, cells);
        }
    }
    if (!selectionPath.isEmpty())
        currentSelectedRect = selectionPath.boundingRect().adjusted(-1, -1, 1, 1);
}
