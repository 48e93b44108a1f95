/*
 * Measures and paginates a printed table with a grid of period columns beside it. The constructor
 * turns the source's details into cells, identifiers and an unscaled detail-name width, which the
 * later steps bring to the print scale. The horizontal pass builds the table pages first, measures
 * the header font and then spreads the period columns over those pages and new ones. The vertical
 * pass adds the graph area below the rows. didProcessRow files each row's entry under the pages
 * where it has values; it reads the horizontal pages and the usage start index, so the horizontal
 * pass has to come first.
 */
#include "printing/views/PLPrintUsageView.h"

#include "document/PLDocument.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLGanttPrintPages.h"
#include "printing/views/PLPrintGraphArea.h"
#include "printing/views/PLPrintTimelineHeader.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The label index the width sampling formats with: large enough for the widest numbered label.
constexpr int64_t usagePrintSampleLabelIndex = 525699;

// A missing style and a style without a font both end at the system font of size 11, so widths can
// be measured even without a project or configuration.
QFont usagePrintStyleFont(const std::shared_ptr<PLCellStyle>& style)
{
    return style && style->textAttributes().hasFont() ? style->textAttributes().font() : systemFontOfSize(11);
}

// Looks at the keys only: a stored zero counts as a value. An empty map, or one holding nothing
// but PLUsageDetailOverallocated, gives false, so that key alone never puts an entry on a page.
bool usagePrintIsDetailValue(const QVariantMap& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.key() != PLUsageDetailOverallocated)
            return true;
    }
    return false;
}

} // namespace

// The base class is initialised before m_source, so source is still intact while its configuration
// and timescale are read for the base; it is moved from only afterwards. The number of header
// tiers comes from the configuration or, without one, from the timescale itself.
PLPrintUsageView::PLPrintUsageView(
    PLDocument* document, std::shared_ptr<const PLPrintTableGeometry> geometry, PLUsagePrintSource source)
    : PLPrintTableView(document,
        printTableGeometryWithTimelineHeader(std::move(geometry),
            source.config ? source.config->timelineDisplayType() : source.timeline.tiersShown(),
            source.timeline.setup().fontHeight))
    , m_source(std::move(source))
{
    // The printout's own timescale is at scale 1: the print scale is applied to its widths here.
    PLTimelineSetup setup = m_source.timeline.setup();
    setup.scaleFactor = 1.0;
    m_source.timeline.setSetup(setup);

    const std::shared_ptr<PLCellStyle> header = m_source.config ? m_source.config->headerStyle() : nullptr;
    const QString title = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLUsageDetails"));
    // The title gives the starting width; the captions below can only widen it.
    m_indikatorWidth = int64_t(std::trunc(QFontMetricsF(usagePrintStyleFont(header)).horizontalAdvance(title)));

    PLCellParagraph paragraph;
    paragraph.alignment = Qt::AlignLeft;
    paragraph.lineBreakMode = PLLineBreakMode::Clipping;
    m_cornerViewTitleCell = std::make_shared<PLHeaderGridCell>();
    m_cornerViewTitleCell->setParagraphStyle(paragraph);
    m_cornerViewTitleCell->setObjectValue(title);
    m_cornerViewTitleCell->setDocument(this->document());

    // The captions are measured in the summary-task style, the widest text the strip shows them in.
    std::shared_ptr<PLCellStyle> captionStyle;
    // Without a project, a style manager or this style, captionStyle stays null and the captions
    // are measured in the fallback font.
    if (project() && project()->styleManager()) {
        if (const PLStylePtr summary = project()->styleManager()->styleWithName(QStringLiteral("PLTaskTypeSummary")))
            captionStyle = summary->cellStyle();
    }
    const QFontMetricsF captionMetrics(usagePrintStyleFont(captionStyle));
    // Kept at zero or above because the width is cast to uint64_t below, and casting a negative
    // double to an unsigned type is undefined.
    const double cellWidth
        = std::max(0.0, m_source.timeline.columnWidth() - double(this->geometry().verticalLineWidth));
    for (const PLColumnDescriptionPtr& detail : m_source.details) {
        if (!detail)
            continue;
        // A detail without a cell is left out of everything gathered in this loop. Cells and
        // identifiers are appended together, so both lists keep the same length and order.
        std::shared_ptr<PLTextGridCell> cell = PLGridCellFactory::cellWithClassName(detail->cellClass());
        if (!cell)
            continue;
        cell->setColumnDescription(detail);
        cell->setIdentifier(detail->identifier());
        PLCellParagraph cellParagraph;
        cellParagraph.alignment = PLCellAlignmentFromStored(detail->dataAlignment());
        cellParagraph.lineBreakMode = PLLineBreakMode::TruncateTail;
        cell->setParagraphStyle(cellParagraph);
        cell->setWidth(uint64_t(cellWidth));
        cell->setDocument(this->document());
        cell->setIsEditable(false);
        m_detailGridCells.push_back(cell);
        m_detailIdentifiers.append(detail->identifier());
        m_indikatorWidth
            = std::max(m_indikatorWidth, int64_t(std::trunc(captionMetrics.horizontalAdvance(detail->caption()))));
        // These four details compare with or show the baseline. The flag makes didProcessRow widen
        // an entry's span by its baseline dates and makes entryHasValueOnPage skip its shortcut
        // over the daily sums.
        if (detail->identifier() == PLUsageDetailBaseWork || detail->identifier() == PLUsageDetailBaseCost
            || detail->identifier() == PLUsageDetailWorkVariance || detail->identifier() == PLUsageDetailCostVariance)
            m_needsBaseline = true;
    }
    // The margin is added once, after the widest text is known: a title of 62 and a widest caption
    // of 80 give 95.
    m_indikatorWidth += 15;
    m_headerFont = headerFontAtScale(1.0);
    if (project())
        m_firstWeekday = project()->localeDictionary().weekStartDay();
}

PLPrintUsageView::~PLPrintUsageView() = default;

// Only the source, the geometry and the print configuration pass to the new view. Page data,
// counters and a date given to setToday stay behind, so the new view has to be laid out before it
// can draw.
std::unique_ptr<PLPrintView> PLPrintUsageView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintUsageView>(document(), sharedGeometry(), m_source);
    view->setPrintOperationActive(true);
    if (config())
        view->setConfig(config());
    return view;
}

uint64_t PLPrintUsageView::timelineRows() const
{
    // The clamp keeps the count usable as a divisor and as a tier index when the header is drawn:
    // a stored 0 becomes 1 and a stored 5 becomes 3.
    return uint64_t(std::clamp(m_source.config ? m_source.config->timelineDisplayType() : 3, 1, 3));
}

double PLPrintUsageView::minimumTableHeaderHeight() const
{
    return double(timelineRows()) * calculateMinimumColumnSize().headerRowHeight;
}

bool PLPrintUsageView::shouldDrawTimelineViewHorizontalGrid() const
{
    // The usage grid's renderer draws the lines under its rows itself.
    return false;
}

uint64_t PLPrintUsageView::printedColumnCount() const
{
    const PLTimelineGeometry& timeline = m_source.timeline;
    const uint64_t all = timeline.columnCount();
    // A custom range wins over the last finish, but cannot ask for more columns than the timescale
    // has.
    if (m_source.customRangeColumnCount > 0)
        return std::min(m_source.customRangeColumnCount, all);
    // Up to the column that holds the last finish (a finish at midnight belongs to the day before).
    const PLDateTime last = m_source.lastFinish;
    // Without a usable finish there is nothing to cut at. A finish exactly at the range begin also
    // ends here, so the step back by one below does not look up a date before the first column.
    if (isNoDate(last) || last <= timeline.rangeBegin())
        return all;
    // Adding one turns the zero-based column index into a count: a finish inside column 4 prints
    // five columns.
    return std::min(all, timeline.columnForDate(last - 1) + 1);
}

double PLPrintUsageView::scaledIndikatorWidth() const
{
    // Layout and drawing both take the width from here, so the rounded strip and the first period
    // column meet without a gap. A width of 95 at scale 0.75 is 71.25 and becomes 71.
    return std::round(double(m_indikatorWidth) * scaleFactor());
}

double PLPrintUsageView::neededTimelineWidthForFitToPage() const
{
    // The minimum width depends on the current print scale, so it is measured anew even in this
    // const method. As a side effect the header font and its height change too.
    const_cast<PLPrintUsageView*>(this)->updateAttributes();
    // With 30 columns, a custom width of 20, a minimum of 24 and a detail-name width of 95 this
    // gives 30 × 24 + 47.5 = 767.5.
    return double(m_source.timeline.columnCount())
        * std::max(double(m_source.timeline.setup().customColumnWidth), m_minimumColumnWidth)
        + double(m_indikatorWidth) * 0.5;
}

QSizeF PLPrintUsageView::minimumPageSizeForFitToPage() const
{
    // Only the width grows over the table's own minimum; the height stays the base class's. The
    // column is measured through calculateMinimumColumnSize, which leaves the view's members
    // alone.
    QSizeF size = PLPrintTableView::minimumPageSizeForFitToPage();
    const double column
        = std::max(double(m_source.timeline.setup().customColumnWidth), calculateMinimumColumnSize().width);
    size.setWidth(size.width() + double(m_source.timeline.columnCount()) * column + double(m_indikatorWidth) * 0.5);
    return size;
}

double PLPrintUsageView::detailRowHeightForRowHeight(double height) const
{
    const uint64_t n = m_detailGridCells.size();
    if (n == 0)
        return height;
    // Three details have two separators between them. With a height of 40 and lines of 1, (40 − 2)
    // / 3 gives 12 and the remainder of 2 is dropped; a height of 2 would give 0 and is raised to
    // 1.
    const int64_t lines = int64_t(geometry().horizontalLineWidth) * int64_t(n - 1);
    // A row lower than its separators still gives every line a point.
    return double(std::max<int64_t>(1, (int64_t(height) - lines) / int64_t(n)));
}

// Header attributes

QFont PLPrintUsageView::headerFontAtScale(double scale) const
{
    // The timescale header's own font at the print scale (its sizes are the font manager's logical points).
    if (m_source.config)
        return timelineHeaderFont(*m_source.config, std::max(scale, 0.01));
    // Without a configuration there is no timescale font to ask for, so the system font is scaled
    // instead. The lower bound of 0.01 keeps a scale of zero from producing a font without size.
    const QFont font = usagePrintStyleFont(nullptr);
    return convertFontToSize(font, fontSize(font) * std::max(scale, 0.01));
}

double PLPrintUsageView::minimumColumnWidthForFont(const QFont& font, double scale) const
{
    // Without a configuration no label can be formatted, so only the scaled padding remains: 4 at
    // scale 1, and at scale 0.2 the floor of 0.8 is 0, which is raised to 1.
    if (!m_source.config)
        return std::max(1.0, std::floor(4 * scale));
    const QFontMetricsF metrics(font);
    const int64_t format = int64_t(m_source.config->timelineDisplayFormat(2));
    PLUsageViewDisplayConfig* config = m_source.config;
    // The helper supplies the dates and this callback returns the width of each date's label. The
    // label index is the same for each sample, so numbered labels are measured at a wide number
    // whatever the date.
    return ganttPrintMinimumColumnWidth(
        m_source.timeline.rangeBegin(), m_source.timeline.bottomUnit(), scale, [&](PLDateTime date) {
            return metrics.horizontalAdvance(config->formatTimelineValue(date, usagePrintSampleLabelIndex, format));
        });
}

void PLPrintUsageView::updateAttributes()
{
    // The font has to be set first, since the height and the minimum width are both measured in
    // it. All three go stale when the print scale changes, so this has to run again then.
    const double scale = scaleFactor();
    m_headerFont = headerFontAtScale(scale);
    const QFontMetricsF metrics(m_headerFont);
    m_fontHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
    m_minimumColumnWidth = minimumColumnWidthForFont(m_headerFont, scale);
}

PLPrintUsageView::MinimumColumnSize PLPrintUsageView::calculateMinimumColumnSize() const
{
    const QFont font = headerFontAtScale(1.0);
    const QFontMetricsF metrics(font);
    MinimumColumnSize size;
    size.width = minimumColumnWidthForFont(font, scaleFactor());
    // Ascent and descent are rounded up separately: 11.2 and 2.6 give 12 + 3, and with the 3 added
    // a tier is 18 high.
    size.headerRowHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent()) + 3;
    return size;
}

// Pages

uint64_t PLPrintUsageView::calculateHorizontalPages()
{
    // Weeks count from the locale's first weekday from the first layout on.
    if (project())
        m_firstWeekday = project()->localeDictionary().weekStartDay();
    // The table's pages have to exist before the timeline can be placed beside and after them. The
    // attributes are updated afterwards so that they match the scale the base pass leaves behind.
    const uint64_t tablePages = PLPrintTableView::calculateHorizontalPages();
    updateAttributes();
    std::vector<PLHorizontalPageDataItem>& pages = mutableHorizontalPageData();
    // The page count stands for "no timeline page". It is set before the early return, so no page
    // index can equal it if the layout stops here.
    m_usageStartPageIndex = pages.size();
    m_horizontalUsagePages = 0;
    if (pages.empty() || hadError())
        return tablePages;

    PLGanttTimelinePagesInput input;
    input.timeline = &m_source.timeline;
    input.contentWidth = contentRect().width();
    const double custom = double(m_source.timeline.setup().customColumnWidth);
    input.columnWidth = m_minimumColumnWidth < custom ? custom * scaleFactor() : m_minimumColumnWidth;
    const PLPrintContentScaleType fit = config() ? config()->contentScaleType() : PLPrintContentScaleType::Natural;
    input.fitsWidth = fit == PLPrintContentScaleType::FitBoth || fit == PLPrintContentScaleType::FitWidth;
    // In the fit modes the whole timeline shares the room beside the table.
    input.fitTimeline = input.fitsWidth || (config() && config()->fitTimeline());
    input.projectStart = project() ? project()->startDate() : m_source.timeline.rangeBegin();
    if (m_source.config) {
        for (int tier = 0; tier < 3; ++tier)
            input.needColumnIndex[size_t(tier)] = m_source.config->timelineNeedColumnIndex(tier);
    }
    input.firstWeekday = m_firstWeekday;
    input.workStart = m_source.timeline.setup().workingTimeStart;
    input.workFinish = m_source.timeline.setup().workingTimeFinish;
    // Room for the detail-name column, at the same rounded width the drawing uses.
    input.leadingColumnWidth = scaledIndikatorWidth();
    input.columnCount = printedColumnCount();

    // The table part of the pages after the table: the repeating columns.
    const double line = double(geometry().verticalLineWidth);
    std::vector<PLPrintTablePageColumn> repeating;
    for (size_t k = 0; k < fixedColumns().size(); ++k) {
        // The width on the page includes the column's right-hand line: a column of 60 with a line
        // of 1 takes 61.
        const double w = double(fixedPrintWidths()[k]) + line;
        // The entry points into the list of fixed columns, so that list has to stay in place as
        // long as these pages are used.
        repeating.push_back({ &fixedColumns()[k], fixedPrintWidths()[k], w, true });
        input.repeatingPage.tableWidth += w;
    }
    input.repeatingPage.firstColumn = 0;
    // With no repeating columns, size() - 1 would wrap to the largest size_t, so 0 is used
    // instead.
    input.repeatingPage.lastColumn = repeating.empty() ? 0 : repeating.size() - 1;

    const PLGanttTimelinePagesResult result = layoutGanttTimelinePages(pages, input);
    m_usageStartPageIndex = result.firstTimelinePage;
    // One column list per added page keeps the page columns in step with the horizontal pages.
    for (uint64_t i = 0; i < result.newPages; ++i)
        mutablePageColumns().push_back(repeating);
    // All pages are examined, not just the new ones, because the timeline can begin on a page that
    // still holds table columns.
    for (const PLHorizontalPageDataItem& page : pages) {
        if (page.timelineWidth > 0)
            ++m_horizontalUsagePages;
    }
    return tablePages + result.newPages;
}

uint64_t PLPrintUsageView::calculateVerticalPages()
{
    // Reset before the rows are processed, so the counter covers one layout only.
    m_valueRequests = 0;
    PLPrintTableView::calculateVerticalPages();
    m_graphAreaHeight = 0;
    if (m_source.config && !m_source.config->summaryGraphs().isEmpty() && m_source.config->summaryGraphAreaVisible()) {
        // The graphs keep their screen proportions: / 1.5 and no print scale.
        m_graphAreaHeight = uint64_t(std::max(0.0, std::trunc(m_source.config->summaryGraphAreaHeight() / 1.5)));
        appendPrintGraphArea(mutableVerticalPageData(), mutablePages(), horizontalPageData().size(), contentRect(),
            double(m_graphAreaHeight), false);
    }
    // Read again here, after the graph area was appended, instead of returning the base class's
    // count, which does not know about it.
    return verticalPageData().size();
}

// Stops at the first period with a value. Asking an entry for its period values is the costly
// step, so the method first tries to settle the page from the daily sums and walks the columns
// only when that gives no answer.
bool PLPrintUsageView::entryHasValueOnPage(PLEntry& entry, const PLHorizontalPageDataItem& page) const
{
    if (page.timelineWidth <= 0 || m_detailIdentifiers.isEmpty())
        return false;
    const PLTimelineGeometry& timeline = m_source.timeline;
    const PLTimelineUnitType unit = timeline.bottomUnit();
    // Each column spans this many units, so a tile factor of 2 with weeks asks for two weeks at a
    // time. At least 1 keeps the span from being empty.
    const int64_t tile = int64_t(std::max<uint64_t>(timeline.tileFactor(), 1));
    const uint64_t first = page.firstTimelineIndex;
    const uint64_t last = page.lastTimelineIndex;
    const auto periodStart = [&](uint64_t column) { return timeline.dateForColumn(column); };
    const auto exact = [&](uint64_t column) {
        ++m_valueRequests;
        const PLDateTime from = periodStart(column);
        return usagePrintIsDetailValue(entry.usageDetailValuesForDetails(
            m_detailIdentifiers, m_needsBaseline, from, addTimescaleUnits(from, tile, unit), unit));
    };

    // Whole-day columns: the entry's per-day sums answer for any span at once. The first period with
    // figures is found by a binary search on the sums from the page's start and asked for its values; a
    // page without figures can only show the zero of an entry without work where it starts.
    const PLTimephasedData* data = entry.timephasedData();
    // The sums hold work, cost and duration but are not asked for baseline figures, so a view
    // showing baseline details goes straight to the walk below.
    if (data && !m_needsBaseline && unit <= PLTimelineUnitType::Day) {
        const PLDateTime pageStart = periodStart(first);
        // Adds up everything from the page's start to the end of the column, not the column alone.
        // Once true it has to stay true for later columns, which is what the binary search relies
        // on.
        const auto hasFigures = [&](uint64_t column) {
            const PLDateTime from = periodStart(column);
            const PLUsageDetailValue sum = data->usageDetailValueOfDays(pageStart, addTimescaleUnits(from, tile, unit));
            return sum.work != 0 || sum.cost != 0 || sum.duration != 0;
        };
        if (hasFigures(last)) {
            // For columns 10 to 17 with the first figures in 13: 13 has figures, so high becomes
            // 13; 11 has none, so low becomes 12; 12 has none, so low becomes 13 and the search
            // ends.
            uint64_t low = first;
            uint64_t high = last;
            while (low < high) {
                const uint64_t middle = low + (high - low) / 2;
                if (hasFigures(middle))
                    high = middle;
                else
                    low = middle + 1;
            }
            // Figures in the sums may belong to details that are not shown. If this period has no
            // shown value, control falls through to the full walk instead of returning false.
            if (exact(low))
                return true;
        } else {
            const PLDateTime start = entry.start();
            if (isNoDate(start) || start < pageStart || start >= page.timelineRangeFinish)
                return false;
            const uint64_t column = timeline.columnForDate(start);
            return column >= first && column <= last && exact(column);
        }
    }
    for (uint64_t column = first; column <= last; ++column) {
        if (exact(column))
            return true;
    }
    return false;
}

// Adds the row's entry to each page, across the given vertical page, on which it has a value. Rows
// without an entry or without a usable start and finish add nothing.
void PLPrintUsageView::didProcessRow(
    uint64_t, const PLRowInfo& row, const QRectF&, uint64_t vertical, PLVerticalPageDataItem&)
{
    if (!row.entry || row.isEmpty)
        return;
    PLEntry& entry = *row.entry;
    PLDateTime start = entry.start();
    PLDateTime finish = entry.finish();
    // Baseline values can lie outside the current dates. An entry running from Wednesday to the
    // next Tuesday with a baseline from Monday to Friday is looked for from Monday to the next
    // Tuesday.
    if (m_needsBaseline) {
        if (const std::shared_ptr<PLBaseline> baseline = entry.currentBaseline()) {
            if (!isNoDate(baseline->start()))
                start = isNoDate(start) ? baseline->start() : std::min(start, baseline->start());
            if (!isNoDate(baseline->finish()))
                finish = isNoDate(finish) ? baseline->finish() : std::max(finish, baseline->finish());
        }
    }
    if (isNoDate(start) || isNoDate(finish))
        return;
    const std::vector<PLHorizontalPageDataItem>& pages = horizontalPageData();
    const size_t across = pages.size();
    std::vector<PLPrintPage>& printPages = mutablePages();
    // Pages that end before the span are passed over by a binary search; the walk ends at the first page that
    // begins after it.
    const size_t from = std::max(m_usageStartPageIndex, ganttPrintPageIndexForFinish(pages, start));
    std::shared_ptr<PLEntry> shared;
    for (size_t h = from; h < across; ++h) {
        const PLHorizontalPageDataItem& page = pages[h];
        if (page.timelineWidth <= 0)
            continue;
        if (page.timelineRangeStart > finish)
            break;
        if (!entryHasValueOnPage(entry, page))
            continue;
        // Print pages are stored row by row: with 4 pages across, page 2 of vertical page 3 is at
        // 2 + 3 × 4 = 14.
        const size_t index = h + size_t(vertical) * across;
        if (index >= printPages.size())
            continue;
        // Taken once and only when a page needs it, since many rows may match none. The entry has
        // to be owned by a shared_ptr already, otherwise shared_from_this throws.
        if (!shared)
            shared = entry.shared_from_this();
        printPages[index].entries.append(shared);
    }
}

const PLHorizontalPageDataItem* PLPrintUsageView::pageDataForStartDate(PLDateTime date, size_t* pageIndex) const
{
    const std::vector<PLHorizontalPageDataItem>& pages = horizontalPageData();
    const size_t index = ganttPrintPageIndexForStart(pages, date);
    // The page found must also have begun by the date, otherwise the date lies before its range.
    // On failure *pageIndex is left as it was.
    if (index >= pages.size() || pages[index].timelineRangeStart > date)
        return nullptr;
    if (pageIndex)
        *pageIndex = index;
    return &pages[index];
}

const PLHorizontalPageDataItem* PLPrintUsageView::pageDataForFinishDate(PLDateTime date, size_t* pageIndex) const
{
    const std::vector<PLHorizontalPageDataItem>& pages = horizontalPageData();
    const size_t index = ganttPrintPageIndexForFinish(pages, date);
    if (index >= pages.size())
        return nullptr;
    if (pageIndex)
        *pageIndex = index;
    // Points into the view's page list, so the pointer does not outlive the next horizontal
    // layout.
    return &pages[index];
}
