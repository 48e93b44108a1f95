/*
 * Opens the project's modal sheets from code and times their slow steps without a user. Each
 * benchmark generates a plan in its own document, gets the live sheet back from
 * runModalSheetWithProject, calls its methods directly and reports average milliseconds as
 * counters. Closed sheets are deleted by sending the DeferredDelete events by hand, because
 * control does not return to an event loop between the steps.
 */
#include "BenchRecalculation.h"
#include "dialogs/ui/PLCreateHammockTaskSheetController.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "document/PLDocument.h"
#include "inspectors/ui/PLTaskComboBox.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

// The task sheets on the 50,000-task plan: one keystroke in the hammock sheet's task field (goal 30 ms),
// the recurring sheet's recalculation of a daily pattern of 10,000 occurrences (goal 20 ms), and OK of a
// recurring task of 1,000 occurrences beside one full recalculation (goal 1.5 times).

namespace {

void BM_HammockComboKeystroke(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    QWidget host;
    auto* sheet = PLCreateHammockTaskSheetController::runModalSheetWithProject(&project, 1, &host);
    PLTaskComboBox* field = sheet->startField();
    // A name part that many tasks share, then a number, then nothing: the three kinds of search.
    const QStringList texts { QStringLiteral("ta"), QStringLiteral("4711"), QStringLiteral("(12 t"), QString() };
    double keystroke = 0;
    int64_t count = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            // QLineEdit emits textEdited for user edits but not for setText, so narrow is called
            // by hand and the two calls are timed as one keystroke.
            keystroke += PLBenchClock::millisecondsOf([&] {
                field->lineEdit()->setText(text);
                field->narrow(text);
            });
            ++count;
        }
    }
    // The average is per text, not per iteration: 5 iterations over 4 texts make 20 keystrokes, so
    // a total of 600 ms reports 30.
    state.counters["keystroke_ms"] = count > 0 ? keystroke / double(count) : 0;
    sheet->cancelSheet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_HammockComboKeystroke)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecurringSheetCalculation(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 1000);
    QWidget host;
    auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 1, &host);
    PLRecurringTaskData& data = *sheet->recurringData();
    data.setRecurrenceType(PLRecurrenceType::Daily);
    data.setDailyWorkday(true);
    data.setOccurrences(state.range(0));
    double calculation = 0;
    // The settings do not change inside the loop, so the passes repeat one calculation; the dates
    // counter, read afterwards, shows the size of the last result.
    for (auto _ : state)
        calculation += PLBenchClock::millisecondsOf([&] { sheet->calculateOccurences(); });
    state.counters["calculate_ms"] = calculation / double(state.iterations());
    state.counters["dates"] = double(data.startDates().size());
    sheet->cancelSheet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_RecurringSheetCalculation)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecurringSheetOk(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 50000);
    QWidget host;
    double ok = 0, recalculation = 0;
    for (auto _ : state) {
        // Opening and filling the sheet stays off the clock. Each pass needs a new sheet, since OK
        // finishes the one before.
        state.PauseTiming();
        auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 10, &host);
        PLRecurringTaskData& data = *sheet->recurringData();
        data.setRecurrenceType(PLRecurrenceType::Daily);
        data.setDurationFormat(PLDurationFormat::ElapsedDays);
        data.setOccurrences(state.range(0));
        sheet->calculateOccurences();
        state.ResumeTiming();
        ok += PLBenchClock::millisecondsOf([sheet] { sheet->onBtnOKClicked(); });
        // This runs with the clock on, so the benchmark's own time holds OK plus a full
        // recalculation; the counters keep the two apart.
        recalculation += timedFullRecalculation(project);
        state.PauseTiming();
        // The finished sheet is deleted before the undo changes the project it was opened on.
        // Clearing the stack afterwards keeps this pass's actions out of the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document.undoManager()->undo();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["ok_ms"] = ok / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    // Both totals cover the same passes, so no division by iterations is needed: 300 ms of OK
    // against 200 ms of recalculation gives 1.5.
    state.counters["ok_per_recalc"] = recalculation > 0 ? ok / recalculation : 0;
}
BENCHMARK(BM_RecurringSheetOk)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
