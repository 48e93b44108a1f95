/*
 * Draws the tiers of a printed timescale header and works out the measures a page needs for it.
 * For one tier, drawPrintHeaderTier walks from the page's first date cell by cell, measuring the
 * upper tiers in bottom-tier units so that their edges meet the columns below, and asks
 * printHeaderLabel where each label goes. Labels and header shading are painted at once, while
 * separators, work-free slices and today lines go to the frame's callback and paths, for the
 * caller to paint. The grid bottom is passed in through the frame, and the sheet's header height
 * can be raised beforehand to match the tiers.
 */
#include "printing/views/PLPrintTimelineHeader.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLTimescale.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "printing/views/PLPrintTableView.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

/// The width from a to b counted in the page's bottom units (see the header's widths); 0 for b before a.
double printHeaderSpanWidth(const PLTimelineGeometry& geometry, PLDateTime a, PLDateTime b)
{
    return b > a ? geometry.tierSpanWidth(a, b, geometry.bottomUnit()) : 0;
}

/// Days in the period of a bottom-tier unit that holds date: the slices a column is split into.
double printHeaderDaysOfUnit(PLDateTime date, PLTimelineUnitType unit, uint32_t firstWeekday)
{
    switch (unit) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month: {
        const PLDateTime start = timescaleUnitStart(date, unit, firstWeekday);
        // Dates count minutes, so 1440 make a day: a 28-day February gives 40320 / 1440 = 28. The
        // minimum of 1 keeps the result usable as a divisor.
        return double(std::max<int64_t>(1, (addTimescaleUnits(start, 1, unit) - start) / 1440));
    }
    case PLTimelineUnitType::Week:
        return 7;
    default:
        return 1;
    }
}

} // namespace

double printTimelineGridBottom(double headerTop, const PLVerticalPageDataItem& page, double contentBottom,
    double lastHeaderHeight, bool noBorder, bool throughGraphs)
{
    const bool graphOnly = page.tableHeight <= 0 && page.graphHeight > 0;
    // On a page with a graph but no rows, tableHeight adds nothing, so the header's height is
    // added to keep the lines from ending at its top.
    const double rowsBottom = headerTop + page.tableHeight + (graphOnly ? lastHeaderHeight : 0);
    if (page.graphHeight > 0 && !throughGraphs)
        return rowsBottom;
    // Two points of slack count as a full page. With headerTop 40, content bottom 500 and no
    // graph, a table height of 300 ends the lines at 340, while 459 reaches 499 and runs them to
    // 500 if there is a border.
    if (headerTop + page.tableHeight + page.graphHeight < contentBottom - 2 || noBorder)
        return rowsBottom + (page.graphHeight > 0 ? page.graphHeight : 0);
    return contentBottom;
}

PLPrintHeaderLabel printHeaderLabel(const QString& label, const QFontMetricsF& metrics, double cellX, double cellRight,
    const QRectF& pageRect, double inset, bool atLeftEdge, const std::function<QString(double room)>& fitting)
{
    const double advance = metrics.horizontalAdvance(label);
    const double visibleRight = std::min(cellRight, pageRect.right());
    // Upper tiers also come here when their unit begins exactly on the page, because
    // drawPrintHeaderTier starts one point left of it. The bottom tier passes false and is placed
    // from its own cell edge.
    if (cellX < pageRect.left() && atLeftEdge) {
        // A unit begun on an earlier page: labelled at this page's left edge when the label fits in what the
        // page shows of it, else in a shorter form of the unit that does ("Sep" for "September 2026"), so that
        // every page names the units it shows. Without one, a unit that goes on past the right edge too is
        // labelled by the next page; one that ends here gets what of its label fits its part of the page.
        const double left = pageRect.left() + inset;
        // With the page's left edge at 50, inset 2 and a cell from -100 to 120, a label 60 wide
        // ends at 112 and is drawn from 52. The half point absorbs rounding.
        if (left + advance <= visibleRight + 0.5)
            return { label, left, cellRight };
        if (fitting) {
            const QString shorter = fitting(visibleRight - left);
            if (!shorter.isEmpty() && left + metrics.horizontalAdvance(shorter) <= visibleRight + 0.5)
                return { shorter, left, cellRight };
        }
        if (cellRight > pageRect.right() + 0.5)
            return {};
        const QString elided = metrics.elidedText(label, Qt::ElideRight, cellRight - left);
        // An ellipsis on its own names nothing, so the cell stays blank.
        if (elided.isEmpty() || elided == QStringLiteral("\u2026"))
            return {};
        return { elided, left, cellRight };
    }
    const double left = cellX + inset;
    // A unit going on past the page's right edge whose label would be cut there is labelled by the next page,
    // at its left edge.
    if (cellRight > pageRect.right() + 0.5 && left + advance > pageRect.right())
        return {};
    if (cellRight <= left)
        return {};
    // The label may be wider than this span; the caller clips it to the cell.
    return { label, left, cellRight };
}

void drawPrintHeaderTier(QPainter& painter, const PLPrintHeaderTierFrame& frame, int tier, const QRectF& rect, double y,
    double tierHeight, bool topTier)
{
    if (!frame.config || !frame.page || !frame.geometry)
        return;
    const PLHorizontalPageDataItem& page = *frame.page;
    const PLTimelineGeometry& geometry = *frame.geometry;
    PLTimelineClientDisplayConfig& config = *frame.config;
    const double gridBottom = frame.gridBottom;
    const uint32_t firstWeekday = frame.firstWeekday;
    const auto addLine = [&](const QPointF& a, const QPointF& b) {
        if (frame.addLine)
            frame.addLine(a, b);
    };
    const double C = page.timelineColumnWidth;
    if (C <= 0)
        return;
    const PLTimelineUnitType bottomUnit = geometry.bottomUnit();
    // A bottom cell covers T units and is C wide as a whole; at least 1 keeps the step and the
    // division by T valid.
    const uint64_t T = std::max<uint64_t>(geometry.tileFactor(), 1);
    const bool bottomTier = tier == 2;
    const PLTimelineUnitType unit = bottomTier ? bottomUnit : geometry.unit(tier);
    const PLDateTime first = page.timelineRangeStart;
    const int64_t fiscalMonth = frame.project ? std::clamp<int64_t>(frame.project->fiscalYearStartMonth(), 1, 12) : 1;

    const int64_t format
        = frame.formats[size_t(tier)] >= 0 ? frame.formats[size_t(tier)] : int64_t(config.timelineDisplayFormat(tier));
    // The fiscal choice must come from the same source as the format, or unit starts and labels
    // would disagree.
    const bool fiscal = frame.formats[size_t(tier)] >= 0
        ? PLTimelineClientDisplayConfig::haveToUseFiscalYearForFormat(format)
        : config.timelineNeedFiscalYear(tier);
    PLDateTime start = first;
    double x = rect.x() - 1;
    if (!bottomTier) {
        start = fiscal ? fiscalTimescaleUnitStart(first, unit, firstWeekday, fiscalMonth)
                       : timescaleUnitStart(first, unit, firstWeekday);
        // Moves back to where the unit began: if the page starts on 10 March, a calendar month
        // cell starts nine days' width further left, so its right edge falls on the true month
        // end.
        x -= printHeaderSpanWidth(geometry, start, first);
    }
    const int64_t step = bottomTier ? int64_t(T) : 1;
    PLDateTime next = addTimescaleUnits(start, step, unit);
    double width = bottomTier ? C : printHeaderSpanWidth(geometry, start, next);
    int64_t index = page.startColumnIndex[size_t(tier)];

    addLine({ rect.x(), y + tierHeight - 0.5 }, { rect.right(), y + tierHeight - 0.5 });

    const int64_t alignment = config.timelineTextAlignment(tier);
    const Qt::Alignment align = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    const auto headerStyle = config.headerStyle(frame.context);
    painter.setPen(headerStyle && headerStyle->textAttributes().hasForegroundColor()
            ? headerStyle->textAttributes().foregroundColor()
            : QColor(Qt::black));
    const QFontMetricsF metrics(frame.font);
    const double contentRight = frame.contentRight;
    const double scale = frame.scale;
    const bool shadeInHeader = config.drawsWorkfreeIndicatorInTimeline();
    const QColor workfree = colorOrFallback(config.workfreeColor(frame.context), QColor(0, 0, 0, 20));
    std::shared_ptr<PLCalendar> calendar;
    if (bottomTier && frame.project)
        calendar = timelineWorkfreeCalendar(config, *frame.project);
    const PLDateTime todayStart = isNoDate(frame.today) ? PLNoDate : startOfDay(frame.today);

    // Each cell is at least a point wide on the page; the bound only guards against a unit that never moves.
    const int64_t maximumCells = int64_t(rect.width()) + 4;
    // With rect from 0 to 100 and C = 25, bottom cells start at -1, 24, 49 and 74; the next start,
    // 99, is past 75 and ends the loop.
    for (int64_t cell = 0; x <= rect.right() - C && cell < maximumCells; ++cell) {
        const double r = x + width;
        if (r < contentRight - 1 && r <= rect.right() - C) {
            addLine({ r, y }, { r, bottomTier && config.drawsVerticalGridLines() ? gridBottom : y + tierHeight - 0.5 });
        }
        if (bottomTier && calendar) {
            // Called before the label is drawn, so the header's shading lies under the text. The
            // slice below the header is only collected in the path.
            const auto shade = [&](double sx, double sw) {
                if (frame.workFreePath)
                    frame.workFreePath->addRect(QRectF(sx, rect.bottom() - 0.5, sw, gridBottom - rect.bottom()));
                if (shadeInHeader)
                    painter.fillRect(QRectF(sx, y, sw, tierHeight - 1), workfree);
            };
            if (unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute) {
                // A cell of several hours or minutes gets no shading, since only its first unit is
                // looked up.
                if (T == 1 && !calendar->isWorkingTime(start))
                    shade(x, width);
            } else {
                // Splits the cell evenly by the length of its first unit: a week column 70 wide
                // gives 10 a day. When later units are longer, as with February and March in one
                // cell, the sx < r test stops the slices at the cell's edge.
                const double day = width / printHeaderDaysOfUnit(start, unit, firstWeekday) / double(T);
                double sx = x;
                for (PLDateTime d = start; d < next && sx < r; d += 1440, sx += day) {
                    if (calendar->isWorkfree(d))
                        shade(sx, day);
                }
            }
        }
        if (bottomTier && frame.todayPath && !isNoDate(todayStart) && startOfDay(start) == todayStart) {
            frame.todayPath->moveTo(x, y);
            frame.todayPath->lineTo(x, frame.todayBottom > 0 ? frame.todayBottom : gridBottom);
        }
        const QString label = config.formatTimelineValue(start, index, format);
        if (!label.isEmpty()) {
            const auto fitting = [&](double room) {
                return timelineLabelFittingRoom(unit, format, room, metrics,
                    [&](int64_t code) { return config.formatTimelineValue(start, index, code); });
            };
            const PLPrintHeaderLabel placed
                = printHeaderLabel(label, metrics, x, r, rect, 2 * scale, !bottomTier, fitting);
            if (!placed.text.isEmpty()) {
                QRectF box(placed.left, y, placed.right - placed.left, tierHeight);
                // Tiers below the top one have their text a point lower, except at reduced scales.
                if (!topTier && scale >= 1)
                    box.translate(0, 1);
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                // Right-aligned text that is too wide would lose its beginning to the clip, so it
                // is shortened at the end instead.
                const QString text
                    = alignment == 1 ? metrics.elidedText(placed.text, Qt::ElideRight, box.width()) : placed.text;
                painter.drawText(box, int(align | Qt::AlignTop | Qt::TextSingleLine), text);
                painter.restore();
            }
        }
        // A unit that does not advance would repeat the same cell, so the walk ends.
        if (next == start)
            break;
        start = next;
        next = addTimescaleUnits(start, step, unit);
        x = r;
        if (!bottomTier)
            width = printHeaderSpanWidth(geometry, start, next);
        // The running number counts units, not cells: with T = 2 it goes 1, 3, 5.
        index += bottomTier ? int64_t(T) : 1;
    }
}

std::shared_ptr<const PLPrintTableGeometry> printTableGeometryWithTimelineHeader(
    std::shared_ptr<const PLPrintTableGeometry> geometry, int32_t tiers, double screenFontHeight)
{
    if (!geometry)
        return geometry;
    const QFont font = geometry->headerStyle && geometry->headerStyle->font() ? geometry->headerStyle->font()->font()
                                                                              : systemFontOfSize(8);
    const QFontMetricsF metrics(font);
    const double tierHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent()) + 3;
    const double shown = double(std::clamp(tiers, 1, 3));
    // An ascent of 7.4 and a descent of 1.9 round up to 8 and 2, giving 13 a tier and 39 for
    // three; a screen font height of 11 asks for 14 a tier, so 42 wins.
    const double header = std::max(shown * tierHeight, (screenFontHeight + 3) * shown);
    if (geometry->unscaledHeaderHeight >= header)
        return geometry;
    // The geometry is shared and const, so the height is changed on a copy. The copy still shares
    // the cells and header style, and holds the same unowned display configuration pointer.
    auto taller = std::make_shared<PLPrintTableGeometry>(*geometry);
    taller->unscaledHeaderHeight = header;
    return taller;
}
