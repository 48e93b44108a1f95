/*
 * Checks how a date or duration written to a task spreads to its finish, its assignments, its
 * progress and the tasks linked after it. Apart from the typed duration, a test writes the value
 * with a setter and then calls the matching DidChange method, which has to come second because it
 * works from the value just written. Dates are given as at(day, hour), where day 0 is a Monday,
 * and a working day from 8 to 17 holds 480 minutes. The fixture's project, task and resource are
 * shared by the helpers, and two tests put a new task in the fixture's place for each run.
 */
#include "foundation/PLMenuDescription.h"
#include "model/AssignmentTestSupport.h"
#include "model/tasks/PLLink.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

namespace {

// A task following a new start, finish or duration, scheduled or manual, with and without assignments.

class DatePropagation : public AssignmentInTask
{
protected:
    /// A manually scheduled task of one working day at the given start, in the project's outline.
    std::shared_ptr<PLTask> manualTask(const QString& name, PLDateTime start)
    {
        auto added = appendTask(project, name);
        added->setTaskMode(PLTaskMode::Manual);
        added->setManualStart(start);
        added->setManualDuration(480);
        // This call works out the manual finish from the start and the duration, so both must be
        // set before it: at(2, 8) with 480 minutes finishes at at(2, 17).
        added->manualStartDidChange();
        return added;
    }

    void linkTasks(PLTask& from, PLTask& to)
    {
        // The flag is on just for this one addLink and is left false afterwards, whatever it was
        // before.
        project.setMultipleLinks(true);
        project.addLink(PLLink::linkWithProject(&project, &from, &to, PLLinkType::FinishToStart), false, false);
        project.setMultipleLinks(false);
    }
};

TEST_F(DatePropagation, StartOfAnAutomaticTaskMovesItsAssignmentsButAManualTaskOnlyTakesItsFinish)
{
    setTaskDays(2);
    const auto assignment = assignInProject(*resource, 1.0);
    task->setStart(at(2, 8));
    task->startDidChange();
    EXPECT_EQ(task->finish(), at(3, 17));
    EXPECT_EQ(assignment->start(), at(2, 8));
    EXPECT_EQ(assignment->finish(), at(3, 17));

    task->setTaskMode(PLTaskMode::Manual);
    // Taken after the switch to manual, so the comparison below sees only what the new start does.
    const PLDateTime assignmentStart = assignment->start();
    task->setStart(at(7, 8));
    task->startDidChange();
    // Two days from Monday at(7, 8) end on Tuesday at(8, 17). The finish is read through
    // calcFinish here, and the assignment stays where the automatic move left it.
    EXPECT_EQ(task->calcFinish(), at(8, 17));
    EXPECT_EQ(assignment->start(), assignmentStart);
}

TEST_F(DatePropagation, ZeroDurationMakesAMilestoneOnTheFixedEndOfTheProject)
{
    for (const bool fromStart : { true, false }) {
        SCOPED_TRACE(fromStart);
        project.setScheduleFromStart(fromStart);
        // The second pass reuses the task that the first one turned into a milestone, so it needs
        // its two days back.
        setTaskDays(2);
        task->setWork(960);
        task->setActualWork(120);
        // Work, actual work and this flag are set to values other than the expected ones, so that
        // the checks below can show the zero duration clearing them.
        task->setDurationEnumerated(true);
        task->setDuration(0);
        task->durationDidChange();
        // The two days run from at(0, 8) to at(1, 17). Scheduling from the start keeps the first
        // moment, scheduling from the finish keeps the last.
        EXPECT_EQ(task->start(), fromStart ? at(0, 8) : at(1, 17));
        EXPECT_EQ(task->finish(), task->start());
        EXPECT_TRUE(task->milestone());
        EXPECT_FALSE(task->durationEnumerated());
        EXPECT_EQ(task->work(), 0);
        EXPECT_EQ(task->actualWork(), 0);
    }
}

TEST_F(DatePropagation, LongerDurationOfAPlainTaskMovesTheFinishThroughTheDistribution)
{
    setTaskDays(1);
    task->setDuration(3 * 480);
    task->durationDidChange();
    EXPECT_EQ(task->finish(), at(2, 17));
    // The duration must survive the recalculation unchanged: three days of 480 minutes, from day 0
    // to the end of day 2.
    EXPECT_EQ(task->duration(), 3 * 480);
    EXPECT_FALSE(task->milestone());
    EXPECT_EQ(task->timephasedData()->finish(), at(2, 17));
}

TEST_F(DatePropagation, DurationChangeRegistersTheAssignmentChangeOfAnAutomaticTaskWithWorkAssignments)
{
    const struct
    {
        const char* name;
        PLTaskMode mode;
        PLResourceType type;
        PLDuration newDuration;
        // Expected change type: 3 when the new duration is longer than the 960 minutes before, 4
        // when it is shorter or equal, 0 when nothing is registered.
        uint64_t registered;
    } cases[] = {
        { "longer", PLTaskMode::Automatic, PLResourceType::Work, 3 * 480, 3 },
        { "shorter", PLTaskMode::Automatic, PLResourceType::Work, 480, 4 },
        { "equal", PLTaskMode::Automatic, PLResourceType::Work, 2 * 480, 4 },
        { "manual task", PLTaskMode::Manual, PLResourceType::Work, 3 * 480, 0 },
        { "material only", PLTaskMode::Automatic, PLResourceType::Material, 3 * 480, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task = appendTask(project, QString::fromLatin1(c.name));
        setTaskDays(2);
        assignInProject(*addTypedResource(QString::fromLatin1(c.name), c.type), 1.0);
        task->setTaskMode(c.mode);
        // Cleared after the assignment is made, so that what is read below can only come from the
        // duration change.
        project.resetLastAssignmentChange();
        document.setIsAssignmentChange(false);
        task->setDuration(c.newDuration);
        task->durationDidChange();
        EXPECT_EQ(project.lastAssignmentChangeType(), c.registered);
        EXPECT_EQ(project.lastAssignmentChangeEntry().get(), c.registered ? task.get() : nullptr);
        // The document's flag depends on the resource type alone: the manual task with a work
        // resource sets it too, although no change is registered for it.
        EXPECT_EQ(document.isAssignmentChange(), c.type == PLResourceType::Work);
    }
}

TEST_F(DatePropagation, ADurationTypedIntoTheTaskOffersTheSameAssignmentChoicesAsTheEngineWrite)
{
    // A typed duration lets its undo record's copies serve the remembered change as well; each choice
    // replays the edit from that record, so the choices in turn must come out as those of the engine's
    // own write, which copies for itself.
    const auto outcomes = [this](bool typed) {
        task = appendTask(project, typed ? QStringLiteral("typed") : QStringLiteral("engine"));
        task->setTaskMode(PLTaskMode::Automatic);
        setTaskDays(2);
        const auto assignment = assignInProject(*resource, 1.0);
        project.resetLastAssignmentChange();
        if (typed) {
            // The typed path needs no durationDidChange call of its own; setValue alone must
            // already leave the change registered.
            EXPECT_TRUE(task->setValue(
                QVariant::fromValue<qlonglong>(3 * 480), QStringLiteral("PLTaskDuration"), true, true, {}));
        } else {
            task->setDuration(3 * 480);
            task->durationDidChange();
        }
        EXPECT_EQ(project.lastAssignmentChangeType(), 3u);
        QVariantList states;
        // Going back to 2 after 1 shows that a choice starts from the remembered edit and not from
        // the result of the choice before it.
        for (const uint64_t option : { 2, 1, 2 }) {
            EXPECT_TRUE(project.lastAssignmentChangeMenu()->performActionForItemAtIndex(qsizetype(option)));
            // One element per choice (appending a list would append its elements).
            states.append(QVariant(QVariantList { QVariant::fromValue<qlonglong>(task->duration()), task->work(),
                QVariant::fromValue<qlonglong>(task->finish()), assignment->work(), assignment->units(),
                assignment->calcUnits(), QVariant::fromValue<qlonglong>(assignment->finish()),
                QVariant::fromValue<qlonglong>(assignment->timephasedData()->data().size()),
                assignment->timephasedData()->work() }));
        }
        EXPECT_EQ(states.size(), 3);
        EXPECT_NE(states.value(0), states.value(1)) << "the choices differ";
        EXPECT_EQ(states.value(0), states.value(2)) << "the same choice again gives the same outcome";
        return states;
    };
    const QVariantList engine = outcomes(false);
    // The states hold dates as well as amounts, so both runs must also agree on when the task and
    // its assignment finish.
    EXPECT_EQ(outcomes(true), engine);
}

TEST_F(DatePropagation, FinishOfATaskWithAssignmentsClearsItsProgressBeforeTheyGiveItBack)
{
    setTaskDays(2);
    const auto assignment = assignInProject(*resource, 1.0);
    task->setActualStart(at(0, 8));
    task->setPercentComplete(40);
    task->setCost(99);
    task->setFinish(at(3, 17));
    task->finishDidChange();
    EXPECT_EQ(assignment->finish(), at(3, 17));
    EXPECT_EQ(task->finish(), at(3, 17));
    // The actual start and the 40 percent were set on the task, not on the assignment, and neither
    // may outlive the new finish.
    EXPECT_EQ(task->actualStart(), PLNoDate);
    EXPECT_EQ(task->percentComplete(), 0);
    EXPECT_FALSE(task->milestone());
}

TEST_F(DatePropagation, ManualFinishBeforeTheStartMakesAManualMilestone)
{
    auto manual = manualTask(QStringLiteral("Review"), at(2, 8));
    ASSERT_EQ(manual->manualFinish(), at(2, 17));
    // This lies before the start at at(2, 8), so the start is pulled back to the finish instead of
    // the duration turning negative.
    manual->setManualFinish(at(1, 10));
    manual->manualFinishDidChange();
    EXPECT_EQ(manual->manualStart(), at(1, 10));
    EXPECT_EQ(manual->manualDuration(), 0);
    EXPECT_TRUE(manual->milestone());
    EXPECT_EQ(manual->timephasedData()->data().size(), 1);

    // A later finish gives the working time between the two as the manual duration.
    manual->setManualFinish(at(2, 12));
    manual->manualFinishDidChange();
    EXPECT_EQ(manual->manualStart(), at(1, 10));
    // From 10 to 17 on day 1 are 360 working minutes, as one hour is a break; from 8 to 12 on day
    // 2 are 240.
    EXPECT_EQ(manual->manualDuration(), 360 + 240);
    EXPECT_FALSE(manual->milestone());
}

TEST_F(DatePropagation, ZeroManualDurationPutsTheManualFinishOnTheScheduledStart)
{
    auto manual = manualTask(QStringLiteral("Review"), at(2, 8));
    // The scheduled start is set a day before the manual one, so the check below can tell which of
    // the two the finish takes.
    manual->setStart(at(1, 8));
    manual->setManualDuration(0);
    manual->manualDurationDidChange();
    EXPECT_EQ(manual->manualFinish(), at(1, 8));
    EXPECT_TRUE(manual->milestone());
}

TEST_F(DatePropagation, ManualTasksFollowAlongTheirLinksOnlyWhenTheProjectSaysSoAndEachOnce)
{
    for (const bool follow : { false, true }) {
        SCOPED_TRACE(follow);
        project.setUpdateDatesOfManualTasks(follow);
        auto a = manualTask(QStringLiteral("A"), at(0, 8));
        auto b = manualTask(QStringLiteral("B"), at(1, 8));
        auto c = manualTask(QStringLiteral("C"), at(2, 8));
        linkTasks(*a, *b);
        linkTasks(*b, *c);
        // A loop back to the first task, before any cycle check: the walk still ends.
        linkTasks(*c, *a);

        a->setManualStart(at(7, 8));
        a->manualStartDidChange();
        EXPECT_EQ(a->manualFinish(), at(7, 17));
        EXPECT_EQ(b->manualStart(), follow ? at(8, 8) : at(1, 8));
        EXPECT_EQ(c->manualStart(), follow ? at(9, 8) : at(2, 8));
        EXPECT_EQ(c->manualFinish(), follow ? at(9, 17) : at(2, 17));
        // C finishes at at(9, 17), so following the loop's last link would push A on to at(10, 8).
        // A keeps the start it was given because it has already had its turn.
        EXPECT_EQ(a->manualStart(), at(7, 8));
    }
}

TEST_F(DatePropagation, ASummarySuccessorMovesAllItsChildren)
{
    project.setUpdateDatesOfManualTasks(true);
    auto a = manualTask(QStringLiteral("A"), at(0, 8));
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto first = appendTask(project, QStringLiteral("First"), phase.get());
    auto second = appendTask(project, QStringLiteral("Second"), phase.get());
    for (const auto& child : { first, second }) {
        child->setTaskMode(PLTaskMode::Manual);
        child->setManualStart(at(1, 8));
        child->setManualDuration(480);
        child->manualStartDidChange();
    }
    auto after = manualTask(QStringLiteral("After"), at(1, 8));
    linkTasks(*a, *phase);
    // This link leaves from a child, not from the summary, so After moves only if the walk goes on
    // along the links of the children it has moved.
    linkTasks(*second, *after);

    a->setManualStart(at(7, 8));
    a->manualStartDidChange();
    EXPECT_EQ(first->manualStart(), at(8, 8));
    EXPECT_EQ(second->manualStart(), at(8, 8));
    EXPECT_EQ(after->manualStart(), at(9, 8));
    // The summary spans its moved children at once.
    EXPECT_EQ(phase->start(), at(8, 8));
    // Both children are one-day tasks starting together, so the summary is one day long as well.
    EXPECT_EQ(phase->finish(), at(8, 17));
}

TEST_F(DatePropagation, AnAutomaticSuccessorOfAMovedManualTaskMovesItsScheduledDates)
{
    project.setUpdateDatesOfManualTasks(true);
    auto a = manualTask(QStringLiteral("A"), at(0, 8));
    auto b = appendTask(project, QStringLiteral("B"));
    b->setStart(at(1, 8));
    b->setDuration(480);
    b->startDidChange();
    linkTasks(*a, *b);

    a->setManualStart(at(7, 8));
    a->manualStartDidChange();
    EXPECT_EQ(b->start(), at(8, 8));
    EXPECT_EQ(b->finish(), at(8, 17));
    // The early start has to move with the scheduled dates, not just the start and the finish.
    EXPECT_EQ(b->earlyStart(), at(8, 8));
}

} // namespace
