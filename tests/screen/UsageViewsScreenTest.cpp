/*
 * Drives one document window by keys through two usage views and compares what the model says with
 * what the screen shows. The helpers turn a grid row and a day column into a scrolled position and
 * then into pixels of a grabbed screen. The steps build on each other: the assignment found in the
 * first view supplies the day and the resource checked in the second, and the edit is undone
 * before the resource is changed. Each change is followed by a wait, because the views redraw
 * later than the call that changes them.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableView.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentViewResources.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/ui/PLGraphArea.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/usage/ui/PLUsageDetailView.h"
#include "views/usage/ui/PLUsageIndikatorView.h"

#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Scrolls the grid so that the cell stands at its left edge.
void showCell(PLUsageDetailView* grid, int64_t gridRow, int64_t column)
{
    // Leaves 4 units free to the left of the cell and 40 above it, but does not scroll to a
    // negative position: a cell at (300, 25) gives (296, 0).
    const QRectF cell = grid->usageGeometry().rectForCell(gridRow, column);
    if (PLScrollView* scroll = grid->enclosingScrollView())
        scroll->scrollToDocumentPoint(QPointF(std::max(0.0, cell.x() - 4), std::max(0.0, cell.y() - 40)));
    EXPECT_TRUE(waitForDeferredWork("the grid scrolls to the cell"));
}

/// The pixels of a document rectangle of a view in a grabbed screen.
QRect screenPixels(const QImage& grabbed, const PLContentClientView* view, const QRectF& rect)
{
    // Only the corner goes through the view's scroll position; the size is taken over as it is, so
    // one document unit has to be one widget pixel. At a ratio of 2, a 40 by 16 cell whose corner
    // is at (150, 80) on the screen becomes 80 by 32 at (300, 160).
    const qreal ratio = grabbed.devicePixelRatio();
    const QRectF onScreen(view->mapToGlobal(view->widgetPointFromDocument(rect.topLeft()).toPoint()), rect.size());
    return { (onScreen.topLeft() * ratio).toPoint(), (onScreen.size() * ratio).toSize() };
}

PLContentViewUsage* currentUsageView(PLDocumentWindow* window)
{
    // Null while another kind of view is shown, which lets the waits below poll it until the
    // switch has happened.
    return dynamic_cast<PLContentViewUsage*>(window->controller()->currentView());
}

// The task usage view of the real window: the sheet's rows and, beside them, the grid's work values under
// the days the assignments cover, the strip naming the lines, the timescale above; a value typed into a
// cell shows and goes again with undo. Then the resource usage view with an over-allocated day.
TEST(UsageViewsScreen, TheGridStandsBesideTheSheetAndTakesATypedValue)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Declared before the controller, so the folder is removed only after the controller, with the
    // file it opened, is gone.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Usage.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    PLProject& project = *document->project();
    window->activateWindow();
    // The function keys work as shortcuts of the window, so it has to be active before the first
    // one is sent.
    ASSERT_TRUE(waitUntil([window] { return window->isActiveWindow(); }, "the window is active"));
    QTest::keyClick(window, Qt::Key_F6);
    ASSERT_TRUE(waitUntil([&] { return currentUsageView(window) != nullptr; }, "F6 shows the task usage view"));
    ASSERT_TRUE(waitForDeferredWork("the task usage view shows"));
    PLContentViewUsage* view = currentUsageView(window);
    PLUsageDetailView* grid = view->usageDetailView();
    ASSERT_NE(grid, nullptr);
    PLTableView* sheet = grid->tableView();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(grid->isVisible());

    // The first assignment row and a day of its work.
    uint64_t row = PLNotFound;
    for (uint64_t r = 0; r < sheet->numberOfEntries(); ++r) {
        if (dynamic_cast<PLAssignment*>(sheet->entryAtIndex(r))) {
            row = r;
            break;
        }
    }
    ASSERT_NE(row, PLNotFound);
    // The static cast relies on the loop above, which stopped at this row because the entry is an
    // assignment.
    auto* assignment = static_cast<PLAssignment*>(sheet->entryAtIndex(row));
    // This column number is used again in the resource usage view, so both views have to number
    // their days alike.
    const int64_t day = int64_t(grid->timelineView()->columnForDate(assignment->start()));
    // Without a value on the start day the pixel checks below would have nothing to find.
    ASSERT_TRUE(grid->valueForCellAtRow(int64_t(row), day).isValid());
    showCell(grid, int64_t(row), day);

    QImage grabbed = window->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-task-usage"));
    const QColor background = view->displayConfig()->effectiveBackgroundColor()->color();
    // The inset of 2 keeps the grid's lines from counting as drawing. The comparison of the row
    // positions further down takes it off again with top() - 2.
    const QRectF cell = grid->usageGeometry().rectForCell(int64_t(row), day).adjusted(2, 2, -2, -2);
    // A cell partly scrolled away would be read from whatever the screen shows in its place.
    ASSERT_TRUE(grid->visibleDocumentRect().contains(cell));
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, screenPixels(grabbed, grid, cell), background, 60, QStringLiteral("screen-task-usage")));
    // The strip names the line beside the row, the timescale labels its columns.
    const QRectF strip(2, cell.top(), grid->scaledIndikatorWidth() - 4, cell.height());
    EXPECT_TRUE(areaHoldsDrawing(grabbed, screenPixels(grabbed, grid->usageIndikatorView(), strip), background, 60,
        QStringLiteral("screen-task-usage")));
    const PLContentClientView* header = grid->timelineView();
    EXPECT_TRUE(areaHoldsDrawing(grabbed,
        screenPixels(grabbed, header, QRectF(header->documentOrigin(), QSizeF(200, grid->scaledHeaderHeight() - 2))),
        background, 60, QStringLiteral("screen-task-usage")));
    // The sheet's row stands on the same y as the grid's.
    EXPECT_EQ(sheet->mapToGlobal(sheet->widgetPointFromDocument(sheet->rectForRow(row).topLeft()).toPoint()).y(),
        grid->mapToGlobal(grid->widgetPointFromDocument(QPointF(0, cell.top() - 2)).toPoint()).y());

    // Typing a day's work.
    const QString before = grid->valueForCellAtRow(int64_t(row), day).toString();
    ASSERT_TRUE(grid->moveFocusedCellToRow(int64_t(row), day, true));
    grid->setFocus();
    // The first key goes to the grid and has to open the editor; the rest is typed into the editor
    // itself. The day must not hold this value already, or the comparison with the text before
    // fails.
    QTest::keyClick(grid, Qt::Key_2);
    ASSERT_TRUE(grid->isEditing());
    QTest::keyClicks(grid->editor(), QStringLiteral("h"));
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitForDeferredWork("the typed value is calculated and drawn"));
    const QString after = grid->valueForCellAtRow(int64_t(row), day).toString();
    EXPECT_NE(after, before);
    grabbed = window->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-task-usage-typed"));
    // The rectangle from before the edit is used again, so the recalculation must not move the row
    // or the day.
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, screenPixels(grabbed, grid, cell), background, 60, QStringLiteral("screen-task-usage-typed")));
    document->undoManager()->undo();
    ASSERT_TRUE(waitForDeferredWork("the undo"));
    EXPECT_EQ(grid->valueForCellAtRow(int64_t(row), day).toString(), before);

    // The resource usage view: the resource at half its units is over-allocated on the assignment's day.
    PLResource* resource = assignment->resource();
    ASSERT_NE(resource, nullptr);
    resource->setMaxUnits(0.25);
    // The project is recalculated before the view changes, so that the new view already finds the
    // load measured against the lowered units.
    project.setNeedsRecalc(true);
    project.recalcProject();
    QTest::keyClick(window, Qt::Key_F8);
    // The task usage view satisfies the first condition too, so the wait also asks for a different
    // object.
    ASSERT_TRUE(waitUntil([&] { return currentUsageView(window) && currentUsageView(window) != view; },
        "F8 shows the resource usage view"));
    ASSERT_TRUE(waitForDeferredWork("the resource usage view shows"));
    // The pointers are fetched anew, since the old ones belong to the first view. The row number
    // does not carry over either and is looked up by the resource.
    view = currentUsageView(window);
    grid = view->usageDetailView();
    sheet = grid->tableView();
    auto* config = dynamic_cast<PLUsageViewDisplayConfig*>(view->displayConfig());
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->indicateOverallocatedEntries());
    uint64_t resourceRow = PLNotFound;
    for (uint64_t r = 0; r < sheet->numberOfEntries(); ++r) {
        if (sheet->entryAtIndex(r) == resource)
            resourceRow = r;
    }
    ASSERT_NE(resourceRow, PLNotFound);
    // The model is asked first: if the day is not flagged as over-allocated, the test stops here
    // instead of blaming the drawing.
    const auto values = grid->cells().valuesForTableRow(resourceRow, uint64_t(day));
    ASSERT_TRUE(values.value(PLUsageDetailOverallocated).toBool());
    showCell(grid, int64_t(resourceRow), day);
    grabbed = window->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-resource-usage"));
    const QRectF over = grid->usageGeometry().rectForCell(int64_t(resourceRow), day).adjusted(2, 2, -2, -2);
    ASSERT_TRUE(grid->visibleDocumentRect().contains(over));
    const QColor attention = config->attentionColor()->color();
    const QRect pixels = screenPixels(grabbed, grid, over);
    bool attentionShown = false;
    // One pixel near the attention colour is enough and ends both loops. QRect's bottom() and
    // right() lie inside the rectangle, hence <=: a top of 100 and a height of 16 give rows 100 to
    // 115.
    for (int y = pixels.top(); y <= pixels.bottom() && !attentionShown; ++y) {
        for (int x = pixels.left(); x <= pixels.right() && !attentionShown; ++x)
            attentionShown = colorsMatch(grabbed.pixelColor(x, y), attention, 60);
    }
    EXPECT_TRUE(attentionShown);

    // The graph area opens under the grid.
    ASSERT_NE(view->graphArea(), nullptr);
    // The graph and the area's visibility are set on the configuration, not on the view, so the
    // test waits until the view has followed.
    config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    config->setSummaryGraphAreaVisible(true);
    EXPECT_TRUE(waitUntil([&] { return view->graphArea()->isAuxViewVisible(); }, "the graph area opens"));
}

} // namespace
