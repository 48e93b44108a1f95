#include "foundation/PLException.h"
#include "foundation/PLTimescale.h"
#include "model/AssignmentTestSupport.h"
#include "model/PLProjectStateEntry.h"
#include "model/PLTimephasedData.h"
#include "model/PLUsageDetailIdentifiers.h"
#include "model/PLUsageDetailValues.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <gtest/gtest.h>

namespace {

// A task's usage over a range and per period, the per-day values rebuilt after a recalculation, and typed
// work written into a period.

constexpr int32_t Day = int32_t(PLTimelineUnitType::Day);
constexpr int32_t Hour = int32_t(PLTimelineUnitType::Hour);

class TaskUsage : public AssignmentInTask
{
protected:
    void recalculate()
    {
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
    for (const auto& [child, worker, day] :
        { std::tuple { first, resource, 0 }, std::tuple { second, resourceB, 1 } }) {
        child->setTaskMode(PLTaskMode::Automatic);
        child->setStart(at(day, 8));
        child->setDuration(480);
        child->setFinish(at(day, 17));
        child->timephasedData()->removeAllItems();
        project.addAssignment(PLAssignment::assignmentWithProject(&project, child.get(), worker.get(), 1.0));
    }
    phase->setStart(at(0, 8));
    phase->setFinish(at(1, 17));

    // A range that ends at the start holds nothing; a morning holds four hours.
    EXPECT_FALSE(first->usageDetailValueFromDate(at(0, 0), at(0, 8)).hasValue);
    const PLUsageDetailValue morning = first->usageDetailValueFromDate(at(0, 8), at(0, 12));
    EXPECT_TRUE(morning.hasValue);
    EXPECT_DOUBLE_EQ(morning.work, 240);
    EXPECT_EQ(morning.duration, 240);

    const PLUsageDetailValue both = phase->summaryUsageDetailValueFromDate(at(0, 0), at(2, 0));
    EXPECT_DOUBLE_EQ(both.work, 960);
    // The first child finishes where the range starts: only the second counts.
    const PLUsageDetailValue later = phase->summaryUsageDetailValueFromDate(at(0, 17), at(1, 12));
    EXPECT_DOUBLE_EQ(later.work, 240);
}

TEST_F(TaskUsage, ATaskWithOnlyMaterialAssignmentsAnswersItsOwnDistribution)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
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
    EXPECT_FALSE(task->baseUsageDetailValueFromDate(at(0, 0), at(2, 0)).hasValue);
    task->saveBaseline(0);
    // Later changes of the plan leave the baseline as saved.
    task->setWork(480);
    task->workDidChange();
    const PLUsageDetailValue base = task->baseUsageDetailValueFromDate(at(0, 0), at(2, 0));
    EXPECT_TRUE(base.hasValue);
    EXPECT_DOUBLE_EQ(base.work, 960);
    EXPECT_FALSE(task->baseUsageDetailValueFromDate(at(3, 0), at(4, 0)).hasValue);
}

TEST_F(TaskUsage, TheRecalculationRebuildsThePerDayValuesUpToTheProjectTask)
{
    setTaskDays(3);
    assignInProject(*resource, 1.0);
    recalculate();
    EXPECT_EQ(task->timephasedData()->usageDetailValuesCount(), 3u);
    const PLTimephasedData& projectDays = *project.projectTask()->timephasedData();
    EXPECT_DOUBLE_EQ(task->timephasedData()->usageDetailValueForDate(at(1, 0)).work, 480);
    // The task's days reach its summary, the project summary task.
    EXPECT_DOUBLE_EQ(projectDays.usageDetailValueForDate(at(0, 0)).work, 480);
    // A month period sums the days from the per-day values.
    const PLUsageDetailValue month = task->usageDetailValuesFromDate(at(-2, 0), at(26, 0), Day);
    EXPECT_DOUBLE_EQ(month.work, 1440);
    EXPECT_EQ(month.duration, 1440);
    EXPECT_DOUBLE_EQ(month.cumulativeWork, 1440);
}

TEST_F(TaskUsage, TheRecalculationGivesTheResourceTheDaysOfAllItsAssignments)
{
    // Build and Paint run side by side, the same person full time on both.
    setTaskDays(2);
    assignInProject(*resource, 1.0);
    const auto paint = appendTask(project, QStringLiteral("Paint"));
    paint->setTaskMode(PLTaskMode::Automatic);
    paint->setStart(task->start());
    paint->setDuration(960);
    paint->setFinish(task->finish());
    project.addAssignment(PLAssignment::assignmentWithProject(&project, paint.get(), resource.get(), 1.0));
    recalculate();
    ASSERT_EQ(paint->start(), task->start());

    const PLDateTime firstDay = startOfDay(task->start());
    const PLUsageDetailValue day = resource->timephasedData()->usageDetailValueForDate(firstDay);
    EXPECT_DOUBLE_EQ(day.work, 960);
    EXPECT_EQ(day.duration, 960) << "the working minutes of both assignments";
    EXPECT_TRUE(day.overAllocated);
    EXPECT_TRUE(resource->overAllocated());
    EXPECT_DOUBLE_EQ(resource->peakUnits(), 2.0);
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
    endless->setFinish(at(PLUsageDetailValues::MaxDays + 10, 17));
    endless->setDuration(480);
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();

    EXPECT_NO_THROW(recalculate());
    EXPECT_EQ(endless->timephasedData()->usageDetailValuesCount(), 0u);
    EXPECT_EQ(task->timephasedData()->usageDetailValuesCount(), 2u);
    const QString message
        = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError"));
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
    EXPECT_TRUE(task->usageDetailValueForDetail(PLUsageDetailActualWork, at(0, 0), at(1, 0), Day).isValid());
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailActualWork, at(1, 0), at(2, 0), Day).isValid());
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailPeakUnits, at(0, 0), at(1, 0), Day).isValid());
    EXPECT_FALSE(task->usageDetailValueForDetail(PLUsageDetailOverallocated, at(0, 0), at(1, 0), Day).isValid());

    const QVariantMap several = task->usageDetailValuesForDetails(
        { PLUsageDetailWork, PLUsageDetailCost, PLUsageDetailPeakUnits }, false, at(0, 0), at(1, 0), Day);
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
    EXPECT_TRUE(task->isUsageDetailEditable(PLUsageDetailRegularWork, at(0, 0), at(1, 0), Day));
    EXPECT_FALSE(task->isUsageDetailEditable(PLUsageDetailCost, at(0, 0), at(1, 0), Day));
    // A weekend holds no working time.
    EXPECT_FALSE(task->isUsageDetailEditable(PLUsageDetailWork, at(5, 0), at(6, 0), Day));
    EXPECT_FALSE(project.projectTask()->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(1, 0), Day));
    assignInProject(*addTypedResource(QStringLiteral("Sand"), PLResourceType::Material), 3.0);
    EXPECT_FALSE(task->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(1, 0), Day));

    QString message;
    EXPECT_TRUE(task->isValidUsageDetailValue(QStringLiteral("4"), PLUsageDetailRegularWork, &message));
    EXPECT_TRUE(task->isValidUsageDetailValue(QString(), PLUsageDetailWork, &message));
    EXPECT_FALSE(task->isValidUsageDetailValue(QStringLiteral("-2"), PLUsageDetailWork, &message));
    EXPECT_EQ(
        message, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterOrEqualThanZero")));
    EXPECT_FALSE(task->isValidUsageDetailValue(QStringLiteral("abc"), PLUsageDetailWork, &message));
    EXPECT_FALSE(task->isValidUsageDetailValue(QStringLiteral("4"), PLUsageDetailCost, &message));
}

TEST_F(TaskUsage, WorkWrittenIntoAPeriodAndUndone)
{
    setTaskDays(2);
    task->setWork(960);
    task->workDidChange();
    recalculate();
    document.undoManager()->removeAllActions();
    const QString shown = task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString();
    // The text the cell already shows changes nothing.
    EXPECT_FALSE(task->setUsageDetailValue(shown, PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, true));
    EXPECT_FALSE(document.undoManager()->canUndo());

    const QString twoHours = PLTask::workStringValue(120, &project);
    EXPECT_TRUE(task->setUsageDetailValue(twoHours, PLUsageDetailWork, at(0, 0), at(1, 0), Day, false, true));
    EXPECT_EQ(task->work(), 600);
    EXPECT_EQ(task->usageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).toString(), twoHours);
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    EXPECT_EQ(task->work(), 960);

    // Emptied: the period's work is 0.
    EXPECT_TRUE(task->setUsageDetailValue(QString(), PLUsageDetailWork, at(1, 0), at(2, 0), Day, false, false));
    EXPECT_EQ(task->work(), 480);
}

} // namespace
