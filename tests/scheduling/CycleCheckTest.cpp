/*
 * Checks the search for circular links: it walks the network, records the link that closes a cycle
 * and leaves that link in place, while links from a task to its own summary are removed. Each run
 * replaces the findings of the one before. The tests compare the recorded links with those they
 * created and look at the link lists of the project and of both end tasks. A final test runs the
 * search and a full recalculation over a very long chain on a thread with a small stack.
 */
#include "SchedulingTestSupport.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

using CycleCheck = SchedulingProject;

// Compares the shared pointers, so it finds this very link object and not another one between the
// same tasks.
bool contains(const QList<std::shared_ptr<PLLink>>& links, const std::shared_ptr<PLLink>& link)
{
    return std::find(links.begin(), links.end(), link) != links.end();
}

TEST_F(CycleCheck, FindsTheLinkThatClosesTheCycleAndKeepsEveryLink)
{
    // X -> A -> B -> C -> A: the walk from X meets C -> A last.
    const auto x = task(QStringLiteral("X"));
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    const auto c = task(QStringLiteral("C"));
    const auto xa = link(*x, *a);
    const auto ab = link(*a, *b);
    const auto bc = link(*b, *c);
    const auto ca = link(*c, *a);
    project.checkTasksForCircularReferences();

    EXPECT_TRUE(project.haveCircularReference());
    ASSERT_EQ(project.circularReferences().size(), 1);
    EXPECT_EQ(project.circularReferences().first(), ca);
    ASSERT_EQ(project.links().size(), 4);
    EXPECT_EQ(project.links().last(), ca);
    // A link is listed by the task at either end as well as by the project, so both lists are
    // checked; a link taken out of one of them would leave the network half connected.
    for (const auto& kept : { xa, ab, bc, ca }) {
        EXPECT_TRUE(contains(kept->predecessor()->successorLinks(), kept));
        EXPECT_TRUE(contains(kept->successor()->predecessorLinks(), kept));
    }
}

TEST_F(CycleCheck, FindsEveryCycleReachableFromOneStartInWalkOrder)
{
    const auto x = task(QStringLiteral("X"));
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    const auto c = task(QStringLiteral("C"));
    const auto d = task(QStringLiteral("D"));
    link(*x, *a);
    link(*a, *b);
    const auto ba = link(*b, *a);
    link(*x, *c);
    link(*c, *d);
    const auto dc = link(*d, *c);
    project.checkTasksForCircularReferences();

    // The walk takes X's successor links in their list order.
    const bool aFirst = x->successorLinks().first()->successor() == a.get();
    ASSERT_EQ(project.circularReferences().size(), 2);
    EXPECT_EQ(project.circularReferences()[0], aFirst ? ba : dc);
    EXPECT_EQ(project.circularReferences()[1], aFirst ? dc : ba);
}

TEST_F(CycleCheck, FindsACycleThatNoStartTaskLeadsInto)
{
    // No task of A -> B -> A is free of predecessors; such a cycle still must not reach the passes.
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    link(*a, *b);
    const auto ba = link(*b, *a);
    project.checkTasksForCircularReferences();

    ASSERT_TRUE(project.haveCircularReference());
    ASSERT_EQ(project.circularReferences().size(), 1);
    EXPECT_EQ(project.circularReferences().first(), ba);
}

TEST_F(CycleCheck, ALinkToTheOwnSummaryTaskGoesAndIsNoCycle)
{
    const auto summary = task(QStringLiteral("S"));
    const auto child = task(QStringLiteral("A"), summary.get());
    const auto other = task(QStringLiteral("B"), summary.get());
    // The link contradicts the outline, since a summary spans its children. The check takes it out
    // of the project and both tasks, while the link between the two siblings stays.
    const auto toSummary = link(*child, *summary);
    const auto toOther = link(*child, *other);
    project.checkTasksForCircularReferences();

    EXPECT_FALSE(project.haveCircularReference());
    EXPECT_FALSE(contains(project.links(), toSummary));
    EXPECT_FALSE(contains(child->successorLinks(), toSummary));
    EXPECT_FALSE(contains(summary->predecessorLinks(), toSummary));
    EXPECT_TRUE(contains(project.links(), toOther));
}

TEST_F(CycleCheck, AnAcyclicNetworkClearsAnEarlierFinding)
{
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    link(*a, *b);
    const auto ba = link(*b, *a);
    project.checkTasksForCircularReferences();
    ASSERT_TRUE(project.haveCircularReference());

    // Only the network changes here; the old finding must go through the second check, not through
    // the removal.
    project.removeLink(ba, false, false);
    project.checkTasksForCircularReferences();
    EXPECT_FALSE(project.haveCircularReference());
    EXPECT_TRUE(project.circularReferences().isEmpty());
}

TEST(CycleCheckOfALongChain, WalksTwentyThousandLinkedTasksOnASmallStack)
{
    // Documents are read on worker threads with small stacks: a walk that recursed along the links would
    // overflow this one long before the end of the chain. The tasks are linked one after the other across
    // summaries of a hundred.
    PLProject project;
    project.setMultipleLinks(true);
    constexpr int64_t Count = 20000;
    QList<std::shared_ptr<PLTask>> tasks;
    tasks.reserve(Count);
    std::shared_ptr<PLTask> summary;
    for (int64_t index = 0; index < Count; ++index) {
        if (index % 100 == 0)
            summary = appendTask(project, QStringLiteral("S%1").arg(index / 100));
        tasks.append(appendTask(project, QStringLiteral("T%1").arg(index), summary.get()));
        if (index > 0)
            project.addLink(PLLink::linkWithProject(
                                &project, tasks[index - 1].get(), tasks[index].get(), PLLinkType::FinishToStart),
                false, false);
    }
    // The link leads back to the second task, not the first. T0 therefore stays free of
    // predecessors, and the walk enters the cycle from it and meets T1 again only through this
    // link.
    const auto back = PLLink::linkWithProject(&project, tasks.last().get(), tasks[1].get(), PLLinkType::FinishToStart);
    project.addLink(back, false, false);

    QList<std::shared_ptr<PLLink>> found;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        project.checkTasksForCircularReferences();
        // Copied before the second check, which empties the project's list once the link is gone.
        found = project.circularReferences();
        project.removeLink(back, false, false);
        project.checkTasksForCircularReferences();
        // The rebuild and the date passes run on the same small stack, so they too must not
        // recurse along the chain.
        project.setNeedsRebuild(true);
        project.recalcProject();
    }));
    // The size takes effect when the thread starts, so it has to be set before start().
    worker->setStackSize(128 * 1024);
    worker->start();
    // The results are read below on this thread, so the worker must have ended first. The limit of
    // two minutes turns a search that never ends into a failure.
    ASSERT_TRUE(worker->wait(QDeadlineTimer(120000)));

    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(), back);
    EXPECT_FALSE(project.haveCircularReference());
    int64_t next = 0;
    int64_t placed = 0;
    for (const PLTask* step = project.projectTask()->nextTask(); step; step = step->nextTask()) {
        // The bound stops the loop if the chain leads back into itself instead of ending.
        ASSERT_LE(++placed, project.numberOfTasks());
        if (step->summary())
            continue;
        ASSERT_LT(next, Count);
        ASSERT_EQ(step, tasks[next].get()) << next;
        ++next;
    }
    EXPECT_EQ(next, Count);
    // 20000 tasks and 200 summaries make 20200 placed entries; the project task, where the loop
    // begins, is not counted.
    EXPECT_EQ(placed, project.numberOfTasks() - 1);
    EXPECT_EQ(project.lastTask(), tasks.last().get());
}

} // namespace
