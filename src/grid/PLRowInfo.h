#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class PLCellStyle;
class PLEntry;
class PLStyle;

/// The greatest row height, in unscaled points.
inline constexpr uint64_t PLMaximumRowHeight = 30000;

/// A row height read from a file or a style as a row may use it: 0 (none) for nothing or a negative value,
/// never above `PLMaximumRowHeight`.
uint64_t PLCappedRowHeight(double height);

/// The record of one grid row. The grid, the sheets, the usage views and printing read and write its
/// fields directly. Heights are whole points, unscaled unless their name says scaled.
struct PLRowInfo
{
    /// The style of the row; its cell style gives row colour and font.
    std::shared_ptr<PLStyle> rowStyle;
    /// Anything an owner attaches to the row.
    QVariant representedObject;
    /// Top edge of the row in the grid, in scaled points (set by the row layout).
    uint64_t rowOriginY = 0;
    uint64_t rowHeight = 0;
    /// A height the user set; 0 = none.
    uint64_t customRowHeight = 0;
    /// The height the row takes on screen.
    uint64_t scaledRowHeight = 0;
    uint64_t minRowHeight = 0;
    /// The minimum the table alone asks for.
    uint64_t minTableRowHeight = 0;
    /// Height of one detail line of the usage grid.
    uint64_t detailRowHeight = 0;
    uint64_t scaledDetailRowHeight = 0;
    uint64_t printRowHeight = 0;
    uint64_t minPrintRowHeight = 0;
    /// The index the owner gives the row.
    uint64_t rowIndex = 0;
    /// The grid's scale factor when the row was built.
    double scaleFactor = 0;
    /// The sheet is paired with a bar chart: the bar style's heights take part in the row's height.
    bool isBarViewVisible = false;
    bool isManualScheduled = false;
    /// One of the empty rows after the entries, or a row of a blank task.
    bool isEmpty = false;
    /// The entry shown; null for an empty row. The project owns it.
    PLEntry* entry = nullptr;
    /// `minRowHeight` scaled, or the bar style's minimum at the scale.
    uint64_t scaledMinimumRowHeight = 0;

    /// Recomputes the minimum heights from the row style.
    void updateMinHeight();
    uint64_t minimumRowHeight() const { return isBarViewVisible ? minRowHeight : minTableRowHeight; }
    uint64_t minimumTableRowHeight() const { return minTableRowHeight; }
    /// The height on screen of `rowHeight` at the scale: through the bar style while a bar chart is beside
    /// the sheet (rows at their minimum take the bar style's scaled minimum), else rounded up.
    double calcScaledRowHeight(double scale) const;
    /// `scaledRowHeight` back to unscaled points, rounded down.
    double calcUnScaledRowHeight(double scale) const;
    /// The cell style of a column in this row.
    std::shared_ptr<PLCellStyle> styleForCell(const QString& identifier) const;
    /// A copy without the scaled detail and minimum heights, which belong to a laid-out grid.
    PLRowInfo copy() const;
};
