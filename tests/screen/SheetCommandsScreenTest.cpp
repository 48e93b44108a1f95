// The task sheet on screen: a right click on a row opens the row menu whose Copy puts the row on the
// clipboard; the find bar finds a word in the cells with the rest dimmed; the manage-columns popover lists
// the columns.

#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "grid/ui/PLManageColumnsPopoverController.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTextFinderBarViewController.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "support/PixelChecks.h"
#include "support/TaskSheetSetup.h"
#include "support/TestImages.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Gives the widget's rectangle in the pixels of a whole-screen grab. Position and size are both
// multiplied by the grab's ratio: at ratio 2, a widget at global (100, 50) sized 200 by 30 becomes
// a rectangle at (200, 100) sized 400 by 60. The result fits a grab only if the widget has not
// moved since.
QRect sheetScreenPixels(const QWidget* widget, qreal ratio)
{
    const QRectF global(QPointF(widget->mapToGlobal(QPoint(0, 0))), QSizeF(widget->size()));
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

} // namespace

TEST(SheetCommandsScreen, RowMenuCopyFindBarAndManageColumns)
{
    PL_REQUIRE_X_SERVER();
    PLDocument document;
    const QStringList names { "Design review", "Build", "Test", "Design sign-off", "Launch", "Retrospective" };
    document.project()->createTasks(uint64_t(names.size()), 0);
    for (int i = 0; i < names.size(); ++i)
        document.project()->visibleTasks().at(i)->setValue(names[i], QStringLiteral("PLTaskName"), false, false, {});

    // Declared after the document, so the window and the widgets under it are destroyed while the
    // document still exists.
    QWidget window;
    window.resize(900, 420);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scrollView = new PLScrollView(&window);
    layout->addWidget(scrollView);
    auto* sheet = new PLTasksView(&document);
    showEntryTableForTest(*sheet, document);
    scrollView->setDocumentView(sheet);
    sheet->reloadData();
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));

    // A right click on row 3 selects it and opens the row menu; its Copy copies the row.
    const uint64_t name = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    // The index is used to address a cell below, so a column that is not found must stop the test
    // here.
    ASSERT_LT(name, sheet->columnCount());
    const QPointF cell = sheet->rectForCellAtRow(3, name).center();
    const QPoint local = sheet->widgetPointFromDocument(cell).toPoint();
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, sheet->mapToGlobal(local));
    // sendEvent returns only after the handler has run, so the popped menu can be checked without
    // a wait.
    QCoreApplication::sendEvent(sheet, &click);
    ASSERT_EQ(sheet->lastPoppedMenu(), sheet->entryMenu());
    EXPECT_TRUE(sheet->entryMenu()->isVisible());
    EXPECT_TRUE(waitForWindowShown(sheet->entryMenu(), "the row menu shows"));
    EXPECT_TRUE(sheet->selectedEntries().contains(3));
    QAction* copy = nullptr;
    for (QAction* action : sheet->entryMenu()->actions()) {
        if (action->objectName() == QLatin1String("copy:"))
            copy = action;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    // Triggering the action from code does not close the menu as a user's click would, so it is
    // hidden by hand before the grabs.
    sheet->entryMenu()->hide();
    ASSERT_TRUE(waitForDeferredWork("the row menu closes"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Design sign-off")));

    // The find bar: the two cells with "design" lit, the rest dimmed.
    sheet->performTextFinderAction(PLTextFinder::ShowFindInterface);
    ASSERT_TRUE(sheet->textFinder()->isFindBarVisible());
    // The keys go straight to the search field, whichever widget has the focus. The lower-case
    // word must match "Design review" (row 0) and "Design sign-off" (row 3).
    QTest::keyClicks(sheet->textFinder()->findBar()->searchField(), QStringLiteral("design"));
    EXPECT_TRUE(waitUntil([sheet] { return sheet->textFinder()->matches().size() == 2u; }, "two cells match"))
        << sheet->textFinder()->matches().size() << " matches";
    ASSERT_TRUE(waitForDeferredWork("the matches are drawn"));
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    // Window 0 grabs the whole screen, so global positions times the ratio index into the image.
    // It reads what is on the display, hence the wait for the drawing first.
    QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-sheet-find-bar")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    const QRect bar = sheetScreenPixels(sheet->textFinder()->findBar(), ratio);
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, bar, grabbed.pixelColor(bar.topLeft() + QPoint(2, 2)), 40, QStringLiteral("screen-sheet-find-bar")));
    // A match is lit; the same place one row down is dimmed.
    const std::vector<QRectF> rects = sheet->rectsForCharacterRange(sheet->textFinder()->matches()[0]);
    ASSERT_FALSE(rects.empty());
    // The distance between two row tops. Below either matching row lies one without the word:
    // "Build" under row 0, "Launch" under row 3.
    const double rowHeight = sheet->rectForRow(1).top() - sheet->rectForRow(0).top();
    // Mean lightness of a rectangle given in the sheet's widget coordinates, read from the last
    // grab. QRect's right and bottom are inclusive, so the loops use <=; a rectangle without
    // pixels gives 0 instead of a division by zero.
    const auto lightness = [&](const QRectF& rect) {
        const QRect pixels
            = QRectF(QPointF(sheet->mapToGlobal(rect.topLeft().toPoint())) * ratio, rect.size() * ratio).toRect();
        double sum = 0;
        int count = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                sum += grabbed.pixelColor(x, y).lightness();
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    EXPECT_GT(lightness(rects[0]), lightness(rects[0].translated(0, rowHeight)));

    // Escape closes the bar; the manage-columns popover shows both lists.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->textFinder()->isFindBarVisible());
    sheet->columnEditColumns();
    PLManageColumnsPopoverController* columns = PLManageColumnsPopoverController::sharedController();
    ASSERT_TRUE(waitUntil([columns] { return columns->popoverVisible(); }, "the manage-columns popover opens"));
    ASSERT_TRUE(waitForDeferredWork("the manage-columns popover is drawn"));
    EXPECT_GT(columns->availableList()->model()->rowCount(), 0);
    EXPECT_GT(columns->assignedList()->model()->rowCount(), 0);
    grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-sheet-manage-columns")).isEmpty());
    // The viewport leaves out the list's frame. Its lower right corner is sampled as background,
    // which needs a list too short to reach it.
    const QRect lists = sheetScreenPixels(columns->assignedList()->viewport(), ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, lists, grabbed.pixelColor(lists.bottomRight() - QPoint(2, 2)), 40,
        QStringLiteral("screen-sheet-manage-columns")));
    // The test does not own this controller, so it closes the popover while the window and sheet
    // still exist.
    columns->close();
}
