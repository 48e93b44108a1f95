#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLTimescale.h"
#include "model/AssignmentTestSupport.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A task pushing a new work, period work, calendar or set of assignments to what depends on it, and the
// user's later choice of how a duration or work change reaches the assignments.

class WorkPropagation : public AssignmentInTask
{
protected:
    /// Two work assignments of the task with the given work each, the task holding their sum.
    std::pair<std::shared_ptr<PLAssignment>, std::shared_ptr<PLAssignment>> twoWorkAssignments(
        double firstWork, double secondWork)
    {
        setTaskDays(2);
        auto first = assignInProject(*resource, 1.0);
        auto second = assignInProject(*addResource(QStringLiteral("Ben")), 1.0);
        first->setWork(firstWork);
        second->setWork(secondWork);
        task->setWork(firstWork + secondWork);
        return { first, second };
    }

    void changeWork(double work)
    {
        task->setWork(work);
        task->workDidChange();
    }
};

TEST_F(WorkPropagation, NewWorkScalesTheWorkAssignmentsAndRegistersTheChange)
{
    const struct
    {
        double newWork;
        double first;
        double second;
        uint64_t registered;
    } cases[] = {
        { 900, 360, 540, 6 }, // 10 h to 15 h: 4 h and 6 h become 6 h and 9 h
        { 300, 120, 180, 7 }, { 600, 240, 360, 7 }, // unchanged counts as lowered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newWork);
        auto [first, second] = twoWorkAssignments(240, 360);
        changeWork(c.newWork);
        EXPECT_DOUBLE_EQ(first->work(), c.first);
        EXPECT_DOUBLE_EQ(second->work(), c.second);
        EXPECT_EQ(project.lastAssignmentChangeType(), c.registered);
        EXPECT_EQ(project.lastAssignmentChangeEntry().get(), task.get());
        project.removeAssignmentsFromTask(*task);
    }
}

TEST_F(WorkPropagation, RoundedSharesNeverHandOutMoreThanTheTaskWork)
{
    // Three equal assignments of 1 minute each scaled to 2 minutes: each share rounds 0.67 up to 1.
    setTaskDays(1);
    QList<std::shared_ptr<PLAssignment>> assignments;
    for (const char* name : { "A", "B", "C" }) {
        auto assignment = assignInProject(*addResource(QString::fromLatin1(name)), 1.0);
        assignment->setWork(1);
        assignments.append(assignment);
    }
    task->setWork(3);
    changeWork(2);
    EXPECT_DOUBLE_EQ(assignments[0]->work(), 1);
    EXPECT_DOUBLE_EQ(assignments[1]->work(), 1);
    EXPECT_DOUBLE_EQ(assignments[2]->work(), 0);
}

TEST_F(WorkPropagation, WorkSetOnATaskThatHadNoneIsSharedByTheAssignmentsOwnWork)
{
    // The previous task work of 0 gives no factor: the assignments' own work shares the new work, and
    // without any the share is equal; never a division by zero.
    auto [first, second] = twoWorkAssignments(240, 720);
    task->setWork(0);
    changeWork(1920);
    EXPECT_DOUBLE_EQ(first->work(), 480);
    EXPECT_DOUBLE_EQ(second->work(), 1440);

    first->setWork(0);
    second->setWork(0);
    task->setWork(0);
    changeWork(600);
    EXPECT_DOUBLE_EQ(first->work(), 300);
    EXPECT_DOUBLE_EQ(second->work(), 300);
    EXPECT_TRUE(std::isfinite(first->units()));
}

TEST_F(WorkPropagation, WorkOfATaskWithOnlyMaterialAssignmentsOnlyClearsItsActualWork)
{
    setTaskDays(2);
    auto material = assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 2.0);
    const double materialWork = material->work();
    task->setActualWork(60);
    changeWork(1200);
    EXPECT_EQ(task->actualWork(), 0);
    EXPECT_DOUBLE_EQ(material->work(), materialWork);
}

TEST_F(WorkPropagation, WorkOfAPlainTaskIsSpreadOverItsDuration)
{
    setTaskDays(2);
    changeWork(480);
    EXPECT_EQ(task->work(), 480);
    EXPECT_EQ(task->duration(), 960);
    EXPECT_EQ(task->finish(), at(1, 17));
    EXPECT_DOUBLE_EQ(task->timephasedData()->work(), 480);
}

TEST_F(WorkPropagation, RemovingTheLastAssignmentResetsWhatTheTaskTookFromIt)
{
    setTaskDays(2);
    auto assignment = assignInProject(*resource, 1.0);
    task->setCost(120);
    task->setOvertimeWork(60);
    task->setAssignmentsUnits(1);
    project.removeAssignment(assignment);
    EXPECT_EQ(task->workAssignmentsCount(), 0);
    EXPECT_EQ(task->cost(), 0);
    EXPECT_EQ(task->overtimeWork(), 0);
    EXPECT_EQ(task->assignmentsUnits(), 0);
    EXPECT_EQ(task->timephasedData()->data().size(), 1);
}

TEST_F(WorkPropagation, AnAssignmentStartingEarlierMovesTheTaskAndMaterialFollowsTheFinish)
{
    setTaskDays(2);
    auto material = assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 2.0);
    ASSERT_EQ(material->finish(), at(1, 17));
    auto worker = PLAssignment::assignmentWithProject(&project, task.get(), resource.get(), 1.0);
    worker->setDelay(0);
    worker->setStart(at(0, 8));
    worker->setDuration(3 * 480);
    worker->setFinish(at(2, 17));
    worker->timephasedData()->removeAllItems();
    project.addAssignment(worker);
    EXPECT_EQ(task->finish(), at(2, 17));
    EXPECT_EQ(material->finish(), at(2, 17));
}

TEST_F(WorkPropagation, ACalendarWithTheStartOffWorkMovesTheStartToTheNextWorkingTime)
{
    setTaskDays(1);
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Short week"));
    auto holiday = std::make_shared<PLCalendarException>();
    holiday->setStart(at(0, 0));
    holiday->setFinish(at(0, 0));
    holiday->deriveRecurrenceFromStart();
    holiday->setExceptionType(1);
    holiday->setOccurrences(1);
    calendar->addException(holiday);
    ASSERT_FALSE(calendar->isWorkday(at(0, 0)));
    task->setCalendar(calendar);
    task->calendarDidChange();
    EXPECT_EQ(task->start(), at(1, 8));
    EXPECT_EQ(task->finish(), at(1, 17));
}

TEST_F(WorkPropagation, TheChosenOptionAfterALongerDurationKeepsUnitsOrWork)
{
    const struct
    {
        uint64_t option;
        double work;
        double units;
    } cases[] = { { 1, 1440, 1.0 }, { 2, 960, 960.0 / 1440.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        setTaskDays(2);
        auto assignment = assignInProject(*resource, 1.0);
        ASSERT_DOUBLE_EQ(assignment->work(), 960);
        task->setDuration(3 * 480);
        task->durationDidChange();
        ASSERT_EQ(project.lastAssignmentChangeType(), 3u);
        project.applyLastAssignmentChangeOption(c.option);
        EXPECT_EQ(task->duration(), 3 * 480);
        EXPECT_NEAR(assignment->work(), c.work, 0.5);
        EXPECT_NEAR(assignment->units(), c.units, 1e-6);
        project.removeAssignmentsFromTask(*task);
    }
}

TEST_F(WorkPropagation, WorkTypedIntoAnEmptyPeriodIsSharedByTotalWork)
{
    auto [first, second] = twoWorkAssignments(240, 720);
    // A period after the assignments leaves them alone.
    EXPECT_FALSE(
        task->timephasedWorkDidChange(400, 0, at(7, 0), at(8, 0), PLTimelineUnitType::Day, task->calcCalendar()));
    EXPECT_DOUBLE_EQ(first->work(), 240);
    // A period before them: each gets its share inserted as new work there.
    const bool changed
        = task->timephasedWorkDidChange(400, 0, at(-3, 0), at(-2, 0), PLTimelineUnitType::Day, task->calcCalendar());
    EXPECT_TRUE(changed);
    EXPECT_EQ(first->start(), at(-3, 8));
    EXPECT_EQ(second->start(), at(-3, 8));
    EXPECT_EQ(task->start(), at(-3, 8));
    // The assignments start with the task again: no negative delay.
    EXPECT_EQ(first->delay(), 0);
    EXPECT_EQ(first->taskStart(), at(-3, 8));
    EXPECT_GT(task->work(), 960);
}

} // namespace
