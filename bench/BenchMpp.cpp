#include "model/PLProject.h"
#include "mpp/PLMppField.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "support/mpp/MppFixtureWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace MppFixture;

/// An MPP 14 file of `count` tasks three outline levels deep: notes on a tenth, five custom texts each,
/// three baseline dates on half of them, a recurrence block on every hundredth.
QByteArray generatedMpp14File(int count)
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
    MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp14, { { 0x20014, fieldMap(records) } });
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

} // namespace
