#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <memory>

// Keyed archives of many small objects, as a project with many entries makes them: each object has a
// name, an identifier, a number and a flag. Items per second are objects per second.

namespace {

class BenchEntry : public PLCoding
{
public:
    QString name;
    int64_t uid = 0;
    double work = 0.0;
    bool done = false;

    QString archiveClassName() const override { return QStringLiteral("PLBenchEntry"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeObject(QVariant(name), QStringLiteral("Name"));
        coder.encodeInt64(uid, QStringLiteral("UID"));
        coder.encodeDouble(work, QStringLiteral("Work"));
        coder.encodeBool(done, QStringLiteral("Done"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        name = coder.decodeString(QStringLiteral("Name"));
        uid = coder.decodeInt64(QStringLiteral("UID"));
        work = coder.decodeDouble(QStringLiteral("Work"));
        done = coder.decodeBool(QStringLiteral("Done"));
        return true;
    }
};

QList<std::shared_ptr<BenchEntry>> makeEntries(int64_t count)
{
    QList<std::shared_ptr<BenchEntry>> entries;
    entries.reserve(count);
    for (int64_t i = 0; i < count; ++i) {
        auto entry = std::make_shared<BenchEntry>();
        entry->name = QStringLiteral("Task %1").arg(i);
        entry->uid = i + 1;
        entry->work = double(i) * 0.5;
        entry->done = i % 3 == 0;
        entries.append(entry);
    }
    return entries;
}

QByteArray encode(const QList<std::shared_ptr<BenchEntry>>& entries)
{
    PLArchiveWriter writer;
    writer.encodeObjects(entries, QStringLiteral("Entries"));
    return writer.finishEncoding();
}

void BM_ArchiveEncode(benchmark::State& state)
{
    const auto entries = makeEntries(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray data = encode(entries);
        bytes = size_t(data.size());
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["archiveBytes"] = double(bytes);
}
BENCHMARK(BM_ArchiveEncode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ArchiveDecode(benchmark::State& state)
{
    PLArchiveClassRegistry::registerClass<BenchEntry>(QStringLiteral("PLBenchEntry"));
    const QByteArray data = encode(makeEntries(state.range(0)));
    for (auto _ : state) {
        PLArchiveReader reader(data);
        const auto entries = reader.decodeArrayOfObjects<BenchEntry>(QStringLiteral("Entries"));
        if (!reader.isValid() || entries.size() != state.range(0))
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(entries.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArchiveDecode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
