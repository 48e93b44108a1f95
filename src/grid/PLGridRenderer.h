#pragma once

#include "foundation/PLDrawContext.h"
#include "grid/PLColumnLayout.h"
#include "grid/PLRowInfo.h"
#include "grid/cells/PLCellPaintOptions.h"
#include "platform/PLIndexSet.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PLCellStyle;
class PLDocumentInterface;
class PLEntry;
class PLFixedVerticalCell;
class PLStyleManager;
class PLTextGridCell;
class QPainter;

/// The numbers a sheet paints from: its rows (origins as prefix sums), its columns, the cells that paint
/// each column and the sizes around them. The grid fills it from its own layout before each paint; nothing
/// here is owned.
struct PLGridPaintGeometry
{
    const std::vector<PLRowInfo>* rows = nullptr;
    /// The rows that show entries (the rest are the empty rows below them).
    uint64_t entryCount = 0;
    /// The height of every row with its line, for the search from y to row.
    uint64_t rowsHeight = 0;
    const PLColumnLayout* columns = nullptr;
    const std::vector<std::unique_ptr<PLTextGridCell>>* dataCells = nullptr;
    const std::vector<std::unique_ptr<PLTextGridCell>>* headerCells = nullptr;
    PLFixedVerticalCell* indicatorCell = nullptr;
    double scaleFactor = 1.0;
    uint64_t horizontalLineWidth = 1;
    uint64_t verticalLineWidth = 1;
    int64_t scaledDefaultRowHeight = 1;
    /// The width of a column past the last one (scaled).
    uint64_t defaultColumnWidth = 0;
    double headerHeight = 0;
    double indicatorWidth = 0;
    int64_t columnEndSpace = 0;
    /// The width the columns end at, the empty end space included, and the width and height of the area the
    /// sheet covers (its document or its view, the larger).
    double minViewWidth = 0;
    double boundsWidth = 0;
    double boundsHeight = 0;
    bool drawsVerticalLine = true;
    bool drawsHorizontalLine = true;
    /// Called for each data cell of an entry row after it took the row's options and before it paints (the
    /// grid's will-draw messages); none when the grid does not ask for them.
    std::function<void(PLTextGridCell& cell, uint64_t row, uint64_t column, const PLRowInfo& info)> willDrawCell;

    uint64_t rowCount() const { return rows ? rows->size() : 0; }
    const PLRowInfo& row(uint64_t index) const { return (*rows)[index]; }
    /// The row covering y; `PLNotFound` above the first row or below the last.
    uint64_t rowAtY(double y) const;
    /// A row's scaled height; the default height past the rows.
    uint64_t rowHeight(uint64_t index) const;
    /// A column's width; the default width past the columns.
    uint64_t columnWidth(uint64_t column) const;
};

/// What a paint shows beside the values: focus, selection, edit and drag marks.
struct PLGridPaintState
{
    PLGridCoord focusedCell;
    int64_t focusedRow = -1;
    PLIndexSet selectedRows;
    PLIndexSet selectedCols;
    bool cellsSelected = false;
    /// The outlines of the selection in the content, the header and the row strip.
    QPainterPath selectionPath;
    QPainterPath headerSelectionPath;
    QPainterPath indicatorSelectionPath;
    bool hideSelection = false;
    /// A cell is edited in place: the focused cell's background belongs to the editor.
    bool editing = false;
    /// Critical tasks and overallocated entries take the attention colour (where the view asks for it).
    bool useAttentionColor = true;
    bool rowMoving = false;
    bool columnMoving = false;
    QRectF draggingRect;
    /// The row strip shows the left end of the sheet.
    bool atLeftEdge = true;
    /// The entry whose assignments changed last: its row shows the smart tag.
    const PLEntry* changedEntry = nullptr;
};

/// The sheet's painter: rows with their cells, grid lines, the focused row, the selection outline and the
/// drag marks, the header, the row strip with its indicator cells and the areas around the sheet, for any
/// rectangle and any painter, from the grid geometry and a paint state. Screen, print preview, paper and
/// image export paint through it; it reads the display configuration and the styles and changes none.
class PLGridRenderer
{
public:
    void setDocument(PLDocumentInterface* document) { m_document = document; }
    void setDisplayConfig(const PLGridViewDisplayConfig* config) { m_config = config; }
    void setStyleManager(PLStyleManager* styles) { m_styles = styles; }
    void setHeaderStyle(const PLCellStyle* style) { m_headerStyle = style; }

    /// The content: background, rows, grid lines, the selection outline and the drag mark.
    void paintContent(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state, const PLDrawContext& context) const;
    /// The rows' own background colours across the rectangle, from startRow on.
    void paintRowBackgrounds(
        QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry, uint64_t startRow) const;
    /// The area of the content's clip view that the sheet does not cover: row bands, lines and selection.
    void paintClipBackground(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state, const PLDrawContext& context) const;
    void paintCorner(QPainter& painter, const QRectF& rect, const PLDrawContext& context) const;
    void paintHeader(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state, const PLDrawContext& context) const;
    void paintHeaderClipBackground(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state, const PLDrawContext& context) const;
    void paintIndicator(QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state, const PLDrawContext& context) const;
    void paintIndicatorClipBackground(
        QPainter& painter, const QRectF& rect, const PLGridPaintGeometry& geometry, const PLDrawContext& context) const;

    /// The options of one data cell of a row: its style, value and state.
    PLCellPaintOptions cellOptions(
        const PLTextGridCell& cell, const PLRowInfo& row, double scaleFactor, const PLDrawContext& context) const;
    /// Loads the cell with the options and paints it in the frame.
    static void paintCell(QPainter& painter, PLTextGridCell& cell, const QRectF& frame,
        const PLCellPaintOptions& options, const PLDrawContext& context);

private:
    void paintRow(QPainter& painter, uint64_t row, const QRectF& rect, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state, const PLDrawContext& context) const;
    void paintLines(QPainter& painter, const QRectF& clip, uint64_t startRow, const PLGridPaintGeometry& geometry,
        const PLDrawContext& context) const;
    void addSelectionRuns(QPainterPath& path, const QRectF& clip, const PLGridPaintGeometry& geometry,
        const PLGridPaintState& state) const;

    PLDocumentInterface* m_document = nullptr;
    const PLGridViewDisplayConfig* m_config = nullptr;
    PLStyleManager* m_styles = nullptr;
    const PLCellStyle* m_headerStyle = nullptr;
};
