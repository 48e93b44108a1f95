#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTextView.h"
#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "platform/PLKeys.h"
#include "platform/PLUndoManager.h"
#include "support/TestSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// A task sheet that makes and removes tasks for its rows, as the real one does.
class KeyboardSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    bool addEntries(uint64_t count, uint64_t row) override
    {
        if (!canAddEntries || !document()->project()->createTasks(count, row))
            return false;
        addedAt.push_back({ count, row });
        reloadData();
        return true;
    }
    bool removeEntryAtRows(const PLIndexSet& rows) override
    {
        removedRows = rows;
        if (!document()->project()->removeTasksAtRows(rows))
            return false;
        reloadData();
        return true;
    }
    bool shouldSelectCellAtRow(uint64_t row, uint64_t column) const override
    {
        return column < selectableColumns && TestSheet::shouldSelectCellAtRow(row, column);
    }

    bool canAddEntries = true;
    uint64_t selectableColumns = UINT64_MAX;
    std::vector<std::pair<uint64_t, uint64_t>> addedAt;
    PLIndexSet removedRows;
};

class GridKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project()->createTasks(6, 0);
        for (int i = 0; i < 6; ++i)
            task(i)->setValue(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<KeyboardSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        sheet->beepSound = [this] { ++beeps; };
        sheet->show();
        sheet->setFocus();
        name = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
        ASSERT_GE(name, 0);
        ASSERT_EQ(sheet->entryCount(), 6u);
    }
    void TearDown() override { PLErrorPopover::sharedPopover()->closePopover(); }

    PLProject* project() { return document.project(); }
    PLTask* task(int i) { return project()->visibleTasks().at(i).get(); }
    // Sends a key to the grid; answers whether the grid kept it (false: passed on, which ends in a beep).
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(sheet.get(), &event);
        return event.isAccepted();
    }
    PLIndexSet cellsOf(std::initializer_list<std::pair<uint64_t, uint64_t>> rowColumns)
    {
        PLIndexSet cells;
        for (const auto& [row, column] : rowColumns)
            cells.add(sheet->cellIndexForRow(int64_t(row), int64_t(column)));
        return cells;
    }

    PLDocument document;
    std::unique_ptr<KeyboardSheet> sheet;
    int64_t name = -1;
    int beeps = 0;
};

} // namespace

TEST_F(GridKeyboard, ArrowsMoveAndExtendThroughTheSelection)
{
    const uint64_t last = sheet->rowCount() - 1;
    const uint64_t columns = sheet->columnCount();
    ASSERT_GE(columns, 3u);

    // Nothing selected: the keyboard position (0, 0) is selected without moving.
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 0, 0 } }));

    // Down on the last row keeps the last row.
    sheet->selectCellAtRow(int64_t(last), 1, false);
    press(Qt::Key_Down);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, int64_t(last) }));
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { last, 1 } }));

    // Shift-Down twice gives three cells of the column; Shift-Up then leaves the first two.
    sheet->selectCellAtRow(1, 2, false);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 1, 2 }, { 2, 2 }, { 3, 2 } }));
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 1, 2 }, { 2, 2 } }));

    // Option switches to rows and columns.
    sheet->selectRow(2, false);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 3 });
    sheet->selectCol(1, false);
    press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(sheet->selectedCols(), PLIndexSet { 2 });
    // With only cells selected, Option-Down selects the row of the keyboard position.
    sheet->selectCellAtRow(4, 1, false);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 4 });
    EXPECT_TRUE(sheet->selectedCells().isEmpty());

    // Home and End go to the first and the last entry, not to the empty rows kept below the entries for typing;
    // with Shift they select from the cell there.
    const int64_t lastEntry = int64_t(sheet->entryCount()) - 1;
    ASSERT_GT(int64_t(last), lastEntry + 50);
    sheet->selectCellAtRow(3, 1, false);
    press(Qt::Key_End);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, lastEntry }));
    press(Qt::Key_Home);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, 0 }));
    sheet->selectCellAtRow(3, 1, false);
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 3, 1 }, { 4, 1 }, { 5, 1 } }));
    // From nothing selected too (a document just opened): the first key goes there at once.
    sheet->unselectAll();
    press(Qt::Key_Home);
    EXPECT_EQ(sheet->focusedCell().y, 0);
    sheet->unselectAll();
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(sheet->focusedCell().y, lastEntry);
    // From an empty row too; a sheet without entries goes to its last row.
    sheet->selectCellAtRow(int64_t(last) - 3, 1, false);
    press(Qt::Key_End);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, lastEntry }));
    PLIndexSet all;
    all.addRange(0, 6);
    ASSERT_TRUE(project()->removeTasksAtRows(all));
    sheet->reloadData();
    ASSERT_EQ(sheet->entryCount(), 0u);
    sheet->selectCellAtRow(0, 1, false);
    press(Qt::Key_End);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, int64_t(sheet->rowCount()) - 1 }));
}

TEST_F(GridKeyboard, ControlScrollsOnlyAndPagesMoveByTheVisibleHeight)
{
    sheet->selectCellAtRow(0, 0, false);
    const PLIndexSet before = sheet->selectedCells();
    const double height = sheet->visibleDocumentRect().height();
    ASSERT_GT(double(sheet->rowsHeight()), 2 * height);

    press(Qt::Key_PageDown, Qt::MetaModifier);
    EXPECT_DOUBLE_EQ(sheet->documentOrigin().y(), height);
    EXPECT_EQ(sheet->selectedCells(), before);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 0, 0 }));
    press(Qt::Key_PageUp, Qt::MetaModifier);
    EXPECT_DOUBLE_EQ(sheet->documentOrigin().y(), 0);

    // Without Control the selection moves to the row one visible height further down.
    press(Qt::Key_PageDown);
    const uint64_t expected = sheet->rowIndexAtY(sheet->rectForRow(0).y() + height);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 0, int64_t(expected) }));
    EXPECT_GT(expected, 0u);
}

TEST_F(GridKeyboard, ReturnMovesAndAppendsWhereTheSheetCan)
{
    // Rows 3 to 5 selected: Return selects row 6, Shift-Return row 2.
    sheet->selectRow(3, false);
    sheet->selectRow(4, true);
    sheet->selectRow(5, true);
    press(Qt::Key_Return);
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 6 });
    sheet->selectRow(3, false);
    sheet->selectRow(5, true);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 2 });

    // A cell moves down; Enter is Return.
    sheet->selectCellAtRow(1, name, false);
    press(Qt::Key_Enter);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 2 }));
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 1 }));

    // In the last-but-one row an entry is appended first.
    const int64_t lastButOne = int64_t(sheet->rowCount()) - 2;
    sheet->selectCellAtRow(lastButOne, name, false);
    EXPECT_TRUE(press(Qt::Key_Return));
    ASSERT_EQ(sheet->addedAt.size(), 1u);
    EXPECT_EQ(sheet->addedAt[0].first, 1u);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, lastButOne + 1 }));

    // A grid that cannot add entries passes the key on.
    sheet->canAddEntries = false;
    const int64_t newLastButOne = int64_t(sheet->rowCount()) - 2;
    sheet->selectCellAtRow(newLastButOne, name, false);
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, newLastButOne }));
}

// Editing the selected cell in place, its text kept and the cursor at its end: Ctrl+Return (Alt+Return too).
TEST_F(GridKeyboard, CtrlReturnEditsTheCellInPlaceWithoutTypingOverIt)
{
    for (const Qt::KeyboardModifier modifier : { Qt::ControlModifier, Qt::AltModifier }) {
        sheet->selectCellAtRow(1, name, false);
        EXPECT_TRUE(press(Qt::Key_Return, modifier));
        ASSERT_TRUE(sheet->isEditing()) << int(modifier);
        QTextCursor cursor = sheet->currentEditor()->textCursor();
        EXPECT_EQ(sheet->currentEditor()->toPlainText(), task(1)->name());
        EXPECT_FALSE(cursor.hasSelection());
        EXPECT_EQ(cursor.position(), int(task(1)->name().size()));
        QTest::keyClicks(sheet->currentEditor(), QStringLiteral("!"));
        QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
        EXPECT_FALSE(sheet->isEditing());
    }
    EXPECT_EQ(task(1)->name(), QStringLiteral("Task 2!!"));
    EXPECT_TRUE(sheet->addedAt.empty());
}

TEST_F(GridKeyboard, ControlReturnInsertsAnEntryAndEditsItsFirstEditableCell)
{
    sheet->selectCellAtRow(1, name, false);
    press(Qt::Key_Return, Qt::MetaModifier);
    ASSERT_EQ(sheet->addedAt.size(), 1u);
    EXPECT_EQ(sheet->addedAt[0], (std::pair<uint64_t, uint64_t>(1, 2)));
    EXPECT_EQ(sheet->entryCount(), 7u);
    EXPECT_EQ(sheet->focusedCell().y, 2);
    EXPECT_TRUE(sheet->isEditing());
    EXPECT_TRUE(sheet->dataCellAtIndex(uint64_t(sheet->focusedCell().x))->isEditable());
    sheet->abortEditing();

    // Above with Shift, at the first selected row when no cell is focused.
    sheet->selectRow(4, false);
    sheet->selectRow(5, true);
    press(Qt::Key_Return, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_EQ(sheet->addedAt.size(), 2u);
    EXPECT_EQ(sheet->addedAt[1], (std::pair<uint64_t, uint64_t>(1, 4)));
    sheet->abortEditing();

    // Neither a focused nor a selected row: nothing is inserted anywhere.
    sheet->unselectAll();
    press(Qt::Key_Return, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheet->addedAt.size(), 2u);
}

TEST_F(GridKeyboard, TheWalkToAnEditableCellEndsWhereSelectingIsRefused)
{
    // Column 0 (the indicator-like first column) is not editable and no other cell may be selected: the
    // walk must end on the refusal instead of asking again for ever.
    sheet->dataCellAtIndex(0)->setIsEditable(false);
    sheet->selectableColumns = 1;
    sheet->selectCellAtRow(1, 0, false);
    press(Qt::Key_Return, Qt::MetaModifier);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 0, 2 }));
    EXPECT_FALSE(sheet->isEditing());
}

TEST_F(GridKeyboard, DeleteRemovesTheEntryRowsOnly)
{
    const QString third = task(2)->name();
    // Rows 4 to 6: 4 and 5 hold tasks, 6 is empty.
    sheet->selectRow(4, false);
    sheet->selectRow(5, true);
    sheet->selectRow(6, true);
    press(Qt::Key_Delete);
    EXPECT_EQ(sheet->removedRows, (PLIndexSet { 4, 5 }));
    EXPECT_EQ(sheet->entryCount(), 4u);
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 3, 0 } }));

    // From row 0 the selection goes to row 0; Backspace deletes as Delete does.
    sheet->selectRow(0, false);
    press(Qt::Key_Backspace);
    EXPECT_EQ(sheet->removedRows, PLIndexSet { 0 });
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 0, 0 } }));
    EXPECT_EQ(task(1)->name(), third);

    // Only empty rows: a beep, nothing removed.
    sheet->removedRows = {};
    sheet->selectRow(50, false);
    press(Qt::Key_Delete);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sheet->removedRows.isEmpty());
}

TEST_F(GridKeyboard, TypingOnAnEmptyRowMakesItsEntriesAndEditsWithTheKey)
{
    sheet->selectCellAtRow(8, name, false);
    // Delete on an empty row creates nothing.
    press(Qt::Key_Delete);
    EXPECT_TRUE(sheet->addedAt.empty());
    EXPECT_EQ(sheet->entryCount(), 6u);
    sheet->abortEditing();

    sheet->selectCellAtRow(8, name, false);
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    ASSERT_EQ(sheet->addedAt.size(), 1u);
    EXPECT_EQ(sheet->addedAt[0], (std::pair<uint64_t, uint64_t>(3, 6)));
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_EQ(sheet->currentEditor()->toPlainText(), QStringLiteral("x"));
}

TEST_F(GridKeyboard, TabMovesAndKeysForOtherViewsAreIgnored)
{
    sheet->selectRow(3, false);
    press(Qt::Key_Tab);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 0, 0 }));
    press(Qt::Key_Tab);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, 0 }));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 0, 0 }));

    // Another view has the focus: the grid drops the key.
    QWidget window;
    auto* field = new QLineEdit(&window);
    sheet->setParent(&window);
    window.show();
    field->setFocus();
    ASSERT_NE(window.focusWidget(), sheet.get());
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 0, 0 }));
    sheet->setParent(nullptr);
}

TEST_F(GridKeyboard, AModifierPressedAloneStartsNoEditAndShiftDownStillExtends)
{
    // The keyboard sends Shift's own press before Shift+Down: it must leave the cell as it is.
    sheet->selectCellAtRow(1, name, false);
    for (Qt::Key modifier : { Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta }) {
        EXPECT_TRUE(press(modifier));
        EXPECT_FALSE(sheet->isEditing()) << int(modifier);
    }
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(sheet->selectedCells(), cellsOf({ { 1, uint64_t(name) }, { 2, uint64_t(name) } }));

    // Alt with a letter or a digit is a menu's mnemonic, never typing: a key no menu took is passed on.
    sheet->selectCellAtRow(1, name, false);
    for (const auto& [key, text] : { std::pair { Qt::Key_T, "t" }, std::pair { Qt::Key_7, "7" } }) {
        EXPECT_FALSE(press(key, Qt::AltModifier, QString::fromLatin1(text)));
        EXPECT_FALSE(sheet->isEditing()) << text;
    }
    EXPECT_EQ(task(1)->name(), QStringLiteral("Task 2"));
}

TEST_F(GridKeyboard, InAWindowTabStaysInTheGridAndCtrlHomeAndEndReachTheDocumentsEnds)
{
    // Beside another control Tab and Backtab move between cells instead of taking the keyboard away.
    QWidget window;
    auto* field = new QLineEdit(&window);
    sheet->setParent(&window);
    sheet->move(0, 30);
    window.resize(900, 330);
    window.show();
    sheet->setFocus();
    ASSERT_EQ(window.focusWidget(), sheet.get());
    sheet->selectCellAtRow(2, 1, false);
    QTest::keyClick(sheet.get(), Qt::Key_Tab);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 2, 2 }));
    EXPECT_EQ(window.focusWidget(), sheet.get());
    QTest::keyClick(sheet.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(sheet->isEditing()) << "Shift pressed before the Tab starts no edit";
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, 2 }));
    EXPECT_FALSE(field->hasFocus());

    // Ctrl+Home and Ctrl+End make the moves of Home and End: the first row and the last entry.
    EXPECT_TRUE(press(Qt::Key_End, Qt::ControlModifier));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, int64_t(sheet->entryCount()) - 1 }));
    EXPECT_TRUE(press(Qt::Key_Home, Qt::ControlModifier));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { 1, 0 }));
    // With the arrows Ctrl is Option's Linux form (Shift+Alt+arrows belong to the window manager): whole rows.
    sheet->selectRow(2, false);
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(sheet->selectedRows(), (PLIndexSet { 2, 3 }));
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet { 4 });
    // Other Command keys still belong to the menus.
    EXPECT_FALSE(press(Qt::Key_C, Qt::ControlModifier, QStringLiteral("c")));
    sheet->setParent(nullptr);
}

// A sheet just shown has no current cell: the first key starts at the first row's first editable cell, never in
// a read-only column before it (the indicators), so that "Alice" Return "Bob" Return makes two entries.
TEST_F(GridKeyboard, WithoutACurrentCellTheKeysStartInTheFirstEditableColumn)
{
    int64_t editable = 0;
    while (uint64_t(editable) < sheet->columnCount() && !sheet->dataCellAtIndex(uint64_t(editable))->isEditable())
        ++editable;
    ASSERT_GT(editable, 0) << "the sheet's first column is read-only";
    ASSERT_LT(editable, int64_t(sheet->columnCount()));

    ASSERT_EQ(sheet->focusedCell().x, -1);
    EXPECT_TRUE(press(Qt::Key_A, Qt::NoModifier, QStringLiteral("A")));
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { editable, 0 }));
    sheet->abortEditing();

    // Return first: the cell it goes to is editable too.
    sheet->unselectAll();
    ASSERT_EQ(sheet->focusedCell().x, -1);
    EXPECT_TRUE(press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    EXPECT_EQ(sheet->focusedCell().x, editable);
}
