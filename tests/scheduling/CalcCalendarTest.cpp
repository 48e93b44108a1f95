/*
 * Checks which calendar tasks and assignments calculate on: a task on the union of its own
 * calendar with those of its work resources, an assignment on what its task and resource have in
 * common. The base fixture gives task A a builder who also works Saturdays, so a working Saturday
 * shows that the resource's calendar took part. Results are shared between users of the same
 * source calendars, and an edit of a source reaches a user when that user is rebuilt. A derived
 * fixture with two assignments of different length covers how a task gets its start, finish and
 * duration from them.
 */
#include "SchedulingTestSupport.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"

#include <functional>

namespace {

// Day 0 of the test project is a Monday, so these numbers serve both as indexes into weekDays()
// and as the day argument of at().
constexpr int Saturday = 5;
constexpr int Sunday = 6;

// Saturday is free on the project calendar and worked by the builder, while Sunday is free on
// both. Saturday thus tells whether the resource's calendar was united with the task's, and Sunday
// that the union adds no day that neither source has.
class CalcCalendar : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        a = task(QStringLiteral("A"));
        sixDays = PLCalendar::createWithProject(&project, QStringLiteral("Six days"));
        setWorking(*sixDays, Saturday);
        builder = resourceOn(QStringLiteral("Builder"), sixDays);
    }

    // The flag is set on the weekday itself, so the calendar's summaries are refreshed afterwards.
    // Code that changes several weekdays directly can leave the refresh to a final call of this
    // helper.
    static void setWorking(PLCalendar& calendar, int weekday)
    {
        calendar.weekDays()[weekday]->setIsWorkingDay(true);
        calendar.updateSummaries();
    }

    // The resource works on the calendar passed in, not on a private copy: tests edit sixDays
    // later to change when the builder works.
    std::shared_ptr<PLResource> resourceOn(const QString& name, const std::shared_ptr<PLCalendar>& calendar)
    {
        auto resource = PLResource::resourceWithProject(&project, calendar);
        resource->setName(name);
        project.insertResourceAtIndex(resource, int64_t(project.resources().size()));
        return resource;
    }

    // Rebuilds the assignment's calendar at once, so a test can query it without recalculating the
    // project.
    std::shared_ptr<PLAssignment> assign(PLTask& to, PLResource& resource)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, &to, &resource);
        project.addAssignment(assignment);
        assignment->rebuildCalcCalendar();
        return assignment;
    }

    // Reads the task's calculation calendar as it stands and does not rebuild it, so a test can
    // also observe a task that still has an outdated one.
    bool worksOn(const PLTask& task, int weekday) const { return task.calcCalendar()->isWorkday(at(weekday, 10)); }

    std::shared_ptr<PLTask> a;
    std::shared_ptr<PLCalendar> sixDays;
    std::shared_ptr<PLResource> builder;
};

TEST_F(CalcCalendar, UnitesTheTaskCalendarWithItsWorkResources)
{
    // Without this check a Saturday that was working from the start would let the test pass
    // although nothing was united.
    ASSERT_FALSE(worksOn(*a, Saturday));
    assign(*a, *builder);
    EXPECT_EQ(a->calcCalendar()->name(), PLTaskCalcCalendarName);
    EXPECT_TRUE(worksOn(*a, Saturday));
    EXPECT_TRUE(worksOn(*a, 0));
    EXPECT_FALSE(worksOn(*a, Sunday));
}

// The resource works on sixDays in each case, so a union would make Saturday a working day. The
// task staying free on Saturday shows that the resource was left out, and Monday still working
// shows that the calendar is not merely empty.
TEST_F(CalcCalendar, SomeTasksComputeOnTheirOwnCalendarAlone)
{
    const struct
    {
        const char* name;
        std::function<void(PLTask&, PLResource&)> make;
    } cases[] = {
        { "summary", [this](PLTask& t, PLResource&) { task(QStringLiteral("child"), &t); } },
        { "hammock", [](PLTask& t, PLResource&) { t.setTaskMode(PLTaskMode::Hammock); } },
        { "ignores resource calendars", [](PLTask& t, PLResource&) { t.setIgnoreResourceCalendar(true); } },
        { "material only", [](PLTask&, PLResource& r) { r.setType(PLResourceType::Material); } },
        { "elapsed", [](PLTask& t, PLResource&) { t.setDurationEnumerated(true); } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto t = task(QString::fromLatin1(testCase.name));
        const auto resource = resourceOn(QStringLiteral("R"), sixDays);
        // The case is applied before the assignment exists, so the explicit rebuild below sees the
        // final task mode, flags and resource type together.
        testCase.make(*t, *resource);
        assign(*t, *resource);
        t->rebuildCalcCalendar();
        EXPECT_FALSE(worksOn(*t, Saturday));
        EXPECT_TRUE(worksOn(*t, 0));
    }
}

TEST_F(CalcCalendar, AnElapsedTaskTakesTheProjectCalendarOverItsOwn)
{
    auto weekends = PLCalendar::createWithProject(&project, QStringLiteral("Weekends"));
    // The calendar works Monday to Friday by default, so it now has Sunday added and Saturday
    // still free.
    setWorking(*weekends, Sunday);
    a->setCalendar(weekends);
    ASSERT_TRUE(worksOn(*a, Sunday));
    a->setDurationEnumerated(true);
    EXPECT_FALSE(worksOn(*a, Sunday));
    // An elapsed task starts whenever it is told to.
    EXPECT_EQ(a->startForDate(at(Saturday, 3), 0), at(Saturday, 3));
    EXPECT_EQ(a->validateStartForDate(at(Saturday, 3), true), at(Saturday, 3));
    a->setDurationEnumerated(false);
    // On its own calendar again, the task can't start on the free Saturday: Saturday 3:00 moves on
    // to Sunday 8:00, the next working time.
    EXPECT_EQ(a->startForDate(at(Saturday, 3), 0), at(Sunday, 8));
}

// A task on weekends and a resource on weekdays have no working time in common: the assignment says so and
// schedules on the task's calendar. Once the resource's calendar works on a weekend day too, the error goes (it
// once stayed, so that Undo of another base calendar for the resource left it behind).
TEST_F(CalcCalendar, AnAssignmentSaysItsCalendarHasNoWorkingTimeOnlyWhileItHasNone)
{
    auto weekends = PLCalendar::createWithProject(&project, QStringLiteral("Weekends"));
    for (int weekday = 0; weekday < Saturday; ++weekday)
        weekends->weekDays()[weekday]->setIsWorkingDay(false);
    setWorking(*weekends, Saturday);
    setWorking(*weekends, Sunday);
    project.addCalendar(weekends);
    // The task's calendar index is one more than the position in the project's list; the assertion
    // below confirms that it selects this calendar.
    a->setCalendarIndex(int64_t(project.calendars().indexOf(weekends)) + 1);
    ASSERT_EQ(a->calendar(), weekends.get());
    auto weekdays = PLCalendar::createWithProject(&project, QStringLiteral("Weekdays"));
    const auto clerk = resourceOn(QStringLiteral("Clerk"), weekdays);
    const auto assignment = assign(*a, *clerk);
    EXPECT_TRUE(assignment->calendarError());
    // The calendars share no day, so the assignment falls back to the task's calendar. Saturday
    // works there although the clerk has it free.
    EXPECT_TRUE(assignment->calcCalendar()->isWorkday(at(Saturday, 10)));

    setWorking(*weekdays, Saturday);
    assignment->rebuildCalcCalendar();
    EXPECT_FALSE(assignment->calendarError());
    EXPECT_TRUE(assignment->calcCalendar()->isWorkday(at(Saturday, 10)));
    // With Saturday added to the clerk's week, the common time is Saturday alone. Sunday is worked
    // by the task's calendar but not by the clerk, so it stays free, which shows that the fallback
    // is no longer in use.
    EXPECT_FALSE(assignment->calcCalendar()->isWorkday(at(Sunday, 10)));
}

TEST_F(CalcCalendar, TasksOnTheSameCalendarsShareOneUnionUntilASourceChanges)
{
    const auto b = task(QStringLiteral("B"));
    assign(*a, *builder);
    assign(*b, *builder);
    // Compares the calendar objects and not their contents: both tasks have the same sources, so
    // they must hold the same union.
    EXPECT_EQ(a->calcCalendarObject(), b->calcCalendarObject());
    EXPECT_FALSE(worksOn(*a, Sunday));

    setWorking(*sixDays, Sunday);
    // Task B still holds this object too, so the rebuild of A must switch to another one instead
    // of changing it in place.
    const auto before = a->calcCalendarObject();
    a->rebuildCalcCalendar();
    EXPECT_NE(a->calcCalendarObject(), before);
    EXPECT_TRUE(worksOn(*a, Sunday));
    // The task still on the old union keeps it until its own rebuild.
    EXPECT_FALSE(worksOn(*b, Sunday));
}

// Both resources work the project calendar's hours here, so differences in the results come from
// the assignments' durations and delays: one day of 480 minutes against two days of 960.
class CalcCalendarWithTwoAssignments : public CalcCalendar
{
protected:
    void SetUp() override
    {
        CalcCalendar::SetUp();
        builder->calendar()->copyCalendar(*project.projectCalendar());
        const auto helper = resourceOn(QStringLiteral("Helper"), project.projectCalendar()->copy());
        shortOne = assign(*a, *builder);
        longOne = assign(*a, *helper);
        shortOne->setDuration(480);
        longOne->setDuration(960);
        a->setAssignmentsUnits(2);
    }

    std::shared_ptr<PLAssignment> shortOne;
    std::shared_ptr<PLAssignment> longOne;
};

// Starting Monday 8:00, the long assignment ends Tuesday 17:00. Without a delay the short one ends
// Monday and does not matter; delayed by 960 minutes it runs on Wednesday and decides the finish.
TEST_F(CalcCalendarWithTwoAssignments, TheTaskFinishesWithItsLastWorkAssignment)
{
    const struct
    {
        PLDuration delay;
        PLDateTime finish;
    } cases[] = {
        { 0, at(1, 17) },
        { 960, at(2, 17) },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.delay);
        shortOne->setDelay(testCase.delay);
        PLDateData dates;
        dates.start = at(0, 8);
        dates.duration = 60; // not used: each assignment brings its own
        a->calculateFinish(dates);
        EXPECT_EQ(dates.finish, testCase.finish);
    }
}

// Counting back from Wednesday 17:00, the long assignment starts Tuesday 8:00 and the short one
// Wednesday 8:00. If the delay of 960 minutes counted as well, the short one would reach back to
// Monday 8:00 and become the earliest.
TEST_F(CalcCalendarWithTwoAssignments, TheTaskStartsWithItsFirstWorkAssignmentDelaysIgnored)
{
    shortOne->setDelay(960);
    PLDateData dates;
    dates.finish = at(2, 17);
    dates.duration = 60;
    a->calculateStart(dates);
    EXPECT_EQ(dates.start, at(1, 8));
}

// With material resources the passed duration is used after all: 600 minutes are Monday's 480 and
// 120 more on Tuesday, ending at 10:00. The long assignment would have given Tuesday 17:00.
TEST_F(CalcCalendarWithTwoAssignments, WithoutWorkResourcesTheTaskCalendarWalksTheDuration)
{
    for (const auto& assignment : a->assignments())
        assignment->resource()->setType(PLResourceType::Material);
    PLDateData dates;
    dates.start = at(0, 8);
    dates.duration = 600;
    a->calculateFinish(dates);
    EXPECT_EQ(dates.finish, at(1, 10));
}

TEST_F(CalcCalendarWithTwoAssignments, TheDurationOfARangeAsTheAssignmentsSeeIt)
{
    a->setStart(at(0, 8));
    a->setFinish(at(1, 17));
    a->setDuration(777);
    // The range equals the task's own start and finish, so the stored 777 comes back although the
    // two days hold 960 working minutes.
    EXPECT_EQ(a->assignmentDurationFromDate(at(0, 8), at(1, 17)), 777);
    project.removeAssignment(longOne);
    a->setAssignmentsUnits(1);
    // The range is one hour long, yet the result is the 480 minutes of the one assignment that is
    // left.
    EXPECT_EQ(a->assignmentDurationFromDate(at(0, 9), at(0, 10)), 480);
}

} // namespace

TEST_F(CalcCalendar, AssignmentsOnTheSameCalendarsShareOneCopyUntilASourceChanges)
{
    const auto b = task(QStringLiteral("B"));
    const auto first = assign(*a, *builder);
    const auto second = assign(*b, *builder);
    EXPECT_EQ(first->calcCalendarObject(), second->calcCalendarObject());
    // The shared object is a copy, not the resource's own calendar; otherwise an edit of the
    // resource would reach assignments that were not rebuilt.
    EXPECT_NE(first->calcCalendar(), builder->calendar());
    EXPECT_TRUE(first->calcCalendar()->isWorkday(at(Saturday, 10)));

    // An edit of the resource's calendar gives the rebuilt assignment a new copy; the shared one is never
    // edited in place.
    setWorking(*sixDays, Sunday);
    second->rebuildCalcCalendar();
    EXPECT_NE(second->calcCalendarObject(), first->calcCalendarObject());
    EXPECT_TRUE(second->calcCalendar()->isWorkday(at(Sunday, 10)));
    EXPECT_FALSE(first->calcCalendar()->isWorkday(at(Sunday, 10)));

    // A material resource's assignments compute on the task's calculation calendar: they are used whenever its
    // work resources work (the builder's Saturdays too), whatever calendar the material itself has.
    const auto stone = resourceOn(QStringLiteral("Stone"), project.projectCalendar());
    stone->setType(PLResourceType::Material);
    const auto material = assign(*a, *stone);
    ASSERT_TRUE(a->calcCalendar()->isWorkday(at(Saturday, 10)));
    EXPECT_TRUE(material->calcCalendar()->isWorkday(at(Saturday, 10)));
    EXPECT_NE(material->calcCalendarObject(), first->calcCalendarObject());
}
