/*
 * Measures bulk changes to a project's resource list: inserting new rows, copying rows from
 * another document, and removing assigned resources followed by an undo. The first two benchmarks
 * build a fresh target document in every iteration with the timer paused, because their operation
 * leaves the project larger. The removal benchmark keeps one document for all its iterations and
 * relies on the undo to bring the plan back. It takes its own clock readings for each phase and
 * reports averages and ratios as counters.
 */
#include "BenchRecalculation.h"
#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// count resources named "Worker n", appended as the readers do.
void fillWorkers(PLProject& project, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QStringLiteral("Worker %1").arg(i));
        resource->setIsNull(false);
        project.addResource(resource);
    }
    // Filtering once after the loop covers all the appended rows; inside the loop the work would
    // be repeated for each of them.
    project.applyResourceFilter();
}

// Creating 2,000 resources named from "Resource" before the middle row of a project of 10,000 resources.
void BM_CreateResourcesInLargeProject(benchmark::State& state)
{
    std::unique_ptr<PLDocument> document;
    for (auto _ : state) {
        state.PauseTiming();
        // Destroying the old document first keeps two large projects from being alive at once, and
        // doing it under the paused timer keeps the teardown out of the figure.
        document.reset();
        document = std::make_unique<PLDocument>();
        PLProject& project = *document->project();
        fillWorkers(project, 10000);
        state.ResumeTiming();
        project.createResources(2000, PLResourceType::Work, 5000);
        benchmark::DoNotOptimize(project.resources().data());
    }
}
BENCHMARK(BM_CreateResourcesInLargeProject)->Unit(benchmark::kMillisecond)->Iterations(5);

// Copying 1,000 resources of another document (new identities, valid names, calendars matched) into a project of 10,000
// resources.
void BM_CopyResourcesFromAnotherDocument(benchmark::State& state)
{
    // Built once, outside the loop: each iteration copies from this document, so it has to outlive
    // them all.
    PLDocument source;
    fillWorkers(*source.project(), 1000);
    std::unique_ptr<PLDocument> document;
    for (auto _ : state) {
        state.PauseTiming();
        document.reset();
        document = std::make_unique<PLDocument>();
        PLProject& project = *document->project();
        fillWorkers(project, 10000);
        state.ResumeTiming();
        project.copyResources(source.project()->resources(), 5000);
        benchmark::DoNotOptimize(project.resources().data());
    }
}
BENCHMARK(BM_CopyResourcesFromAnotherDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

/// A plan of `count` tasks under 100 summaries, each linked to the one before it in its group, with 1,000 resources:
/// every second task assigned to one of the first 500.
void fillResourcePlan(PLProject& project, int64_t count)
{
    fillWorkers(project, 1000);
    std::shared_ptr<PLTask> summary;
    std::shared_ptr<PLTask> previous;
    project.setInFileLoad(true);
    int64_t assigned = 0;
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480);
        task->setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        // With 50,000 tasks a summary starts at every 500th index (0, 500, 1000 and so on). Index
        // 0 qualifies, so summary is set before the first leaf needs it. count must be at least
        // 100, since a smaller one makes the divisor 0.
        if (i % (count / 100) == 0) {
            project.projectTask()->addChildTask(task);
            summary = task;
            // Without this reset the first leaf of a group would be linked to the last leaf of the
            // group before.
            previous.reset();
            continue;
        }
        summary->addChildTask(task);
        if (previous)
            project.addLink(
                PLLink::linkWithProject(&project, previous.get(), task.get(), PLLinkType::FinishToStart), false, false);
        // Summaries have left the loop body by now, so a group of 500 gives 249 assignments
        // (offsets 2 to 498) and the whole plan 24,900. The running counter deals them out in
        // turn: resources 0 to 399 get 50 each and 400 to 499 get 49.
        if (i % 2 == 0) {
            project.addAssignment(PLAssignment::assignmentWithProject(
                &project, task.get(), project.resourceAtIndex(assigned++ % 500).get(), 1.0));
        }
        previous = task;
    }
    project.setInFileLoad(false);
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
}

// Removing the 500 assigned resources of the 50,000-task plan (about 25,000 assignments) and its undo, each beside one
// full recalculation in the same iteration.
void BM_RemoveResourcesWithAssignments(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillResourcePlan(project, 50000);
    project.applyTaskFilter();
    // These shared pointers keep the resources alive while they are out of the project.
    QList<std::shared_ptr<PLResource>> assigned = project.resources().mid(0, 500);
    int64_t assignments = 0;
    for (const auto& resource : assigned)
        assignments += resource->assignments().size();
    // Empties the undo stack after the setup, so that the undo in the loop meets the removal and
    // not a step of building the plan.
    document.undoManager()->removeAllActions();
    double removal = 0;
    double undo = 0;
    double recalculation = 0;
    for (auto _ : state) {
        PLBenchClock::TimePoint begin = PLBenchClock::now();
        project.removeResourcesWithoutAsking(assigned);
        removal += PLBenchClock::millisecondsSince(begin);
        begin = PLBenchClock::now();
        document.undoManager()->undo();
        undo += PLBenchClock::millisecondsSince(begin);
        // Runs after the undo, so the recalculation covers the plan with its assignments back in
        // place.
        recalculation += timedFullRecalculation(project);
        document.undoManager()->removeAllActions();
    }
    const double iterations = double(state.iterations());
    state.counters["assignments"] = double(assignments);
    state.counters["remove_ms"] = removal / iterations;
    state.counters["undo_ms"] = undo / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["remove_per_recalc"] = recalculation > 0 ? removal / recalculation : 0;
    state.counters["undo_per_recalc"] = recalculation > 0 ? undo / recalculation : 0;
}
BENCHMARK(BM_RemoveResourcesWithAssignments)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
