#pragma once

#include <cstdint>

struct PLRowInfo;

/// The heights of sheet rows split into n detail lines. The lines of a row share its height, separated by a
/// horizontal grid line each: with L the line width and m = (n − 1) × L, a row is m + n × the line height.
/// Rows get at least n times the minimum height of their usage detail style. Heights and line heights are
/// never below 1 point, so a style of minimum height 0 with grid lines off still advances every loop.
class PLUsageDetailRowHeights
{
public:
    PLUsageDetailRowHeights(uint64_t lineCount, uint64_t horizontalLineWidth, double scaleFactor);

    uint64_t lineCount() const { return m_lineCount; }
    /// m: the room of the separators between the lines of one row.
    uint64_t separators() const { return (m_lineCount - 1) * m_lineWidth; }

    /// floor((h − m) / n), at least 1 (also for a row lower than its separators).
    uint64_t detailRowHeightForRowHeight(uint64_t rowHeight) const;
    /// The sheet's scaled default row height x for a grid of several lines: the larger of x and
    /// m + ceil(trunc(n × minimum) × s), minimum being the usage detail style's minimum of normal tasks.
    double scaledDefaultRowHeightForRowHeight(double rowHeight, double minimumLineHeight) const;
    /// Raises a row's minimums and heights to what its n lines need (minimumLineHeight: its usage detail
    /// style's minimum) and sets the line heights; a one-line row lower than the sheet's scaled default
    /// height gets the default heights as line heights.
    void processRow(
        PLRowInfo& row, double minimumLineHeight, uint64_t defaultRowHeight, uint64_t scaledDefaultRowHeight) const;
    /// A row's height changed in the sheet: the lines share it anew and the row drops what they cannot
    /// share; a custom height follows.
    void rowHeightWillChange(PLRowInfo& row) const;

private:
    uint64_t lineHeightFor(uint64_t rowHeight) const;

    uint64_t m_lineCount;
    uint64_t m_lineWidth;
    double m_scaleFactor;
};
