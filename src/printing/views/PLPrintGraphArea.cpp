#include "printing/views/PLPrintGraphArea.h"

#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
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

QColor printGraphColorOf(const PLColorPtr& color, const QColor& fallback)
{
    return color ? color->color() : fallback;
}

QFont printGraphFont(const std::shared_ptr<PLCellStyle>& style, double heightScale)
{
    QFont font = style ? style->textAttributes().font() : QFont();
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 11;
    font.setPointSizeF(std::max(size * heightScale, 0.5));
    return font;
}

QColor printGraphTextColor(const std::shared_ptr<PLCellStyle>& style)
{
    return style && style->textAttributes().hasForegroundColor() ? style->textAttributes().foregroundColor()
                                                                 : QColor(Qt::black);
}

double printGraphLineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
}

void printGraphStrokeLine(
    QPainter& painter, const PLDrawContext& context, const QColor& color, double x0, double x1, double y)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color, context.gridLineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x0, y), QPointF(x1, y));
    painter.restore();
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

/// The project's span on a page: periods of the graphs are cut to it.
struct PLPrintGraphSpan
{
    PLDateTime projectStart = PLNoDate;
    PLDateTime finish = PLNoDate;
    double projectStartX = 0;
};

QRectF printGraphPeriodOnPage(
    PLDateTime start, PLDateTime finish, const PLHorizontalPageDataItem& page, const QRectF& rect)
{
    const double U = page.unitWidth;
    const double x0 = rect.x() + std::floor(U * double(start - page.timelineRangeStart));
    const double x1 = rect.x() + std::floor(U * double(finish - page.timelineRangeStart));
    return { x0, rect.y(), std::max(0.0, x1 - x0), rect.height() };
}

void drawPrintValueGraph(QPainter& painter, const PLDrawContext& context, const PLPrintGraphFrame& frame,
    PLSummaryGraph& graph, const PLGraphRowLayout& layout, const QRectF& strip, const PLPrintGraphSpan& span)
{
    const PLHorizontalPageDataItem& page = *frame.page;
    // Lines and the label lift follow the print scale as the heights do (1.5 on the screen is 1 on paper).
    const double scale = frame.heightScale * 1.5;
    const double D = printGraphLineHeight(painter.font());
    const double barScale = frame.heightScale;
    double y0 = strip.bottom();
    if (graph.drawsGroundline()) {
        y0 = strip.bottom() - (std::floor((layout.haveLabels ? D : 0) + layout.maxBarHeight * barScale) + 0.5);
        printGraphStrokeLine(painter, context, Qt::black, strip.left(), strip.right(), y0);
    }
    const PLTimelineUnitType unit = graph.summaryUnit();
    const double labelLift = scale <= 0.7 ? 0.5 : 1;
    uint64_t k = 0;
    const auto& allSeries = graph.values();
    for (qsizetype index = 0; index < allSeries.size(); ++index) {
        const auto& series = allSeries[index];
        if (!series || series->values().empty() || size_t(index) >= layout.series.size())
            continue;
        const std::vector<PLGraphSlotRects>& laidOut = layout.series[size_t(index)].slots;
        const bool line = series->displayType() == PLSummaryDisplayType::Line;
        const QColor color = PLGraphRenderer::seriesColor(*series);
        // A line starts one column before the page on later pages, so it enters from the left edge.
        PLDateTime from = page.timelineRangeStart;
        if (line && frame.laterPage)
            from = addTimescaleUnits(from, -int64_t(std::max<uint64_t>(frame.pageTimeline.tileFactor(), 1)),
                frame.pageTimeline.bottomUnit());
        QPainterPath path;
        const auto& slots = series->values();
        for (size_t i = printGraphSlotIndexForDate(from, *series); i < slots.size(); ++i) {
            const PLSummaryGraphDetailValue& slot = slots[i];
            const PLDateTime periodEnd = addTimescaleUnits(slot.start, 1, unit);
            if (periodEnd <= span.projectStart && i + 1 < slots.size())
                continue;
            QRectF period = printGraphPeriodOnPage(slot.start, periodEnd, page, strip);
            bool cutLeft = false;
            if (slot.start < span.projectStart && period.left() < span.projectStartX) {
                period.setLeft(span.projectStartX);
                cutLeft = true;
            }
            const bool cutRight = periodEnd > span.finish;
            const double finishX
                = strip.x() + std::floor(page.unitWidth * double(span.finish - page.timelineRangeStart));
            if (cutRight)
                period.setRight(std::max(period.left(), std::min(period.right(), finishX)));
            const QRectF screenBar = i < laidOut.size() ? laidOut[i].bar : QRectF();
            double value = 0;
            const QString label = printGraphSlotLabel(
                slot, screenBar, graph, series->summaryType(), series->columnIdentifier(), frame.project, &value);
            if (line) {
                const double py = layout.maxFloatValue != 0 && value != 0
                    ? y0 - value / layout.maxFloatValue * layout.maxBarHeight * barScale
                    : y0;
                Qt::Alignment align = Qt::AlignRight;
                double px = period.right();
                if (cutLeft || (slot.start <= span.projectStart && span.projectStart < periodEnd)) {
                    px = period.left();
                    align = Qt::AlignLeft;
                } else if (periodEnd < span.finish) {
                    px = period.center().x();
                    align = Qt::AlignHCenter;
                }
                // Periods past the project's finish have nothing visible left: their points gather at the
                // finish, where the line ends, instead of running on along the ground.
                if (cutRight)
                    px = std::min(px, finishX);
                // A path holding only its first point still counts as empty: count elements instead, or
                // every point would start the path afresh and no line would be drawn.
                if (path.elementCount() == 0)
                    path.moveTo(px, py);
                else
                    path.lineTo(px, py);
                if (series->showLabel())
                    printGraphDrawLabel(
                        painter, QRectF(period.left(), value >= 0 ? py - D : py, period.width() - 1, D), align, label);
            } else {
                QRectF part = period;
                if (layout.barCount > 1) {
                    const double w = period.width() / double(layout.barCount);
                    part = QRectF(period.left() + double(k) * w, period.top(), w, period.height());
                }
                const double barHeight = screenBar.height() * barScale;
                if (series->displayType() == PLSummaryDisplayType::Bar && barHeight > 0 && part.width() > 0) {
                    const QRectF bar(part.left() - 1, value >= 0 ? y0 - barHeight : y0, part.width(), barHeight);
                    painter.fillRect(bar, PLGraphRenderer::seriesGradient(color, bar, value >= 0));
                }
                if (series->showLabel() || series->displayType() == PLSummaryDisplayType::Numeric) {
                    const double ly = series->displayType() == PLSummaryDisplayType::Numeric
                        ? y0 - (strip.height() + D) / 2
                        : y0 - barHeight - D + 1;
                    const Qt::Alignment align = cutLeft || cutRight ? Qt::AlignLeft : Qt::AlignHCenter;
                    printGraphDrawLabel(
                        painter, QRectF(part.left(), ly - labelLift, part.width() - 1, D), align, label);
                }
            }
            if (periodEnd >= page.timelineRangeFinish)
                break;
        }
        if (line) {
            if (!path.isEmpty()) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.strokePath(path, QPen(color, std::max(0.5, series->strokeLineWidth() * scale)));
                painter.restore();
            }
        } else {
            ++k;
        }
    }
}

void drawPrintResourceGraph(QPainter& painter, const PLDrawContext& context, const PLPrintGraphFrame& frame,
    PLSummaryGraph& graph, const QRectF& strip, const PLPrintGraphSpan& span)
{
    const PLHorizontalPageDataItem& page = *frame.page;
    const auto resource = graph.resource();
    if (!resource || graph.values().isEmpty() || !graph.values().front())
        return;
    const PLSummaryGraphValue& series = *graph.values().front();
    const double D = printGraphLineHeight(painter.font());
    const bool labels = series.showLabel();
    const double barArea = labels ? strip.height() - 2 * D : strip.height();
    const double base = labels ? strip.bottom() - D : strip.bottom();
    const double maxUnits = resource->maxUnits();
    double full = 0;
    if (graph.peakUnits > maxUnits && graph.peakUnits > 0) {
        // The resource is over-allocated somewhere: a red line marks its full usage.
        full = barArea * maxUnits / graph.peakUnits;
        printGraphStrokeLine(painter, context, Qt::red, strip.left(), strip.right(), base - full);
    }
    const QColor color = PLGraphRenderer::seriesColor(series);
    const auto& slots = series.values();
    size_t skipped = 0;
    if (frame.config->useCustomTimelineRange()) {
        const PLDateTime begin = frame.config->timelineStartDate();
        while (skipped < slots.size() && slots[skipped].start < begin)
            ++skipped;
    }
    const double C = page.timelineColumnWidth;
    for (uint64_t i = page.firstTimelineIndex; i <= page.lastTimelineIndex; ++i) {
        const size_t index = size_t(i) + skipped;
        if (index >= slots.size())
            break;
        const PLSummaryGraphDetailValue& slot = slots[index];
        const PLDateTime periodEnd = slot.finish + PLMinutesPerDay;
        if (periodEnd <= page.timelineRangeStart)
            continue;
        QRectF column(strip.x() + double(i - page.firstTimelineIndex) * C, strip.y(), C, strip.height());
        if (slot.start < span.projectStart)
            column.setLeft(std::max(column.left(), span.projectStartX));
        if (periodEnd > span.finish)
            column.setRight(std::max(column.left(),
                std::min(column.right(),
                    strip.x() + std::floor(page.unitWidth * double(span.finish - page.timelineRangeStart)))));
        const double available = slot.maximum * maxUnits;
        const double usage
            = available > 0 && slot.maximum != PLSummaryGraphDetailValue::freshMaximum ? slot.sum / available : 0;
        if (usage > 0 && column.width() > 0) {
            if (full <= 0) {
                const double height = std::floor(usage * barArea);
                const QRectF bar(column.left(), base - height, column.width(), height);
                painter.fillRect(bar, PLGraphRenderer::seriesGradient(color, bar, true));
            } else if (usage <= 1) {
                const double height = std::floor(usage * full);
                const QRectF bar(column.left(), base - height, column.width(), height);
                painter.fillRect(bar, PLGraphRenderer::seriesGradient(color, bar, true));
            } else {
                const QRectF bar(column.left(), base - full, column.width(), full);
                painter.fillRect(bar, PLGraphRenderer::seriesGradient(color, bar, true));
                const double over = (usage - 1) * full;
                const QRectF above(column.left(), base - full - over, column.width(), over);
                painter.fillRect(above, PLGraphRenderer::seriesGradient(QColor(255, 0, 0), above, true));
            }
        }
        if (labels && (usage > 0 || !frame.resourceLabelsNeedWork)) {
            printGraphDrawLabel(painter, QRectF(column.left(), strip.top(), column.width() - 1, D), Qt::AlignHCenter,
                QString::asprintf("%0.f%%", usage * 100));
            printGraphDrawLabel(painter, QRectF(column.left(), strip.bottom() - D, column.width() - 1, D),
                Qt::AlignHCenter, PLResource::workStringValueWithWork(slot.sum, frame.project, resource.get()));
        }
        if (periodEnd >= page.timelineRangeFinish)
            break;
    }
}

} // namespace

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
        painter.fillRect(band, printGraphColorOf(config.effectiveBackgroundColor(context), Qt::white));
        if (const auto style = config.headerStyle(context); style && style->cellColor())
            painter.fillRect(band, style->cellColor()->color());
        r.setTop(r.top() + headerBand);
        addLine({ r.x(), r.y() }, { r.right(), r.y() });
    }
    if (const auto legend = config.summaryGraphsLegendStyle(context); fillsLegendStyle && legend && legend->cellColor())
        painter.fillRect(r, legend->cellColor()->color());
    double y = r.y();
    for (const auto& graph : config.summaryGraphs()) {
        if (!graph)
            continue;
        const double h = graph->lineHeight() * heightScale;
        const QFont font = printGraphFont(graph->titleStyle(), heightScale);
        const QFontMetricsF metrics(font);
        const QString caption = graph->caption();
        const double textHeight = printGraphLineHeight(font);
        const double width = std::min(std::ceil(metrics.horizontalAdvance(caption)), r.width());
        double top = y + (h - textHeight) / 2;
        if (textHeight > 8)
            top -= 2;
        painter.save();
        painter.setFont(font);
        painter.setPen(printGraphTextColor(graph->titleStyle()));
        printGraphDrawLabel(painter, QRectF(r.right() - 5 - width, top, width, textHeight), Qt::AlignRight, caption);
        painter.restore();
        y += h;
        addLine({ r.x(), y }, { r.right(), y });
    }
}

void drawPrintGraphs(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, const PLPrintGraphFrame& frame)
{
    if (!frame.config || !frame.page)
        return;
    const PLHorizontalPageDataItem& page = *frame.page;
    const PLTimelineClientDisplayConfig& config = *frame.config;
    painter.save();
    QRectF clip = rect;
    if (config.useCustomTimelineRange()) {
        const PLDateTime custom = config.customTimelineStartDateForCurrentUnit();
        if (!isNoDate(custom) && page.timelineRangeStart < custom)
            clip.setLeft(clip.left() + std::floor(page.unitWidth * double(custom - page.timelineRangeStart)));
    }
    painter.setClipRect(clip, Qt::IntersectClip);

    // The project's span on the page: periods are cut to it.
    PLDateTime projectStart = frame.project ? frame.project->effectivStartDate() : page.timelineRangeStart;
    PLDateTime projectFinish = frame.project ? frame.project->effectivFinishDate() : page.timelineRangeFinish;
    if (isNoDate(projectStart))
        projectStart = page.timelineRangeStart;
    if (isNoDate(projectFinish))
        projectFinish = page.timelineRangeFinish;
    const PLPrintGraphSpan span { std::max(projectStart, page.timelineRangeStart),
        std::min(projectFinish, page.timelineRangeFinish),
        projectStart > page.timelineRangeStart
            ? rect.x() + std::floor(page.unitWidth * double(projectStart - page.timelineRangeStart))
            : rect.x() };

    // Bar heights, the scale and which slots show anything come from the graphs' own layout pass, run at this
    // page's column width; the paper takes the heights at the frame's scale and places the periods itself.
    const auto& graphs = config.summaryGraphs();
    PLGraphViewLayout layout;
    layout.layoutRows(graphs, 0, rect.width());
    layout.layoutSlots(
        graphs, frame.pageTimeline, PLGraphLayoutSetup::make(frame.pageTimeline, config, frame.project, true));

    double y = rect.y();
    for (qsizetype index = 0; index < graphs.size(); ++index) {
        const auto& graph = graphs[index];
        const PLGraphRowLayout* row = layout.row(uint64_t(index));
        if (!graph || !row)
            continue;
        const double stripHeight = graph->lineHeight() * frame.heightScale;
        const QRectF strip(rect.x(), y, rect.width(), stripHeight);
        const QFont labelFont = printGraphFont(graph->labelStyle(), frame.heightScale);
        painter.save();
        painter.setFont(labelFont);
        painter.setPen(printGraphTextColor(graph->labelStyle()));
        if (graph->summaryGraphType() == 0 || graph->summaryGraphType() == 1)
            drawPrintValueGraph(painter, context, frame, *graph, *row, strip, span);
        else if (graph->resource())
            drawPrintResourceGraph(painter, context, frame, *graph, strip, span);
        painter.restore();
        y += stripHeight;
        if (frame.addLine)
            frame.addLine({ rect.x(), y }, { rect.right(), y });
    }
    painter.restore();
}

void appendPrintGraphArea(std::vector<PLVerticalPageDataItem>& verticals, std::vector<PLPrintPage>& pages,
    size_t across, const QRectF& content, double graphHeight, bool markPagesUnderRows)
{
    if (verticals.empty() || graphHeight <= 0)
        return;
    if (graphHeight > content.height() - verticals.back().tableHeight) {
        // The graphs get a row of pages of their own.
        PLVerticalPageDataItem graphOnly;
        graphOnly.firstRowIndex = graphOnly.lastRowIndex = uint64_t(std::numeric_limits<int64_t>::max());
        graphOnly.tableHeight = 0;
        graphOnly.graphHeight = graphHeight;
        verticals.push_back(graphOnly);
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
            const size_t first = (verticals.size() - 1) * across;
            for (size_t i = first; i < pages.size(); ++i)
                pages[i].haveGraphArea = true;
        }
    }
}
