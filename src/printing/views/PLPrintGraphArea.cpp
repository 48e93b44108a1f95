/*
 * Draws the graph area of a printed timeline and makes room for it among the pages. During
 * pagination the graph height is put on the last vertical page or on an added one whose table
 * height is 0, the mark by which drawing code knows a graph-only page. The titles are drawn strip
 * by strip directly on paper, whereas the graphs are laid out at screen size and scaled by the
 * painter. Both must be given the same height scale for titles and graphs to line up. Two helpers
 * find the slot for a date and turn a slot's figure into a label.
 */
#include "printing/views/PLPrintGraphArea.h"

#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLGraphRenderer.h"
#include "views/gantt/PLGraphValueText.h"
#include "views/gantt/PLGraphViewLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QFont printGraphFont(const std::shared_ptr<PLCellStyle>& style, double heightScale)
{
    const QFont font = style ? style->textAttributes().font() : systemFontOfSize(11);
    return convertFontToSize(font, std::max(fontSize(font) * heightScale, 0.5));
}

// Ascent and descent are rounded up separately, so the baseline and the lower edge both have room:
// 8.2 and 2.1 give 9 + 3 = 12, not 11.
double printGraphLineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
}

} // namespace

QColor printGraphTextColor(const std::shared_ptr<PLCellStyle>& style)
{
    return style && style->textAttributes().hasForegroundColor() ? style->textAttributes().foregroundColor()
                                                                 : QColor(Qt::black);
}

void printGraphDrawLabel(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, int(alignment | Qt::AlignTop | Qt::TextSingleLine), text);
    painter.restore();
}

// The figure is set to 0 before any check, so callers read 0 whenever the label comes back empty
// early. The pointer is written without a test and must not be null.
QString printGraphSlotLabel(const PLSummaryGraphDetailValue& slot, const QRectF& bar, const PLSummaryGraph& graph,
    PLSummaryType type, const QString& field, const PLProject* project, double* value)
{
    *value = 0;
    if (!slot.hasValue || bar.isNull())
        return {};
    const double figure = graphSlotRawFigure(slot, type);
    // The markers of a slot no sample reached are no value on paper.
    if (isGraphEmptyMarker(figure))
        return {};
    *value = figure;
    return graphValueText(figure, field, graph, project);
}

uint64_t printGraphSlotIndexForDate(PLDateTime date, const PLSummaryGraphValue& series)
{
    const auto& slots = series.values();
    // The slots follow each other in time: the first whose finish is not before the date.
    auto found = std::lower_bound(slots.begin(), slots.end(), date,
        [](const PLSummaryGraphDetailValue& slot, PLDateTime d) { return slot.finish < d; });
    // The search only ensures that the slot does not end before the date, so the start is tested
    // as well. With slots 1 to 5 and 8 to 12, date 6 finds the second slot, fails on its start and
    // yields 0. That result is also the index of the first slot, so callers cannot tell the two
    // apart.
    if (found != slots.end() && found->start <= date && date <= found->finish)
        return uint64_t(found - slots.begin());
    return 0;
}

void drawPrintGraphTitles(QPainter& painter, const PLDrawContext& context, const PLTimelineClientDisplayConfig& config,
    const QRectF& rect, double headerBand, double heightScale, bool fillsLegendStyle,
    const std::function<void(const QPointF&, const QPointF&)>& addLine)
{
    QRectF r = rect;
    if (headerBand > 0) {
        // A page of graphs only: a header band as high as the last header above the titles.
        const QRectF band(r.x(), r.y(), r.width(), headerBand - 0.5);
        painter.fillRect(band, colorOrFallback(config.effectiveBackgroundColor(context), Qt::white));
        if (const auto style = config.headerStyle(context); style && style->cellColor())
            painter.fillRect(band, style->cellColor()->color());
        // setTop moves the upper edge and keeps the lower one, so the titles get what is left
        // beneath the band.
        r.setTop(r.top() + headerBand);
        addLine({ r.x(), r.y() }, { r.right(), r.y() });
    }
    if (const auto legend = config.summaryGraphsLegendStyle(context); fillsLegendStyle && legend && legend->cellColor())
        painter.fillRect(r, legend->cellColor()->color());
    double y = r.y();
    for (const auto& graph : config.summaryGraphs()) {
        if (!graph)
            continue;
        // A strip has the graph's line height times the scale, and a null graph takes up no strip.
        const double h = graph->lineHeight() * heightScale;
        const QFont font = printGraphFont(graph->titleStyle(), heightScale);
        const QFontMetricsF metrics(font);
        const QString caption = graph->caption();
        const double textHeight = printGraphLineHeight(font);
        const double width = std::min(std::ceil(metrics.horizontalAdvance(caption)), r.width());
        // Centres the text in its strip and lifts it by 2 when it is higher than 8: in a strip of
        // 30, text 12 high starts at 9 - 2 = 7.
        double top = y + (h - textHeight) / 2;
        if (textHeight > 8)
            top -= 2;
        painter.save();
        painter.setFont(font);
        painter.setPen(printGraphTextColor(graph->titleStyle()));
        printGraphDrawLabel(painter, QRectF(r.right() - 5 - width, top, width, textHeight), Qt::AlignRight, caption);
        painter.restore();
        // Advances first, so the separating line falls on the strip's lower edge, where the next
        // strip begins.
        y += h;
        addLine({ r.x(), y }, { r.right(), y });
    }
}

void drawPrintGraphs(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, const PLPrintGraphFrame& frame)
{
    // A scale of 0 or less has to stop here, as the sizes below are divided by it.
    if (!frame.config || !frame.page || frame.heightScale <= 0)
        return;
    const PLHorizontalPageDataItem& page = *frame.page;
    PLTimelineClientDisplayConfig& config = *frame.config;
    // The graph view's own layout and renderer paint the page's part of the graphs at the screen's sizes on
    // a timescale whose columns are the page's divided by the height scale; the painter scales the whole
    // drawing to paper, so heights, fonts and widths keep the screen's proportions.
    const double k = frame.heightScale;
    PLTimelineSetup setup = frame.pageTimeline.setup();
    // The painter multiplies by k later, so the column width is divided by it now: a column of 10
    // on paper at k = 0.5 is laid out 20 wide and comes out as 10 again.
    setup.automaticColumnWidth = page.timelineColumnWidth / k;
    PLTimelineGeometry timeline;
    timeline.setSetup(setup);
    // Where the page's first column lies on the timescale that runs through all pages; with first
    // index 30 and columns 20 wide it is 600.
    const double first = double(page.firstTimelineIndex) * timeline.columnWidth();
    const QRectF area(first, 0, rect.width() / k, rect.height() / k);
    const auto& graphs = config.summaryGraphs();
    PLGraphViewLayout layout;
    // The rows are laid out from 0 to the page's right edge, in the same coordinates as the slots,
    // and the area passed to the renderer picks out the page's part.
    layout.layoutRows(graphs, 0, area.right());
    layout.layoutSlots(
        graphs, timeline, PLGraphLayoutSetup::make(timeline, config, frame.project, frame.drawProjectRange));
    PLGraphRenderer renderer(layout, timeline);
    renderer.setSource(&config, frame.project, frame.drawProjectRange);
    PLGraphPaintState state;
    state.showsToday = false;
    // Lines come out as wide on paper as the page's own.
    PLDrawContext scaled = context;
    // Divided by k to cancel the painter's scaling: 0.5 at k = 0.5 becomes 1 here and is 0.5 on
    // paper.
    scaled.gridLineWidth = context.gridLineWidth / k;

    painter.save();
    // Set before the transforms, while rect is still in page coordinates.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(k, k);
    // The last transform reaches the points first: the page's first column moves to 0, then
    // everything is scaled, then placed at the corner of rect. In another order the offset would
    // not be scaled along with the drawing.
    painter.translate(-first, 0);
    renderer.paint(painter, area, area.right(), state, scaled);
    painter.restore();
}

void appendPrintGraphArea(std::vector<PLVerticalPageDataItem>& verticals, std::vector<PLPrintPage>& pages,
    size_t across, const QRectF& content, double graphHeight, bool markPagesUnderRows)
{
    if (verticals.empty() || graphHeight <= 0)
        return;
    // Compares with the space left under the last rows. In a content height of 700 with 600 taken,
    // graphs 120 high exceed the 100 left and get their own pages; at exactly 100 they still fit.
    if (graphHeight > content.height() - verticals.back().tableHeight) {
        // The graphs get a row of pages of their own.
        PLVerticalPageDataItem graphOnly;
        // An index beyond the real rows, so loops bounded by the number of entries do not run for
        // this page.
        graphOnly.firstRowIndex = graphOnly.lastRowIndex = uint64_t(std::numeric_limits<int64_t>::max());
        graphOnly.tableHeight = 0;
        graphOnly.graphHeight = graphHeight;
        verticals.push_back(graphOnly);
        // The new item is already in the list, so its index is the size less 1.
        const double y = content.y() + double(verticals.size() - 1) * content.height();
        for (size_t h = 0; h < across; ++h) {
            PLPrintPage page;
            page.pageRect = QRectF(content.x() + double(h) * content.width(), y, content.width(), content.height());
            page.isTable = true;
            page.haveGraphArea = true;
            pages.push_back(page);
        }
    } else {
        verticals.back().graphHeight = graphHeight;
        if (markPagesUnderRows) {
            // Relies on pages being stored one vertical page after another with across pages in
            // each: with 3 verticals and 4 across, the last row of pages starts at index 8.
            const size_t first = (verticals.size() - 1) * across;
            for (size_t i = first; i < pages.size(); ++i)
                pages[i].haveGraphArea = true;
        }
    }
}
