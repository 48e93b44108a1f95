#include "BenchClock.h"
#include "calendar_editors/PLCalendarMonthGrid.h"
#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "document/PLDocument.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

class BenchCalendarSheet : public PLCalendarEditParentDelegate
{
public:
    void showProgress(bool, const QString&) override { }
};

/// The project calendar with 3,000 one-day holidays, one every fifth day from 2020 on, and 20 work weeks.
void fillCalendar(PLCalendar& calendar)
{
    const PLDateTime first = dateTimeFromYearMonthDay(2020, 1, 1);
    PLCalendar::ExceptionList holidays;
    for (int i = 0; i < 3000; ++i) {
        const PLDateTime date = first + int64_t(i) * 5 * PLMinutesPerDay;
        auto holiday
            = PLCalendarException::createWithCalendarWeekDay(*calendar.calendarWeekDayForDate(date), date, date);
        holiday->setName(QStringLiteral("Holiday %1").arg(i));
        holiday->setDayWorking(false);
        holidays.append(holiday);
    }
    calendar.addExceptions(holidays);
    for (int i = 0; i < 20; ++i) {
        const PLDateTime start = first + int64_t(i) * 40 * PLMinutesPerWeek;
        calendar.addWorkWeek(PLCalendarWorkWeek::createWithCalendar(
            &calendar, calendar.weekDays(), start, start + 2 * PLMinutesPerWeek));
    }
}

// One step to the next month: the month state, the 42 marks and the description of a selected day, through the
// pane's own action (the grid is told to redraw, but nothing paints: the pane is not shown).
void BM_AdvancedPaneMonthStep(benchmark::State& state)
{
    PLProject project;
    fillCalendar(*project.projectCalendar());
    BenchCalendarSheet sheet;
    PLEditCalendarAdvancedViewController pane(&sheet);
    pane.setCurCalendar(project.projectCalendar());
    pane.setMonth(dateTimeFromYearMonthDay(2020, 1, 1));
    pane.mxDayOfMonth()->setSelected(10, true);
    int64_t steps = 0;
    for (auto _ : state) {
        pane.onDateNavClicked(2);
        // The step deselects; a selected day keeps the description in the measure.
        pane.mxDayOfMonth()->setSelected(10, true);
        pane.updateProps();
        // Back to the start once the definitions are behind.
        if (++steps % 200 == 0)
            pane.setMonth(dateTimeFromYearMonthDay(2020, 1, 1));
    }
}
BENCHMARK(BM_AdvancedPaneMonthStep)->Unit(benchmark::kMicrosecond);

// The same step without widgets: the model side alone.
void BM_MonthGridMarks(benchmark::State& state)
{
    PLProject project;
    PLCalendar& calendar = *project.projectCalendar();
    fillCalendar(calendar);
    const PLDayDescriptionTexts texts = PLDayDescriptionTexts::localized();
    const auto dateText = [](PLDateTime date) { return QString::number(date); };
    const auto timeText = [](int64_t minute) { return QString::number(minute); };
    PLDateTime month = dateTimeFromYearMonthDay(2020, 1, 1);
    for (auto _ : state) {
        month = navigatedMonthDate(2, month, month);
        if (month > dateTimeFromYearMonthDay(2060, 1, 1))
            month = dateTimeFromYearMonthDay(2020, 1, 1);
        const PLEditorMonthState shown = monthStateForDate(month, 1);
        benchmark::DoNotOptimize(markMonthGrid(calendar, shown));
        benchmark::DoNotOptimize(
            dayDescription(calendar, shown.firstDay + 10 * PLMinutesPerDay, texts, dateText, timeText));
    }
}
BENCHMARK(BM_MonthGridMarks)->Unit(benchmark::kMicrosecond);

// OK of the manage calendars sheet on 50,000 tasks and 500 work resources: the undo registration and the
// calendars' change with its recalculation (timed); opening the sheet (its copies and snapshots) is reported
// apart.
void BM_ManageCalendarsOK(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 50000);
    project.setInFileLoad(true);
    for (int64_t i = project.resources().size(); i < 500; ++i) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QStringLiteral("W%1").arg(i));
        project.insertResourceAtIndex(resource, i);
    }
    project.setInFileLoad(false);
    project.calendarsDidChange();
    QWidget window;
    double opening = 0;
    double ok = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        document.undoManager()->removeAllActions();
        PLManageCalendarsWindowController* sheet = nullptr;
        opening += PLBenchClock::millisecondsOf(
            [&] { sheet = PLManageCalendarsWindowController::runModalSheetWithProject(&project, &window); });
        const double taken = PLBenchClock::millisecondsOf([&] { sheet->onButtonOKClicked(); });
        ok += taken;
        state.SetIterationTime(taken / 1000.0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++runs;
    }
    state.counters["openMs"] = opening / double(runs);
    state.counters["okMs"] = ok / double(runs);
}
BENCHMARK(BM_ManageCalendarsOK)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
