/*
 * Attaches assignments with chosen values to a task, has the task recalculate itself from them and
 * compares its span, duration, work, costs, progress and sections with numbers worked out by hand.
 * Dates are written as day and hour, with 480 working minutes to a day. Values reach the task when
 * a calculate method is called, so assignments and task fields have to be set before it. Several
 * tests calculate more than once on the same task, which shows that a result depends on the
 * current input and not on what the previous run left.
 */
#include "SchedulingTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"

namespace {

/// A task of three working days with work, cost and material resources at hand; assignments are given
/// their values directly, as the assignment side leaves them.
class TaskAssignmentValues : public SchedulingProject
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up explicitly, since this override replaces its SetUp,
        // and it goes first because the task and the resources below are put into its project.
        SchedulingProject::SetUp();
        t = task(QStringLiteral("T"));
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        ben = appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
        fee = appendResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
        brick = appendResource(project, QStringLiteral("Brick"), PLResourceType::Material);
    }

    // Adds the assignment to the project first and sets its values afterwards, so the arguments
    // have the last word over anything that adding it may fill in. Work is in minutes and is not
    // checked against the span: a test may give 10.6 minutes to a whole day. The returned pointer
    // lets a test change single values before it calculates.
    std::shared_ptr<PLAssignment> assign(
        PLTask& to, PLResource& resource, PLDateTime start, PLDateTime finish, double work = 0, double cost = 0)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, &to, &resource);
        project.addAssignment(assignment);
        assignment->setTaskStart(start);
        assignment->setStart(start);
        assignment->setFinish(finish);
        assignment->setWork(work);
        assignment->setCost(cost);
        // Assignments start without progress; a test about progress sets it on the returned
        // assignment.
        assignment->setActualWork(0);
        assignment->setActualDuration(0);
        assignment->setActualStart(PLNoDate);
        assignment->setUnits(1);
        return assignment;
    }

    /// Gives the assignment's distribution these periods, laid out as they stand.
    static void setPeriods(PLAssignment& assignment, const QList<PLTimePhasedDataItemValues>& periods)
    {
        PLTimePhasedDataItemList items;
        for (const auto& period : periods)
            items.append(PLTimePhasedDataItem(period));
        assignment.timephasedData()->setData(items);
        // The sums kept beside the periods, such as splitDuration(), are refreshed once the new
        // periods are in place, because a calculation or an assertion may read them instead of the
        // periods.
        assignment.timephasedData()->updateSummaries();
    }

    std::shared_ptr<PLTask> t;
    std::shared_ptr<PLResource> anna;
    std::shared_ptr<PLResource> ben;
    std::shared_ptr<PLResource> fee;
    std::shared_ptr<PLResource> brick;
};

TEST_F(TaskAssignmentValues, TakesItsSpanWorkAndCostsFromItsAssignments)
{
    // This assignment alone reaches to day 2, so it decides the finish and the duration of 3 x 480
    // = 1440 minutes. The cost adds up as 300 + 50 + 100 of fixed cost = 450.
    assign(*t, *anna, at(0, 8), at(2, 17), 1440, 300);
    assign(*t, *fee, at(0, 8), at(0, 17), 0, 50);
    t->setFixedCost(100);
    t->setFixedCostAccrual(PLCostAccrual::End);
    // These dates lie outside the assignments' span on purpose: the calculation has to replace
    // them, and the replaced start comes back as oldStart().
    t->setStart(at(5, 8));
    t->setFinish(at(5, 17));

    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->start(), at(0, 8));
    EXPECT_EQ(t->finish(), at(2, 17));
    EXPECT_EQ(t->duration(), 1440);
    EXPECT_EQ(t->work(), 1440);
    EXPECT_DOUBLE_EQ(t->cost(), 450);
    EXPECT_DOUBLE_EQ(t->assignmentsCost(), 300) << "the cost assignment is no work assignment";
    EXPECT_EQ(t->oldStart(), at(5, 8));
    EXPECT_EQ(t->actualStart(), PLNoDate);
    EXPECT_EQ(t->completeThrough(), at(0, 8)) << "no progress reported: complete through the start";
    EXPECT_EQ(t->percentComplete(), 0);
    ASSERT_EQ(t->taskSections().size(), 1);
    EXPECT_EQ(t->taskSections().first()->finish(), at(2, 17));

    // The same once more changes nothing: every sum starts again from zero.
    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->work(), 1440);
    EXPECT_DOUBLE_EQ(t->cost(), 450);
}

TEST_F(TaskAssignmentValues, WorkIsCutToWholeMinutesAfterEachAssignmentAndOnlyRegularWorkCarriesUnits)
{
    assign(*t, *anna, at(0, 8), at(0, 17), 10.6);
    const auto overtimeOnly = assign(*t, *ben, at(0, 8), at(0, 17), 10.6);
    // Overtime equals the whole work of this assignment, so 10.6 - 10.6 leaves no regular work and
    // its 0.5 units stay out of the sum, which would otherwise be 1.5. The assignmentsWork() sum
    // keeps the fractions that work() drops.
    overtimeOnly->setOvertimeWork(10.6);
    overtimeOnly->setUnits(0.5);

    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->work(), 20) << "10 after the first, 20.6 cut to 20 after the second";
    EXPECT_EQ(t->overtimeWork(), 10);
    EXPECT_DOUBLE_EQ(t->assignmentsWork(), 21.2);
    EXPECT_DOUBLE_EQ(t->assignmentsUnits(), 1) << "overtime alone adds no units";
}

TEST_F(TaskAssignmentValues, MaterialProgressCountsOnlyWhileTheTaskHasNoWorkAssignment)
{
    const auto material = assign(*t, *brick, at(0, 8), at(2, 17));
    material->setActualWork(60);
    material->setCompleteThrough(at(1, 12));
    material->setActualStart(at(0, 8));
    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->completeThrough(), at(1, 12));
    EXPECT_EQ(t->actualStart(), at(0, 8));
    // 480 minutes of day 0 and 240 from 8 to 12 on day 1 make 720.
    EXPECT_EQ(t->actualDuration(), 720);

    // One work assignment without progress is enough to silence the material's progress. The
    // complete-through date returns to the start and the actual duration to 0, so nothing of the
    // first calculation survives.
    assign(*t, *anna, at(0, 8), at(2, 17), 1440);
    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->completeThrough(), at(0, 8));
    EXPECT_EQ(t->actualDuration(), 0);
}

TEST_F(TaskAssignmentValues, WithoutReportedProgressTheActualDurationLaysTheCompleteThroughDate)
{
    const auto assignment = assign(*t, *anna, at(0, 8), at(2, 17), 1440);
    // No complete-through date is set on either side, only the actual duration. Counted from the
    // start at 8, 240 minutes end at 12 on day 0.
    assignment->setActualDuration(240);
    t->setActualDuration(240);
    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->completeThrough(), at(0, 12));
    EXPECT_EQ(t->actualDuration(), 240);
}

TEST_F(TaskAssignmentValues, AFixedDurationTaskLeavesOutOverlappingSplitsOnce)
{
    t->setTaskType(PLTaskType::FixedDuration);
    const auto first = assign(*t, *anna, at(0, 8), at(2, 17), 960);
    setPeriods(*first,
        {
            { .start = at(0, 8), .finish = at(0, 17), .offset = 0, .duration = 480, .regularWork = 480 },
            { .start = at(1, 8), .finish = at(1, 17), .offset = 480, .duration = 480, .isSplit = true },
            { .start = at(2, 8), .finish = at(2, 17), .offset = 960, .duration = 480, .regularWork = 480 },
        });
    // Its split takes the afternoon of day 0 and all of day 1, 240 + 480 = 720 minutes, and so
    // covers the first assignment's split completely. Subtracting both would leave 1440 - 1200 =
    // 240 minutes; counting the shared time once leaves 720.
    const auto second = assign(*t, *ben, at(0, 8), at(2, 17), 720);
    setPeriods(*second,
        {
            { .start = at(0, 8), .finish = at(0, 12), .offset = 0, .duration = 240, .regularWork = 240 },
            { .start = at(0, 13), .finish = at(1, 17), .offset = 240, .duration = 720, .isSplit = true },
            { .start = at(2, 8), .finish = at(2, 17), .offset = 960, .duration = 480, .regularWork = 480 },
        });
    // Makes sure the periods really hold a split, so that the task's zero splitDuration() below
    // cannot come from missing data.
    ASSERT_NE(first->timephasedData()->splitDuration(), 0);

    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->duration(), 1440 - 720) << "the 480 split minutes of the first lie inside the 720 of the second";
    // The gap shortens the duration of a fixed-duration task, but is not reported as the task's
    // own split time.
    EXPECT_EQ(t->splitDuration(), 0);
}

TEST_F(TaskAssignmentValues, AGapGivenToAnAssignmentIsASplitOfTheTaskUnlessItsDurationIsFixed)
{
    // The span of 1440 minutes less the gap of 480 gives 960 for each type. The types differ only
    // in whether the gap is also reported as split time; the bar is cut into three sections either
    // way.
    const struct
    {
        PLTaskType type;
        PLDuration duration;
        PLDuration splitDuration;
        qsizetype sections;
    } cases[] = {
        { PLTaskType::FixedUnits, 960, 480, 3 },
        { PLTaskType::FixedWork, 960, 480, 3 },
        { PLTaskType::FixedDuration, 960, 0, 3 },
    };
    // One assignment serves all the cases, so its gap must be subtracted afresh in each round and
    // not from the previous round's 960.
    const auto assignment = assign(*t, *anna, at(0, 8), at(2, 17), 960);
    setPeriods(*assignment,
        {
            { .start = at(0, 8), .finish = at(0, 17), .offset = 0, .duration = 480, .regularWork = 480 },
            { .start = at(1, 8),
                .finish = at(1, 17),
                .offset = 480,
                .duration = 480,
                .modified = true,
                .isSplit = true },
            { .start = at(2, 8), .finish = at(2, 17), .offset = 960, .duration = 480, .regularWork = 480 },
        });
    for (const auto& testCase : cases) {
        SCOPED_TRACE(int(testCase.type));
        t->setTaskType(testCase.type);
        t->calculateAllValuesFromAssignments();
        EXPECT_EQ(t->finish(), at(2, 17));
        EXPECT_EQ(t->duration(), testCase.duration);
        EXPECT_EQ(t->splitDuration(), testCase.splitDuration);
        // Stops the test on a wrong count, because the lines after it index the second section.
        ASSERT_EQ(t->taskSections().size(), testCase.sections);
        EXPECT_TRUE(t->taskSections()[1]->isSplit());
        EXPECT_EQ(t->taskSections()[1]->start(), at(1, 8));
    }
}

TEST_F(TaskAssignmentValues, AConstraintMovesOnlyTheEndOfTheSpanItNames)
{
    // The assignment spans at(0, 8) to at(2, 17), and each row shows what the constraint makes of
    // that. A start of at(0, 12) falls on the lunch break and moves on to 13, the next working
    // time. A StartNoEarlierThan date before the span changes nothing, while a FinishNoEarlierThan
    // date after it stretches the finish. AsLateAsPossible takes no notice of the date.
    const struct
    {
        PLConstraintType type;
        PLDateTime date;
        PLDateTime start;
        PLDateTime finish;
    } cases[] = {
        { PLConstraintType::FinishNoLaterThan, at(1, 12), at(0, 8), at(1, 12) },
        { PLConstraintType::MustStartOn, at(0, 10), at(0, 10), at(2, 17) },
        { PLConstraintType::StartNoEarlierThan, at(0, 12), at(0, 13), at(2, 17) },
        { PLConstraintType::StartNoEarlierThan, at(-1, 12), at(0, 8), at(2, 17) },
        { PLConstraintType::FinishNoEarlierThan, at(3, 17), at(0, 8), at(3, 17) },
        { PLConstraintType::AsLateAsPossible, at(1, 12), at(0, 8), at(2, 17) },
    };
    assign(*t, *anna, at(0, 8), at(2, 17), 1440);
    // The rows share one task, so each calculation has to start from the assignment's span again;
    // otherwise the finish cut to at(1, 12) in the first row would carry over into the second.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(int(testCase.type));
        t->setConstraintType(testCase.type);
        t->setConstraintDate(testCase.date);
        t->calculateAllValuesFromAssignments();
        EXPECT_EQ(t->start(), testCase.start);
        EXPECT_EQ(t->finish(), testCase.finish);
    }
}

TEST_F(TaskAssignmentValues, AManualTaskKeepsTheAssignmentsSpanAsItsManualDates)
{
    t->setTaskMode(PLTaskMode::Manual);
    assign(*t, *anna, at(1, 8), at(2, 17), 960);
    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->manualStart(), at(1, 8));
    EXPECT_EQ(t->manualFinish(), at(2, 17));
}

TEST_F(TaskAssignmentValues, AManualTaskWhoseAssignmentsGiveNoDatesKeepsItsOwnDates)
{
    // An assignment without dates (as an imported file can leave it) leaves the span alone. The scheduled
    // dates the passes left differ from the manual ones (a predecessor finished later): they must not become
    // the manual dates, or the result would depend on what the last calculation left behind.
    t->setTaskMode(PLTaskMode::Manual);
    // Built without assign(), which would give it dates. The two assertions below confirm that it
    // has no task start and no finish, as the test needs.
    auto dateless = PLAssignment::assignmentWithProject(&project, t.get(), anna.get());
    project.addAssignment(dateless);
    ASSERT_EQ(dateless->taskStart(), PLNoDate);
    ASSERT_EQ(dateless->finish(), PLNoDate);
    // Manual dates on day 0 and scheduled dates on day 1 make it visible which pair wins:
    // afterwards the scheduled dates have to match the manual ones.
    t->setManualStart(at(0, 8));
    t->setManualFinish(at(0, 17));
    t->setStart(at(1, 8));
    t->setFinish(at(1, 17));

    t->calculateAllValuesFromAssignments();
    EXPECT_EQ(t->manualStart(), at(0, 8));
    EXPECT_EQ(t->manualFinish(), at(0, 17));
    EXPECT_EQ(t->start(), at(0, 8));
    EXPECT_EQ(t->finish(), at(0, 17));
}

TEST_F(TaskAssignmentValues, ASummaryKeepsItsSpanAndSumsItsAssignmentsTheSameEveryTime)
{
    const auto summaryTask = project.projectTask();
    anna->setBudget(true);
    fee->setBudget(true);
    // The summary runs from day 0 to day 4 while its assignments lie on days 7 to 9, so a span
    // taken from them would show at once.
    summaryTask->setStart(at(0, 8));
    summaryTask->setFinish(at(4, 17));
    summaryTask->setCost(1000);
    const auto budgetWork = assign(*summaryTask, *anna, at(7, 8), at(9, 17), 0);
    budgetWork->setWorkBudget(100);
    const auto budgetCost = assign(*summaryTask, *fee, at(7, 8), at(9, 17), 0, 25);
    budgetCost->setCostBudget(200);

    // The second round would show 200 and 400 if the budgets were added to the former totals
    // instead of being summed from zero.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        summaryTask->calculateAllValuesFromAssignments();
        EXPECT_EQ(summaryTask->start(), at(0, 8));
        EXPECT_EQ(summaryTask->finish(), at(4, 17));
        EXPECT_DOUBLE_EQ(summaryTask->workBudget(), 100);
        EXPECT_DOUBLE_EQ(summaryTask->costBudget(), 200);
        // Its costs come from the roll-up; summing its assignments again must not add them twice.
        EXPECT_DOUBLE_EQ(summaryTask->cost(), 1000);
    }

    // This call does sum the assignments' costs, 0 + 25, into assignmentsCost(), and leaves the
    // budgets as they were.
    summaryTask->calculateSummaryValuesFromAssignments();
    EXPECT_DOUBLE_EQ(summaryTask->assignmentsCost(), 25);
    EXPECT_DOUBLE_EQ(summaryTask->workBudget(), 100);
    EXPECT_DOUBLE_EQ(summaryTask->costBudget(), 200);
}

TEST_F(TaskAssignmentValues, CostsAloneAreSummedOverEveryKindOfAssignmentWithTheFixedCost)
{
    const auto work = assign(*t, *anna, at(0, 8), at(0, 17), 480, 100);
    work->setActualCost(40);
    // Overtime cost is a part of the assignment's 100 and is not added on top: 100 + 20 + 5 + 30
    // of fixed cost = 155.
    work->setOvertimeCost(10);
    assign(*t, *fee, at(0, 8), at(0, 17), 0, 20);
    assign(*t, *brick, at(0, 8), at(0, 17), 0, 5);
    t->setFixedCost(30);
    // With no actual duration, the expected actual cost is the work assignment's 40 alone, without
    // a share of the fixed cost of 30.
    t->setActualDuration(0);
    t->calculateCostValuesFromAssignments();
    EXPECT_DOUBLE_EQ(t->cost(), 155);
    EXPECT_DOUBLE_EQ(t->actualCost(), 40);
    EXPECT_DOUBLE_EQ(t->overtimeCost(), 10);
}

} // namespace
