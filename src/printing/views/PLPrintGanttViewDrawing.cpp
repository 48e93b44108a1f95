#include "foundation/PLCalendar.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintGanttView.h"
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

namespace {

bool ganttPrintIsGraphOnlyPage(const PLVerticalPageDataItem& item)
{
    return item.tableHeight <= 0 && item.graphHeight > 0;
}

/// The width from a to b counted in the page's bottom units (see the header's widths); 0 for b before a.
double ganttPrintSpanWidth(const PLTimelineGeometry& geometry, PLDateTime a, PLDateTime b)
{
    return b > a ? geometry.tierSpanWidth(a, b, geometry.bottomUnit()) : 0;
}

/// Days in the period of a bottom-tier unit that holds date: the slices a column is split into.
double ganttPrintDaysOfUnit(PLDateTime date, PLTimelineUnitType unit, uint32_t firstWeekday)
{
    switch (unit) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month: {
        const PLDateTime start = timescaleUnitStart(date, unit, firstWeekday);
        return double(std::max<int64_t>(1, (addTimescaleUnits(start, 1, unit) - start) / 1440));
    }
    case PLTimelineUnitType::Week:
        return 7;
    default:
        return 1;
    }
}

} // namespace

double PLPrintGanttView::gridBottom(double headerTop, const PLVerticalPageDataItem& vItem) const
{
    const QRectF content = m_drawContentRect.isNull() ? contentRect() : m_drawContentRect;
    const double contentBottom = content.y() + content.height();
    const bool graphOnly = ganttPrintIsGraphOnlyPage(vItem);
    if (headerTop + vItem.tableHeight + vItem.graphHeight < contentBottom - 2 || printBorderType() == 0) {
        double bottom = headerTop + vItem.tableHeight;
        if (vItem.graphHeight > 0)
            bottom += vItem.graphHeight;
        if (graphOnly)
            bottom += m_lastHeaderHeight;
        return bottom;
    }
    return contentBottom;
}

void PLPrintGanttView::drawHeaderInRect(QPainter& painter, const PLDrawContext&, const QRectF& rect, uint64_t h)
{
    m_gridPath = QPainterPath();
    m_workFreePath = QPainterPath();
    m_todayIndicatorPath = QPainterPath();
    if (h >= horizontalPageData().size() || !m_ganttConfig)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    if (page.timelineWidth <= 0 || rect.height() <= 1)
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    m_lastHeaderHeight = rect.height();
    painter.fillRect(rect, ganttPrintColor(m_ganttConfig->effectiveBackgroundColor(), Qt::white));
    if (const auto style = m_ganttConfig->headerStyle(); style && style->cellColor())
        painter.fillRect(rect, style->cellColor()->color());
    // The week units start on the locale's first weekday from the first header on.
    if (project())
        m_firstWeekday = project()->localeDictionary().weekStartDay();

    const uint64_t v = curPageVertical();
    const PLVerticalPageDataItem vItem
        = v < verticalPageData().size() ? verticalPageData()[v] : PLVerticalPageDataItem {};
    const double bottom = rect.bottom();
    const double grid = gridBottom(rect.y(), vItem);

    if (config() && config()->printTodayIndicator()) {
        const PLDateTime now = today();
        if (!isNoDate(now) && now >= page.timelineRangeStart && now <= page.timelineRangeFinish) {
            const double x = rect.x() + todayRect(now, page).x();
            m_todayIndicatorPath.moveTo(x, bottom);
            m_todayIndicatorPath.lineTo(x, grid);
        }
    }

    const int shown = int(timelineRows());
    const double tierHeight = (rect.height() - 1) / double(shown);
    const PLTimelineGeometry geometry = pageTimeline(page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(m_headerFont);
    for (int tier = 2; tier >= 3 - shown; --tier) {
        const double y = rect.y() + 1 - double(3 - shown) * tierHeight + double(tier) * tierHeight;
        drawHeaderTier(painter, tier, rect, y, tierHeight, page, geometry, tier == 3 - shown, grid);
    }
    painter.restore();
}

void PLPrintGanttView::drawHeaderTier(QPainter& painter, int tier, const QRectF& rect, double y, double tierHeight,
    const PLHorizontalPageDataItem& page, const PLTimelineGeometry& geometry, bool topTier, double gridBottom)
{
    const double C = page.timelineColumnWidth;
    if (C <= 0)
        return;
    const PLTimelineUnitType bottomUnit = geometry.bottomUnit();
    const uint64_t T = std::max<uint64_t>(geometry.tileFactor(), 1);
    const bool bottomTier = tier == 2;
    const PLTimelineUnitType unit = bottomTier ? bottomUnit : geometry.unit(tier);
    const PLDateTime first = page.timelineRangeStart;
    const int64_t fiscalMonth = project() ? std::clamp<int64_t>(project()->fiscalYearStartMonth(), 1, 12) : 1;

    PLDateTime start = first;
    double x = rect.x() - 1;
    if (!bottomTier) {
        start = m_ganttConfig->timelineNeedFiscalYear(tier)
            ? fiscalTimescaleUnitStart(first, unit, m_firstWeekday, fiscalMonth)
            : timescaleUnitStart(first, unit, m_firstWeekday);
        x -= ganttPrintSpanWidth(geometry, start, first);
    }
    const int64_t step = bottomTier ? int64_t(T) : 1;
    PLDateTime next = addTimescaleUnits(start, step, unit);
    double width = bottomTier ? C : ganttPrintSpanWidth(geometry, start, next);
    int64_t index = page.startColumnIndex[size_t(tier)];

    m_gridPath.moveTo(rect.x(), y + tierHeight - 0.5);
    m_gridPath.lineTo(rect.right(), y + tierHeight - 0.5);

    const int64_t format = int64_t(m_ganttConfig->timelineDisplayFormat(tier));
    const int64_t alignment = m_ganttConfig->timelineTextAlignment(tier);
    const Qt::Alignment align = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    const auto headerStyle = m_ganttConfig->headerStyle();
    painter.setPen(headerStyle && headerStyle->textAttributes().hasForegroundColor()
            ? headerStyle->textAttributes().foregroundColor()
            : QColor(Qt::black));
    const QFontMetricsF metrics(m_headerFont);
    const double contentRight = m_drawContentRect.isNull() ? contentRect().right() : m_drawContentRect.right();
    const double scale = scaleFactor();
    const bool shadeInHeader = m_ganttConfig->drawsWorkfreeIndicatorInTimeline();
    const QColor workfree = ganttPrintColor(m_ganttConfig->workfreeColor(), QColor(0, 0, 0, 20));
    std::shared_ptr<PLCalendar> calendar;
    if (bottomTier && project())
        calendar = timelineWorkfreeCalendar(*m_ganttConfig, *project());

    // Each cell is at least a point wide on the page; the bound only guards against a unit that never moves.
    const int64_t maximumCells = int64_t(rect.width()) + 4;
    for (int64_t cell = 0; x <= rect.right() - C && cell < maximumCells; ++cell) {
        const double r = x + width;
        if (r < contentRight - 1 && r <= rect.right() - C) {
            m_gridPath.moveTo(r, y);
            m_gridPath.lineTo(
                r, bottomTier && m_ganttConfig->drawsVerticalGridLines() ? gridBottom : y + tierHeight - 0.5);
        }
        if (bottomTier && calendar) {
            const auto shade = [&](double sx, double sw) {
                m_workFreePath.addRect(QRectF(sx, rect.bottom() - 0.5, sw, gridBottom - rect.bottom()));
                if (shadeInHeader)
                    painter.fillRect(QRectF(sx, y, sw, tierHeight - 1), workfree);
            };
            if (unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute) {
                if (T == 1 && !calendar->isWorkingTime(start))
                    shade(x, width);
            } else {
                const double day = width / ganttPrintDaysOfUnit(start, unit, m_firstWeekday) / double(T);
                double sx = x;
                for (PLDateTime d = start; d < next && sx < r; d += 1440, sx += day) {
                    if (calendar->isWorkfree(d))
                        shade(sx, day);
                }
            }
        }
        const QString label = m_ganttConfig->formatTimelineValue(start, index, format);
        if (!label.isEmpty()) {
            QRectF box(x, y, width, tierHeight);
            // A unit begun on the previous page: its label at this page's left edge when it fits.
            if (!bottomTier)
                box.setLeft(timelineLabelLeftAtEdge(x, r, rect.x(), metrics.horizontalAdvance(label)));
            box.setLeft(box.left() + 2 * scale);
            if (!topTier && scale >= 1)
                box.translate(0, 1);
            if (box.width() > 0) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                const QString text = alignment == 1 ? metrics.elidedText(label, Qt::ElideRight, box.width()) : label;
                painter.drawText(box, int(align | Qt::AlignTop | Qt::TextSingleLine), text);
                painter.restore();
            }
        }
        if (next == start)
            break;
        start = next;
        next = addTimescaleUnits(start, step, unit);
        x = r;
        if (!bottomTier)
            width = ganttPrintSpanWidth(geometry, start, next);
        index += bottomTier ? int64_t(T) : 1;
    }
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
    const double left = rect.x() + page.tableWidth;
    painter.save();
    painter.setClipRect(QRectF(left, rect.y(), page.timelineWidth, rect.height()), Qt::IntersectClip);

    // Row backgrounds of the bar styles that have one.
    if (!ganttPrintIsGraphOnlyPage(vItem)) {
        double y = rect.y() + HH - 0.5;
        const double line = double(geometry().horizontalLineWidth);
        for (uint64_t i = vItem.firstRowIndex; i <= vItem.lastRowIndex && i < entries().size(); ++i) {
            const double rh = double(entries()[i].printRowHeight) + line;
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
        if (const auto style = m_ganttConfig->summaryGraphsStyle(); style && style->cellColor()) {
            const double y = rect.y() + vItem.tableHeight + (ganttPrintIsGraphOnlyPage(vItem) ? m_lastHeaderHeight : 0);
            painter.fillRect(QRectF(left, y, page.timelineWidth, vItem.graphHeight), style->cellColor()->color());
        }
    }
    // Work-free slices, then the grid and the today line, without antialiasing.
    if (m_ganttConfig->drawsWorkfreeIndicator() && !m_workFreePath.isEmpty())
        painter.fillPath(m_workFreePath, ganttPrintColor(m_ganttConfig->workfreeColor(), QColor(0, 0, 0, 20)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen gridPen(ganttPrintColor(m_ganttConfig->gridColor(), Qt::lightGray), context.gridLineWidth);
    gridPen.setCapStyle(Qt::FlatCap);
    painter.strokePath(m_gridPath, gridPen);
    QPen todayPen(ganttPrintColor(m_ganttConfig->todayColor(), QColor(255, 0, 0)), context.gridLineWidth);
    todayPen.setCapStyle(Qt::FlatCap);
    painter.strokePath(m_todayIndicatorPath, todayPen);
    painter.restore();

    const QRectF area(left, rect.y() + HH, page.timelineWidth, vItem.tableHeight - HH);
    if (area.height() <= 0 || m_ganttConfig->linkLayoutType() == 0)
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);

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
        PLLinkRoute linkLayout;
        linkPathsForEnds(printed->link->type(), ends, scaleFactor(), layoutType, linkLayout.line, linkLayout.arrow);
        if (linkLayout.line.isEmpty())
            continue;
        linkLayout.inCycle = linkClosesCycle(*printed->link, project());
        painter.save();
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
