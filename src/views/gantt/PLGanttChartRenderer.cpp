/*
 * Paints one dirty rectangle of the chart as a stack of layers, each covering the ones before it.
 * The layout is asked to prepare the rows first, because the bar layer only reads kept layouts and
 * passes over rows without one. Row backgrounds, work-free time, focus, grid, links and bars are
 * clipped to the custom timeline range when there is one; edge gradients, selection, the line of a
 * link being drawn, range lines and drag marks follow outside that clip. The layer methods use
 * configuration, project and rows without checking them, since paint returns early when one is
 * absent. Apart from the shared layout, the only state is the two counts of painted bars and
 * links.
 */
#include "views/gantt/PLGanttChartRenderer.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLGanttChartLayout.h"
#include "views/gantt/PLLinkRouting.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Lines of the chart are drawn crisp, without antialiasing, in one stroke per layer.
void strokeChartPath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (path.isEmpty())
        return;
    // Saving and restoring keeps the switched-off antialiasing from reaching the layers painted
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.strokePath(path, pen);
    painter.restore();
}

} // namespace

// Leaves both positions untouched when it answers false, so callers set them beforehand and must
// look at the result before using them.
bool PLGanttChartRenderer::customRange(double* x0, double* x1) const
{
    const PLGanttViewDisplayConfig* config = m_layout.config();
    if (!config || !config->useCustomTimelineRange())
        return false;
    *x0 = m_layout.timeline().posForDate(config->customTimelineStartDateForCurrentUnit());
    *x1 = m_layout.timeline().posForDate(config->customTimelineFinishDateForCurrentUnit());
    return true;
}

// Only x is limited: with a range from 100 to 300, a rectangle from 0 to 500 becomes 100 to 300 at
// its full height. Without a custom range it comes back unchanged.
QRectF PLGanttChartRenderer::customRangeRectForRect(const QRectF& rect) const
{
    double x0 = 0;
    double x1 = 0;
    if (!customRange(&x0, &x1))
        return rect;
    return rect.intersected(QRectF(x0, rect.y(), x1 - x0, rect.height()));
}

QRectF PLGanttChartRenderer::projectRangeRect() const
{
    const PLProject* project = m_layout.project();
    if (!project || isNoDate(project->startDate()) || isNoDate(project->finishDate()))
        return {};
    return m_layout.timeline().rectForStart(project->startDate(), project->finishDate());
}

// Carries the row grid on past the sheet, so that grid lines can fill an area below the last row.
// If the last of 3 rows is at 40 with height 20 and lines are 1 wide, row 3 starts at 61; with a
// default height of 20, row 5 starts at 61 + 2 * 21 = 103.
double PLGanttChartRenderer::rowTop(uint64_t row, const PLGanttChartState& state) const
{
    const PLGanttRowSource& rows = *m_layout.rows();
    const uint64_t count = rows.rowCount();
    if (row < count)
        return rows.rowOriginY(row);
    const double bottom
        = count == 0 ? 0 : rows.rowOriginY(count - 1) + rows.rowHeight(count - 1) + state.horizontalLineWidth;
    return bottom + double(row - count) * (state.defaultRowHeight + state.horizontalLineWidth);
}

// The span is half open: `end` is one past the last row met. When the rectangle lies below the
// sheet, first is already the row count and the span is empty.
PLGanttChartRenderer::RowSpan PLGanttChartRenderer::rowsMeeting(const QRectF& dirty) const
{
    const PLGanttRowSource& rows = *m_layout.rows();
    if (rows.rowCount() == 0)
        return {};
    const uint64_t first = rows.rowAtY(std::max(0.0, dirty.top()));
    uint64_t end = first;
    // Walks forward from the first row, so the cost follows the number of rows painted and not the
    // size of the sheet. A row starting exactly at the rectangle's bottom still counts.
    while (end < rows.rowCount() && rows.rowOriginY(end) <= dirty.bottom())
        ++end;
    return { first, end };
}

void PLGanttChartRenderer::paint(
    QPainter& painter, const QRectF& dirty, const PLGanttChartState& state, const PLDrawContext& context)
{
    // Reset before the early return, so a paint that draws nothing reports zero and not the counts
    // of the paint before.
    m_paintedBars = 0;
    m_paintedLinks = 0;
    PLGanttViewDisplayConfig* config = m_layout.config();
    if (!config || !m_layout.rows() || !m_layout.project()) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    // Paired with the last restore of this method: it holds the clip to the dirty rectangle for
    // all layers, including those after the range clip is gone.
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.fillRect(dirty, colorOrFallback(config->effectiveBackgroundColor(), Qt::white));

    double x0 = 0;
    double x1 = 0;
    const bool clipped = customRange(&x0, &x1);
    if (clipped) {
        const QColor overlay = colorOrFallback(config->backgroundOverlayColor(), QColor(0, 0, 0, 20));
        // For a dirty rectangle from 200 to 800 and a range from 300 to 600, the overlay covers
        // 200 to 300 and 600 to 800. Starting at 0 or further left keeps this rectangle the right
        // way round when the painted area begins to the right of x0.
        const QRectF left(QPointF(std::min(0.0, dirty.x()), dirty.y()), QPointF(x0, dirty.bottom()));
        const QRectF right(QPointF(x1, dirty.y()), QPointF(dirty.right(), dirty.bottom()));
        painter.fillRect(left.intersected(dirty), overlay);
        painter.fillRect(right.intersected(dirty), overlay);
    }

    // Has to come before the links and bars: paintBars skips rows without a layout, and a link's
    // route takes the predecessor's right text from it. The margin rows laid out here are not
    // painted, as rowsMeeting uses the bare rectangle.
    m_layout.layoutRowsInSpan(dirty.top(), dirty.bottom());
    const RowSpan rows = rowsMeeting(dirty);

    // A second save level, so that the range clip can be dropped before the selection and the
    // other overlays while the dirty clip stays.
    painter.save();
    if (clipped)
        painter.setClipRect(QRectF(x0, dirty.y(), x1 - x0, dirty.height()), Qt::IntersectClip);
    paintRowBackgrounds(painter, dirty, rows);
    paintWorkFree(painter, dirty);
    if (!state.hideSelection)
        paintFocusedRow(painter, dirty, state);
    paintGrid(painter, dirty, state, context);
    // Layout type 0 means no links are drawn. Links come before bars, so that bars cover the lines
    // running beneath them.
    if (config->linkLayoutType() != 0)
        paintLinks(painter, dirty, rows, state.highlightedLink, context);
    paintBars(painter, dirty, rows, context);
    painter.restore();

    if (clipped) {
        // The two strips lie inside the range, 10 wide at each edge, and are painted after the
        // bars so that they cover bars running up to the edge.
        paintTimelineClippingGradient(painter, *config, QRectF(x0, dirty.y(), 10, dirty.height()), true, dirty);
        paintTimelineClippingGradient(painter, *config, QRectF(x1 - 10, dirty.y(), 10, dirty.height()), false, dirty);
    }

    PLStyleManager* styles = m_layout.project()->styleManager().get();
    const QColor highlight = colorOrFallback(styles ? styles->highlightColor() : nullptr, QColor(36, 108, 245));
    // The pen is 2 wide and reaches 1 beyond the path, so the bounds are grown by 1; otherwise a
    // repaint just beside the outline would leave out its edge.
    if (!state.hideSelection && !state.selectionPath.isEmpty()
        && state.selectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(dirty)) {
        QPen pen(highlight, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::SquareCap);
        strokeChartPath(painter, state.selectionPath, pen);
    }
    if (state.isLinking) {
        painter.save();
        // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the painter's scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(state.linkMouseLocation, state.linkStartLocation);
        painter.restore();
    }
    paintRangeLines(painter, dirty, context);
    if (!state.draggingRect.isNull()) {
        // Only the top and bottom edges of the dragging rectangle are marked; its sides stay open.
        QPainterPath mark;
        mark.moveTo(state.draggingRect.left(), state.draggingRect.top());
        mark.lineTo(state.draggingRect.right(), state.draggingRect.top());
        mark.moveTo(state.draggingRect.left(), state.draggingRect.bottom());
        mark.lineTo(state.draggingRect.right(), state.draggingRect.bottom());
        strokeChartPath(painter, mark, QPen(highlight, 1));
    }
    painter.restore();
}

void PLGanttChartRenderer::paintRowBackgrounds(QPainter& painter, const QRectF& dirty, RowSpan rows)
{
    const PLGanttRowSource& source = *m_layout.rows();
    const PLColorPtr background = m_layout.config()->backgroundColor();
    for (uint64_t row = rows.first; row < rows.end; ++row) {
        const PLTask* task = source.taskAtRow(row);
        const PLBarStyle* style = source.barStyleAtRow(row);
        if (!task || task->isNull() || !style || !style->backgroundColor())
            continue;
        // A row whose colour equals the chart's needs no fill of its own, as the background is
        // already painted.
        if (background && style->backgroundColor()->isEqual(*background))
            continue;
        const QRectF band(dirty.x(), source.rowOriginY(row), dirty.width(), source.rowHeight(row) + 1);
        painter.fillRect(band.intersected(dirty), style->backgroundColor()->color());
    }
}

void PLGanttChartRenderer::paintWorkFree(QPainter& painter, const QRectF& dirty)
{
    PLGanttViewDisplayConfig* config = m_layout.config();
    if (!config->drawsWorkfreeIndicator())
        return;
    const auto calendar = timelineWorkfreeCalendar(*config, *m_layout.project());
    if (!calendar)
        return;
    const QColor color = colorOrFallback(config->workfreeColor(), QColor(0, 0, 0, 20));
    // The intervals carry only x and width, so each becomes a band over the full height of the
    // dirty rectangle, whatever rows lie there.
    for (const PLXInterval& interval : m_layout.timeline().workFreeIntervals(*calendar, dirty.left(), dirty.right()))
        painter.fillRect(QRectF(interval.x, dirty.y(), interval.width, dirty.height()).intersected(dirty), color);
}

void PLGanttChartRenderer::paintFocusedRow(QPainter& painter, const QRectF& dirty, const PLGanttChartState& state)
{
    const PLGanttRowSource& rows = *m_layout.rows();
    // A negative row means no focus. The upper bound matters as well, because the state is handed
    // in separately from the rows and may name a row the sheet does not have.
    if (state.focusedRow < 0 || uint64_t(state.focusedRow) >= rows.rowCount())
        return;
    PLStyleManager* styles = m_layout.project()->styleManager().get();
    if (!styles || !styles->focusIndicatorColor())
        return;
    const uint64_t row = uint64_t(state.focusedRow);
    const QRectF band(dirty.x(), rows.rowOriginY(row), dirty.width(), rows.rowHeight(row));
    painter.fillRect(band.intersected(dirty), styles->focusIndicatorColor()->color());
}

void PLGanttChartRenderer::paintGrid(
    QPainter& painter, const QRectF& dirty, const PLGanttChartState& state, const PLDrawContext& context)
{
    PLGanttViewDisplayConfig* config = m_layout.config();
    QPainterPath lines;
    const double width = m_layout.timeline().columnWidth();
    // The width must be positive, because the loop below advances by it and would not end with 0.
    if (config->drawsVerticalGridLines() && width > 0) {
        const double startColumn = std::floor(dirty.x() / width);
        double x = dirty.x() >= 0 ? startColumn * width + width + 0.5 : startColumn * width - 1.5;
        for (; x <= dirty.right(); x += width) {
            if (x >= dirty.x()) {
                lines.moveTo(x, dirty.top());
                lines.lineTo(x, dirty.bottom());
            }
        }
    }
    // Horizontal lines need both settings, the chart's own and the table's.
    if (config->drawsHorizontalGridLines() && config->drawsHorizontalTableGridLines()) {
        const PLGanttRowSource& rows = *m_layout.rows();
        const double lineWidth = state.horizontalLineWidth;
        // One line under each row, past the sheet's rows at the default height, down to the dirty
        // rectangle's bottom (not the view's: a small repaint must not walk every row below it).
        uint64_t row = rows.rowCount() == 0 ? 0 : rows.rowAtY(std::max(0.0, dirty.top()));
        // Below the sheet the starting row is computed instead of stepped to. With the sheet
        // ending at 61, a step of 21 and a top of 1000, 939 / 21 rounds down to 44, and the row 44
        // places past the sheet starts at 985, just above the rectangle.
        if (dirty.top() >= 0 && row >= rows.rowCount() && rows.rowCount() > 0) {
            const double step = state.defaultRowHeight + lineWidth;
            const double past = std::max(0.0, std::floor((dirty.top() - rowTop(rows.rowCount(), state)) / step));
            row = rows.rowCount() + uint64_t(past);
        }
        for (double y = rowTop(row, state); y <= dirty.bottom(); y = rowTop(++row, state)) {
            const double height = row < rows.rowCount() ? rows.rowHeight(row) : state.defaultRowHeight;
            // The line lies in the gap beneath the row, half a unit before the gap's end: for a
            // row at 40 with height 20 and a line width of 1 it is at 60.5, the middle of the gap
            // from 60 to 61.
            const double lineY = y + height + lineWidth - 0.5;
            if (lineY > 0 && lineY >= dirty.top() - 1 && lineY <= dirty.bottom() + 1) {
                lines.moveTo(dirty.left(), lineY);
                lines.lineTo(dirty.right(), lineY);
            }
            // Rows past the sheet without any height would all start at the same y, so the loop
            // could not reach the bottom by itself.
            if (row >= rows.rowCount() && state.defaultRowHeight + lineWidth <= 0)
                break;
        }
    }
    strokeChartPath(
        painter, lines, QPen(colorOrFallback(config->gridColor(), QColor(230, 230, 230)), context.gridLineWidth));
}

void PLGanttChartRenderer::paintLinks(
    QPainter& painter, const QRectF& dirty, RowSpan rows, const PLLink* highlighted, const PLDrawContext& context)
{
    const PLGanttRowSource& source = *m_layout.rows();
    if (source.rowCount() == 0)
        return;
    // The rows above and below the rectangle count too: a link may cross it between them.
    const uint64_t first = rows.first;
    // An empty span yields its first row, which is then the row count; no indexed link reaches
    // that far, so nothing is found. This also avoids subtracting 1 from an end of 0.
    const uint64_t last = rows.end > rows.first ? rows.end - 1 : rows.first;
    std::vector<const PLLinkExtent*> links;
    m_layout.links().linksMeetingRows(first, last, links);
    for (const PLLinkExtent* extent : links) {
        const QRectF frame = m_layout.linkFrame(*extent);
        // The index has already chosen links by row, so only x is left to test. The frame is
        // cheaper than the route, which is laid out only for links that pass.
        if (frame.right() < dirty.left() || frame.left() > dirty.right())
            continue;
        PLLinkRoute linkLayout = m_layout.linkLayout(*extent);
        // Compared by identity. Indexed links are never null, so a null `highlighted` marks none.
        linkLayout.highlighted = extent->link == highlighted;
        if (linkLayout.line.isEmpty())
            continue;
        drawLink(painter, linkLayout, context);
        ++m_paintedLinks;
    }
}

void PLGanttChartRenderer::paintBars(QPainter& painter, const QRectF& dirty, RowSpan rows, const PLDrawContext& context)
{
    const PLGanttRowSource& source = *m_layout.rows();
    PLGanttViewDisplayConfig* config = m_layout.config();
    PLBarDrawOptions options;
    options.drawProgress = config->drawsProgress();
    options.drawBaseline = config->drawsBaseline();
    // These options are shared by all rows of the paint; only the background colour is replaced
    // for each row below.
    options.documentColor = config->backgroundColor(context);
    // Critical bars take the view's attention colour as a value of this drawing.
    const PLDrawContext barContext = config->withAttentionColor(context);
    for (uint64_t row = rows.first; row < rows.end; ++row) {
        const PLTask* task = source.taskAtRow(row);
        const PLBarLayout* layout = m_layout.layoutForRow(row);
        if (!task || task->isNull() || !layout)
            continue;
        const double origin = source.rowOriginY(row);
        // The layout is relative to the row: the painter moves to the row's top.
        const QRectF local = dirty.translated(0, -origin);
        // Brings the dirty rectangle into the row's coordinates for the tests: with the row at
        // 400, a rectangle from 380 to 460 becomes -20 to 60. The baseline is tested by itself, so
        // a bar is still drawn when only its baseline is in view.
        const bool meets = layout->displayRect.intersects(local) || layout->baseRect.intersects(local);
        // The deadline marker stands at its own date, possibly far from the bar, so it can need
        // painting when the bar does not.
        const bool deadline = !layout->deadlineRect.isNull() && layout->deadlineRect.intersects(local);
        if (!meets && !deadline)
            continue;
        painter.save();
        painter.translate(0, origin);
        if (meets) {
            options.backgroundColor = layout->barStyle ? layout->barStyle->backgroundColor() : nullptr;
            if (!task->hideBar() && task->shouldShowBar()) {
                drawTaskBar(painter, *task, *layout, barContext, options);
                ++m_paintedBars;
            }
            // Independent of the condition above: a summary with its own bar hidden can still show
            // its children's bars on its row.
            if (showsRollupOnRow(*task))
                drawRollupBars(painter, *layout, barContext, options);
        }
        // Drawn after the bars of the row so that the marker stays on top of them.
        if (deadline)
            drawDeadlineIndicator(painter, *layout, barContext);
        painter.restore();
    }
}

void PLGanttChartRenderer::paintRangeLines(QPainter& painter, const QRectF& dirty, const PLDrawContext& context)
{
    PLGanttViewDisplayConfig* config = m_layout.config();
    double x0 = 0;
    double x1 = 0;
    const bool clipped = customRange(&x0, &x1);
    // Against the range's own edges, not the dirty rectangle's part of it: a line must not come and go with
    // the size of a repaint.
    const auto shown = [&](double x) { return !clipped || (x > x0 && x < x1 - 1); };

    QPainterPath lines;
    const QRectF range = projectRangeRect();
    if (!range.isNull()) {
        // Each edge stands for itself, so one line can appear while the other is out of view. With
        // a custom range from 100 to 300, a line at 101 is shown, while lines at 100 and 299 are
        // not.
        for (const double x : { range.left(), range.right() }) {
            if (!shown(x) || x + 0.5 < dirty.left() - 1 || x + 0.5 > dirty.right() + 1)
                continue;
            // Starts at a fixed y and not at the top of the dirty rectangle. Dashes are counted
            // from the start of the path, so partial repaints join up with what is already on
            // screen.
            lines.moveTo(x + 0.5, -0.5);
            lines.lineTo(x + 0.5, dirty.bottom());
        }
    }
    QPen dashed(colorOrFallback(config->projectRangeColor(), QColor(0, 0, 255)), context.gridLineWidth);
    // Qt measures dashes in pen widths, so the pattern grows with the grid line width: a pen 1
    // wide gives dashes and gaps of 2, a pen 0.5 wide gives 1.
    dashed.setDashPattern({ 2, 2 });
    dashed.setDashOffset(0);
    strokeChartPath(painter, lines, dashed);

    const PLDateTime today = m_layout.project()->currentDate();
    if (!config->drawsTodayIndicator() || isNoDate(today))
        return;
    const double x = m_layout.timeline().posForDate(today);
    if (!shown(x))
        return;
    QPainterPath line;
    // This line is solid and has no dash phase to keep, so it can begin at the dirty rectangle's
    // top.
    line.moveTo(x + 0.5, dirty.top());
    line.lineTo(x + 0.5, dirty.bottom());
    strokeChartPath(
        painter, line, QPen(colorOrFallback(config->todayColor(), QColor(255, 0, 0)), context.gridLineWidth));
}
