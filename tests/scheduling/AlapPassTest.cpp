#include "SchedulingTestSupport.h"

// Projects on the standard calendar (Monday to Friday, 8-12 and 13-17); day 0 is Monday 2025-03-03. A task
// of five days keeps the project open to Friday, so that shorter tasks have slack.

namespace {

class AlapPass : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        week = task(QStringLiteral("Week"), 2400);
    }

    std::shared_ptr<PLTask> task(const QString& name, PLDuration minutes = 480)
    {
        auto added = SchedulingProject::task(name);
        if (minutes != added->duration()) {
            added->setDuration(minutes);
            added->durationDidChange();
        }
        return added;
    }

    std::shared_ptr<PLTask> lateTask(const QString& name)
    {
        auto added = task(name);
        added->setConstraintType(PLConstraintType::AsLateAsPossible);
        return added;
    }

    void recalc()
    {
        project.setNeedsRebuild(true);
        project.recalcProject();
    }

    std::shared_ptr<PLTask> week;
};

void expectDay(const PLTask& task, int64_t day)
{
    EXPECT_EQ(task.start(), at(day, 8)) << qPrintable(task.name());
    EXPECT_EQ(task.finish(), at(day, 17)) << qPrintable(task.name());
}

TEST_F(AlapPass, ALateTaskMovesToItsLateDatesAndItsSuccessorsFollow)
{
    const auto a = lateTask(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    const auto c = task(QStringLiteral("C"));
    const auto alone = lateTask(QStringLiteral("Alone"));
    link(*a, *b);
    link(*b, *c);
    recalc();
    expectDay(*a, 2);
    expectDay(*b, 3);
    expectDay(*c, 4);
    EXPECT_EQ(b->earlyStart(), at(3, 8)) << "early dates recomputed from A's new finish";
    expectDay(*alone, 4); // without successors: the project finish
    EXPECT_EQ(project.projectTask()->finish(), at(4, 17));
    ASSERT_FALSE(a->taskSections().isEmpty());
    EXPECT_EQ(a->taskSections().first()->start(), at(2, 8));
}

TEST_F(AlapPass, ADiamondBehindALateTaskIsRecomputedOnceInChainOrder)
{
    const auto a = lateTask(QStringLiteral("A"));
    const auto left = task(QStringLiteral("Left"), 960);
    const auto right = task(QStringLiteral("Right"));
    const auto join = task(QStringLiteral("Join"));
    link(*a, *left);
    link(*a, *right);
    link(*left, *join);
    link(*right, *join);
    recalc();
    expectDay(*a, 1);
    EXPECT_EQ(left->start(), at(2, 8));
    EXPECT_EQ(left->finish(), at(3, 17));
    expectDay(*right, 2);
    expectDay(*join, 4); // after the longer branch
}

TEST_F(AlapPass, ReprocessingStopsOnALoopOfLinks)
{
    // The cycle check removes such loops before a recalculation; the walk must still end on one.
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    recalc();
    link(*a, *b);
    link(*b, *a);
    project.processAlapSuccessorsOfTask(*a);
    project.processAlapPredecessorsOfTask(*a);
    EXPECT_EQ(b->start(), at(1, 8));
}

TEST_F(AlapPass, ATaskAlreadyAtItsLateStartAndItsSuccessorsAreLeftAlone)
{
    const auto a = lateTask(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    link(*a, *b);
    project.rebuildSortedTaskList();
    ASSERT_EQ(project.tasksWithAlapOrAsap().count(), 1U);
    // Dates as the passes would leave them, set by hand: A has no room to move.
    a->setLateStart(a->start());
    a->setLateFinish(a->finish());
    b->setStart(at(3, 8));
    b->setFinish(at(3, 17));
    project.projectTask()->setStart(at(9, 8));
    project.doAlapPass();
    expectDay(*b, 3);
    EXPECT_EQ(project.projectTask()->start(), at(0, 8)) << "the project summary task is rolled up at the end";

    // Without any reverse-scheduled task nothing runs, not even the final roll-up.
    a->setConstraintType(PLConstraintType::AsSoonAsPossible);
    project.rebuildSortedTaskList();
    project.projectTask()->setStart(at(9, 8));
    project.doAlapPass();
    EXPECT_EQ(project.projectTask()->start(), at(9, 8));
}

TEST_F(AlapPass, ScheduledFromTheFinishAnAsSoonAsPossibleTaskMovesToItsEarlyDates)
{
    project.setScheduleFromStart(false);
    project.setFinishDate(at(4, 17));
    const auto early = task(QStringLiteral("Early"));
    early->setConstraintType(PLConstraintType::AsSoonAsPossible);
    const auto late = task(QStringLiteral("Late"));
    late->setConstraintType(PLConstraintType::AsLateAsPossible);
    recalc();
    expectDay(*early, 0);
    expectDay(*late, 4);
}

} // namespace
