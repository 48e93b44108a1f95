/*
 * Lays out a printed table with a timeline beside and after it. One timescale is kept as the
 * chart's own and a second is the one printed, which may be replaced by a coarser one to fit the
 * page. Header font and narrowest column width are derived from the printed timescale and the
 * print scale, so they are updated after either changes. Calculating the horizontal pages runs the
 * chain in order: table pages, choice of timescale, then placing of the columns. Page lookups and
 * offsets use the resulting pages and printed unit and mean nothing before that.
 */
#include "printing/views/PLPrintGanttView.h"

#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintTimelineHeader.h"
#include "styles/PLCellStyle.h"
#include "styles/PLFont.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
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
    // Copied after the scale was reset, so that going back to the chart's timescale also gives one
    // at scale 1.
    m_screenTimeline = m_timeline;
}

PLPrintGanttView::~PLPrintGanttView() = default;

std::unique_ptr<PLPrintView> PLPrintGanttView::printViewForPrinting() const
{
    // Hands on the chart's timescale and not the printed one; otherwise a coarser choice made here
    // would become the new view's chart timescale.
    auto view = std::make_unique<PLPrintGanttView>(document(), sharedGeometry(), m_ganttConfig, m_screenTimeline);
    view->setPrintOperationActive(true);
    view->m_fitsTimescaleToPages = m_fitsTimescaleToPages;
    view->m_firstWeekday = m_firstWeekday;
    if (config())
        view->setConfig(config());
    return view;
}

uint64_t PLPrintGanttView::timelineRows() const
{
    // At least one row is counted, so the header keeps a height even when no tier is shown.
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
    // The height is rounded twice: 100 becomes 67 after the division by 1.5, and at scale 0.5 the
    // 33.5 becomes 34.
    return std::round(unscaledSummaryAreaHeight() * scaleFactor());
}

void PLPrintGanttView::useChartTimescale()
{
    m_timeline = m_screenTimeline;
    // A negative format makes tierFormat fall back to the chart's configured one. Units and
    // formats both change the labels, so the attributes are measured again afterwards.
    m_tierFormats = { -1, -1, -1 };
    updateAttributes();
}

// Although const, this drops a coarser timescale chosen earlier, and so does
// minimumContentSizeForFitToPage. The next calculateHorizontalPages chooses again.
double PLPrintGanttView::neededTimelineWidthForFitToPage() const
{
    // Fitting to the page always prints the chart's timescale.
    const_cast<PLPrintGanttView*>(this)->useChartTimescale();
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
    // Leaves room for one timeline column next to the narrowest table.
    size.setWidth(size.width() + m_minimumColumnWidth);
    size.setHeight(size.height() + unscaledSummaryAreaHeight());
    return size;
}

QSizeF PLPrintGanttView::minimumContentSizeForFitToPage() const
{
    const_cast<PLPrintGanttView*>(this)->useChartTimescale();
    QSizeF size = PLPrintTableView::minimumContentSizeForFitToPage();
    // Has to follow the switch to the chart's timescale, since the measured labels are those of
    // m_timeline.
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
    // Without a chart configuration the table header's font is used, or the system font at 8
    // points if the style has none. The lower limit of 0.01 on the scale keeps the font size above
    // 0.
    const QFont font = g.headerStyle && g.headerStyle->font() ? g.headerStyle->font()->font() : systemFontOfSize(8);
    return convertFontToSize(font, fontSize(font) * std::max(scale, 0.01));
}

double PLPrintGanttView::sampledLabelWidth(const QFont& font) const
{
    // Without a configuration there is nothing to format labels with, so the column width then
    // depends on the scale alone.
    if (!m_ganttConfig)
        return 0;
    const QFontMetricsF metrics(font);
    const int64_t format = tierFormat(2);
    double widest = 0;
    PLDateTime date = m_timeline.rangeBegin();
    const PLTimelineUnitType unit = m_timeline.bottomUnit();
    // The sampling steps through the printed timescale from its range begin, so a change of unit
    // changes both the number of labels and the dates measured.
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
    // The font comes first because the label widths on the next line are measured with it.
    m_headerFont = headerFontAtScale(scale);
    m_minimumColumnWidth = std::max(1.0, std::floor(4 * scale + sampledLabelWidth(m_headerFont)));
}

PLPrintGanttView::MinimumColumnSize PLPrintGanttView::calculateMinimumColumnSize() const
{
    const QFont font = headerFontAtScale(1.0);
    const QFontMetricsF metrics(font);
    MinimumColumnSize size;
    size.width = std::max(1.0, std::floor(4 * scaleFactor() + sampledLabelWidth(font)));
    // Ascent and descent are rounded up separately: 8.2 and 2.1 give 9 + 3 + 3 = 15. The last 3 is
    // taken off again when ganttPrintPageTimeline works out the font height.
    size.headerRowHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent()) + 3;
    return size;
}

double PLPrintGanttView::printedColumnWidth() const
{
    const double custom = double(m_timeline.setup().customColumnWidth);
    return custom > m_minimumColumnWidth ? custom * scaleFactor() : m_minimumColumnWidth;
}

int64_t PLPrintGanttView::tierFormat(int tier) const
{
    const size_t row = size_t(std::clamp(tier, 0, 2));
    // A format set together with a coarser unit goes before the chart's, which was chosen for
    // another unit.
    if (m_tierFormats[row] >= 0)
        return m_tierFormats[row];
    return m_ganttConfig ? int64_t(m_ganttConfig->timelineDisplayFormat(int(row))) : 0;
}

void PLPrintGanttView::chooseTimescale(double space, bool fitsWidth)
{
    // Starting from the chart's timescale keeps the choice of an earlier calculation from carrying
    // over when the scale or the paper has changed.
    useChartTimescale();
    if (!m_fitsTimescaleToPages || fitsWidth || !m_ganttConfig || m_timeline.columnCount() == 0)
        return;
    // Reads the members afresh at each call, so it judges the timescale that was set last,
    // provided updateAttributes has run for it.
    const auto fits = [&] { return double(m_timeline.columnCount()) * printedColumnWidth() <= space; };
    if (fits())
        return;
    // The units from the finest to the coarsest; a tile of the chart's unit counts as the unit itself.
    constexpr std::array units { PLTimelineUnitType::Minute, PLTimelineUnitType::Hour, PLTimelineUnitType::Day,
        PLTimelineUnitType::Week, PLTimelineUnitType::Month, PLTimelineUnitType::Quarter, PLTimelineUnitType::Year };
    const auto chart = std::find(units.begin(), units.end(), m_screenTimeline.bottomUnit());
    // Begins one unit coarser than the chart's, as the chart's own has just failed to fit. A unit
    // that is not in the list skips the loop and leads to the fallback at the end.
    for (auto unit = chart == units.end() ? units.end() : chart + 1; unit != units.end(); ++unit) {
        const auto tiers = PLTimelineClientDisplayConfig::presetTiersForUnitType(*unit, 1);
        // Each try copies the chart's setup anew, so a range end moved for one unit does not carry
        // over to the next.
        PLTimelineSetup setup = m_screenTimeline.setup();
        setup.tileFactor = 1;
        // The chart's own column width belongs to its unit.
        setup.customColumnWidth = 0;
        for (size_t tier = 0; tier < 3; ++tier) {
            setup.units[tier] = tiers[tier].first;
            m_tierFormats[tier] = int64_t(tiers[tier].second);
        }
        m_timeline.setSetup(setup);
        // Whole columns of the coarser unit, the last one holding the chart's last days: sixty days are nine
        // weeks, and eight would print the last tasks without their dates.
        if (m_timeline.dateForColumn(m_timeline.columnCount()) < setup.rangeEnd) {
            // Moves the range end to the end of one more column. The column count follows only
            // once the setup is applied again.
            setup.rangeEnd = m_timeline.dateForColumn(m_timeline.columnCount() + 1);
            m_timeline.setSetup(setup);
        }
        updateAttributes();
        if (fits())
            return;
    }
    // No unit fits, so the chart's own timescale is printed and runs over as many pages as it
    // needs.
    useChartTimescale();
}

uint64_t PLPrintGanttView::calculateHorizontalPages()
{
    // The table's pages have to exist first: the timeline begins beside the last of them, and its
    // width sets the space that is left.
    const uint64_t tablePages = PLPrintTableView::calculateHorizontalPages();
    std::vector<PLHorizontalPageDataItem>& pages = mutableHorizontalPageData();
    m_firstTimelinePage = pages.size();
    const PLPrintContentScaleType fit = config() ? config()->contentScaleType() : PLPrintContentScaleType::Natural;
    const bool fitsWidth = fit == PLPrintContentScaleType::FitBoth || fit == PLPrintContentScaleType::FitWidth;
    chooseTimescale(pages.empty() ? 0 : contentRect().width() - pages.back().tableWidth, fitsWidth);
    if (pages.empty())
        return 0;

    PLGanttTimelinePagesInput input;
    input.timeline = &m_timeline;
    input.contentWidth = contentRect().width();
    input.columnWidth = printedColumnWidth();
    input.fitsWidth = fitsWidth;
    input.fitTimeline = config() && config()->fitTimeline();
    // Without a project the numbering starts at the range begin, which gives the first column the
    // number 0.
    input.projectStart = project() ? project()->startDate() : m_timeline.rangeBegin();
    for (int tier = 0; tier < 3; ++tier)
        input.needColumnIndex[size_t(tier)]
            = PLTimelineClientDisplayConfig::haveToUseColumnIndexForFormat(tierFormat(tier));
    input.firstWeekday = m_firstWeekday;
    input.workStart = workStart();
    input.workFinish = workFinish();

    // The table part of the pages after the table: the repeating columns.
    const double line = double(geometry().verticalLineWidth);
    std::vector<PLPrintTablePageColumn> repeating;
    for (size_t k = 0; k < fixedColumns().size(); ++k) {
        // Each repeated column brings its own grid line: widths of 30 and 50 with a line of 1 add
        // up to 31 + 51 = 82.
        const double w = double(fixedPrintWidths()[k]) + line;
        // The entry holds the address of the fixed column, so the fixed columns must stay in place
        // as long as the pages are in use.
        repeating.push_back({ &fixedColumns()[k], fixedPrintWidths()[k], w, true });
        input.repeatingPage.tableWidth += w;
    }
    input.repeatingPage.firstColumn = 0;
    // With no repeating columns both indexes are 0, just as for a single one; the table width of 0
    // tells the two cases apart.
    input.repeatingPage.lastColumn = repeating.empty() ? 0 : repeating.size() - 1;

    const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
    m_firstTimelinePage = result.firstTimelinePage;
    // The layout adds only page data, so each new page gets its list of columns here to keep the
    // two lists the same length.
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
    // Takes the unit of the printed timescale, because the page's points per minute were worked
    // out for it and not for the chart's unit.
    return ganttPrintOffsetXForStart(page, date, m_timeline.bottomUnit(), workStart(), workFinish());
}

double PLPrintGanttView::offsetXForFinish(PLDateTime date, const PLHorizontalPageDataItem& page) const
{
    return ganttPrintOffsetXForFinish(
        page, date, m_timeline.bottomUnit(), m_timeline.tileFactor(), workStart(), workFinish());
}

QRectF PLPrintGanttView::todayRect(PLDateTime now, const PLHorizontalPageDataItem& page) const
{
    // Only x and the width of 1 carry meaning here; top and height are left at 0, so the rectangle
    // needs a vertical extent before it covers anything.
    return { ganttPrintTodayX(page, now, m_timeline.bottomUnit(), workStart(), workFinish()), 0, 1, 0 };
}
