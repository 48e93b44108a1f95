#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDrawContext.h"
#include "printing/views/PLPrintPage.h"

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PLProject;
struct PLPrintTableGeometry;
class PLTimelineClientDisplayConfig;
class PLTimelineGeometry;
class QFontMetricsF;
class QPainter;

/// What one tier of a printed timescale header is drawn with: the chart and the usage printouts share the
/// drawing of the tiers, each keeping its own paths.
struct PLPrintHeaderTierFrame
{
    PLTimelineClientDisplayConfig* config = nullptr;
    /// The tiers' label formats where the printout chose a timescale of its own; -1 takes the configuration's.
    std::array<int64_t, 3> formats { -1, -1, -1 };
    PLProject* project = nullptr;
    /// The drawing: its theme chooses the header's colours.
    PLDrawContext context;
    const PLHorizontalPageDataItem* page = nullptr;
    /// The page's timescale at its printed column width (tier spans are measured on it).
    const PLTimelineGeometry* geometry = nullptr;
    /// The header font at the print scale, and the print scale.
    QFont font;
    double scale = 1;
    uint32_t firstWeekday = 1;
    /// The right edge of the page's content: no separator is drawn on it.
    double contentRight = 0;
    /// Where the vertical grid lines and the work-free slices under the header end.
    double gridBottom = 0;
    /// Where the today lines end (through the graph area, which draws no today line of its own on paper);
    /// gridBottom when 0.
    double todayBottom = 0;
    /// Receives the tier's separators and its bottom line.
    std::function<void(const QPointF&, const QPointF&)> addLine;
    /// Receives the work-free slices under the bottom tier.
    QPainterPath* workFreePath = nullptr;
    /// When set, every bottom-tier cell that starts on the day of `today` adds a line from the tier's top to
    /// gridBottom here.
    QPainterPath* todayPath = nullptr;
    PLDateTime today = PLNoDate;
};

/// The bottom of a timeline's vertical lines on a page whose header starts at headerTop: the end of the rows
/// (and, throughGraphs, of the graph area under them) when the table ends early or no border is printed, else
/// the content's bottom; lines never reach into the graph area unless throughGraphs, since the graph view's
/// renderer draws its own there.
double printTimelineGridBottom(double headerTop, const PLVerticalPageDataItem& page, double contentBottom,
    double lastHeaderHeight, bool noBorder, bool throughGraphs);

/// Where a label of a header cell is drawn on a page: its text (empty: not drawn on this page) and the span it
/// is drawn in, never past the cell's separator or cut by the page's edges. cellX and cellRight are the cell's
/// edges, which may lie beyond the page's; inset is the room left of the text. A unit begun before the page
/// (atLeftEdge: the upper tiers) is labelled at the page's left edge: with its label where the page shows room
/// for it, else with the form `fitting` gives for the room there (the unit's shorter forms), when that fits.
struct PLPrintHeaderLabel
{
    QString text;
    double left = 0;
    double right = 0;
};
PLPrintHeaderLabel printHeaderLabel(const QString& label, const QFontMetricsF& metrics, double cellX, double cellRight,
    const QRectF& pageRect, double inset, bool atLeftEdge, const std::function<QString(double room)>& fitting = {});

/// One tier of the header in rect (the header's timeline part): its row's bottom line, the cells'
/// separators (through the rows on the bottom tier when the configuration draws vertical grid lines), the
/// labels with their running numbers (a unit begun before the page labelled at the page's left edge when it
/// fits), and on the bottom tier the work-free slices by day, or by column for hour and minute columns.
void drawPrintHeaderTier(QPainter& painter, const PLPrintHeaderTierFrame& frame, int tier, const QRectF& rect, double y,
    double tierHeight, bool topTier);

/// The sheet beside a printed timescale is as tall in its header as the timescale: each of the tiers gets the
/// header font's line height and 3 points (or the screen's font height and 3 when that is more), and the
/// table header takes the same height. Answers the geometry itself when its header is tall enough already.
std::shared_ptr<const PLPrintTableGeometry> printTableGeometryWithTimelineHeader(
    std::shared_ptr<const PLPrintTableGeometry> geometry, int32_t tiers, double screenFontHeight);
