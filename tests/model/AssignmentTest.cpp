/*
 * Pins down how an assignment derives its dates, work, units, costs, progress and baselines from
 * its task and its resource. The tests share the AssignmentInTask fixture, where create() puts an
 * assignment on the current task. The tests by task type edit in a fixed order: saveValues()
 * records the old state, a plain setter writes one value, and a DidChange call brings the
 * dependent values into line. The expected numbers rest on working days of 480 minutes, from 08:00
 * to 17:00 with a break from 12:00 to 13:00, and at(0, 8) is the Monday the task starts.
 */
#include "AssignmentTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLBaseline.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Work resources get units times the task's duration, so half units over 960 minutes give 480. A
// material quantity counts 60 minutes of work per unit, so 3 units give 180 whatever the duration.
// A cost resource has no work until a cost is entered.
TEST_F(AssignmentInTask, CreationPlacesTheAssignmentOverTheWholeTask)
{
    struct Case
    {
        PLResourceType type;
        double units;
        double expectedUnits, expectedCalcUnits, work;
        PLDuration duration;
    };
    // A two-day task of 960 working minutes.
    const Case cases[] = {
        { PLResourceType::Work, 1.0, 1.0, 1.0, 960, 960 },
        { PLResourceType::Work, 0.5, 0.5, 0.5, 480, 960 },
        // A material quantity is held in its units; it distributes by the task's duration.
        { PLResourceType::Material, 3.0, 3.0, 0, 180, 960 },
        // The units given stay; the calculation runs on the cost resource's fixed units.
        { PLResourceType::Cost, 1.0, 1.0, PLCostResourceUnits, 0, 960 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SCOPED_TRACE(c.units);
        // Each case gets its own task, so the assignments of earlier cases cannot influence the
        // values checked here.
        task = appendTask(project, QStringLiteral("Task"));
        setTaskDays(2);
        const auto to = addTypedResource(QStringLiteral("R"), c.type);
        const auto assignment = create(*to, c.units);
        EXPECT_DOUBLE_EQ(assignment->units(), c.expectedUnits);
        EXPECT_DOUBLE_EQ(assignment->calcUnits(), c.expectedCalcUnits);
        EXPECT_DOUBLE_EQ(assignment->work(), c.work);
        EXPECT_EQ(assignment->duration(), c.duration);
        EXPECT_EQ(assignment->start(), at(0, 8));
        EXPECT_EQ(assignment->finish(), at(1, 17));
        // Nothing is done yet, so both progress dates rest on the start instead of being empty.
        EXPECT_EQ(assignment->completeThrough(), assignment->start());
        EXPECT_EQ(assignment->resume(), assignment->start());
        EXPECT_EQ(assignment->taskStart(), at(0, 8));
        // The baselines exist from the beginning, at indexes 0 to 10, and stay empty until they
        // are saved.
        EXPECT_EQ(assignment->baselines().size(), 11);
        EXPECT_EQ(assignment->calcCalendar()->name(), QStringLiteral("CalcCalendar"));
        EXPECT_TRUE(assignment->registerUndo());
        EXPECT_TRUE(assignment->notify());
    }
}

// Without a task there is nothing to place the assignment on: the dates stay PLNoDate and the
// calculation units 0. It still needs a calendar, which has the project's working time but must be
// a separate object, so that the project calendar is not the one used for calculating.
TEST_F(AssignmentInTask, WithoutTaskComputesInACopyOfTheProjectCalendar)
{
    const auto assignment = PLAssignment::assignmentWithProject(&project, nullptr, resource.get(), 1.0);
    ASSERT_NE(assignment->calcCalendar(), nullptr);
    EXPECT_NE(assignment->calcCalendar(), project.projectCalendar().get());
    EXPECT_EQ(assignment->calcCalendar()->workingTimePerWeek(), project.projectCalendar()->workingTimePerWeek());
    EXPECT_EQ(assignment->start(), PLNoDate);
    EXPECT_EQ(assignment->finish(), PLNoDate);
    EXPECT_EQ(assignment->calcUnits(), 0);
}

// The second assignment starts where the task's progress ends. Of 960 minutes 480 are done, so it
// is delayed by 480, begins on Tuesday at 08:00 and gets 480 minutes of work at full units.
TEST_F(AssignmentInTask, ALaterAssignmentTakesOnlyWhatRemainsOfTheTask)
{
    setTaskDays(2);
    create(*resource, 1.0);
    // Monday is done.
    task->setActualDuration(480);
    // Matches the 480 actual minutes: Monday's working time is used up, and the next working
    // minute is Tuesday 08:00, not Monday 17:00.
    task->setCompleteThrough(at(1, 8));
    const auto helper = addResource(QStringLiteral("Ben"));
    const auto second = create(*helper, 1.0);
    EXPECT_EQ(second->delay(), 480);
    EXPECT_EQ(second->start(), at(1, 8));
    EXPECT_EQ(second->finish(), at(1, 17));
    EXPECT_DOUBLE_EQ(second->work(), 480);
    EXPECT_EQ(second->duration(), 480);
}

// Checks the conversions between dates and working minutes, which skip breaks and nights.
TEST_F(AssignmentInTask, DateHelpersAnswerWithinTheAssignment)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    // The only assignment answers its own finish for the task.
    EXPECT_EQ(assignment->taskFinishForDate(at(0, 8), 480), assignment->finishForDate(at(0, 8), 480));
    // A finish that uses up the day stays at 17:00 and does not slip to 08:00 of the next day,
    // although both are 480 working minutes from the start.
    EXPECT_EQ(assignment->taskFinishForDate(at(0, 8), 480), at(0, 17));
    EXPECT_EQ(assignment->taskStartForDate(at(0, 17), 0), assignment->startForDate(at(0, 17), 0));
    // Days outside the assignment have no working minutes.
    EXPECT_EQ(assignment->durationForDate(at(-1, 10)), 0);
    EXPECT_EQ(assignment->durationForDate(at(2, 10)), 0);
    // The answer is for the whole day: asking at 10:00 gives all 480 minutes of Tuesday, not the
    // part before or after that hour.
    EXPECT_EQ(assignment->durationForDate(at(1, 10)), 480);
}

// Saved values are a snapshot that later setters leave alone, and a copy takes the current values
// together with the identity of its source.
TEST_F(AssignmentInTask, CopyAndSavedValues)
{
    const auto assignment = create(*resource, 0.5);
    assignment->saveValues();
    assignment->setWork(100);
    // 480 minutes at half units gave 240 when the values were saved; the 100 set afterwards shows
    // only in work().
    EXPECT_DOUBLE_EQ(assignment->oldWork(), 240);
    EXPECT_DOUBLE_EQ(assignment->oldUnits(), 0.5);
    const auto copy = assignment->copy();
    // A copy stands for the same assignment, so it keeps both ids; a replacement, tested below,
    // must get new ones.
    EXPECT_EQ(copy->guid(), assignment->guid());
    EXPECT_EQ(copy->uid(), assignment->uid());
    EXPECT_DOUBLE_EQ(copy->work(), 100);
    EXPECT_EQ(copy->taskStart(), assignment->taskStart());
    ASSERT_NE(copy->calcCalendar(), nullptr);
    // Calculation calendars are never edited: the copy calculates with the same one.
    EXPECT_EQ(copy->calcCalendar(), assignment->calcCalendar());
    EXPECT_EQ(copy->baselines().size(), 11);
}

// Saving copies dates, work, cost, budgets and the distribution into one of the 11 baselines.
// Clearing empties that one again but leaves its budget values in place.
TEST_F(AssignmentInTask, BaselinesSaveAndClearTheAssignmentsValues)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    assignment->setCost(250);
    assignment->setWorkBudget(900);
    assignment->setCostBudget(300);
    // Indexes outside 0 to 10 answer null instead of failing, so callers have to check the result.
    EXPECT_EQ(assignment->baselineAtIndex(-1), nullptr);
    EXPECT_EQ(assignment->baselineAtIndex(11), nullptr);
    ASSERT_EQ(assignment->baselineAtIndex(0), assignment->currentBaseline());

    // The first and the last valid index, to catch a bound that is off by one.
    for (const int64_t index : { 0, 10 }) {
        SCOPED_TRACE(index);
        assignment->saveBaseline(index);
        const auto baseline = assignment->baselineAtIndex(index);
        ASSERT_NE(baseline, nullptr);
        EXPECT_EQ(baseline, assignment->baselines().at(index));
        EXPECT_FALSE(baseline->isEmpty());
        EXPECT_NE(baseline->saved(), PLNoDate);
        EXPECT_EQ(baseline->start(), at(0, 8));
        EXPECT_EQ(baseline->finish(), at(1, 17));
        EXPECT_DOUBLE_EQ(baseline->baselineWork(), 960);
        EXPECT_DOUBLE_EQ(baseline->cost(), 250);
        EXPECT_DOUBLE_EQ(baseline->workBudget(), 900);
        EXPECT_DOUBLE_EQ(baseline->costBudget(), 300);
        EXPECT_DOUBLE_EQ(baseline->timephasedData()->work(), assignment->timephasedData()->work());
        EXPECT_GT(baseline->timephasedData()->work(), 0);
    }
    // Saving one baseline leaves the others as they were.
    EXPECT_TRUE(assignment->baselineAtIndex(5)->isEmpty());
    EXPECT_FALSE(assignment->baselineAtIndex(5)->hasTimephasedData());

    assignment->clearBaseline(0);
    const auto cleared = assignment->baselineAtIndex(0);
    EXPECT_TRUE(cleared->isEmpty());
    EXPECT_EQ(cleared->saved(), PLNoDate);
    EXPECT_DOUBLE_EQ(cleared->baselineWork(), 0);
    EXPECT_DOUBLE_EQ(cleared->cost(), 0);
    // Clearing keeps the budgets: 900 and 300 survive while work and cost return to 0, and the
    // baseline still counts as empty.
    EXPECT_DOUBLE_EQ(cleared->workBudget(), 900);
    EXPECT_DOUBLE_EQ(cleared->costBudget(), 300);
    EXPECT_DOUBLE_EQ(cleared->timephasedData()->work(), 0);
    EXPECT_FALSE(assignment->baselineAtIndex(10)->isEmpty());

    // Baseline 10 is the one that still holds values here, as 0 was cleared above and the others
    // were never saved.
    assignment->clearAllBaselines();
    for (const auto& baseline : assignment->baselines())
        EXPECT_TRUE(baseline->isEmpty());
    // A baseline that never had a distribution is not given one by clearing.
    EXPECT_FALSE(assignment->baselineAtIndex(5)->hasTimephasedData());
}

// A replacement stays on the same task with another resource and takes the remaining work, not the
// total. It is a new assignment, hence the new uid and guid.
TEST_F(AssignmentInTask, ReplacementTakesOverTheRemainingWork)
{
    const auto old = create(*resource, 1.0);
    const auto other = addResource(QStringLiteral("Ben"));
    const auto replacement = PLAssignment::assignmentAsReplacementForAssignment(*old, other.get());
    EXPECT_EQ(replacement->resource(), other.get());
    EXPECT_EQ(replacement->task(), task.get());
    EXPECT_NE(replacement->uid(), old->uid());
    EXPECT_NE(replacement->guid(), old->guid());
    EXPECT_DOUBLE_EQ(replacement->work(), old->remainingWork());
    // A replacement starts with undo and notification off, unlike the assignments from create(); a
    // caller who wants them has to switch them on.
    EXPECT_FALSE(replacement->registerUndo());
    EXPECT_FALSE(replacement->notify());
}

/// Cost of a one-day work assignment (480 minutes, units 1) under rate rows.
TEST_F(AssignmentInTask, CostsFollowTheRateRowsInEffect)
{
    struct Case
    {
        const char* name;
        PLCostRateTable rows;
        double cost;
    };
    // A row is given by the date it ends, its rate per minute, and last its cost per use. One row
    // gives 480 * 1 + 10 = 490. With the change at noon it is 240 * 1 + 240 * 2 + 10 = 730: the
    // cost per use is charged once, from the row in effect at the start, so the 20 is not added. A
    // row that ended before the start adds neither its rate nor its 99.
    const Case cases[] = {
        { "one row", { rateRow(PLDistantFutureDateTime, 1, 0, 10) }, 490 },
        // The rate changes at noon: the morning at 1, the afternoon at 2.
        { "change inside", { rateRow(at(0, 12), 1, 0, 10), rateRow(PLDistantFutureDateTime, 2, 0, 20) }, 730 },
        { "ended rows skipped", { rateRow(at(-3, 8), 9, 0, 99), rateRow(PLDistantFutureDateTime, 1) }, 480 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one resource, so the rows of the previous case have to go before new
        // ones are added.
        resource->costRateTableA().clear();
        resource->addCostRateItems(c.rows, 0);
        const auto assignment = create(*resource, 1.0);
        assignment->calculateCosts();
        EXPECT_DOUBLE_EQ(assignment->cost(), c.cost);
        EXPECT_DOUBLE_EQ(assignment->remainingCost(), c.cost);
        EXPECT_DOUBLE_EQ(assignment->actualCost(), 0);
    }
}

// Material costs its quantity times the rate, 3 * 5 = 15, although its work reads 180 minutes. For
// a cost resource the cost is worked out from the work instead: 3 gives 500, the same ratio as 6
// for 1000 in MaterialAndCostFollowTheirOwnQuantities.
TEST_F(AssignmentInTask, MaterialAndCostResourcesCost)
{
    const auto sand = addTypedResource(QStringLiteral("Sand"), PLResourceType::Material);
    sand->addCostRateItems({ rateRow(PLDistantFutureDateTime, 5) }, 0);
    const auto material = create(*sand, 3);
    material->calculateCosts();
    EXPECT_DOUBLE_EQ(material->work(), 180);
    EXPECT_DOUBLE_EQ(material->cost(), 15);

    const auto fee = addTypedResource(QStringLiteral("Fee"), PLResourceType::Cost);
    const auto cost = create(*fee, PLCostResourceUnits);
    cost->setWork(3.0);
    cost->calculateCosts();
    EXPECT_DOUBLE_EQ(cost->cost(), 500);
    EXPECT_DOUBLE_EQ(cost->remainingCost(), 500);

    // Zero units leave the cost as it was rather than dividing by zero.
    cost->setUnits(0);
    cost->calculateCosts();
    EXPECT_DOUBLE_EQ(cost->cost(), 500);
    EXPECT_TRUE(std::isfinite(cost->remainingCost()));
}

// The total stays 490 under each accrual; only the split between actual and remaining changes. End
// books nothing until the work is complete, Start books everything once any work is done, and
// Prorated follows the work done.
TEST_F(AssignmentInTask, ActualCostsByAccrual)
{
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1, 0, 10) }, 0);
    struct Case
    {
        PLCostAccrual accrual;
        double actualWork;
        int64_t percent;
        double actualCost, remainingCost;
    };
    const Case cases[] = {
        { PLCostAccrual::End, 240, 50, 0, 490 },
        { PLCostAccrual::End, 480, 100, 490, 0 },
        { PLCostAccrual::Start, 1, 0, 490, 0 },
        // Half the work done by noon, with the cost per use.
        { PLCostAccrual::Prorated, 240, 50, 250, 240 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.accrual));
        SCOPED_TRACE(c.actualWork);
        resource->setAccrueAt(c.accrual);
        const auto assignment = create(*resource, 1.0);
        assignment->setActualWork(c.actualWork);
        assignment->setPercentWorkComplete(c.percent);
        // Noon in all cases, also for the finished one: End still books its 490 there, so it does
        // not wait for this date to reach the finish.
        assignment->setCompleteThrough(at(0, 12));
        assignment->calculateCosts();
        EXPECT_DOUBLE_EQ(assignment->cost(), 490);
        EXPECT_DOUBLE_EQ(assignment->actualCost(), c.actualCost);
        EXPECT_DOUBLE_EQ(assignment->remainingCost(), c.remainingCost);
    }
}

// Splits the cost over parts of the day. End puts the whole 490 into the period that holds the
// finish at 17:00, Start into the one that holds the start at 08:00, and the other half gets 0.
TEST_F(AssignmentInTask, PeriodCostsByAccrual)
{
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1, 0, 10) }, 0);
    const auto assignment = create(*resource, 1.0);
    assignment->calculateCosts();
    struct Case
    {
        PLCostAccrual accrual;
        PLDateTime from, to;
        double cost;
    };
    const Case cases[] = {
        { PLCostAccrual::End, at(0, 0), at(0, 12), 0 },
        { PLCostAccrual::End, at(0, 12), at(1, 0), 490 },
        { PLCostAccrual::Start, at(0, 0), at(0, 12), 490 },
        { PLCostAccrual::Start, at(0, 12), at(1, 0), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.accrual));
        resource->setAccrueAt(c.accrual);
        PLUsageDetailValue value;
        value.work = 240;
        assignment->calculateCosts(&value, c.from, c.to);
        EXPECT_DOUBLE_EQ(value.cost, c.cost);
    }
    // Prorated: the morning's work at the rate, with the cost per use where the assignment starts.
    resource->setAccrueAt(PLCostAccrual::Prorated);
    PLUsageDetailValue morning;
    morning.work = 240;
    morning.actualWork = 120;
    assignment->calculateCosts(&morning, at(0, 0), at(0, 12));
    EXPECT_DOUBLE_EQ(morning.cost, 250);
    // The actual cost is the period's cost in proportion to its work: 250 * 120 / 240 = 125. The
    // cost per use is shared out too; charging it in full would give 130.
    EXPECT_DOUBLE_EQ(morning.actualCost, 125);
}

// Works out the percentage and the actual dates from actual work against 480 minutes. The same
// assignment goes up to 100 percent and back to 0, so each step must also undo what the previous
// one set.
TEST_F(AssignmentInTask, ProgressFromActualWork)
{
    const auto assignment = create(*resource, 1.0);
    assignment->setActualWork(240);
    assignment->calculateProgress();
    EXPECT_EQ(assignment->percentWorkComplete(), 50);
    EXPECT_EQ(assignment->actualStart(), assignment->start());
    // A started but unfinished assignment has no actual finish; that appears only at 100 percent,
    // below.
    EXPECT_EQ(assignment->actualFinish(), PLNoDate);

    assignment->setActualWork(480);
    assignment->calculateProgress();
    EXPECT_EQ(assignment->percentWorkComplete(), 100);
    EXPECT_EQ(assignment->actualFinish(), assignment->finish());

    // A share below one percent counts as nothing done yet.
    assignment->setActualWork(2);
    assignment->calculateProgress();
    EXPECT_EQ(assignment->percentWorkComplete(), 0);

    assignment->setActualWork(0);
    assignment->calculateProgress();
    EXPECT_EQ(assignment->percentWorkComplete(), 0);
    // Without actual work the progress date falls back to the start, leaving nothing of the
    // earlier 100 percent.
    EXPECT_EQ(assignment->completeThrough(), assignment->start());
}

// A period's actual work is what the total actual work reaches beyond the period's beginning, held
// between 0 and the period's own work. The beginning is cumulativeWork minus work, here 300 - 100
// = 200, so 250 gives 50, 480 is capped at 100, and 200 or less gives 0.
TEST_F(AssignmentInTask, PeriodProgressByCumulativeWork)
{
    const auto assignment = create(*resource, 1.0);
    struct Case
    {
        double actualWork;
        double periodActual;
    };
    // A period of 100 minutes whose work ends at 300 minutes from the start.
    const Case cases[] = { { 300, 100 }, { 480, 100 }, { 250, 50 }, { 200, 0 }, { 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actualWork);
        assignment->setActualWork(c.actualWork);
        PLUsageDetailValue value;
        value.work = 100;
        value.cumulativeWork = 300;
        // The range spans 120 minutes while the period holds 100 minutes of work; the expected
        // results follow the work figures, not the length of the range.
        assignment->calculateProgress(&value, at(0, 8), at(0, 10));
        EXPECT_DOUBLE_EQ(value.actualWork, c.periodActual);
    }
}

// Damages values that can be derived and checks that the load step restores them: the actual
// finish from the completed work, and the units as 480 / 480 = 1.0.
TEST_F(AssignmentInTask, AfterLoadTheValuesComeFromTheDistribution)
{
    const auto assignment = create(*resource, 1.0);
    assignment->setActualWork(480);
    // Tells the distribution about the actual work before the fields are damaged, so that there is
    // something to restore them from.
    assignment->timephasedData()->entryDidChangeActualWork();
    assignment->setActualFinish(PLNoDate);
    assignment->setCalcUnits(0);
    assignment->calculateAllValuesAfterLoad();
    EXPECT_DOUBLE_EQ(assignment->work(), 480);
    EXPECT_DOUBLE_EQ(assignment->actualWork(), 480);
    EXPECT_EQ(assignment->actualStart(), assignment->start());
    EXPECT_EQ(assignment->actualFinish(), assignment->finish());
    EXPECT_DOUBLE_EQ(assignment->calcUnits(), 1.0);
    EXPECT_EQ(assignment->percentWorkComplete(), 100);
}

/// One edit of a two-day assignment (960 minutes at units 1) and what the task type keeps.
TEST_F(AssignmentInTask, WorkResourceEditsByTaskType)
{
    // The plain edits leave it to the task type which value gives way; the Keep edits name the
    // value to hold and override the type.
    enum class Edit { Duration, Work, WorkKeepDuration, WorkKeepUnits, UnitsKeepDuration, UnitsKeepWork, Units };
    struct Case
    {
        const char* name;
        PLTaskType type;
        Edit edit;
        double value;
        double work, calcUnits;
        PLDuration duration;
    };
    // One value is edited, one is held, and the third follows from work = units * duration. Fixed
    // work with the duration halved gives 960 / 480 = 2.0 units, and fixed units with the units
    // halved gives 960 / 0.5 = 1920 minutes. When the edited value is the one the type fixes, a
    // second rule decides: fixed duration keeps the units when its duration changes, fixed units
    // keeps the work when its units change.
    const Case cases[] = {
        { "fixed units, duration halved", PLTaskType::FixedUnits, Edit::Duration, 480, 480, 1.0, 480 },
        { "fixed duration, duration halved", PLTaskType::FixedDuration, Edit::Duration, 480, 480, 1.0, 480 },
        { "fixed work, duration halved", PLTaskType::FixedWork, Edit::Duration, 480, 960, 2.0, 480 },
        { "fixed units, work halved", PLTaskType::FixedUnits, Edit::Work, 480, 480, 1.0, 480 },
        { "fixed duration, work halved", PLTaskType::FixedDuration, Edit::Work, 480, 480, 0.5, 960 },
        { "fixed work, work halved", PLTaskType::FixedWork, Edit::Work, 480, 480, 1.0, 480 },
        { "fixed units, work doubled", PLTaskType::FixedUnits, Edit::Work, 1920, 1920, 1.0, 1920 },
        { "work kept in duration", PLTaskType::FixedUnits, Edit::WorkKeepDuration, 480, 480, 0.5, 960 },
        { "work kept in units", PLTaskType::FixedDuration, Edit::WorkKeepUnits, 480, 480, 1.0, 480 },
        { "units kept in duration", PLTaskType::FixedUnits, Edit::UnitsKeepDuration, 0.5, 480, 0.5, 960 },
        { "units kept in work", PLTaskType::FixedUnits, Edit::UnitsKeepWork, 0.5, 960, 0.5, 1920 },
        { "fixed units, units halved", PLTaskType::FixedUnits, Edit::Units, 0.5, 960, 0.5, 1920 },
        { "fixed work, units doubled", PLTaskType::FixedWork, Edit::Units, 2.0, 960, 2.0, 480 },
        { "fixed duration, units halved", PLTaskType::FixedDuration, Edit::Units, 0.5, 480, 0.5, 960 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task = appendTask(project, QStringLiteral("Task"));
        setTaskDays(2);
        task->setTaskType(c.type);
        const auto assignment = create(*resource, 1.0);
        ASSERT_DOUBLE_EQ(assignment->work(), 960);
        // Must come before the setter, or the old values would already contain the edit.
        assignment->saveValues();
        switch (c.edit) {
        case Edit::Duration:
            assignment->setDuration(PLDuration(c.value));
            assignment->durationDidChange(false);
            break;
        case Edit::Work:
            assignment->setWork(c.value);
            assignment->workDidChange(false);
            break;
        case Edit::WorkKeepDuration:
            assignment->setWork(c.value);
            assignment->workDidChangeKeepDuration(false);
            break;
        case Edit::WorkKeepUnits:
            assignment->setWork(c.value);
            assignment->workDidChangeKeepUnits(false);
            break;
        case Edit::UnitsKeepDuration:
            assignment->setUnits(c.value);
            assignment->unitsDidChangeKeepDuration(false);
            break;
        case Edit::UnitsKeepWork:
            assignment->setUnits(c.value);
            assignment->unitsDidChangeKeepWork(false);
            break;
        case Edit::Units:
            assignment->setUnits(c.value);
            assignment->unitsDidChange(false);
            break;
        }
        EXPECT_DOUBLE_EQ(assignment->work(), c.work);
        EXPECT_DOUBLE_EQ(assignment->calcUnits(), c.calcUnits);
        EXPECT_EQ(assignment->duration(), c.duration);
        // Work is units times duration to the minute after every edit.
        EXPECT_NEAR(assignment->work(), assignment->calcUnits() * double(assignment->duration()), 0.5);
    }
}

// Neither resource type follows the rule of units times duration used for work resources: material
// goes by its quantity, and a cost resource by the cost entered.
TEST_F(AssignmentInTask, MaterialAndCostFollowTheirOwnQuantities)
{
    setTaskDays(2);
    const auto sand = addTypedResource(QStringLiteral("Sand"), PLResourceType::Material);
    const auto material = create(*sand, 3);
    struct Case
    {
        int32_t accrual;
        double work;
    };
    // A fixed quantity keeps its work; a quantity per day grows with the duration (3 a day for 2 days).
    for (const Case& c : { Case { 0, 180 }, Case { 3, 360 } }) {
        SCOPED_TRACE(c.accrual);
        // This 3 selects the quantity per day and is not the 3 units set next: 3 units * 2 days *
        // 60 gives 360, against 3 * 60 = 180 for a fixed quantity.
        material->setUnitAccrual(c.accrual);
        material->setUnits(3);
        material->durationDidChange(false);
        EXPECT_DOUBLE_EQ(material->work(), c.work);
    }

    const auto fee = addTypedResource(QStringLiteral("Fee"), PLResourceType::Cost);
    const auto cost = create(*fee, PLCostResourceUnits);
    cost->setCost(1000);
    cost->costDidChange(false);
    EXPECT_DOUBLE_EQ(cost->work(), 6);
    // Spending more than the planned 1000 raises the cost to 1500, so that the remaining cost ends
    // at 0 rather than at -500 and the assignment counts as complete.
    cost->setActualCost(1500);
    cost->actualCostDidChange(false);
    EXPECT_DOUBLE_EQ(cost->cost(), 1500);
    EXPECT_DOUBLE_EQ(cost->remainingCost(), 0);
    EXPECT_EQ(cost->percentWorkComplete(), 100);
}

// With zero units or zero work the missing value cannot be found by division. The assignment then
// collapses to its start with work, duration and calculation units all 0.
TEST_F(AssignmentInTask, ZeroValuesEmptyTheAssignmentWithoutDividingByZero)
{
    const auto assignment = create(*resource, 1.0);
    assignment->saveValues();
    assignment->setUnits(0);
    assignment->unitsDidChange(false);
    EXPECT_EQ(assignment->work(), 0);
    EXPECT_EQ(assignment->duration(), 0);
    EXPECT_EQ(assignment->finish(), assignment->start());
    EXPECT_EQ(assignment->calcUnits(), 0);

    const auto other = create(*addResource(QStringLiteral("Ben")), 1.0);
    other->saveValues();
    other->setWork(0);
    other->workDidChange(false);
    EXPECT_EQ(other->duration(), 0);
    EXPECT_EQ(other->calcUnits(), 0);
    // A cost of NaN or infinity would mean that one of the zeros had been used as a divisor.
    EXPECT_TRUE(std::isfinite(other->cost()));
}

/// A two-day task (960 minutes) changed under a full-time assignment, by task type.
TEST_F(AssignmentInTask, TaskChangesByTaskType)
{
    // Here the task changes and the assignment has to follow, in contrast to the edits of the
    // assignment itself above.
    enum class Change { Duration, DurationKeepWork, DurationKeepUnits, Work };
    struct Case
    {
        const char* name;
        PLTaskType type;
        Change change;
        double value;
        double work, calcUnits;
        PLDuration duration;
    };
    // Keep work squeezes 960 minutes into one day, so the units rise to 960 / 480 = 2.0 even on a
    // fixed units task. Keep units stretches the work to 1440 * 1.0 even on a fixed work task.
    const Case cases[] = {
        { "fixed units, task one day", PLTaskType::FixedUnits, Change::Duration, 480, 480, 1.0, 480 },
        { "fixed duration, task one day", PLTaskType::FixedDuration, Change::Duration, 480, 480, 1.0, 480 },
        { "fixed work, task one day", PLTaskType::FixedWork, Change::Duration, 480, 960, 2.0, 480 },
        { "keep work, task one day", PLTaskType::FixedUnits, Change::DurationKeepWork, 480, 960, 2.0, 480 },
        { "keep units, task three days", PLTaskType::FixedWork, Change::DurationKeepUnits, 1440, 1440, 1.0, 1440 },
        { "fixed duration, work halved", PLTaskType::FixedDuration, Change::Work, 480, 480, 0.5, 960 },
        { "fixed units, work halved", PLTaskType::FixedUnits, Change::Work, 480, 480, 1.0, 480 },
        { "fixed work, work doubled", PLTaskType::FixedWork, Change::Work, 1920, 1920, 1.0, 1920 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task = appendTask(project, QStringLiteral("Task"));
        setTaskDays(2);
        task->setTaskType(c.type);
        const auto assignment = create(*resource, 1.0);
        assignment->saveValues();
        switch (c.change) {
        case Change::Duration:
        case Change::DurationKeepWork:
        case Change::DurationKeepUnits:
            // The task gets its new duration first, as the call below passes only the rule to
            // apply and not the duration.
            task->setDuration(PLDuration(c.value));
            assignment->taskDurationDidChange(c.change == Change::Duration ? PLAssignmentDurationChange::ByTaskType
                    : c.change == Change::DurationKeepWork                 ? PLAssignmentDurationChange::KeepWork
                                                                           : PLAssignmentDurationChange::KeepUnits);
            break;
        case Change::Work:
            // The assignment is the only one on its task, so it takes the whole of the new work.
            assignment->taskWorkDidChange(c.value);
            break;
        }
        EXPECT_DOUBLE_EQ(assignment->work(), c.work);
        EXPECT_DOUBLE_EQ(assignment->calcUnits(), c.calcUnits);
        EXPECT_EQ(assignment->duration(), c.duration);
        EXPECT_NEAR(assignment->work(), assignment->calcUnits() * double(assignment->duration()), 0.5);
        // The finish must have moved too: it is the start plus the new duration, counted in
        // working time.
        EXPECT_EQ(assignment->finish(), assignment->finishForDate(assignment->start(), assignment->duration()));
    }
}

// When the task ends before the assignment would begin, the delay is cut to the task's duration
// and nothing is left to work on.
TEST_F(AssignmentInTask, TaskShorterThanTheDelayCollapsesTheAssignment)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    assignment->setDelay(480);
    // Delay and start are set by hand to agree: 480 working minutes after Monday 08:00 is Tuesday
    // 08:00.
    assignment->setStart(at(1, 8));
    task->setDuration(240);
    assignment->taskDurationDidChange();
    EXPECT_EQ(assignment->delay(), 240);
    // 240 minutes use up the morning, and a start goes to the next working minute after the break,
    // 13:00 and not 12:00.
    EXPECT_EQ(assignment->start(), at(0, 13));
    EXPECT_EQ(assignment->finish(), assignment->start());
    EXPECT_EQ(assignment->duration(), 0);
    EXPECT_EQ(assignment->work(), 0);

    // A task without duration leaves no work and no length.
    task->setDuration(0);
    assignment->taskDurationDidChange();
    EXPECT_EQ(assignment->duration(), 0);
    EXPECT_EQ(assignment->work(), 0);
    EXPECT_EQ(assignment->start(), assignment->finish());
}

// Moving the task shifts the assignment as a whole, so two days from Wednesday 08:00 end on
// Thursday 17:00 with the work unchanged. Task work concerns work resources only.
TEST_F(AssignmentInTask, TaskStartMovesTheAssignmentAndMaterialIgnoresTaskWork)
{
    setTaskDays(2);
    const auto assignment = create(*resource, 1.0);
    task->setStart(at(2, 8));
    assignment->taskStartDidChange();
    EXPECT_EQ(assignment->start(), at(2, 8));
    EXPECT_EQ(assignment->finish(), at(3, 17));
    EXPECT_DOUBLE_EQ(assignment->work(), 960);

    const auto sand = addTypedResource(QStringLiteral("Sand"), PLResourceType::Material);
    const auto material = create(*sand, 3);
    // Material keeps 3 * 60 = 180, since its quantity does not depend on the effort put into the
    // task.
    material->taskWorkDidChange(600);
    EXPECT_DOUBLE_EQ(material->work(), 180);
}

} // namespace
