#include "BenchClock.h"
#include "BenchPeakMemory.h"
#include "BenchRecalculation.h"
#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "document/PLDocumentRecovery.h"
#include "model/project/PLProject.h"
#include "support/GeneratedPlan.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A recovery copy of the generated plan: the snapshot on the main thread (the pause a user may feel while
// typing), and the whole copy until it is on disk (the write runs on the recovery worker), with the memory the
// copy takes at its peak; beside one full recalculation of the same plan in the same run.

namespace {

void BM_RecoveryCopy(benchmark::State& state)
{
    registerArchiveClasses();
    PLDocument document;
    fillGeneratedPlan(*document.project(), state.range(0));
    QTemporaryDir folder;
    qint64 now = 0;
    PLDocumentRecovery recovery(
        &document, PLRecoveryStore(folder.filePath(QStringLiteral("recovery"))), [&now] { return now; });
    document.setChangeObserver([&recovery](PLDocumentChangeType change) { recovery.documentChanged(change); });
    PLBenchPeakMemory peak;
    double mainThread = 0, snapshot = 0, total = 0, recalculation = 0;
    for (auto _ : state) {
        // A change, and the pause after it.
        document.updateChangeCount(PLDocumentChangeType::Done);
        now += PLRecoveryTiming::LongestWaitMs;
        peak.begin();
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        if (!recovery.copyIfDue())
            state.SkipWithError("no copy was due");
        mainThread += PLBenchClock::millisecondsSince(start);
        PLDocumentRecovery::waitForWrites();
        total += PLBenchClock::millisecondsSince(start);
        peak.end();
        snapshot += recovery.lastSnapshotMilliseconds();
        // The copy's report reaches the recovery (and ends its copying) on the next turn of the events.
        QCoreApplication::sendPostedEvents();
        recalculation += timedFullRecalculation(*document.project());
    }
    const double iterations = double(state.iterations());
    state.counters["main_thread_ms"] = mainThread / iterations;
    state.counters["snapshot_ms"] = snapshot / iterations;
    state.counters["total_ms"] = total / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["main_thread_per_recalc"] = recalculation > 0 ? mainThread / recalculation : 0;
    state.counters["total_per_recalc"] = recalculation > 0 ? total / recalculation : 0;
    state.counters["peakMB"] = peak.megabytes();
}
BENCHMARK(BM_RecoveryCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
