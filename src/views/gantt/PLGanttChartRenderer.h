#pragma once

#include "foundation/PLDrawContext.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>

class PLGanttChartLayout;
class PLLink;
class QPainter;

/// What a chart shows besides its rows and bars: the selection, the focused row, the drop mark of a row drag,
/// the line of a link being dragged, and the measures of rows past the sheet's last row.
struct PLGanttChartState
{
    QPainterPath selectionPath;
    /// No focus band and no selection outline.
    bool hideSelection = false;
    /// -1 for none.
    int64_t focusedRow = -1;
    /// The drop mark of a row drag; null for none.
    QRectF draggingRect;
    bool isLinking = false;
    QPointF linkStartLocation;
    QPointF linkMouseLocation;
    /// The link under the resting pointer, drawn wide; null for none.
    const PLLink* highlightedLink = nullptr;
    /// The height rows take past the sheet's rows, and the grid line between rows.
    double defaultRowHeight = 18;
    double horizontalLineWidth = 1;
};

/// Paints any rectangle of a Gantt chart into any painter, in layers: the background, the shading outside a
/// custom time range, the rows' colours, the work-free stretches, the focused row, the grid, the links, the
/// bars, the custom range's fading edges, the selection outline, the line of a link being dragged, the
/// project start and finish lines, the today line and the drop mark of a row drag. Grid lines and row bands
/// continue below the sheet's last row at the default row height. Only what meets the rectangle is visited:
/// rows by binary search, grid columns by arithmetic, links through the index of their rows. The rows a
/// paint meets are laid out first when they have no layout.
class PLGanttChartRenderer
{
public:
    explicit PLGanttChartRenderer(PLGanttChartLayout& layout)
        : m_layout(layout)
    { }

    void paint(QPainter& painter, const QRectF& dirty, const PLGanttChartState& state, const PLDrawContext& context);

    /// The x range of the custom timeline range when one is in use.
    bool customRange(double* x0, double* x1) const;
    /// The rectangle limited to the custom range; unchanged without one.
    QRectF customRangeRectForRect(const QRectF& rect) const;
    /// The x extent of the project from its start to its finish; null without a project.
    QRectF projectRangeRect() const;

    /// Rows whose bars the last paint drew.
    uint64_t lastPaintedBars() const { return m_paintedBars; }
    /// Links the last paint drew.
    uint64_t lastPaintedLinks() const { return m_paintedLinks; }

private:
    struct RowSpan
    {
        uint64_t first = 0;
        /// Exclusive.
        uint64_t end = 0;
    };
    RowSpan rowsMeeting(const QRectF& dirty) const;
    void paintRowBackgrounds(QPainter& painter, const QRectF& dirty, RowSpan rows);
    void paintWorkFree(QPainter& painter, const QRectF& dirty);
    void paintFocusedRow(QPainter& painter, const QRectF& dirty, const PLGanttChartState& state);
    void paintGrid(
        QPainter& painter, const QRectF& dirty, const PLGanttChartState& state, const PLDrawContext& context);
    void paintLinks(
        QPainter& painter, const QRectF& dirty, RowSpan rows, const PLLink* highlighted, const PLDrawContext& context);
    void paintBars(QPainter& painter, const QRectF& dirty, RowSpan rows, const PLDrawContext& context);
    void paintRangeLines(QPainter& painter, const QRectF& dirty, const PLDrawContext& context);
    /// The top of a row, also past the sheet's rows (at the default height).
    double rowTop(uint64_t row, const PLGanttChartState& state) const;

    PLGanttChartLayout& m_layout;
    uint64_t m_paintedBars = 0;
    uint64_t m_paintedLinks = 0;
};
