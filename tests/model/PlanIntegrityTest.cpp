#include "PlanIntegrity.h"

#include "CommandInverses.h"
#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/MppTestSupport.h"
#include "support/FixedClock.h"
#include "support/TestSchedulingMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

// The integrity of the plan on the faults users met: each case reaches the state as the user did and asks the rules
// (tests/model/PlanIntegrity) of the whole plan. A fault not mended yet is in the table of pending breaches.

namespace {

std::string breachReport(const QList<PlanBreach>& breaches)
{
    std::string text;
    for (const PlanBreach& breach : breaches)
        text += "\n   " + breach.line().toStdString();
    return text;
}

/// No breach of the plan's rules whose name starts so; a failure shows them all.
void expectNoBreachOf(const PLProject& project, const char* rule)
{
    const QList<PlanBreach> breaches = planBreaches(project);
    EXPECT_TRUE(std::none_of(breaches.begin(), breaches.end(), [rule](const PlanBreach& breach) {
        return breach.rule.startsWith(QLatin1String(rule));
    })) << breachReport(breaches);
}

std::shared_ptr<PLTask> integrityTaskNamed(const PLProject& project, const QString& name)
{
    for (const auto& task : project.tasks()) {
        if (task && task->name() == name)
            return task;
    }
    return nullptr;
}

/// The check's command of the name; a failure, and a command that applies nowhere, where there is none.
const UndoableCommand& integrityCommandNamed(const char* name)
{
    const auto& commands = undoableCommands();
    const auto found = std::find_if(
        commands.begin(), commands.end(), [name](const UndoableCommand& c) { return c.name == QLatin1String(name); });
    if (found != commands.end())
        return *found;
    ADD_FAILURE() << "no command " << name;
    static const UndoableCommand none { QString(), [](PLDocument&, uint64_t) { return false; } };
    return none;
}

uint64_t integrityRowOf(const PLProject& project, const char* name)
{
    return project.rowForTask(integrityTaskNamed(project, QLatin1String(name)).get());
}

/// A sample file under the check, one of its tasks and that task's only assignment; nulls where the file, the task or
/// that one assignment is missing.
struct SampleAssignment
{
    std::unique_ptr<CheckSession> session;
    std::shared_ptr<PLTask> task;
    std::shared_ptr<PLAssignment> assignment;
};

SampleAssignment sampleAssignment(const QString& file, const char* taskName)
{
    const QString path = QDir(mppSamplesFolder()).filePath(file);
    SampleAssignment sample {
        std::make_unique<CheckSession>(file, [path] { return openDocumentForCheck(path, nullptr); }), nullptr, nullptr
    };
    if (!sample.session->document())
        return sample;
    sample.task = integrityTaskNamed(*sample.session->document()->project(), QLatin1String(taskName));
    if (sample.task && sample.task->assignments().size() == 1)
        sample.assignment = sample.task->assignments().first();
    return sample;
}

struct RecurringPlan
{
    std::unique_ptr<PLDocument> document;
    /// Weekly meeting, with its occurrences shown; null when it is not a recurring task.
    std::shared_ptr<PLTask> meeting;
    /// The task of the name asked for.
    std::shared_ptr<PLTask> task;
};

RecurringPlan recurringPlan(int variant, const char* taskName)
{
    RecurringPlan plan { makeGeneratedPlan(variant), nullptr, nullptr };
    PLProject& project = *plan.document->project();
    const auto meeting = integrityTaskNamed(project, QStringLiteral("Weekly meeting"));
    if (meeting && meeting->recurringSummary()) {
        project.expandTasksAtRows(PLIndexSet(project.rowForTask(meeting.get())));
        plan.meeting = meeting;
    }
    plan.task = integrityTaskNamed(project, QLatin1String(taskName));
    return plan;
}

/// The breaches the command-and-inverse check leaves unexplained: none but those the tables name.
void expectOnlyPendingBreaches(const QList<CheckFinding>& findings)
{
    QList<KnownDifference> known = differencesByDesign();
    known.append(pendingDifferences());
    known.append(pendingBreaches());
    for (const CheckFinding& finding : findings) {
        const QStringList left = unexplainedDifferences(finding, known);
        EXPECT_TRUE(left.isEmpty()) << finding.check.toStdString() << " (" << finding.step.toStdString() << "):\n   "
                                    << left.join(QLatin1String("\n   ")).toStdString();
    }
}

class PlanIntegrityChecks : public ::testing::Test
{
protected:
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
};

} // namespace

// The plans made here are sound as made: every breach there is a fault of what made them.
TEST_F(PlanIntegrityChecks, ThePlansMadeHereObeyTheRules)
{
    for (const int variant : { 0, 1 }) {
        SCOPED_TRACE(variant);
        const auto document = makeGeneratedPlan(variant);
        ASSERT_NE(document, nullptr);
        const QList<PlanBreach> breaches = planBreaches(*document->project());
        const auto materialInHours = std::count_if(breaches.begin(), breaches.end(),
            [](const PlanBreach& breach) { return breach.rule.startsWith(QLatin1String("task days")); });
        EXPECT_EQ(materialInHours, 0) << breachReport(breaches);
    }
}

// A task's days, the cells of its row in the usage views, once added the quantity of its material to the hours of
// its work resources: Build, 40 h of Brian beside 5 t of Concrete, showed 45 h over its days (0.5 h and 0.1 t of a
// day as 0.6 h). The material's days count its quantity in its own resource's row only.
TEST_F(PlanIntegrityChecks, ATasksDaysHoldTheHoursOfItsWorkResourcesAlone)
{
    const auto document = makeGeneratedPlan(0);
    const PLProject& project = *document->project();
    const auto build = integrityTaskNamed(project, QStringLiteral("Build"));
    ASSERT_NE(build, nullptr);
    const auto concrete = std::find_if(build->assignments().begin(), build->assignments().end(),
        [](const auto& assignment) { return assignment->resourceType() == PLResourceType::Material; });
    ASSERT_NE(concrete, build->assignments().end());
    ASSERT_GT((*concrete)->work(), 0);
    double hours = 0;
    for (const PLUsageDetailValue& day : build->timephasedData()->usageDetailValues())
        hours += day.work;
    EXPECT_NEAR(hours, build->work(), 0.5);
    // The material's resource still counts its quantity day by day.
    double quantity = 0;
    for (const PLUsageDetailValue& day : (*concrete)->resource()->timephasedData()->usageDetailValues())
        quantity += day.work;
    EXPECT_NEAR(quantity, (*concrete)->work(), 0.5);
}

// The days of an assignment, the cells of the usage views, hold all of its work and actual work: mpp14resource.mpp's
// Completed Task, 16 h done by Wade Golden, held 8 h in its days once Wade was given the Night Shift (the recorded
// period's work was spread at its old rate over the fewer working minutes the new calendar gives its span).
TEST_F(PlanIntegrityChecks, AnAssignmentsDaysHoldAllOfItsWork)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct Case
    {
        const char* file;
        const char* task;
        const char* resource;
        bool newCalendar;
    };
    for (const Case& c : { Case { "mpp14resource.mpp", "Completed Task", "Wade Golden", true },
             Case { "mpp14resource.mpp", "Completed Task", "Wade Golden", false } }) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(mppSamplesFolder()).filePath(QLatin1String(c.file));
        CheckSession session(QLatin1String(c.file), [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        PLProject& project = *session.document()->project();
        const auto task = integrityTaskNamed(project, QLatin1String(c.task));
        ASSERT_NE(task, nullptr);
        const auto found = std::find_if(task->assignments().begin(), task->assignments().end(),
            [&c](const auto& assignment) { return assignment->resource()->name() == QLatin1String(c.resource); });
        ASSERT_NE(found, task->assignments().end());
        const std::shared_ptr<PLAssignment> assignment = *found;
        if (c.newCalendar) {
            const auto& commands = undoableCommands();
            const auto command = std::find_if(commands.begin(), commands.end(),
                [](const UndoableCommand& command) { return command.name == QLatin1String("resource calendar"); });
            ASSERT_NE(command, commands.end());
            ASSERT_TRUE(session.apply(*command, project.rowForTask(task.get())));
            ASSERT_EQ(assignment->resource()->baseCalendar()->name(), QStringLiteral("Night Shift"));
        }
        double work = 0;
        double actualWork = 0;
        for (const PLUsageDetailValue& day : assignment->timephasedData()->usageDetailValues()) {
            work += day.work;
            actualWork += day.actualWork;
        }
        EXPECT_NEAR(work, assignment->work(), 0.5);
        EXPECT_NEAR(actualWork, assignment->actualWork(), 0.5);
        const QList<PlanBreach> breaches = planBreaches(project);
        EXPECT_TRUE(std::none_of(breaches.begin(), breaches.end(), [](const PlanBreach& breach) {
            return breach.rule.contains(QLatin1String("days sum"));
        })) << breachReport(breaches);
    }
}

// The plans' Draft, half done: Jon did his first day in the standard hours. Given the Night Shift as its own calendar,
// which Jon's hours have nothing in common with, the task schedules Jon's day left at night; his day done kept its
// hours, which hold no working time in the calendar his days are measured in now, and his days held 480 of his
// 960 min.
TEST_F(PlanIntegrityChecks, WorkDoneOutsideTheHoursOfANewTaskCalendarStaysInTheDays)
{
    const auto& commands = undoableCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
        [](const UndoableCommand& c) { return c.name == QLatin1String("task calendar"); });
    ASSERT_NE(command, commands.end());
    // The calendar's question answered as the long run answers it: its calendar for the task.
    messages.answer = 1;
    for (const int variant : { 0, 1 }) {
        SCOPED_TRACE(variant);
        CheckSession session(QStringLiteral("plan"), [variant] { return makeGeneratedPlan(variant); });
        ASSERT_NE(session.document(), nullptr);
        PLProject& project = *session.document()->project();
        const auto draft = integrityTaskNamed(project, QStringLiteral("Draft"));
        ASSERT_NE(draft, nullptr);
        ASSERT_TRUE(session.apply(*command, project.rowForTask(draft.get())));
        ASSERT_NE(draft->calendar(), nullptr);
        ASSERT_EQ(draft->calendar()->name(), QStringLiteral("Night Shift"));
        const auto jon = std::find_if(draft->assignments().begin(), draft->assignments().end(),
            [](const auto& assignment) { return assignment->resource()->name() == QLatin1String("Jon"); });
        ASSERT_NE(jon, draft->assignments().end());
        ASSERT_GT((*jon)->actualWork(), 0);
        const PLTimephasedData& data = *(*jon)->timephasedData();
        const std::vector<PLUsageDetailValue> days = data.usageDetailValues();
        double work = 0;
        double actualWork = 0;
        for (const PLUsageDetailValue& day : days) {
            work += day.work;
            actualWork += day.actualWork;
        }
        EXPECT_NEAR(work, (*jon)->work(), 0.5);
        EXPECT_NEAR(actualWork, (*jon)->actualWork(), 0.5);
        // The day done holds the work done on it, beside the night's start of the work left.
        ASSERT_FALSE(days.empty());
        EXPECT_NEAR(days.front().actualWork, (*jon)->actualWork(), 0.5);
        EXPECT_GE(days.front().work, days.front().actualWork - 0.5);
        expectNoBreachOf(project, "assignment days");
        expectNoBreachOf(project, "task days");
    }
}

// The assignment files' Task One after Update Project through the middle of the project: Resource Two has done all of
// its 1,380 min, 300 in its span and 18 h of overtime left alone at its finish. A split of the task moved that work
// later, and the distribution, done throughout, took its complete-through from the finish it had before the split:
// its days counted the 300 min before that date as done and the overtime after it as still to do. Removing the
// splits again moved the finish the other way.
TEST_F(PlanIntegrityChecks, ASplitOfWorkDoneThroughoutLeavesItDone)
{
    PL_REQUIRE_MPP_SAMPLES();
    messages.answer = 1;
    QList<UndoableCommand> commands = undoableCommands();
    const auto command = [&commands](const char* name) {
        return *std::find_if(commands.begin(), commands.end(),
            [name](const UndoableCommand& c) { return c.name == QLatin1String(name); });
    };
    for (const char* file : { "mpp9assignmentfields.mpp", "mpp12assignmentfields.mpp", "mpp14assignmentfields.mpp" }) {
        SCOPED_TRACE(file);
        const QString path = QDir(mppSamplesFolder()).filePath(QLatin1String(file));
        CheckSession session(QLatin1String(file), [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        PLProject& project = *session.document()->project();
        const auto task = integrityTaskNamed(project, QStringLiteral("Task One"));
        ASSERT_NE(task, nullptr);
        const uint64_t row = project.rowForTask(task.get());
        ASSERT_TRUE(session.apply(command("update project, work complete through"), row));
        const auto found = std::find_if(task->assignments().begin(), task->assignments().end(),
            [](const auto& assignment) { return assignment->resource()->name() == QLatin1String("Resource Two"); });
        ASSERT_NE(found, task->assignments().end());
        const std::shared_ptr<PLAssignment> assignment = *found;
        ASSERT_GT(assignment->actualWork(), 0);
        ASSERT_NEAR(assignment->actualWork(), assignment->work(), 0.5);
        const auto expectAllDone = [&](const char* step) {
            SCOPED_TRACE(step);
            const PLTimephasedData& data = *assignment->timephasedData();
            EXPECT_EQ(data.completeThrough(), data.finish());
            double actualWork = 0;
            for (const PLUsageDetailValue& day : data.usageDetailValues())
                actualWork += day.actualWork;
            EXPECT_NEAR(actualWork, assignment->actualWork(), 0.5);
            expectNoBreachOf(project, "assignment days");
        };
        ASSERT_TRUE(session.apply(command("split"), row));
        expectAllDone("split");
        task->removeAllSplits();
        expectAllDone("splits removed");
    }
}

// mpp14resource.mpp: Contoured Task, Wade Golden's assignment (Custom contour, 40 h). Choosing another contour keeps
// its work and lays it anew in the contour's shape; Back Loaded once gave 57.1 h, Front Loaded 133.3 h (4,800 min to
// 8,000) and Double Peak 160 h.
TEST_F(PlanIntegrityChecks, AContourChangeKeepsTheAssignmentsWork)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp"));
    for (const PLWorkContour contour :
        { PLWorkContour::BackLoaded, PLWorkContour::FrontLoaded, PLWorkContour::DoublePeak, PLWorkContour::Flat }) {
        SCOPED_TRACE(int(contour));
        CheckSession session(
            QStringLiteral("mpp14resource.mpp"), [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        const PLProject& project = *session.document()->project();
        const auto task = integrityTaskNamed(project, QStringLiteral("Contoured Task"));
        ASSERT_NE(task, nullptr);
        ASSERT_FALSE(task->assignments().isEmpty());
        const auto& assignment = task->assignments().first();
        const double work = assignment->work();
        const PlanFigures before = planFigures(project);
        assignment->setValue(qlonglong(contour), QStringLiteral("PLAssignmentWorkContour"), true, true, {});
        QCoreApplication::processEvents();
        ASSERT_EQ(assignment->workContour(), contour);
        const QList<PlanBreach> breaches = changeBreaches(before, project);
        EXPECT_TRUE(breaches.isEmpty()) << breachReport(breaches);
        EXPECT_NEAR(assignment->work(), work, 1.0);
    }
}

// A reproducer written from mpp14resource.mpp: Write report has Brian Leach with 10 h done, Jon Iles with 10 h to do
// and 5 t of Concrete. Deleting Brian Leach (the Delete answer of the resource sheet's question) made Write report
// 100 % complete while Jon's 10 h were still planned and none done.
TEST_F(PlanIntegrityChecks, DeletingAResourceLeavesTheTaskWithItsWorkLeft)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString path = QDir(mppSamplesFolder())
                             .absoluteFilePath(QStringLiteral("../reproducers/delete-resource-with-recorded-work.xml"));
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no reproducer at " << path.toStdString();
    CheckSession session(QStringLiteral("delete-resource-with-recorded-work.xml"),
        [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    PLProject& project = *session.document()->project();
    const auto task = integrityTaskNamed(project, QStringLiteral("Write report"));
    ASSERT_NE(task, nullptr);
    ASSERT_LT(task->percentComplete(), 100);
    const auto brian = project.resourceWithName(QStringLiteral("Brian Leach"));
    ASSERT_NE(brian, nullptr);
    const uint64_t row = project.rowForTask(task.get());
    // The check's own command deletes the first work resource of the task's assignments: Brian Leach.
    ASSERT_EQ(task->assignments().first()->resource(), brian.get());
    const auto& commands = undoableCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
        [](const UndoableCommand& c) { return c.name == QLatin1String("delete a resource"); });
    ASSERT_NE(command, commands.end());
    ASSERT_TRUE(session.checkUndoRedo(*command, row));
    expectOnlyPendingBreaches(session.findings());
    // Concrete, used while the task works, spans it again in Jon's hours alone (it kept the working minutes of the
    // night and day hours of both and ran a week past the task), with its 5 t.
    ASSERT_TRUE(session.apply(*command, row));
    const auto written = integrityTaskNamed(*session.document()->project(), QStringLiteral("Write report"));
    ASSERT_NE(written, nullptr);
    const auto concrete = std::find_if(written->assignments().begin(), written->assignments().end(),
        [](const auto& assignment) { return assignment->resourceType() == PLResourceType::Material; });
    ASSERT_NE(concrete, written->assignments().end());
    EXPECT_EQ((*concrete)->start(), written->start());
    EXPECT_EQ((*concrete)->finish(), written->finish());
    EXPECT_DOUBLE_EQ((*concrete)->units(), 5.0);
    EXPECT_NEAR((*concrete)->work(), 300, 0.5);
}

// A reproducer written from mpp14resource.mpp: Concrete on Write report, 5 t from 9/4 23:00 to 9/9 08:00, half of it
// used through 9/7 03:00, written to Microsoft Project XML as it was. Read back, its periods were laid in the calendar
// the task had before it took its work resources' calendars: the finish came back as 9/8 17:00, and its days, measured
// in the calendar the task has after the read, held 8.7 t of its 5.
TEST_F(PlanIntegrityChecks, AMaterialWithWorkDoneComesBackFromMicrosoftProjectXmlAsWritten)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString path = QDir(mppSamplesFolder())
                             .absoluteFilePath(QStringLiteral("../reproducers/material-assignment-through-xml.xml"));
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no reproducer at " << path.toStdString();
    const auto document = openDocumentForCheck(path, nullptr);
    ASSERT_NE(document, nullptr);
    const PLProject& project = *document->project();
    const auto task = integrityTaskNamed(project, QStringLiteral("Write report"));
    ASSERT_NE(task, nullptr);
    const auto concrete = std::find_if(task->assignments().begin(), task->assignments().end(),
        [](const auto& assignment) { return assignment->resourceType() == PLResourceType::Material; });
    ASSERT_NE(concrete, task->assignments().end());
    const PLAssignment& material = **concrete;
    EXPECT_EQ(material.start(), dateTimeFromYearMonthDay(2006, 9, 4) + 23 * 60);
    EXPECT_EQ(material.finish(), dateTimeFromYearMonthDay(2006, 9, 9) + 8 * 60);
    EXPECT_NEAR(material.work(), 300, 0.5);
    EXPECT_NEAR(material.actualWork(), 150, 0.5);
    const QList<PlanBreach> breaches = planBreaches(project);
    EXPECT_TRUE(std::none_of(breaches.begin(), breaches.end(), [](const PlanBreach& breach) {
        return breach.entry.contains(QLatin1String("Concrete"));
    })) << breachReport(breaches);
}

// A recurring task's children are its occurrences, and a change of its recurrence replaces them all. Ctrl+I on the
// task after one (Survey below Weekly meeting) made it a child of the recurring task, at an occurrence's level;
// indenting an occurrence put it under another, and outdenting one took the later occurrences out as its children.
// The outline commands leave a recurrence as it is.
TEST_F(PlanIntegrityChecks, OutlineCommandsLeaveARecurringTaskItsOccurrencesAlone)
{
    struct Case
    {
        const char* task;
        bool indent;
    };
    for (const int variant : { 0, 1 }) {
        for (const Case& c :
            { Case { "Survey", true }, Case { "Weekly meeting-2", true }, Case { "Weekly meeting-3", true },
                Case { "Weekly meeting-1", false }, Case { "Weekly meeting-3", false } }) {
            SCOPED_TRACE(
                std::string(c.task) + (c.indent ? " indented" : " outdented") + " in plan " + std::to_string(variant));
            const RecurringPlan plan = recurringPlan(variant, c.task);
            ASSERT_TRUE(plan.meeting && plan.task);
            PLProject& project = *plan.document->project();
            const auto& [meeting, task] = std::tie(plan.meeting, plan.task);
            const uint64_t row = project.rowForTask(task.get());
            ASSERT_NE(row, PLNotFound);
            PLTask* parent = task->summaryTask();
            if (c.indent)
                project.indentTasksAtRows(PLIndexSet(row));
            else
                project.outdentTasksAtRows(PLIndexSet(row));
            EXPECT_EQ(task->summaryTask(), parent);
            EXPECT_EQ(meeting->childTasks().size(), 3);
            expectNoBreachOf(project, "recurring");
        }
    }
}

// mpp14timephasedsegmentsmanual.mpp: manual tasks from 07:00, an hour before the calendar's working time, whose
// durations (as Microsoft Project stored them) count that hour while their assignments' spans do not (Task Nine:
// 8,000 min against 7,940). Update Project through a later date made such a task grow by that hour before its
// assignments took the progress: Resource Four's contoured work rose from 4,800 to 4,860 min with 24 left, and the
// task was 100 % with work left. A task done throughout keeps its work and leaves none of it to do.
TEST_F(PlanIntegrityChecks, UpdateProjectCompletesAManualTaskWithoutGrowingIt)
{
    PL_REQUIRE_MPP_SAMPLES();
    messages.answer = 1;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14timephasedsegmentsmanual.mpp"));
    for (const char* name : { "update project, whole project", "update project, work complete through" }) {
        SCOPED_TRACE(name);
        CheckSession session(QStringLiteral("mpp14timephasedsegmentsmanual.mpp"),
            [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        PLProject& project = *session.document()->project();
        const auto task = integrityTaskNamed(project, QStringLiteral("Task Nine"));
        ASSERT_NE(task, nullptr);
        ASSERT_EQ(task->taskMode(), PLTaskMode::Manual);
        ASSERT_GT(task->duration(), task->assignments().first()->duration());
        const double work = task->work();
        QList<UndoableCommand> commands = undoableCommands();
        commands.append(projectCommands());
        const auto command = std::find_if(commands.begin(), commands.end(),
            [name](const UndoableCommand& c) { return c.name == QLatin1String(name); });
        ASSERT_NE(command, commands.end());
        ASSERT_TRUE(session.apply(*command, project.rowForTask(task.get())));
        EXPECT_EQ(task->percentComplete(), 100);
        EXPECT_NEAR(task->work(), work, 0.5);
        EXPECT_NEAR(task->actualWork(), work, 0.5);
        const QList<PlanBreach> breaches = planBreaches(project);
        EXPECT_TRUE(std::none_of(breaches.begin(), breaches.end(), [](const PlanBreach& breach) {
            return breach.rule.startsWith(QLatin1String("task with work left"))
                || breach.rule.contains(QLatin1String("days sum"));
        })) << breachReport(breaches);
    }
}

// A task asked for at the row of an occurrence (Weekly meeting's second or third, or its first) landed among the
// occurrences, which a change of the recurrence replaces as a whole. It goes after the last occurrence, as the
// recurring task's sibling; a row of the recurring task itself still puts the new task above it.
TEST_F(PlanIntegrityChecks, ATaskInsertedAmongOccurrencesGoesAfterThem)
{
    struct Case
    {
        const char* atTask;
        bool afterTheOccurrences;
    };
    for (const int variant : { 0, 1 }) {
        for (const Case& c : { Case { "Weekly meeting-1", true }, Case { "Weekly meeting-2", true },
                 Case { "Weekly meeting-3", true }, Case { "Weekly meeting", false } }) {
            SCOPED_TRACE(std::string(c.atTask) + " in plan " + std::to_string(variant));
            const RecurringPlan plan = recurringPlan(variant, c.atTask);
            ASSERT_TRUE(plan.meeting && plan.task);
            PLProject& project = *plan.document->project();
            const auto& [meeting, at] = std::tie(plan.meeting, plan.task);
            const auto tasksBefore = project.tasks();
            ASSERT_TRUE(project.createTaskAtRow(project.rowForTask(at.get())));
            const auto found = std::find_if(project.tasks().begin(), project.tasks().end(),
                [&tasksBefore](const auto& task) { return !tasksBefore.contains(task); });
            ASSERT_NE(found, project.tasks().end());
            const std::shared_ptr<PLTask> inserted = *found;
            EXPECT_EQ(inserted->summaryTask(), meeting->summaryTask());
            EXPECT_EQ(meeting->childTasks().size(), 3);
            const PLTask* neighbour = c.afterTheOccurrences
                ? meeting->childTasks().last().get()
                : project.taskAtRow(int64_t(project.rowForTask(inserted.get()) + 1)).get();
            ASSERT_NE(neighbour, nullptr);
            if (c.afterTheOccurrences) {
                EXPECT_EQ(project.indexOfTask(inserted.get()), project.indexOfTask(neighbour) + 1);
                EXPECT_EQ(project.rowForTask(inserted.get()), project.rowForTask(neighbour) + 1);
            } else {
                EXPECT_EQ(neighbour, meeting.get());
            }
            expectNoBreachOf(project, "recurring");
        }
    }
}

// The manual plan's hammock runs from Design's start to Print's finish. Indenting Build makes Design a summary that
// starts with Build, after Print has finished: the hammock took both dates as they were and finished before it
// started. With its end tasks crossed it spans no time, at its start task's start.
TEST_F(PlanIntegrityChecks, AHammockWhoseEndTasksCrossSpansNoTime)
{
    for (const int variant : { 0, 1 }) {
        SCOPED_TRACE(variant);
        const auto document = makeGeneratedPlan(variant);
        PLProject& project = *document->project();
        const auto design = integrityTaskNamed(project, QStringLiteral("Design"));
        const auto print = integrityTaskNamed(project, QStringLiteral("Print"));
        const auto build = integrityTaskNamed(project, QStringLiteral("Build"));
        ASSERT_TRUE(design && print && build);
        const auto hammock = std::find_if(project.tasks().begin(), project.tasks().end(),
            [](const auto& task) { return task->taskMode() == PLTaskMode::Hammock; });
        ASSERT_NE(hammock, project.tasks().end());
        project.indentTasksAtRows(PLIndexSet(project.rowForTask(build.get())));
        QCoreApplication::processEvents();
        EXPECT_EQ((*hammock)->start(), design->start());
        EXPECT_EQ((*hammock)->finish(), std::max(design->start(), print->finish()));
        EXPECT_EQ((*hammock)->duration() == 0, design->start() >= print->finish());
        expectNoBreachOf(project, "start before finish");
    }
}

// The budget rows of timephased-budget-calendar-exceptions.mpp's project summary last the span between their own
// dates. A task inserted above Task 1 (a row without dates) and Task 1 deleted leave the summary without length; the
// rows were left none, at its start, and Undo, giving the summary its span back, left them without length (a
// distribution without length is not stretched by a later finish). A summary without length leaves them their dates,
// the whole span as read, or the earlier finish a row keeps once Task 1, at half its units, ends after it.
TEST_F(PlanIntegrityChecks, ABudgetRowKeepsItsDatesThroughASummaryWithoutLength)
{
    PL_REQUIRE_MPP_SAMPLES();
    messages.answer = 1;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("timephased-budget-calendar-exceptions.mpp"));
    const auto command = [](const char* name) {
        const auto& commands = undoableCommands();
        return std::find_if(commands.begin(), commands.end(),
            [name](const UndoableCommand& c) { return c.name == QLatin1String(name); });
    };
    for (const char* first : { "", "change units" }) {
        SCOPED_TRACE(first);
        CheckSession session(QStringLiteral("timephased-budget-calendar-exceptions.mpp"),
            [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        ASSERT_EQ(session.document()->project()->projectTask()->assignments().size(), 4);
        if (*first) {
            ASSERT_TRUE(session.apply(*command(first), 0));
        }
        ASSERT_TRUE(session.apply(*command("insert above"), 0));
        ASSERT_TRUE(session.checkUndoRedo(*command("delete"), 1));
        for (const CheckFinding& finding : session.findings()) {
            const QStringList left = unexplainedDifferences(finding, differencesByDesign());
            EXPECT_TRUE(left.isEmpty()) << finding.check.toStdString() << " (" << finding.step.toStdString()
                                        << "):\n   " << left.join(QLatin1String("\n   ")).toStdString();
        }
    }
}

// A hammock takes its assignments' costs and not their work: a resource assigned to the plans' hammock adds its cost
// to the hammock's and leaves its work none, and the rules name that case rather than finding a breach in it.
TEST_F(PlanIntegrityChecks, AHammockTakesItsAssignmentsCostsAndNotTheirWork)
{
    for (const int variant : { 0, 1 }) {
        SCOPED_TRACE(variant);
        const auto document = makeGeneratedPlan(variant);
        PLProject& project = *document->project();
        const auto hammock = std::find_if(project.tasks().begin(), project.tasks().end(),
            [](const auto& task) { return task->taskMode() == PLTaskMode::Hammock; });
        ASSERT_NE(hammock, project.tasks().end());
        ASSERT_TRUE((*hammock)->assignments().isEmpty());
        const auto& commands = undoableCommands();
        const auto command = std::find_if(commands.begin(), commands.end(),
            [](const UndoableCommand& c) { return c.name == QLatin1String("assign a resource"); });
        ASSERT_NE(command, commands.end());
        const double cost = (*hammock)->cost();
        ASSERT_TRUE(command->run(*document, project.rowForTask(hammock->get())));
        QCoreApplication::processEvents();
        ASSERT_EQ((*hammock)->assignments().size(), 1);
        const auto& assignment = (*hammock)->assignments().first();
        EXPECT_GT(assignment->work(), 0);
        EXPECT_EQ((*hammock)->work(), 0);
        EXPECT_NEAR((*hammock)->cost(), cost + assignment->cost(), 0.005);
        EXPECT_TRUE(planBreaches(project).isEmpty()) << breachReport(planBreaches(project));
    }
}

// mpp9timephasedsegments.mpp: Task Sixteen holds a contoured assignment of its own (Resource Four at 125 %). Made a
// summary over Task Seventeen and then Task Eighteen (after a task inserted above Task Five), it grows from 8,480 to
// 14,400 working minutes and the assignment's periods follow its finish, the added time at the last period's rate.
// Its work was then the mean units of the old span over the new one (13,415 min) while its days held 15,300: the work
// is what the periods hold.
TEST_F(PlanIntegrityChecks, ASummarysContouredAssignmentTakesTheWorkItsPeriodsHoldAsTheSummaryGrows)
{
    PL_REQUIRE_MPP_SAMPLES();
    messages.answer = 1;
    const SampleAssignment sample = sampleAssignment(QStringLiteral("mpp9timephasedsegments.mpp"), "Task Sixteen");
    ASSERT_TRUE(sample.assignment);
    CheckSession& session = *sample.session;
    PLProject& project = *session.document()->project();
    const auto& [sixteen, own] = std::tie(sample.task, sample.assignment);
    ASSERT_NE(own->workContour(), PLWorkContour::Flat);
    ASSERT_TRUE(session.apply(integrityCommandNamed("insert above"), integrityRowOf(project, "Task Five")));
    double workBefore = own->work();
    for (const char* child : { "Task Seventeen", "Task Eighteen" }) {
        SCOPED_TRACE(child);
        const PLDuration durationBefore = sixteen->duration();
        ASSERT_TRUE(session.apply(integrityCommandNamed("indent"), integrityRowOf(project, child)));
        ASSERT_TRUE(sixteen->summary());
        ASSERT_GT(sixteen->duration(), durationBefore);
        double days = 0;
        for (const PLUsageDetailValue& day : own->timephasedData()->usageDetailValues())
            days += day.work;
        EXPECT_NEAR(own->work(), days, 0.5);
        // The time added is worked at the last period's rate: more work, never the mean units of the old span.
        EXPECT_GT(own->work(), workBefore);
        EXPECT_NEAR(own->calcUnits(), (own->work() - own->overtimeWork()) / double(own->duration()), 1e-9);
        expectNoBreachOf(project, "assignment days");
        workBefore = own->work();
    }
}

// assignment-text-project2019-mpp14.mpp: Task 3, split (Resource 3's 4,800 min in a contour of its own), made the
// summary of a task inserted below it that has no dates yet. A summary over rows without dates spans no time, at the
// project's start, and its own assignment spans none with it: no work and the flat contour, given back by the outdent.
// That is no contour change losing work; a contour change on an assignment with length still keeps its work.
TEST_F(PlanIntegrityChecks, AnAssignmentLosingItsLengthWithItsTaskIsNoContourChange)
{
    PL_REQUIRE_MPP_SAMPLES();
    messages.answer = 1;
    const SampleAssignment sample
        = sampleAssignment(QStringLiteral("generated/assignment-text/assignment-text-project2019-mpp14.mpp"), "Task 3");
    ASSERT_TRUE(sample.assignment);
    CheckSession& session = *sample.session;
    PLProject& project = *session.document()->project();
    const auto& [task, assignment] = std::tie(sample.task, sample.assignment);
    const uint64_t row = project.rowForTask(task.get());
    ASSERT_TRUE(session.apply(integrityCommandNamed("split"), row));
    ASSERT_NE(assignment->workContour(), PLWorkContour::Flat);
    ASSERT_TRUE(session.apply(integrityCommandNamed("insert above"), row + 1));
    ASSERT_TRUE(project.taskAtRow(int64_t(row + 1))->hasNoDates());
    const auto pair = std::find_if(inversePairs().begin(), inversePairs().end(),
        [](const InversePair& p) { return p.name == QLatin1String("indent, outdent"); });
    ASSERT_NE(pair, inversePairs().end());
    ASSERT_TRUE(session.checkInversePair(*pair, row + 1));
    expectOnlyPendingBreaches(session.findings());
    EXPECT_NEAR(assignment->work(), 4800, 0.5);
    EXPECT_NE(assignment->workContour(), PLWorkContour::Flat);
}

// mpp14timephasedsegmentsmanual.mpp: Task Fourteen, a manual task whose Resource Four works in a contour, made the
// summary of Task Fifteen; a resource assigned to Task Fifteen (after a task inserted above Task Thirteen) moves the
// summary's finish, and the contoured assignment's periods follow it. Its work was the mean units over the new length
// (2,587 min) while its days held 1,828: the work is what the periods hold.
TEST_F(PlanIntegrityChecks, AResourceAssignedToAChildLeavesTheSummarysContouredAssignmentItsDays)
{
    PL_REQUIRE_MPP_SAMPLES();
    messages.answer = 1;
    const SampleAssignment sample
        = sampleAssignment(QStringLiteral("mpp14timephasedsegmentsmanual.mpp"), "Task Fourteen");
    ASSERT_TRUE(sample.assignment);
    CheckSession& session = *sample.session;
    PLProject& project = *session.document()->project();
    const auto& [fourteen, own] = std::tie(sample.task, sample.assignment);
    ASSERT_NE(own->workContour(), PLWorkContour::Flat);
    ASSERT_TRUE(session.apply(integrityCommandNamed("indent"), integrityRowOf(project, "Task Fifteen")));
    ASSERT_TRUE(fourteen->summary());
    ASSERT_TRUE(session.apply(integrityCommandNamed("insert above"), integrityRowOf(project, "Task Thirteen")));
    const PLDateTime finish = fourteen->finish();
    ASSERT_TRUE(session.apply(integrityCommandNamed("assign a resource"), integrityRowOf(project, "Task Fifteen")));
    ASSERT_NE(fourteen->finish(), finish);
    double days = 0;
    for (const PLUsageDetailValue& day : own->timephasedData()->usageDetailValues())
        days += day.work;
    EXPECT_NEAR(own->work(), days, 0.5);
    expectNoBreachOf(project, "assignment days");
}
