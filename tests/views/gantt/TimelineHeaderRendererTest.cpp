#include "GanttTestSupport.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <limits>

namespace {

class TimelineHeaderRendererTest : public GanttFixture
{
protected:
    TimelineHeaderRendererTest()
    {
        project.setStartDate(ganttMonday + 480);
        config->setTimelineTileFactor(1);
        resetup();
    }

    /// Reads the configuration's tiers and fonts and puts the range at Sunday 7 January 2024.
    void resetup()
    {
        PLTimelineSetup setup = timelineSetupFromConfig(*config, &project, 1);
        setup.rangeBegin = ganttSunday;
        setup.rangeEnd = ganttSunday + 100 * 1440;
        timeline.setSetup(setup);
        renderer.setSource(config.get(), &project);
        renderer.setFont(timelineHeaderFont(*config, 1));
    }

    QImage paint(const QRectF& dirty)
    {
        QImage image(int(dirty.width()), int(timeline.scaledHeaderHeight()) + 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.translate(-dirty.x(), 0);
        renderer.paint(painter, QRectF(dirty.x(), 0, dirty.width(), timeline.scaledHeaderHeight()),
            timeline.scaledHeaderHeight(), PLDrawContext::screen());
        return image;
    }

    QColor background() const { return config->effectiveBackgroundColor()->color(); }

    /// The top tier in months, its full label ("September 2026") and the abbreviated one ("Sep 2026") of
    /// September 2026, in the header's font.
    struct MonthLabels
    {
        QFontMetricsF metrics;
        PLDateTime september;
        QString full;
        QString abbreviated;
    };
    MonthLabels monthsOnTop()
    {
        config->setTimelineUnitType(PLTimelineUnitType::Month, 0);
        config->setTimelineDisplayFormat(60, 0);
        resetup();
        const PLDateTime september = dateTimeFromYearMonthDay(2026, 9, 1);
        return { QFontMetricsF(timelineHeaderFont(*config, 1)), september,
            config->formatTimelineValue(september, 0, 60), config->formatTimelineValue(september, 0, 61) };
    }

    PLTimelineHeaderRenderer renderer { timeline };
};

TEST_F(TimelineHeaderRendererTest, ColumnLinesLieAtTheColumnsAndWeekendsAreStriped)
{
    config->setDrawsWorkfreeIndicatorInTimeline(true);
    const QImage image = paint(QRectF(0, 0, 600, 0));
    saveTestImage(image, QStringLiteral("timeline-three-tiers"));
    const double maxY = timeline.scaledHeaderHeight();
    const double columnWidth = timeline.columnWidth();
    ASSERT_GE(columnWidth, 8);
    // Column 2 (Tuesday) has its line at its left edge; its inside near the top is background.
    const QRectF tuesday = timeline.rectForColumn(2, maxY);
    EXPECT_TRUE(pixelIsNot(image, QPoint(int(tuesday.x()), int(tuesday.y()) + 1), background(), 3,
        QStringLiteral("timeline-three-tiers")));
    EXPECT_TRUE(pixelIs(image, QPoint(int(tuesday.x() + 2), int(tuesday.y()) + 1), background(), 3,
        QStringLiteral("timeline-three-tiers")));
    // Saturday 13 January is column 6: striped in the work-free colour.
    const QRectF saturday = timeline.rectForColumn(6, maxY);
    EXPECT_TRUE(pixelIsNot(image, QPoint(int(saturday.x() + 2), int(saturday.y()) + 1), background(), 3,
        QStringLiteral("timeline-three-tiers")));
    // The bottom tier's label of Tuesday is drawn inside its cell.
    EXPECT_TRUE(areaHoldsDrawing(
        image, tuesday.adjusted(3, 2, -3, -1).toRect(), background(), 40, QStringLiteral("timeline-three-tiers")));
}

TEST_F(TimelineHeaderRendererTest, OneTwoAndThreeTiersFillTheirRows)
{
    for (int tiers : { 1, 2, 3 }) {
        config->setTimelineDisplayType(tiers);
        resetup();
        const QImage image = paint(QRectF(0, 0, 400, 0));
        const QString name = QStringLiteral("timeline-%1-tiers").arg(tiers);
        saveTestImage(image, name);
        const double rowHeight = timeline.rowHeight();
        EXPECT_EQ(timeline.scaledHeaderHeight(), rowHeight * tiers);
        // Each tier shown has its bottom line.
        for (int row = 0; row < tiers; ++row) {
            const int y = int(timeline.scaledHeaderHeight() - row * rowHeight - 1);
            EXPECT_TRUE(pixelIsNot(image, QPoint(200, y), background(), 3, name)) << row;
        }
        // Labels in the top tier shown.
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(4, 2, 390, int(rowHeight) - 3), background(), 40, name));
    }
}

TEST_F(TimelineHeaderRendererTest, ACustomRangeIsOverlaidAndClippedOutside)
{
    config->setTimelineRangeFromDate(ganttSunday + 7 * 1440, ganttSunday + 14 * 1440);
    config->setUseCustomTimelineRange(true);
    resetup();
    double x0 = 0;
    double x1 = 0;
    ASSERT_TRUE(renderer.customRange(&x0, &x1));
    ASSERT_LT(x0, x1);
    const QImage image = paint(QRectF(0, 0, 800, 0));
    saveTestImage(image, QStringLiteral("timeline-custom-range"));
    const int y = 1;
    // Outside: the overlay and no lines or labels; inside: the background.
    EXPECT_TRUE(pixelIsNot(image, QPoint(int(x0) - 15, y), background(), 2, QStringLiteral("timeline-custom-range")));
    EXPECT_TRUE(areaIsFilledWith(image, QRect(1, 0, int(x0) - 12, int(timeline.scaledHeaderHeight())),
        image.pixelColor(1, y), 2, QStringLiteral("timeline-custom-range")));
    EXPECT_TRUE(
        pixelIs(image, QPoint(int((x0 + x1) / 2) + 3, y), background(), 3, QStringLiteral("timeline-custom-range")));
}

TEST_F(TimelineHeaderRendererTest, WeeksAreNumberedFromTheProjectsWeek)
{
    // The project starts on Sunday 14 January, where a week begins (weeks begin on Sunday).
    project.setStartDate(ganttSunday + 7 * 1440);
    config->setTimelineDisplayFormat(46, 1);
    ASSERT_TRUE(config->timelineNeedColumnIndex(1));
    resetup();
    const auto cells = renderer.cellsForTier(1, QRectF(0, 0, 20 * timeline.columnWidth(), 10));
    ASSERT_GE(cells.size(), 3u);
    EXPECT_EQ(cells[0].start, ganttSunday);
    EXPECT_EQ(renderer.labelForCell(1, cells[0]), QStringLiteral("-1"));
    EXPECT_EQ(renderer.labelForCell(1, cells[1]), QStringLiteral("1"));
    EXPECT_EQ(renderer.labelForCell(1, cells[2]), QStringLiteral("2"));
    EXPECT_EQ(cells[1].x, 7 * timeline.columnWidth());
    EXPECT_EQ(cells[1].width, 7 * timeline.columnWidth());
    // Bottom-tier cells start at the columns and count from the project's start.
    const auto days = renderer.cellsForTier(2, QRectF(3 * timeline.columnWidth() + 1, 0, 10, 10));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].x, 3 * timeline.columnWidth());
    EXPECT_EQ(days[0].index, 3 - 7);
}

TEST_F(TimelineHeaderRendererTest, AHugeMinuteRangeDrawsOnlyTheVisibleColumns)
{
    config->setTimelineTileFactor(0);
    PLTimelineSetup setup = timelineSetupFromConfig(*config, &project, 1);
    setup.units = { PLTimelineUnitType::Hour, PLTimelineUnitType::Minute, PLTimelineUnitType::Minute };
    setup.rangeBegin = ganttSunday;
    setup.rangeEnd = ganttSunday + (int64_t(1) << 50);
    timeline.setSetup(setup);
    EXPECT_EQ(timeline.tileFactor(), 1u);
    const auto cells = renderer.cellsForTier(2, QRectF(1.0e12, 0, 1280, 10));
    EXPECT_LE(cells.size(), size_t(1280 / timeline.columnWidth()) + 2);
    const QImage image = paint(QRectF(1.0e12, 0, 1280, 0));
    EXPECT_FALSE(image.isNull());
}

TEST(TimelineLabelAtEdge, AContinuedUnitKeepsItsLabelAtTheEdgeUntilItsEndPushesItOut)
{
    const struct
    {
        double cellX, cellRight, visibleLeft, advance, left;
        const char* what;
    } cases[] = {
        { 100, 300, 50, 40, 100, "begins right of the edge: its own place" },
        { 50, 300, 50, 40, 50, "begins at the edge" },
        { 0, 300, 100, 40, 100, "continued, room to spare: at the edge" },
        { 0, 147, 100, 40, 100, "continued, the label and insets just fit" },
        { 0, 130, 100, 40, 83, "continued, too little room: ends with its unit" },
        { 0, 130, 100, 39.2, 83, "the advance is rounded up" },
        { -500, 90, 100, 40, 43, "ended before the edge: out of sight with its unit" },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(timelineLabelLeftAtEdge(c.cellX, c.cellRight, c.visibleLeft, c.advance), c.left) << c.what;
}

TEST_F(TimelineHeaderRendererTest, AnUpperUnitBegunLeftOfTheVisibleEdgeShowsItsLabelThere)
{
    config->setTimelineDisplayType(3);
    resetup();
    const double columnWidth = timeline.columnWidth();
    // The second top-tier unit, seen from inside it.
    const auto units = renderer.cellsForTier(0, QRectF(0, 0, 200 * columnWidth, 10));
    ASSERT_GE(units.size(), 2u);
    const PLTimelineCell unit = units[1];
    const QString& text = renderer.labelForCell(0, unit);
    ASSERT_FALSE(text.isEmpty());
    const double advance = QFontMetricsF(timelineHeaderFont(*config, 1)).horizontalAdvance(text);
    // Past where the label would end in the unit's own place, inside a column.
    const double edge = unit.x + std::ceil(advance) + 8 + std::floor(columnWidth / 2);
    ASSERT_GT(unit.x + unit.width, edge + advance + 20) << "the unit holds its label past the edge";

    EXPECT_EQ(renderer.labelRectForCell(0, unit, 0, text).left(), unit.x + 4) << "no visible edge set";
    renderer.setVisibleLeft(edge);
    const QRectF box = renderer.labelRectForCell(0, unit, 0, text);
    EXPECT_EQ(box.left(), edge + 4);
    EXPECT_EQ(box.right(), unit.x + unit.width - 3);
    const auto days = renderer.cellsForTier(2, QRectF(edge, 0, 10, 10));
    ASSERT_FALSE(days.empty());
    ASSERT_LT(days[0].x, edge);
    EXPECT_EQ(renderer.labelRectForCell(2, days[0], 0, text).left(), days[0].x + 4)
        << "the bottom tier's cells keep their place";

    // In pixels: the label is drawn just right of the edge; without the edge that stretch is empty.
    const double rowHeight = timeline.rowHeight();
    const QRect labelArea(4, 2, int(advance), int(rowHeight) - 4);
    const QImage shown = paint(QRectF(edge, 0, 400, 0));
    saveTestImage(shown, QStringLiteral("timeline-continued-label"));
    EXPECT_TRUE(areaHoldsDrawing(shown, labelArea, background(), 40, QStringLiteral("timeline-continued-label")));
    renderer.setVisibleLeft(std::numeric_limits<double>::lowest());
    const QImage before = paint(QRectF(edge, 0, 400, 0));
    saveTestImage(before, QStringLiteral("timeline-continued-label-unset"));
    EXPECT_TRUE(areaIsFilledWith(before, labelArea, background(), 3, QStringLiteral("timeline-continued-label-unset")));
}

TEST_F(TimelineHeaderRendererTest, WithoutAConfigurationTheHeaderIsWhite)
{
    renderer.setSource(nullptr, nullptr);
    const QImage image = paint(QRectF(0, 0, 100, 0));
    EXPECT_TRUE(areaIsFilledWith(
        image, QRect(0, 0, 100, int(timeline.scaledHeaderHeight())), Qt::white, 0, QStringLiteral("timeline-blank")));
}

// A label wider than its cell takes the widest of its unit's other date formats that fits, and the narrowest
// when none does; a label that fits and a numbered tier keep their own format.
TEST_F(TimelineHeaderRendererTest, ALabelTooWideForItsCellTakesAShorterFormatOfItsUnit)
{
    const auto [metrics, september, full, abbreviated] = monthsOnTop();
    const QString month = config->formatTimelineValue(september, 0, 62);
    const QString shortest = config->formatTimelineValue(september, 0, 64);
    ASSERT_GT(metrics.horizontalAdvance(full), metrics.horizontalAdvance(abbreviated));
    const auto cellOf = [&](double room) { return PLTimelineCell { september, 0, room + 7, 0 }; };
    EXPECT_EQ(renderer.labelForCell(0, cellOf(metrics.horizontalAdvance(full) + 1)), full);
    EXPECT_EQ(renderer.labelForCell(0, cellOf(metrics.horizontalAdvance(full) - 1)), abbreviated);
    const QString narrow = renderer.labelForCell(0, cellOf(metrics.horizontalAdvance(shortest) + 0.5));
    EXPECT_LE(metrics.horizontalAdvance(narrow), metrics.horizontalAdvance(shortest) + 0.5) << narrow.toStdString();
    EXPECT_NE(narrow, month);
    EXPECT_EQ(renderer.labelForCell(0, cellOf(2)), shortest) << "none fits: the narrowest";
    // A numbered tier counts its units whatever the width.
    config->setTimelineDisplayFormat(66, 0);
    resetup();
    EXPECT_EQ(renderer.labelForCell(0, cellOf(1)), config->formatTimelineValue(september, 0, 66));
}

// A unit begun left of the visible edge shows its label right of the edge in the widest of its unit's formats
// that fits between the edge and the unit's end ("Sep 2026" where "September 2026" has no room), as a printed
// page does at its left edge; it slides out with its unit only where no form fits.
TEST_F(TimelineHeaderRendererTest, AUnitContinuedAtTheVisibleEdgeTakesTheFormThatFitsThere)
{
    const auto [metrics, september, full, abbreviated] = monthsOnTop();
    ASSERT_GT(metrics.horizontalAdvance(full), metrics.horizontalAdvance(abbreviated));
    const PLTimelineCell unit { september, 0, 400, 0 };
    struct Case
    {
        double roomRightOfEdge;
        QString label;
        const char* what;
    };
    for (const Case& c : { Case { 300, full, "room to spare: the full label" },
             Case { std::ceil(metrics.horizontalAdvance(full)) + 7, full, "the full label just fits" },
             Case { std::ceil(metrics.horizontalAdvance(full)) + 6, abbreviated, "a shorter form" },
             Case {
                 std::ceil(metrics.horizontalAdvance(abbreviated)) + 7, abbreviated, "the shorter form just fits" } }) {
        renderer.setVisibleLeft(unit.x + unit.width - c.roomRightOfEdge);
        const QString text = renderer.labelForCell(0, unit);
        EXPECT_EQ(text, c.label) << c.what;
        EXPECT_EQ(renderer.labelRectForCell(0, unit, 0, text).left(), renderer.visibleLeft() + 4)
            << c.what << ": the label starts right of the edge";
    }
    renderer.setVisibleLeft(std::numeric_limits<double>::lowest());
    EXPECT_EQ(renderer.labelForCell(0, unit), full) << "no visible edge set";
}

} // namespace
