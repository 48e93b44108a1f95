#include "model/project/PLProject.h"
#include "mpp/PLMppField.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "support/mpp/MppFixtureWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace MppFixture;

/// The resource table of the generated file: `count` resources, each on a resource calendar of its own (UID
/// 100 + i on the base calendar 1) with three rows of cost-rate table A and four availability periods.
void addGeneratedResources(MppFixtureWriter& writer, int count)
{
    const uint16_t day = 8000;
    const CalendarDay working { 0, { { 4800, 2400 }, { 7800, 2400 } } };
    const CalendarDay free { 0, {} };
    const QList<CalendarDay> week { free, working, working, working, working, working, free };
    QList<CalendarEntry> calendars { { 1, -1, -1, QStringLiteral("Standard"), calendarBlock12(week, {}) } };
    QList<ResourceEntry> resources;
    for (int i = 1; i <= count; ++i) {
        calendars.append({ 100 + i, 1, i, QString(), {} });
        ResourceEntry entry;
        entry.uniqueId = i;
        // UID, ID, standard rate and its format, calendar, type.
        entry.record = u32(uint32_t(i)) + u32(uint32_t(i)) + f64(3000 + i) + u16(2) + u16(0) + u32(uint32_t(100 + i))
            + u16(i % 10 == 0 ? 1 : 0) + QByteArray(6, '\0');
        entry.record2 = QByteArray(16, '\0');
        entry.values.append({ 1, utf16(i % 50 == 0 ? QString() : QStringLiteral("Resource %1").arg(i % 250)) });
        entry.values.append({ 61,
            costRateBlock({ { 3000, 2, 4500, 2, 0, tenthsDateTime(day) },
                { 3600, 2, 5400, 2, 0, tenthsDateTime(day + 100) }, { 4200, 2, 6300, 2, 1000, 0 } }) });
        entry.values.append({ 276,
            availabilityBlock({ { tenthsDateTime(day), 100 }, { tenthsDateTime(day + 50), 50 },
                                  { tenthsDateTime(day + 100), 0 }, { tenthsDateTime(day + 150), 100 } },
                tenthsDateTime(day + 300)) });
        resources.append(entry);
    }
    writer.setCalendarTable(Version::Mpp14, calendars);
    writer.setResourceTable(Version::Mpp14, resources);
}

/// `count` links between tasks of the generated file, every type and lags in several formats.
void addGeneratedLinks(MppFixtureWriter& writer, int count, int taskCount)
{
    static const uint16_t formats[] = { 7, 5, 39, 8, 53 };
    QList<LinkEntry> links;
    links.reserve(count);
    // Between the tasks without subtasks (a link of a summary to its own subtask is none a file holds), from
    // an earlier one to one of the next three in its block of 20, so that the links make no cycle and no chain
    // runs the plan past the dates a file may hold (a chain through every task would).
    QList<int> leaves;
    for (int task = 1; task <= taskCount; ++task) {
        if (task % 7 != 1 && task % 7 != 3)
            leaves.append(task);
    }
    constexpr int block = 20;
    QList<std::pair<int, int>> pairs;
    for (int distance = 1; distance <= 3; ++distance) {
        for (int first = 0; first + distance < block; ++first)
            pairs.append({ first, first + distance });
    }
    const int blocks = std::max<int>(1, int(leaves.size()) / block);
    for (int i = 0; i < count; ++i) {
        const int base = (i % blocks) * block;
        const auto& pair = pairs[(i / blocks) % pairs.size()];
        const int last = int(leaves.size()) - 1;
        links.append({ i + 1, leaves[std::min(base + pair.first, last)], leaves[std::min(base + pair.second, last)],
            uint16_t(i % 4), (i % 7 - 3) * 4800, formats[i % 5] });
    }
    writer.setLinkTable(Version::Mpp14, links);
}

/// One assignment per task on the generated resources: a planned block of 20 periods of a working day each
/// (the second half of the work) after an actual block of 20 periods (the first half).
void addGeneratedAssignments(MppFixtureWriter& writer, int taskCount, int resourceCount)
{
    QList<TimephasedWorkRecord> planned;
    QList<TimephasedWorkRecord> actual;
    for (int k = 0; k < 20; ++k) {
        planned.append({ k * 480 * 80, (k + 1) * 480000.0, 0 });
        actual.append({ k * 480 * 80, (k + 1) * 480000.0, 0 });
    }
    const QByteArray plannedBlock = plannedWorkBlock(planned, 20 * 480 * 80);
    const QByteArray actualBlock = actualWorkBlock(actual, 20 * 480 * 80);
    QList<AssignmentEntry> entries;
    entries.reserve(taskCount);
    for (int i = 1; i <= taskCount; ++i) {
        AssignmentEntry entry;
        entry.uniqueId = i;
        entry.record = u32(uint32_t(i)) + u32(uint32_t(i)) + u32(uint32_t(1 + i % resourceCount)) + f64(10000)
            + f64(19200 * 1000.0) + f64(9600 * 1000.0) + f64(19200 * 1000.0) + timeStamp(uint16_t(8000 + i % 300), 4800)
            + timeStamp(uint16_t(8056 + i % 300), 9600);
        entry.record.resize(110, '\0');
        entry.values = { { 49, plannedBlock }, { 50, actualBlock } };
        entries.append(entry);
    }
    writer.setAssignmentTable(Version::Mpp14, entries);
}

/// An MPP 14 file of `count` tasks three outline levels deep: notes on a tenth, five custom texts each,
/// three baseline dates on half of them, a recurrence block on every hundredth; with links and resources
/// when their counts are not 0.
QByteArray generatedMpp14File(int count, int linkCount = 0, int resourceCount = 0, bool assignments = false)
{
    const uint32_t task = 0x0B400000;
    // UID, ID, parent, start, finish, duration, outline level in the record; name, notes, recurrence, five
    // custom texts and the dates of baselines 1 to 3 in the var data.
    QList<FieldMapRecord> records {
        { task | 86, 0 },
        { task | 23, 4 },
        { task | 160, 8 },
        { task | 35, 12 },
        { task | 36, 16 },
        { task | 29, 20 },
        { task | 85, 24 },
        { task | 14, 0xFFFF },
        { task | 94, 0xFFFF },
        { task | 203, 0xFFFF },
    };
    const auto varIndex
        = [](int32_t fieldType) { return uint32_t(PLMppTaskField14::identifierForTaskFieldId(fieldType)); };
    QList<uint32_t> texts;
    for (const int32_t fieldType : { 62, 65, 68, 71, 74 }) {
        texts.append(varIndex(fieldType));
        records.append({ task | texts.last(), 0xFFFF });
    }
    QList<uint32_t> baselineDates;
    for (uint32_t k = 1; k <= 3; ++k) {
        for (const int32_t base : { 54, 55 }) {
            baselineDates.append(varIndex(PLMppTaskField::baselineFieldId(base, k)));
            records.append({ task | baselineDates.last(), 0xFFFF });
        }
    }
    const uint32_t resource = 0x0C400000;
    const QByteArray resourceMap = fieldMap(
        { { resource | 27, 0 }, { resource | 0, 4 }, { resource | 6, 8 }, { resource | 70, 16 }, { resource | 56, 20 },
            { resource | 272, 24 }, { resource | 1, 0xFFFF }, { resource | 61, 0xFFFF }, { resource | 276, 0xFFFF } });
    // The assignment records' layout: unique ID, task, resource, units, work, actual and regular work, start and
    // finish, and the planned and actual timephased blocks in the var data.
    const uint32_t assignment = 0x0F400000;
    const QByteArray assignmentMap
        = fieldMap({ { assignment | 0, 0 }, { assignment | 1, 4 }, { assignment | 2, 8 }, { assignment | 7, 12 },
            { assignment | 8, 20 }, { assignment | 10, 28 }, { assignment | 11, 36 }, { assignment | 20, 44 },
            { assignment | 21, 48 }, { assignment | 49, 0xFFFF, 49 }, { assignment | 50, 0xFFFF, 50 } });
    MppFixtureWriter writer = MppFixtureWriter::projectFile(
        Version::Mpp14, { { 0x20014, fieldMap(records) }, { 0x20015, resourceMap }, { 0x20017, assignmentMap } });
    QList<TaskEntry> entries;
    entries.reserve(count);
    int64_t parentOfLevel[4] = { 0, 0, 0, 0 };
    for (int i = 1; i <= count; ++i) {
        const uint16_t level = uint16_t(1 + (i % 7 == 1 ? 0 : i % 7 < 4 ? 1 : 2));
        parentOfLevel[level] = i;
        const uint32_t parent = level > 1 ? uint32_t(parentOfLevel[level - 1]) : 0;
        TaskEntry entry;
        entry.uniqueId = i;
        entry.record = u32(uint32_t(i)) + u32(uint32_t(i)) + u32(parent) + timeStamp(uint16_t(8000 + i % 300), 4800)
            + timeStamp(uint16_t(8002 + i % 300), 9600) + u32(9600) + u16(level) + QByteArray(6, '\0');
        entry.record2 = QByteArray(20, '\0');
        entry.meta2Tail = u8(0x04);
        entry.values.append({ 14, utf16(QStringLiteral("Task %1").arg(i)) });
        if (i % 10 == 0)
            entry.values.append({ 94, utf16(QStringLiteral("{\\rtf1\\ansi Notes of task %1}").arg(i)) });
        for (const uint32_t text : texts)
            entry.values.append({ text, utf16(QStringLiteral("T%1").arg(i)) });
        if (i % 2 == 0) {
            for (const uint32_t date : baselineDates)
                entry.values.append({ date, timeStamp(uint16_t(8000 + i % 300), 4800) });
        }
        if (i % 100 == 0) {
            entry.values.append({ 203,
                u32(0) + timeStamp(8000, 4800) + timeStamp(8030, 0) + u32(600) + u16(5) + u16(4) + u16(4)
                    + QByteArray(48, '\0') + timeStamp(0, 0) });
        }
        entries.append(entry);
    }
    writer.setTaskTable(Version::Mpp14, entries);
    if (resourceCount > 0)
        addGeneratedResources(writer, resourceCount);
    if (linkCount > 0)
        addGeneratedLinks(writer, linkCount, count);
    if (assignments && resourceCount > 0)
        addGeneratedAssignments(writer, count, resourceCount);
    return writer.write();
}

// The whole read of a generated MPP 14 file, recalculation included.
void BM_ImportMpp14Tasks(benchmark::State& state)
{
    const QByteArray file = generatedMpp14File(int(state.range(0)));
    for (auto _ : state) {
        PLProject project;
        PLError error;
        if (!loadMPPFile(project, file, &error))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
    state.counters["fileBytes"] = double(file.size());
}
BENCHMARK(BM_ImportMpp14Tasks)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same tasks with 15,000 links and 500 resources (cost-rate tables, availability, resource calendars).
void BM_ImportMpp14TasksLinksResources(benchmark::State& state)
{
    const QByteArray file = generatedMpp14File(int(state.range(0)), 15000, 500);
    for (auto _ : state) {
        PLProject project;
        PLError error;
        if (!loadMPPFile(project, file, &error) || project.links().size() != 15000
            || project.resources().size() != 500) {
            const QString why = QStringLiteral("the file was not read whole: %1 links, %2 resources; %3")
                                    .arg(project.links().size())
                                    .arg(project.resources().size())
                                    .arg(error.localizedFailureReason());
            state.SkipWithError(why.toStdString().c_str());
        }
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
    state.counters["fileBytes"] = double(file.size());
}
BENCHMARK(BM_ImportMpp14TasksLinksResources)->Arg(10000)->Unit(benchmark::kMillisecond);

// The complete file: one assignment per task with planned and actual blocks of 20 periods.
void BM_ImportMpp14Complete(benchmark::State& state)
{
    const QByteArray file = generatedMpp14File(int(state.range(0)), 15000, 500, true);
    for (auto _ : state) {
        PLProject project;
        PLError error;
        if (!loadMPPFile(project, file, &error) || project.assignments().size() != state.range(0)) {
            const QString why = QStringLiteral("the file was not read whole: %1 assignments; %2")
                                    .arg(project.assignments().size())
                                    .arg(error.localizedFailureReason());
            state.SkipWithError(why.toStdString().c_str());
        }
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
    state.counters["fileBytes"] = double(file.size());
}
BENCHMARK(BM_ImportMpp14Complete)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
