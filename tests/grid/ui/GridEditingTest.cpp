/*
 * Drives the grid's cell editor from opening to storing, refusal or cancelling, and checks the
 * task, the undo stack, the focus and the beeps afterwards. A test opens a cell with editColumn,
 * sends keys or text to the current editor, and then looks at both the sheet and the project. A
 * small formatter on the duration cell decides which text is refused, and a sheet that can add
 * entries covers values typed below the last task. The fixture empties the undo stack after its
 * own changes, so whatever can be undone later comes from the edit.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTextView.h"
#include "document/PLDocument.h"
#include "grid/PLGridNotifications.h"
#include "grid/cells/PLTextGridCell.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLCoding.h"
#include "platform/PLUndoManager.h"
#include "support/TestSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// The duration cell's formatter in small: a duration starts with a number.
class LeadingNumberFormatter : public PLCellFormatter
{
public:
    QString stringForObjectValue(const QVariant& value) const override { return value.toString(); }
    // Accepts "4d" and refuses "abc". A refusal fills in the message and leaves the value as it
    // was. The test for empty text has to come first, since at(0) needs a character.
    bool getObjectValue(QVariant* value, const QString& text, QString* errorDescription) const override
    {
        if (text.isEmpty() || !text.at(0).isDigit()) {
            *errorDescription = QStringLiteral("Not a duration");
            return false;
        }
        *value = text;
        // The text is passed on whole, so "4d" stays a string and is not cut down to its number.
        return true;
    }
};

// A task sheet that makes tasks for empty rows, as the real one does.
class EditingSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    // The grid calls this when a value is meant for a row without an entry. The reload has to come
    // before the return, so that the sheet's rows include the new tasks when the value is stored.
    // If the project makes no tasks, nothing is reloaded and the value is dropped.
    bool addEntries(uint64_t count, uint64_t row) override
    {
        PLProject* project = document()->project();
        if (!project->createTasks(count, row))
            return false;
        reloadData();
        return true;
    }
};

class GridEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project()->createTasks(3, 0);
        // Typed names make real tasks of the blank rows.
        for (int i = 0; i < 3; ++i)
            task(i)->setValue(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        // Otherwise canUndo() would be true because of the names set above, and the tests could
        // not tell whether an edit was stored.
        document.undoManager()->removeAllActions();
        sheet = std::make_unique<EditingSheet>(&document);
        sheet->resize(900, 600);
        sheet->reloadData();
        // Puts a counter in place of the sound, so a test can check that a refusal beeps exactly
        // once.
        sheet->beepSound = [this] { ++beeps; };
        name = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
        duration = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskDurationString")));
        ASSERT_GE(name, 0);
        ASSERT_GE(duration, 0);
        // Replaces the cell's formatter, so whether a text is refused depends on its first
        // character alone.
        sheet->dataCellAtIndex(uint64_t(duration))->setFormatter(std::make_shared<LeadingNumberFormatter>());
    }
    // The popover is shared and outlives the fixture. One left open by a refused edit would still
    // be showing in the next test.
    void TearDown() override { PLErrorPopover::sharedPopover()->closePopover(); }

    PLProject* project() { return document.project(); }
    PLTask* task(int i) { return project()->visibleTasks().at(i).get(); }
    // Null when nothing is being edited, so type() and key() need an open editor.
    PLTextView* editor() { return sheet->currentEditor(); }
    // The whole task as bytes: comparing two of these finds a change in whatever the archive
    // holds, not just in the name.
    QByteArray archived(int i) { return PLArchiveWriter::archivedData(codingVariant(project()->visibleTasks().at(i))); }
    void type(const QString& text) { QTest::keyClicks(editor(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(editor(), k, modifiers); }

    PLDocument document;
    std::unique_ptr<EditingSheet> sheet;
    int64_t name = -1;
    int64_t duration = -1;
    int beeps = 0;
};

} // namespace

TEST_F(GridEditing, TheEditorSitsOverTheCellWithItsText)
{
    // The column comes first and the row second, as in PLGridCoord; selectCellAtRow takes them the
    // other way round.
    ASSERT_TRUE(sheet->editColumn(name, 1, nullptr, true));
    ASSERT_TRUE(sheet->isEditing());
    // The outline cell edits the name alone, without its encoded level and state.
    EXPECT_TRUE(sheet->valueForCellAtRow(1, name).toString().endsWith(QStringLiteral("Task 2")));
    const QString shown = QStringLiteral("Task 2");
    EXPECT_EQ(editor()->toPlainText(), shown);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 1 }));
    const QRectF cell = sheet->rectForCellAtRow(1, uint64_t(name));
    const QRect frame = sheet->editorBgView()->geometry();
    // The frame sticks out one point on either side: a cell at x 40 with width 100 gives x 39 and
    // width 102.
    EXPECT_EQ(frame.x(), int(cell.x()) - 1);
    EXPECT_EQ(frame.y(), int(cell.y()));
    EXPECT_EQ(frame.width(), int(cell.width()) + 2);
    // A lower limit, because the editor may be taller than its cell.
    EXPECT_GE(frame.height(), int(cell.height()) + 1);
    // The whole text is selected, so typing replaces it.
    EXPECT_EQ(editor()->textCursor().selectedText(), shown);
}

TEST_F(GridEditing, ReturnStoresWithOneUndoStepAndMovesDown)
{
    const QByteArray before = archived(1);
    ASSERT_TRUE(sheet->editColumn(name, 1, nullptr, true));
    // Opening the editor has selected the old name, so the typed text replaces it and is not added
    // to it.
    type(QStringLiteral("Foundations"));
    key(Qt::Key_Return);
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_EQ(task(1)->name(), QStringLiteral("Foundations"));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 2 }));
    // Kept for the redo at the end, which must restore the same bytes.
    const QByteArray after = archived(1);

    PLUndoManager* undo = document.undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(task(1)->name(), QStringLiteral("Task 2"));
    EXPECT_EQ(archived(1), before) << "undo gives back the archived task exactly";
    // The stack was empty before the edit, so a second step here would mean that storing the name
    // registered more than one.
    EXPECT_FALSE(undo->canUndo()) << "the edit was one undo step";
    undo->redo();
    EXPECT_EQ(task(1)->name(), QStringLiteral("Foundations"));
    EXPECT_EQ(archived(1), after);
}

TEST_F(GridEditing, ARefusedTextBeepsShowsItsMessageAndStaysAsTyped)
{
    // Read before the edit, to show that the refused text did not reach the task.
    const QVariant durationBefore = task(0)->valueForColumn(QStringLiteral("PLTaskDurationString"));
    // The message is shown next to the cell of a grid on screen.
    sheet->show();
    ASSERT_TRUE(sheet->editColumn(duration, 0, nullptr, true));
    type(QStringLiteral("abc"));
    // Return tries to store the text. The formatter refuses it because it starts with a letter, so
    // the editor stays open and the focus does not move down.
    key(Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { duration, 0 }));
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_FALSE(PLErrorPopover::sharedPopover()->errorView()->text().isEmpty());
    EXPECT_EQ(task(0)->valueForColumn(QStringLiteral("PLTaskDurationString")), durationBefore);
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(GridEditing, EscapeLeavesTheTaskUnchanged)
{
    const QByteArray before = archived(0);
    ASSERT_TRUE(sheet->editColumn(name, 0, nullptr, true));
    // Something has to be typed first, or Escape would have nothing to discard.
    type(QStringLiteral("Something else"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_EQ(task(0)->name(), QStringLiteral("Task 1"));
    EXPECT_EQ(archived(0), before);
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_TRUE(editor() == nullptr);
}

TEST_F(GridEditing, KeysMoveTheFocusAfterStoring)
{
    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int64_t fromColumn;
        int64_t fromRow;
        PLGridCoord to;
    };
    const int64_t last = int64_t(sheet->columnCount()) - 1;
    // The cases start in row 1, which has a task above and below it. Targets are given as column,
    // then row, so Tab in the last column of row 1 leads to { 0, 2 }. The name column needs a
    // neighbour on both sides.
    const Case cases[] = {
        { "Return moves down", Qt::Key_Return, Qt::NoModifier, name, 1, { name, 2 } },
        { "Enter is Return", Qt::Key_Enter, Qt::NoModifier, name, 1, { name, 2 } },
        { "Shift-Return moves up", Qt::Key_Return, Qt::ShiftModifier, name, 1, { name, 0 } },
        { "Tab moves right", Qt::Key_Tab, Qt::NoModifier, name, 1, { name + 1, 1 } },
        { "Tab at the last column goes to the next row", Qt::Key_Tab, Qt::NoModifier, last, 1, { 0, 2 } },
        { "Backtab moves left", Qt::Key_Backtab, Qt::ShiftModifier, name, 1, { name - 1, 1 } },
    };
    for (const Case& c : cases) {
        // The case before has left the focus elsewhere. Selecting the start cell first also gives
        // the focus a known place when the cell cannot be edited.
        sheet->selectCellAtRow(c.fromRow, c.fromColumn, false);
        if (!sheet->editColumn(c.fromColumn, c.fromRow, nullptr, true)) {
            // A read-only cell: the moves are those of the focus alone.
            ASSERT_EQ(sheet->focusedCell(), (PLGridCoord { c.fromColumn, c.fromRow })) << c.name;
            continue;
        }
        key(c.key, c.modifiers);
        EXPECT_FALSE(sheet->isEditing()) << c.name;
        EXPECT_EQ(sheet->focusedCell(), c.to) << c.name;
    }
}

TEST_F(GridEditing, AValueForTheThirdEmptyRowMakesTheTasksUpToIt)
{
    const uint64_t entries = sheet->entryCount();
    // With three tasks in rows 0 to 2 this is row 5, the third empty one. Rows 3, 4 and 5 all need
    // a task before the name can be stored, which makes six.
    sheet->setValueForCellAtRow(QStringLiteral("Roof"), entries + 2, uint64_t(name));
    ASSERT_EQ(project()->visibleTasks().size(), 6);
    EXPECT_EQ(task(5)->name(), QStringLiteral("Roof"));
    EXPECT_EQ(sheet->entryCount(), 6u);

    // The base grid cannot make entries: the value is dropped.
    TestSheet plain(&document);
    plain.reloadData();
    plain.setValueForCellAtRow(QStringLiteral("Lost"), plain.entryCount() + 1, uint64_t(name));
    // The plain sheet inherits an addEntries that makes nothing, so the project still has the six
    // tasks from above.
    EXPECT_EQ(project()->visibleTasks().size(), 6);
}

TEST_F(GridEditing, ARefusedEditStaysOpenWhenAnotherEditWouldStart)
{
    ASSERT_TRUE(sheet->editColumn(duration, 0, nullptr, true));
    type(QStringLiteral("abc"));
    // Starting another edit first tries to store the open one. The formatter refuses "abc", so the
    // new edit does not start and the call returns false.
    EXPECT_FALSE(sheet->editColumn(name, 2, nullptr, true));
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { duration, 0 }));

    // An acceptable edit is stored before the next one starts.
    editor()->setPlainText(QStringLiteral("4d"));
    // "4d" starts with a digit, so it is stored this time and the name cell can open.
    ASSERT_TRUE(sheet->editColumn(name, 2, nullptr, true));
    EXPECT_NE(task(0)->valueForColumn(QStringLiteral("PLTaskDurationString")).toString(), QString());
    EXPECT_TRUE(document.undoManager()->canUndo());
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 2 }));
}

TEST_F(GridEditing, TheGateRefusesRowsWithoutEntriesAndReadOnlyGrids)
{
    // With three tasks this is row 4, which has no entry, and editing does not create one.
    EXPECT_FALSE(sheet->editColumn(name, int64_t(sheet->entryCount()) + 1, nullptr, true));
    EXPECT_FALSE(sheet->isEditing());
    sheet->setAllowsEditing(false);
    // Row 0 has a task, so here the refusal comes from the setting and not from the row.
    EXPECT_FALSE(sheet->editColumn(name, 0, nullptr, true));
    EXPECT_FALSE(sheet->isEditing());
}

TEST_F(GridEditing, AWrappingCellGrowsItsRowWhileTyping)
{
    PLTextGridCell* cell = sheet->dataCellAtIndex(uint64_t(name));
    // Wrapping and a narrow column are both needed: without them the long text would stay on one
    // line and the row would not grow.
    cell->setWraps(true);
    sheet->setColWidth(60, uint64_t(name));
    // Taken after the cell and the width have been changed, so the growth measured below comes
    // from typing alone.
    const uint64_t before = sheet->rowInfos()[1].scaledRowHeight;
    ASSERT_TRUE(sheet->editColumn(name, 1, nullptr, true));
    ASSERT_TRUE(sheet->currentTextCell()->wraps());
    type(QStringLiteral("A name long enough to wrap over several lines of a narrow column"));
    const uint64_t grown = sheet->rowInfos()[1].scaledRowHeight;
    EXPECT_GE(grown, before + 2);
    // The editor has to grow together with the row, or the lower lines of the text would be cut
    // off while typing.
    EXPECT_GE(uint64_t(sheet->editorBgView()->height()), grown);
    // Deleting the text shrinks the row again, never below the other cells' text.
    editor()->selectAll();
    key(Qt::Key_Backspace);
    EXPECT_LT(sheet->rowInfos()[1].scaledRowHeight, grown);
}

TEST_F(GridEditing, StartAndEndOfAnEditArePosted)
{
    int posts = 0;
    auto token = PLNotificationCenter::defaultCenter().observe(
        PLGridEditStyleDidChange, &document, [&](const PLNotification&) { ++posts; });
    ASSERT_TRUE(sheet->editColumn(name, 0, nullptr, true));
    sheet->cancelOperation();
    // One post for the start and one for the end. Cancelling counts as an end although nothing is
    // stored.
    EXPECT_EQ(posts, 2);
}

TEST_F(GridEditing, ACellThatDoesNotWrapRefusesALoneLineBreak)
{
    ASSERT_TRUE(sheet->editColumn(duration, 0, nullptr, true));
    ASSERT_FALSE(sheet->currentTextCell()->wraps());
    editor()->setPlainText(QStringLiteral("4d"));
    // Setting the text puts the cursor at the start, and the pastes below are meant to follow
    // "4d".
    editor()->moveCursor(QTextCursor::End);
    struct Case
    {
        QString pasted;
        QString result;
    };
    // The cases run on the same editor, so the order matters: the first two leave "4d" unchanged
    // and the third adds to it. A line break on its own is refused, also as the Unicode line
    // separator, but one inside other text is kept.
    const Case cases[] = {
        { QStringLiteral("\n"), QStringLiteral("4d") },
        { QString(QChar(0x2028)), QStringLiteral("4d") },
        { QStringLiteral("x\ny"), QStringLiteral("4dx\ny") },
    };
    for (const Case& c : cases) {
        // The text goes through the real clipboard, because paste() takes its input from there.
        QGuiApplication::clipboard()->setText(c.pasted);
        editor()->paste();
        EXPECT_EQ(editor()->toPlainText(), c.result) << c.pasted.toStdString();
    }
}
