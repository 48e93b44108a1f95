/*
 * Measures what it costs to draw two parts of a Gantt view into off-screen images: the timeline
 * header and the task bars. Each header benchmark builds its own HeaderFrame, while the two bar
 * benchmarks share one static BarFrame, whose 100,000 tasks are made once. Both fixtures do their
 * setup in the constructor in a fixed order: the timeline receives its setup first, then scroll
 * offsets are derived from it. The timed loops only lay out, paint or fill, and the header fill
 * gives a floor to compare the header frames with.
 */
#include "document/PLDocument.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/TestGanttRows.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLGanttBarLayout.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int frameWidth = 1280;
constexpr int frameHeight = 800;

// A Gantt view with three tiers at day scale over ten years, the header scrolled to the middle.
struct HeaderFrame
{
    HeaderFrame()
    {
        config->formatTimelineDay();
        config->setTimelineDisplayType(3);
        PLTimelineSetup setup = timelineSetupFromConfig(*config, document.project(), 1);
        // The range taken from the configuration is replaced, so the width scrolled over is ten
        // years whatever dates the project has.
        setup.rangeBegin = dateTimeFromYearMonthDay(2020, 1, 1);
        setup.rangeEnd = dateTimeFromYearMonthDay(2030, 1, 1);
        timeline.setSetup(setup);
        renderer.setSource(config.get(), document.project());
        renderer.setFont(timelineHeaderFont(*config, 1));
        // Width and header height are read only after setSetup, on which they depend. The offset
        // is rounded down to a whole pixel and the image height is rounded up: a header 40.5 high
        // would get 41 pixel rows, so its last partial row still fits.
        dirty = QRectF(std::floor(timeline.frameWidth(frameWidth) / 2), 0, frameWidth, timeline.scaledHeaderHeight());
        image = QImage(frameWidth, int(std::ceil(dirty.height())), QImage::Format_ARGB32_Premultiplied);
    }

    void paint()
    {
        QPainter painter(&image);
        // The renderer is given timeline coordinates, so this shift brings dirty.x() to column 0
        // of the image.
        painter.translate(-dirty.x(), 0);
        renderer.paint(painter, dirty, dirty.height(), PLDrawContext::screen());
    }

    PLDocument document;
    std::shared_ptr<PLGanttViewDisplayConfig> config = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(
        QStringLiteral("PLTaskGantt"), document.project());
    // Has to stay above renderer, which is constructed from it: members are initialized in
    // declaration order.
    PLTimelineGeometry timeline;
    PLTimelineHeaderRenderer renderer { timeline };
    QRectF dirty;
    QImage image;
};

// One frame of the header with the visible labels cached from the frame before, as a still or slowly
// scrolled header draws.
void BM_TimelineHeaderFrame(benchmark::State& state)
{
    HeaderFrame frame;
    for (auto _ : state) {
        frame.paint();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
}
BENCHMARK(BM_TimelineHeaderFrame)->Unit(benchmark::kMillisecond);

// The same frame with every label formatted anew (a jump to another part of the range).
void BM_TimelineHeaderFrameColdLabels(benchmark::State& state)
{
    HeaderFrame frame;
    for (auto _ : state) {
        frame.renderer.invalidateLabels();
        frame.paint();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
}
BENCHMARK(BM_TimelineHeaderFrameColdLabels)->Unit(benchmark::kMillisecond);

// The second measure of the same run: filling the header's area, what any frame costs at least.
void BM_TimelineHeaderFill(benchmark::State& state)
{
    HeaderFrame frame;
    for (auto _ : state) {
        QPainter painter(&frame.image);
        painter.fillRect(QRectF(0, 0, frameWidth, frame.dirty.height()), Qt::white);
        // Ended by hand so that the fill is finished before the pixels are handed on; otherwise
        // the painter would live until the end of the pass.
        painter.end();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
}
BENCHMARK(BM_TimelineHeaderFill)->Unit(benchmark::kMillisecond);

// A project of 100,000 one-day tasks, one after another on working days, one row each.
struct BarFrame
{
    BarFrame()
    {
        project.setInFileLoad(true);
        auto style = PLStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily(), &project);
        styles.push_back(style);
        PLBarStyle* bar = style->barStyle().get();
        // Set before the row height is asked of the same style, so the height is taken from the
        // style as it will be drawn.
        bar->setRightTextFormat(QStringLiteral("%PLTaskNameForDisclosure"));
        const double rowHeight = bar->minimumRowHeightForScaleFactor(1);
        const PLDateTime begin = dateTimeFromYearMonthDay(2020, 1, 1);
        for (int i = 0; i < 100000; ++i) {
            auto task = PLTask::taskWithProject(&project);
            task->setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
            task->setName(QStringLiteral("Task %1").arg(i));
            // Dates count minutes, 1440 to a day. Five tasks fill five successive days and then
            // two days are left out: i = 7 gives 7 / 5 * 7 + 7 % 5 = 9 days after January 1, so
            // January 10 at 08:00 (480), and the finish 540 minutes later is 17:00.
            const PLDateTime start = begin + int64_t(i / 5 * 7 + i % 5) * 1440 + 480;
            task->setStart(start);
            task->setFinish(start + 540);
            // No recalculation is called here, so the one section is made by hand and has to match
            // the task's own start and finish.
            auto section = std::make_shared<PLTaskSection>();
            section->setStart(start);
            section->setFinish(start + 540);
            task->taskSections() = { section };
            project.appendTask(task);
            // The rows receive raw pointers to the task and the bar style; the styles and tasks
            // vectors hold on to the objects behind them.
            rows.append(task.get(), rowHeight, bar);
            tasks.push_back(task);
        }
        project.setInFileLoad(false);
        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = begin;
        // Wide enough for every task: the last one, i = 99,999, starts 19,999 * 7 + 4 = 139,997
        // days after begin, inside the 150,000 days.
        setup.rangeEnd = begin + 150000 * 1440;
        setup.automaticColumnWidth = 20;
        setup.fontHeight = setup.scaledFontHeight = 11;
        timeline.setSetup(setup);
        layout.setSource(config.get(), &project);
        layout.setViewSpan(0, timeline.frameWidth(frameWidth));
        // The middle of the project: its row at the top, its date near the left edge.
        top = rows.rowOriginY(50000);
        // Leaves the start of task 50,000 at x = 100 in the image, so its bar is inside the view
        // instead of cut at the edge.
        left = timeline.posForDate(tasks[50000]->start()) - 100;
        image = QImage(frameWidth, frameHeight, QImage::Format_ARGB32_Premultiplied);
        options.documentColor = PLColor::whiteColor();
    }

    void layOut()
    {
        // Without this the layouts of the pass before would still be there, and the benchmark
        // would no longer measure laying out from nothing.
        layout.invalidate();
        layout.updateBarRectsForSpan(rows, top, top + frameHeight);
    }

    void draw()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-left, -top);
        const QRectF dirty(left, top, frameWidth, frameHeight);
        // Begins at the row under the top edge and stops at the first row that starts at or below
        // the bottom edge, so the cost follows the visible rows and not all 100,000. This relies
        // on row origins growing with the row index.
        for (uint64_t row = rows.rowAtY(top); row < rows.rowCount() && rows.rowOriginY(row) < dirty.bottom(); ++row) {
            const PLTask* task = rows.taskAtRow(row);
            const PLBarLayout* bar = layout.layoutForTask(task);
            // A row may have no layout, and a bar may lie left or right of the view though its row
            // is visible; both are passed over.
            if (bar && bar->displayRect.intersects(dirty))
                drawTaskBar(painter, *task, *bar, PLDrawContext::screen(), options);
        }
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLGanttViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
    std::vector<PLStylePtr> styles;
    std::vector<std::shared_ptr<PLTask>> tasks;
    TestGanttRows rows;
    PLTimelineGeometry timeline;
    PLGanttBarLayout layout { timeline };
    PLBarDrawOptions options;
    double top = 0;
    double left = 0;
    QImage image;
};

BarFrame& barFrame()
{
    // Built at the first call, before the caller's timed loop begins, and kept until the program
    // ends. The benchmarks therefore see each other's changes to it, which is why layOut starts by
    // invalidating.
    static BarFrame frame;
    return frame;
}

// Laying out and drawing the bars of the rows visible in a 1280 × 800 view of 100,000 tasks, scrolled to
// the middle.
void BM_GanttBarsFrame(benchmark::State& state)
{
    BarFrame& frame = barFrame();
    for (auto _ : state) {
        frame.layOut();
        frame.draw();
        benchmark::DoNotOptimize(frame.image.constBits());
    }
    state.counters["rows"] = double(frame.layout.layoutCount());
}
BENCHMARK(BM_GanttBarsFrame)->Unit(benchmark::kMillisecond);

// The layout of those rows alone (their share of the frame).
void BM_GanttBarsLayoutOnly(benchmark::State& state)
{
    BarFrame& frame = barFrame();
    for (auto _ : state) {
        frame.layOut();
        benchmark::DoNotOptimize(frame.layout.layoutCount());
    }
}
BENCHMARK(BM_GanttBarsLayoutOnly)->Unit(benchmark::kMillisecond);

} // namespace
