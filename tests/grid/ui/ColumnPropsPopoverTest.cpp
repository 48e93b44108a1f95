// The column-properties popover: title, alignments, width and reset, each one undoable step.

#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLColumnPropsController.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "support/TestTableSheet.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts with the popover open on the duration column's header and with an empty undo
// stack. The controller comes from a static accessor and not from the fixture, so TearDown hides
// the popover while the document, the window and the description still exist.
class ColumnPropsPopover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.project()->createTasks(3, 0);
        window.resize(900, 400);
        sheet = new TestTableSheet(&document, &window);
        sheet->resize(900, 400);
        sheet->reloadData();
        window.show();
        column = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskDurationString"));
        // A fatal failure here leaves SetUp before headerCells() is indexed with a column that was
        // not found; gtest then skips the test body but still runs TearDown.
        ASSERT_LT(column, sheet->columnCount());
        description = sheet->headerCells()[column]->columnDescription();
        ASSERT_TRUE(description);
        // Whatever the setup registered is dropped, so the first edit of a test gives a group
        // count of exactly 1.
        undo()->removeAllActions();
        controller()->showAsPopoverForColumnAtIndex(column, sheet);
    }
    void TearDown() override { controller()->hidePopover(); }

    static PLColumnPropsController* controller() { return PLColumnPropsController::sharedController(); }
    /// The undo manager with its open group closed (registrations group by event-loop turn).
    PLUndoManager* undo()
    {
        QCoreApplication::processEvents();
        return document.undoManager();
    }
    void type(const QString& text)
    {
        // Real key events go to the field, as from a user, whereas setText() would clear the line
        // edit's modified flag. The tests commit the text themselves by calling
        // onEdtTitleChanged() afterwards.
        QLineEdit* field = controller()->titleField();
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // The document has to stay declared before the window: members are destroyed in reverse order,
    // so it outlives the window and the description taken from the sheet.
    PLDocument document;
    QWidget window;
    TestTableSheet* sheet = nullptr;
    uint64_t column = 0;
    std::shared_ptr<PLColumnDescription> description;
};

} // namespace

TEST_F(ColumnPropsPopover, TheFormShowsTheColumn)
{
    EXPECT_TRUE(controller()->popoverVisible());
    EXPECT_EQ(controller()->columnDescription(), description);
    // The column has no title of its own yet, so its localized name appears as the placeholder and
    // not as text.
    EXPECT_EQ(controller()->titleField()->placeholderText(), description->localizedTitle());
    EXPECT_EQ(controller()->widthField()->value(), description->width());
    EXPECT_EQ(controller()->widthField()->minimum(), description->minimumWidth());
    EXPECT_EQ(controller()->titleAlignmentControl()->checkedId(), int(description->headerAlignment()));
    // The heading is compared with its own upper-case form, which keeps the check independent of
    // the wording.
    EXPECT_EQ(controller()->headingLabel()->text(), controller()->headingLabel()->text().toUpper());
    // The segments stand left, centred, justified, right.
    QList<int> ids;
    // buttons() gives the segments in the order they were added, while the ids are alignment
    // values. The two differ: the second segment has id 2 and the last has id 1, so a segment must
    // be looked up by id and not by position.
    for (QAbstractButton* button : controller()->valueAlignmentControl()->buttons())
        ids << controller()->valueAlignmentControl()->id(button);
    EXPECT_EQ(ids, (QList<int> { 0, 2, 3, 1 }));
    // A press in the grid closes the popover opened from its header.
    sheet->mouseDown(sheet->rectForCellAtRow(1, 1).center(), 1, {});
    // The press only queues the close, so the test waits for it instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !controller()->popoverVisible(); }, TestWaitBoundMs));
    // Opened beside a list row it stays.
    controller()->showAsPopoverForLibrary(sheet, QRectF(0, 0, 50, 20), description, &document);
    sheet->mouseDown(sheet->rectForCellAtRow(1, 1).center(), 1, {});
    // To show that nothing happens, the queue is run dry first; a wrongly queued close would have
    // taken effect by the next check.
    ASSERT_TRUE(waitForQueuedWork("a close the press would queue"));
    EXPECT_TRUE(controller()->popoverVisible());
}

TEST_F(ColumnPropsPopover, ATypedTitleIsOneStepAndRestoringTheTextRegistersNothing)
{
    ASSERT_TRUE(description->title().isEmpty());
    type(QStringLiteral("Days"));
    controller()->onEdtTitleChanged();
    EXPECT_EQ(description->title(), QStringLiteral("Days"));
    EXPECT_EQ(sheet->headerCells()[column]->stringValue(), QStringLiteral("Days"));
    // Fatal, because the undo and redo below are meaningful only if the title is the single step
    // on the stack.
    ASSERT_EQ(undo()->undoGroupCount(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Column Title"));
    undo()->undo();
    EXPECT_TRUE(description->title().isEmpty());
    EXPECT_TRUE(controller()->titleField()->text().isEmpty()) << "the form follows the undo";
    undo()->redo();
    EXPECT_EQ(description->title(), QStringLiteral("Days"));

    // Typing and then restoring the former text.
    const int steps = undo()->undoGroupCount();
    // The keys edit the field although its text ends as it began. The call further down covers the
    // other case, a field that received no keys.
    type(QStringLiteral("x"));
    QTest::keyClick(controller()->titleField(), Qt::Key_Backspace);
    controller()->onEdtTitleChanged();
    EXPECT_EQ(undo()->undoGroupCount(), steps);
    // Without typing nothing is written either.
    controller()->onEdtTitleChanged();
    EXPECT_EQ(undo()->undoGroupCount(), steps);
}

TEST_F(ColumnPropsPopover, AlignmentsAndWidth)
{
    const int steps = undo()->undoGroupCount();
    // Handing back the alignment the column already has must not add a step.
    controller()->onScValueAlignmentChanged(int(description->dataAlignment()));
    EXPECT_EQ(undo()->undoGroupCount(), steps);
    // button() takes the id, so 3 is the justified segment, which stands third in the row.
    controller()->valueAlignmentControl()->button(3)->click();
    EXPECT_EQ(description->dataAlignment(), PLTextAlignment::Justified);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Column Alignment"));

    const int64_t width = description->width();
    // The cap keeps the new width within the column's range: from 60 with a maximum of 200 it is
    // 70, from 195 it is 200.
    const int64_t wider = std::min(width + 10, description->maximumWidth());
    controller()->widthField()->setValue(int(wider));
    EXPECT_EQ(description->width(), wider);
    // Beyond the column's maximum nothing reaches the column.
    const int before = undo()->undoGroupCount();
    // The handler is called directly because a spin box clamps a value to its own maximum before
    // reporting it.
    controller()->onWidthChanged(int(description->maximumWidth() + 100));
    EXPECT_EQ(description->width(), wider);
    EXPECT_EQ(undo()->undoGroupCount(), before);

    // An undo elsewhere refreshes the form.
    undo()->undo();
    // The rejected width registered no step, so the undo took back the accepted change and the
    // field returns to the first width.
    EXPECT_EQ(controller()->widthField()->value(), width);
}

TEST_F(ColumnPropsPopover, ResetIsAlwaysOneStepAndItsUndoKeepsTheColumnWithoutATitle)
{
    const int steps = undo()->undoGroupCount();
    // The column is still untouched here, yet the reset must register a step.
    controller()->onResetClicked();
    EXPECT_EQ(undo()->undoGroupCount(), steps + 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Reset Column"));

    const int64_t standard = description->width();
    // Any width that differs from the standard will do: the minimum, or the maximum if the
    // standard is itself the minimum.
    const int64_t other
        = standard != description->minimumWidth() ? description->minimumWidth() : description->maximumWidth();
    ASSERT_NE(other, standard);
    controller()->widthField()->setValue(int(other));
    // Called only to close the undo group of the width change. Without it the reset could join
    // that group, and one undo would take back both.
    undo();
    controller()->onResetClicked();
    EXPECT_EQ(description->width(), standard);
    undo()->undo();
    EXPECT_NE(description->width(), standard);
    // The column had no title of its own: the undo gives it none, not its localized name.
    EXPECT_TRUE(description->title().isNull() || description->title().isEmpty());
}
