// The format window over a generated 50,000-task document in the real document window showing the Gantt view
// at 1280 x 800: a colour of the general page for all views, the theme switch and the font-family change, each
// until the chart is drawn again, and the opening of the format window to its first page (the first, cold
// opening builds the process's font-family list and is reported apart).

#include "BenchWindow.h"
#include "format/ui/PLFormatViewController.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "platform/PLFontManager.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <QFontDatabase>

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t formatBenchTaskCount = 50000;

struct FormatBenchWindow
{
    PLDocument* document = nullptr;
    PLDocumentWindow* window = nullptr;
};

FormatBenchWindow openFormatBenchWindow(WindowBenchProbe& probe)
{
    registerWindowBenchSheet();
    FormatBenchWindow opened;
    opened.document = openToDrawnWindow(probe, generatedWindowBenchFile(formatBenchTaskCount));
    if (!opened.document)
        return opened;
    opened.window = windowBenchController().windowForDocument(opened.document);
    opened.window->resize(1280, 800);
    QApplication::processEvents();
    return opened;
}

/// Waits until the chart has been drawn again; the time since `start` in ms, or -1 when it was not.
double untilChartPainted(WindowBenchProbe& probe, PLBenchClock::TimePoint start)
{
    while (probe.chartPainted < 0 && PLBenchClock::millisecondsSince(start) < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return probe.chartPainted < 0 ? -1 : PLBenchClock::millisecondsSince(start);
}

/// Runs `change` (given the iteration's number) in each iteration and times it to the redrawn chart.
template <class Change> void benchChangeToRedrawnChart(benchmark::State& state, Change change)
{
    PLBenchClock::TimePoint start = PLBenchClock::now();
    WindowBenchProbe probe(start);
    const FormatBenchWindow opened = openFormatBenchWindow(probe);
    if (!opened.document) {
        state.SkipWithError("the window was not drawn");
        return;
    }
    opened.window->controller()->formatView();
    QApplication::processEvents();
    int iteration = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        probe.reset();
        start = PLBenchClock::now();
        change(opened, iteration++);
        if (untilChartPainted(probe, start) < 0)
            state.SkipWithError("the chart was not drawn again");
    }
    closeWindowBenchDocument(opened.document);
}

void BM_FormatColourForAllViewsToRedrawnWindow(benchmark::State& state)
{
    benchChangeToRedrawnChart(state, [](const FormatBenchWindow& opened, int iteration) {
        PLFormatViewGeneralController* page
            = opened.window->controller()->formatViewController()->generalEditController();
        page->setCurrentDocument(opened.document);
        page->setDocumentColor(PLColor::colorWithColor(iteration % 2 ? QColor(250, 240, 230) : QColor(230, 240, 250)));
    });
}
BENCHMARK(BM_FormatColourForAllViewsToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FormatThemeSwitchToRedrawnWindow(benchmark::State& state)
{
    benchChangeToRedrawnChart(state, [](const FormatBenchWindow& opened, int iteration) {
        opened.window->controller()->formatViewController()->changeTheme(
            iteration % 2 ? QStringLiteral("PLThemeLight") : QStringLiteral("PLThemeDark"));
    });
}
BENCHMARK(BM_FormatThemeSwitchToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FormatFontFamilyToRedrawnWindow(benchmark::State& state)
{
    // Two families the machine has.
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        if (families.size() < 2 && fontWithFamily(family, 0, 5, 11))
            families.append(family);
    }
    if (families.size() < 2) {
        state.SkipWithError("fewer than two font families installed");
        return;
    }
    benchChangeToRedrawnChart(state, [families](const FormatBenchWindow& opened, int iteration) {
        opened.document->project()->setFontFamily(families[iteration % 2]);
    });
}
BENCHMARK(BM_FormatFontFamilyToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_OpenFormatWindowToFirstPage(benchmark::State& state)
{
    PLBenchClock::TimePoint start = PLBenchClock::now();
    WindowBenchProbe probe(start);
    const FormatBenchWindow opened = openFormatBenchWindow(probe);
    if (!opened.document) {
        state.SkipWithError("the window was not drawn");
        return;
    }
    PLDocumentWindowController* controller = opened.window->controller();
    double cold = -1, delay = 0;
    for (auto _ : state) {
        start = PLBenchClock::now();
        controller->formatView();
        PLFormatViewController* format = controller->formatViewController();
        // The outline and the page of the current view, without the short delay before the row is selected.
        format->selectOutlineViewItem(format->tree().currentViewItem());
        QApplication::processEvents();
        const double ms = PLBenchClock::millisecondsSince(start);
        if (cold < 0)
            cold = ms;
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        delay = PLFormatViewController::SelectDelayMs;
        format->closeWindow();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["coldFirstOpeningMs"] = cold;
    state.counters["rowSelectionDelayMs"] = delay;
    closeWindowBenchDocument(opened.document);
}
BENCHMARK(BM_OpenFormatWindowToFirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
