#include "GraphTestSupport.h"
#include "model/resources/PLResource.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"
#include "views/gantt/PLGraphRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QColor seriesBlue(20, 60, 200);

class GraphRendererTest : public GraphFixture
{
protected:
    GraphRendererTest()
    {
        // Plain white, no stripes or lines that are not under test.
        config->setDrawsWorkfreeIndicator(false);
        config->setDrawsTodayIndicator(false);
        config->setDrawsVerticalGridLines(false);
        project.setEffectiveDates(ganttSunday, ganttSunday + 60 * 1440);
    }

    void colour(const std::shared_ptr<PLSummaryGraph>& g, const QColor& color)
    {
        for (const auto& series : g->values())
            series->setColor(PLColor::colorWithColor(color));
    }

    /// Paints the area's part from x0, width × height, into an image.
    QImage paint(double x0, int width, int height, bool drawProjectRange = true,
        const PLDrawContext& context = PLDrawContext::screen())
    {
        PLGraphLayoutSetup setup = uncut();
        setup.drawProjectRange = drawProjectRange;
        layOut(setup);
        PLGraphRenderer renderer(graphLayout, timeline);
        renderer.setSource(config.get(), &project, drawProjectRange);
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.translate(-x0, 0);
        renderer.paint(painter, QRectF(x0, 0, width, height), 3000, {}, context);
        painter.end();
        return image;
    }

    QColor background() const { return config->effectiveBackgroundColor()->color(); }

    /// A resource usage graph 60 points high over five days, the resource at 100 %: day j works sums[j]
    /// minutes of 480 available.
    std::shared_ptr<PLSummaryGraph> usageGraph(const std::vector<double>& sums, double peakUnits, bool labels)
    {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setMaxUnits(1.0);
        // The graph does not keep its resource alive.
        resources.push_back(resource);
        auto g = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::ResourceUsage);
        g->setRegisterUndo(false);
        g->setNotify(false);
        g->setLineHeight(60);
        config->setRegisterUndo(false);
        config->setNotify(false);
        config->addSummaryGraph(g);
        g->setResource(resource);
        g->initDetailValuesWithStart(ganttSunday, ganttSunday + 4 * 1440, PLTimelineUnitType::Day, 1);
        const auto series = g->valueAtIndex(0);
        series->setShowLabel(labels);
        series->setColor(PLColor::colorWithColor(seriesBlue));
        for (uint64_t j = 0; j < 5; ++j) {
            PLSummaryGraphDetailValue slot = series->usageDetailAtIndex(j);
            slot.start = slot.finish = ganttSunday + int64_t(j) * 1440;
            slot.sum = j < sums.size() ? sums[j] : 0;
            slot.maximum = 480;
            series->updateUsageDetail(slot, j);
        }
        g->peakUnits = peakUnits;
        graphs.push_back(g);
        return g;
    }

    std::vector<std::shared_ptr<PLResource>> resources;
};

TEST_F(GraphRendererTest, BarsStandWhereTheirSlotsValuesPutThem)
{
    auto g = graph({ { PLSummaryDisplayType::Bar, { 0, 50, 100 } } }, 60);
    colour(g, seriesBlue);
    const QImage image = paint(0, 120, 60);
    // Slot 2 (x 59 … 89) is full height, slot 1 (29 … 59) half; the bar leaves the slot's first point.
    EXPECT_TRUE(pixelIs(image, { 75, 58 }, seriesBlue, 30, "graph-bars"));
    EXPECT_TRUE(pixelIsNot(image, { 75, 3 }, background(), 10, "graph-bars"));
    EXPECT_TRUE(pixelIs(image, { 45, 58 }, seriesBlue, 30, "graph-bars"));
    EXPECT_TRUE(pixelIs(image, { 45, 20 }, background(), 10, "graph-bars"));
    EXPECT_TRUE(pixelIs(image, { 59, 50 }, background(), 10, "graph-bars"));
    EXPECT_TRUE(pixelIs(image, { 15, 50 }, background(), 10, "graph-bars"));
}

// One renderer for the graph area and its printed pages: bars, labels, lines and separators of the same
// rectangle stand in the same places for the screen and for paper.
TEST_F(GraphRendererTest, ScreenAndPaperPaintTheSameRectangle)
{
    config->setDrawsVerticalGridLines(true);
    auto bars = graph({ { PLSummaryDisplayType::Bar, { 0, 50, 100, 25 }, PLUsageDetailWork, true } }, 60);
    graph({ { PLSummaryDisplayType::Line, { 10, 80, 40, 60 } } }, 50);
    colour(bars, seriesBlue);
    const QImage screen = paint(0, 150, 110);
    const QImage paper = paint(0, 150, 110, true, PLDrawContext::paper());
    EXPECT_TRUE(
        sameInkOnScreenAndPaper(screen, background(), paper, background(), 0.05, QStringLiteral("graph-paired")));
}

TEST_F(GraphRendererTest, ANegativeBarHangsBelowTheGroundLine)
{
    auto g = graph({ { PLSummaryDisplayType::Bar, { 40, -40 }, PLUsageDetailWorkVariance } }, 60);
    colour(g, seriesBlue);
    const QImage image = paint(0, 90, 60);
    // Ground at 60 − 30 + 0.5: the positive bar above it, the negative one below.
    EXPECT_TRUE(pixelIs(image, { 15, 20 }, seriesBlue, 80, "graph-negative"));
    EXPECT_TRUE(pixelIs(image, { 15, 45 }, background(), 10, "graph-negative"));
    EXPECT_TRUE(pixelIs(image, { 45, 45 }, seriesBlue, 80, "graph-negative"));
    EXPECT_TRUE(pixelIs(image, { 45, 20 }, background(), 10, "graph-negative"));
}

TEST_F(GraphRendererTest, AnOverAllocatedResourceGetsTheRedLineAtItsFullUnits)
{
    usageGraph({ 0, 720, 240 }, 1.5, false);
    const QImage image = paint(0, 120, 60);
    // 150 % over a peak of 150 %: the 100 % line at two thirds of the height, red above it in the bar.
    EXPECT_TRUE(pixelIs(image, { 100, 20 }, Qt::red, 40, "graph-usage"));
    EXPECT_TRUE(pixelIs(image, { 45, 10 }, Qt::red, 90, "graph-usage"));
    EXPECT_TRUE(pixelIs(image, { 45, 40 }, seriesBlue, 40, "graph-usage"));
    // 50 %: a bar of half the 40 points below the line.
    EXPECT_TRUE(pixelIs(image, { 75, 50 }, seriesBlue, 40, "graph-usage"));
    EXPECT_TRUE(pixelIs(image, { 75, 30 }, background(), 10, "graph-usage"));
}

// A resource's usage labels show only where their column holds them: one wider than its column is left out, so
// that neighbouring labels never run together ("0%100%200%") or show a cut-off part.
TEST_F(GraphRendererTest, AUsageLabelWiderThanItsColumnIsLeftOut)
{
    // Day 1: 99999 % ("99999%", wider than a 30-point column); day 2: 50 %.
    const auto g = usageGraph({ 0, 479995.2, 240 }, 1000, true);
    const QImage image = paint(0, 120, 60);
    const int band = int(PLGraphViewLayout::labelFontHeight(*g)) - 1;
    EXPECT_TRUE(areaIsFilledWith(image, QRect(30, 0, 28, band), background(), 40, "graph-usage-labels"))
        << "the label too wide for its column is left out";
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(60, 0, 28, band), background(), 40, "graph-usage-labels"))
        << "the one that fits shows";
}

TEST_F(GraphRendererTest, ALabelWiderThanItsSlotStaysInsideIt)
{
    // Slot 1 (x 29 … 59) is full height with a label far wider than its 30 points, drawn in the row's top
    // band; its neighbours, at 0, put theirs at the bottom.
    graph({ { PLSummaryDisplayType::Bar, { 0, 9999999, 0 }, PLUsageDetailWork, true } }, 60);
    const int band = int(PLGraphViewLayout::labelFontHeight(*graphs.front())) - 1;
    const QImage image = paint(0, 120, 60);
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(30, 0, 29, band), background(), 40, "graph-wide-label"));
    EXPECT_TRUE(areaIsFilledWith(image, QRect(0, 0, 28, band), background(), 40, "graph-wide-label"))
        << "nothing of it left of its slot";
    EXPECT_TRUE(areaIsFilledWith(image, QRect(61, 0, 29, band), background(), 40, "graph-wide-label"))
        << "nothing of it right of its slot";
}

TEST_F(GraphRendererTest, AUsageViewShadesThePastTheLastColumn)
{
    graph({ { PLSummaryDisplayType::Bar, { 0 } } }, 40);
    // 100 columns of 30 points: the timescale ends at 3000.
    const QImage image = paint(2900, 200, 40, false);
    EXPECT_TRUE(pixelIs(image, { 50, 20 }, background(), 10, "graph-past-end"));
    QColor shade = background();
    shade.setRgbF(shade.redF() * 0.85F + 0.06F, shade.greenF() * 0.85F + 0.06F, shade.blueF() * 0.85F + 0.06F);
    EXPECT_TRUE(pixelIs(image, { 150, 20 }, shade, 6, "graph-past-end"));
    // The Gantt chart draws no shade there.
    const QImage gantt = paint(2900, 200, 40, true);
    EXPECT_TRUE(pixelIs(gantt, { 150, 20 }, background(), 10, "graph-past-end-gantt"));
}

TEST_F(GraphRendererTest, TodayLineAndCustomRangeOverlay)
{
    graph({ { PLSummaryDisplayType::Bar, { 0 } } }, 40);
    config->setDrawsTodayIndicator(true);
    config->setTodayColor(PLColor::colorWithColor(QColor(0, 200, 0)));
    project.setCurrentDate(ganttSunday + 3 * 1440 + 600);
    const double todayX = timeline.posForDate(ganttSunday + 3 * 1440);
    QImage image = paint(0, 300, 40);
    EXPECT_TRUE(pixelIs(image, { int(todayX), 20 }, QColor(0, 200, 0), 10, "graph-today"));

    // A custom range from day 5 to day 8: outside it the overlay, and the today line (day 3) is gone.
    PLTimelineUndoData data = config->getTimelineUndoData();
    data.useCustomTimelineRange = true;
    data.customRangeStart = ganttSunday + 5 * 1440;
    data.customRangeEnd = ganttSunday + 8 * 1440;
    config->setTimelineUndoData(data);
    image = paint(0, 300, 40);
    const QColor overlay = config->backgroundOverlayColor()->color();
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(background());
    {
        QPainter p(&expected);
        p.fillRect(QRect(0, 0, 1, 1), overlay);
    }
    EXPECT_TRUE(pixelIs(image, { int(todayX), 20 }, expected.pixelColor(0, 0), 6, "graph-custom"));
    EXPECT_TRUE(pixelIs(image, { 280, 20 }, expected.pixelColor(0, 0), 6, "graph-custom"));
    EXPECT_TRUE(pixelIs(image, { 200, 20 }, background(), 6, "graph-custom"));
}

} // namespace
