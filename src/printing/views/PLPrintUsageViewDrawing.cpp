#include "document/PLDocument.h"
#include "document/PLProcessValues.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "grid/cells/PLCellPaintOptions.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/PLEntry.h"
#include "model/PLProject.h"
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

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

QColor usagePrintColor(const PLColorPtr& color, const QColor& fallback)
{
    return color ? color->color() : fallback;
}

/// The screen heights of the usage graphs come to paper at 1 / 1.5, whatever the print scale.
constexpr double usageGraphHeightScale = 1 / 1.5;

} // namespace

PLDateTime PLPrintUsageView::today() const
{
    if (!isNoDate(m_today))
        return m_today;
    return project() ? project()->currentDate() : currentDateTime();
}

PLTimelineGeometry PLPrintUsageView::pageTimeline(const PLHorizontalPageDataItem& page) const
{
    return ganttPrintPageTimeline(m_source.timeline, page, tableHeaderHeight(), timelineRows());
}

bool PLPrintUsageView::isGraphOnlyPage(uint64_t v) const
{
    if (v >= verticalPageData().size())
        return false;
    const PLVerticalPageDataItem& item = verticalPageData()[v];
    return item.tableHeight <= 0 && item.graphHeight > 0;
}

double PLPrintUsageView::gridBottom(double headerTop, const PLVerticalPageDataItem& vItem) const
{
    const QRectF content = m_drawContentRect.isNull() ? contentRect() : m_drawContentRect;
    const double contentBottom = content.y() + content.height();
    if (headerTop + vItem.tableHeight + vItem.graphHeight < contentBottom - 2 || printBorderType() == 0) {
        double bottom = headerTop + vItem.tableHeight;
        if (vItem.graphHeight > 0)
            bottom += vItem.graphHeight;
        if (vItem.tableHeight <= 0 && vItem.graphHeight > 0)
            bottom += m_lastHeaderHeight;
        return bottom;
    }
    return contentBottom;
}

void PLPrintUsageView::fillDetailNameColumn(QPainter& painter, const QRectF& rect) const
{
    if (m_source.config)
        painter.fillRect(rect, usagePrintColor(m_source.config->effectiveBackgroundColor(), Qt::white));
    painter.fillRect(rect, processValues()->lightGridColor);
}

void PLPrintUsageView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical)
{
    m_drawContentRect = rect;
    PLPrintTableView::drawContentInRect(painter, context, rect, horizontal, vertical);
}

void PLPrintUsageView::drawHeaderInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h)
{
    m_workFreePath = QPainterPath();
    m_todayIndicatorPath = QPainterPath();
    if (h >= horizontalPageData().size() || !m_source.config)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    if (page.timelineWidth <= 0 || rect.height() <= 1)
        return;
    PLUsageViewDisplayConfig& config = *m_source.config;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    m_lastHeaderHeight = rect.height();
    const QRectF band(rect.x(), rect.y(), rect.width(), rect.height() - 0.5);
    const PLGridViewDisplayConfig* sheet = geometry().displayConfig;
    painter.fillRect(band, usagePrintColor(sheet ? sheet->effectiveBackgroundColor() : nullptr, Qt::white));
    const std::shared_ptr<PLCellStyle> headerStyle = config.headerStyle();
    if (headerStyle && headerStyle->cellColor())
        painter.fillRect(band, headerStyle->cellColor()->color());

    const uint64_t v = curPageVertical();
    const PLVerticalPageDataItem vItem
        = v < verticalPageData().size() ? verticalPageData()[v] : PLVerticalPageDataItem {};
    const double G = gridBottom(rect.y(), vItem);
    QRectF r(rect.x(), rect.y() + 1, rect.width(), rect.height() - 1);
    const double B = r.bottom();
    const double V = config.drawsVerticalGridLines() ? G : B;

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
        m_cornerViewTitleCell->setPaintOptions(options);
        m_cornerViewTitleCell->drawWithFrame(painter, corner, context);
        addLine({ r.x(), B - 0.5 }, { r.x() + I, B - 0.5 });
        addLine({ r.x() + I, r.y() }, { r.x() + I, V });
        r.setLeft(r.left() + I);
    }

    const int shown = int(timelineRows());
    const double rh = r.height() / double(shown);
    const PLTimelineGeometry timeline = pageTimeline(page);
    PLPrintHeaderTierFrame frame;
    frame.config = &config;
    frame.project = project();
    frame.page = &page;
    frame.geometry = &timeline;
    frame.font = m_headerFont;
    frame.scale = scaleFactor();
    frame.firstWeekday = m_firstWeekday;
    frame.contentRight = m_drawContentRect.isNull() ? contentRect().right() : m_drawContentRect.right();
    frame.gridBottom = G;
    frame.addLine = [this](const QPointF& a, const QPointF& b) { addLine(a, b); };
    frame.workFreePath = &m_workFreePath;
    frame.todayPath = &m_todayIndicatorPath;
    frame.today = today();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(m_headerFont);
    for (int tier = 2; tier >= 3 - shown; --tier) {
        const double y = r.y() - double(3 - shown) * rh + double(tier) * rh;
        drawPrintHeaderTier(painter, frame, tier, r, y, rh, tier == 3 - shown);
    }
    painter.restore();
}

void PLPrintUsageView::willStartDrawingContent(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v)
{
    if (h >= horizontalPageData().size() || v >= verticalPageData().size() || !m_source.config)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    const PLVerticalPageDataItem& vItem = verticalPageData()[v];
    if (page.timelineWidth <= 0)
        return;
    const PLUsageViewDisplayConfig& config = *m_source.config;
    if (vItem.graphHeight > 0) {
        if (const auto style = config.summaryGraphsStyle(); style && style->cellColor()) {
            const double y = rect.y() + vItem.tableHeight + (isGraphOnlyPage(v) ? m_lastHeaderHeight : 0);
            painter.fillRect(QRectF(rect.x() + page.tableWidth, y, page.timelineWidth, vItem.graphHeight),
                style->cellColor()->color());
        }
    }
    if (config.drawsWorkfreeIndicator() && !m_workFreePath.isEmpty())
        painter.fillPath(m_workFreePath, usagePrintColor(config.workfreeColor(), QColor(0, 0, 0, 20)));
    if (!m_todayIndicatorPath.isEmpty() && this->config() && this->config()->printTodayIndicator()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(usagePrintColor(config.todayColor(), QColor(255, 0, 0)), context.gridLineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.strokePath(m_todayIndicatorPath, pen);
        painter.restore();
    }
}

void PLPrintUsageView::drawRow(QPainter& painter, const PLDrawContext& context, uint64_t, const QRectF& rect,
    uint64_t h, uint64_t, const PLRowInfo& row)
{
    if (h >= horizontalPageData().size() || !m_source.config)
        return;
    const PLHorizontalPageDataItem& page = horizontalPageData()[h];
    if (page.timelineWidth <= 0)
        return;
    PLUsageViewDisplayConfig& config = *m_source.config;
    const PLTimelineGeometry& timeline = m_source.timeline;
    const PLTimelineUnitType unit = timeline.bottomUnit();
    const uint64_t T = std::max<uint64_t>(timeline.tileFactor(), 1);
    const double C = page.timelineColumnWidth;
    const double scale = scaleFactor();

    // Values left of the custom range's start are hidden.
    double s0 = 0;
    if (config.useCustomTimelineRange()) {
        const PLDateTime custom = config.customTimelineStartDateForCurrentUnit();
        if (!isNoDate(custom) && page.timelineRangeStart < custom)
            s0 = std::floor(page.unitWidth * double(custom - page.timelineRangeStart));
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);

    const PLCellStyle* style = row.rowStyle ? row.rowStyle->usageDetailStyle().get() : nullptr;

    const double dh = detailRowHeightForRowHeight(rect.height());
    const double line = double(geometry().horizontalLineWidth);
    const size_t n = m_detailGridCells.size();
    const auto lineTop = [&](size_t k) { return rect.y() + double(k) * (dh + line); };

    double x = rect.x();
    if (h == m_usageStartPageIndex) {
        const double I = scaledIndikatorWidth();
        fillDetailNameColumn(painter, QRectF(rect.x(), rect.y(), I, rect.height()));
        for (size_t k = 0; k < n && row.entry; ++k) {
            PLCellPaintOptions options;
            options.document = document();
            options.row = &row;
            options.style = style;
            options.value = m_detailGridCells[k]->columnDescription()
                ? m_detailGridCells[k]->columnDescription()->caption()
                : QString();
            options.scaleFactor = scale;
            options.printing = true;
            m_indikatorCell->setPaintOptions(options);
            m_indikatorCell->drawWithFrame(painter, QRectF(rect.x(), lineTop(k), I, dh), context);
        }
        x += I;
    }
    // The offset of the custom range counts from the first period: the detail names beside it stay.
    painter.setClipRect(
        QRectF(x + s0, rect.y(), rect.x() + page.timelineWidth - x - s0, rect.height()), Qt::IntersectClip);
    if (style && style->cellColor()) {
        const QColor color = style->cellColor()->color();
        if (color != usagePrintColor(config.backgroundColor(), QColor()))
            painter.fillRect(rect, color);
    }

    PLEntry* entry = row.isEmpty ? nullptr : row.entry;
    PLCalendar* calendar = entry ? entry->calendar() : nullptr;
    const bool shadeDays = config.drawsWorkfreeIndicator() && T == 1 && calendar
        && (unit == PLTimelineUnitType::Day || unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute);
    const QColor workfree = usagePrintColor(config.workfreeColor(), QColor(0, 0, 0, 20));
    PLDateTime d = timeline.dateForColumn(page.firstTimelineIndex);
    for (uint64_t column = page.firstTimelineIndex; column <= page.lastTimelineIndex && !isNoDate(d); ++column) {
        const PLDateTime e = addTimescaleUnits(d, int64_t(T), unit);
        if (shadeDays) {
            const bool off = unit == PLTimelineUnitType::Day ? calendar->isWorkfree(d) : !calendar->isWorkingTime(d);
            if (off)
                painter.fillRect(QRectF(x, rect.y(), C, rect.height()), workfree);
        }
        if (entry) {
            // One question per row and period, for all the lines at once.
            const QVariantMap values
                = entry->usageDetailValuesForDetails(m_detailIdentifiers, m_needsBaseline, d, e, unit);
            for (size_t k = 0; k < n; ++k) {
                PLTextGridCell& cell = *m_detailGridCells[k];
                PLCellPaintOptions options;
                options.document = document();
                options.row = &row;
                options.style = style;
                options.value = values.value(m_detailIdentifiers[qsizetype(k)]);
                options.scaleFactor = scale;
                options.printing = true;
                cell.setPaintOptions(options);
                cell.drawWithFrame(painter, QRectF(x, lineTop(k), C, dh), context);
            }
        }
        x += C;
        d = e;
    }
    // The separators between the detail lines; the line under the row is the page's.
    for (size_t k = 0; k + 1 < n; ++k) {
        const double y = lineTop(k) + dh + 0.5;
        addLine({ rect.x(), y }, { rect.x() + rect.width(), y });
    }
    painter.restore();
}

void PLPrintUsageView::drawGraphsTitleInRect(
    QPainter& painter, const PLDrawContext&, const QRectF& rect, uint64_t, uint64_t v)
{
    if (!m_source.config)
        return;
    drawPrintGraphTitles(painter, *m_source.config, rect, isGraphOnlyPage(v) ? m_lastHeaderHeight : 0,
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
    QRectF area(rect.x() + page.tableWidth,
        rect.y() + vItem.tableHeight + (isGraphOnlyPage(v) ? m_lastHeaderHeight : 0), page.timelineWidth,
        vItem.graphHeight);
    if (h == m_usageStartPageIndex) {
        const double I = scaledIndikatorWidth();
        fillDetailNameColumn(painter, QRectF(area.x(), area.y(), I, area.height()));
        area.setLeft(area.left() + I);
    }
    drawGraphsInRect(painter, context, area, h, v);
}

void PLPrintUsageView::drawGraphsInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t)
{
    if (!m_source.config || h >= horizontalPageData().size())
        return;
    PLPrintGraphFrame frame;
    frame.config = m_source.config;
    frame.project = project();
    frame.page = &horizontalPageData()[h];
    frame.pageTimeline = pageTimeline(*frame.page);
    frame.heightScale = usageGraphHeightScale;
    frame.laterPage = h > m_usageStartPageIndex;
    frame.resourceLabelsNeedWork = true;
    frame.addLine = [this](const QPointF& a, const QPointF& b) { addLine(a, b); };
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
