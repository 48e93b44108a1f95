#pragma once

#include "views/gantt/PLGanttBarLayout.h"
#include "views/gantt/PLLinkRouting.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <vector>

class PLIndexSet;
class PLLink;
class PLProject;
class PLGanttViewDisplayConfig;

/// A link between two shown rows: the rows of its predecessor and successor.
struct PLLinkExtent
{
    PLLink* link = nullptr;
    uint64_t predecessorRow = 0;
    uint64_t successorRow = 0;
    uint64_t topRow() const { return std::min(predecessorRow, successorRow); }
    uint64_t bottomRow() const { return std::max(predecessorRow, successorRow); }
};

/// The links of a chart indexed by the rows they span, so that a paint finds the links crossing its rows
/// without walking the project's link list: ordered by top row, with the lowest bottom row of each block
/// of 64 links kept, so that blocks of short links far above the rows are skipped whole.
class PLGanttLinkIndex
{
public:
    static constexpr size_t blockSize = 64;

    /// Indexes the links whose two tasks are shown with a bar in the rows.
    void rebuild(const QList<std::shared_ptr<PLLink>>& links, const PLGanttRowSource& rows);
    void clear();
    size_t size() const { return m_links.size(); }
    /// The links whose rows reach into [firstRow, lastRow], in order of their top rows.
    void linksMeetingRows(uint64_t firstRow, uint64_t lastRow, std::vector<const PLLinkExtent*>& out) const;

private:
    std::vector<PLLinkExtent> m_links;
    std::vector<uint64_t> m_blockBottoms;
};

/// The layout of a whole chart, made lazily: only the rows a paint needs are laid out (the rows meeting its
/// rectangle and a margin), each once until its task, its row or the timescale changes. A bar's y is kept
/// relative to the top of its row, and row origins come from the sheet's prefix sums when drawn, so that
/// resizing a row moves nothing. Links come from an index of the rows they span.
class PLGanttChartLayout
{
public:
    /// Rows laid out beyond the painted rectangle, above and below.
    static constexpr double layoutMargin = 100;

    explicit PLGanttChartLayout(const PLTimelineGeometry& timeline);

    PLGanttBarLayout& bars() { return m_bars; }
    const PLGanttBarLayout& bars() const { return m_bars; }
    const PLTimelineGeometry& timeline() const { return m_timeline; }

    void setSource(PLGanttViewDisplayConfig* config, PLProject* project);
    PLGanttViewDisplayConfig* config() const { return m_config; }
    PLProject* project() const { return m_project; }
    /// The sheet's rows; null for none. Forgets the layouts and the link index.
    void setRows(const PLGanttRowSource* rows);
    const PLGanttRowSource* rows() const { return m_rows; }
    void setScaleFactor(double scaleFactor) { m_bars.setScaleFactor(scaleFactor); }
    /// The view's left edge and width, which row rectangles span.
    void setViewSpan(double x, double width) { m_bars.setViewSpan(x, width); }

    /// Lays out the rows meeting [top, bottom] grown by the margin that have no layout; answers how many
    /// rows it laid out.
    uint64_t layoutRowsInSpan(double top, double bottom);
    /// The layout of the row's task relative to the row's top; null when it has none yet.
    const PLBarLayout* layoutForRow(uint64_t row) const;
    /// Marks every row for layout (timescale, scale, styles, calendars or the flags changed).
    void invalidateAll() { m_bars.invalidate(); }
    /// Marks one task's row for layout (the task changed).
    void invalidateTask(const PLTask* task) { m_bars.invalidateTask(task); }
    void invalidateRow(uint64_t row);
    qsizetype laidOutRowCount() const { return m_bars.layoutCount(); }

    /// Rebuilds the link index when the links or the rows changed since the last call.
    void setLinksNeedUpdate() { m_linksValid = false; }
    const PLGanttLinkIndex& links();
    /// A row's bar in chart coordinates: from its layout when there is one, else the bar alone (the far end of
    /// a link, never laid out with its texts).
    QRectF barRectForRow(uint64_t row) const;
    /// The row's rectangle in chart coordinates.
    QRectF rowRect(uint64_t row) const;
    /// A link's paths in chart coordinates and whether it closes a cycle.
    PLLinkRoute linkLayout(const PLLinkExtent& extent) const;
    /// The two bars of a link grown by 20 on either side: what its drawing covers.
    QRectF linkFrame(const PLLinkExtent& extent) const;
    /// The link whose drawn path passes within the tolerance of the point: of the links meeting the point's
    /// row, frames tested before paths, the one earliest in the project's list; null for none.
    PLLink* linkAtPoint(const QPointF& point, double tolerance = 2);
    /// The extent of a link shown in the chart; null when it is not indexed.
    const PLLinkExtent* extentForLink(const PLLink* link);

private:
    const PLTimelineGeometry& m_timeline;
    PLGanttBarLayout m_bars;
    PLGanttViewDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    const PLGanttRowSource* m_rows = nullptr;
    PLGanttLinkIndex m_links;
    bool m_linksValid = false;
};

/// The outline of the selected rows: for each run of consecutive rows a line at its top and one at its
/// bottom, across the width. `rowRect` answers a row's rectangle (y and height are used).
QPainterPath selectionPathForRows(
    const PLIndexSet& rows, const std::function<QRectF(uint64_t)>& rowRect, double x, double width);
