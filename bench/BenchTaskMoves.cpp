/*
 * Times bulk operations on task rows together with their undo and sets each against a full
 * recalculation of the same project. Every benchmark hands a list of named steps to
 * runTaskMovesSteps, which builds one document and runs the steps on it in list order. An
 * operation is normally followed by an undo step, so the next one starts from the restored plan.
 * spreadTaskRows picks the affected rows inside the timed step, so that selection is part of the
 * figures.
 */
#include "BenchRecalculation.h"
#include "document/PLDocument.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

#include <functional>

// Moving, copying and the bulk edits of task rows in the 50,000-task plan, each step beside one full
// recalculation of the same project in the same iteration (the machine is shared: the ratio is the figure).

namespace {

// Step names become counter names, so they must be unique within a list; a repeated one would
// overwrite the earlier result. The steps share the document, and what one leaves behind is the
// input of the next.
void runTaskMovesSteps(
    benchmark::State& state, const QList<std::pair<const char*, std::function<void(PLDocument&)>>>& steps)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    project.applyTaskFilter();
    project.applyResourceFilter();
    // Clears what the setup recorded, so that the first undo step meets the operation before it.
    document.undoManager()->removeAllActions();
    // Holds one total per step under the step's own index, which the counters below use to pair
    // names and times.
    QList<double> totals(steps.size(), 0.0);
    double recalculation = 0;
    for (auto _ : state) {
        for (qsizetype index = 0; index < steps.size(); ++index) {
            const PLBenchClock::TimePoint begin = PLBenchClock::now();
            steps[index].second(document);
            totals[index] += PLBenchClock::millisecondsSince(begin);
        }
        // Runs after the last step, so it measures the plan as the steps have left it.
        recalculation += timedFullRecalculation(project);
        // Keeps undo data from piling up over the iterations; steps that were not undone can no
        // longer be undone after this.
        document.undoManager()->removeAllActions();
    }
    const double iterations = double(state.iterations());
    state.counters["recalc_ms"] = recalculation / iterations;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        state.counters[std::string(steps[index].first) + "_ms"] = totals[index] / iterations;
        // Both totals cover the same iterations, so their quotient equals that of the averages:
        // 600 ms of moving against 300 ms of recalculating gives 2. A zero recalculation time
        // reports 0 in place of a division by zero.
        state.counters[std::string(steps[index].first) + "_per_recalc"]
            = recalculation > 0 ? totals[index] / recalculation : 0;
    }
}

/// Leaf rows spread over the plan (every tenth row from row 2: no summary rows of the generated plan's
/// groups of 500).
PLIndexSet spreadTaskRows(const PLProject& project, uint64_t count)
{
    PLIndexSet rows;
    // Visits rows 2, 7, 12 and so on until enough are found or the plan ends, so the result can
    // hold fewer than count rows. A plan of 50,000 visible rows offers at most 10,000 candidates,
    // as many as the largest request here.
    for (uint64_t row = 2; rows.count() < count && row < uint64_t(project.numberOfVisibleTasks()); row += 5) {
        if (!project.taskAtRow(int64_t(row))->summary())
            rows.add(row);
    }
    return rows;
}

// Calls undo a single time, so it belongs directly after the step it is to reverse.
const auto taskMovesUndoStep = [](PLDocument& document) { document.undoManager()->undo(); };

void BM_MoveFiveThousandRows(benchmark::State& state)
{
    runTaskMovesSteps(state,
        { { "move",
              [](PLDocument& document) {
                  PLProject& project = *document.project();
                  // The target is the number of visible rows, one past the last index, so the rows
                  // move to the end of the plan.
                  project.moveTasksAtRowsToRow(spreadTaskRows(project, 5000), uint64_t(project.numberOfVisibleTasks()));
              } },
            { "undo", taskMovesUndoStep } });
}
BENCHMARK(BM_MoveFiveThousandRows)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CopyFiveThousandTasksFromAnotherDocument(benchmark::State& state)
{
    // Lives for the whole benchmark, as the tasks copied in each iteration belong to its project.
    // Its size is fixed at 50,000 and does not follow the argument, which sizes the target plan.
    PLDocument source;
    fillGeneratedPlan(*source.project(), 50000);
    source.project()->applyTaskFilter();
    // The first ten groups with their summaries: links and assignments among them come along.
    const QList<std::shared_ptr<PLTask>> tasks = source.project()->tasks().mid(1, 5000);
    runTaskMovesSteps(state,
        { { "copy",
              [&tasks](PLDocument& document) {
                  PLProject& project = *document.project();
                  // Set inside the step because the target document is created in
                  // runTaskMovesSteps and is first reachable here.
                  project.setShowSchedulingMessages(false);
                  project.copyTasks(tasks, uint64_t(project.numberOfVisibleTasks()));
              } },
            { "undo", taskMovesUndoStep } });
}
BENCHMARK(BM_CopyFiveThousandTasksFromAnotherDocument)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BulkTaskEdits(benchmark::State& state)
{
    // Clearing, assigning and shifting are each undone before the next edit, so none of them works
    // on rows changed by another.
    runTaskMovesSteps(state,
        { { "clear_5000",
              [](PLDocument& document) {
                  PLProject& project = *document.project();
                  project.clearTasksAtRows(spreadTaskRows(project, 5000));
              } },
            { "clear_undo", taskMovesUndoStep },
            { "assign_10000",
                [](PLDocument& document) {
                    PLProject& project = *document.project();
                    // Resources are passed by name; the list holds one, the last of the project,
                    // for all the selected rows.
                    project.assignResourcesToTasksAtRows(
                        { project.resources().last()->name() }, spreadTaskRows(project, 10000));
                } },
            { "assign_undo", taskMovesUndoStep },
            { "shift_10000",
                [](PLDocument& document) {
                    PLProject& project = *document.project();
                    project.moveTasksAtRowsByDays(spreadTaskRows(project, 10000), 2);
                } },
            { "shift_undo", taskMovesUndoStep } });
}
BENCHMARK(BM_BulkTaskEdits)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProgressUpdates(benchmark::State& state)
{
    runTaskMovesSteps(state,
        { { "tracking_10000",
              [](PLDocument& document) {
                  PLProject& project = *document.project();
                  project.updateTaskTrackingValues(
                      { { QStringLiteral("PLTaskPercentComplete"), 0.5 } }, spreadTaskRows(project, 10000));
              } },
            { "tracking_undo", taskMovesUndoStep },
            { "complete_through_10000",
                [](PLDocument& document) {
                    PLProject& project = *document.project();
                    project.updateCompleteThrough(
                        project.startDate() + 350 * PLMinutesPerDay, spreadTaskRows(project, 10000));
                } },
            { "complete_through_undo", taskMovesUndoStep },
            { "unfinished_10000",
                [](PLDocument& document) {
                    PLProject& project = *document.project();
                    // Day 420 lies after the 350 days used for the progress step, whose changes
                    // have been undone by the time this runs.
                    project.moveUncompletedPartsToStartAfter(
                        project.startDate() + 420 * PLMinutesPerDay, spreadTaskRows(project, 10000));
                } },
            { "unfinished_undo", taskMovesUndoStep },
            // Work done first (not a figure of its own), so that the finished parts have something to move.
            { "prepare_finished",
                [](PLDocument& document) {
                    PLProject& project = *document.project();
                    // No undo step follows this one, because the move of finished parts needs its
                    // result. The undo after that move takes back the latest action, and this
                    // progress stays in the plan.
                    project.updateCompleteThrough(
                        project.startDate() + 350 * PLMinutesPerDay, spreadTaskRows(project, 10000));
                } },
            { "finished_10000",
                [](PLDocument& document) {
                    PLProject& project = *document.project();
                    project.moveCompletedPartsToFinishOn(
                        project.startDate() + 560 * PLMinutesPerDay, spreadTaskRows(project, 10000));
                } },
            { "finished_undo", taskMovesUndoStep } });
}
// With a single iteration, the progress left by the preparing step does not become the starting
// point of another round.
BENCHMARK(BM_ProgressUpdates)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
