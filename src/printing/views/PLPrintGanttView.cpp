#include "printing/views/PLPrintGanttView.h"

#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintTimelineHeader.h"
#include "styles/PLCellStyle.h"
#include "styles/PLFont.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The label index the width sampling formats with: large enough for the widest numbered label.
constexpr int64_t ganttPrintSampleLabelIndex = 525699;

} // namespace

PLPrintGanttView::PLPrintGanttView(PLDocument* document, std::shared_ptr<const PLPrintTableGeometry> geometry,
    PLGanttViewDisplayConfig* ganttConfig, const PLTimelineGeometry& timeline)
    : PLPrintTableView(document,
        printTableGeometryWithTimelineHeader(std::move(geometry), timeline.tiersShown(), timeline.setup().fontHeight))
    , m_ganttConfig(ganttConfig)
    , m_timeline(timeline)
{
    // The printout's own timescale is at scale 1: the print scale is applied to its widths here.
    PLTimelineSetup setup = m_timeline.setup();
    setup.scaleFactor = 1.0;
    m_timeline.setSetup(setup);
}

PLPrintGanttView::~PLPrintGanttView() = default;

std::unique_ptr<PLPrintView> PLPrintGanttView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintGanttView>(document(), sharedGeometry(), m_ganttConfig, m_timeline);
    view->setPrintOperationActive(true);
    view->m_firstWeekday = m_firstWeekday;
    if (config())
        view->setConfig(config());
    return view;
}

uint64_t PLPrintGanttView::timelineRows() const
{
    return uint64_t(std::clamp(m_timeline.tiersShown(), 1, 3));
}

double PLPrintGanttView::minimumTableHeaderHeight() const
{
    return double(timelineRows()) * calculateMinimumColumnSize().headerRowHeight;
}

bool PLPrintGanttView::shouldDrawTimelineViewHorizontalGrid() const
{
    return m_ganttConfig && m_ganttConfig->drawsHorizontalGridLines();
}

void PLPrintGanttView::printViewWillBeginCalculatingPages()
{
    m_usedStyles.clear();
    m_usedStyleObjects.clear();
}

double PLPrintGanttView::unscaledSummaryAreaHeight() const
{
    if (!m_ganttConfig || m_ganttConfig->summaryGraphs().isEmpty() || !m_ganttConfig->summaryGraphAreaVisible())
        return 0;
    return std::round(m_ganttConfig->summaryGraphAreaHeight() / 1.5);
}

double PLPrintGanttView::summaryAreaHeight() const
{
    return std::round(unscaledSummaryAreaHeight() * scaleFactor());
}

double PLPrintGanttView::neededTimelineWidthForFitToPage() const
{
    const_cast<PLPrintGanttView*>(this)->updateAttributes();
    return double(m_timeline.columnCount())
        * std::max(double(m_timeline.setup().customColumnWidth), m_minimumColumnWidth);
}

QSizeF PLPrintGanttView::minimumPageSize() const
{
    QSizeF size = PLPrintTableView::minimumPageSize();
    if (config() && config()->legendPrintType() == PLLegendPrintType::EveryPage) {
        size.setWidth(std::max(size.width(), 100.0));
        size.setHeight(size.height() + config()->legendHeight());
    }
    return size;
}

QSizeF PLPrintGanttView::minimumContentSize() const
{
    QSizeF size = PLPrintTableView::minimumContentSize();
    size.setWidth(size.width() + m_minimumColumnWidth);
    size.setHeight(size.height() + unscaledSummaryAreaHeight());
    return size;
}

QSizeF PLPrintGanttView::minimumContentSizeForFitToPage() const
{
    QSizeF size = PLPrintTableView::minimumContentSizeForFitToPage();
    const double column = std::max(double(m_timeline.setup().customColumnWidth), calculateMinimumColumnSize().width);
    size.setWidth(size.width() + double(m_timeline.columnCount()) * column);
    size.setHeight(size.height() + unscaledSummaryAreaHeight());
    return size;
}

QFont PLPrintGanttView::headerFontAtScale(double scale) const
{
    // The timescale header's own font at the print scale (its sizes are the font manager's logical points).
    if (m_ganttConfig)
        return timelineHeaderFont(*m_ganttConfig, std::max(scale, 0.01));
    const PLPrintTableGeometry& g = geometry();
    const QFont font = g.headerStyle && g.headerStyle->font() ? g.headerStyle->font()->font() : systemFontOfSize(8);
    return convertFontToSize(font, fontSize(font) * std::max(scale, 0.01));
}

double PLPrintGanttView::sampledLabelWidth(const QFont& font) const
{
    if (!m_ganttConfig)
        return 0;
    const QFontMetricsF metrics(font);
    const int64_t format = int64_t(m_ganttConfig->timelineDisplayFormat(2));
    double widest = 0;
    PLDateTime date = m_timeline.rangeBegin();
    const PLTimelineUnitType unit = m_timeline.bottomUnit();
    const uint64_t samples = isNoDate(date) ? 0 : ganttPrintLabelSampleCount(unit);
    for (uint64_t i = 0; i < samples; ++i) {
        const QString label = m_ganttConfig->formatTimelineValue(date, ganttPrintSampleLabelIndex, format);
        widest = std::max(widest, std::round(metrics.horizontalAdvance(label)));
        date = addTimescaleUnits(date, 1, unit);
    }
    return widest;
}

void PLPrintGanttView::updateAttributes()
{
    const double scale = scaleFactor();
    m_headerFont = headerFontAtScale(scale);
    m_minimumColumnWidth = std::max(1.0, std::floor(4 * scale + sampledLabelWidth(m_headerFont)));
}

PLPrintGanttView::MinimumColumnSize PLPrintGanttView::calculateMinimumColumnSize() const
{
    const QFont font = headerFontAtScale(1.0);
    const QFontMetricsF metrics(font);
    MinimumColumnSize size;
    size.width = std::max(1.0, std::floor(4 * scaleFactor() + sampledLabelWidth(font)));
    size.headerRowHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent()) + 3;
    return size;
}

double PLPrintGanttView::printedColumnWidth() const
{
    const double custom = double(m_timeline.setup().customColumnWidth);
    return custom > m_minimumColumnWidth ? custom * scaleFactor() : m_minimumColumnWidth;
}

uint64_t PLPrintGanttView::calculateHorizontalPages()
{
    const uint64_t tablePages = PLPrintTableView::calculateHorizontalPages();
    updateAttributes();
    std::vector<PLHorizontalPageDataItem>& pages = mutableHorizontalPageData();
    m_firstTimelinePage = pages.size();
    if (pages.empty())
        return 0;

    PLGanttTimelinePagesInput input;
    input.timeline = &m_timeline;
    input.contentWidth = contentRect().width();
    input.columnWidth = printedColumnWidth();
    const PLPrintContentScaleType fit = config() ? config()->contentScaleType() : PLPrintContentScaleType::Natural;
    input.fitsWidth = fit == PLPrintContentScaleType::FitBoth || fit == PLPrintContentScaleType::FitWidth;
    input.fitTimeline = config() && config()->fitTimeline();
    input.projectStart = project() ? project()->startDate() : m_timeline.rangeBegin();
    if (m_ganttConfig) {
        for (int tier = 0; tier < 3; ++tier)
            input.needColumnIndex[size_t(tier)] = m_ganttConfig->timelineNeedColumnIndex(tier);
    }
    input.firstWeekday = m_firstWeekday;
    input.workStart = workStart();
    input.workFinish = workFinish();

    // The table part of the pages after the table: the repeating columns.
    const double line = double(geometry().verticalLineWidth);
    std::vector<PLPrintTablePageColumn> repeating;
    for (size_t k = 0; k < fixedColumns().size(); ++k) {
        const double w = double(fixedPrintWidths()[k]) + line;
        repeating.push_back({ &fixedColumns()[k], fixedPrintWidths()[k], w, true });
        input.repeatingPage.tableWidth += w;
    }
    input.repeatingPage.firstColumn = 0;
    input.repeatingPage.lastColumn = repeating.empty() ? 0 : repeating.size() - 1;

    const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
    m_firstTimelinePage = result.firstTimelinePage;
    for (uint64_t i = 0; i < result.newPages; ++i)
        mutablePageColumns().push_back(repeating);
    return tablePages + result.newPages;
}

size_t PLPrintGanttView::pageIndexForStart(PLDateTime date) const
{
    return ganttPrintPageIndexForStart(horizontalPageData(), date);
}

size_t PLPrintGanttView::pageIndexForFinish(PLDateTime date) const
{
    return ganttPrintPageIndexForFinish(horizontalPageData(), date);
}

double PLPrintGanttView::offsetXForStart(PLDateTime date, const PLHorizontalPageDataItem& page) const
{
    return ganttPrintOffsetXForStart(page, date, m_timeline.bottomUnit(), workStart(), workFinish());
}

double PLPrintGanttView::offsetXForFinish(PLDateTime date, const PLHorizontalPageDataItem& page) const
{
    return ganttPrintOffsetXForFinish(
        page, date, m_timeline.bottomUnit(), m_timeline.tileFactor(), workStart(), workFinish());
}

QRectF PLPrintGanttView::todayRect(PLDateTime now, const PLHorizontalPageDataItem& page) const
{
    return { ganttPrintTodayX(page, now, m_timeline.bottomUnit(), workStart(), workFinish()), 0, 1, 0 };
}
