/*
 * Checks the calls that set many of a task's fields at once: saveTaskState() with
 * restoreTaskState(), clear(), calculateAllValuesAfterLoad() and clearProgress(). The tests first
 * give the task values that differ from the expected outcome, so a field the call forgets is
 * noticed. Restoring relies on an earlier save, and clearing takes its defaults from the project's
 * settings at that moment. The task, its project and a resource come from the shared fixture.
 */
#include "model/AssignmentTestSupport.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

namespace {

// A task's calculated values put into a known state: after an exchange file, around a bar drag, as a blank
// row and without progress.

using TaskCalcState = AssignmentInTask;

TEST_F(TaskCalcState, RestoreGivesBackExactlyWhatWasSaved)
{
    setTaskDays(3);
    task->rebuildSections();
    task->setActualDuration(240);
    task->setPercentComplete(17);
    // The manual dates and duration differ from the scheduled ones, 8 to 17 and 1440 minutes, so
    // restoring one set into the other would fail the test.
    task->setManualStart(at(0, 9));
    task->setManualFinish(at(2, 16));
    task->setManualDuration(1200);
    task->setCompleteThrough(at(0, 12));
    task->saveTaskState();
    const qsizetype sections = task->taskSections().size();
    ASSERT_GT(sections, 0);
    // Count and duration are kept as plain numbers, because the sections themselves are altered
    // below.
    const uint64_t firstDuration = task->taskSections().first()->duration();

    // A drag moves everything, sections included.
    task->setStart(at(5, 8));
    task->setFinish(at(9, 17));
    task->setDuration(2400);
    task->setManualStart(at(5, 8));
    task->setManualDuration(2400);
    task->setActualDuration(0);
    task->setPercentComplete(0);
    task->setCompleteThrough(at(5, 8));
    task->setIsNull(true);
    // Changes a section in place as well as the list's length. A saved list that merely shared its
    // section pointers would come back with this duration of 1, so the saved state needs sections
    // of its own.
    task->taskSections().first()->setDuration(1);
    task->taskSections().append(std::make_shared<PLTaskSection>());

    task->restoreTaskState();
    EXPECT_EQ(task->calcStart(), at(0, 8));
    EXPECT_EQ(task->calcFinish(), at(2, 17));
    EXPECT_EQ(task->calcDuration(), 1440);
    EXPECT_EQ(task->manualStart(), at(0, 9));
    EXPECT_EQ(task->manualFinish(), at(2, 16));
    EXPECT_EQ(task->manualDuration(), 1200);
    EXPECT_EQ(task->actualDuration(), 240);
    EXPECT_EQ(task->percentComplete(), 17);
    EXPECT_EQ(task->completeThrough(), at(0, 12));
    EXPECT_FALSE(task->isNull());
    ASSERT_EQ(task->taskSections().size(), sections);
    EXPECT_EQ(task->taskSections().first()->duration(), firstDuration);
}

TEST_F(TaskCalcState, AClearedTaskTakesTheProjectsDefaultsForNewTasks)
{
    // The type follows from two project settings: whether new tasks get a start date, and whether
    // scheduling runs from the start or from the finish. Only the two types with a date limit get
    // a constraint date, which is the task's start; the other two get none.
    const struct
    {
        bool startConstraint;
        bool fromStart;
        PLConstraintType type;
        bool dated;
    } cases[] = {
        { true, false, PLConstraintType::StartNoLaterThan, true },
        { true, true, PLConstraintType::StartNoEarlierThan, true },
        { false, false, PLConstraintType::AsLateAsPossible, false },
        { false, true, PLConstraintType::AsSoonAsPossible, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startConstraint << c.fromStart);
        project.setScheduleFromStart(c.fromStart);
        project.setNewTasksStartDate(c.startConstraint ? 1 : 0);
        // Every round fills the task with values again, since the previous round has already
        // cleared it and would hide a field that clear() leaves alone.
        setTaskDays(3);
        task->setName(QStringLiteral("Build"));
        task->setPriority(900);
        task->setWork(600);
        task->setFixedCost(50);
        task->setCustomColumnValue(QStringLiteral("x"), QStringLiteral("PLTaskCustomColumnText1"));
        task->clear();
        EXPECT_TRUE(task->isNull());
        EXPECT_TRUE(task->name().isEmpty());
        EXPECT_EQ(task->constraintType(), c.type);
        EXPECT_EQ(task->constraintDate(), c.dated ? task->start() : PLNoDate);
        EXPECT_EQ(task->start(), project.defaultTaskStartDate());
        // A cleared task lasts one working day of the project, although it covered three days
        // before.
        EXPECT_EQ(task->duration(), project.minutesPerDay());
        EXPECT_EQ(task->priority(), 500);
        EXPECT_TRUE(task->critical());
        EXPECT_EQ(task->work(), 0);
        EXPECT_EQ(task->fixedCost(), 0);
        EXPECT_TRUE(task->customColumnValues().isEmpty());
    }
}

TEST_F(TaskCalcState, ValuesAfterLoad)
{
    // Marked summary without children: an ordinary task with one flat period.
    setTaskDays(2);
    task->setSummary(true);
    task->setConstraintType(PLConstraintType::AsSoonAsPossible);
    // An as-soon-as-possible task has no use for a constraint date, so loading has to drop this
    // one.
    task->setConstraintDate(at(4, 8));
    task->calculateAllValuesAfterLoad();
    EXPECT_FALSE(task->summary());
    EXPECT_EQ(task->constraintDate(), PLNoDate);
    EXPECT_EQ(task->timephasedData()->data().size(), 1);

    // All its work done: the whole duration is done.
    task->setWork(600);
    task->setActualWork(600);
    task->setActualDuration(0);
    task->calculateAllValuesAfterLoad();
    EXPECT_EQ(task->actualDuration(), task->duration());
    EXPECT_EQ(task->percentComplete(), 100);

    // A finished milestone stays finished at its start.
    auto milestone = appendTask(project, QStringLiteral("Done"));
    milestone->setTaskMode(PLTaskMode::Automatic);
    // Noon is the end of a working period. With a duration of 0 the finish has to stay there and
    // not move on to 13, and the percentage cannot be derived from the durations, so the given 100
    // is kept.
    milestone->setStart(at(1, 12));
    milestone->setDuration(0);
    milestone->setPercentComplete(100);
    milestone->calculateAllValuesAfterLoad();
    EXPECT_EQ(milestone->percentComplete(), 100);
    EXPECT_EQ(milestone->finish(), at(1, 12));
    EXPECT_EQ(milestone->actualStart(), at(1, 12));
    EXPECT_EQ(milestone->actualFinish(), at(1, 12));
}

TEST_F(TaskCalcState, ClearingProgressReachesTheAssignmentsOnlyWhenWorkWasDone)
{
    setTaskDays(2);
    auto assignment = assignInProject(*resource, 1.0);
    task->setActualWork(480);
    // Hands the task's 480 minutes on to its assignment. The assertion after it makes sure there
    // is something to clear.
    task->actualWorkDidChange();
    ASSERT_DOUBLE_EQ(assignment->actualWork(), 480);
    task->clearProgress();
    EXPECT_DOUBLE_EQ(assignment->actualWork(), 0);
    EXPECT_EQ(task->percentComplete(), 0);
    EXPECT_EQ(task->actualStart(), PLNoDate);
    EXPECT_EQ(task->completeThrough(), task->start());

    // Without actual work the assignments are not asked: one that has its own progress keeps it.
    assignment->setActualWork(120);
    task->clearProgress();
    EXPECT_DOUBLE_EQ(assignment->actualWork(), 120);
}

} // namespace
