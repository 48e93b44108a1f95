#include "BenchClock.h"
#include "BenchPeakMemory.h"
#include "BenchRecalculation.h"
#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "document/PLDocumentRecovery.h"
#include "document/PLDocumentTypes.h"
#include "model/project/PLProject.h"
#include "support/GeneratedPlan.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

// A recovery copy of the generated plan: the snapshot on the main thread, made in slices between the events (the
// longest slice is the pause a user may feel while typing; all slices together are the main thread's share), and
// the whole copy until it is on disk (the write runs on the recovery worker), with the memory the copy takes at
// its peak; beside one full recalculation of the same plan and the same file made in one go (as a save makes it)
// in the same run.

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
    double longestSlice = 0, mainThread = 0, slices = 0, total = 0, recalculation = 0, whole = 0;
    for (auto _ : state) {
        // A change, and the pause after it.
        document.updateChangeCount(PLDocumentChangeType::Done);
        now += PLRecoveryTiming::LongestWaitMs;
        peak.begin();
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        if (!recovery.copyIfDue())
            state.SkipWithError("no copy was due");
        // The events between the slices cost nothing here: the slices follow each other at once.
        while (recovery.isTakingSnapshot())
            recovery.continueSnapshot();
        PLDocumentRecovery::waitForWrites();
        total += PLBenchClock::millisecondsSince(start);
        peak.end();
        longestSlice = std::max(longestSlice, recovery.lastSnapshotMilliseconds());
        mainThread += recovery.lastSnapshotTotalMilliseconds();
        slices += recovery.lastSnapshotSlices();
        // The copy's report reaches the recovery (and ends its copying) on the next turn of the events.
        QCoreApplication::sendPostedEvents();
        recalculation += timedFullRecalculation(*document.project());
        const PLBenchClock::TimePoint made = PLBenchClock::now();
        benchmark::DoNotOptimize(document.dataOfType(PLProject6Type).size());
        whole += PLBenchClock::millisecondsSince(made);
    }
    const double iterations = double(state.iterations());
    const double recalc = recalculation / iterations;
    state.counters["longest_slice_ms"] = longestSlice;
    state.counters["main_thread_ms"] = mainThread / iterations;
    state.counters["slices"] = slices / iterations;
    state.counters["total_ms"] = total / iterations;
    state.counters["whole_snapshot_ms"] = whole / iterations;
    state.counters["recalc_ms"] = recalc;
    state.counters["longest_slice_per_recalc"] = recalc > 0 ? longestSlice / recalc : 0;
    state.counters["main_thread_per_recalc"] = recalc > 0 ? mainThread / iterations / recalc : 0;
    state.counters["total_per_recalc"] = recalc > 0 ? total / iterations / recalc : 0;
    state.counters["longest_slice_per_whole_snapshot"] = whole > 0 ? longestSlice / (whole / iterations) : 0;
    state.counters["peakMB"] = peak.megabytes();
}
BENCHMARK(BM_RecoveryCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
