/*
 * Measures what saving a baseline and moving a whole project cost on a large generated plan, with
 * their undo and redo. Each benchmark fills a document's project, empties the undo history, then
 * times command, undo, redo and one full recalculation with its own clock and sums the times over
 * the iterations. An untimed tail undoes the command and empties the history, so that the next
 * iteration starts with the command not applied. The counters give milliseconds per iteration and
 * ratios to the recalculation.
 */
#include "BenchRecalculation.h"
#include "document/PLDocument.h"
#include "model/undo/PLBaselineUndoRecord.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

/// Bytes the allocator has handed out and not yet taken back.
double allocatedBytes()
{
    // mallinfo2 is a glibc call with size_t fields; as double, the difference of two readings can
    // be negative instead of wrapping.
    return double(mallinfo2().uordblks);
}

// Saving baseline 0 of the 50,000-task plan (one assignment per task), its undo and its redo, each beside one
// full recalculation in the same iteration. The memory one undo record holds (of saved baselines, the
// heavier kind) is reported beside the memory of the project itself.
void BM_SaveBaselineUndoRedo(benchmark::State& state)
{
    const double bareBytes = allocatedBytes();
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    // Leaves the command as the only thing for undo() to take back, and keeps whatever the filling
    // registered out of projectBytes.
    document.undoManager()->removeAllActions();
    const double projectBytes = allocatedBytes() - bareBytes;

    double save = 0, undo = 0, redo = 0, recalculation = 0, recordBytes = 0;
    for (auto _ : state) {
        PLBenchClock::TimePoint begin = PLBenchClock::now();
        project.saveBaseline(0);
        save += PLBenchClock::millisecondsSince(begin);
        begin = PLBenchClock::now();
        document.undoManager()->undo();
        undo += PLBenchClock::millisecondsSince(begin);
        begin = PLBenchClock::now();
        document.undoManager()->redo();
        redo += PLBenchClock::millisecondsSince(begin);
        recalculation += timedFullRecalculation(project);

        state.PauseTiming();
        // The redo has left baseline 0 saved, so the record holds saved values. It is measured
        // while alive and freed at the end of the block. recordBytes is overwritten each time, so
        // its counter shows the last iteration and not a mean.
        const double beforeRecord = allocatedBytes();
        {
            const std::shared_ptr<PLBaselineUndoRecord> record = project.getBaselineUndoDictionaryForIndex(0);
            recordBytes = allocatedBytes() - beforeRecord;
        }
        document.undoManager()->undo();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["save_ms"] = save / iterations;
    state.counters["undo_ms"] = undo / iterations;
    state.counters["redo_ms"] = redo / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    // Sums give the same ratio as means: 600 ms of saving against 1200 ms of recalculation over
    // two iterations is 0.5.
    state.counters["save_per_recalc"] = recalculation > 0 ? save / recalculation : 0;
    state.counters["undo_per_recalc"] = recalculation > 0 ? undo / recalculation : 0;
    state.counters["redo_per_recalc"] = recalculation > 0 ? redo / recalculation : 0;
    state.counters["record_MB"] = recordBytes / 1e6;
    state.counters["project_MB"] = projectBytes / 1e6;
    state.counters["record_per_project"] = projectBytes > 0 ? recordBytes / projectBytes : 0;
}
BENCHMARK(BM_SaveBaselineUndoRedo)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Moving the 50,000-task plan by a week (every tenth task with a constraint date, every tenth with an actual
// start), its undo and its redo, each beside one full recalculation in the same iteration.
void BM_MoveProjectUndoRedo(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    const QList<std::shared_ptr<PLTask>>& tasks = project.tasks();
    for (qsizetype index = 1; index < tasks.size(); ++index) {
        PLTask& task = *tasks[index];
        if (task.summary())
            continue;
        // Positions 3, 13, 23 take the constraint and 7, 17, 27 the actual start, so no task gets
        // both. Each date is the task's own present start.
        if (index % 10 == 3) {
            task.setConstraintType(PLConstraintType::StartNoEarlierThan);
            task.setConstraintDate(task.start());
        } else if (index % 10 == 7) {
            task.setActualStart(task.start());
            task.actualStartDidChange();
        }
    }
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
    document.undoManager()->removeAllActions();
    // Read once before the loop, so every iteration moves to the same date and not a week further
    // each time.
    const PLDateTime start = project.startDate();

    double move = 0, undo = 0, redo = 0, recalculation = 0;
    for (auto _ : state) {
        PLBenchClock::TimePoint begin = PLBenchClock::now();
        project.moveProject(start + 7 * PLMinutesPerDay, false);
        move += PLBenchClock::millisecondsSince(begin);
        begin = PLBenchClock::now();
        document.undoManager()->undo();
        undo += PLBenchClock::millisecondsSince(begin);
        begin = PLBenchClock::now();
        document.undoManager()->redo();
        redo += PLBenchClock::millisecondsSince(begin);
        recalculation += timedFullRecalculation(project);

        state.PauseTiming();
        // Without this undo the next moveProject would be given the date the project already has,
        // with no week left to move.
        document.undoManager()->undo();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["move_ms"] = move / iterations;
    state.counters["undo_ms"] = undo / iterations;
    state.counters["redo_ms"] = redo / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["move_per_recalc"] = recalculation > 0 ? move / recalculation : 0;
    state.counters["undo_per_recalc"] = recalculation > 0 ? undo / recalculation : 0;
    state.counters["redo_per_recalc"] = recalculation > 0 ? redo / recalculation : 0;
}
BENCHMARK(BM_MoveProjectUndoRedo)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
