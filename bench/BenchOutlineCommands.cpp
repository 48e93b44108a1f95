#include "BenchRecalculation.h"
#include "document/PLDocument.h"
#include "exchange/PLOPMLParser.h"
#include "model/tasks/PLLink.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "support/FuzzFindings.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

/// Times each step of a command in the 50,000-task plan, beside one full recalculation in the same
/// iteration, and reports every step's time and its ratio to the recalculation.
void runBesideRecalculation(benchmark::State& state, const std::function<void(PLProject&)>& prepare,
    const QList<std::pair<const char*, std::function<void(PLDocument&)>>>& steps)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    project.applyTaskFilter();
    if (prepare)
        prepare(project);
    document.undoManager()->removeAllActions();
    QList<double> totals(steps.size(), 0.0);
    double recalculation = 0;
    for (auto _ : state) {
        for (qsizetype index = 0; index < steps.size(); ++index) {
            const PLBenchClock::TimePoint begin = PLBenchClock::now();
            steps[index].second(document);
            totals[index] += PLBenchClock::millisecondsSince(begin);
        }
        recalculation += timedFullRecalculation(project);
    }
    const double iterations = double(state.iterations());
    state.counters["recalc_ms"] = recalculation / iterations;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        state.counters[std::string(steps[index].first) + "_ms"] = totals[index] / iterations;
        state.counters[std::string(steps[index].first) + "_per_recalc"]
            = recalculation > 0 ? totals[index] / recalculation : 0;
    }
}

PLIndexSet everyFifthRow(uint64_t count)
{
    PLIndexSet rows;
    for (uint64_t row = 1; rows.count() < count; row += 5)
        rows.add(row);
    return rows;
}

// Removing 10,000 tasks by rows, its undo and its redo.
void BM_RemoveTenThousandRowsUndoRedo(benchmark::State& state)
{
    const PLIndexSet rows = everyFifthRow(10000);
    runBesideRecalculation(state, {},
        { { "remove", [&rows](PLDocument& document) { document.project()->removeTasksAtRows(rows); } },
            { "undo", [](PLDocument& document) { document.undoManager()->undo(); } },
            { "redo", [](PLDocument& document) { document.undoManager()->redo(); } },
            { "undo_again", [](PLDocument& document) {
                 document.undoManager()->undo();
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_RemoveTenThousandRowsUndoRedo)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Indenting and outdenting 1,000 rows (one block of the first group after its first task).
void BM_IndentOutdentThousandRows(benchmark::State& state)
{
    PLIndexSet rows;
    rows.addRange(2, 1000);
    runBesideRecalculation(state, {},
        { { "indent", [&rows](PLDocument& document) { document.project()->indentTasksAtRows(rows); } },
            { "outdent", [&rows](PLDocument& document) {
                 document.project()->outdentTasksAtRows(rows);
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_IndentOutdentThousandRows)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Collapsing and expanding every summary.
void BM_CollapseExpandAll(benchmark::State& state)
{
    runBesideRecalculation(state, {},
        { { "collapse_all", [](PLDocument& document) { document.project()->collapseAllTasks(); } },
            { "expand_all", [](PLDocument& document) {
                 document.project()->expandAllTasks();
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_CollapseExpandAll)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Linking 1,000 rows as a chain (the first tasks of twenty groups' ends, which have no successor), then
// its undo.
void BM_LinkThousandRows(benchmark::State& state)
{
    PLIndexSet rows;
    runBesideRecalculation(state,
        [&rows](PLProject& project) {
            // Rows of tasks without links between them: the last task of each group and the tasks after
            // row 40,000 every 10th.
            for (int64_t row = 40001; rows.count() < 1000; row += 9)
                rows.add(uint64_t(row));
            (void)project;
        },
        { { "link", [&rows](PLDocument& document) { document.project()->linkTasksAtRows(rows); } },
            { "undo", [](PLDocument& document) {
                 document.undoManager()->undo();
                 document.undoManager()->removeAllActions();
             } } });
}
BENCHMARK(BM_LinkThousandRows)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Indent and outdent on large outlines: n selected rows should cost about as much as the tasks they move, not
// the tasks times the depth, so that each command and its undo stay within 1.5 times one recalculation of the
// same project. The shapes: the outlines of the fuzz findings (a summary with 5,100 children; a chain of 255
// summaries with 4,880 leaves at its foot; 255 levels of 19 leaves and one summary each) and the generated
// plan of 5,000 tasks, flat and in 100 groups.

/// One step of a run: its name, the rows it works on (chosen before the clock starts; none for an undo) and
/// the step itself.
struct OutlineStep
{
    const char* name;
    std::function<PLIndexSet(const PLProject&)> rows;
    std::function<void(PLDocument&, const PLIndexSet&)> perform;
};

/// A command as its own undo step, as a user's command on its own turn of the event loop is (without the group,
/// the commands of one iteration would form one step).
void inOwnUndoGroup(PLDocument& document, const std::function<void()>& command)
{
    document.undoManager()->beginUndoGrouping();
    command();
    document.undoManager()->endUndoGrouping();
}

OutlineStep indentStep(const char* name, std::function<PLIndexSet(const PLProject&)> rows)
{
    return { name, std::move(rows), [](PLDocument& document, const PLIndexSet& rows) {
                inOwnUndoGroup(document, [&] { document.project()->indentTasksAtRows(rows); });
            } };
}

OutlineStep outdentStep(const char* name, std::function<PLIndexSet(const PLProject&)> rows)
{
    return { name, std::move(rows), [](PLDocument& document, const PLIndexSet& rows) {
                inOwnUndoGroup(document, [&] { document.project()->outdentTasksAtRows(rows); });
            } };
}

OutlineStep undoStep(const char* name)
{
    return { name, {}, [](PLDocument& document, const PLIndexSet&) { document.undoManager()->undo(); } };
}

OutlineStep redoStep(const char* name)
{
    return { name, {}, [](PLDocument& document, const PLIndexSet&) { document.undoManager()->redo(); } };
}

PLIndexSet rowsFrom(const PLProject& project, uint64_t first)
{
    PLIndexSet rows;
    const uint64_t count = uint64_t(project.visibleTasks().size());
    if (first < count)
        rows.addRange(first, count - first);
    return rows;
}

/// The rows of the tasks with the name, from the nth of them on.
PLIndexSet rowsNamedFrom(const PLProject& project, const QString& name, qsizetype nth)
{
    PLIndexSet rows;
    const auto& visible = project.visibleTasks();
    for (qsizetype row = 0; row < visible.size(); ++row) {
        if (visible[row]->name() == name && nth-- <= 0)
            rows.add(uint64_t(row));
    }
    return rows;
}

/// Runs the steps in order on the project `fill` makes (the steps end where they began), times each, and
/// reports each step's time and its ratio to one full recalculation of the project timed in the same iteration.
void runOutlineSteps(
    benchmark::State& state, const std::function<void(PLProject&)>& fill, const QList<OutlineStep>& steps)
{
    PLDocument document;
    PLProject& project = *document.project();
    fill(project);
    project.applyTaskFilter();
    document.undoManager()->removeAllActions();
    QList<double> totals(steps.size(), 0.0);
    double recalculation = 0;
    for (auto _ : state) {
        for (qsizetype index = 0; index < steps.size(); ++index) {
            const PLIndexSet rows = steps[index].rows ? steps[index].rows(project) : PLIndexSet();
            const PLBenchClock::TimePoint begin = PLBenchClock::now();
            steps[index].perform(document, rows);
            totals[index] += PLBenchClock::millisecondsSince(begin);
        }
        document.undoManager()->removeAllActions();
        recalculation += timedFullRecalculation(project);
    }
    const double iterations = double(state.iterations());
    state.counters["tasks"] = double(project.numberOfTasks() - 1);
    state.counters["recalc_ms"] = recalculation / iterations;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        state.counters[std::string(steps[index].name) + "_ms"] = totals[index] / iterations;
        state.counters[std::string(steps[index].name) + "_per_recalc"]
            = recalculation > 0 ? totals[index] / recalculation : 0;
    }
}

/// The tasks of an OPML finding inserted into the project.
std::function<void(PLProject&)> outlineFinding(const char* name)
{
    return [name](PLProject& project) {
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        if (PLOPMLParser(&project).parseData(fuzzFinding(QLatin1String(name)), tasks, &error))
            project.copyTasks(tasks, 0);
    };
}

// A summary with 5,100 children (formerly 0.9-2.1 s): the children outdented, then indented under the first
// of them, each undone.
void BM_OutlineOneSummaryWithManyChildren(benchmark::State& state)
{
    const auto children = [](const PLProject& project) { return rowsFrom(project, 1); };
    runOutlineSteps(state, outlineFinding("opml/opml-1-summary-5100-children-97kB-outdent-children-0.9-2.1s.opml.gz"),
        { outdentStep("outdent", children), undoStep("outdent_undo"), redoStep("outdent_redo"),
            undoStep("outdent_undo_again"),
            indentStep("indent", [](const PLProject& project) { return rowsFrom(project, 2); }),
            undoStep("indent_undo") });
}
BENCHMARK(BM_OutlineOneSummaryWithManyChildren)->Unit(benchmark::kMillisecond)->Iterations(2);

// A chain of 255 summaries with 4,880 leaves at its foot (formerly 4-6 s): Select All and Outdent, the leaves
// but the first then indented under it (at the foot of the chain they would go deeper than a project may be;
// the outdent halved its depth), each undone.
void BM_OutlineDeepChain(benchmark::State& state)
{
    runOutlineSteps(state, outlineFinding("opml/opml-255-chain-4880-leaves-99kB-outdent-all-5s.opml.gz"),
        { outdentStep("outdent", [](const PLProject& project) { return rowsFrom(project, 0); }),
            indentStep(
                "indent", [](const PLProject& project) { return rowsNamedFrom(project, QStringLiteral("s"), 1); }),
            undoStep("indent_undo"), undoStep("outdent_undo"), redoStep("outdent_redo"),
            undoStep("outdent_undo_again") });
}
BENCHMARK(BM_OutlineDeepChain)->Unit(benchmark::kMillisecond)->Iterations(2);

// 255 levels of 19 leaves and one summary (formerly 1.1-1.9 s): Select All and Outdent, and every row but
// the first indented under it, each undone.
void BM_OutlineDeepLevelsWithSiblings(benchmark::State& state)
{
    runOutlineSteps(state, outlineFinding("opml/opml-255-levels-19-siblings-99kB-outdent-all-1.5s.opml.gz"),
        { outdentStep("outdent", [](const PLProject& project) { return rowsFrom(project, 0); }),
            undoStep("outdent_undo"),
            indentStep("indent", [](const PLProject& project) { return rowsFrom(project, 1); }),
            undoStep("indent_undo") });
}
BENCHMARK(BM_OutlineDeepLevelsWithSiblings)->Unit(benchmark::kMillisecond)->Iterations(2);

// The generated plan of 5,000 tasks with its links and assignments, flat (range 1) and in 100 groups of 50
// (range 0): every row from the second task of the first group (flat: the second task) on indented under the
// task before it, the same rows outdented again, and each undone.
void BM_OutlineGeneratedPlan(benchmark::State& state)
{
    const bool flat = state.range(0) != 0;
    const uint64_t first = flat ? 1 : 2;
    runOutlineSteps(state, [flat](PLProject& project) { fillGeneratedPlan(project, 5000, flat); },
        { indentStep("indent", [first](const PLProject& project) { return rowsFrom(project, first); }),
            undoStep("indent_undo"), redoStep("indent_redo"),
            outdentStep("outdent", [first](const PLProject& project) { return rowsFrom(project, first); }),
            undoStep("outdent_undo"), undoStep("indent_undo_again") });
}
BENCHMARK(BM_OutlineGeneratedPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

/// An OPML outline of one summary with `children` children, followed by one more task at the top level.
std::function<void(PLProject&)> summaryWithLaterSibling(int64_t children)
{
    return [children](PLProject& project) {
        QByteArray text = "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body><outline text=\"S\">";
        for (int64_t child = 0; child < children; ++child)
            text += "<outline text=\"c\"/>";
        text += "</outline><outline text=\"T\"/></body></opml>";
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        if (PLOPMLParser(&project).parseData(text, tasks, &error))
            project.copyTasks(tasks, 0);
    };
}

/// Every task of the project copied and pasted at the row.
OutlineStep pasteStep(const char* name, std::function<uint64_t(const PLProject&)> row)
{
    return { name, [row](const PLProject& project) { return PLIndexSet(row(project)); },
        [](PLDocument& document, const PLIndexSet& rows) {
            PLProject& project = *document.project();
            inOwnUndoGroup(document, [&] { project.copyTasks(project.tasks().mid(1), rows.firstIndex()); });
        } };
}

uint64_t lastRow(const PLProject& project)
{
    return uint64_t(project.visibleTasks().size() - 1);
}

// A summary with 5,150 and 50,000 children and a later sibling (formerly quadratic: 0.4 s for 5,150): the
// children outdented, which makes the first of them the summary of the others, and undone.
void BM_OutlineSummaryWithLaterSibling(benchmark::State& state)
{
    const auto children = [](const PLProject& project) { return rowsNamedFrom(project, QStringLiteral("c"), 0); };
    runOutlineSteps(state, summaryWithLaterSibling(state.range(0)),
        { outdentStep("outdent", children), undoStep("outdent_undo"), redoStep("outdent_redo"),
            undoStep("outdent_undo_again") });
}
BENCHMARK(BM_OutlineSummaryWithLaterSibling)->Arg(5150)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same outline copied and pasted at its last row (formerly 5 s), then the children of the first summary
// outdented among twice as many rows, each undone.
void BM_OutlinePastedSummaryOutdent(benchmark::State& state)
{
    const auto firstChildren = [](const PLProject& project) {
        PLIndexSet rows;
        const auto& visible = project.visibleTasks();
        for (qsizetype row = 1; row < visible.size() && visible[row]->name() == QLatin1String("c"); ++row)
            rows.add(uint64_t(row));
        return rows;
    };
    runOutlineSteps(state,
        [fill = summaryWithLaterSibling(state.range(0))](PLProject& project) {
            fill(project);
            project.applyTaskFilter();
            project.copyTasks(project.tasks().mid(1), uint64_t(project.visibleTasks().size() - 1));
        },
        { outdentStep("outdent", firstChildren), undoStep("outdent_undo") });
}
BENCHMARK(BM_OutlinePastedSummaryOutdent)->Arg(2600)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(2);

/// A full recalculation of the project as the steps before left it, as a step: a paste and its redo end with
/// one of a plan twice as large as the one the run starts and ends with.
OutlineStep recalculationStep(const char* name)
{
    return { name, {}, [](PLDocument& document, const PLIndexSet&) { timedFullRecalculation(*document.project()); } };
}

// Copy and Paste of every row at the last row, and its undo (formerly 0.35-1.1 s for 5,200 rows, each removal
// building the summary's roll-ups again): a summary with 5,150 and 50,000 children, the generated plan of
// 5,000 tasks flat (every row a child of the project summary task), and the chain of 255 summaries at the depth
// bound, pasted at the top. The recalculation of the pasted plan is timed too (pasted_recalc).
void BM_OutlinePasteUndo(benchmark::State& state)
{
    const QList<OutlineStep> steps {
        pasteStep("paste", state.range(0) == 0 ? [](const PLProject&) { return uint64_t(0); } : lastRow),
        recalculationStep("pasted_recalc"), undoStep("paste_undo"), redoStep("paste_redo"), undoStep("paste_undo_again")
    };
    switch (state.range(0)) {
    case 0:
        runOutlineSteps(state, outlineFinding("opml/opml-255-chain-4880-leaves-99kB-outdent-all-5s.opml.gz"), steps);
        break;
    case 1:
        runOutlineSteps(
            state, [](PLProject& project) { fillGeneratedPlan(project, 5000, true); }, steps);
        break;
    default:
        runOutlineSteps(state, summaryWithLaterSibling(state.range(0)), steps);
        break;
    }
}
BENCHMARK(BM_OutlinePasteUndo)->Arg(0)->Arg(1)->Arg(5150)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
