#include "BenchClock.h"
#include "document/PLDocument.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

// A start typed into a task of the 50,000-task plan that conflicts with nothing (a working day, later than
// its links allow, no constraint that fixes it): the chain's own steps touch the task and its links, and the
// edit ends with the project's recalculation. Beside it, in the same iteration, one full recalculation of
// the same project; the ratio should stay near 1.
void BM_CheckedStartEditBesideOneRecalculation(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    // The first task of the first group after its summary: it has no predecessor, its group follows it.
    const std::shared_ptr<PLTask> task = project.tasks().at(2);
    PLCalendar* calendar = project.projectCalendar().get();
    const PLDateTime laterStarts[2] = { calendar->nextStartForDate(project.startDate() + 7 * 1440),
        calendar->nextStartForDate(project.startDate() + 14 * 1440) };
    const QString column = QStringLiteral("PLTaskStart");
    document.undoManager()->removeAllActions();

    double edit = 0;
    double recalculation = 0;
    int64_t applied = 0;
    int64_t turn = 0;
    for (auto _ : state) {
        const PLDateTime start = laterStarts[turn++ % 2];
        const PLBenchClock::TimePoint begin = PLBenchClock::now();
        task->setValue(nsDateFromDateTime(start), column, true, true, [&applied](bool done) { applied += done; });
        const PLBenchClock::TimePoint edited = PLBenchClock::now();
        project.setNeedsRecalc(true);
        project.recalcProject();
        const PLBenchClock::TimePoint recalculated = PLBenchClock::now();
        edit += PLBenchClock::millisecondsBetween(begin, edited);
        recalculation += PLBenchClock::millisecondsBetween(edited, recalculated);

        state.PauseTiming();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["applied"] = double(applied);
    state.counters["edit_ms"] = edit / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["edit_per_recalc"] = recalculation > 0 ? edit / recalculation : 0;
}
BENCHMARK(BM_CheckedStartEditBesideOneRecalculation)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
