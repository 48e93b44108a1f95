#pragma once

#include "foundation/PLDrawContext.h"
#include "platform/PLIndexSet.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <vector>

class PLGraphViewLayout;
class PLProject;
class PLSummaryGraph;
class PLSummaryGraphValue;
class PLTimelineClientDisplayConfig;
class PLTimelineGeometry;
class QPainter;
struct PLGraphRowLayout;

/// What the graph area shows besides its graphs: the selected rows (owned by the legend) with their outline,
/// and the drop indicator of a drag over the area.
struct PLGraphPaintState
{
    PLIndexSet selectedRows;
    /// The outline of the selected rows in the graph view.
    QPainterPath selectionPath;
    bool dragging = false;
    QRectF draggingRect;
    /// The configuration's today line; a printed page draws its own, through its timescale header.
    bool showsToday = true;
};

/// Paints the graph area under a timescale into any painter: the background, the custom range's overlay and
/// fading edges, work-free stripes, the shade past the last column (usage views), grid lines, the summary
/// graphs from their layout (bars, lines, value labels), the resource-usage graphs laid out per visible
/// column, the project's range and today lines, separators, and the selection outline or drop indicator. It
/// also paints the clip view beside the area and the corner view. Only the visible slots cost work.
class PLGraphRenderer
{
public:
    PLGraphRenderer(const PLGraphViewLayout& layout, const PLTimelineGeometry& timeline)
        : m_layout(layout)
        , m_timeline(timeline)
    { }

    /// The configuration and project to draw; without them the area is white.
    void setSource(PLTimelineClientDisplayConfig* config, PLProject* project, bool drawProjectRange);
    bool drawProjectRange() const { return m_drawProjectRange; }

    /// Paints the part `dirty` of an area `boundsWidth` wide.
    void paint(QPainter& painter, const QRectF& dirty, double boundsWidth, const PLGraphPaintState& state,
        const PLDrawContext& context) const;
    /// Paints the part of the clip view outside the area (x may be negative, left of the area).
    void paintClipViewBackground(
        QPainter& painter, const QRectF& dirty, const PLGraphPaintState& state, const PLDrawContext& context) const;
    /// Paints the corner view beside the area.
    void paintCornerContent(
        QPainter& painter, const QRectF& bounds, const PLGraphPaintState& state, const PLDrawContext& context) const;

    /// The outline of the selected rows in the graph view: one row gives its bottom, right and top sides,
    /// several give the top and bottom edge of every run of consecutive rows, from x = 0 to the width.
    static QPainterPath selectionPathForRows(const PLIndexSet& selected, const std::vector<QRectF>& rows, double width);
    /// The top and bottom edges of the selected runs across x0 … x1 (the clip view and the corner).
    static QPainterPath selectionEdgesForRows(
        const PLIndexSet& selected, const std::vector<QRectF>& rows, double x0, double x1);

    /// The y of the 100 % line of a resource-usage row whose resource's peak is above its maximum units;
    /// a negative value when there is none.
    double usageFullLineY(const PLSummaryGraph& graph, const QRectF& row) const;

    /// A series' bar fill: its colour to the same colour at alpha 0.7, upwards from the bar's bottom for values
    /// of 0 or more, downwards for negative ones.
    static QLinearGradient seriesGradient(const QColor& color, const QRectF& bar, bool upwards);
    /// The series' colour, else its default colour, else blue.
    static QColor seriesColor(const PLSummaryGraphValue& series);

    /// Resource-usage columns the last paint laid out (one slot lookup each).
    uint64_t lastPaintedUsageColumns() const { return m_usageColumns; }
    /// Summary-graph slots the last paint visited.
    uint64_t lastPaintedSlots() const { return m_slots; }

private:
    bool customRange(double* x0, double* x1) const;
    void paintBackground(QPainter& painter, const QRectF& fill) const;
    void paintGridLines(
        QPainter& painter, const QRectF& dirty, uint64_t startColumn, const PLDrawContext& context) const;
    void paintPastLastColumn(QPainter& painter, const QRectF& dirty, double boundsWidth) const;
    void paintWorkFree(QPainter& painter, const QRectF& dirty, double shift) const;
    void paintSummaryGraph(QPainter& painter, const PLSummaryGraph& graph, const PLGraphRowLayout& row,
        const QRectF& rowRect, const QRectF& dirty) const;
    void paintResourceUsage(
        QPainter& painter, const PLSummaryGraph& graph, const QRectF& rowRect, const PLDrawContext& context) const;
    void paintRangeLines(
        QPainter& painter, const QRectF& dirty, const PLDrawContext& context, bool showsToday = true) const;
    std::vector<QRectF> rowRects() const;

    const PLGraphViewLayout& m_layout;
    const PLTimelineGeometry& m_timeline;
    PLTimelineClientDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    bool m_drawProjectRange = true;
    mutable uint64_t m_usageColumns = 0;
    mutable uint64_t m_slots = 0;
};
