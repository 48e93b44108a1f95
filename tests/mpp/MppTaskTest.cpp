/*
 * Checks how the task table of an MPP file turns into the tasks of a project. Most tests describe
 * rows as TaskValues, let taskEntry and taskFile lay them out under the fixture's own field map,
 * load the written bytes with loadMPPFile and look the results up by unique ID or as a flat list
 * from loadedTasks. One test drives PLMppVersionReader directly to see values before the load's
 * final recalculation, and one feeds the recurring-task parser bare blocks without a file. The
 * later sample tests open real files through loadSample and find rows with taskWithId, after
 * PL_REQUIRE_MPP_SAMPLES has been passed. Projects are built anew for each load, so no state
 * carries over from one case to the next.
 */
#include "MppTaskFixtures.h"
#include "MppTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "mpp/PLMppRecurringTaskData.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MppFixture;
using namespace MppTaskFixture;

namespace {

// A flat copy of what the outline tests compare, taken by loadedTasks so that the expectations
// need no task pointers.
struct LoadedTask
{
    QString name {};
    int64_t uid;
    bool isNull;
    // 0 for a task at the top level, whether it has no summary task or hangs from the project's
    // own row.
    int64_t parentUid;
    bool summary;
};

// Lists the project's tasks in the order project.tasks() holds them, without the project summary
// row. The order is part of the result: the outline tests compare it as it stands.
QList<LoadedTask> loadedTasks(const PLProject& project)
{
    QList<LoadedTask> tasks;
    for (const std::shared_ptr<PLTask>& task : project.tasks()) {
        // Compared by pointer, since a unique ID or a name could also belong to an ordinary task
        // in a damaged file.
        if (task.get() == project.projectTask().get())
            continue;
        const PLTask* parent = task->summaryTask();
        // Both forms of "top level" have to be caught before parent->uid() is read below: a null
        // parent would be dereferenced, and the project row would report its own unique ID in
        // place of the 0 the tests expect.
        const bool top = !parent || parent == project.projectTask().get();
        tasks.append({ task->name(), task->uid(), task->isNull(), top ? 0 : parent->uid(), task->summary() });
    }
    return tasks;
}

// Holds no state of its own; it gives the TEST_P below its Version parameter, which
// INSTANTIATE_TEST_SUITE_P supplies further down.
class MppTaskVersions : public ::testing::TestWithParam<Version>
{
};

// Loads one table with awkward rows and compares the whole outline at once. The entries mix
// disorder, a null row, a blank row, a task that is its own parent, a pair that name each other,
// and the project row, so that a rule that disturbs a neighbouring row shows up too.
TEST_P(MppTaskVersions, RecordsBecomeAnOutlineInIdOrder)
{
    const Version version = GetParam();
    const QList<TaskEntry> entries {
        // Written out of ID order: the outline follows the IDs.
        taskEntry({ .uniqueId = 4, .id = 4, .name = QStringLiteral("Grandchild"), .parent = 2, .level = 3 }, version),
        taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Summary"), .level = 1 }, version),
        taskEntry({ .uniqueId = 2, .id = 2, .name = QStringLiteral("Child"), .parent = 1, .level = 2 }, version),
        nullEntry(3, 3, version),
        // Nameless and without dates: a blank row.
        taskEntry({ .uniqueId = 5, .id = 6, .level = 1, .startDay = 0, .finishDay = 0 }, version),
        // Its own parent, and two that name each other: the later one's parent is taken, the earlier
        // one's is not (a cycle), so it is placed by its level.
        taskEntry({ .uniqueId = 6, .id = 7, .name = QStringLiteral("Self"), .parent = 6, .level = 1 }, version),
        taskEntry({ .uniqueId = 7, .id = 8, .name = QStringLiteral("A"), .parent = 8, .level = 1 }, version),
        taskEntry({ .uniqueId = 8, .id = 9, .name = QStringLiteral("B"), .parent = 7, .level = 2 }, version),
        // The project summary row is never read.
        taskEntry({ .uniqueId = 0, .id = 0, .name = QStringLiteral("Project row") }, version),
    };
    MppFixtureWriter writer = taskFile(version, entries);
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, writer.write(), &error)) << qPrintable(error.localizedDescription());
    const QList<LoadedTask> tasks = loadedTasks(project);
    QStringList description;
    // One word per task: unique ID, name, "null", parent and "summary", parted by colons and left
    // empty where they don't apply. So "3::null:2:" is the nameless blank row 3 under task 2,
    // without children.
    for (const LoadedTask& task : tasks) {
        description.append(QStringLiteral("%1:%2:%3:%4:%5")
                               .arg(task.uid)
                               .arg(task.name)
                               .arg(task.isNull ? QStringLiteral("null") : QString())
                               .arg(task.parentUid)
                               .arg(task.summary ? QStringLiteral("summary") : QString()));
    }
    // A blank row sits where the task after it does, or beside the task before it. MPP 9 files keep no 8-byte
    // row in the task map, and a record without var data is no task there.
    const QString expected = version == Version::Mpp9
        ? QStringLiteral("1:Summary::0:summary 2:Child::1:summary 4:Grandchild::2: 6:Self::0: 7:A::0:summary 8:B::7:")
        : QStringLiteral("1:Summary::0:summary 2:Child::1:summary 3::null:2: 4:Grandchild::2: 5::null:2: "
                         "6:Self::0: 7:A::0:summary 8:B::7:");
    // Compared as std::string so that a failure prints the two outlines as readable text. In the
    // newer formats row 3 goes under 2 because Grandchild, the task after it, is there; row 5 is
    // followed by the top-level Self and so stays beside Grandchild, also under 2.
    EXPECT_EQ(description.join(QLatin1Char(' ')).toStdString(), expected.toStdString()) << storageOf(version);
    // The highest unique ID written is 8, and the project's counter has to stand past it after the
    // load, or a task added later could be given a number already in use.
    EXPECT_GE(project.lastTaskUID(), 9u);
    // Level 3 follows from the chain 4 under 2 under 1, and it agrees with the level in the
    // record.
    EXPECT_EQ(taskWithUid(project, 4)->outlineLevel(), 3);
}

// A blank row's record names no parent. Placed beside the summary above it, a blank row between a summary and
// its first child came before the summary's children in the task list but after them in the outline, and moves
// and inserts near it landed elsewhere than the rows showed.
TEST(MppTasks, BlankRowsSitInTheOutlineWhereTheirRowsAre)
{
    // MPP 9 is left out because its 8-byte null rows never reach the task map, so there would be
    // no blank rows to place.
    for (const Version version : { Version::Mpp12, Version::Mpp14 }) {
        SCOPED_TRACE(storageOf(version));
        MppFixtureWriter writer = taskFile(version,
            { taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Summary"), .level = 1 }, version),
                nullEntry(2, 2, version),
                taskEntry(
                    { .uniqueId = 3, .id = 3, .name = QStringLiteral("First"), .parent = 1, .level = 2 }, version),
                nullEntry(4, 4, version),
                taskEntry({ .uniqueId = 5, .id = 5, .name = QStringLiteral("Phase"), .level = 1 }, version),
                // Nameless and without dates: a blank row, its record naming the project as its parent.
                taskEntry({ .uniqueId = 6, .id = 6, .level = 1, .startDay = 0, .finishDay = 0 }, version),
                nullEntry(7, 7, version),
                taskEntry({ .uniqueId = 8, .id = 8, .name = QStringLiteral("Step"), .parent = 5, .level = 2 }, version),
                nullEntry(9, 9, version) });
        PLProject project;
        PLError error;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), &error)) << qPrintable(error.localizedDescription());
        // The rows in ID order, each with its summary: every row follows its summary and comes before the
        // summary's next sibling.
        QStringList rows;
        // Just the unique ID and the parent: names and summary marks would not help to tell where
        // a blank row landed.
        for (const LoadedTask& task : loadedTasks(project))
            rows.append(QStringLiteral("%1:%2").arg(task.uid).arg(task.parentUid));
        // Row 2 goes under 1, where First below it is. Row 4 has the top-level Phase after it and
        // stays beside First. Rows 6 and 7 are followed by Step and go under 5, although the
        // record of row 6 names parent 0. Row 9 has nothing after it and stays beside Step.
        EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), "1:0 2:1 3:1 4:1 5:0 6:5 7:5 8:5 9:5");
    }
}

// The last argument makes the suffix of the test names. GoogleTest takes letters, digits and
// underscores there and requires the names to differ, so a new version in the list needs its own
// branch in the lambda.
INSTANTIATE_TEST_SUITE_P(AllVersions, MppTaskVersions, ::testing::Values(Version::Mpp9, Version::Mpp12, Version::Mpp14),
    [](const ::testing::TestParamInfo<Version>& info) {
        // Any version other than the first two is named "Mpp14"; adding a fourth without a branch
        // would give two tests the same name.
        return info.param == Version::Mpp9 ? "Mpp9" : info.param == Version::Mpp12 ? "Mpp12" : "Mpp14";
    });

// Opening a file is no news for the terminal: a file read without fault logs nothing, in any version.
TEST(MppTasks, ReadingAFileLogsNothing)
{
    // Removes the folder and the file in it when the test ends, also when an ASSERT leaves early.
    QTemporaryDir folder;
    for (const Version version : { Version::Mpp9, Version::Mpp12, Version::Mpp14 }) {
        SCOPED_TRACE(storageOf(version));
        const QString path = folder.filePath(QStringLiteral("plan.mpp"));
        QFile file(path);
        // The three versions share one path, so the file is truncated; otherwise the tail of a
        // longer earlier file could remain behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(taskFile(
            version, { taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("One"), .level = 1 }, version) })
                       .write());
        // Closing flushes QFile's buffer. Without it the loader, which opens the path by itself,
        // could meet an incomplete file.
        file.close();
        PLProject project;
        PLError error;
        // Created after the fixture file is written and just before the load, so that it is in
        // place for the reading and not for the preparation.
        LogCapture log;
        // Takes the path rather than the bytes that most other tests pass, so the opening of a
        // file on disk is covered as well.
        ASSERT_TRUE(loadMPPFile(project, path, &error)) << qPrintable(error.localizedDescription());
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

// Rows that share an ID are settled by name: nameless task 1 gives way to named task 2 on ID 1,
// while tasks 3 and 4 both have names and both survive on ID 2. A repeated unique ID must not add
// a second task either, so five entries give three tasks.
TEST(MppTasks, DuplicateIdsKeepTheNamedTask)
{
    for (const Version version : { Version::Mpp12, Version::Mpp14 }) {
        MppFixtureWriter writer = taskFile(version,
            {
                // A nameless task with dates stays a task, until a later one takes its ID.
                taskEntry({ .uniqueId = 1, .id = 1 }, version),
                taskEntry({ .uniqueId = 2, .id = 1, .name = QStringLiteral("Second") }, version),
                taskEntry({ .uniqueId = 3, .id = 2, .name = QStringLiteral("Named") }, version),
                taskEntry({ .uniqueId = 4, .id = 2, .name = QStringLiteral("Also named") }, version),
                // The same unique ID again without a name: the first record stays.
                taskEntry({ .uniqueId = 3, .id = 5, .name = QString() }, version),
            });
        PLProject project;
        // A null error pointer is accepted here; the tests that want the reason of a failure pass
        // a PLError.
        ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
        QStringList names;
        for (const LoadedTask& task : loadedTasks(project))
            names.append(QStringLiteral("%1 %2").arg(task.uid).arg(task.name));
        // Sorting takes the outline order out of the comparison, which is about who survives. The
        // strings begin with the unique ID, and with single digits text order is numeric order.
        names.sort();
        EXPECT_EQ(names,
            (QStringList { QStringLiteral("2 Second"), QStringLiteral("3 Named"), QStringLiteral("4 Also named") }))
            << storageOf(version);
    }
}

// A record may end before the last field of its layout. The last mapped field here is the fixed
// cost at 40, eight bytes long, so the fields reach to 48 while the record has 46 bytes: the cost
// lacks its last two. The name is in the var data and does not depend on the record's length.
TEST(MppTasks, ShortRecordsAreLengthenedInMpp14Only)
{
    // 50 bytes of a 56-byte layout: above 76 percent; the fixed cost at 40 is cut off.
    for (const Version version : { Version::Mpp9, Version::Mpp12, Version::Mpp14 }) {
        // At 46 bytes the record is still above 76 percent of both the 48 mapped bytes (36.5) and
        // the full 56 (42.6), so what is tested is the cut field and not the rule that drops very
        // short records.
        MppFixtureWriter writer = taskFile(version,
            { taskEntry(
                { .uniqueId = 1, .id = 1, .name = QStringLiteral("Short"), .fixedCost = 5, .size = 46 }, version) });
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
        // Null when the record did not become a task, which is the expected outcome for MPP 9 and
        // MPP 12.
        const std::shared_ptr<PLTask> task = taskWithUid(project, 1);
        if (version == Version::Mpp14) {
            // Must be an ASSERT, as the next lines dereference the pointer.
            ASSERT_TRUE(task);
            EXPECT_EQ(task->name(), QStringLiteral("Short"));
            EXPECT_FALSE(task->isNull());
        } else {
            EXPECT_FALSE(task) << storageOf(version);
        }
    }
}

// The same two rows are written twice and differ only in the application name stored in the file.
// That name decides: with 14.0 the cleared active bit removes the task, with 16.0 the task stays.
TEST(MppTasks, InactiveTasksOfProject2010FilesAreLeftOut)
{
    for (const QByteArray& userType : { QByteArray("Microsoft.Project 14.0"), QByteArray("Microsoft.Project 16.0") }) {
        TaskEntry inactive = taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Inactive") }, Version::Mpp14);
        // Overwrites the 0x04 that taskEntry puts there by default, so the active bit is clear for
        // this row alone.
        inactive.meta2Tail = u8(0);
        const TaskEntry active
            = taskEntry({ .uniqueId = 2, .id = 2, .name = QStringLiteral("Active") }, Version::Mpp14);
        MppFixtureWriter writer = taskFile(Version::Mpp14, { inactive, active }, userType);
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
        // Expects task 1 exactly when the name ends in "16.0"; bool() turns the pointer into "was
        // found".
        EXPECT_EQ(bool(taskWithUid(project, 1)), userType.endsWith("16.0")) << userType.constData();
        // The active row is the control: it has to come through under both names, so a load that
        // drops too much fails as well.
        EXPECT_TRUE(taskWithUid(project, 2));
    }
}

// Project 2013 and later write the Fixed2Meta items of the tasks in more than one size (Project 2016: 96
// bytes); read at another size the flags of every later task would come from its neighbour's bytes.
TEST(MppTasks, ManualTasksOfLaterProjectsAtEveryFixed2MetaItemSize)
{
    // The pattern manual, automatic, manual, manual is uneven on purpose of the check: flags read
    // one item too early or too late would not give the same sequence.
    const QList<std::pair<QString, bool>> tasks
        = { { QStringLiteral("First manual"), true }, { QStringLiteral("Automatic"), false },
              { QStringLiteral("Second manual"), true }, { QStringLiteral("Third manual"), true } };
    // The item size is handed to setTaskTable below and the reader has to find it from the file.
    // With a guess off by one byte the error grows by a byte per item, so four rows reveal it
    // where one row would not.
    for (const int itemSize : { 92, 93, 94, 95, 96 }) {
        QList<TaskEntry> entries;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const int32_t uid = int32_t(i) + 1;
            // Unique ID and ID are both the index plus one, because 0 belongs to the project row.
            TaskEntry entry = taskEntry({ .uniqueId = uid, .id = uid, .name = tasks[i].first }, Version::Mpp14);
            // Fixed2Meta byte 8, bit 7: the task is manually scheduled (Project 2013 and later).
            entry.meta2Tail = u8(tasks[i].second ? 0x80 : 0x00);
            entries.append(entry);
        }
        // Spelled out instead of calling taskFile, which has no parameter for the item size.
        MppFixtureWriter writer = MppFixtureWriter::projectFile(
            Version::Mpp14, { { 0x20014, taskFieldMap(Version::Mpp14) } }, {}, "Microsoft.Project 16.0");
        writer.setTaskTable(Version::Mpp14, entries, itemSize);
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr)) << itemSize;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const std::shared_ptr<PLTask> task = taskWithUid(project, int64_t(i) + 1);
            ASSERT_TRUE(task) << itemSize;
            // The 0x80 and 0x00 written above both leave the active bit clear. That does not cost
            // the tasks here, since a 16.0 file keeps such rows.
            EXPECT_EQ(task->taskMode(), tasks[i].second ? PLTaskMode::Manual : PLTaskMode::Automatic)
                << itemSize << " " << qPrintable(tasks[i].first);
        }
    }
}

// Checks that coded and scaled fields of the fixed record are translated, in the three formats and
// with the offsets of the fixture's map.
TEST(MppTasks, ValuesOfTheRecord)
{
    struct Case
    {
        uint16_t accrual;
        PLCostAccrual expected;
    };
    // Accrual 1 → start, 2 → end, 3 → prorated; others leave the task's own.
    const Case cases[] = { { 1, PLCostAccrual::Start }, { 2, PLCostAccrual::End }, { 3, PLCostAccrual::Prorated } };
    for (const Version version : { Version::Mpp9, Version::Mpp12, Version::Mpp14 }) {
        // A file of its own for each code, since a task has a single accrual: three codes in three
        // versions make nine loads.
        for (const Case& c : cases) {
            MppFixtureWriter writer = taskFile(version,
                { taskEntry({ .uniqueId = 1,
                                .id = 1,
                                .name = QStringLiteral("Valued"),
                                .accrual = c.accrual,
                                .taskType = 1,
                                .fixedCost = 12.5 },
                    version) });
            PLProject project;
            ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
            const std::shared_ptr<PLTask> task = taskWithUid(project, 1);
            ASSERT_TRUE(task) << storageOf(version);
            EXPECT_EQ(task->fixedCostAccrual(), c.expected) << storageOf(version);
            // taskRecord stores the cost times 100, so the file holds 1250 and the reader has to
            // divide. Both numbers are exact in a double, which is why plain equality is enough.
            EXPECT_EQ(task->fixedCost(), 12.5);
            // The record holds type code 1.
            EXPECT_EQ(task->taskType(), PLTaskType::FixedDuration);
            EXPECT_FALSE(task->isNull());
        }
    }
}

// Covers fields that live in the var data under MPP 14 field numbers. Each value is written in its
// stored unit, so the expectations below double as a table of the conversions.
TEST(MppTasks, ManualTaskCustomFieldsAndBaselinesOfAProject2010Record)
{
    // The upper part of a field's key, shared by the task fields; the field index is put into the
    // lower bits with |.
    const uint32_t task = 0x0B400000;
    // Var-data fields of the MPP 14 numbering (the key is the field index).
    const QByteArray extraMap = fieldMap({ { task | 1283 }, { task | 1284 }, { task | 1285 }, { task | 1288 },
        { task | 1289 }, { task | 51 }, { task | 87 }, { task | 106 }, { task | 103 }, { task | 183 }, { task | 104 },
        { task | 184 }, { task | 265 }, { task | 482 }, { task | 483 }, { task | 487 }, { task | 484 }, { task | 485 },
        { task | 493 }, { task | 494 }, { task | 498 } });
    TaskEntry entry = taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Manual") }, Version::Mpp14);
    // Fixed2Meta byte 8: active (bit 2) and manually scheduled (bit 3).
    entry.meta2Tail = u8(0x0C);
    // Appended, not assigned: taskEntry has already put the name there under key 14, and replacing
    // the list would leave the task nameless.
    entry.values += QList<std::pair<uint32_t, QByteArray>> {
        { 1283, timeStamp(10001, 4800) }, // manual start
        { 1284, timeStamp(10003, 9600) }, // manual finish
        { 1285, utf16(QStringLiteral("soon")) }, // manual start text
        { 1288, u32(4800 * 3) }, // manual duration, tenths
        { 1289, u16(5) }, // its units: hours
        { 51, utf16(QStringLiteral("first text")) }, // Text1
        { 87, f64(-2.5) }, // Number1: a negative number is kept
        { 106, f64(1250) }, // Cost1, hundredths
        { 103, u32(4800) }, // Duration1: 480 minutes
        { 183, u16(5) }, // in hours
        { 104, u32(600) }, // Duration2: an hour
        { 184, u16(7) }, // in days
        { 265, timeStamp(10010, 4800) }, // Date1
        { 482, timeStamp(9000, 4800) }, // baseline 1 start, finish, duration
        { 483, timeStamp(9002, 9600) },
        { 487, u32(14400) },
        { 484, f64(700) }, // baseline 1 cost and work
        { 485, f64(120000) },
        { 493, timeStamp(9100, 4800) }, // baseline 2 start, finish and duration
        { 494, timeStamp(9101, 9600) },
        { 498, u32(9600) },
    };
    // The extra entries are joined to the usual task map. A value whose key has no entry in the
    // map would have no field to go to, so a new key in the list above needs an entry in extraMap
    // too.
    MppFixtureWriter writer = MppFixtureWriter::projectFile(
        Version::Mpp14, { { 0x20014, taskFieldMap(Version::Mpp14) + extraMap } }, {}, "Microsoft.Project 14.0");
    writer.setTaskTable(Version::Mpp14, { entry });
    // The reader alone: the finishing recalculation places manual tasks by its own rules.
    const PLMppMemoryStorage file = memoryStorage(writer);
    // The steps that follow stand in for what loadMPPFile would do around the reader, and nothing
    // sets the in-load state back: this project is for looking at and is dropped at the end of the
    // test.
    PLProject project;
    project.setInFileLoad(true);
    PLMppVersionReader reader(project, file, PLMppCalendarLayout::Mpp14);
    // Has to come before read(): the meaning of the Fixed2Meta bits depends on the application.
    // Here bit 3 marks a manual task, while later versions use bit 7.
    reader.setApplicationName(QStringLiteral("Microsoft.Project 14.0"));
    reader.read();
    const std::shared_ptr<PLTask> read = taskWithUid(project, 1);
    ASSERT_TRUE(read);
    // Day 0 of the file's time stamps. A stamp holds days since then and tenths of a minute within
    // the day, and PLDateTime counts minutes, so (10001, 4800) becomes day0 + 10001 * 1440 + 480,
    // or 08:00 on that day.
    const PLDateTime day0 = dateTimeFromYearMonthDay(1983, 12, 31);
    EXPECT_EQ(read->taskMode(), PLTaskMode::Manual);
    EXPECT_EQ(read->manualStart(), day0 + 10001 * 1440 + 480);
    EXPECT_EQ(read->manualFinish(), day0 + 10003 * 1440 + 960);
    EXPECT_EQ(read->manualStartText(), QStringLiteral("soon"));
    // From the units code 5 stored beside the manual duration.
    EXPECT_EQ(read->durationFormat(), PLDurationFormat::Hours);
    EXPECT_EQ(read->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText1")).toString(),
        QStringLiteral("first text"));
    EXPECT_EQ(read->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnNumber1")).toDouble(), -2.5);
    // Costs are kept in hundredths: 1250 gives 12.5.
    EXPECT_EQ(read->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnCost1")).toDouble(), 12.5);
    // 4800 tenths are 480 minutes. The expected text is made with the same function and project,
    // so the test does not depend on how durations are worded.
    EXPECT_EQ(read->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration1")).toString(),
        PLTask::durationStringValue(480, PLDurationFormat::Hours, &project));
    // An hour in days keeps its minutes: 0.125 d, where the two decimals of 0.13 d would make 62 minutes.
    const QString hourInDays = read->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration2")).toString();
    // Starts as a unit that is not expected, so that the check for Days below proves the parser
    // set it.
    PLDurationFormat format = PLDurationFormat::Minutes;
    EXPECT_EQ(PLTask::durationFromStringValue(hourInDays, &format, &project), 60) << hourInDays.toStdString();
    EXPECT_EQ(format, PLDurationFormat::Days);
    // The column holds a date object, while the other dates of the task are plain minute counts;
    // hence the conversion of the expected value.
    EXPECT_EQ(read->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDate1")).toDateTime(),
        nsDateFromDateTime(day0 + 10010 * 1440 + 480));
    const std::shared_ptr<PLBaseline> first = read->baselineAtIndex(1);
    EXPECT_EQ(first->start(), day0 + 9000 * 1440 + 480);
    EXPECT_EQ(first->finish(), day0 + 9002 * 1440 + 960);
    // 14400 tenths of a minute.
    EXPECT_EQ(first->duration(), 1440);
    // 700 hundredths.
    EXPECT_DOUBLE_EQ(first->cost(), 7);
    // Work is stored on another scale than durations: 120000 stands for 120 minutes, thousandths
    // instead of tenths.
    EXPECT_DOUBLE_EQ(first->baselineWork(), 120);
    const std::shared_ptr<PLBaseline> second = read->baselineAtIndex(2);
    EXPECT_EQ(second->start(), day0 + 9100 * 1440 + 480);
    EXPECT_EQ(second->finish(), day0 + 9101 * 1440 + 960);
    EXPECT_EQ(second->duration(), 960);
    // Project 2010 and later show the stored dates as the estimated ones too.
    EXPECT_EQ(second->estimatedStart(), second->start());
    // Follows the stored duration just as the estimated start follows the stored start.
    EXPECT_EQ(second->estimatedDuration(), 960);
    // The file has nothing for baseline 3. The lookup still gives an object that can be asked,
    // with no date in it.
    EXPECT_EQ(read->baselineAtIndex(3)->start(), PLNoDate);
}

// Two kinds of damage with different demands: a missing stream has to fail with a message that
// names it, while a shortened stream may fail or give fewer tasks, as long as the load comes to an
// end.
TEST(MppTasks, DamagedTaskTablesGiveAnErrorOrFewerTasks)
{
    const TaskEntry entry = taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Task") }, Version::Mpp14);
    // A missing stream of the table: an error that names it.
    MppFixtureWriter missing = taskFile(Version::Mpp14, { entry });
    // FixedMeta lists the records and their offsets, so without it the table cannot be read at
    // all.
    missing.removeStream("/   114/TBkndTask/FixedMeta");
    PLProject project;
    PLError error;
    EXPECT_FALSE(loadMPPFile(project, missing.write(), &error));
    // The name may appear in the description or in the failure reason; the test does not fix which
    // one carries it.
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("FixedMeta"))
        || error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString().contains(QStringLiteral("FixedMeta")));

    // Cut streams: whatever is read, nothing is read past the data.
    MppFixtureWriter full = taskFile(Version::Mpp14, { entry, entry, entry });
    for (const char* name : { "FixedMeta", "FixedData", "VarMeta", "Var2Data", "Fixed2Meta", "Fixed2Data" }) {
        const QByteArray path = QByteArray("/   114/TBkndTask/") + name;
        QByteArray data;
        // Looks up the sound bytes by path, so the cuts are measured from the stream as it was
        // written.
        for (const auto& [streamPath, bytes] : full.streams()) {
            if (streamPath == path)
                data = bytes;
        }
        // Nothing at all, less than a header, half, and one byte short of whole. QByteArray::left
        // gives back the whole array when asked for more than there is, so a very short stream is
        // harmlessly left uncut by the 5.
        for (const qsizetype cut : { qsizetype(0), qsizetype(5), data.size() / 2, data.size() - 1 }) {
            // A fresh copy for each cut keeps the damage to a single stream.
            MppFixtureWriter damaged = full;
            damaged.setStream(path, data.left(cut));
            PLProject damagedProject;
            // The result is ignored on purpose of the loop: either answer will do, and a crash or
            // a hang is what would fail the test.
            loadMPPFile(damagedProject, damaged.write(), nullptr);
        }
    }
}

// Sets one flag bit per file and reads back the twenty flags, so a wrong position shows both as a
// flag missing and, where it falls on another flag's bit, as a flag too many.
TEST(MppTasks, FlagFieldsOfEachLayout)
{
    // The bits (counted from bit 0 of the FixedMeta item) that hold the flags each layout keeps.
    struct Layout
    {
        Version version;
        // Empty for the older formats. For MPP 14 it chooses between the two layouts, which the
        // file version alone cannot tell apart.
        QByteArray userType;
        QList<std::pair<int, int>> flagBits; // flag, bit
    };
    // The listed pairs follow simple runs: flag n is at bit 300 + n in MPP 9 and 12, and at 285 +
    // n in Project 2010. In later files flags 1 to 10 are at 192 + n and flags 11 to 20 at 254 +
    // n, so flag 10 is at 202 and flag 11 jumps to 265.
    const QList<Layout> layouts {
        { Version::Mpp9, {}, { { 1, 301 }, { 3, 303 }, { 11, 311 }, { 20, 320 } } },
        { Version::Mpp12, {}, { { 1, 301 }, { 3, 303 }, { 11, 311 }, { 20, 320 } } },
        // Project 2010 keeps the run of the older formats 15 bits earlier.
        { Version::Mpp14, "Microsoft.Project 14.0", { { 1, 286 }, { 2, 287 }, { 3, 288 }, { 11, 296 }, { 20, 305 } } },
        // Later files keep two runs of ten: flags 8 to 10 follow flag 7, flags 18 to 20 follow flag 17.
        { Version::Mpp14, "Microsoft.Project 16.0",
            { { 1, 193 }, { 7, 199 }, { 8, 200 }, { 10, 202 }, { 11, 265 }, { 17, 271 }, { 18, 272 }, { 20, 274 } } },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.userType.isEmpty() ? storageOf(layout.version) : layout.userType.constData());
        for (const auto& [flag, bit] : layout.flagBits) {
            TaskEntry entry = taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Flagged") }, layout.version);
            // The tail is what follows the 8 bytes of flags and data offset at the front of an
            // item; 39 bytes fill the item up to 47.
            entry.metaTail = QByteArray(39, '\0');
            // Turns the bit number of the item into a place in the tail, which begins at byte 8.
            // Bit 301 is byte 37, bit 5, so index 29 gets 0x20. A bit below 64 would give a
            // negative index; the lowest in the table is 193, index 16.
            entry.metaTail[bit / 8 - 8] = char(1 << (bit % 8));
            MppFixtureWriter writer = taskFile(layout.version, { entry }, layout.userType);
            PLProject project;
            ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
            const std::shared_ptr<PLTask> task = taskWithUid(project, 1);
            ASSERT_TRUE(task);
            // The flags that should be clear are asked too, since a reader that sets neighbours
            // would pass a check of the one flag.
            for (int k = 1; k <= 20; ++k) {
                EXPECT_EQ(task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnFlag%1").arg(k)).toBool(),
                    k == flag)
                    << "flag " << flag << " at bit " << bit << ", read " << k;
            }
        }
    }
}

// The RTF literal below is split after \xDF because a hex escape in C++ takes as many hex digits
// as follow: joined, the "e" of the next part would become a fourth character of the escape and
// not a letter of the text.
TEST(MppTasks, FlagsAndNotesOfTheRecord)
{
    // FixedMeta bytes 37 to 40 of an MPP 12 record: 0x20, 0, 0, 0 sets flag 1 alone.
    TaskEntry entry = taskEntry({ .uniqueId = 1, .id = 1, .name = QStringLiteral("Flagged") }, Version::Mpp12);
    // The tail begins at byte 8 of the item, so 29 zeros lead up to byte 37. The 0x20 there is bit
    // 301, flag 1 in the table of the test above.
    entry.metaTail = QByteArray(29, '\0') + u8(0x20) + QByteArray(3, '\0');
    // Notes are 8-bit RTF: characters outside ASCII, raw or escaped, keep their place.
    entry.values.append({ 94,
        QByteArray("{\\rtf1\\ansi Stra\xDF"
                   "e \\u1055?}")
            + '\0' });
    // Field 94 is not in the fixture's usual map and is added for the notes. The 0xFFFF is the
    // same offset the map gives the name: the value is in the var data and not in the record.
    MppFixtureWriter writer = MppFixtureWriter::projectFile(
        Version::Mpp12, { { 0x20014, taskFieldMap(Version::Mpp12) + fieldMap({ { 0x0B400000 | 94, 0xFFFF } }) } });
    writer.setTaskTable(Version::Mpp12, { entry });
    PLProject project;
    ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
    const std::shared_ptr<PLTask> task = taskWithUid(project, 1);
    ASSERT_TRUE(task);
    for (int flag = 1; flag <= 20; ++flag) {
        EXPECT_EQ(
            task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnFlag%1").arg(flag)).toBool(), flag == 1)
            << flag;
    }
    EXPECT_EQ(task->notes().trimmed(), QStringLiteral("Stra\u00DFe \u041F"));
}

// Calls the parser on hand-made 72-byte blocks. The three parameters of the lambda are the words
// whose odd values matter; the others stay fixed, so that a field read from a wrong place gives a
// wrong number.
TEST(MppRecurringTaskData, BlockFields)
{
    // start, finish, duration 4809 tenths, format 7, 3 occurrences, type code, flags, frequencies, ordinals.
    const auto block = [](uint16_t type, uint16_t monthlyOrdinal, uint16_t mondayWord) {
        // The two stamps take bytes 4 to 11, the duration starts at 12, the format is at 16, the
        // occurrences at 18 and the type at 20. The order of the terms is the layout: adding or
        // dropping one shifts what comes after it.
        return u32(0) + timeStamp(9000, 4800) + timeStamp(9010, 0) + u32(4809) + u16(7) + u16(3) + u16(type) + u16(0)
            + u16(1) + u16(0) + u16(0) + u16(mondayWord) + QByteArray(10, '\0') + u16(1) + u16(0) + u16(2) + u16(1)
            + u16(monthlyOrdinal) + u16(1) + u16(1) + u16(15) + u16(1) + u16(3) + u16(2) + u16(6) + u16(0)
            + timeStamp(9100, 0);
    };
    // Without a block there is no recurrence definition, and the result is null rather than an
    // empty object.
    EXPECT_EQ(mppRecurringTaskData(nullptr), nullptr);
    struct Case
    {
        uint16_t type;
        PLRecurrenceType expected;
    };
    // The codes are single bits, 1, 4, 8 and 16. The 2 is the case of an unknown code, which still
    // gives an object, with type None.
    for (const Case c : { Case { 1, PLRecurrenceType::Daily }, Case { 4, PLRecurrenceType::Weekly },
             Case { 8, PLRecurrenceType::Monthly }, Case { 16, PLRecurrenceType::Yearly },
             Case { 2, PLRecurrenceType::None } }) {
        const QByteArray bytes = block(c.type, 1, 1);
        // Guards the lambda itself: a block of another length would make the field checks below
        // meaningless.
        ASSERT_EQ(bytes.size(), 72);
        const std::shared_ptr<PLRecurringTaskData> data = mppRecurringTaskData(&bytes);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->recurrenceType(), c.expected) << c.type;
        // 4809 tenths are 480.9 minutes; the fraction is dropped, not rounded up to 481.
        EXPECT_EQ(data->duration(), 480);
        EXPECT_EQ(data->durationFormat(), PLDurationFormat::Days);
        EXPECT_EQ(data->occurrences(), 3);
        EXPECT_TRUE(data->useEndDate());
        EXPECT_TRUE(data->weeklyMonday());
        EXPECT_TRUE(data->monthlyRelative());
        EXPECT_EQ(data->dailyFrequency(), 2);
        // The block counts ordinals from 1 and the data from 0, so the stored 1 becomes 0.
        EXPECT_EQ(data->monthlyRelativeOrdinal(), 0);
        EXPECT_EQ(data->monthlyAbsoluteDay(), 15);
        EXPECT_EQ(data->yearlyRelativeOrdinal(), 2);
        EXPECT_EQ(data->yearlyRelativeMonth(), 6);
        EXPECT_NE(data->yearlyAbsoluteDate(), PLNoDate);
    }
    // Ordinal 0 gives -1; only a word of 1 is true.
    const QByteArray odd = block(1, 0, 2);
    // The subtraction is applied to 0 as well and not clamped, so -1 has to be expected by code
    // that uses the ordinal.
    EXPECT_EQ(mppRecurringTaskData(&odd)->monthlyRelativeOrdinal(), -1);
    EXPECT_FALSE(mppRecurringTaskData(&odd)->weeklyMonday());
    // A short block gives the fields it holds whole; the others stay as a new definition holds them.
    const QByteArray cut = block(4, 1, 1).left(21);
    // 21 bytes end in the middle of the type word at bytes 20 and 21. The occurrences at 18 and 19
    // are whole and are read, while the type stays None although its first byte, a 4, is there.
    const std::shared_ptr<PLRecurringTaskData> partial = mppRecurringTaskData(&cut);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->occurrences(), 3);
    EXPECT_EQ(partial->recurrenceType(), PLRecurrenceType::None);
    EXPECT_FALSE(partial->useEndDate());
    // Compared with a newly built object, so the test holds whatever default date the class
    // chooses.
    EXPECT_EQ(partial->yearlyAbsoluteDate(), PLRecurringTaskData().yearlyAbsoluteDate());
}

// The sample files

std::shared_ptr<PLTask> taskWithId(const PLProject& project, int64_t id)
{
    // Searches by ID, the row number shown to users, because the sample files are described by
    // their rows. With a repeated ID the first match wins.
    for (const std::shared_ptr<PLTask>& task : project.tasks()) {
        // The project summary row is passed over, so it cannot be taken for a task that has the
        // same ID.
        if (task->ID() == id && task.get() != project.projectTask().get())
            return task;
    }
    // Callers check for null before they use the result, as a blank row may be missing altogether.
    return nullptr;
}

// Loads a file from the samples folder and reports a failure with its name and reason. The caller
// must still look at the result, as the project is not worth checking after a failed load.
bool loadSample(PLProject& project, const QString& file)
{
    PLError error;
    const bool loaded = loadMPPFile(project, QDir(mppSamplesFolder()).filePath(file), &error);
    // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value and cannot be used
    // in a function that returns bool.
    EXPECT_TRUE(loaded) << qPrintable(file) << ": " << qPrintable(error.localizedDescription());
    return loaded;
}

// The three files describe the same task in the three formats, so one set of expectations serves
// them all and a difference points to the reader of one format.
TEST(MppTaskSamples, BasicTaskOfEveryVersion)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp9task.mpp", "mpp12task.mpp", "mpp14task.mpp" }) {
        SCOPED_TRACE(file);
        PLProject project;
        // The failure is already recorded by loadSample; going on lets the other versions be
        // tested.
        if (!loadSample(project, QString::fromLatin1(file)))
            continue;
        const std::shared_ptr<PLTask> task = taskWithId(project, 1);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->name(), QStringLiteral("Task #1"));
        EXPECT_EQ(task->uid(), 1);
        EXPECT_EQ(task->contact(), QStringLiteral("wade"));
        EXPECT_EQ(task->notes().trimmed(), QStringLiteral("Notes Example"));
        EXPECT_EQ(task->priority(), 600);
        EXPECT_EQ(task->percentComplete(), 45);
        EXPECT_EQ(task->fixedCost(), 1000.0);
        EXPECT_EQ(task->fixedCostAccrual(), PLCostAccrual::Start);
        EXPECT_EQ(task->constraintType(), PLConstraintType::MustStartOn);
        EXPECT_EQ(yearOfDateTime(task->calcStart()), 2006);
        // True although the task lasts a week, so the mark has to be read from the file and cannot
        // be derived from a duration of zero.
        EXPECT_TRUE(task->milestone());
        EXPECT_TRUE(task->effortDriven());
        EXPECT_TRUE(task->hideBar());
        EXPECT_FALSE(task->ignoreResourceCalendar());
        EXPECT_EQ(task->outlineLevel(), 1);
        // The custom columns hold their own number, so a value taken from a neighbouring column is
        // noticed.
        for (int k = 1; k <= 30; ++k) {
            EXPECT_EQ(task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText%1").arg(k)).toString(),
                QString::number(k));
        }
        for (int k = 1; k <= 20; ++k) {
            EXPECT_EQ(task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnNumber%1").arg(k)).toDouble(), k);
            EXPECT_TRUE(task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnFlag%1").arg(k)).toBool()) << k;
        }
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnCost%1").arg(k)).toDouble(), k);
        for (int k = 1; k <= 10; ++k) {
            // Column k holds 25 August 2006 plus k - 1 days: column 1 has the 25th, column 10 has
            // 3 September. The three families share the dates.
            const QDate day = QDate(2006, 8, 25).addDays(k - 1);
            for (const char* family : { "Date", "Start", "Finish" }) {
                EXPECT_EQ(task->customColumnValueForKey(
                                  QStringLiteral("PLTaskCustomColumn%1%2").arg(QLatin1String(family)).arg(k))
                              .toDateTime()
                              .date(),
                    day)
                    << family << k;
            }
            // Column k lasts k days, with the length of a day taken from the project and not
            // assumed to be 480 minutes.
            EXPECT_EQ(task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration%1").arg(k)).toString(),
                PLTask::durationStringValue(k * project.minutesPerDay(), PLDurationFormat::Days, &project))
                << k;
        }
        EXPECT_EQ(task->calcStart(), dateTimeFromYearMonthDay(2006, 8, 23) + 8 * 60);
        // Wednesday to Tuesday with a weekend between makes five working days, which agrees with
        // the one week expected below.
        EXPECT_EQ(task->calcFinish(), dateTimeFromYearMonthDay(2006, 8, 29) + 17 * 60);
        EXPECT_EQ(task->durationFormat(), PLDurationFormat::Weeks); // weeks
        EXPECT_EQ(task->calcDuration(), project.minutesPerWeek());
        EXPECT_DOUBLE_EQ(task->work(), 40 * 60);
        // 45 percent of the 40 hours are done, which leaves 55 percent, or 22 hours.
        EXPECT_DOUBLE_EQ(task->remainingWork(), 22 * 60);
        EXPECT_EQ(task->percentWorkComplete(), 45);
        EXPECT_EQ(task->constraintDate(), dateTimeFromYearMonthDay(2006, 8, 23) + 8 * 60);
        // Reduced to the day, so the time of day stored with the deadline is not part of the
        // check.
        EXPECT_EQ(startOfDay(task->deadline()), dateTimeFromYearMonthDay(2006, 8, 30));
        EXPECT_DOUBLE_EQ(task->cost(), 5000);
        // Agrees with the other values: the fixed cost of 1000 accrues at the start and counts in
        // full, and 45 percent of the remaining 4000 is 1800.
        EXPECT_DOUBLE_EQ(task->actualCost(), 2800);
        EXPECT_TRUE(task->drawRollup());
    }
}

// The blank rows lie between the tasks of the outline, and the test shows that they neither break
// a summary's run of children nor change the levels around them.
TEST(MppTaskSamples, BlankRowsKeepTheOutline)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    if (!loadSample(project, QStringLiteral("mpp14nulltasks.mpp")))
        return;
    struct Row
    {
        int64_t id;
        const char* name;
        int64_t level;
        bool summary;
    };
    // The gaps in the IDs are the blank rows; the named tasks keep the row numbers of the file.
    for (const Row& row : { Row { 1, "Task 1", 1, true }, Row { 3, "Task 2", 2, false }, Row { 4, "Task 3", 2, false },
             Row { 6, "Task 4", 1, true }, Row { 8, "Task 5", 2, false } }) {
        const std::shared_ptr<PLTask> task = taskWithId(project, row.id);
        ASSERT_TRUE(task) << row.id;
        EXPECT_EQ(task->name(), QLatin1String(row.name));
        EXPECT_EQ(task->outlineLevel(), row.level) << row.name;
        EXPECT_EQ(task->summary(), row.summary) << row.name;
    }
    for (const int64_t id : { 5, 7 }) {
        const std::shared_ptr<PLTask> task = taskWithId(project, id);
        // Two outcomes pass, a row that is missing and a row that is marked as blank. What may not
        // happen is an ordinary task in its place.
        EXPECT_TRUE(!task || task->isNull()) << id;
    }
}

TEST(MppTaskSamples, RecurringTasks)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp9recurring.mpp", "mpp12recurring.mpp", "mpp14recurring.mpp" }) {
        SCOPED_TRACE(file);
        PLProject project;
        if (!loadSample(project, QString::fromLatin1(file)))
            continue;
        struct Expected
        {
            int64_t id;
            PLRecurrenceType type;
            int64_t occurrences;
        };
        // The IDs step by the occurrences plus one: the first series has 2 and the next starts at
        // 4, the others have 3 and start four rows apart. The rows between are the single
        // occurrences.
        for (const Expected& e : { Expected { 1, PLRecurrenceType::Daily, 2 },
                 Expected { 4, PLRecurrenceType::Daily, 3 }, Expected { 8, PLRecurrenceType::Weekly, 3 },
                 Expected { 12, PLRecurrenceType::Monthly, 3 }, Expected { 16, PLRecurrenceType::Monthly, 3 },
                 Expected { 20, PLRecurrenceType::Yearly, 3 }, Expected { 24, PLRecurrenceType::Yearly, 3 } }) {
            const std::shared_ptr<PLTask> task = taskWithId(project, e.id);
            ASSERT_TRUE(task) << e.id;
            ASSERT_TRUE(task->recurringTaskData()) << e.id;
            EXPECT_EQ(task->recurringTaskData()->recurrenceType(), e.type) << e.id;
            EXPECT_EQ(task->recurringTaskData()->occurrences(), e.occurrences) << e.id;
        }
        // Used without a null check because the loop above has asserted the tasks 1, 8 and 16 and
        // their recurrence data.
        const std::shared_ptr<PLRecurringTaskData> weekly = taskWithId(project, 8)->recurringTaskData();
        EXPECT_TRUE(weekly->weeklyMonday() && weekly->weeklyWendsday() && weekly->weeklyFriday());
        EXPECT_FALSE(weekly->weeklyTuesday());
        const std::shared_ptr<PLRecurringTaskData> relative = taskWithId(project, 16)->recurringTaskData();
        EXPECT_TRUE(relative->monthlyRelative());
        // Counted from 0, so 2 is the third, as in the block test above.
        EXPECT_EQ(relative->monthlyRelativeOrdinal(), 2);
        EXPECT_TRUE(taskWithId(project, 1)->recurringTaskData()->useEndDate());
    }
}

// Two independent samples in one test: baselines numbered so that slot k holds multiples of k, and
// durations that run through the units.
TEST(MppTaskSamples, BaselinesAndDurations)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    if (loadSample(project, QStringLiteral("mpp14baselines.mpp"))) {
        const std::shared_ptr<PLTask> task = taskWithId(project, 1);
        ASSERT_TRUE(task);
        for (int k = 1; k <= 10; ++k) {
            const std::shared_ptr<PLBaseline> baseline = task->baselineAtIndex(k);
            ASSERT_TRUE(baseline);
            EXPECT_EQ(baseline->duration(), k * project.minutesPerDay()) << k;
            EXPECT_EQ(yearOfDateTime(baseline->start()), 2001) << k;
            // A year before the start. The sample's dates contradict each other, so the reader has
            // to hand over the stored values and must not order them or work one out from the
            // other.
            EXPECT_EQ(yearOfDateTime(baseline->finish()), 2000) << k;
            // Slot k starts on January k at 09:00.
            EXPECT_EQ(baseline->start(), dateTimeFromYearMonthDay(2001, 1, k) + 9 * 60) << k;
            EXPECT_DOUBLE_EQ(baseline->cost(), k) << k;
            EXPECT_DOUBLE_EQ(baseline->baselineWork(), k * 60) << k;
        }
    }
    // A second project, so that the first sample's calendar settings do not decide how long a day
    // or a week is here.
    PLProject durations;
    if (loadSample(durations, QStringLiteral("mpp14duration.mpp"))) {
        // 1 m, 1 h, 1 d, 1 w, 1 mo, then the same elapsed: the value and its unit.
        const int64_t perDay = durations.minutesPerDay();
        // The working units depend on the project's settings, hence perDay and its relatives. The
        // elapsed ones are fixed: 10080 is 7 * 1440 and 43200 is 30 * 1440. The code of an elapsed
        // unit is one above that of its working unit, 7 and 8 for days.
        const struct
        {
            int64_t minutes;
            int32_t format;
        } expected[] = { { 1, 3 }, { 60, 5 }, { perDay, 7 }, { durations.minutesPerWeek(), 9 },
            { perDay * durations.daysPerMonth(), 11 }, { 1, 4 }, { 60, 6 }, { 1440, 8 }, { 10080, 10 }, { 43200, 12 } };
        // The IDs run from 1 and the table from 0, so the order of the rows above has to follow
        // the order of the tasks in the sample.
        for (int id = 1; id <= 10; ++id) {
            const std::shared_ptr<PLTask> task = taskWithId(durations, id);
            ASSERT_TRUE(task) << id;
            EXPECT_EQ(task->calcDuration(), expected[id - 1].minutes) << id;
            // The enum is turned back into its stored number, which keeps the test on the codes of
            // the format rather than on the names.
            EXPECT_EQ(storedValue(task->durationFormat()), expected[id - 1].format) << id;
        }
    }
}

TEST(MppTaskSamples, SplitTasksKeepTheirSegments)
{
    PL_REQUIRE_MPP_SAMPLES();
    // PLDateTime counts minutes, so an hour is added as 60. The year is fixed at 2006 for the
    // whole sample.
    const auto at = [](int month, int day, int hour) { return dateTimeFromYearMonthDay(2006, month, day) + hour * 60; };
    const QList<QList<std::pair<PLDateTime, PLDateTime>>> expected {
        { { at(9, 21, 8), at(9, 26, 17) }, { at(10, 2, 8), at(10, 9, 17) } },
        { { at(9, 21, 8), at(9, 25, 17) }, { at(9, 28, 8), at(10, 4, 17) }, { at(10, 10, 8), at(10, 18, 17) } },
    };
    for (const char* file : { "mpp9splittask.mpp", "mpp12splittask.mpp", "mpp14splittask.mpp" }) {
        SCOPED_TRACE(file);
        PLProject project;
        if (!loadSample(project, QString::fromLatin1(file)))
            continue;
        for (int id = 1; id <= 2; ++id) {
            const std::shared_ptr<PLTask> task = taskWithId(project, id);
            ASSERT_TRUE(task) << id;
            QList<std::pair<PLDateTime, PLDateTime>> segments;
            // The sections hold the gaps as well as the stretches of work; isSplit() marks a gap.
            // Leaving those out gives the list that the expected table describes, with task 1 in
            // two pieces and task 2 in three.
            for (const auto& section : task->taskSections()) {
                if (!section->isSplit())
                    segments.append({ section->start(), section->finish() });
            }
            EXPECT_EQ(segments, expected[id - 1]) << id;
            // Without resources a task has no work, as the files say: the periods of its record without
            // resource only place its segments.
            EXPECT_EQ(task->work(), 0) << id;
            EXPECT_EQ(task->actualWork(), 0) << id;
        }
        // The project row sums up its tasks, so work wrongly given to a task would also be seen
        // here.
        EXPECT_EQ(project.projectTask()->work(), 0);
    }
}

// The counterpart for MPP 9 and MPP 12 of the blank-row test above. It divides the rows into named
// and blank, as the formats agree on the first group and differ in the second.
TEST(MppTaskSamples, BlankRowsOfOlderFiles)
{
    PL_REQUIRE_MPP_SAMPLES();
    struct Row
    {
        const char* name;
        int64_t level;
        bool summary;
    };
    const QList<Row> outline { { "Task 1", 1, true }, { "Task 2", 2, false }, { "Task 3", 2, false },
        { "Task 4", 1, true }, { "Task 5", 2, false } };
    // MPP 9 records of blank rows hold no var data, and such records are not read: the named tasks keep
    // their outline, and MPP 12 keeps the blank rows between them as the newer files do.
    for (const char* file : { "mpp9nulltasks.mpp", "mpp12nulltasks.mpp" }) {
        SCOPED_TRACE(file);
        PLProject project;
        if (!loadSample(project, QString::fromLatin1(file)))
            continue;
        QList<std::shared_ptr<PLTask>> named;
        QList<int64_t> blankIds;
        for (const std::shared_ptr<PLTask>& task : project.tasks()) {
            // The project row is neither a named task nor a blank row of the outline and would
            // upset both lists.
            if (task == project.projectTask())
                continue;
            if (task->isNull())
                blankIds.append(task->ID());
            else
                named.append(task);
        }
        // Has to stop the test on a difference, as the loop below indexes named by the length of
        // outline.
        ASSERT_EQ(named.size(), outline.size());
        for (qsizetype i = 0; i < outline.size(); ++i) {
            EXPECT_EQ(named[i]->name(), QLatin1String(outline[i].name));
            EXPECT_EQ(named[i]->outlineLevel(), outline[i].level) << outline[i].name;
            EXPECT_EQ(named[i]->summary(), outline[i].summary) << outline[i].name;
        }
        // 2, 5 and 7 are the numbers missing between the named tasks 1, 3, 4, 6 and 8. The
        // comparison keeps their order as well.
        const QList<int64_t> expectedBlanks
            = QByteArray(file).startsWith("mpp9") ? QList<int64_t> {} : QList<int64_t> { 2, 5, 7 };
        EXPECT_EQ(blankIds, expectedBlanks);
    }
}

} // namespace

// Tests the limit from both sides, one day apart, and in two ways of passing it: a stored finish
// date, and a duration so long that the dates worked out from it go too far although the stored
// ones are ordinary.
TEST(MppTasks, ADatePastWhatMicrosoftProjectKeepsIsADamagedFile)
{
    // Day 60632 from the file's day 0 is 1 January 2150, day 60631 is 31 December 2149.
    struct Case
    {
        const char* name;
        uint16_t finishDay;
        bool opens;
        // Has a default so that the date cases need not name it: 9600 tenths are 960 minutes. The
        // long case uses 2,000,000,000, which still fits a signed 32-bit number.
        int32_t durationTenths = 9600;
    };
    // A duration of two billion tenths of a minute carries the task some 380 years on from 2011.
    const Case cases[] = { { "last day", 60631, true }, { "a day later", 60632, false }, { "year 2163", 65000, false },
        { "a duration of centuries", 10002, false, 2'000'000'000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Version version : { Version::Mpp9, Version::Mpp12, Version::Mpp14 }) {
            MppFixtureWriter writer = taskFile(version,
                { taskEntry({ .uniqueId = 1,
                                .id = 1,
                                .name = QStringLiteral("Long"),
                                .startDay = 10000,
                                .finishDay = c.finishDay,
                                .durationTenths = c.durationTenths },
                    version) });
            PLProject project;
            PLError error;
            // Compares the result with the expectation instead of asserting success, since three
            // of the four cases have to be refused.
            EXPECT_EQ(loadMPPFile(project, writer.write(), &error), c.opens) << storageOf(version);
            if (!c.opens) {
                // The reason is compared with the string table's entry and not with a wording, so
                // a change of the text or the language does not break the test.
                EXPECT_EQ(error.localizedFailureReason(),
                    PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMppDateOutOfRange")));
                // A refused load has to end the in-load state too, or the project would go on
                // behaving as if a file were still being read.
                EXPECT_FALSE(project.inFileLoad());
            }
        }
    }
}
