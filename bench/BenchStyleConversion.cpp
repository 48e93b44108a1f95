#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// Pages the process has touched for the first time so far: new memory costs a fault each.
double minorPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

// Tasks of an older document with per-view formats: a bar format in the Gantt chart for every task, a
// box format in the network diagram for every third and a column format in the sheet for every fifth.
// `distinct` different bar colours: few give shared styles, as many as tasks give one style per task.
// With `ownObjects` every task has format objects of its own (equal values, as an archive that did not
// share them reads back); otherwise tasks of equal formats share one object.
struct OldFormatProject
{
    OldFormatProject(int64_t tasks, int64_t distinct, bool ownObjects)
    {
        const QString family = interfaceFontFamily();
        std::vector<PLBarStylePtr> bars;
        for (int64_t i = 0; i < distinct; ++i) {
            PLBarStylePtr bar = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family);
            bar->setBarFillColor(
                PLColor::colorWithRed(double(i % 256) / 255, double(i / 256 % 256) / 255, 0.5, 1), PLBarTypeNormal);
            bars.push_back(bar);
        }
        const PLBoxStylePtr box = PLBoxStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeLight, family);
        const PLCellStylePtr cell = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, family);
        const auto own
            = [ownObjects](const auto& format) { return codingVariant(ownObjects ? format->copy() : format); };
        for (int64_t i = 0; i < tasks; ++i) {
            auto task = std::make_shared<PLTask>();
            task->setProject(&project);
            task->setUid(i + 1);
            task->setBarStyles({ { QStringLiteral("PLTaskGantt"), own(bars[size_t(i % distinct)]) } });
            if (i % 3 == 0)
                task->setBoxStyles({ { QStringLiteral("PLTaskNetworkDiagram"), own(box) } });
            if (i % 5 == 0) {
                task->setCellStyles({ { QStringLiteral("PLTaskSheet"),
                    QVariantMap { { QStringLiteral("PLTaskSheet"),
                        QVariantMap { { QStringLiteral("PLTaskName"), own(cell) } } } } } });
            }
            entries.push_back(task);
        }
    }

    PLProject project;
    std::vector<std::shared_ptr<PLTask>> entries;
};

void BM_ConvertOldStyleFormats(benchmark::State& state)
{
    OldFormatProject old(state.range(0), state.range(1), state.range(2) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& task : old.entries)
            task->setCustomStyles({});
        auto manager = std::make_unique<PLStyleManager>(&old.project);
        const double faults = minorPageFaults();
        state.ResumeTiming();
        for (const auto& task : old.entries)
            manager->convertFormatsToStylesOfEntry(*task);
        state.PauseTiming();
        state.counters["pageFaults"] = minorPageFaults() - faults;
        state.counters["customStyles"] = double(manager->customStyles().size());
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertOldStyleFormats)
    ->ArgNames({ "tasks", "formats", "ownObjects" })
    ->Args({ 1000, 20, 0 })
    ->Args({ 10000, 20, 0 })
    ->Args({ 50000, 20, 0 })
    ->Args({ 1000, 20, 1 })
    ->Args({ 10000, 20, 1 })
    ->Args({ 50000, 20, 1 })
    ->Args({ 1000, 1000, 0 })
    ->Args({ 10000, 10000, 0 })
    ->Args({ 50000, 50000, 0 })
    ->Unit(benchmark::kMillisecond);

// The reference for the figures above: one copy of a standard style, the unit of work a conversion that
// makes a new custom style cannot avoid.
void BM_CopyStandardStyle(benchmark::State& state)
{
    PLProject project;
    const PLStylePtr style
        = PLStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily(), &project);
    for (auto _ : state)
        benchmark::DoNotOptimize(style->copy());
}
BENCHMARK(BM_CopyStandardStyle)->Unit(benchmark::kMicrosecond);

} // namespace
