#include "foundation/PLImage.h"
#include "foundation/PLTimescale.h"
#include "model/PLAssignment.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintGanttView.h"
#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLGraphRenderer.h"
#include "views/gantt/PLGraphValueText.h"
#include "views/gantt/PLGraphViewLayout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace {

/// The screen sizes of the graph area shrink by 1.5 on paper, then take the print scale.
constexpr double ganttGraphScreenToPaper = 1.5;

QColor ganttPrintColorOf(const PLColorPtr& color, const QColor& fallback)
{
    return color ? color->color() : fallback;
}

QFont ganttGraphFont(const std::shared_ptr<PLCellStyle>& style, double scale)
{
    QFont font = style ? style->textAttributes().font() : QFont();
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 11;
    font.setPointSizeF(std::max(size / ganttGraphScreenToPaper * scale, 0.5));
    return font;
}

QColor ganttGraphTextColor(const std::shared_ptr<PLCellStyle>& style)
{
    return style && style->textAttributes().hasForegroundColor() ? style->textAttributes().foregroundColor()
                                                                 : QColor(Qt::black);
}

double ganttGraphLineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
}

void ganttGraphStrokeLine(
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

void ganttGraphDrawLabel(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, int(alignment | Qt::AlignTop | Qt::TextSingleLine), text);
    painter.restore();
}

} // namespace

QString PLPrintGanttView::labelForDetailValues(const PLSummaryGraphDetailValue& slot, const QRectF& bar,
    const PLSummaryGraph& graph, PLSummaryType type, const QString& field, double* value) const
{
    *value = 0;
    if (!slot.hasValue || bar.isNull())
        return {};
    const double figure = graphSlotRawFigure(slot, type);
    // The markers of a slot no sample reached are no value on paper.
    if (isGraphEmptyMarker(figure))
        return {};
    *value = figure;
    return graphValueText(figure, field, graph, project());
}

uint64_t PLPrintGanttView::detailValueIndexForDate(PLDateTime date, const PLSummaryGraphValue& series)
{
    const auto& slots = series.values();
    // The slots follow each other in time: the first whose finish is not before the date.
    auto found = std::lower_bound(slots.begin(), slots.end(), date,
        [](const PLSummaryGraphDetailValue& slot, PLDateTime d) { return slot.finish < d; });
    if (found != slots.end() && found->start <= date && date <= found->finish)
        return uint64_t(found - slots.begin());
    return 0;
}

void PLPrintGanttView::drawGraphsTitleInRect(
    QPainter& painter, const PLDrawContext&, const QRectF& rect, uint64_t, uint64_t v)
{
    if (!m_ganttConfig)
        return;
    QRectF r = rect;
    if (v < verticalPageData().size() && verticalPageData()[v].tableHeight <= 0) {
        // A page of graphs only: a header band as high as the last header above the titles.
        const QRectF band(r.x(), r.y(), r.width(), m_lastHeaderHeight - 0.5);
        painter.fillRect(band, ganttPrintColorOf(m_ganttConfig->effectiveBackgroundColor(), Qt::white));
        if (const auto style = m_ganttConfig->headerStyle(); style && style->cellColor())
            painter.fillRect(band, style->cellColor()->color());
        r.setTop(r.top() + m_lastHeaderHeight);
        addLine({ r.x(), r.y() }, { r.right(), r.y() });
    }
    const double scale = scaleFactor();
    double y = r.y();
    for (const auto& graph : m_ganttConfig->summaryGraphs()) {
        if (!graph)
            continue;
        const double h = graph->lineHeight() / ganttGraphScreenToPaper * scale;
        const QFont font = ganttGraphFont(graph->titleStyle(), scale);
        const QFontMetricsF metrics(font);
        const QString caption = graph->caption();
        const double textHeight = ganttGraphLineHeight(font);
        const double width = std::min(std::ceil(metrics.horizontalAdvance(caption)), r.width());
        double top = y + (h - textHeight) / 2;
        if (textHeight > 8)
            top -= 2;
        painter.save();
        painter.setFont(font);
        painter.setPen(ganttGraphTextColor(graph->titleStyle()));
        ganttGraphDrawLabel(painter, QRectF(r.right() - 5 - width, top, width, textHeight), Qt::AlignRight, caption);
        painter.restore();
        y += h;
        addLine({ r.x(), y }, { r.right(), y });
    }
}

void PLPrintGanttView::didFinishDrawingContent(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    if (h >= horizontalPageData().size() || v >= verticalPageData().size())
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    const PLVerticalPageDataItem& vItem = verticalPageData()[v];
    if (vItem.graphHeight <= 0 || page.timelineWidth <= 0)
        return;
    double y = rect.y() + vItem.tableHeight;
    if (vItem.tableHeight <= 0)
        y += m_lastHeaderHeight;
    drawGraphsInRect(
        painter, context, QRectF(rect.x() + page.tableWidth, y, page.timelineWidth, vItem.graphHeight), h, v);
}

QRectF PLPrintGanttView::graphPeriodOnPage(
    PLDateTime start, PLDateTime finish, const PLHorizontalPageDataItem& page, const QRectF& rect) const
{
    const double U = page.unitWidth;
    const double x0 = rect.x() + std::floor(U * double(start - page.timelineRangeStart));
    const double x1 = rect.x() + std::floor(U * double(finish - page.timelineRangeStart));
    return { x0, rect.y(), std::max(0.0, x1 - x0), rect.height() };
}

void PLPrintGanttView::drawGraphsInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t)
{
    if (!m_ganttConfig || h >= horizontalPageData().size())
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    painter.save();
    QRectF clip = rect;
    if (m_ganttConfig->useCustomTimelineRange()) {
        const PLDateTime custom = m_ganttConfig->customTimelineStartDateForCurrentUnit();
        if (!isNoDate(custom) && page.timelineRangeStart < custom)
            clip.setLeft(clip.left() + std::floor(page.unitWidth * double(custom - page.timelineRangeStart)));
    }
    painter.setClipRect(clip, Qt::IntersectClip);

    // The project's span on the page: periods are cut to it.
    PLDateTime projectStart = project() ? project()->effectivStartDate() : page.timelineRangeStart;
    PLDateTime projectFinish = project() ? project()->effectivFinishDate() : page.timelineRangeFinish;
    if (isNoDate(projectStart))
        projectStart = page.timelineRangeStart;
    if (isNoDate(projectFinish))
        projectFinish = page.timelineRangeFinish;
    const GraphSpan span { std::max(projectStart, page.timelineRangeStart),
        std::min(projectFinish, page.timelineRangeFinish),
        projectStart > page.timelineRangeStart
            ? rect.x() + std::floor(page.unitWidth * double(projectStart - page.timelineRangeStart))
            : rect.x() };

    // Bar heights, the scale and which slots show anything come from the chart's own layout pass, run at this
    // page's column width; the paper takes the heights / 1.5 × scale and places the periods itself.
    const auto& graphs = m_ganttConfig->summaryGraphs();
    const PLTimelineGeometry geometry = pageTimeline(page);
    PLGraphViewLayout layout;
    layout.layoutRows(graphs, 0, rect.width());
    layout.layoutSlots(graphs, geometry, PLGraphLayoutSetup::make(geometry, *m_ganttConfig, project(), true));

    const double scale = scaleFactor();
    double y = rect.y();
    for (qsizetype index = 0; index < graphs.size(); ++index) {
        const auto& graph = graphs[index];
        const PLGraphRowLayout* row = layout.row(uint64_t(index));
        if (!graph || !row)
            continue;
        const double stripHeight = graph->lineHeight() / ganttGraphScreenToPaper * scale;
        const QRectF strip(rect.x(), y, rect.width(), stripHeight);
        const QFont labelFont = ganttGraphFont(graph->labelStyle(), scale);
        painter.save();
        painter.setFont(labelFont);
        painter.setPen(ganttGraphTextColor(graph->labelStyle()));
        if (graph->summaryGraphType() == 0 || graph->summaryGraphType() == 1)
            drawValueGraph(painter, context, *graph, *row, strip, page, h, span);
        else if (graph->resource())
            drawResourceGraph(painter, context, *graph, strip, page, span);
        painter.restore();
        y += stripHeight;
        addLine({ rect.x(), y }, { rect.right(), y });
    }
    painter.restore();
}

void PLPrintGanttView::drawValueGraph(QPainter& painter, const PLDrawContext& context, PLSummaryGraph& graph,
    const PLGraphRowLayout& layout, const QRectF& strip, const PLHorizontalPageDataItem& page, uint64_t h,
    const GraphSpan& span)
{
    const double scale = scaleFactor();
    const double D = ganttGraphLineHeight(painter.font());
    const double barScale = 1 / ganttGraphScreenToPaper * scale;
    double y0 = strip.bottom();
    if (graph.drawsGroundline()) {
        y0 = strip.bottom() - (std::floor((layout.haveLabels ? D : 0) + layout.maxBarHeight * barScale) + 0.5);
        ganttGraphStrokeLine(painter, context, Qt::black, strip.left(), strip.right(), y0);
    }
    const PLTimelineUnitType unit = graph.summaryUnit();
    const bool laterPage = h > m_firstTimelinePage;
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
        if (line && laterPage)
            from = addTimescaleUnits(
                from, -int64_t(std::max<uint64_t>(m_timeline.tileFactor(), 1)), m_timeline.bottomUnit());
        QPainterPath path;
        const auto& slots = series->values();
        for (size_t i = detailValueIndexForDate(from, *series); i < slots.size(); ++i) {
            const PLSummaryGraphDetailValue& slot = slots[i];
            const PLDateTime periodEnd = addTimescaleUnits(slot.start, 1, unit);
            if (periodEnd <= span.projectStart && i + 1 < slots.size())
                continue;
            QRectF period = graphPeriodOnPage(slot.start, periodEnd, page, strip);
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
            const QString label = labelForDetailValues(
                slot, screenBar, graph, series->summaryType(), series->columnIdentifier(), &value);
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
                    ganttGraphDrawLabel(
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
                    ganttGraphDrawLabel(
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

void PLPrintGanttView::drawResourceGraph(QPainter& painter, const PLDrawContext& context, PLSummaryGraph& graph,
    const QRectF& strip, const PLHorizontalPageDataItem& page, const GraphSpan& span)
{
    const auto resource = graph.resource();
    if (!resource || graph.values().isEmpty() || !graph.values().front())
        return;
    const PLSummaryGraphValue& series = *graph.values().front();
    const double D = ganttGraphLineHeight(painter.font());
    const bool labels = series.showLabel();
    const double barArea = labels ? strip.height() - 2 * D : strip.height();
    const double base = labels ? strip.bottom() - D : strip.bottom();
    const double maxUnits = resource->maxUnits();
    double full = 0;
    if (graph.peakUnits > maxUnits && graph.peakUnits > 0) {
        // The resource is over-allocated somewhere: a red line marks its full usage.
        full = barArea * maxUnits / graph.peakUnits;
        ganttGraphStrokeLine(painter, context, Qt::red, strip.left(), strip.right(), base - full);
    }
    const QColor color = PLGraphRenderer::seriesColor(series);
    const auto& slots = series.values();
    size_t skipped = 0;
    if (m_ganttConfig->useCustomTimelineRange()) {
        const PLDateTime begin = m_ganttConfig->timelineStartDate();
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
        if (labels) {
            ganttGraphDrawLabel(painter, QRectF(column.left(), strip.top(), column.width() - 1, D), Qt::AlignHCenter,
                QString::asprintf("%0.f%%", usage * 100));
            ganttGraphDrawLabel(painter, QRectF(column.left(), strip.bottom() - D, column.width() - 1, D),
                Qt::AlignHCenter, PLResource::workStringValueWithWork(slot.sum, project(), resource.get()));
        }
        if (periodEnd >= page.timelineRangeFinish)
            break;
    }
}

void PLPrintGanttView::drawLegendTextInRect(QPainter& painter, const PLDrawContext&, const QRectF& rect)
{
    if (!config() || rect.isEmpty())
        return;
    QRectF textArea = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    const PLImagePtr& image = config()->legendImage();
    if (image && !image->image().isNull()) {
        // Fitted to the height, then to the width, never enlarged.
        QSizeF size = image->image().size();
        if (size.height() > rect.height())
            size *= rect.height() / size.height();
        if (size.width() > rect.width())
            size *= rect.width() / size.width();
        const bool right = config()->legendImageType() == PLPrintImagePosition::Right;
        const QRectF target(right ? rect.right() - size.width() : rect.x(), rect.y(), size.width(), size.height());
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1);
        painter.drawImage(target, image->image());
        painter.restore();
        if (right)
            textArea.setRight(textArea.right() - size.width());
        else
            textArea.setLeft(textArea.left() + size.width());
    }
    if (const QTextDocument* text = config()->legendText(); text && !text->isEmpty() && textArea.width() > 0)
        drawTextInRect(painter, *text, textArea);
}

void PLPrintGanttView::drawLegendInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect)
{
    if (!m_ganttConfig || !config() || m_usedStyleObjects.empty())
        return;
    QRectF band(legendRect().x(), legendRect().y(), rect.width(), legendRect().height());
    if (config()->legendPrintType() == PLLegendPrintType::OwnPage) {
        QFont font = headerFontAtScale(1.0);
        font.setPointSizeF(font.pointSizeF() + 2);
        painter.save();
        painter.setFont(font);
        painter.drawText(QRectF(band.x() + 5, band.y(), band.width(), 20), int(Qt::AlignLeft | Qt::AlignVCenter),
            PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Legend")));
        painter.restore();
        if (config()->printBorderType() != PLPrintBorderType::None)
            ganttGraphStrokeLine(painter, PLDrawContext { context.target, context.scale, 0.25, context.theme },
                ganttPrintColorOf(m_ganttConfig->gridColor(), Qt::lightGray), band.x(), band.x() + 5 + band.width(),
                band.y() + 20 - 1.5);
        band = QRectF(band.x(), band.y() + 20, band.width() - 20, band.height());
    }
    const QRectF cells = band.adjusted(5, 5, -5, -5);
    const int64_t perRow = std::max<int64_t>(1, int64_t(std::floor((band.width() - 10) / 100)));
    double rowHeight = 24;
    int64_t column = 0;
    double x = cells.x();
    double y = cells.y();
    auto demo = PLTask::taskWithDemoData();
    const PLColorPtr background = m_ganttConfig->effectiveBackgroundColor();
    const auto drawCell = [&](const PLStylePtr& style, bool critical) {
        PLBarStyle* bar = style->barStyle().get();
        if (!bar)
            return;
        const double barHeight = std::floor(bar->heightForLine(2, 1.0));
        rowHeight = std::max(rowHeight, barHeight + 17);
        const double d1 = bar->startLineEndingShapeStyle() >= 1 ? barHeight / 2 : 0;
        const double d2 = bar->endLineEndingShapeStyle() >= 1 ? barHeight / 2 : 0;
        const QRectF barRect(x + d1, y, 80 - d1 - d2, barHeight);
        const QRectF progress(barRect.x(), barRect.y(), barRect.width() / 3, barRect.height());
        demo->setCritical(critical);
        bar->setAttentionColor(m_ganttConfig->attentionColor());
        bar->setUseAttentionColor(critical);
        drawDemoBar(painter, *demo, bar, barRect, progress, false, background, background);
        bar->setUseAttentionColor(false);
        QString name = style->name();
        if (critical)
            name = PLLocalizedStringWithDefault(
                       QStringLiteral("LocalizableStrings"), QStringLiteral("Critical"), QStringLiteral("Critical"))
                + u' ' + name;
        const auto cellStyle = style->cellStyle();
        painter.save();
        painter.setFont(cellStyle ? cellStyle->textAttributes().font() : headerFontAtScale(1.0));
        painter.setPen(ganttGraphTextColor(cellStyle));
        const QRectF label(x, y + barHeight + 1, 80, rowHeight - barHeight - 1);
        ganttGraphDrawLabel(painter, label, Qt::AlignHCenter,
            QFontMetricsF(painter.font()).elidedText(name, Qt::ElideRight, label.width()));
        painter.restore();
        if (++column >= perRow) {
            column = 0;
            x = cells.x();
            y += rowHeight + 10;
        } else {
            x += 100;
        }
    };
    for (const PLStylePtr& style : m_usedStyleObjects) {
        drawCell(style, false);
        if (m_ganttConfig->indicateCriticalTasks())
            drawCell(style, true);
    }
}
