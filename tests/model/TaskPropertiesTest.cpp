/*
 * Checks what a PLTask reports about itself and how it turns text into links and resource
 * assignments and back. Each fixture builds a small project in SetUp, and the tests then change
 * its tasks and read the results through the getters. Within a test the steps share one project,
 * so later expectations often rest on values set earlier and the order of lines matters. The
 * parsing tests also show a division of labour: the parsers only fill a list and an error text,
 * and attaching the results is a separate call.
 */
#include "ProjectTestSupport.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLXMLValues.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

// Expected messages are looked up by key in the PLErrorStrings table, so the tests compare against
// the localized wording and not against fixed text.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

class TaskProperties : public ::testing::Test
{
protected:
    // The start date is set before the rebuild, so the new task is calculated from 8:00 to 17:00
    // on day 0 with 480 minutes of work time. Many expectations below depend on exactly these
    // values.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        task = appendTask(project, QStringLiteral("T"));
        rebuildProject(project);
    }

    PLProject project;
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST_F(TaskProperties, ManualTaskReportsItsManualValuesWhenItHasThem)
{
    // Naming PLEntry calls the base setter directly. The plain setTaskMode call has side effects
    // on constraints and manual fields, checked in ModeSwitchesMoveTheDates, which would disturb
    // the values set here.
    task->PLEntry::setTaskMode(PLTaskMode::Manual);
    task->setManualStart(at(1, 9));
    task->setManualFinish(at(1, 15));
    task->setManualDuration(360);
    EXPECT_EQ(task->start(), at(1, 9));
    EXPECT_EQ(task->finish(), at(1, 15));
    EXPECT_EQ(task->duration(), 360);
    // The manual values sit beside the calculated ones and do not overwrite them.
    EXPECT_EQ(task->calcStart(), at(0, 8));
    EXPECT_EQ(task->calcDuration(), 480);
    // PLNoDate and -1 mean that no manual value is present. Each getter then falls back to its
    // calculated counterpart, which gives 8:00 to 17:00 and 480 minutes again.
    task->setManualStart(PLNoDate);
    task->setManualFinish(PLNoDate);
    task->setManualDuration(-1);
    EXPECT_EQ(task->start(), at(0, 8));
    EXPECT_EQ(task->finish(), at(0, 17));
    EXPECT_EQ(task->duration(), 480);
    // The texts: free text of a manual task, else the value.
    task->setManualStartText(QStringLiteral("after the rain"));
    EXPECT_EQ(task->startDateString(), QStringLiteral("after the rain"));
    // Only the start has a free text, so the finish is still written from its date.
    EXPECT_EQ(task->finishDateString(), xmlStringFromDateTime(at(0, 17)));
    // The number is set first without a text and appears formatted as 960 minutes. Once a duration
    // text exists, it wins over the number.
    task->setManualDuration(960);
    EXPECT_EQ(task->durationString(), PLTask::durationStringValue(960, task->durationFormat(), &project));
    task->setManualDurationText(QStringLiteral("a while"));
    EXPECT_EQ(task->durationString(), QStringLiteral("a while"));

    // An automatic task ignores the manual fields; setters keep the previous stored value.
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    task->setManualStart(at(4, 8));
    EXPECT_EQ(task->start(), at(0, 8));
    task->setStart(at(2, 8));
    task->setCalcFinish(at(2, 17));
    EXPECT_EQ(task->oldStart(), at(0, 8));
    EXPECT_EQ(task->oldFinish(), at(0, 17));
    // setStart on an automatic task leaves the manual field alone, so the value stored for day 4
    // is still there.
    EXPECT_EQ(task->manualStart(), at(4, 8));
}

TEST_F(TaskProperties, ModeSwitchesMoveTheDates)
{
    // These values must be in place before the switch to manual, because the switch is what clears
    // them.
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    task->setEffortDriven(true);
    task->setConstraintType(PLConstraintType::MustStartOn);
    task->setConstraintDate(at(0, 8));
    task->setManualStartText(QStringLiteral("soon"));
    // Going to manual copies the calculated start and duration into the manual fields, so the task
    // stays where it was. It also drops the constraint with its date, the effort-driven flag and
    // the free start text.
    task->setTaskMode(PLTaskMode::Manual);
    EXPECT_EQ(task->taskMode(), PLTaskMode::Manual);
    EXPECT_EQ(task->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_EQ(task->constraintDate(), PLNoDate);
    EXPECT_FALSE(task->effortDriven());
    EXPECT_EQ(task->taskType(), PLTaskType::FixedUnits);
    EXPECT_EQ(task->manualStart(), task->calcStart());
    EXPECT_EQ(task->manualDuration(), task->calcDuration());
    EXPECT_TRUE(task->manualStartText().isNull());

    // Back to automatic, keeping the dates as a start-no-earlier-than constraint.
    project.setKeepDatesWhenSwitchingToAutoScheduled(true);
    // The manual start is moved to day 1 while the calculated start was day 0, so the constraint
    // date expected below shows that the manual date is the one carried over.
    task->setManualStart(at(1, 8));
    task->setTaskMode(PLTaskMode::Automatic);
    EXPECT_EQ(task->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(task->constraintDate(), at(1, 8));

    // A summary task is never a hammock; the same mode changes nothing.
    const auto child = appendTask(project, QStringLiteral("C"), task.get());
    // The appended child has turned the task into a summary, so the request for hammock mode is
    // dropped and the mode stays automatic.
    task->setTaskMode(PLTaskMode::Hammock);
    EXPECT_EQ(task->taskMode(), PLTaskMode::Automatic);
    // This constraint is a probe: a real switch to manual would reset it, so its survival shows
    // that setting the current mode again does no work.
    task->setConstraintType(PLConstraintType::MustFinishOn);
    task->setTaskMode(PLTaskMode::Automatic);
    EXPECT_EQ(task->constraintType(), PLConstraintType::MustFinishOn);
    task->setTaskMode(PLTaskMode::Manual);
    EXPECT_EQ(task->taskType(), PLTaskType::FixedDuration) << "a manual summary is of fixed duration";

    // The hammock start is set before the mode and survives entering hammock mode. Leaving that
    // mode clears it.
    child->setHammockTaskStart(task.get());
    child->setTaskMode(PLTaskMode::Hammock);
    EXPECT_EQ(child->hammockTaskStart(), task.get());
    child->setTaskMode(PLTaskMode::Automatic);
    EXPECT_EQ(child->hammockTaskStart(), nullptr);

    // Choosing fixed work is enough to make the task effort driven, without a call to
    // setEffortDriven.
    child->setTaskType(PLTaskType::FixedWork);
    EXPECT_TRUE(child->effortDriven());
}

TEST_F(TaskProperties, FormatsKeepTheirRules)
{
    // Each pair holds the stored number passed in and the one expected back. For example 21 is
    // kept as 7 and 53 as 39, while 20 and 8 pass through unchanged.
    const QList<std::pair<int32_t, int32_t>> durationFormats { { 21, 7 }, { 53, 39 }, { 20, 20 }, { 8, 8 } };
    for (const auto& [format, stored] : durationFormats) {
        // Setting a known format first gives each round the same previous value. Without it,
        // oldDurationFormat would return the format left by the round before.
        task->setDurationFormat(PLDurationFormat::EstimatedElapsedDays);
        task->setDurationFormat(*durationFormatFromStored(format));
        EXPECT_EQ(storedValue(task->durationFormat()), stored) << format;
        EXPECT_EQ(task->oldDurationFormat(), PLDurationFormat::EstimatedElapsedDays);
    }
    // Leveling delays follow a different mapping from durations: 3 and 35 both end as 4, 7 and 39
    // both as 8, while 8 and 20 stay as they are.
    const QList<std::pair<int32_t, int32_t>> delayFormats { { 3, 4 }, { 35, 4 }, { 5, 6 }, { 39, 8 }, { 7, 8 },
        { 41, 10 }, { 11, 12 }, { 43, 12 }, { 20, 20 }, { 8, 8 } };
    for (const auto& [format, stored] : delayFormats) {
        task->setLevelingDelayFormat(*durationFormatFromStored(format));
        EXPECT_EQ(storedValue(task->levelingDelayFormat()), stored) << format;
    }
}

TEST_F(TaskProperties, PercentCompleteSetsTheActuals)
{
    struct Case
    {
        PLDuration duration;
        int64_t percent;
        PLDuration actual;
    };
    // The actual duration is the given percentage of the duration, rounded to the nearest minute:
    // 1 percent of 480 is 4.8 and becomes 5. A percentage of 150 is not capped at 100 but gives 0,
    // and the call still returns true.
    const QList<Case> cases { { 960, 50, 480 }, { 100, 33, 33 }, { 960, 100, 960 }, { 960, 150, 0 }, { 960, 0, 0 },
        { 480, 1, 5 } };
    for (const Case& c : cases) {
        task->setDuration(c.duration);
        // Each round starts without timephased items, whatever the previous round left behind.
        task->timephasedData()->removeAllItems();
        EXPECT_TRUE(task->setPercentCompleteInternal(c.percent));
        EXPECT_EQ(task->actualDuration(), c.actual) << c.duration << " " << c.percent;
        EXPECT_FALSE(task->isNull());
    }

    // A milestone's percentage decides its actual dates.
    task->setDuration(0);
    // With a duration of 0, start and finish must coincide. At 100 percent both actual dates are
    // then taken from the task's own dates, and 0 percent sets them back to PLNoDate.
    task->setFinish(task->calcStart());
    task->setPercentCompleteInternal(100);
    EXPECT_EQ(task->actualStart(), task->start());
    EXPECT_EQ(task->actualFinish(), task->finish());
    EXPECT_EQ(task->percentWorkComplete(), 100);
    EXPECT_EQ(task->completeThrough(), task->start());
    task->setPercentCompleteInternal(0);
    EXPECT_EQ(task->actualStart(), PLNoDate);
    EXPECT_EQ(task->actualFinish(), PLNoDate);
}

TEST_F(TaskProperties, SummaryPercentCompleteReachesItsChildren)
{
    const auto child = appendTask(project, QStringLiteral("C"), task.get());
    task->setDuration(960);
    task->setFinish(at(1, 17));
    // The flag is given a known value first, so the check at the end can tell that the call
    // restored it.
    project.setMultipleTasks(false);
    task->setPercentCompleteInternal(100);
    EXPECT_EQ(task->actualDuration(), 960);
    EXPECT_EQ(task->completeThrough(), at(1, 17));
    EXPECT_FALSE(project.isMultipleTasks()) << "the batch flag is put back";
}

TEST_F(TaskProperties, DerivedAnswers)
{
    // Units are regular work divided by duration, and 1.0 when there is no work. Below, 1440
    // minutes of work less 480 of overtime leave 960, and 960 / 480 gives 2.0; counting the
    // overtime would give 3.0.
    EXPECT_DOUBLE_EQ(task->units(), 1.0) << "no work";
    task->setWork(1440);
    task->setOvertimeWork(480);
    task->setDuration(480);
    EXPECT_DOUBLE_EQ(task->units(), 2.0);
    EXPECT_DOUBLE_EQ(task->regularWork(), 960);
    task->setWork(29.9);
    EXPECT_EQ(task->work(), 29) << "work is cut toward zero";
    EXPECT_EQ(task->oldWork(), 1440);
    task->setCost(100);
    task->setActualCost(30);
    // Remaining cost is cost less actual cost, here 100 - 30.
    EXPECT_DOUBLE_EQ(task->remainingCost(), 70);

    task->setCritical(true);
    EXPECT_TRUE(task->critical());
    // Appending a child makes the task a summary, and critical() then answers false although the
    // flag was set just before.
    const auto child = appendTask(project, QStringLiteral("C"), task.get());
    EXPECT_FALSE(task->critical()) << "a summary task is never critical";
    EXPECT_TRUE(task->useAttentionColor());

    // An empty data object is enough: the answer depends on whether recurring data is attached,
    // not on its content.
    task->setRecurringTaskData(std::make_shared<PLRecurringTaskData>());
    EXPECT_TRUE(task->recurringSummary());
    task->setRecurringTaskData(nullptr);
    EXPECT_FALSE(task->recurringSummary());

    // The type follows from the task's place and flags: a task with children is a summary, the
    // project's own task is a project summary, and a childless task marked as milestone is a
    // milestone.
    EXPECT_EQ(task->entryTypeString(), QStringLiteral("PLTaskTypeSummary"));
    EXPECT_EQ(project.projectTask()->entryTypeString(), QStringLiteral("PLTaskTypeProjectSummary"));
    child->setMilestone(true);
    EXPECT_EQ(child->entryTypeString(), QStringLiteral("PLTaskTypeMilestone"));
    EXPECT_EQ(PLTask::entryTypes().size(), 4);
    EXPECT_EQ(task->description(), QStringLiteral("(1) T"));
    EXPECT_TRUE(task->shouldShowBar());

    // Each entry holds the constraint, whether the project is scheduled from its start, and the
    // expected answer. As late as possible is reversed in a project scheduled from its start, and
    // as soon as possible in one scheduled from its finish. A fixed date such as MustStartOn is
    // not reversed even when scheduling from the finish.
    const QList<std::tuple<PLConstraintType, bool, bool>> reverse { { PLConstraintType::AsLateAsPossible, true, true },
        { PLConstraintType::AsSoonAsPossible, true, false }, { PLConstraintType::AsSoonAsPossible, false, true },
        { PLConstraintType::MustStartOn, false, false } };
    for (const auto& [constraint, forward, expected] : reverse) {
        project.setScheduleFromStart(forward);
        child->setConstraintType(constraint);
        EXPECT_EQ(child->isReverseScheduled(), expected);
    }
}

TEST_F(TaskProperties, ShortNameFitsOneLine)
{
    // An empty name becomes a localized placeholder and a line break becomes a space. The limit is
    // 32 characters, not counting the dots: exactly 32 stay whole, while 40 are cut to the first
    // 32 plus three dots.
    const QList<std::pair<QString, QString>> cases {
        { QString(), localizedString(QStringLiteral("EmptyTask")) },
        { QStringLiteral("two\nlines"), QStringLiteral("two lines") },
        { QString(32, QLatin1Char('x')), QString(32, QLatin1Char('x')) },
        { QString(40, QLatin1Char('y')), QString(32, QLatin1Char('y')) + QStringLiteral("...") },
    };
    for (const auto& [name, shortName] : cases) {
        task->setName(name);
        EXPECT_EQ(task->shortName(), shortName);
    }
}

TEST_F(TaskProperties, CalendarsAndTheirIndexes)
{
    // The steps below use the calendars at positions 0 and 1, so the test stops here if the
    // project has fewer than two.
    ASSERT_GE(project.calendars().size(), 2);
    EXPECT_EQ(task->calendar(), project.projectCalendar().get()) << "without an own calendar";
    // The two indexes count differently. calendarIndex uses 0 for no own calendar and shifts the
    // project's calendars by one, so position 1 reads as 2. inspectorCalendarIndex uses -1 for
    // none and otherwise the position itself.
    EXPECT_EQ(task->calendarIndex(), 0);
    EXPECT_EQ(task->inspectorCalendarIndex(), -1);
    task->setCalendar(project.calendarAtIndex(1));
    EXPECT_EQ(task->calendarIndex(), 2);
    EXPECT_EQ(task->inspectorCalendarIndex(), 1);
    EXPECT_EQ(task->calendar(), project.calendarAtIndex(1).get());
    task->setCalendarIndex(1);
    EXPECT_EQ(task->calendarObject(), project.calendarAtIndex(0));
    // The inspector value -2 removes the own calendar and turns on durationEnumerated. While that
    // flag is set the index reads back as -2, which keeps it distinct from -1.
    task->setInspectorCalendarIndex(-2);
    EXPECT_EQ(task->calendarObject(), nullptr);
    EXPECT_TRUE(task->durationEnumerated());
    EXPECT_EQ(task->inspectorCalendarIndex(), -2);
    task->setDurationEnumerated(false);
    task->setInspectorCalendarIndex(1);
    EXPECT_EQ(task->calendarObject(), project.calendarAtIndex(1));
    task->setInspectorCalendarIndex(-1);
    EXPECT_EQ(task->calendarObject(), nullptr);
}

TEST_F(TaskProperties, LocalizedNamesOfTheEnumerations)
{
    task->setConstraintType(PLConstraintType::FinishNoLaterThan);
    EXPECT_EQ(task->localizedConstraintTypeString(), localizedString(QStringLiteral("PLFinishNoLaterThan")));
    task->setTaskType(PLTaskType::FixedDuration);
    EXPECT_EQ(task->localizedTaskTypeString(), localizedString(QStringLiteral("PLFixedDuration")));
    task->setStatus(2);
    EXPECT_EQ(task->localizedTaskStatusString(), localizedString(QStringLiteral("PLTaskStatusFuture")));
    // A status without a name yields an empty string.
    task->setStatus(4);
    EXPECT_EQ(task->localizedTaskStatusString(), QString());
    task->setFixedCostAccrual(PLCostAccrual::End);
    EXPECT_EQ(task->localizedCostAccrualString(), localizedString(QStringLiteral("PLCostAccrualEnd")));
}

namespace {

// 0 project, 1 A, 2 B, 3 C [4 C1]; a link A -> C1.
class TaskLinkTexts : public ::testing::Test
{
protected:
    // The order of appending fixes the IDs that the texts refer to: A is 1, B is 2, C is 3 and C1
    // is 4.
    void SetUp() override
    {
        a = appendTask(project, QStringLiteral("A"));
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        c1 = appendTask(project, QStringLiteral("C1"), c.get());
        rebuildProject(project);
        existing = PLLink::linkWithProject(&project, a.get(), c1.get(), PLLinkType::FinishToStart);
        project.addLink(existing, false, false);
    }

    PLProject project;
    std::shared_ptr<PLTask> a, b, c, c1;
    std::shared_ptr<PLLink> existing;
};

} // namespace

TEST_F(TaskLinkTexts, WritesAndReadsPredecessorsAndSuccessors)
{
    const QString ss = PLLink::shortLinkTypeString(PLLinkType::StartToStart);
    // The lag is in minutes. A day has 480, so 960 is written as +2 d.
    project.addLink(PLLink::linkWithProject(&project, b.get(), c1.get(), PLLinkType::StartToStart, 960), false, false);
    // A finish-to-start link without lag is written as the bare ID. Other links add the short type
    // and the lag.
    EXPECT_EQ(c1->predecessors(), QStringLiteral("1; 2") + ss + QStringLiteral("+2 d"));
    EXPECT_EQ(a->successors(), QStringLiteral("4"));
    // A summary does not list the predecessors of its child.
    EXPECT_EQ(c->predecessors(), QString());

    QList<std::shared_ptr<PLLink>> links;
    QString error;
    // The written text is read back, so both directions must agree on the type names and the lag
    // format.
    ASSERT_TRUE(c1->parsePredecessorsString(c1->predecessors(), &links, &error)) << error.toStdString();
    ASSERT_EQ(links.size(), 2);
    EXPECT_TRUE(links[0]->isEqualToLink(*existing));
    EXPECT_EQ(links[1]->predecessor(), b.get());
    EXPECT_EQ(links[1]->lag(), 960);
    EXPECT_TRUE(c1->predecessorLinks().size() == 2) << "parsing attaches nothing";

    links.clear();
    // Blanks around an ID and empty entries between semicolons are skipped, so this text names two
    // tasks.
    ASSERT_TRUE(a->parseSuccessorsString(QStringLiteral(" 4 ;; 2"), &links, &error)) << error.toStdString();
    ASSERT_EQ(links.size(), 2);
    // When reading successors the task itself is the predecessor, and the ID in the text names the
    // other end.
    EXPECT_EQ(links[1]->predecessor(), a.get());
    EXPECT_EQ(links[1]->successor(), b.get());
    // An empty text is valid, and both output pointers may be null.
    EXPECT_TRUE(a->parsePredecessorsString(QString(), nullptr, nullptr));
}

TEST_F(TaskLinkTexts, RefusesMalformedOrForbiddenTexts)
{
    struct Case
    {
        QString text;
        QString error;
    };
    // The texts are read for C1, which has ID 4 below summary 3; that is why 3 and 4 are refused.
    // In the first two texts the leading entry is valid, which shows that one bad entry fails the
    // whole text.
    const QList<Case> cases {
        { QStringLiteral("2; 2"), errorText("PLLinkAlreadyExists") },
        { QStringLiteral("2; 9"), errorText("PLLinkTaskNotFound") },
        { QStringLiteral("2x"), errorText("PLLinkTypeUnknown") },
        { QStringLiteral("3"), errorText("PLLinkSummaryToChildNotValid") },
        { QStringLiteral("4"), errorText("PLLinkPredecessorEqualsSuccessor") },
        { QStringLiteral("0"), errorText("PLLinkProjectTaskNotValid") },
    };
    // Inside this loop c is the test case and hides the fixture's task of the same name.
    for (const Case& c : cases) {
        QList<std::shared_ptr<PLLink>> links;
        QString error;
        EXPECT_FALSE(c1->parsePredecessorsString(c.text, &links, &error)) << c.text.toStdString();
        EXPECT_EQ(error, c.error) << c.text.toStdString();
    }
    QString error;
    // A already leads to C1, so taking 4 as a predecessor of A would close a loop. The error is
    // reported even though no list is passed.
    EXPECT_FALSE(a->parsePredecessorsString(QStringLiteral("4"), nullptr, &error));
    EXPECT_EQ(error, errorText("PLLinkCircularReference"));
    // Naming an existing predecessor again needs no judgement of the project, which would refuse it.
    EXPECT_TRUE(c1->parsePredecessorsString(QStringLiteral("1"), nullptr, &error)) << error.toStdString();
    EXPECT_FALSE(project.canCreateLinkFromTask(a.get(), c1.get(), PLLinkType::FinishToStart, &error, true));
}

namespace {

class TaskResourceTexts : public ::testing::Test
{
protected:
    // The resources cover the forms a name can take: a percentage for work, an amount with its
    // label for material, money for cost, and the budget for a budget resource.
    void SetUp() override
    {
        task = appendTask(project, QStringLiteral("T"));
        worker = addResource(QStringLiteral("Ann"), PLResourceType::Work);
        sand = addResource(QStringLiteral("Sand"), PLResourceType::Material);
        sand->setMaterialLabel(QStringLiteral("t"));
        fee = addResource(QStringLiteral("Fee"), PLResourceType::Cost);
        budget = addResource(QStringLiteral("Budget"), PLResourceType::Work);
        budget->setBudget(true);
    }

    std::shared_ptr<PLResource> addResource(const QString& name, PLResourceType type)
    {
        return appendResource(project, name, type);
    }

    PLProject project;
    std::shared_ptr<PLTask> task;
    std::shared_ptr<PLResource> worker, sand, fee, budget;
};

} // namespace

TEST_F(TaskResourceTexts, NamesShowWhatTheNameAloneDoesNot)
{
    // Creates the assignment, attaches it to the task and returns it, so a test can change its
    // values later and see the names follow.
    auto assign = [this](PLTask* target, const std::shared_ptr<PLResource>& resource, double units) {
        auto assignment = PLAssignment::assignmentWithProject(&project, target, resource.get(), units);
        target->addAssignment(assignment);
        return assignment;
    };
    EXPECT_EQ(task->resourceNames(), QString());
    const auto full = assign(task.get(), worker, 1.0);
    EXPECT_EQ(task->resourceNames(), QStringLiteral("Ann"));
    full->setUnits(0.5);
    EXPECT_EQ(task->resourceNames(), QStringLiteral("Ann (50%)"));
    // 0.996 is 99.6 percent, which rounds to 100, and full units are shown as the bare name.
    full->setUnits(0.996);
    EXPECT_EQ(task->resourceNames(), QStringLiteral("Ann")) << "units that round to 100 percent";
    const auto material = assign(task.get(), sand, 3);
    // The accrual selects the time unit after the slash, so the expected text takes the name of
    // unit 3 from localizedDurationUnitName.
    material->setUnitAccrual(3);
    const auto cost = assign(task.get(), fee, 1);
    cost->setCost(1200);
    EXPECT_EQ(task->resourceNames(),
        QStringLiteral("Ann; Sand (3 t/%1); Fee (%2)")
            .arg(localizedDurationUnitName(3), project.sharedCurrencyFormatter().stringFromNumber(1200)));
    // A budget resource shows its budget.
    const auto summary = project.projectTask();
    // The budget resource goes to the project's own task. Its 600 minutes of budget work appear as
    // 10 h, and the units of 1 are not shown.
    const auto budgetWork = assign(summary.get(), budget, 1);
    budgetWork->setWorkBudget(600);
    EXPECT_EQ(summary->resourceNames(), QStringLiteral("Budget (10 h)"));
    // An assignment without resource is passed over.
    task->addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), nullptr));
    EXPECT_TRUE(task->resourceNames().startsWith(QStringLiteral("Ann; Sand")));
}

TEST_F(TaskResourceTexts, ReadsAssignmentsFromTheText)
{
    QList<std::shared_ptr<PLAssignment>> assignments;
    QString error;
    // Names are matched without regard to case, so sand finds Sand, and 50% is read as units of
    // 0.5.
    ASSERT_TRUE(task->parseResourceNamesString(QStringLiteral("Ann (50%); sand (2 t/h)"), &assignments, &error))
        << error.toStdString();
    ASSERT_EQ(assignments.size(), 2);
    EXPECT_EQ(assignments[0]->resource(), worker.get());
    EXPECT_DOUBLE_EQ(assignments[0]->units(), 0.5);
    EXPECT_EQ(assignments[1]->resource(), sand.get());
    EXPECT_EQ(assignments[1]->unitAccrual(), 2);
    EXPECT_TRUE(task->assignments().isEmpty()) << "nothing is assigned yet";
    EXPECT_TRUE(task->parseResourceNamesString(QString(), nullptr, nullptr));

    struct Case
    {
        QString text;
        QString error;
    };
    // Unlike the link texts, an empty entry between semicolons is an error here. An unknown name
    // is put into the message, and a budget resource is refused on an ordinary task.
    const QList<Case> cases {
        { QStringLiteral("Ann; Ann"), errorText("PLAssignmentMultipleResourcesErrorMsg") },
        { QStringLiteral("Ann;; Sand"), errorText("PLAssignmentEmptyResourceErrorMsg") },
        { QStringLiteral("Ann; Bob"), errorText("PLAssignmentResourceNotFoundErrorMsg").arg(QStringLiteral("Bob")) },
        { QStringLiteral("Budget"), errorText("PLAssignmentBudgetResourceErrorMsg") },
    };
    for (const Case& c : cases) {
        // The message starts empty in each round because the parser adds to whatever text it
        // already holds.
        QString message;
        EXPECT_FALSE(task->parseResourceNamesString(c.text, nullptr, &message)) << c.text.toStdString();
        EXPECT_EQ(message, c.error) << c.text.toStdString();
    }
    // A message already there is kept, the new one follows on its own line.
    QString message = QStringLiteral("first");
    EXPECT_FALSE(task->parseResourceNamesString(QStringLiteral("Ann; Ann"), nullptr, &message));
    EXPECT_EQ(message, QStringLiteral("first\n") + errorText("PLAssignmentMultipleResourcesErrorMsg"));
}
