#include "document/PLDocument.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNotificationCenter.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/network/PLNetworkLayout.h"
#include "views/network/PLNetworkRenderer.h"
#include "views/network/ui/PLNetworkView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A generated plan of 50,000 tasks under 100 summaries, chained within each summary, with cross links that
// make about 1.5 links per task, shown as a network diagram at the standard zoom of 1.25.
struct NetworkPlan
{
    NetworkPlan()
    {
        fillGeneratedPlan(project, 50000);
        addGeneratedCrossLinks(project);
        config->setScaleFactor(1.25);
        config->setShowsProjectSummary(false);
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLNetworkViewDisplayConfig> config = PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(
        QStringLiteral("PLTaskNetworkDiagram"), &project);
    PLNetworkLayout layout;
};

NetworkPlan& networkPlan()
{
    static NetworkPlan plan;
    return plan;
}

// The full layout: placement, box texts, frames and the sorted link list (target 2 s).
void BM_NetworkDiagramLayout(benchmark::State& state)
{
    NetworkPlan& plan = networkPlan();
    for (auto _ : state) {
        plan.layout.rebuild(&plan.project, plan.config.get());
        benchmark::DoNotOptimize(plan.layout.rowCount());
    }
    state.counters["rows"] = double(plan.layout.rowCount());
    state.counters["columns"] = double(plan.layout.columnCount());
    state.counters["boxes"] = double(plan.layout.rows().numberOfBoxes());
    state.counters["links"] = double(plan.layout.links().size());
}
BENCHMARK(BM_NetworkDiagramLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

// The placement alone: without a configuration no box styles are resolved and no box texts are built.
void BM_NetworkDiagramPlacement(benchmark::State& state)
{
    NetworkPlan& plan = networkPlan();
    for (auto _ : state) {
        plan.layout.rebuild(&plan.project, nullptr);
        benchmark::DoNotOptimize(plan.layout.rowCount());
    }
}
BENCHMARK(BM_NetworkDiagramPlacement)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of 1280 × 800 scrolled to the middle of the diagram (target 16 ms).
void BM_NetworkDiagramFrame(benchmark::State& state)
{
    NetworkPlan& plan = networkPlan();
    plan.layout.rebuild(&plan.project, plan.config.get());
    // Centred on the middle box of the search text, in the middle rows of the diagram.
    const auto& boxes = plan.layout.textBoxes();
    const QPointF centre = plan.layout.displayRect(boxes[boxes.size() / 2]->frame()).center();
    const QRectF dirty(std::floor(centre.x() - 640), std::floor(centre.y() - 400), 1280, 800);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    PLNetworkRenderer renderer(plan.layout);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.translate(-dirty.topLeft());
        renderer.paint(painter, dirty, {}, PLDrawContext::screen());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["boxes"] = double(renderer.lastPaintedBoxes());
    state.counters["links"] = double(renderer.lastPaintedLinks());
}
BENCHMARK(BM_NetworkDiagramFrame)->Unit(benchmark::kMillisecond);

// The diagram's view over the plan, its layout built.
PLNetworkView& networkPlanView()
{
    static PLNetworkView* view = [] {
        NetworkPlan& plan = networkPlan();
        auto* made = new PLNetworkView(&plan.document);
        made->resize(1280, 800);
        made->setDisplayConfig(plan.config.get());
        made->flushPendingNotifications();
        return made;
    }();
    return view[0];
}

// Selecting every box, with the selected rows the commands read (target 50 ms).
void BM_NetworkDiagramSelectAll(benchmark::State& state)
{
    PLNetworkView& view = networkPlanView();
    for (auto _ : state) {
        view.selectAllBoxes();
        benchmark::DoNotOptimize(view.selectedRows().count());
        state.PauseTiming();
        view.deselectAllBoxes();
        state.ResumeTiming();
    }
    state.counters["boxes"] = double(view.numberOfEntries());
}
BENCHMARK(BM_NetworkDiagramSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// The view's rebuild after one task's duration changed: the notification, the coalesced reload, the layout.
void BM_NetworkDiagramRebuildAfterDurationChange(benchmark::State& state)
{
    NetworkPlan& plan = networkPlan();
    PLNetworkView& view = networkPlanView();
    const auto& tasks = plan.project.tasks();
    PLTask* task = tasks.at(tasks.size() / 2).get();
    int64_t step = 0;
    for (auto _ : state) {
        task->setDuration(task->duration() + (++step % 2 ? 480 : -480));
        PLNotificationCenter::defaultCenter().post(PLTaskDidChange, &plan.document);
        view.flushPendingNotifications();
        benchmark::DoNotOptimize(view.layout().rowCount());
    }
}
BENCHMARK(BM_NetworkDiagramRebuildAfterDurationChange)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
