#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class PLProject;
class PLSummaryGraph;
class PLTimelineClientDisplayConfig;
class PLTimelineGeometry;

/// The three rectangles of one slot of a series: the slot's column on the ground line (height 0), the
/// series' bar and the box of its value label.
struct PLGraphSlotRects
{
    QRectF column;
    QRectF bar;
    QRectF label;
};

/// The layout of one series: its slots' rectangles, the right edge reached after each slot (never falling,
/// so that drawing finds the first visible slot by binary search) and the path of a line series.
struct PLGraphSeriesLayout
{
    std::vector<PLGraphSlotRects> slots;
    std::vector<double> rightEdges;
    QPainterPath linePath;
    /// The first slot whose column reaches right of x (slots.size() when none does).
    uint64_t firstSlotReaching(double x) const;
};

/// One graph row: where it lies, its resize band, and for summary graphs the figures of the layout pass and
/// the layout of its series.
struct PLGraphRowLayout
{
    QRectF rowRect;
    /// The band on the row's top edge that resizes the row: from 1 point above it, 3 points high.
    QRectF trackingRect;
    double groundLinePos = 0;
    double maxFloatValue = 0;
    double minFloatValue = 0;
    double maxBarHeight = 0;
    /// The label line height of the graph's label font.
    double fontHeight = 0;
    bool haveNegatives = false;
    bool haveLabels = false;
    uint64_t barCount = 0;
    uint64_t lineCount = 0;
    uint64_t numCount = 0;
    std::vector<PLGraphSeriesLayout> series;
};

/// What the layout pass reads of the timescale and the project.
struct PLGraphLayoutSetup
{
    /// x of the project's start and finish (the header's position of the date − 1).
    double projectStartX = 0;
    double projectFinishX = 0;
    double columnWidth = 16;
    PLTimelineUnitType bottomUnit = PLTimelineUnitType::Day;
    uint64_t tileFactor = 1;
    /// Slots starting at or after it stay empty; PLNoDate sets no limit.
    PLDateTime timelineFinishDate = PLNoDate;
    /// Cut the slots to the project's range (the Gantt chart); the usage views do not.
    bool drawProjectRange = true;

    static PLGraphLayoutSetup make(const PLTimelineGeometry& timeline, const PLTimelineClientDisplayConfig& config,
        const PLProject* project, bool drawProjectRange);
};

/// The geometry of the graph area: one row per summary graph stacked from the top, and the layout pass that
/// turns every series' slot values into column, bar and label rectangles and line paths aligned with the
/// timescale. The results belong to the view that owns the layout (screen, image export and print preview
/// each keep their own); the graphs are only read. Resource-usage rows are laid out while drawing.
class PLGraphViewLayout
{
public:
    static constexpr uint64_t notFound = UINT64_MAX;

    /// Stacks the rows of the graphs from y = 0, x and width of the bounds.
    void layoutRows(const QList<std::shared_ptr<PLSummaryGraph>>& graphs, double x, double width);
    /// The layout pass over the graphs' slots (rows must be laid out first; missing rows are added).
    void layoutSlots(const QList<std::shared_ptr<PLSummaryGraph>>& graphs, const PLTimelineGeometry& timeline,
        const PLGraphLayoutSetup& setup);

    const std::vector<PLGraphRowLayout>& rows() const { return m_rows; }
    const PLGraphRowLayout* row(uint64_t index) const { return index < m_rows.size() ? &m_rows[index] : nullptr; }

    /// The row whose resize band holds the point; notFound for y < 0, y beyond the height or no band.
    uint64_t trackingGraphIndexForPoint(const QPointF& point, double boundsHeight) const;
    /// The row holding the point; notFound outside the rows.
    uint64_t rowUnderPoint(const QPointF& point, double boundsHeight) const;
    /// The row's rectangle; null beyond the last row.
    QRectF rectOfRow(uint64_t index) const;

    /// The width of one slot of the graph unit over the bottom tier: base for the same unit, else the
    /// number of bottom units the slot spans (d = its days) times base.
    static double slotWidth(PLTimelineUnitType bottomUnit, PLTimelineUnitType graphUnit, double base, int64_t days);
    /// The label line height of the graph's label font: ceil(ascent) + ceil(descent).
    static double labelFontHeight(const PLSummaryGraph& graph);

private:
    void layoutGraph(const PLSummaryGraph& graph, PLGraphRowLayout& row, const PLTimelineGeometry& timeline,
        const PLGraphLayoutSetup& setup);

    std::vector<PLGraphRowLayout> m_rows;
};
