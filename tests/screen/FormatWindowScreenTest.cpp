/*
 * Drives the format window through its controllers above a real document window and judges the
 * outcome from grabs of the whole screen, so stacking, painting and undo are checked together.
 * Each test copies the same project file to a temporary folder, opens it, picks an item in the
 * format outline, hands a colour to a picker and compares pixels of the chart, the sheet or the
 * preview. Small helpers turn widget coordinates into pixels of the grab. Layout, page changes and
 * repaints run later in the event loop, so a change is followed by a wait before the next grab.
 */
#include "ScreenTestSupport.h"
#include "controls/ui/PLColorPicker.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "format/ui/PLFormatViewController.h"
#include "format/ui/PLFormatViewDocumentController.h"
#include "format/ui/PLFormatViewEntryController.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "format/ui/PLStyleEditAdvancedBarController.h"
#include "format/ui/PLStyleEditAdvancedController.h"
#include "format/ui/PLStyleEditAdvancedTableController.h"
#include "format/ui/PLStyleEditSimpleController.h"
#include "format/ui/PLStylePreviewView.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "styles/PLBarStyle.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

/// The screen pixel of a widget's point in the grabbed image.
QColor screenPixel(const QImage& grabbed, const QWidget* widget, const QPoint& point)
{
    // Widget and global coordinates are device-independent, while the grab is addressed in
    // physical pixels: at a ratio of 2 the global point (100, 50) is read at pixel (200, 100). No
    // screen offset is subtracted, so the grabbed screen has to start at the global origin.
    const QPoint global = widget->mapToGlobal(point);
    return grabbed.pixelColor(QPointF(QPointF(global) * grabbed.devicePixelRatio()).toPoint());
}

/// Whether some pixel of the widget's area (in its coordinates) is the colour within the tolerance.
bool areaShowsColour(
    const QImage& grabbed, const QWidget* widget, const QRectF& area, const QColor& colour, int tolerance)
{
    // The corner is rounded to a whole point before scaling, then the rectangle grows outwards to
    // whole pixels. Clipping to the grab keeps pixelColor() in range; an area wholly off the
    // screen becomes empty and gives false.
    const qreal ratio = grabbed.devicePixelRatio();
    const QRect pixels = QRectF(QPointF(widget->mapToGlobal(area.topLeft().toPoint())) * ratio, area.size() * ratio)
                             .toAlignedRect()
                             .intersected(grabbed.rect());
    // QRect's bottom() and right() are the last pixels inside, hence the inclusive bounds: a top
    // of 10 and a height of 5 cover rows 10 to 14.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (colorsMatch(grabbed.pixelColor(x, y), colour, tolerance))
                return true;
        }
    }
    return false;
}

/// Waits until the page of the chosen item shows: it is chosen a moment after the item, then slides in.
::testing::AssertionResult waitForPage(PLFormatViewController* format)
{
    // The delay has to pass first: until the page is chosen no slide has begun, so a check for a
    // finished transition could succeed at once with the old page still showing.
    if (auto chosen = waitForTimersDueWithin(PLFormatViewController::SelectDelayMs, "the page is chosen"); !chosen)
        return chosen;
    if (auto slid = waitUntil([format] { return !format->transitionInProgress(); }, "the page slides in"); !slid)
        return slid;
    return waitForDeferredWork("the page is drawn");
}

// The format window opened from the toolbar floats over the document window; a document colour chosen for
// the Gantt view repaints the chart behind it, and the document's undo takes it back.
TEST(FormatWindowScreen, OpensFromTheToolbarOverTheWindowAndRecoloursTheChartBehindIt)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Declared before the controller and so destroyed after it: the copied file's folder outlives
    // the controller that opened it. Working on a copy keeps the shared test data untouched.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    window->setGeometry(40, 40, 1400, 800);
    PLDocument* document = window->document();
    // The window manager applies the new geometry asynchronously and the layout follows it. Both
    // waits come before sizes and positions are read, or the probes below would be computed from
    // the old geometry.
    ASSERT_TRUE(waitForWindowManager(window, "the window takes its new place"));
    ASSERT_TRUE(waitForDeferredWork("the window is laid out again"));
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->barView(), nullptr);

    QAction* item = window->controller()->toolbarItemWithIdentifier(QStringLiteral("PLToolbarItemFormat"));
    ASSERT_NE(item, nullptr);
    // QAction::trigger() does nothing on a disabled action, so the state is asserted first;
    // otherwise the failure would only surface later as a missing format window.
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    PLFormatViewController* format = window->controller()->formatViewController();
    ASSERT_NE(format, nullptr);
    ASSERT_TRUE(waitForWindowShown(format, "the format window shows"));
    ASSERT_TRUE(waitForPage(format));
    format->selectOutlineViewItem(format->tree().viewsItem());
    ASSERT_TRUE(waitForPage(format));
    ASSERT_EQ(format->currentEditController(), format->generalEditController());

    // Grabbing window 0 takes the screen as displayed, not one widget's own rendering, so the
    // picture shows which window really lies on top.
    QScreen* screen = window->screen();
    QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-format-window"));
    const QRect parent = window->frameGeometry();
    const QRect own = format->frameGeometry();
    // The format window is expected centred across its parent and 40 below the parent's top: a
    // parent frame starting at y 80 puts it at 120, give or take 2.
    EXPECT_NEAR(own.center().x(), parent.center().x(), 2);
    EXPECT_NEAR(own.top(), parent.top() + 40, 2);
    // The outline and the general page are drawn.
    QTreeView* outline = format->outlineView();
    const qreal ratio = grabbed.devicePixelRatio();
    const QPoint outlineOrigin = outline->mapToGlobal(QPoint(0, 0));
    // Only the top 120 points of the outline are examined. The pixel near its top right corner, 3
    // points in from the edge, stands for the empty background that the drawing has to differ
    // from.
    const QRect outlinePixels(outlineOrigin * ratio, QSize(outline->width(), 120) * ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, outlinePixels, screenPixel(grabbed, outline, QPoint(outline->width() - 3, 2)),
        40, QStringLiteral("screen-format-outline")));
    QWidget* page = format->generalEditController();
    const QPoint pageOrigin = page->mapToGlobal(QPoint(0, 0));
    // Here the background sample comes from the page's bottom right corner, while the drawing is
    // looked for in the top 150 points.
    EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(pageOrigin * ratio, QSize(page->width(), 150) * ratio),
        screenPixel(grabbed, page, QPoint(page->width() - 3, page->height() - 3)), 40,
        QStringLiteral("screen-format-general-page")));

    // A point of the chart that the format window leaves uncovered.
    PLBarView* chart = view->barView();
    const QPoint probe(chart->width() - 12, chart->height() - 12);
    // Both sides are in global coordinates. The same probe serves all three grabs, so neither
    // window may move between them; under the format window it would read that window's colour
    // instead of the chart's.
    ASSERT_FALSE(own.contains(chart->mapToGlobal(probe)));
    PLContentViewDisplayConfig* config = document->project()->currentConfig();
    // Kept by value, so the old colour is still at hand for the comparisons after the undo.
    const QColor before = config->effectiveBackgroundColor()->color();
    EXPECT_TRUE(colorsMatch(screenPixel(grabbed, chart, probe), before, 12));

    // The Gantt view's page: a document colour from the picker.
    format->selectOutlineViewItem(format->tree().currentViewItem());
    ASSERT_TRUE(waitForPage(format));
    ASSERT_EQ(format->currentEditController(), format->documentEditController());
    const QColor chosen(170, 40, 40);
    // The picker is told of the colour directly, as if a colour panel had reported it, so no panel
    // has to be opened and operated.
    format->documentEditController()->colorPicker(0)->colorPanelDidChangeColor(PLColor::colorWithColor(chosen));
    ASSERT_TRUE(waitForDeferredWork("the chart is recoloured"));
    const QColor after = config->effectiveBackgroundColor()->color();
    EXPECT_TRUE(colorsMatch(after, chosen, 12));
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-format-recoloured"));
    // The pixel is compared with the colour the configuration now reports, not with the chosen
    // one, so a small deviation in the stored colour does not add to one from painting.
    EXPECT_TRUE(colorsMatch(screenPixel(grabbed, chart, probe), after, 12));

    // A single undo() has to restore the background, so the picker's change must form one undo
    // step. The stored colour is held to a tolerance of 2, the screen pixel to 12.
    document->undoManager()->undo();
    ASSERT_TRUE(waitForDeferredWork("the undo recolours the chart"));
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-format-undone"));
    EXPECT_TRUE(colorsMatch(config->effectiveBackgroundColor()->color(), before, 2));
    EXPECT_TRUE(colorsMatch(screenPixel(grabbed, chart, probe), before, 12));
    // The page follows the undo.
    ASSERT_TRUE(format->documentEditController()->colorPicker(0)->currentColor());
    // This shows only that the picker has let go of the chosen colour; which colour it returned to
    // is not compared here.
    EXPECT_NE(format->documentEditController()->colorPicker(0)->currentColor()->color(), chosen);

    // The windows close while the controller and the folder still exist, and the wait lets the
    // deferred part of closing run before either is destroyed.
    format->closeWindow();
    window->close();
    EXPECT_TRUE(waitForDeferredWork("the windows close"));
}

// The Gantt view's normal-task style in the simple editor: a bar colour recolours the preview's bar and the
// chart's bars behind the format window, and Undo typed in the format window brings the old colour back.
TEST(FormatWindowScreen, TheSimpleEditorsBarColourShowsInThePreviewAndTheChartAndUndoTakesItBack)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    window->setGeometry(40, 40, 1400, 800);
    PLDocument* document = window->document();
    ASSERT_TRUE(waitForWindowManager(window, "the window takes its new place"));
    ASSERT_TRUE(waitForDeferredWork("the window is laid out again"));
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    PLBarView* chart = view->barView();
    ASSERT_NE(chart, nullptr);
    window->controller()->formatView();
    PLFormatViewController* format = window->controller()->formatViewController();
    ASSERT_TRUE(waitForWindowShown(format, "the format window shows"));
    ASSERT_TRUE(waitForPage(format));

    // The normal-task style under the Gantt view.
    PLFormatTreeItem* normal = nullptr;
    PLFormatTreeItem* ganttItem = format->tree().currentViewItem();
    ASSERT_NE(ganttItem, nullptr);
    // The style key identifies the item, so the test does not depend on the children's order or on
    // displayed titles. Children without a style are passed over, and a missing match is caught by
    // the assertion after the loop.
    for (int i = 0; i < ganttItem->childCount(); ++i) {
        PLFormatTreeItem* child = ganttItem->child(i);
        if (child->style() && child->style()->key() == QLatin1String("PLTaskTypeNormal"))
            normal = child;
    }
    ASSERT_NE(normal, nullptr);
    format->selectOutlineViewItem(normal);
    ASSERT_TRUE(waitForPage(format));
    PLFormatViewEntryController* page = format->entryEditController();
    ASSERT_EQ(format->currentEditController(), page);
    PLStyleEditSimpleController* editor = page->simpleEditor();
    // The editor and its bar section must both be showing, because the test is about a colour that
    // a user could pick on this page.
    ASSERT_FALSE(editor->isHidden());
    ASSERT_FALSE(editor->barContainer()->isHidden());
    // The format window keeps to one side, so that bars of the chart stay in sight.
    format->move(window->frameGeometry().right() - format->width() - 10, window->frameGeometry().top() + 40);
    ASSERT_TRUE(waitForWindowManager(format, "the format window moves aside"));
    ASSERT_TRUE(waitForDeferredWork("the chart is drawn where the format window was"));

    const QColor chosen(20, 150, 40);
    editor->cpBarColor()->colorPanelDidChangeColor(PLColor::colorWithColor(chosen));
    ASSERT_TRUE(waitForDeferredWork("the bars are recoloured"));
    QScreen* screen = window->screen();
    QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-format-bar-colour"));
    PLStylePreviewView* preview = page->previewView();
    // The rectangle is in the preview's own coordinates and is used again after the undo, which
    // relies on a colour change leaving the preview's layout as it was.
    const QRectF previewBar = preview->previewLayout().demoBarRect;
    EXPECT_TRUE(areaShowsColour(grabbed, preview, previewBar, chosen, 16));

    // Bars of normal tasks left of the format window show the colour.
    const QRect covered = format->frameGeometry();
    // Counts the bars really compared. Three are enough, and the check after the loop keeps the
    // test from passing when every row was skipped.
    int shown = 0;
    PLGridView* sheet = chart->tableView();
    ASSERT_NE(sheet, nullptr);
    // Positions from the timeline and the sheet are document coordinates; taking off the chart's
    // scroll origin gives widget coordinates. With an origin of 300, a task starting at 450 is
    // drawn at x 150.
    const double originX = chart->documentOrigin().x();
    for (uint64_t row = 0; row < sheet->entryCount() && shown < 3; ++row) {
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
        if (!task || task->summary() || task->milestone())
            continue;
        const QRectF rowRect = sheet->rectForRow(row);
        const double left = chart->timelineView()->posForDate(task->start()) - originX;
        const double right = chart->timelineView()->posForDate(task->finish()) - originX;
        // The area spans the full row height, although the bar may be lower than the row: one
        // matching pixel is enough, so the bar's exact height need not be known.
        const QRectF bar(left, rowRect.y() - chart->documentOrigin().y(), right - left, rowRect.height());
        // Bars below the chart's lower edge, wholly outside it sideways, narrower than 4 points or
        // touched by the format window are skipped, as their colour may not be visible. The bar is
        // mapped to global coordinates because the covered frame is given in them.
        if (bar.bottom() > chart->height() || bar.right() < 0 || bar.left() > chart->width() || bar.width() < 4
            || covered.intersects(QRect(chart->mapToGlobal(bar.topLeft().toPoint()), bar.size().toSize())))
            continue;
        EXPECT_TRUE(areaShowsColour(grabbed, chart, bar, chosen, 16)) << row;
        ++shown;
    }
    EXPECT_GT(shown, 0);

    // Undo, typed in the format window.
    format->raise();
    format->activateWindow();
    // Keyboard shortcuts depend on the active window, so the key sequence is sent only after the
    // activation has been waited for. The undo must work from here although the undo manager
    // belongs to the document.
    EXPECT_TRUE(waitUntil([format] { return format->isActiveWindow(); }, "the format window is active"));
    QTest::keySequence(format->outlineView(), QKeySequence::Undo);
    ASSERT_TRUE(waitForDeferredWork("the undo recolours the bars"));
    grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-format-bar-colour-undone"));
    EXPECT_FALSE(areaShowsColour(grabbed, preview, previewBar, chosen, 16));
    // The style is asked of the tree item again after the undo, so the check reads the item's
    // present style and not one remembered from before the change.
    const auto style = normal->style();
    ASSERT_TRUE(style && style->barStyle());
    EXPECT_FALSE(colorsMatch(style->barStyle()->barStrokeColorForBarType(0)->color(), chosen, 2));
    (void)document;

    format->closeWindow();
    window->close();
    EXPECT_TRUE(waitForDeferredWork("the windows close"));
}

// The advanced editor on the Gantt view's normal-task style: a fill for the progress bar shows on the
// chart's progress bars only, and a background for a new Start column style on the sheet's Start cells only.
TEST(FormatWindowScreen, TheAdvancedEditorColoursTheProgressBarsAndTheStartCells)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    window->setGeometry(40, 40, 1400, 800);
    PLDocument* document = window->document();
    // Half done gives each normal task a progress bar that ends in the middle of its bar, which
    // the areas compared at the end rely on. It is set before the waits, so that the calculation
    // is finished when the chart is examined.
    for (const auto& task : document->project()->tasks()) {
        if (!task->summary() && !task->milestone())
            task->setValue(0.5, QStringLiteral("PLTaskPercentComplete"), true, false, {});
    }
    ASSERT_TRUE(waitForWindowManager(window, "the window takes its new place"));
    ASSERT_TRUE(waitForDeferredWork("the progress is calculated and drawn"));
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    PLBarView* chart = view->barView();
    ASSERT_NE(chart, nullptr);
    window->controller()->formatView();
    PLFormatViewController* format = window->controller()->formatViewController();
    ASSERT_TRUE(waitForWindowShown(format, "the format window shows"));
    ASSERT_TRUE(waitForPage(format));
    PLFormatTreeItem* normal = nullptr;
    PLFormatTreeItem* ganttItem = format->tree().currentViewItem();
    ASSERT_NE(ganttItem, nullptr);
    for (int i = 0; i < ganttItem->childCount(); ++i) {
        PLFormatTreeItem* child = ganttItem->child(i);
        if (child->style() && child->style()->key() == QLatin1String("PLTaskTypeNormal"))
            normal = child;
    }
    ASSERT_NE(normal, nullptr);
    format->selectOutlineViewItem(normal);
    ASSERT_TRUE(waitForPage(format));
    PLFormatViewEntryController* page = format->entryEditController();
    ASSERT_EQ(format->currentEditController(), page);
    // The page is switched from the simple to the advanced editor here; the assertion that follows
    // makes sure that the pickers used below belong to the editor in view.
    page->advancedClicked();
    PLStyleEditAdvancedController* advanced = page->advancedEditor();
    ASSERT_FALSE(advanced->isHidden());
    // Leaves a gap of 10 to the document window's right edge: with that edge at 1439 and a format
    // window 500 wide, x becomes 929. The chart's left part stays uncovered for the pixel checks.
    format->move(window->frameGeometry().right() - format->width() - 10, window->frameGeometry().top() + 40);
    ASSERT_TRUE(waitForWindowManager(format, "the format window moves aside"));
    ASSERT_TRUE(waitForDeferredWork("the chart is drawn where the format window was"));

    const QColor progressFill(230, 120, 0);
    PLStyleEditAdvancedBarController* bars = advanced->cpcBar();
    // The part chosen decides which bar the fill goes to. The assertion pins it to bar type 1
    // before the colour is set, so a wrong selection shows up here and not as a puzzling pixel
    // mismatch.
    bars->selectPart(10);
    ASSERT_EQ(bars->curBarType(), 1);
    bars->fillColor()->colorPanelDidChangeColor(PLColor::colorWithColor(progressFill));
    const QColor startBackground(40, 170, 220);
    PLStyleEditAdvancedTableController* cells = advanced->cpcTable();
    // Adding the column style must leave a row selected in the table; this is asserted before the
    // background is picked.
    cells->addColumnStyle(QStringLiteral("PLTaskStart"));
    ASSERT_FALSE(cells->selectedRows().isEmpty());
    cells->backgroundColorPicker()->colorPanelDidChangeColor(PLColor::colorWithColor(startBackground));
    ASSERT_TRUE(waitForDeferredWork("the progress bars and the Start cells are recoloured"));
    QScreen* screen = window->screen();

    const QRect covered = format->frameGeometry();
    PLGridView* sheet = chart->tableView();
    ASSERT_NE(sheet, nullptr);
    int startColumn = -1;
    int otherColumn = -1;
    // Finds the Start column and, as a counterexample, the first column that is neither Start nor
    // the disclosure name column. The counterexample shows that the background does not spread
    // over the whole row.
    for (size_t i = 0; i < sheet->dataCells().size(); ++i) {
        const QString& identifier = sheet->dataCells()[i]->identifier();
        if (identifier == QLatin1String("PLTaskStart"))
            startColumn = int(i);
        else if (otherColumn < 0 && identifier != QLatin1String("PLTaskNameForDisclosure"))
            otherColumn = int(i);
    }
    ASSERT_GE(startColumn, 0);
    ASSERT_GE(otherColumn, 0);
    // The Start column may lie right of the sheet's visible part.
    sheet->scrollColumnToVisible(uint64_t(startColumn));
    ASSERT_TRUE(waitForDeferredWork("the sheet scrolls to the Start column"));
    const QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-format-advanced"));
    // Read only after the scroll has settled, since scrolling to the Start column can change the
    // origin that the cell rectangles are shifted by.
    const QPointF sheetOrigin = sheet->documentOrigin();
    const double originX = chart->documentOrigin().x();
    int progressShown = 0;
    int startShown = 0;
    for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
        auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
        // Only the normal tasks' rows have the normal-task style.
        if (!task || task->summary() || task->milestone())
            continue;
        // Cells are shifted into widget coordinates and clipped to the visible sheet. With an
        // origin of 450, a cell at 500 that is 80 wide starts at 50, and a sheet 100 wide leaves
        // 50 of it; a cell scrolled out becomes empty and fails the size test below.
        const QRectF visible(QPointF(0, 0), QSizeF(sheet->size()));
        const QRectF start
            = sheet->rectForCellAtRow(row, uint64_t(startColumn)).translated(-sheetOrigin).intersected(visible);
        const QRectF other
            = sheet->rectForCellAtRow(row, uint64_t(otherColumn)).translated(-sheetOrigin).intersected(visible);
        if (start.width() > 8 && start.height() > 8) {
            // Taking 2 points off each side keeps borders and rounded edges out of the comparison,
            // so a neighbouring cell's background cannot decide it. The minimum size above
            // guarantees that more than 4 points remain.
            EXPECT_TRUE(areaShowsColour(grabbed, sheet, start.adjusted(2, 2, -2, -2), startBackground, 12)) << row;
            if (other.width() > 8) {
                EXPECT_FALSE(areaShowsColour(grabbed, sheet, other.adjusted(2, 2, -2, -2), startBackground, 12)) << row;
            }
            ++startShown;
        }
        const QRectF rowRect = sheet->rectForRow(row);
        const double left = chart->timelineView()->posForDate(task->start()) - originX;
        const double right = chart->timelineView()->posForDate(task->finish()) - originX;
        const double y = rowRect.y() - chart->documentOrigin().y();
        // The first half of the bar is done: the progress bar; the last fifth is not.
        const QRectF done(left + 2, y, (right - left) * 0.4, rowRect.height());
        const QRectF open(right - (right - left) * 0.2, y, (right - left) * 0.2 - 2, rowRect.height());
        // Very short bars are left out: one of 7 points gives a done area of 2.8. Bars reaching
        // past the chart's sides or bottom, or lying under the format window, are skipped too,
        // since both areas have to be in view.
        if (done.width() < 3 || open.right() > chart->width() || done.left() < 0
            || y + rowRect.height() > chart->height()
            || covered.intersects(QRect(chart->mapToGlobal(QPoint(int(left), int(y))), QSize(int(right - left), 20))))
            continue;
        EXPECT_TRUE(areaShowsColour(grabbed, chart, done, progressFill, 16)) << row;
        EXPECT_FALSE(areaShowsColour(grabbed, chart, open, progressFill, 16)) << row;
        ++progressShown;
    }
    // Cells and bars are counted apart, because a row can qualify for one check and not the other;
    // each check must have run at least once.
    EXPECT_GT(startShown, 0);
    EXPECT_GT(progressShown, 0);

    format->closeWindow();
    window->close();
    EXPECT_TRUE(waitForDeferredWork("the windows close"));
}

} // namespace
