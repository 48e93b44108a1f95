#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"
#include "printing/views/PLPrintPage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class PLTimelineGeometry;

/// The arithmetic of the printed timeline: the narrowest column, the widths of a minute on a page, the
/// cutting of the timeline columns into horizontal pages beside and after the table, the page that holds a
/// date and a date's x on its page. Pure functions of their arguments, so that the print view, its tests
/// and the benchmark share them.

/// Points per calendar minute and per working minute of a page whose columns are columnWidth wide.
struct PLGanttPrintUnitWidths
{
    double unitWidth = 0;
    double physicalUnitWidth = 0;
};

/// A week counts 7 days, a month 30.416666666666668, a quarter 91.25 and a year 365; a working day is
/// workFinish − workStart minutes (a whole day when they are equal); both widths are per tile.
PLGanttPrintUnitWidths ganttPrintUnitWidths(
    double columnWidth, PLTimelineUnitType unit, int64_t workStart, int64_t workFinish, uint64_t tileFactor);

/// How many bottom-tier labels are measured to find the widest: a year of them for weeks and coarser
/// units, 35 for days, one for hours and minutes.
uint64_t ganttPrintLabelSampleCount(PLTimelineUnitType unit);

/// floor(4 × scale + W), at least 1, where W is the widest of the sampled labels (widths rounded half away
/// from zero) from rangeBegin on, one bottom unit apart. labelWidth measures the label of a unit start.
double ganttPrintMinimumColumnWidth(
    PLDateTime rangeBegin, PLTimelineUnitType unit, double scale, const std::function<double(PLDateTime)>& labelWidth);

/// What the timeline pagination reads.
struct PLGanttTimelinePagesInput
{
    /// The timescale: column count, column ↔ date, the tiers' units and the range's begin.
    const PLTimelineGeometry* timeline = nullptr;
    double contentWidth = 0;
    /// The printed column width (the minimum or the larger custom width at the scale).
    double columnWidth = 1;
    /// The settings fit the width: the whole timeline goes beside the last table page.
    bool fitsWidth = false;
    /// The columns of a page share its free width.
    bool fitTimeline = false;
    PLDateTime projectStart = 0;
    /// Tiers 0 and 1 print their unit numbers.
    std::array<bool, 3> needColumnIndex { false, false, false };
    uint32_t firstWeekday = 1;
    int64_t workStart = 480;
    int64_t workFinish = 1020;
    /// The table part of every new timeline page: the repeating columns (firstColumn, lastColumn,
    /// tableWidth and cells).
    PLHorizontalPageDataItem repeatingPage;
    /// A column of row captions that heads the timeline on its first page (the usage views' detail
    /// names), scaled; 0 for none. It is part of that page's timeline width.
    double leadingColumnWidth = 0;
    /// The columns to place; 0 places every column of the timescale.
    uint64_t columnCount = 0;
};

/// What the pagination made.
struct PLGanttTimelinePagesResult
{
    /// Pages appended after the table pages.
    uint64_t newPages = 0;
    /// Index of the first page with timeline columns; pages.size() when none.
    size_t firstTimelinePage = 0;
};

/// Puts the timeline columns on the pages: beside the last table page (all of them in the fit modes,
/// otherwise as many as fit there), the rest on new pages that repeat the repeating columns. Fills the
/// pages' timeline indexes, ranges, widths, unit widths and tier numbers. A column wider than a page's free
/// width still gets a page of its own (clipped when drawn), so the pagination always ends. The leading
/// column goes on the first timeline page: beside the table when at least one column fits beside it too,
/// else on the first new page.
PLGanttTimelinePagesResult layoutGanttTimelinePages(
    std::vector<PLHorizontalPageDataItem>& pages, const PLGanttTimelinePagesInput& input);

/// The timescale of one printed page: the whole timescale's tiers and range at scale 1, its columns at the
/// page's column width and its tiers sharing the printed header's height.
PLTimelineGeometry ganttPrintPageTimeline(
    const PLTimelineGeometry& timeline, const PLHorizontalPageDataItem& page, double headerHeight, uint64_t tiers);

/// The page a bar starting at date begins on: the first timeline page whose range ends after the date.
/// Answers pages.size() when none does. Timeline pages follow every table-only page, so a binary search
/// on the range finish finds it.
size_t ganttPrintPageIndexForStart(const std::vector<PLHorizontalPageDataItem>& pages, PLDateTime date);
/// The page a bar finishing at date ends on: the first timeline page whose range ends at or after it.
size_t ganttPrintPageIndexForFinish(const std::vector<PLHorizontalPageDataItem>& pages, PLDateTime date);

/// The x of a start within its page, from the page's first timeline column: hour and minute columns by the
/// minute; otherwise by the day, with the working part of the day spread over the working minutes and a
/// start after the working day at the day's end.
double ganttPrintOffsetXForStart(const PLHorizontalPageDataItem& page, PLDateTime date, PLTimelineUnitType unit,
    int64_t workStart, int64_t workFinish);
/// The x of a finish within its page: a finish at 00:00 ends at the start of its day, any other at the end
/// of its day less the working minutes left in it.
double ganttPrintOffsetXForFinish(const PLHorizontalPageDataItem& page, PLDateTime date, PLTimelineUnitType unit,
    uint64_t tileFactor, int64_t workStart, int64_t workFinish);
/// The x of the today line within a page (the working day's finish counts as its end).
double ganttPrintTodayX(const PLHorizontalPageDataItem& page, PLDateTime now, PLTimelineUnitType unit,
    int64_t workStart, int64_t workFinish);

/// The vertical room a printed bar leaves in its row: 7 at scale 1, else floor(7 × scale) made even, at
/// least 2.
double ganttPrintVerticalInset(double scale);

/// What a printed bar rectangle is computed from besides its dates.
struct PLGanttPrintBarFrame
{
    const std::vector<PLHorizontalPageDataItem>* pages = nullptr;
    double contentX = 0;
    double contentWidth = 0;
    double scale = 1;
    /// Vertical grid lines are drawn: bars move left by a quarter point onto them.
    bool verticalGridLines = false;
    PLTimelineUnitType unit = PLTimelineUnitType::Day;
    uint64_t tileFactor = 1;
    int64_t workStart = 480;
    int64_t workFinish = 1020;
    /// The custom timescale range is on: bars reaching beyond it run 100 points past the page edges.
    bool customRange = false;
    PLDateTime customStart = PLNoDate;
    PLDateTime customFinish = PLNoDate;
};

/// The rectangle of a bar from start to finish in the canvas of all pages (content rect of horizontal page
/// h at x = content x + h × content width). A bar across pages runs to its start page's right edge, through
/// the pages between and into its finish page. Writes the start and finish page indexes (the page count
/// for a date after every page). barLineTop and barLineHeight are the style's offset and bar height at the
/// scale; a negative height keeps the row less the inset.
QRectF ganttPrintBarRect(const PLGanttPrintBarFrame& frame, PLDateTime start, PLDateTime finish, const QRectF& rowRect,
    double barLineTop, double barLineHeight, size_t* startPage, size_t* finishPage);

/// The deadline's square (as high as the bar, centred on the date) and the page it lies on; zero without a
/// date.
QRectF ganttPrintDeadlineRect(const PLGanttPrintBarFrame& frame, PLDateTime date, const QRectF& barRect, size_t* page);
