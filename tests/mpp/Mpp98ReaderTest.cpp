#include "MppTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLDurationFormat.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMpp8Reader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

constexpr PLDateTime mpp98Day0 = -8416800; // 1983-12-31

/// A Project 98 table under construction: fixed records one after another and their chained var data.
struct Mpp98Table
{
    QByteArray records;
    ChainedVarData varData;

    /// The complemented offset of a new var-data block, as records point at it.
    QByteArray reference(const QByteArray& payload) { return u32(~varData.add(payload)); }
    QByteArray text(const QString& value) { return reference(utf16(value)); }
    /// Extended data whose items point at var-data blocks of the payloads.
    QByteArray extData(const QList<std::pair<uint32_t, QByteArray>>& items)
    {
        QList<std::pair<uint32_t, QByteArray>> pointing;
        for (const auto& [type, payload] : items)
            pointing.append({ type, reference(payload) });
        return reference(ChainedVarData::extData(pointing));
    }
};

/// Bytes at fixed places of a record of the given size.
QByteArray mpp98Record(int size, const QList<std::pair<int, QByteArray>>& fields)
{
    QByteArray record(size, '\0');
    for (const auto& [offset, bytes] : fields)
        record.replace(offset, bytes.size(), bytes);
    return record;
}

QByteArray int48(int64_t value)
{
    return u32(uint32_t(value)) + u16(uint16_t(uint64_t(value) >> 32));
}

void setMpp98Table(MppFixtureWriter& writer, const char* table, const Mpp98Table& content)
{
    writer.setStream(QByteArray("/   1/") + table + "/FixFix   0", content.records);
    writer.setStream(QByteArray("/   1/") + table + "/FixDeferFix   0", content.varData.bytes());
}

/// A calendar block: the exception count, seven weekday records (flag, count, starts at 8, durations at 16),
/// then 44-byte exceptions (start and finish days, count at 6, starts at 12, durations at 20).
QByteArray mpp98CalendarBlock(const QList<QList<std::pair<uint16_t, uint16_t>>>& week,
    const QList<std::tuple<uint16_t, uint16_t, QList<std::pair<uint16_t, uint16_t>>>>& exceptions, int dayCount = -1)
{
    QByteArray block = u16(uint16_t(exceptions.size())) + u16(0);
    for (int d = 0; d < 7; ++d) {
        const QList<std::pair<uint16_t, uint16_t>> ranges = week.value(d);
        QByteArray day(40, '\0');
        day.replace(0, 2, u16(week.size() > d ? 0 : 1));
        day.replace(2, 2, u16(uint16_t(dayCount >= 0 ? dayCount : ranges.size())));
        for (int i = 0; i < std::min<int>(4, ranges.size()); ++i) {
            day.replace(8 + 2 * i, 2, u16(ranges[i].first));
            day.replace(16 + 4 * i, 4, u32(ranges[i].second));
        }
        block += day;
    }
    for (const auto& [start, finish, ranges] : exceptions) {
        QByteArray record(44, '\0');
        record.replace(0, 2, u16(start));
        record.replace(2, 2, u16(finish));
        record.replace(6, 2, u16(uint16_t(ranges.size())));
        for (int i = 0; i < ranges.size(); ++i) {
            record.replace(12 + 2 * i, 2, u16(ranges[i].first));
            record.replace(20 + 4 * i, 4, u32(ranges[i].second));
        }
        block += record;
    }
    return block;
}

struct Mpp98Task
{
    int32_t uid;
    int32_t id;
    QString name;
    uint16_t level = 1;
    uint16_t flags = 0x40;
    bool blank = false;
    uint16_t priority = 4;
    uint16_t accrual = 2;
    QByteArray notes {};
    /// Extended data items that keep their values inline (the custom durations and their units).
    QList<std::pair<uint32_t, QByteArray>> inlineItems {};
};

QByteArray mpp98TaskRecord(Mpp98Table& table, const Mpp98Task& t, int size)
{
    QList<std::pair<int, QByteArray>> fields { { 0, u32(uint32_t(t.uid)) }, { 4, u32(uint32_t(t.id)) },
        { 8, u8(t.blank ? 1 : 0) }, { 272, u16(t.flags) } };
    if (!t.blank) {
        fields += QList<std::pair<int, QByteArray>> { { 12, u8(0) }, { 17, u8(0x08) }, { 20, timeStamp(8300, 10200) },
            { 48, u16(t.level) }, { 68, u32(4800) }, { 72, u16(7) }, { 96, timeStamp(8300, 4800) },
            { 128, u16(t.priority) }, { 130, u16(25) }, { 136, u16(t.accrual) }, { 168, int48(480000) },
            { 228, int48(1250) }, { 264, table.text(t.name) } };
        QList<std::pair<uint32_t, QByteArray>> items = t.inlineItems;
        if (!t.notes.isEmpty())
            items.append({ 247, table.reference(t.notes) });
        if (!items.isEmpty())
            fields.append({ 312, table.reference(ChainedVarData::extData(items)) });
    }
    return mpp98Record(size, fields);
}

/// A Project 98 file with calendars, resources, tasks (records of taskSize), links and assignments
/// (records of assignmentSize).
MppFixtureWriter mpp98File(int taskSize, int assignmentSize)
{
    MppFixtureWriter writer
        = MppFixtureWriter::projectFile(Version::Mpp8, { { 0x2400008, utf16(QStringLiteral("Old")) } });
    Mpp98Table calendars;
    const QByteArray weekBlock = mpp98CalendarBlock(
        { {}, { { 4800, 2400 }, { 7800, 2400 } }, { { 4800, 2400 }, { 7800, 2400 } },
            { { 4800, 2400 }, { 7800, 2400 } }, { { 4800, 2400 }, { 7800, 2400 } }, { { 4800, 6000 } }, {} },
        { { 8310, 8311, {} }, { 8320, 8320, { { 4800, 1200 } } }, { 8330, 8329, {} } });
    calendars.records += mpp98Record(36,
        { { 0, u32(1) }, { 4, u32(uint32_t(-1)) }, { 20, calendars.text(QStringLiteral("Standard")) },
            { 32, calendars.extData({ { 8, weekBlock } }) } });
    // A second base calendar of the same name, and one without a name.
    calendars.records += mpp98Record(
        36, { { 0, u32(2) }, { 4, u32(uint32_t(-1)) }, { 20, calendars.text(QStringLiteral("Standard")) } });
    calendars.records += mpp98Record(36, { { 0, u32(3) }, { 4, u32(uint32_t(-1)) }, { 20, u32(~0u) } });
    // The calendar of resource 1, on Standard.
    calendars.records += mpp98Record(36, { { 0, u32(10) }, { 4, u32(1) }, { 20, u32(~0u) } });
    setMpp98Table(writer, "TBkndCal", calendars);

    Mpp98Table resources;
    resources.records += mpp98Record(196,
        { { 0, u32(1) }, { 16, u16(2) }, { 18, u16(6) }, { 20, u16(2) }, { 24, u32(10) }, { 36, f64(600) },
            { 44, f64(900) }, { 52, u32(5000) }, { 80, int48(1500) }, { 156, resources.text(QStringLiteral("Ada")) },
            { 160, resources.text(QStringLiteral("A")) },
            { 192,
                resources.extData({ { 61, utf16(QStringLiteral("Crew"), false) },
                    { 63, utf16(QStringLiteral("ada@example.org"), false) },
                    { 169, QByteArray("{\\rtf1\\ansi Resource notes}") } }) } });
    // Without a name; then one skipped by its flag byte and one by the value at 164.
    resources.records += mpp98Record(196, { { 0, u32(2) }, { 156, u32(~0u) } });
    resources.records += mpp98Record(196, { { 0, u32(3) }, { 8, u8(1) } });
    resources.records += mpp98Record(196, { { 0, u32(4) }, { 164, u16(1) } });
    setMpp98Table(writer, "TBkndRsc", resources);

    Mpp98Table tasks;
    for (const Mpp98Task& task : { Mpp98Task { 1, 1, QStringLiteral("Phase"), 1, 49 },
             Mpp98Task { 3, 3, QStringLiteral("Work"), 2, 0x41, false, 4, 2, "{\\rtf1\\ansi Task notes}",
                 { { 147, u32(4800) }, { 148, u16(7) }, { 149, u32(1200) }, { 150, u16(5) }, { 151, u32(600) },
                     { 152, u16(99) } } },
             Mpp98Task { 2, 2, QStringLiteral("Design"), 2 }, Mpp98Task { 4, 4, QString(), 1, 0x40, true },
             Mpp98Task { 5, 5, QStringLiteral("Skipped"), 1, 1 } })
        tasks.records += mpp98TaskRecord(tasks, task, taskSize);
    setMpp98Table(writer, "TBkndTask", tasks);

    QByteArray links;
    links += mpp98Record(36, { { 12, u32(2) }, { 16, u32(3) }, { 20, u16(0) }, { 22, u16(7) }, { 24, u32(4800) } });
    links += mpp98Record(36, { { 12, u32(3) }, { 16, u32(3) } });
    links += mpp98Record(36, { { 12, u32(3) }, { 16, u32(2) }, { 28, u32(1) } });
    writer.setStream("/   1/TBkndCons/FixFix   0", links);

    QByteArray assignments;
    const auto assignment = [assignmentSize](int32_t task, int32_t resource, int64_t work) {
        return mpp98Record(assignmentSize,
            { { 16, u32(uint32_t(task)) }, { 20, u32(uint32_t(resource)) }, { 24, timeStamp(8300, 4800) },
                { 28, timeStamp(8300, 10200) }, { 80, u16(10000) }, { 84, int48(work) }, { 126, int48(240000) },
                { 160, int48(5000) } });
    };
    assignments += assignment(2, 1, 480000);
    assignments += assignment(3, 2, -60000); // negative work: 0
    assignments += assignment(1, 1, 480000); // a summary task: skipped
    writer.setStream("/   1/TBkndAssn/FixFix   0", assignments);
    return writer;
}

class Mpp98Files : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(Mpp98Files, EveryEntityFieldByField)
{
    const auto [taskSize, assignmentSize] = GetParam();
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, mpp98File(taskSize, assignmentSize).write(), &error))
        << qPrintable(error.localizedFailureReason());
    EXPECT_EQ(project.title(), QStringLiteral("Old"));

    // Calendars: two of one name, a nameless one; the resource calendar stays out of the list.
    QStringList names;
    for (const auto& calendar : project.calendars())
        names.append(calendar->name());
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(names.value(0), QStringLiteral("Standard"));
    EXPECT_EQ(names.value(1), QStringLiteral("Standard 2"));
    const std::shared_ptr<PLCalendar> standard = project.calendars().value(0);
    ASSERT_TRUE(standard);
    EXPECT_FALSE(standard->weekDays()[6]->isWorkingDay()); // Sunday, the first record
    EXPECT_TRUE(standard->weekDays()[0]->isWorkingDay());
    EXPECT_EQ(standard->weekDays()[4]->toTimeAtIndex(0), 480 + 600); // Friday: 08:00 to 18:00
    ASSERT_EQ(standard->exceptionDefs().size(), 3);
    EXPECT_EQ(standard->exceptionDefs()[0]->occurrences(), 2);
    EXPECT_FALSE(standard->exceptionDefs()[0]->dayWorking());
    EXPECT_EQ(standard->exceptionDefs()[1]->occurrences(), 1);
    EXPECT_TRUE(standard->exceptionDefs()[1]->dayWorking());
    EXPECT_EQ(standard->exceptionDefs()[2]->occurrences(), 0); // the finish before the start

    // Resources: two read, the skipped ones not.
    ASSERT_EQ(project.resources().size(), 2);
    const std::shared_ptr<PLResource> ada = project.resourceWithUID(1);
    ASSERT_TRUE(ada);
    EXPECT_EQ(ada->name(), QStringLiteral("Ada"));
    EXPECT_EQ(ada->initials(), QStringLiteral("A"));
    EXPECT_EQ(ada->group(), QStringLiteral("Crew"));
    EXPECT_EQ(ada->emailAddress(), QStringLiteral("ada@example.org"));
    EXPECT_EQ(ada->notes().trimmed(), QStringLiteral("Resource notes"));
    EXPECT_DOUBLE_EQ(ada->standardRate(), 10); // 600 per hour
    EXPECT_DOUBLE_EQ(ada->overtimeRate(), 900); // format 6 keeps the stored rate
    EXPECT_DOUBLE_EQ(ada->maxUnits(), 0.5);
    EXPECT_DOUBLE_EQ(ada->costPerUse(), 15);
    EXPECT_EQ(ada->accrueAt(), PLCostAccrual::End);
    EXPECT_EQ(ada->calendar()->UID(), 10);
    EXPECT_EQ(project.resourceWithUID(2)->name(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Imported Resource")));

    // Tasks in ID order under the outline levels (a blank row takes its place after the row above); the
    // record with flags 1 is skipped.
    QStringList outline;
    for (const auto& task : project.tasks()) {
        if (task != project.projectTask())
            outline.append(QStringLiteral("%1:%2:%3").arg(task->uid()).arg(task->name()).arg(task->outlineLevel()));
    }
    EXPECT_EQ(outline.join(u' ').toStdString(), "1:Phase:1 2:Design:2 3:Work:2 4::2");
    const std::shared_ptr<PLTask> work = project.taskWithUID(3);
    ASSERT_TRUE(work);
    EXPECT_EQ(work->priority(), 500);
    EXPECT_EQ(work->fixedCostAccrual(), PLCostAccrual::End);
    EXPECT_DOUBLE_EQ(work->fixedCost(), 12.5);
    EXPECT_EQ(work->notes().trimmed(), QStringLiteral("Task notes"));
    EXPECT_TRUE(work->effortDriven());
    // Duration1 to Duration3 with their units; a unit that names no format leaves its value out.
    EXPECT_EQ(work->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration1")).toString(),
        PLTask::durationStringValue(480, PLDurationFormat::Days, &project));
    EXPECT_EQ(work->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration2")).toString(),
        PLTask::durationStringValue(120, PLDurationFormat::Hours, &project));
    EXPECT_FALSE(work->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration3")).isValid());
    EXPECT_FALSE(
        project.taskWithUID(2)->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration1")).isValid());
    EXPECT_TRUE(project.taskWithUID(4)->isNull());
    EXPECT_FALSE(project.taskWithUID(5));

    // One link: the self-link and the one with a value at 28 make none.
    ASSERT_EQ(project.links().size(), 1);
    EXPECT_EQ(project.links().first()->predecessor()->uid(), 2);
    EXPECT_EQ(project.links().first()->successor()->uid(), 3);
    EXPECT_EQ(project.links().first()->type(), PLLinkType::FinishToFinish);

    // Assignments: the one on the summary task is skipped; negative work becomes 0.
    ASSERT_EQ(project.assignments().size(), 2);
    const auto first = project.assignments()[0];
    EXPECT_EQ(first->task()->uid(), 2);
    EXPECT_EQ(first->resource()->uid(), 1);
    EXPECT_DOUBLE_EQ(first->units(), 1.0);
    EXPECT_DOUBLE_EQ(first->baseWork(), 240);
    EXPECT_DOUBLE_EQ(first->baseCost(), 50);
    EXPECT_EQ(first->workContour(), PLWorkContour::Flat);
    EXPECT_DOUBLE_EQ(project.assignments()[1]->work() >= 0 ? 0 : -1, 0);
}

INSTANTIATE_TEST_SUITE_P(
    RecordSizes, Mpp98Files, ::testing::Values(std::pair { 316, 204 }, std::pair { 366, 238 }, std::pair { 316, 238 }));

TEST(Mpp98Files, MissingStreams)
{
    struct Case
    {
        QByteArray path;
        QString reason;
    };
    const Case cases[] = {
        { "/   1/TBkndCal/FixFix   0", QStringLiteral("Error opening \"/  1/TBkndCal/FixFix   0\"") },
        { "/   1/TBkndCal/FixDeferFix   0", QStringLiteral("Error opening \"/  1/TBkndCal/FixDeferFix   0\"") },
        { "/   1/TBkndTask/FixDeferFix   0", QStringLiteral("Error opening \"/  1/TBkndTask/FixDeferFix   0\"") },
        { "/   1/TBkndCons/FixFix   0", QStringLiteral("Error opening \"/  1/TBkndCons/FixFix   0\"") },
        { "/   1/TBkndAssn/FixFix   0", QStringLiteral("Error opening \"/  1/TBkndAssn/FixFix   0\"") },
        // Without the resources' var data the file has no resources, and no error.
        { "/   1/TBkndRsc/FixDeferFix   0", QString() },
    };
    for (const Case& c : cases) {
        MppFixtureWriter writer = mpp98File(316, 204);
        writer.removeStream(c.path);
        PLProject project;
        PLError error;
        const bool loaded = loadMPPFile(project, writer.write(), &error);
        EXPECT_EQ(loaded, c.reason.isEmpty()) << c.path.constData();
        if (!loaded)
            EXPECT_EQ(error.localizedFailureReason(), c.reason) << c.path.constData();
        else
            EXPECT_TRUE(project.resources().isEmpty()) << c.path.constData();
    }
}

TEST(Mpp98Files, AssignmentRecordSizes)
{
    // 714 bytes: three records of 238 when they name known tasks or resources; 612 bytes: three of 204.
    PLProject project;
    auto task = PLTask::taskWithProject(&project);
    task->setUid(7);
    project.addTask(task, nullptr);
    const PLMppMemoryStorage storage;
    PLMpp8Reader reader(project, storage);
    QByteArray records;
    for (int i = 0; i < 3; ++i)
        records += mpp98Record(238, { { 16, u32(7) } });
    EXPECT_TRUE(reader.testAssignments(records));
    records.replace(238 + 16, 4, u32(99));
    EXPECT_FALSE(reader.testAssignments(records));
    EXPECT_TRUE(reader.testAssignments(QByteArray(200, '\0')));
}

TEST(Mpp98Samples, LegacySamplesGiveTheSameProject)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    // The same plan written by Project 98 and by Project 2000 (which holds three tasks more): the tasks of
    // the older file with their outline and custom durations, the resources and the remaining work of task UID 2.
    const auto outlineOf = [](const PLProject& project) {
        QStringList lines;
        for (const auto& task : project.tasks()) {
            if (task == project.projectTask())
                continue;
            QString line = QStringLiteral("%1 %2 %3 %4")
                               .arg(task->uid())
                               .arg(task->name())
                               .arg(task->outlineLevel())
                               .arg(task->summary());
            for (int k = 1; k <= 10; ++k) {
                const QVariant value
                    = task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration%1").arg(k));
                if (value.isValid())
                    line += QStringLiteral(" duration%1=%2").arg(k).arg(value.toString());
            }
            lines.append(line);
        }
        // Resources with their rates.
        for (const auto& resource : project.resources())
            lines.append(QStringLiteral("%1 %2/%3 %4")
                             .arg(resource->name())
                             .arg(resource->standardRate())
                             .arg(resource->overtimeRate())
                             .arg(resource->costPerUse()));
        return lines;
    };
    PLProject older;
    PLProject newer;
    PLError error;
    ASSERT_TRUE(loadMPPFile(older, QDir(folder).filePath(QStringLiteral("legacy/sample98.mpp")), &error));
    ASSERT_TRUE(loadMPPFile(newer, QDir(folder).filePath(QStringLiteral("legacy/sample.mpp")), &error));
    const QStringList newerOutline = outlineOf(newer);
    for (const QString& line : outlineOf(older))
        EXPECT_TRUE(newerOutline.contains(line)) << qPrintable(line);
    EXPECT_EQ(older.links().size(), newer.links().size());
    // Both keep Duration1 to Duration3 of every task (0 days here); the later numbers came with Project 2000.
    EXPECT_EQ(older.taskWithUID(1)->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration3")),
        newer.taskWithUID(1)->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration3")));
    EXPECT_TRUE(older.taskWithUID(1)->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnDuration3")).isValid());
    for (const PLProject* project : { &older, &newer }) {
        const std::shared_ptr<PLTask> second = project->taskWithUID(2);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->name(), QStringLiteral("Second Task"));
        ASSERT_EQ(second->assignments().size(), 2);
        // The first resource of the list has 200 h left, the second 300 h.
        QList<double> remaining(2, -1);
        for (const auto& assignment : second->assignments()) {
            const qsizetype index
                = project->resources().indexOf(project->resourceWithUID(assignment->resource()->uid()));
            if (index >= 0 && index < 2)
                remaining[index] = assignment->remainingWork() / 60;
        }
        EXPECT_EQ(remaining, (QList<double> { 200, 300 }));
    }
    // The costs of task UID 2's assignments come from the resources' rates in both files.
    for (const auto& assignment : newer.taskWithUID(2)->assignments()) {
        const auto resource = older.resourceWithUID(assignment->resource()->uid());
        ASSERT_TRUE(resource);
        std::shared_ptr<PLAssignment> counterpart;
        for (const auto& candidate : older.taskWithUID(2)->assignments()) {
            if (candidate->resource() == resource.get())
                counterpart = candidate;
        }
        ASSERT_TRUE(counterpart);
        EXPECT_GT(assignment->cost(), 0);
        EXPECT_DOUBLE_EQ(counterpart->cost(), assignment->cost()) << qPrintable(resource->name());
    }

    PLProject recurring;
    ASSERT_TRUE(loadMPPFile(recurring, QDir(folder).filePath(QStringLiteral("mpp8recurring.mpp")), &error));
    const struct
    {
        int64_t id;
        const char* name;
    } tasks[] = { { 1, "Daily Every Day" }, { 4, "Daily Every Other Workday" }, { 8, "Weekly Every Week" },
        { 12, "Monthly 15th of Every Month" }, { 16, "Monthly Third Monday of Every Month" },
        { 20, "Yearly 15th June" }, { 24, "Yearly Third Monday of June" } };
    for (const auto& t : tasks) {
        std::shared_ptr<PLTask> found;
        for (const auto& task : recurring.tasks()) {
            if (task->ID() == t.id && task != recurring.projectTask())
                found = task;
        }
        ASSERT_TRUE(found) << t.id;
        EXPECT_EQ(found->name(), QLatin1String(t.name));
        // The summary of the occurrences is the recurring task; its occurrences are not.
        EXPECT_TRUE(found->recurring()) << t.id;
        for (const auto& occurrence : found->childTasks())
            EXPECT_FALSE(occurrence->recurring()) << occurrence->ID();
    }
    // In the three-format sample, "Recurring Task" is the one recurring summary; "First Task" and "Task
    // Relationships" are plain summaries.
    PLProject sample;
    ASSERT_TRUE(loadMPPFile(sample, QDir(folder).filePath(QStringLiteral("legacy/sample98.mpp")), &error));
    for (const auto& task : sample.tasks()) {
        if (task != sample.projectTask()) {
            EXPECT_EQ(task->recurring(), task->name() == QLatin1String("Recurring Task")) << qPrintable(task->name());
        }
    }
}

} // namespace
