#include "document/PLDocument.h"
#include "foundation/PLDatePatternFormatter.h"
#include "model/project/PLProject.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One label per column of a year of days, as the timescale header draws them.
std::vector<PLDateTime> columnDates()
{
    std::vector<PLDateTime> dates;
    const PLDateTime first = dateTimeFromYearMonthDay(2024, 1, 1);
    for (int i = 0; i < 1024; ++i)
        dates.push_back(first + int64_t(i) * PLMinutesPerDay);
    return dates;
}

// A date label through the configuration, whose templates are compiled once per locale.
void BM_TimelineLabel(benchmark::State& state)
{
    PLDocument document;
    auto config = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(
        QStringLiteral("PLTaskGantt"), document.project());
    const std::vector<PLDateTime> dates = columnDates();
    const int64_t code = state.range(0);
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(config->formatTimelineValue(dates[index], int64_t(index), code));
        index = (index + 1) & (dates.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineLabel)->Arg(0)->Arg(60)->Arg(17)->Arg(69);

// The same template of code 0 compiled again for every label: what the compiled lists save.
void BM_TimelineLabelCompiledPerLabel(benchmark::State& state)
{
    PLDocument document;
    auto config = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(
        QStringLiteral("PLTaskGantt"), document.project());
    const QString pattern = config->timelineFormat(0);
    const PLLocaleDictionary& locale = document.project()->localeDictionary();
    const std::vector<PLDateTime> dates = columnDates();
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PLDatePatternFormatter::format(dates[index], pattern, locale));
        index = (index + 1) & (dates.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineLabelCompiledPerLabel);

} // namespace
