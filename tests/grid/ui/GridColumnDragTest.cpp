/*
 * Exercises how a grid's columns are resized, moved, inserted and hovered, and how row edges show
 * their cursors. Some tests send real mouse events to the header widget, while others call the
 * sheet's handlers directly, which allows points and states that are hard to reach with events.
 * Each test gets a new document whose undo stack is emptied first, so an available undo step can
 * only come from the gesture under test. Results are read from three places that have to agree:
 * the header cells, the column descriptions and the display configuration. A drag that leaves the
 * header is recorded by the sheet subclass, not carried out.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "platform/PLUndoManager.h"
#include "support/TestSheet.h"

#include <QMimeData>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Overrides the call that would run a drag, so a drag gesture returns at once and the test can go
// on to send the release and look at what would have been dragged.
class DragSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    void execColumnDrag(std::unique_ptr<QMimeData> data, const QPixmap& image, const QPoint&) override
    {
        // The payload is decoded here because the function owns the mime data, which is destroyed
        // on return. Only the column indexes outlive the call.
        drags.push_back(PLColumnDrag::columnsFromMimeData(*data));
        images.push_back(image);
    }
    bool showsColumnMenuButton() const override { return menuButton; }
    std::vector<std::vector<uint64_t>> drags;
    std::vector<QPixmap> images;
    // Off by default; the hover test turns it on halfway to compare the same pointer position with
    // and without the button.
    bool menuButton = false;
};

// Builds a sheet over five tasks together with its header and its row strip, and offers helpers
// that read the column order from both places where it is kept.
class GridColumnDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.project()->createTasks(5, 0);
        // Has to follow createTasks: a step left over from the setup would make the canUndo checks
        // fail, or be undone in place of the gesture.
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<DragSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        sheet->makeCompanionViews();
        // The two views are fetched after makeCompanionViews and cast without a run-time check, so
        // the sheet must really supply these types. The fixture only borrows the pointers.
        header = static_cast<PLTableHeaderView*>(sheet->plHeaderView());
        strip = static_cast<PLTableIndikatorView*>(sheet->indikatorView());
        header->resize(900, int(sheet->headerHeight()));
        strip->resize(int(sheet->indikatorWidth()), 300);
        // The tests use fixed column indexes up to 4, so a sheet with fewer columns has to stop
        // here, before they read past the end.
        ASSERT_GE(sheet->columnCount(), 5u);
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Order as the header cells show it. The move tests compare it with tableOrder, because a
    // change could reach the grid and not the configuration, or the other way round.
    QStringList gridOrder() const
    {
        QStringList order;
        for (const auto& cell : sheet->headerCells())
            order.append(cell->identifier());
        return order;
    }
    // Order as the display configuration stores it for the current table. It needs a
    // configuration, so the test that removes it reads only gridOrder.
    QStringList tableOrder() const
    {
        QStringList order;
        for (const auto& column : sheet->displayConfig()->columnsForTableWithName(sheet->currentTableName()))
            order.append(column->identifier());
        return order;
    }
    // Takes a point in document coordinates and maps it to the widget. The event reports no button
    // of its own but the left one as held, which is how Qt describes a move during a drag.
    // sendEvent delivers it before returning, so the effect can be checked on the next line.
    void dragInHeader(const QPointF& documentPoint)
    {
        const QPointF at = header->widgetPointFromDocument(documentPoint);
        QMouseEvent move(QEvent::MouseMove, at, header->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header, &move);
    }
    // Uses x as a widget coordinate with no mapping, unlike dragInHeader, so it suits only a sheet
    // that is not scrolled sideways. The point is rounded to whole pixels at half the header's
    // height.
    QPoint inHeader(double x) const { return QPointF(x, sheet->headerHeight() / 2).toPoint(); }

    // Declared before the sheet, which is built with a pointer to it: members are destroyed in
    // reverse order, so the sheet goes first.
    PLDocument document;
    std::unique_ptr<DragSheet> sheet;
    PLTableHeaderView* header = nullptr;
    PLTableIndikatorView* strip = nullptr;
};

} // namespace

// Follows a whole resize through widget events: the press near the edge starts it, the move
// changes the width on screen, and the release leaves the new width in the column description as
// one undo step.
TEST_F(GridColumnDrag, ResizeByTheHeaderEdgeRecordsOneUndoStep)
{
    const uint64_t column = 1;
    const QRectF rect = sheet->rectForColumn(column);
    const auto description = sheet->headerCells()[column]->columnDescription();
    ASSERT_TRUE(description);
    const int64_t oldWidth = description->width();
    // Measured from the minimum width, not from the current one, so the requested width is 40
    // above the lower limit and is not clamped there.
    const double newRight = rect.x() + double(sheet->getMinimunColWidth(column)) + 40;

    // One point inside the right edge is close enough to take hold of the edge instead of
    // selecting the column.
    QTest::mousePress(header, Qt::LeftButton, {}, inHeader(rect.right() - 1));
    ASSERT_TRUE(sheet->isResizingCol());
    EXPECT_TRUE(sheet->isResizingCol());
    EXPECT_EQ(header->cursor().shape(), Qt::SizeHorCursor);
    dragInHeader(QPointF(newRight, 5));
    // During the drag only the sheet's own width is checked; the description is compared after the
    // release.
    EXPECT_EQ(double(sheet->getColWidth(column)), newRight - rect.x());
    QTest::mouseRelease(header, Qt::LeftButton, {}, inHeader(newRight));
    EXPECT_FALSE(sheet->isResizingCol());
    EXPECT_FALSE(sheet->isResizingCol());
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(double(description->width()), newRight - rect.x());

    ASSERT_TRUE(undo()->canUndo());
    // Undo has to bring back both the stored width and the width on screen, hence the two
    // comparisons with oldWidth.
    undo()->undo();
    EXPECT_FALSE(undo()->canUndo()) << "one undo step";
    EXPECT_EQ(description->width(), oldWidth);
    EXPECT_EQ(sheet->getColWidth(column), uint64_t(oldWidth));
    ASSERT_TRUE(undo()->canRedo());
    undo()->redo();
    EXPECT_EQ(double(description->width()), newRight - rect.x());
}

// Two ways to end a resize without a change. In the first the pointer goes 30 points out, returns
// to the starting edge and is released; in the second Escape is pressed while the column is still
// 30 points wider.
TEST_F(GridColumnDrag, ReleaseAtTheStartWidthOrEscapeRecordsNothing)
{
    const uint64_t column = 2;
    const QRectF rect = sheet->rectForColumn(column);
    const uint64_t oldWidth = sheet->getColWidth(column);
    sheet->resizeCol(column);
    sheet->mouseDraggedInHeader(QPointF(rect.right() + 30, 5));
    sheet->mouseDraggedInHeader(QPointF(rect.right(), 5));
    sheet->mouseUpInHeader();
    EXPECT_EQ(sheet->getColWidth(column), oldWidth);
    EXPECT_FALSE(undo()->canUndo());

    sheet->resizeCol(column);
    sheet->mouseDraggedInHeader(QPointF(rect.right() + 30, 5));
    sheet->setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the sheet, so the test does not depend on the window system giving it the
    // keyboard.
    QApplication::sendEvent(sheet.get(), &escape);
    EXPECT_FALSE(sheet->isResizingCol());
    EXPECT_EQ(sheet->getColWidth(column), oldWidth);
    EXPECT_FALSE(undo()->canUndo());
}

// Checks that the width on screen is held between the column's limits, both multiplied by the
// scale and rounded down. A minimum of 25, for example, gives 37 at scale 1.5 and 18 at 0.75.
TEST_F(GridColumnDrag, WidthStaysBetweenTheScaledLimits)
{
    const uint64_t column = 1;
    const auto description = sheet->headerCells()[column]->columnDescription();
    ASSERT_TRUE(description);
    for (double scale : { 1.0, 1.5, 0.75 }) {
        sheet->setScaleFactor(scale);
        sheet->updateColumns();
        const double minimum = std::floor(double(description->minimumWidth()) * scale);
        const double maximum = std::floor(double(description->maximumWidth()) * scale);
        ASSERT_EQ(double(sheet->getMinimunColWidth(column)), minimum) << scale;
        ASSERT_EQ(double(sheet->getMaximumColWidth(column)), maximum) << scale;
        // Read again for every scale, because the columns to the left change their width too and
        // shift this edge.
        const double left = sheet->rectForColumn(column).x();
        struct Case
        {
            double x;
            double width;
            PLColumnDrag::ResizeCursor cursor;
            // One-way cursors are made from images, and Qt reports the same BitmapCursor shape for
            // both directions. The sheet's own cursor value is therefore compared as well.
            Qt::CursorShape shape;
        };
        const Case cases[] = {
            { left + 2, minimum, PLColumnDrag::ResizeCursor::RightOnly, Qt::BitmapCursor },
            { left + maximum + 500, maximum, PLColumnDrag::ResizeCursor::LeftOnly, Qt::BitmapCursor },
            { left + minimum + 7, minimum + 7, PLColumnDrag::ResizeCursor::Both, Qt::SizeHorCursor },
        };
        // All three cases share one resize: the pointer asks for 2 points, then for 500 beyond the
        // maximum, then for 7 above the minimum. The last one shows that a clamped width follows
        // the pointer again.
        sheet->resizeCol(column);
        for (const Case& c : cases) {
            sheet->mouseDraggedInHeader(QPointF(c.x, 5));
            // The header keeps the unscaled width, so between the limits the width on screen may lose the
            // fraction of a point; the limits themselves are exact.
            EXPECT_NEAR(
                double(sheet->getColWidth(column)), c.width, c.cursor == PLColumnDrag::ResizeCursor::Both ? 1 : 0)
                << scale << " at " << c.x - left;
            EXPECT_EQ(sheet->colResizeCursor(), c.cursor) << scale << " at " << c.x - left;
            EXPECT_EQ(header->cursor().shape(), c.shape) << scale << " at " << c.x - left;
        }
        // Ends this resize so that the next scale does not start one while another is still
        // running.
        sheet->cancelColResize();
    }
}

// Calls the autoscroll step by hand instead of waiting for a timer, so the number of periods is
// exact.
TEST_F(GridColumnDrag, HoldingThePointerPastTheRightMarginScrollsAndWidens)
{
    sheet->resize(300, 300);
    const uint64_t column = 2;
    const QRectF visible = sheet->visibleDocumentRect();
    // A document coordinate. The pointer positions passed to moveColResize below are relative to
    // the visible area, which is why visible.x() is subtracted there.
    const double margin = visible.right() - PLGridView::AutoscrollInset;
    // Two periods scroll 20 points in total; without enough grid beyond the right edge the origin
    // would stop early and the sums below would not hold.
    ASSERT_GT(sheet->boundsWidth(), visible.width() + 40);
    sheet->resizeCol(column);
    // 20 points past the margin: each period scrolls 10 points, and the pointer, still on screen, widens
    // the column with it.
    sheet->moveColResize(QPointF(margin + 20 - visible.x(), 5));
    const uint64_t grown = sheet->getColWidth(column);
    // The first period sets the width for the unscrolled pointer, which is still the grown width,
    // then scrolls to +10. The second finds the pointer 10 points further along in the document,
    // widens to grown + 10, then scrolls to +20.
    sheet->autoscrollColResize();
    EXPECT_DOUBLE_EQ(sheet->documentOrigin().x(), visible.x() + 10);
    sheet->autoscrollColResize();
    EXPECT_DOUBLE_EQ(sheet->documentOrigin().x(), visible.x() + 20);
    // The width follows the pointer before each scroll, so it trails the scroll by one period.
    EXPECT_EQ(sheet->getColWidth(column), grown + 10);
    // Back inside: the periods do nothing.
    sheet->moveColResize(QPointF(100, 5));
    const QPointF origin = sheet->documentOrigin();
    sheet->autoscrollColResize();
    EXPECT_EQ(sheet->documentOrigin(), origin);
    sheet->endColResize();
    EXPECT_TRUE(undo()->canUndo());
}

// Hovering and dropping are separate calls: columnDragOver stores the target as draggedColIndex,
// and performColumnMove moves the selected run there.
TEST_F(GridColumnDrag, DroppingSelectedColumnsMovesThemThroughTheConfiguration)
{
    const QStringList start = gridOrder();
    ASSERT_EQ(tableOrder(), start);
    struct Case
    {
        uint64_t first;
        uint64_t count;
        int64_t target;
        // Index of the first moved column in the finished order. With columns A B C D E, moving B
        // C onto E gives A D E B C, so 3; moving D E onto B gives A D E B C, so 1; moving A onto C
        // gives B C A D E, so 2.
        uint64_t destination;
    };
    // The moved columns end up after a column right of them and before one left of them.
    const Case cases[] = { { 1, 2, 4, 3 }, { 3, 2, 1, 1 }, { 0, 1, 2, 2 } };
    for (const Case& c : cases) {
        PLIndexSet run;
        run.addRange(c.first, c.count);
        sheet->selectColumnsForTest(run);
        EXPECT_EQ(sheet->columnDragOver(
                      PLColumnDrag::DropKind::Move, sheet->rectForColumn(uint64_t(c.target)).center(), true, {}, true),
            Qt::MoveAction);
        EXPECT_EQ(sheet->draggedColIndex(), c.target);
        EXPECT_TRUE(sheet->isMovingColumns());
        ASSERT_TRUE(sheet->performColumnMove());
        sheet->columnDragExited();
        EXPECT_FALSE(sheet->isMovingColumns());

        const QStringList moved = start.mid(qsizetype(c.first), qsizetype(c.count));
        // The expected order is worked out on a plain list: the run is taken out first, then put
        // back item by item at the destination, which keeps its inner order.
        QStringList expected = start;
        expected.remove(qsizetype(c.first), qsizetype(c.count));
        for (qsizetype i = 0; i < moved.size(); ++i)
            expected.insert(qsizetype(c.destination) + i, moved.at(i));
        EXPECT_EQ(gridOrder(), expected) << c.first << " onto " << c.target;
        EXPECT_EQ(tableOrder(), expected) << c.first << " onto " << c.target;
        // The selection has to travel with the columns, not stay at their old indexes.
        PLIndexSet selected;
        selected.addRange(c.destination, c.count);
        EXPECT_EQ(sheet->selectedCols(), selected) << c.first << " onto " << c.target;

        // The whole move is one undo step, however many columns it took.
        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        EXPECT_FALSE(undo()->canUndo()) << c.first << " onto " << c.target;
        // The next case also starts from this order, so undo has to restore the configuration and
        // the grid completely.
        EXPECT_EQ(tableOrder(), start);
        EXPECT_EQ(gridOrder(), start);
    }
}

// With no configuration to hold the order, the move has to rearrange the grid's own columns, and
// both the data cells and the header cells have to follow.
TEST_F(GridColumnDrag, WithoutAConfigurationTheGridsOwnColumnsMove)
{
    // Fetched before the configuration is detached, since it is the source of the columns given
    // back to the sheet.
    const auto columns = sheet->displayConfig()->columnsForTableWithName(sheet->currentTableName());
    sheet->setDisplayConfig(nullptr);
    sheet->setColumns(columns);
    const QStringList start = gridOrder();
    sheet->selectColumnsForTest(PLIndexSet { 0, 1 });
    // Sets the target directly, without a hover. Dropping 0 and 1 onto 3 puts them after it: the
    // order becomes 2, 3, 0, 1, then the rest, and the selection becomes 2 and 3.
    sheet->setDraggedColIndex(3);
    ASSERT_TRUE(sheet->performColumnMove());
    EXPECT_EQ(gridOrder(), (QStringList { start[2], start[3], start[0], start[1] } + start.mid(4)));
    EXPECT_EQ(sheet->selectedCols(), (PLIndexSet { 2, 3 }));
    // The data cells moved with their headers.
    for (uint64_t column = 0; column < sheet->columnCount(); ++column)
        EXPECT_EQ(sheet->dataCellAtIndex(column)->identifier(), sheet->headerCells()[column]->identifier());
    // A broken run does not move.
    sheet->selectColumnsForTest(PLIndexSet { 0, 2 });
    EXPECT_FALSE(sheet->performColumnMove());
}

// Covers what the header answers during a hover, and where it draws the drop mark, with columns 1
// and 2 as the dragged run.
TEST_F(GridColumnDrag, DragOverTheHeaderRefusesOwnPlaceAndForeignMoves)
{
    PLIndexSet run;
    run.addRange(1, 2);
    sheet->selectColumnsForTest(run);
    const QRectF target = sheet->rectForColumn(4);
    // A move that is not from this header is refused.
    EXPECT_EQ(sheet->columnDragOver(PLColumnDrag::DropKind::Move, target.center(), false, {}, true), Qt::IgnoreAction);
    // Over a column right of the run the mark is its right edge, left of it the left edge.
    EXPECT_EQ(sheet->columnDragOver(PLColumnDrag::DropKind::Move, target.center(), true, {}, true), Qt::MoveAction);
    // The mark is 2 points wide and centred on the edge, so it starts 1 point before it.
    EXPECT_DOUBLE_EQ(sheet->draggingRect().x(), target.right() - 1);
    EXPECT_DOUBLE_EQ(sheet->draggingRect().width(), 2);
    const QRectF left = sheet->rectForColumn(0);
    EXPECT_EQ(sheet->columnDragOver(PLColumnDrag::DropKind::Move, left.center(), true, {}, false), Qt::MoveAction);
    // Centred on the left edge of the first column, the mark would start at -1, so it is held at
    // 0.
    EXPECT_DOUBLE_EQ(sheet->draggingRect().x(), 0) << "the mark never starts left of the grid";
    // Over the moved columns themselves: no mark and no drop.
    EXPECT_EQ(sheet->columnDragOver(PLColumnDrag::DropKind::Move, sheet->rectForColumn(2).center(), true, {}, false),
        Qt::IgnoreAction);
    EXPECT_TRUE(sheet->draggingRect().isNull());
    // Any other data is not a column drag.
    EXPECT_EQ(sheet->columnDragOver(PLColumnDrag::DropKind::None, target.center(), true, {}, true), Qt::IgnoreAction);
    sheet->columnDragExited();
    EXPECT_FALSE(sheet->isMovingColumns());
}

// A dragged column travels as text: the project's guid, a bar, then the column identifier. The
// test covers references that must be refused and both halves of a column as drop points.
TEST_F(GridColumnDrag, AColumnReferenceIsInsertedOnlyWhenAllowed)
{
    PLGridViewDisplayConfig* config = sheet->displayConfig();
    const QString guid = document.project()->guid();
    ASSERT_FALSE(guid.isEmpty());
    const QString shown = sheet->headerCells()[0]->identifier();
    QString missing;
    // Takes the first candidate that the configuration accepts and the table does not show yet, so
    // the test does not rely on one fixed set of default columns.
    for (const QString& candidate : { QStringLiteral("PLTaskWork"), QStringLiteral("PLTaskCost"),
             QStringLiteral("PLTaskNotes"), QStringLiteral("PLTaskPercentComplete") }) {
        if (config->canInsertColumnWithName(candidate) && !config->currentTableContainsColumnWithName(candidate)) {
            missing = candidate;
            break;
        }
    }
    ASSERT_FALSE(missing.isEmpty());
    const uint64_t count = sheet->columnCount();
    const QRectF last = sheet->rectForColumn(count - 1);

    // The three references fail for different reasons: another project's guid, a column already
    // shown, and a resource column offered to this table.
    for (const QString& reference : { QStringLiteral("another-project|") + missing, guid + QLatin1Char('|') + shown,
             guid + QStringLiteral("|PLResourceName") }) {
        EXPECT_EQ(sheet->columnDragOver(PLColumnDrag::DropKind::Insert, last.center(), false, reference, true),
            Qt::IgnoreAction)
            << reference.toStdString();
        // The drop is tried even though the hover was refused, because performColumnInsert has to
        // do its own checking and leave the column count alone.
        EXPECT_FALSE(sheet->performColumnInsert(last.center(), reference)) << reference.toStdString();
        EXPECT_EQ(sheet->columnCount(), count);
    }

    // Dropped on the right half of the last column, the column is appended; on a left half it goes before.
    const QString reference = guid + QLatin1Char('|') + missing;
    EXPECT_EQ(
        sheet->columnDragOver(PLColumnDrag::DropKind::Insert, QPointF(last.right() - 2, 5), false, reference, true),
        Qt::CopyAction);
    EXPECT_DOUBLE_EQ(sheet->draggingRect().x(), last.right() - 1);
    ASSERT_TRUE(sheet->performColumnInsert(QPointF(last.right() - 2, 5), reference));
    EXPECT_EQ(sheet->columnCount(), count + 1);
    EXPECT_EQ(sheet->headerCells()[count]->identifier(), missing);
    // Undo has to come before the second insertion, since a column that is already shown is
    // refused.
    undo()->undo();
    EXPECT_EQ(sheet->columnCount(), count);
    const QRectF second = sheet->rectForColumn(1);
    // No hover comes first here: the place is worked out from the point alone, and 2 points into
    // column 1 means index 1.
    ASSERT_TRUE(sheet->performColumnInsert(QPointF(second.x() + 2, 5), reference));
    EXPECT_EQ(sheet->headerCells()[1]->identifier(), missing);
}

// Follows one selection through a series of clicks and drags, so each step depends on the state
// the previous one left.
TEST_F(GridColumnDrag, ColumnClicksSelectAndADragOfARunStartsTheMove)
{
    // Looks up the column's position at each click instead of keeping a stored rectangle.
    auto click = [&](uint64_t column, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(header, Qt::LeftButton, modifiers, inHeader(sheet->rectForColumn(column).center().x()));
    };
    click(4, {});
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(sheet->selectedCols(), (PLIndexSet { 2, 3, 4 }));
    click(3, Qt::ControlModifier);
    EXPECT_EQ(sheet->selectedCols(), (PLIndexSet { 2, 4 }));
    // Not one run: a drag does not move them, and a release leaves only the clicked column.
    const QPointF at = sheet->rectForColumn(2).center();
    // Column 2 belongs to the selection of 2 and 4, which has a gap, so moving 20 points starts no
    // drag and the release falls back to an ordinary click.
    QTest::mousePress(header, Qt::LeftButton, {}, inHeader(at.x()));
    dragInHeader(at + QPointF(20, 0));
    QTest::mouseRelease(header, Qt::LeftButton, {}, inHeader(at.x() + 20));
    EXPECT_TRUE(sheet->drags.empty());
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet { 2 });

    // A plain click on one of several selected columns, released where it was, keeps only that one.
    click(4, Qt::ShiftModifier);
    // A press on a selected column cannot reduce the selection at once, because it may be the
    // start of dragging the whole run. The reduction waits for a release without a drag.
    click(3, {});
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet { 3 });

    // A run moved past 5 points is dragged, one item per column, and stays selected.
    click(1, Qt::ShiftModifier);
    const QPointF from = sheet->rectForColumn(2).center();
    QTest::mousePress(header, Qt::LeftButton, {}, inHeader(from.x()));
    // A move of 4 points must do nothing and one of 6 must start the drag, both within the same
    // press.
    dragInHeader(from + QPointF(4, 0));
    EXPECT_TRUE(sheet->drags.empty()) << "within the threshold";
    dragInHeader(from + QPointF(6, 0));
    QTest::mouseRelease(header, Qt::LeftButton, {}, inHeader(from.x() + 6));
    ASSERT_EQ(sheet->drags.size(), 1u);
    EXPECT_EQ(sheet->drags[0], (std::vector<uint64_t> { 1, 2, 3 }));
    EXPECT_EQ(sheet->selectedCols(), (PLIndexSet { 1, 2, 3 }));
    // The drag image covers the whole run. Its size is compared in device-independent units, so a
    // high-density screen does not change the result, and 1 point is allowed for rounding.
    const double widths = double(sheet->getColWidth(1) + sheet->getColWidth(2) + sheet->getColWidth(3));
    EXPECT_NEAR(sheet->images[0].deviceIndependentSize().width(), widths, 1.0);
    EXPECT_FALSE(sheet->hideSelection());
}

// Moves the pointer with no button held and checks the header's cursor and the state of the menu
// button.
TEST_F(GridColumnDrag, HoverShowsResizeCursorsAndTheMenuButton)
{
    const QRectF rect = sheet->rectForColumn(1);
    struct Case
    {
        double x;
        Qt::CursorShape shape;
    };
    // Half a point inside either side edge counts as an edge; the middle of the column does not.
    const Case cases[] = {
        { rect.center().x(), Qt::ArrowCursor },
        { rect.right() - 0.5, Qt::SizeHorCursor },
        { rect.x() + 0.5, Qt::SizeHorCursor },
    };
    for (const Case& c : cases) {
        sheet->mouseMovedInHeader(QPointF(c.x, 5));
        EXPECT_EQ(header->cursor().shape(), c.shape) << c.x - rect.x();
    }
    sheet->setAllowsColSizing(false);
    sheet->mouseMovedInHeader(QPointF(rect.right() - 0.5, 5));
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    sheet->setAllowsColSizing(true);

    // The menu button's square at the lower right of the hovered header, only where the sheet shows it.
    const double h = sheet->scaledHeaderHeight();
    // The button's square is 11 points wide and ends 2 points above the bottom, covering right -
    // 11 to right and h - 13 to h - 2. This point lies well inside it.
    const QPointF inButton(rect.right() - 5, h - 7);
    sheet->mouseMovedInHeader(inButton);
    EXPECT_EQ(sheet->currentHeaderBtnIndex(), -1);
    sheet->menuButton = true;
    sheet->mouseMovedInHeader(inButton);
    EXPECT_EQ(sheet->currentHeaderBtnIndex(), 1);
    EXPECT_EQ(sheet->currentHeaderBtnRect(), QRectF(rect.right() - 11, h - 13, 11, 11));
    auto* cell = dynamic_cast<PLHeaderGridCell*>(sheet->headerCells()[1].get());
    ASSERT_NE(cell, nullptr);
    // The cell keeps its own hover flag beside the sheet's index, and leaving the header has to
    // clear both.
    EXPECT_TRUE(cell->mouseInButton());
    sheet->mouseExitedFromHeader();
    EXPECT_EQ(sheet->currentHeaderBtnIndex(), -1);
    EXPECT_FALSE(cell->mouseInButton());

    // While columns are dragged over the header the pointer changes nothing.
    sheet->setMovingColumns(true);
    sheet->mouseMovedInHeader(QPointF(rect.right() - 0.5, 5));
    // The same position gave the resize cursor earlier and sizing is allowed again, so only the
    // running column move keeps the arrow here.
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    sheet->setMovingColumns(false);
}

// The row strip follows the same cursor rules as the header, but vertically, both while hovering
// and during a row resize.
TEST_F(GridColumnDrag, RowEdgesShowRealCursorsInTheStrip)
{
    const QRectF row = sheet->rectForRow(1);
    sheet->mouseMovedInIndikator(QPointF(10, row.bottom() - 1));
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeVerCursor);
    sheet->mouseMovedInIndikator(QPointF(10, row.center().y()));
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
    // An empty row has no edges to drag.
    sheet->mouseMovedInIndikator(QPointF(10, sheet->rectForRow(20).bottom() - 1));
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);

    // During a resize: two-way, then one-way at the minimum, back to the arrow at the release.
    sheet->mouseDownInIndikator(QPointF(10, row.bottom() - 1), 1, {});
    ASSERT_TRUE(sheet->isResizingRow());
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeVerCursor);
    // Asks for a height of 1 point, below the minimum, so only growing is possible. The next drag
    // asks for 40 and gets the two-way cursor back.
    sheet->mouseDraggedInIndikator(QPointF(10, row.y() + 1));
    EXPECT_EQ(strip->cursor().shape(), Qt::BitmapCursor);
    sheet->mouseDraggedInIndikator(QPointF(10, row.y() + 40));
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeVerCursor);
    sheet->mouseUpInIndikator();
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
}
