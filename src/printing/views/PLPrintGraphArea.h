#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDrawContext.h"
#include "foundation/PLTimescale.h"
#include "printing/views/PLPrintPage.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PLCellStyle;
class PLProject;
class PLSummaryGraph;
class PLSummaryGraphValue;
class PLTimelineClientDisplayConfig;
class QPainter;
struct PLPrintPage;
struct PLSummaryGraphDetailValue;
enum class PLSummaryType : int32_t;

/// The summary-graph area of a printed timeline: the graph titles in the table part and the value and
/// resource graphs under the timeline columns of a page. The chart and the usage printouts draw it with
/// this one piece of code; they differ only in how the screen's heights come to paper (heightScale).

/// What drawing the graphs of one page reads.
struct PLPrintGraphFrame
{
    PLTimelineClientDisplayConfig* config = nullptr;
    PLProject* project = nullptr;
    const PLHorizontalPageDataItem* page = nullptr;
    /// The page's timescale at its column width.
    PLTimelineGeometry pageTimeline;
    /// Screen heights, widths and font sizes of the graph view come to paper multiplied by it.
    double heightScale = 1 / 1.5;
    /// Graphs cut to the project's range and show its lines, as in the chart (not in the usage views).
    bool drawProjectRange = true;
};

/// The text colour of a graph's title or label style: its foreground colour, black without one.
QColor printGraphTextColor(const std::shared_ptr<PLCellStyle>& style);
/// One line of a graph's text in the box, clipped to it, at its top.
void printGraphDrawLabel(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);

/// The titles of the graphs, right-aligned in their strips; on a graph-only page under a header band as high
/// as headerBand (0 elsewhere), filled like the timescale header; with fillsLegendStyle the titles' area first
/// takes the colour of the configuration's graph legend style.
void drawPrintGraphTitles(QPainter& painter, const PLDrawContext& context, const PLTimelineClientDisplayConfig& config,
    const QRectF& rect, double headerBand, double heightScale, bool fillsLegendStyle,
    const std::function<void(const QPointF&, const QPointF&)>& addLine);

/// The graphs of the frame's page in rect (the timeline part of the graph area), painted by the graph view's
/// renderer: value graphs as lines, bars and numbers, resource graphs with their full-usage line and
/// over-allocation.
void drawPrintGraphs(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, const PLPrintGraphFrame& frame);

/// The label of a graph slot and its figure for the summary type: work and cost fields only, "" for a slot
/// without a value or whose laid-out bar is the null rectangle (the slot lies outside what is shown).
QString printGraphSlotLabel(const PLSummaryGraphDetailValue& slot, const QRectF& bar, const PLSummaryGraph& graph,
    PLSummaryType type, const QString& field, const PLProject* project, double* value);

/// The slot that holds the date (start and last day inclusive), 0 when none.
uint64_t printGraphSlotIndexForDate(PLDateTime date, const PLSummaryGraphValue& series);

/// Puts a graph area of height graphHeight under the rows: under the last vertical page when it fits there,
/// else on a vertical page of its own with one page per horizontal page, none of them skipped. With
/// markPagesUnderRows the pages of the last row of pages are marked as graph pages too (so that none of them
/// counts as empty).
void appendPrintGraphArea(std::vector<PLVerticalPageDataItem>& verticals, std::vector<PLPrintPage>& pages,
    size_t across, const QRectF& content, double graphHeight, bool markPagesUnderRows);
