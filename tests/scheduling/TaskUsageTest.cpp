/*
 * Checks the work, cost and duration that tasks, assignments, resources and the project summary
 * report for a stretch of time. Most tests set dates, units or work, run a recalculation that
 * builds the per-day values, and then read them as range sums, as period sums or as the text of a
 * cell. Writing goes the other way: a text typed into a period changes the task's total work and
 * can be undone. The two tests at the end build wide flat projects of their own and compare the
 * summary's sums with a second way of adding up its children. Times are in minutes, with 480 to a
 * working day.
 */
#include "foundation/PLException.h"
#include "foundation/PLTimescale.h"
#include "model/AssignmentTestSupport.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "model/timephased/PLUsageDetailSums.h"
#include "model/timephased/PLUsageDetailValues.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "scheduling/PLSummaryChildSpans.h"
#include "support/GeneratedPlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A task's usage over a range and per period, the per-day values rebuilt after a recalculation, and typed
// work written into a period.

constexpr auto Day = PLTimelineUnitType::Day;
constexpr auto Hour = PLTimelineUnitType::Hour;

// Builds on a fixture that supplies the document, the project, one task and one resource, and adds
// the recalculation that brings the per-day values up to date.
class TaskUsage : public AssignmentInTask
{
protected:
    void recalculate()
    {
        // The project is marked as waiting first, because the tests change tasks and assignments
        // directly and want a calculation whatever the flag said before.
        project.setNeedsRecalc(true);
        project.recalcProject();
    }
};

TEST_F(TaskUsage, RangeSumsOfATaskAndOfItsSummary)
{
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto first = appendTask(project, QStringLiteral("First"), phase.get());
    auto second = appendTask(project, QStringLiteral("Second"), phase.get());
    auto resourceB = addResource(QStringLiteral("Ben"));
    // First gets day 0 with the fixture's resource and Second day 1 with Ben, so the children do
    // not overlap and each holds 480 minutes of work.
    for (const auto& [child, worker, day] :
        { std::tuple { first, resource, 0 }, std::tuple { second, resourceB, 1 } }) {
        child->setTaskMode(PLTaskMode::Automatic);
        child->setStart(at(day, 8));
        child->setDuration(480);
        child->setFinish(at(day, 17));
        child->timephasedData()->removeAllItems();
        project.addAssignment(PLAssignment::assignmentWithProject(&project, child.get(), worker.get(), 1.0));
    }
    // No recalculation runs in this test, so the dates of the phase are set by hand to span both
    // children.
    phase->setStart(at(0, 8));
    phase->setFinish(at(1, 17));

    // A range that ends at the start holds nothing; a morning holds four hours.
    EXPECT_FALSE(first->usageDetailValueFromDate(at(0, 0), at(0, 8)).hasValue);
    const PLUsageDetailValue morning = first->usageDetailValueFromDate(at(0, 8), at(0, 12));
    EXPECT_TRUE(morning.hasValue);
    EXPECT_DOUBLE_EQ(morning.work, 240);
    EXPECT_EQ(morning.duration, 240);

    // Two whole days take in both children: 480 + 480 = 960.
    const PLUsageDetailValue both = phase->summaryUsageDetailValueFromDate(at(0, 0), at(2, 0));
    EXPECT_DOUBLE_EQ(both.work, 960);
    // The first child finishes where the range starts: only the second counts.
    const PLUsageDetailValue later = phase->summaryUsageDetailValueFromDate(at(0, 17), at(1, 12));
    // From the range up to 12:00 on day 1, Second contributes its morning, 08:00 to 12:00, which
    // is 240 minutes.
    EXPECT_DOUBLE_EQ(later.work, 240);
}

TEST_F(TaskUsage, ATaskWithOnlyMaterialAssignmentsAnswersItsOwnDistribution)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    // The three units of sand must not count as work: the day shows 480, half of the task's 960
    // over two days, and not a multiple of it.
    assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 3.0);
    const PLUsageDetailValue day = task->usageDetailValueFromDate(at(0, 0), at(1, 0));
    EXPECT_DOUBLE_EQ(day.work, task->timephasedData()->usageDetailValueFromDate(at(0, 0), at(1, 0)).work);
    EXPECT_DOUBLE_EQ(day.work, 480);
}

TEST_F(TaskUsage, BaselineRangesComeFromTheSavedBaselineOnly)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    // Before a baseline is saved the answer has no value at all, which differs from a value with 0
    // work.
    EXPECT_FALSE(task->baseUsageDetailValueFromDate(at(0, 0), at(2, 0)).hasValue);
    task->saveBaseline(0);
    // Later changes of the plan leave the baseline as saved.
    task->setWork(480);
    task->workDidChange();
    const PLUsageDetailValue base = task->baseUsageDetailValueFromDate(at(0, 0), at(2, 0));
    EXPECT_TRUE(base.hasValue);
    EXPECT_DOUBLE_EQ(base.work, 960);
    // The saved baseline covers days 0 and 1, so a range on day 3 has no value either.
    EXPECT_FALSE(task->baseUsageDetailValueFromDate(at(3, 0), at(4, 0)).hasValue);
}

TEST_F(TaskUsage, TheRecalculationRebuildsThePerDayValuesUpToTheProjectTask)
{
    setTaskDays(3);
    assignInProject(*resource, 1.0);
    recalculate();
    // One entry for each of the three working days of the task.
    EXPECT_EQ(task->timephasedData()->usageDetailValuesCount(), 3u);
    const PLTimephasedData& projectDays = *project.projectTask()->timephasedData();
    EXPECT_DOUBLE_EQ(task->timephasedData()->usageDetailValueForDate(at(1, 0)).work, 480);
    // The task's days reach its summary, the project summary task.
    EXPECT_DOUBLE_EQ(projectDays.usageDetailValueForDate(at(0, 0)).work, 480);
    // A month period sums the days from the per-day values.
    const PLUsageDetailValue month = task->usageDetailValuesFromDate(at(-2, 0), at(26, 0), Day);
    // The 28 days from at(-2, 0) to at(26, 0) contain the whole task: 3 x 480 = 1440. As nothing
    // was worked before the period, the cumulative work at its end is the same figure.
    EXPECT_DOUBLE_EQ(month.work, 1440);
    EXPECT_EQ(month.duration, 1440);
    EXPECT_DOUBLE_EQ(month.cumulativeWork, 1440);
}

TEST_F(TaskUsage, AManuallyScheduledTaskShowsItsWorkOnItsOwnDatesWithAndWithoutAssignments)
{
    // Wednesday and Thursday, typed into a manually scheduled task of a project that starts on Monday:
    // the engine's own dates for it lie on Monday and Tuesday.
    for (const bool assigned : { true, false }) {
        SCOPED_TRACE(assigned ? "with an assignment" : "without assignments");
        const auto manual = appendTask(project, QStringLiteral("By hand"));
        manual->setIsNull(false);
        manual->setTaskMode(PLTaskMode::Manual);
        ASSERT_TRUE(manual->setValue(QStringLiteral("2d"), QStringLiteral("PLTaskDuration"), false, false, {}));
        // The start is typed after the duration, and the finish is never set here: two days from
        // Wednesday 08:00 have to give Thursday 17:00, as asserted below.
        ASSERT_TRUE(manual->setValue(nsDateFromDateTime(at(2, 8)), QStringLiteral("PLTaskStart"), false, false, {}));
        if (assigned)
            project.addAssignment(PLAssignment::assignmentWithProject(&project, manual.get(), resource.get(), 1.0));
        else
            manual->setWork(960);
        // Without an assignment nothing supplies the work, so the branch above sets it to 960, the
        // same two days of 480 that one full-time assignment gives.
        recalculate();
        ASSERT_EQ(manual->start(), at(2, 8));
        ASSERT_EQ(manual->finish(), at(3, 17));
        for (int64_t day = 0; day < 5; ++day) {
            // Days 2 and 3 are Wednesday and Thursday. The days around them are checked for 0 as
            // well, so work left on Monday or Tuesday would fail the test.
            const double expected = day == 2 || day == 3 ? 480 : 0;
            EXPECT_DOUBLE_EQ(manual->usageDetailValuesFromDate(at(day, 0), at(day + 1, 0), Day).work, expected)
                << "day " << day;
            if (assigned) {
                EXPECT_DOUBLE_EQ(
                    manual->assignments().first()->usageDetailValuesFromDate(at(day, 0), at(day + 1, 0), Day).work,
                    expected)
                    << "the assignment's day " << day;
            }
        }
        const PLUsageDetailValue week = manual->usageDetailValuesFromDate(at(0, 0), at(7, 0), Day);
        EXPECT_DOUBLE_EQ(week.work, 960);
    }
}

TEST_F(TaskUsage, TheRecalculationGivesTheResourceTheDaysOfAllItsAssignments)
{
    // Build and Paint run side by side, the same person full time on both.
    setTaskDays(2);
    assignInProject(*resource, 1.0);
    const auto paint = appendTask(project, QStringLiteral("Paint"));
    paint->setTaskMode(PLTaskMode::Automatic);
    // Paint copies the dates of Build, so the two assignments meet on both days and demand 2.0
    // units of one person.
    paint->setStart(task->start());
    paint->setDuration(960);
    paint->setFinish(task->finish());
    project.addAssignment(PLAssignment::assignmentWithProject(&project, paint.get(), resource.get(), 1.0));
    recalculate();
    ASSERT_EQ(paint->start(), task->start());

    const PLDateTime firstDay = startOfDay(task->start());
    const PLUsageDetailValue day = resource->timephasedData()->usageDetailValueForDate(firstDay);
    // Twice 480 minutes fall on the same clock hours. Work and duration are both added up over the
    // assignments, giving 960 each, and overlapping time is not merged.
    EXPECT_DOUBLE_EQ(day.work, 960);
    EXPECT_EQ(day.duration, 960) << "the working minutes of both assignments";
    EXPECT_TRUE(day.overAllocated);
    EXPECT_TRUE(resource->overAllocated());
    EXPECT_DOUBLE_EQ(resource->peakUnits(), 2.0);
    // Seven days from the first take in both working days of both tasks: 4 x 480 = 1920.
    const PLUsageDetailValue both = resource->usageDetailValuesFromDate(firstDay, firstDay + 7 * PLMinutesPerDay, Day);
    EXPECT_DOUBLE_EQ(both.work, 1920);
    // Each task has its own assignment's days only.
    EXPECT_DOUBLE_EQ(paint->timephasedData()->usageDetailValueForDate(firstDay).work, 480);
}

TEST_F(TaskUsage, ATaskLongerThanAnyPerDayArrayIsReportedAndTheOthersStillGetTheirDays)
{
    auto endless = appendTask(project, QStringLiteral("Endless"));
    endless->setTaskMode(PLTaskMode::Automatic);
    endless->setStart(at(0, 8));
    // The finish lies ten days beyond MaxDays while the duration is a single day of 480 minutes,
    // so the excessive length comes from the dates alone.
    endless->setFinish(at(PLUsageDetailValues::MaxDays + 10, 17));
    endless->setDuration(480);
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();

    // The recalculation must swallow the problem and record it as a project error: one task that
    // cannot get its days may not stop the calculation of the rest.
    EXPECT_NO_THROW(recalculate());
    EXPECT_EQ(endless->timephasedData()->usageDetailValuesCount(), 0u);
    EXPECT_EQ(task->timephasedData()->usageDetailValuesCount(), 2u);
    const QString message
        = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError"));
    // The project may hold other errors too, so the loop looks for one entry that matches both the
    // task and the localized message.
    bool reported = false;
    for (const auto& entry : project.errors())
        reported = reported || (entry->entry().get() == endless.get() && entry->message() == message);
    EXPECT_TRUE(reported);

    // Preparing the days of that span is refused the same way as building them.
    EXPECT_THROW(endless->initUsageDetailValues(), PLException);
}

TEST_F(TaskUsage, PeriodCellsOfATask)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    recalculate();
    // A period that ends at the start is empty; one that begins at the finish is not.
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailWork, at(-1, 0), at(0, 8), Day).isValid());
    EXPECT_TRUE(task->usageDetailValueForDetail(PLUsageDetailWork, at(1, 17), at(2, 17), Day).isValid());
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString(),
        PLTask::workStringValue(480, &project));
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 8), at(0, 10), Hour).toString(),
        PLTask::workStringValue(120, &project));
    // No actual work shows in a period from the complete-through date on.
    ASSERT_EQ(task->completeThrough(), at(0, 8));
    // Complete-through stands at the task's start, day 0 at 08:00. The period of day 0 begins
    // before it and shows a value; the period of day 1 begins after it and stays empty.
    EXPECT_TRUE(task->usageDetailValueForDetail(PLUsageDetailActualWork, at(0, 0), at(1, 0), Day).isValid());
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailActualWork, at(1, 0), at(2, 0), Day).isValid());
    // Peak units and over-allocation have no cell of their own on a task, even in a period that
    // holds work.
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailPeakUnits, at(0, 0), at(1, 0), Day).isValid());
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailOverallocated, at(0, 0), at(1, 0), Day).isValid());

    const QVariantMap several = task->usageDetailValuesForDetails(
        { PLUsageDetailWork, PLUsageDetailCost, PLUsageDetailPeakUnits }, false, at(0, 0), at(1, 0), Day);
    // The over-allocation flag is in the map although it was not asked for, while peak units were
    // asked for and are left out. The last check shows a map of one entry for an empty list of
    // details and a period past the finish.
    EXPECT_EQ(several.value(PLUsageDetailOverallocated), QVariant(false));
    EXPECT_EQ(several.value(PLUsageDetailWork).toString(), PLTask::workStringValue(480, &project));
    EXPECT_TRUE(several.contains(PLUsageDetailCost));
    EXPECT_FALSE(several.contains(PLUsageDetailPeakUnits));
    EXPECT_EQ(task->usageDetailValuesForDetails({}, false, at(9, 0), at(10, 0), Day).size(), 1);
}

TEST_F(TaskUsage, WhichCellsMayBeEditedAndWhatIsValid)
{
    setTaskDays(2);
    EXPECT_TRUE(task->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(1, 0), Day));
    // Work and regular work can be typed into a task's period; cost cannot.
    EXPECT_TRUE(task->isUsageDetailEditable(PLUsageDetailRegularWork, at(0, 0), at(1, 0), Day));
    EXPECT_FALSE(task->isUsageDetailEditable(PLUsageDetailCost, at(0, 0), at(1, 0), Day));
    // A weekend holds no working time.
    EXPECT_FALSE(task->isUsageDetailEditable(PLUsageDetailWork, at(5, 0), at(6, 0), Day));
    // The project summary task refuses the edit even on a day that holds work time.
    EXPECT_FALSE(project.projectTask()->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(1, 0), Day));
    assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 3.0);
    // The same cell was editable above. A material assignment on the task is enough to close it.
    EXPECT_FALSE(task->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(1, 0), Day));

    QString message;
    EXPECT_TRUE(task->isValidUsageDetailValue(QStringLiteral("4"), PLUsageDetailRegularWork, &message));
    // An empty text is valid because clearing a cell has a meaning: it sets the work of the period
    // to 0, as WorkWrittenIntoAPeriodAndUndone shows.
    EXPECT_TRUE(task->isValidUsageDetailValue(QString(), PLUsageDetailWork, &message));
    EXPECT_FALSE(task->isValidUsageDetailValue(QStringLiteral("-2"), PLUsageDetailWork, &message));
    EXPECT_EQ(
        message, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterOrEqualThanZero")));
    EXPECT_FALSE(task->isValidUsageDetailValue(QStringLiteral("abc"), PLUsageDetailWork, &message));
    // The number itself would do; it is refused because cost is not a detail that can be typed
    // here.
    EXPECT_FALSE(task->isValidUsageDetailValue(QStringLiteral("4"), PLUsageDetailCost, &message));
}

TEST_F(TaskUsage, WorkWrittenIntoAPeriodAndUndone)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    recalculate();
    // Clears what the setup may have recorded, so that canUndo() below speaks for the writes of
    // this test alone.
    document.undoManager()->removeAllActions();
    const QString shown = task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString();
    // The text the cell already shows changes nothing.
    EXPECT_FALSE(task->setUsageDetailValue(shown, PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, true));
    EXPECT_FALSE(document.undoManager()->canUndo());

    const QString twoHours = PLTask::workStringValue(120, &project);
    EXPECT_TRUE(task->setUsageDetailValue(twoHours, PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, true));
    // Day 0 held 480 of the 960 minutes. Replacing them by 120 gives 960 - 480 + 120 = 600; day 1
    // keeps its own 480.
    EXPECT_EQ(task->work(), 600);
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString(), twoHours);
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    EXPECT_EQ(task->work(), 960);

    // Emptied: the period's work is 0.
    EXPECT_TRUE(task->setUsageDetailValue(QString(), PLUsageDetailWork, at(1, 0), at(2, 0), Day, false, false));
    // Emptying day 1 takes its 480 minutes from the 960 that the undo brought back.
    EXPECT_EQ(task->work(), 480);
}

/// A task of days working days from the day given, held there by a start-no-earlier-than date.
std::shared_ptr<PLTask> taskFrom(PLProject& project, const QString& name, int day, int64_t days)
{
    auto added = appendTask(project, name);
    added->setTaskMode(PLTaskMode::Automatic);
    // Without the constraint a calculation could pull the task to the start of the project, and
    // the tests that use this helper rely on the day they asked for.
    added->setConstraintType(PLConstraintType::StartNoEarlierThan);
    added->setConstraintDate(at(day, 8));
    added->setStart(at(day, 8));
    added->setDuration(days * 480);
    // The last day is counted in calendar days: three days from day 1 end at day 1 + 3 - 1 = 3.
    // This fits the duration only while the days asked for do not run across a weekend.
    added->setFinish(at(day + int(days) - 1, 17));
    added->timephasedData()->removeAllItems();
    return added;
}

TEST_F(TaskUsage, AnAssignmentStartingAfterItsTaskBuildsItsDaysFromItsOwnStart)
{
    setTaskDays(3);
    const auto early = assignInProject(*resource, 1.0);
    const auto ben = addResource(QStringLiteral("Ben"));
    const auto late = assignInProject(*ben, 1.0);
    // Ben works the third day only.
    late->setStart(at(2, 8));
    // The delay repeats the late start in working minutes: two days of 480 lie before day 2.
    // Start, delay, finish, duration and work have to agree with each other.
    late->setDelay(960);
    late->setFinish(at(2, 17));
    late->setDuration(480);
    late->setWork(480);
    late->timephasedData()->removeAllItems();
    // Ben's dates were changed directly on the assignment, so the task takes its totals from the
    // assignments again before the project is calculated.
    task->calculateAllValuesFromAssignments();
    recalculate();
    ASSERT_EQ(task->start(), at(0, 8));
    ASSERT_EQ(late->start(), at(2, 8));

    const PLTimephasedData& own = *late->timephasedData();
    // The array begins on the first day of the assignment, not of the task, so it has one entry
    // and day 0 has no value.
    EXPECT_EQ(own.usageDetailValuesCount(), 1u);
    EXPECT_FALSE(own.usageDetailValueForDate(at(0, 0)).hasValue);
    EXPECT_DOUBLE_EQ(own.usageDetailValueForDate(at(2, 0)).work, 480);

    // The task holds every day; its cumulative work runs on through the days Ben does not work.
    const PLTimephasedData& days = *task->timephasedData();
    ASSERT_EQ(days.usageDetailValuesCount(), 3u);
    // The first resource works 480 on each day and Ben adds 480 on the third, hence 960 there and
    // a cumulative 480, 960, 1920.
    const double work[] = { 480, 480, 960 };
    const double cumulative[] = { 480, 960, 1920 };
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(day);
        const PLUsageDetailValue value = days.usageDetailValueForDate(at(day, 0));
        EXPECT_DOUBLE_EQ(value.work, work[day]);
        EXPECT_DOUBLE_EQ(value.cumulativeWork, cumulative[day]);
    }
    EXPECT_DOUBLE_EQ(ben->timephasedData()->usageDetailValueForDate(at(2, 0)).work, 480);
    EXPECT_DOUBLE_EQ(ben->timephasedData()->usageDetailValueForDate(at(0, 0)).work, 0);
    EXPECT_DOUBLE_EQ(early->timephasedData()->usageDetailValueForDate(at(2, 0)).work, 480);
}

TEST_F(TaskUsage, AnAssignmentIsOverAllocatedWhenADaysRegularWorkExceedsItsResourcesMaximumUnits)
{
    struct Case
    {
        double units;
        double maxUnits;
        bool overAllocated;
    };
    int index = 0;
    // At 480 minutes a day, 1.5 units make 720, which exceeds a maximum of 1.0 (480) but not of
    // 2.0 (960); 0.5 units make 240 against 120 for a maximum of 0.25. Equal units and maximum are
    // no over-allocation. Each case has a worker and a task of its own, so the cases cannot add
    // up.
    for (const Case& c :
        { Case { 1.0, 1.0, false }, Case { 1.5, 1.0, true }, Case { 1.5, 2.0, false }, Case { 0.5, 0.25, true } }) {
        SCOPED_TRACE(index);
        const QString name = QStringLiteral("Case %1").arg(index++);
        const auto worker = addResource(name);
        worker->setMaxUnits(c.maxUnits);
        const auto job = taskFrom(project, name, 0, 2);
        project.addAssignment(PLAssignment::assignmentWithProject(&project, job.get(), worker.get(), c.units));
        // value(0) gives a null pointer when the list is empty, so a missing assignment fails the
        // check below instead of reading past the end.
        const auto added = job->assignments().value(0);
        ASSERT_TRUE(added);
        // A flag left from before is settled by the days.
        added->setOverAllocated(!c.overAllocated);
        recalculate();
        EXPECT_EQ(added->overAllocated(), c.overAllocated);
        EXPECT_EQ(added->timephasedData()->usageDetailValueForDate(at(1, 0)).overAllocated, c.overAllocated);
    }
}

TEST_F(TaskUsage, AResourcesDaysAreTheSumOfItsAssignmentsDays)
{
    // Anna works full time on Build (days 0 to 2) and half time on Paint (days 1 to 3).
    setTaskDays(3);
    const auto build = assignInProject(*resource, 1.0);
    const auto paint = taskFrom(project, QStringLiteral("Paint"), 1, 3);
    project.addAssignment(PLAssignment::assignmentWithProject(&project, paint.get(), resource.get(), 0.5));
    const auto painting = paint->assignments().value(0);
    ASSERT_TRUE(painting);
    recalculate();
    ASSERT_EQ(paint->start(), at(1, 8));

    const PLTimephasedData& days = *resource->timephasedData();
    // At full and half time the days come to 480, 720, 720 and 240 minutes of work. The sums are
    // compared with the assignments' own days, so cost and duration are covered without fixed
    // figures.
    for (int day = 0; day < 4; ++day) {
        SCOPED_TRACE(day);
        const PLUsageDetailValue a = build->timephasedData()->usageDetailValueForDate(at(day, 0));
        const PLUsageDetailValue b = painting->timephasedData()->usageDetailValueForDate(at(day, 0));
        const PLUsageDetailValue sum = days.usageDetailValueForDate(at(day, 0));
        EXPECT_DOUBLE_EQ(sum.work, a.work + b.work);
        EXPECT_EQ(sum.duration, a.duration + b.duration);
        EXPECT_DOUBLE_EQ(sum.cost, a.cost + b.cost);
        // Each assignment alone stays within the maximum; together they exceed it where they meet.
        EXPECT_EQ(sum.overAllocated, day == 1 || day == 2);
    }
    // Over-allocation by several assignments together is marked on the resource and its days; the
    // assignments themselves stay unmarked.
    EXPECT_FALSE(build->overAllocated());
    EXPECT_FALSE(painting->overAllocated());
    EXPECT_TRUE(resource->overAllocated());
}

} // namespace

TEST_F(TaskUsage, EmptyPeriodsAndActualWorkAfterCompleteThrough)
{
    setTaskDays(2);
    task->setWork(960);
    // Work without a distribution: the day loop finds nothing.
    task->timephasedData()->clearUsageDetailValues();
    EXPECT_FALSE(task->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day).hasValue);
    for (const QString& detail : { PLUsageDetailWork, PLUsageDetailCost, PLUsageDetailActualWork })
        EXPECT_FALSE(task->usageDetailValueForDetail(detail, at(0, 0), at(1, 0), Day).isValid());

    // A task without work shows a cost of 0 in the period where it starts, and nothing elsewhere.
    task->setWork(0);
    task->workDidChange();
    recalculate();
    // Cost answers a valid 0.0 while work stays invalid for the same period, so the two empty
    // cases must be told apart by isValid() and not by the number.
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailCost, at(0, 0), at(1, 0), Day), QVariant(0.0));
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).isValid());

    // Actual work after the complete-through date: empty alone, shown among several when there is some.
    task->setWork(960);
    task->workDidChange();
    recalculate();
    ASSERT_TRUE(task->setUsageDetailValue(
        PLTask::workStringValue(240, &project), PLUsageDetailActualWork, at(1, 0), at(2, 0), Day, false, false));
    recalculate();
    // Moved back to the start of the period after the recalculation, so that the 240 minutes of
    // actual work written to day 1 lie after the complete-through date.
    task->setCompleteThrough(at(1, 0));
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailActualWork, at(1, 0), at(2, 0), Day).isValid());
    const QVariantMap several
        = task->usageDetailValuesForDetails({ PLUsageDetailActualWork }, false, at(1, 0), at(2, 0), Day);
    EXPECT_EQ(several.value(PLUsageDetailActualWork).toString(), PLTask::workStringValue(240, &project));
}

TEST_F(TaskUsage, DroppingEveryEditedPeriodIsOneUndoStep)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    recalculate();
    const QString twoHours = PLTask::workStringValue(120, &project);
    // Makes the distribution uneven, 120 minutes on day 0 and 480 on day 1, so that there is an
    // edited period to drop.
    ASSERT_TRUE(task->setUsageDetailValue(twoHours, PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, false));
    ASSERT_EQ(task->work(), 600);
    // The edit above is no part of the step under test, so its traces are removed before the
    // periods are dropped.
    document.undoManager()->removeAllActions();

    EXPECT_TRUE(task->removeAllUsageDetailValuesAndNotify(false, true));
    recalculate();
    // The work is spread flat again over the task's days.
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString(),
        task->usageDetailValueForDetail(PLUsageDetailWork, at(1, 0), at(2, 0), Day).toString());
    ASSERT_TRUE(document.undoManager()->canUndo());
    EXPECT_EQ(document.undoManager()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionTaskWorkContourChange")));
    // No recalculation follows the undo or the redo: the cell has to be right as soon as either
    // returns.
    document.undoManager()->undo();
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString(), twoHours);
    document.undoManager()->redo();
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString(),
        task->usageDetailValueForDetail(PLUsageDetailWork, at(1, 0), at(2, 0), Day).toString());
}

// The project summary of a flat outline answers its hour periods from its children ordered by start. Every
// hour of the schedule must give what the walk over all children gives (the order is not used while the
// project waits for a calculation), field by field and bit for bit, also after a calculation moved a child
// far from where the previous order had it.
TEST(FlatOutlineUsage, HourSumsOfAWideSummaryAreThoseOfTheWalkOverEveryChild)
{
    PLProject project;
    fillGeneratedPlan(project, 1000, true);
    PLTask& summary = *project.projectTask();
    // The comparison is about the order kept by PLSummaryChildSpans, so the test stops if the plan
    // has fewer children than the minimum named there.
    ASSERT_GE(summary.childTasks().size(), PLSummaryChildSpans::MinimumChildren);
    // An inactive child adds nothing; a long one widens the window the order looks back over.
    summary.childTasks()[17]->setInactive(true);
    // 20 x 480 = 9600 minutes, twenty working days.
    summary.childTasks()[403]->setValue(qlonglong(20 * 480), QStringLiteral("PLTaskDuration"), true, false, {});
    project.setNeedsRecalc(true);
    project.recalcProject();

    // Reads every hour from the start of the first day until a day after the finish. Marking the
    // project as waiting for a calculation forces the walk over the children; no calculation is
    // run in between, so both passes read the same schedule.
    const auto hourSums = [&](bool everyChild) {
        project.setNeedsRecalc(everyChild);
        std::vector<PLUsageDetailValue> sums;
        const PLDateTime first = startOfDay(summary.start());
        for (PLDateTime from = first; from < summary.finish() + PLMinutesPerDay; from += 60)
            sums.push_back(summary.usageDetailValuesFromDate(from, from + 60, Hour));
        // The flag is cleared after either pass, so the forced walk does not leak into the next
        // reading.
        project.setNeedsRecalc(false);
        return sums;
    };
    const auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<PLUsageDetailValue> ordered = hourSums(false);
        const std::vector<PLUsageDetailValue> walked = hourSums(true);
        // A failed ASSERT here leaves this lambda only; the test itself goes on with its next
        // step.
        ASSERT_EQ(ordered.size(), walked.size());
        int withWork = 0;
        for (size_t hour = 0; hour < ordered.size(); ++hour) {
            SCOPED_TRACE(hour);
            EXPECT_EQ(ordered[hour].hasValue, walked[hour].hasValue);
            // Plain EXPECT_EQ is meant: EXPECT_DOUBLE_EQ would let differences in the last bits
            // pass, and the two ways must add in a manner that gives identical bits.
            EXPECT_EQ(ordered[hour].work, walked[hour].work);
            EXPECT_EQ(ordered[hour].cumulativeWork, walked[hour].cumulativeWork);
            EXPECT_EQ(ordered[hour].cost, walked[hour].cost);
            EXPECT_EQ(ordered[hour].actualWork, walked[hour].actualWork);
            EXPECT_EQ(ordered[hour].duration, walked[hour].duration);
            withWork += walked[hour].work > 0 ? 1 : 0;
        }
        // Guards against an empty success, where both ways agree because no hour holds work.
        EXPECT_GT(withWork, 0);
    };
    expectSame("as generated");

    // A constraint moves one child a month later: the next calculation's order has it there.
    PLTask& moved = *summary.childTasks()[250];
    moved.setConstraintType(PLConstraintType::StartNoEarlierThan);
    // The new date is taken from the start the last calculation gave, so the shift is 30 calendar
    // days whatever the generated plan looks like.
    moved.setConstraintDate(moved.start() + 30 * PLMinutesPerDay);
    project.setNeedsRecalc(true);
    project.recalcProject();
    // Makes sure the child really lies far behind its neighbour in the outline, so that row order
    // and start order differ before the sums are compared again.
    ASSERT_GT(moved.start(), summary.childTasks()[249]->finish() + 10 * PLMinutesPerDay);
    expectSame("after a child moved");
}

// The project summary of a flat outline shows, hour by hour and day by day, what its tasks add up to: tasks
// of part days that cross nights, lunch breaks and weekends, some with a resource paid by the minute, some
// with a fixed cost, some half done.
TEST(FlatOutlineUsage, HourAndDaySumsOfTheProjectSummaryAreThoseOfItsTasks)
{
    PLProject project;
    const PLDateTime monday = dateTimeFromYearMonthDay(2025, 1, 6);
    project.setStartDate(monday + 8 * 60);
    QList<std::shared_ptr<PLResource>> resources;
    for (int index = 0; index < 3; ++index) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QStringLiteral("R%1").arg(index));
        auto rate = PLResourceCostRateTableItem::costRateTableItem();
        // The rate runs to the distant future so that it covers every date of the schedule. The
        // table is emptied before the item is added, so no earlier rate stands beside it.
        rate->setEndDate(PLDistantFutureDateTime);
        rate->setStandardRate(1 + index);
        resource->costRateTableA().clear();
        resource->addCostRateItems({ rate }, 0);
        resource->costRateTableDidChange(false);
        project.insertResourceAtIndex(resource, index);
        resources.append(resource);
    }
    PLTask& summary = *project.projectTask();
    const int count = int(PLSummaryChildSpans::MinimumChildren) + 44;
    for (int index = 0; index < count; ++index) {
        // 90 minutes to almost a day, starting at quarter hours from 8:00 to past noon over two weeks.
        auto task = PLTask::taskWithProject(
            &project, QStringLiteral("T%1").arg(index), project.startDate(), 90 * (1 + index % 5));
        // The remainders mix lengths, days and start times without random numbers. Task 23, for
        // example, lasts 90 x 4 = 360 minutes and may start on day 3, a Thursday, at 08:00 + 15 x
        // 4 minutes = 09:00. Day offsets 5 and 6 fall on the weekend.
        task->setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        summary.addChildTask(task);
        task->setConstraintType(PLConstraintType::StartNoEarlierThan);
        task->setConstraintDate(monday + (index % 10) * PLMinutesPerDay + 8 * 60 + 15 * (index % 19));
        if (index % 3 == 0)
            project.addAssignment(PLAssignment::assignmentWithProject(
                &project, task.get(), resources[index % resources.size()].get(), index % 2 ? 0.5 : 1.0));
        if (index % 7 == 0)
            task->setFixedCost(25);
    }
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
    // Progress is entered after a first calculation has given the tasks their dates, on every
    // fourth task; the second calculation then carries it into the days.
    for (int index = 0; index < count; index += 4)
        summary.childTasks()[index]->setPercentCompleteInternal(50);
    project.setNeedsRecalc(true);
    project.recalcProject();
    // While a calculation is pending the summary would walk its children instead of using their
    // order, and the order would go untested.
    ASSERT_FALSE(project.needsRecalc());

    // Adds up the children's own values for each period and compares them with the summary's. The
    // number of periods with work is returned so that the caller can tell a real comparison from
    // one of empty periods.
    const auto expectSums = [&](PLTimelineUnitType unit, PLDateTime length) {
        int withWork = 0;
        for (PLDateTime from = startOfDay(summary.start()); from < summary.finish() + PLMinutesPerDay; from += length) {
            SCOPED_TRACE(from);
            PLUsageDetailValue tasks;
            for (const auto& task : summary.childTasks())
                addCountedUsage(tasks, task->usageDetailValuesFromDate(from, from + length, unit));
            const PLUsageDetailValue shown = summary.usageDetailValuesFromDate(from, from + length, unit);
            // The two sums may be formed in a different order, so a difference of a few last bits
            // is accepted here.
            EXPECT_DOUBLE_EQ(shown.work, tasks.work);
            EXPECT_DOUBLE_EQ(shown.actualWork, tasks.actualWork);
            EXPECT_DOUBLE_EQ(shown.cost, tasks.cost);
            EXPECT_DOUBLE_EQ(shown.actualCost, tasks.actualCost);
            withWork += tasks.work > 0 ? 1 : 0;
        }
        return withWork;
    };
    {
        SCOPED_TRACE("hours");
        EXPECT_GT(expectSums(Hour, 60), 40);
    }
    {
        SCOPED_TRACE("days");
        // Day offsets 0 to 9 from a Monday touch eight working days, 0 to 4 and 7 to 9, so at
        // least that many must hold work.
        EXPECT_GE(expectSums(Day, PLMinutesPerDay), 8);
    }
}
