// The task sheet on screen: the constraint list of a task row opens under its cell from the cell's button;
// a task row dragged in the row strip onto another row moves the task there.

#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/ui/PLComboWindow.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableIndikatorView.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/PixelChecks.h"
#include "support/TaskSheetSetup.h"
#include "support/TestImages.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

/// The sheet with the platform drag replaced by a drop at `dropAt` (sheet widget coordinates), delivered
/// through the sheet's own drag tracking and drop handling; the pointer work before it is real.
class ScreenDragSheet : public PLTasksView
{
public:
    using PLTasksView::PLTasksView;
    // Takes the place of the blocking platform drag. The data is checked first, as during a drag,
    // and then dropped at the same point. The unique_ptr keeps it alive until the return, so the
    // raw pointers handed to the check and the drop event stay valid.
    Qt::DropAction execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap&) override
    {
        // Counted before the check, so a refused drop still shows that a drag was started.
        ++drags;
        // The check wants document coordinates while the drop event below wants widget
        // coordinates, so only this call converts `dropAt`.
        const Qt::DropAction operation = checkDragForType(
            PLTaskPBoardType, documentPointFromWidget(dropAt), data.get(), Qt::CopyAction | Qt::MoveAction, true);
        QDropEvent drop(dropAt, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        dropEvent(&drop);
        // A drop that the sheet does not accept is reported as IgnoreAction, whatever the check
        // answered before.
        return drop.isAccepted() ? operation : Qt::IgnoreAction;
    }
    // Must be set before the mouse move that starts the drag, since execRowDrag reads it at that
    // moment.
    QPointF dropAt;
    int drags = 0;
};

// Turns a rectangle in widget coordinates into pixels of a whole-screen grab. With a ratio of 2,
// an 80 x 20 area whose corner is at global (100, 50) becomes 160 x 40 pixels at (200, 100).
QRect screenPixels(const QWidget* widget, const QRectF& local, qreal ratio)
{
    const QRectF global(QPointF(widget->mapToGlobal(local.topLeft().toPoint())), local.size());
    return QRectF(global.topLeft() * ratio, global.size() * ratio).toRect();
}

} // namespace

TEST(TaskSheetListAndDragScreen, TheConstraintListOpensUnderItsCellAndADraggedRowMoves)
{
    PL_REQUIRE_X_SERVER();
    // The application's drag buffer lives in the document controller.
    PLDocumentController documents;
    // Locals are destroyed in reverse order, so the window and its scroll view, declared further
    // down, go before the document the sheet works on.
    PLDocument document;
    PLProject& project = *document.project();
    const QStringList names { "Design", "Build", "Test", "Launch", "Review" };
    project.createTasks(uint64_t(names.size()), 0);
    for (int i = 0; i < names.size(); ++i) {
        const auto& task = project.visibleTasks().at(i);
        task->setValue(names[i], QStringLiteral("PLTaskName"), false, false, {});
        // Constraints are the scheduler's: only automatically scheduled tasks have them.
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    }
    // Marked and recalculated before the sheet exists, so the sheet first loads tasks that already
    // went through the scheduler in their automatic mode.
    project.setNeedsRecalc(true);
    project.recalcProject();

    QWidget window;
    window.resize(900, 420);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scrollView = new PLScrollView(&window);
    layout->addWidget(scrollView);
    auto* sheet = new ScreenDragSheet(&document);
    showEntryTableForTest(*sheet, document);
    // Added before reloadData; the test later finds the column by its identifier and so does not
    // depend on where it lands.
    sheet->displayConfig()->addColumn(
        project.taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskConstraintType")), 2,
        sheet->displayConfig()->currentTableName());
    scrollView->setDocumentView(sheet);
    sheet->reloadData();
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));

    // A click on the focused constraint cell's button opens the list under the cell.
    const uint64_t column = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskConstraintType"));
    // The index is unsigned: a "not found" of -1 would wrap to a huge number and fail here instead
    // of being used as a column.
    ASSERT_LT(column, sheet->columnCount());
    // The button belongs to the focused cell, so the focus has to be in place before the button is
    // pressed.
    sheet->selectCellAtRow(1, int64_t(column), false);
    ASSERT_TRUE(waitForDeferredWork("the cell is focused"));
    const QRectF cell = sheet->rectForCellAtRow(1, column);
    const QRectF button = sheet->dataCellAtIndex(column)->buttonRectForCellRect(cell);
    // Cell and button rectangles are in document coordinates; mouse events need the sheet's widget
    // coordinates.
    const QPoint press = sheet->widgetPointFromDocument(button.center()).toPoint();
    ASSERT_EQ(sheet->focusedCell().x, int64_t(column));
    QTest::mousePress(sheet, Qt::LeftButton, {}, press);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, press);
    // The release starts the edit; the list opens a moment later.
    EXPECT_TRUE(sheet->isEditing());
    // The shared popup can still be null at first, so the condition tests the pointer before
    // asking whether it is open.
    ASSERT_TRUE(
        waitUntil([] { return PLComboBoxGridCell::defaultPopUp() && PLComboBoxGridCell::defaultPopUp()->isOpen(); },
            "the constraint list opens"));
    PLComboPopUp* list = PLComboBoxGridCell::defaultPopUp();
    ASSERT_NE(list->cell(), nullptr);
    EXPECT_EQ(list->cell()->numberOfItems(), 8);
    auto* listWindow = PLComboWindow::sharedWindow();
    ASSERT_TRUE(listWindow->isVisible());
    ASSERT_TRUE(waitForWindowShown(listWindow, "the constraint list shows"));
    // The cell's lower edge goes from document to widget to global coordinates, because a
    // top-level window's geometry is global. The list may start up to 6 pixels above or below that
    // edge.
    const QPoint cellBottom = sheet->mapToGlobal(sheet->widgetPointFromDocument(cell.bottomLeft()).toPoint());
    EXPECT_NEAR(listWindow->geometry().top(), cellBottom.y(), 6);
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-task-sheet-constraint-list")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    // Scaled to grab pixels, then cut by 2 on each side to leave the list's border out: at ratio 1
    // a 120 x 160 list leaves 116 x 156.
    const QRect listPixels
        = QRectF(QPointF(listWindow->geometry().topLeft()) * ratio, QSizeF(listWindow->geometry().size()) * ratio)
              .toRect()
              .adjusted(2, 2, -2, -2);
    // The bottom right pixel of the cut area serves as the background colour, so nothing may be
    // drawn at that spot.
    EXPECT_TRUE(areaHoldsDrawing(grabbed, listPixels, grabbed.pixelColor(listPixels.bottomRight()), 40,
        QStringLiteral("screen-task-sheet-constraint-list")));
    // List and edit both end before the drag part, so the press in the strip does not meet an open
    // editor.
    list->closePopup();
    sheet->abortEditing();
    ASSERT_TRUE(waitForDeferredWork("the list closes"));

    // Design, pressed in the row strip and dragged onto Launch, moves before Launch.
    PLTableIndikatorView* strip = sheet->tableIndikatorView();
    ASSERT_NE(strip, nullptr);
    // Design is row 0. Its height in the document is shared by sheet and strip, and the strip
    // converts it to its own coordinates.
    const double designY = sheet->rectForRow(0).center().y();
    const QPoint stripPress = strip->widgetPointFromDocument(QPointF(4, designY)).toPoint();
    const uint64_t launch = project.rowForTask(project.visibleTasks().at(3).get());
    // Three units below the top edge of Launch's row, in its upper part, which is what puts the
    // dragged row before Launch and not after it.
    sheet->dropAt = sheet->widgetPointFromDocument(QPointF(20, sheet->rectForRow(launch).top() + 3));
    QTest::mousePress(strip, Qt::LeftButton, {}, stripPress);
    ASSERT_TRUE(waitForDeferredWork("the press in the row strip"));
    // The press alone has to select row 0, as the drag that follows carries the selected row.
    ASSERT_TRUE(sheet->selectedEntries().contains(0));
    const QPoint away = stripPress + QPoint(0, 30);
    // In a move event the button is NoButton and the held left button appears in the button state;
    // without that state it would be a plain hover. The 30 pixels are well over Qt's default drag
    // distance of 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(away), QPointF(strip->mapToGlobal(away)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, away);
    ASSERT_TRUE(waitForDeferredWork("the row's drop"));
    EXPECT_EQ(sheet->drags, 1);
    QStringList order;
    for (const auto& task : project.visibleTasks())
        order << task->name();
    // Design leaves row 0, Build and Test move up to rows 0 and 1, and Design lands in row 2, just
    // before Launch.
    EXPECT_EQ(order, (QStringList { "Build", "Test", "Design", "Launch", "Review" }));
    // The moved task is selected and drawn in its new row.
    const uint64_t designRow = 2;
    // The selection has to follow the task from row 0 to row 2, not stay with the old row number.
    EXPECT_TRUE(sheet->selectedEntries().contains(designRow));
    grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-task-sheet-row-drag")).isEmpty());
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    const QRectF nameCell = sheet->rectForCellAtRow(designRow, nameColumn);
    // Only the corner needs converting from document to widget coordinates; the size is taken over
    // as it is. The trimmed edges keep the cell's borders out of the check.
    const QRect namePixels
        = screenPixels(sheet, QRectF(sheet->widgetPointFromDocument(nameCell.topLeft()), nameCell.size()), ratio)
              .adjusted(3, 2, -3, -2);
    // The background is read at the top right of the cell, so the name must be short enough to
    // leave that corner empty.
    EXPECT_TRUE(areaHoldsDrawing(grabbed, namePixels, grabbed.pixelColor(namePixels.topRight()), 60,
        QStringLiteral("screen-task-sheet-row-drag")));
}
