#include "BenchClock.h"
#include "inspectors/PLInspectorCustomFields.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

// The custom fields section for one selected task of a plan whose every task holds a text, a number and the
// twenty flags cleared (as files write them), and every tenth a second text: which fields the document uses is asked
// each time the inspector shows a selection. Beside it, in the same iteration, a walk that reads the name of
// every task, the least a look at every row costs.
void BM_InspectorCustomFieldsOfOneTask(benchmark::State& state)
{
    PLProject project;
    fillGeneratedPlan(project, state.range(0));
    int64_t number = 0;
    for (const auto& task : project.tasks()) {
        task->setCustomColumnValue(task->name(), QStringLiteral("PLTaskCustomColumnText1"));
        task->setCustomColumnValue(double(++number), QStringLiteral("PLTaskCustomColumnNumber1"));
        for (int flag = 1; flag <= 20; ++flag)
            task->setCustomColumnValue(false, QStringLiteral("PLTaskCustomColumnFlag%1").arg(flag));
        if (number % 10 == 0)
            task->setCustomColumnValue(task->name(), QStringLiteral("PLTaskCustomColumnText2"));
    }
    const QList<const PLEntry*> selection { project.tasks().at(project.tasks().size() / 2).get() };
    double fields = 0;
    double walk = 0;
    int64_t seen = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        seen += PLInspectorCustomFields::fieldsForEntries(project, PLEntryType::Task, selection).size();
        const auto listed = PLBenchClock::now();
        for (const auto& task : project.tasks())
            seen += task->name().size();
        const auto walked = PLBenchClock::now();
        fields += PLBenchClock::millisecondsBetween(start, listed);
        walk += PLBenchClock::millisecondsBetween(listed, walked);
    }
    benchmark::DoNotOptimize(seen);
    const double iterations = double(state.iterations());
    state.counters["tasks"] = double(project.tasks().size());
    state.counters["fields"]
        = double(PLInspectorCustomFields::fieldsForEntries(project, PLEntryType::Task, selection).size());
    state.counters["fields_ms"] = fields / iterations;
    state.counters["walk_ms"] = walk / iterations;
    state.counters["fields_per_walk"] = walk > 0 ? fields / walk : 0;
}
BENCHMARK(BM_InspectorCustomFieldsOfOneTask)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
