/*
 * Exercises the chart view together with its paired sheet: sizes, lazy row layout, zoom,
 * selection, scrolling, menus, the mini toolbar and notifications. The plan is generated while the
 * fixture's members are being initialised, so that the views find it when they are constructed.
 * Layout happens on painting, so tests render the chart whenever they need rows laid out. Many
 * changes are delivered through the event loop, so a test turns it, or flushes the chart's pending
 * notifications, before checking the result.
 */
#include "controls/ui/PLMiniToolbarView.h"
#include "document/PLDocument.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestPartnerSheet.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A chart beside the fake sheet, wired as the Gantt content view wires them, over a generated plan of 400
/// tasks (100 summaries of three linked tasks each).
class BarViewTest : public ::testing::Test
{
protected:
    BarViewTest()
    {
        // The cast gives null if the current configuration is not a Gantt one, which some tests
        // assert before relying on it.
        config = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig());
        host.resize(900, 500);
        sheet.setParent(&host);
        sheet.setGeometry(0, 0, 300, 500);
        bar.setParent(&host);
        bar.setGeometry(300, 0, 600, 500);
        sheet.setPartnerView(&bar);
        bar.setTableView(&sheet);
        // Counts the chart's requests to tile the scroll view, so that the zoom test can tell one
        // from several.
        bar.tileScrollView = [this] { ++tiles; };
        sheet.reloadData();
        host.show();
        QCoreApplication::processEvents();
    }

    /// Paints the visible part of the chart as the screen does.
    QImage render() { return bar.grab().toImage(); }

    // The bar style of the standard style for normal tasks, against which default row heights are
    // compared.
    PLBarStyle* normalBarStyle() const
    {
        return project.styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"))->barStyle().get();
    }

    PLDocument document;
    PLProject& project = *document.project();
    PLGanttViewDisplayConfig* config = nullptr;

    /// The plan is made before the views, which read it when they are made.
    bool makePlan()
    {
        fillGeneratedPlan(project, 400);
        // Sorting comes before the timeline range is updated, and both before any view exists.
        project.sortVisibleTasks();
        if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig()))
            gantt->updateTimelineRange();
        return true;
    }

    // The value itself is unimportant. Its initialiser runs the planning at this point in the
    // member order: after the document and project it fills, and before the sheet and chart that
    // read them. Moving this line below the views would have them start on an empty plan.
    bool planned = makePlan();
    QWidget host;
    TestPartnerSheet sheet { &document };
    PLBarView bar { &document };
    // The counter is declared after the chart, but the callback that increments it is only
    // installed in the constructor's body, when all members are ready.
    int tiles = 0;
};

TEST_F(BarViewTest, AdoptsTheGanttConfigurationAndTheHeadersHeights)
{
    ASSERT_TRUE(config);
    EXPECT_EQ(bar.displayConfig(), config);
    EXPECT_EQ(bar.timelineView()->displayConfig(), config);
    EXPECT_DOUBLE_EQ(bar.headerHeight(), bar.timelineView()->headerHeight());
    EXPECT_DOUBLE_EQ(bar.scaledHeaderHeight(), bar.timelineView()->scaledHeaderHeight());
    EXPECT_EQ(bar.focusedRow(), 0);
    EXPECT_TRUE(bar.needsSelectionPathUpdate());
    // The sheet was told of the header's height when the chart was paired with it.
    EXPECT_GE(sheet.heightChanges, 1);
    // As wide as the timescale, as high as the sheet's rows.
    EXPECT_DOUBLE_EQ(bar.documentSize().width(),
        std::max(double(host.width()), double(bar.timelineView()->columnCount()) * bar.timelineView()->columnWidth()));
    EXPECT_DOUBLE_EQ(bar.documentSize().height(), double(sheet.rowsHeight()));
}

TEST_F(BarViewTest, AReloadLaysOutNothingUntilRowsAreShownAndThenOnlyThose)
{
    sheet.reloadData();
    // A reload drops the row layouts, and none is made again before the next paint.
    EXPECT_EQ(bar.chartLayout().laidOutRowCount(), 0);
    const QImage image = render();
    saveTestImage(image, QStringLiteral("barview-top"));
    const qsizetype shown = bar.chartLayout().laidOutRowCount();
    EXPECT_GT(shown, 0);
    // The last row a paint may reach: the view is 500 high and the layout adds its margin below.
    // Rows count from 0, so if this is row 20, at most 21 rows may be laid out.
    const uint64_t lastReached = sheet.rowIndexAtY(500 + PLGanttChartLayout::layoutMargin);
    EXPECT_LE(uint64_t(shown), lastReached + 1);
    EXPECT_TRUE(bar.chartLayout().layoutForRow(1));
    EXPECT_FALSE(bar.chartLayout().layoutForRow(sheet.entryCount() - 1));

    // The bar of a shown task is drawn where the layout puts it.
    const QRectF barRect = bar.chartLayout().barRectForRow(1).translated(-bar.documentOrigin());
    const QColor background = config->effectiveBackgroundColor()->color();
    EXPECT_TRUE(areaHoldsDrawing(image, barRect.toAlignedRect(), background, 30, QStringLiteral("barview-top")));

    // Scrolled down, the newly visible rows are laid out.
    const double y = double(sheet.rowInfos()[sheet.entryCount() - 5].rowOriginY);
    // Places the fifth row from the end 100 below the top edge, which brings the last row into
    // view as well.
    bar.setDocumentOrigin(QPointF(0, y - 100));
    // The image is not needed, but painting is what lays out the newly visible rows.
    render();
    EXPECT_TRUE(bar.chartLayout().layoutForRow(sheet.entryCount() - 1));
}

TEST_F(BarViewTest, RowHeightsFollowTheBarStyleAtTheMinimumAndAreScaledUpElsewhere)
{
    ASSERT_GT(sheet.entryCount(), 2u);
    const PLRowInfo& info = sheet.rowInfos()[2];
    const double minimum = double(info.minimumRowHeight());
    PLBarStyle* style = info.rowStyle->barStyle().get();
    ASSERT_TRUE(style);
    for (const double scale : { 1.0, 1.5, 2.0 }) {
        SCOPED_TRACE(scale);
        bar.setScaleFactor(scale);
        // A row at its minimum height gets the style's own minimum for the scale rather than a
        // multiplied height.
        EXPECT_DOUBLE_EQ(bar.scaledRowHeightForRowHeight(minimum, 2), style->minimumRowHeightForScaleFactor(scale));
        // One unit above the minimum the height is multiplied and rounded up. With a minimum of 20
        // at scale 1.5, 21 x 1.5 = 31.5 gives 32.
        EXPECT_DOUBLE_EQ(bar.scaledRowHeightForRowHeight(minimum + 1, 2), std::ceil((minimum + 1) * scale));
        EXPECT_DOUBLE_EQ(
            bar.scaledDefaultRowHeightForRowHeight(17), normalBarStyle()->minimumRowHeightForScaleFactor(scale));
    }
}

TEST_F(BarViewTest, ZoomTilesOnceKeepsOneHeaderHeightAndIgnoresTheSameScale)
{
    const int tilesBefore = tiles;
    // Picks a scale that differs from the current one, since setting the same scale again does
    // nothing and would leave the tile count unchanged.
    const double scale = bar.scaleFactor() == 2 ? 1.25 : 2;
    bar.setScaleFactor(scale);
    EXPECT_EQ(tiles, tilesBefore + 1);
    EXPECT_DOUBLE_EQ(bar.timelineView()->scaleFactor(), scale);
    EXPECT_DOUBLE_EQ(bar.scaledHeaderHeight(), bar.timelineView()->scaledHeaderHeight());
    bar.setScaleFactor(scale);
    EXPECT_EQ(tiles, tilesBefore + 1);

    // A change of the header's height reaches the sheet, which takes the chart's heights.
    const int heightChanges = sheet.heightChanges;
    // The configuration change reaches the views through the event loop, so the heights are
    // compared only after it has turned.
    config->setTimelineDisplayType(1);
    QCoreApplication::processEvents();
    EXPECT_GT(sheet.heightChanges, heightChanges);
    EXPECT_DOUBLE_EQ(bar.scaledHeaderHeight(), bar.timelineView()->scaledHeaderHeight());
    EXPECT_DOUBLE_EQ(bar.headerHeight(), bar.timelineView()->headerHeight());
}

TEST_F(BarViewTest, OnlyTheCriticalAndDatesWithTimeFlagsReloadTheSheet)
{
    ASSERT_TRUE(config);
    // The sheet reloads on its own after any configuration change; the chart's reaction is counted alone,
    // before the event loop turns.
    int reloads = sheet.reloads;
    config->setDrawsProgress(false);
    config->setLinkLayoutType(1);
    // Handles the chart's pending notifications now, without letting the sheet's own delayed
    // reload run and blur the count.
    bar.flushPendingNotifications();
    EXPECT_EQ(sheet.reloads, reloads);
    // Lets the sheet do its own reload, after which the baseline is read afresh for the next step.
    QCoreApplication::processEvents();
    reloads = sheet.reloads;
    // Changed together with a flag that needs no reload, the critical flag still leads to exactly
    // one.
    config->setIndicateCriticalTasks(!config->indicateCriticalTasks());
    config->setLinkLayoutType(2);
    bar.flushPendingNotifications();
    EXPECT_EQ(sheet.reloads, reloads + 1);
    EXPECT_EQ(bar.indicateCriticalTasks(), config->indicateCriticalTasks());
    QCoreApplication::processEvents();
    reloads = sheet.reloads;
    config->setShowsDatesWithTime(!config->showsDatesWithTime());
    bar.flushPendingNotifications();
    EXPECT_EQ(sheet.reloads, reloads + 1);
}

TEST_F(BarViewTest, TheSelectionBandFollowsTheSheetsSelectedRows)
{
    // Rows 2 to 4 are adjacent and row 6 stands apart, so the selection forms two bands. Four path
    // elements for each make the eight expected below.
    sheet.selectRowsForTest(PLIndexSet { 2, 3, 4, 6 });
    const QPainterPath& path = bar.selectionPath();
    ASSERT_EQ(path.elementCount(), 8);
    // The band begins one unit above its first row, and its first edge runs the full width of the
    // document.
    EXPECT_DOUBLE_EQ(path.elementAt(0).y, sheet.rectForRow(2).y() - 1);
    EXPECT_DOUBLE_EQ(path.elementAt(1).x, bar.documentSize().width());
    const QImage image = render();
    saveTestImage(image, QStringLiteral("barview-selection"));
    const QColor highlight = project.styleManager()->highlightColor()->color();
    // Samples the band's upper edge near the right side of the chart, which is 600 wide.
    EXPECT_TRUE(pixelIs(
        image, QPoint(590, int(sheet.rectForRow(2).y() - 1)), highlight, 30, QStringLiteral("barview-selection")));
    sheet.selectRowsForTest({});
    EXPECT_TRUE(bar.selectionPath().isEmpty());
}

TEST_F(BarViewTest, ScrollingARowIntoViewMovesOnlyForABarThatIsNotFullyVisible)
{
    // Hours: a timescale far wider than the view.
    config->formatTimelineForUnitType(PLTimelineUnitType::Hour);
    QCoreApplication::processEvents();
    // The furthest horizontal scroll position: the document's width less the view's 600. Starting
    // there puts the bar of row 1 out of view.
    const double far = std::max(0.0, bar.documentSize().width() - 600);
    ASSERT_GT(far, 1000);
    bar.setDocumentOrigin(QPointF(far, 40));
    const QRectF target = bar.chartLayout().barRectForRow(1);
    bar.scrollEntryAtRowIntoView(1);
    // The bar's left end is brought to a third of the view's width, 200 from the left, within the
    // scroll range. A bar at 500 gives an origin of 300, and one at 150 would give -50, which
    // becomes 0. The vertical position stays as it was.
    EXPECT_DOUBLE_EQ(bar.documentOrigin().x(), std::clamp(target.x() - 600.0 / 3, 0.0, far));
    EXPECT_DOUBLE_EQ(bar.documentOrigin().y(), 40);
    // Fully visible: nothing moves.
    const QPointF origin = bar.documentOrigin();
    bar.scrollEntryAtRowIntoView(1);
    EXPECT_EQ(bar.documentOrigin(), origin);
    // An empty row: nothing.
    bar.setDocumentOrigin(QPointF(far, 40));
    // A row index past the last entry must leave the origin alone.
    bar.scrollEntryAtRowIntoView(sheet.entryCount() + 3);
    EXPECT_EQ(bar.documentOrigin(), QPointF(far, 40));
}

TEST_F(BarViewTest, TheContextMenuSelectsAnUnselectedRowAndIsMissingBelowTheRows)
{
    sheet.setEntryMenu(new QMenu);
    // Any height inside the row would do; the centre keeps clear of its borders.
    const double y5 = sheet.rectForRow(5).center().y();
    EXPECT_EQ(bar.menuForPoint(QPointF(100, y5)), sheet.entryMenu());
    // The fake sheet logs its calls as text, so the selection made by the chart can be read back.
    EXPECT_TRUE(sheet.calls.contains(QStringLiteral("selectCell 5 1 0")));
    // Cleared so that the next check sees only what the second request does.
    sheet.calls.clear();
    // A selected row keeps the selection.
    EXPECT_EQ(bar.menuForPoint(QPointF(100, y5)), sheet.entryMenu());
    EXPECT_TRUE(sheet.calls.isEmpty());
    // Five units below the last row there is no entry, so no menu is offered.
    EXPECT_EQ(bar.menuForPoint(QPointF(100, double(sheet.rowsHeight()) + 5)), nullptr);
}

TEST_F(BarViewTest, ALiveRowResizeLaysOutOnlyTheResizedRow)
{
    // Rows 3 and 10 must have layouts before the resize for the checks below to mean anything.
    render();
    const PLBarLayout* below = bar.chartLayout().layoutForRow(10);
    ASSERT_TRUE(below);
    const QRectF relative = below->barRect;
    const double before = bar.chartLayout().barRectForRow(10).y();
    const uint64_t height = sheet.rowInfos()[3].scaledRowHeight;
    sheet.resizeRowLive(3, height + 20);
    // The same layout object is kept, not an equal one made anew. Its bar rectangle is relative to
    // the row, so it stays valid while the row moves: a bar at y 200 in the document is then found
    // at 220.
    EXPECT_EQ(bar.chartLayout().layoutForRow(10), below);
    EXPECT_EQ(below->barRect, relative);
    EXPECT_DOUBLE_EQ(bar.chartLayout().barRectForRow(10).y(), before + 20);
    // The resized row's own layout is discarded at once and made again by the next paint.
    EXPECT_FALSE(bar.chartLayout().layoutForRow(3));
    render();
    EXPECT_TRUE(bar.chartLayout().layoutForRow(3));
}

TEST_F(BarViewTest, TheDropMarkSpansTheVisibleWidth)
{
    bar.setDocumentOrigin(QPointF(250, 0));
    bar.tableViewDraggingRectChanged(QRectF(0, 40, 300, 18));
    // Only the vertical position and height come from the sheet's rectangle. The left edge is the
    // scroll origin, 250, and the width is the chart's 600 rather than the sheet's 300.
    EXPECT_EQ(bar.draggingRect(), QRectF(250, 40, 600, 18));
    // A null rectangle from the sheet removes the mark.
    bar.tableViewDraggingRectChanged(QRectF());
    EXPECT_TRUE(bar.draggingRect().isNull());
}

TEST_F(BarViewTest, TheMiniToolbarZoomsAndTogglesTheCustomRangeWithUndo)
{
    PLMiniToolbarView toolbar;
    toolbar.resize(600, PLMiniToolbarView::standardHeight());
    bar.setToolbarView(&toolbar);
    ASSERT_EQ(toolbar.items().size(), 6);
    PLMiniToolbarButton* range = bar.customTimelineRangeButton();
    ASSERT_TRUE(range);
    EXPECT_FALSE(range->isChecked());
    EXPECT_TRUE(range->text().isEmpty());
    // The gear is the last item and zooming in the first; the test finds both by position, so
    // reordering the toolbar breaks it.
    auto* gear = dynamic_cast<PLMiniToolbarButton*>(toolbar.items().last().data());
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->popupMenu(), bar.timelineView()->contextMenu());

    range->click();
    // The button's state and caption follow the configuration, so pending events are delivered
    // before they are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(config->useCustomTimelineRange());
    EXPECT_TRUE(range->isChecked());
    // Its alternate image is tinted in the highlight blue.
    const QImage on = range->icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal, QIcon::On).toImage();
    bool blue = false;
    for (int y = 0; y < on.height() && !blue; ++y) {
        // Only fully opaque pixels count, because the blended edges of the icon differ from the
        // tint. Each channel may be off by a little, and both loops stop at the first match.
        for (int x = 0; x < on.width() && !blue; ++x)
            blue = on.pixelColor(x, y).alpha() == 255 && colorsMatch(on.pixelColor(x, y), QColor(36, 108, 245), 2);
    }
    EXPECT_TRUE(blue);
    EXPECT_EQ(range->text(), config->timelineRangeCaption());
    EXPECT_FALSE(range->text().isEmpty());
    // A single undo has to turn the range off in the configuration and release the button too.
    document.undoManager()->undo();
    QCoreApplication::processEvents();
    EXPECT_FALSE(config->useCustomTimelineRange());
    EXPECT_FALSE(range->isChecked());

    // Zoom in through the first button, one undo step back.
    const PLTimelineUndoData before = config->getTimelineUndoData();
    auto* zoomIn = dynamic_cast<PLMiniToolbarButton*>(toolbar.items().first().data());
    ASSERT_TRUE(zoomIn);
    zoomIn->click();
    QCoreApplication::processEvents();
    EXPECT_NE(config->getTimelineUndoData(), before);
    EXPECT_EQ(bar.timelineView()->timeline().bottomUnit(), config->timelineUnitType(2));
    document.undoManager()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(config->getTimelineUndoData(), before);
}

TEST_F(BarViewTest, DocumentNotificationsOfOneTurnRelayOutOnceAndStopWhenTheViewHides)
{
    // Off screen, so that no paint lays rows out again behind the test's back.
    host.hide();
    QCoreApplication::processEvents();
    // Grabbing paints even a hidden widget, so rows are laid out once here and nothing repaints
    // them afterwards.
    render();
    ASSERT_GT(bar.chartLayout().laidOutRowCount(), 0);
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    // Three different notifications posted in one turn, all for the chart's own document.
    center.post(PLLinksDidChange, &document);
    center.post(CalendarsDidChange, &document);
    center.post(PLProjectInfoDidChange, &document);
    // Coalesced: nothing happens before the event loop turns.
    EXPECT_GT(bar.chartLayout().laidOutRowCount(), 0);
    QCoreApplication::processEvents();
    // The layouts are gone and stay gone, since a hidden chart gets no paint that would make them
    // again.
    EXPECT_EQ(bar.chartLayout().laidOutRowCount(), 0);

    // Hidden, it lets go of its document and hears nothing more; it draws plain white.
    bar.viewWillHide();
    EXPECT_EQ(bar.document(), nullptr);
    EXPECT_EQ(bar.displayConfig(), nullptr);
    // Posted after the chart has let go of the document, these must not bring back any drawing,
    // and the image below is checked for pure white with no tolerance.
    center.post(CalendarsDidChange, &document);
    center.post(PLDisplayConfigDidChanged, &document);
    QCoreApplication::processEvents();
    const QImage image = render();
    EXPECT_TRUE(areaIsFilledWith(image, image.rect(), Qt::white, 0, QStringLiteral("barview-hidden")));
}

} // namespace
