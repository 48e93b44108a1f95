/*
 * Checks how the timeline header reacts to the mouse and to its menu: resizing columns, showing
 * the period under the pointer, and changing the timescale. The header sits in a host window, and
 * both it and the tests read the display configuration of the same document. An action changes the
 * configuration, and after pending events have been processed the header is expected to show the
 * result, also after an undo. The pure geometry and width calculations are tested with numbers
 * first, then the same rules through real drags.
 */
#include "document/PLDocument.h"
#include "format/ui/PLFormatViewController.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fixture makes a visible, fixed-size header and starts each test with an empty undo history.
class TimelineHeaderInteractionTest : public ::testing::Test
{
protected:
    TimelineHeaderInteractionTest()
    {
        config = dynamic_cast<PLTimelineClientDisplayConfig*>(document.project()->currentConfig());
        host.resize(800, 200);
        header.setParent(&host);
        // At 100 %, so that dragged widths are whole points on screen and stored alike.
        header.setScaleFactor(1);
        // The height depends on the scale factor, so this has to come after the factor has been
        // set.
        header.resize(800, int(header.scaledHeaderHeight()));
        host.show();
        host.activateWindow();
        // The result is only stored, because a fatal assertion cannot be used in a constructor;
        // the hover test asserts it.
        windowActive = QTest::qWaitForWindowActive(&host);
        QCoreApplication::processEvents();
        // Forgets what the setup may have recorded, since the tests check that nothing can be
        // undone before or after certain drags.
        document.undoManager()->removeAllActions();
    }

    // The width that a column has while the configuration stores 0.
    double automatic() const { return header.timeline().minimumColumnWidth(); }
    /// A point in the bottom tier inside the right 3 points of a column.
    QPointF rightEdgeOf(uint64_t column) const
    {
        // Columns are laid out here in whole points. With a width of 40, column 2 ends at 120 and
        // the point is at 118, inside the strip that begins at 117.
        const double w = std::trunc(header.columnWidth());
        return { w * double(column) + w - 2, header.scaledHeaderHeight() - 2 };
    }
    // Finds a menu item by its object name, and by its tag if one is given: the switchTimescale
    // items share one name and differ only in their data. A negative tag matches any item; null
    // means that there is none.
    QAction* action(const QString& selector, int64_t tag = -1) const
    {
        for (QAction* a : header.contextMenu()->actions()) {
            if (a->objectName() == selector && (tag < 0 || a->data().toLongLong() == tag))
                return a;
        }
        return nullptr;
    }
    /// Presses on a point, moves by dx and releases.
    void drag(const QPointF& point, double dx)
    {
        // The start of 100 is arbitrary, as only the distance from it counts. If this assertion
        // fails it leaves only the helper, and the calling test goes on.
        ASSERT_TRUE(header.pressAtPoint(point, 100));
        EXPECT_TRUE(header.inColSizing());
        header.dragToWindowX(100 + dx);
        header.releaseDrag();
        EXPECT_FALSE(header.inColSizing());
        // Lets queued updates arrive, so that the header has taken the new width from the
        // configuration before the caller looks at it.
        QCoreApplication::processEvents();
    }

    PLDocument document;
    PLTimelineClientDisplayConfig* config = nullptr;
    QWidget host;
    // Declared after the host, so it is destroyed first and removes itself from its parent. In the
    // other order the host would try to delete this member as its child.
    PLTimelineHeaderView header { &document };
    bool windowActive = false;
};

// The strip around a boundary reaches from 3 points before it, included, to 3 points after it,
// excluded. With a width of 40 the boundary between columns 2 and 3 is at 120: 117 and 122.9 hit,
// 116 and 123 do not. The result is the column to the left of the boundary, the one being resized.
TEST_F(TimelineHeaderInteractionTest, TheResizeStripsAreTheOuterThreePointsOfBottomTierColumns)
{
    const PLTimelineGeometry& g = header.timeline();
    const double w = std::trunc(g.columnWidth());
    const double maxY = g.scaledHeaderHeight();
    const double bottomTier = maxY - 2;
    struct Case
    {
        double x;
        double y;
        uint64_t anchor;
    };
    const Case cases[] = {
        { 3 * w - 1, bottomTier, 2 },
        { 3 * w - 3, bottomTier, 2 },
        { 3 * w - 4, bottomTier, PLTimelineGeometry::notFound },
        { 3 * w + 0.5, bottomTier, 2 }, // the left strip of column 3 drags column 2
        { 3 * w + 2.9, bottomTier, 2 },
        { 3 * w + 3, bottomTier, PLTimelineGeometry::notFound },
        { 1, bottomTier, PLTimelineGeometry::notFound }, // the first column has no column before it
        { 3 * w - 1, 1, PLTimelineGeometry::notFound }, // an upper tier
        { -1, bottomTier, PLTimelineGeometry::notFound },
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.resizeAnchorAtPoint(c.x, c.y, maxY), c.anchor) << c.x << "," << c.y;
}

TEST_F(TimelineHeaderInteractionTest, DraggedWidthsStayBetweenTheAutomaticWidthAndTenTimesIt)
{
    const double w = 20;
    struct Case
    {
        double start;
        double offset;
        double width;
        PLColumnDragLimit limit;
    };
    // A start of 0 means automatic, and the offset then counts as the width itself: 30 gives 30,
    // not 20 + 30. The offset is rounded down, so -24.3 becomes -25 and 7.9 becomes 7. Landing
    // exactly on the minimum, as 45 - 25 = 20 does, is not reported as a limit; 45 - 40 = 5 is.
    const Case cases[] = {
        { 0, 0.5 * w, w, PLColumnDragLimit::Minimum }, // from automatic, less than W stays W
        { 0, 1.5 * w, 1.5 * w, PLColumnDragLimit::None },
        { 0, 12 * w, 10 * w, PLColumnDragLimit::Maximum },
        { 45, -25, w, PLColumnDragLimit::None },
        { 45, -24.3, 20, PLColumnDragLimit::None }, // the offset counts in whole points: 45 - 25
        { 45, -40, w, PLColumnDragLimit::Minimum },
        { 45, 7.9, 52, PLColumnDragLimit::None },
    };
    for (const Case& c : cases) {
        PLColumnDragLimit limit = PLColumnDragLimit::None;
        // The start, the offset and the result are screen widths, while the second argument is the
        // automatic width that sets both bounds.
        EXPECT_DOUBLE_EQ(columnWidthForDrag(c.start, w, c.offset, &limit), c.width) << c.start << " " << c.offset;
        EXPECT_EQ(limit, c.limit);
    }
}

// Runs several drags in a row on one header, each starting from the width that the previous part
// left, so the order of the blocks matters.
TEST_F(TimelineHeaderInteractionTest, AColumnDragStoresItsWidthAsOneUndoableChange)
{
    ASSERT_TRUE(config);
    const double w = automatic();
    PLUndoManager* undo = document.undoManager();
    // From automatic by less than W: still automatic, nothing recorded.
    drag(rightEdgeOf(2), std::floor(w / 2));
    EXPECT_EQ(config->detailColumnWidth(), 0);
    EXPECT_FALSE(undo->canUndo());

    // By 1.5 W: 1.5 W, one undo step, the columns follow the configuration.
    drag(rightEdgeOf(2), 1.5 * w);
    const double dragged = columnWidthForDrag(0, w, 1.5 * w);
    // The configuration keeps the width without the scale factor and in whole units, so the screen
    // width is divided by the factor and rounded down.
    EXPECT_EQ(config->detailColumnWidth(), int64_t(std::floor(dragged / header.scaleFactor())));
    EXPECT_DOUBLE_EQ(header.columnWidth(), dragged);
    EXPECT_TRUE(undo->canUndo());
    undo->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(config->detailColumnWidth(), 0);
    EXPECT_DOUBLE_EQ(header.columnWidth(), w);
    // Nothing left after a single undo shows that the drag recorded one step and not one for each
    // movement.
    EXPECT_FALSE(undo->canUndo());

    // Far right: ten times W.
    drag(rightEdgeOf(1), 30 * w);
    EXPECT_DOUBLE_EQ(header.columnWidth(), 10 * w);

    // From a custom width back to exactly the automatic width: stored as automatic (0).
    const double custom = header.columnWidth();
    // The distance is negative and takes the column from 10 W to W: with W = 40 that is 400 - 360
    // = 40. The stored value has to become 0 again rather than 40, so that the column goes on
    // following the automatic width.
    drag(rightEdgeOf(1), w - custom);
    EXPECT_EQ(config->detailColumnWidth(), 0);
    EXPECT_DOUBLE_EQ(header.columnWidth(), w);

    // A drag that ends where it began records nothing.
    undo->removeAllActions();
    // Gives the column a custom width first; its undo entry is cleared, so the drag by 0 is judged
    // alone.
    drag(rightEdgeOf(1), 1.5 * w);
    undo->removeAllActions();
    drag(rightEdgeOf(1), 0);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(TimelineHeaderInteractionTest, APressOutsideTheStripsStartsNoDragAndTheMouseDrivesOne)
{
    const double w = std::trunc(header.columnWidth());
    // The middle of a column is far from both strips, so the press is not taken and the sizing
    // state stays off.
    EXPECT_FALSE(header.pressAtPoint(QPointF(2 * w + w / 2, header.scaledHeaderHeight() - 2), 0));
    EXPECT_FALSE(header.inColSizing());

    // Press, move and release through the widget's events.
    const QPointF start = header.widgetPointFromDocument(rightEdgeOf(2));
    // Passes the widget, window and screen position of the same point, so the handlers may use any
    // of them. The buttons argument is the state after the event, hence none for the release.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(
            type, at, header.mapTo(&host, at), header.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&header, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    EXPECT_TRUE(header.inColSizing());
    send(QEvent::MouseMove, start + QPointF(2 * automatic(), 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(2 * automatic(), 0), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(header.inColSizing());
    // The drag starts from the automatic width, so moving by twice that width gives exactly twice
    // the width, not three times.
    EXPECT_DOUBLE_EQ(header.columnWidth(), 2 * automatic());
    EXPECT_EQ(config->detailColumnWidth(), int64_t(std::floor(2 * automatic() / header.scaleFactor())));
}

TEST_F(TimelineHeaderInteractionTest, HoveringAColumnShowsItsPeriodAndOutsideTheCustomRangeNothing)
{
    // The checks that follow are made with an active host window, so the test stops here if it
    // never became active.
    ASSERT_TRUE(windowActive);
    const double w = header.columnWidth();
    // The middle of the third column, which has index 2, a little above the lower edge of the
    // header.
    const QPointF inThird(2 * w + w / 2, header.scaledHeaderHeight() - 4);
    header.hoverAtPoint(inThird);
    EXPECT_EQ(header.currentColumnUnderMouse(), 2u);
    const QString text = header.currentTooltipString();
    EXPECT_FALSE(text.isEmpty());
    // The expected text is built from the same unit, tile factor and fiscal year setting as the
    // header uses, so the check does not depend on a fixed wording.
    EXPECT_EQ(text,
        config->tooltipStringForDate(header.dateForColumn(2), header.timeline().bottomUnit(),
            header.timeline().tileFactor(), config->needFiscalYear()));
    EXPECT_EQ(header.currentTooltipRect(), header.rectForColumn(2));
    // Within the same column the text stays; in the next it changes.
    header.hoverAtPoint(inThird + QPointF(3, 0));
    EXPECT_EQ(header.currentTooltipString(), text);
    header.hoverAtPoint(inThird + QPointF(w, 0));
    EXPECT_EQ(header.currentColumnUnderMouse(), 3u);

    // While the shared format window shows, hovering shows no period.
    PLFormatViewController::sharedController()->showForDocument(&document);
    QCoreApplication::processEvents();
    if (PLFormatViewController::isSharedControllerVisible()) {
        header.hoverAtPoint(inThird);
        EXPECT_TRUE(header.currentTooltipString().isEmpty());
        // As the document's window does when it closes: the shared window lets go of the document, which
        // this test destroys at its end (a later test would otherwise meet it in the window's pending work).
        PLFormatViewController::documentWindowWillClose(&document);
        QCoreApplication::processEvents();
    } else {
        // Reports the failure without leaving the test, so the custom range below is still
        // checked.
        ADD_FAILURE() << "the format window did not show";
    }

    // A custom range of columns 5 to 20: the columns right of it show nothing.
    config->setTimelineRangeFromDate(header.dateForColumn(5), header.dateForColumn(20));
    config->setUseCustomTimelineRange(true);
    QCoreApplication::processEvents();
    const double finish = header.posForDate(config->customTimelineFinishDateForCurrentUnit());
    // Makes sure that the point just after the range still lies within the 800 points of the
    // header. Otherwise an empty result could come from being outside the widget.
    ASSERT_LT(finish + 5, 800);
    header.hoverAtPoint(QPointF(finish + 5, 5));
    EXPECT_EQ(header.currentColumnUnderMouse(), PLTimelineGeometry::notFound);
    EXPECT_TRUE(header.currentTooltipString().isEmpty());
}

// Each command is triggered through its menu item and must be undone completely by one undo, so
// every case starts from the state the one before it started from.
TEST_F(TimelineHeaderInteractionTest, TheMenuCommandsChangeTheTimescaleWithUndo)
{
    ASSERT_TRUE(config);
    PLUndoManager* undo = document.undoManager();
    struct Case
    {
        QString selector;
        int64_t tag;
        // Tells whether the command took effect; the lambdas capture by reference and read the
        // configuration when called, not when the table is built.
        std::function<bool()> applied;
    };
    const Case cases[] = {
        { QStringLiteral("onTimelineDisplayOneLine:"), -1, [&] { return config->timelineDisplayType() == 1; } },
        { QStringLiteral("onTimelineDisplayTwoLines:"), -1, [&] { return config->timelineDisplayType() == 2; } },
        { QStringLiteral("switchTimescale:"), int64_t(PLTimelineUnitType::Week),
            [&] { return config->timelineUnitType(2) == PLTimelineUnitType::Week; } },
        { QStringLiteral("switchTimescale:"), int64_t(PLTimelineUnitType::Hour),
            [&] { return config->timelineUnitType(2) == PLTimelineUnitType::Hour; } },
        { QStringLiteral("zoomTimelineIn:"), -1,
            [&] { return config->getTimelineUndoData() != config->defaultData(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector.toStdString() + " " + std::to_string(c.tag));
        const PLTimelineUndoData before = config->getTimelineUndoData();
        QAction* item = action(c.selector, c.tag);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.applied());
        ASSERT_TRUE(undo->canUndo());
        undo->undo();
        QCoreApplication::processEvents();
        // Compares the whole timescale state, so a setting that the command changed on the side
        // and the undo missed would show up here.
        EXPECT_EQ(config->getTimelineUndoData(), before);
    }
    QAction* format = action(QStringLiteral("formatTimescale:"));
    ASSERT_TRUE(format);
    // This command is only validated and not triggered.
    EXPECT_TRUE(header.validateCommand(PLCommandId::FormatTimescale, format));
}

// Refusal is checked on three levels: validation, the commands themselves and the items of the
// menu.
TEST_F(TimelineHeaderInteractionTest, EveryCommandIsRefusedWhileTheWindowShowsASheet)
{
    QDialog sheet(&host);
    // A window-modal dialog with the host as its parent is what the header has to recognise as a
    // sheet.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(header.windowShowsSheet());
    const PLTimelineUndoData before = config->getTimelineUndoData();
    for (const QString& selector : { QStringLiteral("onTimelineDisplayOneLine:"), QStringLiteral("switchTimescale:"),
             QStringLiteral("zoomTimelineIn:"), QStringLiteral("zoomTimelineOut:"),
             QStringLiteral("zoomTimelineActual:"), QStringLiteral("toggleCustomTimeRange:") })
        EXPECT_FALSE(header.validateCommand(PLCommands::fromSpelling(selector), nullptr)) << selector.toStdString();
    // Calls the commands directly, past the validation, so each of them has to check for the sheet
    // on its own.
    header.zoomTimelineIn();
    header.onTimelineDisplayOneLine();
    header.toggleCustomTimeRange();
    header.switchTimescaleToUnitType(PLTimelineUnitType::Month);
    EXPECT_EQ(config->getTimelineUndoData(), before);
    EXPECT_FALSE(config->useCustomTimelineRange());
    // Emits the signal instead of opening the menu; the items take their enabled state when it
    // arrives.
    Q_EMIT header.contextMenu()->aboutToShow();
    for (QAction* item : header.contextMenu()->actions()) {
        if (!item->isSeparator()) {
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        }
    }
    // Once the sheet is hidden the command is valid again, even though the dialog object still
    // exists.
    sheet.hide();
    EXPECT_TRUE(header.validateCommand(PLCommandId::ZoomTimelineIn, nullptr));
}

} // namespace
