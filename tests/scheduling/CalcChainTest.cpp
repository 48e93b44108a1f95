/*
 * Checks the order in which a rebuild chains the tasks for the date calculation, and what a
 * recalculation without a rebuild refreshes. Tests build an outline and links, force a rebuild and
 * compare the names along the chain. Links decide the order, a summary comes before its children,
 * and a hammock follows the tasks it spans. Broken or looping structures must still yield a chain
 * that holds each task once.
 */
#include "SchedulingTestSupport.h"

namespace {

using CalcChain = SchedulingProject;

// The flag must be set first: recalcProject() builds the chain anew when it is set and clears it
// afterwards.
void rebuild(PLProject& project)
{
    project.setNeedsRebuild(true);
    project.recalcProject();
}

TEST_F(CalcChain, FollowsTheLinksForwardOrBackwardWhateverTheOutline)
{
    // The tasks are appended in the order C, B, A, so the forward chain A, B, C can come only from
    // the links.
    const auto c = task(QStringLiteral("C"));
    const auto b = task(QStringLiteral("B"));
    const auto a = task(QStringLiteral("A"));
    link(*a, *b);
    link(*b, *c);
    const struct
    {
        bool fromStart;
        QStringList chain;
    } cases[] = {
        { true, { "A", "B", "C" } },
        { false, { "C", "B", "A" } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.fromStart);
        project.setScheduleFromStart(testCase.fromStart);
        rebuild(project);
        EXPECT_EQ(chainNames(project), testCase.chain);
        // The project task heads the chain in both directions, so nothing precedes it.
        EXPECT_EQ(project.projectTask()->priorTask(), nullptr);
        EXPECT_EQ(project.lastTask()->name(), testCase.chain.last());
        EXPECT_FALSE(project.needsRebuild());
    }
}

TEST_F(CalcChain, APredecessorInsideASummaryBringsTheWholeSummaryFirst)
{
    const auto x = task(QStringLiteral("X"));
    const auto s = task(QStringLiteral("S"));
    const auto s1 = task(QStringLiteral("S1"), s.get());
    const auto s2 = task(QStringLiteral("S2"), s.get());
    // X stands first in the outline but waits for S2. S2 can't be pulled out of its summary alone,
    // so S and S1 move ahead of X with it.
    link(*s2, *x);
    rebuild(project);
    EXPECT_EQ(chainNames(project), QStringList({ "S", "S1", "S2", "X" }));
}

TEST_F(CalcChain, IgnoresALinkBetweenATaskAndItsOwnSummary)
{
    const auto s = task(QStringLiteral("S"));
    const auto child = task(QStringLiteral("A"), s.get());
    // S is placed before its child in any case, and followed as a dependency this link would tie
    // the two together.
    link(*s, *child);
    rebuild(project);
    EXPECT_EQ(chainNames(project), QStringList({ "S", "A" }));
}

TEST_F(CalcChain, AHammockFollowsTheTasksItSpans)
{
    // The hammock is appended first, so its place at the end comes from the two end tasks it
    // refers to and not from the outline.
    const auto hammock = task(QStringLiteral("H"));
    const auto first = task(QStringLiteral("First"));
    const auto last = task(QStringLiteral("Last"));
    hammock->setTaskMode(PLTaskMode::Hammock);
    hammock->setHammockTaskStart(first.get());
    hammock->setHammockTaskFinish(last.get());
    rebuild(project);
    EXPECT_EQ(chainNames(project), QStringList({ "First", "Last", "H" }));
}

TEST_F(CalcChain, ATaskThatLostItsSummaryTakesTheOneItsLevelGives)
{
    const auto s = task(QStringLiteral("S"));
    task(QStringLiteral("A"), s.get());
    const auto orphan = task(QStringLiteral("B"), s.get());
    // Both directions of the relation are cut, the parent's child list and the child's summary
    // pointer. The task's outline level is left as it was, and the rebuild finds S again from it.
    s->removeChildTask(orphan.get());
    orphan->setSummaryTask(nullptr);
    rebuild(project);
    EXPECT_EQ(orphan->summaryTask(), s.get());
    EXPECT_EQ(chainNames(project), QStringList({ "S", "A", "B" }));
}

TEST_F(CalcChain, PlacesEveryTaskOnceWhenLinksAndOutlineCloseALoop)
{
    // C lies inside A yet leads to A's predecessor P: the cycle check does not see it through the outline,
    // and a damaged outline makes two summaries each other's child.
    const auto a = task(QStringLiteral("A"));
    const auto c = task(QStringLiteral("C"), a.get());
    const auto p = task(QStringLiteral("P"));
    link(*c, *p);
    link(*p, *a);
    const auto d = task(QStringLiteral("D"));
    const auto e = task(QStringLiteral("E"), d.get());
    d->setSummaryTask(e.get());
    rebuild(project);
    QStringList names = chainNames(project);
    // The project task is counted by numberOfTasks() but not listed among the names, hence the
    // minus one. A task placed twice or left out would show in the size or in the list below.
    EXPECT_EQ(names.size(), project.numberOfTasks() - 1);
    // No particular order is promised for a loop, so the names are compared sorted.
    names.sort();
    EXPECT_EQ(names, QStringList({ "A", "C", "D", "E", "P" }));
}

TEST_F(CalcChain, ARecalculationWithoutRebuildRenumbersAndCollectsReverseScheduledTasks)
{
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    rebuild(project);
    // Set after the rebuild, so the plain recalculation itself has to find B's constraint and
    // collect the task. The visited mark on A likewise stands for a leftover that it must clear.
    b->setConstraintType(PLConstraintType::AsLateAsPossible);
    a->setVisited(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
    EXPECT_FALSE(a->visited());
    EXPECT_EQ(b->ID(), 2);
    ASSERT_EQ(project.tasksWithAlapOrAsap().count(), 1u);
    EXPECT_EQ(project.tasksWithAlapOrAsap().objectAtIndex(0), b.get());
}

} // namespace
