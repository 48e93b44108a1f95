#include "foundation/PLCalendar.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "printing/views/PLPrintGanttView.h"
#include "styles/PLBarStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QColor ganttPrintColor(const PLColorPtr& color, const QColor& fallback)
{
    return color ? color->color() : fallback;
}

} // namespace

PLDateTime PLPrintGanttView::today() const
{
    if (!isNoDate(m_today))
        return m_today;
    return project() ? project()->currentDate() : currentDateTime();
}

PLTimelineGeometry PLPrintGanttView::pageTimeline(const PLHorizontalPageDataItem& page) const
{
    PLTimelineSetup setup = m_timeline.setup();
    setup.scaleFactor = 1.0;
    setup.customColumnWidth = 0;
    setup.automaticColumnWidth = page.timelineColumnWidth > 0 ? page.timelineColumnWidth : 1;
    // The tiers share the printed header's height.
    const double tiers = double(timelineRows());
    const double tierHeight = tableHeaderHeight() > 0 ? tableHeaderHeight() / tiers : 0;
    setup.fontHeight = setup.scaledFontHeight = std::max(0.0, tierHeight - 3);
    PLTimelineGeometry geometry;
    geometry.setSetup(setup);
    return geometry;
}

QPointF PLPrintGanttView::canvasShift(const QRectF& contentOnPage, uint64_t h, uint64_t v, bool continued) const
{
    const QRectF content = contentRect();
    double dx = contentOnPage.x() - (content.x() + double(h) * content.width());
    const double dy = contentOnPage.y() - (content.y() + double(v) * content.height());
    if (continued && h < horizontalPageData().size())
        dx += horizontalPageData()[h].tableWidth;
    return { dx, dy };
}

void PLPrintGanttView::drawHeaderInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h)
{
    if (h >= horizontalPageData().size() || !m_ganttConfig)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    if (page.timelineWidth <= 0)
        return;
    const PLTimelineGeometry geometry = pageTimeline(page);
    PLTimelineHeaderRenderer renderer(geometry);
    renderer.setSource(m_ganttConfig, project());
    renderer.setFont(m_headerFont);
    // The page's first column is at its x in the whole timescale; the painter moves it to the page.
    const double origin = double(page.firstTimelineIndex) * geometry.columnWidth();
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.x() - origin, rect.y());
    renderer.paint(painter, QRectF(origin, 0, page.timelineWidth, rect.height()), rect.height(), context);
    painter.restore();
}

void PLPrintGanttView::willStartDrawingContent(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    m_drawContentRect = rect;
    if (h >= horizontalPageData().size() || v >= verticalPageData().size() || !m_ganttConfig)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    const PLVerticalPageDataItem& vItem = verticalPageData()[v];
    if (page.timelineWidth <= 0)
        return;
    const double HH = tableHeaderHeight();
    const QRectF area(rect.x() + page.tableWidth, rect.y() + HH, page.timelineWidth, vItem.tableHeight - HH);
    if (area.height() <= 0)
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);

    // Work-free time, by day through the work-free calendar.
    if (m_ganttConfig->drawsWorkfreeIndicator() && project()) {
        if (const auto calendar = timelineWorkfreeCalendar(*m_ganttConfig, *project())) {
            const PLTimelineGeometry geometry = pageTimeline(page);
            const double origin = double(page.firstTimelineIndex) * geometry.columnWidth();
            const QColor color = ganttPrintColor(m_ganttConfig->workfreeColor(), QColor(0, 0, 0, 20));
            for (const PLXInterval& interval :
                geometry.workFreeIntervals(*calendar, origin, origin + page.timelineWidth)) {
                painter.fillRect(
                    QRectF(area.x() + interval.x - origin, area.y(), interval.width, area.height()).intersected(area),
                    color);
            }
        }
    }

    // The today line, without antialiasing.
    if (m_ganttConfig->drawsTodayIndicator()) {
        const PLDateTime now = today();
        if (!isNoDate(now) && now >= page.timelineRangeStart && now <= page.timelineRangeFinish) {
            const double x = area.x() + todayRect(now, page).x();
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen pen(ganttPrintColor(m_ganttConfig->todayColor(), QColor(255, 0, 0)), context.gridLineWidth);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(x + 0.5, area.top()), QPointF(x + 0.5, area.bottom()));
        }
    }

    // The links of the page's band, under the bars.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF shift = canvasShift(rect, h, v, false);
    const int32_t layoutType = m_ganttConfig->linkLayoutType();
    for (const PLGanttPrintLink* printed : linksForVerticalPage(v)) {
        const PLGanttPrintRow* from = printRowForTask(printed->link->predecessor());
        const PLGanttPrintRow* to = printRowForTask(printed->link->successor());
        if (!from || !to)
            continue;
        // A link is drawn on the pages between its ends' pages.
        const size_t first = std::min(from->firstPage, to->firstPage);
        const size_t last = std::max(from->lastPage, to->lastPage);
        if (h < first || h > last)
            continue;
        PLLinkEnds ends;
        ends.predecessorBar = from->layout.barRect;
        ends.successorBar = to->layout.barRect;
        ends.predecessorRow = from->layout.rowRect;
        ends.successorRow = to->layout.rowRect;
        ends.predecessorHasRightText = from->layout.textRects[size_t(PLBarTextPosition::Right)].width() > 0;
        ends.predecessorHasAlsoIncomingLink = !printed->link->predecessor()->predecessorLinks().isEmpty();
        QPainterPath line;
        QPainterPath arrow;
        linkPathsForEnds(printed->link->type(), ends, scaleFactor(), layoutType, line, arrow);
        if (line.isEmpty())
            continue;
        painter.save();
        painter.translate(shift + QPointF(h == from->firstPage ? 0 : page.tableWidth, 0));
        printed->link->drawPaths(painter, line, arrow);
        painter.restore();
    }
    painter.restore();
}

void PLPrintGanttView::drawRow(QPainter& painter, const PLDrawContext& context, uint64_t index, const QRectF& rect,
    uint64_t h, uint64_t v, const PLRowInfo&)
{
    if (index >= m_printRowOfRow.size() || m_printRowOfRow[index] == SIZE_MAX || !m_ganttConfig)
        return;
    const PLGanttPrintRow& printed = m_rows[m_printRowOfRow[index]];
    if (h < printed.firstPage || h > printed.lastPage || !printed.task)
        return;
    const PLTask& task = *printed.task;
    PLBarDrawOptions options;
    options.drawProgress = m_ganttConfig->drawsProgress();
    options.drawBaseline = m_ganttConfig->drawsBaseline();
    options.documentColor = m_ganttConfig->backgroundColor();
    options.backgroundColor = printed.layout.barStyle ? printed.layout.barStyle->backgroundColor() : nullptr;
    painter.save();
    // The timeline part of the page only: the row's band, as wide as the page's timeline.
    painter.setClipRect(
        QRectF(rect.x(), m_drawContentRect.y(), rect.width(), m_drawContentRect.height()), Qt::IntersectClip);
    painter.translate(canvasShift(m_drawContentRect, h, v, h != printed.horizontalPageIndex));
    if (!task.hideBar())
        drawTaskBar(painter, task, printed.layout, context, options);
    if (showsRollupOnRow(task))
        drawRollupBars(painter, printed.layout, context, options);
    if (!printed.layout.deadlineRect.isNull())
        drawDeadlineIndicator(painter, printed.layout, context);
    painter.restore();
}
