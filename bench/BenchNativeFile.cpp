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

namespace {

/// A project of `count` tasks under 100 summaries, each task after the first of its group linked to the one
/// before it, with 20 work resources and one assignment per task.
void fillPlan(PLProject& project, int64_t count)
{
    registerArchiveClasses();
    QList<std::shared_ptr<PLResource>> resources;
    for (int64_t i = 0; i < 20; ++i) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QStringLiteral("R%1").arg(i));
        project.insertResourceAtIndex(resource, i);
        resources.append(resource);
    }
    std::shared_ptr<PLTask> summary;
    std::shared_ptr<PLTask> previous;
    project.setInFileLoad(true);
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480);
        task->setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        if (i % std::max<int64_t>(count / 100, 1) == 0) {
            project.projectTask()->addChildTask(task);
            summary = task;
            previous.reset();
            continue;
        }
        summary->addChildTask(task);
        if (previous)
            project.addLink(
                PLLink::linkWithProject(&project, previous.get(), task.get(), PLLinkType::FinishToStart), false, false);
        project.addAssignment(
            PLAssignment::assignmentWithProject(&project, task.get(), resources[i % resources.size()].get(), 1.0));
        previous = task;
    }
    project.setInFileLoad(false);
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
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

// The yardstick of the two above in the same run: the zlib compression alone of the same project's archive,
// which saving does once and opening undoes once.
void BM_CompressNativeArchive(benchmark::State& state)
{
    PLProject source;
    fillPlan(source, state.range(0));
    const QByteArray file = source.exportPLPFileAsTemplate(false);
    const qint32 propertiesLength = *reinterpret_cast<const qint32*>(file.constData() + 36);
    const QByteArray archive = zlibDecompressed(file.mid(68 + propertiesLength));
    for (auto _ : state)
        benchmark::DoNotOptimize(zlibCompressed(archive).size());
    state.counters["archiveBytes"] = double(archive.size());
}
BENCHMARK(BM_CompressNativeArchive)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
