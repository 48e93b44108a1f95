#include "BenchPeakMemory.h"
#include "document/PLArchiveClasses.h"
#include "foundation/PLDataExtensions.h"
#include "foundation/PLSha256.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLDeflateStream.h"
#include "platform/PLError.h"
#include "support/GeneratedPlan.h"
#include "support/OlderNativeFiles.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <zlib.h>

namespace {

/// The benchmark plan with the archive classes registered.
void fillPlan(PLProject& project, int64_t count)
{
    registerArchiveClasses();
    fillGeneratedPlan(project, count);
}

QByteArray compressedArchive(const QByteArray& file)
{
    const qint32 propertiesLength = *reinterpret_cast<const qint32*>(file.constData() + 36);
    return file.mid(68 + propertiesLength);
}

/// The memory of a project opened from its file, in MB: what the process holds more once it is open.
struct OpenedPlan
{
    std::unique_ptr<PLProject> project;
    double megabytes = 0;
};

OpenedPlan openedPlan(int64_t count)
{
    QByteArray file;
    {
        PLProject source;
        fillPlan(source, count);
        file = source.exportPLPFileAsTemplate(false);
    }
    OpenedPlan opened;
    // The heap in use: the pages the source plan gave back would hide the open document from the resident size.
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    opened.project = std::make_unique<PLProject>();
    PLError error;
    if (!opened.project->loadPLPFile(file, false, &error))
        opened.project.reset();
    opened.megabytes = double(mallinfo2().uordblks + mallinfo2().hblkhd - before) / (1024.0 * 1024.0);
    return opened;
}

/// The plan sizes of the save and open benchmarks, in wall time: both work on threads of their own too.
void planSizes(benchmark::internal::Benchmark* sizes)
{
    sizes->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

/// A file that keeps nothing: what a save costs without the disk.
class DiscardingDevice : public QIODevice
{
public:
    /// The end of what was written.
    qint64 end() const { return m_end; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        m_end = std::max(m_end, pos() + size);
        return size;
    }

private:
    qint64 m_end = 0;
};

/// Saves the opened plan of the benchmark's size with `save` (which answers the file's size, -1 when it failed)
/// and reports the file's size, the save's peak and the open document's memory.
void runSave(benchmark::State& state, const std::function<int64_t(PLProject&)>& save)
{
    const OpenedPlan opened = openedPlan(state.range(0));
    if (!opened.project) {
        state.SkipWithError("the plan did not open");
        return;
    }
    int64_t bytes = 0;
    PLBenchPeakMemory peak;
    for (auto _ : state) {
        peak.begin();
        bytes = save(*opened.project);
        peak.end();
        if (bytes < 0)
            state.SkipWithError("the file was not written");
    }
    state.counters["fileBytes"] = double(bytes);
    state.counters["peakMB"] = peak.megabytes();
    state.counters["documentMB"] = opened.megabytes;
    state.counters["peakPerDocument"] = (opened.megabytes + peak.megabytes()) / opened.megabytes;
}

// Saving an opened plan as Save does, into a file (here one that keeps nothing), with the memory it takes at
// its peak beside the memory of the open document (the goal: at most a quarter more). Wall time, as the
// deflating runs on threads of its own.
void BM_SaveNativeFile(benchmark::State& state)
{
    runSave(state, [](PLProject& project) -> int64_t {
        DiscardingDevice file;
        file.open(QIODevice::WriteOnly);
        return project.writePLPFile(file, false) ? file.end() : -1;
    });
}
BENCHMARK(BM_SaveNativeFile)->Apply(planSizes);

// The same file made whole in memory (a copy for sharing, the document's data).
void BM_SaveNativeFileInMemory(benchmark::State& state)
{
    runSave(state, [](PLProject& project) -> int64_t {
        const QByteArray file = project.exportPLPFileAsTemplate(false);
        benchmark::DoNotOptimize(file.constData());
        return file.isNull() ? -1 : file.size();
    });
}
BENCHMARK(BM_SaveNativeFileInMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenNativeFile(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, state.range(0));
    const QByteArray file = source.exportPLPFileAsTemplate(false);
    PLBenchPeakMemory peak;
    for (auto _ : state) {
        peak.begin();
        {
            PLProject project;
            PLError error;
            if (!project.loadPLPFile(file, false, &error))
                state.SkipWithError("the file did not open");
            benchmark::DoNotOptimize(project.numberOfTasks());
            peak.end();
        }
    }
    state.counters["fileBytes"] = double(file.size());
    state.counters["peakMB"] = peak.megabytes();
}
BENCHMARK(BM_OpenNativeFile)->Apply(planSizes);

// The same project written as version 4 (MD5 digest, no password): its reader shares the decoding with
// version 6 and should cost about as much as BM_OpenNativeFile of the same size.
void BM_OpenNativeFileVersion4(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, state.range(0));
    const QByteArray file = olderNativeFile(source.exportPLPFileAsTemplate(false), OlderNativeLayout::Version4);
    for (auto _ : state) {
        PLProject project;
        PLError error;
        if (!project.loadPLP4File(file, false, &error))
            state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
    state.counters["fileBytes"] = double(file.size());
}
BENCHMARK(BM_OpenNativeFileVersion4)->Arg(10000)->Unit(benchmark::kMillisecond);

// The yardstick of the two above in the same run: zlib alone, one deflate call at the default level over the
// same project's archive, on one thread (what saving cost in compression before it deflated in blocks).
void BM_CompressNativeArchive(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, state.range(0));
    const QByteArray archive = zlibDecompressed(compressedArchive(source.exportPLPFileAsTemplate(false)));
    QByteArray compressed(qsizetype(compressBound(uLong(archive.size()))), Qt::Uninitialized);
    uLongf length = 0;
    for (auto _ : state) {
        length = uLongf(compressed.size());
        benchmark::DoNotOptimize(compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
            reinterpret_cast<const Bytef*>(archive.constData()), uLong(archive.size()), Z_DEFAULT_COMPRESSION));
    }
    state.counters["archiveBytes"] = double(archive.size());
    state.counters["compressedBytes"] = double(length);
}
BENCHMARK(BM_CompressNativeArchive)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The choice of the level: the 10,000-task archive deflated in the file's blocks on one thread (the work the
// save spreads over its threads) at each level, with the size it makes.
void BM_DeflateNativeArchiveAtLevel(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, 10000);
    const QByteArray archive = zlibDecompressed(compressedArchive(source.exportPLPFileAsTemplate(false)));
    qsizetype size = 0;
    for (auto _ : state) {
        PLDeflateStream stream(int(state.range(0)), 0);
        stream.append(archive.constData(), size_t(archive.size()));
        size = stream.finish().size();
    }
    state.counters["archiveBytes"] = double(archive.size());
    state.counters["compressedBytes"] = double(size);
}
BENCHMARK(BM_DeflateNativeArchiveAtLevel)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// Inflating the 10,000-task archive: the reader's inflater against zlib's alone.
void BM_InflateNativeArchive(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, 10000);
    const QByteArray compressed = compressedArchive(source.exportPLPFileAsTemplate(false));
    const size_t payload = size_t(compressed.size() - 4);
    QByteArray out(qFromLittleEndian<qint32>(compressed.constData() + payload), Qt::Uninitialized);
    for (auto _ : state) {
        if (state.range(0)) {
            benchmark::DoNotOptimize(
                inflateZlibStream(compressed.constData(), payload, out.data(), size_t(out.size())));
        } else {
            uLongf length = uLongf(out.size());
            benchmark::DoNotOptimize(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                reinterpret_cast<const Bytef*>(compressed.constData()), uLong(payload)));
        }
    }
    state.SetLabel(state.range(0) ? "reader's inflater" : "zlib alone");
}
BENCHMARK(BM_InflateNativeArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The digest of the 10,000-task file's compressed archive: the opening takes it on a thread of its own while
// it inflates the archive (BM_InflateNativeArchive/1), so that it no longer adds to the open.
void BM_DigestNativeArchive(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, 10000);
    const QByteArray compressed = compressedArchive(source.exportPLPFileAsTemplate(false));
    for (auto _ : state)
        benchmark::DoNotOptimize(sha256(compressed));
    state.counters["compressedBytes"] = double(compressed.size());
}
BENCHMARK(BM_DigestNativeArchive)->Unit(benchmark::kMillisecond);

} // namespace
