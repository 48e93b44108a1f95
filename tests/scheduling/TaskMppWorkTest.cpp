#include "model/AssignmentTestSupport.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"

#include <gtest/gtest.h>

namespace {

// Timephased work records of an MPP file taken over by a task and by its assignments, and the task's values
// that follow from them.

PLMppTimephasedWorkDataItem workRecord(int32_t duration, double regular, double actualRegular = 0)
{
    PLMppTimephasedWorkDataItem record;
    record.duration = duration;
    record.regularWork = regular;
    record.actualRegularWork = actualRegular;
    return record;
}

/// Three days: the first worked and done, the second without work, the third to do.
QList<PLMppTimephasedWorkDataItem> doneSplitToDo()
{
    return { workRecord(480, 480, 480), workRecord(480, 0), workRecord(480, 480) };
}

class TaskMppWork : public AssignmentInTask
{
};

TEST_F(TaskMppWork, ATaskTakesItsDatesWorkAndSectionsFromItsRecords)
{
    setTaskDays(3);
    task->setWork(1440);
    task->setCost(999);
    task->addMppTimephasedWork(doneSplitToDo());

    EXPECT_TRUE(task->hadMppTimephasedWork());
    EXPECT_EQ(task->start(), at(0, 8));
    EXPECT_EQ(task->finish(), at(2, 17));
    EXPECT_EQ(task->splitDuration(), 480);
    EXPECT_EQ(task->duration(), 960);
    EXPECT_EQ(task->work(), 960);
    EXPECT_EQ(task->actualWork(), 480);
    // Costs start again from the fixed cost (none here).
    EXPECT_DOUBLE_EQ(task->cost(), 0);
    EXPECT_GT(task->percentComplete(), 0);

    // The day without work is a split of the bar.
    const auto& sections = task->taskSections();
    ASSERT_EQ(sections.size(), 3);
    EXPECT_FALSE(sections[0]->isSplit());
    EXPECT_TRUE(sections[1]->isSplit());
    EXPECT_FALSE(sections[2]->isSplit());
    EXPECT_EQ(sections[1]->start(), at(1, 8));
}

TEST_F(TaskMppWork, WorkOfTheRecordsIsTruncatedToWholeMinutes)
{
    setTaskDays(1);
    task->addMppTimephasedWork({ workRecord(480, 480.7, 100.9) });
    EXPECT_EQ(task->work(), 480);
    EXPECT_EQ(task->actualWork(), 100);
}

TEST_F(TaskMppWork, ATaskLeftWithoutDurationBecomesAMilestone)
{
    setTaskDays(1);
    task->rebuildSections();
    // The one day holds no work: it is all split.
    task->addMppTimephasedWork({ workRecord(480, 0) });

    EXPECT_TRUE(task->hadMppTimephasedWork());
    EXPECT_EQ(task->duration(), 0);
    EXPECT_TRUE(task->milestone());
    EXPECT_EQ(task->finish(), task->start());
    EXPECT_TRUE(task->taskSections().isEmpty());
    // Its distribution is one plain period again.
    ASSERT_EQ(task->timephasedData()->data().size(), 1);
    EXPECT_FALSE(task->timephasedData()->data()[0].isSplit());
}

TEST_F(TaskMppWork, AnAssignmentTakesItsValuesFromItsRecordsAndItsTaskFollows)
{
    setTaskDays(3);
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 2) }, 0);
    const auto assignment = assignInProject(*resource, 1.0);
    assignment->addMppTimephasedWork(doneSplitToDo());

    EXPECT_EQ(assignment->start(), at(0, 8));
    EXPECT_EQ(assignment->finish(), at(2, 17));
    EXPECT_EQ(assignment->splitDuration(), 480);
    EXPECT_DOUBLE_EQ(assignment->work(), 960);
    EXPECT_DOUBLE_EQ(assignment->actualWork(), 480);
    EXPECT_EQ(assignment->actualStart(), at(0, 8));
    EXPECT_EQ(assignment->percentWorkComplete(), 50);
    EXPECT_DOUBLE_EQ(assignment->calcUnits(), 960.0 / double(assignment->duration()));
    EXPECT_DOUBLE_EQ(assignment->cost(), 1920);

    task->calculateAllValuesFromAssignments();
    EXPECT_EQ(task->work(), 960);
    EXPECT_EQ(task->actualWork(), 480);
    EXPECT_EQ(task->splitDuration(), 480);
    EXPECT_DOUBLE_EQ(task->cost(), 1920);
    const auto& sections = task->taskSections();
    ASSERT_EQ(sections.size(), 3);
    EXPECT_TRUE(sections[1]->isSplit());
}

TEST_F(TaskMppWork, ACostAssignmentsWorkFollowsItsCost)
{
    setTaskDays(2);
    const auto fee = addTypedResource(QStringLiteral("Fee"), PLResourceType::Cost);
    struct Case
    {
        double cost;
        bool periodsWithWork;
    };
    for (const Case& c : { Case { 0, false }, Case { 50, true } }) {
        SCOPED_TRACE(c.cost);
        const auto assignment = create(*fee, PLCostResourceUnits);
        assignment->setCost(c.cost);
        assignment->addMppTimephasedWork({ workRecord(480, 480), workRecord(480, 480) });
        EXPECT_DOUBLE_EQ(assignment->units(), PLCostResourceUnits);
        EXPECT_DOUBLE_EQ(assignment->calcUnits(), PLCostResourceUnits);
        EXPECT_DOUBLE_EQ(assignment->work(), PLCostResourceUnits * c.cost);
        EXPECT_DOUBLE_EQ(assignment->overtimeWork(), 0);
        // Only an assignment with a cost carries the records' work in its periods.
        EXPECT_EQ(assignment->timephasedData()->work() > 0, c.periodsWithWork);
    }
}

} // namespace
