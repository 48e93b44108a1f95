/*
 * Places the summary graphs and the legend of the printed chart. Once a page's rows are done, the
 * graph area under them is worked out and passed on in a frame to the shared graph drawing, while
 * the titles in the table part go to its counterpart for titles. Both get the same height scale,
 * which keeps each title level with its graph. The header height left by the last drawn header is
 * needed on pages that hold graphs only. The legend is laid out here as a grid of sample bars with
 * names, drawn with one demo task.
 */
#include "foundation/PLImage.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintGanttView.h"
#include "printing/views/PLPrintGraphArea.h"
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

// Strokes a level line without smoothing; save and restore keep the pen and the render hint from
// leaking into later drawing.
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

} // namespace

QString PLPrintGanttView::labelForDetailValues(const PLSummaryGraphDetailValue& slot, const QRectF& bar,
    const PLSummaryGraph& graph, PLSummaryType type, const QString& field, double* value) const
{
    return printGraphSlotLabel(slot, bar, graph, type, field, project(), value);
}

uint64_t PLPrintGanttView::detailValueIndexForDate(PLDateTime date, const PLSummaryGraphValue& series)
{
    return printGraphSlotIndexForDate(date, series);
}

void PLPrintGanttView::drawGraphsTitleInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t, uint64_t v)
{
    if (!m_ganttConfig)
        return;
    // A page without rows has no table header above the titles, so a band as high as the last
    // header is asked for; elsewhere the band is 0.
    const bool graphOnly = v < verticalPageData().size() && verticalPageData()[v].tableHeight <= 0;
    drawPrintGraphTitles(painter, context, *m_ganttConfig, rect, graphOnly ? m_lastHeaderHeight : 0,
        scaleFactor() / ganttGraphScreenToPaper, false, [this](const QPointF& a, const QPointF& b) { addLine(a, b); });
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
    // Without this step the graphs of a page that has no rows would start at the page's top,
    // underneath the header band.
    if (vItem.tableHeight <= 0)
        y += m_lastHeaderHeight;
    drawGraphsInRect(
        painter, context, QRectF(rect.x() + page.tableWidth, y, page.timelineWidth, vItem.graphHeight), h, v);
}

void PLPrintGanttView::drawGraphsInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t)
{
    if (!m_ganttConfig || h >= horizontalPageData().size())
        return;
    // The chart's graphs take the screen heights / 1.5 and then the print scale.
    PLPrintGraphFrame frame;
    frame.config = m_ganttConfig;
    frame.project = project();
    frame.page = &horizontalPageData()[h];
    frame.pageTimeline = pageTimeline(*frame.page);
    // Must stay equal to the scale given to the titles. At a print scale of 0.75 it is 0.5, so a
    // graph 60 high on screen takes 30 on paper in both parts.
    frame.heightScale = scaleFactor() / ganttGraphScreenToPaper;
    drawPrintGraphs(painter, context, rect, frame);
}

void PLPrintGanttView::drawLegendInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect)
{
    if (!m_ganttConfig || !config() || m_usedStyleObjects.empty())
        return;
    // The position and height come from the legend's own rect, but the width from the rect passed
    // in.
    QRectF band(legendRect().x(), legendRect().y(), rect.width(), legendRect().height());
    // On a page of its own the legend gets a heading 20 high, in a font 2 larger than the
    // header's, and with a border type set also a rule 1.5 above the heading's lower edge. The
    // cells then start below it in a band 20 narrower.
    if (config()->legendPrintType() == PLLegendPrintType::OwnPage) {
        QFont font = headerFontAtScale(1.0);
        setFontSize(font, fontSize(font) + 2);
        painter.save();
        painter.setFont(font);
        painter.drawText(QRectF(band.x() + 5, band.y(), band.width(), 20), int(Qt::AlignLeft | Qt::AlignVCenter),
            PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Legend")));
        painter.restore();
        if (config()->printBorderType() != PLPrintBorderType::None)
            ganttGraphStrokeLine(painter,
                PLDrawContext { context.target, context.scale, 0.25, context.theme, context.attentionColor },
                colorOrFallback(m_ganttConfig->gridColor(context), Qt::lightGray), band.x(),
                band.x() + 5 + band.width(), band.y() + 20 - 1.5);
        band = QRectF(band.x(), band.y() + 20, band.width() - 20, band.height());
    }
    const QRectF cells = band.adjusted(5, 5, -5, -5);
    // Cells are 100 apart inside margins of 5 on either side, so a band 520 wide holds 510 / 100,
    // rounded down to 5. Even the narrowest band gets one cell per row.
    const int64_t perRow = std::max<int64_t>(1, int64_t(std::floor((band.width() - 10) / 100)));
    // Grows to the tallest cell met so far and is not reset on a new row, so later rows are at
    // least as high as earlier ones.
    double rowHeight = 24;
    int64_t column = 0;
    double x = cells.x();
    double y = cells.y();
    auto demo = PLTask::taskWithDemoData();
    const PLColorPtr background = m_ganttConfig->effectiveBackgroundColor(context);
    const QColor attention = m_ganttConfig->withAttentionColor(context).attentionColor;
    // Draws one cell at x, y and then moves on; it changes the column, the position and the row
    // height of the enclosing method, so the order of calls decides the layout.
    const auto drawCell = [&](const PLStylePtr& style, bool critical) {
        PLBarStyle* bar = style->barStyle().get();
        // A style without a bar style returns before the position advances and so leaves no gap.
        if (!bar)
            return;
        const double barHeight = std::floor(bar->heightForLine(2, 1.0));
        // Leaves at least 16 for the name, which starts 1 below the bar.
        rowHeight = std::max(rowHeight, barHeight + 17);
        // Each end that has a shape pulls the bar in by half its height to give the shape room
        // within the 80 of the cell. For a bar 12 high with shapes at both ends the bar starts at
        // x + 6 and is 68 wide.
        const double d1 = bar->startLineEndingShapeStyle() >= 1 ? barHeight / 2 : 0;
        const double d2 = bar->endLineEndingShapeStyle() >= 1 ? barHeight / 2 : 0;
        const QRectF barRect(x + d1, y, 80 - d1 - d2, barHeight);
        const QRectF progress(barRect.x(), barRect.y(), barRect.width() / 3, barRect.height());
        // The demo task is shared by all cells, so the flag is set anew each time; otherwise a
        // critical cell would colour the normal one after it.
        demo->setCritical(critical);
        drawDemoBar(
            painter, *demo, bar, barRect, progress, false, background, background, critical ? attention : QColor());
        QString name = style->name();
        if (critical)
            name = PLLocalizedStringWithDefault(
                       QStringLiteral("LocalizableStrings"), QStringLiteral("Critical"), QStringLiteral("Critical"))
                + u' ' + name;
        const auto cellStyle = style->cellStyle();
        painter.save();
        painter.setFont(cellStyle ? cellStyle->textAttributes().font() : headerFontAtScale(1.0));
        painter.setPen(printGraphTextColor(cellStyle));
        // The name is cut with an ellipsis at 80, which leaves 20 free before the next cell.
        const QRectF label(x, y + barHeight + 1, 80, rowHeight - barHeight - 1);
        printGraphDrawLabel(painter, label, Qt::AlignHCenter,
            QFontMetricsF(painter.font()).elidedText(name, Qt::ElideRight, label.width()));
        painter.restore();
        if (++column >= perRow) {
            column = 0;
            x = cells.x();
            // The next row starts 10 below the highest cell so far; with the starting height of 24
            // that is 34 further down.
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
