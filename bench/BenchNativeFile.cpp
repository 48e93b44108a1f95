#include "BenchPlan.h"
#include "document/PLArchiveClasses.h"
#include "foundation/PLDataExtensions.h"
#include "model/PLAssignment.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "platform/PLError.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <zlib.h>

namespace {

/// The benchmark plan with the archive classes registered.
void fillPlan(PLProject& project, int64_t count)
{
    registerArchiveClasses();
    fillBenchPlan(project, count);
}

void BM_SaveNativeFile(benchmark::State& state)
{
    PLProject project;
    fillPlan(project, state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray file = project.exportPLPFileAsTemplate(false);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["fileBytes"] = double(bytes);
}
BENCHMARK(BM_SaveNativeFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OpenNativeFile(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, state.range(0));
    const QByteArray file = source.exportPLPFileAsTemplate(false);
    for (auto _ : state) {
        PLProject project;
        PLError error;
        if (!project.loadPLPFile(file, false, &error))
            state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
    state.counters["fileBytes"] = double(file.size());
}
BENCHMARK(BM_OpenNativeFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The yardstick of the two above in the same run: zlib alone, one deflate call at the default level over the
// same project's archive (what saving cost in compression before it deflated in blocks on several threads).
void BM_CompressNativeArchive(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, state.range(0));
    const QByteArray file = source.exportPLPFileAsTemplate(false);
    const qint32 propertiesLength = *reinterpret_cast<const qint32*>(file.constData() + 36);
    const QByteArray archive = zlibDecompressed(file.mid(68 + propertiesLength));
    QByteArray compressed(qsizetype(compressBound(uLong(archive.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf length = uLongf(compressed.size());
        benchmark::DoNotOptimize(compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
            reinterpret_cast<const Bytef*>(archive.constData()), uLong(archive.size()), Z_DEFAULT_COMPRESSION));
    }
    state.counters["archiveBytes"] = double(archive.size());
}
BENCHMARK(BM_CompressNativeArchive)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
