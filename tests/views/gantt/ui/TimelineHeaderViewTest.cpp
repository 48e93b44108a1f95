/*
 * Checks a timeline header widget against the configuration it displays. The fixture takes the
 * configuration from a new document, places the header in a shown host widget and gives it a
 * parent that counts the header's calls. Tests change the configuration, run the event loop so
 * that the header applies the change, and then compare its geometry, the parent's counters or a
 * grabbed image. Painting tests scroll by setting the document origin, so they subtract that
 * origin to get from document positions to image pixels.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Takes the place of the view around the header: it counts what the header reports and hands the
// header back on request. The pointer stays null until the fixture sets it.
class RecordingParent : public PLTimelineParentView
{
public:
    void timescaleDidChange() override { ++timescaleChanges; }
    void timelineHeightDidChange() override { ++heightChanges; }
    PLTimelineHeaderView* timelineView() override { return header; }

    PLTimelineHeaderView* header = nullptr;
    int timescaleChanges = 0;
    int heightChanges = 0;
};

class TimelineHeaderViewTest : public ::testing::Test
{
protected:
    TimelineHeaderViewTest()
    {
        // The cast gives null when the current configuration is of another type, which is why each
        // test asserts config before using it.
        config = dynamic_cast<PLTimelineClientDisplayConfig*>(document.project()->currentConfig());
        header.setParentView(&parent);
        parent.header = &header;
        host.resize(800, 200);
        header.setParent(&host);
        header.resize(800, int(header.scaledHeaderHeight()));
        host.show();
        // Runs what the set-up has queued, so that a test body starts from a header that has
        // settled.
        QCoreApplication::processEvents();
    }

    // Declared before header, whose initializer takes its address, so it is built earlier and
    // destroyed later.
    PLDocument document;
    PLTimelineClientDisplayConfig* config = nullptr;
    // Declared before header so that header is destroyed first and leaves its Qt parent by itself.
    // In the other order, host's destructor would delete a child that is a plain member and not on
    // the heap.
    QWidget host;
    PLTimelineHeaderView header { &document };
    RecordingParent parent;
};

TEST_F(TimelineHeaderViewTest, AdoptsTheCurrentTimescaleAndAnswersThroughItsGeometry)
{
    ASSERT_TRUE(config);
    EXPECT_EQ(header.displayConfig(), config);
    EXPECT_EQ(header.rangeBegin(), config->timelineStartDate());
    EXPECT_EQ(header.rangeEnd(), config->timelineFinishDate());
    EXPECT_GT(header.columnCount(), 0u);
    EXPECT_EQ(header.height(), int(std::ceil(header.scaledHeaderHeight())));
    EXPECT_EQ(header.columnAtPoint(QPointF(-1, 0)), PLTimelineGeometry::notFound);
    EXPECT_EQ(header.dateAtPos(QPointF(-1, 0)), PLNoDate);
    // Date and column must lead back to each other: column 3 gives a date, and that date gives
    // column 3.
    const PLDateTime third = header.dateForColumn(3);
    EXPECT_EQ(header.posForDate(third), header.timeline().posForDate(third));
    EXPECT_EQ(header.columnForDate(third), 3u);
    // Columns start at multiples of the width cut to whole points: with a width of 30.6, column 3
    // starts at 90, not at 91.8. The document's width below uses the uncut width and never drops
    // below the 800 points of the widget.
    EXPECT_EQ(header.rectForColumn(3).x(), 3 * std::trunc(header.columnWidth()));
    EXPECT_EQ(header.documentSize().width(), std::max(800.0, header.columnCount() * header.columnWidth()));
    EXPECT_FALSE(header.workFreePath(0, 2000).isEmpty());

    // Without a configuration: no dates, no minutes, a white header.
    PLTimelineHeaderView empty(nullptr);
    EXPECT_EQ(empty.dateForColumn(0), PLNoDate);
    EXPECT_EQ(empty.minutesPerColumn(), 0);
}

TEST_F(TimelineHeaderViewTest, FollowsTheConfigurationsNotifications)
{
    ASSERT_TRUE(config);
    const double threeTiers = header.scaledHeaderHeight();
    config->setTimelineDisplayType(1);
    // Changes of one event-loop turn are applied once, after it.
    EXPECT_DOUBLE_EQ(header.scaledHeaderHeight(), threeTiers);
    QCoreApplication::processEvents();
    // The default configuration shows three tiers of equal height, so one tier leaves a third: 60
    // points would become 20.
    EXPECT_DOUBLE_EQ(header.scaledHeaderHeight(), threeTiers / 3);
    EXPECT_EQ(header.height(), int(std::ceil(threeTiers / 3)));
    // The counter also holds whatever the set-up reported, so this asks for at least one call, not
    // for an exact number.
    EXPECT_GE(parent.heightChanges, 1);

    // A dragged column width is stored unscaled; the automatic width makes it automatic again.
    const double automatic = header.timeline().minimumColumnWidth();
    // Unlike the display type above, the new width is in force at once, without a turn of the
    // event loop.
    header.setScaledCustomColumnWidth(automatic + 20);
    // Rounded down after the scale is taken out: 61 points at scale 2 are stored as 30. A stored 0
    // stands for the automatic width.
    EXPECT_EQ(config->detailColumnWidth(), int64_t(std::floor((automatic + 20) / header.scaleFactor())));
    EXPECT_EQ(header.columnWidth(), automatic + 20);
    header.setScaledCustomColumnWidth(automatic);
    EXPECT_EQ(config->detailColumnWidth(), 0);
    EXPECT_EQ(header.columnWidth(), automatic);

    const int before = parent.timescaleChanges;
    config->formatTimelineForUnitType(PLTimelineUnitType::Week);
    config->setTimelineTileFactor(2);
    QCoreApplication::processEvents();
    // Both changes fall into one turn of the event loop, so the parent hears of them in a single
    // call.
    EXPECT_EQ(parent.timescaleChanges, before + 1);
    EXPECT_EQ(header.timeline().tileFactor(), 2u);
    EXPECT_GT(parent.timescaleChanges, before);
    // Tiers count from the top, so index 2 is the bottom one, even though this test shows a single
    // tier.
    EXPECT_EQ(header.timeline().bottomUnit(), config->timelineUnitType(2));
}

TEST_F(TimelineHeaderViewTest, PaintsTheVisiblePartOfAWideTimescale)
{
    ASSERT_TRUE(config);
    config->setTimelineDisplayType(3);
    QCoreApplication::processEvents();
    // A whole number keeps the scrolled columns on whole pixels, which the pixel comparison at the
    // end needs.
    const double middle = std::floor(header.documentSize().width() / 2);
    header.setDocumentOrigin(QPointF(middle, 0));
    const QImage image = header.grab().toImage();
    saveTestImage(image, QStringLiteral("timeline-header-view"));
    const QColor background = config->effectiveBackgroundColor()->color();
    EXPECT_TRUE(areaHoldsDrawing(
        image, QRect(0, 0, 800, image.height()), background, 40, QStringLiteral("timeline-header-view")));
    // The line of the first column wholly in view lies where its rectangle says.
    const uint64_t column = header.columnAtPoint(QPointF(middle + 50, 0));
    const QRectF cell = header.rectForColumn(column);
    // From document to image: a cell at 5040 with the origin at 5000 is found at pixel 40. The
    // pixel 3 further right lies inside the cell and must differ from the line.
    const int x = int(cell.x() - middle);
    const QColor line = image.pixelColor(x, int(cell.y()) + 1);
    EXPECT_FALSE(colorsMatch(line, image.pixelColor(x + 3, int(cell.y()) + 1), 2)) << x;
}

TEST_F(TimelineHeaderViewTest, TheTopTiersUnitContinuedFromTheLeftIsLabelledAtTheLeftEdge)
{
    ASSERT_TRUE(config);
    config->setTimelineDisplayType(3);
    QCoreApplication::processEvents();
    // Scrolled to the middle of the second top-tier unit, far past where its label begins.
    const auto units = header.renderer().cellsForTier(0, QRectF(0, 0, 200 * header.columnWidth(), 10));
    ASSERT_GE(units.size(), 2u);
    // A second unit at 300 that is 300 wide, with columns of 30, gives 450 + 15 = 465.
    const double edge = std::floor(units[1].x + units[1].width / 2) + std::floor(header.columnWidth() / 2);
    header.setDocumentOrigin(QPointF(edge, 0));
    const QImage image = header.grab().toImage();
    saveTestImage(image, QStringLiteral("timeline-header-continued-unit"));
    const QColor background = config->effectiveBackgroundColor()->color();
    const int rowHeight = int(header.timeline().rowHeight());
    // Looks at a narrow strip at the left edge, inside the top row and 2 pixels clear of its upper
    // and lower bounds. A label left at the unit's beginning would be scrolled out of view, and
    // the strip would be empty.
    EXPECT_TRUE(areaHoldsDrawing(
        image, QRect(4, 2, 12, rowHeight - 4), background, 40, QStringLiteral("timeline-header-continued-unit")));
}

} // namespace
