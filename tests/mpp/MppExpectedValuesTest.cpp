#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/PLMppReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// Values that Microsoft Project shows for the shared sample files, compared row by row with what the reader
// gives. Each table row is one value of one file.

namespace {

/// The sample read as opening it does; null (with a failure) when it does not open.
std::unique_ptr<PLProject> openExpectedSample(const char* file)
{
    auto project = std::make_unique<PLProject>();
    PLError error;
    if (!loadMPPFile(*project, QDir(mppSamplesFolder()).filePath(QLatin1String(file)), &error)) {
        ADD_FAILURE() << file << ": " << qPrintable(error.localizedFailureReason());
        return nullptr;
    }
    return project;
}

std::shared_ptr<PLTask> expectedTaskNamed(const PLProject& project, const QString& name)
{
    for (const auto& task : project.tasks()) {
        if (task->name() == name)
            return task;
    }
    return nullptr;
}

std::shared_ptr<PLResource> expectedResourceNamed(const PLProject& project, const QString& name)
{
    for (const auto& resource : project.resources()) {
        if (resource->name() == name)
            return resource;
    }
    return nullptr;
}

TEST(MppExpectedValues, OutlineNumbersAndWbsCodesOfTheTasks)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct Row
    {
        const char* file;
        const char* task;
        int64_t level;
        const char* outlineNumber;
        const char* wbs;
        bool summary;
    };
    // The blank rows of the null-task files have no number and no code; the files store no WBS code, which
    // Microsoft Project shows as the outline number.
    const Row rows[] = {
        { "mpp9task.mpp", "Task #1", 1, "1", "1", false },
        { "mpp12task.mpp", "Task #1", 1, "1", "1", false },
        { "mpp14task.mpp", "Task #1", 1, "1", "1", false },
        { "mpp9nulltasks.mpp", "Task 1", 1, "1", "1", true },
        { "mpp9nulltasks.mpp", "Task 2", 2, "1.1", "1.1", false },
        { "mpp9nulltasks.mpp", "Task 3", 2, "1.2", "1.2", false },
        { "mpp9nulltasks.mpp", "Task 4", 1, "2", "2", true },
        { "mpp9nulltasks.mpp", "Task 5", 2, "2.1", "2.1", false },
        { "mpp12nulltasks.mpp", "Task 1", 1, "1", "1", true },
        { "mpp12nulltasks.mpp", "Task 3", 2, "1.2", "1.2", false },
        { "mpp12nulltasks.mpp", "Task 5", 2, "2.1", "2.1", false },
        { "mpp14nulltasks.mpp", "Task 1", 1, "1", "1", true },
        { "mpp14nulltasks.mpp", "Task 2", 2, "1.1", "1.1", false },
        { "mpp14nulltasks.mpp", "Task 3", 2, "1.2", "1.2", false },
        { "mpp14nulltasks.mpp", "Task 4", 1, "2", "2", true },
        { "mpp14nulltasks.mpp", "Task 5", 2, "2.1", "2.1", false },
        { "legacy/sample.mpp", "Second Task", 2, "1.1", "1.1", false },
        { "legacy/sample98.mpp", "Second Task", 2, "1.1", "1.1", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.task);
        const auto project = openExpectedSample(row.file);
        if (!project)
            continue;
        const auto task = expectedTaskNamed(*project, QString::fromLatin1(row.task));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->outlineLevel(), row.level);
        EXPECT_EQ(task->outlineNumber(), QLatin1String(row.outlineNumber));
        EXPECT_EQ(task->wbsCode(), QLatin1String(row.wbs));
        EXPECT_EQ(task->summary(), row.summary);
    }
    // A blank row gets no code.
    const auto nulls = openExpectedSample("mpp14nulltasks.mpp");
    ASSERT_TRUE(nulls);
    for (const auto& task : nulls->tasks()) {
        if (task->isNull()) {
            EXPECT_TRUE(task->wbsCode().isEmpty()) << task->ID();
        }
    }
}

TEST(MppExpectedValues, ResourceCalendarsCarryTheResourcesNames)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct Row
    {
        const char* file;
        const char* resource;
    };
    const Row rows[] = {
        { "mpp9resource.mpp", "Wade Golden" },
        { "mpp14resource.mpp", "Wade Golden" },
        { "mpp14resource.mpp", "Concrete" },
        { "mpp9assignmentfields.mpp", "Resource One" },
        { "mpp12assignmentfields.mpp", "Resource Two" },
        { "mpp14assignmentfields.mpp", "Resource One" },
        { "mpp14baselines.mpp", "Resource One" },
        { "legacy/sample98.mpp", "First Resource" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.resource);
        const auto project = openExpectedSample(row.file);
        if (!project)
            continue;
        const auto resource = expectedResourceNamed(*project, QString::fromLatin1(row.resource));
        ASSERT_TRUE(resource);
        ASSERT_TRUE(resource->calendar());
        EXPECT_FALSE(resource->calendar()->isBaseCalendar());
        EXPECT_EQ(resource->calendar()->name(), QLatin1String(row.resource));
        // Base calendars keep their own names.
        EXPECT_TRUE(project->calendarWithName(QStringLiteral("Standard")));
    }
}

TEST(MppExpectedValues, BaselinesOfTaskAndResource)
{
    PL_REQUIRE_MPP_SAMPLES();
    const auto project = openExpectedSample("mpp14baselines.mpp");
    ASSERT_TRUE(project);
    const auto task = expectedTaskNamed(*project, QStringLiteral("Task One"));
    const auto resource = expectedResourceNamed(*project, QStringLiteral("Resource One"));
    ASSERT_TRUE(task && resource);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const auto baseline = task->baselineAtIndex(k);
        EXPECT_DOUBLE_EQ(baseline->cost(), k);
        EXPECT_EQ(baseline->duration(), k * project->minutesPerDay());
        EXPECT_EQ(baseline->start(), dateTimeFromYearMonthDay(2001, 1, k) + 9 * 60);
        EXPECT_EQ(startOfDay(baseline->finish()), dateTimeFromYearMonthDay(2000, 1, k));
        EXPECT_DOUBLE_EQ(baseline->baselineWork(), k * 60);
        const auto resourceBaseline = resource->baselineAtIndex(k);
        EXPECT_DOUBLE_EQ(resourceBaseline->baselineWork(), k * 60);
        EXPECT_DOUBLE_EQ(resourceBaseline->cost(), k);
    }
}

// Each value of the generated samples sits on a task of its own, for baselines 0 to 10 one task each: most
// of those baselines hold a duration, work or cost without dates, or a finish without a start.
TEST(MppExpectedValues, BaselinesOneValueAtATime)
{
    PL_REQUIRE_MPP_SAMPLES();
    enum class Field {
        Cost,
        Duration,
        Finish,
        Start,
        Work,
        EstimatedDuration,
        EstimatedFinish,
        EstimatedStart,
        FixedCost,
        FixedCostAccrual
    };
    // The dates of baseline b: day b + 1 at 9 + b o'clock, the last two on the same day.
    const auto dateOf = [](int month, int64_t b) {
        return double(dateTimeFromYearMonthDay(2014, month, std::min<int64_t>(b + 1, 10)) + (9 + b) * 60);
    };
    const auto expected = [&dateOf](Field field, int64_t b) -> double {
        switch (field) {
        case Field::Cost:
            return double(b + 1);
        case Field::Duration:
            return double((11 + b) * 480);
        case Field::Finish:
            return dateOf(3, b);
        case Field::Start:
            return dateOf(4, b);
        case Field::Work:
            return double((51 + b) * 60);
        case Field::EstimatedDuration:
            return double((31 + b) * 480);
        case Field::EstimatedFinish:
            return dateOf(1, b);
        case Field::EstimatedStart:
            return dateOf(2, b);
        case Field::FixedCost:
            return double(11 + b);
        case Field::FixedCostAccrual:
            return double(storedValue(
                std::array { PLCostAccrual::Start, PLCostAccrual::Prorated, PLCostAccrual::End }[size_t(b % 3)]));
        }
        return 0;
    };
    const auto actual = [](Field field, const PLBaseline& baseline) -> double {
        switch (field) {
        case Field::Cost:
            return baseline.cost();
        case Field::Duration:
            return double(baseline.duration());
        case Field::Finish:
            return double(baseline.finish());
        case Field::Start:
            return double(baseline.start());
        case Field::Work:
            return baseline.baselineWork();
        case Field::EstimatedDuration:
            return double(baseline.estimatedDuration());
        case Field::EstimatedFinish:
            return double(baseline.estimatedFinish());
        case Field::EstimatedStart:
            return double(baseline.estimatedStart());
        case Field::FixedCost:
            return baseline.fixedCost();
        case Field::FixedCostAccrual:
            return double(storedValue(baseline.fixedCostAccrual()));
        }
        return 0;
    };
    const struct
    {
        const char* file;
        std::initializer_list<Field> fields; // in the order of their tasks, eleven tasks each
    } files[] = {
        { "generated/task-baselines/task-baselines-project2003-mpp9.mpp",
            { Field::Cost, Field::Duration, Field::Finish, Field::Start, Field::Work } },
        { "generated/task-baselines/task-baselines-project2016-mpp14.mpp",
            { Field::Cost, Field::Duration, Field::Finish, Field::Start, Field::Work, Field::EstimatedDuration,
                Field::EstimatedFinish, Field::EstimatedStart, Field::FixedCost, Field::FixedCostAccrual } },
    };
    for (const auto& file : files) {
        const auto project = openExpectedSample(file.file);
        if (!project)
            continue;
        int64_t taskId = 1;
        for (const Field field : file.fields) {
            for (int64_t b = 0; b <= 10; ++b, ++taskId) {
                SCOPED_TRACE(std::string(file.file) + " task " + std::to_string(taskId));
                const auto task = project->taskWithID(taskId);
                ASSERT_TRUE(task);
                EXPECT_EQ(actual(field, *task->baselineAtIndex(b)), expected(field, b));
            }
        }
    }
}

// The default fixed-cost accrual of every sample, as the exchange files Microsoft Project wrote of the same
// projects give it: prorated, but end in the two files of the oldest project.
TEST(MppExpectedValues, DefaultFixedCostAccrualOfEverySample)
{
    PL_REQUIRE_MPP_SAMPLES();
    QStringList files;
    QDirIterator it(mppSamplesFolder(), { QStringLiteral("*.mpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(mppSamplesFolder()).relativeFilePath(it.next()));
    files.sort();
    ASSERT_GE(files.size(), 33);
    for (const QString& file : files) {
        // The password-protected file does not open.
        if (file.contains(QLatin1String("password")))
            continue;
        SCOPED_TRACE(file.toStdString());
        const auto project = openExpectedSample(qPrintable(file));
        ASSERT_TRUE(project);
        const bool oldest = file.startsWith(QLatin1String("legacy/"));
        EXPECT_EQ(project->defaultFixedCostAccrual(), oldest ? PLCostAccrual::End : PLCostAccrual::Prorated);
    }
}

TEST(MppExpectedValues, OpeningPrintsNothing)
{
    PL_REQUIRE_MPP_SAMPLES();
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); });
    for (const char* file : { "mpp9task.mpp", "mpp12task.mpp", "mpp14task.mpp", "mpp14assignmentfields.mpp" })
        openExpectedSample(file);
    qInstallMessageHandler(previous);
    EXPECT_EQ(messages, QStringList());
}

} // namespace

namespace {

/// The shared folder of fuzz findings beside the samples; empty when it is not there.
QString fuzzFindingsFolder()
{
    const QString samples = mppSamplesFolder();
    const QString folder = samples.isEmpty() ? QString() : QDir(samples).filePath(QStringLiteral("../fuzz-findings"));
    return !folder.isEmpty() && QDir(folder).exists() ? QDir(folder).absolutePath() : QString();
}

TEST(MppNotes, TheStoredTextEndsAtItsTerminator)
{
    QString stored = QStringLiteral("{\\rtf1\\ansi Pour the slab}");
    stored += QChar(0);
    stored += QStringLiteral("left over");
    EXPECT_EQ(PLMppReader::plainTextOfMppNotes(stored).trimmed(), QStringLiteral("Pour the slab"));
}

TEST(MppNotes, ANativeFileWithAControlCharacterInANoteExportsAReadableDocument)
{
    const QString folder = fuzzFindingsFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "The fuzz findings are not beside the checkout (../shared/fuzz-findings).";
    QFile file(
        QDir(folder).filePath(QStringLiteral("turn4/native-note-control-char-mspdi-export-not-well-formed.plp6")));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "The finding is not in the shared folder.";
    PLProject project;
    PLError error;
    ASSERT_TRUE(project.loadPLPFile(file.readAll(), false, &error)) << qPrintable(error.localizedFailureReason());
    const QByteArray exported = exportXMLFileWithOptions(project);
    QXmlStreamReader reader(exported);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    PLProject imported;
    ASSERT_TRUE(loadXMLFile(imported, exported, &error)) << qPrintable(error.localizedFailureReason());
    EXPECT_EQ(imported.tasks().size(), project.tasks().size());
}

} // namespace

namespace {

TEST(MppFuzzFindings, TasksOfAThousandYearsAreRefusedAsDamage)
{
    const QString folder = fuzzFindingsFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "The fuzz findings are not beside the checkout (../shared/fuzz-findings).";
    for (const char* name :
        { "turn4/mpp-1000-year-task-121MB-mspdi-export.mpp", "turn4/mpp-timephased-export-28s-766MB.mpp" }) {
        SCOPED_TRACE(name);
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (!QFile::exists(path))
            continue;
        // The duration carries the task centuries past the last date Microsoft Project keeps: damage, refused
        // before any per-day view or export has to follow it.
        PLProject project;
        PLError error;
        EXPECT_FALSE(loadMPPFile(project, path, &error));
        EXPECT_EQ(error.localizedFailureReason(),
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMppDateOutOfRange")));
        EXPECT_FALSE(project.inFileLoad());
    }
}

} // namespace

namespace {

TEST(MppExpectedValues, AssignmentWorkAndCostsOfEveryVersion)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct Row
    {
        const char* resource;
        double actualWork, regularWork, actualOvertime, remainingOvertime; // minutes
        double overtimeCost, remainingCost, actualOvertimeCost, remainingOvertimeCost, costVariance;
        uint64_t costRateTable;
    };
    // Resource One's actual work is stored as 120.08 minutes, which Microsoft Project shows as 2 h; Resource
    // Two's remaining work is all overtime, which the files keep only as a total.
    const Row rows[] = {
        { "Resource One", 120.08, 4260, 66.08, 473.92, 540, 3978.92, 66.08, 473.92, 4090, 0 },
        { "Resource Two", 300, 180, 120, 1080, 860, 774, 86, 774, 962, 1 },
    };
    for (const char* file : { "mpp9assignmentfields.mpp", "mpp12assignmentfields.mpp", "mpp14assignmentfields.mpp" }) {
        const auto project = openExpectedSample(file);
        if (!project)
            continue;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(file) + " " + row.resource);
            std::shared_ptr<PLAssignment> assignment;
            for (const auto& candidate : project->assignments()) {
                if (candidate->resource()->name() == QLatin1String(row.resource))
                    assignment = candidate;
            }
            ASSERT_TRUE(assignment);
            EXPECT_NEAR(assignment->actualWork(), row.actualWork, 0.01);
            EXPECT_NEAR(assignment->regularWork(), row.regularWork, 0.01);
            EXPECT_NEAR(assignment->actualOvertimeWork(), row.actualOvertime, 0.01);
            EXPECT_NEAR(assignment->remainingOvertimeWork(), row.remainingOvertime, 0.01);
            EXPECT_NEAR(assignment->overtimeCost(), row.overtimeCost, 0.01);
            EXPECT_NEAR(assignment->remainingCost(), row.remainingCost, 0.01);
            EXPECT_NEAR(assignment->actualOvertimeCost(), row.actualOvertimeCost, 0.01);
            EXPECT_NEAR(assignment->remainingOvertimeCost(), row.remainingOvertimeCost, 0.01);
            EXPECT_NEAR(assignment->costVariance(), row.costVariance, 0.01);
            EXPECT_EQ(assignment->costRateTable(), row.costRateTable);
        }
        // Resource Two's remaining work is all overtime, which the file keeps only as a total: it lies at the
        // finish, still to do. Without a status date every day until today counts, so the cost of the work
        // performed is the actual cost of 188, not the cost of 962 with the overtime still to do. Its finish day
        // holds those 18 h among its work and their cost among its costs, none of it done.
        for (const auto& assignment : project->assignments()) {
            if (assignment->resource()->name() == QLatin1String("Resource Two")) {
                EXPECT_NEAR(assignment->actualCost(), 188, 0.01) << file;
                EXPECT_NEAR(assignment->acwp(), 188, 0.01) << file;
                PLUsageDetailValue days;
                for (const PLUsageDetailValue& day : assignment->timephasedData()->usageDetailValues()) {
                    days.work += day.work;
                    days.actualWork += day.actualWork;
                    days.overtimeWork += day.overtimeWork;
                    days.cost += day.cost;
                    days.actualCost += day.actualCost;
                }
                EXPECT_NEAR(days.work, assignment->work(), 0.5) << file;
                EXPECT_NEAR(days.actualWork, assignment->actualWork(), 0.5) << file;
                EXPECT_NEAR(days.overtimeWork, assignment->overtimeWork(), 0.5) << file;
                EXPECT_NEAR(days.cost, assignment->cost(), 0.01) << file;
                EXPECT_NEAR(days.actualCost, 188, 0.01) << file;
            }
        }
    }
}

TEST(MppExpectedValues, RecurringTasksKeepTheirRangeAndOccurrences)
{
    PL_REQUIRE_MPP_SAMPLES();
    // The range of recurrence as the task's recurrence shows it, and the occurrences the file holds. "Every other
    // workday" ends its range on 23 June while its third occurrence is on 20 June: the file stores it so.
    const struct
    {
        const char* name;
        int finishDay;
        int finishMonth;
        int finishYear;
        int64_t occurrences;
        bool useEndDate;
        int lastDay;
        int lastMonth;
        int lastYear;
    } rows[] = {
        { "Daily Every Day", 16, 6, 2008, 2, true, 16, 6, 2008 },
        { "Daily Every Other Workday", 23, 6, 2008, 3, false, 20, 6, 2008 },
        { "Weekly Every Week", 20, 6, 2008, 3, false, 20, 6, 2008 },
        { "Monthly 15th of Every Month", 15, 8, 2008, 3, false, 15, 8, 2008 },
        { "Monthly Third Monday of Every Month", 18, 8, 2008, 3, false, 18, 8, 2008 },
        { "Yearly 15th June", 15, 6, 2010, 3, false, 15, 6, 2010 },
        { "Yearly Third Monday of June", 21, 6, 2010, 3, false, 21, 6, 2010 },
    };
    auto ymd = [](PLDateTime date) {
        int64_t year = 0;
        int64_t month = 0;
        int64_t day = 0;
        yearMonthDayFromDateTime(date, &year, &month, &day);
        return std::tuple<int64_t, int64_t, int64_t>(year, month, day);
    };
    for (const char* file : { "mpp8recurring.mpp", "mpp9recurring.mpp", "mpp12recurring.mpp", "mpp14recurring.mpp" }) {
        const auto project = openExpectedSample(file);
        if (!project)
            continue;
        const bool project98 = QLatin1String(file).startsWith(QLatin1String("mpp8"));
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(file) + " " + row.name);
            const auto task = expectedTaskNamed(*project, QLatin1String(row.name));
            ASSERT_TRUE(task);
            ASSERT_EQ(task->childTasks().size(), row.occurrences);
            EXPECT_EQ(ymd(task->finish()),
                std::make_tuple(int64_t(row.lastYear), int64_t(row.lastMonth), int64_t(row.lastDay)));
            // Project 98 files keep no recurrence block the reader knows; the later versions do.
            if (project98)
                continue;
            const auto data = task->recurringTaskData();
            ASSERT_TRUE(data);
            EXPECT_EQ(ymd(data->start()), std::make_tuple(int64_t(2008), int64_t(6), int64_t(15)));
            EXPECT_EQ(ymd(data->finish()),
                std::make_tuple(int64_t(row.finishYear), int64_t(row.finishMonth), int64_t(row.finishDay)));
            EXPECT_EQ(data->occurrences(), row.occurrences);
            EXPECT_EQ(data->useEndDate(), row.useEndDate);
        }
    }
}

} // namespace
