#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/GeneratedPlan.h"
#include "support/TestPartnerSheet.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int chartWidth = 1280;
constexpr int chartHeight = 800;

// The Gantt chart of a generated plan of 100,000 tasks with about 1.5 links per task beside its sheet,
// 1280 × 800, scrolled to the middle of the rows with the middle task's date near the left edge.
struct ChartFrame
{
    ChartFrame()
    {
        host.resize(300 + chartWidth, chartHeight);
        sheet.setParent(&host);
        sheet.setGeometry(0, 0, 300, chartHeight);
        bar.setParent(&host);
        bar.setGeometry(300, 0, chartWidth, chartHeight);
        sheet.setPartnerView(&bar);
        bar.setTableView(&sheet);
        sheet.reloadData();
        scrollToMiddle();
        image = QImage(chartWidth, chartHeight, QImage::Format_ARGB32_Premultiplied);
    }

    void scrollToMiddle()
    {
        const uint64_t middle = sheet.entryCount() / 2;
        const QRectF bar = this->bar.chartLayout().barRectForRow(middle);
        origin = QPointF(std::max(0.0, bar.x() - 200), double(sheet.rowInfos()[middle].rowOriginY));
        this->bar.setDocumentOrigin(origin);
    }

    void paint()
    {
        QPainter painter(&image);
        painter.translate(-origin);
        bar.drawContentInRect(painter, QRectF(origin, QSizeF(chartWidth, chartHeight)), PLDrawContext::screen());
    }

    static bool makePlan(PLProject& project)
    {
        fillGeneratedPlan(project, 100000);
        addGeneratedCrossLinks(project);
        project.sortVisibleTasks();
        if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig()))
            gantt->updateTimelineRange();
        return true;
    }

    PLDocument document;
    PLProject& project = *document.project();
    // The plan is made before the views, which read it when they are made.
    bool planned = makePlan(project);
    QWidget host;
    TestPartnerSheet sheet { &document };
    PLBarView bar { &document };
    QPointF origin;
    QImage image;
};

ChartFrame& chartFrame()
{
    static ChartFrame frame;
    return frame;
}

// One frame with every visible row laid out anew: what a scroll to this place costs.
void BM_GanttChartFrame(benchmark::State& state)
{
    ChartFrame& frame = chartFrame();
    for (auto _ : state) {
        frame.bar.chartLayout().invalidateAll();
        frame.paint();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
    state.counters["rows"] = double(frame.bar.chartLayout().laidOutRowCount());
    state.counters["links"] = double(frame.bar.renderer().lastPaintedLinks());
    state.counters["bars"] = double(frame.bar.renderer().lastPaintedBars());
}
BENCHMARK(BM_GanttChartFrame)->Unit(benchmark::kMillisecond);

// The same frame with the rows already laid out (a repaint in place).
void BM_GanttChartFrameLaidOut(benchmark::State& state)
{
    ChartFrame& frame = chartFrame();
    frame.paint();
    for (auto _ : state) {
        frame.paint();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
}
BENCHMARK(BM_GanttChartFrameLaidOut)->Unit(benchmark::kMillisecond);

// The second measure of the same run: filling the frame, what any frame costs at least.
void BM_GanttChartFill(benchmark::State& state)
{
    ChartFrame& frame = chartFrame();
    for (auto _ : state) {
        frame.image.fill(Qt::white);
        benchmark::DoNotOptimize(frame.image.constBits());
    }
}
BENCHMARK(BM_GanttChartFill)->Unit(benchmark::kMillisecond);

// A timescale change: zoom in (and out again, alternately), the header rebuilt, the chart told, and the
// frame drawn at the new scale.
void BM_GanttChartZoom(benchmark::State& state)
{
    ChartFrame& frame = chartFrame();
    auto* config = frame.bar.displayConfig();
    bool in = true;
    for (auto _ : state) {
        if (in)
            config->zoomIn();
        else
            config->zoomOut();
        in = !in;
        QCoreApplication::processEvents();
        frame.scrollToMiddle();
        frame.paint();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
    if (!in)
        config->zoomOut();
    QCoreApplication::processEvents();
    frame.scrollToMiddle();
}
BENCHMARK(BM_GanttChartZoom)->Unit(benchmark::kMillisecond);

} // namespace
