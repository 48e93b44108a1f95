// Exchange files whose content asks for far more work than their size: the fuzz findings of holiday feeds,
// iCalendar rules and a deep OPML outline, each read (and written back) the way the fuzz targets do. Goal:
// each within 1 s (and 200 MB, as the replays show), no export more than 20 times its input. The deep
// outline's insertion and the calendar's walk of dated days past their limit grow linearly with their input.

#include "exchange/PLICalHolidayParser.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectICalendar.h"
#include "exchange/PLProjectOPML.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray fuzzFinding(const char* path)
{
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/") + QLatin1String(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char* const HolidayFindings[] = {
    "holiday_feed/holiday-feed-1000-year-event-yearly-until-4054-151B-20s.ics",
    "holiday_feed/holiday-feed-885-daily-events-98kB-2.1s-518MB.ics",
    "holiday_feed/holiday-feed-fuzzer-timeout-386B-19s.ics",
};

// Each feed read and, when it reads, added to a calendar (formerly 19 s, 2.1 s and 20 s).
void BM_HolidayFeedFinding(benchmark::State& state)
{
    const QByteArray feed = fuzzFinding(HolidayFindings[state.range(0)]);
    if (feed.isEmpty())
        state.SkipWithError("the finding is missing");
    PLProject project;
    for (auto _ : state) {
        PLICalHolidayParser parser(nullptr);
        if (parser.parseFeed(feed)) {
            auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Holidays"));
            addWorkFreeExceptions(*calendar, parser.ranges());
        }
        benchmark::DoNotOptimize(parser.ranges().size());
    }
}
BENCHMARK(BM_HolidayFeedFinding)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Ten daily rules over a century in 1.2 kB (formerly 358,000 tasks, 3.1 s and 1 GB).
void BM_ICalendarTenDailyRulesFinding(benchmark::State& state)
{
    const QByteArray file = fuzzFinding("icalendar/ical-10-daily-rules-1kB-358k-tasks-2GB.ics");
    int64_t tasks = 0;
    for (auto _ : state) {
        PLProject project;
        QList<std::shared_ptr<PLTask>> result;
        PLError error;
        loadICalTasks(project, file, result, &error);
        tasks = result.size();
    }
    state.counters["tasks"] = double(tasks);
}
BENCHMARK(BM_ICalendarTenDailyRulesFinding)->Unit(benchmark::kMillisecond);

/// An OPML document of one chain of outlines, depth deep, named or (as the finding) blank rows.
QByteArray deepOutline(int depth, bool named)
{
    const QByteArray open = named ? "<outline text=\"x\">" : "<outline>";
    return "<opml><body>" + open.repeated(depth) + QByteArray("</outline>").repeated(depth) + "</body></opml>";
}

// The outline of 5,200 levels read, inserted, written and read again (formerly 54 MB written, 2.8 s).
void BM_OPMLDeepOutlineFinding(benchmark::State& state)
{
    const QByteArray document = fuzzFinding("opml/opml-5200-nested-outlines-99kB-54MB-export.opml");
    int64_t written = 0;
    for (auto _ : state) {
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLOPMLParser(&project).parseData(document, tasks, &error);
        project.copyTasks(tasks, uint64_t(project.visibleTasks().size()));
        const QByteArray exported = exportOPMLFileWithOptions(project);
        QList<std::shared_ptr<PLTask>> again;
        PLOPMLParser(&project).parseData(exported, again, &error);
        written = exported.size();
    }
    state.counters["writtenPerRead"] = double(written) / double(document.size());
}
BENCHMARK(BM_OPMLDeepOutlineFinding)->Unit(benchmark::kMillisecond);

// The insertion alone of chains of 2,500, 5,000 and 10,000 outlines. Of blank rows the time doubles with the
// depth; named tasks each keep their full outline number and WBS code, whose lengths grow with the depth, so
// there the time grows with the text of those codes.
void BM_InsertDeepOPMLOutline(benchmark::State& state)
{
    const QByteArray document = deepOutline(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<PLProject>();
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLOPMLParser(project.get()).parseData(document, tasks, &error);
        state.ResumeTiming();
        project->copyTasks(tasks, uint64_t(project->visibleTasks().size()));
        benchmark::DoNotOptimize(project->numberOfTasks());
        state.PauseTiming();
        tasks.clear();
        project.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertDeepOPMLOutline)
    ->ArgsProduct({ { 2500, 5000, 10000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A calendar of 3,000 definitions of a century of days each, a year apart, as the holiday feed of a
// millennium-long event once made: the dated days reach the calendar's limit after about 175 of them, and the
// walk then visits no date of the others (formerly all 110 million).
void BM_CalendarDefinitionsPastTheDayLimit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QList<std::shared_ptr<PLCalendar>> calendars;
        PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
        PLCalendar::ExceptionList definitions;
        for (int64_t i = 0; i < state.range(0); ++i) {
            auto definition = std::make_shared<PLCalendarException>();
            definition->setStart(dateTimeFromYearMonthDay(1024 + i, 5, 28));
            definition->setFinish(definition->start());
            definition->deriveRecurrenceFromStart();
            definition->setExceptionType(int32_t(PLCalendarExceptionType::Daily));
            definition->setOccurrences(PLCalendarExceptionMaxOccurrences);
            definitions.append(definition);
        }
        state.ResumeTiming();
        calendars.first()->addExceptions(definitions);
        benchmark::DoNotOptimize(calendars.first()->exceptions().size());
        state.PauseTiming();
        calendars.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarDefinitionsPastTheDayLimit)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
