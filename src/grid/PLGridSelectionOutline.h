#pragma once

#include "grid/PLColumnLayout.h"
#include "grid/PLRowInfo.h"
#include "platform/PLIndexSet.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <vector>

/// The outlines a sheet draws around its selection (beside `PLGridSelection`, which keeps what is selected):
/// in the content, one point inside it (cells), in the header (columns) and in the row strip (rows).
struct PLGridSelectionOutlines
{
    QPainterPath content;
    QPainterPath contentInner;
    QPainterPath header;
    QPainterPath indicator;
    /// The content outline's bounds grown by 1; null without an outline.
    QRectF bounds;
};

/// The sheet's rows and columns that the outlines follow. Rows span [0, rowWidth], columns [0, columnHeight].
struct PLGridOutlineGeometry
{
    const std::vector<PLRowInfo>* rows = nullptr;
    const PLColumnLayout* columns = nullptr;
    uint64_t columnCount = 0;
    double rowWidth = 0;
    double columnHeight = 0;
    double headerHeight = 0;
    double indicatorWidth = 0;

    uint64_t rowCount() const { return rows ? rows->size() : 0; }
    QRectF rowRect(uint64_t row) const;
    QRectF columnRect(uint64_t column) const;
    /// A cell's rectangle, one point smaller at the sheet's left and top edges; null outside the sheet.
    QRectF selectionCellRect(uint64_t row, uint64_t column) const;
};

/// The outlines of selected rows (each run of rows), else of selected columns (each run), else of the selected
/// cells (a rectangle for one cell; for more, the border of their union, in time that follows the index
/// ranges, never the number of cells).
PLGridSelectionOutlines gridSelectionOutlines(
    const PLIndexSet& rows, const PLIndexSet& columns, const PLIndexSet& cells, const PLGridOutlineGeometry& geometry);
