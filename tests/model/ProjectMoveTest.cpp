/*
 * Covers moving a whole project to another start date: which dates move along, what is asked when
 * tasks have progress, and how one undo step takes it all back. The fixture's message stub gives
 * the answer stored in it and records what was asked, so a test sets the answer before it calls
 * moveProject and reads the recorded messages afterwards. Most checks rest on one rule: a fixed
 * date keeps its distance from the project start in working time, not in calendar days. The shared
 * undo check leaves the project in its moved state, so a test that goes on has to undo once more.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

namespace {

// The description of the differences is built only when the check fails, which is when the
// arguments are evaluated a second time.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

/// A project from Monday 08:00 with a must-start-on task on the second working day, a task that starts no
/// earlier than Tuesday, a plain task and a summary with a constraint of its own.
class ProjectMove : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(kMonday + 480);
        phase = appendTask(project, QStringLiteral("Phase"));
        fixed = appendTask(project, QStringLiteral("Fixed"), phase.get());
        later = appendTask(project, QStringLiteral("Later"), phase.get());
        plain = appendTask(project, QStringLiteral("Plain"));
        for (const auto& task : { phase, fixed, later, plain })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        fixed->setConstraintType(PLConstraintType::MustStartOn);
        // Tuesday 08:00, one working day after the project start. Both constraints are set before
        // the rebuild, so the schedule already follows them when a test begins.
        fixed->setConstraintDate(at(1, 8));
        later->setConstraintType(PLConstraintType::StartNoEarlierThan);
        later->setConstraintDate(at(1, 8));
        rebuildProject(project);
        // Read after the rebuild, as the value a move has to leave alone.
        phaseConstraint = phase->constraintDate();
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() const { return snapshotOfProjectWithoutEditScratch(project); }

    /// Half of Later done: it started on Tuesday.
    void recordProgress()
    {
        // The column takes a fraction: 0.5 is read back as 50 percent.
        ASSERT_TRUE(later->setValue(0.5, QStringLiteral("PLTaskPercentComplete"), true, true, {}));
        ASSERT_EQ(later->actualStart(), at(1, 8));
        // The question about actual dates concerns the project as a whole, so the progress has to
        // have reached the project task too.
        ASSERT_GE(project.projectTask()->actualDuration(), 1);
        // Typing the progress recorded a step of its own; without it on the stack, canUndo()
        // speaks of the move alone.
        undo()->removeAllActions();
    }

    /// The third choice leaves Later, and so the project, without progress; undo gives the progress back.
    void expectTheThirdChoiceClearsTheProgress()
    {
        recordProgress();
        const QVariantMap before = state();
        // Answers count from 0, so 2 is the third choice.
        messages.answer = 2;
        project.moveProject(at(4, 8));
        EXPECT_EQ(later->actualStart(), PLNoDate);
        EXPECT_EQ(later->percentComplete(), 0);
        EXPECT_EQ(later->actualDuration(), 0);
        EXPECT_EQ(later->actualWork(), 0);
        // Friday is the new start, and one working day after it is Monday, day 7.
        EXPECT_EQ(later->start(), at(7, 8)) << "the task starts from its moved constraint";
        EXPECT_EQ(project.projectTask()->actualDuration(), 0);
        expectUndoAndRedo(before);
    }

    /// Undo gives back the state before, redo the state after.
    void expectUndoAndRedo(const QVariantMap& before)
    {
        // Taken at the moment of the call, so call this right after the move, before anything else
        // changes the project or records a step.
        const QVariantMap after = state();
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectMove")));
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
    }

    // Declared before the document, so the stub exists before the document is made and outlives
    // it.
    TestSchedulingMessages messages;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> phase, fixed, later, plain;
    PLDateTime phaseConstraint = PLNoDate;
};

} // namespace

TEST_F(ProjectMove, ThePresentStartAndNoDateMoveNothing)
{
    const QVariantMap before = state();
    // Neither the start the project already has nor a missing date may count as a move: no
    // message, no change and no undo step.
    for (const PLDateTime start : { project.startDate(), PLNoDate }) {
        project.moveProject(start);
        EXPECT_SAME_STATE(before, state());
    }
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectMove, WithoutProgressTheFixedDatesKeepTheirWorkingDay)
{
    // New start -> the second working day after it.
    const std::pair<PLDateTime, PLDateTime> cases[] = {
        { at(3, 8), at(4, 8) }, // Thursday -> Friday
        { at(4, 8), at(7, 8) }, // Friday -> Monday, over the weekend
        { at(-7, 8), at(-6, 8) }, // a week earlier
        { at(2, 13), at(3, 13) }, // Wednesday afternoon -> Thursday afternoon
    };
    // All cases run on one project. Fixed and Later stand one working day after the start, which
    // is one calendar day from Thursday to Friday but three from Friday to Monday.
    for (const auto& [start, secondDay] : cases) {
        const QVariantMap before = state();
        NotificationRecorder recorder(PLProjectInfoDidChange, &document);
        project.moveProject(start);
        EXPECT_EQ(project.startDate(), start);
        EXPECT_EQ(fixed->constraintDate(), secondDay);
        EXPECT_EQ(fixed->start(), secondDay);
        // A start-no-earlier-than date moves just as the must-start-on date does.
        EXPECT_EQ(later->constraintDate(), secondDay);
        EXPECT_EQ(plain->start(), start) << "a task without fixed dates follows the new start";
        EXPECT_EQ(phase->constraintDate(), phaseConstraint) << "summary tasks keep their own constraint";
        EXPECT_EQ(recorder.count(), 1);
        expectUndoAndRedo(before);
        // The check above ends with a redo, so this undo takes the project back to its old start
        // for the next case.
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ProjectMove, WithProgressTheUserChoosesWhatHappensToTheActualDates)
{
    recordProgress();
    const QVariantMap before = state();

    // Answer 0 calls the move off: the question is asked once, then nothing changes and no undo
    // step is left.
    messages.answer = 0;
    project.moveProject(at(4, 8));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::ProjectActuals);
    // The question concerns the project, so no single task is named.
    EXPECT_EQ(messages.messages.first().task, nullptr);
    EXPECT_EQ(messages.messages.first().text,
        PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLProjectActualsMessage")));
    EXPECT_SAME_STATE(before, state());
    EXPECT_FALSE(undo()->canUndo());

    // Answer 1 moves the actual starts along with the constraints and leaves the percentages as
    // they are.
    messages.answer = 1;
    project.moveProject(at(4, 8));
    EXPECT_EQ(later->actualStart(), at(7, 8)) << "one working day after the new start, as before";
    EXPECT_EQ(later->percentComplete(), 50);
    EXPECT_EQ(later->constraintDate(), at(7, 8));
    expectUndoAndRedo(before);
    undo()->undo();
    EXPECT_SAME_STATE(before, state());

    // The undo above brought the progress back, so the third choice starts from the same state as
    // the second and can use the same snapshot.
    messages.answer = 2;
    project.moveProject(at(4, 8));
    EXPECT_EQ(project.startDate(), at(4, 8));
    EXPECT_EQ(later->constraintDate(), at(7, 8));
    EXPECT_EQ(fixed->start(), at(7, 8));
    expectUndoAndRedo(before);
}

// A task without work keeps its progress only in its own distribution; one with work also in its actual work.
TEST_F(ProjectMove, TheThirdChoiceLeavesTheStartedTasksWithoutProgress)
{
    expectTheThirdChoiceClearsTheProgress();
}

TEST_F(ProjectMove, TheThirdChoiceClearsTheProgressOfATaskWithWork)
{
    // 960 minutes are two days of 480. The work is set and rebuilt into the schedule before any
    // progress is recorded, so that the progress then includes actual work.
    later->setWork(960);
    later->workDidChange();
    rebuildProject(project);
    ASSERT_GT(later->work(), 0);
    expectTheThirdChoiceClearsTheProgress();
}

TEST_F(ProjectMove, WithMessagesOffTheActualStartsMoveWithoutAsking)
{
    recordProgress();
    project.setShowSchedulingMessages(false);
    const QVariantMap before = state();
    project.moveProject(at(3, 8));
    // With messages off the move acts like answer 1: the actual start goes along, from Tuesday to
    // Friday, one working day after the new start.
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(later->actualStart(), at(4, 8));
    EXPECT_EQ(later->percentComplete(), 50);
    expectUndoAndRedo(before);
}

TEST_F(ProjectMove, BlankRowsAreLeftAlone)
{
    const auto blank = PLTask::taskWithProject(&project);
    // The blank row is entered both in the list of tasks and under the project task, so the move
    // meets it like the other rows.
    project.appendTask(blank);
    project.projectTask()->addChildTask(blank);
    blank->setConstraintDate(at(1, 8));
    rebuildProject(project);
    ASSERT_TRUE(blank->isNull());
    project.moveProject(at(3, 8));
    // Still Tuesday, although the project now starts on Thursday; the constraint of a real task
    // would have gone to Friday.
    EXPECT_EQ(blank->constraintDate(), at(1, 8));
}

TEST_F(ProjectMove, AManuallyScheduledTaskWithProgressKeepsItsDurationAndProgress)
{
    // Hand: manually scheduled, four estimated days from Tuesday, half done.
    const auto hand = appendTask(project, QStringLiteral("Hand"));
    hand->setIsNull(false);
    hand->setTaskMode(PLTaskMode::Manual);
    rebuildProject(project);
    // The duration is typed before the start and the progress last, so the progress is half of
    // four days that already lie in place.
    ASSERT_TRUE(hand->setValue(QStringLiteral("4d?"), QStringLiteral("PLTaskDuration"), false, false, {}));
    ASSERT_TRUE(hand->setValue(nsDateFromDateTime(at(1, 8)), QStringLiteral("PLTaskStart"), false, false, {}));
    ASSERT_TRUE(hand->setValue(0.5, QStringLiteral("PLTaskPercentComplete"), false, false, {}));
    settleProject(project);
    undo()->removeAllActions();
    ASSERT_EQ(hand->start(), at(1, 8));
    // Tuesday to Friday, four working days.
    ASSERT_EQ(hand->finish(), at(4, 17));
    ASSERT_EQ(hand->actualStart(), at(1, 8));
    // Kept as shown text, because the question mark of an estimated duration would not show in a
    // number of minutes.
    const QString duration = hand->valueForColumn(QStringLiteral("PLTaskDuration")).toString();
    project.setShowSchedulingMessages(false);
    const QVariantMap before = state();

    // Three working days later, over a weekend: Thursday becomes Tuesday a week on.
    project.moveProject(at(3, 8));
    EXPECT_EQ(hand->actualStart(), at(4, 8));
    EXPECT_EQ(hand->start(), at(4, 8));
    // Four working days from Friday are Friday, Monday, Tuesday and Wednesday, and that Wednesday
    // is day 9.
    EXPECT_EQ(hand->finish(), at(9, 17));
    EXPECT_EQ(hand->duration(), 4 * 480);
    EXPECT_EQ(hand->valueForColumn(QStringLiteral("PLTaskDuration")).toString(), duration);
    EXPECT_EQ(hand->percentComplete(), 50);
    expectUndoAndRedo(before);
}
