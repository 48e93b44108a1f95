/*
 * Checks how a task's fixed cost is added to its planned and actual cost, and how costs are split
 * over single days by the accrual rule. One form of calculateFixedCosts works on the task's own
 * totals; the other fills a usage record for a given period, as calculateCosts does for the whole
 * task cost. The tests set progress and costs directly on one three-day task and call these
 * methods by hand, without recalculating the project in between, so each expected number follows
 * from fields just set.
 */
#include "SchedulingTestSupport.h"
#include "model/timephased/PLUsageDetailValue.h"

namespace {

class FixedCosts : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        a = task(QStringLiteral("A"));
        // Three working days, Monday to Wednesday.
        a->setStart(at(0, 8));
        // Plain setters are used, so start, duration and finish have to be kept in agreement by
        // hand: 1440 minutes is Monday 8:00 to Wednesday 17:00.
        a->setDuration(3 * 480);
        a->setFinish(at(2, 17));
        a->setFixedCost(1000);
    }

    /// The record of one working day of the task.
    static PLUsageDetailValue day()
    {
        PLUsageDetailValue value;
        value.duration = 480;
        return value;
    }

    std::shared_ptr<PLTask> a;
};

TEST_F(FixedCosts, AccrueByTheRuleOnceTheTaskHasProgress)
{
    // Start accrues everything at the first progress, End nothing until 100 percent, and Prorated
    // by share: 432 of 1440 minutes is 30 percent, so 300 of 1000. The value 9 matches no rule and
    // accrues nothing, even on a complete task.
    const struct
    {
        PLCostAccrual accrual;
        PLDuration actualDuration;
        int64_t percent;
        double actualCost;
    } cases[] = {
        { PLCostAccrual::Start, 0, 0, 0 },
        { PLCostAccrual::Start, 60, 3, 1000 },
        { PLCostAccrual::End, 720, 50, 0 },
        { PLCostAccrual::End, 1440, 100, 1000 },
        { PLCostAccrual::Prorated, 432, 30, 300 },
        { PLCostAccrual::Prorated, 0, 0, 0 },
        { static_cast<PLCostAccrual>(9), 1440, 100, 0 },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << int(testCase.accrual) << " " << testCase.percent);
        a->setFixedCostAccrual(testCase.accrual);
        a->setActualDuration(testCase.actualDuration);
        a->setPercentComplete(testCase.percent);
        // The calculation adds to what is already there, so both totals are reset in each round:
        // 250 + 1000 gives 1250, and without the reset the next round would reach 2250.
        a->setCost(250);
        a->setActualCost(50);
        a->calculateFixedCosts();
        EXPECT_DOUBLE_EQ(a->cost(), 1250);
        EXPECT_DOUBLE_EQ(a->actualCost(), 50 + testCase.actualCost);
    }
}

TEST_F(FixedCosts, ACompleteMilestoneAccruesNothingButCostsItsFixedCost)
{
    // With no duration there is no actual duration either, so even at 100 percent no rule accrues
    // the cost, while the planned cost still gets the full 1000.
    a->setDuration(0);
    a->setFinish(a->start());
    a->setActualDuration(0);
    a->setPercentComplete(100);
    for (const auto accrual : { PLCostAccrual::Start, PLCostAccrual::Prorated, PLCostAccrual::End }) {
        a->setFixedCostAccrual(accrual);
        a->setCost(0);
        a->setActualCost(0);
        a->calculateFixedCosts();
        EXPECT_DOUBLE_EQ(a->cost(), 1000);
        EXPECT_DOUBLE_EQ(a->actualCost(), 0);
    }
}

TEST_F(FixedCosts, FallIntoTheDaysOfTheTaskByTheAccrual)
{
    // Each day's prorated share is rounded to cents, so three days of 33.33 add up to 99.99 and
    // not to 100.
    const struct
    {
        PLCostAccrual accrual;
        double fixedCost;
        double perDay[3];
    } cases[] = {
        { PLCostAccrual::Start, 90, { 90, 0, 0 } },
        { PLCostAccrual::End, 90, { 0, 0, 90 } },
        { PLCostAccrual::Prorated, 100, { 33.33, 33.33, 33.33 } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(int(testCase.accrual));
        a->setFixedCostAccrual(testCase.accrual);
        a->setFixedCost(testCase.fixedCost);
        for (int64_t index = 0; index < 3; ++index) {
            PLUsageDetailValue value = day();
            // Periods run from midnight to midnight; the third ends on Thursday 0:00 and so takes
            // in the finish on Wednesday 17:00.
            a->calculateFixedCosts(&value, at(index, 0), at(index + 1, 0));
            EXPECT_DOUBLE_EQ(value.cost, testCase.perDay[index]) << index;
            EXPECT_DOUBLE_EQ(value.actualCost, 0) << index;
        }
    }
}

TEST_F(FixedCosts, AProratedPeriodIsDoneUpToCompleteThrough)
{
    // Half done: through Tuesday 12:00.
    a->setFixedCostAccrual(PLCostAccrual::Prorated);
    a->setFixedCost(120);
    a->setPercentComplete(50);
    a->setActualDuration(720);
    a->setCompleteThrough(at(1, 12));

    PLUsageDetailValue monday = day();
    a->calculateFixedCosts(&monday, at(0, 0), at(1, 0));
    EXPECT_DOUBLE_EQ(monday.actualCost, monday.cost);

    PLUsageDetailValue tuesday = day();
    a->calculateFixedCosts(&tuesday, at(1, 0), at(2, 0));
    EXPECT_DOUBLE_EQ(tuesday.cost, 40);
    // Tuesday's share is 120 / 3 = 40, and 240 of its 480 minutes are done by 12:00, which gives
    // 20.
    EXPECT_DOUBLE_EQ(tuesday.actualCost, 20);

    PLUsageDetailValue wednesday = day();
    a->calculateFixedCosts(&wednesday, at(2, 0), at(3, 0));
    EXPECT_DOUBLE_EQ(wednesday.actualCost, 0);
}

TEST_F(FixedCosts, NoFixedCostLeavesTheRecordAsItWas)
{
    a->setFixedCost(0);
    PLUsageDetailValue value;
    value.duration = 480;
    // Thirds are compared exactly, so even a rounding to cents would show up as a change.
    value.cost = 1.0 / 3;
    value.actualCost = 2.0 / 3;
    a->calculateFixedCosts(&value, at(0, 0), at(1, 0));
    EXPECT_EQ(value.cost, 1.0 / 3);
    EXPECT_EQ(value.actualCost, 2.0 / 3);
}

TEST_F(FixedCosts, TheTaskCostFallsIntoPeriodsWithItsProgress)
{
    // What is split here is the task's cost of 300, not the fixed cost of 1000 from the set-up;
    // prorated that is 100 a day.
    a->setCost(300);
    a->setActualCost(100);
    a->setPercentComplete(50);
    a->setCompleteThrough(at(1, 12));
    const struct
    {
        PLCostAccrual accrual;
        double mondayCost;
        double mondayActual;
        double wednesdayCost;
    } cases[] = {
        { PLCostAccrual::Start, 300, 100, 0 },
        { PLCostAccrual::End, 0, 0, 300 },
        { PLCostAccrual::Prorated, 100, 100, 100 },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(int(testCase.accrual));
        a->setFixedCostAccrual(testCase.accrual);
        PLUsageDetailValue monday = day();
        // A leftover value shows that calculateCosts replaces the record's cost: the results are
        // 300, 0 and 100, never 7 more.
        monday.cost = 7;
        a->calculateCosts(&monday, at(0, 0), at(1, 0));
        EXPECT_DOUBLE_EQ(monday.cost, testCase.mondayCost);
        EXPECT_DOUBLE_EQ(monday.actualCost, testCase.mondayActual);
        PLUsageDetailValue wednesday = day();
        a->calculateCosts(&wednesday, at(2, 0), at(3, 0));
        EXPECT_DOUBLE_EQ(wednesday.cost, testCase.wednesdayCost);
    }
}

} // namespace
