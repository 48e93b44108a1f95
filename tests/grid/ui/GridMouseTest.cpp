/*
 * Drives a task grid by mouse and checks the selection, edit state, created entries, row heights
 * and undo steps that follow. The fixture fills a document with four named tasks, empties the undo
 * stack and shows a sheet that creates real tasks on request and logs them. Cells are addressed by
 * row and column; their centres are in document coordinates, which are mapped to widget points for
 * Qt clicks and resize moves but passed unmapped to the sheet's own mouse handlers. Resizes follow
 * a begin, move, end order, and the last test checks what happens when a second drag breaks into
 * it.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTextView.h"
#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "platform/PLUndoManager.h"
#include "support/TestSheet.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace {

// A task sheet that makes tasks for its rows, as the real one does.
class MouseSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    // Logs a request only after the project has created the tasks, so the log holds successful
    // calls alone. The reload comes before the return, so the caller goes on with rows that
    // already show the new tasks.
    bool addEntries(uint64_t count, uint64_t row) override
    {
        if (!document()->project()->createTasks(count, row))
            return false;
        added.push_back({ count, row });
        reloadData();
        return true;
    }
    // Pairs of count and first row, in call order: three tasks made from row 4 on are logged as
    // (3, 4).
    std::vector<std::pair<uint64_t, uint64_t>> added;
};

class GridMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project()->createTasks(4, 0);
        for (int i = 0; i < 4; ++i)
            task(i)->setValue(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        // Steps left by creating and naming the tasks would make canUndo() true before a test has
        // done anything.
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<MouseSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        sheet->beepSound = [this] { ++beeps; };
        sheet->show();
        // Kept signed because PLGridCoord takes it so. A negative index is a fatal failure here,
        // and the test body then does not run.
        name = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
        ASSERT_GE(name, 0);
    }
    // The popover is shared by the whole process, so one left open would carry over into the next
    // test.
    void TearDown() override { PLErrorPopover::sharedPopover()->closePopover(); }

    PLProject* project() { return document.project(); }
    PLTask* task(int i) { return project()->visibleTasks().at(i).get(); }
    QPointF centre(uint64_t row, uint64_t column) { return sheet->rectForCellAtRow(row, column).center(); }
    // Sends a real press and release to the cell's centre. The centre is mapped from document to
    // widget coordinates, so the click still hits the cell when the sheet is scrolled.
    void click(uint64_t row, uint64_t column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(
            sheet.get(), Qt::LeftButton, modifiers, sheet->widgetPointFromDocument(centre(row, column)).toPoint());
    }
    // Builds the expected set with the sheet's own cell numbering, so the tests do not depend on
    // the number of columns.
    PLIndexSet cellsOf(std::initializer_list<std::pair<uint64_t, uint64_t>> rowColumns)
    {
        PLIndexSet cells;
        for (const auto& [row, column] : rowColumns)
            cells.add(sheet->cellIndexForRow(int64_t(row), int64_t(column)));
        return cells;
    }

    // Declared before the sheet, which keeps a pointer to it: members are destroyed in reverse
    // order, so the sheet goes first.
    PLDocument document;
    std::unique_ptr<MouseSheet> sheet;
    int64_t name = -1;
    int beeps = 0;
};

} // namespace

TEST_F(GridMouse, ClicksSelectExtendAndToggle)
{
    click(1, 1);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, 1 }));
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 1, 1 } }));
    EXPECT_FALSE(sheet->isEditing());

    // The range runs from the focused cell (1, 1) to the clicked one: rows 1 to 3 by columns 1 to
    // 2, six cells.
    click(3, 2, Qt::ShiftModifier);
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 1, 1 }, { 1, 2 }, { 2, 1 }, { 2, 2 }, { 3, 1 }, { 3, 2 } }));

    // Command (Ctrl) toggles one cell.
    click(2, 2, Qt::ControlModifier);
    EXPECT_FALSE(sheet->selectedCells().contains(sheet->cellIndexForRow(2, 2)));
    // The six cells of the range less the one toggled off.
    EXPECT_EQ(sheet->selectedCells().count(), 5u);

    // Without multiple selection it is a plain click.
    sheet->setAllowsMultipleSelection(false);
    click(0, 1, Qt::ControlModifier);
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 0, 1 } }));
}

TEST_F(GridMouse, ASecondClickOnTheFocusedCellEditsOnlyARowWithAnEntry)
{
    click(1, uint64_t(name));
    // The first click only moves the focus; the second finds the cell focused already and starts
    // the edit.
    click(1, uint64_t(name));
    EXPECT_TRUE(sheet->isEditing());
    sheet->abortEditing();

    // An empty row: a single click on its focused cell does not edit.
    click(7, uint64_t(name));
    // The tasks fill rows 0 to 3, so row 7 has no entry to edit, and single clicks must not create
    // one.
    click(7, uint64_t(name));
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_TRUE(sheet->added.empty());
}

TEST_F(GridMouse, ADoubleClickOnAnEmptyRowMakesTheEntriesUpToItAndEdits)
{
    sheet->mouseDown(centre(6, uint64_t(name)), 2, {});
    ASSERT_EQ(sheet->added.size(), 1u);
    // Row 6 needs entries in rows 4, 5 and 6: three new ones from row 4 on, which makes seven with
    // the four there.
    EXPECT_EQ(sheet->added[0], (std::pair<uint64_t, uint64_t>(3, 4)));
    EXPECT_EQ(sheet->entryCount(), 7u);
    EXPECT_TRUE(sheet->isEditing());
    // PLGridCoord takes the column first: x is the column, y the row.
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 6 }));
}

TEST_F(GridMouse, ADoubleClickBelowTheRowsAppendsWhatTheDistanceCovers)
{
    const double h = double(sheet->scaledDefaultRowHeight()) - double(sheet->horizontalLineWidth());
    ASSERT_GT(h, 0);
    const double content = double(sheet->rowsHeight());
    struct Case
    {
        double below;
        uint64_t rows;
    };
    // Half a row below gives ceil(1.5) = 2 rows, one and a half rows 3.
    for (const Case& c : { Case { 0.5, 2 }, Case { 1.5, 3 } })
        EXPECT_EQ(sheet->rowsToAppendForDoubleClickAt(content + c.below * h), c.rows) << c.below;
    // Far below: never more rows than the visible area holds.
    const uint64_t far = sheet->rowsToAppendForDoubleClickAt(content + 1e9);
    EXPECT_LE(double(far), std::ceil(double(sheet->height()) / h) + 1);
    // A line as wide as the row: the height is at least 1, so the count stays finite.
    sheet->setHorizontalLineWidth(uint64_t(sheet->scaledDefaultRowHeight()));
    // The height less the line is 0 here and is raised to 1, so 20 below gives ceil(20 / 1 + 1) =
    // 21 rows.
    EXPECT_LE(sheet->rowsToAppendForDoubleClickAt(content + 20), 21u);
    sheet->setHorizontalLineWidth(1);

    // Read before the double click, since the new entries go in after the last row, empty rows
    // included, and not after the last task.
    const uint64_t rowsBefore = sheet->rowCount();
    sheet->mouseDown(QPointF(10, content + 0.5 * h), 2, {});
    ASSERT_EQ(sheet->added.size(), 1u);
    EXPECT_EQ(sheet->added[0], (std::pair<uint64_t, uint64_t>(2, rowsBefore)));
    // The focus walks right along the last row to its first editable cell.
    EXPECT_EQ(uint64_t(sheet->focusedCell().y), sheet->rowCount() - 1);
    EXPECT_TRUE(sheet->dataCellAtIndex(uint64_t(sheet->focusedCell().x))->isEditable());
}

TEST_F(GridMouse, RowResizeClampsShowsItsCursorAndRecordsOneUndoStep)
{
    const uint64_t row = 1;
    const QRectF rect = sheet->rectForRow(row);
    const uint64_t oldHeight = sheet->getRowHeight(row);
    const double minimum = double(sheet->getMinimunRowHeight(row));
    auto at = [&](double documentY) { return sheet->widgetPointFromDocument(QPointF(5, documentY)); };

    sheet->beginRowResize(row);
    EXPECT_TRUE(sheet->isResizingRow());
    // Two below the row's top asks for a height of 2. The row stops at its minimum, from where it
    // can only grow, and the cursor says so.
    sheet->moveRowResize(at(rect.y() + 2));
    EXPECT_EQ(sheet->rowResizeCursor(), PLGridView::RowResizeCursor::DownOnly);
    EXPECT_EQ(double(sheet->getRowHeight(row)), minimum);
    sheet->moveRowResize(at(rect.y() + 60));
    EXPECT_EQ(sheet->rowResizeCursor(), PLGridView::RowResizeCursor::UpDown);
    EXPECT_EQ(sheet->getRowHeight(row), 60u);
    sheet->endRowResize();
    EXPECT_FALSE(sheet->isResizingRow());
    PLUndoManager* undo = document.undoManager();
    ASSERT_TRUE(undo->canUndo());
    // The height is stored on the task under the table and the view configuration, not in the grid
    // alone.
    EXPECT_EQ(task(int(row))->customRowHeightForTable(sheet->currentTableName(), sheet->displayConfig()->name()), 60);
    undo->undo();
    // The two moves before the release added no steps of their own, so a single undo empties the
    // stack.
    EXPECT_FALSE(undo->canUndo()) << "one undo step";

    // Ending where it began records nothing.
    sheet->beginRowResize(2);
    const QRectF rect2 = sheet->rectForRow(2);
    sheet->moveRowResize(at(rect2.y() + 50));
    // Back at the old bottom edge the height equals the one at the start, although it was 50 in
    // between.
    sheet->moveRowResize(at(rect2.bottom()));
    sheet->endRowResize();
    EXPECT_FALSE(undo->canUndo());
    (void)oldHeight;
}

TEST_F(GridMouse, RowResizeAutoscrollsAndEscapeEndsIt)
{
    const uint64_t row = 3;
    const uint64_t oldHeight = sheet->getRowHeight(row);
    const QRectF visible = sheet->visibleDocumentRect();
    const double lower = visible.bottom() - PLGridView::AutoscrollInset;
    sheet->beginRowResize(row);
    // 20 points below the lower edge: each step scrolls by half that distance; the pointer stays where it
    // is on screen, so the row grows with the scroll.
    sheet->moveRowResize(QPointF(5, lower + 20 - visible.y()));
    // Taken after the move but before any scrolling, so that the growth checked below comes from
    // the autoscroll alone.
    const uint64_t grown = sheet->getRowHeight(row);
    sheet->autoscrollRowResize();
    // Half of 20 is 10. The pointer keeps its distance to the edge, so the next step scrolls
    // another 10.
    EXPECT_DOUBLE_EQ(sheet->documentOrigin().y(), visible.y() + 10);
    sheet->autoscrollRowResize();
    EXPECT_DOUBLE_EQ(sheet->documentOrigin().y(), visible.y() + 20);
    EXPECT_EQ(sheet->getRowHeight(row), grown + 10);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    sheet->setFocus();
    QApplication::sendEvent(sheet.get(), &escape);
    EXPECT_FALSE(sheet->isResizingRow());
    // Escape gives up both the dragged height and the growth from scrolling, and leaves nothing to
    // undo.
    EXPECT_EQ(sheet->getRowHeight(row), oldHeight);
    EXPECT_FALSE(document.undoManager()->canUndo());
}

// One press or drag runs at a time: starting a resize ends the one running (a row goes back to its height),
// and a drag of rows over the grid takes the place of the press it came from.
TEST_F(GridMouse, OnePressOrDragRunsAtATime)
{
    const auto idle = [this] { return std::holds_alternative<PLGridDrag::Idle>(sheet->dragState()); };
    const uint64_t oldHeight = sheet->getRowHeight(1);
    const QRectF rect = sheet->rectForRow(1);
    sheet->beginRowResize(1);
    sheet->moveRowResize(sheet->widgetPointFromDocument(QPointF(5, rect.y() + 60)));
    ASSERT_EQ(sheet->getRowHeight(1), 60u);
    // The row resize is still running here, with no endRowResize() before it. It has to be
    // abandoned, not completed, hence the old height and the empty undo stack below.
    sheet->beginColResize(1);
    EXPECT_TRUE(sheet->isResizingCol());
    EXPECT_FALSE(sheet->isResizingRow());
    EXPECT_EQ(sheet->rowResizeCursor(), PLGridView::RowResizeCursor::None);
    EXPECT_EQ(sheet->getRowHeight(1), oldHeight);
    sheet->endColResize();
    EXPECT_TRUE(idle());
    EXPECT_FALSE(document.undoManager()->canUndo());

    sheet->mouseDownInIndikator(QPointF(5, sheet->rectForRow(2).center().y()), 1, {});
    // The press already holds the RowMove state while isMovingRows() is still false;
    // setMovingRows(true) turns it into a running move.
    ASSERT_TRUE(std::holds_alternative<PLGridDrag::RowMove>(sheet->dragState()));
    EXPECT_FALSE(sheet->isMovingRows()) << "a press is no move yet";
    sheet->setMovingRows(true);
    sheet->setMovingColumns(false);
    EXPECT_TRUE(sheet->isMovingRows()) << "ending a column move that does not run leaves the rows moving";
    sheet->mouseUpInIndikator();
    EXPECT_TRUE(sheet->isMovingRows()) << "the release of the press that became a drag changes nothing";
    // Only this call ends the running move and brings the state back to idle.
    sheet->setMovingRows(false);
    EXPECT_TRUE(idle());
}
