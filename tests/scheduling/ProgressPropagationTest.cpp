#include "model/AssignmentTestSupport.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

namespace {

// A task deriving its progress, dates and costs from a new actual duration, actual work or actual date,
// or handing the change to its assignments.

using ProgressPropagation = AssignmentInTask;

TEST_F(ProgressPropagation, ActualWorkIsSpreadOverTheWorkAssignmentsDayByDay)
{
    // Two assignments planned 4 hours a day each on a two-day task: 10 hours done are the first day's 8
    // (4 and 4) and 2 of the second (1 and 1).
    setTaskDays(2);
    auto first = assignInProject(*resource, 0.5);
    auto second = assignInProject(*addResource(QStringLiteral("Ben")), 0.5);
    ASSERT_DOUBLE_EQ(first->work(), 480);
    task->setActualWork(600);
    task->actualWorkDidChange();
    EXPECT_DOUBLE_EQ(first->actualWork(), 300);
    EXPECT_DOUBLE_EQ(second->actualWork(), 300);
    EXPECT_EQ(task->actualWork(), 600);

    // None done: the actual dates go and every assignment is told.
    task->setActualWork(0);
    task->actualWorkDidChange();
    EXPECT_DOUBLE_EQ(first->actualWork(), 0);
    EXPECT_DOUBLE_EQ(second->actualWork(), 0);
    EXPECT_EQ(task->actualStart(), PLNoDate);
}

TEST_F(ProgressPropagation, ActualWorkOfATaskWithOnlyMaterialIsZero)
{
    setTaskDays(2);
    assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 2.0);
    task->setActualWork(120);
    task->actualWorkDidChange();
    EXPECT_EQ(task->actualWork(), 0);
}

TEST_F(ProgressPropagation, ActualDurationOfAPlainTask)
{
    setTaskDays(2);
    task->setWork(600);
    task->workDidChange();
    // Half the duration done is half the work done.
    task->setActualDuration(480);
    task->actualDurationDidChange();
    EXPECT_EQ(task->actualWork(), 300);
    EXPECT_EQ(task->percentComplete(), 50);
    EXPECT_EQ(task->actualStart(), at(0, 8));

    // None done: no actual dates, the start back at the early start.
    task->setActualDuration(0);
    task->actualDurationDidChange();
    EXPECT_EQ(task->actualStart(), PLNoDate);
    EXPECT_EQ(task->actualFinish(), PLNoDate);
    EXPECT_EQ(task->start(), at(0, 8));
    EXPECT_EQ(task->percentComplete(), 0);
}

TEST_F(ProgressPropagation, AHammocksProgressAddsTheSumsOfItsOwnAssignments)
{
    // A hammock takes nothing from assignments as they come: only its progress change sums them.
    setTaskDays(2);
    task->setTaskMode(PLTaskMode::Hammock);
    auto worker = assignInProject(*resource, 1.0);
    auto fee = assignInProject(*addTypedResource(QStringLiteral("Fee"), PLResourceType::Cost), 1.0);
    fee->setCost(200);
    task->setActualDuration(480);
    task->actualDurationDidChange();
    ASSERT_GT(worker->work(), 0);
    EXPECT_DOUBLE_EQ(task->assignmentsWork(), worker->work());
    EXPECT_DOUBLE_EQ(task->assignmentsUnits(), 1.0);
    EXPECT_DOUBLE_EQ(task->assignmentsCost(), worker->cost() + fee->cost());
    EXPECT_DOUBLE_EQ(task->cost(), task->assignmentsCost());
}

TEST_F(ProgressPropagation, ActualDurationBeyondTheDurationLengthensTheTaskFirst)
{
    setTaskDays(2);
    task->setActualDuration(3 * 480);
    task->actualDurationDidChange();
    EXPECT_EQ(task->duration(), 3 * 480);
    EXPECT_EQ(task->finish(), at(2, 17));
    EXPECT_EQ(task->percentComplete(), 100);

    // With an assignment the assignment takes the longer duration before the progress.
    setTaskDays(2);
    task->setActualDuration(0);
    auto assignment = assignInProject(*resource, 1.0);
    task->setActualDuration(3 * 480);
    task->actualDurationDidChange();
    EXPECT_EQ(task->duration(), 3 * 480);
    EXPECT_EQ(assignment->finish(), at(2, 17));
    EXPECT_DOUBLE_EQ(assignment->actualWork(), assignment->work());
}

TEST_F(ProgressPropagation, ClearedActualFinishLeavesTheTask99PercentDone)
{
    setTaskDays(10);
    task->setActualFinish(PLNoDate);
    task->actualFinishDidChange();
    EXPECT_EQ(task->actualDuration(), 4752); // 9.9 days of 480 minutes
    EXPECT_EQ(task->percentComplete(), 99);
}

TEST_F(ProgressPropagation, ActualFinishOfAMilestoneCompletesItThere)
{
    setTaskDays(1);
    task->setDuration(0);
    task->durationDidChange();
    task->setActualFinish(at(3, 10));
    task->actualFinishDidChange();
    EXPECT_EQ(task->start(), at(3, 10));
    EXPECT_EQ(task->finish(), at(3, 10));
    EXPECT_EQ(task->actualStart(), at(3, 10));
    EXPECT_EQ(task->completeThrough(), at(3, 10));
    EXPECT_EQ(task->resume(), at(3, 10));
    EXPECT_EQ(task->percentComplete(), 100);
}

TEST_F(ProgressPropagation, ActualFinishOfATaskWithDurationMakesItDoneThere)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    task->setActualFinish(at(2, 17));
    task->actualFinishDidChange();
    EXPECT_EQ(task->finish(), at(2, 17));
    EXPECT_EQ(task->duration(), 3 * 480);
    EXPECT_EQ(task->actualDuration(), task->duration());
    EXPECT_EQ(task->actualWork(), task->work());
    EXPECT_EQ(task->percentComplete(), 100);
}

TEST_F(ProgressPropagation, ActualStartMovesAPlainTask)
{
    setTaskDays(2);
    task->setActualStart(at(2, 8));
    task->actualStartDidChange();
    EXPECT_EQ(task->start(), at(2, 8));
    EXPECT_EQ(task->finish(), at(3, 17));
    EXPECT_EQ(task->timephasedData()->start(), at(2, 8));
}

} // namespace
