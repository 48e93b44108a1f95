/*
 * Paints report charts and one table page into in-memory images and reads pixels back to check the
 * drawing. The expected positions come from the report geometry and layout functions, and most
 * expected colours from the renderer's palette, so the tests check that painter, geometry and
 * palette agree instead of comparing whole pictures. A chart test builds a chart, paints it with a
 * known attention colour and turns computed points into pixels. The page test lays its content out
 * once and paints the same layout for several contexts. The colour tolerances leave room for
 * smoothed edges.
 */
#include "support/PixelChecks.h"
#include "views/report/PLReportChartGeometry.h"
#include "views/report/PLReportLayout.h"
#include "views/report/PLReportRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The context gets this colour and the tests look for the same constant, so a marked bar or the
// status line is recognised without asking the palette.
const QColor Attention(200, 0, 200);

PLDrawContext screenContext(uint64_t theme = PLDrawContext::LightTheme)
{
    PLDrawContext context = PLDrawContext::screen();
    context.theme = theme;
    context.attentionColor = Attention;
    return context;
}

// The image reaches 10 pixels past the rectangle's right and bottom, so 400 × 300 gives 410 × 310.
// It starts in the page colour, so a check for the page holds wherever the chart draws nothing.
QImage paintChart(const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context)
{
    QImage image(int(rect.right()) + 10, int(rect.bottom()) + 10, QImage::Format_ARGB32);
    image.fill(PLReportRenderer::palette(context).page);
    QPainter painter(&image);
    PLReportRenderer().paintChart(painter, chart, rect, context);
    return image;
}

/// A chart painted on the light screen into a 400 × 300 rectangle, with the geometry that placed its parts.
struct PaintedChart
{
    QImage image;
    PLReportPalette palette;
    PLReportChartFrame frame;
    PLReportAxis axis;
};

// The frame and the axis are computed from the same rectangle and chart that were painted; with
// any other input the expected positions would not match the picture.
PaintedChart paintedChart(const PLReportChart& chart)
{
    const QRectF rect(0, 0, 400, 300);
    const PLDrawContext context = screenContext();
    return { paintChart(chart, rect, context), PLReportRenderer::palette(context), reportChartFrame(rect, chart.kind),
        reportChartAxis(chart) };
}

QPoint pixel(const QPointF& point)
{
    return { int(std::floor(point.x())), int(std::floor(point.y())) };
}

} // namespace

// Each bar stands where the geometry puts it, in its series' colour; an over-allocated one in the attention
// colour; above a bar the page shows.
TEST(ReportRenderer, BarsFillTheirRectanglesAndMarkedBarsTakeTheAttentionColour)
{
    PLReportChart chart;
    chart.kind = PLReportChartKind::Bar;
    chart.categories = { QStringLiteral("W1"), QStringLiteral("W2") };
    // The flags run parallel to the values: W1 with 50 is ordinary, W2 with 100 is marked and must
    // change colour.
    chart.series = { { QStringLiteral("Work"), 0, { 50, 100 }, { false, true } } };
    const auto [image, palette, frame, axis] = paintedChart(chart);
    // Two categories with one series each; only the category index and the value differ between
    // the two calls.
    const QRectF first = reportBarRect(frame.plot, axis, 2, 1, 0, 0, 50);
    const QRectF second = reportBarRect(frame.plot, axis, 2, 1, 1, 0, 100);
    EXPECT_TRUE(pixelIs(image, pixel(first.center()), palette.seriesColor(0), 2, QStringLiteral("report_bars")));
    EXPECT_TRUE(pixelIs(image, pixel(second.center()), Attention, 2, QStringLiteral("report_bars")));
    // The value 70 lies above the first bar's 50 and below the second bar's 100, so the point is
    // inside the plot but over the shorter bar.
    const double above = reportAxisY(axis, frame.plot, 70);
    EXPECT_TRUE(pixelIs(image, pixel({ first.center().x(), above }), palette.page, 2, QStringLiteral("report_bars")));
    EXPECT_TRUE(areaHoldsDrawing(image, frame.legend.toRect(), palette.page, 10, QStringLiteral("report_bars")))
        << "the legend names the series";
}

// A slice covers the angles its share gives it, clockwise from twelve o'clock; a doughnut's hole shows the page.
TEST(ReportRenderer, PieSlicesCoverTheirAnglesAndADoughnutHasAHole)
{
    PLReportChart chart;
    chart.kind = PLReportChartKind::Pie;
    chart.categories = { QStringLiteral("Done"), QStringLiteral("Left") };
    // Shares of 1 and 3 make a total of 4: the first slice takes 90 degrees, the second the
    // remaining 270.
    chart.series = { { QStringLiteral("Tasks"), 0, { 1, 3 }, {} } };
    // Colours 1 and 2 instead of 0 and 1, so a renderer that went by the slice's index would fail.
    chart.categoryColors = { 1, 2 };
    const QRectF rect(0, 0, 400, 240);
    for (const bool doughnut : { false, true }) {
        SCOPED_TRACE(doughnut);
        chart.doughnut = doughnut;
        const PLDrawContext context = screenContext();
        const QImage image = paintChart(chart, rect, context);
        const PLReportPalette palette = PLReportRenderer::palette(context);
        const QRectF plot = reportChartFrame(rect, chart.kind).plot;
        const double radius = plot.width() / 2;
        // Clockwise from twelve: a point at a given angle and share of the radius.
        const auto at = [&](double degrees, double share) {
            const double radians = degrees * std::numbers::pi / 180;
            // The y axis of an image points down, hence the minus: 0 degrees gives (0, -1),
            // straight up, and 90 degrees gives (1, 0), to the right.
            return plot.center() + QPointF(std::sin(radians), -std::cos(radians)) * radius * share;
        };
        // 45 degrees is in the first slice, 135 and 300 are in the second. At 0.9 of the radius
        // the points lie on the ring of the doughnut as well, so both rounds expect the same
        // colours.
        EXPECT_TRUE(pixelIs(image, pixel(at(45, 0.9)), palette.seriesColor(1), 2, QStringLiteral("report_pie")));
        EXPECT_TRUE(pixelIs(image, pixel(at(135, 0.9)), palette.seriesColor(2), 2, QStringLiteral("report_pie")));
        EXPECT_TRUE(pixelIs(image, pixel(at(300, 0.9)), palette.seriesColor(2), 2, QStringLiteral("report_pie")));
        // At 180 degrees and 0.35 of the radius the pie shows its second slice, while the
        // doughnut's hole reaches at least that far out.
        const QColor inner = doughnut ? palette.page : palette.seriesColor(2);
        EXPECT_TRUE(pixelIs(image, pixel(at(180, 0.35)), inner, 2, QStringLiteral("report_pie")));
    }
}

// A cumulative line runs through the points of its periods; the status date is marked across the plot.
TEST(ReportRenderer, LinesRunThroughTheirPointsAndTheStatusDateIsMarked)
{
    PLReportChart chart;
    chart.kind = PLReportChartKind::Line;
    chart.categories = { QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr") };
    // The line rises only between the first two points and is level afterwards, so the middle of
    // that rise is at the value 50.
    chart.series = { { QStringLiteral("Cost"), 0, { 0, 100, 100, 100 }, {} } };
    chart.markerPosition = 2.5;
    const auto [image, palette, frame, axis] = paintedChart(chart);
    const QPointF from = reportLinePoint(frame.plot, axis, 4, 0, 0);
    const QPointF to = reportLinePoint(frame.plot, axis, 4, 1, 100);
    const QPointF middle = (from + to) / 2;
    // The line is thin and sloped, so its pixel may be mixed with the page: it has to differ
    // clearly from the page and come only roughly near the series colour.
    EXPECT_TRUE(pixelIsNot(image, pixel(middle), palette.page, 40, QStringLiteral("report_lines")));
    EXPECT_TRUE(colorsMatch(image.pixelColor(pixel(middle)), palette.seriesColor(0), 90))
        << "the line's colour at its middle";
    // Twenty pixels under the line the page shows, so the area below it is not filled.
    EXPECT_TRUE(pixelIs(image, pixel(middle + QPointF(0, 20)), palette.page, 2, QStringLiteral("report_lines")));

    const double x = reportCategoryX(frame.plot, 4, 2.5);
    // Three columns around the marker's x allow for rounding. The strip stops 20 pixels short of
    // the plot's top and bottom, so a match comes from well inside the plot.
    const QRect marker(int(x) - 1, int(frame.plot.top()) + 20, 3, int(frame.plot.height()) - 40);
    // One matching pixel is enough, so gaps in the line do no harm.
    bool attention = false;
    for (int y = marker.top(); y <= marker.bottom() && !attention; ++y) {
        for (int px = marker.left(); px <= marker.right(); ++px)
            attention = attention || colorsMatch(image.pixelColor(px, y), Attention, 40);
    }
    EXPECT_TRUE(attention) << "the status date's line";
}

// A page is the theme's page colour on screen and light on paper; a table's header is filled, its rows ruled.
TEST(ReportRenderer, PagesFollowTheThemeOnScreenAndAreLightOnPaper)
{
    PLReportTable table;
    table.title = QStringLiteral("Tasks");
    table.columns = { { QStringLiteral("Name"), 1, PLReportAlignment::Left } };
    table.setRows({ { QStringLiteral("One") }, { QStringLiteral("Two") } });
    const PLReportContent content { { table } };
    const QSizeF size(300, 200);
    // The layout must be made for the same size that is painted below, because the placements are
    // read as image coordinates.
    const std::vector<PLReportPageLayout> pages = reportPageLayout(content, size);
    ASSERT_EQ(pages.size(), 1u);
    const PLReportPlacement& placed = pages[0].placements.front();
    const PLReportMetrics metrics;
    // The header row starts under the table's title, so the title's height is added to the top of
    // the placement.
    const double headerTop = placed.rect.top() + metrics.tableTitleHeight;

    struct Case
    {
        const char* name;
        PLDrawContext context;
        QColor page;
    };
    // Paper with the dark theme set: the page must still be white, so the medium wins over the
    // theme.
    PLDrawContext darkPaper = PLDrawContext::paper();
    darkPaper.theme = PLDrawContext::DarkTheme;
    const std::vector<Case> cases {
        { "light screen", screenContext(), Qt::white },
        { "dark screen", screenContext(PLDrawContext::DarkTheme),
            PLReportRenderer::palette(screenContext(PLDrawContext::DarkTheme)).page },
        { "dark paper", darkPaper, Qt::white },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(300, 200, QImage::Format_ARGB32);
        // Green is none of the expected colours, so a page that was not painted shows at once,
        // even with a tolerance of 0.
        image.fill(Qt::green);
        {
            // The painter lives in its own block so that it has finished before the image is read.
            QPainter painter(&image);
            PLReportRenderer().paintPage(painter, QRectF(QPointF(0, 0), size), content, pages[0], c.context);
        }
        const PLReportPalette palette = PLReportRenderer::palette(c.context);
        EXPECT_TRUE(pixelIs(image, QPoint(5, 5), c.page, 0, QStringLiteral("report_page_theme")));
        EXPECT_TRUE(pixelIs(image, QPoint(int(placed.rect.left()) + 1, int(headerTop) + 3), palette.headerFill, 2,
            QStringLiteral("report_page_theme")));
        const double rowTop = headerTop + metrics.tableHeaderHeight;
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(int(placed.rect.left()), int(rowTop), 100, int(metrics.rowHeight)),
            c.page, 30, QStringLiteral("report_page_theme")))
            << "the first row's text";
    }
    // The dark screen case takes its expected page from the palette itself, so it would also pass
    // with a white page; this line rules that out.
    EXPECT_NE(PLReportRenderer::palette(screenContext(PLDrawContext::DarkTheme)).page, QColor(Qt::white));
}
