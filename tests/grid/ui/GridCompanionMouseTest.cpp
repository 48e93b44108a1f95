/*
 * Sends mouse input to the row strip, the column header and the corner view that accompany a grid,
 * then checks what the grid selects, resizes or opens. Some input reaches the companion widgets as
 * Qt events; the rest calls the sheet's own mouse handlers directly, which take fractional points.
 * A recording sheet collects the hook calls for column resizing and column menus, so a test can
 * compare them with plain lists. The fixture fills the document and loads the sheet before it asks
 * for the companion views, and the tests derive most of their points from the sheet's row and
 * column rectangles.
 */
#include "document/PLDocument.h"
#include "platform/PLUndoManager.h"
#include "support/TestSheet.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The overrides append to their lists and do nothing else, so a press on a resize zone records its
// column and leaves the column's width alone. The lists keep growing until a test clears them.
class CompanionSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    void resizeCol(uint64_t column) override { resized.push_back(column); }
    void popUpColumnMenu(uint64_t column, const QPoint&) override { menus.push_back(column); }
    void doubleClickedRow(uint64_t row) override { doubleClicked.push_back(row); }
    std::vector<uint64_t> resized;
    std::vector<uint64_t> menus;
    std::vector<uint64_t> doubleClicked;
};

class GridCompanionMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.project()->createTasks(5, 0);
        // Row numbers count from 0 and names from 1: row 3 holds "Task 4".
        for (int i = 0; i < 5; ++i)
            document.project()->visibleTasks().at(i)->setValue(
                QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<CompanionSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        sheet->makeCompanionViews();
        // The casts are unchecked, so these have to be the view types the sheet creates.
        header = static_cast<PLTableHeaderView*>(sheet->plHeaderView());
        strip = static_cast<PLTableIndikatorView*>(sheet->indikatorView());
        corner = static_cast<PLTableCornerView*>(sheet->plCornerView());
        // The sizes are set by hand: the header gets the sheet's width, the strip its height, and
        // the corner the thickness of both. The corner test works out its button square from this
        // size.
        header->resize(900, int(sheet->headerHeight()));
        strip->resize(int(sheet->indikatorWidth()), 300);
        corner->resize(int(sheet->indikatorWidth()), int(sheet->headerHeight()));
        // The header test needs column 0, column 1 and the last column to be three different ones.
        // A failure here keeps the test body from running.
        ASSERT_GE(sheet->columnCount(), 3u);
    }

    // A point in the strip on a row, `dy` below its top.
    QPoint inRow(uint64_t row, double dy) { return QPointF(10, sheet->rectForRow(row).y() + dy).toPoint(); }
    // The middle of the row stays clear of the edges, where a press starts a resize instead of a
    // selection.
    QPoint inRow(uint64_t row) { return QPointF(10, sheet->rectForRow(row).center().y()).toPoint(); }
    // Rounds to whole pixels, so the tests that need an exact fraction near an edge call the
    // sheet's handlers instead.
    QPoint inHeader(double x) { return QPointF(x, sheet->headerHeight() / 2).toPoint(); }

    // Declared before the sheet, which holds its address: members are destroyed in reverse order,
    // so the sheet goes first.
    PLDocument document;
    std::unique_ptr<CompanionSheet> sheet;
    PLTableHeaderView* header = nullptr;
    PLTableIndikatorView* strip = nullptr;
    PLTableCornerView* corner = nullptr;
};

} // namespace

// The steps build on one another: a click gives {1}, Shift extends it to {1, 2, 3}, and Control
// takes row 2 out again.
TEST_F(GridCompanionMouse, StripClicksSelectRowsAndAPressWaitsForTheRelease)
{
    QTest::mouseClick(strip, Qt::LeftButton, {}, inRow(1));
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 1 });
    // The strip belongs to no column, so the clicked cell has -1 as x and the row as y.
    EXPECT_EQ(sheet->clickedCell(), (PLGridCoord { -1, 1 }));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, inRow(3));
    EXPECT_EQ(sheet->selectedRows(), (PLIndexSet { 1, 2, 3 }));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ControlModifier, inRow(2));
    EXPECT_EQ(sheet->selectedRows(), (PLIndexSet { 1, 3 }));

    // A press on a selected row keeps the others until the release...
    QTest::mousePress(strip, Qt::LeftButton, {}, inRow(3));
    EXPECT_EQ(sheet->selectedRows(), (PLIndexSet { 1, 3 }));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, inRow(3));
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 3 });

    // ...and a move past the drag threshold is a row drag, which keeps them all.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, inRow(4));
    // The Shift click has extended {3} to {3, 4}, so this press lands on a selected row and there
    // is a second row to keep.
    QTest::mousePress(strip, Qt::LeftButton, {}, inRow(4));
    // A move during a press has no button as its cause and the left one as held, hence the two
    // button arguments. It lies 6 points below the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(inRow(4) + QPoint(0, 6)), QPointF(strip->mapToGlobal(inRow(4))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &move);
    // After a drag this release must not narrow the selection to {4}, as the plain release above
    // narrowed it to {3}.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, inRow(4) + QPoint(0, 6));
    EXPECT_EQ(sheet->selectedRows(), (PLIndexSet { 3, 4 }));
}

TEST_F(GridCompanionMouse, StripEmptyRowsEdgesAndBelowTheRows)
{
    // A known selection shows the difference between a click that is ignored and one that clears.
    sheet->selectRow(2, false);
    // An empty row takes no click.
    QTest::mouseClick(strip, Qt::LeftButton, {}, inRow(20));
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 2 });
    // Below every row the selection is cleared.
    sheet->mouseDownInIndikator(QPointF(10, double(sheet->rowsHeight()) + 40), 1, {});
    EXPECT_TRUE(sheet->selectedRows().isEmpty());

    // The lower edge of a row resizes it, the upper edge the row above.
    struct Case
    {
        uint64_t row;
        // A negative value is added to the row's bottom; otherwise the press lands 0.5 below the
        // row's top, whatever the value.
        double dy;
        uint64_t resizedRow;
    };
    // One point above the bottom of row 2 resizes row 2; half a point below its top resizes row 1.
    for (const Case& c : { Case { 2, -1.0, 2 }, Case { 2, 0.0, 1 } }) {
        const double y = c.dy < 0 ? sheet->rectForRow(c.row).bottom() + c.dy : sheet->rectForRow(c.row).y() + 0.5;
        sheet->mouseDownInIndikator(QPointF(10, y), 1, {});
        EXPECT_TRUE(sheet->isResizingRow()) << c.row << " " << c.dy;
        // The new height is the pointer's distance from the top of the resized row, 45 here, not
        // the distance dragged. The rectangles are read afresh in each round because a resize
        // changes them.
        sheet->mouseDraggedInIndikator(QPointF(10, sheet->rectForRow(c.resizedRow).y() + 45));
        EXPECT_EQ(sheet->getRowHeight(c.resizedRow), 45u);
        sheet->mouseUpInIndikator();
        EXPECT_FALSE(sheet->isResizingRow());
    }
    EXPECT_TRUE(sheet->selectedRows().isEmpty()) << "a resize selects nothing";
}

TEST_F(GridCompanionMouse, HeaderZonesMenuButtonAndColumnSelection)
{
    const QRectF first = sheet->rectForColumn(0);
    const QRectF second = sheet->rectForColumn(1);
    const uint64_t lastColumn = sheet->columnCount() - 1;
    const QRectF last = sheet->rectForColumn(lastColumn);

    // Left edge of the first column: a selection, not a resize.
    QTest::mouseClick(header, Qt::LeftButton, {}, inHeader(first.x() + 0.5));
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet { 0 });
    EXPECT_TRUE(sheet->resized.empty());

    struct Case
    {
        double x;
        uint64_t resized;
    };
    // A column's right edge resizes that column, and its left edge the one before it. The zone of
    // the last column reaches beyond the table: 2 points past it still count.
    const Case cases[] = {
        { second.x() + second.width() - 1, 1 },
        { second.x() + 0.5, 0 },
        { last.x() + last.width() + 2, lastColumn },
    };
    for (const Case& c : cases) {
        // The hook appends, so the check for exactly one call needs an empty list. The rectangles
        // read at the top stay valid, since the recorded resize changes no width.
        sheet->resized.clear();
        sheet->mouseDownInHeader(QPointF(c.x, 5), {}, {});
        ASSERT_EQ(sheet->resized.size(), 1u) << c.x;
        EXPECT_EQ(sheet->resized[0], c.resized) << c.x;
    }
    // 4 points past the last column: nothing.
    sheet->resized.clear();
    sheet->mouseDownInHeader(QPointF(last.x() + last.width() + 4, 5), {}, {});
    EXPECT_TRUE(sheet->resized.empty());

    // The menu button of the hovered column pops the menu instead of selecting.
    sheet->selectCol(0, false);
    // The centre of this square is 5.5 points left of column 1's right edge. Column 0 is selected
    // beforehand, so a press that selected column 1 by mistake would show.
    sheet->setCurrentHeaderBtnRect(QRectF(second.x() + second.width() - 11, 2, 11, 11));
    sheet->mouseDownInHeader(sheet->currentHeaderBtnRect().center(), {}, {});
    // The list is not cleared in this test, so a single entry also shows that the earlier presses
    // opened no menu.
    EXPECT_EQ(sheet->menus, std::vector<uint64_t> { 1 });
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet { 0 });
    // Without the button rectangle, the next click in column 1 is an ordinary selection again.
    sheet->setCurrentHeaderBtnRect(QRectF());

    QTest::mouseClick(header, Qt::LeftButton, {}, inHeader(second.center().x()));
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet { 1 });
    EXPECT_EQ(sheet->clickedCell().x, 1);
}

TEST_F(GridCompanionMouse, CornerMenuOnlyFromItsSquare)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    corner->setMenu(&menu);
    EXPECT_EQ(corner->buttonRect(), QRectF(corner->width() - 11, corner->height() - 11, 11, 11));

    // The point (2, 2) is near the upper left, outside the 11 by 11 square at the lower right.
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(menu.isVisible());
    QTest::mouseClick(corner, Qt::LeftButton, {}, corner->buttonRect().center().toPoint());
    // Checked after the click has returned, so the menu has to open without holding up the caller
    // until it closes.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // The chevron shows only while the pointer is inside.
    EXPECT_FALSE(corner->mouseInButton());
    // The enter and leave events are sent straight to the view, so the test does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(corner, &enter);
    EXPECT_TRUE(corner->mouseInButton());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(corner, &leave);
    EXPECT_FALSE(corner->mouseInButton());
}
