#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

/// A project of `count` tasks in outline order: 100 summaries, each with an equal share of the tasks.
void fill(PLProject& project, int64_t count)
{
    std::shared_ptr<PLTask> summary;
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480);
        project.appendTask(task);
        if (i % std::max<int64_t>(count / 100, 1) == 0) {
            project.projectTask()->addChildTask(task);
            summary = task;
        } else {
            summary->addChildTask(task);
        }
    }
    project.setNeedsRebuild(true);
    project.recalcProject();
}

/// 1000 UIDs spread over the project.
QList<uint64_t> spreadUids(const PLProject& project)
{
    QList<uint64_t> uids;
    for (int64_t i = 0; i < 1000; ++i)
        uids.append(uint64_t(project.taskAtIndex(1 + i * (project.numberOfTasks() - 1) / 1000)->uid()));
    return uids;
}

// After a change of the task list, 1000 tasks are looked up by UID, as a replay of undo records does. An
// append and the removal of the last task keep the maps; an insertion in the middle rebuilds them once.
void lookupsAfterAChange(benchmark::State& state, int64_t insertAt)
{
    PLProject project;
    fill(project, state.range(0));
    const auto extra = PLTask::taskWithProject(&project, QStringLiteral("extra"), project.startDate(), 480);
    const QList<uint64_t> uids = spreadUids(project);
    for (auto _ : state) {
        project.insertTaskAtIndex(extra, insertAt < 0 ? project.numberOfTasks() : insertAt);
        for (uint64_t uid : uids)
            benchmark::DoNotOptimize(project.taskWithUID(uid));
        project.removeTaskFromLists(extra.get());
    }
    state.SetItemsProcessed(state.iterations() * uids.size());
}

void BM_TaskLookupsByUidAfterAnAppend(benchmark::State& state)
{
    lookupsAfterAChange(state, -1);
}
BENCHMARK(BM_TaskLookupsByUidAfterAnAppend)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_TaskLookupsByUidAfterAnInsertion(benchmark::State& state)
{
    lookupsAfterAChange(state, 1);
}
BENCHMARK(BM_TaskLookupsByUidAfterAnInsertion)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same look-ups as a walk of the task list each, for comparison in the same run.
void BM_TaskLookupsByWalkingTheList(benchmark::State& state)
{
    PLProject project;
    fill(project, state.range(0));
    const QList<uint64_t> uids = spreadUids(project);
    for (auto _ : state) {
        for (uint64_t uid : uids) {
            const auto& tasks = project.tasks();
            benchmark::DoNotOptimize(std::find_if(
                tasks.begin(), tasks.end(), [uid](const auto& task) { return uint64_t(task->uid()) == uid; }));
        }
    }
    state.SetItemsProcessed(state.iterations() * uids.size());
}
BENCHMARK(BM_TaskLookupsByWalkingTheList)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The replay that restores 500 tasks from their snapshots (with its recalculation and rows) in projects of
// range(0) tasks.
void BM_SnapshotReplayOf500Tasks(benchmark::State& state)
{
    PLProject project;
    fill(project, state.range(0));
    const auto record = project.taskUndoDictionary();
    for (int64_t index = 1; index <= 500; ++index)
        project.addTaskToUndoDictionary(project.taskAtIndex(index * state.range(0) / 501), *record, true);
    for (auto _ : state) {
        project.updateTasksWithUndoDict(record);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SnapshotReplayOf500Tasks)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

/// A document whose project holds `count` tasks, with its rows.
struct FilledDocument
{
    explicit FilledDocument(int64_t count)
    {
        fill(project, count);
        project.applyTaskFilter();
    }

    /// The row in the middle of the rows.
    int64_t middleRow() const { return project.numberOfVisibleTasks() / 2; }

    PLDocument document;
    PLProject& project = *document.project();
    PLUndoManager& undo = *document.undoManager();
};

// The command that inserts 1,000 blank rows in the middle of a project of range(0) tasks (making the tasks,
// placing them, one calculation, the undo registration).
void BM_Insert1000TasksAtARow(benchmark::State& state)
{
    FilledDocument filled(state.range(0));
    for (auto _ : state) {
        filled.project.createTasks(1000, uint64_t(filled.middleRow()));
        state.PauseTiming();
        filled.undo.undo();
        filled.undo.removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Insert1000TasksAtARow)->Arg(10000)->Unit(benchmark::kMillisecond);

// The undo of that command: the 1,000 tasks taken out again with their undo record, and one calculation.
void BM_UndoOf1000InsertedTasks(benchmark::State& state)
{
    FilledDocument filled(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        filled.project.createTasks(1000, uint64_t(filled.middleRow()));
        state.ResumeTiming();
        filled.undo.undo();
        state.PauseTiming();
        filled.undo.removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UndoOf1000InsertedTasks)->Arg(10000)->Unit(benchmark::kMillisecond);

// Placing 1,000 tasks made beforehand at a row of a project of range(0) tasks, without the cost of making
// them: the part of the insertion that grows with the project.
void BM_InsertTasksMadeBeforehand(benchmark::State& state)
{
    FilledDocument filled(state.range(0));
    QList<std::shared_ptr<PLTask>> tasks;
    for (int i = 0; i < 1000; ++i)
        tasks.append(PLTask::taskWithProject(&filled.project));
    for (auto _ : state) {
        filled.project.insertTasks(tasks, filled.middleRow());
        state.PauseTiming();
        filled.undo.undo();
        filled.undo.removeAllActions();
        for (const auto& task : tasks)
            task->setSummaryTask(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InsertTasksMadeBeforehand)->Arg(10000)->Unit(benchmark::kMillisecond);

// One summary takes range(0) children one by one, as a flat outline is built: linear, not quadratic.
void BM_AddChildTasks(benchmark::State& state)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> children;
    for (int64_t i = 0; i < state.range(0); ++i)
        children.append(PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480));
    for (auto _ : state) {
        state.PauseTiming();
        auto summary = PLTask::taskWithProject(&project, QStringLiteral("S"), project.startDate(), 480);
        for (const auto& child : children)
            child->setSummaryTask(nullptr);
        state.ResumeTiming();
        for (const auto& child : children)
            summary->addChildTask(child);
        benchmark::DoNotOptimize(summary->childTasks().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddChildTasks)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
