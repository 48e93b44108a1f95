// The format window over a generated 50,000-task document in the real document window showing the Gantt view
// at 1280 x 800: a colour of the general page for all views, the theme switch and the font-family change, each
// until the chart is drawn again, and the opening of the format window to its first page (the first, cold
// opening builds the process's font-family list and is reported apart). The simple style editor's bar and text
// colours of the Gantt view's normal-task style and their undo, and an import of the views and styles of a
// 50,000-task file applied to the project, each until the chart is drawn again (the worker's read of that file
// is reported apart). The advanced editor's bar font for the five texts of that style, its normal bar's stroke
// colour and a font for its Start column style, and the undo of each, until the chart is drawn again.

#include "BenchWindow.h"
#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFontPicker.h"
#include "format/PLImportStylesTreeItem.h"
#include "format/PLStyleImport.h"
#include "format/ui/PLFormatViewController.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "format/ui/PLImportStylesSheetController.h"
#include "format/ui/PLStyleEditAdvancedBarController.h"
#include "format/ui/PLStyleEditAdvancedController.h"
#include "format/ui/PLStyleEditAdvancedTableController.h"
#include "format/ui/PLStyleEditSimpleController.h"
#include "platform/PLFontManager.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "styles/PLStyleManager.h"

#include <QFontDatabase>
#include <QMenu>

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

/// Sets the simple editor up on the Gantt view's normal-task style, as the format window does.
void showNormalStyle(PLStyleEditSimpleController& editor, const FormatBenchWindow& opened)
{
    PLProject* project = opened.document->project();
    editor.setCurrentConfig(project->displayConfigForViewWithName(QStringLiteral("PLTaskGantt")));
    editor.setCurrentStyle(project->styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")));
    editor.setupView();
    editor.refreshData();
}

using ColourPick = PLColorPicker* (PLStyleEditSimpleController::*)() const;

QColor benchColour(int iteration)
{
    return iteration % 2 ? QColor(200, 40, 40) : QColor(40, 40, 200);
}

/// A colour chosen in one of the simple editor's pickers, to the redrawn chart.
void benchSimpleEditorColour(benchmark::State& state, ColourPick picker)
{
    PLStyleEditSimpleController editor;
    double changeMs = 0;
    int changes = 0;
    benchChangeToRedrawnChart(state, [&](const FormatBenchWindow& opened, int iteration) {
        showNormalStyle(editor, opened);
        // The model's share: the style's change with its undo and the synchronous handlers of its notification.
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        (editor.*picker)()->colorPanelDidChangeColor(PLColor::colorWithColor(benchColour(iteration)));
        changeMs += PLBenchClock::millisecondsSince(start);
        ++changes;
    });
    state.counters["styleChangeMs"] = changes ? changeMs / changes : 0;
}

/// The undo of a colour chosen in the simple editor (the choice itself untimed), to the redrawn chart.
void benchSimpleEditorColourUndo(benchmark::State& state, ColourPick picker)
{
    PLBenchClock::TimePoint start = PLBenchClock::now();
    WindowBenchProbe probe(start);
    const FormatBenchWindow opened = openFormatBenchWindow(probe);
    if (!opened.document) {
        state.SkipWithError("the window was not drawn");
        return;
    }
    PLStyleEditSimpleController editor;
    showNormalStyle(editor, opened);
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        probe.reset();
        (editor.*picker)()->colorPanelDidChangeColor(PLColor::colorWithColor(benchColour(iteration++)));
        untilChartPainted(probe, PLBenchClock::now());
        QApplication::processEvents();
        probe.reset();
        state.ResumeTiming();
        start = PLBenchClock::now();
        opened.document->undoManager()->undo();
        if (untilChartPainted(probe, start) < 0)
            state.SkipWithError("the chart was not drawn again");
    }
    editor.clearData();
    closeWindowBenchDocument(opened.document);
}

void BM_SimpleEditorBarColourToRedrawnWindow(benchmark::State& state)
{
    benchSimpleEditorColour(state, &PLStyleEditSimpleController::cpBarColor);
}
BENCHMARK(BM_SimpleEditorBarColourToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SimpleEditorTextColourToRedrawnWindow(benchmark::State& state)
{
    benchSimpleEditorColour(state, &PLStyleEditSimpleController::cpBarTextColor);
}
BENCHMARK(BM_SimpleEditorTextColourToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SimpleEditorBarColourUndoToRedrawnWindow(benchmark::State& state)
{
    benchSimpleEditorColourUndo(state, &PLStyleEditSimpleController::cpBarColor);
}
BENCHMARK(BM_SimpleEditorBarColourUndoToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SimpleEditorTextColourUndoToRedrawnWindow(benchmark::State& state)
{
    benchSimpleEditorColourUndo(state, &PLStyleEditSimpleController::cpBarTextColor);
}
BENCHMARK(BM_SimpleEditorTextColourUndoToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

/// The advanced editor on the Gantt view's normal-task style, as the format window sets it up.
void showAdvancedNormalStyle(PLStyleEditAdvancedController& frame, const FormatBenchWindow& opened)
{
    PLProject* project = opened.document->project();
    frame.setHidden(false);
    frame.setCurrentConfig(project->displayConfigForViewWithName(QStringLiteral("PLTaskGantt")));
    frame.setCurrentStyle(project->styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")));
    frame.setupView();
}

/// Chooses a size in a font picker's size menu, as the user does.
void chooseFontSize(PLFontPicker* picker, double size)
{
    QMenu* sizes = picker->menu()->actions().at(PLFontPicker::sizeIndex)->menu();
    for (QAction* item : sizes->actions()) {
        if (item->property("fontSize").toDouble() == size) {
            item->trigger();
            return;
        }
    }
}

/// What one advanced-editor benchmark sets up once (untimed) and changes in each iteration.
using AdvancedSetUp = void (*)(PLStyleEditAdvancedController&);
using AdvancedChange = void (*)(PLStyleEditAdvancedController&, int);

void advancedBarFontSetUp(PLStyleEditAdvancedController&)
{ }
void advancedBarFont(PLStyleEditAdvancedController& frame, int iteration)
{
    chooseFontSize(frame.cpcBar()->barFontPicker(), iteration % 2 ? 9 : 11);
}

void advancedStrokeSetUp(PLStyleEditAdvancedController& frame)
{
    frame.cpcBar()->selectPart(9);
}
void advancedStroke(PLStyleEditAdvancedController& frame, int iteration)
{
    frame.cpcBar()->strokeColor()->colorPanelDidChangeColor(PLColor::colorWithColor(benchColour(iteration)));
}

void advancedStartColumnSetUp(PLStyleEditAdvancedController& frame)
{
    frame.cpcTable()->addColumnStyle(QStringLiteral("PLTaskStart"));
}
void advancedStartColumnFont(PLStyleEditAdvancedController& frame, int iteration)
{
    chooseFontSize(frame.cpcTable()->fontPicker(), iteration % 2 ? 9 : 11);
}

void benchAdvancedChange(benchmark::State& state, AdvancedSetUp setUp, AdvancedChange change)
{
    PLStyleEditAdvancedController frame;
    bool ready = false;
    double changeMs = 0;
    int changes = 0;
    benchChangeToRedrawnChart(state, [&](const FormatBenchWindow& opened, int iteration) {
        if (!ready) {
            showAdvancedNormalStyle(frame, opened);
            setUp(frame);
            ready = true;
        }
        // The model's share: the editor's writes with their undo and the synchronous handlers of the notification.
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        change(frame, iteration);
        changeMs += PLBenchClock::millisecondsSince(start);
        ++changes;
    });
    state.counters["styleChangeMs"] = changes ? changeMs / changes : 0;
    frame.clearData();
}

void benchAdvancedUndo(benchmark::State& state, AdvancedSetUp setUp, AdvancedChange change)
{
    PLBenchClock::TimePoint start = PLBenchClock::now();
    WindowBenchProbe probe(start);
    const FormatBenchWindow opened = openFormatBenchWindow(probe);
    if (!opened.document) {
        state.SkipWithError("the window was not drawn");
        return;
    }
    PLStyleEditAdvancedController frame;
    showAdvancedNormalStyle(frame, opened);
    setUp(frame);
    QApplication::processEvents();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        probe.reset();
        change(frame, iteration++);
        untilChartPainted(probe, PLBenchClock::now());
        QApplication::processEvents();
        probe.reset();
        state.ResumeTiming();
        start = PLBenchClock::now();
        opened.document->undoManager()->undo();
        if (untilChartPainted(probe, start) < 0)
            state.SkipWithError("the chart was not drawn again");
    }
    frame.clearData();
    closeWindowBenchDocument(opened.document);
}

void BM_AdvancedEditorBarFontToRedrawnWindow(benchmark::State& state)
{
    benchAdvancedChange(state, advancedBarFontSetUp, advancedBarFont);
}
BENCHMARK(BM_AdvancedEditorBarFontToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_AdvancedEditorBarFontUndoToRedrawnWindow(benchmark::State& state)
{
    benchAdvancedUndo(state, advancedBarFontSetUp, advancedBarFont);
}
BENCHMARK(BM_AdvancedEditorBarFontUndoToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_AdvancedEditorBarStrokeToRedrawnWindow(benchmark::State& state)
{
    benchAdvancedChange(state, advancedStrokeSetUp, advancedStroke);
}
BENCHMARK(BM_AdvancedEditorBarStrokeToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_AdvancedEditorBarStrokeUndoToRedrawnWindow(benchmark::State& state)
{
    benchAdvancedUndo(state, advancedStrokeSetUp, advancedStroke);
}
BENCHMARK(BM_AdvancedEditorBarStrokeUndoToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_AdvancedEditorStartColumnFontToRedrawnWindow(benchmark::State& state)
{
    benchAdvancedChange(state, advancedStartColumnSetUp, advancedStartColumnFont);
}
BENCHMARK(BM_AdvancedEditorStartColumnFontToRedrawnWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_AdvancedEditorStartColumnFontUndoToRedrawnWindow(benchmark::State& state)
{
    benchAdvancedUndo(state, advancedStartColumnSetUp, advancedStartColumnFont);
}
BENCHMARK(BM_AdvancedEditorStartColumnFontUndoToRedrawnWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_StyleImportAppliedToRedrawnWindow(benchmark::State& state)
{
    const QString& path = generatedWindowBenchFile(formatBenchTaskCount);
    PLBenchClock::TimePoint readStart = PLBenchClock::now();
    PLError error;
    const std::shared_ptr<PLProject> imported = PLImportStylesSheetController::readImportProject(path, &error);
    const double readMs = PLBenchClock::millisecondsSince(readStart);
    if (!imported) {
        state.SkipWithError("the file was not read");
        return;
    }
    // Something to take over: the file's normal bars in another colour.
    imported->styleManager()
        ->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"))
        ->changeBarColor(PLColor::colorWithColor(QColor(20, 140, 20)));
    PLImportStylesTree tree;
    tree.initWithProject(*imported);
    benchChangeToRedrawnChart(state, [&tree, &imported](const FormatBenchWindow& opened, int) {
        plApplyStyleImport(*opened.document->project(), tree, *imported);
    });
    state.counters["workerReadMs"] = readMs;
}
BENCHMARK(BM_StyleImportAppliedToRedrawnWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
