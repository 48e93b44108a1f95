/*
 * Checks how doResourcesPass rebuilds a work resource's start, finish, work, cost and percentage
 * from its assignments. The fixture provides two tasks and one resource, and assign gives each
 * assignment its numbers by hand, so the sums can be checked without a schedule calculation.
 */
#include "SchedulingTestSupport.h"
#include "model/assignments/PLAssignment.h"

namespace {

class ResourcePass : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        a = task(QStringLiteral("A"));
        b = task(QStringLiteral("B"));
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    }

    std::shared_ptr<PLAssignment> assign(
        PLTask& to, PLDateTime start, PLDateTime finish, double work, double actualWork = 0, double cost = 0)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, &to, anna.get());
        project.setMultipleAssignments(true);
        project.addAssignment(assignment);
        project.setMultipleAssignments(false);
        // Set after adding, so these values replace whatever adding gave the assignment, and the
        // pass sums exactly the numbers of the test.
        assignment->setStart(start);
        assignment->setFinish(finish);
        assignment->setWork(work);
        assignment->setActualWork(actualWork);
        assignment->setCost(cost);
        return assignment;
    }

    std::shared_ptr<PLTask> a;
    std::shared_ptr<PLTask> b;
    std::shared_ptr<PLResource> anna;
};

TEST_F(ResourcePass, AResourceWithoutAssignmentsHasNoSpanAndNoTotals)
{
    // Stale values, which the pass has to clear rather than keep.
    anna->setStart(at(0, 8));
    anna->setWork(600);
    anna->setPercentWorkComplete(40);
    project.doResourcesPass();
    EXPECT_EQ(anna->start(), PLNoDate);
    EXPECT_EQ(anna->finish(), PLNoDate);
    EXPECT_EQ(anna->work(), 0);
    EXPECT_EQ(anna->cost(), 0);
    EXPECT_EQ(anna->percentWorkComplete(), 0);
    EXPECT_EQ(anna->peakUnits(), 0);
}

TEST_F(ResourcePass, SumsItsAssignmentsAndSpansThemInStartOrder)
{
    // 4 to 9 March is assigned before 2 to 5 March.
    const auto later = assign(*b, at(1, 8), at(6, 17), 1200, 300, 50);
    const auto earlier = assign(*a, at(-1, 8), at(2, 17), 600, 0, 25);
    // The pass also sorts the resource's list: the later assignment was added first and ends at
    // index 1.
    project.doResourcesPass();
    EXPECT_EQ(anna->start(), at(-1, 8));
    EXPECT_EQ(anna->finish(), at(6, 17));
    EXPECT_EQ(anna->work(), 1800);
    EXPECT_EQ(anna->actualWork(), 300);
    EXPECT_EQ(anna->cost(), 75);
    ASSERT_EQ(anna->assignments().size(), 2);
    EXPECT_EQ(anna->assignments()[0], earlier);
    EXPECT_EQ(anna->assignments()[1], later);
}

TEST_F(ResourcePass, PercentWorkCompleteIsRoundedAndNeverDividesByZero)
{
    const struct
    {
        // 600 of 1800 minutes are 33.3 percent and become 33; 1200 are 66.7 and become 67. With no
        // work the result is 0 even when 60 minutes are done.
        double work;
        double actualWork;
        int64_t percent;
    } cases[] = {
        { 30 * 60, 10 * 60, 33 },
        { 30 * 60, 20 * 60, 67 },
        { 0, 0, 0 },
        { 0, 60, 0 },
    };
    const auto assignment = assign(*a, at(0, 8), at(0, 17), 0);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.work);
        assignment->setWork(testCase.work);
        assignment->setActualWork(testCase.actualWork);
        project.doResourcesPass();
        EXPECT_EQ(anna->percentWorkComplete(), testCase.percent);
    }
}

TEST_F(ResourcePass, AssignmentsWithoutDatesLeaveTheSpanOpen)
{
    // Neither placeholder date may enter the span, or the distant future would become the finish;
    // the work still counts.
    assign(*a, PLNoDate, PLDistantFutureDateTime, 480);
    project.doResourcesPass();
    EXPECT_EQ(anna->start(), PLNoDate);
    EXPECT_EQ(anna->finish(), PLNoDate);
    EXPECT_EQ(anna->work(), 480);
}

} // namespace
