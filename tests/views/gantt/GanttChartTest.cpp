/*
 * Paints the Gantt chart into images and checks pixels, layout rectangles and counters against
 * positions worked out from dates and rows. The fixture joins the pieces: rows and project feed
 * the chart layout, the renderer paints from that layout and a state object, and a test then
 * samples the returned image. Dates are minutes, so Monday plus 480 is 08:00 and plus 1020 is
 * 17:00, and a day is 1440. Tests that change links, row heights or settings kept in a layout tell
 * the chart so before they paint again or read from it.
 */
#include "GanttTestSupport.h"
#include "model/tasks/PLLink.h"
#include "platform/PLIndexSet.h"
#include "styles/PLStyleManager.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "views/gantt/PLGanttChartLayout.h"
#include "views/gantt/PLGanttChartRenderer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

// A colour no layer draws: what stays of it was not painted.
const QColor untouched(255, 0, 255);

/// A chart over the fixture's day timescale with the tasks in rows of the normal style's height, drawn at a
/// scale into a 600 × 300 image.
class GanttChartTest : public GanttFixture
{
protected:
    // The project runs from Monday 08:00 to Friday 17:00. It has no current date, so a test that
    // wants the today line sets one itself.
    GanttChartTest()
    {
        project.setInFileLoad(true);
        project.setStartDate(ganttMonday + 480);
        project.setFinishDate(ganttMonday + 4 * 1440 + 1020);
        project.setCurrentDate(PLNoDate);
        // Left on: links are hooked in without recalculating the project around the fixture's tasks.
        chart.setSource(config.get(), &project);
        chart.setRows(&rows);
        normal = barStyle();
    }

    // Timescale and chart have to agree on the scale, so both are set and the layouts made at the
    // old scale are dropped. Rows already appended keep their old height: call this first, then
    // fill a fresh set of rows.
    void setScale(double scale)
    {
        this->scale = scale;
        PLTimelineSetup setup = timeline.setup();
        setup.scaleFactor = scale;
        setup.automaticColumnWidth = 30 * scale;
        timeline.setSetup(setup);
        chart.setScaleFactor(scale);
        chart.invalidateAll();
    }

    // Uses the current scale, rounded down to whole points.
    double rowHeight() const { return std::floor(normal->minimumRowHeightForScaleFactor(scale)); }

    // The rows receive raw pointers. The task stays alive through the fixture's list and the style
    // through the member normal, which all rows added here share, so a change to that style
    // reaches each of them.
    std::shared_ptr<PLTask> addRow(PLDateTime start, PLDateTime finish)
    {
        auto t = task(start, finish);
        rows.append(t.get(), rowHeight(), normal.get());
        return t;
    }

    // Takes the selection and grid settings from the member state, so a test changes that before
    // calling. The name labels the saved image.
    QImage paint(const QRectF& dirty, const QString& name)
    {
        QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(untouched);
        // The painter is ended before the image is saved and returned, so that no painter is still
        // active on it.
        QPainter painter(&image);
        renderer.paint(painter, dirty, state, PLDrawContext::screen(scale));
        painter.end();
        saveTestImage(image, name);
        return image;
    }

    QImage paintAll(const QString& name) { return paint(QRectF(0, 0, 600, 300), name); }

    QColor background() const { return config->effectiveBackgroundColor()->color(); }
    /// The middle of a row's bar, in chart coordinates.
    QPoint barCentre(uint64_t row) const { return chart.barRectForRow(row).center().toPoint(); }

    // The order matters: members are built as declared, and the renderer is made from the chart.
    // The rows are built after both, which is why the chart is given them in the constructor's
    // body.
    PLGanttChartLayout chart { timeline };
    PLGanttChartRenderer renderer { chart };
    TestGanttRows rows;
    PLGanttChartState state;
    PLBarStylePtr normal;
    double scale = 1;
};

// The number is written in its shortest form: "bars" at 2.0 becomes "chart-bars-x2".
QString scaled(const char* name, double scale)
{
    return QStringLiteral("chart-%1-x%2").arg(QLatin1String(name)).arg(scale);
}

TEST_F(GanttChartTest, BarsLinksAndTheTodayLineLieWhereTheirDatesPutThem)
{
    for (const double s : { 1.0, 2.0 }) {
        SCOPED_TRACE(s);
        setScale(s);
        // Row heights depend on the scale, so the second pass starts from empty rows, and the
        // chart is given them again.
        rows = TestGanttRows();
        chart.setRows(&rows);
        auto a = addRow(ganttMonday + 480, ganttMonday + 1440 + 1020);
        addRow(ganttMonday + 480, ganttMonday + 480 + 60); // a short one between
        auto b = addRow(ganttMonday + 2 * 1440 + 480, ganttMonday + 3 * 1440 + 1020);
        // The first task is the predecessor and the second the successor, in rows 0 and 2, so the
        // link has to pass the short task's row.
        auto link = PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::FinishToStart);
        project.addLink(link, false, false);
        chart.setLinksNeedUpdate();
        // Friday at noon, a day after the last bar has ended.
        project.setCurrentDate(ganttMonday + 4 * 1440 + 720);

        const QString name = scaled("bars", s);
        const QImage image = paintAll(name);
        const QColor fill = normal->barFillColorForBarType(PLBarTypeNormal)->color();
        // The bar of a task where the timescale puts its dates, on its own row.
        EXPECT_TRUE(pixelIs(image, barCentre(0), fill, 8, name));
        EXPECT_TRUE(pixelIs(image, barCentre(2), fill, 8, name));
        // The first check ties the bar to the timescale. The second compares offsets within the
        // row and takes row 0 to begin at y = 0, so its bar's y is used as it stands.
        EXPECT_NEAR(chart.barRectForRow(0).x(), timeline.posForDate(a->start()), 0.5);
        EXPECT_NEAR(chart.barRectForRow(2).y() - rows.rowOriginY(2), chart.barRectForRow(0).y(), 0.5);
        // The finish-to-start link: a line from the end of the first bar.
        const QPainterPath line = chart.linkLayout({ link.get(), 0, 2 }).line;
        ASSERT_FALSE(line.isEmpty());
        // The first two elements of the path are the ends of its first segment.
        const QPointF from = line.elementAt(0);
        const QPointF to = line.elementAt(1);
        // A horizontal segment has no height, so the rectangle grows by a point above and below.
        // It is cut by a point at either end, so that ink at the segment's ends does not count as
        // the line.
        EXPECT_TRUE(areaHoldsDrawing(image,
            QRectF(from, to).normalized().adjusted(1, -1, -1, 1).toAlignedRect().adjusted(0, 0, 0, 1), background(), 60,
            name));
        EXPECT_EQ(renderer.lastPaintedLinks(), 1u);
        // The today line in an empty row.
        const int todayX = int(std::floor(timeline.posForDate(project.currentDate()) + 0.5));
        // Twenty points below the last row, clear of bars and links.
        const int emptyY = int(rows.rowOriginY(2) + rows.rowHeight(2) + 20);
        EXPECT_TRUE(pixelIs(image, QPoint(todayX, emptyY), config->todayColor()->color(), 40, name));
        EXPECT_TRUE(pixelIs(image, QPoint(todayX + 3, emptyY), background(), 8, name));
        // Taken out again so that the next pass starts without a link between tasks that no longer
        // have rows.
        project.removeLink(link, false, false);
    }
}

TEST_F(GanttChartTest, LinkLayoutZeroDrawsNoLinks)
{
    auto a = addRow(ganttMonday + 480, ganttMonday + 1020);
    auto b = addRow(ganttMonday + 1440 + 480, ganttMonday + 1440 + 1020);
    project.addLink(PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::FinishToStart), false, false);
    chart.setLinksNeedUpdate();
    // The first picture shows that this link is drawn at all; without it, a count of zero below
    // would prove nothing. The chart gets no call after the setting changes, so the second paint
    // has to pick it up itself.
    paintAll(QStringLiteral("chart-links-on"));
    EXPECT_EQ(renderer.lastPaintedLinks(), 1u);
    config->setLinkLayoutType(0);
    paintAll(QStringLiteral("chart-links-off"));
    EXPECT_EQ(renderer.lastPaintedLinks(), 0u);
}

TEST_F(GanttChartTest, ARecurringSummaryRowDrawsItsOccurrencesInPlaceOfItsHiddenBar)
{
    // A recurring summary task hides its own bar and rolls its occurrences up, open or closed: Monday and
    // Wednesday, nothing on Tuesday.
    const PLBarStylePtr summaryStyle = barStyle(PLTaskTypeSummary);
    // Rows 0, 1 and 2 are the summary, Monday and Wednesday. All three stay in the rows when the
    // summary is closed, so the occurrences' own bars still give the x positions to look at.
    auto summary = task(ganttMonday + 480, ganttMonday + 2 * 1440 + 1020);
    rows.append(summary.get(), rowHeight(), summaryStyle.get());
    auto monday = addRow(ganttMonday + 480, ganttMonday + 1020);
    auto wednesday = addRow(ganttMonday + 2 * 1440 + 480, ganttMonday + 2 * 1440 + 1020);
    for (const auto& occurrence : { monday, wednesday }) {
        occurrence->setDrawRollup(true);
        summary->addChildTask(occurrence);
    }
    summary->setDrawRollup(true);
    summary->setHideBar(true);
    const QColor fill = normal->barFillColorForBarType(PLBarTypeNormal)->color();
    for (const bool expanded : { true, false }) {
        SCOPED_TRACE(expanded ? "open" : "closed");
        summary->setIsExpanded(expanded);
        chart.invalidateAll();
        const QString name = QStringLiteral("chart-recurring-summary-%1").arg(expanded ? "open" : "closed");
        const QImage image = paintAll(name);
        // The height of an occurrence's bar centre within row 1, carried over to row 0, where the
        // rolled-up bar is expected.
        const int y = int(std::floor(chart.barRectForRow(1).center().y() - rows.rowOriginY(1) + rows.rowOriginY(0)));
        EXPECT_TRUE(pixelIs(image, QPoint(barCentre(1).x(), y), fill, 8, name));
        EXPECT_TRUE(pixelIs(image, QPoint(barCentre(2).x(), y), fill, 8, name));
        // Tuesday at noon lies within the summary's dates but in neither occurrence, so the
        // occurrence colour there would mean a bar drawn across the gap.
        const int tuesday = int(std::floor(timeline.posForDate(ganttMonday + 1440 + 720)));
        EXPECT_FALSE(pixelIs(image, QPoint(tuesday, y), fill, 8, name));
    }
}

TEST_F(GanttChartTest, TheProjectStartLineIsDashedAtTheProjectsStart)
{
    // The task lies on Wednesday, so its bar covers neither the start line on Monday nor the
    // finish line on Friday.
    addRow(ganttMonday + 2 * 1440 + 480, ganttMonday + 2 * 1440 + 1020);
    const QString name = QStringLiteral("chart-project-lines");
    const QImage image = paintAll(name);
    const QRectF range = renderer.projectRangeRect();
    const int x = int(std::floor(range.left() + 0.5));
    const QColor colour = config->projectRangeColor()->color();
    // Dashed: 2 on, 2 off, so within four pixels down the line one shows the colour.
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(x, 100, 1, 4), background(), 40, name));
    // The two pixels are half a dash period apart, so wherever the pattern begins, one falls on a
    // dash and the other in a gap.
    EXPECT_TRUE(pixelIs(image, QPoint(x, 100), colour, 60, name) || pixelIs(image, QPoint(x, 102), colour, 60, name));
    EXPECT_TRUE(
        areaHoldsDrawing(image, QRect(int(std::floor(range.right() + 0.5)), 100, 1, 4), background(), 40, name));
}

TEST_F(GanttChartTest, ACriticalTaskTakesTheAttentionColourWhenCriticalTasksAreShown)
{
    for (const double s : { 1.0, 2.0 }) {
        SCOPED_TRACE(s);
        setScale(s);
        rows = TestGanttRows();
        chart.setRows(&rows);
        auto t = addRow(ganttMonday + 480, ganttMonday + 2 * 1440 + 1020);
        t->setCritical(true);
        // Set back at the start of each pass, since the first pass leaves it on. The task is
        // critical in both pictures, so the setting alone makes the difference.
        config->setIndicateCriticalTasks(false);
        chart.invalidateAll();
        const QColor fill = normal->barFillColorForBarType(PLBarTypeNormal)->color();
        EXPECT_TRUE(pixelIs(paintAll(scaled("plain", s)), barCentre(0), fill, 8, scaled("plain", s)));
        config->setIndicateCriticalTasks(true);
        chart.invalidateAll();
        // The style is switched to its attention colour just long enough to ask for the expected
        // fill, then switched back, so that the chart has to apply the colour itself when it
        // paints.
        normal->setAttentionColor(config->attentionColor());
        normal->setUseAttentionColor(true);
        const QColor attention = normal->barFillColorForBarType(PLBarTypeNormal)->color();
        normal->setUseAttentionColor(false);
        // If the two colours were alike, the pixel check below would pass without showing
        // anything.
        ASSERT_FALSE(colorsMatch(attention, fill, 8));
        const QImage image = paintAll(scaled("critical", s));
        EXPECT_TRUE(pixelIs(image, barCentre(0), attention, 8, scaled("critical", s)));
    }
}

TEST_F(GanttChartTest, TheSelectionOutlineRunsAboveAndBelowEachRunOfSelectedRows)
{
    // The bars lie on Monday, near the left side, so the samples at x = 500 meet the outline or an
    // empty row.
    for (int i = 0; i < 8; ++i)
        addRow(ganttMonday + 480, ganttMonday + 1020);
    const auto rowRect = [this](uint64_t row) { return QRectF(0, rows.rowOriginY(row), 600, rows.rowHeight(row)); };
    // Rows 2 to 4 and 6: two runs.
    state.selectionPath = selectionPathForRows(PLIndexSet { 2, 3, 4, 6 }, rowRect, 0, 600);
    // Each run gives two lines of two points, a start and an end: 2 runs × 2 lines × 2 points = 8.
    ASSERT_EQ(state.selectionPath.elementCount(), 8);
    // A run of several rows is lined one point above its first row's top and at its last row's
    // bottom edge.
    const double expected[] = { rows.rowOriginY(2) - 1, rows.rowOriginY(4) + rows.rowHeight(4), rows.rowOriginY(6) - 1,
        rows.rowOriginY(6) + rows.rowHeight(6) };
    // A line's start is every second element: 0, 2, 4 and 6.
    for (int line = 0; line < 4; ++line)
        EXPECT_DOUBLE_EQ(state.selectionPath.elementAt(2 * line).y, expected[line]) << line;

    const QString name = QStringLiteral("chart-selection");
    const QImage image = paintAll(name);
    const QColor highlight = project.styleManager()->highlightColor()->color();
    EXPECT_TRUE(pixelIs(image, QPoint(500, int(expected[0])), highlight, 30, name));
    EXPECT_TRUE(pixelIs(image, QPoint(500, int(expected[3])), highlight, 30, name));
    // Row 5 lies between the two runs and is not selected.
    EXPECT_TRUE(pixelIsNot(image, QPoint(500, int(rows.rowOriginY(5) + 4)), highlight, 30, name));

    // Hidden selection: no outline.
    state.hideSelection = true;
    EXPECT_TRUE(pixelIsNot(paintAll(name + QStringLiteral("-hidden")), QPoint(500, int(expected[0])), highlight, 30,
        name + QStringLiteral("-hidden")));
}

TEST_F(GanttChartTest, OneSelectedRowAndTheFirstRowFollowTheirOwnEdges)
{
    for (int i = 0; i < 3; ++i)
        addRow(ganttMonday + 480, ganttMonday + 1020);
    const auto rowRect = [this](uint64_t row) { return QRectF(0, rows.rowOriginY(row), 600, rows.rowHeight(row)); };
    struct Case
    {
        // Within the struct this is the selected set; the initialisers below still read the
        // fixture's rows.
        PLIndexSet rows;
        double top;
        double bottom;
    };
    const double h = rows.rowHeight(0);
    // A single row has its lower line a point higher than a longer run would. Row 0 has no space
    // above it, so its upper line stays inside the chart: with a height of 20, row 0 alone gives 0
    // and 19, while rows 0 and 1 together start at 1.
    const Case cases[] = {
        { PLIndexSet { 1 }, rows.rowOriginY(1) - 1, rows.rowOriginY(1) - 1 + h },
        { PLIndexSet { 0 }, 0, h - 1 },
        { PLIndexSet { 0, 1 }, 1, rows.rowOriginY(1) + h },
    };
    for (const Case& c : cases) {
        const QPainterPath path = selectionPathForRows(c.rows, rowRect, 0, 600);
        ASSERT_EQ(path.elementCount(), 4);
        // Element 0 starts the upper line and element 2 the lower one.
        EXPECT_DOUBLE_EQ(path.elementAt(0).y, c.top);
        EXPECT_DOUBLE_EQ(path.elementAt(2).y, c.bottom);
    }
    EXPECT_TRUE(selectionPathForRows({}, rowRect, 0, 600).isEmpty());
}

TEST_F(GanttChartTest, NothingIsDrawnOrLaidOutForRowsFarOutsideTheDirtyRectangle)
{
    for (int i = 0; i < 200; ++i)
        addRow(ganttMonday + 480, ganttMonday + 1440 + 1020);
    const double top = rows.rowOriginY(100);
    // Starts at the top of row 100 and is two row heights tall, so it holds the bars of rows 100
    // and 101.
    const QRectF dirty(0, top, 600, rows.rowHeight(100) * 2);
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(untouched);
    QPainter painter(&image);
    // Puts the top of row 100 at y = 100 in the image, which leaves room above the rectangle to
    // see whether anything spills over.
    painter.translate(0, -top + 100);
    renderer.paint(painter, dirty, state, PLDrawContext::screen());
    painter.end();
    saveTestImage(image, QStringLiteral("chart-dirty"));
    // Inside the rectangle the bars of its rows; outside it nothing.
    EXPECT_EQ(renderer.lastPaintedBars(), 2u);
    // The first pixel above the rectangle, and below it one just past its lower edge. With a
    // tolerance of 0, even a faint trace of paint fails.
    EXPECT_TRUE(pixelIs(image, QPoint(barCentre(100).x(), 99), untouched, 0, QStringLiteral("chart-dirty")));
    EXPECT_TRUE(pixelIs(
        image, QPoint(barCentre(100).x(), int(100 + dirty.height()) + 1), untouched, 0, QStringLiteral("chart-dirty")));
    // Only the rows meeting the rectangle and its margin were laid out.
    const double margin = PLGanttChartLayout::layoutMargin;
    // Both end rows count, hence the 1: from row 95 to row 106 it would be 106 − 95 + 1 = 12 rows.
    const uint64_t expected = rows.rowAtY(dirty.bottom() + margin) - rows.rowAtY(top - margin) + 1;
    EXPECT_EQ(uint64_t(chart.laidOutRowCount()), expected);
    // Asking for a layout does not make one: a row that was not laid out gives null.
    EXPECT_FALSE(chart.layoutForRow(0));
    EXPECT_FALSE(chart.layoutForRow(199));
}

TEST_F(GanttChartTest, AResizedRowMovesNoLayoutAndOnlyItsOwnIsRedone)
{
    for (int i = 0; i < 6; ++i)
        addRow(ganttMonday + 480, ganttMonday + 1440 + 1020);
    chart.layoutRowsInSpan(0, 300);
    // The pointer is kept to show later that this very layout survives, not an equal one made
    // anew. The rectangles are copies, so they hold the state from before the change.
    const PLBarLayout* below = chart.layoutForRow(4);
    ASSERT_TRUE(below);
    const QRectF relative = below->barRect;
    const QRectF before = chart.barRectForRow(4);
    // Row 1 lies above row 4, so the 30 points it gains push row 4 down by as much. Only row 1 is
    // reported as changed.
    rows.setRowHeight(1, rows.rowHeight(1) + 30);
    chart.invalidateRow(1);
    // The row below keeps its layout; its bar moved with its row's top.
    EXPECT_EQ(chart.layoutForRow(4), below);
    EXPECT_EQ(below->barRect, relative);
    EXPECT_DOUBLE_EQ(chart.barRectForRow(4).y(), before.y() + 30);
    EXPECT_FALSE(chart.layoutForRow(1));
    // The call returns how many rows it had to lay out, and here that is row 1 alone.
    EXPECT_EQ(chart.layoutRowsInSpan(0, 300), 1u);
}

TEST_F(GanttChartTest, CustomRangeShadesOutsideAndHidesTheLinesOnOrOutsideItsEdges)
{
    addRow(ganttMonday + 480, ganttMonday + 4 * 1440 + 1020);
    config->setUseCustomTimelineRange(true);
    // From Tuesday 00:00 to Saturday 00:00, four columns of 30 points.
    config->setTimelineRangeFromDate(ganttMonday + 1440, ganttMonday + 5 * 1440);
    ASSERT_TRUE(config->useCustomTimelineRange());
    double x0 = 0;
    double x1 = 0;
    // Gives the range's edges in chart coordinates; its result says whether there is a range to
    // draw.
    ASSERT_TRUE(renderer.customRange(&x0, &x1));
    ASSERT_LT(x0, x1);
    const QString name = QStringLiteral("chart-custom-range");
    const QImage image = paintAll(name);
    // Shaded outside the range, plain inside, past the fading edges.
    const int y = 150;
    EXPECT_TRUE(pixelIsNot(image, QPoint(int(x0) - 5, y), background(), 2, name));
    EXPECT_TRUE(pixelIs(image, QPoint(int((x0 + x1) / 2), y), background(), 8, name));

    // The today line: drawn inside, not on or outside an edge, nor within a point of the right edge.
    struct Case
    {
        double x;
        bool drawn;
    };
    const Case cases[] = { { (x0 + x1) / 2, true }, { x0, false }, { x0 - 30, false }, { x1 - 1, false },
        { x1 - 0.5, false }, { x1 + 30, false }, { x0 + 15, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // At 30 points a day, one point is 48 minutes. The position is turned into a date and
        // back, because the line is drawn from the date and may not land where the case asked.
        const PLDateTime date = timeline.dateTimeForPos(c.x);
        const double x = timeline.posForDate(date);
        if ((x == c.x) != true)
            continue; // only positions the timescale can give exactly
        project.setCurrentDate(date);
        const QImage today = paintAll(name + QStringLiteral("-today"));
        const QColor colour = config->todayColor()->color();
        // Kept as a plain result instead of an expectation, since for several cases the right
        // answer is that no line shows.
        const bool shows = pixelIs(today, QPoint(int(std::floor(x + 0.5)), 250), colour, 40, QString());
        EXPECT_EQ(shows, c.drawn);
    }
}

TEST_F(GanttChartTest, RowColoursAndGridLinesContinueAtTheDefaultHeightBelowTheRows)
{
    // Row 0 gets a colour of its own and row 1 the view's background, so the two samples tell a
    // coloured row from a plain one.
    auto coloured = barStyle();
    coloured->setBackgroundColor(PLColor::colorWithColor(QColor(200, 230, 200)));
    auto t = task(ganttMonday + 480, ganttMonday + 1020);
    rows.append(t.get(), rowHeight(), coloured.get());
    auto same = barStyle();
    same->setBackgroundColor(config->backgroundColor());
    auto u = task(ganttMonday + 480, ganttMonday + 1020);
    rows.append(u.get(), rowHeight(), same.get());
    config->setDrawsHorizontalGridLines(true);
    config->setDrawsHorizontalTableGridLines(true);
    config->setDrawsVerticalGridLines(true);
    // A line of 1 under each 20-point row gives the step of 21 used below.
    state.defaultRowHeight = 20;
    state.horizontalLineWidth = 1;
    const QString name = QStringLiteral("chart-rows-grid");
    const QImage image = paintAll(name);
    // x = 550 is in the nineteenth column, a Thursday: clear of the Monday bars and of weekend
    // shading.
    EXPECT_TRUE(pixelIs(image, QPoint(550, int(rows.rowOriginY(0)) + 2), QColor(200, 230, 200), 4, name));
    EXPECT_TRUE(pixelIs(image, QPoint(550, int(rows.rowOriginY(1)) + 2), background(), 4, name));
    // Below the rows a line every default row height plus the line.
    const double bottom = rows.rowOriginY(1) + rows.rowHeight(1) + 1;
    // (Wednesday's column: no work-free shading, no project line.)
    const int x = int(3.5 * timeline.columnWidth());
    for (int k = 1; k <= 3; ++k) {
        // The last pixel of each step, where the line lies: with a bottom of 40 the lines are
        // looked for at 60, 81 and 102. The pixel five higher has to be plain, which tells a line
        // from a filled area.
        const int y = int(std::floor(bottom + k * 21.0 - 0.5));
        EXPECT_TRUE(pixelIsNot(image, QPoint(x, y), background(), 4, name)) << k;
        EXPECT_TRUE(pixelIs(image, QPoint(x, y - 5), background(), 4, name)) << k;
    }
    // Vertical lines at every column edge.
    const int columnX = int(std::floor(4 * timeline.columnWidth() + 0.5));
    EXPECT_TRUE(pixelIsNot(image, QPoint(columnX, 280), background(), 4, name));
    EXPECT_TRUE(pixelIs(image, QPoint(columnX + 4, 280), background(), 4, name));
}

TEST_F(GanttChartTest, TheLinkIndexFindsExactlyTheLinksCrossingTheRows)
{
    // Random links against a walk over all of them.
    std::mt19937 random(7);
    // A task's index here is also its row number, so the pairs below can stand for rows.
    std::vector<std::shared_ptr<PLTask>> tasksOfRows;
    for (int i = 0; i < 400; ++i)
        tasksOfRows.push_back(addRow(ganttMonday + 480, ganttMonday + 1020));
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 600; ++i) {
        const int a = int(random() % 400);
        int b = int(random() % 400);
        // Every tenth link ends in one of the first three rows, so many of these reach across a
        // large part of the chart.
        if (i % 10 == 0)
            b = int(random() % 3); // some long links
        // A task is not linked to itself. Such a draw goes into neither the project nor the pairs,
        // so the two stay equal in number.
        if (a == b)
            continue;
        project.addLink(PLLink::linkWithProject(&project, tasksOfRows[size_t(a)].get(), tasksOfRows[size_t(b)].get(),
                            PLLinkType::FinishToStart),
            false, false);
        pairs.push_back({ a, b });
    }
    chart.setLinksNeedUpdate();
    const PLGanttLinkIndex& index = chart.links();
    EXPECT_EQ(index.size(), project.links().size());
    // First and last row both belong to the span. The spans take in a single row at either end,
    // two in the middle and the whole chart.
    for (const auto& [first, last] : { std::pair { 0, 0 }, { 10, 20 }, { 200, 260 }, { 399, 399 }, { 0, 399 } }) {
        std::vector<const PLLinkExtent*> found;
        index.linksMeetingRows(uint64_t(first), uint64_t(last), found);
        // The same pair can be drawn more than once, and each link has to be found; a plain set
        // would hide a lost duplicate. Sorting also makes the order of the results irrelevant.
        std::multiset<std::pair<uint64_t, uint64_t>> got;
        for (const PLLinkExtent* e : found)
            got.insert({ e->predecessorRow, e->successorRow });
        std::multiset<std::pair<uint64_t, uint64_t>> want;
        for (const auto& [a, b] : pairs) {
            // A link meets the span if its upper end is not below it and its lower end not above
            // it. Rows 5 to 300 meet 200 to 260 although neither end lies inside: 5 ≤ 260 and 300
            // ≥ 200.
            if (std::min(a, b) <= last && std::max(a, b) >= first)
                want.insert({ uint64_t(a), uint64_t(b) });
        }
        EXPECT_EQ(got, want) << first << "-" << last;
    }
    // A link whose task has no row is not indexed.
    auto hidden = task(ganttMonday, ganttMonday + 60);
    project.addLink(
        PLLink::linkWithProject(&project, tasksOfRows[0].get(), hidden.get(), PLLinkType::FinishToStart), false, false);
    chart.setLinksNeedUpdate();
    // The index is fetched again after the update and compared with the pairs, because the project
    // now holds one link more than the index should.
    EXPECT_EQ(chart.links().size(), pairs.size());
}

} // namespace
