/*
 * Tests what happens when a task's column is set with undo and notification on and the new value
 * may clash with the schedule, a constraint, a link or a calendar. The fixture builds a small
 * project, and its edit() sends a value through PLTask::setValue, runs the event loop so that a
 * waiting chain can finish, and returns both the setter's answer and what the handler was told. A
 * scripted answer stands in for the user where a conflict asks. Many tests take a settled snapshot
 * before and after the edit and compare it again after undo and redo. Because the undo stack, the
 * collected messages and the last warning are shared by the steps of a test, they are cleared
 * wherever a later check must speak of one edit alone.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLLocalizedNames.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLSchedulingMessagesController.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Gives a date in the QVariant form that setValue takes, so the case tables can mix dates, texts
// and numbers in one column.
QVariant date(PLDateTime t)
{
    return nsDateFromDateTime(t);
}

// The text after << is built when the comparison fails, so a failing check evaluates both
// arguments a second time. With settledState() as an argument that settles the project once more,
// which is why the arguments must be repeatable.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// Looks the text up in the same localized table under its key, so the expected warnings are not
// tied to the wording of one language.
QString messageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QLatin1String(key));
}

// 0 project, 1 Phase [2 Design], 3 Build; the project starts Monday 8:00 in the standard calendar.
class TaskCheckedEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        document.setController(&controller);
        phase = appendTask(project, QStringLiteral("Phase"));
        design = appendTask(project, QStringLiteral("Design"), phase.get());
        build = appendTask(project, QStringLiteral("Build"));
        rebuildProject(project);
        // The qualified call runs PLEntry's own setTaskMode, even where PLTask has a function of
        // that name. Automatic mode is what lets the schedule compute these tasks' dates; tests
        // that need a manual task switch it over themselves.
        for (PLTask* task : { phase.get(), design.get(), build.get() })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        settle();
        // Building the project must leave nothing to undo, since many tests read canUndo() as
        // proof that their own edit did or did not register something.
        undo()->removeAllActions();
        controller.statuses.clear();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    void settle() { settleProject(project); }
    /// The project's state, as undo must give it back, once the schedule is brought up to date.
    QVariantMap settledState()
    {
        settle();
        return snapshotOfProjectWithoutEditScratch(project);
    }

    // Keeps the two answers apart. The result is what setValue returns at once, while handled
    // arrives through the handler, perhaps later: a chain that was stopped can still have returned
    // true.
    struct Outcome
    {
        bool result = false;
        // Stays empty until the handler runs, so comparing it with true or with false fails alike
        // when no answer came.
        std::optional<bool> handled;
        int handlerCalls = 0;
    };
    /// Sets the value with undo and notification, lets a chain that asked the user go on, and reports the
    /// setter's answer and what the handler was told.
    Outcome edit(PLTask& task, const char* column, const QVariant& value)
    {
        Outcome outcome;
        // The handler writes into a local by reference, so it has to run before this function
        // returns. A refused value calls it too, with false.
        outcome.result = task.setValue(value, QLatin1String(column), true, true, [&outcome](bool applied) {
            outcome.handled = applied;
            ++outcome.handlerCalls;
        });
        // A chain that asked the user goes on from the event queue, not inside setValue. Without
        // this call the handler would still be waiting when the outcome is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome.handlerCalls, 1) << column << ": the handler is called exactly once";
        return outcome;
    }
    // Joins two tasks finish to start straight through the project, without the checked path. The
    // link is returned so that a test can tell whether undo brings back the same object. The
    // caller settles the project before reading dates.
    std::shared_ptr<PLLink> link(PLTask& from, PLTask& to)
    {
        auto link = PLLink::linkWithProject(&project, &from, &to, PLLinkType::FinishToStart, 0);
        project.addLink(link, false, false);
        return link;
    }

    TestSchedulingMessages messages;
    // Declared before the document, which is given its address in SetUp: members are destroyed in
    // reverse order, so the controller outlives the document.
    TestWindowController controller;
    PLDocument document;
    // Refers into the document, so it must be declared after it to be initialized from a finished
    // object.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> phase, design, build;
};

} // namespace

// Runs each column through the same round on Build: edit, check, settle, check again, undo, redo,
// undo. The last undo gives the next case the starting state again, so the cases do not build on
// each other.
TEST_F(TaskCheckedEdit, ScheduleColumnsApplyTheirValueAndUndoThenRedoRestoreTheState)
{
    struct Case
    {
        const char* column;
        QVariant value;
        std::function<void(const PLTask&)> check;
    };
    const Case cases[] = {
        { "PLTaskStart", date(at(2, 8)),
            [](const PLTask& task) {
                EXPECT_EQ(task.calcStart(), at(2, 8));
                EXPECT_EQ(task.constraintType(), PLConstraintType::StartNoEarlierThan);
                EXPECT_EQ(task.constraintDate(), at(2, 8));
            } },
        { "PLTaskFinish", date(at(3, 17)),
            [](const PLTask& task) {
                // The start stays on Monday 8:00 and the duration takes up the change: Monday to
                // Thursday 17:00 is four working days of 480, so 1920.
                EXPECT_EQ(task.calcStart(), at(0, 8));
                EXPECT_EQ(task.calcDuration(), 4 * 480);
                EXPECT_EQ(task.finish(), at(3, 17));
            } },
        { "PLTaskActualStart", date(at(1, 8)),
            [](const PLTask& task) {
                EXPECT_EQ(task.actualStart(), at(1, 8));
                // Recording the actual start on Tuesday pulls the scheduled start from Monday
                // along with it.
                EXPECT_EQ(task.calcStart(), at(1, 8));
            } },
        { "PLTaskConstraintType", 4,
            [](const PLTask& task) {
                // A constraint that needs a date takes the start when the task has none.
                EXPECT_EQ(task.constraintType(), PLConstraintType::StartNoEarlierThan);
                // No date was set before, so the constraint gets Build's present start, Monday
                // 8:00.
                EXPECT_EQ(task.constraintDate(), at(0, 8));
            } },
        { "PLTaskCalendar", 2,
            [this](const PLTask& task) { EXPECT_EQ(task.calendarObject(), project.calendarAtIndex(1)); } },
        { "PLTaskInspectorCalendar", -2,
            [](const PLTask& task) {
                // The value -2 in the inspector's list is the entry for elapsed time: it switches
                // the duration's kind and leaves the task without a calendar object.
                EXPECT_TRUE(task.durationEnumerated());
                EXPECT_EQ(task.calendarObject(), nullptr);
            } },
        { "PLTaskWBSCode", QStringLiteral("B-7"),
            [](const PLTask& task) { EXPECT_EQ(task.wbsCode(), QStringLiteral("B-7")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QVariantMap before = settledState();
        // Created after the snapshot, so that notifications sent while settling are not counted.
        // It is read again before the next settling for the same reason.
        NotificationRecorder recorder(PLTaskDidChange, &document);
        const Outcome outcome = edit(*build, c.column, c.value);
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.handled, true);
        EXPECT_EQ(recorder.count(), 1);
        EXPECT_TRUE(messages.messages.isEmpty());
        c.check(*build);
        const QVariantMap after = settledState();
        // The check runs a second time because settling recalculates the schedule: the value must
        // survive that and not just be there right after the setter.
        c.check(*build);

        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        EXPECT_SAME_STATE(before, settledState());
        undo()->redo();
        EXPECT_SAME_STATE(after, settledState());
        undo()->undo();
        // Drops the redo left by the last undo, so that canUndo() in the next case speaks of that
        // case alone.
        undo()->removeAllActions();
    }
}

// Covers values that equal the present one, values out of range and columns that do not apply. In
// each case the handler hears false, no notification goes out and the undo stack stays empty.
TEST_F(TaskCheckedEdit, ValuesThatChangeNothingAnswerNoAndRegisterNothing)
{
    // Makes Design the task on which a constraint type is refused because of its mode. Type 4 is
    // accepted on the automatic Build elsewhere.
    design->PLEntry::setTaskMode(PLTaskMode::Manual);
    // Build starts Monday 8:00 and is as soon as possible, so that start and type 0 are what it
    // has already, and types 9 and 40 as a calendar are turned down. The constraint date is the
    // odd one out: its chain starts and so returns true, then reports through the handler that
    // nothing was applied.
    const std::tuple<PLTask*, const char*, QVariant, bool> cases[] = {
        // task, column, value, the setter's answer (a chain answers yes and reports through the handler)
        { build.get(), "PLTaskStart", date(at(0, 8)), false },
        // 18:00 is no finish of the standard calendar: it comes back to 17:00, the present finish.
        { build.get(), "PLTaskFinish", date(at(0, 18)), false },
        { build.get(), "PLTaskActualStart", QVariant(), false },
        { build.get(), "PLTaskConstraintType", 0, false },
        { build.get(), "PLTaskConstraintType", 9, false },
        { design.get(), "PLTaskConstraintType", 4, false },
        { build.get(), "PLTaskConstraintDate", date(at(2, 8)), true },
        { build.get(), "PLTaskCalendar", 0, false },
        { build.get(), "PLTaskCalendar", 40, false },
        { build.get(), "PLTaskInspectorCalendar", -1, false },
        { build.get(), "PLTaskWBSCode", build->wbsCode(), false },
    };
    for (const auto& [task, column, value, answer] : cases) {
        SCOPED_TRACE(column);
        const QVariantMap before = settledState();
        NotificationRecorder recorder(PLTaskDidChange, &document);
        const Outcome outcome = edit(*task, column, value);
        EXPECT_EQ(outcome.result, answer);
        EXPECT_EQ(outcome.handled, false);
        // The stack was emptied in SetUp and is not cleared between the cases, so one stray
        // registration would fail this case and those after it.
        EXPECT_FALSE(undo()->canUndo());
        EXPECT_EQ(recorder.count(), 0);
        EXPECT_SAME_STATE(before, settledState());
    }
}

// With messages switched off nobody can be asked, so the first conflict ends the edit. The setter
// still answers true because a chain was started; the handler's false and the project's last
// warning carry the outcome.
TEST_F(TaskCheckedEdit, ConflictsWithMessagesOffGiveUpWithTheMessageAsLastWarning)
{
    project.setShowSchedulingMessages(false);
    // Build must finish Monday 17:00, which both of its edits contradict. These direct setters
    // register no undo, and the canUndo() check below relies on that, as nothing clears the stack
    // in between.
    build->setConstraintType(PLConstraintType::MustFinishOn);
    build->setConstraintDate(at(0, 17));
    design->setConstraintType(PLConstraintType::StartNoEarlierThan);
    design->setConstraintDate(at(0, 8));
    // Holds places for the task's number and a date. QString::arg returns a new string, so one
    // text can be filled in for several cases.
    const QString start = messageText("PLStartPreProjectBeginMessage");
    struct Case
    {
        PLTask* task;
        const char* column;
        QVariant value;
        QString warning;
    };
    // Day -2 is a Saturday as well as a day before the project starts, and the expected text is
    // the one about the project start: that check comes before the one for working days. Day 5 is
    // a Saturday inside the project, so there the working-day text appears. Design is task number
    // 2.
    const Case cases[] = {
        { build.get(), "PLTaskStart", date(at(1, 8)),
            messageText("PLTaskConstraintStartMessage")
                .arg(localizedConstraintTypeName(PLConstraintType::MustFinishOn)) },
        { design.get(), "PLTaskStart", date(at(-2, 8)), start.arg(2).arg(project.longDateString(at(-2, 8))) },
        { design.get(), "PLTaskActualStart", date(at(-3, 8)), start.arg(2).arg(project.longDateString(at(-3, 8))) },
        { design.get(), "PLTaskStart", date(at(5, 8)),
            messageText("PLStartOnNonWorkingDayMessage").arg(2).arg(project.longDateString(at(5, 8))) },
        { build.get(), "PLTaskFinish", date(at(2, 17)),
            messageText("PLTaskConstraintFinishMessage")
                .arg(localizedConstraintTypeName(PLConstraintType::MustFinishOn)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QVariantMap before = settledState();
        // Emptied for each case, since a warning left by the previous one could hide that this
        // edit set none.
        project.setLastWarningMessage(QString());
        const Outcome outcome = edit(*c.task, c.column, c.value);
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.handled, false);
        EXPECT_EQ(project.lastWarningMessage(), c.warning);
        EXPECT_FALSE(undo()->canUndo());
        EXPECT_SAME_STATE(before, settledState());
    }
    // Checked once for all cases: giving up must not have shown a message along the way.
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(TaskCheckedEdit, OptionZeroStopsTheEditAndTheFirstOptionGoesOn)
{
    // Saturday 8:00: option 1 moves the start to the next working start, Monday 8:00.
    messages.answer = 0;
    // The answer 0 stops the chain: the handler gets false and Build keeps its Monday start.
    EXPECT_EQ(edit(*build, "PLTaskStart", date(at(5, 8))).handled, false);
    EXPECT_EQ(build->calcStart(), at(0, 8));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::StartOnNonWorkingDay);
    EXPECT_EQ(messages.messages.first().task, build.get());
    // This kind of message beeps once. The message about a task's calendar, tested further down,
    // does not beep.
    EXPECT_EQ(messages.beeps, 1);

    messages.answer = 1;
    EXPECT_EQ(edit(*build, "PLTaskStart", date(at(5, 8))).handled, true);
    // Day 5 is Saturday, so the next working start is day 7, Monday 8:00 of the second week.
    EXPECT_EQ(build->calcStart(), at(7, 8));
    // The constraint is set from the moved date, not from the Saturday that was typed. Otherwise
    // the two would disagree at the next calculation.
    EXPECT_EQ(build->constraintDate(), at(7, 8));

    // Sunday noon as finish: option 1 takes the end of Friday's working time.
    EXPECT_EQ(edit(*design, "PLTaskFinish", date(at(6, 12))).handled, true);
    EXPECT_EQ(design->finish(), at(4, 17));
    // Design starts Monday 8:00, so a finish on Friday 17:00 makes five working days: 5 * 480 =
    // 2400.
    EXPECT_EQ(design->calcDuration(), 5 * 480);
}

TEST_F(TaskCheckedEdit, ANonWorkingDayOfTheWeekStaysSoWithTheSecondOption)
{
    // The day is non-working by its weekday pattern, not by an exception: the calendar keeps it.
    messages.answer = 2;
    EXPECT_EQ(edit(*build, "PLTaskStart", date(at(5, 8))).handled, true);
    // Option 2 keeps the typed Saturday, where option 1 would have moved it to Monday.
    EXPECT_EQ(build->constraintDate(), at(5, 8));
    EXPECT_FALSE(project.projectCalendar()->calendarWeekDayForDate(at(5, 8))->isWorkingDay());
    // Elapsed durations are never asked about working days.
    messages.messages.clear();
    // Elapsed time runs through weekends too, so Sunday 8:00 is an ordinary start for this task
    // and must raise no question.
    design->setDurationEnumerated(true);
    edit(*design, "PLTaskStart", date(at(6, 8)));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A start that is too early for a finish-to-start link can be kept if the link goes. Option 1 does
// both in one undo step, and the link has to leave the project and both tasks together.
TEST_F(TaskCheckedEdit, AStartBeforeThePredecessorsAllowRemovesTheLinksAndUndoBringsThemBack)
{
    const auto designToBuild = link(*design, *build);
    settle();
    const PLDateTime allowed = build->calcStart();
    // Without this the test would prove nothing: the link must really have pushed Build back from
    // Monday 8:00 before an earlier start can conflict with it.
    ASSERT_GT(allowed, at(0, 8));
    const QVariantMap before = settledState();

    messages.answer = 1;
    const Outcome outcome = edit(*build, "PLTaskStart", date(at(0, 13)));
    EXPECT_EQ(outcome.handled, true);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::StartAndLink);
    // Both ends are checked because each task holds its own list of links; one left behind would
    // still tie the tasks together.
    EXPECT_TRUE(build->predecessorLinks().isEmpty());
    EXPECT_TRUE(design->successorLinks().isEmpty());
    EXPECT_EQ(build->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(build->calcStart(), at(0, 13));
    const QVariantMap after = settledState();

    undo()->undo();
    ASSERT_EQ(build->predecessorLinks().size(), 1);
    // Compares with the link made at the start: undo must put back that very object, not an equal
    // new one.
    EXPECT_EQ(build->predecessorLinks().first(), designToBuild);
    EXPECT_EQ(project.links().size(), 1);
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_TRUE(build->predecessorLinks().isEmpty());
    EXPECT_TRUE(project.links().isEmpty());
    EXPECT_SAME_STATE(after, settledState());
}

// A finish-to-start link is a lower bound. Thursday 8:00 lies after what Design allows, so the
// edit goes through and the link stays.
TEST_F(TaskCheckedEdit, AStartLaterThanThePredecessorsAllowAsksNothing)
{
    link(*design, *build);
    settle();
    EXPECT_EQ(edit(*build, "PLTaskStart", date(at(3, 8))).handled, true);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(build->calcStart(), at(3, 8));
    EXPECT_EQ(build->predecessorLinks().size(), 1);
}

TEST_F(TaskCheckedEdit, AStartedTaskMovesItsActualStartWithTheStartAndUndoPutsBothBack)
{
    build->setActualStart(at(0, 8));
    // The plain setter is followed by its did-change call before settling, as setDuration is
    // followed by durationDidChange elsewhere, so that the prepared state is complete before the
    // snapshot is taken.
    build->actualStartDidChange();
    settle();
    const QVariantMap before = settledState();
    EXPECT_EQ(edit(*build, "PLTaskStart", date(at(1, 8))).handled, true);
    // For a started task the scheduled and the actual start must move together, from Monday to
    // Tuesday, and one undo takes both back.
    EXPECT_EQ(build->actualStart(), at(1, 8));
    EXPECT_EQ(build->calcStart(), at(1, 8));
    const QVariantMap after = settledState();
    undo()->undo();
    EXPECT_EQ(build->actualStart(), at(0, 8));
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_SAME_STATE(after, settledState());
}

TEST_F(TaskCheckedEdit, ABlankRowGivenAStartBecomesATaskAndUndoMakesItBlankAgain)
{
    // Inserted as the sheet inserts a row: a structural change, which puts the row into the calculation.
    const auto blank = PLTask::taskWithProject(&project);
    // The row joins the project's tasks first and then the outline below Phase. The rebuild that
    // follows brings both into the calculation.
    project.appendTask(blank);
    phase->addChildTask(blank);
    rebuildProject(project);
    ASSERT_TRUE(blank->isNull());
    blank->PLEntry::setTaskMode(PLTaskMode::Automatic);
    const QVariantMap before = settledState();

    EXPECT_EQ(edit(*blank, "PLTaskStart", date(at(1, 8))).handled, true);
    EXPECT_FALSE(blank->isNull());
    // Phase is 1 and Design is its first child, 1.1, so the row that is no longer blank counts as
    // the second child.
    EXPECT_EQ(blank->outlineNumber(), QStringLiteral("1.2"));
    EXPECT_EQ(blank->calcStart(), at(1, 8));
    const QVariantMap after = settledState();

    undo()->undo();
    EXPECT_TRUE(blank->isNull());
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_FALSE(blank->isNull());
    EXPECT_SAME_STATE(after, settledState());

    // A blank row given the date it shows becomes a task at once, with nothing to undo.
    const auto second = PLTask::taskWithProject(&project);
    project.appendTask(second);
    phase->addChildTask(second);
    second->PLEntry::setTaskMode(PLTaskMode::Automatic);
    // Clears what the first row's edit left behind, so that the last check speaks of the second
    // row alone.
    undo()->removeAllActions();
    const Outcome outcome = edit(*second, "PLTaskStart", date(second->calcStart()));
    EXPECT_TRUE(outcome.result);
    // On an ordinary task the date it already shows is refused as no change. Here the handler gets
    // true, because the row stops being blank even though its date stays.
    EXPECT_EQ(outcome.handled, true);
    EXPECT_FALSE(second->isNull());
    EXPECT_FALSE(undo()->canUndo());
}

// A manual task keeps what was typed, whether a date or free text. Each case is undone at the end,
// so each starts from the same constrained Design.
TEST_F(TaskCheckedEdit, ManualDatesKeepTextsAndDatesAsTyped)
{
    design->PLEntry::setTaskMode(PLTaskMode::Manual);
    // Gives the first case something to take away: a typed manual start resets the constraint to
    // as soon as possible.
    design->setConstraintType(PLConstraintType::StartNoEarlierThan);
    design->setConstraintDate(at(0, 8));
    settle();
    struct Case
    {
        const char* column;
        QVariant value;
        std::function<void(const PLTask&)> check;
    };
    const Case cases[] = {
        { "PLTaskStart", date(at(2, 8)),
            [](const PLTask& task) {
                EXPECT_EQ(task.manualStart(), at(2, 8));
                // No text at all is a null string, while a cleared start is an empty string that
                // is not null. The two states are told apart by isNull(), so a plain isEmpty()
                // would not do.
                EXPECT_TRUE(task.manualStartText().isNull());
                EXPECT_EQ(task.constraintType(), PLConstraintType::AsSoonAsPossible);
            } },
        { "PLTaskStart", QStringLiteral("after the permit"),
            [](const PLTask& task) {
                EXPECT_EQ(task.manualStartText(), QStringLiteral("after the permit"));
                EXPECT_EQ(task.valueForColumn(QStringLiteral("PLTaskStart")), QStringLiteral("after the permit"));
            } },
        // Cleared: the empty text, not none.
        { "PLTaskStart", QVariant(),
            [](const PLTask& task) {
                EXPECT_FALSE(task.manualStartText().isNull());
                EXPECT_TRUE(task.manualStartText().isEmpty());
            } },
        { "PLTaskFinish", date(at(4, 17)), [](const PLTask& task) { EXPECT_EQ(task.manualFinish(), at(4, 17)); } },
        { "PLTaskFinish", QStringLiteral("when it is dry"),
            [](const PLTask& task) { EXPECT_EQ(task.manualFinishText(), QStringLiteral("when it is dry")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QVariantMap before = settledState();
        const Outcome outcome = edit(*design, c.column, c.value);
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.handled, true);
        c.check(*design);
        const QVariantMap after = settledState();
        undo()->undo();
        EXPECT_SAME_STATE(before, settledState());
        undo()->redo();
        EXPECT_SAME_STATE(after, settledState());
        undo()->undo();
        undo()->removeAllActions();
    }
}

// A manual task of two days from Monday 8:00 given the night shift (23:00 to 8:00) once kept the finish of the
// standard calendar, Tuesday 17:00: the next change of the project's calendar moved it, and Undo of that change
// did not move it back.
TEST_F(TaskCheckedEdit, AManualTaskFinishesOnItsNewCalendarAndUndoGivesBackTheFinishBefore)
{
    build->PLEntry::setTaskMode(PLTaskMode::Manual);
    // Goes through the same setter as the sheet, so the text is parsed: 2d becomes 2 * 480 = 960.
    // Undo is cleared right after, since this step is preparation.
    ASSERT_TRUE(edit(*build, "PLTaskDuration", QStringLiteral("2d")).result);
    settle();
    undo()->removeAllActions();
    const auto& calendars = project.calendars();
    // Searches by name so the test does not depend on the order of the calendars.
    const auto night = std::find_if(calendars.begin(), calendars.end(),
        [](const auto& calendar) { return calendar->name() == QStringLiteral("Night Shift"); });
    // Has to stop the test here, as the position computed next would otherwise point past the end
    // of the list.
    ASSERT_NE(night, calendars.end());
    const qlonglong position = night - calendars.begin();
    struct Case
    {
        const char* column;
        /// The sheet's column counts from 1, the inspector's list from 0.
        qlonglong value;
    };
    // Settles first and then asks each place that holds the finish: the task, its manual finish
    // and its timephased data. A finish corrected in just one of them would drift apart at the
    // next recalculation.
    const auto expectDates = [this](PLDateTime finish) {
        settle();
        EXPECT_EQ(build->start(), at(0, 8));
        EXPECT_EQ(build->duration(), 2 * 480);
        EXPECT_EQ(build->finish(), finish);
        EXPECT_EQ(build->manualFinish(), finish);
        EXPECT_EQ(build->timephasedData()->finish(), finish);
    };
    // Both cases name the same calendar. With the night shift at position 2, the sheet's column
    // gets 3 and the inspector's gets 2.
    for (const Case& c : { Case { "PLTaskCalendar", position + 1 }, Case { "PLTaskInspectorCalendar", position } }) {
        SCOPED_TRACE(c.column);
        expectDates(at(1, 17));
        ASSERT_TRUE(edit(*build, c.column, c.value).result);
        // The start stays Monday 8:00, when a shift has just ended. The two days of work fall into
        // the shifts from Monday 23:00 to Tuesday 8:00 and from Tuesday 23:00 to Wednesday 8:00,
        // so the finish is Wednesday 8:00 instead of Tuesday 17:00.
        expectDates(at(2, 8));
        undo()->undo();
        expectDates(at(1, 17));
        undo()->redo();
        expectDates(at(2, 8));
        undo()->undo();
        undo()->removeAllActions();
    }
}

TEST_F(TaskCheckedEdit, AConstraintAgainstPredecessorsOffersTheLowerBoundOrTheLinksRemoval)
{
    link(*design, *build);
    settle();
    const PLDateTime start = build->calcStart();
    messages.answer = 1;
    // Type 2 is must start on. Together with a predecessor it asks, and option 1 settles for the
    // weaker start no earlier than at the present start, which lets the link stay.
    EXPECT_EQ(edit(*build, "PLTaskConstraintType", 2).handled, true);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::ConstraintAndLink);
    EXPECT_EQ(build->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(build->constraintDate(), start);
    EXPECT_EQ(build->predecessorLinks().size(), 1);
    undo()->undo();
    EXPECT_EQ(build->constraintType(), PLConstraintType::AsSoonAsPossible);

    messages.answer = 2;
    EXPECT_EQ(edit(*build, "PLTaskConstraintType", 2).handled, true);
    EXPECT_EQ(build->constraintType(), PLConstraintType::MustStartOn);
    // Option 2 takes the constraint as asked for and gives up the links. The single undo after it
    // must bring back the type and the link together.
    EXPECT_TRUE(build->predecessorLinks().isEmpty());
    undo()->undo();
    EXPECT_EQ(build->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_EQ(build->predecessorLinks().size(), 1);
}

TEST_F(TaskCheckedEdit, AConstraintBeforeTheProjectStartIsTakenBackOnOptionZero)
{
    build->setConstraintType(PLConstraintType::StartNoEarlierThan);
    build->setConstraintDate(at(1, 8));
    settle();
    project.setHonorConstraints(true);
    // The answer is already 0 for the first edit, which succeeds all the same: it raises no
    // question, so the answer is not used until the date is moved.
    messages.answer = 0;
    EXPECT_EQ(edit(*build, "PLTaskConstraintType", 2).handled, true);
    // Must start on keeps the date; moving it before the project start asks first.
    ASSERT_EQ(build->constraintType(), PLConstraintType::MustStartOn);
    // The change of type is undoable itself. It is cleared so that the last check proves that the
    // stopped edit registered nothing.
    undo()->removeAllActions();
    messages.messages.clear();
    EXPECT_EQ(edit(*build, "PLTaskConstraintDate", date(at(-3, 8))).handled, false);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::StartBeforeProjectStart);
    // Stopping puts back the state before the edit, not the default: type and date are those set
    // up above.
    EXPECT_EQ(build->constraintType(), PLConstraintType::MustStartOn);
    EXPECT_EQ(build->constraintDate(), at(1, 8));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(TaskCheckedEdit, ClearingTheConstraintDateFallsBackToTheDefaultTypeWithItsOwnUndo)
{
    build->setConstraintType(PLConstraintType::MustStartOn);
    build->setConstraintDate(at(1, 8));
    settle();
    const QVariantMap before = settledState();
    EXPECT_EQ(edit(*build, "PLTaskConstraintDate", QVariant()).handled, true);
    // A must start on without a date has no meaning, so the type falls back along with the date.
    // One undo returns both, as the snapshot comparison shows.
    EXPECT_EQ(build->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_EQ(build->constraintDate(), PLNoDate);
    undo()->undo();
    EXPECT_SAME_STATE(before, settledState());
}

TEST_F(TaskCheckedEdit, SummaryAndChildConstraintsThatContradictAsk)
{
    // The child must start no earlier than Wednesday: the summary cannot finish no later than Tuesday.
    design->setConstraintType(PLConstraintType::StartNoEarlierThan);
    design->setConstraintDate(at(2, 8));
    settle();
    // Just the type is set here. The date, which brings the contradiction, comes through the
    // checked edit.
    phase->setConstraintType(PLConstraintType::FinishNoLaterThan);
    messages.answer = 1;
    const QVariantMap before = settledState();
    // Answer 1 does not carry this edit through: a date that contradicts a child of the summary
    // leaves everything as it was. Compare the child's side below, where option 1 goes on.
    EXPECT_EQ(edit(*phase, "PLTaskConstraintDate", date(at(1, 17))).handled, false);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::SummaryConstraint);
    EXPECT_SAME_STATE(before, settledState());

    // A child given a start no later than before its parent's start no earlier than: option 1 clears the
    // parent's constraint and applies the child's.
    phase->setConstraintType(PLConstraintType::StartNoEarlierThan);
    phase->setConstraintDate(at(2, 8));
    design->setConstraintType(PLConstraintType::AsSoonAsPossible);
    // The date that start no later than takes: before the parent's start no earlier than.
    design->setConstraintDate(at(1, 8));
    settle();
    const QVariantMap beforeChild = settledState();
    messages.messages.clear();
    // Type 5 is start no later than, here with Tuesday 8:00, while Phase may not start before
    // Wednesday 8:00.
    EXPECT_EQ(edit(*design, "PLTaskConstraintType", 5).handled, true);
    ASSERT_FALSE(messages.messages.isEmpty());
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::SummaryChildConstraint);
    EXPECT_EQ(design->constraintType(), PLConstraintType::StartNoLaterThan);
    EXPECT_EQ(phase->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_EQ(phase->constraintDate(), PLNoDate);
    // The edit was made on the child but changed the parent too, and one undo has to restore the
    // constraints of both.
    undo()->undo();
    EXPECT_EQ(phase->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(phase->constraintDate(), at(2, 8));
    EXPECT_SAME_STATE(beforeChild, settledState());
}

TEST_F(TaskCheckedEdit, ACalendarWithoutCommonTimeWithAWorkResourceAsksAndIgnoresResourceCalendars)
{
    const auto mason = appendResource(project, QStringLiteral("Mason"), PLResourceType::Work);
    auto assignment = PLAssignment::assignmentWithProject(&project, build.get(), mason.get(), 1.0);
    project.addAssignment(assignment);
    settle();
    // The question depends on the task having a work resource, so the test stops if the assignment
    // did not count as one.
    ASSERT_GT(build->workAssignmentsCount(), 0);
    // Set explicitly, because a task that ignores its resources' calendars is not asked about
    // common time.
    build->setIgnoreResourceCalendar(false);
    const QVariantMap before = settledState();

    // The night shift has no hour in common with the standard calendar of the resource.
    messages.answer = 1;
    // The sheet's column counts from 1, so 3 is the calendar at index 2.
    EXPECT_EQ(edit(*build, "PLTaskCalendar", 3).handled, true);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::TaskCalendar);
    EXPECT_EQ(messages.messages.first().text, messageText("PLTaskCalendarMessage").arg(QStringLiteral("Mason")));
    EXPECT_EQ(messages.beeps, 0);
    // Going on works by making the task ignore its resources' calendars. That flag belongs to the
    // same undo step as the calendar; left behind, it would silence this question later.
    EXPECT_TRUE(build->ignoreResourceCalendar());
    EXPECT_EQ(build->calendarObject(), project.calendarAtIndex(2));
    undo()->undo();
    EXPECT_FALSE(build->ignoreResourceCalendar());
    EXPECT_SAME_STATE(before, settledState());

    // A task that ignores its resources' calendars takes any calendar without asking.
    build->setIgnoreResourceCalendar(true);
    messages.messages.clear();
    EXPECT_EQ(edit(*build, "PLTaskCalendar", 3).handled, true);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(TaskCheckedEdit, AStoppedInspectorCalendarKeepsTheElapsedDurations)
{
    const auto mason = appendResource(project, QStringLiteral("Mason"), PLResourceType::Work);
    project.addAssignment(PLAssignment::assignmentWithProject(&project, build.get(), mason.get(), 1.0));
    build->setIgnoreResourceCalendar(false);
    build->setDurationEnumerated(true);
    build->durationDidChange();
    settle();
    // Makes sure the task starts out as elapsed in the inspector's own terms, as the loop below
    // proves that it stays so.
    ASSERT_EQ(build->valueForColumn(QStringLiteral("PLTaskInspectorCalendar")), QVariant::fromValue<qlonglong>(-2));
    undo()->removeAllActions();

    // The night shift (position 2) has no hour in common with the resource: the user stops the edit, and
    // the messages switched off give it up; either way the task keeps counting elapsed time.
    for (const bool showMessages : { true, false }) {
        // The first pass is stopped by the answer 0, the second by having no one to ask. Both must
        // end in the same untouched state.
        project.setShowSchedulingMessages(showMessages);
        messages.answer = 0;
        const QVariantMap before = settledState();
        const Outcome outcome = edit(*build, "PLTaskInspectorCalendar", 2);
        EXPECT_EQ(outcome.handled, false) << showMessages;
        // A chosen calendar replaces the elapsed entry in this list, so the flag may not be
        // dropped before the question has been answered.
        EXPECT_TRUE(build->durationEnumerated()) << showMessages;
        EXPECT_FALSE(undo()->canUndo()) << showMessages;
        EXPECT_SAME_STATE(before, settledState());
    }
}

TEST_F(TaskCheckedEdit, TheWbsCodeOfASummaryRenumbersItsChildrenWithoutRecalculation)
{
    NotificationRecorder recorder(PLTaskDidChange, &document);
    controller.statuses.clear();
    EXPECT_EQ(edit(*phase, "PLTaskWBSCode", QStringLiteral("7")).handled, true);
    EXPECT_EQ(phase->wbsCode(), QStringLiteral("7"));
    // The child's code is built on its parent's, so a new code on the summary reaches Design,
    // which was not edited itself.
    EXPECT_TRUE(design->wbsCode().startsWith(QStringLiteral("7.")));
    // edit() does not settle the project, so a status reported here would have come from a
    // recalculation started by the edit. A code has no influence on dates and needs none.
    EXPECT_TRUE(controller.statuses.isEmpty());
    // One notification covers the edit although the child's code changed as well.
    EXPECT_EQ(recorder.count(), 1);
}

TEST_F(TaskCheckedEdit, ClearingAnActualStartTakesItAwayAndUndoRedoRestoreTheState)
{
    // Messages on or off: clearing is no start before the project start, so nothing is asked.
    for (const bool showMessages : { true, false }) {
        SCOPED_TRACE(showMessages);
        project.setShowSchedulingMessages(showMessages);
        build->setActualStart(at(1, 8));
        build->actualStartDidChange();
        settle();
        undo()->removeAllActions();
        messages.messages.clear();
        const QVariantMap before = settledState();

        const Outcome outcome = edit(*build, "PLTaskActualStart", QVariant());
        EXPECT_EQ(outcome.handled, true);
        EXPECT_TRUE(messages.messages.isEmpty());
        EXPECT_EQ(build->actualStart(), PLNoDate);
        // The task is scheduled again from its links and constraint, not left without a start.
        EXPECT_NE(build->calcStart(), PLNoDate);
        // Build has no link and no constraint, so it falls back from Tuesday to the project start,
        // Monday 8:00.
        EXPECT_EQ(build->calcStart(), at(0, 8));
        const QVariantMap after = settledState();

        undo()->undo();
        EXPECT_EQ(build->actualStart(), at(1, 8));
        EXPECT_SAME_STATE(before, settledState());
        undo()->redo();
        EXPECT_EQ(build->actualStart(), PLNoDate);
        EXPECT_SAME_STATE(after, settledState());
        undo()->undo();
        // The last undo has put the Tuesday start back, so it is taken away by hand to leave Build
        // unstarted after the pass.
        build->setActualStart(PLNoDate);
        build->actualStartDidChange();
    }
}

// A no later than constraint objects to a finish after its date, a no earlier than constraint to
// one before it, and must finish on to either. A start constraint does not object to a finish at
// all.
TEST_F(TaskCheckedEdit, TheFinishAgainstItsConstraintAsksAsTheConstraintSays)
{
    // The constraint date is Wednesday 17:00; finishes on Tuesday and Thursday.
    struct Case
    {
        PLConstraintType type;
        PLDateTime finish;
        bool asks;
    };
    const Case cases[] = {
        { PLConstraintType::FinishNoLaterThan, at(1, 17), false },
        { PLConstraintType::FinishNoLaterThan, at(3, 17), true },
        { PLConstraintType::FinishNoEarlierThan, at(1, 17), true },
        { PLConstraintType::FinishNoEarlierThan, at(3, 17), false },
        { PLConstraintType::MustFinishOn, at(1, 17), true },
        { PLConstraintType::MustFinishOn, at(3, 17), true },
        { PLConstraintType::StartNoEarlierThan, at(3, 17), false },
    };
    messages.answer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SCOPED_TRACE(c.finish);
        build->setConstraintType(c.type);
        build->setConstraintDate(at(2, 17));
        settle();
        // Preparing the constraint and the previous case's redo are dropped, so the undo at the
        // end of the pass takes back just this finish.
        undo()->removeAllActions();
        messages.messages.clear();
        EXPECT_EQ(edit(*build, "PLTaskFinish", date(c.finish)).handled, true);
        ASSERT_EQ(messages.messages.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::ConstraintFinish);
        }
        // Going on leaves the constraint as it was.
        EXPECT_EQ(build->constraintType(), c.type);
        // The answer lets the new finish stand against the constraint; type and date are not
        // adjusted to fit it.
        EXPECT_EQ(build->constraintDate(), at(2, 17));
        undo()->undo();
    }
}

TEST_F(TaskCheckedEdit, TheFinishSetsADurationThatIsNeverNegativeAndLeavesSplitGapsOut)
{
    // Build starts Wednesday (a constraint keeps it there); a finish on Monday, before its start.
    build->setConstraintType(PLConstraintType::StartNoEarlierThan);
    build->setConstraintDate(at(2, 8));
    settle();
    ASSERT_EQ(build->calcStart(), at(2, 8));
    // The setter refuses such a finish; the chain itself, reached with one, never gives a negative duration.
    std::optional<bool> applied;
    // Called directly, past the setter's refusal, with the handler as the third value. It captures
    // a local by reference, so the events must be processed before the test reads it.
    build->setFinishWithChecks(at(0, 17), { QVariant(), false, [&applied](bool done) { applied = done; }, {}, {} });
    QCoreApplication::processEvents();
    EXPECT_EQ(applied, true);
    // The finish lies two days before the start on Wednesday, so the difference is cut off at 0.
    EXPECT_EQ(build->calcDuration(), 0);
    // Gives Build its one day back before the second half of the test, which works on Design.
    build->setDuration(480);
    build->durationDidChange();
    settle();

    // Three days from Monday with Tuesday split off: a finish on Friday 17:00 spans five working days, of
    // which one is the gap.
    EXPECT_EQ(edit(*design, "PLTaskFinish", date(at(2, 17))).handled, true);
    // Monday 8:00 to Wednesday 17:00 is three working days, 3 * 480 = 1440; the gap is cut into
    // these.
    ASSERT_EQ(design->calcDuration(), 3 * 480);
    design->addSplitFromDate(at(1, 8), at(2, 8));
    settle();
    undo()->removeAllActions();
    const QVariantMap before = settledState();
    EXPECT_EQ(edit(*design, "PLTaskFinish", date(at(4, 17))).handled, true);
    // Monday to Friday is 5 * 480 = 2400. The gap on Tuesday takes 480 of that, which leaves 1920
    // of work. Counting the gap as duration would make the task finish a day too late.
    EXPECT_EQ(design->calcDuration(), 4 * 480);
    const QVariantMap after = settledState();
    undo()->undo();
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_SAME_STATE(after, settledState());
}

TEST_F(TaskCheckedEdit, AStartedTaskTakesANewConstraintWithoutMovingItsDates)
{
    build->setActualStart(at(1, 8));
    build->actualStartDidChange();
    settle();
    // Both dates are noted before the edit, since the test is about their not moving.
    const PLDateTime start = build->calcStart();
    const PLDateTime finish = build->finish();
    const QVariantMap before = settledState();
    EXPECT_EQ(edit(*build, "PLTaskConstraintType", 4).handled, true);
    EXPECT_EQ(build->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(build->calcStart(), start);
    EXPECT_EQ(build->finish(), finish);
    // The actual start outranks the new constraint, so the task stays on its Tuesday.
    EXPECT_EQ(build->actualStart(), at(1, 8));
    const QVariantMap after = settledState();
    undo()->undo();
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_SAME_STATE(after, settledState());
}

TEST_F(TaskCheckedEdit, TheConstraintDateChainIsUndoneAndRedoneAsAWhole)
{
    build->setConstraintType(PLConstraintType::StartNoEarlierThan);
    build->setConstraintDate(at(1, 8));
    settle();
    const QVariantMap before = settledState();
    EXPECT_EQ(edit(*build, "PLTaskConstraintDate", date(at(3, 8))).handled, true);
    EXPECT_EQ(build->constraintDate(), at(3, 8));
    // Moving the bound from Tuesday to Thursday moves the start too, and one undo must take back
    // the date and what the schedule made of it.
    EXPECT_EQ(build->calcStart(), at(3, 8));
    const QVariantMap after = settledState();
    undo()->undo();
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_SAME_STATE(after, settledState());
}

namespace {

/// A sheet on which the user checks the do-not-show-again box and goes on with the first option; it notes
/// whether the chain had gone on before the completion returned.
class BoxCheckingSheet : public PLSchedulingMessagesPresenter
{
public:
    // The function given here must be able to tell whether the chain has taken its next step; it
    // is called right after the completion returns.
    explicit BoxCheckingSheet(std::function<bool()> chainWentOn)
        : m_chainWentOn(std::move(chainWentOn))
    {
        // Registers the object as the shared presenter, in place of whichever was set before. The
        // destructor sets it to null, so the sheet has to live for as long as a chain may still
        // ask.
        PLSchedulingMessagesPresenter::setShared(this);
    }
    ~BoxCheckingSheet() override { PLSchedulingMessagesPresenter::setShared(nullptr); }

    void showMessage(
        PLSchedulingMessageKind kind, const QString&, PLTask*, std::function<void(int64_t)> completion) override
    {
        kinds.append(kind);
        // The box is ticked before the completion runs, so the setting is already in force when
        // the chain reaches its next check.
        PLSchedulingMessagesController::sharedController().handleBtnDoNotShowAgain(true);
        completion(1);
        // Asked directly after the completion: a true here means that the chain ran on inside it.
        // The result is kept across several messages, so one such case is enough to be seen.
        wentOnInsideCompletion = wentOnInsideCompletion || m_chainWentOn();
    }
    // Ends a general error at once, so that no chain is left waiting for it.
    void showGeneralError(const QString&, const QString&, std::function<void()> completion) override { completion(); }

    QList<PLSchedulingMessageKind> kinds;
    bool wentOnInsideCompletion = false;

private:
    std::function<bool()> m_chainWentOn;
};

} // namespace

TEST_F(TaskCheckedEdit, TheBoxCheckedInOneStepGivesUpALaterConflictWithItsWarning)
{
    // A start on Saturday: the constraint must finish on asks first (kind 4), then the non-working day
    // would ask (kind 2). With the box checked at the first sheet, the second conflict gives the edit up
    // and leaves its warning.
    build->setConstraintType(PLConstraintType::MustFinishOn);
    build->setConstraintDate(at(0, 17));
    settle();
    const QVariantMap before = settledState();
    // Going on past the first question gives up must finish on, so a changed type is the sign that
    // the chain has moved on.
    BoxCheckingSheet sheet([this] { return build->constraintType() != PLConstraintType::MustFinishOn; });
    project.setLastWarningMessage(QString());
    const Outcome outcome = edit(*build, "PLTaskStart", date(at(5, 8)));
    EXPECT_EQ(outcome.handled, false);
    // Exactly one sheet: the second conflict must not be shown, since the box was ticked at the
    // first.
    ASSERT_EQ(sheet.kinds.size(), 1);
    EXPECT_EQ(sheet.kinds.first(), PLSchedulingMessageKind::ConstraintStart);
    EXPECT_FALSE(sheet.wentOnInsideCompletion);
    EXPECT_FALSE(project.showSchedulingMessages());
    // Ticking the box changes a setting of the project, so the document counts as edited even
    // though the edit itself was given up.
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_EQ(project.lastWarningMessage(),
        messageText("PLStartOnNonWorkingDayMessage").arg(build->taskId()).arg(project.longDateString(at(5, 8))));
    // The box's own change is not part of the edit: with it put back, nothing else moved.
    PLSchedulingMessagesController::sharedController().handleBtnDoNotShowAgain(false);
    // The snapshot was taken with messages on, so the setting has to be restored before the two
    // can be compared.
    project.setShowSchedulingMessages(true);
    EXPECT_SAME_STATE(before, settledState());
}

TEST_F(TaskCheckedEdit, TheChainGoesOnOnTheMainQueueAfterTheSheetEnded)
{
    bool applied = false;
    int calls = 0;
    // Here the handler's count is the sign that the chain went on, so the counter must exist
    // before the sheet does.
    BoxCheckingSheet sheet([&] { return calls > 0; });
    build->setConstraintType(PLConstraintType::MustFinishOn);
    build->setConstraintDate(at(0, 17));
    settle();
    // Calls setValue directly because edit() processes events itself and would hide the moment
    // between the sheet's end and the chain's next step. Tuesday is a working day, so must finish
    // on is the only thing to ask about.
    build->setValue(date(at(1, 8)), QStringLiteral("PLTaskStart"), true, true, [&](bool result) {
        applied = result;
        ++calls;
    });
    // The sheet has been answered by now, yet the handler has not run: the next step waits in the
    // event queue until the events are processed.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sheet.wentOnInsideCompletion);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(applied);
    EXPECT_EQ(build->calcStart(), at(1, 8));
    // The controller is shared beyond this test, so the box is unticked again for those that run
    // after it.
    PLSchedulingMessagesController::sharedController().handleBtnDoNotShowAgain(false);
}
