/*
 * Paints the timeline side of one printed chart page in steps that share member state. Drawing the
 * header paints its tiers and collects the grid, work-free and today lines as paths, along with
 * the header's height. Starting the content then records the page's content rect, fills row and
 * graph backgrounds, paints those paths and draws the links; rows follow and put their bars on
 * top. A page's header therefore has to be drawn before its content, and the content started
 * before its rows. Bars and links hold positions on one canvas that spans the pages, and
 * canvasShift moves it onto the page at hand.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintGanttView.h"
#include "printing/views/PLPrintTimelineHeader.h"
#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLLinkRouting.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

// A date set on the view wins over the project's current date; currentDateTime() is asked only
// when there is no project.
PLDateTime PLPrintGanttView::today() const
{
    if (!isNoDate(m_today))
        return m_today;
    return project() ? project()->currentDate() : currentDateTime();
}

PLTimelineGeometry PLPrintGanttView::pageTimeline(const PLHorizontalPageDataItem& page) const
{
    return ganttPrintPageTimeline(m_timeline, page, tableHeaderHeight(), timelineRows());
}

// On the canvas, page (h, v) begins h content widths right of and v content heights below the
// content origin; the result moves that spot to contentOnPage. With content at (20, 30), 500 wide,
// page h = 1, v = 0 drawn at (20, 30) gives dx = 20 - (20 + 500) = -500 and dy = 0. When continued
// is set, the page's table width is added, so with a table of 120 dx becomes -380 and the bar
// carries on to the right of the table columns.
QPointF PLPrintGanttView::canvasShift(const QRectF& contentOnPage, uint64_t h, uint64_t v, bool continued) const
{
    const QRectF content = contentRect();
    double dx = contentOnPage.x() - (content.x() + double(h) * content.width());
    const double dy = contentOnPage.y() - (content.y() + double(v) * content.height());
    if (continued && h < horizontalPageData().size())
        dx += horizontalPageData()[h].tableWidth;
    return { dx, dy };
}

namespace {

// Such a page has a table height of 0, which leaves out the header too, so callers must add the
// header's height themselves to find the top of the graphs.
bool ganttPrintIsGraphOnlyPage(const PLVerticalPageDataItem& item)
{
    return item.tableHeight <= 0 && item.graphHeight > 0;
}

} // namespace

double PLPrintGanttView::gridBottom(double headerTop, const PLVerticalPageDataItem& vItem, bool throughGraphs) const
{
    // Until a content rect has been recorded, the view's own content rect stands in for it.
    const QRectF content = m_drawContentRect.isNull() ? contentRect() : m_drawContentRect;
    return printTimelineGridBottom(
        headerTop, vItem, content.y() + content.height(), m_lastHeaderHeight, printBorderType() == 0, throughGraphs);
}

void PLPrintGanttView::drawHeaderInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h)
{
    // The paths are cleared before the early returns, so a page without a timeline does not paint
    // the lines of the page before it.
    m_gridPath = QPainterPath();
    m_workFreePath = QPainterPath();
    m_todayIndicatorPath = QPainterPath();
    if (h >= horizontalPageData().size() || !m_ganttConfig)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    // The tiers share the height less 1, so a header no higher than that has nothing to divide.
    if (page.timelineWidth <= 0 || rect.height() <= 1)
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // Stored before gridBottom is called below, because gridBottom reads it; graph-only pages use
    // it later as the height of their header band.
    m_lastHeaderHeight = rect.height();
    painter.fillRect(rect, colorOrFallback(m_ganttConfig->effectiveBackgroundColor(context), Qt::white));
    if (const auto style = m_ganttConfig->headerStyle(context); style && style->cellColor())
        painter.fillRect(rect, style->cellColor()->color());
    // The week units start on the locale's first weekday from the first header on.
    if (project())
        m_firstWeekday = project()->localeDictionary().weekStartDay();

    const uint64_t v = curPageVertical();
    const PLVerticalPageDataItem vItem
        = v < verticalPageData().size() ? verticalPageData()[v] : PLVerticalPageDataItem {};
    const double bottom = rect.bottom();
    const double grid = gridBottom(rect.y(), vItem, true);

    // The line is only collected here, from the header's lower edge to the grid's bottom, and
    // stroked when the content starts. A date outside the page's own range adds nothing, so the
    // path stays empty on that page.
    if (config() && config()->printTodayIndicator()) {
        const PLDateTime now = today();
        if (!isNoDate(now) && now >= page.timelineRangeStart && now <= page.timelineRangeFinish) {
            const double x = rect.x() + todayRect(now, page).x();
            m_todayIndicatorPath.moveTo(x, bottom);
            m_todayIndicatorPath.lineTo(x, grid);
        }
    }

    const int shown = int(timelineRows());
    // Tiers are numbered 0 to 2 from the top, and when fewer are shown the upper ones drop out.
    // With a header 41 high and two tiers, each is 20 high: tier 1 starts at rect.y() + 1 and tier
    // 2 at rect.y() + 21.
    const double tierHeight = (rect.height() - 1) / double(shown);
    const PLTimelineGeometry geometry = pageTimeline(page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(m_headerFont);
    PLPrintHeaderTierFrame frame;
    frame.config = m_ganttConfig;
    frame.formats = m_tierFormats;
    frame.context = context;
    frame.project = project();
    frame.page = &page;
    frame.geometry = &geometry;
    frame.font = m_headerFont;
    frame.scale = scaleFactor();
    frame.firstWeekday = m_firstWeekday;
    frame.contentRight = m_drawContentRect.isNull() ? contentRect().right() : m_drawContentRect.right();
    frame.gridBottom = gridBottom(rect.y(), vItem, false);
    // Each line starts with its own moveTo, so the segments stay separate in the one path that is
    // stroked later.
    frame.addLine = [this](const QPointF& a, const QPointF& b) {
        m_gridPath.moveTo(a);
        m_gridPath.lineTo(b);
    };
    frame.workFreePath = &m_workFreePath;
    // Runs from the lowest tier up; the last argument is true just for the topmost tier shown.
    for (int tier = 2; tier >= 3 - shown; --tier) {
        const double y = rect.y() + 1 - double(3 - shown) * tierHeight + double(tier) * tierHeight;
        drawPrintHeaderTier(painter, frame, tier, rect, y, tierHeight, tier == 3 - shown);
    }
    painter.restore();
}

void PLPrintGanttView::willStartDrawingContent(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    // Recorded ahead of the early returns because drawRow takes its clip and its shift from this
    // rect.
    m_drawContentRect = rect;
    if (h >= horizontalPageData().size() || v >= verticalPageData().size() || !m_ganttConfig)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    const PLVerticalPageDataItem& vItem = verticalPageData()[v];
    if (page.timelineWidth <= 0)
        return;
    const double HH = tableHeaderHeight();
    const double left = rect.x() + page.tableWidth;
    painter.save();
    painter.setClipRect(QRectF(left, rect.y(), page.timelineWidth, rect.height()), Qt::IntersectClip);

    // Row backgrounds of the bar styles that have one.
    if (!ganttPrintIsGraphOnlyPage(vItem)) {
        // Rows are stacked from just under the header, and y advances for rows without a
        // background too, or later fills would slip upwards. With rows 18 high and a line of 1 the
        // tops lie at -0.5, 18.5 and 37.5 from the header's lower edge. The last row index is
        // inclusive, hence the extra check against the number of entries.
        double y = rect.y() + HH - 0.5;
        const double line = double(geometry().horizontalLineWidth);
        for (uint64_t i = vItem.firstRowIndex; i <= vItem.lastRowIndex && i < entries().size(); ++i) {
            const double rh = double(entries()[i].printRowHeight) + line;
            // SIZE_MAX marks a row that has no entry in m_rows, so it must be tested before
            // indexing.
            if (i < m_printRowOfRow.size() && m_printRowOfRow[i] != SIZE_MAX) {
                const PLBarStyle* style = m_rows[m_printRowOfRow[i]].layout.barStyle;
                if (style && style->backgroundColor())
                    painter.fillRect(QRectF(left, y, page.timelineWidth, rh), style->backgroundColor()->color());
            }
            y += rh;
        }
    }
    // The graph area's background.
    if (vItem.graphHeight > 0) {
        if (const auto style = m_ganttConfig->summaryGraphsStyle(context); style && style->cellColor()) {
            // The table height includes the header, so the graphs normally start right after it;
            // on a graph-only page it is 0 and the header band is added instead.
            const double y = rect.y() + vItem.tableHeight + (ganttPrintIsGraphOnlyPage(vItem) ? m_lastHeaderHeight : 0);
            painter.fillRect(QRectF(left, y, page.timelineWidth, vItem.graphHeight), style->cellColor()->color());
        }
    }
    // Work-free slices, then the grid and the today line, without antialiasing.
    if (m_ganttConfig->drawsWorkfreeIndicator() && !m_workFreePath.isEmpty())
        painter.fillPath(m_workFreePath, colorOrFallback(m_ganttConfig->workfreeColor(context), QColor(0, 0, 0, 20)));
    // Thin straight lines stay crisp without smoothing, and flat caps keep them from reaching past
    // their end points. The restore below brings the former render hints back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen gridPen(colorOrFallback(m_ganttConfig->gridColor(context), Qt::lightGray), context.gridLineWidth);
    gridPen.setCapStyle(Qt::FlatCap);
    painter.strokePath(m_gridPath, gridPen);
    QPen todayPen(colorOrFallback(m_ganttConfig->todayColor(context), QColor(255, 0, 0)), context.gridLineWidth);
    todayPen.setCapStyle(Qt::FlatCap);
    painter.strokePath(m_todayIndicatorPath, todayPen);
    painter.restore();

    // The area under the header and above the graphs; links are clipped to it so that they run
    // into neither. Layout type 0 draws no links.
    const QRectF area(left, rect.y() + HH, page.timelineWidth, vItem.tableHeight - HH);
    if (area.height() <= 0 || m_ganttConfig->linkLayoutType() == 0)
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);

    // The links of the page's band, under the bars.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Taken without the table width, since whether to add that depends on the page where each
    // link's predecessor starts.
    const QPointF shift = canvasShift(rect, h, v, false);
    const int32_t layoutType = m_ganttConfig->linkLayoutType();
    for (const PLGanttPrintLink* printed : linksForVerticalPage(v)) {
        const PLGanttPrintRow* from = printRowForTask(printed->link->predecessor());
        const PLGanttPrintRow* to = printRowForTask(printed->link->successor());
        // A link needs a printed row at both ends, as its route is built from the two laid-out
        // bars.
        if (!from || !to)
            continue;
        // A link is drawn on the pages between its ends' pages.
        const size_t first = std::min(from->firstPage, to->firstPage);
        // Both ends count: with a predecessor on pages 0 to 1 and a successor on page 3, the link
        // is drawn on pages 0, 1, 2 and 3, and the clip of each page keeps its own part.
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
        PLLinkRoute linkLayout;
        linkPathsForEnds(printed->link->type(), ends, scaleFactor(), layoutType, linkLayout.line, linkLayout.arrow);
        if (linkLayout.line.isEmpty())
            continue;
        linkLayout.inCycle = linkClosesCycle(*printed->link, project());
        painter.save();
        // On the predecessor's first page the canvas position already fits; on other pages the
        // route moves right by the table width, as continued bars do.
        painter.translate(shift + QPointF(h == from->firstPage ? 0 : page.tableWidth, 0));
        drawLink(painter, linkLayout, context);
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
    options.documentColor = m_ganttConfig->backgroundColor(context);
    options.backgroundColor = printed.layout.barStyle ? printed.layout.barStyle->backgroundColor() : nullptr;
    const PLDrawContext barContext = m_ganttConfig->withAttentionColor(context);
    // The clip set next takes its sides from the row's rect but its top and bottom from the whole
    // content rect, so parts of a bar that reach above or below the row are not cut off.
    painter.save();
    // The timeline part of the page only: the row's band, as wide as the page's timeline.
    painter.setClipRect(
        QRectF(rect.x(), m_drawContentRect.y(), rect.width(), m_drawContentRect.height()), Qt::IntersectClip);
    // A row drawn on a page other than its own horizontal page counts as continued and is moved
    // past that page's table columns.
    painter.translate(canvasShift(m_drawContentRect, h, v, h != printed.horizontalPageIndex));
    if (!task.hideBar() && task.shouldShowBar())
        drawTaskBar(painter, task, printed.layout, barContext, options);
    // Rollup bars and the deadline mark do not depend on the task's own bar, so they can appear on
    // a row whose bar is hidden.
    if (showsRollupOnRow(task))
        drawRollupBars(painter, printed.layout, barContext, options);
    if (!printed.layout.deadlineRect.isNull())
        drawDeadlineIndicator(painter, printed.layout, barContext);
    painter.restore();
}
