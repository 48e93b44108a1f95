#include "grid/columns/PLGridTaskColumns.h"
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

/// A project of `count` tasks under 100 summaries.
std::unique_ptr<PLProject> projectWithTasks(int64_t count)
{
    auto project = std::make_unique<PLProject>();
    std::shared_ptr<PLTask> summary;
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(project.get(), QStringLiteral("T%1").arg(i), project->startDate(), 480);
        project->appendTask(task);
        if (i % std::max<int64_t>(count / 100, 1) == 0) {
            project->projectTask()->addChildTask(task);
            summary = task;
        } else {
            summary->addChildTask(task);
        }
    }
    project->setNeedsRebuild(true);
    project->recalcProject();
    return project;
}

/// Every column the task sheets can show (standard, numbered baseline and custom columns).
QStringList sheetColumns()
{
    QStringList columns = PLGridTaskColumns::gridClass().standardColumns().keys();
    columns += PLGridTaskColumns::gridClass().customColumnNames();
    return columns;
}

// Every column of every task read through its identifier, as a full redraw, sort or export does.
void BM_TaskValueForEveryColumn(benchmark::State& state)
{
    const auto project = projectWithTasks(state.range(0));
    const QStringList columns = sheetColumns();
    for (auto _ : state) {
        for (const auto& task : project->tasks()) {
            for (const QString& column : columns)
                benchmark::DoNotOptimize(task->valueForColumn(column));
        }
    }
    state.SetItemsProcessed(state.iterations() * project->numberOfTasks() * columns.size());
}
BENCHMARK(BM_TaskValueForEveryColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

// The identifier look-up alone, for the share of a read that finding the field costs.
void BM_TaskColumnLookupOnly(benchmark::State& state)
{
    const QStringList columns = sheetColumns();
    const int64_t tasks = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < tasks; ++i) {
            for (const QString& column : columns)
                benchmark::DoNotOptimize(taskFieldKeyForColumn(column));
        }
    }
    state.SetItemsProcessed(state.iterations() * tasks * columns.size());
}
BENCHMARK(BM_TaskColumnLookupOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
