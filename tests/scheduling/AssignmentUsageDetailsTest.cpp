/*
 * Checks the usage cells of an assignment: reading them one at a time, in batches or as period
 * records, deciding which may be edited, and writing them back. Every test starts from a settled
 * assignment with 480 minutes on each of three days, at a rate that makes cost equal to minutes.
 * Tests then change the assignment, its resource or its task, and call settleProject() where they
 * need recalculated values. Dates come from at(day, hour), where day 0 is the Monday before the
 * task starts.
 */
#include "foundation/PLTimescale.h"
#include "model/AssignmentTestSupport.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"

#include <gtest/gtest.h>

namespace {

// The cells of an assignment's usage rows after a recalculation: a full-time person at 1 per minute on a
// task of three working days from Tuesday to Thursday (480 minutes and 480 a day).

constexpr auto Day = PLTimelineUnitType::Day;
constexpr auto Week = PLTimelineUnitType::Week;
constexpr auto Hour = PLTimelineUnitType::Hour;

class AssignmentUsageDetails : public AssignmentInTask
{
protected:
    // The task's dates, duration and constraint are set before the assignment is made, and the
    // project is settled last, so the tests begin with a finished distribution.
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        // Drops the existing rates, so that the single row added next, valid to the distant
        // future, prices every day alike.
        resource->costRateTableA().clear();
        resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1) }, 0);
        task->setTaskMode(PLTaskMode::Automatic);
        // In automatic mode a recalculation places the task itself; this constraint with Tuesday
        // as its date keeps it from starting on Monday.
        task->setConstraintType(PLConstraintType::StartNoEarlierThan);
        task->setConstraintDate(at(1, 8));
        task->setStart(at(1, 8));
        task->setDuration(3 * 480);
        task->setFinish(at(3, 17));
        task->setCompleteThrough(at(1, 8));
        // Clears the task's earlier distribution before the assignment is added.
        task->timephasedData()->removeAllItems();
        assignment = assignInProject(*resource, 1.0);
        settleProject(project);
    }

    // Builds expected texts with the project's own formatter, so the tests do not depend on how
    // work is spelled out.
    QString hours(double minutes) const
    {
        return PLAssignment::workStringValue(minutes, &project, PLResourceType::Work, QString());
    }

    // The period is one day from midnight to midnight whatever unit is passed; the unit does not
    // widen it.
    QVariant cell(const QString& detail, int64_t day, PLTimelineUnitType unit = Day)
    {
        return assignment->usageDetailValueForDetail(detail, at(day, 0), at(day + 1, 0), unit);
    }

    std::shared_ptr<PLAssignment> assignment;
};

TEST_F(AssignmentUsageDetails, PeriodRecordsAndOneCellValues)
{
    // The numbers below hold only for this span, so a different one ends the test here.
    ASSERT_EQ(assignment->start(), at(1, 8));
    ASSERT_EQ(assignment->finish(), at(3, 17));
    // Monday to Monday takes in all three working days: 3 * 480 = 1440 minutes, and the same
    // figure as cost at 1 per minute.
    const PLUsageDetailValue week = assignment->usageDetailValuesFromDate(at(0, 0), at(7, 0), Week);
    EXPECT_DOUBLE_EQ(week.work, 1440);
    EXPECT_EQ(week.duration, 1440);
    EXPECT_DOUBLE_EQ(week.cost, 1440);
    EXPECT_TRUE(week.hasValue);
    // Outside the span nothing; an hour is taken from the distribution whole.
    EXPECT_FALSE(assignment->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day).hasValue);
    // One hour at full units is 60 minutes, which is also an eighth of the day's 480.
    EXPECT_DOUBLE_EQ(assignment->usageDetailValuesFromDate(at(1, 8), at(1, 9), Hour).work, 60);

    EXPECT_EQ(cell(PLUsageDetailWork, 2), hours(480));
    EXPECT_EQ(cell(PLUsageDetailRegularWork, 2), hours(480));
    EXPECT_EQ(cell(PLUsageDetailPeakUnits, 2), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(cell(PLUsageDetailCost, 2).toDouble(), 480);
    // Monday lies before the start, and an empty cell is an invalid variant rather than a zero.
    EXPECT_FALSE(cell(PLUsageDetailWork, 0).isValid());
    // No baseline: no baseline values and no variances.
    EXPECT_FALSE(cell(PLUsageDetailBaseWork, 2).isValid());
    EXPECT_FALSE(cell(PLUsageDetailWorkVariance, 2).isValid());

    // With a saved baseline and less work now, the variances appear.
    assignment->saveBaseline(0);
    EXPECT_EQ(cell(PLUsageDetailBaseWork, 2), hours(480));
    EXPECT_DOUBLE_EQ(cell(PLUsageDetailBaseCost, 2).toDouble(), 480);
    // Once a baseline exists the variance is a valid cell even when it is zero: 480 - 480 = 0.
    EXPECT_EQ(cell(PLUsageDetailWorkVariance, 2), hours(0));
    EXPECT_DOUBLE_EQ(cell(PLUsageDetailCostVariance, 2).toDouble(), 0);
}

TEST_F(AssignmentUsageDetails, OneCellAndBatchDifferWhereTheyShould)
{
    // The first day is done.
    assignment->saveValues();
    // 480 of the 1440 minutes is exactly the first day, Tuesday, which leaves Wednesday and
    // Thursday without actual work.
    assignment->setActualWork(480);
    assignment->actualWorkDidChange(true);
    settleProject(project);
    ASSERT_DOUBLE_EQ(assignment->actualWork(), 480);
    const QStringList details { PLUsageDetailWork, PLUsageDetailActualWork, PLUsageDetailActualCost,
        PLUsageDetailBaseWork, PLUsageDetailPeakUnits };

    // The day after the done one: the one cell shows an actual cost of 0, the batch leaves it out.
    EXPECT_TRUE(cell(PLUsageDetailActualCost, 2).isValid());
    // The batch returns a map in which a detail without a value may be missing altogether, so
    // absence is tested with contains() and not with isValid().
    const QVariantMap second = assignment->usageDetailValuesForDetails(details, false, at(2, 0), at(3, 0), Day);
    EXPECT_FALSE(second.contains(PLUsageDetailActualCost));
    EXPECT_FALSE(second.contains(PLUsageDetailActualWork));
    // Without a baseline the batch answers a zero baseline work, the one cell nothing.
    EXPECT_EQ(second.value(PLUsageDetailBaseWork), hours(0));
    EXPECT_FALSE(cell(PLUsageDetailBaseWork, 2).isValid());
    // This key was not in the requested list; the batch adds it on its own.
    EXPECT_EQ(second.value(PLUsageDetailOverallocated), false);

    // The done day itself: both show the actual work.
    const QVariantMap first = assignment->usageDetailValuesForDetails(details, false, at(1, 0), at(2, 0), Day);
    EXPECT_EQ(first.value(PLUsageDetailActualWork), hours(480));
    EXPECT_EQ(cell(PLUsageDetailActualWork, 1), hours(480));
    // A day outside holds only the over-allocation flag.
    EXPECT_EQ(assignment->usageDetailValuesForDetails(details, false, at(5, 0), at(6, 0), Day).keys(),
        QStringList { PLUsageDetailOverallocated });
}

TEST_F(AssignmentUsageDetails, ADelayedAssignmentWaitsWithoutWork)
{
    // The assignment starts a day after its task.
    auto second = addResource(QStringLiteral("Ben"));
    auto delayed = assignInProject(*second, 1.0);
    // Start and delay are set by hand to agree: Wednesday 8:00 less 480 working minutes is Tuesday
    // 8:00, the task's start asserted below.
    delayed->setStart(at(2, 8));
    delayed->setDelay(480);
    ASSERT_EQ(delayed->taskStart(), at(1, 8));
    // Tuesday lies between the task's start and the assignment's own, so the record has a value
    // with zero work. Monday, before the task, has no value at all.
    const PLUsageDetailValue waiting = delayed->usageDetailValuesFromDate(at(1, 0), at(2, 0), Day);
    EXPECT_TRUE(waiting.hasValue);
    EXPECT_EQ(waiting.work, 0);
    EXPECT_FALSE(delayed->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day).hasValue);
    // The batch shows the waiting day where the calendar works.
    const QVariantMap values
        = delayed->usageDetailValuesForDetails({ PLUsageDetailWork }, false, at(1, 0), at(2, 0), Day);
    EXPECT_TRUE(values.contains(PLUsageDetailWork));
}

TEST_F(AssignmentUsageDetails, ABudgetResourceHasNoValuesAndTakesNone)
{
    // Setting the flag is enough; the project is not settled again before the checks.
    resource->setBudget(true);
    EXPECT_FALSE(assignment->usageDetailValuesFromDate(at(0, 0), at(7, 0), Week).hasValue);
    EXPECT_FALSE(cell(PLUsageDetailWork, 2).isValid());
    EXPECT_FALSE(assignment->isUsageDetailEditable(PLUsageDetailWork, at(2, 0), at(3, 0), Day));
    QString error;
    EXPECT_FALSE(assignment->isValidUsageDetailValue(QStringLiteral("1"), PLUsageDetailWork, &error));
    // The refusal comes without a message, unlike a badly typed value on an ordinary resource.
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(AssignmentUsageDetails, EditableCellsByResourceTypeAndPeriod)
{
    // Pairs a resource type with the complete set of details it lets the user edit; any other
    // detail tried must be refused.
    struct Case
    {
        PLResourceType type;
        QStringList editable;
    };
    // Includes overtime work, baseline work and peak units, which appear in none of the cases, so
    // their refusal is tested for each type.
    const QStringList all { PLUsageDetailWork, PLUsageDetailRegularWork, PLUsageDetailOvertimeWork,
        PLUsageDetailActualWork, PLUsageDetailActualOvertimeWork, PLUsageDetailCost, PLUsageDetailActualCost,
        PLUsageDetailBaseWork, PLUsageDetailPeakUnits };
    for (const Case& c : { Case { PLResourceType::Material, { PLUsageDetailWork, PLUsageDetailActualWork } },
             Case { PLResourceType::Work,
                 { PLUsageDetailWork, PLUsageDetailRegularWork, PLUsageDetailActualWork,
                     PLUsageDetailActualOvertimeWork } },
             Case { PLResourceType::Cost, { PLUsageDetailCost, PLUsageDetailActualCost } } }) {
        // Only the type changes between rounds; assignment and period stay the same, so a
        // different answer comes from the type.
        resource->setType(c.type);
        for (const QString& detail : all)
            EXPECT_EQ(assignment->isUsageDetailEditable(detail, at(2, 0), at(3, 0), Day), c.editable.contains(detail))
                << storedValue(c.type) << detail.toStdString();
    }
    // The loop ends on the cost type, which refuses work cells for every period and would hide
    // what the period checks below are about.
    resource->setType(PLResourceType::Work);
    // A Saturday has no working time; Monday ends before the task starts; Friday begins after it.
    EXPECT_FALSE(assignment->isUsageDetailEditable(PLUsageDetailWork, at(5, 0), at(6, 0), Day));
    EXPECT_FALSE(assignment->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(0, 7), Hour));
    EXPECT_FALSE(assignment->isUsageDetailEditable(PLUsageDetailWork, at(4, 8), at(4, 9), Hour));
    // The counterpart to the refusals: same detail and type, on the task's first day.
    EXPECT_TRUE(assignment->isUsageDetailEditable(PLUsageDetailWork, at(1, 0), at(2, 0), Day));

    // Typed values: work texts, money for costs, nothing for other lines.
    QString error;
    // Empty text counts as valid for work.
    EXPECT_TRUE(assignment->isValidUsageDetailValue(QString(), PLUsageDetailWork, &error));
    EXPECT_FALSE(assignment->isValidUsageDetailValue(QStringLiteral("-3"), PLUsageDetailWork, &error));
    EXPECT_FALSE(error.isEmpty());
    // Validity is judged apart from editability: the resource is of type Work again, whose cost
    // cells are not editable, yet a cost text is accepted.
    EXPECT_TRUE(assignment->isValidUsageDetailValue(QStringLiteral("12.5"), PLUsageDetailCost, &error));
    EXPECT_FALSE(assignment->isValidUsageDetailValue(QStringLiteral("abc"), PLUsageDetailCost, &error));
    EXPECT_FALSE(assignment->isValidUsageDetailValue(QStringLiteral("1"), PLUsageDetailPeakUnits, &error));
}

TEST_F(AssignmentUsageDetails, AnAssignmentOfASummaryTaskIsReadOnly)
{
    // Giving the task a child turns it into a summary task, which makes a cell read-only that can
    // be edited without the child.
    auto child = appendTask(project, QStringLiteral("Child"), task.get());
    settleProject(project);
    ASSERT_TRUE(task->summary());
    EXPECT_FALSE(assignment->isUsageDetailEditable(PLUsageDetailWork, at(1, 0), at(2, 0), Day));
}

TEST_F(AssignmentUsageDetails, WritingInsideAPeriodWithUndoAndRedo)
{
    PLUndoManager& undo = *project.undoManager();
    // Removes anything registered during set-up, so canUndo() reports on the writes alone.
    undo.removeAllActions();
    // The same text again changes nothing.
    EXPECT_FALSE(assignment->setUsageDetailValue(hours(480), PLUsageDetailWork, at(2, 0), at(3, 0), Day, true, true));
    // A return of false means nothing was written: the contour is kept and no undo step appears.
    EXPECT_NE(assignment->workContour(), PLWorkContour::Custom);
    EXPECT_FALSE(undo.canUndo());

    ASSERT_TRUE(assignment->setUsageDetailValue(hours(240), PLUsageDetailWork, at(2, 0), at(3, 0), Day, true, true));
    // The write itself switches the contour, before the project is settled.
    EXPECT_EQ(assignment->workContour(), PLWorkContour::Custom);
    settleProject(project);
    // Wednesday drops from 480 to 240, so the total is 480 + 240 + 480 = 1200.
    EXPECT_DOUBLE_EQ(assignment->work(), 1200);
    EXPECT_EQ(cell(PLUsageDetailWork, 2), hours(240));
    EXPECT_EQ(assignment->entryStateInfos().front()->type(), PLEntryStateInfoData::CustomWorkingTime);

    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    // Undo and redo are each followed by settling, so the totals and cells are read after a
    // recalculation.
    settleProject(project);
    EXPECT_DOUBLE_EQ(assignment->work(), 1440);
    EXPECT_EQ(cell(PLUsageDetailWork, 2), hours(480));
    undo.redo();
    settleProject(project);
    EXPECT_DOUBLE_EQ(assignment->work(), 1200);
}

TEST_F(AssignmentUsageDetails, WritingBeforeAndAfterTheAssignmentExtendsIt)
{
    // Zero before the start changes nothing.
    EXPECT_FALSE(assignment->setUsageDetailValue(hours(0), PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, false));
    // The refused zero must not have moved the start to Monday.
    EXPECT_EQ(assignment->start(), at(1, 8));
    // Eight hours on the Monday before: the assignment begins there.
    ASSERT_TRUE(assignment->setUsageDetailValue(hours(480), PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, false));
    // Start and work are read without settling, so the write has to update both by itself: 1440 +
    // 480 = 1920.
    EXPECT_EQ(assignment->start(), at(0, 8));
    EXPECT_DOUBLE_EQ(assignment->work(), 1920);
    // Four hours on the Friday after: it ends there.
    EXPECT_FALSE(assignment->setUsageDetailValue(hours(0), PLUsageDetailWork, at(4, 0), at(5, 0), Day, false, false));
    ASSERT_TRUE(assignment->setUsageDetailValue(hours(240), PLUsageDetailWork, at(4, 0), at(5, 0), Day, false, false));
    // Only the day of the finish is compared, not the hour at which the four hours end.
    EXPECT_EQ(startOfDay(assignment->finish()), at(4, 0));
    // 1920 from the write on Monday plus Friday's 240.
    EXPECT_DOUBLE_EQ(assignment->work(), 2160);
}

TEST_F(AssignmentUsageDetails, ResettingSpreadsTheWorkFlatAgain)
{
    // Makes the distribution uneven first, so that the reset has something to flatten.
    ASSERT_TRUE(assignment->setUsageDetailValue(hours(240), PLUsageDetailWork, at(2, 0), at(3, 0), Day, false, false));
    // Regular work 2400 at half units lasts 4800 minutes.
    assignment->setWork(2400);
    assignment->setOvertimeWork(0);
    assignment->setUnits(0.5);
    ASSERT_TRUE(assignment->removeAllUsageDetailValuesAndNotify(false, false));
    EXPECT_EQ(assignment->duration(), 4800);
    EXPECT_EQ(assignment->splitDuration(), 0);
    EXPECT_EQ(assignment->workContour(), PLWorkContour::Flat);

    // Without units the duration stays as it was rather than dividing by zero.
    assignment->setUnits(0);
    // Kept for comparison, since with zero units no duration can be worked out from the work.
    const PLDuration before = assignment->duration();
    ASSERT_TRUE(assignment->removeAllUsageDetailValuesAndNotify(false, false));
    EXPECT_EQ(assignment->duration(), before);
}

TEST_F(AssignmentUsageDetails, ACostResourceWritesItsCostAsWorkAtItsUnits)
{
    auto money = addTypedResource(QStringLiteral("Fee"), PLResourceType::Cost);
    auto fee = assignInProject(*money, 1.0);
    // The cost is set on the assignment as a whole; settling then spreads it over the days.
    fee->setCost(300);
    fee->timephasedDataDidChange(false);
    settleProject(project);
    // Whatever Wednesday shows is written straight back below, which must count as no change.
    const QVariant shown = fee->usageDetailValueForDetail(PLUsageDetailCost, at(2, 0), at(3, 0), Day);
    ASSERT_TRUE(shown.isValid());
    EXPECT_FALSE(fee->setUsageDetailValue(shown, PLUsageDetailCost, at(2, 0), at(3, 0), Day, false, false));
    ASSERT_TRUE(
        fee->setUsageDetailValue(QStringLiteral("150"), PLUsageDetailCost, at(2, 0), at(3, 0), Day, false, false));
    EXPECT_EQ(fee->workContour(), PLWorkContour::Custom);
    // The amount is looked up in the stored distribution, which holds work and not money: 150
    // typed becomes 150 times the units, so 150 at full units.
    EXPECT_NEAR(fee->timephasedData()->usageDetailValueFromDate(at(2, 0), at(3, 0)).work, 150 * fee->units(), 1e-6);
}

TEST_F(AssignmentUsageDetails, OvertimeIsLaidOutWithTheRegularWork)
{
    // Two of the three days' hours are worked as overtime on top: the days carry all of the work.
    assignment->saveValues();
    // The old values are saved before the setter and the change is reported after it, the same
    // order as for actual work.
    assignment->setOvertimeWork(240);
    assignment->overtimeWorkDidChange(true);
    settleProject(project);
    ASSERT_DOUBLE_EQ(assignment->overtimeWork(), 240);
    const PLUsageDetailValue week = assignment->usageDetailValuesFromDate(at(0, 0), at(7, 0), Week);
    // The period's work is the total including overtime, so the 240 checked next is a part of it
    // and not an addition.
    EXPECT_NEAR(week.work, assignment->work(), 1e-6);
    EXPECT_NEAR(week.overtimeWork, 240, 1e-6);
    // The ratio is overtime to regular work, not to the total: with 1440 minutes in all it would
    // be 240 / 1200 = 0.2.
    EXPECT_NEAR(assignment->overtimeWorkRatio(), 240 / (assignment->work() - 240), 1e-12);
}

} // namespace
