/*
 * Checks what a task derives from its progress: percentages, actual dates, complete-through,
 * resume, actual duration and status. The tests set the inputs by hand and then call one
 * calculation method, so the setters have to come first; a single test runs the whole project
 * recalculation instead. Where a table reuses one task, each round overwrites the inputs that
 * vary. Durations are working minutes, 480 to a standard day.
 */
#include "SchedulingTestSupport.h"
#include "model/assignments/PLAssignment.h"

// Durations, progress and status derived from a task's dates and actuals, on the standard calendar
// (Monday to Friday, 8-12 and 13-17; day 0 is Monday 2025-03-03).

namespace {

class ProgressStatus : public SchedulingProject
{
protected:
    // Hides the base class's task, which is why the call below is qualified: an unqualified lookup
    // would stop at this overload, whose second parameter is the minutes. durationDidChange comes
    // after the setter, so it sees the new duration.
    std::shared_ptr<PLTask> task(const QString& name, PLDuration minutes, PLTask* parent = nullptr)
    {
        auto added = SchedulingProject::task(name, parent);
        added->setDuration(minutes);
        added->durationDidChange();
        return added;
    }
};

TEST_F(ProgressStatus, ProgressOfATaskWithoutAssignmentsFollowsItsActualDuration)
{
    const struct
    {
        // Of 2400 planned minutes, 960 are 40 percent: two full days, so the task is complete
        // through Tuesday 17:00 and resumes at the next working time, Wednesday 8:00. At 100
        // percent nothing is left to resume, and all three dates are the finish.
        PLDuration actual;
        int64_t percent;
        PLDateTime actualFinish;
        PLDateTime completeThrough;
        PLDateTime resume;
        bool estimated;
    } cases[] = {
        { 960, 40, PLNoDate, at(1, 17), at(2, 8), true },
        { 2400, 100, at(4, 17), at(4, 17), at(4, 17), false },
        // More done than planned is still 100 percent.
        { 3000, 100, at(4, 17), at(4, 17), at(4, 17), false },
        { 0, 0, PLNoDate, at(0, 8), at(0, 8), true },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.actual);
        // A fresh task for each case, so an actual finish or a cleared estimated flag does not
        // carry over to the next.
        const auto t = task(QStringLiteral("T"), 5 * 480);
        ASSERT_TRUE(t->estimated());
        t->setActualDuration(testCase.actual);
        t->calculateProgress();
        EXPECT_EQ(t->percentComplete(), testCase.percent);
        EXPECT_EQ(t->actualStart(), testCase.actual > 0 ? at(0, 8) : PLNoDate);
        EXPECT_EQ(t->actualFinish(), testCase.actualFinish);
        EXPECT_EQ(t->completeThrough(), testCase.completeThrough);
        EXPECT_EQ(t->resume(), testCase.resume);
        EXPECT_EQ(t->estimated(), testCase.estimated);
    }
}

// With a duration of 0 there is no share of minutes to measure, so the percentage has to be given.
// At 100 percent both actual dates fall on the milestone's own moment, the project start; at 0
// neither is set.
TEST_F(ProgressStatus, AMilestoneIsDoneOnlyByItsPercentage)
{
    const auto done = task(QStringLiteral("Done"), 0);
    done->setPercentComplete(100);
    done->calculateProgress();
    EXPECT_EQ(done->actualStart(), at(0, 8));
    EXPECT_EQ(done->actualFinish(), at(0, 8));
    EXPECT_FALSE(done->estimated());

    const auto open = task(QStringLiteral("Open"), 0);
    open->calculateProgress();
    EXPECT_EQ(open->percentComplete(), 0);
    EXPECT_EQ(open->actualStart(), PLNoDate);
    EXPECT_EQ(open->actualFinish(), PLNoDate);
}

TEST_F(ProgressStatus, ASummaryTakesItsProgressFromItsChildren)
{
    const auto summary = task(QStringLiteral("S"), 480);
    const auto first = task(QStringLiteral("M1"), 0, summary.get());
    const auto second = task(QStringLiteral("M2"), 0, summary.get());
    ASSERT_TRUE(summary->summary());
    const struct
    {
        int64_t secondPercent;
        int64_t summaryPercent;
    } milestones[] = { { 100, 100 }, { 0, 0 } };
    // With a summary duration of 0 there are no minutes to weigh, so the children's percentages
    // decide: two finished milestones make 100, and one unfinished among them makes 0, not 50.
    first->setPercentComplete(100);
    for (const auto& testCase : milestones) {
        second->setPercentComplete(testCase.secondPercent);
        summary->setSummaryDuration(0);
        summary->calculateProgress();
        EXPECT_EQ(summary->percentComplete(), testCase.summaryPercent);
    }

    // Ten days below with two and a half done: a quarter of the summary's own duration, rounded.
    summary->setSummaryDuration(10 * 480);
    summary->setSummaryActualDuration(1200);
    // 1200 of 4800 minutes are 25 percent, and a quarter of 1921 is 480.25, which becomes 480
    // whole minutes.
    summary->setDuration(1921);
    summary->calculateProgress();
    EXPECT_EQ(summary->percentComplete(), 25);
    EXPECT_EQ(summary->actualDuration(), 480);
    EXPECT_EQ(summary->actualStart(), summary->start());
}

TEST_F(ProgressStatus, PercentWorkCompleteComesFromWorkOrElseFromTheDuration)
{
    const auto t = task(QStringLiteral("T"), 5 * 480);
    // The two shares differ, so a mix-up of their sources shows: 300 of 1200 work minutes are 25
    // percent, 960 of 2400 duration minutes are 40.
    t->setWork(1200);
    t->setActualWork(300);
    t->setActualDuration(960);
    t->calculateProgress();
    EXPECT_EQ(t->percentComplete(), 40);
    EXPECT_EQ(t->percentWorkComplete(), 25);

    // Only a material assignment: no work of its own to measure, so the duration share counts.
    const auto cement = appendResource(project, QStringLiteral("Cement"), PLResourceType::Material);
    t->addAssignment(PLAssignment::assignmentWithProject(&project, t.get(), cement.get(), 1.0));
    t->setWork(0);
    t->setActualWork(0);
    t->setActualDuration(960);
    t->calculateProgress();
    EXPECT_EQ(t->percentWorkComplete(), 40);
    // Its complete-through comes from its assignments.
    t->setCompleteThrough(at(3, 9));
    // Derived from the 960 actual minutes the date would be Tuesday 17:00. With an assignment on
    // the task, that must not replace the date set above.
    t->calculateCompleteThrough();
    EXPECT_EQ(t->completeThrough(), at(3, 9));
}

TEST_F(ProgressStatus, TheStatusAgainstTheStatusDate)
{
    project.setStatusDate(at(2, 12));
    // The comparison goes by day: a task complete through 10:00 on the status day is two hours
    // short of the status date and still gets 0, while one complete through the evening before
    // gets 1. Progress on a task that starts later turns 2 into 0.
    const struct
    {
        const char* name;
        PLDateTime start;
        int64_t percent;
        PLDateTime completeThrough;
        int32_t status;
    } cases[] = {
        { "not started, later", at(3, 8), 0, at(3, 8), 2 },
        { "begun early, later", at(3, 8), 10, at(3, 8), 0 },
        { "behind", at(0, 8), 20, at(1, 17), 1 },
        { "on track", at(0, 8), 50, at(2, 10), 0 },
        { "done", at(0, 8), 100, at(0, 17), 3 },
    };
    const auto t = task(QStringLiteral("T"), 960);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        t->setStart(testCase.start);
        t->setPercentComplete(testCase.percent);
        t->setCompleteThrough(testCase.completeThrough);
        t->calculateStatus();
        EXPECT_EQ(t->taskStatus(), testCase.status);
    }
}

// Without a status date the status is taken at the end of today's working time. On a calendar worked to
// midnight that end is tomorrow's 00:00, yet the day it closes is today: a task of today is not late.
TEST_F(ProgressStatus, WithoutAStatusDateTheDayOfTheStatusIsToday)
{
    // Today is Tuesday. On the 24-hour calendar its working time ends Wednesday 00:00; were
    // Wednesday taken as the status day, a task complete through Tuesday 00:00 would count as
    // behind and get 1.
    const struct
    {
        const char* name;
        int64_t calendar; // 0 standard, 1 24 hours
        PLDateTime start;
        PLDateTime completeThrough;
        int32_t status;
    } cases[] = {
        { "24 hours, starting at today's 00:00", 1, at(1, 0), at(1, 0), 0 },
        { "24 hours, behind since yesterday", 1, at(0, 0), at(0, 12), 1 },
        { "standard, starting this morning", 0, at(1, 8), at(1, 8), 0 },
        { "standard, behind since yesterday", 0, at(0, 8), at(0, 12), 1 },
    };
    ASSERT_GE(project.calendars().size(), 2);
    const auto t = task(QStringLiteral("T"), 480);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        project.setProjectCalendar(project.calendars().at(testCase.calendar));
        project.setCurrentDate(at(1, 0));
        ASSERT_TRUE(isNoDate(project.statusDate()));
        t->setStart(testCase.start);
        t->setPercentComplete(0);
        t->setCompleteThrough(testCase.completeThrough);
        t->calculateStatus();
        EXPECT_EQ(t->taskStatus(), testCase.status);
    }
}

TEST_F(ProgressStatus, TheRecalculationGivesEveryTaskItsStatus)
{
    project.setStatusDate(at(2, 12));
    const auto behind = task(QStringLiteral("Behind"), 960);
    const auto later = task(QStringLiteral("Later"), 480);
    later->setConstraintType(PLConstraintType::StartNoEarlierThan);
    later->setConstraintDate(at(3, 8));
    // Behind covers Monday and Tuesday without progress, so by Wednesday noon it is late; Later is
    // held at Thursday by its constraint.
    project.setNeedsRebuild(true);
    project.recalcProject();
    EXPECT_EQ(behind->taskStatus(), 1);
    EXPECT_EQ(later->taskStatus(), 2);
}

TEST_F(ProgressStatus, TheActualDurationOfATaskWithoutResourcesRunsOnItsCalendar)
{
    const auto t = task(QStringLiteral("T"), 5 * 480);
    // Monday's 480 minutes and Tuesday's 240 before noon make 720; the night between does not
    // count.
    t->setCompleteThrough(at(1, 12));
    t->calculateActualDuration();
    EXPECT_EQ(t->actualDuration(), 720);
    t->setCompleteThrough(at(0, 8));
    t->calculateActualDuration();
    EXPECT_EQ(t->actualDuration(), 0);
}

TEST_F(ProgressStatus, TheActualDurationOfATaskWithWorkResourcesCountsItsBusiestAssignmentEachDay)
{
    const auto t = task(QStringLiteral("T"), 960);
    for (const char* name : { "Ann", "Ben" }) {
        const auto resource = appendResource(project, QLatin1String(name), PLResourceType::Work);
        // Both assignments work the same two days, 480 minutes each, and the busiest one counts,
        // so a day adds 480 and not 960.
        auto assignment = PLAssignment::assignmentWithProject(&project, t.get(), resource.get(), 1.0);
        project.addAssignment(assignment);
    }
    t->setAssignmentsUnits(2);
    ASSERT_EQ(t->workAssignmentsCount(), 2);
    const struct
    {
        PLDateTime completeThrough;
        PLDuration actual;
    } cases[] = {
        // The day of the complete-through counts in full, whatever its time.
        { at(0, 10), 480 },
        { at(1, 12), 960 },
        { at(0, 8), 0 },
        // A damaged complete-through far beyond the task counts only the days the assignments work.
        { at(0, 8) + 1'000'000'000'000, 960 },
    };
    for (const auto& testCase : cases) {
        t->setCompleteThrough(testCase.completeThrough);
        t->calculateActualDuration();
        EXPECT_EQ(t->actualDuration(), testCase.actual);
    }
}

} // namespace
