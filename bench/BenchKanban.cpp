#include "BenchClock.h"
#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/PLKanbanColumnCards.h"
#include "views/kanban/ui/PLKanbanTableView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A flat plan of 50,000 tasks, their progress spread over Not started, In progress, a custom column at 50 %
// and Done; a third of them with notes; one to three assignments each.
struct KanbanPlan
{
    KanbanPlan()
    {
        fillGeneratedPlan(project, 50000, true);
        project.addNewKanbanColumn()->setPercentComplete(50);
        QList<std::shared_ptr<PLResource>> resources;
        for (const auto& resource : project.resources())
            resources.append(resource);
        project.setMultipleTasks(true);
        int64_t i = 0;
        for (const auto& task : project.tasks()) {
            if (task->summary() || task == project.projectTask())
                continue;
            static const int64_t progress[] = { 0, 20, 60, 100 };
            task->setPercentCompleteInternal(progress[i % 4]);
            task->moveToKanbanColumnOfProject();
            if (i % 3 == 0)
                task->setNotes(QStringLiteral("Notes of the task, long enough to wrap over two lines on a card."));
            for (int64_t extra = 1; extra <= i % 3; ++extra) {
                project.addAssignment(PLAssignment::assignmentWithProject(
                    &project, task.get(), resources[(i + extra * 7) % resources.size()].get(), 1.0));
            }
            ++i;
        }
        project.setMultipleTasks(false);
        project.setCurrentViewName(QStringLiteral("PLKanbanView"));
        project.currentConfig()->setScaleFactor(1);
        project.sortVisibleTasks();
    }

    PLDocument document;
    PLProject& project = *document.project();
};

KanbanPlan& kanbanPlan()
{
    static KanbanPlan plan;
    return plan;
}

std::unique_ptr<PLKanbanView> openBoard(KanbanPlan& plan)
{
    auto board = std::make_unique<PLKanbanView>(&plan.document);
    board->setAttribute(Qt::WA_DontShowOnScreen);
    board->resize(1280, 800);
    board->show();
    return board;
}

// Opening the board: the columns collected and the first frame drawn (target 300 ms).
void BM_KanbanOpenBoard(benchmark::State& state)
{
    KanbanPlan& plan = kanbanPlan();
    for (auto _ : state) {
        auto board = openBoard(plan);
        const QPixmap frame = board->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_KanbanOpenBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of a column of 12,500 cards scrolled to the middle, painted into an image, with the cards in
// view measured for it afresh (target 16 ms).
void BM_KanbanColumnFrame(benchmark::State& state)
{
    KanbanPlan& plan = kanbanPlan();
    auto board = openBoard(plan);
    PLKanbanColumnCards& cards = board->splitViewItems().at(1)->tableView()->cards();
    QImage image(250, 800, QImage::Format_ARGB32_Premultiplied);
    const double middle = cards.layout().totalHeight() / 2;
    for (auto _ : state) {
        // The configuration changed: every card is laid out again as it comes into view.
        cards.displayConfigDidChange();
        const double offset = cards.measureVisibleCards(middle, 800);
        QPainter painter(&image);
        cards.paint(painter, offset, QRectF(0, 0, 250, 800), {}, -1, PLDrawContext::screen(1));
    }
    state.counters["cards"] = double(cards.rowCount());
}
BENCHMARK(BM_KanbanColumnFrame)->Unit(benchmark::kMillisecond);

// Selecting every card of the board (target 50 ms).
void BM_KanbanSelectAll(benchmark::State& state)
{
    KanbanPlan& plan = kanbanPlan();
    auto board = openBoard(plan);
    PLIndexSet all;
    all.addRange(0, uint64_t(plan.project.numberOfVisibleTasks()));
    for (auto _ : state) {
        board->setSelectedTasks(all);
        board->setSelectedTasks({});
    }
}
BENCHMARK(BM_KanbanSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// A card dropped from Not started onto the custom column, through to the redrawn board (target 100 ms).
void BM_KanbanCardDrop(benchmark::State& state)
{
    KanbanPlan& plan = kanbanPlan();
    auto board = openBoard(plan);
    PLKanbanTableViewController* from = board->splitViewItems().at(0);
    PLKanbanTableViewController* to = board->splitViewItems().at(2);
    double dropping = 0;
    double drawing = 0;
    for (auto _ : state) {
        const auto task = from->tasks().at(from->tasks().size() / 2);
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        to->dropTasks({ task });
        const PLBenchClock::TimePoint dropped = PLBenchClock::now();
        const QPixmap frame = board->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        dropping += PLBenchClock::millisecondsBetween(start, dropped);
        drawing += PLBenchClock::millisecondsSince(dropped);
        std::swap(from, to);
    }
    // The model's share (the edit and its one recalculation) and the board's (cards and frame).
    state.counters["drop_ms"] = dropping / double(state.iterations());
    state.counters["frame_ms"] = drawing / double(state.iterations());
}
BENCHMARK(BM_KanbanCardDrop)->Unit(benchmark::kMillisecond)->Iterations(4);

// For comparison with the drop: the same change of progress typed into a sheet's cell, without a board (the
// model's edit and its recalculation only).
void BM_KanbanPercentEditWithoutBoard(benchmark::State& state)
{
    KanbanPlan& plan = kanbanPlan();
    const auto task = plan.project.taskAtRow(plan.project.numberOfVisibleTasks() / 2);
    double fraction = 0.5;
    for (auto _ : state) {
        task->setValue(fraction, QStringLiteral("PLTaskPercentComplete"), true, true, {});
        fraction = fraction == 0.5 ? 0.0 : 0.5;
    }
}
BENCHMARK(BM_KanbanPercentEditWithoutBoard)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
