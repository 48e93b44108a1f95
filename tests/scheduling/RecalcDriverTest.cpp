/*
 * Drives recalcProject through its outcomes: a full calculation, nothing to do, a cycle that
 * disables it, and a calendar without working time. The needs-recalc and needs-rebuild flags
 * request a calculation; the outcome is read from the project's dates, errors and warnings and
 * from the status messages a test window controller records. The fixture connects that controller
 * to the document before each test and disconnects it after.
 */
#include "SchedulingTestSupport.h"
#include "model/project/PLProjectStateEntry.h"
#include "platform/PLLocalizedString.h"
#include "support/NotificationRecorder.h"
#include "support/TestWindowController.h"

namespace {

// Fetches the localized text at run time, so the expected messages match in whatever language the
// tests run.
QString text(const char* table, const char* key)
{
    return PLLocalizedString(QLatin1String(table), QLatin1String(key));
}

class RecalcDriver : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        document.setController(&controller);
    }
    // The controller is a member of this class and is destroyed before the base's document, which
    // would otherwise hold a dangling pointer during its own destruction.
    void TearDown() override { document.setController(nullptr); }

    TestWindowController controller;
};

TEST_F(RecalcDriver, AnEmptyProjectLastsTheFirstWorkingDayOnItsFixedSide)
{
    const struct
    {
        bool fromStart;
        PLDateTime fixed;
        PLDateTime start;
        PLDateTime finish;
    } cases[] = {
        { true, at(0, 10) + 30, at(0, 10) + 30, at(0, 17) },
        { false, at(4, 12), at(4, 8), at(4, 12) },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.fromStart);
        project.setScheduleFromStart(testCase.fromStart);
        // Just the fixed side is set; the other comes from the calculation. A start on Monday
        // morning runs to that day's end at 17:00, and a finish at Friday noon runs back to 8:00.
        if (testCase.fromStart)
            project.setStartDate(testCase.fixed);
        else
            project.setFinishDate(testCase.fixed);
        project.setNeedsRecalc(true);
        project.recalcProject();
        EXPECT_EQ(project.startDate(), testCase.start);
        EXPECT_EQ(project.finishDate(), testCase.finish);
        EXPECT_EQ(project.projectTask()->start(), testCase.start);
        EXPECT_EQ(project.projectTask()->finish(), testCase.finish);
        EXPECT_EQ(project.effectivStartDate(), testCase.start);
        EXPECT_FALSE(project.needsRecalc());
        EXPECT_EQ(controller.statusesOfType(PLStatusKind::Done).last(), text("LocalizableStrings", "CalculatingDone"));
    }
}

TEST_F(RecalcDriver, ACleanProjectIsNotCalculatedAgain)
{
    task(QStringLiteral("A"));
    project.setNeedsRebuild(true);
    project.recalcProject();
    ASSERT_FALSE(project.needsRecalc());
    ASSERT_FALSE(project.needsRebuild());
    EXPECT_EQ(controller.stateReloads, 1);
    const auto shown = controller.statuses.size();
    // Created after the first calculation, so it counts just what the second call posts, which is
    // nothing because both flags are clear.
    NotificationRecorder recorder(QString(), &document);
    project.recalcProject();
    EXPECT_EQ(controller.statuses.size(), shown);
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(RecalcDriver, ACycleDisablesCalculationUntilItIsRemoved)
{
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    const auto c = task(QStringLiteral("C"));
    a->setStart(at(1, 8));
    c->setFinish(at(9, 17));
    link(*a, *b);
    link(*b, *c);
    const auto back = link(*c, *a);
    project.checkTasksForCircularReferences();
    ASSERT_TRUE(project.haveCircularReference());
    project.setNeedsRecalc(true);
    project.recalcProject();

    ASSERT_EQ(project.errors().size(), 1);
    // The entry is C, where the link that closes the cycle starts; three tasks in the cycle still
    // make one error.
    EXPECT_EQ(project.errors().first()->entry(), c);
    EXPECT_EQ(project.errors().first()->message(), text("PLErrorStrings", "PLLinkCircularReference"));
    EXPECT_EQ(controller.statusesOfType(PLStatusKind::CalculationDisabled).last(),
        text("LocalizableStrings", "CalculationDisabled"));
    EXPECT_EQ(controller.stateReloads, 1);
    // The project spans the dates the tasks hold; nothing was calculated.
    EXPECT_EQ(project.startDate(), std::min({ a->start(), b->start(), c->start() }));
    EXPECT_EQ(project.finishDate(), at(9, 17));
    // The request stays pending, so the calculation can run once the cycle is gone.
    EXPECT_TRUE(project.needsRecalc());

    // Ends the batch begun in SetUp, so removing the link recalculates at once: the checks below
    // see Done and a cleared flag without a call to recalcProject.
    project.setMultipleLinks(false);
    project.removeLink(back, false, false);
    EXPECT_FALSE(project.haveCircularReference());
    EXPECT_TRUE(project.errors().isEmpty());
    EXPECT_EQ(controller.statusesOfType(PLStatusKind::Done).last(), text("LocalizableStrings", "CalculatingDone"));
    EXPECT_FALSE(project.needsRecalc());
}

TEST_F(RecalcDriver, WithoutAWindowTheStatusIsKeptAsTheLastWarning)
{
    document.setController(nullptr);
    const auto a = task(QStringLiteral("A"));
    const auto b = task(QStringLiteral("B"));
    link(*a, *b);
    link(*b, *a);
    project.checkTasksForCircularReferences();
    project.recalcProject();
    EXPECT_EQ(project.lastWarningMessage(), text("LocalizableStrings", "CalculationDisabled"));
}

TEST_F(RecalcDriver, TheEffectiveSpanTakesInTheBaselineOfTheProject)
{
    const auto a = task(QStringLiteral("A"));
    a->setConstraintType(PLConstraintType::StartNoEarlierThan);
    a->setConstraintDate(at(1, 8));
    project.setNeedsRebuild(true);
    project.recalcProject();
    EXPECT_EQ(project.effectivStartDate(), at(1, 8));
    EXPECT_EQ(project.effectivFinishDate(), at(1, 17));

    // The baseline runs from a week before the project start to Monday evening. Its start is
    // earlier than the task's and is taken; its finish is before Tuesday 17:00, so the task's
    // stays.
    project.projectTask()->setBaseStart(at(-7, 8));
    project.projectTask()->setBaseFinish(at(0, 17));
    project.setNeedsRecalc(true);
    project.recalcProject();
    EXPECT_EQ(project.effectivStartDate(), at(-7, 8));
    EXPECT_EQ(project.effectivFinishDate(), at(1, 17));
}

TEST_F(RecalcDriver, ACalendarWithoutWorkingTimeKeepsTheDateAndIsReported)
{
    auto idle = PLCalendar::createWithProject(&project, QStringLiteral("Idle"));
    for (const auto& day : idle->weekDays())
        day->setIsWorkingDay(false);
    idle->updateSummaries();
    ASSERT_FALSE(idle->hasWorkingTime());
    const auto a = task(QStringLiteral("A"));
    a->setCalendar(idle);
    ASSERT_FALSE(a->calcCalendarError());

    // With no working minute to find, both directions hand back the given date unchanged and set
    // the error mark on the task.
    EXPECT_EQ(a->startForDate(at(0, 9), 480), at(0, 9));
    EXPECT_EQ(a->finishForDate(at(0, 9), -480), at(0, 9));
    EXPECT_TRUE(a->calcCalendarError());

    project.setNeedsRebuild(true);
    project.recalcProject();
    // The task's own findings (it is late) come first; the calendar's comes once, for this task.
    const QString noWorkingTime = text("PLErrorStrings", "PLTaskCalendarNoWorkingTime");
    QList<std::shared_ptr<PLProjectStateEntry>> calendarWarnings;
    // The mark was already set by the direct calls above, and the recalculation still reports the
    // calendar exactly once.
    for (const auto& warning : project.warnings()) {
        if (warning->message() == noWorkingTime)
            calendarWarnings.append(warning);
    }
    ASSERT_EQ(calendarWarnings.size(), 1);
    EXPECT_EQ(calendarWarnings.first()->entry(), a);

    // A working calendar clears the mark.
    a->setCalendar(project.projectCalendar());
    EXPECT_FALSE(a->calcCalendarError());
}

} // namespace
