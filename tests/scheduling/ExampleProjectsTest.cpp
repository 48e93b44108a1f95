#include "SchedulingTestSupport.h"
#include "foundation/PLTimescale.h"

#include <ostream>
#include <string>
#include <vector>

// Small hand-made projects on the standard calendar (Monday to Friday, 8-12 and 13-17; day 0 is Monday
// 2025-03-03), each showing one rule of the passes that a project from another planner depends on, and
// every one of them calculated again and again to the same schedule.

namespace {

/// Every task that has not started moved by days, with all the dates the passes compute, as if they came
/// from a file written by another planner; a started task's dates are its progress, not outputs.
void moveEveryTask(PLProject& project, int64_t days)
{
    const PLDateTime Shift = days * PLMinutesPerDay;
    for (const auto& t : project.tasks()) {
        if (!isNoDate(t->actualStart()))
            continue;
        t->setStart(t->calcStart() + Shift);
        t->setFinish(t->calcFinish() + Shift);
        t->setEarlyStart(t->earlyStart() + Shift);
        t->setEarlyFinish(t->earlyFinish() + Shift);
        t->setLateStart(t->lateStart() + Shift);
        t->setLateFinish(t->lateFinish() + Shift);
        t->setRealLateStart(t->realLateStart() + Shift);
        t->setRealLateFinish(t->realLateFinish() + Shift);
    }
}

class ExampleProjects : public SchedulingProject
{
protected:
    /// An automatically scheduled task of the given working minutes.
    std::shared_ptr<PLTask> task(const QString& name, PLDuration minutes, PLTask* parent = nullptr)
    {
        auto added = SchedulingProject::task(name, parent);
        if (minutes != added->duration()) {
            added->setDuration(minutes);
            added->durationDidChange();
        }
        return added;
    }

    std::shared_ptr<PLLink> link(PLTask& from, PLTask& to, PLLinkType type = PLLinkType::FinishToStart, int64_t lag = 0)
    {
        auto added = SchedulingProject::link(from, to, type);
        added->setLag(lag);
        return added;
    }

    /// A manually scheduled task whose start, finish and duration were left empty: a placeholder, with the
    /// stored dates a task is created with.
    std::shared_ptr<PLTask> placeholder(const QString& name, PLDuration storedMinutes)
    {
        auto added = task(name, storedMinutes);
        added->setTaskMode(PLTaskMode::Manual);
        added->setManualStartText(QLatin1String(""));
        added->setManualFinishText(QLatin1String(""));
        added->setManualDurationText(QLatin1String(""));
        return added;
    }

    void recalc()
    {
        project.setNeedsRebuild(true);
        project.recalcProject();
    }

    std::shared_ptr<PLTask> named(const QString& name) const
    {
        for (const auto& each : project.tasks()) {
            if (each->name() == name)
                return each;
        }
        ADD_FAILURE() << "no task " << qPrintable(name);
        return project.projectTask();
    }

public:
    // The examples, each built into the fixture's project and left uncalculated.

    /// Scheduled from the finish on Saturday 15 March 17:00: A (2 days) before B (3 days), both as late as
    /// possible, so both are critical and A has no free slack.
    void buildFromTheFinish()
    {
        project.setScheduleFromStart(false);
        project.setFinishDate(at(12, 17));
        const auto a = task(QStringLiteral("A"), 960);
        const auto b = task(QStringLiteral("B"), 1440);
        a->setConstraintType(PLConstraintType::AsLateAsPossible);
        b->setConstraintType(PLConstraintType::AsLateAsPossible);
        link(*a, *b);
    }

    /// P (1 day) start-to-finish with two days of lag to S (1 day), next to Z (10 days) that sets the finish.
    void buildStartToFinish()
    {
        task(QStringLiteral("Z"), 10 * 480);
        const auto p = task(QStringLiteral("P"), 480);
        const auto s = task(QStringLiteral("S"), 480);
        link(*p, *s, PLLinkType::StartToFinish, 960);
    }

    /// A placeholder stored with ten days before T (1 day); C (1 day) on its own.
    void buildPlaceholder()
    {
        const auto m = placeholder(QStringLiteral("M"), 10 * 480);
        const auto t = task(QStringLiteral("T"), 480);
        task(QStringLiteral("C"), 480);
        link(*m, *t);
    }

    /// A manual task typed for Tuesday (2 days) after A (10 days), half done: its work began on Tuesday.
    void buildStartedManualTask()
    {
        const auto a = task(QStringLiteral("A"), 10 * 480);
        const auto m = task(QStringLiteral("M"), 960);
        link(*a, *m);
        m->setTaskMode(PLTaskMode::Manual);
        m->setManualStart(at(1, 8));
        m->setManualFinish(at(2, 17));
        m->setManualDuration(960);
        recalc();
        m->setPercentCompleteInternal(50);
    }

    /// In summary Phase, I (10 days, inactive, with work and a fixed cost) before T (1 day), and C (1 day)
    /// with a fixed cost of its own.
    void buildInactiveTask()
    {
        const auto phase = task(QStringLiteral("Phase"), 480);
        const auto i = task(QStringLiteral("I"), 10 * 480, phase.get());
        const auto t = task(QStringLiteral("T"), 480, phase.get());
        const auto c = task(QStringLiteral("C"), 480, phase.get());
        link(*i, *t);
        i->setWork(4800);
        i->setFixedCost(300);
        i->calculateFixedCosts();
        c->setFixedCost(50);
        c->calculateFixedCosts();
        i->setInactive(true);
    }
};

TEST_F(ExampleProjects, FromTheFinishFreeSlackIsTakenFromThisCalculationsEarlyStarts)
{
    buildFromTheFinish();
    const auto a = named(QStringLiteral("A"));
    const auto b = named(QStringLiteral("B"));
    // Whatever the dates were before, later or earlier, one recalculation gives the same answer.
    for (const int64_t days : { 0, 10, -10 }) {
        SCOPED_TRACE(days);
        moveEveryTask(project, days);
        recalc();
        EXPECT_EQ(b->earlyStart(), at(9, 8));
        EXPECT_EQ(b->finish(), at(11, 17));
        EXPECT_EQ(a->earlyStart(), at(7, 8));
        EXPECT_EQ(a->earlyFinish(), at(8, 17));
        EXPECT_EQ(a->lateFinish(), at(8, 17));
        EXPECT_EQ(a->totalSlack(), 0);
        EXPECT_EQ(a->freeSlack(), 0);
        EXPECT_EQ(b->freeSlack(), 0);
        EXPECT_TRUE(a->critical());
        EXPECT_TRUE(b->critical());
        EXPECT_EQ(project.startDate(), at(7, 8));
    }
}

TEST_F(ExampleProjects, AStartToFinishLinkHoldsItsPredecessorBackToTheEndOfAWorkingDay)
{
    buildStartToFinish();
    recalc();
    const auto p = named(QStringLiteral("P"));
    const auto s = named(QStringLiteral("S"));
    // Forwards S must finish no earlier than two working days after P starts: Tuesday 17:00.
    EXPECT_EQ(s->earlyStart(), at(1, 8));
    EXPECT_EQ(s->earlyFinish(), at(1, 17));
    // Backwards S finishes with the project on Friday of the second week; two working days before that is
    // Wednesday 17:00, so P may start on Thursday morning at the latest.
    EXPECT_EQ(s->lateFinish(), at(11, 17));
    EXPECT_EQ(p->lateStart(), at(10, 8));
    EXPECT_EQ(p->lateFinish(), at(10, 17));
    EXPECT_EQ(p->totalSlack(), 3840);
    EXPECT_EQ(p->freeSlack(), 0);

    // An elapsed lag of six days leads back to Saturday 17:00, which as a finish is Friday's end: the latest
    // start is the next working morning.
    const auto link = p->successorLinks().first();
    link->setLag(6 * PLMinutesPerDay);
    link->setLagEnumerated(true);
    recalc();
    EXPECT_EQ(p->lateStart(), at(7, 8));
    EXPECT_EQ(p->lateFinish(), at(7, 17));
}

TEST_F(ExampleProjects, APlaceholderIsNeverCriticalAndDrivesNothing)
{
    buildPlaceholder();
    recalc();
    const auto m = named(QStringLiteral("M"));
    const auto t = named(QStringLiteral("T"));
    EXPECT_FALSE(m->critical());
    // Its successor and the project do not wait for the ten stored days.
    EXPECT_EQ(t->start(), at(0, 8));
    EXPECT_EQ(project.finishDate(), at(0, 17));
    EXPECT_EQ(project.projectTask()->finish(), at(0, 17));
    EXPECT_TRUE(t->critical());

    // Once it has a start of its own it is a manual task like any other and drives its successor.
    m->setManualStartText(QString());
    m->setManualFinishText(QString());
    m->setManualDurationText(QString());
    m->setManualStart(at(1, 8));
    m->setManualFinish(at(1, 17));
    m->setManualDuration(480);
    recalc();
    EXPECT_EQ(t->start(), at(2, 8));
    EXPECT_EQ(project.finishDate(), at(2, 17));
}

TEST_F(ExampleProjects, AStartedManualTaskStartedWhenItWasTypedToStart)
{
    buildStartedManualTask();
    const auto m = named(QStringLiteral("M"));
    EXPECT_EQ(m->actualStart(), at(1, 8));
    recalc();
    EXPECT_EQ(m->actualStart(), at(1, 8));
    EXPECT_EQ(m->start(), at(1, 8));
    EXPECT_EQ(m->percentComplete(), 50);

    // An actual start that was stored stays.
    m->setActualStart(at(2, 8));
    m->setPercentCompleteInternal(60);
    recalc();
    EXPECT_EQ(m->actualStart(), at(2, 8));
}

TEST_F(ExampleProjects, AnInactiveTaskKeepsItsDatesButDrivesNothing)
{
    buildInactiveTask();
    recalc();
    const auto phase = named(QStringLiteral("Phase"));
    const auto i = named(QStringLiteral("I"));
    const auto t = named(QStringLiteral("T"));
    const auto c = named(QStringLiteral("C"));
    // Its own dates are scheduled as ever.
    EXPECT_EQ(i->start(), at(0, 8));
    EXPECT_EQ(i->finish(), at(11, 17));
    EXPECT_FALSE(i->critical());
    // Its successor, its summary and the project go on without it.
    EXPECT_EQ(t->start(), at(0, 8));
    EXPECT_EQ(phase->finish(), at(0, 17));
    EXPECT_EQ(project.finishDate(), at(0, 17));
    EXPECT_EQ(i->work(), 4800);
    EXPECT_EQ(phase->work(), 0);
    EXPECT_DOUBLE_EQ(i->cost(), 300);
    EXPECT_DOUBLE_EQ(c->cost(), 50);
    EXPECT_DOUBLE_EQ(phase->cost(), 50);
    EXPECT_DOUBLE_EQ(project.projectTask()->cost(), 50);
    // Nor day by day: over the two weeks of I the summary shows only C's cost.
    const auto twoWeeks
        = [&phase] { return phase->usageDetailValuesFromDate(at(0, 0), at(14, 0), PLTimelineUnitType::Week).cost; };
    EXPECT_DOUBLE_EQ(twoWeeks(), 50);

    // Switched on again it counts as before.
    i->setInactive(false);
    recalc();
    EXPECT_EQ(i->finish(), at(11, 17));
    EXPECT_EQ(t->start(), at(14, 8));
    EXPECT_EQ(project.finishDate(), at(14, 17));
    EXPECT_EQ(phase->work(), 4800);
    EXPECT_DOUBLE_EQ(project.projectTask()->cost(), 350);
    EXPECT_DOUBLE_EQ(twoWeeks(), 350);
    EXPECT_TRUE(i->critical());
}

TEST_F(ExampleProjects, FromTheFinishAnInactiveSuccessorPullsNoPredecessor)
{
    project.setScheduleFromStart(false);
    project.setFinishDate(at(4, 17));
    const auto a = task(QStringLiteral("A"), 480);
    const auto i = task(QStringLiteral("I"), 3 * 480);
    const auto b = task(QStringLiteral("B"), 480);
    link(*a, *i);
    i->setInactive(true);
    recalc();
    // A ends with the project, as B does, instead of before the three days of I.
    EXPECT_EQ(a->start(), at(4, 8));
    EXPECT_EQ(b->start(), at(4, 8));
    EXPECT_FALSE(i->critical());
}

/// What a recalculation settles for one task.
struct Schedule
{
    QString name;
    PLDateTime start, finish, earlyStart, earlyFinish, lateStart, lateFinish;
    PLDuration startSlack, finishSlack, totalSlack, freeSlack;
    bool critical;

    bool operator==(const Schedule&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Schedule& s)
{
    return stream << qPrintable(s.name) << " " << s.start << "-" << s.finish << " early " << s.earlyStart << "-"
                  << s.earlyFinish << " late " << s.lateStart << "-" << s.lateFinish << " slack " << s.startSlack << "/"
                  << s.finishSlack << "/" << s.totalSlack << "/" << s.freeSlack << " critical " << s.critical;
}

std::vector<Schedule> scheduleOf(const PLProject& project)
{
    std::vector<Schedule> schedule;
    for (const auto& t : project.tasks()) {
        schedule.push_back({ t->name(), t->start(), t->finish(), t->earlyStart(), t->earlyFinish(), t->lateStart(),
            t->lateFinish(), t->startSlack(), t->finishSlack(), t->totalSlack(), t->freeSlack(), t->critical() });
    }
    return schedule;
}

struct Example
{
    const char* name;
    void (ExampleProjects::*build)();
};

void PrintTo(const Example& example, std::ostream* stream)
{
    *stream << example.name;
}

class ExampleRecalculated : public ExampleProjects, public ::testing::WithParamInterface<Example>
{
};

TEST_P(ExampleRecalculated, GivesTheSameScheduleAgainAndAfterItsTasksMoved)
{
    (this->*GetParam().build)();
    recalc();
    const std::vector<Schedule> first = scheduleOf(project);
    project.setNeedsRecalc(true);
    project.recalcProject();
    EXPECT_EQ(scheduleOf(project), first) << "calculated twice";
    moveEveryTask(project, 10);
    project.setNeedsRecalc(true);
    project.recalcProject();
    EXPECT_EQ(scheduleOf(project), first) << "calculated after every task moved";
    moveEveryTask(project, 10);
    recalc();
    EXPECT_EQ(scheduleOf(project), first) << "calculated with the chain rebuilt after every task moved";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRecalculated,
    ::testing::Values(Example { "FromTheFinish", &ExampleProjects::buildFromTheFinish },
        Example { "StartToFinish", &ExampleProjects::buildStartToFinish },
        Example { "Placeholder", &ExampleProjects::buildPlaceholder },
        Example { "StartedManualTask", &ExampleProjects::buildStartedManualTask },
        Example { "InactiveTask", &ExampleProjects::buildInactiveTask }),
    [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

} // namespace
