/*
 * Checks how a summary's dates, duration, work, costs, progress and late span are rolled up from
 * its children, and how a hammock takes its span from two tasks. The fixture places the children
 * by hand, so the expected numbers can be worked out from them. calculateSummaryLateValues follows
 * calculateSummaryValues, since the late span falls back on the summary's own start and finish.
 * Passing true takes nested summaries along.
 */
#include "SchedulingTestSupport.h"
#include "model/assignments/PLAssignment.h"

#include <QThread>

namespace {

/// A summary S with two children whose dates, progress, work and costs a test sets by hand.
class SummaryRollUp : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        s = task(QStringLiteral("S"));
        a = task(QStringLiteral("A"), s.get());
        b = task(QStringLiteral("B"), s.get());
        place(*a, at(0, 8), at(0, 17), 480);
        place(*b, at(1, 8), at(2, 17), 960);
    }

    // Sets the early, late and real late dates along with the scheduled ones, because no
    // calculation runs to fill them and the roll-up reads them too.
    static void place(PLTask& task, PLDateTime start, PLDateTime finish, PLDuration duration)
    {
        task.setStart(start);
        task.setFinish(finish);
        task.setDuration(duration);
        task.setEarlyStart(start);
        task.setEarlyFinish(finish);
        task.setLateStart(start);
        task.setLateFinish(finish);
        task.setRealLateStart(start);
        task.setRealLateFinish(finish);
    }

    std::shared_ptr<PLTask> s;
    std::shared_ptr<PLTask> a;
    std::shared_ptr<PLTask> b;
};

TEST_F(SummaryRollUp, SpansItsChildrenAndSumsTheirDurationsWorkCostsAndProgress)
{
    a->setWork(480);
    a->setCost(100);
    b->setWork(960);
    b->setActualWork(480);
    b->setCost(200);
    b->setActualCost(60);
    b->setPercentComplete(50);
    s->setFixedCost(50);
    s->setFixedCostAccrual(PLCostAccrual::Start);
    // A start far off the children's, which the roll-up must replace and keep as the old start.
    s->setStart(at(7, 8));

    s->calculateSummaryValues(false);
    EXPECT_EQ(s->start(), at(0, 8));
    EXPECT_EQ(s->finish(), at(2, 17));
    EXPECT_EQ(s->duration(), 1440);
    EXPECT_DOUBLE_EQ(s->summaryDuration(), 1440);
    EXPECT_DOUBLE_EQ(s->summaryActualDuration(), 480) << "half of 960 minutes done, none of 480";
    EXPECT_EQ(s->summaryWork(), 1440);
    EXPECT_EQ(s->work(), 1440);
    EXPECT_EQ(s->actualWork(), 480);
    // 480 of 1440 minutes are 33.3 percent: the children are weighted by duration, where a plain
    // average of 0 and 50 would give 25.
    EXPECT_EQ(s->percentComplete(), 33);
    EXPECT_DOUBLE_EQ(s->cost(), 350) << "the children's costs and the summary's fixed cost";
    EXPECT_DOUBLE_EQ(s->actualCost(), 110) << "the fixed cost accrues at the start once work was done";
    EXPECT_EQ(s->earlyStart(), at(0, 8));
    EXPECT_EQ(s->lateFinish(), at(2, 17));
    EXPECT_EQ(s->oldStart(), at(7, 8));
    ASSERT_EQ(s->taskSections().size(), 1);
    EXPECT_EQ(s->taskSections().first()->finish(), at(2, 17));

    s->calculateSummaryValues(false);
    EXPECT_EQ(s->work(), 1440) << "a second roll-up starts from zero again";
    EXPECT_DOUBLE_EQ(s->cost(), 350);
}

TEST_F(SummaryRollUp, EveryWalkCountsEachSummarysChildrenOnceFromZero)
{
    // Top-level tasks beside S, and a summary inside S: each summary is done once all its children are.
    const auto inner = task(QStringLiteral("Inner"), s.get());
    task(QStringLiteral("Deep"), inner.get());
    task(QStringLiteral("X"));
    task(QStringLiteral("Y"));
    project.setNeedsRebuild(true);
    for (int calculation = 1; calculation <= 3; ++calculation) {
        SCOPED_TRACE(calculation);
        settleProject(project);
        for (const auto& each : project.tasks()) {
            if (each->summary()) {
                // S has three children: A, B and Inner. A counter not reset between calculations
                // would read 6 on the second round.
                EXPECT_EQ(each->childrenCalculated(), uint64_t(each->childTasks().size())) << qPrintable(each->name());
            }
        }
    }
}

TEST_F(SummaryRollUp, ASummaryOfBlankRowsLastsNoTimeAtTheProjectStart)
{
    // Blank rows count for nothing, so the dates placed on A and B must not show in the span.
    a->setIsNull(true);
    b->setIsNull(true);
    s->calculateSummaryValues(false);
    EXPECT_EQ(s->start(), project.startDate());
    EXPECT_EQ(s->finish(), project.startDate());
    EXPECT_EQ(s->duration(), 0);
}

TEST_F(SummaryRollUp, AManualSummaryChildWidensItsParentToItsManualDates)
{
    const auto manual = task(QStringLiteral("M"), s.get());
    const auto inner = task(QStringLiteral("M1"), manual.get());
    manual->setTaskMode(PLTaskMode::Manual);
    place(*inner, at(1, 8), at(1, 17), 480);
    place(*manual, at(1, 8), at(1, 17), 480);
    // The manual start is the Friday before the project start. M's own values are placed by hand,
    // so rolling up S alone is enough.
    manual->setManualStart(at(-3, 8));
    manual->setManualFinish(at(1, 12));
    s->calculateSummaryValues(false);
    EXPECT_EQ(s->start(), at(-3, 8)) << "the manual start lies before the scheduled one";
    EXPECT_EQ(s->finish(), at(2, 17)) << "the manual finish lies before the scheduled one";
}

TEST_F(SummaryRollUp, AnEstimatedChildMakesItsSummaryEstimatedUntilItIsNoLonger)
{
    // Clears A so that B alone decides; the second roll-up must take the flag back, not just set
    // it.
    a->setEstimated(false);
    b->setEstimated(true);
    s->calculateSummaryValues(false);
    EXPECT_TRUE(s->estimated());
    b->setEstimated(false);
    s->calculateSummaryValues(false);
    EXPECT_FALSE(s->estimated());
}

TEST_F(SummaryRollUp, TheSummarysOwnAssignmentsAddToItsWorkAndCosts)
{
    a->setWork(480);
    const auto anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    auto assignment = PLAssignment::assignmentWithProject(&project, s.get(), anna.get());
    project.setMultipleAssignments(true);
    project.addAssignment(assignment);
    project.setMultipleAssignments(false);
    s->calculateSummaryValues(false);
    // The fraction is cut off in the whole-number work, giving 120 and not the rounded 121, while
    // assignmentsWork keeps 120.7.
    assignment->setWork(120.7);
    assignment->setCost(30);
    s->calculateSummaryValues(false);
    EXPECT_EQ(s->work(), 480 + 120);
    EXPECT_DOUBLE_EQ(s->cost(), 30);
    EXPECT_DOUBLE_EQ(s->assignmentsWork(), 120.7);
}

TEST_F(SummaryRollUp, NestedSummariesRollUpBottomUpInOneCallAndTheLateSpanFollows)
{
    const auto inner = task(QStringLiteral("I"), s.get());
    const auto leaf = task(QStringLiteral("L"), inner.get());
    place(*leaf, at(3, 8), at(4, 17), 960);
    // The late finish lies days after the scheduled one, so a late span merely copied from the
    // schedule would be noticed.
    leaf->setLateFinish(at(8, 17));
    leaf->setRealLateFinish(at(8, 17));
    // Inner was given no dates, so it has to be done before S, whose 2400 minutes include Inner's
    // 960.
    s->calculateSummaryValues(true);
    EXPECT_EQ(inner->start(), at(3, 8));
    EXPECT_EQ(s->finish(), at(4, 17));
    EXPECT_DOUBLE_EQ(s->summaryDuration(), 480 + 960 + 960);

    s->calculateSummaryLateValues(true);
    EXPECT_EQ(inner->lateFinish(), at(8, 17));
    EXPECT_EQ(s->lateFinish(), at(8, 17));
    EXPECT_EQ(s->lateStart(), at(0, 8));

    // Children without late dates leave the summary its own span.
    for (const auto& child : { a, b, inner })
        child->setIsNull(true);
    s->calculateSummaryLateValues(false);
    EXPECT_EQ(s->lateStart(), s->start());
    EXPECT_EQ(s->realLateFinish(), s->finish());
}

TEST(SummaryRollUpOfADeepOutline, WalksTwoThousandLevelsOnASmallStack)
{
    // Documents are read on worker threads with small stacks: a roll-up that recursed into each summary
    // would overflow this one.
    PLProject project;
    project.setStartDate(at(0, 8));
    // Each task becomes the parent of the next. On the 128 KB stack below, 2000 nested calls would
    // have about 65 bytes each.
    constexpr int Depth = 2000;
    std::shared_ptr<PLTask> parent;
    std::shared_ptr<PLTask> top;
    for (int level = 0; level < Depth; ++level) {
        parent = appendTask(project, QStringLiteral("S%1").arg(level), parent.get());
        parent->setTaskMode(PLTaskMode::Automatic);
        if (!top)
            top = parent;
    }
    const auto leaf = appendTask(project, QStringLiteral("Leaf"), parent.get());
    leaf->setTaskMode(PLTaskMode::Automatic);
    // Just the leaf gets dates, so finding them on the top summary shows that they passed through
    // every level.
    leaf->setStart(at(2, 8));
    leaf->setFinish(at(2, 17));
    std::unique_ptr<QThread> worker(QThread::create([&] { top->calculateSummaryValues(true); }));
    // Has to come before start, as the stack size cannot change once the thread runs.
    worker->setStackSize(128 * 1024);
    worker->start();
    // Once wait succeeds the worker has finished, so the reads of top below do not race with it.
    ASSERT_TRUE(worker->wait(QDeadlineTimer(120000)));
    EXPECT_EQ(top->start(), at(2, 8));
    EXPECT_EQ(top->finish(), at(2, 17));
}

class HammockDates : public SummaryRollUp
{
protected:
    void SetUp() override
    {
        SummaryRollUp::SetUp();
        h = task(QStringLiteral("H"));
        h->setTaskMode(PLTaskMode::Hammock);
        h->setHammockTaskStart(a.get());
        h->setHammockTaskFinish(b.get());
    }

    std::shared_ptr<PLTask> h;
};

TEST_F(HammockDates, AHammockSpansItsTasksAndShortensItsProgressWhenTheyMoveCloser)
{
    h->calculateHammockDates();
    EXPECT_EQ(h->start(), at(0, 8));
    EXPECT_EQ(h->finish(), at(2, 17));
    EXPECT_EQ(h->duration(), 1440);
    EXPECT_EQ(h->earlyStart(), at(0, 8));
    EXPECT_EQ(h->lateFinish(), at(2, 17));

    // All three days are done. Moving A to Tuesday leaves two days, 960 minutes, and the actual
    // duration is cut to that, which keeps the progress at 100 percent.
    h->setActualDuration(1440);
    place(*a, at(1, 8), at(1, 17), 480);
    h->calculateHammockDates();
    EXPECT_EQ(h->start(), at(1, 8));
    EXPECT_EQ(h->duration(), 960);
    EXPECT_EQ(h->actualDuration(), 960) << "no more done than the hammock now lasts";
    EXPECT_EQ(h->percentComplete(), 100);
    ASSERT_EQ(h->taskSections().size(), 1);
}

TEST_F(HammockDates, AHammockWithoutAnEndTaskKeepsItsOwnDateAtThatEnd)
{
    h->setStart(at(0, 8));
    h->setFinish(at(4, 17));
    // With no end task the start still comes from A, while the finish stays as set above.
    h->setHammockTaskFinish(nullptr);
    h->calculateHammockDates();
    EXPECT_EQ(h->start(), at(0, 8));
    EXPECT_EQ(h->finish(), at(4, 17)) << "never the zero date";
    EXPECT_EQ(h->earlyFinish(), at(4, 17));

    // Both ends are now free, so the hammock keeps its own start and the late start follows it.
    h->setHammockTaskStart(nullptr);
    h->setStart(at(3, 8));
    h->calculateHammockDates();
    EXPECT_EQ(h->start(), at(3, 8));
    EXPECT_EQ(h->lateStart(), at(3, 8));
}

} // namespace
