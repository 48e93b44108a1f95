/*
 * Shares the height of a row among its detail lines and raises rows that are too low for them.
 * Plain and scaled heights are divided separately by the same helper, each down to whole points,
 * so a scaled line height need not equal the plain one times the scale.
 */
#include "views/usage/PLUsageDetailRowHeights.h"

#include "grid/PLRowInfo.h"

#include <algorithm>
#include <cmath>

// At least one line keeps the division and the unsigned n − 1 valid; a scale that is not positive
// counts as 1.
PLUsageDetailRowHeights::PLUsageDetailRowHeights(uint64_t lineCount, uint64_t horizontalLineWidth, double scaleFactor)
    : m_lineCount(std::max<uint64_t>(lineCount, 1))
    , m_lineWidth(horizontalLineWidth)
    , m_scaleFactor(scaleFactor > 0 ? scaleFactor : 1.0)
{ }

uint64_t PLUsageDetailRowHeights::lineHeightFor(uint64_t rowHeight) const
{
    // Heights are unsigned: a row lower than its separators would wrap around.
    const uint64_t m = separators();
    if (rowHeight <= m)
        return 1;
    // With 3 lines and a line width of 1, a height of 52 gives 50 / 3 = 16; the remainder of 2 is
    // dropped.
    return std::max<uint64_t>((rowHeight - m) / m_lineCount, 1);
}

uint64_t PLUsageDetailRowHeights::detailRowHeightForRowHeight(uint64_t rowHeight) const
{
    return lineHeightFor(rowHeight);
}

double PLUsageDetailRowHeights::scaledDefaultRowHeightForRowHeight(double rowHeight, double minimumLineHeight) const
{
    if (m_lineCount < 2)
        return rowHeight;
    const double lines = std::trunc(double(m_lineCount) * std::max(minimumLineHeight, 0.0));
    // Separators are not scaled: 3 lines of minimum 17 at scale 1.25 need 2 + ceil(63.75) = 66.
    return std::max(rowHeight, double(separators()) + std::ceil(lines * m_scaleFactor));
}

void PLUsageDetailRowHeights::processRow(
    PLRowInfo& row, double minimumLineHeight, uint64_t defaultRowHeight, uint64_t scaledDefaultRowHeight) const
{
    const uint64_t e = uint64_t(std::trunc(double(m_lineCount) * std::max(minimumLineHeight, 0.0)));
    const uint64_t f = e + separators();
    if (row.minTableRowHeight < f) {
        row.minTableRowHeight = f;
        row.minRowHeight = f;
        row.scaledMinimumRowHeight = separators() + uint64_t(std::ceil(double(e) * m_scaleFactor));
        // A row already high enough keeps its heights; only its minimums rise.
        if (row.rowHeight < f) {
            row.rowHeight = f;
            row.scaledRowHeight = row.scaledMinimumRowHeight;
        }
    }
    if (m_lineCount >= 2) {
        row.detailRowHeight = lineHeightFor(row.rowHeight);
        row.scaledDetailRowHeight = lineHeightFor(row.scaledRowHeight);
        // The row is rebuilt from its lines, so a height of 52 becomes 2 + 3 × 16 = 50.
        row.rowHeight = separators() + m_lineCount * row.detailRowHeight;
        row.scaledRowHeight = separators() + m_lineCount * row.scaledDetailRowHeight;
        return;
    }
    row.rowHeight = std::max<uint64_t>(row.rowHeight, 1);
    row.scaledRowHeight = std::max<uint64_t>(row.scaledRowHeight, 1);
    // The row itself stays low: at 12 against a default of 17, its scaled line height is 17.
    if (row.scaledRowHeight < scaledDefaultRowHeight) {
        row.detailRowHeight = std::max<uint64_t>(defaultRowHeight, 1);
        row.scaledDetailRowHeight = scaledDefaultRowHeight;
    } else {
        row.detailRowHeight = row.rowHeight;
        row.scaledDetailRowHeight = row.scaledRowHeight;
    }
}

void PLUsageDetailRowHeights::rowHeightWillChange(PLRowInfo& row) const
{
    row.detailRowHeight = lineHeightFor(row.rowHeight);
    row.scaledDetailRowHeight = lineHeightFor(row.scaledRowHeight);
    row.rowHeight = separators() + m_lineCount * row.detailRowHeight;
    row.scaledRowHeight = separators() + m_lineCount * row.scaledDetailRowHeight;
    // Zero means no custom height and must stay zero.
    if (row.customRowHeight != 0)
        row.customRowHeight = row.rowHeight;
}
