/*
 * Times menu building and feed parsing on data made in memory, without running the application's
 * main loop. Both benchmarks prepare their input once before the measured loop, add up clock
 * readings taken around single calls, and report the averages per iteration as counters. The menu
 * benchmark needs a real document window, because the shared menu controller fills the items which
 * that window owns, and it turns the event loop by hand to let queued updates run. The feed
 * benchmark needs neither window nor project.
 */
#include "BenchWindow.h"
#include "filters/PLFilterDescription.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLApplicationController.h"
#include "shell/ui/PLNewsFeed.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QMenu>

#include <benchmark/benchmark.h>

#include <memory>

// The main menu of a window whose project has 11 baselines, 60 filters and 20 custom views of 10 custom
// tables each: one full update of its dynamic menus (the goal is 5 ms), and 100 configuration notifications
// in one turn of the event loop, which must give one title update.
void BM_MainMenuUpdate(benchmark::State& state)
{
    registerArchiveClasses();
    PLDocumentController documentController;
    auto document = std::make_unique<PLDocument>();
    PLProject& project = *document->project();
    fillGeneratedPlan(project, 50);
    // The upper bound is inclusive: numbers 0 to 10 make the eleven baselines.
    for (int i = 0; i <= 10; ++i)
        project.saveBaseline(uint64_t(i));
    for (int i = 0; i < 60 - int(project.filters().size()); ++i) {
        auto filter = std::make_shared<PLFilterDescription>();
        filter->setName(QStringLiteral("Custom %1").arg(i));
        filter->setTitle(QStringLiteral("Custom filter %1").arg(i));
        filter->setIsCustom(true);
        filter->setFilterType(1);
        project.taskFilters().insert(filter->name(), filter);
    }
    for (int v = 0; v < 20; ++v) {
        auto config = project.displayConfigWithStandardView(QStringLiteral("PLTaskSheet"));
        // A configuration of another type would still be added as a view, only without tables of
        // its own.
        if (auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(config.get())) {
            for (int t = 0; t < 10; ++t)
                grid->addCustomTable(QStringLiteral("Table %1").arg(t));
        }
        project.addCustomView(config, QStringLiteral("View %1").arg(v));
    }
    // Declared after the document and its controller, so it is destroyed before both of them.
    PLDocumentWindow window(document.get(), &documentController);
    PLApplicationController& menus = PLApplicationController::sharedController();
    // Handles what opening the window has queued, so that it does not run inside the first
    // measured iteration.
    QApplication::processEvents();
    double update = 0;
    double titles = 0;
    double views = 0;
    int coalesced = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        menus.updateMenuesWithProject(window.mainMenuItems(), &project);
        update += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
        const auto titlesStart = PLBenchClock::now();
        menus.updateTitlesWithProject(window.mainMenuItems(), &project);
        titles += PLBenchClock::millisecondsBetween(titlesStart, PLBenchClock::now());
        const auto viewsStart = PLBenchClock::now();
        // The caller owns the returned menu. Its deletion comes before the second clock reading,
        // so views_menu_ms covers building and destroying it.
        delete menus.buildViewsMenuWithProject(&project, nullptr, false);
        views += PLBenchClock::millisecondsBetween(viewsStart, PLBenchClock::now());
        // Read after the direct calls above, so that only updates caused by the notifications
        // enter the difference.
        const int before = menus.updateCount();
        for (int i = 0; i < 100; ++i)
            PLNotificationCenter::defaultCenter().post(PLDisplayConfigDidChanged, project.currentConfig());
        QApplication::processEvents();
        // Overwritten each time round: the counter reports the last iteration, not an average as
        // the times do.
        coalesced = menus.updateCount() - before;
    }
    state.counters["update_ms"] = update / double(state.iterations());
    state.counters["titles_ms"] = titles / double(state.iterations());
    state.counters["views_menu_ms"] = views / double(state.iterations());
    state.counters["updates_per_100_notifications"] = coalesced;
    window.detachDocument();
}
BENCHMARK(BM_MainMenuUpdate)->Unit(benchmark::kMillisecond)->Iterations(20);

// A feed of 1,000 items parsed in memory (the goal is 50 ms).
void BM_NewsFeedParse(benchmark::State& state)
{
    QByteArray feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>News</title>";
    for (int i = 0; i < 1000; ++i) {
        // The offsets of 10 keep hour and minute at two digits without padding: item 0 gets 10:10,
        // item 999 gets 13:59.
        feed += "<item><title>Item " + QByteArray::number(i) + "</title><description>The text of item "
            + QByteArray::number(i) + " with a few words more.</description><link>https://example.org/"
            + QByteArray::number(i) + "</link><guid>" + QByteArray::number(i) + "</guid><pubDate>Tue, 10 Jun 2025 "
            + QByteArray::number(10 + i % 12) + ":" + QByteArray::number(10 + i % 50) + ":00 +0000</pubDate></item>";
    }
    feed += "</channel></rss>";
    double total = 0;
    for (auto _ : state) {
        // A new list for each pass keeps items from piling up; it is created and destroyed outside
        // the clock readings, so parse_ms leaves that out.
        QList<PLNewsFeedItem> items;
        QString error;
        const auto start = PLBenchClock::now();
        PLNewsFeed::parseFeed(feed, &items, &error);
        total += PLBenchClock::millisecondsBetween(start, PLBenchClock::now());
        benchmark::DoNotOptimize(items.size());
    }
    state.counters["parse_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_NewsFeedParse)->Unit(benchmark::kMillisecond)->Iterations(10);
