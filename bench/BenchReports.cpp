#include "BenchClock.h"
#include "BenchRecalculation.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportDrawer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A plan of 10,000 tasks with a baseline and the first quarter of its tasks done.
struct ReportPlan
{
    ReportPlan()
    {
        fillGeneratedPlan(project, 10000);
        project.setNeedsRecalc(true);
        project.recalcProject();
        project.saveBaseline(0);
        int64_t i = 0;
        for (const auto& task : project.tasks()) {
            if (!task->summary() && i++ % 4 == 0)
                task->setPercentCompleteInternal(100);
        }
        project.setStatusDate(project.projectTask()->start() + 20 * PLMinutesPerDay);
        project.setNeedsRecalc(true);
        project.recalcProject();
    }

    PLDocument document;
    PLProject& project = *document.project();
};

ReportPlan& reportPlan()
{
    static ReportPlan plan;
    return plan;
}

// A report built from the project as a change leaves it and its first page drawn into an image, beside one
// full recalculation of the same project in the same iteration (target: under 100 ms).
void BM_ReportDraw(benchmark::State& state)
{
    ReportPlan& plan = reportPlan();
    const QString report = QStringLiteral("PLReport%1").arg(state.range(0));
    PLReportDrawer drawer(nullptr, &plan.document);
    drawer.setReport(report, {});
    QImage image(595, 842, QImage::Format_ARGB32_Premultiplied);
    double drawing = 0;
    double recalculation = 0;
    for (auto _ : state) {
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        drawer.setNeedsRebuild();
        QPainter painter(&image);
        drawer.drawReportPageInRect(painter, QRectF(0, 0, 595, 842), QSizeF(595, 842), 0, PLDrawContext::screen());
        painter.end();
        drawing += PLBenchClock::millisecondsSince(start);
        recalculation += timedFullRecalculation(plan.project);
    }
    const double iterations = double(state.iterations());
    state.counters["draw_ms"] = drawing / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["draw_per_recalc"] = recalculation > 0 ? drawing / recalculation : 0;
}
BENCHMARK(BM_ReportDraw)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
