/*
 * Checks how assignments are read from MPP files, from single timephased blocks up to whole
 * projects. Block tests hand hand-built byte arrays to PLMppTimephasedDataReader and compare the
 * periods it returns. File tests turn AssignmentValues into raw records, put them with tasks and
 * resources into a fixture writer, load the written bytes into a PLProject and look at the
 * assignments, some of them again after a save and reopen. Sample tests load real files from the
 * samples folder and compare them with known values. Model values are in minutes, while records
 * hold scaled numbers.
 */
#include "MppTaskFixtures.h"
#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailValue.h"
#include "mpp/PLMppTimephasedDataReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace MppFixture;
using namespace MppTaskFixture;

namespace {

/// "offset+duration regular/actualRegular/overtime" per period.
std::string periodsDescription(const QList<PLMppTimephasedWorkPeriod>& periods)
{
    QStringList parts;
    for (const PLMppTimephasedWorkPeriod& period : periods) {
        // The sixth placeholder becomes " m" for a modified item and nothing otherwise, so a wrong
        // flag fails the text comparison like a wrong number does.
        const PLMppTimephasedWorkDataItem& item = period.item;
        parts.append(QStringLiteral("%1+%2 %3/%4/%5%6")
                         .arg(item.offset)
                         .arg(item.duration)
                         .arg(item.regularWork)
                         .arg(item.actualRegularWork)
                         .arg(item.actualOvertimeWork)
                         .arg(item.modified ? QStringLiteral(" m") : QString()));
    }
    return parts.join(QLatin1String(", ")).toStdString();
}

// Each case is read the way an assignment is: the actual and overtime lists first, then the
// planned block merged with both. The expected text covers order, offsets, split points and the
// modified flag together.
TEST(MppTimephasedDataReader, WorkLists)
{
    struct Case
    {
        const char* name;
        QByteArray planned;
        QByteArray actual;
        QByteArray overtime;
        // Units decide whether a spread counts as flat. A period of 240 minutes at 0.5 units would
        // hold 120 minutes of work, so one that holds 240 is marked modified and the whole list is
        // reported as custom.
        double units;
        const char* expected;
        bool custom;
    };
    // Offsets in eightieths of a minute, work in thousandths.
    const QByteArray twoPlanned = plannedWorkBlock({ { 0, 240000 }, { 19200, 480000 } }, 38400);
    // Work in a record is cumulative, so the second record of twoPlanned holds 480 - 240 = 240
    // minutes, from 19200 / 80 = 240 to 38400 / 80 = 480. The actual block ends at 9600 / 80 =
    // 120, and planned periods are moved behind it: offset 0 becomes 120 and 240 becomes 360.
    const QByteArray oneActual = actualWorkBlock({ { 0, 120000 } }, 9600);
    const QByteArray wholeDay = plannedWorkBlock({ { 0, 480000 } }, 38400);
    // Overtime cuts planned periods at its own edges. In "overtime split" it runs from 8000 / 80 =
    // 100 to 17600 / 80 = 220 with 60 minutes, so the day falls into three pieces and the middle
    // one carries the 60. In "overtime past the last period" 100 minutes are spread over 400 to
    // 600, half a minute per minute: the 80 minutes inside the plan take 40, and the 120 beyond it
    // become a period of their own with 60.
    const QList<Case> cases {
        { "two planned periods of 240", twoPlanned, {}, {}, 1.0, "0+240 240/0/0, 240+240 240/0/0", false },
        { "planned after 120 actual", twoPlanned, oneActual, {}, 1.0,
            "0+120 120/120/0, 120+240 240/0/0, 360+240 240/0/0", false },
        { "count 0 takes the actual periods alone", plannedWorkBlock({ { 0, 240000 } }, 38400, 0, 0), oneActual, {},
            1.0, "0+120 120/120/0", false },
        { "no planned block", {}, oneActual, {}, 1.0, "", false },
        { "half units are no flat spread", twoPlanned, {}, {}, 0.5, "0+240 240/0/0 m, 240+240 240/0/0 m", true },
        { "overtime split", wholeDay, {}, actualWorkBlock({ { 8000, 60000 } }, 17600), 1.0,
            "0+100 100/0/0, 100+120 120/0/60, 220+260 260/0/0", true },
        { "overtime past the last period", wholeDay, {}, actualWorkBlock({ { 32000, 100000 } }, 48000), 1.0,
            "0+400 400/0/0, 400+80 80/0/40, 480+120 0/60/60 m", true },
        { "overtime without planned work", {}, {}, actualWorkBlock({ { 0, 30000 } }, 4800), 1.0, "0+60 0/30/30 m",
            true },
        { "a count beyond the records", plannedWorkBlock({ { 0, 240000 } }, 19200, 0, 9), {}, {}, 1.0, "0+240 240/0/0",
            false },
        { "a planned block cut inside its first record", twoPlanned.left(67), {}, {}, 1.0, "", false },
    };
    for (const Case& c : cases) {
        PLMppTimephasedDataBlocks blocks;
        blocks[0] = c.planned;
        blocks[1] = c.actual;
        blocks[2] = c.overtime;
        // Both lists have to exist before the planned block is read, because
        // timephasedWorkWithData() takes them as input.
        const auto actual = PLMppTimephasedDataReader::timephasedActualWorkWithData(blocks);
        const auto overtime = PLMppTimephasedDataReader::timephasedActualOvertimeWorkWithData(blocks);
        // Preset to the opposite of the expected value, so a reader that leaves the flag untouched
        // fails the case.
        bool custom = !c.custom;
        const auto list = PLMppTimephasedDataReader::timephasedWorkWithData(blocks, actual, overtime, c.units, &custom);
        EXPECT_EQ(periodsDescription(list), c.expected) << c.name;
        EXPECT_EQ(custom, c.custom) << c.name;
    }
}

// The overtime begins at 100, inside the period from 0 to 480, yet that period is neither cut
// there nor given a share of the 30 minutes.
TEST(MppTimephasedDataReader, OvertimeOfNoDurationStandsAlone)
{
    QList<PLMppTimephasedWorkPeriod> list(1);
    list[0].item.duration = 480;
    list[0].item.regularWork = 480;
    PLMppTimephasedWorkPeriod overtime;
    overtime.item.offset = 100;
    overtime.item.actualOvertimeWork = 30;
    PLMppTimephasedDataReader::distributeActualOvertimeWork(list, overtime);
    // No division by a duration of 0: the period stays as it came, beside the others.
    EXPECT_EQ(periodsDescription(list), "0+480 480/0/0, 100+0 0/0/30");
}

// Baseline work and baseline cost are both stored as cumulative values, but they treat a record
// that adds nothing differently: work leaves a gap, cost widens the next period.
TEST(MppTimephasedDataReader, BaselineBlocks)
{
    PLProject project;
    auto task = PLTask::taskWithProject(&project);
    project.addTask(task, nullptr);
    // The dates have to be set before the undated block at the end is read, because its single
    // period takes them over.
    const auto baseline = task->baselineAtIndex(1);
    // Monday 2024-01-01 08:00 to Wednesday 17:00 on the standard calendar.
    const uint16_t monday = 14611;
    // The file counts days from an earlier start than the model, whose minutes begin at
    // 2000-01-01. 8416800 is 5845 days of 1440 minutes, so day 14611 becomes day 8766, which is
    // 2024-01-01, and 480 adds the eight hours to 08:00.
    const PLDateTime mondayStart = int64_t(monday) * 1440 + 480 - 8416800;
    baseline->setStart(mondayStart);
    baseline->setFinish(mondayStart + 2 * 1440 + 540);
    const auto at
        = [monday](int day, int minutes) { return tenthsDateTime(uint16_t(monday + day), uint16_t(minutes)); };
    // Monday's 480 minutes, a record repeating the cumulative value (no period), then Wednesday's 480.
    const QByteArray workBlock = baselineWorkBlock(at(0, 480),
        { { at(0, 1020), 480000, at(1, 480) }, { at(1, 1020), 480000, at(2, 480) }, { at(2, 1020), 960000, 0 } });
    // Cost is cumulative in hundredths: 10000 is 100 for Monday, and the last record adds 25000 -
    // 10000 = 15000, which is 150.
    const QByteArray costBlock = baselineCostBlock(
        at(0, 480), { { at(0, 1020), 10000, 0 }, { at(1, 1020), 10000, 0 }, { at(2, 1020), 25000, 0 } });
    PLMppTimephasedDataBlocks blocks;
    // Slots 4 and 15 belong to the work and the cost of baseline 1. The reader picks the slot by
    // the index it is given, so a request for baseline 2 finds nothing here.
    blocks[4] = workBlock;
    blocks[15] = costBlock;
    const auto work = PLMppTimephasedDataReader::timephasedBaselineWorkWithData(blocks, 1, *task);
    ASSERT_EQ(work.size(), 2);
    EXPECT_EQ(work[0].item.offset, 0);
    EXPECT_EQ(work[0].item.duration, 480);
    EXPECT_DOUBLE_EQ(work[0].item.regularWork, 480);
    // Offsets count working minutes, not elapsed ones: Monday and the skipped Tuesday give 480
    // each, so Wednesday begins at 960.
    EXPECT_EQ(work[1].item.offset, 960);
    EXPECT_EQ(work[1].item.duration, 480);
    EXPECT_DOUBLE_EQ(work[1].item.cummulativeWork, 960);
    const auto cost = PLMppTimephasedDataReader::timephasedBaselineCostWithData(blocks, 1, *task);
    ASSERT_EQ(cost.size(), 2);
    EXPECT_DOUBLE_EQ(cost[0].cost, 100);
    // The record that adds nothing lends its span to the next period: Tuesday and Wednesday.
    EXPECT_EQ(cost[1].offset, 480);
    // Tuesday's 480 and Wednesday's 480 minutes. The same gap in the work list above stays a gap,
    // because there each record names the start of the next period itself.
    EXPECT_EQ(cost[1].duration, 960);
    EXPECT_DOUBLE_EQ(cost[1].cost, 150);
    // 87 bytes hold no record, 88 one; a block of another baseline index is not this one's.
    PLMppTimephasedDataBlocks shortBlocks;
    const QByteArray cut87 = workBlock.left(87);
    const QByteArray cut88 = workBlock.left(88);
    shortBlocks[4] = cut87;
    EXPECT_TRUE(PLMppTimephasedDataReader::timephasedBaselineWorkWithData(shortBlocks, 1, *task).isEmpty());
    // One byte more completes the first record, which pins the length check to the exact boundary.
    shortBlocks[4] = cut88;
    EXPECT_EQ(PLMppTimephasedDataReader::timephasedBaselineWorkWithData(shortBlocks, 1, *task).size(), 1);
    EXPECT_TRUE(PLMppTimephasedDataReader::timephasedBaselineWorkWithData(shortBlocks, 2, *task).isEmpty());
    // A period without dates takes the baseline's own start and finish.
    PLMppTimephasedDataBlocks undated;
    const QByteArray undatedBlock = baselineWorkBlock(0, { { 0, 1440000, 0 } });
    undated[4] = undatedBlock;
    const auto whole = PLMppTimephasedDataReader::timephasedBaselineWorkWithData(undated, 1, *task);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole[0].start, baseline->start());
    EXPECT_EQ(whole[0].finish, baseline->finish());
    // The 1440000 thousandths are 1440 minutes, which is also the working time from Monday 08:00
    // to Wednesday 17:00, three days of 480.
    EXPECT_EQ(whole[0].item.duration, 1440);
}

// Input for assignmentEntry(), in model units except where a name says tenths. The order of the
// members matters: the tests use designated initializers, which have to follow it, so moving a
// member breaks their compilation.
struct AssignmentValues
{
    int32_t uniqueId = 0;
    int32_t task = 0;
    int32_t resource = 0;
    // 1 stands for full units; the record holds it as 10000.
    double units = 1;
    double work = 0;
    double actualWork = 0;
    double regularWork = 0;
    uint8_t unitAccrual = 0;
    uint16_t costRateTable = 0;
    double cost = 0;
    int32_t delayTenths = 0;
    // Together with the next value this is Tuesday 2024-01-02 at 17:00: one day after 14611, and
    // 10200 tenths of a minute are 1020 minutes.
    uint16_t finishDay = 14612;
    int32_t finishTenths = 10200;
    // Goes into the meta item of the entry, not into the record. A record with the value 1 here is
    // expected to yield no assignment.
    uint8_t metaFlag = 0;
    // A null array means that the entry gets no such value at all.
    QByteArray planned {};
    QByteArray actual {};
    QByteArray overtime {};
    QByteArray notes {};
};

// The layout of the test records: fixed fields to 96, var fields under their index (MPP 9: the key byte).
QByteArray assignmentFieldMap()
{
    // The upper part names the kind of record and the lower bits the field. Task fields are built
    // on 0x0B400000 and resource fields on 0x0C400000 in the same manner.
    const uint32_t assignment = 0x0F400000;
    // The second number is the byte offset in the fixed record and must agree with the order in
    // which assignmentEntry() appends its values. 0xFFFF stands where a field has no fixed offset;
    // its third number is then the key that entry.values uses.
    return fieldMap({
        { assignment | 0, 0 }, // unique ID
        { assignment | 1, 4 }, // task
        { assignment | 2, 8 }, // resource
        { assignment | 7, 12 }, // units
        { assignment | 8, 20 }, // work
        { assignment | 10, 28 }, // actual work
        { assignment | 11, 36 }, // regular work
        { assignment | 20, 44 }, // start
        { assignment | 21, 48 }, // finish
        { assignment | 270, 60 }, // unit accrual
        { assignment | 80, 62 }, // cost-rate table
        { assignment | 26, 64 }, // cost
        { assignment | 25, 92 }, // delay
        { assignment | 49, 0xFFFF, 49 },
        { assignment | 50, 0xFFFF, 50 },
        { assignment | 51, 0xFFFF, 51 },
        { assignment | 71, 0xFFFF, 71 },
    });
}

// Turns model values into the scaled bytes that assignmentFieldMap() describes. Both functions
// have to change together, or every later field is read from the wrong place.
AssignmentEntry assignmentEntry(const AssignmentValues& v, Version version)
{
    // Three 4-byte numbers fill 0 to 12, four doubles reach 44, the two time stamps 52. Eight zero
    // bytes lead to the unit accrual at 60, a padding byte to the cost-rate table at 62, the cost
    // ends at 72, and twenty zero bytes put the delay at 92. The start is fixed: day 14611 and
    // 4800 tenths, Monday at 08:00.
    QByteArray record = u32(uint32_t(v.uniqueId)) + u32(uint32_t(v.task)) + u32(uint32_t(v.resource))
        + f64(v.units * 10000) + f64(v.work * 1000) + f64(v.actualWork * 1000) + f64(v.regularWork * 1000)
        + timeStamp(14611, 4800) + timeStamp(v.finishDay, v.finishTenths) + QByteArray(8, '\0') + u8(v.unitAccrual)
        + u8(0) + u16(v.costRateTable) + f64(v.cost * 100) + QByteArray(20, '\0') + u32(uint32_t(v.delayTenths));
    // The values above end at byte 96; the rest is zero fill up to the record length, which is
    // longer in MPP 9.
    record.resize(version == Version::Mpp9 ? 142 : 110, '\0');
    AssignmentEntry entry;
    entry.metaFlag = v.metaFlag;
    entry.uniqueId = v.uniqueId;
    entry.record = record;
    // The test is for null, not for empty, so an array that is empty but not null would still be
    // written as a value.
    if (!v.notes.isNull())
        entry.values.append({ 71, v.notes });
    if (!v.planned.isNull())
        entry.values.append({ 49, v.planned });
    if (!v.actual.isNull())
        entry.values.append({ 50, v.actual });
    if (!v.overtime.isNull())
        entry.values.append({ 51, v.overtime });
    return entry;
}

struct AssignmentFileCase
{
    // Becomes part of the generated test name, so it may hold only letters, digits and underscores
    // and has to be unique within the suite.
    const char* name;
    Version version;
    // Handed to the writer of the project file. It is what sets the two MPP 14 cases apart, as
    // their version is the same.
    QByteArray userType;
};

/// Tasks 1 to 4 over two days, a worker, a cost resource and a budget resource (flags of both budget bits);
/// `laterTask` adds the project row (task 0) and task 5 of six days.
MppFixtureWriter assignmentFile(
    const AssignmentFileCase& file, const QList<AssignmentEntry>& assignments, bool laterTask = false)
{
    // The three field maps describe tasks, assignments and resources. The one for resources has to
    // fit the records that the lambda below builds: UID at 0, type at 4, and the name as a var
    // value under key 1.
    MppFixtureWriter writer = MppFixtureWriter::projectFile(file.version,
        { { 0x20014, taskFieldMap(file.version) }, { 0x20017, assignmentFieldMap() },
            { 0x20015, fieldMap({ { 0x0C40001B, 0 }, { 0x0C400110, 4 }, { 0x0C400001, 0xFFFF, 1 } }) } },
        {}, file.userType);
    QList<TaskEntry> tasks;
    for (int32_t uid = 1; uid <= 4; ++uid) {
        tasks.append(taskEntry({ .uniqueId = uid,
                                   .id = uid,
                                   .name = QStringLiteral("T%1").arg(uid),
                                   .startDay = 14611,
                                   .finishDay = 14612 },
            file.version));
    }
    // Task 5 outlasts the other four, so the project row spans more than any of them and a budget
    // row laid over that span can be told from one that merely kept the dates of task 1.
    if (laterTask) {
        tasks.prepend(
            taskEntry({ .uniqueId = 0, .id = 0, .name = QStringLiteral("Project row"), .level = 0 }, file.version));
        // 28800 tenths are 2880 minutes, six working days of 480.
        tasks.append(taskEntry({ .uniqueId = 5,
                                   .id = 5,
                                   .name = QStringLiteral("T5"),
                                   .startDay = 14611,
                                   .finishDay = 14616,
                                   .durationTenths = 28800 },
            file.version));
    }
    writer.setTaskTable(file.version, tasks);
    // Builds one resource entry. The flags sit in the entry itself and not in the record, whose 4
    // + 2 + 10 bytes make up the 16 of the fixed part.
    const auto resource = [](int32_t uid, uint16_t type, uint8_t flags, const QString& name) {
        ResourceEntry entry;
        entry.uniqueId = uid;
        entry.record = u32(uint32_t(uid)) + u16(type) + QByteArray(10, '\0');
        entry.flags = flags;
        entry.record2 = QByteArray(16, '\0');
        entry.values.append({ 1, utf16(name) });
        return entry;
    };
    writer.setResourceTable(file.version,
        { resource(1, 0, 0, QStringLiteral("Worker")), resource(2, 1, 0x10, QStringLiteral("Travel")),
            resource(3, 0, 0x60, QStringLiteral("Budget")) });
    writer.setAssignmentTable(file.version, assignments);
    return writer;
}

class MppAssignmentFiles : public ::testing::TestWithParam<AssignmentFileCase>
{
};

// Eight records go in and five assignments come out. The three that drop out name a missing
// resource, carry the meta flag or name a missing task; the others keep the order of the file.
TEST_P(MppAssignmentFiles, RecordsBecomeAssignments)
{
    const AssignmentFileCase file = GetParam();
    const Version version = file.version;
    const QList<AssignmentEntry> entries {
        // Flat work over two days.
        assignmentEntry({ .uniqueId = 1,
                            .task = 1,
                            .resource = 1,
                            .work = 960,
                            .regularWork = 960,
                            .unitAccrual = 3,
                            .costRateTable = 2,
                            .notes = "{\\rtf1\\ansi Assignment notes}" },
            version),
        // Overtime and actual work: overtime 120, its share of the actual work 60; the planned block names
        // the turtle contour.
        assignmentEntry({ .uniqueId = 2,
                            .task = 2,
                            .resource = 1,
                            .work = 600,
                            .actualWork = 300,
                            .regularWork = 480,
                            .planned = plannedWorkBlock({ { 0, 480000 } }, 38400, 7) },
            version),
        // No resource of that UID: the task's share.
        assignmentEntry({ .uniqueId = 3, .task = 3, .resource = 99, .work = 480, .regularWork = 480 }, version),
        // Flagged in its meta item, and a task the file lacks: no assignment.
        assignmentEntry({ .uniqueId = 4, .task = 4, .resource = 1, .metaFlag = 1 }, version),
        assignmentEntry({ .uniqueId = 5, .task = 77, .resource = 1 }, version),
        // Periods that are no flat spread of the units: a custom contour.
        assignmentEntry({ .uniqueId = 6,
                            .task = 4,
                            .resource = 1,
                            .work = 360,
                            .regularWork = 360,
                            .planned = plannedWorkBlock({ { 0, 120000 }, { 19200, 360000 } }, 38400) },
            version),
        // Work below regular work, and the same unique ID again: a second assignment.
        assignmentEntry(
            { .uniqueId = 1, .task = 2, .resource = 2, .work = 100, .regularWork = 200, .cost = 12.3456789 }, version),
        // The same uneven periods under a block that names the turtle contour: the contour stays (the samples'
        // contoured assignments show that their periods stay too).
        assignmentEntry({ .uniqueId = 7,
                            .task = 4,
                            .resource = 2,
                            .work = 360,
                            .regularWork = 360,
                            .planned = plannedWorkBlock({ { 0, 120000 }, { 19200, 360000 } }, 38400, 7) },
            version),
    };
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, assignmentFile(file, entries).write(), &error))
        << qPrintable(error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString());
    // Writing task and resource as pairs checks number, order and links in one comparison, and a
    // failure prints the full list.
    QStringList pairs;
    for (const auto& assignment : project.assignments())
        pairs.append(QStringLiteral("%1/%2").arg(assignment->task()->uid()).arg(assignment->resource()->uid()));
    EXPECT_EQ(pairs.join(QLatin1Char(' ')).toStdString(), "1/1 2/1 4/1 2/2 4/2") << file.name;
    // Has to be fatal, since the checks that follow index the list up to 4. Index 3 is the record
    // that repeats unique ID 1 on task 2 with resource 2.
    ASSERT_EQ(project.assignments().size(), 5);
    // Every assignment has a UID of its own.
    EXPECT_NE(project.assignments()[0]->uid(), project.assignments()[3]->uid());

    const auto flat = project.assignments()[0];
    // Regular work of 960 at full units over two days of 480 is an even spread, so the contour
    // stays flat.
    EXPECT_EQ(flat->workContour(), PLWorkContour::Flat) << file.name;
    EXPECT_DOUBLE_EQ(flat->units(), 1.0);
    EXPECT_EQ(flat->unitAccrual(), 3);
    EXPECT_EQ(flat->costRateTable(), 2u);
    // Trimmed, so that only the text of the RTF note counts and not white space around it.
    EXPECT_EQ(flat->notes().trimmed(), QStringLiteral("Assignment notes"));
    const auto overtime = project.assignments()[1];
    EXPECT_EQ(overtime->workContour(), PLWorkContour::Turtle) << file.name;
    const auto custom = project.assignments()[2];
    // The planned block puts 120 minutes into the first 240 and 360 - 120 = 240 into the second,
    // and it names no contour, so the uneven spread itself makes the assignment custom.
    EXPECT_EQ(custom->workContour(), PLWorkContour::Custom) << file.name;
    const auto cost = project.assignments()[3];
    // Overtime is work less regular work, here 100 - 200 = -100, and it must not fall below 0.
    EXPECT_DOUBLE_EQ(cost->overtimeWork(), 0);
    const auto shaped = project.assignments()[4];
    EXPECT_EQ(shaped->workContour(), PLWorkContour::Turtle) << file.name;
    // The task without assignment keeps none.
    EXPECT_TRUE(taskWithUid(project, 3)->assignments().isEmpty());
}

// The budget rows of the project summary task are stored with spans of their own (the samples' start where
// they finish); a native file lays every assignment of a summary task over the task's span. The import gives
// them that form, so that a saved import opens with the same rows and sums and saves to the same bytes.
TEST_P(MppAssignmentFiles, BudgetRowsOfTheProjectSummaryTaskSurviveTheNativeFile)
{
    const AssignmentFileCase file = GetParam();
    // The second record finishes on day 14611 at 4800 tenths, the very moment it starts, so any
    // length the budget row has after the import was given to it by the import.
    const QList<AssignmentEntry> entries {
        assignmentEntry(
            { .uniqueId = 1, .task = 1, .resource = 1, .work = 960, .regularWork = 960, .notes = "{\\rtf1 a}" },
            file.version),
        assignmentEntry({ .uniqueId = 2,
                            .task = 0,
                            .resource = 3,
                            .finishDay = 14611,
                            .finishTenths = 4800,
                            .notes = "{\\rtf1 b}" },
            file.version),
    };
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, assignmentFile(file, entries, true).write(), &error))
        << qPrintable(error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString());
    // The project row is the task with unique ID 0 that assignmentFile() adds when its last
    // argument is true.
    const auto projectTask = project.projectTask();
    ASSERT_EQ(projectTask->assignments().size(), 1) << file.name;
    const auto budget = projectTask->assignments()[0];
    // The budget flag is expected only from MPP 12 on. The row is laid over the summary's span in
    // MPP 9 as well, where the resource counts as an ordinary one.
    EXPECT_EQ(budget->resource()->budget(), file.version != Version::Mpp9) << file.name;
    EXPECT_EQ(budget->start(), projectTask->start()) << file.name;
    EXPECT_EQ(budget->finish(), projectTask->finish()) << file.name;
    // Guards the two checks before it: with a summary as short as task 1 they could not show that
    // the row was stretched.
    EXPECT_GT(budget->finish(), taskWithUid(project, 1)->finish()) << file.name;
    // Laid over the span, the row lasts it.
    EXPECT_EQ(budget->duration(), budget->calendarDuration(budget->start(), budget->finish(), 0)) << file.name;
    EXPECT_EQ(budget->timephasedData()->finish(), budget->finish()) << file.name;

    const QByteArray saved = project.exportPLPFileAsTemplate(false);
    PLProject opened;
    ASSERT_TRUE(opened.loadPLPFile(saved, false, &error)) << file.name;
    const auto reopened = opened.projectTask()->assignments();
    ASSERT_EQ(reopened.size(), 1) << file.name;
    // Holds the sums of the summary task next to the row's own values, so a reopen that keeps the
    // row but counts its work differently is noticed too.
    const auto row = [](const PLAssignment& a) {
        return QStringLiteral("%1-%2 dur %3 units %4 work %5/%6 task work %7/%8")
            .arg(a.start())
            .arg(a.finish())
            .arg(a.duration())
            .arg(a.units())
            .arg(a.work())
            .arg(a.actualWork())
            .arg(a.task()->work())
            .arg(a.task()->actualWork())
            .toStdString();
    };
    EXPECT_EQ(row(*reopened[0]), row(*budget)) << file.name;
    // From the first reopen on, the archive is the same byte for byte.
    const QByteArray savedAgain = opened.exportPLPFileAsTemplate(false);
    PLProject openedAgain;
    ASSERT_TRUE(openedAgain.loadPLPFile(savedAgain, false, &error)) << file.name;
    EXPECT_TRUE(openedAgain.exportPLPFileAsTemplate(false) == savedAgain) << file.name;
}

TEST_P(MppAssignmentFiles, ARepeatedRecordOfATaskAndResourceIsReadOnce)
{
    // Two records put the worker on task 1: the first stands, as a task holds a resource once.
    const Version version = GetParam().version;
    const QList<AssignmentEntry> entries {
        assignmentEntry({ .uniqueId = 1,
                            .task = 1,
                            .resource = 1,
                            .work = 960,
                            .regularWork = 960,
                            .notes = "{\\rtf1\\ansi First}" },
            version),
        assignmentEntry({ .uniqueId = 2,
                            .task = 1,
                            .resource = 1,
                            .work = 480,
                            .regularWork = 480,
                            .notes = "{\\rtf1\\ansi Again}" },
            version),
    };
    PLProject project;
    ASSERT_TRUE(loadMPPFile(project, assignmentFile(GetParam(), entries).write(), nullptr));
    ASSERT_EQ(project.assignments().size(), 1);
    // 960 is the work of the first record. The last one winning would give 480, and a merge of
    // both 1440.
    EXPECT_DOUBLE_EQ(project.assignments().first()->work(), 960);
}

// Runs each test of the suite once per file format, with MPP 14 twice because its files also
// differ in the application they name. The lambda puts the case name in place of the default index
// in the test name.
INSTANTIATE_TEST_SUITE_P(Versions, MppAssignmentFiles,
    ::testing::Values(AssignmentFileCase { "Mpp9", Version::Mpp9, {} },
        AssignmentFileCase { "Mpp12", Version::Mpp12, {} },
        AssignmentFileCase { "Mpp14Project2010", Version::Mpp14, "Microsoft.Project 14.0" },
        AssignmentFileCase { "Mpp14Later", Version::Mpp14, "Microsoft.Project 16.0" }),
    [](const ::testing::TestParamInfo<AssignmentFileCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Gives minutes since 2000-01-01 at midnight, the count that PLDateTime uses. For example
// 2000-01-02 with 480 minutes gives 1 * 1440 + 480 = 1920, that is 08:00 on the second day.
PLDateTime sampleDay(int year, int month, int day, int minutes = 0)
{
    return (QDate(year, month, day).toJulianDay() - QDate(2000, 1, 1).toJulianDay()) * 1440 + minutes;
}

// Records a failed load with the file name and the reason but does not abort, so that the loops
// over several samples can go on with the next file. Callers must leave the project alone when it
// returns false.
bool loadAssignmentSample(PLProject& project, const char* file)
{
    PLError error;
    const bool loaded = loadMPPFile(project, QDir(mppSamplesFolder()).filePath(QLatin1String(file)), &error);
    EXPECT_TRUE(loaded) << file << ": "
                        << qPrintable(error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString());
    return loaded;
}

// Looks for ID(), not for the unique ID that taskWithUid() uses. Returns null if no task has that
// ID, so callers have to check before they use the result.
std::shared_ptr<PLTask> sampleTaskWithId(const PLProject& project, int64_t id)
{
    for (const auto& task : project.tasks()) {
        if (task->ID() == id)
            return task;
    }
    return nullptr;
}

TEST(MppAssignmentSamples, AssignmentsOfTheResourceSamples)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp9resource.mpp", "mpp14resource.mpp" }) {
        PLProject project;
        if (!loadAssignmentSample(project, file))
            continue;
        // At least four are needed because index 3 is used further down. A fatal check ends the
        // whole test, so the second file is not looked at either.
        ASSERT_GE(project.assignments().size(), 4) << file;
        const auto first = project.assignments()[0];
        EXPECT_EQ(first->resource()->name(), QStringLiteral("Wade Golden")) << file;
        EXPECT_EQ(first->task()->uid(), 2) << file;
        EXPECT_EQ(first->task()->name(), QStringLiteral("Task A")) << file;
        EXPECT_EQ(first->start(), sampleDay(2006, 8, 25, 480)) << file;
        EXPECT_EQ(first->finish(), sampleDay(2006, 8, 29, 1020)) << file;
        EXPECT_DOUBLE_EQ(first->units(), 1.0) << file;
        // Friday 25 to Tuesday 29 August 2006 holds three working days, so 3 * 8 = 24 hours. The
        // remaining work is the same, as nothing has been done on it yet.
        EXPECT_DOUBLE_EQ(first->work(), 24 * 60) << file;
        EXPECT_DOUBLE_EQ(first->remainingWork(), 24 * 60) << file;
        // The baseline has January dates, a cost of 1 and two hours of work, none of which matches
        // the schedule above. Values copied from the current assignment would therefore fail here.
        const auto baseline = first->baselineAtIndex(0);
        ASSERT_TRUE(baseline) << file;
        EXPECT_EQ(baseline->start(), sampleDay(2006, 1, 1, 480)) << file;
        EXPECT_EQ(baseline->finish(), sampleDay(2006, 1, 2, 1020)) << file;
        EXPECT_DOUBLE_EQ(baseline->cost(), 1) << file;
        EXPECT_DOUBLE_EQ(baseline->baselineWork(), 2 * 60) << file;
        // The turtle's periods are no flat spread of the units: the reader hands them over as they are, under
        // the contour the block names.
        EXPECT_EQ(project.assignments()[3]->workContour(), PLWorkContour::Turtle) << file;
        const auto completed = project.taskWithUID(4);
        ASSERT_TRUE(completed && !completed->assignments().isEmpty()) << file;
        const auto done = completed->assignments().first();
        EXPECT_EQ(done->actualStart(), sampleDay(2006, 8, 26, 480)) << file;
        EXPECT_DOUBLE_EQ(done->actualWork(), 16 * 60) << file;
        // 16 hours of actual work at 800 come to 50 an hour.
        EXPECT_DOUBLE_EQ(done->actualCost(), 800) << file;
    }
}

TEST(MppAssignmentSamples, AssignmentFields)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp9assignmentfields.mpp", "mpp12assignmentfields.mpp", "mpp14assignmentfields.mpp" }) {
        PLProject project;
        if (!loadAssignmentSample(project, file))
            continue;
        const auto task = sampleTaskWithId(project, 1);
        ASSERT_TRUE(task && task->assignments().size() >= 2) << file;
        // The order of the two assignments is not taken for granted. If the first is not Resource
        // One the second is taken instead, and the name check below then confirms the choice.
        const auto one = task->assignments()[0]->resource()->name() == QStringLiteral("Resource One")
            ? task->assignments()[0]
            : task->assignments()[1];
        const auto two = one == task->assignments()[0] ? task->assignments()[1] : task->assignments()[0];
        EXPECT_EQ(one->resource()->name(), QStringLiteral("Resource One")) << file;
        // Within the ±0.02 h of the timephased values.
        EXPECT_NEAR(one->actualWork(), 120, 1.2) << file;
        EXPECT_NEAR(one->actualOvertimeWork(), 66, 0.5) << file;
        EXPECT_EQ(one->costRateTable(), 0u) << file;
        EXPECT_EQ(one->notes().trimmed(), QStringLiteral("Assignment Notes")) << file;
        EXPECT_NEAR(two->actualWork(), 300, 1.2) << file;
        EXPECT_NEAR(two->actualOvertimeWork(), 120, 1.2) << file;
        // Tables count from 0, so this is the second one. The two assignments of the same task use
        // different tables, which shows that the value is read per assignment.
        EXPECT_EQ(two->costRateTable(), 1u) << file;
    }
}

TEST(MppAssignmentSamples, BudgetsOfTheProjectSummaryTask)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    if (!loadAssignmentSample(project, "mpp14assignmentfields.mpp"))
        return;
    std::shared_ptr<PLAssignment> workBudget;
    std::shared_ptr<PLAssignment> costBudget;
    // The rows are found by resource name among all assignments; the fatal check after the loop
    // covers a name that is not there.
    for (const auto& assignment : project.assignments()) {
        if (assignment->resource()->name() == QStringLiteral("Budget Work Resource"))
            workBudget = assignment;
        if (assignment->resource()->name() == QStringLiteral("Budget Cost Resource"))
            costBudget = assignment;
    }
    ASSERT_TRUE(workBudget && costBudget);
    EXPECT_EQ(workBudget->task(), project.projectTask().get());
    // The budgets are four neighbouring numbers, 97 and 98 hours and 96 and 95 in cost, so a
    // mix-up of current with baseline or of work with cost gives a wrong value.
    EXPECT_DOUBLE_EQ(workBudget->workBudget(), 97 * 60);
    EXPECT_DOUBLE_EQ(workBudget->baselineAtIndex(0)->workBudget(), 98 * 60);
    EXPECT_DOUBLE_EQ(costBudget->costBudget(), 96);
    EXPECT_DOUBLE_EQ(costBudget->baselineAtIndex(0)->costBudget(), 95);
    // Baseline k holds k hours or a cost of k, so a shifted index shows at once: baseline 3 must
    // read 180 minutes on the work row and 3 on the cost row. The other kind of budget has to stay
    // 0 on each row.
    for (uint32_t k = 1; k <= 10; ++k) {
        EXPECT_DOUBLE_EQ(workBudget->baselineAtIndex(k)->workBudget(), k * 60) << k;
        EXPECT_DOUBLE_EQ(workBudget->baselineAtIndex(k)->costBudget(), 0) << k;
        EXPECT_DOUBLE_EQ(costBudget->baselineAtIndex(k)->costBudget(), k) << k;
        EXPECT_DOUBLE_EQ(costBudget->baselineAtIndex(k)->workBudget(), 0) << k;
    }
}

// Both files hold the two budget resources; their rows keep the dates the files store for them (both at the
// project's start), not the project summary task's span.
TEST(MppAssignmentSamples, BudgetResourcesAndTheirRows)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp12assignmentfields.mpp", "mpp14assignmentfields.mpp" }) {
        PLProject project;
        if (!loadAssignmentSample(project, file))
            continue;
        // Works in both directions: a resource whose name starts with "Budget " must carry the
        // flag, and no other resource may.
        for (const auto& resource : project.resources())
            EXPECT_EQ(resource->budget(), resource->name().startsWith(QStringLiteral("Budget "))) << file;
        const auto projectTask = project.projectTask();
        ASSERT_EQ(projectTask->assignments().size(), 2) << file;
        for (const auto& row : projectTask->assignments()) {
            EXPECT_TRUE(row->resource()->budget()) << file;
            EXPECT_EQ(row->start(), projectTask->start()) << file;
            EXPECT_EQ(row->finish(), projectTask->start()) << file;
            // Proves that the summary has a length. If it started and finished at the same moment,
            // the check before this one could not tell kept dates from dates taken over the span.
            EXPECT_NE(row->finish(), projectTask->finish()) << file;
            EXPECT_EQ(row->duration(), 0) << file;
            EXPECT_DOUBLE_EQ(row->work(), 0) << file;
        }
    }
}

// The budget file's project summary holds the budget rows of two labor (work) and two cost resources, stored
// at its start; the read lays them over the summary's span, 26 March to 24 April 2026. Each of them lasts that
// span in its working time, as the Microsoft Project XML of the same project reads: a row whose duration stayed
// at the stored 0 is laid back onto its start by the next move of the project.
TEST(MppAssignmentSamples, BudgetRowsOfTheBudgetFileLastTheirSpan)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    if (!loadAssignmentSample(project, "timephased-budget-calendar-exceptions.mpp"))
        return;
    const auto projectTask = project.projectTask();
    // Each row becomes one line of text. A date is written as a word when it equals the summary's
    // and as a raw number when it does not, so a mismatch shows the value that was found.
    QStringList rows;
    for (const auto& row : projectTask->assignments()) {
        rows.append(
            QStringLiteral("%1 %2 %3-%4 %5 of %6 min, data %7 min")
                .arg(row->resource()->name())
                .arg(row->resource()->budget() ? QStringLiteral("budget") : QStringLiteral("-"))
                .arg(row->start() == projectTask->start() ? QStringLiteral("start") : QString::number(row->start()))
                .arg(row->finish() == projectTask->finish() ? QStringLiteral("finish") : QString::number(row->finish()))
                .arg(row->duration())
                .arg(row->calendarDuration(row->start(), row->finish(), 0))
                .arg(row->timephasedData() ? row->timephasedData()->duration() : -1));
    }
    // 9600 minutes are 20 days of 480 and 10080 are 21, while the span has 22 weekdays. Labor and
    // cost rows differ over the same dates, so a duration copied from one row to all, or from the
    // summary, could not pass.
    EXPECT_EQ(rows.join(QLatin1String("; ")).toStdString(),
        "Concrete Labor budget start-finish 9600 of 9600 min, data 9600 min; "
        "Steel Labor budget start-finish 9600 of 9600 min, data 9600 min; "
        "Concrete Cost budget start-finish 10080 of 10080 min, data 10080 min; "
        "Steel Cost budget start-finish 10080 of 10080 min, data 10080 min");
}

TEST(MppAssignmentSamples, TimephasedWorkPerDay)
{
    PL_REQUIRE_MPP_SAMPLES();
    // Hours of remaining and actual regular work per calendar day from Monday 07/02/2011; "-" no value.
    struct Row
    {
        int task;
        const char* remaining;
        const char* actual;
    };
    const QList<Row> rows {
        { 1, "8 8 8 8 8 - - - - -", "- - - - - - - - - -" },
        { 2, "4 4 4 4 4 - - - - -", "- - - - - - - - - -" },
        { 3, "- - 4 8 8 - - - - -", "8 8 4 - - - - - - -" },
        { 4, "- - 2 4 4 - - - - -", "4 4 2 - - - - - - -" },
        { 5, "8 8 8 8 8 - - 8 8 8 8 8 - - -", "" },
        { 6, "4 4 4 4 4 - - 4 4 4 4 4 - - -", "" },
        { 7, "8 - 8 8 8 8 - 8 8 8 8 8 - - -", "" },
        { 8, "8 - 8 - 8 8 8 8 8 8 8 8 - - -", "" },
        { 9, "8 8 8 8 8 - - 6 6 6 4.67 4 - - 4 3.33 2 1.47 1.2 - - 0.8 0.53 - -", "" },
        { 10, "0.8 0.93 1.2 1.73 2 - - 4 4 4 5.33 6 - - 6 6.67 8 8 8 - - 8 5.33 -", "" },
        { 11, "2 2 4 4 8 - - 8 4 4 2 2 - - 2 2 4 4 8 - - 8 4 4 2 2 - - -", "" },
        { 12, "2 2 4 4 8 - - 8 8 8 6 6 - - 4 4 4 4 2 - - 2 1.2 1.2 0.8 0.8 - - -", "" },
        { 13, "0.8 0.8 1.2 1.2 2 - - 2 4 4 4 4 - - 6 6 8 8 8 - - 8 4 4 2 2 - - -", "" },
        { 14, "0.8 0.8 1.6 1.6 3.2 - - 3.2 6.4 6.4 8 8 - - 8 8 6.4 6.4 3.2 - - 3.2 1.6 1.6 0.8 0.8 - - -", "" },
        { 15, "2 3.15 4.28 6 7.43 - - 8 8 8 8 8 - - 6 4.85 3.72 2 0.57 - - -", "" },
        { 16, "1 2 3 4 5 - - 6 7 8 9 10 - - -", "" },
    };
    const PLDateTime monday = sampleDay(2011, 2, 7);
    for (const char* file :
        { "mpp9timephasedsegments.mpp", "mpp12timephasedsegments.mpp", "mpp14timephasedsegments.mpp" }) {
        PLProject project;
        if (!loadAssignmentSample(project, file))
            continue;
        // The same table applies to all three file versions, which hold the same plan; only the
        // way it is stored differs.
        for (const Row& row : rows) {
            const auto task = sampleTaskWithId(project, row.task);
            ASSERT_TRUE(task && !task->assignments().isEmpty()) << file << " task " << row.task;
            const auto assignment = task->assignments().first();
            for (const auto& [series, expected] :
                { std::pair { "remaining", row.remaining }, std::pair { "actual", row.actual } }) {
                // Only days with an entry are compared, so a list that ends early leaves the later
                // days and a row's other series unaffected. A day that must be free of work needs
                // its "-".
                const QStringList values = QString::fromLatin1(expected).split(u' ', Qt::SkipEmptyParts);
                for (qsizetype day = 0; day < values.size(); ++day) {
                    const PLDateTime from = monday + day * 1440;
                    const PLUsageDetailValue value
                        = assignment->usageDetailValuesFromDate(from, from + 1440, PLTimelineUnitType::Day);
                    // Overtime is taken out first, then the done part. On Wednesday task 3 has 480
                    // regular minutes, 240 of them actual: that leaves (480 - 240) / 60 = 4 hours
                    // remaining next to 4 actual.
                    const double regular = value.work - value.overtimeWork;
                    const double actualRegular = value.actualWork - value.actualOvertimeWork;
                    const double hours
                        = (std::string(series) == "remaining" ? regular - actualRegular : actualRegular) / 60;
                    const double wanted = values[day] == QLatin1String("-") ? 0 : values[day].toDouble();
                    // The table is rounded to hundredths of an hour, as in 4.67 or 0.53, so an
                    // exact comparison would fail on the rounding alone.
                    EXPECT_NEAR(hours, wanted, 0.02) << file << " task " << row.task << " " << series << " day " << day;
                }
            }
        }
    }
}

// The usage of a task and that of its assignments are asked for separately, and both must give the
// same work for the same span in every unit.
TEST(MppAssignmentSamples, ATaskRowSumsTheWorkOfItsAssignmentsInEveryPeriod)
{
    PL_REQUIRE_MPP_SAMPLES();
    // Three manually scheduled tasks of 80 h over two weeks from Monday 04/01/2016, one assignment each, at
    // 0, 25 and 50 %.
    PLProject project;
    if (!loadAssignmentSample(project, "generated/assignment-assignments/assignment-assignments-project2016-mpp14.mpp"))
        return;
    const PLDateTime monday = sampleDay(2016, 1, 4);
    // One way to cut the time from the first Monday on: the unit asked for, its length in minutes
    // and how many periods follow one another without a gap.
    struct Period
    {
        PLTimelineUnitType unit;
        PLDuration length;
        int count;
    };
    // Fourteen days and two weeks each cover the whole plan, whereas 24 * 5 hours end after the
    // first Friday.
    for (const Period& period : { Period { PLTimelineUnitType::Day, 1440, 14 },
             Period { PLTimelineUnitType::Week, 7 * 1440, 2 }, Period { PLTimelineUnitType::Hour, 60, 24 * 5 } }) {
        for (int64_t id = 1; id <= 3; ++id) {
            const auto task = sampleTaskWithId(project, id);
            ASSERT_TRUE(task && task->assignments().size() == 1) << "task " << id;
            double taskTotal = 0;
            for (int index = 0; index < period.count; ++index) {
                const PLDateTime from = monday + index * period.length;
                const PLDateTime to = from + period.length;
                double assigned = 0;
                for (const auto& assignment : task->assignments())
                    assigned += assignment->usageDetailValuesFromDate(from, to, period.unit).work;
                const double shown = task->usageDetailValuesFromDate(from, to, period.unit).work;
                EXPECT_NEAR(shown, assigned, 0.5)
                    << "task " << id << ", unit " << int(period.unit) << ", period " << index;
                taskTotal += shown;
            }
            // The hourly pass sees only the first of the two weeks, so its total cannot reach the
            // 80 * 60 = 4800 minutes of the task.
            if (period.unit != PLTimelineUnitType::Hour) {
                EXPECT_NEAR(taskTotal, 80 * 60, 0.5) << "task " << id << ", unit " << int(period.unit);
            }
        }
    }
}

} // namespace

TEST(MppAssignmentBaselines, ATaskBaselineWithoutDatesKeepsItsValuesThroughTheFilesItGoesTo)
{
    // Baseline 1 of the task was saved before the task was scheduled: a duration, cost and work, no dates.
    // The task's record without resource (whose baselines hold nothing) comes after it.
    const uint32_t taskField = 0x0B400000;
    // Fields 487, 484 and 485 hold the duration, the cost and the work of baseline 1. The map is a
    // plain byte array, so it can be appended to the shared task map below.
    const QByteArray baselineMap = fieldMap({ { taskField | 487 }, { taskField | 484 }, { taskField | 485 } });
    MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp14,
        { { 0x20014, taskFieldMap(Version::Mpp14) + baselineMap }, { 0x20017, assignmentFieldMap() },
            { 0x20015, fieldMap({ { 0x0C40001B, 0 }, { 0x0C400110, 4 }, { 0x0C400001, 0xFFFF, 1 } }) } },
        {}, "Microsoft.Project 14.0");
    // The task itself has dates. A baseline that borrowed them instead of staying undated would be
    // noticed.
    TaskEntry entry = taskEntry(
        { .uniqueId = 1, .id = 1, .name = QStringLiteral("Planned early"), .startDay = 14611, .finishDay = 14612 },
        Version::Mpp14);
    // Stored in the scales of the file: 14400 tenths of a minute are 1440, 700 hundredths are 7
    // and 120000 thousandths are 120 minutes.
    entry.values
        += QList<std::pair<uint32_t, QByteArray>> { { 487, u32(14400) }, { 484, f64(700) }, { 485, f64(120000) } };
    writer.setTaskTable(Version::Mpp14, { entry });
    ResourceEntry worker;
    worker.uniqueId = 1;
    worker.record = u32(1) + u16(0) + QByteArray(10, '\0');
    worker.record2 = QByteArray(16, '\0');
    worker.values.append({ 1, utf16(QStringLiteral("Worker")) });
    writer.setResourceTable(Version::Mpp14, { worker });
    // Resource 9 does not exist, only resource 1 does, so this record counts as the task's own
    // share and not as an assignment.
    writer.setAssignmentTable(Version::Mpp14,
        { assignmentEntry({ .uniqueId = 1,
                              .task = 1,
                              .resource = 9,
                              .work = 960,
                              .regularWork = 960,
                              .notes = "{\\rtf1\\ansi The task's own share}" },
            Version::Mpp14) });

    // Called once for each stage. A fatal check inside a lambda only leaves the lambda, so the
    // test goes on to the next stage, and the trace text tells which one failed.
    const auto expectKept = [](const PLProject& project, const char* where) {
        SCOPED_TRACE(where);
        const std::shared_ptr<PLTask> task = taskWithUid(project, 1);
        ASSERT_TRUE(task);
        const std::shared_ptr<PLBaseline> baseline = task->baselineAtIndex(1);
        // No date has to stay no date. Neither the reader nor a file format may fill in the
        // schedule of the task or the start of the calendar.
        EXPECT_EQ(baseline->start(), PLNoDate);
        EXPECT_EQ(baseline->finish(), PLNoDate);
        EXPECT_EQ(baseline->duration(), 1440);
        EXPECT_DOUBLE_EQ(baseline->cost(), 7);
        EXPECT_DOUBLE_EQ(baseline->baselineWork(), 120);
    };
    PLProject project;
    ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
    expectKept(project, "read");

    PLProject reopened;
    PLError error;
    ASSERT_TRUE(reopened.loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error))
        << qPrintable(error.localizedFailureReason());
    expectKept(reopened, "native file");

    // Exported from the project as it was read, not from the reopened one, so a loss in the native
    // file cannot hide or cause a failure of the exchange file.
    PLProject exchanged;
    ASSERT_TRUE(loadXMLFile(exchanged, exportXMLFileWithOptions(project), &error))
        << qPrintable(error.localizedFailureReason());
    expectKept(exchanged, "exchange file");
}
