/*
 * Checks the forward and backward date calculation: early and late dates, slack, critical flags
 * and the project's own start and finish. Most tests build a small network, recalculate the whole
 * project and compare with fixed dates; two plant dates on a task and call the slack and critical
 * steps directly. Links, constraints, deadlines, progress, manual tasks, summaries and hammocks
 * are varied one after the other, from the project start and from its finish. Durations and slacks
 * are working minutes, 480 to a day, while date values count plain minutes.
 */
#include "SchedulingTestSupport.h"

// Small projects on the standard calendar (Monday to Friday, 8-12 and 13-17) whose early and late dates,
// slacks and critical flags are worked out by hand. Day 0 is Monday 2025-03-03, the project start.

namespace {

struct Span
{
    PLDateTime start;
    PLDateTime finish;
};

// Its task() and link() hide those of the base fixture, adding a duration and a lag.
class DatePasses : public SchedulingProject
{
protected:
    /// An automatically scheduled task of the given working minutes (one day by default).
    std::shared_ptr<PLTask> task(const QString& name, PLDuration minutes = 480, PLTask* parent = nullptr)
    {
        auto added = SchedulingProject::task(name, parent);
        // A task that already has the wanted duration is left alone; otherwise durationDidChange()
        // must follow the setter, so that the task brings its other values in line.
        if (minutes != added->duration()) {
            added->setDuration(minutes);
            added->durationDidChange();
        }
        return added;
    }

    // An elapsed lag counts clock time and a plain one working time: 1440 elapsed minutes are one
    // day by the clock, but would be three working days.
    std::shared_ptr<PLLink> link(
        PLTask& from, PLTask& to, PLLinkType type = PLLinkType::FinishToStart, int64_t lag = 0, bool elapsed = false)
    {
        auto added = SchedulingProject::link(from, to, type);
        added->setLag(lag);
        added->setLagEnumerated(elapsed);
        return added;
    }

    // Both values are overwritten together, so a task can be reused from case to case without
    // keeping the date of the previous constraint.
    void constrain(PLTask& task, PLConstraintType type, PLDateTime date)
    {
        task.setConstraintType(type);
        task.setConstraintDate(date);
    }

    // A rebuild is forced because tests add and remove links between calculations, which changes
    // the order the passes must follow.
    void recalc()
    {
        project.setNeedsRebuild(true);
        project.recalcProject();
    }
};

// Expects the scheduled dates to equal the early ones, which holds for tasks placed as soon as
// possible. Tests that schedule from the finish compare the fields one by one instead.
void expectEarly(const PLTask& task, Span span)
{
    EXPECT_EQ(task.start(), span.start) << qPrintable(task.name());
    EXPECT_EQ(task.finish(), span.finish) << qPrintable(task.name());
    EXPECT_EQ(task.earlyStart(), span.start) << qPrintable(task.name());
    EXPECT_EQ(task.earlyFinish(), span.finish) << qPrintable(task.name());
}

// Looks at the late dates alone and says nothing about where the task was scheduled.
void expectLate(const PLTask& task, Span span)
{
    EXPECT_EQ(task.lateStart(), span.start) << qPrintable(task.name());
    EXPECT_EQ(task.lateFinish(), span.finish) << qPrintable(task.name());
}

// Worked examples: FS -4h goes back from Tuesday 17:00 to 13:00, so the successor ends Wednesday
// 12:00. FS +1ed reaches Wednesday 17:00, where no working time is left, so it starts Thursday
// 8:00. SS -2h counts two working hours back from Tuesday 8:00 to Monday 15:00. SF -2eh asks for a
// finish at Tuesday 6:00, which falls back to Monday 17:00.
TEST_F(DatePasses, EachLinkTypeWithItsLagPlacesTheSuccessor)
{
    // The predecessor works Tuesday 8:00-17:00; working lags count on the successor's calendar.
    const struct
    {
        const char* name;
        PLLinkType type;
        int64_t lag;
        bool elapsed;
        Span successor;
    } cases[] = {
        { "FS", PLLinkType::FinishToStart, 0, false, { at(2, 8), at(2, 17) } },
        { "FS +1d", PLLinkType::FinishToStart, 480, false, { at(3, 8), at(3, 17) } },
        { "FS -4h", PLLinkType::FinishToStart, -240, false, { at(1, 13), at(2, 12) } },
        { "FS +1ed", PLLinkType::FinishToStart, 1440, true, { at(3, 8), at(3, 17) } },
        { "FS -2eh", PLLinkType::FinishToStart, -120, true, { at(1, 15), at(2, 15) } },
        { "SS", PLLinkType::StartToStart, 0, false, { at(1, 8), at(1, 17) } },
        { "SS +2h", PLLinkType::StartToStart, 120, false, { at(1, 10), at(2, 10) } },
        { "SS -2h", PLLinkType::StartToStart, -120, false, { at(0, 15), at(1, 15) } },
        { "SS +1ed", PLLinkType::StartToStart, 1440, true, { at(2, 8), at(2, 17) } },
        { "FF", PLLinkType::FinishToFinish, 0, false, { at(1, 8), at(1, 17) } },
        { "FF +1d", PLLinkType::FinishToFinish, 480, false, { at(2, 8), at(2, 17) } },
        { "FF -4h", PLLinkType::FinishToFinish, -240, false, { at(0, 13), at(1, 12) } },
        { "FF +1ed", PLLinkType::FinishToFinish, 1440, true, { at(2, 8), at(2, 17) } },
        { "SF", PLLinkType::StartToFinish, 0, false, { at(0, 8), at(0, 17) } },
        { "SF +1d", PLLinkType::StartToFinish, 480, false, { at(1, 8), at(1, 17) } },
        { "SF -2eh", PLLinkType::StartToFinish, -120, true, { at(0, 8), at(0, 17) } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh document for each case keeps links and dates of earlier cases out of the result.
        PLDocument caseDocument;
        PLProject& caseProject = *caseDocument.project();
        caseProject.setStartDate(at(0, 8));
        caseProject.setMultipleLinks(true);
        auto predecessor = appendTask(caseProject, QStringLiteral("P"));
        auto successor = appendTask(caseProject, QStringLiteral("S"));
        predecessor->setTaskMode(PLTaskMode::Automatic);
        successor->setTaskMode(PLTaskMode::Automatic);
        // Moving the predecessor to Tuesday leaves Monday free before it, which the negative lags
        // and the start-to-finish links need: the project starts Monday 8:00.
        constrain(*predecessor, PLConstraintType::StartNoEarlierThan, at(1, 8));
        auto added = PLLink::linkWithProject(&caseProject, predecessor.get(), successor.get(), testCase.type);
        added->setLag(testCase.lag);
        added->setLagEnumerated(testCase.elapsed);
        caseProject.addLink(added, false, false);
        caseProject.setNeedsRebuild(true);
        caseProject.recalcProject();
        expectEarly(*predecessor, { at(1, 8), at(1, 17) });
        expectEarly(*successor, testCase.successor);
    }
}

TEST_F(DatePasses, TheLaterPredecessorWinsAndMissingOnesCountForNothing)
{
    const auto a = task(QStringLiteral("A"), 480);
    const auto b = task(QStringLiteral("B"), 960);
    const auto c = task(QStringLiteral("C"));
    const auto d = task(QStringLiteral("D"));
    link(*a, *c);
    link(*b, *c);
    // A link whose predecessor is gone leaves D at the project start.
    auto orphan = link(*a, *d);
    orphan->setPredecessor(nullptr);
    recalc();
    // B ends Tuesday 17:00 and A already on Monday, so C starts Wednesday 8:00.
    expectEarly(*c, { at(2, 8), at(2, 17) });
    EXPECT_EQ(d->start(), at(0, 8));
}

// The late side shows which constraints bind from above. Start no earlier than leaves the late
// dates at Friday: from Wednesday 10:00 to Friday 8:00 there are 360 + 480 = 840 minutes of slack.
// Start no later than Monday 13:00 pulls the late start there, half a day after the early start,
// so 240 remain. The two "must" types fix both sides and leave none.
TEST_F(DatePasses, ConstraintsOfATaskWithoutPredecessors)
{
    // A five-day task sets the project finish at Friday 17:00.
    task(QStringLiteral("Long"), 5 * 480);
    const struct
    {
        const char* name;
        PLConstraintType type;
        PLDateTime date;
        Span early;
        Span late;
        PLDuration totalSlack;
        bool critical;
    } cases[] = {
        { "ASAP", PLConstraintType::AsSoonAsPossible, PLNoDate, { at(0, 8), at(0, 17) }, { at(4, 8), at(4, 17) },
            4 * 480, false },
        { "MSO", PLConstraintType::MustStartOn, at(2, 8), { at(2, 8), at(2, 17) }, { at(2, 8), at(2, 17) }, 0, true },
        // Must start on keeps its date even outside working time.
        { "MSO 7:00", PLConstraintType::MustStartOn, at(2, 7), { at(2, 7), at(2, 17) }, { at(2, 7), at(2, 17) }, 0,
            true },
        { "MFO", PLConstraintType::MustFinishOn, at(2, 17), { at(2, 8), at(2, 17) }, { at(2, 8), at(2, 17) }, 0, true },
        { "SNET", PLConstraintType::StartNoEarlierThan, at(2, 10), { at(2, 10), at(3, 10) }, { at(4, 8), at(4, 17) },
            840, false },
        { "SNLT", PLConstraintType::StartNoLaterThan, at(0, 13), { at(0, 8), at(0, 17) }, { at(0, 13), at(1, 12) }, 240,
            false },
        { "FNET", PLConstraintType::FinishNoEarlierThan, at(2, 17), { at(2, 8), at(2, 17) }, { at(4, 8), at(4, 17) },
            2 * 480, false },
        { "FNLT", PLConstraintType::FinishNoLaterThan, at(1, 12), { at(0, 8), at(0, 17) }, { at(0, 13), at(1, 12) },
            240, false },
    };
    const auto t = task(QStringLiteral("T"));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        constrain(*t, testCase.type, testCase.date);
        recalc();
        expectEarly(*t, testCase.early);
        expectLate(*t, testCase.late);
        EXPECT_EQ(t->totalSlack(), testCase.totalSlack);
        EXPECT_EQ(t->critical(), testCase.critical);
        // T never becomes the last task, so the project finish that the late dates are measured
        // from is the same in all cases.
        EXPECT_EQ(project.finishDate(), at(4, 17));
    }
}

// P ends Monday 17:00, so the link asks for Tuesday 8:00. Honoured, the limit of Monday 13:00 wins
// and T starts before P is done. Not honoured, T starts Tuesday while its late start stays Monday
// 13:00, which makes the slack -240. Must finish on Monday 17:00 puts the late dates a full day
// before the early ones, hence -480.
TEST_F(DatePasses, LinksOverruleConstraintsUnlessTheyAreHonouredButTheLateSideAlwaysSeesThem)
{
    task(QStringLiteral("Long"), 5 * 480);
    const auto p = task(QStringLiteral("P"));
    const auto t = task(QStringLiteral("T"));
    link(*p, *t);
    const struct
    {
        const char* name;
        PLConstraintType type;
        PLDateTime date;
        bool honoured;
        Span early;
        Span late;
        PLDuration totalSlack;
    } cases[] = {
        { "SNLT honoured", PLConstraintType::StartNoLaterThan, at(0, 13), true, { at(0, 13), at(1, 12) },
            { at(0, 13), at(1, 12) }, 0 },
        { "SNLT not honoured", PLConstraintType::StartNoLaterThan, at(0, 13), false, { at(1, 8), at(1, 17) },
            { at(0, 13), at(1, 12) }, -240 },
        { "MFO not honoured", PLConstraintType::MustFinishOn, at(0, 17), false, { at(1, 8), at(1, 17) },
            { at(0, 8), at(0, 17) }, -480 },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        project.setHonorConstraints(testCase.honoured);
        constrain(*t, testCase.type, testCase.date);
        recalc();
        expectEarly(*t, testCase.early);
        expectLate(*t, testCase.late);
        EXPECT_EQ(t->totalSlack(), testCase.totalSlack);
        EXPECT_TRUE(t->critical());
        // Free slack does not follow the total slack below zero.
        EXPECT_EQ(t->freeSlack(), 0);
    }
}

// B's 479 minutes end at 16:59. Counted back from Tuesday 17:00 they start at 8:01, so both ends
// have one day and one minute of slack, 481.
TEST_F(DatePasses, SlackAndTheCriticalLimitInDays)
{
    // A (2 days) and B run in parallel before C; B has a day and a minute of slack.
    const auto a = task(QStringLiteral("A"), 960);
    const auto b = task(QStringLiteral("B"), 479);
    const auto c = task(QStringLiteral("C"));
    link(*a, *c);
    link(*b, *c);
    recalc();
    expectEarly(*c, { at(2, 8), at(2, 17) });
    expectLate(*c, { at(2, 8), at(2, 17) });
    expectLate(*a, { at(0, 8), at(1, 17) });
    expectEarly(*b, { at(0, 8), at(0, 16) + 59 });
    expectLate(*b, { at(1, 8) + 1, at(1, 17) });
    EXPECT_EQ(b->startSlack(), 481);
    EXPECT_EQ(b->finishSlack(), 481);
    EXPECT_EQ(b->totalSlack(), 481);
    EXPECT_EQ(b->freeSlack(), 481);
    EXPECT_EQ(a->totalSlack(), 0);
    EXPECT_TRUE(a->critical());
    EXPECT_TRUE(c->critical());
    EXPECT_FALSE(b->critical());

    // One day of limit makes 480 minutes of slack critical, not 481.
    project.setCriticalSlackLimit(1);
    recalc();
    EXPECT_FALSE(b->critical());
    b->setDuration(480);
    b->durationDidChange();
    recalc();
    EXPECT_EQ(b->totalSlack(), 480);
    EXPECT_TRUE(b->critical());
}

// The first deadline cuts the late finish from Friday to Tuesday 12:00. For the second, eight
// working hours back from Monday 12:00 use up Monday morning and then the afternoon of the Friday
// before, day -3: late dates may lie before the project start.
TEST_F(DatePasses, ADeadlineBeforeTheLateFinishTakesItsPlace)
{
    task(QStringLiteral("Long"), 5 * 480);
    const auto t = task(QStringLiteral("T"));
    const struct
    {
        PLDateTime deadline;
        Span late;
        PLDuration totalSlack;
        PLDuration freeSlack;
        bool critical;
    } cases[] = {
        { at(1, 12), { at(0, 13), at(1, 12) }, 240, 240, false },
        // A deadline before the task can finish gives negative slack; free slack stays 0.
        { at(0, 12), { at(-3, 13), at(0, 12) }, -240, 0, true },
    };
    for (const auto& testCase : cases) {
        t->setDeadline(testCase.deadline);
        recalc();
        expectLate(*t, testCase.late);
        EXPECT_EQ(t->totalSlack(), testCase.totalSlack);
        EXPECT_EQ(t->freeSlack(), testCase.freeSlack);
        EXPECT_EQ(t->critical(), testCase.critical);
    }
}

// X ends Tuesday 17:00, so a finish-to-start link moves the children to Wednesday 8:00. Deep sits
// two levels down, which checks that the bound is handed on through Inner.
TEST_F(DatePasses, SummaryBoundsReachEveryDescendant)
{
    const auto x = task(QStringLiteral("X"), 960);
    const auto s = task(QStringLiteral("S"));
    const auto child = task(QStringLiteral("Child"), 480, s.get());
    const auto inner = task(QStringLiteral("Inner"), 480, s.get());
    const auto deep = task(QStringLiteral("Deep"), 480, inner.get());
    const struct
    {
        const char* name;
        PLLinkType type;
        PLDateTime constraint;
        PLDateTime childStart;
    } cases[] = {
        // A finish-to-start link into the summary holds back all its children.
        { "FS into summary", PLLinkType::FinishToStart, PLNoDate, at(2, 8) },
        // A finish-to-finish link into the summary does not.
        { "FF into summary", PLLinkType::FinishToFinish, PLNoDate, at(0, 8) },
        // Nor does it stop a start-no-earlier-than date of the summary.
        { "SNET on summary", PLLinkType::FinishToFinish, at(3, 8), at(3, 8) },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Iterates over a copy because removeLink() changes the summary's own list during the
        // loop.
        for (const auto& old : QList<std::shared_ptr<PLLink>>(s->predecessorLinks()))
            project.removeLink(old, false, false);
        link(*x, *s, testCase.type);
        if (testCase.constraint != PLNoDate)
            constrain(*s, PLConstraintType::StartNoEarlierThan, testCase.constraint);
        recalc();
        EXPECT_EQ(child->start(), testCase.childStart);
        EXPECT_EQ(deep->start(), testCase.childStart);
        EXPECT_EQ(inner->start(), testCase.childStart);
        EXPECT_EQ(s->start(), testCase.childStart);
        // Plain minutes from 8:00 to 17:00, so nine hours including the midday break: the summary
        // spans one working day like its children.
        EXPECT_EQ(s->finish(), testCase.childStart + 9 * 60);
    }
}

// P ends Monday 17:00 and would push T to Tuesday, but the actual start holds. From Monday 10:00
// there are 360 minutes left that day and 120 on the next, so T ends at 10:00 on day 1. The late
// start is held at the actual start as well.
TEST_F(DatePasses, AStartedTaskKeepsItsStartWhateverItsLinksSay)
{
    const auto p = task(QStringLiteral("P"));
    const auto t = task(QStringLiteral("T"));
    link(*p, *t);
    t->setStart(at(0, 10));
    t->startDidChange();
    t->setActualStart(at(0, 10));
    recalc();
    EXPECT_EQ(t->start(), at(0, 10));
    EXPECT_EQ(t->finish(), at(1, 10));
    EXPECT_EQ(t->earlyStart(), at(0, 10));
    EXPECT_EQ(t->lateStart(), at(0, 10));
    EXPECT_EQ(t->earlyFinish(), at(1, 10));
}

TEST_F(DatePasses, AStartedSuccessorHoldsItsPredecessorByItsResumeDate)
{
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"), 960);
    link(*a, *b);
    recalc();
    // B started with A and is half done: its remaining work resumes Wednesday morning.
    b->setStart(at(0, 8));
    b->startDidChange();
    b->setActualStart(at(0, 8));
    b->setPercentCompleteInternal(50);
    // Half of 960 minutes is done from day 0 at 8:00, so the rest resumes on day 1 at 8:00. A may
    // therefore finish as late as 17:00 on day 0; measured against B's start at 8:00 that day, it
    // would be late before it began.
    ASSERT_EQ(b->resume(), at(1, 8));
    recalc();
    expectLate(*a, { at(0, 8), at(0, 17) });
    EXPECT_EQ(a->totalSlack(), 0);
}

TEST_F(DatePasses, ALevelingDelayAddsPlainMinutes)
{
    const auto p = task(QStringLiteral("P"));
    const auto t = task(QStringLiteral("T"));
    t->setLevelingDelay(120);
    recalc();
    EXPECT_EQ(t->start(), at(0, 10));
    // The minutes count whether or not they are working time: after Tuesday 16:00 the task starts at 18:00.
    constrain(*p, PLConstraintType::StartNoEarlierThan, at(0, 16));
    link(*p, *t);
    recalc();
    EXPECT_EQ(t->start(), at(1, 18));
    EXPECT_EQ(t->finish(), at(2, 17));
}

// M's manual dates lie on Wednesday, so T starts Thursday. Taken from an automatic calculation, M
// would end on Monday and T start on Tuesday.
TEST_F(DatePasses, AManualPredecessorDrivesByItsManualDates)
{
    const auto m = task(QStringLiteral("M"));
    const auto t = task(QStringLiteral("T"));
    link(*m, *t);
    m->setTaskMode(PLTaskMode::Manual);
    m->setManualStart(at(2, 8));
    m->setManualFinish(at(2, 17));
    m->setManualDuration(480);
    recalc();
    EXPECT_EQ(t->start(), at(3, 8));
}

// T has no successor, so its late finish is its own early finish on Monday and not the project
// finish on Friday. That leaves no slack and makes the end of its chain critical beside the
// longest path.
TEST_F(DatePasses, WithSeveralCriticalPathsEveryChainEndsCritical)
{
    task(QStringLiteral("Long"), 5 * 480);
    const auto t = task(QStringLiteral("T"));
    project.setMultipleCriticalPaths(true);
    recalc();
    expectLate(*t, { at(0, 8), at(0, 17) });
    EXPECT_EQ(t->totalSlack(), 0);
    EXPECT_TRUE(t->critical());
    // A task whose constraint does not let it finish at its early finish keeps its own late dates.
    const auto p = task(QStringLiteral("P"));
    link(*p, *t);
    // The link keeps T on Tuesday until 17:00, past its limit of 12:00. The late finish therefore
    // comes from the constraint and not from the early finish.
    project.setHonorConstraints(false);
    constrain(*t, PLConstraintType::FinishNoLaterThan, at(1, 12));
    recalc();
    expectEarly(*t, { at(1, 8), at(1, 17) });
    expectLate(*t, { at(0, 13), at(1, 12) });
}

// The planted dates leave four days of slack in each case, so a critical result must come from the
// constraint type or the deadline. Early finish equal to the deadline counts as reached, and one
// minute more does not. A complete task is not critical, whatever else would make it so.
TEST_F(DatePasses, CriticalByConstraintDirectionDeadlineAndProgress)
{
    task(QStringLiteral("Long"), 5 * 480);
    const auto t = task(QStringLiteral("T"));
    recalc();
    const struct
    {
        const char* name;
        PLConstraintType type;
        PLDateTime deadline;
        int64_t percent;
        bool critical;
    } cases[] = {
        { "plenty of slack", PLConstraintType::AsSoonAsPossible, PLNoDate, 0, false },
        { "as late as possible", PLConstraintType::AsLateAsPossible, PLNoDate, 0, true },
        { "deadline reached", PLConstraintType::AsSoonAsPossible, at(0, 17), 0, true },
        { "deadline ahead", PLConstraintType::AsSoonAsPossible, at(0, 17) + 1, 0, false },
        { "complete", PLConstraintType::AsLateAsPossible, at(0, 17), 100, false },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        t->setConstraintType(testCase.type);
        t->setDeadline(testCase.deadline);
        t->setPercentComplete(testCase.percent);
        // Dates are planted again in each case, after the setters above, so that both steps below
        // start from the same values.
        t->setEarlyStart(at(0, 8));
        t->setEarlyFinish(at(0, 17));
        t->setLateStart(at(4, 8));
        t->setLateFinish(at(4, 17));
        // Slack is calculated first because the critical flag depends on it.
        t->calculateSlacks();
        t->calculateCritical();
        EXPECT_EQ(t->critical(), testCase.critical);
    }
}

// The dates are planted without a recalculation, so late dates and deadline can disagree: the late
// finish on Tuesday would give 480 minutes, the deadline on Wednesday 12:00 gives 480 + 240.
TEST_F(DatePasses, SlacksOfStartedAndFinishedTasks)
{
    const auto t = task(QStringLiteral("T"));
    const auto s = task(QStringLiteral("S"));
    link(*t, *s);
    t->setEarlyStart(at(0, 8));
    t->setEarlyFinish(at(0, 17));
    t->setLateStart(at(1, 8));
    t->setLateFinish(at(1, 17));
    s->setEarlyStart(at(2, 8));
    t->setActualStart(at(0, 8));
    t->setDeadline(at(2, 12));
    t->calculateSlacks();
    // Started with a deadline: measured against the deadline.
    EXPECT_EQ(t->startSlack(), 0);
    EXPECT_EQ(t->finishSlack(), 480 + 240);
    EXPECT_EQ(t->totalSlack(), 480 + 240);
    // Free slack is measured to the successor instead: from Monday 17:00 to its early start
    // Wednesday 8:00 lies one working day.
    EXPECT_EQ(t->freeSlack(), 480);
    t->setActualFinish(at(0, 17));
    t->setPercentComplete(100);
    t->calculateSlacks();
    t->calculateCritical();
    EXPECT_EQ(t->totalSlack(), 0);
    EXPECT_EQ(t->freeSlack(), 0);
    // A slack of zero alone would make the task critical, but a finished task is left out.
    EXPECT_FALSE(t->critical());
}

// B ends with the project on Friday and A on Thursday before it, so the project starts Thursday
// 8:00. C is not linked: early from Thursday and late on Friday, it has a day of slack. As late as
// possible is the normal direction here and does not make C critical by itself, unlike when
// scheduling from the start.
TEST_F(DatePasses, SchedulingFromTheFinishSwapsTheWalks)
{
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    const auto c = task(QStringLiteral("C"));
    link(*a, *b);
    project.setScheduleFromStart(false);
    project.setFinishDate(at(4, 17));
    for (const auto& each : { a, b, c })
        each->setConstraintType(PLConstraintType::AsLateAsPossible);
    recalc();
    // The tasks sit at their late dates; the project start follows from them.
    expectLate(*b, { at(4, 8), at(4, 17) });
    expectLate(*a, { at(3, 8), at(3, 17) });
    expectLate(*c, { at(4, 8), at(4, 17) });
    EXPECT_EQ(b->start(), at(4, 8));
    EXPECT_EQ(a->start(), at(3, 8));
    EXPECT_EQ(a->finish(), at(3, 17));
    EXPECT_EQ(project.startDate(), at(3, 8));
    EXPECT_EQ(a->earlyStart(), at(3, 8));
    EXPECT_EQ(b->earlyStart(), at(4, 8));
    EXPECT_EQ(c->earlyStart(), at(3, 8));
    EXPECT_EQ(c->earlyFinish(), at(3, 17));
    EXPECT_EQ(c->totalSlack(), 480);
    EXPECT_FALSE(c->critical());
    EXPECT_TRUE(a->critical());
    EXPECT_TRUE(b->critical());
}

// Without the manual finish the child would end with the project on Friday 17:00. The summary's
// limit of Wednesday 17:00 holds it back two days.
TEST_F(DatePasses, FromTheFinishAManualSummaryKeepsItsChildrenWithinItsManualFinish)
{
    const auto summary = task(QStringLiteral("S"));
    const auto child = task(QStringLiteral("C"), 480, summary.get());
    project.setScheduleFromStart(false);
    project.setFinishDate(at(4, 17));
    child->setConstraintType(PLConstraintType::AsLateAsPossible);
    summary->setTaskMode(PLTaskMode::Manual);
    summary->setManualStart(at(0, 8));
    summary->setManualFinish(at(2, 17));
    summary->setManualDuration(3 * 480);
    recalc();
    expectLate(*child, { at(2, 8), at(2, 17) });
    EXPECT_EQ(child->start(), at(2, 8));
}

// A hammock takes the dates of the walk that comes second (late dates from the start, early dates from the
// finish) from its end tasks, which that walk reaches after the hammock: it once took what they held from the
// calculation before, so that a link added and taken away (or an Undo) left it, and the project summary above
// it, a day off.
TEST_F(DatePasses, AHammockTakesTheDatesItsTasksHaveNowOnBothWalks)
{
    // Either direction gets its own document, since both the project dates and the tasks'
    // constraints depend on it.
    for (const bool fromStart : { true, false }) {
        SCOPED_TRACE(fromStart ? "from the start" : "from the finish");
        PLDocument caseDocument;
        PLProject& caseProject = *caseDocument.project();
        caseProject.setMultipleLinks(true);
        if (fromStart) {
            caseProject.setStartDate(at(0, 8));
        } else {
            caseProject.setScheduleFromStart(false);
            caseProject.setFinishDate(at(4, 17));
        }
        const auto add = [&caseProject, fromStart](const char* name, PLDuration minutes) {
            auto added = appendTask(caseProject, QLatin1String(name));
            added->setTaskMode(PLTaskMode::Automatic);
            if (!fromStart)
                added->setConstraintType(PLConstraintType::AsLateAsPossible);
            added->setDuration(minutes);
            added->durationDidChange();
            return added;
        };
        const auto first = add("First", 480);
        const auto last = add("Last", 480);
        // Five days fill the week from Monday to Friday, so linking two one-day tasks does not
        // lengthen the project. Its late finish and slack can then be compared with the same
        // values before, during and after the link.
        add("Long", 5 * 480);
        // From the start the link moves Last's late dates, from the finish First's early dates.
        const auto other = add("Other", 480);
        const auto hammock = appendTask(caseProject, QStringLiteral("Hammock"));
        hammock->setTaskMode(PLTaskMode::Hammock);
        hammock->setHammockTaskStart(first.get());
        hammock->setHammockTaskFinish(last.get());
        const auto recalc = [&caseProject] {
            caseProject.setNeedsRebuild(true);
            caseProject.recalcProject();
        };
        // The hammock starts with First and ends with Last in early and late dates alike. The
        // project summary is checked too, because an outdated hammock date would carry up into it.
        const auto expectFollows = [&] {
            EXPECT_EQ(hammock->earlyStart(), first->earlyStart());
            EXPECT_EQ(hammock->lateStart(), first->lateStart());
            EXPECT_EQ(hammock->earlyFinish(), last->earlyFinish());
            EXPECT_EQ(hammock->lateFinish(), last->lateFinish());
            EXPECT_EQ(caseProject.projectTask()->lateFinish(), at(4, 17));
            EXPECT_EQ(caseProject.projectTask()->totalSlack(), 0);
        };
        recalc();
        expectFollows();
        // The date the link is expected to move: Last's late finish goes from Friday to Thursday,
        // or First's early start from Monday to Tuesday.
        const auto moved = [&] { return fromStart ? last->lateFinish() : first->earlyStart(); };
        const PLDateTime unlinked = moved();
        auto added = fromStart
            ? PLLink::linkWithProject(&caseProject, last.get(), other.get(), PLLinkType::FinishToStart)
            : PLLink::linkWithProject(&caseProject, other.get(), first.get(), PLLinkType::FinishToStart);
        caseProject.addLink(added, false, false);
        recalc();
        {
            SCOPED_TRACE("linked");
            expectFollows();
            // If the date had not moved, the hammock could match its tasks with values left from
            // the first calculation and the test would prove nothing.
            EXPECT_NE(moved(), unlinked);
        }
        caseProject.removeLink(added, false, false);
        // The hammock must return to the earlier dates, not keep those of the linked calculation.
        recalc();
        SCOPED_TRACE("unlinked");
        expectFollows();
    }
}

// The second half shortens the only task from three days to one: the project finish must come back
// from Wednesday to Monday, so it is derived anew and not kept as the latest date reached so far.
TEST_F(DatePasses, TheProjectFinishFollowsTheLastTask)
{
    const auto a = task(QStringLiteral("A"), 3 * 480);
    recalc();
    EXPECT_EQ(project.finishDate(), at(2, 17));
    EXPECT_EQ(project.projectTask()->finish(), at(2, 17));
    a->setDuration(480);
    a->durationDidChange();
    recalc();
    EXPECT_EQ(project.finishDate(), at(0, 17));
}

} // namespace
