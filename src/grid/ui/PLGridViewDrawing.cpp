/*
 * Gathers a grid's layout and selection into two plain structures and passes them to the renderer
 * that does the painting. Each draw method builds what its part needs afresh from the view's
 * members, so nothing has to be kept in step between paints. Before each call the one shared
 * renderer is given the current document, display configuration and styles. Where a part shows
 * selection, its state first goes through a filter that strips the selection for exported images.
 */
#include "grid/PLGridRenderer.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"

#include <algorithm>
#include <cmath>

// The grid paints through its renderer (src/grid): these hand it the grid's geometry and paint state.

namespace {

/// A picture of the sheet for export shows no selection, while the sheet on screen keeps its own.
PLGridPaintState paintStateForContext(PLGridPaintState state, const PLDrawContext& context)
{
    // The state came by value, so these changes reach just the copy handed to the renderer. A
    // focused row of -1 stands for no row.
    if (context.target == PLDrawTarget::ExportImage) {
        state.hideSelection = true;
        state.selectedRows = PLIndexSet();
        state.selectedCols = PLIndexSet();
        state.cellsSelected = false;
        state.focusedRow = -1;
        state.focusedCell = PLGridCoord {};
    }
    return state;
}

} // namespace

QRectF PLGridView::contentBounds() const
{
    // Without rows the columns are still there: a picture of the empty sheet keeps its header.
    const double width = minViewSize().width() - double(m_columnEndSpace);
    // entryCount() is tested first because 0 - 1 would wrap around as an unsigned index in the
    // lookup below.
    if (entryCount() == 0)
        return QRectF(0, 0, std::max(0.0, width), 0);
    // The height ends at the last row with an entry, not at the blank rows after it. With an
    // origin of 180 and a height of 20 the result is 180 + 20 + 1 = 201.
    const PLRowInfo& last = m_rowInfos[entryCount() - 1];
    return QRectF(0, 0, width, double(last.rowOriginY + last.scaledRowHeight + 1));
}

PLGridPaintGeometry PLGridView::paintGeometry() const
{
    // Rows, columns and cells are passed as pointers into the grid's own members, so the geometry
    // is good for the current paint call and must not be kept past a change to them.
    PLGridPaintGeometry geometry;
    geometry.rows = &m_rowInfos;
    geometry.entryCount = entryCount();
    geometry.rowsHeight = m_rowsHeight;
    geometry.columns = &m_columnLayout;
    geometry.dataCells = &m_columnCells;
    geometry.headerCells = &m_headerCells;
    geometry.indicatorCell = m_indikatorCell.get();
    geometry.scaleFactor = scaleFactor();
    geometry.horizontalLineWidth = m_horizontalLineWidth;
    geometry.verticalLineWidth = m_verticalLineWidth;
    geometry.scaledDefaultRowHeight = m_scaledDefaultRowHeight;
    // The scaled width is rounded down to a whole number: a default of 75 at a scale of 1.5 gives
    // 112.5, stored as 112.
    geometry.defaultColumnWidth = uint64_t(std::floor(double(m_defaultColWidth) * scaleFactor()));
    geometry.headerHeight = m_scaledHeaderHeight;
    geometry.indicatorWidth = m_scaledIndikatorWidth;
    geometry.columnEndSpace = m_columnEndSpace;
    geometry.minViewWidth = minViewSize().width();
    geometry.boundsWidth = boundsWidth();
    // The document may be shorter than the view, so the larger height is used and the bounds cover
    // the view's minimum size.
    geometry.boundsHeight = std::max(documentSize().height(), minViewSize().height());
    geometry.drawsVerticalLine = m_options.drawsVerticalLine;
    geometry.drawsHorizontalLine = m_options.drawsHorizontalLine;
    // The hook is set only on request, which spares the other grids a call per cell. It needs a
    // non-const grid because willDrawCell may change things, hence the cast out of this const
    // method.
    if (m_options.shouldCallWillDrawMessages) {
        auto* grid = const_cast<PLGridView*>(this);
        geometry.willDrawCell = [grid](PLTextGridCell& cell, uint64_t row, uint64_t column, const PLRowInfo& info) {
            grid->willDrawCell(cell, row, column, info);
        };
    }
    return geometry;
}

PLGridPaintState PLGridView::paintState() const
{
    PLGridPaintState state;
    state.focusedCell = m_focusedCell;
    state.focusedRow = m_focusedRow;
    state.selectedRows = m_selectedRows;
    state.selectedCols = m_selectedCols;
    // The renderer gets just the fact that cells are selected; their shape travels in the three
    // outline paths below, one for each part of the grid.
    state.cellsSelected = !m_selectedCells.isEmpty();
    state.selectionPath = m_selectionOutlines.content;
    state.headerSelectionPath = m_selectionOutlines.header;
    state.indicatorSelectionPath = m_selectionOutlines.indicator;
    state.hideSelection = m_options.hideSelection;
    state.editing = isEditing();
    state.useAttentionColor = m_options.shouldUseAttentionColor;
    state.rowMoving = isMovingRows();
    state.columnMoving = isMovingColumns();
    state.draggingRect = m_draggingRect;
    state.atLeftEdge = visibleRect().x() <= 0;
    // A change type of 0 means there is no entry to mark. The state takes a plain pointer without
    // ownership, so it too is meant for one paint only.
    const PLProject* project = document() ? document()->project() : nullptr;
    if (project && project->lastAssignmentChangeType() != 0)
        state.changedEntry = project->lastAssignmentChangeEntry().get();
    return state;
}

// Every draw method goes through here, so a changed document, style or configuration is picked up
// at the next paint without a separate notification. The reference is to one member object, not to
// a renderer per call.
const PLGridRenderer& PLGridView::renderer() const
{
    m_renderer.setDocument(document());
    m_renderer.setDisplayConfig(m_displayConfig);
    m_renderer.setStyleManager(styleManager());
    m_renderer.setHeaderStyle(m_headerStyle.get());
    return m_renderer;
}

void PLGridView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintContent(painter, rect, paintGeometry(), paintStateForContext(paintState(), context), context);
}

// Takes no paint state, so the backgrounds drawn here cannot depend on selection or focus.
void PLGridView::drawRowBackgroundsInRect(QPainter& painter, const QRectF& rect, uint64_t startRow)
{
    renderer().paintRowBackgrounds(painter, rect, paintGeometry(), startRow);
}

void PLGridView::drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintClipBackground(
        painter, rect, paintGeometry(), paintStateForContext(paintState(), context), context);
}

void PLGridView::drawCornerInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintCorner(painter, rect, context);
}

void PLGridView::drawHeaderInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintHeader(painter, rect, paintGeometry(), paintStateForContext(paintState(), context), context);
}

void PLGridView::drawHeaderClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintHeaderClipBackground(
        painter, rect, paintGeometry(), paintStateForContext(paintState(), context), context);
}

void PLGridView::drawIndikatorInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintIndicator(painter, rect, paintGeometry(), paintStateForContext(paintState(), context), context);
}

// Passes the context on but no paint state, unlike the indicator itself, whose selection has to be
// filtered for export.
void PLGridView::drawIndikatorClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    renderer().paintIndicatorClipBackground(painter, rect, paintGeometry(), context);
}
