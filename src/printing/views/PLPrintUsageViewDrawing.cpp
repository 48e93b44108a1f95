/*
 * Paints one laid-out page: the timescale header, the detail-name column, the period values, the
 * today lines and the graph area. The methods here work out positions and clips, while the usage
 * grid's renderer and shared print helpers do most of the painting. They pass state through
 * members: drawContentInRect records the content rectangle, and drawHeaderInRect records the
 * header height and the today lines. The row and graph steps read these, so the header has to be
 * drawn before them, and both layout passes have to be complete before anything is drawn.
 */
#include "document/PLDocument.h"
#include "document/PLProcessValues.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "grid/cells/PLCellPaintOptions.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLGanttPrintPages.h"
#include "printing/views/PLPrintGraphArea.h"
#include "printing/views/PLPrintTimelineHeader.h"
#include "printing/views/PLPrintUsageView.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/usage/PLUsageDetailCells.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailRenderer.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

/// The screen heights of the usage graphs come to paper at 1 / 1.5, whatever the print scale.
constexpr double usageGraphHeightScale = 1 / 1.5;

} // namespace

// A date given to setToday wins, then the project's current date; the current date and time serves
// only when there is no project.
PLDateTime PLPrintUsageView::today() const
{
    if (!isNoDate(m_today))
        return m_today;
    return project() ? project()->currentDate() : currentDateTime();
}

// Header, values and graphs all take their timescale from here, which keeps their columns aligned
// on the page.
PLTimelineGeometry PLPrintUsageView::pageTimeline(const PLHorizontalPageDataItem& page) const
{
    return ganttPrintPageTimeline(m_source.timeline, page, tableHeaderHeight(), timelineRows());
}

// On such a page tableHeight is zero and cannot carry the graphs below the header, so callers add
// m_lastHeaderHeight themselves: with a header of 54 the graphs begin 54 below the top of the
// rectangle. An index out of range counts as an ordinary page.
bool PLPrintUsageView::isGraphOnlyPage(uint64_t v) const
{
    if (v >= verticalPageData().size())
        return false;
    const PLVerticalPageDataItem& item = verticalPageData()[v];
    return item.tableHeight <= 0 && item.graphHeight > 0;
}

double PLPrintUsageView::gridBottom(double headerTop, const PLVerticalPageDataItem& vItem, bool throughGraphs) const
{
    // Before drawContentInRect has run there is no recorded rectangle, and the layout's content
    // rectangle stands in. The header height used below is likewise the one last recorded by
    // drawHeaderInRect.
    const QRectF content = m_drawContentRect.isNull() ? contentRect() : m_drawContentRect;
    return printTimelineGridBottom(
        headerTop, vItem, content.y() + content.height(), m_lastHeaderHeight, printBorderType() == 0, throughGraphs);
}

// Covers the strip beside the graph area only; beside the rows the renderer's paintStrip does
// this. Without a configuration just the shading is painted.
void PLPrintUsageView::fillDetailNameColumn(QPainter& painter, const PLDrawContext& context, const QRectF& rect) const
{
    if (m_source.config)
        painter.fillRect(rect, colorOrFallback(m_source.config->effectiveBackgroundColor(context), Qt::white));
    painter.fillRect(rect, processValues()->lightGridColor);
}

void PLPrintUsageView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical)
{
    // Recorded before the base class draws, so that the overridden steps see the rectangle of the
    // current page.
    m_drawContentRect = rect;
    PLPrintTableView::drawContentInRect(painter, context, rect, horizontal, vertical);
}

void PLPrintUsageView::drawHeaderInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h)
{
    // Cleared before the early returns. Otherwise a page without a timeline would keep the today
    // lines of the page drawn before it.
    m_todayIndicatorPath = QPainterPath();
    if (h >= horizontalPageData().size() || !m_source.config)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    if (page.timelineWidth <= 0 || rect.height() <= 1)
        return;
    PLUsageViewDisplayConfig& config = *m_source.config;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // Set only once a timescale header is really drawn; pages that return above leave the earlier
    // height in place.
    m_lastHeaderHeight = rect.height();
    const QRectF band(rect.x(), rect.y(), rect.width(), rect.height() - 0.5);
    const PLGridViewDisplayConfig* sheet = geometry().displayConfig;
    // The sheet's background goes down first and the header style's own colour, if it has one,
    // covers it.
    painter.fillRect(band, colorOrFallback(sheet ? sheet->effectiveBackgroundColor(context) : nullptr, Qt::white));
    const std::shared_ptr<PLCellStyle> headerStyle = config.headerStyle(context);
    if (headerStyle && headerStyle->cellColor())
        painter.fillRect(band, headerStyle->cellColor()->color());

    // An index outside the layout gives an empty item, so the line ends below can still be worked
    // out.
    const uint64_t v = curPageVertical();
    const PLVerticalPageDataItem vItem
        = v < verticalPageData().size() ? verticalPageData()[v] : PLVerticalPageDataItem {};
    // Grid lines stop short of the graphs; the today lines, with true as the last argument further
    // down, run through them.
    const double G = gridBottom(rect.y(), vItem, false);
    QRectF r(rect.x(), rect.y() + 1, rect.width(), rect.height() - 1);
    const double B = r.bottom();
    // With vertical grid lines switched on, the line beside the corner runs down through the rows;
    // otherwise it ends with the header.
    const double V = config.drawsVerticalGridLines() ? G : B;

    // The detail names appear only on the first timeline page. The start index equals the page
    // count when no page has a timeline, so the comparison then fails for each page.
    if (h == m_usageStartPageIndex) {
        // The corner over the detail-name column.
        const double I = scaledIndikatorWidth();
        const QRectF corner(r.x(), r.y(), I, r.height());
        painter.fillRect(corner, processValues()->lightGridColor);
        PLCellPaintOptions options;
        options.document = document();
        options.style = headerStyle.get();
        options.value = m_cornerViewTitleCell->objectValue();
        options.scaleFactor = scaleFactor();
        options.printing = true;
        // The options depend on the drawing context and the print scale, so they are set at each
        // drawing, while the cell with its title is built once in the constructor.
        m_cornerViewTitleCell->setPaintOptions(options);
        m_cornerViewTitleCell->drawWithFrame(painter, corner, context);
        addLine({ r.x(), B - 0.5 }, { r.x() + I, B - 0.5 });
        addLine({ r.x() + I, r.y() }, { r.x() + I, V });
        // The tiers begin to the right of the corner, where the first period column starts.
        r.setLeft(r.left() + I);
    }

    const int shown = int(timelineRows());
    const double rh = r.height() / double(shown);
    const PLTimelineGeometry timeline = pageTimeline(page);
    PLPrintHeaderTierFrame frame;
    frame.config = &config;
    frame.context = context;
    frame.project = project();
    frame.page = &page;
    frame.geometry = &timeline;
    frame.font = m_headerFont;
    frame.scale = scaleFactor();
    frame.firstWeekday = m_firstWeekday;
    frame.contentRight = m_drawContentRect.isNull() ? contentRect().right() : m_drawContentRect.right();
    frame.gridBottom = G;
    frame.todayBottom = gridBottom(rect.y(), vItem, true);
    // Lines are handed to the view's own addLine instead of being painted by the helper directly.
    frame.addLine = [this](const QPointF& a, const QPointF& b) { addLine(a, b); };
    frame.todayPath = &m_todayIndicatorPath;
    frame.today = today();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(m_headerFont);
    // Tier 2 is the bottom one, and fewer shown tiers drop from the top. With two shown and a tier
    // height of 20, tier 2 lies at r.y() − 20 + 40, which is 20 down, and tier 1 at r.y(). The
    // last argument marks the topmost tier shown.
    for (int tier = 2; tier >= 3 - shown; --tier) {
        const double y = r.y() - double(3 - shown) * rh + double(tier) * rh;
        drawPrintHeaderTier(painter, frame, tier, r, y, rh, tier == 3 - shown);
    }
    painter.restore();
}

// Paints from back to front: the graph area's background, then the detail names and values, then
// the today lines, which therefore stay visible over the values.
void PLPrintUsageView::willStartDrawingContent(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    if (h >= horizontalPageData().size() || v >= verticalPageData().size() || !m_source.config)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    const PLVerticalPageDataItem& vItem = verticalPageData()[v];
    if (page.timelineWidth <= 0)
        return;
    // This local hides the method config(), which is why the print settings below are read through
    // this->config().
    const PLUsageViewDisplayConfig& config = *m_source.config;
    // The background spans the full timeline width, including the part beside the graphs that
    // didFinishDrawingContent later fills for the detail-name column.
    if (vItem.graphHeight > 0) {
        if (const auto style = config.summaryGraphsStyle(context); style && style->cellColor()) {
            const double y = rect.y() + vItem.tableHeight + (isGraphOnlyPage(v) ? m_lastHeaderHeight : 0);
            painter.fillRect(QRectF(rect.x() + page.tableWidth, y, page.timelineWidth, vItem.graphHeight),
                style->cellColor()->color());
        }
    }
    drawUsageGrid(painter, context, rect, h, v);
    // The work-free time of the rows and the graph area is their renderers'.
    if (!m_todayIndicatorPath.isEmpty() && this->config() && this->config()->printTodayIndicator()) {
        painter.save();
        // Without antialiasing the thin line stays sharp, and the flat cap keeps it from reaching
        // past the ends laid out by the header.
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(colorOrFallback(config.todayColor(context), QColor(255, 0, 0)), context.gridLineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.strokePath(m_todayIndicatorPath, pen);
        painter.restore();
    }
}

void PLPrintUsageView::drawRow(
    QPainter&, const PLDrawContext&, uint64_t, const QRectF&, uint64_t, uint64_t, const PLRowInfo&)
{
    // The grid part of the rows is painted page by page by the usage grid's renderer (drawUsageGrid).
}

void PLPrintUsageView::drawUsageGrid(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    if (h >= horizontalPageData().size() || v >= verticalPageData().size() || !m_source.config)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    // The column count further down is an unsigned difference, so a last index below the first
    // would wrap to a huge width.
    if (page.timelineWidth <= 0 || page.lastTimelineIndex < page.firstTimelineIndex)
        return;
    // A local copy, so the detail heights set below do not change the layout's rows.
    std::vector<PLRowInfo> rows = pageRows(v);
    if (rows.empty())
        return;
    const double line = double(geometry().horizontalLineWidth);
    // The row's own line is added back before dividing: a scaled height of 39 with a line of 1 is
    // divided as 40, which for three details gives 12 each.
    for (PLRowInfo& row : rows)
        row.scaledDetailRowHeight = uint64_t(detailRowHeightForRowHeight(double(row.scaledRowHeight) + line));

    // The grid's own geometry, cells and renderer over the page's rows and the timescale at the page's column
    // width: the page only places them.
    const PLTimelineGeometry timeline = pageTimeline(page);
    PLUsageDetailGeometry grid;
    // Passed by address, so the rows must stay unchanged in size and outlive the grid and its
    // renderer.
    grid.setRows(&rows);
    grid.setLineCount(uint64_t(m_detailIdentifiers.size()));
    // Periods keep their index in the whole timescale, so the count reaches from column 0 to the
    // page's last column, not just over the page's own columns.
    grid.setPeriodCount(page.lastTimelineIndex + 1);
    grid.setColumnWidth(page.timelineColumnWidth);
    grid.setHorizontalLineWidth(uint64_t(line));
    PLUsageDetailCells cells(grid, timeline);
    cells.setDetails(m_detailIdentifiers);
    PLUsageDetailRenderer renderer(grid, cells, timeline);
    renderer.setSource(m_source.config, project(), document());
    renderer.setDetailColumns(m_source.details);
    PLUsageDetailPaintState state;
    state.hideSelection = true;
    // The today lines come from the header's path in willStartDrawingContent, so the renderer must
    // not draw a second set.
    state.showsToday = false;

    // The last row's line is the page's to draw.
    const double height = double(rows.back().rowOriginY + rows.back().scaledRowHeight);
    const double top = rect.y() + tableHeaderHeight();
    double x = rect.x() + page.tableWidth;
    if (h == m_usageStartPageIndex) {
        const double I = scaledIndikatorWidth();
        painter.save();
        // The strip is painted in its own coordinates, with the origin at the top left below the
        // header. The clip keeps long names out of the first period column.
        painter.translate(x, top);
        painter.setClipRect(QRectF(0, 0, I, height), Qt::IntersectClip);
        renderer.paintStrip(painter, QRectF(0, 0, I, height), I, state, context);
        painter.restore();
        x += I;
    }
    // Values left of the custom range's start are hidden; the detail names beside them stay.
    double hidden = 0;
    if (m_source.config->useCustomTimelineRange()) {
        const PLDateTime custom = m_source.config->customTimelineStartDateForCurrentUnit();
        // unitWidth is the width of one step of the date value. If the page begins two days before
        // the custom start and a day is 24.3 wide, 48.6 is rounded down and 48 is hidden.
        if (!isNoDate(custom) && page.timelineRangeStart < custom)
            hidden = std::floor(page.unitWidth * double(custom - page.timelineRangeStart));
    }
    const double C = page.timelineColumnWidth;
    const double first = double(page.firstTimelineIndex) * C;
    const double width = double(page.lastTimelineIndex - page.firstTimelineIndex + 1) * C;
    painter.save();
    // Moves the timescale left so that the page's first column lands at x: with first column 30
    // and a width of 20, the origin lies 600 to the left of x.
    painter.translate(x - first, top);
    // The hidden part can be wider than the page; the width then becomes zero and nothing is
    // painted, instead of a rectangle with negative width.
    painter.setClipRect(QRectF(first + hidden, 0, std::max(0.0, width - hidden), height), Qt::IntersectClip);
    renderer.paint(painter, QRectF(first + hidden, 0, std::max(0.0, width - hidden), height), state, context);
    painter.restore();
}

void PLPrintUsageView::drawGraphsTitleInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t, uint64_t v)
{
    if (!m_source.config)
        return;
    // The titles get the same offset and height scale as the graphs, so each title stays level
    // with its graph.
    drawPrintGraphTitles(painter, context, *m_source.config, rect, isGraphOnlyPage(v) ? m_lastHeaderHeight : 0,
        usageGraphHeightScale, true, [this](const QPointF& a, const QPointF& b) { addLine(a, b); });
}

void PLPrintUsageView::didFinishDrawingContent(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    if (h >= horizontalPageData().size() || v >= verticalPageData().size())
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    const PLVerticalPageDataItem& vItem = verticalPageData()[v];
    if (vItem.graphHeight <= 0 || page.timelineWidth <= 0)
        return;
    // The same rectangle whose background was filled in willStartDrawingContent; the two
    // calculations have to change together.
    QRectF area(rect.x() + page.tableWidth,
        rect.y() + vItem.tableHeight + (isGraphOnlyPage(v) ? m_lastHeaderHeight : 0), page.timelineWidth,
        vItem.graphHeight);
    if (h == m_usageStartPageIndex) {
        const double I = scaledIndikatorWidth();
        fillDetailNameColumn(painter, context, QRectF(area.x(), area.y(), I, area.height()));
        // The graphs start where the period values start, so each slot stands below its column.
        area.setLeft(area.left() + I);
    }
    drawGraphsInRect(painter, context, area, h, v);
}

void PLPrintUsageView::drawGraphsInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t)
{
    if (!m_source.config || h >= horizontalPageData().size())
        return;
    // The rectangle received has to exclude the detail-name column already, because the frame
    // carries no offset for it.
    PLPrintGraphFrame frame;
    frame.config = m_source.config;
    frame.project = project();
    frame.page = &horizontalPageData()[h];
    frame.pageTimeline = pageTimeline(*frame.page);
    // The same factor of 1 / 1.5 by which calculateVerticalPages reserved the area; a different
    // one here would leave a gap or overrun it.
    frame.heightScale = usageGraphHeightScale;
    frame.drawProjectRange = false;
    drawPrintGraphs(painter, context, rect, frame);
}

QString PLPrintUsageView::labelForDetailValues(const PLSummaryGraphDetailValue& slot, const QRectF& bar,
    const PLSummaryGraph& graph, PLSummaryType type, const QString& field, double* value) const
{
    return printGraphSlotLabel(slot, bar, graph, type, field, project(), value);
}

uint64_t PLPrintUsageView::detailValueIndexForDate(PLDateTime date, const PLSummaryGraphValue& series)
{
    return printGraphSlotIndexForDate(date, series);
}
