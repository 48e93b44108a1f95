/*
 * Runs a date cell's edits against real tasks in a document, from the text in the editor through
 * the stored value to the schedule and the undo stack. A shared fixture links two tasks and
 * provides the two ends of an edit: one prepares the cell from the task, the other turns the
 * editor's text into a value and stores it. Tests change the text or call the cell between these
 * two. The project is settled after changes so that dates are read from a finished schedule.
 */
#include "document/PLDocument.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "model/ProjectTestSupport.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Design, then Build linked finish-to-start; the project starts Monday 8:00 in the standard calendar.
class DateCellOnTasks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        document.setController(&controller);
        design = appendTask(project, QStringLiteral("Design"));
        build = appendTask(project, QStringLiteral("Build"));
        rebuildProject(project);
        for (PLTask* task : { design.get(), build.get() })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        project.addLink(
            PLLink::linkWithProject(&project, design.get(), build.get(), PLLinkType::FinishToStart, 0), false, false);
        settleProject(project);
        // Building the project leaves undo steps of its own. They are dropped so that a test's
        // undo affects only its edit.
        document.undoManager()->removeAllActions();
    }

    /// The cell as the grid prepares it for an edit of the task's column, the editor showing its text.
    void beginEdit(PLTask& task, const QString& column)
    {
        cell.setEditFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        // The mode has to be passed before the value and the text are set up, because a manual
        // task may hold free text where an automatic one needs a date.
        cell.setManualMode(task.taskMode() == PLTaskMode::Manual);
        cell.setObjectValue(task.valueForColumn(column));
        cell.setDefaultDate(task.defaultDateForColumn(column));
        view.editing = true;
        view.editor.text = cell.editingText();
        cell.editWithFrame(view.focused, &view, false);
    }
    /// What the grid does when the edit ends: the cell turns the text into a value, the task stores it.
    bool commit(PLTask& task, const QString& column)
    {
        QVariant value;
        if (!cell.isEntryAcceptable(view.editor.text, &value, nullptr))
            return false;
        // The result arrives through the callback. Events are processed in case it is delivered
        // late, and an edit that got no answer counts as refused.
        std::optional<bool> applied;
        task.setValue(value, column, true, true, [&applied](bool result) { applied = result; });
        QCoreApplication::processEvents();
        settleProject(project);
        return applied.value_or(false);
    }
    QString textOf(PLDateTime date) const
    {
        // Uses the cell's own formatter, so the result matches the editor only after beginEdit has
        // set the edit format.
        return cell.dateFormatter().editingStringForObjectValue(nsDateFromDateTime(date));
    }

    // The order of the members matters: the document is destroyed before the controller it points
    // to, and the project reference can only be bound once the document exists.
    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> design, build;
    FakeCellControlView view;
    PLDatePickerGridCell cell;
};

TEST_F(DateCellOnTasks, ATypedStartMovesTheTaskInOneUndoStep)
{
    const PLDateTime before = build->calcStart();
    beginEdit(*build, QStringLiteral("PLTaskStart"));
    EXPECT_EQ(view.editor.text, textOf(before));
    view.editor.text = textOf(at(3, 8));
    ASSERT_TRUE(commit(*build, QStringLiteral("PLTaskStart")));
    EXPECT_EQ(build->calcStart(), at(3, 8));
    EXPECT_TRUE(messages.messages.isEmpty());
    document.undoManager()->undo();
    settleProject(project);
    EXPECT_EQ(build->calcStart(), before);
    // Nothing is left to undo after one step, so the move and the rescheduling it caused were
    // recorded together.
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(DateCellOnTasks, AStartBeforeThePredecessorEndsAsksThroughTheSchedulingMessages)
{
    beginEdit(*build, QStringLiteral("PLTaskStart"));
    // This is the project's own start, while the link lets Build begin only after Design has
    // ended. The outcome of the commit is not checked, only that the conflict was raised.
    view.editor.text = textOf(at(0, 8));
    commit(*build, QStringLiteral("PLTaskStart"));
    EXPECT_FALSE(messages.messages.isEmpty()) << "the link conflict is asked, and the test presenter answers";
}

TEST_F(DateCellOnTasks, APickedDayKeepsTheTimeOfTheStart)
{
    beginEdit(*build, QStringLiteral("PLTaskStart"));
    const PLDateTime start = build->calcStart();
    // The day is joined with the minutes of the old start. The commit below reads only the
    // editor's text, so the cell must have written the picked day there.
    cell.takeCalendarDay(startOfDay(at(4, 0)) + minuteOfDay(start));
    ASSERT_TRUE(commit(*build, QStringLiteral("PLTaskStart")));
    EXPECT_EQ(build->calcStart(), startOfDay(at(4, 0)) + minuteOfDay(start));
}

TEST_F(DateCellOnTasks, AManualTaskTakesFreeTextAsItsStart)
{
    // The mode changes before the edit begins, since beginEdit copies it into the cell. The undo
    // steps are cleared again so that the undo below takes back the text and not the mode.
    build->PLEntry::setTaskMode(PLTaskMode::Manual);
    settleProject(project);
    document.undoManager()->removeAllActions();
    beginEdit(*build, QStringLiteral("PLTaskStart"));
    // The letter replaces the date; the rest is typed as text.
    view.editor.selection = { 0, 2 };
    // False means the cell has dealt with the keystroke itself and the editor must not insert the
    // letter as well.
    ASSERT_FALSE(cell.textViewShouldChangeTextInRange(view.editor.selection, QStringLiteral("T")));
    view.editor.text = QStringLiteral("TBD");
    ASSERT_TRUE(commit(*build, QStringLiteral("PLTaskStart")));
    EXPECT_EQ(build->valueForColumn(QStringLiteral("PLTaskStart")), QVariant(QStringLiteral("TBD")));
    document.undoManager()->undo();
    EXPECT_NE(build->valueForColumn(QStringLiteral("PLTaskStart")), QVariant(QStringLiteral("TBD")));
}

TEST_F(DateCellOnTasks, BackspaceClearsADeadline)
{
    ASSERT_TRUE(build->setValue(nsDateFromDateTime(at(9, 17)), QStringLiteral("PLTaskDeadline"), true, true, nullptr));
    settleProject(project);
    document.undoManager()->removeAllActions();
    beginEdit(*build, QStringLiteral("PLTaskDeadline"));
    EXPECT_EQ(view.editor.text, textOf(at(9, 17)));
    // One backspace clears the whole date and not just a character. The editor then shows the
    // pattern, which the commit must read as no value and not as a wrong date.
    ASSERT_TRUE(cell.textViewDoCommandBySelector(PLCellCommand::DeleteBackward));
    EXPECT_EQ(view.editor.text, QStringLiteral("dd.mm.yyyy hh:mm"));
    ASSERT_TRUE(commit(*build, QStringLiteral("PLTaskDeadline")));
    EXPECT_FALSE(build->valueForColumn(QStringLiteral("PLTaskDeadline")).isValid());
    document.undoManager()->undo();
    EXPECT_EQ(build->valueForColumn(QStringLiteral("PLTaskDeadline")), QVariant(nsDateFromDateTime(at(9, 17))));
}

} // namespace
