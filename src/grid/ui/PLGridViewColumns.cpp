/*
 * Changes the grid's columns through the display configuration, fits column widths to their
 * content, and keeps the header height, header tooltips and companion views in step. Adding and
 * hiding columns go to the configuration; fitting instead writes the new widths straight into the
 * column descriptions, registers an undo action for each, and then lays the grid out again. The
 * header cells and column cells are parallel lists addressed by the same column index. Setting the
 * header height first stores both heights, because the tooltips and the companion sizes are
 * derived from them.
 */
#include "foundation/PLUndoSupport.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLScrollView.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLUndoManager.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

// Adding, hiding and fitting columns, header tooltips, the header's height, the visible rows and storing
// values that cells change without the editor.

void PLGridView::addColumn(const std::shared_ptr<PLColumnDescription>& column, uint64_t index)
{
    // index is the position in the table the configuration currently shows. Without a
    // configuration or a column the call does nothing.
    if (!m_displayConfig || !column)
        return;
    m_displayConfig->addColumn(column, int64_t(index), m_displayConfig->currentTableName());
    // The columns themselves change through the notification the configuration posted.
    if (rowCount() > 0 && index < columnCount()) {
        // A focused row of -1 means no focus, so the selection then goes to row 0. The earlier
        // selection is dropped as a whole, since cell indexes count row by row and depend on the
        // number of columns.
        const int64_t row = std::max<int64_t>(m_focusedRow, 0);
        m_selectedRows.clear();
        m_selectedCols.clear();
        m_selectedCells.clear();
        m_selectedCells.add(cellIndexForRow(row, int64_t(index)));
        m_focusedCell = { int64_t(index), row };
        m_clickedCell = m_focusedCell;
        setFocusedRow(row);
        updateSelectionPath();
        updateSelectedEntries();
        update();
    }
}

void PLGridView::removeColumnAtIndex(uint64_t column)
{
    // The column is only hidden, and by name: the header cell's identifier is what the
    // configuration knows it by. An index out of range is ignored.
    if (!m_displayConfig || column >= columnCount())
        return;
    m_displayConfig->hideColumnWithName(m_headerCells[column]->identifier(), m_displayConfig->currentTableName());
}

bool PLGridView::removeColumnWithIdentifier(const QString& identifier)
{
    // The result tells whether the identifier belongs to a column of this grid; the hiding itself
    // is left to removeColumnAtIndex().
    const uint64_t column = indexOfColumnWithIdentifier(identifier);
    if (column == PLNotFound)
        return false;
    removeColumnAtIndex(column);
    return true;
}

// Works in two passes: the first collects the widest needed width of each column in its header
// cell's newWidth, the second writes the widths that differ to the column descriptions. Fitting
// several columns is one undo group.
void PLGridView::fitWidthOfColumnsAtIndexes(const PLIndexSet& requested)
{
    std::vector<uint64_t> columns;
    for (uint64_t column : requested.indexes()) {
        // Stopping at the first index out of range relies on the indexes coming in ascending
        // order.
        if (column >= columnCount())
            break;
        columns.push_back(column);
        // newWidth serves as a running maximum below, so it has to start at 0; a value left from
        // earlier would keep the column from getting narrower.
        m_headerCells[column]->setNewWidth(0);
    }
    if (columns.empty())
        return;
    // One reused cell per column measures every entry row; its size cache spares texts seen before, and
    // its attributes are derived again only where the style changes from one row to the next.
    std::vector<const PLCellStyle*> preparedStyles(columns.size(), nullptr);
    for (uint64_t column : columns)
        m_columnCells[column]->setIsEnabled(true);
    bool measured = false;
    for (uint64_t row = 0; row < rowCount(); ++row) {
        const PLRowInfo& info = m_rowInfos[row];
        // Measuring ends at the first row without an entry, so rows after it do not count towards
        // the width.
        if (!info.entry)
            break;
        measured = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            const uint64_t column = columns[i];
            PLTextGridCell* header = m_headerCells[column].get();
            PLTextGridCell* cell = m_columnCells[column].get();
            cell->setRowInfo(&info);
            cell->setObjectValue(info.entry->valueForColumn(header->identifier()));
            const std::shared_ptr<PLCellStyle> style = info.styleForCell(cell->identifier());
            // Row 0 needs its own test: preparedStyles starts with null, so a first row without a
            // style would otherwise compare equal and the cell would keep the attributes of its
            // previous use.
            if (row == 0 || style.get() != preparedStyles[i]) {
                cell->setCellStyle(style.get());
                cell->setScaleFactor(scaleFactor());
                preparedStyles[i] = style.get();
            }
            cell->setMinimumLineHeight(info.scaledMinimumRowHeight);
            int64_t width = int64_t(cell->neededWidth());
            // With limits of 40 and 200, a needed width of 260 becomes 200 and one of 15 becomes
            // 40. The maximum is applied last, so it wins if the limits contradict each other.
            if (const auto& description = header->columnDescription())
                width = std::min(std::max(width, description->minimumWidth()), description->maximumWidth());
            // Keeps the largest width so far: rows needing 80, 120 and 95 leave 120. Negative
            // widths are raised to 0 before the conversion to unsigned, where they would turn into
            // huge numbers.
            header->setNewWidth(std::max(header->newWidth(), uint64_t(std::max<int64_t>(width, 0))));
        }
    }
    // Without a single entry row nothing was measured: the columns keep their widths.
    if (!measured)
        return;
    PLUndoManager* undo = undoManager();
    if (undo)
        undo->beginUndoGrouping();
    int changed = 0;
    for (uint64_t column : columns) {
        PLTextGridCell* header = m_headerCells[column].get();
        const std::shared_ptr<PLColumnDescription>& description = header->columnDescription();
        if (!description || header->width() == header->newWidth())
            continue;
        // The old width must be read before setWidth() replaces it, as the undo action restores
        // this value.
        const int64_t oldWidth = description->width();
        description->setWidth(int64_t(header->newWidth()));
        header->setNewWidth(0);
        // The header's width is worked out only after the description has its new width, and the
        // column cell copies it so that header and body stay aligned.
        header->setWidth(shownColumnWidth(*header));
        m_columnCells[column]->setWidth(header->width());
        // The undo action holds the column weakly: it does not keep a column alive, and undoing
        // does nothing once the column is gone.
        const std::weak_ptr<PLColumnDescription> weak = description;
        PLDocumentInterface* doc = document();
        registerUndoAction(
            undo, description.get(),
            [weak, doc, oldWidth] {
                if (const auto column = weak.lock())
                    column->undoValues(doc, { { PLColumnWidthKey, QVariant::fromValue<qint64>(oldWidth) } });
            },
            QStringLiteral("PLUndoActionColumnWidthChange"));
        ++changed;
    }
    if (undo)
        undo->endUndoGrouping();
    if (changed == 0)
        return;
    colWidthsChanged();
    update();
    if (QWidget* header = plHeaderView())
        header->update();
    if (PLScrollView* scrollView = enclosingScrollView())
        scrollView->viewport()->update();
}

void PLGridView::fitWidthOfColumnAtIndex(uint64_t column)
{
    PLIndexSet columns;
    columns.add(column);
    fitWidthOfColumnsAtIndexes(columns);
}

void PLGridView::fitWidthOfColumnWithIdentifier(const QString& identifier)
{
    // Compares with the identifier of the column description, so header cells without a
    // description are passed over. An unknown identifier changes nothing.
    for (uint64_t column = 0; column < columnCount(); ++column) {
        const auto& description = m_headerCells[column]->columnDescription();
        if (description && description->identifier() == identifier) {
            fitWidthOfColumnAtIndex(column);
            return;
        }
    }
}

void PLGridView::fitColumnWidths()
{
    // Returning early also keeps columnCount() - 1 below from wrapping round when there are no
    // columns.
    if (columnCount() < 2)
        return;
    PLIndexSet columns;
    columns.addRange(0, columnCount() - 1);
    fitWidthOfColumnsAtIndexes(columns);
}

// Rebuilds the list of header areas whose title does not fit. The areas are copies of the column
// layout, so they match it only until columns move or change width, and the list must then be
// built again.
void PLGridView::updateHeaderToolTips()
{
    m_headerToolTips.clear();
    const double minimumHeight = m_headerStyle ? m_headerStyle->minimumRowHeight() : 0;
    // Only a header too low for a second line hides part of a long title.
    if (!(minimumHeight + 5 > m_headerHeight))
        return;
    for (uint64_t column = 0; column < columnCount(); ++column) {
        PLTextGridCell* header = m_headerCells[column].get();
        const auto& attributes = header->displayAttributes();
        const QFont font = attributes ? attributes->font : QFont();
        const double titleWidth = QFontMetricsF(font).horizontalAdvance(header->stringValue());
        // Ten units of the width are not counted as room for the title: at a width of 100, a title
        // of 91 gets a tooltip and one of 90 does not.
        if (titleWidth > double(header->width()) - 10)
            m_headerToolTips.emplace_back(
                QRectF(m_columnLayout.x(column), 0, m_columnLayout.width(column), m_scaledHeaderHeight), column);
    }
}

QString PLGridView::headerToolTipAtPoint(const QPointF& point) const
{
    for (const auto& [rect, column] : m_headerToolTips) {
        // The column is checked again because the list may be older than the present columns.
        if (rect.contains(point) && column < columnCount())
            return m_headerCells[column]->stringValue();
    }
    return {};
}

void PLGridView::setHeaderHeight(double height)
{
    // The scaled height is rounded down to a whole number: 25 at a scale of 1.5 gives 37.
    setHeaderHeights(height, std::floor(height * scaleFactor()));
}

void PLGridView::setHeaderHeights(double height, double scaledHeight)
{
    m_headerHeight = height;
    m_scaledHeaderHeight = scaledHeight;
    for (const auto& header : m_headerCells) {
        QRectF frame = header->frame();
        frame.setHeight(m_scaledHeaderHeight);
        header->setFrame(frame);
    }
    updateHeaderToolTips();
    updateCompanionSizes();
}

// Gives the header view the grid's width with the scaled header height, and the strip its own
// width with the grid's height.
void PLGridView::updateCompanionSizes()
{
    bool resized = false;
    if (auto* header = dynamic_cast<PLContentClientView*>(plHeaderView())) {
        const QSizeF wanted(minViewSize().width(), m_scaledHeaderHeight);
        // The comparison has to come before setMinViewSize(), which would make both sides equal.
        // Only the header's height and the strip's width count, as these trigger a new tiling of
        // the scroll view.
        resized |= header->minViewSize().height() != wanted.height();
        header->setMinViewSize(wanted);
        header->checkViewSize();
        header->update();
    }
    if (auto* strip = dynamic_cast<PLContentClientView*>(indikatorView())) {
        const QSizeF wanted(m_scaledIndikatorWidth, minViewSize().height());
        resized |= strip->minViewSize().width() != wanted.width();
        strip->setMinViewSize(wanted);
        strip->checkViewSize();
        strip->update();
    }
    PLScrollView* scrollView = enclosingScrollView();
    if (resized && scrollView && scrollView->documentView() == this)
        scrollView->tile();
    companionSizesDidChange();
}

QRectF PLGridView::visibleRect() const
{
    return visibleDocumentRect();
}

uint64_t PLGridView::firstVisibleRowIndex() const
{
    // Probes one unit inside the upper edge. If no row lies there, row 0 stands in; an empty grid
    // gives PLNotFound, which callers must handle.
    const uint64_t row = rowIndexAtPoint(QPointF(0, visibleRect().top() + 1));
    if (row != PLNotFound)
        return row;
    return rowCount() > 0 ? 0 : PLNotFound;
}

uint64_t PLGridView::lastVisibleRowIndex() const
{
    // Probes one unit inside the lower edge. When ten rows end above it, the fallback gives row 9.
    const uint64_t row = rowIndexAtPoint(QPointF(0, visibleRect().bottom() - 1));
    if (row != PLNotFound)
        return row;
    return rowCount() >= 2 ? rowCount() - 1 : PLNotFound;
}

void PLGridView::setValueForFocusedCell(const QVariant& value)
{
    // x is the column and y the row. Negative values mean no focused cell and must be caught
    // before the conversion to unsigned.
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0)
        return;
    setValueForCellAtRow(value, uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x));
}
