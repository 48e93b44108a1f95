/*
 * Drives a library table through real key, mouse and context-menu events and compares the outcome
 * with what two recording delegates noted. A fixture owns the window, the list, a five-row model
 * and both delegates; the list reports menus and Escape to one delegate, commands and row refusals
 * to the other. Tests change the delegates' public fields to alter their answers, act on the list,
 * then read the counters, the selection or grabbed pixels. The last two tests need no fixture and
 * check the ring geometry and the header cell directly.
 */
#include "shell/ui/PLLibraryCellViews.h"
#include "shell/ui/PLLibraryTableView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers the list's menu and cancel questions from plain fields and counts the calls. answersMenu
// false means the delegate claims no menus at all; giveMenu false means it is asked but returns
// null, and that request still counts.
struct RecordingLibraryDelegate : PLLibraryTableDelegate
{
    bool respondsToMenuForEvent() const override { return answersMenu; }
    QMenu* menuForEvent(PLLibraryTableView*, const QPoint&) override
    {
        ++menuRequests;
        return giveMenu ? &menu : nullptr;
    }
    bool respondsToCancelOperation() const override { return true; }
    void cancelOperation(PLLibraryTableView*) override { ++cancels; }

    // Held by value, so the pointer handed to the list stays good for the life of the delegate and
    // tests can inspect or hide the menu themselves.
    QMenu menu;
    bool answersMenu = true;
    bool giveMenu = true;
    int menuRequests = 0;
    int cancels = 0;
};

// Records performed commands in order, so comparing the whole list also catches extra or repeated
// ones.
struct RecordingLibraryCommands : PLLibraryTableCommandDelegate
{
    bool respondsToCommand(const QString& command) const override { return answered.contains(command); }
    void performCommand(const QString& command, PLLibraryTableView*) override { commands.append(command); }
    bool shouldSelectRow(PLLibraryTableView*, const QModelIndex& row) override { return row.row() != refusedRow; }

    QStringList answered { PLLibraryTableView::deleteCommand, PLLibraryTableView::insertBeforeCommand,
        PLLibraryTableView::insertAfterCommand };
    QStringList commands;
    // Rows count from 0, so -1 refuses no real row.
    int refusedRow = -1;
};

/// A list of five rows in a shown window, with both delegates, beside another focusable widget.
struct LibraryListFixture
{
    // Must stay the first member: the two child widgets below are built with its address, and it
    // deletes them when it goes.
    QWidget window;
    QWidget* other = new QWidget(&window);
    PLLibraryTableView* list = new PLLibraryTableView(&window);
    QStandardItemModel model;
    RecordingLibraryDelegate library;
    RecordingLibraryCommands commands;

    LibraryListFixture()
    {
        for (int row = 0; row < 5; ++row)
            model.appendRow(new QStandardItem(QStringLiteral("Row %1").arg(row)));
        list->setModel(&model);
        list->setPlDelegate(&library);
        list->setCommandDelegate(&commands);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 0, 200, 20);
        list->setGeometry(0, 30, 200, 150);
        window.resize(220, 200);
        window.show();
        // Keyboard focus takes effect in an active window, so this wait has to come before
        // setFocus(). EXPECT is used because gtest's ASSERT macros cannot return from a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Puts the focus elsewhere, so the list starts unfocused, which the first-click test
        // depends on.
        other->setFocus();
    }
    QPoint rowCenter(int row) const { return list->visualRect(model.index(row, 0)).center(); }
    void select(int row)
    {
        // Goes through the selection model instead of a click, because a first click into the
        // unfocused list would not select.
        list->selectionModel()->setCurrentIndex(
            model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void rightClick(const QPoint& position)
    {
        // The event wants the position twice, in viewport and in global coordinates. sendEvent()
        // returns after the handler has run, so callers can check the menu at once.
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, list->viewport()->mapToGlobal(position));
        QApplication::sendEvent(list->viewport(), &event);
    }
    /// Closes the delegate's menu and lets the list take its mark away.
    void closeMenu()
    {
        library.menu.hide();
        // Gives anything queued by the closing menu a turn before the caller reads markedRow() or
        // grabs pixels.
        QCoreApplication::processEvents();
    }
    QImage grabList() { return list->viewport()->grab().toImage(); }
};

} // namespace

TEST(LibraryList, KeysBecomeCommandsOnlyWhereTheRowsAllowThem)
{
    // An empty command means that nothing may be sent. Deleting needs a selected row, while Return
    // without one falls back to inserting after, even with Shift held.
    const struct
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool selected;
        QString command;
    } cases[] = {
        { "backspace", Qt::Key_Backspace, Qt::NoModifier, true, PLLibraryTableView::deleteCommand },
        { "forward delete", Qt::Key_Delete, Qt::NoModifier, true, PLLibraryTableView::deleteCommand },
        { "delete without a row", Qt::Key_Backspace, Qt::NoModifier, false, QString() },
        { "return", Qt::Key_Return, Qt::NoModifier, true, PLLibraryTableView::insertAfterCommand },
        { "enter", Qt::Key_Enter, Qt::NoModifier, true, PLLibraryTableView::insertAfterCommand },
        { "shift return", Qt::Key_Return, Qt::ShiftModifier, true, PLLibraryTableView::insertBeforeCommand },
        { "shift return without a row", Qt::Key_Return, Qt::ShiftModifier, false,
            PLLibraryTableView::insertAfterCommand },
        { "return without a row", Qt::Key_Return, Qt::NoModifier, false, PLLibraryTableView::insertAfterCommand },
        { "a letter", Qt::Key_A, Qt::NoModifier, true, QString() },
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps recorded commands and selection from leaking into the
        // next.
        LibraryListFixture f;
        if (c.selected)
            f.select(2);
        QTest::keyClick(f.list, c.key, c.modifiers);
        EXPECT_EQ(f.commands.commands, c.command.isEmpty() ? QStringList() : QStringList { c.command }) << c.what;
    }
}

TEST(LibraryList, ACommandTheDelegateDoesNotAnswerIsNotSent)
{
    LibraryListFixture f;
    // Shift+Return on a selected row asks for insertBefore. That is not answered here, and it must
    // not turn into insertAfter, which is.
    f.commands.answered = { PLLibraryTableView::insertAfterCommand };
    f.select(1);
    QTest::keyClick(f.list, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(f.list, Qt::Key_Backspace);
    EXPECT_TRUE(f.commands.commands.isEmpty());
    // No command delegate at all: the keys are the view's own.
    f.list->setCommandDelegate(nullptr);
    QTest::keyClick(f.list, Qt::Key_Return);
    EXPECT_TRUE(f.commands.commands.isEmpty());
}

TEST(LibraryList, EscapeGoesToTheDelegateFirst)
{
    LibraryListFixture f;
    QTest::keyClick(f.list, Qt::Key_Escape);
    EXPECT_EQ(f.library.cancels, 1);
}

TEST(LibraryList, TheFirstClickIntoAnUnfocusedListOnlyFocusesIt)
{
    LibraryListFixture f;
    ASSERT_FALSE(f.list->isFirstResponder());
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCenter(3));
    EXPECT_TRUE(f.list->isFirstResponder());
    EXPECT_FALSE(f.list->selectionModel()->hasSelection());

    // The same click again, now with the focus in the list, does select the row.
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCenter(3));
    EXPECT_EQ(f.list->selectionModel()->selectedRows(), QModelIndexList { f.model.index(3, 0) });

    // The delegate may refuse a row.
    f.commands.refusedRow = 4;
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCenter(4));
    EXPECT_FALSE(f.list->selectionModel()->isRowSelected(4, {}));
}

TEST(LibraryList, TheRowOfAnOpenContextMenuIsRingedUntilTheMenuCloses)
{
    LibraryListFixture f;
    f.select(0);
    f.list->resize(200, 150);
    // Taken with row 0 selected, so row 2 is plain in this picture and a changed pixel there comes
    // from the mark.
    const QImage before = f.grabList();

    f.rightClick(f.rowCenter(2));
    EXPECT_EQ(f.library.menuRequests, 1);
    EXPECT_TRUE(f.library.menu.isVisible());
    EXPECT_EQ(f.list->markedRow(), f.model.index(2, 0));
    // The ring's left edge is drawn where the geometry puts it.
    const QRect row = f.list->visualRect(f.model.index(2, 0));
    // The ring is computed from the full viewport width starting at x 0, not from the item's own
    // rectangle. With x 0 its left edge lies at 11, as the geometry cases below show.
    const QRectF ring
        = PLLibraryRowView::ringRectForBounds(QRectF(0, row.top(), f.list->viewport()->width(), row.height()));
    const QPoint edge(int(ring.left()), int(ring.center().y()));
    const QImage marked = f.grabList();
    EXPECT_NE(marked.pixel(edge), before.pixel(edge));

    f.closeMenu();
    EXPECT_FALSE(f.list->markedRow().isValid());
    EXPECT_EQ(f.grabList().pixel(edge), before.pixel(edge));
}

TEST(LibraryList, TheSelectedRowAndTheSpaceBelowTheRowsGetNoRing)
{
    LibraryListFixture f;
    f.select(1);
    const QImage before = f.grabList();
    f.rightClick(f.rowCenter(1));
    // Marked, but the selection highlight shows instead of the ring.
    EXPECT_EQ(f.list->markedRow(), f.model.index(1, 0));
    EXPECT_EQ(f.grabList(), before);
    f.closeMenu();

    // Inside the 150-high list but below its five rows: the menu opens, yet there is no row to
    // mark.
    f.rightClick(QPoint(50, 140));
    EXPECT_TRUE(f.library.menu.isVisible());
    EXPECT_FALSE(f.list->markedRow().isValid());
    f.closeMenu();

    // A delegate that gives no menu shows none, and one without menus leaves the view its own handling.
    f.library.giveMenu = false;
    f.rightClick(f.rowCenter(2));
    EXPECT_FALSE(f.library.menu.isVisible());
    EXPECT_FALSE(f.list->markedRow().isValid());
    f.library.answersMenu = false;
    // Called directly because the return value matters: false tells the caller that no delegate
    // menu was handled.
    EXPECT_FALSE(f.list->popUpContextMenu(f.rowCenter(2)));
}

// The expected values fit an inset of 11.5 at the sides and 1.5 above and below, then rounding
// outward. For x 0.5 and width 100 that gives 12 to 89, so width 77; for y 0.25 and height 20 it
// gives 1.75 to 18.75, widened to 1 to 19. A width of 20 is less than the two side insets, so the
// ring is empty.
TEST(LibraryRowView, RingIsInsetAndWidenedToWholePoints)
{
    const struct
    {
        QRectF bounds;
        QRectF ring;
    } cases[] = {
        { QRectF(0, 0, 200, 20), QRectF(11, 1, 178, 18) },
        { QRectF(0, 40, 150, 20), QRectF(11, 41, 128, 18) },
        { QRectF(0.5, 0.25, 100, 20), QRectF(12, 1, 77, 18) },
        { QRectF(0, 0, 20, 20), QRectF() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PLLibraryRowView::ringRectForBounds(c.bounds), c.ring) << c.bounds.x() << " " << c.bounds.width();
}

TEST(LibraryHeaderCell, TitleMovesInWithoutImageAndAHiddenImageTakesNoClick)
{
    QWidget window;
    auto* cell = new PLLibraryHeaderCellView(&window);
    cell->resize(200, 24);
    QMenu menu;
    menu.addAction(QStringLiteral("Option"));
    cell->setMenu(&menu);
    window.show();

    EXPECT_TRUE(cell->isImageVisible());
    EXPECT_EQ(cell->lblTaskName()->x(), 33);
    EXPECT_TRUE(cell->btnOptions()->drawsButton());
    QTest::mouseClick(cell->imageView(), Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    // Closed again so that the final check can tell whether a click on the hidden image reopened
    // it.
    menu.hide();

    cell->setImageVisible(false);
    EXPECT_EQ(cell->lblTaskName()->x(), 5);
    EXPECT_FALSE(cell->btnOptions()->drawsButton());
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    // Calling the handler itself shows that it refuses while the image is hidden, not merely that
    // the mouse misses the image.
    cell->onImageClicked();
    EXPECT_FALSE(menu.isVisible());
}
