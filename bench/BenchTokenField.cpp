/*
 * Measures a token field holding 2,000 tokens, once for setting its objects and once for laying
 * them out at another width. Both benchmarks build their own field inside a scroll area and finish
 * each pass by asking for the needed size, so the layout result is used. The field receives plain
 * pointers, while the objects themselves stay with the bench structure.
 */
#include "controls/PLTokenItemRepresentedObject.h"
#include "controls/ui/PLTokenField.h"

#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct BenchToken : PLTokenItemRepresentedObject
{
    QString name;
    explicit BenchToken(QString n)
        : name(std::move(n))
    { }
    QString tokenTitle() const override { return name; }
    QImage tokenImage() const override { return {}; }
};

/// A token field in a scroll area, with 2,000 objects to show.
struct TokenBenchField
{
    TokenBenchField()
    {
        // The scroll area takes ownership of the field, which is why nothing here deletes it.
        area.setWidget(field);
        area.resize(400, 200);
        for (int i = 0; i < 2000; ++i) {
            // Held by unique_ptr, so the addresses put into the list stay valid when the vector
            // grows.
            objects.push_back(std::make_unique<BenchToken>(QStringLiteral("attachment-%1.pdf").arg(i)));
            list.append(objects.back().get());
        }
    }
    QScrollArea area;
    PLTokenField* field = new PLTokenField;
    std::vector<std::unique_ptr<BenchToken>> objects;
    QList<PLTokenItemRepresentedObject*> list;
};

// Setting 2,000 represented objects: tokens made, measured and flowed (goal: 20 ms).
void BM_TokenFieldSetObjectValue(benchmark::State& state)
{
    TokenBenchField bench;
    for (auto _ : state) {
        bench.field->setObjectValue(bench.list);
        benchmark::DoNotOptimize(bench.field->neededSize());
    }
}
BENCHMARK(BM_TokenFieldSetObjectValue)->Unit(benchmark::kMillisecond);

// Laying 2,000 tokens out again for a new width (goal: 20 ms).
void BM_TokenFieldRelayoutForWidth(benchmark::State& state)
{
    TokenBenchField bench;
    bench.field->setObjectValue(bench.list);
    int width = 400;
    for (auto _ : state) {
        // Alternates 520, 400, 520 and so on. The area starts at 400, so even the first pass meets
        // a changed width.
        width = width == 400 ? 520 : 400;
        bench.area.resize(width, 200);
        // Called directly because the area is never shown and no event loop runs here.
        bench.field->scrollViewFrameDidChange();
        benchmark::DoNotOptimize(bench.field->neededSize());
    }
}
BENCHMARK(BM_TokenFieldRelayoutForWidth)->Unit(benchmark::kMillisecond);

} // namespace
