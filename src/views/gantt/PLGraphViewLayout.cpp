/*
 * Computes where the rows, bars, lines and labels of the summary graphs lie and answers hit tests
 * from the stored rectangles. layoutRows stacks the rows and has to run first with the current
 * line heights, because layoutSlots takes each graph's vertical position from its row. For each
 * graph, a first pass over the series finds the shared scale and the ground line, and a second
 * walks the slots from left to right, clips them to the project's range and stores their
 * rectangles. The right edges stored along the way stay sorted, which lets firstSlotReaching use a
 * binary search.
 */
#include "views/gantt/PLGraphViewLayout.h"

#include "model/project/PLProject.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLGraphValueText.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// For a floating-point type, min() is the smallest positive normal number, not the most negative
// one. As the seed of a maximum it therefore also survives when there are only zero or negative
// values.
constexpr double smallestNormal = std::numeric_limits<double>::min();
constexpr double largest = std::numeric_limits<double>::max();

// Widens the running extremes, so calling it once per series gives one range that covers them all.
// The figures are the graph's own totals for the summary type, so no slot is visited.
void extremesOf(const PLSummaryGraph& graph, PLSummaryType type, double* maximum, double* minimum)
{
    switch (type) {
    case PLSummaryType::Sum:
        *maximum = std::max(*maximum, graph.maxSummaryValue);
        *minimum = std::min(*minimum, graph.minSummaryValue);
        break;
    case PLSummaryType::CumulativeSum:
        *maximum = std::max(*maximum, graph.maxCummulativeSummaryValue);
        *minimum = std::min(*minimum, graph.minCummulativeSummaryValue);
        break;
    case PLSummaryType::Minimum:
        *maximum = std::max(*maximum, graph.maxMinimumValue);
        *minimum = std::min(*minimum, graph.minMinimumValue);
        break;
    case PLSummaryType::Maximum:
        *maximum = std::max(*maximum, graph.maxMaximumValue);
        *minimum = std::min(*minimum, graph.minMaximumValue);
        break;
    case PLSummaryType::Average:
        *maximum = std::max(*maximum, graph.maxAverageValue);
        *minimum = std::min(*minimum, graph.minAverageValue);
        break;
    case PLSummaryType::StandardDeviation:
        *maximum = std::max(*maximum, graph.maxStdDeviationValue);
        *minimum = std::min(*minimum, graph.minStdDeviationValue);
        break;
    }
}

void addPoint(QPainterPath& path, double x, double y)
{
    // A lineTo on an empty QPainterPath would draw a stray line from (0, 0), so the first point
    // has to be a moveTo.
    if (path.elementCount() == 0)
        path.moveTo(x, y);
    else
        path.lineTo(x, y);
}

} // namespace

uint64_t PLGraphSeriesLayout::firstSlotReaching(double x) const
{
    // Finds the first slot whose right edge lies strictly beyond x; with edges 50, 100 and 150, x
    // = 100 gives index 2. The result equals the slot count when no slot reaches that far.
    return uint64_t(std::upper_bound(rightEdges.begin(), rightEdges.end(), x) - rightEdges.begin());
}

PLGraphLayoutSetup PLGraphLayoutSetup::make(const PLTimelineGeometry& timeline,
    const PLTimelineClientDisplayConfig& config, const PLProject* project, bool drawProjectRange)
{
    PLGraphLayoutSetup setup;
    if (project) {
        // The shift by one pixel matches the one layoutGraph applies to slot positions; change
        // both together, or clipping at the project's range will be off.
        setup.projectStartX = timeline.posForDate(project->effectivStartDate()) - 1;
        setup.projectFinishX = timeline.posForDate(project->effectivFinishDate()) - 1;
    }
    setup.columnWidth = timeline.columnWidth();
    setup.bottomUnit = config.bottomUnit();
    // The factor is used as a divisor for the width of a single unit, so it must not be 0.
    setup.tileFactor = std::max<uint64_t>(config.timelineTileFactor(), 1);
    setup.timelineFinishDate = config.timelineFinishDate();
    setup.drawProjectRange = drawProjectRange;
    return setup;
}

double PLGraphViewLayout::labelFontHeight(const PLSummaryGraph& graph)
{
    const auto style = graph.labelStyle();
    const QFontMetricsF metrics(style ? style->textAttributes().font() : QFont());
    // Ascent and descent are rounded up separately, which can add a pixel over rounding their sum:
    // 10.2 and 3.2 give 11 + 4 = 15, not 14.
    return std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
}

double PLGraphViewLayout::slotWidth(
    PLTimelineUnitType bottomUnit, PLTimelineUnitType graphUnit, double base, int64_t days)
{
    using U = PLTimelineUnitType;
    // The comparisons below rely on the enumeration running from coarse to fine, so a unit "less
    // than" Week is coarser than a week. With a base of 20 per day, a 30-day month is 600 wide;
    // with a base of 70 per week it is floor(30 * 70 / 7) = 300.
    if (graphUnit == bottomUnit)
        return base;
    const double d = double(days);
    switch (bottomUnit) {
    case U::Quarter:
        return graphUnit == U::Year ? 4 * base : base;
    case U::Month:
        return graphUnit == U::Year ? 12 * base : graphUnit == U::Quarter ? 3 * base : base;
    case U::Week:
        return graphUnit < U::Week ? std::floor(d * base / 7) : base;
    case U::Day:
        return graphUnit < U::Day ? d * base : base;
    case U::Hour:
        if (graphUnit < U::Week)
            return 24 * d * base;
        return graphUnit == U::Week ? 168 * base : 24 * base;
    case U::Minute:
        if (graphUnit < U::Week)
            return 1440 * d * base;
        if (graphUnit == U::Week)
            return 10080 * base;
        return graphUnit == U::Day ? 1440 * base : base;
    case U::Year:
        break;
    }
    return base;
}

void PLGraphViewLayout::layoutRows(const QList<std::shared_ptr<PLSummaryGraph>>& graphs, double x, double width)
{
    m_rows.resize(size_t(graphs.size()));
    double y = 0;
    for (qsizetype i = 0; i < graphs.size(); ++i) {
        // A null graph keeps a row of height 0, so row indexes go on matching graph indexes.
        const double h = graphs[i] ? graphs[i]->lineHeight() : 0;
        m_rows[size_t(i)].rowRect = QRectF(x, y, width, h);
        // The band straddles the row's upper edge: for a row starting at 50 it runs from 49 to 52.
        m_rows[size_t(i)].trackingRect = QRectF(x, y - 1, width, 3);
        y += h;
    }
}

void PLGraphViewLayout::layoutSlots(const QList<std::shared_ptr<PLSummaryGraph>>& graphs,
    const PLTimelineGeometry& timeline, const PLGraphLayoutSetup& setup)
{
    // Only a changed number of graphs is noticed here. After a mere change of line heights the
    // caller has to run layoutRows itself, or the slots are placed against old row positions.
    if (m_rows.size() != size_t(graphs.size())) {
        const double width = m_rows.empty() ? 0 : m_rows.front().rowRect.width();
        layoutRows(graphs, 0, width);
    }
    for (qsizetype i = 0; i < graphs.size(); ++i)
        if (graphs[i])
            layoutGraph(*graphs[i], m_rows[size_t(i)], timeline, setup);
}

void PLGraphViewLayout::layoutGraph(const PLSummaryGraph& graph, PLGraphRowLayout& row,
    const PLTimelineGeometry& timeline, const PLGraphLayoutSetup& setup)
{
    const double y = row.rowRect.y();
    const double h = graph.lineHeight();
    const double F = labelFontHeight(graph);
    row.fontHeight = F;
    row.series.clear();
    const int32_t type = graph.summaryGraphType();
    if (type != PLSummaryGraph::TaskSummary && type != PLSummaryGraph::ResourceSummary)
        return;

    // Coarser units compare as smaller, so this takes the coarser of the two: a graph is never
    // laid out in units finer than the timeline's bottom columns.
    const PLTimelineUnitType unit = std::min(graph.summaryUnit(), setup.bottomUnit);
    const double s = setup.projectStartX;
    const double f = setup.projectFinishX;

    // First pass: counts, extremes, negatives and labels.
    double maximum = smallestNormal;
    double minimum = largest;
    row.barCount = row.lineCount = row.numCount = 0;
    row.haveNegatives = row.haveLabels = false;
    for (const auto& series : graph.values()) {
        if (!series)
            continue;
        switch (series->displayType()) {
        case PLSummaryDisplayType::Bar:
            ++row.barCount;
            break;
        case PLSummaryDisplayType::Line:
            ++row.lineCount;
            break;
        case PLSummaryDisplayType::Numeric:
            ++row.numCount;
            break;
        }
        extremesOf(graph, series->summaryType(), &maximum, &minimum);
        if (isGraphVarianceColumn(series->columnIdentifier()))
            row.haveNegatives = true;
        if (series->showLabel())
            row.haveLabels = true;
    }

    // Ground line and drawing height.
    const double bottom = y + h;
    double ground = bottom;
    double H = h;
    if (row.haveNegatives) {
        // With a bottom of 40 and a height of 40, the ground line lies at 40 - 20 + 0.5 = 20.5,
        // and each sign gets 20 to draw in.
        ground = bottom - std::floor(h * 0.5) + 0.5;
        H = h * 0.5;
    }
    // Reserving the label height keeps the tallest bar's label inside the row: without negatives
    // that bar ends at y + F, and its label fills the space from y.
    if (row.haveLabels)
        H -= F;
    row.groundLinePos = ground;

    // An extreme still at its seed means that no value moved it, and counts as 0.
    if (maximum == smallestNormal || maximum == largest)
        maximum = 0;
    if (minimum == largest)
        minimum = 0;
    // One scale serves both signs. With extremes of 30 and -50, S is 50, so the value 30 reaches
    // 0.6 of H above the ground line.
    const double S = std::max(-minimum, maximum);
    row.maxFloatValue = S;
    row.minFloatValue = minimum;
    row.maxBarHeight = H;

    const double W = setup.columnWidth;
    // A column spans tileFactor bottom units, while slotWidth counts single ones; a column of 60
    // with a factor of 3 gives a base of 20.
    const double base = unit == setup.bottomUnit ? W : W / double(std::max<uint64_t>(setup.tileFactor, 1));
    const bool finishLimit = !isNoDate(setup.timelineFinishDate);

    uint64_t barIndex = 0;
    for (const auto& series : graph.values()) {
        // A null series still gets an empty entry, so the layout's series keep the indexes of
        // graph.values().
        PLGraphSeriesLayout& out = row.series.emplace_back();
        if (!series)
            continue;
        const auto& slots = series->values();
        out.slots.assign(slots.size(), {});
        out.rightEdges.assign(slots.size(), 0);
        const PLSummaryDisplayType display = series->displayType();
        bool stop = false;
        bool first = true;
        double x = 0;
        double reached = -std::numeric_limits<double>::infinity();
        for (size_t j = 0; j < slots.size(); ++j) {
            const PLSummaryGraphDetailValue& slot = slots[j];
            PLGraphSlotRects& rects = out.slots[j];
            // Written before any skip, so a skipped slot repeats the edge reached so far, or minus
            // infinity ahead of the first placed one. The edges thus stay in order for the binary
            // search.
            out.rightEdges[j] = reached;
            if (stop || isNoDate(slot.start) || (finishLimit && slot.start >= setup.timelineFinishDate))
                continue;
            // Only the first placed slot asks the timeline for its position; each later one starts
            // where the previous one ended. The slots therefore have to be consecutive and in date
            // order.
            if (first)
                x = timeline.posForDate(slot.start) - 1;
            first = false;
            // Dates count minutes, and the finish belongs to the slot's last day: a finish 1439
            // minutes after the start gives one day, 1440 minutes gives two.
            const int64_t days = (slot.finish + 1440 - slot.start) / 1440;
            double w = slotWidth(setup.bottomUnit, unit, base, days);
            double cx = x;
            if (setup.drawProjectRange) {
                // A slot that contains the project's start loses its left part but keeps its right
                // edge: 100 … 170 with a start at 120 becomes 120 … 170.
                if (s > cx && s < cx + w) {
                    w = cx + w - s;
                    cx = s;
                }
                // Stopping leaves the remaining slots with empty rectangles and the last edge
                // reached, so nothing is placed past the project's finish.
                if (cx >= f) {
                    stop = true;
                    continue;
                }
                if (f > cx && cx + w >= f) {
                    w = f - cx;
                    stop = true;
                }
            }
            x = cx + w;
            reached = x;
            out.rightEdges[j] = reached;

            rects.column = QRectF(cx, ground, w, 0);
            QRectF b = rects.column;
            // Several bar series share the slot side by side: with a width of 60 and three bars,
            // the second one takes 20 … 40 of it.
            if (row.barCount >= 2) {
                const double part = w / double(row.barCount);
                b = QRectF(cx + part * double(barIndex), ground, part, 0);
            }
            QRectF label(b.x(), ground - F, b.width(), F);
            const double v = graphSlotFigure(slot, series->summaryType());

            switch (display) {
            case PLSummaryDisplayType::Bar:
                if (v != 0 && S != 0) {
                    // With S = 50 and H = 40, a value of 25 gives a height of 20. A positive bar
                    // ends at the ground line with its label above; a negative one hangs from it
                    // with its label below.
                    const double height = std::abs(v) / S * H;
                    b.setHeight(height);
                    if (v >= 0) {
                        b.moveTop(ground - height);
                        label.moveTop(b.y() - F);
                    } else {
                        b.moveTop(ground);
                        label.moveTop(ground + height);
                    }
                }
                break;
            case PLSummaryDisplayType::Line: {
                // Points sit in the middle of their slot, except that a slot starting at the
                // project's start or reaching its finish puts the point on that edge, so the line
                // spans the whole range.
                double px = b.x() + b.width() * 0.5;
                if (b.x() == s)
                    px = s;
                else if (b.x() + b.width() >= f)
                    px = f;
                if (v != 0 && S != 0) {
                    const double py = ground - v / S * H;
                    label.moveTop(v >= 0 ? py - F : py);
                    const bool wasEmpty = out.linePath.elementCount() == 0;
                    addPoint(out.linePath, px, py);
                    // When one slot fills the whole project, its point lies at the start and would
                    // draw nothing alone; the second point makes it a level line up to the finish.
                    if (wasEmpty && b.x() + b.width() >= f)
                        out.linePath.lineTo(f, py);
                } else if (b.x() >= s && b.width() > 0) {
                    // A zero value pulls the line down to the ground line, but only from the
                    // project's start on, so no flat stretch leads up to it.
                    addPoint(out.linePath, px, ground);
                }
                break;
            }
            case PLSummaryDisplayType::Numeric:
                if (v < 0 || (v > 0 && !row.haveNegatives))
                    label.moveTop(y + h * 0.5 - F * 0.5);
                break;
            }
            rects.bar = b;
            rects.label = label;
        }
        // Only bar series take up a share of the slot, so lines and numbers between them leave no
        // gap.
        if (display == PLSummaryDisplayType::Bar)
            ++barIndex;
    }
}

uint64_t PLGraphViewLayout::trackingGraphIndexForPoint(const QPointF& point, double boundsHeight) const
{
    if (point.y() < 0 || point.y() > boundsHeight)
        return notFound;
    // Half-open bands: a point on the band's lower edge belongs to the row below it only.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The point's x plays no part. Where bands overlap, as with rows lower than 3 pixels, the
        // row with the smaller index wins.
        const QRectF& band = m_rows[i].trackingRect;
        if (point.y() >= band.top() && point.y() < band.bottom())
            return i;
    }
    return notFound;
}

uint64_t PLGraphViewLayout::rowUnderPoint(const QPointF& point, double boundsHeight) const
{
    if (point.y() < 0 || point.y() > boundsHeight)
        return notFound;
    // Rows are stacked from the top: the last row starting at or above the point.
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), point.y(),
        [](double py, const PLGraphRowLayout& r) { return py < r.rowRect.y(); });
    // Rows start at y = 0 and negative points are already rejected, so this happens only when
    // there are no rows.
    if (it == m_rows.begin())
        return notFound;
    // Of several rows with the same top, the search ends on the last one, which steps over rows of
    // height 0. With tops 0, 50 and 80, a point at 50 gives row 1.
    const size_t index = size_t(it - m_rows.begin()) - 1;
    return point.y() < m_rows[index].rowRect.bottom() ? index : notFound;
}

QRectF PLGraphViewLayout::rectOfRow(uint64_t index) const
{
    return index < m_rows.size() ? m_rows[index].rowRect : QRectF();
}
