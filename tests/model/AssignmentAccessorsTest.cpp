/*
 * Checks the getters and setters of an assignment directly, without the reactions that normally
 * follow an edit. The fixture supplies a project, a task and a resource; most tests take a plain
 * assignment from its helper, write values into it and read back what was kept as the old value,
 * derived from other values or passed on to the task. Dates count minutes, so plain numbers can be
 * added to them. The last test covers the separate kind of assignment that represents a whole
 * task.
 */
#include "AssignmentTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLSummaryAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The assignment's property layer: the old values its setters keep, the values it reads from its task,
// resource and baseline 0, variances, texts and the dates record.

class AssignmentAccessors : public AssignmentInTask
{
protected:
    // The assignment has to be put into the project's list by hand, because the identity test
    // looks up its index there. No dates, work or units are set here, so a test sets the values it
    // depends on.
    std::shared_ptr<PLAssignment> bare()
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), resource.get());
        project.addAssignment(assignment);
        return assignment;
    }
};

TEST_F(AssignmentAccessors, SettersKeepTheOldValues)
{
    auto a = bare();
    a->setStart(at(0, 8));
    // The calculated start replaces what start() returns, and the Monday value it displaces
    // becomes the old start. The finish below keeps its old value the same way.
    a->setCalcStart(at(1, 8));
    EXPECT_EQ(a->oldStart(), at(0, 8));
    EXPECT_EQ(a->start(), at(1, 8));
    a->setFinish(at(2, 17));
    a->setCalcFinish(at(3, 17));
    EXPECT_EQ(a->oldFinish(), at(2, 17));
    a->setDuration(480);
    a->setDuration(960);
    EXPECT_EQ(a->oldDuration(), 480);
    a->setWork(100);
    a->setWork(200);
    EXPECT_EQ(a->oldWork(), 100);
    a->setActualWork(10);
    a->setActualWork(20);
    EXPECT_EQ(a->oldActualWork(), 10);
    a->setOvertimeWork(5);
    a->setOvertimeWork(6);
    EXPECT_EQ(a->oldOvertimeWork(), 5);
    a->setActualOvertimeWork(1);
    a->setActualOvertimeWork(2);
    EXPECT_EQ(a->oldActualOvertimeWork(), 1);

    // The cost keeps the work of the moment, even right after a work edit.
    a->setCost(50);
    // This edit alone would leave 200 as the old work. The cost setter after it stores the current
    // work too, so oldWork() ends at 300 while oldCost() holds the replaced 50.
    a->setWork(300);
    a->setCost(70);
    EXPECT_EQ(a->oldCost(), 50);
    EXPECT_EQ(a->oldWork(), 300);
    // Setting the actual cost also stores the current cost (70) and the current actual work (20)
    // as old values, although neither of them changes here.
    a->setActualCost(7);
    EXPECT_EQ(a->oldCost(), 70);
    EXPECT_EQ(a->oldActualCost(), 0);
    EXPECT_EQ(a->oldActualWork(), 20);

    // Units move the peak units along; the peak units alone leave the units.
    a->setUnits(0.5);
    a->setUnits(0.75);
    EXPECT_EQ(a->oldUnits(), 0.5);
    EXPECT_EQ(a->peakUnits(), 0.75);
    // calcUnits() follows the peak units, so it reads 2.0 while units() still answers 0.75.
    a->setPeakUnits(2.0);
    EXPECT_EQ(a->units(), 0.75);
    EXPECT_EQ(a->calcUnits(), 2.0);
}

TEST_F(AssignmentAccessors, UnitStringParsesWithoutTouchingThePeakUnits)
{
    auto a = bare();
    a->setUnits(1.0);
    // A peak that differs from both the old and the new units shows whether parsing a text moves
    // it, as setUnits() would.
    a->setPeakUnits(0.9);
    a->setUnitString(QString());
    EXPECT_EQ(a->units(), 1.0);
    a->setUnitString(QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(a->units(), 0.5);
    EXPECT_EQ(a->oldUnits(), 1.0);
    EXPECT_EQ(a->peakUnits(), 0.9);
    EXPECT_EQ(a->unitString(), QStringLiteral("50%"));
}

TEST_F(AssignmentAccessors, DescriptionAndCaptionByResourceType)
{
    auto a = bare();
    // Full units are left out of the description; other units of a work resource follow the name
    // in brackets.
    a->setUnits(1.0);
    EXPECT_EQ(a->description(), QStringLiteral("Anna"));
    EXPECT_EQ(a->caption(), QStringLiteral("Build -> Anna"));
    a->setUnits(0.5);
    EXPECT_EQ(a->description(), QStringLiteral("Anna (50%)"));
    // For a cost resource the brackets hold the formatted cost instead of the units, and for a
    // material its unit text.
    resource->setType(PLResourceType::Cost);
    a->setCost(12);
    EXPECT_EQ(
        a->description(), QStringLiteral("Anna (%1)").arg(project.sharedCurrencyFormatter().stringFromNumber(12)));
    resource->setType(PLResourceType::Material);
    EXPECT_EQ(a->description(), QStringLiteral("Anna (%1)").arg(a->unitString()));

    // Without a resource: material answers, nothing to adjust, no text.
    a->setResource(nullptr);
    EXPECT_EQ(a->resourceType(), PLResourceType::Material);
    EXPECT_FALSE(a->shouldAdjustWork());
    EXPECT_TRUE(a->description().isEmpty());
    EXPECT_EQ(a->costPerUse(), 0);
}

TEST_F(AssignmentAccessors, VariancesAgainstBaselineZero)
{
    auto a = bare();
    a->setStart(at(2, 8));
    // No baseline start: no variance, whatever the start.
    EXPECT_EQ(a->startVariance(), 0);
    a->setBaseStart(at(0, 8));
    a->setBaseFinish(at(0, 17));
    // One minute short of a full day of 1440 minutes: the finish variance comes back as the plain
    // 1439, without conversion to working time.
    a->setFinish(at(0, 17) + 1439);
    // Two calendar days count as two working days of 480 minutes.
    EXPECT_EQ(a->startVariance(), 960);
    EXPECT_EQ(a->finishVariance(), 1439);
    // With an elapsed duration the same two days count in full: 2 x 1440 = 2880 instead of 2 x 480
    // = 960.
    task->setDurationEnumerated(true);
    EXPECT_EQ(a->startVariance(), 2880);

    a->setWork(600);
    a->setBaseWork(480);
    a->setCost(30);
    a->setBaseCost(20);
    // The budget setters write into baseline 0 itself, so the value can be read from the baseline
    // as well as through the assignment.
    a->setBaseWorkBudget(5);
    a->setBaseCostBudget(6);
    EXPECT_EQ(a->workVariance(), 120);
    EXPECT_EQ(a->costVariance(), 10);
    EXPECT_EQ(a->baselineAtIndex(0)->workBudget(), 5);
    EXPECT_EQ(a->baseCostBudget(), 6);
}

TEST_F(AssignmentAccessors, DatesRecordRoundTrip)
{
    auto a = bare();
    task->setConstraintType(PLConstraintType::MustStartOn);
    task->setConstraintDate(at(0, 8));
    a->setStart(at(0, 8));
    a->setFinish(at(0, 17));
    a->setDuration(480);
    PLDateData dates;
    // A marker value: getDates() fills the record but must leave the split duration alone, so 33
    // has to survive the call.
    dates.splitDuration = 33;
    a->getDates(&dates);
    EXPECT_EQ(dates.start, at(0, 8));
    EXPECT_EQ(dates.duration, 480);
    EXPECT_EQ(dates.constraintType, PLConstraintType::MustStartOn);
    EXPECT_EQ(dates.constraintDate, at(0, 8));
    EXPECT_EQ(dates.earlyStart, PLNoDate);
    EXPECT_EQ(dates.splitDuration, 33);

    a->setUnits(0.5);
    a->setOvertimeWork(60);
    dates.start = at(1, 8);
    dates.finish = at(2, 17);
    dates.duration = 960;
    // Taking the record over keeps the replaced start and duration as old values and works out the
    // work again: 960 minutes at 0.5 units plus 60 of overtime is 540.
    a->setDates(dates);
    EXPECT_EQ(a->oldStart(), at(0, 8));
    EXPECT_EQ(a->oldDuration(), 480);
    EXPECT_EQ(a->finish(), at(2, 17));
    EXPECT_DOUBLE_EQ(a->work(), 960 * 0.5 + 60);
}

TEST_F(AssignmentAccessors, DerivedUnitsOfAMaterialNeverDivideByZero)
{
    auto a = bare();
    resource->setType(PLResourceType::Material);
    a->setWork(120);
    // A material without task duration answers 0 rather than an infinite number. With a duration
    // of 60 the work of 120 gives 2.0, while a work resource answers its own units.
    a->setTaskDuration(0);
    EXPECT_EQ(a->derivedUnits(), 0);
    a->setTaskDuration(60);
    EXPECT_DOUBLE_EQ(a->derivedUnits(), 2.0);
    resource->setType(PLResourceType::Work);
    a->setUnits(0.25);
    EXPECT_DOUBLE_EQ(a->derivedUnits(), 0.25);

    a->setWork(600);
    a->setOvertimeWork(0);
    EXPECT_EQ(a->overtimeWorkRatio(), 0);
    // The ratio is overtime to regular work, and the regular work is the total less the overtime:
    // 120 / (600 - 120) = 0.25.
    a->setOvertimeWork(120);
    EXPECT_DOUBLE_EQ(a->overtimeWorkRatio(), 120.0 / 480.0);
    a->setWork(120);
    EXPECT_DOUBLE_EQ(a->overtimeWorkRatio(), 120) << "no regular work: the overtime itself";
}

TEST_F(AssignmentAccessors, TextsOfWorkAndOvertime)
{
    auto a = bare();
    a->setWork(480);
    a->setOvertimeWork(60);
    EXPECT_EQ(a->workString(), PLAssignment::workStringValue(480, &project, PLResourceType::Work, QString()));
    EXPECT_FALSE(a->overtimeWorkString().isEmpty());
    // A material has no overtime text, even though the 60 minutes of overtime are still set.
    resource->setType(PLResourceType::Material);
    EXPECT_TRUE(a->overtimeWorkString().isEmpty());
}

TEST_F(AssignmentAccessors, DelayPlacesTheTaskStartBeforeTheStart)
{
    setTaskDays(2);
    auto a = assignInProject(*resource, 1.0);
    a->setStart(at(1, 8));
    // The delay is taken off in working time: 480 minutes before Tuesday 08:00 is Monday 08:00,
    // not Tuesday midnight.
    a->setDelay(480);
    EXPECT_EQ(a->delay(), 480);
    EXPECT_EQ(a->taskStart(), at(0, 8));
}

TEST_F(AssignmentAccessors, IdentityAndTheTasksValues)
{
    auto first = bare();
    auto second = bare();
    EXPECT_EQ(second->assignmentId(), project.indexOfAssignment(second.get()));
    // The number set here is what ID() returns. assignmentId() keeps answering with the position
    // in the project's list.
    second->setAssignmentId(77);
    EXPECT_EQ(second->ID(), 77);
    EXPECT_NE(second->assignmentId(), 77u);
    EXPECT_EQ(first->entryTypeString(), QStringLiteral("PLAssignmentType"));
    EXPECT_EQ(PLAssignment::entryTypes(), QStringList { QStringLiteral("PLAssignmentType") });
    // The task type has no value of its own on the assignment; setting it changes the task.
    first->setTaskType(PLTaskType::FixedDuration);
    EXPECT_EQ(task->taskType(), PLTaskType::FixedDuration);
    EXPECT_EQ(first->calendar(), first->calcCalendar());
}

TEST_F(AssignmentAccessors, ASummaryAssignmentStandsForItsTask)
{
    setTaskDays(2);
    // Dates and duration are those of the task, while the work is 0 and there is no resource. It
    // has uid 0, yet still gets a guid.
    const auto summary = PLSummaryAssignment::createWithTask(task.get());
    EXPECT_EQ(summary->task(), task.get());
    EXPECT_EQ(summary->resource(), nullptr);
    EXPECT_EQ(summary->uid(), 0);
    EXPECT_FALSE(summary->guid().isEmpty());
    EXPECT_EQ(summary->units(), 100.0);
    EXPECT_EQ(summary->work(), 0);
    EXPECT_EQ(summary->start(), task->start());
    EXPECT_EQ(summary->taskStart(), task->start());
    EXPECT_EQ(summary->completeThrough(), task->start());
    EXPECT_EQ(summary->finish(), task->finish());
    EXPECT_EQ(summary->duration(), task->duration());
    EXPECT_EQ(summary->actualStart(), PLNoDate);
    EXPECT_EQ(summary->project(), &project);
    ASSERT_NE(summary->calcCalendar(), nullptr);
    EXPECT_EQ(summary->calcCalendar()->name(), QStringLiteral("CalcCalendar"));
    EXPECT_EQ(summary->timephasedData()->parent(), nullptr);
    // Made silently: in no list of the task or the project.
    EXPECT_FALSE(task->assignments().contains(summary));
    EXPECT_EQ(project.indexOfAssignment(summary.get()), PLNotFound);
}

} // namespace
