#include "platform/PLUndoManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kActions = 100000;

struct Value
{
    PLUndoManager* undo = nullptr;
    int64_t value = 0;

    // Every change registers its inverse, so undoing builds the redo steps as the model does.
    void add(int64_t delta)
    {
        value += delta;
        undo->registerUndo(this, [this, delta] { add(-delta); });
    }
};

// 100,000 registered steps in groups of `range(0)` actions, then every group undone.
void BM_UndoRegisterAndUndoAll(benchmark::State& state)
{
    const int perGroup = int(state.range(0));
    for (auto _ : state) {
        PLUndoManager undo;
        Value value { &undo };
        for (int done = 0; done < kActions; done += perGroup) {
            undo.beginUndoGrouping();
            for (int i = 0; i < perGroup; ++i)
                value.add(1);
            undo.endUndoGrouping();
        }
        while (undo.canUndo())
            undo.undo();
        benchmark::DoNotOptimize(value.value);
        if (value.value != 0 || undo.redoGroupCount() != kActions / perGroup)
            state.SkipWithError("undo did not restore the value");
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}

// The same steps removed by target, as closing a document with a long history does.
void BM_UndoRemoveActionsWithTarget(benchmark::State& state)
{
    for (auto _ : state) {
        PLUndoManager undo;
        Value first { &undo };
        Value second { &undo };
        for (int done = 0; done < kActions; done += 10) {
            undo.beginUndoGrouping();
            for (int i = 0; i < 5; ++i) {
                first.add(1);
                second.add(1);
            }
            undo.endUndoGrouping();
        }
        undo.removeAllActionsWithTarget(&first);
        benchmark::DoNotOptimize(undo.undoGroupCount());
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}

} // namespace

BENCHMARK(BM_UndoRegisterAndUndoAll)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRemoveActionsWithTarget)->Unit(benchmark::kMillisecond);
