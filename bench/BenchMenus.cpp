#include "BenchClock.h"
#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLMenu.h"
#include "controls/ui/PLMenuItem.h"
#include "controls/ui/PLSearchField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

QString benchMenuTitle(int i)
{
    return QStringLiteral("Task %1 of the generated plan").arg(i);
}

} // namespace

// A searchable menu of as many items as a large project has tasks: filled between beginUpdate and
// endUpdate and popped up (the goal is 100 ms), then filtered for one keystroke (the goal is 30 ms).
void BM_SearchableMenuFillPopUpAndFilter(benchmark::State& state)
{
    const int count = int(state.range(0));
    QWidget host;
    host.resize(400, 300);
    host.show();
    double fill = 0;
    double filter = 0;
    for (auto _ : state) {
        PLMenu menu;
        const auto start = PLBenchClock::now();
        menu.beginUpdate();
        for (int i = 0; i < count; ++i)
            menu.addItemWithTitle(benchMenuTitle(i), {});
        menu.endUpdate();
        menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &host);
        QApplication::processEvents();
        const auto shown = PLBenchClock::now();
        // The search strip opens with "1"; the keystroke measured is the second one, the first that filters.
        menu.headerSearchField()->setText(QStringLiteral("1"));
        const auto typed = PLBenchClock::now();
        menu.headerSearchField()->setText(QStringLiteral("12"));
        QApplication::processEvents();
        const auto filtered = PLBenchClock::now();
        fill += PLBenchClock::millisecondsBetween(start, shown);
        filter += PLBenchClock::millisecondsBetween(typed, filtered);
        benchmark::DoNotOptimize(menu.numberOfItems());
        menu.close();
    }
    const double iterations = double(state.iterations());
    state.counters["items"] = count;
    state.counters["fill_and_popup_ms"] = fill / iterations;
    state.counters["filter_ms"] = filter / iterations;
}
BENCHMARK(BM_SearchableMenuFillPopUpAndFilter)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A filtering menu of 2,000 items (the columns or resources it serves) filtered for one keystroke while
// open (the goal is 30 ms).
void BM_FilteringMenuKeystroke(benchmark::State& state)
{
    const int count = int(state.range(0));
    PLFilteringMenu menu;
    for (int i = 0; i < count; ++i)
        menu.addAction(benchMenuTitle(i));
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    double keystroke = 0;
    bool narrow = true;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        menu.updateFilter(narrow ? QStringLiteral("12") : QStringLiteral("1"));
        QApplication::processEvents();
        keystroke += PLBenchClock::millisecondsSince(start);
        narrow = !narrow;
    }
    menu.close();
    state.counters["items"] = count;
    state.counters["keystroke_ms"] = keystroke / double(state.iterations());
}
BENCHMARK(BM_FilteringMenuKeystroke)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);
