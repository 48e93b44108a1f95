/*
 * Times the new-assignments dialog on a large generated plan: one benchmark builds, paints and
 * cancels the dialog, the other applies its model and sets that cost beside a full recalculation.
 * Both make an AssignPlan of their own, which is not timed, and report bench clock sums divided by
 * the iterations as counters. Each iteration ends by cancelling or undoing its work while the
 * timer is paused, so the next one can start from the same plan.
 */
#include "BenchClock.h"
#include "dialogs/PLNewAssignmentsModel.h"
#include "dialogs/ui/PLAssignmentTableView.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "document/PLDocument.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

/// A generated plan of 50,000 tasks with 1,000 work resources; the dialog is opened for a task in the middle.
struct AssignPlan
{
    AssignPlan()
    {
        fillGeneratedPlan(project, 50000);
        project.setInFileLoad(true);
        // Counting starts at the resources the plan already has, so name and index agree: with 20
        // present, the first one added is R20 at index 20. With 1,000 or more present none is
        // added.
        for (int64_t i = int64_t(project.resources().size()); i < 1000; ++i) {
            auto resource = PLResource::resourceWithProject(&project);
            resource->setName(QStringLiteral("R%1").arg(i));
            resource->setIsNull(false);
            project.insertResourceAtIndex(resource, i);
        }
        project.setInFileLoad(false);
        task = project.tasks().at(25001).get();
        if (task->summary())
            task = project.tasks().at(25002).get();
        // Rows 900 to 904, as raw pointers into the project's list, which must keep the resources
        // while they are used here.
        for (int64_t i = 0; i < 5; ++i)
            free.append(project.resources().at(qsizetype(900 + i)).get());
        host.resize(900, 700);
        document.undoManager()->removeAllActions();
    }
    PLDocument document;
    // Bound to the document's own project, so the document has to be declared first: members are
    // initialised in the order of declaration.
    PLProject& project = *document.project();
    PLTask* task = nullptr;
    QList<PLResource*> free;
    QWidget host;
};

// Opening the dialog with three resources to add: tables built, defaults computed and the first paint into an
// image (the goal is 200 ms); rebuilding the work-resource menu (the goal is 20 ms).
void BM_AssignDialogOpen(benchmark::State& state)
{
    AssignPlan plan;
    double open = 0;
    double menu = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        auto* sheet = new PLNewAssignmentsController(plan.task, plan.free.mid(0, 3), &plan.host);
        sheet->resize(900, 700);
        QImage image(sheet->size(), QImage::Format_ARGB32_Premultiplied);
        // render() draws the sheet although neither it nor its host was shown, so no window system
        // takes part in the figure.
        sheet->render(&image);
        const auto opened = PLBenchClock::now();
        sheet->buildResourcesMenu(PLResourceType::Work, QString());
        const auto built = PLBenchClock::now();
        open += PLBenchClock::millisecondsBetween(start, opened);
        menu += PLBenchClock::millisecondsBetween(opened, built);
        state.PauseTiming();
        sheet->cancelSheet();
        delete sheet;
        state.ResumeTiming();
    }
    state.counters["open_ms"] = open / double(state.iterations());
    state.counters["menu_ms"] = menu / double(state.iterations());
}
BENCHMARK(BM_AssignDialogOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// OK with five new work rows, reported beside one full recalculation of the same plan (the goal is 1.5 times).
void BM_AssignDialogOk(benchmark::State& state)
{
    AssignPlan plan;
    double ok = 0;
    double recalculation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PLNewAssignmentsModel model(plan.task);
        model.initAssignmentsList(plan.free);
        state.ResumeTiming();
        const auto start = PLBenchClock::now();
        model.assignResources();
        const auto added = PLBenchClock::now();
        // The flag is raised by hand, so that the recalculation does not depend on the state
        // assignResources() left it in.
        plan.project.setNeedsRecalc(true);
        plan.project.recalcProject();
        const auto recalculated = PLBenchClock::now();
        ok += PLBenchClock::millisecondsBetween(start, added);
        recalculation += PLBenchClock::millisecondsBetween(added, recalculated);
        state.PauseTiming();
        // Events queued by the change are delivered before it is undone, and the emptied history
        // leaves the next iteration only its own change to undo.
        QCoreApplication::processEvents();
        plan.document.undoManager()->undo();
        plan.document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["ok_ms"] = ok / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    // The iteration count cancels out, so the sums will do: 30 ms for OK and 20 ms for
    // recalculating give 1.5.
    state.counters["ratio"] = recalculation > 0 ? ok / recalculation : 0;
}
BENCHMARK(BM_AssignDialogOk)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
