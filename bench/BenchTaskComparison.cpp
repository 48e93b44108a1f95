/*
 * Compares ways of sorting task rows by a column and measures one filter pass over the same kind
 * of plan. The sorts go through prepared sort keys, through a pairwise comparison with those keys,
 * or through the other task's cell value. All of them start from comparisonBenchPlan, whose values
 * follow from the task numbers, so runs see identical data. Each sorting iteration works on a new
 * copy of the unsorted rows.
 */
#include "filters/PLFilterRuleItem.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

/// A plan of `count` tasks under 100 summaries with varied durations, starts, names and progress.
std::unique_ptr<PLProject> comparisonBenchPlan(int64_t count)
{
    auto project = std::make_unique<PLProject>();
    std::shared_ptr<PLTask> summary;
    for (int64_t i = 0; i < count; ++i) {
        // Multiplying by 7919, which shares no factor with 50,000, scatters the names without
        // repeating one: index 1 becomes "Task 7919" and index 7 becomes "Task 5433" (55,433 less
        // 50,000). Names in plan order would leave the name sort little to do.
        auto task = PLTask::taskWithProject(
            project.get(), QStringLiteral("Task %1").arg((i * 7919) % count), project->startDate(), 480);
        project->appendTask(task);
        // The lower bound of 1 keeps the divisor from being 0 for plans under 100 tasks. At 50,000
        // tasks a summary starts every 500 indices, and index 0 is one, so summary is set before a
        // leaf uses it.
        if (i % std::max<int64_t>(count / 100, 1) == 0) {
            project->projectTask()->addChildTask(task);
            summary = task;
        } else {
            summary->addChildTask(task);
        }
    }
    project->setNeedsRebuild(true);
    project->recalcProject();
    // The values are spread after the recalculation, which therefore does not work over them. Task
    // id 2 gets 34 units of 480 (74 % 41 + 1), a start 9 times 1440 after the project's (106 % 97)
    // and 62 percent. Durations span 1 to 41 units, so none is zero, and percentages stay within 0
    // to 100.
    for (const auto& task : project->tasks()) {
        const int64_t id = int64_t(task->taskId());
        task->setDuration((id * 37 % 41 + 1) * 480);
        task->setStart(project->startDate() + (id * 53 % 97) * 1440);
        task->setPercentComplete(id * 31 % 101);
    }
    return project;
}

// Leaves out the project's own root task, which is not a row to be sorted. The list shares
// ownership of the tasks and does not copy them.
QList<std::shared_ptr<PLTask>> rowsOf(const PLProject& project)
{
    QList<std::shared_ptr<PLTask>> rows;
    for (const auto& task : project.tasks()) {
        if (!task->isProjectTask())
            rows.append(task);
    }
    return rows;
}

// The rows of the plan sorted by one column, the two tasks' stored values compared directly.
void BM_TaskSortByColumn(benchmark::State& state, const char* column)
{
    const auto project = comparisonBenchPlan(state.range(0));
    const QList<std::shared_ptr<PLTask>> rows = rowsOf(*project);
    const QList<PLTask::SortKey> keys = PLTask::sortKeysFromNames({ QLatin1String(column) });
    for (auto _ : state) {
        // Without a new copy, later iterations would sort rows already in order. A QList copy
        // shares its data until the first write, so the real copying happens in the sort and is
        // part of the time.
        QList<std::shared_ptr<PLTask>> sorted = rows;
        PLTask::sortTasksBySortKeys(sorted, keys);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK_CAPTURE(BM_TaskSortByColumn, duration, "PLTaskDurationString")->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaskSortByColumn, start, "PLTaskStart")->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaskSortByColumn, name, "PLTaskName")->Arg(50000)->Unit(benchmark::kMillisecond);

// The same sort comparing two tasks at a time, each comparison reading both tasks' fields again.
void BM_TaskSortByColumnComparingPairs(benchmark::State& state, const char* column)
{
    const auto project = comparisonBenchPlan(state.range(0));
    const QList<std::shared_ptr<PLTask>> rows = rowsOf(*project);
    const QList<PLTask::SortKey> keys = PLTask::sortKeysFromNames({ QLatin1String(column) });
    for (auto _ : state) {
        QList<std::shared_ptr<PLTask>> sorted = rows;
        // The comparison must be strict, giving false for equal tasks, as the standard algorithm
        // requires; equal rows then keep their plan order.
        std::stable_sort(sorted.begin(), sorted.end(),
            [&keys](const auto& a, const auto& b) { return a->compareSortKeys(keys, *b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
// Start and name also run through BM_TaskSortByColumn, so both columns can be compared between the
// two methods.
BENCHMARK_CAPTURE(BM_TaskSortByColumnComparingPairs, start, "PLTaskStart")->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaskSortByColumnComparingPairs, name, "PLTaskName")->Arg(50000)->Unit(benchmark::kMillisecond);

// The same sort through the other task's cell value, as the text path compares: the measure the direct
// comparison is set against.
void BM_TaskSortByColumnThroughCellValues(benchmark::State& state, const char* column)
{
    const auto project = comparisonBenchPlan(state.range(0));
    const QList<std::shared_ptr<PLTask>> rows = rowsOf(*project);
    const QString identifier = QLatin1String(column);
    for (auto _ : state) {
        QList<std::shared_ptr<PLTask>> sorted = rows;
        // The cell value of b is fetched anew for every comparison, so a sort of n rows does so on
        // the order of n log n times.
        std::stable_sort(sorted.begin(), sorted.end(), [&identifier](const auto& a, const auto& b) {
            return a->compareValue(b->valueForColumn(identifier), identifier) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK_CAPTURE(BM_TaskSortByColumnThroughCellValues, duration, "PLTaskDurationString")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// One pass of a filter with a duration rule and a percent rule over every task of the plan.
void BM_TaskFilterPassDurationAndPercent(benchmark::State& state)
{
    const auto project = comparisonBenchPlan(state.range(0));
    const auto column = [](const char* identifier) {
        return PLColumnDescription::columnDescriptionWithIdentifier(QLatin1String(identifier), QString(), false, 50, 50,
            1000, 50, PLTextAlignmentLeft, PLTextAlignmentLeft, PLFilterDataType::Text);
    };
    const PLFilterRuleItem durationRule(
        column("PLTaskDurationString"), PLFilterOperator::IsGreatherThan, QStringLiteral("10 days"));
    const PLFilterRuleItem percentRule(column("PLTaskPercentComplete"), PLFilterOperator::IsLessThan, 50);
    for (auto _ : state) {
        int64_t met = 0;
        // The percent rule is evaluated just for tasks that pass the duration rule, so the cost of
        // a pass depends on how many durations exceed the limit. Each task adds 0 or 1 to the
        // count.
        for (const auto& task : project->tasks())
            met += durationRule.isMetByEntry(*task) && percentRule.isMetByEntry(*task);
        benchmark::DoNotOptimize(met);
    }
}
BENCHMARK(BM_TaskFilterPassDurationAndPercent)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
