/*
 * Keeps the height of the grid's rows and the layout that follows from it. A row holds an unscaled
 * height, an optional custom height that takes its place, and a scaled height derived from the
 * unscaled one. The setters change the unscaled values and pass through applyScaledRowHeight to
 * rowHeightChanged, which lays out the rows from there down, resizes the document and repaints;
 * updateRowHints lays out all rows instead. Heights changed in an entry arrive through
 * rowHeightDidChange. The text measuring finds the height that wrapped cells need and remembers
 * its results per entry, as formatting and measuring are repeated for many rows.
 */
#include "grid/PLRowLayout.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <algorithm>
#include <cmath>

// Row layout and row heights of the grid.

void PLGridView::setDefaultRowHeight(uint64_t height)
{
    // The lower bound is applied last, so a height of 0 becomes 1 and no default row is without
    // height.
    m_defaultRowHeight = std::max<uint64_t>(std::min<uint64_t>(height, PLMaximumRowHeight), 1);
}

void PLGridView::updateRowHints()
{
    const PLRowLayout::Extent extent = PLRowLayout::layoutRows(m_rowInfos, m_horizontalLineWidth, m_defaultRowHeight);
    m_smallestRowHeight = extent.smallestRowHeight;
    m_greatestRowHeight = extent.greatestRowHeight;
    m_rowsHeight = extent.height;
    // An empty grid still takes the height of one default row, so its view does not shrink to
    // nothing.
    const double height = m_rowInfos.empty() ? double(m_scaledDefaultRowHeight) : double(extent.height);
    setMinViewSize(QSizeF(minViewSize().width(), height));
    checkViewSize();
    updateCompanionSizes();
}

uint64_t PLGridView::rowIndexAtY(double y) const
{
    return PLRowLayout::rowAtY(m_rowInfos, y, m_rowsHeight);
}

uint64_t PLGridView::getRowHeight(uint64_t row) const
{
    const PLRowInfo* info = rowInfoForRow(row);
    return info ? info->scaledRowHeight : uint64_t(m_scaledDefaultRowHeight);
}

uint64_t PLGridView::getMinimunRowHeight(uint64_t row) const
{
    // A row without an info counts as a default row here, so its minimum is the default height at
    // the current scale.
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info)
        return uint64_t(m_scaledDefaultRowHeight);
    // Rounded down: a minimum of 17 at a scale of 1.25 is 21.25 and gives 21.
    return uint64_t(std::floor(double(info->minimumRowHeight()) * scaleFactor()));
}

uint64_t PLGridView::getMaximumRowHeight(uint64_t) const
{
    return uint64_t(std::floor(scaleFactor() * double(PLMaximumRowHeight)));
}

void PLGridView::rowHeightChanged(uint64_t row)
{
    if (row < m_rowInfos.size()) {
        // Only the rows below move.
        m_rowsHeight = PLRowLayout::relayoutAfterRow(m_rowInfos, row, m_horizontalLineWidth);
        // The two extremes are only widened here. When the smallest row grows, the old value stays
        // as a lower bound until updateRowHints goes through all rows.
        m_smallestRowHeight = std::min(m_smallestRowHeight, m_rowInfos[row].rowHeight);
        m_greatestRowHeight = std::max(m_greatestRowHeight, m_rowInfos[row].rowHeight);
        setMinViewSize(QSizeF(minViewSize().width(), double(m_rowsHeight)));
        checkViewSize();
        updateCompanionSizes();
    } else {
        updateRowHints();
    }
    updateSelectionPath();
    // Everything from the row's top down moves.
    const QRectF visible = visibleDocumentRect();
    // Rows above keep their place, so painting starts at the row's top. For an index past the rows
    // the whole visible area is painted.
    const double top = row < m_rowInfos.size() ? double(m_rowInfos[row].rowOriginY) : visible.top();
    const QRectF dirty(visible.left(), top, visible.width(), std::max(0.0, visible.bottom() - top));
    update(QRectF(widgetPointFromDocument(dirty.topLeft()), dirty.size()).toAlignedRect());
    if (QWidget* strip = indikatorView())
        strip->update();
    rowHeightsChanged();
}

void PLGridView::applyScaledRowHeight(PLRowInfo& row, uint64_t rowIndex)
{
    // The scaled height is always worked out again from the unscaled one, so a scaled value set by
    // a caller lasts only until here and limits on the unscaled height show in the result.
    row.scaledRowHeight = uint64_t(row.calcScaledRowHeight(scaleFactor()));
    rowHeightChanged(rowIndex);
}

void PLGridView::rowHeightDidChange(const PLNotification& notification)
{
    const auto entry = notification.userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>();
    uint64_t rowIndex = 0;
    PLRowInfo* row = rowInfoWithEntry(entry.get(), &rowIndex);
    // The entry may not be shown in this grid; its notification is then ignored.
    if (!row || !row->entry)
        return;
    const QString table = m_displayConfig ? m_displayConfig->currentTableName() : QString();
    const QString view = m_displayConfig ? m_displayConfig->name() : QString();
    const uint64_t old = row->rowHeight;
    // Heights come from the file unchecked: cap them where they are read.
    row->rowHeight = PLCappedRowHeight(double(row->entry->rowHeightForTable(table, view)));
    row->customRowHeight = PLCappedRowHeight(double(row->entry->customRowHeightForTable(table, view)));
    // A custom height of 0 means that there is none. A stored height of 20 with a custom one of 35
    // gives 35; when both are 0, the row's minimum is used, and at least 1.
    if (row->customRowHeight != 0)
        row->rowHeight = row->customRowHeight;
    if (row->rowHeight == 0)
        row->rowHeight = std::max<uint64_t>(row->minimumRowHeight(), 1);
    row->scaledRowHeight = uint64_t(row->calcScaledRowHeight(scaleFactor()));
    // The layout runs only for a changed height, while the repaint and rowHeightsChanged below
    // follow in either case.
    if (row->rowHeight != old)
        rowHeightChanged(rowIndex);
    update();
    rowHeightsChanged();
}

void PLGridView::setRowHeight(uint64_t height, uint64_t rowIndex)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    if (!row)
        return;
    // The maximum is applied last and so wins over a row minimum that is larger.
    const uint64_t wanted = std::min(std::max(height, row->minRowHeight), PLMaximumRowHeight);
    if (wanted == row->rowHeight)
        return;
    row->rowHeight = wanted;
    applyScaledRowHeight(*row, rowIndex);
}

void PLGridView::setCustomRowHeight(uint64_t height, uint64_t rowIndex)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    if (!row || height == row->rowHeight)
        return;
    height = std::min(height, PLMaximumRowHeight);
    // A height not above the minimum is no custom height. With a minimum of 18, 30 is kept as
    // custom, while 12 stores 0 and the row is 18 high.
    row->customRowHeight = height > row->minRowHeight ? height : 0;
    row->rowHeight = std::max(height, row->minRowHeight);
    applyScaledRowHeight(*row, rowIndex);
}

void PLGridView::setScaledRowHeight(uint64_t scaledHeight, uint64_t rowIndex, bool ignoreConstraints)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    // A custom height was set on purpose and is not overridden by an automatic one.
    if (!row || scaledHeight == getRowHeight(rowIndex) || row->customRowHeight != 0)
        return;
    // calcUnScaledRowHeight is given only the scale, so the wanted height has to be in the row
    // before the call.
    row->scaledRowHeight = scaledHeight;
    const uint64_t unscaled
        = std::min(PLCappedRowHeight(row->calcUnScaledRowHeight(scaleFactor())), PLMaximumRowHeight);
    row->rowHeight = ignoreConstraints ? unscaled : std::max(unscaled, row->minRowHeight);
    applyScaledRowHeight(*row, rowIndex);
}

void PLGridView::setScaledCustomRowHeight(uint64_t scaledHeight, uint64_t rowIndex, bool ignoreConstraints)
{
    PLRowInfo* row = rowInfoForRow(rowIndex);
    if (!row || scaledHeight == getRowHeight(rowIndex))
        return;
    row->scaledRowHeight = scaledHeight;
    const uint64_t unscaled = PLCappedRowHeight(row->calcUnScaledRowHeight(scaleFactor()));
    // This is what a row resize calls on each move. With a minimum of 18, a height that unscales
    // to 30 becomes custom; one that unscales to 15 clears the custom height and the row falls
    // back to 18, unless the constraints are ignored.
    const bool takes = ignoreConstraints || unscaled > row->minRowHeight;
    row->customRowHeight = takes ? unscaled : 0;
    row->rowHeight = takes ? unscaled : row->minRowHeight;
    applyScaledRowHeight(*row, rowIndex);
}

uint64_t PLGridView::maxTextHeight(const PLRowInfo& row, bool scaled, bool excludeCurrent)
{
    uint64_t height = 0;
    measureTextHeights(row, excludeCurrent, scaled ? nullptr : &height, scaled ? &height : nullptr);
    return height;
}

// Measures unscaled in the first pass and scaled in the second; a null result pointer leaves its
// pass out. Each result starts at the row's minimum and grows to the tallest wrapped cell, so a
// row without an entry just gets the minimum.
void PLGridView::measureTextHeights(const PLRowInfo& row, bool excludeCurrent, uint64_t* unscaled, uint64_t* scaled)
{
    const uint64_t minimums[2] = { row.minimumRowHeight(), row.scaledMinimumRowHeight };
    uint64_t* heights[2] = { unscaled, scaled };
    for (int pass = 0; pass < 2; ++pass) {
        if (heights[pass])
            *heights[pass] = minimums[pass];
    }
    if (!row.entry)
        return;
    const double scales[2] = { 1.0, scaleFactor() };
    const QString editedColumn = excludeCurrent && m_currentTextCell ? m_currentTextCell->identifier() : QString();
    std::vector<MeasuredTextHeight>& measured = m_textHeights[row.entry];
    for (const auto& cell : m_columnCells) {
        // A cell that does not wrap is one line of its font, which the row's minimum covers.
        if (!cell->wraps() || (!editedColumn.isEmpty() && cell->identifier() == editedColumn))
            continue;
        const QString& identifier = cell->identifier();
        // The slots of the passes asked for; the text stands when each holds it from this generation.
        MeasuredTextHeight* slots[2] = { nullptr, nullptr };
        bool textStands = true;
        for (int pass = 0; pass < 2; ++pass) {
            if (!heights[pass])
                continue;
            const double scale = scales[pass];
            const uint64_t minimum = minimums[pass];
            // At a scale of 1 with equal minimums the second pass finds the first one's slot, and
            // the text is measured once for both.
            auto slot = std::find_if(measured.begin(), measured.end(), [&](const MeasuredTextHeight& m) {
                return m.scale == scale && m.minimum == minimum && m.identifier == identifier;
            });
            // A new slot is of no generation: its text is read.
            if (slot == measured.end()) {
                measured.push_back(MeasuredTextHeight { identifier, {}, {}, 0, scale, minimum, 0, 0 });
                slots[pass] = &measured.back();
                // The vector may have moved: the first pass's slot is looked up again.
                if (pass == 1 && slots[0])
                    slots[0] = &*std::find_if(measured.begin(), measured.end(), [&](const MeasuredTextHeight& m) {
                        return m.scale == scales[0] && m.minimum == minimums[0] && m.identifier == identifier;
                    });
            } else {
                slots[pass] = &*slot;
            }
            // One slot from an older generation is enough to have the value read again for both
            // passes.
            textStands = textStands && slots[pass]->generation == m_textGeneration;
        }
        // Reading a value formats it: done only when the text may have changed or must be measured again.
        bool valueLoaded = false;
        const auto loadValue = [&] {
            if (!valueLoaded)
                cell->setObjectValue(row.entry->valueForColumn(identifier));
            valueLoaded = true;
        };
        QString text;
        if (textStands) {
            // All slots asked for hold the text of this generation, so the first of them will do.
            text = slots[heights[0] ? 0 : 1]->text;
        } else {
            loadValue();
            text = cell->stringValue();
        }
        if (text.isEmpty()) {
            // An empty text adds no height; its slot remembers that it was empty.
            for (MeasuredTextHeight* slot : slots) {
                if (slot) {
                    slot->text.clear();
                    slot->generation = m_textGeneration;
                }
            }
            continue;
        }
        const std::shared_ptr<PLCellStyle> style = row.styleForCell(identifier);
        const QFont& font = m_measuringFonts.fontOf(style.get());
        for (int pass = 0; pass < 2; ++pass) {
            MeasuredTextHeight* slot = slots[pass];
            if (!slot)
                continue;
            // A new generation alone does not measure again: if the text read is the same and
            // neither width nor font has changed, the old height stands.
            if (slot->width != cell->width() || slot->text != text || slot->font != font) {
                // The cell serves all rows of its column and may still hold another row's value
                // when the text came from the slot.
                loadValue();
                cell->setCellStyle(style.get());
                cell->setIsEnabled(true);
                cell->setScaleFactor(scales[pass]);
                cell->setMinimumLineHeight(minimums[pass]);
                slot->width = cell->width();
                slot->text = text;
                slot->font = font;
                slot->height = PLCappedRowHeight(cell->scaledNaturalHeight());
            }
            slot->generation = m_textGeneration;
            *heights[pass] = std::max(*heights[pass], slot->height);
        }
    }
}

uint64_t PLGridView::getMaxTextHeightForRowInfo(const PLRowInfo& row)
{
    return maxTextHeight(row, false, false);
}

uint64_t PLGridView::getMaxScaledTextHeightForRowInfo(const PLRowInfo& row)
{
    return maxTextHeight(row, true, false);
}

std::pair<uint64_t, uint64_t> PLGridView::getMaxTextHeightsForRowInfo(const PLRowInfo& row)
{
    std::pair<uint64_t, uint64_t> heights;
    // One walk over the cells gives both heights, so a value is formatted at most once for the
    // two.
    measureTextHeights(row, false, &heights.first, &heights.second);
    return heights;
}

uint64_t PLGridView::getMaxTextHeightInRow(uint64_t rowIndex, bool excludeCurrent)
{
    const PLRowInfo* row = rowInfoForRow(rowIndex);
    return row ? maxTextHeight(*row, false, excludeCurrent) : 0;
}

uint64_t PLGridView::getMaxScaledTextHeightInRow(uint64_t rowIndex, bool excludeCurrent)
{
    const PLRowInfo* row = rowInfoForRow(rowIndex);
    return row ? maxTextHeight(*row, true, excludeCurrent) : 0;
}

void PLGridView::setScaleFactor(double scale)
{
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // scales.
    if (scale == scaleFactor() || !(scale > 0))
        return;
    // Comes first because the measures below ask scaleFactor() for the new value.
    PLContentClientView::setScaleFactor(scale);
    if (m_currentTextCell)
        abortEditing();
    m_scaledHeaderHeight = std::floor(m_headerHeight * scale);
    m_scaledIndikatorWidth = scaledIndikatorWidthForIds();
    // Rounding down could give 0 at a small scale: a default of 18 at 0.05 is 0.9. At least 1 is
    // kept.
    m_scaledDefaultRowHeight = std::max<int64_t>(int64_t(std::floor(double(m_defaultRowHeight) * scale)), 1);
    if (columnCount() > 0) {
        // The fonts grow by whole sizes: a column that fits its format's widest value is measured again.
        refitShownColumnWidths(false);
        updateRowHints();
        updateColumns();
        updateSelectionPath();
        if (m_textObject && m_currentTextCell)
            m_currentTextCell->setScaleFactor(scale);
    }
    updateCompanionSizes();
    update();
}
