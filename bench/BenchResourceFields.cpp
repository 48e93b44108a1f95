/*
 * Times two operations on a project filled with resources: a stable sort by one column, and a read
 * of every listed column by name. Both get their data from projectWithResources, which derives
 * each value from the index, so runs see the same input. The project is built ahead of the timed
 * loop and outlives the raw pointers taken from it.
 */
#include "grid/columns/PLGridResourceColumns.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

std::unique_ptr<PLProject> projectWithResources(int64_t count)
{
    auto project = std::make_unique<PLProject>();
    for (int64_t i = 0; i < count; ++i) {
        auto resource = PLResource::resourceWithProject(project.get());
        // Scatters the names so the sort has work to do: with a count of 10000, indexes 1 and 2
        // give 7919 and 5838. A count of 0 never reaches this modulo.
        resource->setName(QStringLiteral("Resource %1").arg((i * 7919) % count));
        resource->setIsNull(false);
        resource->setType(i % 10 == 0 ? PLResourceType::Material : PLResourceType::Work);
        resource->setWork(double((i * 104729) % 100000));
        // Rates repeat every 997 resources, so resources 0 and 997 tie at 0 and the sort also
        // meets equal keys.
        resource->setStandardRate(double((i * 31) % 997) / 60.0);
        resource->setPercentWorkComplete(i % 101);
        project->insertResourceAtIndex(resource, int64_t(project->resources().size()));
    }
    return project;
}

// Sorting the resource sheet by one column, as the sort of its rows does.
void BM_ResourceSortByColumn(benchmark::State& state)
{
    const auto project = projectWithResources(10000);
    static const QString columns[] = { QStringLiteral("PLResourceWork"), QStringLiteral("PLResourceStandardRate"),
        QStringLiteral("PLResourceName") };
    const QStringList keys = { columns[state.range(0)] };
    for (auto _ : state) {
        // Refilled in project order on each pass, or later passes would sort rows already in
        // order; the filling is part of the measured time.
        QList<PLResource*> rows;
        for (const auto& resource : project->resources())
            rows.append(resource.get());
        std::stable_sort(rows.begin(), rows.end(),
            [&keys](const PLResource* a, const PLResource* b) { return a->compareColumnNames(keys, *b) < 0; });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(keys.first().toStdString());
}
BENCHMARK(BM_ResourceSortByColumn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Every resource column of every resource read, to compare per value with BM_TaskValueForEveryColumn.
void BM_ResourceValueForEveryColumn(benchmark::State& state)
{
    const auto project = projectWithResources(state.range(0));
    QStringList columns = PLGridResourceColumns::gridClass().standardColumns().keys();
    columns += PLGridResourceColumns::gridClass().customColumnNames();
    for (auto _ : state) {
        for (const auto& resource : project->resources()) {
            for (const QString& column : columns)
                benchmark::DoNotOptimize(resource->valueForColumn(column));
        }
    }
    // Counts one item per value read, which makes the reported rate values per second.
    state.SetItemsProcessed(state.iterations() * int64_t(project->resources().size()) * columns.size());
}
BENCHMARK(BM_ResourceValueForEveryColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
