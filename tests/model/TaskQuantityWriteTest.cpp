/*
 * Edits duration, work, percentage, progress-date and link columns through PLTask::setValue with
 * undo and notification, and checks the handler's answer together with the model that results.
 * Tests that prepare tasks with direct setters settle the project and empty the undo stack before
 * the edit under test, so a later undo step comes from that edit. An accepted edit is usually
 * compared as whole-project snapshots before it, after it, after undo and after redo. A refused
 * edit answers false, and where the stack is looked at it stays empty.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLLink.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The message is built only when the check fails. Both arguments are named twice in the macro, so
// a failing check evaluates them again, which settles the project once more when settledState() is
// passed.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// Durations count working minutes, so a day is 8 * 60 = 480. Shifts of calendar dates below use
// PLMinutesPerDay instead; mixing the two would move a date by a third of the distance meant.
constexpr qlonglong day = 480;
constexpr qlonglong hour = 60;

// 0 project, 1 Design, 2 Build, 3 Paint; the project starts Monday 8:00 in the standard calendar.
class TaskQuantityWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        document.setController(&controller);
        design = appendTask(project, QStringLiteral("Design"));
        build = appendTask(project, QStringLiteral("Build"));
        paint = appendTask(project, QStringLiteral("Paint"));
        rebuildProject(project);
        // The qualified call runs PLEntry's own setTaskMode and bypasses any override further
        // down, so the mode is set without the steps of a column edit.
        for (PLTask* task : { design.get(), build.get(), paint.get() })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        settle();
        // Emptied last, after the tasks have settled, so that a test can read canUndo() as a
        // statement about its own edit.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    void settle() { settleProject(project); }
    // Settling first makes two snapshots comparable: both show a recalculated project, never one
    // with a recalculation still to come.
    QVariantMap settledState()
    {
        settle();
        return snapshotOfProjectWithoutEditScratch(project);
    }
    /// Sets the value with undo and notification and answers what the handler was told.
    std::optional<bool> edit(PLTask& task, const char* column, const QVariant& value)
    {
        // Stays empty if the handler is never called, and an empty optional equals neither true
        // nor false, so the caller's comparison fails as well as the count below.
        std::optional<bool> handled;
        int calls = 0;
        task.setValue(value, QLatin1String(column), true, true, [&](bool applied) {
            handled = applied;
            ++calls;
        });
        // Pending events run before the count is read. A handler call that was queued, or a second
        // one, is therefore still caught while the captured locals are alive.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1) << column;
        return handled;
    }
    /// A task of five days, two of them done.
    void startFiveDayTask(PLTask& task)
    {
        // The total goes in before the part that is done, each followed by its own change step.
        // The task then stands at 960 of 2400 minutes, with three days remaining, and the cases
        // below calculate from these figures.
        task.setDuration(5 * day);
        task.durationDidChange();
        task.setActualDuration(2 * day);
        task.actualDurationDidChange();
        settle();
        undo()->removeAllActions();
    }
    // Adds a finish-to-start link without lag straight to the project instead of typing it into a
    // column. The caller gets the link object itself and can later tell whether it was kept or
    // replaced.
    std::shared_ptr<PLLink> link(PLTask& from, PLTask& to)
    {
        auto link = PLLink::linkWithProject(&project, &from, &to, PLLinkType::FinishToStart, 0);
        project.addLink(link, false, false);
        return link;
    }
    /// Edits with the value, checks, then undoes and redoes against the states a recalculation leaves.
    void expectUndoAndRedo(PLTask& task, const char* column, const QVariant& value, const std::function<void()>& check)
    {
        SCOPED_TRACE(column);
        const QVariantMap before = settledState();
        // A failed ASSERT leaves this helper but not the test that called it, so a loop over cases
        // goes on with the next one.
        ASSERT_EQ(edit(task, column, value), true);
        // Runs before the next settle, so the check sees the values as the edit and its pending
        // events left them.
        check();
        const QVariantMap after = settledState();
        undo()->undo();
        EXPECT_SAME_STATE(before, settledState());
        undo()->redo();
        EXPECT_SAME_STATE(after, settledState());
        // The last undo brings the starting values back, which lets a table of cases run in a loop
        // with every row calculated from the same state.
        undo()->undo();
        undo()->removeAllActions();
    }

    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    // Bound to what document.project() returns, so document has to be declared before it. The
    // controller stands before the document and is therefore destroyed after it.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> design, build, paint;
};

} // namespace

TEST_F(TaskQuantityWrite, RemainingDurationLengthensTheTaskOrCountsAsDone)
{
    startFiveDayTask(*build);
    // The texts are written in the task's current duration format, so these cases change the
    // amount and not the unit.
    const QString fourDays = PLTask::durationStringValue(4 * day, build->durationFormat(), &project);
    const QString oneDay = PLTask::durationStringValue(day, build->durationFormat(), &project);
    struct Case
    {
        const char* column;
        QVariant value;
        PLDuration duration;
        PLDuration actual;
    };
    // Two of five days are done. Four remaining days do not fit into the other three, so the
    // duration grows to 2 + 4 = 6 and the done part stays. One remaining day does fit, so the
    // duration stays and 5 - 1 = 4 days count as done.
    const Case cases[] = {
        { "PLTaskRemainingDuration", 4 * day, 6 * day, 2 * day },
        { "PLTaskRemainingDurationString", fourDays, 6 * day, 2 * day },
        { "PLTaskRemainingDuration", day, 5 * day, 4 * day },
        { "PLTaskRemainingDurationString", oneDay, 5 * day, 4 * day },
        { "PLTaskActualDuration", 3 * day, 5 * day, 3 * day },
        { "PLTaskDuration", 7 * day, 7 * day, 2 * day },
    };
    for (const Case& c : cases) {
        expectUndoAndRedo(*build, c.column, c.value, [&] {
            EXPECT_EQ(build->calcDuration(), c.duration) << c.column;
            EXPECT_EQ(build->actualDuration(), c.actual) << c.column;
        });
    }
}

TEST_F(TaskQuantityWrite, RemainingWorkRaisesTheWorkOrTheWorkDone)
{
    // Forty hours of work, twenty-four of them done, set through their change steps so that the
    // distribution holds them too; each case starts there again through undo.
    startFiveDayTask(*build);
    build->setWork(40 * hour);
    build->workDidChange();
    build->setActualWork(24 * hour);
    build->actualWorkDidChange();
    settle();
    ASSERT_EQ(build->work(), 40 * hour);
    ASSERT_EQ(build->actualWork(), 24 * hour);
    undo()->removeAllActions();
    // The same rule as for durations: 24 hours done plus 24 remaining exceed 40, so the work rises
    // to 48. Eight remaining hours fit, so the work stays and 40 - 8 = 32 hours count as done.
    const std::tuple<QVariant, double, double> cases[] = {
        // remaining work, work, actual work
        { 24 * hour, 48 * hour, 24 * hour },
        { 8 * hour, 40 * hour, 32 * hour },
        { PLTask::workStringValue(8 * hour, &project), 40 * hour, 32 * hour },
    };
    for (const auto& [remaining, work, actual] : cases) {
        // Uses edit() directly and compares the two work values right after the edit and right
        // after undo, without settling in between.
        ASSERT_EQ(edit(*build, "PLTaskRemainingWork", remaining), true);
        EXPECT_EQ(build->work(), work);
        EXPECT_EQ(build->actualWork(), actual);
        undo()->undo();
        EXPECT_EQ(build->work(), 40 * hour);
        EXPECT_EQ(build->actualWork(), 24 * hour);
    }
}

TEST_F(TaskQuantityWrite, PercentagesRoundAndDropTheFractionAsTheirColumnsSay)
{
    startFiveDayTask(*build);
    // Percentages are entered as fractions of one, so 0.335 is 33.5 % and this column rounds it up
    // to 34.
    expectUndoAndRedo(*build, "PLTaskPercentComplete", 0.335, [&] { EXPECT_EQ(build->percentComplete(), 34); });
    build->setWork(40 * hour);
    // The same entry here gives 0.33 * 2400 = 792 minutes. Keeping the half percent would give
    // 804, and rounding to 34 % would give 816.
    expectUndoAndRedo(*build, "PLTaskPercentWorkComplete", 0.335, [&] {
        // 33 % of 40 hours: the fraction is dropped, not rounded.
        EXPECT_EQ(build->actualWork(), 792);
        EXPECT_EQ(build->percentWorkComplete(), 33);
    });
    // Without work the duration is taken as the work first.
    paint->setWork(0);
    ASSERT_EQ(edit(*paint, "PLTaskPercentWorkComplete", 0.5), true);
    // Both expected values come from calcDuration(), so the check holds whatever duration the task
    // was created with.
    EXPECT_EQ(paint->work(), double(paint->calcDuration()));
    EXPECT_EQ(paint->actualWork(), double(paint->calcDuration()) / 2);
}

TEST_F(TaskQuantityWrite, ValuesThatCannotApplyBeepAndChangeNothing)
{
    startFiveDayTask(*build);
    // Design is reduced to zero duration, and the four cases on it depend on that: a day or eight
    // hours would be ordinary values for Build. The two cases on Build fail for their range
    // instead, at 150 % and -20 %.
    design->setDuration(0);
    design->durationDidChange();
    settle();
    undo()->removeAllActions();
    const std::tuple<PLTask*, const char*, QVariant> cases[] = {
        { build.get(), "PLTaskPercentComplete", 1.5 },
        { build.get(), "PLTaskPercentWorkComplete", -0.2 },
        { design.get(), "PLTaskActualDuration", day },
        { design.get(), "PLTaskRemainingDuration", day },
        { design.get(), "PLTaskWork", 8 * hour },
        { design.get(), "PLTaskRemainingWork", 8 * hour },
    };
    for (const auto& [task, column, value] : cases) {
        SCOPED_TRACE(column);
        const QVariantMap before = settledState();
        const int beeps = messages.beeps;
        EXPECT_EQ(edit(*task, column, value), false);
        // At least one beep is required, and a refusal that beeps more than once still passes.
        EXPECT_GE(messages.beeps, beeps + 1);
        EXPECT_FALSE(undo()->canUndo());
        EXPECT_SAME_STATE(before, settledState());
    }
}

TEST_F(TaskQuantityWrite, DurationTextsChangeTheUnitOrKeepAFreeText)
{
    build->setDuration(2 * day);
    build->durationDidChange();
    settle();
    undo()->removeAllActions();
    // Two days typed as sixteen hours: only the format changes.
    const PLDurationFormat hours = PLDurationFormat::Hours;
    // 16 * 60 equals 2 * 480, so the number of minutes does not change and the edit has to be
    // accepted for its unit alone.
    const QString sixteenHours = PLTask::durationStringValue(16 * hour, hours, &project);
    const PLDurationFormat format = build->durationFormat();
    expectUndoAndRedo(*build, "PLTaskDurationString", sixteenHours, [&] {
        EXPECT_EQ(build->calcDuration(), 2 * day);
        EXPECT_NE(build->durationFormat(), format);
    });

    paint->PLEntry::setTaskMode(PLTaskMode::Manual);
    settle();
    undo()->removeAllActions();
    // A manual task accepts words as its duration. The manual duration then holds -1 in place of a
    // number, and the format falls to estimated days.
    expectUndoAndRedo(*paint, "PLTaskDurationString", QStringLiteral("about a week"), [&] {
        EXPECT_EQ(paint->valueForColumn(QStringLiteral("PLTaskDurationString")), QStringLiteral("about a week"));
        EXPECT_EQ(paint->manualDuration(), -1);
        EXPECT_EQ(paint->durationFormat(), PLDurationFormat::EstimatedDays);
    });
}

TEST_F(TaskQuantityWrite, ElapsedDurationsRunThroughNightsAndUndoEitherWayPutsTheDatesBack)
{
    build->setDuration(2 * day);
    build->durationDidChange();
    settle();
    undo()->removeAllActions();
    const PLDateTime workingFinish = build->finish();
    // Sixteen hours of calendar time from Monday 8:00.
    expectUndoAndRedo(*build, "PLTaskDurationEnumerated", true, [&] {
        EXPECT_TRUE(build->durationEnumerated());
        // 960 minutes of calendar time end at midnight after Monday, while two working days end on
        // Tuesday at 17:00.
        EXPECT_EQ(build->finish(), build->calcStart() + 2 * day);
    });
    // The helper has undone the flag, so it is set again here to let the opposite direction start
    // from an elapsed task.
    ASSERT_EQ(edit(*build, "PLTaskDurationEnumerated", true), true);
    settle();
    undo()->removeAllActions();
    expectUndoAndRedo(*build, "PLTaskDurationEnumerated", false, [&] {
        EXPECT_FALSE(build->durationEnumerated());
        EXPECT_EQ(build->finish(), workingFinish);
    });
    // The helper's last undo left the flag on, which makes true the value already held.
    EXPECT_EQ(edit(*build, "PLTaskDurationEnumerated", true), false) << "the same flag again changes nothing";
}

TEST_F(TaskQuantityWrite, CompleteThroughIsLimitedToTheTask)
{
    startFiveDayTask(*build);
    const PLDateTime start = build->calcStart();
    // A date three days before the start counts as nothing done and one far beyond the finish as
    // all 2400 minutes. One calendar day after the start is Tuesday 8:00, by which one working day
    // has passed.
    const std::pair<PLDateTime, PLDuration> cases[] = {
        { start - 3 * PLMinutesPerDay, 0 },
        { build->finish() + 10 * PLMinutesPerDay, 5 * day },
        { start + PLMinutesPerDay, day },
    };
    for (const auto& [through, actual] : cases) {
        // The cases follow on from each other without undo. The done part goes from two days to
        // none, then five, then one, so each edit is a real change.
        ASSERT_EQ(edit(*build, "PLTaskCompleteTrough", nsDateFromDateTime(through)), true);
        EXPECT_EQ(build->actualDuration(), actual);
    }
}

TEST_F(TaskQuantityWrite, TypedPredecessorsReplaceTheLinksAndUndoThenRedoRestoreThem)
{
    const QVariantMap before = settledState();
    // Created after the first snapshot and read before the second, so that it counts the edit's
    // notification without those of settling.
    NotificationRecorder recorder(PLTaskDidChange, &document);
    // The typed numbers name tasks by their row, so 2 is Build.
    EXPECT_EQ(edit(*paint, "PLTaskPredecessors", QStringLiteral("2")), true);
    ASSERT_EQ(paint->predecessorLinks().size(), 1);
    EXPECT_EQ(paint->predecessorLinks().first()->predecessor(), build.get());
    EXPECT_EQ(recorder.count(), 1);
    const QVariantMap after = settledState();
    EXPECT_GT(paint->calcStart(), build->calcStart());

    undo()->undo();
    // The link has to leave both the task's list and the project's, and redo has to put it back in
    // both.
    EXPECT_TRUE(paint->predecessorLinks().isEmpty());
    EXPECT_TRUE(project.links().isEmpty());
    EXPECT_SAME_STATE(before, settledState());
    undo()->redo();
    EXPECT_EQ(paint->predecessorLinks().size(), 1);
    EXPECT_EQ(project.links().size(), 1);
    EXPECT_SAME_STATE(after, settledState());

    // The successor side, typed on the predecessor.
    undo()->undo();
    // The undo just before leaves no links behind, so the one found here comes from the successor
    // text. Row 3 is Paint.
    EXPECT_EQ(edit(*design, "PLTaskSuccessors", QStringLiteral("3")), true);
    ASSERT_EQ(design->successorLinks().size(), 1);
    EXPECT_EQ(design->successorLinks().first()->successor(), paint.get());
    undo()->undo();
    EXPECT_TRUE(project.links().isEmpty());
}

TEST_F(TaskQuantityWrite, TheSamePredecessorsInAnotherOrderKeepTheirLinks)
{
    const auto first = link(*design, *paint);
    const auto second = link(*build, *paint);
    settle();
    QStringList items = paint->predecessors().split(QStringLiteral(";"));
    ASSERT_EQ(items.size(), 2) << paint->predecessors().toStdString();
    std::reverse(items.begin(), items.end());
    // The reversed text is accepted and leaves an undo step, yet the task keeps the same two link
    // objects in their old order.
    EXPECT_EQ(edit(*paint, "PLTaskPredecessors", items.join(QStringLiteral(";"))), true);
    EXPECT_EQ(paint->predecessorLinks(), (QList<std::shared_ptr<PLLink>> { first, second }));
    EXPECT_TRUE(undo()->canUndo());

    // The successors are rebuilt through the project even when equal.
    const QString successors = design->successors();
    EXPECT_EQ(edit(*design, "PLTaskSuccessors", successors), true);
    ASSERT_EQ(design->successorLinks().size(), 1);
    // Compares identity, not content. The test still holds the old link through first, so a new
    // link cannot turn up at the same address.
    EXPECT_NE(design->successorLinks().first(), first);
}

TEST_F(TaskQuantityWrite, TypedLinksThatDoNotParseOrStartBeforeTheProjectChangeNothing)
{
    // No task has row 99 and x is not a number, so neither text yields a link and no undo step is
    // left.
    EXPECT_EQ(edit(*paint, "PLTaskPredecessors", QStringLiteral("99")), false);
    EXPECT_EQ(edit(*paint, "PLTaskPredecessors", QStringLiteral("x")), false);
    EXPECT_FALSE(undo()->canUndo());

    // Start-to-start two days early from a task at the project start: dropped with the warning.
    project.setShowSchedulingMessages(false);
    // This link is not added to the project; it serves to write its own description in the form
    // the column reads. Build starts with the project, so a lag of -960 minutes would put Paint
    // before the project start.
    const auto early = PLLink::linkWithProject(&project, build.get(), paint.get(), PLLinkType::StartToStart, -2 * day);
    const QString text = early->description();
    EXPECT_EQ(edit(*paint, "PLTaskPredecessors", text), false);
    EXPECT_TRUE(paint->predecessorLinks().isEmpty());
    EXPECT_FALSE(project.lastWarningMessage().isEmpty());
}

TEST_F(TaskQuantityWrite, WorkActualTextsAndStopApplyAndUndoThenRedoRestoreTheState)
{
    startFiveDayTask(*build);
    build->setWork(40 * hour);
    build->workDidChange();
    settle();
    undo()->removeAllActions();
    const PLDurationFormat format = build->durationFormat();
    const PLDurationFormat hours = PLDurationFormat::Hours;
    // Three days typed in hours: the minutes count, the unit the text names is not kept.
    const QString threeDaysInHours = PLTask::durationStringValue(3 * day, hours, &project);
    const PLDateTime start = build->calcStart();
    struct Case
    {
        const char* column;
        QVariant value;
        std::function<void()> check;
    };
    // The checks compare with literal amounts, and each case starts from 40 hours of work and two
    // days done because the helper undoes the one before.
    const Case cases[] = {
        { "PLTaskWork", 48 * hour, [&] { EXPECT_EQ(build->work(), 48 * hour); } },
        { "PLTaskWork", PLTask::workStringValue(32 * hour, &project), [&] { EXPECT_EQ(build->work(), 32 * hour); } },
        { "PLTaskActualWork", 20 * hour, [&] { EXPECT_EQ(build->actualWork(), 20 * hour); } },
        { "PLTaskActualDurationString", threeDaysInHours,
            [&] {
                EXPECT_EQ(build->actualDuration(), 3 * day);
                EXPECT_EQ(build->durationFormat(), format);
            } },
        // The stop column is the complete-through date under another name.
        { "PLTaskStop", nsDateFromDateTime(start + PLMinutesPerDay), [&] { EXPECT_EQ(build->actualDuration(), day); } },
    };
    for (const Case& c : cases)
        expectUndoAndRedo(*build, c.column, c.value, c.check);

    // The texts the cells show now change nothing.
    const std::pair<const char*, QVariant> same[] = {
        { "PLTaskActualDurationString", PLTask::durationStringValue(2 * day, format, &project) },
        { "PLTaskWork", 40 * hour },
        { "PLTaskActualWork", build->actualWork() },
        { "PLTaskCompleteTrough", QVariant() },
    };
    // An edit to the value already held answers false and leaves no undo step. An empty variant
    // for the date belongs here too: it does not clear the progress.
    for (const auto& [column, value] : same) {
        EXPECT_EQ(edit(*build, column, value), false) << column;
        EXPECT_FALSE(undo()->canUndo()) << column;
    }
}

TEST_F(TaskQuantityWrite, ManualTasksTakeTheDurationAsTheirManualDuration)
{
    paint->PLEntry::setTaskMode(PLTaskMode::Manual);
    settle();
    undo()->removeAllActions();
    expectUndoAndRedo(*paint, "PLTaskDuration", 3 * day, [&] { EXPECT_EQ(paint->manualDuration(), 3 * day); });
    // A typed number after a free text clears the text again.
    ASSERT_EQ(edit(*paint, "PLTaskDurationString", QStringLiteral("unknown")), true);
    // Follows the free text without undo, so the number has to replace the stored text as well as
    // the duration.
    ASSERT_EQ(
        edit(*paint, "PLTaskDurationString", PLTask::durationStringValue(2 * day, PLDurationFormat::Days, &project)),
        true);
    EXPECT_EQ(paint->manualDuration(), 2 * day);
    EXPECT_TRUE(paint->manualDurationText().isNull());
    EXPECT_NE(paint->valueForColumn(QStringLiteral("PLTaskDurationString")), QStringLiteral("unknown"));
}

TEST_F(TaskQuantityWrite, WorkOfATaskWithMaterialAssignmentsOnlyIsRefused)
{
    appendResource(project, QStringLiteral("Sand"), PLResourceType::Material);
    ASSERT_EQ(edit(*build, "PLTaskResourceNames", QStringLiteral("Sand")), true);
    settle();
    undo()->removeAllActions();
    // Guards the premise: Sand is assigned, but a material resource does not count as a work
    // assignment. Without this check the refusals below could have another cause.
    ASSERT_EQ(build->workAssignmentsCount(), 0);
    const QVariantMap before = settledState();
    const int beeps = messages.beeps;
    EXPECT_EQ(edit(*build, "PLTaskWork", 8 * hour), false);
    EXPECT_EQ(edit(*build, "PLTaskActualWork", 8 * hour), false);
    // Exactly one beep for each of the two refused edits.
    EXPECT_EQ(messages.beeps, beeps + 2);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_SAME_STATE(before, settledState());
}

TEST_F(TaskQuantityWrite, CompleteThroughLeavesTheSplitGapsOut)
{
    // Five days from Monday with Tuesday split off: the task works Monday and Wednesday to the next Monday.
    startFiveDayTask(*build);
    // The gap runs from Tuesday 8:00 to Wednesday 8:00. It moves the finish but not the duration,
    // which stays at 2400 minutes.
    build->addSplitFromDate(at(1, 8), at(2, 8));
    settle();
    undo()->removeAllActions();
    ASSERT_EQ(build->calcDuration(), 5 * day);
    const std::pair<PLDateTime, PLDuration> cases[] = {
        // Through Thursday: Monday, Wednesday and Thursday are done.
        { at(3, 17), 3 * day },
        // Beyond the finish: the whole duration, without the gap.
        { build->finish() + 10 * PLMinutesPerDay, 5 * day },
    };
    for (const auto& [through, actual] : cases) {
        expectUndoAndRedo(*build, "PLTaskCompleteTrough", nsDateFromDateTime(through),
            [&] { EXPECT_EQ(build->actualDuration(), actual); });
    }
}
