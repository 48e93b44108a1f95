#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// Rows: 0 Long (three days from Monday), 1 Later (three days from Wednesday), 2 Mile (a milestone on Tuesday
// 8:00), 3 Hand (manually scheduled, Monday), 4 Group [5 Child (Monday)]. Every task is automatic unless said.
class ProjectProgressUpdates : public ::testing::Test
{
public:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        longTask = add(QStringLiteral("Long"), at(0, 8), 3 * 480);
        later = add(QStringLiteral("Later"), at(2, 8), 3 * 480);
        mile = add(QStringLiteral("Mile"), at(1, 8), 0);
        hand = add(QStringLiteral("Hand"), at(0, 8), 480);
        group = add(QStringLiteral("Group"), at(0, 8), 480);
        child = add(QStringLiteral("Child"), at(0, 8), 480, group.get());
        hand->PLEntry::setTaskMode(PLTaskMode::Manual);
        rebuildProject(project);
        settleProject(project);
        ASSERT_EQ(rowNames(project), QStringList({ "Long", "Later", "Mile", "Hand", "Group", "Child" }));
        undo()->removeAllActions();
    }

    std::shared_ptr<PLTask> add(const QString& name, PLDateTime start, PLDuration duration, PLTask* parent = nullptr)
    {
        auto task = PLTask::taskWithProject(&project, name, start, duration);
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        if (start != project.startDate()) {
            task->setConstraintType(PLConstraintType::StartNoEarlierThan);
            task->setConstraintDate(start);
        }
        project.appendTask(task);
        (parent ? parent : project.projectTask().get())->addChildTask(task);
        return task;
    }
    /// Sets progress as an edit in the sheet would, without an undo step.
    void setPercent(PLTask& task, double fraction)
    {
        ASSERT_TRUE(task.setValue(fraction, QStringLiteral("PLTaskPercentComplete"), false, false, {}));
        settleProject(project);
        undo()->removeAllActions();
    }
    void setActualDuration(PLTask& task, PLDuration minutes)
    {
        ASSERT_TRUE(task.setValue(qint64(minutes), QStringLiteral("PLTaskActualDuration"), false, false, {}));
        settleProject(project);
        undo()->removeAllActions();
    }
    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    void expectUndoAndRedo(const QVariantMap& before)
    {
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionTaskValuesChange")));
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> longTask, later, mile, hand, group, child;
};

QDateTime systemDate(PLDateTime date)
{
    return nsDateFromDateTime(date);
}

} // namespace

TEST_F(ProjectProgressUpdates, TrackingValuesAreAppliedOnlyWhereTheyDiffer)
{
    setPercent(*longTask, 0.5);
    const QVariantMap before = state();
    NotificationRecorder recorder(PLTaskDidChange, &document);
    const QString percent = QStringLiteral("PLTaskPercentComplete");

    // The same percentage, an empty row set, a map of no tracking value and a refused value: no step.
    project.updateTaskTrackingValues({ { percent, 0.5 } }, PLIndexSet { 0 });
    project.updateTaskTrackingValues({ { percent, 0.75 } }, PLIndexSet {});
    project.updateTaskTrackingValues({ { QStringLiteral("PLTaskName"), QStringLiteral("x") } }, PLIndexSet { 0 });
    project.updateTaskTrackingValues({ { percent, 1.5 } }, PLIndexSet { 0 });
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_SAME_STATE(before, state());

    // Summaries and the group's rows are left out; the tasks that differ take the values.
    project.updateTaskTrackingValues(
        { { percent, 0.75 }, { QStringLiteral("PLTaskActualStart"), systemDate(at(0, 8)) } }, PLIndexSet { 0, 1, 4 });
    EXPECT_EQ(longTask->percentComplete(), 75);
    EXPECT_EQ(later->percentComplete(), 75);
    EXPECT_EQ(child->percentComplete(), 0);
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_EQ(recorder.count(), 1);
    expectUndoAndRedo(before);

    // Remaining duration: what is left of the duration is not done.
    project.updateTaskTrackingValues({ { QStringLiteral("PLTaskRemainingDuration"), 480 } }, PLIndexSet { 0 });
    EXPECT_EQ(longTask->actualDuration(), 2 * 480);
    EXPECT_EQ(longTask->percentComplete(), 67);
}

TEST_F(ProjectProgressUpdates, CompleteThroughADate)
{
    const QVariantMap before = state();
    // Tuesday noon: Long is done for a day and a half, Later not begun, the milestone reached.
    project.updateCompleteThrough(at(1, 12), PLIndexSet {});
    EXPECT_EQ(longTask->actualDuration(), 480 + 240);
    EXPECT_EQ(longTask->percentComplete(), 50);
    EXPECT_EQ(later->actualDuration(), 0);
    EXPECT_EQ(mile->percentComplete(), 100);
    EXPECT_EQ(mile->actualStart(), at(1, 8));
    EXPECT_EQ(mile->actualFinish(), at(1, 8));
    // Hand and Child finish on Monday: complete.
    EXPECT_EQ(hand->percentComplete(), 100);
    EXPECT_EQ(child->percentComplete(), 100);
    expectUndoAndRedo(before);

    // A date after the finish completes the task; only the rows given are touched.
    project.updateCompleteThrough(at(7, 8), PLIndexSet { 1 });
    EXPECT_EQ(later->percentComplete(), 100);
    EXPECT_EQ(longTask->percentComplete(), 0);
    undo()->undo();

    // A date before every start, and no date at all, change nothing.
    undo()->removeAllActions();
    project.updateCompleteThrough(at(-3, 8), PLIndexSet {});
    project.updateCompleteThrough(PLNoDate, PLIndexSet {});
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectProgressUpdates, UndoOfCompletingGivesBackTheEstimateMark)
{
    // Finishing a task takes its '?' away; Undo puts it back, on the task and on its summary.
    later->setEstimated(true);
    child->setEstimated(true);
    settleProject(project);
    ASSERT_TRUE(group->estimated());
    const QVariantMap before = state();
    project.updateCompleteThrough(at(7, 8), PLIndexSet {});
    EXPECT_FALSE(later->estimated());
    EXPECT_FALSE(group->estimated());
    // The summary takes the mark from its children in the same calculation that undoes its progress.
    undo()->undo();
    EXPECT_TRUE(later->estimated());
    EXPECT_TRUE(child->estimated());
    EXPECT_TRUE(group->estimated());
    EXPECT_SAME_STATE(before, state());
}

TEST_F(ProjectProgressUpdates, AHammockKeepsItsSpanAndProgressWhileItsTasksAreCompletedThroughADate)
{
    // A hammock over Long and Later: Monday 8:00 to Friday 17:00.
    ASSERT_TRUE(project.createHammockTaskWithStartTask(longTask.get(), later.get(), 6));
    const auto hammock = project.taskAtRow(6);
    ASSERT_EQ(hammock->taskMode(), PLTaskMode::Hammock);
    settleProject(project);
    undo()->removeAllActions();
    ASSERT_EQ(hammock->start(), at(0, 8));
    ASSERT_EQ(hammock->finish(), at(4, 17));
    const PLDuration span = hammock->duration();
    ASSERT_EQ(span, 5 * 480);
    const QVariantMap before = state();

    // Whether the date falls inside the hammock or after it, and whether the hammock is a row of its own or one
    // among all: its tasks take the progress, the hammock keeps the span they give it and its own progress.
    struct Case
    {
        const char* label;
        PLDateTime date;
        PLIndexSet rows;
    };
    for (const Case& c : { Case { "Tuesday noon, every task", at(1, 12), PLIndexSet {} },
             Case { "Tuesday noon, the hammock's row", at(1, 12), PLIndexSet { 6 } },
             Case { "after the finish", at(7, 17), PLIndexSet {} } }) {
        SCOPED_TRACE(c.label);
        project.updateCompleteThrough(c.date, c.rows);
        settleProject(project);
        EXPECT_EQ(hammock->start(), at(0, 8));
        EXPECT_EQ(hammock->finish(), at(4, 17));
        EXPECT_EQ(hammock->duration(), span);
        EXPECT_EQ(hammock->actualDuration(), 0);
        EXPECT_EQ(hammock->percentComplete(), 0);
        EXPECT_EQ(hammock->actualStart(), PLNoDate);
        if (undo()->canUndo())
            undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->removeAllActions();
    }
}

TEST_F(ProjectProgressUpdates, AHammocksOwnProgressLeavesItsSpan)
{
    ASSERT_TRUE(project.createHammockTaskWithStartTask(longTask.get(), later.get(), 6));
    const auto hammock = project.taskAtRow(6);
    settleProject(project);
    undo()->removeAllActions();
    const QVariantMap before = state();
    struct Case
    {
        const char* label;
        QString column;
        QVariant value;
        PLDuration actual;
        int64_t percent;
    };
    // Progress typed into the hammock's row, or given in Update Tasks, is a share of the span its tasks give it.
    for (const Case& c :
        { Case { "actual duration typed", QStringLiteral("PLTaskActualDuration"), qint64(720), 720, 30 },
            Case { "percent typed", QStringLiteral("PLTaskPercentComplete"), 0.5, 1200, 50 },
            Case { "percent in Update Tasks", QString(), 0.5, 1200, 50 } }) {
        SCOPED_TRACE(c.label);
        if (c.column.isEmpty())
            project.updateTaskTrackingValues(
                { { QStringLiteral("PLTaskPercentComplete"), c.value } }, PLIndexSet { 6 });
        else
            ASSERT_TRUE(hammock->setValue(c.value, c.column, true, true, {}));
        settleProject(project);
        EXPECT_EQ(hammock->start(), at(0, 8));
        EXPECT_EQ(hammock->finish(), at(4, 17));
        EXPECT_EQ(hammock->duration(), 5 * 480);
        EXPECT_EQ(hammock->actualDuration(), c.actual);
        EXPECT_EQ(hammock->percentComplete(), c.percent);
        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->removeAllActions();
    }
}

TEST_F(ProjectProgressUpdates, CompleteThroughADateCountsOnlyTheWorkingPartsOfASplitTask)
{
    // Long works Monday, splits Tuesday and Wednesday, and works Thursday and Friday.
    longTask->addSplitFromDate(at(1, 8), at(3, 8));
    settleProject(project);
    undo()->removeAllActions();
    ASSERT_EQ(longTask->finish(), at(4, 17));
    ASSERT_EQ(longTask->duration(), 3 * 480);
    const QVariantMap before = state();
    struct Case
    {
        PLDateTime date;
        PLDuration actual;
        int64_t percent;
    };
    // In the split only Monday is done; on Thursday evening Monday and Thursday.
    for (const Case& c : { Case { at(2, 17), 480, 33 }, Case { at(3, 17), 960, 67 } }) {
        SCOPED_TRACE(c.date);
        project.updateCompleteThrough(c.date, PLIndexSet { 0 });
        EXPECT_EQ(longTask->duration(), 3 * 480);
        EXPECT_EQ(longTask->finish(), at(4, 17));
        EXPECT_EQ(longTask->actualDuration(), c.actual);
        EXPECT_EQ(longTask->percentComplete(), c.percent);
        EXPECT_LE(longTask->completeThrough(), c.date);
        expectUndoAndRedo(before);
        undo()->removeAllActions();
    }
}

TEST_F(ProjectProgressUpdates, UnfinishedPartsMoveAfterTheDate)
{
    setActualDuration(*longTask, 480);
    setPercent(*child, 1.0);
    ASSERT_EQ(longTask->completeThrough(), at(0, 17));
    const QVariantMap before = state();
    // Thursday 8:00. Long has begun: its rest waits; Later starts before: it gets a constraint; Mile too.
    // Hand is manual, Child complete, Group a summary.
    project.moveUncompletedPartsToStartAfter(at(3, 8), PLIndexSet {});
    EXPECT_EQ(longTask->actualDuration(), 480);
    EXPECT_EQ(longTask->finish(), at(4, 17));
    EXPECT_EQ(later->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(later->constraintDate(), at(3, 8));
    EXPECT_EQ(later->start(), at(3, 8));
    EXPECT_EQ(hand->start(), at(0, 8));
    EXPECT_EQ(child->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_FALSE(project.isMultipleAssignments());
    expectUndoAndRedo(before);

    // Nothing starts before Monday: no step.
    undo()->removeAllActions();
    project.moveUncompletedPartsToStartAfter(at(0, 8), PLIndexSet {});
    EXPECT_FALSE(undo()->canUndo());

    // Scheduled from the finish, a task not begun may start no later than the date.
    project.setScheduleFromStart(false);
    settleProject(project);
    project.moveUncompletedPartsToStartAfter(at(3, 8), PLIndexSet { 1 });
    EXPECT_EQ(later->constraintType(), PLConstraintType::StartNoLaterThan);
}

TEST_F(ProjectProgressUpdates, FinishedPartsMoveToEndOnTheDate)
{
    setActualDuration(*longTask, 480);
    ASSERT_EQ(longTask->completeThrough(), at(0, 17));
    // Already ending there: nothing to do.
    project.moveCompletedPartsToFinishOn(at(0, 17), PLIndexSet { 0 });
    EXPECT_FALSE(undo()->canUndo());

    const QVariantMap before = state();
    project.moveCompletedPartsToFinishOn(at(1, 17), PLIndexSet {});
    EXPECT_EQ(longTask->actualStart(), at(1, 8));
    EXPECT_EQ(longTask->completeThrough(), at(1, 17));
    EXPECT_EQ(longTask->actualDuration(), 480);
    // Later has not begun and stays.
    EXPECT_EQ(later->actualStart(), PLNoDate);
    EXPECT_FALSE(project.isMultipleTasks());
    expectUndoAndRedo(before);
}
