#include "CommandInverses.h"

#include "dialogs/PLNewAssignmentsModel.h"
#include "document/PLDocument.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLUndoManager.h"
#include "support/FixedClock.h"
#include "support/TestSchedulingMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

// Every command against its inverse and against Undo and Redo, on a few rows of every file written by
// Microsoft Project and of plans made here, and every document saved and reopened, natively and as MSPDI.

namespace {

/// How many rows of each file the tests visit; the long run (bench) visits every row.
constexpr int kRowsPerFile = 3;

struct CheckedFile
{
    std::string name;
    QString path;
    /// A generated plan's variant, or -1 for a file (-2: none, the samples are missing).
    int plan = -1;
};

void PrintTo(const CheckedFile& file, std::ostream* os)
{
    *os << file.name;
}

std::string testName(const QString& relative)
{
    std::string name;
    for (const QChar c : relative)
        name += c.isLetterOrNumber() ? char(c.toLatin1()) : '_';
    return name;
}

std::vector<CheckedFile> checkedFiles()
{
    std::vector<CheckedFile> files { { "plan_automatic", QString(), 0 }, { "plan_manual", QString(), 1 } };
    const QString folder = mppSamplesFolder();
    if (folder.isEmpty()) {
        files.push_back({ "mpp_samples", QString(), -2 });
        return files;
    }
    for (const QString& path : sampleFilesForCheck(folder))
        files.push_back({ testName(QDir(folder).relativeFilePath(path)), path, -1 });
    return files;
}

std::string report(const CheckFinding& finding, const QStringList& lines)
{
    QString text = QStringLiteral("%1 (%2), row %3 \"%4\":")
                       .arg(finding.check, finding.step)
                       .arg(finding.row)
                       .arg(finding.taskName);
    for (qsizetype i = 0; i < lines.size() && i < 12; ++i)
        text += QLatin1String("\n   ") + lines[i];
    if (lines.size() > 12)
        text += QStringLiteral("\n   ... %1 more").arg(lines.size() - 12);
    return text.toStdString();
}

/// Every finding is a named exception or a pending fault.
void expectExplained(const QList<CheckFinding>& findings)
{
    QList<KnownDifference> known = differencesByDesign();
    known.append(pendingDifferences());
    known.append(pendingBreaches());
    for (const CheckFinding& finding : findings) {
        const QStringList left = unexplainedDifferences(finding, known);
        EXPECT_TRUE(left.isEmpty()) << report(finding, left);
    }
}

class CommandInverses : public ::testing::TestWithParam<CheckedFile>
{
protected:
    std::unique_ptr<PLDocument> open()
    {
        const CheckedFile& file = GetParam();
        if (file.plan >= 0)
            return makeGeneratedPlan(file.plan);
        QString error;
        auto document = openDocumentForCheck(file.path, &error);
        if (!document)
            refused = error;
        return document;
    }

    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    QString refused;
};

TEST_P(CommandInverses, EveryCommandIsTakenBackByItsInverseAndByUndo)
{
    if (GetParam().plan == -2)
        GTEST_SKIP() << mppSamplesMissing();
    // Move Project asks whether the actual starts move along: they do.
    messages.answer = 1;
    CheckSession session(QString::fromStdString(GetParam().name), [this] { return open(); });
    if (!session.document() && refused == QStringLiteral("File is password protected!"))
        GTEST_SKIP() << "a password-protected file is not read";
    ASSERT_NE(session.document(), nullptr) << refused.toStdString();
    const QList<uint64_t> rows = rowsToCheck(*session.document(), kRowsPerFile);
    for (const uint64_t row : rows) {
        for (const InversePair& pair : inversePairs())
            session.checkInversePair(pair, row);
    }
    // Every third command, a different third for each file, once, on the first row where it applies (from a
    // different row for each command).
    const QList<uint64_t> allRows = rowsToCheck(*session.document(), 0);
    const size_t share = std::hash<std::string>()(GetParam().name) % 3;
    for (qsizetype c = 0; c < undoableCommands().size(); ++c) {
        for (qsizetype k = 0; size_t(c) % 3 == share && k < allRows.size(); ++k) {
            if (session.checkUndoRedo(undoableCommands()[c], allRows[(c * 3 + k) % allRows.size()]))
                break;
        }
    }
    for (qsizetype c = 0; c < projectCommands().size(); ++c) {
        if (size_t(c) % 3 == share)
            session.checkUndoRedo(projectCommands()[c], 0);
    }
    session.checkRoundTrips();

    expectExplained(session.findings());
}

INSTANTIATE_TEST_SUITE_P(Files, CommandInverses, ::testing::ValuesIn(checkedFiles()),
    [](const ::testing::TestParamInfo<CheckedFile>& info) { return info.param.name; });

/// The first row of the task with the name.
uint64_t rowOfTaskNamed(const PLDocument& document, const QString& name)
{
    const PLProject& project = *document.project();
    for (int64_t row = 0; row < project.numberOfVisibleTasks(); ++row) {
        if (project.taskAtRow(row)->name() == name)
            return uint64_t(row);
    }
    return PLNotFound;
}

// The plans stand in for what the samples lack only while their assignments hold: a resource named with units
// the parser does not read is no assignment at all, and the check then compares tasks without resources.
TEST(CommandInverseRows, TheGeneratedPlansHoldTheAssignmentsTheyName)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    struct Expected
    {
        const char* task;
        const char* resource;
        double units;
    };
    const Expected expected[] = {
        { "Design", "Jon", 0.5 },
        { "Build", "Brian", 0.5 },
        { "Build", "Concrete", 5.0 },
        { "Draft", "Jon", 1.0 },
        { "Draft", "Wade", 0.75 },
    };
    for (const int variant : { 0, 1 }) {
        const auto document = makeGeneratedPlan(variant);
        ASSERT_NE(document, nullptr);
        const PLProject& project = *document->project();
        for (const Expected& e : expected) {
            SCOPED_TRACE(std::string("plan ") + std::to_string(variant) + " " + e.task + " " + e.resource);
            const uint64_t row = rowOfTaskNamed(*document, QString::fromLatin1(e.task));
            ASSERT_NE(row, PLNotFound);
            const auto& assignments = project.taskAtRow(int64_t(row))->assignments();
            const auto found = std::find_if(assignments.begin(), assignments.end(),
                [&](const auto& a) { return a->resource() && a->resource()->name() == QLatin1String(e.resource); });
            ASSERT_NE(found, assignments.end());
            EXPECT_DOUBLE_EQ((*found)->units(), e.units);
        }
    }
}

// Rows of files written by Microsoft Project where an indent and the outdent after it once changed what the
// tasks above held: the task that was a summary for a moment came back with its child's work added to its own
// (or with a day's duration and its child's progress), and the project with it.
TEST(CommandInverseRows, AnIndentAndTheOutdentAfterItGiveBackTheWholeProject)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct RowCase
    {
        const char* file;
        const char* task;
        /// Without a file: the plan made here (0 automatically scheduled, 1 the manual document).
        int plan = 0;
    };
    const RowCase cases[] = {
        { "legacy/sample.mpp", "Third task" },
        { "legacy/sample98.mpp", "Third task" },
        { "generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp", "Task 2" },
        { "generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp", "Task 3" },
        // A task without assignments of its own kept the costs it summed as a summary: Review, a milestone,
        // came back with the 300 $ of a cost resource below it, and the project with twice that.
        { nullptr, "Phase" },
        { "legacy/sample.mpp", "Resource Assignments" },
        // The link from Design to Build (manually scheduled), which the indent takes out, once came back as a
        // new link: it moved the manual tasks down its chain, and Review, left at 17:00 when Night check took
        // the night shift, went to 08:00 and the project a day shorter.
        { nullptr, "Build", 1 },
    };
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const RowCase& c : cases) {
        const QString file = c.file ? QLatin1String(c.file)
            : c.plan == 1           ? QStringLiteral("plan_manual")
                                    : QStringLiteral("plan_automatic");
        SCOPED_TRACE(file.toStdString() + ", " + c.task);
        const QString path = QDir(mppSamplesFolder()).filePath(file);
        CheckSession session(file, [&path, &c]() -> std::unique_ptr<PLDocument> {
            return c.file ? openDocumentForCheck(path, nullptr) : makeGeneratedPlan(c.plan);
        });
        ASSERT_NE(session.document(), nullptr);
        const uint64_t row = rowOfTaskNamed(*session.document(), QLatin1String(c.task));
        ASSERT_NE(row, PLNotFound);
        ASSERT_TRUE(session.checkInversePair(inversePairs()[0], row));
        expectExplained(session.findings());
    }
}

/// The command of the undo check with the name, a row's command or one of the whole project.
const UndoableCommand& undoableCommandNamed(const char* name)
{
    const auto named = [name](const UndoableCommand& command) { return command.name == QLatin1String(name); };
    const QList<UndoableCommand>& commands = undoableCommands();
    const auto found = std::find_if(commands.begin(), commands.end(), named);
    if (found != commands.end())
        return *found;
    return *std::find_if(projectCommands().begin(), projectCommands().end(), named);
}

/// Runs the command on the row of the named task, then Undo, Redo and Undo.
void checkUndoOnTaskNamed(CheckSession& session, const char* command, const char* task)
{
    ASSERT_NE(session.document(), nullptr);
    const uint64_t row = rowOfTaskNamed(*session.document(), QLatin1String(task));
    ASSERT_NE(row, PLNotFound);
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed(command), row));
}

// mpp12timephasedsegments.mpp: the tasks start together, and a resource lists their assignments by start. A link
// (or Update Project) that moved one and the Undo that moved it back once left its assignment after the others
// in the resource's list, as if it had started later.
TEST(CommandInverseRows, ACommandAndItsUndoKeepTheOrderOfAResourcesAssignments)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp12timephasedsegments.mpp"));
    CheckSession session(
        QStringLiteral("mpp12timephasedsegments.mpp"), [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    ASSERT_TRUE(session.checkInversePair(inversePairs()[2], 0));
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("link to the next task"), 0));
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("update project, reschedule the work left"), 0));
    expectExplained(session.findings());
}

// The manual plan: Burn-in, a manual task of two days given the night shift when it was typed, kept the finish of
// the standard calendar; a change of the project's calendar moved it to the night shift's, and Undo left it there.
TEST(CommandInverseRows, UndoOfTheProjectCalendarGivesBackTheFinishesOfManualTasks)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    CheckSession session(QStringLiteral("plan_manual"), [] { return makeGeneratedPlan(1); });
    ASSERT_NE(session.document(), nullptr);
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("project calendar"), 0));
    expectExplained(session.findings());
}

// legacy/sample.mpp: Related Task 6b finishes where Related Task 6a starts (a start-to-finish link), and the file
// holds its finish as 08:00 of the next day. Commands elsewhere and their Undo once gave it 17:00 of the day
// before, the calculation's form of the same moment.
TEST(CommandInverseRows, ACommandAndItsUndoLeaveTheFinishOfATaskTheyDidNotTouch)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString file = QStringLiteral("legacy/sample.mpp");
    const QString path = QDir(mppSamplesFolder()).filePath(file);
    struct CommandCase
    {
        const char* command;
        const char* task;
    };
    for (const CommandCase& c :
        { CommandCase { "unlink", "Related Task 6a" }, CommandCase { "outdent", "Related Task 1b" },
            CommandCase { "link to the next task", "Recurring Task 2" } }) {
        SCOPED_TRACE(std::string(c.command) + ", " + c.task);
        CheckSession session(file, [&path] { return openDocumentForCheck(path, nullptr); });
        checkUndoOnTaskNamed(session, c.command, c.task);
        expectExplained(session.findings());
    }
}

// legacy/sample.mpp: Task Relationships, a summary, given First Resource of its own after a progress update of
// Assigned Task 2 and a link of Related Task 6b. Deleting Related Task 4b raises the summary's progress, which cuts the
// assignment's undone period at the new complete-through; Undo lowers it again. The part no longer done went back
// before the rest of that period as a period of its own, at a rate that differed from the rest's in its last bits:
// the two stayed apart, and the days they lay out differed from those read in their last bits (240.124 and 3.08492).
TEST(CommandInverseRows, UndoOfADeletionGivesBackTheExactDaysOfASummarysAssignment)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    messages.answer = 1;
    const QString file = QStringLiteral("legacy/sample.mpp");
    const QString path = QDir(mppSamplesFolder()).filePath(file);
    CheckSession session(file, [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    const PLProject& project = *session.document()->project();
    const auto rowOf = [&project](const char* name) {
        for (const auto& task : project.tasks()) {
            if (task && task->name() == QLatin1String(name))
                return project.rowForTask(task.get());
        }
        return uint64_t(PLNotFound);
    };
    ASSERT_TRUE(session.apply(undoableCommandNamed("link to the next task"), rowOf("Related Task 6b")));
    ASSERT_TRUE(session.apply(undoableCommandNamed("update project, work complete through"), rowOf("Assigned Task 2")));
    ASSERT_TRUE(session.apply(undoableCommandNamed("assign a resource"), rowOf("Task Relationships")));
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("delete"), rowOf("Related Task 4b")));
    EXPECT_TRUE(std::all_of(session.findings().begin(), session.findings().end(), [](const CheckFinding& finding) {
        return unexplainedDifferences(finding, differencesByDesign()).isEmpty();
    })) << report(session.findings().value(0), session.findings().value(0).differences);
}

// assignment-assignments-project2016-mpp14.mpp: Task 2 (25 % done, 20 h of Resource 2) made the summary of Task 1.
// A progress update of Task 1 moves the summary's progress and with it Resource 2's assignment on the summary;
// Undo once gave back Task 1 alone and left that assignment with 40 h of actual work instead of 20 h.
TEST(CommandInverseRows, UndoOfAProgressUpdateGivesBackTheAssignmentsOfTheSummariesAbove)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString file
        = QStringLiteral("generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp");
    const QString path = QDir(mppSamplesFolder()).filePath(file);
    for (const char* update : { "update project, work complete through", "update tasks" }) {
        SCOPED_TRACE(update);
        CheckSession session(file, [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        // Task 1 below Task 2, then into it.
        ASSERT_TRUE(session.apply(undoableCommandNamed("move down"), 0));
        ASSERT_TRUE(session.apply(undoableCommandNamed("indent"), 1));
        ASSERT_TRUE(session.document()->project()->taskAtRow(0)->summary());
        ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed(update), 1));
        expectExplained(session.findings());
    }
}

// mpp14resource.mpp: Task A, with three assignments and no progress, made the summary of Contoured Task (no
// progress either). The finished Completed Task indented below it and outdented again took Task A's progress to
// 22 % and back to nothing; its assignments followed it up but not down, and kept 750 min of actual work.
TEST(CommandInverseRows, ASummarysAssignmentsFollowItsProgressBackToNothing)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp"));
    CheckSession session(QStringLiteral("mpp14resource.mpp"), [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    ASSERT_TRUE(session.apply(undoableCommandNamed("indent"), rowOfTaskNamed(*session.document(), "Contoured Task")));
    const auto taskA = session.document()->project()->taskAtRow(int64_t(rowOfTaskNamed(*session.document(), "Task A")));
    ASSERT_TRUE(taskA->summary());
    ASSERT_TRUE(session.checkInversePair(
        inversePairs()[0], rowOfTaskNamed(*session.document(), QStringLiteral("Completed Task"))));
    expectExplained(session.findings());
    const auto sameTaskA
        = session.document()->project()->taskAtRow(int64_t(rowOfTaskNamed(*session.document(), "Task A")));
    ASSERT_EQ(sameTaskA->assignments().size(), 3);
    for (const auto& assignment : sameTaskA->assignments()) {
        SCOPED_TRACE(assignment->resource()->name().toStdString());
        EXPECT_EQ(assignment->actualWork(), 0);
        EXPECT_EQ(assignment->actualStart(), PLNoDate);
    }
}

// assignment-assignments-project2016-mpp14.mpp: Task 2 (25 % done, 20 h of Resource 2's actual work) made the
// summary of Task 1, which has no progress. The summary's own assignment once kept its 20 h and actual start
// while the summary showed 0 %; made to follow, it went to a start 67 days after the summary's.
TEST(CommandInverseRows, ATaskMadeASummaryGivesItsAssignmentsTheSummarysProgressAndStart)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString file
        = QStringLiteral("generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp");
    const QString path = QDir(mppSamplesFolder()).filePath(file);
    CheckSession session(file, [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    ASSERT_TRUE(session.apply(undoableCommandNamed("move down"), 0));
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("indent"), 1));
    ASSERT_TRUE(session.apply(undoableCommandNamed("indent"), 1));
    expectExplained(session.findings());
    const auto task2 = session.document()->project()->taskAtRow(0);
    ASSERT_TRUE(task2->summary());
    EXPECT_EQ(task2->percentComplete(), 0);
    ASSERT_FALSE(task2->assignments().isEmpty());
    for (const auto& assignment : task2->assignments()) {
        SCOPED_TRACE(assignment->resource()->name().toStdString());
        EXPECT_EQ(assignment->actualWork(), 0);
        EXPECT_EQ(assignment->actualStart(), PLNoDate);
        EXPECT_EQ(assignment->start(), task2->start());
    }
}

// Rows where Redo of an indent or an outdent once gave the assignments of the task that becomes or stops being a
// summary other dates, distributions and actual work than the command gave.
TEST(CommandInverseRows, RedoOfAnOutlineCommandGivesWhatTheCommandGave)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct RowCase
    {
        const char* file;
        const char* task;
        const char* command;
    };
    const RowCase cases[] = {
        { "legacy/sample.mpp", "Third task", "indent" },
        { "mpp14resource.mpp", "Completed Task", "indent" },
        { "mpp9resource.mpp", "Completed Task", "indent" },
        { nullptr, "Burn-in", "indent" },
        { nullptr, "Burn-in", "outdent" },
    };
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const RowCase& c : cases) {
        // No file: the manually scheduled plan made here.
        const QString file = c.file ? QLatin1String(c.file) : QStringLiteral("plan_manual");
        SCOPED_TRACE(file.toStdString() + ", " + c.task + ", " + c.command);
        const QString path = QDir(mppSamplesFolder()).filePath(file);
        CheckSession session(file, [&path, &c]() -> std::unique_ptr<PLDocument> {
            return c.file ? openDocumentForCheck(path, nullptr) : makeGeneratedPlan(1);
        });
        ASSERT_NE(session.document(), nullptr);
        const uint64_t row = rowOfTaskNamed(*session.document(), QLatin1String(c.task));
        ASSERT_NE(row, PLNotFound);
        session.checkUndoRedo(undoableCommandNamed(c.command), row);
        expectExplained(session.findings());
    }
}

// Tasks of files written by Microsoft Project that a night-shift resource shares with day resources (sample.mpp
// Second Task, mpp9resource.mpp Task A): the read gave the night-shift assignment the task start the day
// resources' calendar found for its start, the next morning, after its own start; Move Project or a calendar
// change and its Undo gave it the start on its own calendar, and the task start read was never seen again.
TEST(CommandInverseRows, UndoOfAMoveOrACalendarChangeGivesBackTheTaskStartOfANightShiftAssignment)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    messages.answer = 1;
    struct FileCase
    {
        const char* file;
        const char* task;
    };
    for (const FileCase& c :
        { FileCase { "legacy/sample.mpp", "Second Task" }, FileCase { "mpp9resource.mpp", "Task A" } }) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(mppSamplesFolder()).filePath(QLatin1String(c.file));
        CheckSession session(QLatin1String(c.file), [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        // Work never starts before its task: the task start is the assignment's start less its delay.
        for (const auto& assignment : session.document()->project()->assignments()) {
            EXPECT_LE(assignment->taskStart(), assignment->start())
                << assignment->task()->name().toStdString() << ", " << assignment->resource()->name().toStdString();
        }
        const uint64_t row = rowOfTaskNamed(*session.document(), QLatin1String(c.task));
        ASSERT_NE(row, PLNotFound);
        for (const char* command : { "move project", "project calendar" })
            ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed(command), 0)) << command;
        ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("resource calendar"), row));
        expectExplained(session.findings());
    }
}

// The manual plan's Review, a milestone at the end of a working day: a change of its calendar and the Undo
// after it once laid its distribution out at the next morning, while the milestone stayed where it was.
TEST(CommandInverseRows, UndoOfACalendarChangeKeepsAMilestonesDistributionAtTheEndOfTheDay)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    CheckSession session(QStringLiteral("plan_manual"), [] { return makeGeneratedPlan(1); });
    ASSERT_NE(session.document(), nullptr);
    const uint64_t row = rowOfTaskNamed(*session.document(), QStringLiteral("Review"));
    ASSERT_NE(row, PLNotFound);
    const auto review = session.document()->project()->taskAtRow(int64_t(row));
    ASSERT_EQ(review->duration(), 0);
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("task calendar"), row));
    expectExplained(session.findings());
    const auto& periods = review->timephasedData()->data();
    ASSERT_FALSE(periods.isEmpty());
    EXPECT_EQ(periods.first().start(), review->start());
}

// The manual plan with its project calendar changed to the 24-hour calendar: the change moved the finishes of
// its manual tasks (Review's scheduled finish and, with it, the late dates and slack of the tasks before it), and
// Undo, which set the calendar back, left them as the change had made them.
TEST(CommandInverseRows, UndoOfTheProjectCalendarGivesBackTheManualPlan)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    CheckSession session(QStringLiteral("plan_manual"), [] { return makeGeneratedPlan(1); });
    ASSERT_NE(session.document(), nullptr);
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("project calendar"), 0));
    // What the change moved of the manual tasks comes back whole: their scheduled finishes and, with them, the
    // late dates, slack and criticality, and their assignments. The plan's integrity is judged with the pending
    // breaches.
    QList<KnownDifference> breaches = differencesByDesign();
    breaches.append(pendingBreaches());
    for (const CheckFinding& finding : session.findings()) {
        const bool integrity = finding.step.startsWith(QLatin1String("integrity"));
        const QStringList left = unexplainedDifferences(finding, integrity ? breaches : differencesByDesign());
        EXPECT_TRUE(left.isEmpty()) << report(finding, left);
    }
}

} // namespace

// mpp14resource.mpp: "Write report" inserted above the finished "Completed Task" and given 20 h of a resource at
// 50 % in the assign dialog; an indent of "Completed Task" and the outdent after it once left Brian Leach's
// assignment (night shift) with 40 h, 4,000 $ and 10 % done, and the sheet offering the alternatives to a
// duration decreased that no one typed.
TEST(CommandInverseRows, AnIndentAndOutdentBelowANewTaskKeepItsAssignment)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp"));
    struct ResourceCase
    {
        const char* name;
        /// What the assign dialog gives: 20 h at the resource's rate (Brian 100/h on the night shift, Jon 75/h).
        const char* assigned;
    };
    for (const ResourceCase& c :
        { ResourceCase { "Brian Leach", "20 h, 2000 $, 0 %" }, ResourceCase { "Jon Iles", "20 h, 1500 $, 0 %" } }) {
        SCOPED_TRACE(c.name);
        const char* resourceName = c.name;
        const auto open = [&]() -> std::unique_ptr<PLDocument> {
            auto document = openDocumentForCheck(path, nullptr);
            if (!document)
                return nullptr;
            PLProject& project = *document->project();
            const uint64_t row = rowOfTaskNamed(*document, QStringLiteral("Completed Task"));
            if (row == PLNotFound || !project.createTaskAtRow(row))
                return nullptr;
            const auto writeReport = project.taskAtRow(int64_t(row));
            writeReport->setValue(QStringLiteral("Write report"), QStringLiteral("PLTaskName"), true, true, {});
            PLNewAssignmentsModel dialog(writeReport.get());
            dialog.initAssignmentsList({ project.resourceWithName(QLatin1String(resourceName)).get() });
            if (dialog.rows(PLResourceType::Work).isEmpty())
                return nullptr;
            PLAssignment& assignment = *dialog.rows(PLResourceType::Work).first();
            assignment.setValue(QStringLiteral("50%"), QStringLiteral("PLAssignmentEditedUnits"), true, false, {});
            assignment.setValue(QStringLiteral("20h"), QStringLiteral("PLAssignmentEditedWork"), true, false, {});
            dialog.assignResources();
            return document;
        };
        CheckSession session(QStringLiteral("mpp14resource.mpp"), open);
        ASSERT_NE(session.document(), nullptr);
        PLProject& project = *session.document()->project();
        const auto writeReport
            = project.taskAtRow(int64_t(rowOfTaskNamed(*session.document(), QStringLiteral("Write report"))));
        ASSERT_EQ(writeReport->assignments().size(), 1);
        const std::shared_ptr<PLAssignment> assigned = writeReport->assignments().first();
        const auto values = [](const PLAssignment& a) {
            return QStringLiteral("%1 h, %2 $, %3 %")
                .arg(a.work() / 60)
                .arg(a.cost())
                .arg(a.percentWorkComplete())
                .toStdString();
        };
        ASSERT_EQ(values(*assigned), c.assigned);

        ASSERT_TRUE(session.checkInversePair(
            inversePairs()[0], rowOfTaskNamed(*session.document(), QStringLiteral("Completed Task"))));
        expectExplained(session.findings());
    }
}

namespace {

/// Every finding (of the step, where one is named) is a difference made on purpose (the pending table not
/// consulted).
void expectOnlyByDesign(const QList<CheckFinding>& findings, const char* step = nullptr)
{
    for (const CheckFinding& finding : findings) {
        // The plan's integrity is judged with the pending breaches, by expectExplained.
        if ((step && finding.step != QLatin1String(step)) || finding.step.startsWith(QLatin1String("integrity")))
            continue;
        const QStringList left = unexplainedDifferences(finding, differencesByDesign());
        EXPECT_TRUE(left.isEmpty()) << report(finding, left);
    }
}

} // namespace

// The plans through Microsoft Project XML: what the earned value takes of the baseline (the days' costs as they
// accrued, a rate that differs by assignment) comes back with it.
TEST(CommandInverseRows, ThePlansComeBackFromTheirExchangeFiles)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const int plan : { 0, 1 }) {
        SCOPED_TRACE(plan);
        CheckSession session(QStringLiteral("plan %1").arg(plan), [plan] { return makeGeneratedPlan(plan); });
        ASSERT_NE(session.document(), nullptr);
        session.checkRoundTrips();
        QList<CheckFinding> exchanged = session.findings();
        exchanged.removeIf([](const CheckFinding& finding) { return finding.step != QLatin1String("MSPDI"); });
        expectOnlyByDesign(exchanged);
    }
}

// The plans' assignments through Undo. In the automatic plan, Undo of an assignment beside a material once stretched
// Build's Concrete to the finish its task had after the command (the replay of the assignments realigned the
// materials to a task span that was still the one left), and Undo of Wade's other base calendar left his assignment
// on Burn-in, whose calendar has no working time in common with that one, with the calendar error. In the manual
// plan, a step that moves or reschedules a manual task's assignments (the link put back, which moves its manual
// successor after its predecessor; the calendar put back, which schedules the assignments anew on it) gave back the
// task's snapshot but not its assignments: Undo of an unlink left Build's Brian with 960 of 2,400 min of work and
// Night check a week later, Undo of a calendar change left Build's Concrete elsewhere.
TEST(CommandInverseRows, UndoGivesBackThePlansAssignments)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    struct CommandCase
    {
        int plan;
        const char* command;
        const char* task;
    };
    for (const CommandCase& c : {
             CommandCase { 0, "assign a resource", "Build" },
             CommandCase { 0, "resource calendar", "Burn-in" },
             CommandCase { 1, "unlink", "Design" },
             CommandCase { 1, "unlink", "Build" },
             CommandCase { 1, "project calendar", "Design" },
             CommandCase { 1, "task calendar", "Build" },
         }) {
        SCOPED_TRACE(std::to_string(c.plan) + ", " + c.command + ", " + c.task);
        CheckSession session(QStringLiteral("plan %1").arg(c.plan), [&c] { return makeGeneratedPlan(c.plan); });
        checkUndoOnTaskNamed(session, c.command, c.task);
        expectOnlyByDesign(session.findings());
    }
}

// Undo after a step that left the document as the check found it. A contour change: Undo puts back the task and its
// assignments as they were and calculates nothing over them, where the calculation after the state put back once
// stretched the manual plan's Concrete on Build (which ends before the task) to the task's finish, 9,120 working
// minutes where it had 3,840, and, in mpp14task.mpp after Task #1's units were halved, measured the assignment's peak
// units again over its span, 0.645 where they were 0.5. A resource calendar: mpp9resource.mpp's Contoured Task
// indented below Task A, which keeps its three assignments as a summary's own; Wade Golden given the night shift
// moves the summary's span to the next night and its assignments with it, and Undo moves it back, earlier. Jon Iles'
// assignment, whose finish the move of its start took before the summary's finish of a moment ago, counted as one
// that ended before its task and kept that finish: 3,360 min of work where it had 3,428, 4,200 where it cost 4,285.
TEST(CommandInverseRows, UndoAfterAStepGivesBackWhatWasThere)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    messages.answer = 1;
    struct Case
    {
        const char* document;
        const char* step;
        const char* stepTask;
        const char* command;
        const char* task;
    };
    for (const Case& c : { Case { "plan 1", nullptr, nullptr, "change the contour", "Build" },
             Case { "mpp14task.mpp", "change units", "Task #1", "change the contour", "Task #1" },
             Case { "mpp9resource.mpp", "indent", "Contoured Task", "resource calendar", "Task A" } }) {
        SCOPED_TRACE(std::string(c.document) + ", " + c.command);
        const bool plan = QLatin1String(c.document).startsWith(QLatin1String("plan"));
        if (!plan && mppSamplesFolder().isEmpty())
            GTEST_SKIP() << "no MPP samples";
        const QString path = QDir(mppSamplesFolder()).filePath(QLatin1String(c.document));
        CheckSession session(QLatin1String(c.document),
            [&] { return plan ? makeGeneratedPlan(c.document[5] - '0') : openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        if (c.step) {
            const uint64_t row = rowOfTaskNamed(*session.document(), QLatin1String(c.stepTask));
            ASSERT_NE(row, PLNotFound);
            ASSERT_TRUE(session.apply(undoableCommandNamed(c.step), row));
        }
        checkUndoOnTaskNamed(session, c.command, c.task);
        expectOnlyByDesign(session.findings());
    }
}

// mpp12task.mpp: Task #1, which Wade Golden's one assignment had spent 1,800.00 $ on, deleted below a new task left
// him that sum; Undo of his assignment to the new task, recalculating his sums, showed 0.00 $ where the state
// before showed 1,800.00 $. A resource left without assignments has no earned value.
TEST(CommandInverseRows, UndoOfAnAssignmentGivesBackTheEarnedValueOfAResourceWithoutOthers)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp12task.mpp"));
    CheckSession session(QStringLiteral("mpp12task.mpp"), [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    ASSERT_EQ(rowOfTaskNamed(*session.document(), QStringLiteral("Task #1")), 0u);
    ASSERT_TRUE(session.apply(undoableCommandNamed("insert above"), 0));
    ASSERT_TRUE(session.apply(undoableCommandNamed("delete"), 1));
    ASSERT_EQ(session.document()->project()->assignments().size(), 0);
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("assign a resource"), 0));
    expectOnlyByDesign(session.findings());
}

// The plans saved natively and read again give back what was saved, but for the differences made on purpose. Burn-in's
// assignment (25 % of Wade, whose calendar derives from 24 Hours, within the task's own calendar) came back on other
// dates in the automatic plan and with days three times their work in the manual one: its calculation calendar, the
// intersection of both calendars, was read as the resource's calendar merged with its base again, 24 hours a day.
TEST(CommandInverseRows, ThePlansComeBackFromTheNativeFile)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const int plan : { 0, 1 }) {
        SCOPED_TRACE(plan);
        CheckSession session(QStringLiteral("plan %1").arg(plan), [plan] { return makeGeneratedPlan(plan); });
        ASSERT_NE(session.document(), nullptr);
        session.checkRoundTrips();
        expectOnlyByDesign(session.findings(), "native file");
    }
}

// A project without tasks whose start day is not a working day (the exceptions files): its summary holds its one
// period at the first working minute after its start, on the next working day and past its finish. The read took
// the period for one laid out at another start and laid it out again within the summary's span, which holds no
// working time: it came back empty.
TEST(CommandInverseRows, AProjectWithoutTasksComesBackFromTheNativeFile)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const char* file : { "mpp9exceptions.mpp", "mpp12exceptions.mpp", "mpp14exceptions.mpp" }) {
        SCOPED_TRACE(file);
        const QString path = QDir(mppSamplesFolder()).filePath(QLatin1String(file));
        CheckSession session(QLatin1String(file), [&path] { return openDocumentForCheck(path, nullptr); });
        ASSERT_NE(session.document(), nullptr);
        session.checkRoundTrips();
        expectOnlyByDesign(session.findings(), "native file");
    }
}

// Earned value follows the baseline it is measured against: Save Baseline, Copy Baseline and the Undo of a
// Clear Baseline once left the earned-value sheet with the figures of the baseline before (a project without
// a baseline showing 4,278.00 of budgeted cost after Undo of its Save Baseline, a baseline just saved 0.00).
TEST(CommandInverseRows, EarnedValueFollowsTheBaselineThroughItsCommandsAndUndo)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    auto document = makeGeneratedPlan(0);
    PLProject& project = *document->project();
    PLUndoManager& undo = *document->undoManager();
    const auto budgeted = [&project] { return project.projectTask()->bcws(); };
    const double planned = budgeted();
    ASSERT_GT(planned, 0);

    project.clearBaseline(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(budgeted(), 0);
    undo.undo();
    EXPECT_DOUBLE_EQ(budgeted(), planned) << "Undo of Clear Baseline";
    undo.redo();
    EXPECT_EQ(budgeted(), 0) << "Redo of Clear Baseline";

    project.saveBaseline(0);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(budgeted(), planned) << "Save Baseline";
    undo.undo();
    EXPECT_EQ(budgeted(), 0) << "Undo of Save Baseline";

    project.copyBaseline(1, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(budgeted(), 0) << "Copy of an empty baseline";
    project.saveBaseline(1);
    QCoreApplication::processEvents();
    project.copyBaseline(1, 0);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(budgeted(), planned) << "Copy Baseline";
}

// A task without resources whose duration stands for its work, split and begun: Microsoft Project XML carries
// its split in the records of its stand-in assignment, which were all written as work left, so that a read
// took the task for one not begun (0 % of 25 %, no actual start) and half a day shorter.
TEST(CommandInverseRows, ASplitBegunTaskWithoutResourcesComesBackFromTheExchangeFile)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const double done : { 0.25, 0.6 }) {
        SCOPED_TRACE(done);
        const auto open = [done]() -> std::unique_ptr<PLDocument> {
            auto document = makeGeneratedPlan(0);
            PLProject& project = *document->project();
            const uint64_t row = rowOfTaskNamed(*document, QStringLiteral("Print"));
            const auto print = project.taskAtRow(int64_t(row));
            print->setValue(QStringLiteral("4d"), QStringLiteral("PLTaskDuration"), true, true, {});
            project.removeAssignmentsFromTasksAtRows(PLIndexSet(row));
            QCoreApplication::processEvents();
            // From 10:00 of its first day to its third morning.
            print->addSplitFromDate(print->start() + 120, print->start() + 2 * PLMinutesPerDay);
            QCoreApplication::processEvents();
            project.updateTaskTrackingValues({ { QStringLiteral("PLTaskPercentComplete"), done } }, PLIndexSet(row));
            QCoreApplication::processEvents();
            return document;
        };
        CheckSession session(QStringLiteral("plan 0"), open);
        ASSERT_NE(session.document(), nullptr);
        const auto print = session.document()->project()->taskAtRow(
            int64_t(rowOfTaskNamed(*session.document(), QStringLiteral("Print"))));
        ASSERT_GT(print->splitDuration(), 0);
        ASSERT_TRUE(print->assignments().isEmpty());
        session.checkRoundTrips();
        expectOnlyByDesign(session.findings(), "MSPDI");
    }
}

// mpp14baselines.mpp: Task One, without assignments, done through the middle of the project (420 of its 450 min),
// then given its first resource at 50 %. The assignment takes no progress and the task shows none, but its own
// distribution was laid again while the task still held the done time it had before its assignments were summed:
// 420 min of done work over 840 min. Undo of a delete summed the assignments again and gave it none.
TEST(CommandInverseRows, ATaskGivenItsFirstAssignmentKeepsNoDoneWorkItDoesNotShow)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14baselines.mpp"));
    CheckSession session(QStringLiteral("mpp14baselines.mpp"), [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    const uint64_t row = rowOfTaskNamed(*session.document(), "Task One");
    const auto task = session.document()->project()->taskAtRow(int64_t(row));
    ASSERT_TRUE(task->assignments().isEmpty());
    ASSERT_TRUE(session.apply(undoableCommandNamed("update project, work complete through"), row));
    ASSERT_GT(task->actualDuration(), 0);
    ASSERT_TRUE(session.apply(undoableCommandNamed("assign a resource"), row));
    ASSERT_EQ(task->assignments().size(), 1);
    EXPECT_EQ(task->actualDuration(), 0);
    EXPECT_EQ(task->timephasedData()->actualWork(), 0);
    EXPECT_EQ(task->timephasedData()->actualDuration(), 0);
    EXPECT_EQ(task->timephasedData()->completeThrough(), task->completeThrough());
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("delete"), row));
    expectOnlyByDesign(session.findings());
}

// mpp14resource.mpp: Task A done throughout, Wade Golden put on the Night Shift, then Task A moved below Contoured
// Task and indented under it. The summary Contoured Task is 100 % done, its span that of Task A, whose night-shift
// assignment ends at 8:00 the next morning; its own (contoured) assignment of Wade Golden follows that span. The
// summary's done minutes were mapped to the end of its own calendar's working day before (17:00): the assignment,
// which works that night, held half its work as not done.
TEST(CommandInverseRows, ASummaryDoneThroughoutHasItsOwnAssignmentDoneThroughout)
{
    PL_REQUIRE_MPP_SAMPLES();
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    const QString path = QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14resource.mpp"));
    CheckSession session(QStringLiteral("mpp14resource.mpp"), [&path] { return openDocumentForCheck(path, nullptr); });
    ASSERT_NE(session.document(), nullptr);
    const auto row = [&session](const char* name) { return rowOfTaskNamed(*session.document(), name); };
    ASSERT_TRUE(session.apply(undoableCommandNamed("update project, work complete through"), row("Task A")));
    ASSERT_TRUE(session.apply(undoableCommandNamed("resource calendar"), row("Task A")));
    ASSERT_TRUE(session.apply(undoableCommandNamed("move down"), row("Task A")));
    ASSERT_TRUE(session.apply(undoableCommandNamed("indent"), row("Task A")));
    const auto summary = session.document()->project()->taskAtRow(int64_t(row("Contoured Task")));
    ASSERT_TRUE(summary->summary());
    ASSERT_EQ(summary->percentComplete(), 100);
    ASSERT_EQ(summary->assignments().size(), 1);
    const auto& assignment = summary->assignments().first();
    EXPECT_EQ(assignment->resource()->name(), QStringLiteral("Wade Golden"));
    EXPECT_EQ(assignment->actualWork(), assignment->work());
    EXPECT_EQ(assignment->completeThrough(), assignment->finish());
    EXPECT_EQ(assignment->resume(), assignment->finish());
    // A task inserted into the summary and deleted again takes its progress down and back up.
    ASSERT_TRUE(session.checkInversePair(inversePairs()[4], row("Task A")));
    expectExplained(session.findings());
}

// The manual plan's Draft holds its whole duration as actual duration and is 48 % done (its scheduled duration is
// longer): it is not done throughout, and its assignments keep their progress when Wade's calendar is changed
// under Burn-in and back.
TEST(CommandInverseRows, ATaskWithItsDurationDoneButNotFinishedKeepsItsAssignmentsProgress)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    CheckSession session(QStringLiteral("plan 1"), [] { return makeGeneratedPlan(1); });
    ASSERT_NE(session.document(), nullptr);
    const auto draft = session.document()->project()->taskAtRow(int64_t(rowOfTaskNamed(*session.document(), "Draft")));
    ASSERT_EQ(draft->actualDuration(), draft->duration());
    ASSERT_LT(draft->percentComplete(), 100);
    ASSERT_TRUE(session.checkUndoRedo(
        undoableCommandNamed("resource calendar"), rowOfTaskNamed(*session.document(), "Burn-in")));
    expectExplained(session.findings());
}

// The plans' materials and costs hold periods, duration and days of one calendar. In the manual plan Build's Concrete
// (5 t beside Brian's night shift) held the task's four days as 1920 minutes of the standard calendar over its dates,
// while its days were laid in the task's calculation calendar, which adds the night shift: they summed 525 minutes
// for its 300. It had been spanned before Brian joined the task, and the new calculation calendar it took then left
// the durations as they were, as it left the finish the task gave it after Brian's span with a period ending before.
// A read of Microsoft Project XML then measured that finish in the standard calendar and ended it there.
namespace {

/// Expects the material or cost assignment's periods to be measured in its calculation calendar, its duration and
/// finish to be theirs, and its days to add up to its work.
void expectDaysInItsCalendar(const PLAssignment& assignment)
{
    SCOPED_TRACE(
        QStringLiteral("%1 on %2").arg(assignment.resource()->name(), assignment.task()->name()).toStdString());
    const PLTimephasedData& data = *assignment.timephasedData();
    ASSERT_FALSE(data.data().isEmpty());
    PLCalendar* calendar = assignment.calcCalendar();
    ASSERT_NE(calendar, nullptr);
    PLDuration periods = 0;
    for (const PLTimePhasedDataItem& period : data.data()) {
        PLDateData dates;
        dates.start = period.start();
        dates.finish = period.finish();
        calendar->calculateDuration(dates);
        EXPECT_EQ(period.duration(), dates.duration);
        if (!period.isSplit())
            periods += period.duration();
    }
    EXPECT_EQ(assignment.duration(), periods);
    EXPECT_EQ(assignment.finish(), data.data().last().finish());
    double days = 0;
    for (const PLUsageDetailValue& day : data.usageDetailValues())
        days += day.work;
    EXPECT_NEAR(days, assignment.work(), 1e-6);
}

/// Expects it of each material and cost assignment of the task, or of the project when no task is given.
void expectMaterialsHoldTheirDays(const PLProject& project, const PLTask* task = nullptr)
{
    int checked = 0;
    for (const auto& assignment : project.assignments()) {
        if (!assignment->task() || !assignment->resource() || assignment->resource()->type() == PLResourceType::Work
            || (task && assignment->task() != task))
            continue;
        expectDaysInItsCalendar(*assignment);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace

TEST(CommandInverseRows, ThePlansMaterialsHoldTheirDaysInTheirCalendar)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    for (const int plan : { 0, 1 }) {
        SCOPED_TRACE(plan);
        auto document = makeGeneratedPlan(plan);
        ASSERT_NE(document, nullptr);
        expectMaterialsHoldTheirDays(*document->project());
    }
}

// A manual task's hours change when a work resource on another calendar joins or leaves it in a later gesture: its
// material and cost keep their dates and measure them in the new hours.
TEST(CommandInverseRows, AManualTasksMaterialsFollowItsHours)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    struct HoursCase
    {
        const char* name;
        QStringList first;
        QStringList then;
    };
    for (const HoursCase& c : {
             HoursCase { "the night shift joins a material", { QStringLiteral("Concrete(5)") },
                 { QStringLiteral("Concrete(5)"), QStringLiteral("Brian(50%)") } },
             HoursCase { "the night shift joins a cost", { QStringLiteral("Travel") },
                 { QStringLiteral("Travel"), QStringLiteral("Brian") } },
             HoursCase { "the night shift leaves a material",
                 { QStringLiteral("Concrete(5)"), QStringLiteral("Brian(50%)") }, { QStringLiteral("Concrete(5)") } },
         }) {
        SCOPED_TRACE(c.name);
        auto document = makeGeneratedPlan(1);
        ASSERT_NE(document, nullptr);
        PLProject& project = *document->project();
        const uint64_t row = rowOfTaskNamed(*document, QLatin1String("Manual step"));
        ASSERT_NE(row, PLNotFound);
        const auto task = project.taskAtRow(int64_t(row));
        ASSERT_NE(task, nullptr);
        ASSERT_EQ(task->taskMode(), PLTaskMode::Manual);
        project.assignResourcesToTasks(c.first, { task });
        QCoreApplication::processEvents();
        expectMaterialsHoldTheirDays(project, task.get());
        project.assignResourcesToTasks(c.then, { task });
        QCoreApplication::processEvents();
        expectMaterialsHoldTheirDays(project, task.get());
    }
}

namespace {

/// Commands and their Undo on the shared samples, on a fixed day.
class SampleCommandInverses : public ::testing::Test
{
protected:
    /// A session on a shared sample file, opened as the window opens it.
    static CheckSession sampleSession(const QString& file)
    {
        const QString path = QDir(mppSamplesFolder()).filePath(file);
        return CheckSession(file, [path] { return openDocumentForCheck(path, nullptr); });
    }

    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
};

} // namespace

// mpp14timephasedsegmentsmanual.mpp: manual tasks from 07:00, before the calendar's working time, whose assignments
// start with them as the file holds them. A calendar given to their resource, and its Undo, laid the assignments from
// the next working minute (08:00), so Undo did not give back where they started.
TEST_F(SampleCommandInverses, UndoOfAResourceCalendarGivesBackAManualTasksAssignmentStart)
{
    PL_REQUIRE_MPP_SAMPLES();
    CheckSession session = sampleSession(QStringLiteral("mpp14timephasedsegmentsmanual.mpp"));
    ASSERT_NE(session.document(), nullptr);
    const uint64_t row = rowOfTaskNamed(*session.document(), QStringLiteral("Task One"));
    ASSERT_NE(row, PLNotFound);
    const auto task = session.document()->project()->taskAtRow(int64_t(row));
    ASSERT_EQ(task->taskMode(), PLTaskMode::Manual);
    ASSERT_FALSE(task->assignments().isEmpty());
    ASSERT_EQ(task->assignments().first()->start(), dateTimeFromYearMonthDay(2011, 2, 7) + 7 * 60);
    ASSERT_TRUE(session.checkUndoRedo(undoableCommandNamed("resource calendar"), row));
    expectOnlyByDesign(session.findings());
}
