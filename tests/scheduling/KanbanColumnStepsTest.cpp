/*
 * Checks that a task's card moves to the Kanban column matching its percent complete, whether the
 * progress comes from actual duration, a percentage or the actual work of assignments. The fixture
 * adds a column at 50 percent to those of the project and gives the task four days, so the
 * expected column follows from simple shares. The last test covers the opposite case, where a
 * recalculation must leave a card alone.
 */
#include "model/AssignmentTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLKanbanColumn.h"

#include <gtest/gtest.h>

namespace {

// The task follows its progress on the Kanban board wherever the engine changes its percent complete.
class KanbanColumnSteps : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        half = project.addNewKanbanColumn();
        half->setPercentComplete(50);
        setTaskDays(4);
    }

    // The columns are looked up by position at each call, because a test may add another one after
    // the set-up.
    PLKanbanColumn* notStarted() const { return project.kanbanColumns().first().get(); }
    PLKanbanColumn* inProgress() const { return project.kanbanColumns().at(1).get(); }
    PLKanbanColumn* done() const { return project.kanbanColumns().last().get(); }

    void recalculate()
    {
        project.setNeedsRecalc(true);
        project.recalcProject();
    }

    std::shared_ptr<PLKanbanColumn> half;
};

} // namespace

TEST_F(KanbanColumnSteps, ActualDurationOfAPlainTaskMovesItsCard)
{
    // Of 1920 minutes, 480 are 25 percent, which is short of the column at 50, and 960 reach it
    // exactly. The last case goes back to 0, so the card must also move backwards.
    const std::pair<PLDuration, PLKanbanColumn*> cases[] = {
        { 480, inProgress() },
        { 2 * 480, half.get() },
        { 4 * 480, done() },
        { 0, notStarted() },
    };
    for (const auto& [actual, expected] : cases) {
        task->setActualDuration(actual);
        task->actualDurationDidChange();
        EXPECT_EQ(task->kanbanColumn(), expected) << actual << " minutes done, " << task->percentComplete() << " %";
    }
}

TEST_F(KanbanColumnSteps, PercentCompleteMovesTheCardUnlessTheUserPutItIntoAColumnWithoutPercentage)
{
    // This setter moves the card by itself, with no further call. A card stays in the column at 50
    // until the progress reaches the next step, so 60 belongs there.
    task->setPercentCompleteInternal(60);
    EXPECT_EQ(task->kanbanColumn(), half.get());
    task->setPercentCompleteInternal(10);
    EXPECT_EQ(task->kanbanColumn(), inProgress());

    const auto mine = project.addNewKanbanColumn();
    // This column has no percentage set, so 70 percent does not pull the card out of it, but
    // completion does.
    task->setKanbanColumn(mine.get());
    task->setPercentCompleteInternal(70);
    EXPECT_EQ(task->kanbanColumn(), mine.get());
    task->setPercentCompleteInternal(100);
    EXPECT_EQ(task->kanbanColumn(), done());

    // A milestone takes its progress as actual dates and follows it all the same.
    const auto milestone = appendTask(project, QStringLiteral("Gate"));
    milestone->setDuration(0);
    milestone->setPercentCompleteInternal(100);
    EXPECT_EQ(milestone->kanbanColumn(), done());
}

TEST_F(KanbanColumnSteps, ProgressTakenFromTheAssignmentsMovesTheCard)
{
    auto assignment = assignInProject(*resource, 1.0);
    // The halves below rest on this total: 960 of 1920 minutes is 50 percent.
    ASSERT_DOUBLE_EQ(assignment->work(), 4 * 480);
    task->setActualWork(2 * 480);
    task->actualWorkDidChange();
    EXPECT_EQ(task->percentComplete(), 50);
    EXPECT_EQ(task->kanbanColumn(), half.get());

    task->setActualWork(0);
    task->actualWorkDidChange();
    EXPECT_EQ(task->kanbanColumn(), notStarted());
}

TEST_F(KanbanColumnSteps, TheRecalculationLeavesACardWhoseProgressItDidNotChange)
{
    recalculate();
    task->setPercentCompleteInternal(60);
    recalculate();
    EXPECT_EQ(task->kanbanColumn(), half.get());

    // A card the user moved stays where it is while the recalculation leaves the progress alone.
    task->setKanbanColumn(inProgress());
    // The progress is still 60 percent, which would mean the half column, so a card is moved by a
    // change of progress and not by its mere value.
    recalculate();
    EXPECT_EQ(task->kanbanColumn(), inProgress());

    // Summary tasks are not moved.
    const auto summary = project.projectTask();
    EXPECT_EQ(summary->kanbanColumn(), notStarted());
}
