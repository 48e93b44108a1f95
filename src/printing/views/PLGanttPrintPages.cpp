/*
 * Cuts the columns of a timeline into horizontal print pages and turns dates into positions on
 * those pages. The layout gives each timeline page its column range, date range and points per
 * minute; the page lookups, the offsets and the bar and deadline rectangles only read these
 * values, so they need pages that are already laid out. Lookups pick the page, offsets give the x
 * within it, and the rectangles add the page's place on a canvas where the pages lie side by side.
 * Nothing is kept between calls: the tier counters live for one layout and depend on the pages
 * being filled from left to right.
 */
#include "printing/views/PLGanttPrintPages.h"

#include "views/gantt/PLTimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Columns of these units are measured straight in minutes, so the offset functions skip the
// mapping of working hours onto a day for them.
bool isGanttPrintSubDayUnit(PLTimelineUnitType unit)
{
    return unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute;
}

// Minutes as a double, so that dates far from the range never overflow.
double ganttPrintMinutes(PLDateTime from, PLDateTime to)
{
    return double(to) - double(from);
}

// The numbering of one upper tier while pages are added: the number of the unit at the current page's
// start and the start of the unit after it.
struct PLGanttTierCounter
{
    bool numbered = false;
    PLTimelineUnitType unit = PLTimelineUnitType::Month;
    int64_t number = 0;
    PLDateTime nextBoundary = 0;

    // Past a page ending at finish: every unit boundary up to it starts a new number.
    void advance(PLDateTime finish)
    {
        if (!numbered || isNoDate(finish))
            return;
        // The comparison includes finish because a page's finish is the start of the next page.
        // With a next boundary at 1 February and a page ending at 1 March, both boundaries are
        // passed and the number rises by 2.
        while (nextBoundary <= finish) {
            const PLDateTime next = addTimescaleUnits(nextBoundary, 1, unit);
            // A step that does not move the date forward would keep this loop running forever.
            if (next <= nextBoundary)
                break;
            nextBoundary = next;
            ++number;
        }
    }
};

PLGanttTierCounter ganttPrintTierOrigin(const PLGanttTimelinePagesInput& input, int tier)
{
    PLGanttTierCounter counter;
    counter.numbered = input.needColumnIndex[size_t(tier)];
    counter.unit = input.timeline->unit(tier);
    if (!counter.numbered)
        return counter;
    // The first boundary is the end of the unit that holds the range begin, found by going back to
    // that unit's start and adding one unit.
    const PLDateTime first = addTimescaleUnits(
        timescaleUnitStart(input.timeline->rangeBegin(), counter.unit, input.firstWeekday), 1, counter.unit);
    // The counter keeps this first boundary while the loop below walks a copy, since advance has
    // to start from the range begin and not from the project start.
    counter.nextBoundary = first;
    // Units that end before the project start count down from 0.
    PLDateTime boundary = first;
    // For months with a range beginning in January and a project starting on 15 March, the walk
    // goes from 1 February over 1 March to 1 April. That is two steps, so January gets -2,
    // February -1 and March 0.
    while (boundary < input.projectStart) {
        const PLDateTime next = addTimescaleUnits(boundary, 1, counter.unit);
        if (next <= boundary)
            break;
        boundary = next;
        --counter.number;
    }
    return counter;
}

} // namespace

PLGanttPrintUnitWidths ganttPrintUnitWidths(
    double columnWidth, PLTimelineUnitType unit, int64_t workStart, int64_t workFinish, uint64_t tileFactor)
{
    // A tile factor of 0 counts as 1, which keeps the final divisions finite.
    const double tile = double(std::max<uint64_t>(tileFactor, 1));
    // Equal start and finish would give a day of no minutes and a division by zero below, so they
    // stand for the full 1440 minutes.
    const int64_t workingDay = workFinish == workStart ? 1440 : workFinish - workStart;
    const double d = double(workingDay);
    double physical = 0;
    double calendar = 0;
    switch (unit) {
    case PLTimelineUnitType::Year:
        physical = columnWidth / d / 365;
        calendar = columnWidth / 1440 / 365;
        break;
    case PLTimelineUnitType::Quarter:
        physical = columnWidth / d / 91.25;
        calendar = columnWidth / 1440 / 91.25;
        break;
    case PLTimelineUnitType::Month:
        // This is 365 / 12, as the quarter's 91.25 is 365 / 4, so twelve months or four quarters
        // span the same days as a year.
        physical = columnWidth / d / 30.416666666666668;
        calendar = columnWidth / 1440 / 30.416666666666668;
        break;
    case PLTimelineUnitType::Week:
        physical = columnWidth / d / 7;
        calendar = columnWidth / 1440 / 7;
        break;
    case PLTimelineUnitType::Day:
        // For a column 54 points wide and work from 480 to 1020, a working minute takes 54 / 540 =
        // 0.1 points and a calendar minute 54 / 1440 = 0.0375.
        physical = columnWidth / d;
        calendar = columnWidth / 1440;
        break;
    case PLTimelineUnitType::Hour:
        // Hours and minutes make no difference between working and calendar time, so both widths
        // are equal.
        physical = calendar = columnWidth / 60;
        break;
    case PLTimelineUnitType::Minute:
        physical = calendar = columnWidth;
        break;
    }
    // The struct takes the calendar width first and the working width second. A column holds
    // tileFactor units, so a tile of 2 halves both.
    return { calendar / tile, physical / tile };
}

uint64_t ganttPrintLabelSampleCount(PLTimelineUnitType unit)
{
    switch (unit) {
    case PLTimelineUnitType::Day:
        return 35;
    case PLTimelineUnitType::Hour:
    case PLTimelineUnitType::Minute:
        return 1;
    default:
        return 365;
    }
}

double ganttPrintMinimumColumnWidth(
    PLDateTime rangeBegin, PLTimelineUnitType unit, double scale, const std::function<double(PLDateTime)>& labelWidth)
{
    double widest = 0;
    PLDateTime date = rangeBegin;
    // Without a range begin nothing is measured and the result rests on the scale alone.
    const uint64_t samples = isNoDate(rangeBegin) ? 0 : ganttPrintLabelSampleCount(unit);
    for (uint64_t i = 0; i < samples; ++i) {
        widest = std::max(widest, std::round(labelWidth(date)));
        date = addTimescaleUnits(date, 1, unit);
    }
    // At scale 0.5 a widest label of 10.6 was rounded to 11, which gives floor(2 + 11) = 13.
    return std::max(1.0, std::floor(4 * scale + widest));
}

PLGanttTimelinePagesResult layoutGanttTimelinePages(
    std::vector<PLHorizontalPageDataItem>& pages, const PLGanttTimelinePagesInput& input)
{
    PLGanttTimelinePagesResult result;
    // The page count stands for "no timeline page"; each branch below that places columns first
    // replaces it with a real index.
    result.firstTimelinePage = pages.size();
    if (pages.empty() || !input.timeline)
        return result;
    const PLTimelineGeometry& timeline = *input.timeline;
    const uint64_t n
        = input.columnCount > 0 ? std::min(input.columnCount, timeline.columnCount()) : timeline.columnCount();
    // The tiny lower limit keeps the divisions by the column width finite when the input is 0 or
    // negative.
    const double columnWidth = std::max(input.columnWidth, 1e-9);
    const PLTimelineUnitType unit = timeline.bottomUnit();
    const uint64_t tile = timeline.tileFactor();
    // Bottom tier numbers are counted from this column, which gets 0; without a project start they
    // count from the first column.
    const int64_t projectColumn
        = isNoDate(input.projectStart) ? 0 : int64_t(timeline.columnForDate(input.projectStart));
    std::array<PLGanttTierCounter, 2> tiers { ganttPrintTierOrigin(input, 0), ganttPrintTierOrigin(input, 1) };

    // Has to be called once per page and from left to right, because it moves the tier counters
    // on. The count must be at least 1, or the unsigned last index would wrap around for the first
    // column.
    const auto fill
        = [&](PLHorizontalPageDataItem& page, uint64_t first, uint64_t count, double width, double pageColumnWidth) {
              page.firstTimelineIndex = first;
              page.lastTimelineIndex = first + count - 1;
              page.timelineWidth = width;
              page.timelineColumnWidth = pageColumnWidth;
              page.timelineRangeStart = first == 0 ? timeline.rangeBegin() : timeline.dateForColumn(first);
              page.timelineRangeFinish = timeline.dateForColumn(first + count);
              // The numbers are those at the page's start, so they are read before the tiers
              // advance below. A page starting at column 7 with the project in column 10 gets -3
              // for the bottom tier.
              page.startColumnIndex = { tiers[0].number, tiers[1].number, int64_t(first) - projectColumn };
              const PLGanttPrintUnitWidths widths
                  = ganttPrintUnitWidths(pageColumnWidth, unit, input.workStart, input.workFinish, tile);
              page.unitWidth = widths.unitWidth;
              page.physicalUnitWidth = widths.physicalUnitWidth;
              for (PLGanttTierCounter& tier : tiers)
                  tier.advance(page.timelineRangeFinish);
          };

    if (n == 0)
        return result;
    const double lead = std::max(0.0, input.leadingColumnWidth);
    // This reference points into the vector and becomes invalid once push_back reallocates it, so
    // it may only be used before the loop that adds pages.
    PLHorizontalPageDataItem& last = pages.back();
    const double space = input.contentWidth - last.tableWidth;
    if (input.fitsWidth) {
        // Without fitTimeline the columns keep their width here, even when their sum is wider than
        // the space beside the table.
        const double width = input.fitTimeline ? space : double(n) * columnWidth + lead;
        fill(last, 0, n, width, input.fitTimeline ? (space - lead) / double(n) : columnWidth);
        result.firstTimelinePage = pages.size() - 1;
        return result;
    }

    uint64_t next = 0;
    // With a content width of 500, a table of 200, a leading column of 50 and columns of 40,
    // floor(250 / 40) = 6 columns go beside the table. With fitTimeline they widen to 250 / 6,
    // about 41.67.
    const double besideTable = space - lead > 0 ? std::floor((space - lead) / columnWidth) : 0;
    bool leadPlaced = false;
    if (besideTable >= 1) {
        const uint64_t count = std::min<uint64_t>(n, uint64_t(besideTable));
        fill(last, 0, count, input.fitTimeline ? space : double(count) * columnWidth + lead,
            input.fitTimeline ? (space - lead) / double(count) : columnWidth);
        result.firstTimelinePage = pages.size() - 1;
        next = count;
        leadPlaced = true;
    }

    while (next < n) {
        // The leading column takes its width from the first new page when none went beside the table.
        const double pageLead = leadPlaced ? 0 : lead;
        const double free = input.contentWidth - input.repeatingPage.tableWidth - pageLead;
        // A column wider than the free width still gets a page of its own: without it no page would ever be
        // added.
        const uint64_t perPage = std::max<uint64_t>(1, free > 0 ? uint64_t(std::floor(free / columnWidth)) : 0);
        // At least one column is placed in each round, so next always reaches n.
        const uint64_t count = std::min(perPage, n - next);
        const bool lastPage = next + count == n;
        PLHorizontalPageDataItem page = input.repeatingPage;
        const double natural = double(count) * columnWidth;
        // The last page keeps its natural width so that a few remaining columns are not stretched
        // over it. With 400 points free and columns of 30, a full page shares 400 among 13
        // columns, while a last page of 5 stays 150 wide.
        const double shared = lastPage ? natural : free;
        if (input.fitTimeline)
            fill(page, next, count, shared + pageLead, shared / double(count));
        else
            fill(page, next, count, natural + pageLead, columnWidth);
        if (!leadPlaced)
            result.firstTimelinePage = pages.size();
        leadPlaced = true;
        pages.push_back(page);
        ++result.newPages;
        next += count;
    }
    return result;
}

PLTimelineGeometry ganttPrintPageTimeline(
    const PLTimelineGeometry& timeline, const PLHorizontalPageDataItem& page, double headerHeight, uint64_t tiers)
{
    PLTimelineSetup setup = timeline.setup();
    // The page's column width already includes the print scale, so the scale goes back to 1 and
    // the custom width to 0; otherwise they could change the width set below.
    setup.scaleFactor = 1.0;
    setup.customColumnWidth = 0;
    setup.automaticColumnWidth = page.timelineColumnWidth > 0 ? page.timelineColumnWidth : 1;
    const double tierHeight = headerHeight > 0 ? headerHeight / double(std::max<uint64_t>(tiers, 1)) : 0;
    // The 3 points match those that PLPrintGanttView adds to a header row for its text: a header
    // of 54 with 3 tiers gives rows of 18 and a font height of 15.
    setup.fontHeight = setup.scaledFontHeight = std::max(0.0, tierHeight - 3);
    PLTimelineGeometry geometry;
    geometry.setSetup(setup);
    return geometry;
}

size_t ganttPrintPageIndexForStart(const std::vector<PLHorizontalPageDataItem>& pages, PLDateTime date)
{
    // Table-only pages come first and count as ending before every date.
    const auto it = std::partition_point(pages.begin(), pages.end(), [&](const PLHorizontalPageDataItem& page) {
        // The binary search needs range finishes that rise from page to page. A date equal to a
        // page's finish moves on to the next page, where a bar starting then has its first visible
        // part.
        return page.timelineWidth <= 0 || page.timelineRangeFinish <= date;
    });
    return size_t(it - pages.begin());
}

size_t ganttPrintPageIndexForFinish(const std::vector<PLHorizontalPageDataItem>& pages, PLDateTime date)
{
    const auto it = std::partition_point(pages.begin(), pages.end(), [&](const PLHorizontalPageDataItem& page) {
        // Here a date equal to the page's finish stays on the page, unlike for a start: with pages
        // ending on 1 March and 1 April, a bar finishing at 1 March 00:00 ends on the first and
        // one starting then begins on the second.
        return page.timelineWidth <= 0 || page.timelineRangeFinish < date;
    });
    return size_t(it - pages.begin());
}

double ganttPrintOffsetXForStart(const PLHorizontalPageDataItem& page, PLDateTime date, PLTimelineUnitType unit,
    int64_t workStart, int64_t workFinish)
{
    const double u = page.unitWidth;
    if (isGanttPrintSubDayUnit(unit))
        return std::floor(u * ganttPrintMinutes(page.timelineRangeStart, date));
    const double x0 = std::floor(u * ganttPrintMinutes(page.timelineRangeStart, startOfDay(date)));
    const int64_t m = minuteOfDay(date);
    if (m <= workStart)
        return x0;
    // With 0.1 points per working minute and work from 480, a start at 12:00 lies floor(0.1 × 240)
    // = 24 points into its day.
    if (m <= workFinish)
        return x0 + std::floor(page.physicalUnitWidth * double(m - workStart));
    return x0 + u * 1440;
}

double ganttPrintOffsetXForFinish(const PLHorizontalPageDataItem& page, PLDateTime date, PLTimelineUnitType unit,
    uint64_t tileFactor, int64_t /*workStart*/, int64_t workFinish)
{
    const double u = page.unitWidth;
    if (isGanttPrintSubDayUnit(unit))
        return std::floor(u * ganttPrintMinutes(page.timelineRangeStart, date));
    const PLDateTime day = startOfDay(date);
    const int64_t m = minuteOfDay(date);
    // Midnight closes the day before, so the bar ends at this day's left edge; the general case
    // below would take it as a finish in the coming day.
    if (m == 0)
        return std::floor(u * ganttPrintMinutes(page.timelineRangeStart, day));
    // The end of the day comes first, and the working time still left is taken off it. For the day
    // unit the end is the floored day start plus the width of one day within the column.
    double x = unit == PLTimelineUnitType::Day
        ? std::floor(u * ganttPrintMinutes(page.timelineRangeStart, day))
            + page.timelineColumnWidth / double(std::max<uint64_t>(tileFactor, 1))
        : std::floor(u * (ganttPrintMinutes(page.timelineRangeStart, day) + 1440));
    // With work until 1020 and 0.1 points per working minute, a finish at 15:00 leaves 120 minutes
    // and ends 12 points before the day's end.
    if (m < workFinish)
        x -= std::floor(page.physicalUnitWidth * double(workFinish - m));
    return x;
}

double ganttPrintTodayX(const PLHorizontalPageDataItem& page, PLDateTime now, PLTimelineUnitType unit,
    int64_t workStart, int64_t workFinish)
{
    const double u = page.unitWidth;
    if (isGanttPrintSubDayUnit(unit))
        return std::floor(u * ganttPrintMinutes(page.timelineRangeStart, now));
    const double x0 = std::floor(u * ganttPrintMinutes(page.timelineRangeStart, startOfDay(now)));
    const int64_t m = minuteOfDay(now);
    if (m <= workStart)
        return x0;
    // Unlike a bar's start, a time exactly at the working day's finish is drawn at the day's end.
    if (m < workFinish)
        return x0 + std::floor(page.physicalUnitWidth * double(m - workStart));
    return x0 + u * 1440;
}

double ganttPrintVerticalInset(double scale)
{
    if (scale == 1.0)
        return 7;
    double inset = std::floor(7 * scale);
    // An even inset splits into equal whole halves above and below the bar: 0.8 gives 5 and then
    // 4, and 0.2 gives 1, then 0, and is lifted to 2.
    if (std::fmod(inset, 2.0) != 0)
        inset -= 1;
    return std::max(inset, 2.0);
}

QRectF ganttPrintBarRect(const PLGanttPrintBarFrame& frame, PLDateTime start, PLDateTime finish, const QRectF& rowRect,
    double barLineTop, double barLineHeight, size_t* startPage, size_t* finishPage)
{
    const std::vector<PLHorizontalPageDataItem>& pages = *frame.pages;
    const size_t s = ganttPrintPageIndexForStart(pages, start);
    const size_t f = ganttPrintPageIndexForFinish(pages, finish);
    // The indexes are written before the return for empty pages, so callers get 0 for both in that
    // case.
    if (startPage)
        *startPage = s;
    if (finishPage)
        *finishPage = f;
    if (pages.empty())
        return {};
    // A date after every page is measured on the first page (start) or the last page (finish); its
    // rectangle lies beyond every page and is clipped away.
    const PLHorizontalPageDataItem& sPage = s < pages.size() ? pages[s] : pages.front();
    const PLHorizontalPageDataItem& fPage = f < pages.size() ? pages[f] : pages.back();
    const double W = frame.contentWidth;
    const double X = frame.contentX;
    const double xs = ganttPrintOffsetXForStart(sPage, start, frame.unit, frame.workStart, frame.workFinish);
    const double xf
        = ganttPrintOffsetXForFinish(fPage, finish, frame.unit, frame.tileFactor, frame.workStart, frame.workFinish);
    double x = 0;
    double width = 0;
    if (s == f) {
        x = double(s) * W + X + sPage.tableWidth + xs;
        width = xf - xs - 1;
    } else {
        const double x0 = X + sPage.tableWidth + xs;
        const double rest = X + W - x0;
        x = double(s) * W + x0;
        // The indexes are unsigned, so the subtraction is done only when there is a page in
        // between; otherwise it could wrap around.
        const double between = f > s + 1 ? double(f - s - 1) : 0;
        // With a content width of 500, content x 0, a start page table of 200 and xs of 100, the
        // start page has 200 points left. One page between and a finish 50 points into a page
        // without table columns give 500 + 50 + 200 - 1 = 749.
        width = between * W + xf + rest - 1;
    }
    if (frame.verticalGridLines)
        x -= 0.25;
    // A bar whose start and finish fall together would otherwise get a width of 0 or less.
    width = std::max(width, 1.0);
    const double inset = ganttPrintVerticalInset(frame.scale);
    double y = rowRect.y() + std::floor(inset / 2);
    double height = rowRect.height() - inset;
    if (barLineHeight >= 0) {
        y += barLineTop;
        height = barLineHeight;
    }
    if (frame.customRange) {
        if (!isNoDate(frame.customStart) && start < frame.customStart) {
            const double d = X + sPage.tableWidth - 100;
            x -= d;
            width += d;
        }
        // Sets the right edge 100 points past the finish page's content. It works from x as
        // already moved for the custom start, so it has to come after that step.
        if (!isNoDate(frame.customFinish) && finish >= frame.customFinish)
            width = double(f) * W + X + W + 100 - x;
    }
    return { x, y, width, height };
}

QRectF ganttPrintDeadlineRect(const PLGanttPrintBarFrame& frame, PLDateTime date, const QRectF& barRect, size_t* page)
{
    // The page index is left untouched in this case, so a caller has to give it a value
    // beforehand.
    if (isNoDate(date) || frame.pages->empty())
        return {};
    const std::vector<PLHorizontalPageDataItem>& pages = *frame.pages;
    const size_t p = ganttPrintPageIndexForStart(pages, date);
    if (page)
        *page = p;
    // For a date after every page the first page only lends its measures; the index p still puts
    // the square to the right of all pages.
    const PLHorizontalPageDataItem& item = p < pages.size() ? pages[p] : pages.front();
    const double h = barRect.height();
    const double x = double(p) * frame.contentWidth + frame.contentX + item.tableWidth
        + ganttPrintOffsetXForStart(item, date, frame.unit, frame.workStart, frame.workFinish) - std::floor(h / 2);
    return { x, barRect.y(), h, h };
}
