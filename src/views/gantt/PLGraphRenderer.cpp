/*
 * Paints the stacked graphs of a timeline configuration, and the matching backdrop and corner
 * content, into a QPainter. setSource supplies configuration and project; the painting methods are
 * const and read these with m_timeline, which turns dates into x positions, and m_layout, which
 * holds prepared row geometry and so must fit the configuration before painting. paint works from
 * back to front: backdrop, graphs, edge fades, range lines, separators, then the drop mark or the
 * selection. Summary graphs draw prepared slot rectangles, while usage graphs derive their bars
 * from timeline columns.
 */
#include "views/gantt/PLGraphRenderer.h"

#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyleManager.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLGraphValueText.h"
#include "views/gantt/PLGraphViewLayout.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QColor selectionColor(const PLProject* project)
{
    const PLStyleManager* styles = project ? project->styleManager().get() : nullptr;
    return colorOrFallback(styles ? styles->highlightColor() : nullptr, QColor(36, 108, 245));
}

// Strokes without antialiasing so that thin lines stay sharp. Saving and restoring keeps the
// changed hint out of the caller's later drawing.
void strokeCrisp(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.strokePath(path, pen);
    painter.restore();
}

QPen selectionPen(const QColor& color)
{
    QPen pen(color, 2);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

/// The room a usage label keeps on each side within its column.
constexpr double usageLabelMargin = 1.5;

// Callers choose the horizontal alignment only. The cast is needed because the QRectF overload of
// drawText takes its flags as int.
void drawLabel(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    painter.drawText(box, int(alignment | Qt::AlignTop | Qt::TextSingleLine), text);
}

// Changes the painter's font and pen, so callers wrap it in save and restore. Without a label
// style the default font and black are used.
void setLabelFont(QPainter& painter, const PLSummaryGraph& graph)
{
    const auto style = graph.labelStyle();
    painter.setFont(style ? style->textAttributes().font() : QFont());
    painter.setPen(style && style->textAttributes().hasForegroundColor() ? style->textAttributes().foregroundColor()
                                                                         : QColor(Qt::black));
}

} // namespace

/// A series' fill: its colour to the same colour at alpha 0.7, at 270° (upwards from the bar's bottom) or 90°
/// (downwards, for negative values).
QLinearGradient PLGraphRenderer::seriesGradient(const QColor& color, const QRectF& bar, bool upwards)
{
    QLinearGradient gradient(upwards ? bar.bottomLeft() : bar.topLeft(), upwards ? bar.topLeft() : bar.bottomLeft());
    QColor end = color;
    end.setAlphaF(0.7F);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, end);
    return gradient;
}

QColor PLGraphRenderer::seriesColor(const PLSummaryGraphValue& series)
{
    if (series.color())
        return series.color()->color();
    const auto fallback = series.defaultColor();
    return fallback ? fallback->color() : QColor(Qt::blue);
}

// Keeps plain pointers, so both objects must outlive the painting that follows. Either may be
// null: without a configuration the painting methods fill white, and without a project the
// work-free stretches, range lines and usage graphs are left out.
void PLGraphRenderer::setSource(PLTimelineClientDisplayConfig* config, PLProject* project, bool drawProjectRange)
{
    m_config = config;
    m_project = project;
    m_drawProjectRange = drawProjectRange;
}

// Answers false and leaves both outputs untouched when no custom range applies. The range also
// needs m_drawProjectRange, so switching that off removes clipping, overlays and fades together.
bool PLGraphRenderer::customRange(double* x0, double* x1) const
{
    if (!m_config || !m_config->useCustomTimelineRange() || !m_drawProjectRange)
        return false;
    *x0 = m_timeline.posForDate(m_config->customTimelineStartDateForCurrentUnit());
    *x1 = m_timeline.posForDate(m_config->customTimelineFinishDateForCurrentUnit());
    return true;
}

std::vector<QRectF> PLGraphRenderer::rowRects() const
{
    std::vector<QRectF> rects;
    rects.reserve(m_layout.rows().size());
    for (const PLGraphRowLayout& row : m_layout.rows())
        rects.push_back(row.rowRect);
    return rects;
}

// Needs a configuration; callers deal with a null one first. The cell colour is a second fill, so
// a translucent one blends with the background.
void PLGraphRenderer::paintBackground(QPainter& painter, const QRectF& fill) const
{
    painter.fillRect(fill, colorOrFallback(m_config->effectiveBackgroundColor(), Qt::white));
    if (const auto style = m_config->summaryGraphsStyle(); style && style->cellColor())
        painter.fillRect(fill, style->cellColor()->color());
}

void PLGraphRenderer::paintWorkFree(QPainter& painter, const QRectF& dirty, double shift) const
{
    if (!m_config->drawsWorkfreeIndicator() || !m_project)
        return;
    const auto calendar = timelineWorkfreeCalendar(*m_config, *m_project);
    if (!calendar)
        return;
    // Intervals are computed for the unshifted rectangle and only the finished path is moved. The
    // clip cuts off whatever the move pushed outside.
    QPainterPath path = workFreePath(m_timeline.workFreeIntervals(*calendar, dirty.left(), dirty.right()));
    if (path.isEmpty())
        return;
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.fillPath(path.translated(shift, 0), colorOrFallback(m_config->workfreeColor(), QColor(0, 0, 0, 20)));
    painter.restore();
}

void PLGraphRenderer::paintPastLastColumn(QPainter& painter, const QRectF& dirty, double boundsWidth) const
{
    if (m_drawProjectRange || m_timeline.columnCount() == 0)
        return;
    // The grey begins at the right edge of the last column: a column starting at 180 and 20 wide
    // gives L = 200. The zero check above is needed because there would be no last column to
    // measure from.
    const double W = m_timeline.columnWidth();
    const double L = m_timeline.rectForColumn(m_timeline.columnCount() - 1, 0).x() + W;
    const QRectF past(L, dirty.y(), std::max(dirty.right() - L, boundsWidth - L), dirty.height());
    QColor grey;
    grey.setRgbF(0.4F, 0.4F, 0.4F, 0.15F);
    painter.fillRect(past.intersected(dirty), grey);
}

void PLGraphRenderer::paintGridLines(
    QPainter& painter, const QRectF& dirty, uint64_t startColumn, const PLDrawContext& context) const
{
    if (!m_config->drawsVerticalGridLines())
        return;
    const double W = m_timeline.columnWidth();
    if (W <= 0)
        return;
    // A start column of notFound counts as column 0. For a rectangle starting at 0 or later, the
    // first candidate is the right edge of the start column: column 3 at width 20 gives trunc(60 +
    // 20 + 0.5) = 80. For a negative left edge the walk starts just before the column, at -1 for
    // column 0.
    const double k = startColumn == PLTimelineGeometry::notFound ? 0 : double(startColumn);
    double x = dirty.x() >= 0 ? std::trunc(k * W + W + 0.5) : std::trunc(k * W - 1.5);
    const double last = std::trunc(dirty.right());
    const double first = std::trunc(dirty.x());
    QPainterPath lines;
    while (x <= last) {
        if (x >= first) {
            lines.moveTo(x, dirty.top());
            lines.lineTo(x, dirty.bottom());
        }
        // Each step lands on a whole coordinate. With columns narrower than 1 point the truncated
        // step could stay put, as with x 10 and width 0.4, so x then moves by 1 and the loop is
        // sure to end.
        const double next = std::trunc(x + W);
        x = next > x ? next : x + 1;
    }
    strokeCrisp(painter, lines, QPen(colorOrFallback(m_config->gridColor(), Qt::lightGray), context.gridLineWidth));
}

void PLGraphRenderer::paint(QPainter& painter, const QRectF& dirty, double boundsWidth, const PLGraphPaintState& state,
    const PLDrawContext& context) const
{
    // These counters describe the latest paint and are raised by the const painting methods below,
    // so they are cleared even when the configuration is missing.
    m_usageColumns = 0;
    m_slots = 0;
    if (!m_config) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    painter.save();
    paintBackground(painter, dirty);

    double cx0 = 0;
    double cx1 = 0;
    const bool clipped = customRange(&cx0, &cx1);
    QRectF clip = dirty;
    // Graph content is confined to the custom range and the overlays shade what lies outside. They
    // must be filled before the clip is set below, which would cut them away.
    if (clipped) {
        clip = dirty.intersected(QRectF(cx0, dirty.y(), cx1 - cx0, dirty.height()));
        const QColor overlay = colorOrFallback(m_config->backgroundOverlayColor(), QColor(0, 0, 0, 20));
        painter.fillRect(QRectF(0, dirty.y(), cx0, dirty.height()).intersected(dirty), overlay);
        painter.fillRect(QRectF(cx1, dirty.y(), boundsWidth - cx0, dirty.height()).intersected(dirty), overlay);
    }

    // The inner save ends the clip at the matching restore, so that range lines, separators and
    // selection are not cut by it.
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    paintWorkFree(painter, dirty, 0);
    paintPastLastColumn(painter, dirty, boundsWidth);
    paintGridLines(painter, dirty, m_timeline.columnAtPoint(dirty.x()), context);
    const auto& graphs = m_config->summaryGraphs();
    // Row tops are the running sum of line heights. A null entry takes no height but still uses up
    // its index, so i goes on naming the layout row of the same graph.
    double y = 0;
    for (qsizetype i = 0; i < graphs.size(); ++i) {
        const auto& graph = graphs[i];
        if (!graph)
            continue;
        const double h = graph->lineHeight();
        const QRectF rowRect(dirty.x(), y, dirty.width(), h);
        if (h > 0 && rowRect.intersects(dirty)) {
            const int32_t type = graph->summaryGraphType();
            if (type == PLSummaryGraph::TaskSummary || type == PLSummaryGraph::ResourceSummary) {
                if (const PLGraphRowLayout* row = m_layout.row(uint64_t(i)))
                    paintSummaryGraph(painter, *graph, *row, rowRect, dirty);
            } else {
                paintResourceUsage(painter, *graph, rowRect, context);
            }
        }
        y += h;
    }
    painter.restore();

    if (clipped) {
        paintTimelineClippingGradient(painter, *m_config, QRectF(cx0, dirty.y(), 10, dirty.height()), true, dirty);
        paintTimelineClippingGradient(
            painter, *m_config, QRectF(cx1 - 10, dirty.y(), 10, dirty.height()), false, dirty);
    }
    paintRangeLines(painter, dirty, context, state.showsToday);

    // Separators between the graphs.
    QPainterPath separators;
    y = 0;
    for (qsizetype i = 0; i + 1 < graphs.size(); ++i) {
        y += graphs[i] ? graphs[i]->lineHeight() : 0;
        separators.moveTo(dirty.x(), y - 0.5);
        separators.lineTo(dirty.right(), y - 0.5);
    }
    strokeCrisp(
        painter, separators, QPen(colorOrFallback(m_config->gridColor(), Qt::lightGray), context.gridLineWidth));

    const QColor highlight = selectionColor(m_project);
    // A running drag replaces the selection outline. A drop rectangle up to 5 points high, such as
    // a 2-point insertion mark, gives one line; a taller one gets a line at its top and another at
    // its bottom.
    if (state.dragging) {
        const QRectF& D = state.draggingRect;
        if (!D.isEmpty()) {
            QPainterPath drop;
            drop.moveTo(dirty.x(), D.y() + 1);
            drop.lineTo(dirty.right(), D.y() + 1);
            if (D.height() > 5) {
                drop.moveTo(dirty.x(), D.bottom() - 1);
                drop.lineTo(dirty.right(), D.bottom() - 1);
            }
            strokeCrisp(painter, drop, QPen(highlight, 2));
        }
    } else if (!state.selectedRows.isEmpty() && !state.selectionPath.isEmpty()
        && state.selectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(dirty)) {
        // The bounding box is grown by 1 point for the test, since the 2-point pen reaches that
        // far out and QRectF reports no intersection for a box of zero height.
        strokeCrisp(painter, state.selectionPath, selectionPen(highlight));
    }
    painter.restore();
}

void PLGraphRenderer::paintRangeLines(
    QPainter& painter, const QRectF& dirty, const PLDrawContext& context, bool showsToday) const
{
    if (!m_project)
        return;
    double cx0 = 0;
    double cx1 = 0;
    const bool clipped = customRange(&cx0, &cx1);
    // With a custom range, a line shows only strictly inside it and more than a point before its
    // right end. For a range from 100 to 300, x 100 and 299 are hidden while 101 and 298 are
    // shown.
    const auto shown = [&](double x) { return !clipped || (x > cx0 && x < cx1 - 1); };
    if (m_drawProjectRange && !isNoDate(m_project->startDate()) && !isNoDate(m_project->finishDate())) {
        const QRectF P = m_timeline.rectForStart(m_project->startDate(), m_project->finishDate());
        QPainterPath lines;
        for (const double x : { P.left(), P.right() }) {
            if (!shown(x) || x + 0.5 < dirty.left() - 1 || x + 0.5 > dirty.right() + 1)
                continue;
            lines.moveTo(x + 0.5, dirty.top());
            lines.lineTo(x + 0.5, dirty.bottom());
        }
        QPen dashed(colorOrFallback(m_config->projectRangeColor(), QColor(0, 0, 255)), context.gridLineWidth);
        dashed.setDashPattern({ 2, 2 });
        dashed.setDashOffset(0);
        strokeCrisp(painter, lines, dashed);
    }
    const PLDateTime today = m_project->currentDate();
    if (!showsToday || !m_config->drawsTodayIndicator() || isNoDate(today))
        return;
    // The time of day is dropped, so the line stands at the beginning of the day the project
    // reports as current.
    const double x = m_timeline.posForDate(startOfDay(today));
    if (!shown(x))
        return;
    QPainterPath line;
    line.moveTo(x + 0.5, dirty.top());
    line.lineTo(x + 0.5, dirty.bottom());
    strokeCrisp(painter, line, QPen(colorOrFallback(m_config->todayColor(), QColor(255, 0, 0)), context.gridLineWidth));
}

void PLGraphRenderer::paintSummaryGraph(QPainter& painter, const PLSummaryGraph& graph, const PLGraphRowLayout& row,
    const QRectF& rowRect, const QRectF& dirty) const
{
    painter.save();
    if (graph.drawsGroundline()) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(rowRect.x(), row.groundLinePos), QPointF(rowRect.right(), row.groundLinePos));
    }
    setLabelFont(painter, graph);
    const PLDateTime finishLimit = m_config->timelineFinishDate();
    for (qsizetype v = 0; v < graph.values().size() && size_t(v) < row.series.size(); ++v) {
        const auto& series = graph.values()[v];
        if (!series)
            continue;
        const PLGraphSeriesLayout& layout = row.series[size_t(v)];
        const auto& slots = series->values();
        // Slots and their rectangles are paired by index; stopping at the shorter list keeps both
        // reads in bounds.
        const size_t count = std::min(slots.size(), layout.slots.size());
        const QString column = series->columnIdentifier();
        // Answers the label text and passes the figure behind it out through value. Setting that
        // to 0 first means a slot without data, or with a null bar, gives an empty label and a
        // figure that is not negative.
        const auto textOf = [&](size_t j, double* value) -> QString {
            *value = 0;
            if (!slots[j].hasValue || layout.slots[j].bar.isNull())
                return {};
            *value = graphSlotFigure(slots[j], series->summaryType());
            return graphValueText(*value, column, graph, m_project);
        };
        // Earlier slots are skipped for the whole series. The loops below also stop once they pass
        // the right edge, which relies on slots running from left to right.
        const uint64_t first = layout.firstSlotReaching(dirty.x());
        if (series->displayType() == PLSummaryDisplayType::Line) {
            if (!layout.linePath.isEmpty()
                && layout.linePath.boundingRect().adjusted(-1, -1, 1, 1).intersects(rowRect)) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.strokePath(layout.linePath, QPen(seriesColor(*series), series->strokeLineWidth()));
                painter.restore();
            }
            if (series->showLabel()) {
                for (size_t j = first; j < count; ++j) {
                    ++m_slots;
                    const QRectF& label = layout.slots[j].label;
                    if (!label.intersects(rowRect)) {
                        if (label.x() > rowRect.right())
                            break;
                        continue;
                    }
                    double value = 0;
                    const QString text = textOf(j, &value);
                    // The ends are aligned inwards and the labels between are centred; a lone slot
                    // counts as the first.
                    const Qt::Alignment align
                        = j == 0 ? Qt::AlignLeft : (j + 1 == count ? Qt::AlignRight : Qt::AlignHCenter);
                    drawLabel(painter, label, align, text);
                }
            }
            continue;
        }
        const bool numeric = series->displayType() == PLSummaryDisplayType::Numeric;
        const QColor color = seriesColor(*series);
        for (size_t j = first; j < count; ++j) {
            ++m_slots;
            const PLGraphSlotRects& rects = layout.slots[j];
            double value = 0;
            const QString text = textOf(j, &value);
            // A numeric series shows its text even with labels switched off, and the bar branch
            // below leaves it out, so figures are all it draws.
            if ((series->showLabel() || numeric) && !text.isEmpty() && rects.label.intersects(dirty))
                drawLabel(painter, rects.label, Qt::AlignHCenter, text);
            if (!numeric && !rects.bar.isEmpty() && rects.bar.intersects(dirty)) {
                const QRectF bar(rects.bar.x() + 1, rects.bar.y(), rects.bar.width() - 1, rects.bar.height());
                painter.fillRect(bar, seriesGradient(color, bar, value >= 0));
            }
            // Tested after drawing, so the slot that crosses the right edge is still painted
            // before the loop ends.
            if (rects.bar.right() > dirty.right() || rects.label.right() > dirty.right()
                || (!isNoDate(finishLimit) && slots[j].start >= finishLimit))
                break;
        }
    }
    painter.restore();
}

// Finds the y of the line for the resource's full units, or -1 when there is none, which is the
// case unless the peak exceeds the maximum units. With row top 0, height 100, label height 10,
// maximum 1 and peak 2, g is 90, H is 80 and the answer is 90 - 80 * 1 / 2 = 50. The sums must
// stay the same as in paintResourceUsage, or the two lines would not meet.
double PLGraphRenderer::usageFullLineY(const PLSummaryGraph& graph, const QRectF& row) const
{
    const auto resource = graph.resource();
    if (!resource || graph.values().isEmpty() || !graph.values().front() || graph.peakUnits <= 0)
        return -1;
    const double maxUnits = resource->maxUnits();
    if (!(maxUnits < graph.peakUnits))
        return -1;
    const double F = graph.values().front()->showLabel() ? PLGraphViewLayout::labelFontHeight(graph) : 0;
    const double g = row.y() + row.height() - F;
    const double H = row.height() - 2 * F;
    return g - H * maxUnits / graph.peakUnits;
}

void PLGraphRenderer::paintResourceUsage(
    QPainter& painter, const PLSummaryGraph& graph, const QRectF& Q, const PLDrawContext& context) const
{
    const auto resource = graph.resource();
    if (!resource || !m_project || graph.values().isEmpty() || !graph.values().front())
        return;
    const PLSummaryGraphValue& series = *graph.values().front();
    // Start and finish carry the same 1-point shift as X below, so that they can be compared with
    // it directly.
    const double s = m_timeline.posForDate(m_project->effectivStartDate()) - 1;
    const double e = m_timeline.posForDate(m_project->effectivFinishDate()) - 1;
    const uint64_t n = m_timeline.columnCount();
    const double W = m_timeline.columnWidth();
    const uint64_t c0 = m_timeline.columnAtPoint(std::max(0.0, Q.x()));
    if (c0 == PLTimelineGeometry::notFound || W <= 0)
        return;
    const uint64_t tile = std::max<uint64_t>(m_config->timelineTileFactor(), 1);
    const PLTimelineUnitType unit = m_config->bottomUnit();
    // The end of the period that column c0 covers, as one column spans tile units. It advances
    // along with X, and the loop stops once it lies past the project's finish.
    PLDateTime periodEnd = addTimescaleUnits(m_timeline.dateForColumn(c0), int64_t(tile), unit);

    const double F = PLGraphViewLayout::labelFontHeight(graph);
    double X = double(c0) * W - 1;
    double w = W;
    // Narrows the first column to the project's extent. With X at -1, W 20 and s at 4, w becomes
    // 20 - 5 = 15 and X becomes 4, so the right edge stays at 19; a finish at 10 then cuts w to 6.
    if (s > X && s < X + W) {
        w = W - (s - X);
        X = s;
    }
    if (e > X && e < X + w)
        w = e - X;
    const bool labels = series.showLabel();
    // Labels take a strip of height F at the top and another at the bottom, so H loses two strips
    // while the base line g rises by one.
    const double lambda = labels ? F : 0;
    const double g = Q.y() + Q.height() - lambda;
    const double H = Q.height() - 2 * lambda;

    const auto& slots = series.values();
    uint64_t k0 = 0;
    // With a custom range, column 0 need not match slot 0. k0 is the first slot starting on or
    // after the timeline's start, and column c reads slot k0 + c. The binary search needs slots
    // sorted by start.
    if (m_config->useCustomTimelineRange()) {
        const PLDateTime begin = m_config->timelineStartDate();
        k0 = uint64_t(std::lower_bound(slots.begin(), slots.end(), begin,
                          [](const PLSummaryGraphDetailValue& slot, PLDateTime d) { return slot.start < d; })
            - slots.begin());
    }
    painter.save();
    setLabelFont(painter, graph);
    const double maxUnits = resource->maxUnits();
    const double peak = graph.peakUnits;
    double scale = H;
    // The scale is the height of a 100 % load. When the peak exceeds the maximum units it shrinks
    // to make room for overload: with H 80, maximum 1 and peak 2, the red line stands 40 above the
    // base and 40 remain above it.
    if (maxUnits < peak && peak > 0) {
        const double H100 = H * maxUnits / peak;
        const double y100 = g - H100;
        QPainterPath line;
        line.moveTo(Q.x(), y100);
        line.lineTo(Q.right(), y100);
        strokeCrisp(painter, line, QPen(Qt::red, context.gridLineWidth));
        scale = H100;
    }
    const QColor color = seriesColor(series);
    QColor red(Qt::red);
    for (uint64_t c = c0; c < n; ++c) {
        const uint64_t k = k0 + c;
        if (X + w > Q.x() && k < slots.size()) {
            ++m_usageColumns;
            const PLSummaryGraphDetailValue& slot = slots[k];
            const double work = slot.sum;
            // A maximum still at its fresh marker counts as no availability. The load is work
            // divided by availability times maximum units: 12 over 8 * 1 gives 1.5. A product of 0
            // gives a load of 0, which avoids dividing by zero.
            const double avail = slot.maximum == PLSummaryGraphDetailValue::freshMaximum ? 0 : slot.maximum;
            const double product = avail * maxUnits;
            const double u = product > 0 ? work / product : 0;
            if (work > 0) {
                // If the project starts inside a later column, its bar starts there too; for the
                // first column X has already been moved to s.
                const double x0 = s > X && s < X + w ? s : X;
                const double bx = x0 + 1;
                const double bw = w - (x0 - X) - 1;
                if (u > 0 && bw > 0) {
                    if (peak <= maxUnits || u <= 1) {
                        const double height = std::floor(scale * u);
                        const QRectF bar(bx, g - height, bw, height);
                        painter.fillRect(bar, seriesGradient(color, bar, true));
                    } else {
                        // Overload splits the bar at g - scale. With g 90, scale 40 and u 1.5, the
                        // red part runs from 30 to 50 and the series colour from 50 to 90.
                        const QRectF over(bx, g - scale * u, bw, scale * (u - 1));
                        const QRectF full(bx, g - scale, bw, scale);
                        painter.fillRect(over, seriesGradient(red, over, true));
                        painter.fillRect(full, seriesGradient(color, full, true));
                    }
                }
            }
            if (labels) {
                char buffer[64];
                // printf takes the empty precision as 0, so the percentage is rounded to a whole
                // number and a load of 1.5 prints as 150%.
                std::snprintf(buffer, sizeof buffer, "%0.f%%", u * 100);
                // A label shows only where its column holds it with room to spare: cut to the column, the
                // labels of narrow columns ran together ("0%100%200%") or lost their start.
                const QFontMetricsF metrics(painter.font());
                const auto label = [&](const QRectF& box, const QString& text) {
                    if (metrics.horizontalAdvance(text) + 2 * usageLabelMargin <= box.width())
                        drawLabel(painter, box, Qt::AlignHCenter, text);
                };
                label(QRectF(X, Q.y(), w, F), QString::fromLatin1(buffer));
                label(QRectF(X, Q.bottom() - F, w, F),
                    PLResource::workStringValueWithWork(work, m_project, resource.get()));
            }
        }
        // The step is the width just used, so a first column narrowed at its start leads back to
        // the regular column grid.
        X += w;
        w = W;
        if (e > X && e < X + W)
            w = e - X;
        if (X > Q.right() || m_project->effectivFinishDate() < periodEnd)
            break;
        periodEnd = addTimescaleUnits(periodEnd, int64_t(tile), unit);
    }
    painter.restore();
}

// Lays the same kind of backdrop as paint but draws no bars or labels: rows show only their ground
// lines. The rectangle may start left of 0, and the left overlay then reaches back to its edge.
void PLGraphRenderer::paintClipViewBackground(
    QPainter& painter, const QRectF& dirty, const PLGraphPaintState& state, const PLDrawContext& context) const
{
    if (!m_config) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintBackground(painter, dirty);
    double cx0 = 0;
    double cx1 = 0;
    const bool clipped = customRange(&cx0, &cx1);
    QRectF across = dirty;
    painter.save();
    if (clipped) {
        const QColor overlay = colorOrFallback(m_config->backgroundOverlayColor(), QColor(0, 0, 0, 20));
        const double left = std::min(dirty.x(), 0.0);
        painter.fillRect(QRectF(left, dirty.y(), cx0 - left, dirty.height()).intersected(dirty), overlay);
        painter.fillRect(QRectF(cx1, dirty.y(), dirty.right() - cx1, dirty.height()).intersected(dirty), overlay);
        across = dirty.intersected(QRectF(cx0, dirty.y(), cx1 - cx0, dirty.height()));
    }
    painter.setClipRect(across, Qt::IntersectClip);
    paintWorkFree(painter, dirty, dirty.x() < 0 ? -1 : 0);
    paintPastLastColumn(painter, dirty, dirty.right());
    // Truncation turns a width below 1 into 0; the check keeps that out of the division and starts
    // from column 0 instead.
    const double W = std::trunc(m_timeline.columnWidth());
    if (W > 0 && dirty.x() >= 0)
        paintGridLines(painter, dirty, uint64_t(std::floor(dirty.x() / W)), context);
    else
        paintGridLines(painter, dirty, 0, context);
    painter.restore();

    const auto& graphs = m_config->summaryGraphs();
    double y = 0;
    QPainterPath separators;
    for (qsizetype i = 0; i < graphs.size(); ++i) {
        const auto& graph = graphs[i];
        if (!graph)
            continue;
        const QRectF row(across.x(), y, across.width(), graph->lineHeight());
        if (graph->drawsGroundline()) {
            // -1 stands for no line. Summary graphs take the position from their layout row, other
            // graphs from usageFullLineY.
            double ground = -1;
            if (graph->summaryGraphType() == PLSummaryGraph::TaskSummary
                || graph->summaryGraphType() == PLSummaryGraph::ResourceSummary) {
                if (const PLGraphRowLayout* layout = m_layout.row(uint64_t(i)))
                    ground = layout->groundLinePos;
            } else {
                ground = usageFullLineY(*graph, row);
            }
            if (ground >= 0) {
                QPainterPath line;
                line.moveTo(across.x(), ground);
                line.lineTo(across.right(), ground);
                strokeCrisp(painter, line,
                    QPen(graph->summaryGraphType() == PLSummaryGraph::TaskSummary ? Qt::black : Qt::red,
                        context.gridLineWidth));
            }
        }
        y += graph->lineHeight();
        if (i + 1 < graphs.size()) {
            separators.moveTo(dirty.x(), y + 0.5);
            separators.lineTo(dirty.right(), y + 0.5);
        }
    }
    strokeCrisp(
        painter, separators, QPen(colorOrFallback(m_config->gridColor(), Qt::lightGray), context.gridLineWidth));
    if (clipped) {
        paintTimelineClippingGradient(painter, *m_config, QRectF(cx0, dirty.y(), 10, dirty.height()), true, dirty);
        paintTimelineClippingGradient(
            painter, *m_config, QRectF(cx1 - 10, dirty.y(), 10, dirty.height()), false, dirty);
    }
    if (!state.selectedRows.isEmpty())
        strokeCrisp(painter, selectionEdgesForRows(state.selectedRows, rowRects(), dirty.x(), dirty.right()),
            selectionPen(selectionColor(m_project)));
    painter.restore();
}

void PLGraphRenderer::paintCornerContent(
    QPainter& painter, const QRectF& bounds, const PLGraphPaintState& state, const PLDrawContext& context) const
{
    if (!m_config) {
        painter.fillRect(bounds, Qt::white);
        return;
    }
    painter.save();
    painter.fillRect(bounds, colorOrFallback(m_config->effectiveBackgroundColor(), Qt::white));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor grid = colorOrFallback(m_config->gridColor(), Qt::lightGray);
    painter.setPen(QPen(grid, 1));
    const double x = bounds.right() - 0.25;
    painter.drawLine(QPointF(x, bounds.top()), QPointF(x, bounds.bottom()));
    QPainterPath separators;
    const auto& graphs = m_config->summaryGraphs();
    double y = 0;
    for (qsizetype i = 0; i + 1 < graphs.size(); ++i) {
        y += graphs[i] ? graphs[i]->lineHeight() : 0;
        separators.moveTo(bounds.x(), y);
        separators.lineTo(bounds.right(), y);
    }
    strokeCrisp(painter, separators, QPen(grid, context.gridLineWidth));
    const QColor highlight = selectionColor(m_project);
    if (state.dragging) {
        const QRectF& D = state.draggingRect;
        if (!D.isEmpty()) {
            QPainterPath drop;
            drop.moveTo(bounds.x(), D.y() + 1);
            drop.lineTo(bounds.right(), D.y() + 1);
            if (D.height() > 5) {
                drop.moveTo(bounds.x(), D.bottom() - 1);
                drop.lineTo(bounds.right(), D.bottom() - 1);
            }
            strokeCrisp(painter, drop, QPen(highlight, 2));
        }
    } else if (!state.selectedRows.isEmpty() && !state.selectionPath.isEmpty()
        && state.selectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(bounds)) {
        // Here state.selectionPath only decides whether the selection is in view; the lines are
        // rebuilt to span the corner's own width.
        strokeCrisp(painter, selectionEdgesForRows(state.selectedRows, rowRects(), bounds.x(), bounds.right()),
            selectionPen(highlight));
    }
    painter.restore();
}

namespace {

/// A row's top and bottom for the selection outline: the first row starts 1 point lower and is 1 point
/// shorter, the last row is 1 point shorter, so that the 2-point line stays inside the area.
void selectedRowSpan(const std::vector<QRectF>& rows, uint64_t index, double* top, double* bottom)
{
    // A lone row gets both cuts: 0 to 30 becomes 1 to 29, since setTop keeps the bottom in place
    // and setHeight keeps the top.
    QRectF r = rows[index];
    if (index == 0) {
        r.setTop(r.top() + 1);
    }
    if (index + 1 == rows.size())
        r.setHeight(r.height() - 1);
    *top = r.top();
    *bottom = r.bottom();
}

} // namespace

// One selected row gets an outline along the bottom, up the right side and back along the top,
// left open on the left. Several rows get separate lines from selectionEdgesForRows. An empty
// selection, no rows or a single index past the rows gives an empty path.
QPainterPath PLGraphRenderer::selectionPathForRows(
    const PLIndexSet& selected, const std::vector<QRectF>& rows, double width)
{
    QPainterPath path;
    if (selected.isEmpty() || rows.empty())
        return path;
    if (selected.count() == 1) {
        const uint64_t i = selected.firstIndex();
        if (i >= rows.size())
            return path;
        double top = 0;
        double bottom = 0;
        selectedRowSpan(rows, i, &top, &bottom);
        const QRectF& r = rows[i];
        path.moveTo(r.x(), bottom);
        path.lineTo(r.x() + width, bottom);
        path.lineTo(r.x() + width, top);
        path.lineTo(r.x(), top);
        return path;
    }
    return selectionEdgesForRows(selected, rows, 0, width);
}

// Each run of adjacent selected rows yields one line at its top and one at its bottom, with none
// between neighbours inside the run.
QPainterPath PLGraphRenderer::selectionEdgesForRows(
    const PLIndexSet& selected, const std::vector<QRectF>& rows, double x0, double x1)
{
    QPainterPath path;
    for (const PLIndexSet::Range& run : selected.ranges()) {
        if (run.location >= rows.size())
            continue;
        // The run's end is exclusive and is cut to the row count: with 5 rows, a run from 3 with
        // end 7 stops at row 4. Runs starting past the rows were skipped above, so the subtraction
        // cannot go below 0.
        const uint64_t last = std::min<uint64_t>(run.end(), rows.size()) - 1;
        double top = 0;
        double bottom = 0;
        double ignored = 0;
        selectedRowSpan(rows, run.location, &top, &ignored);
        selectedRowSpan(rows, last, &ignored, &bottom);
        path.moveTo(x0, top);
        path.lineTo(x1, top);
        path.moveTo(x0, bottom);
        path.lineTo(x1, bottom);
    }
    return path;
}
