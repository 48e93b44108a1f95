// Exchange files whose content asks for far more work than their size: the fuzz findings of holiday feeds,
// iCalendar rules and deep OPML outlines, each read (and written back) the way the program does. Goal: every
// input of up to 100 kB read, inserted and written within 2 s and 500 MB, what is written growing with the
// tasks whatever their depth; a file beyond the bounds (the deepest outline a project may hold, the tasks a
// calendar file of its size may make) refused in about the time it takes to read. The calendar's walk of
// dated days past their limit grows linearly with its input. Every iCalendar input of up to 100 kB imports, and
// reads as a holiday feed, within 1 s and 200 MB, whatever its recurrence rules search for.

#include "BenchClock.h"
#include "BenchPeakMemory.h"
#include "document/PLArchiveClasses.h"
#include "exchange/PLICalHolidayParser.h"
#include "exchange/PLICalParser.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectICalendar.h"
#include "exchange/PLProjectMSPDI.h"
#include "exchange/PLProjectOPML.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarFormat.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "support/FuzzFindings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

const char* const HolidayFindings[] = {
    "holiday_feed/holiday-feed-1000-year-event-yearly-until-4054-151B-20s.ics",
    "holiday_feed/holiday-feed-885-daily-events-98kB-2.1s-518MB.ics",
    "holiday_feed/holiday-feed-fuzzer-timeout-386B-19s.ics",
    "icalendar/ical-200-never-matching-daily-rules-10kB-2.9s.ics",
    "icalendar/ical-1957-never-matching-daily-rules-100kB-26.8s.ics.gz",
    "icalendar/ical-653-events-never-matching-daily-rule-100kB-8.1s-holiday-2.8s.ics.gz",
};

// Each feed read and, when it reads, added to a calendar (formerly 19 s, 2.1 s and 20 s; the calendar files of
// rules that never occur 0.6 s, 6 s and 2.8-4 s).
void BM_HolidayFeedFinding(benchmark::State& state)
{
    const QByteArray feed = fuzzFinding(QLatin1String(HolidayFindings[state.range(0)]));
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
BENCHMARK(BM_HolidayFeedFinding)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

const char* const ICalendarFindings[] = {
    "icalendar/ical-10-daily-rules-1kB-358k-tasks-2GB.ics",
    "icalendar/ical-3-daily-rules-408B-99999-tasks-6s-675MB-16MB-export.ics",
    "icalendar/ical-fuzzer-timeout-680B-97537-tasks-5.6s-616MB.ics",
    "icalendar/ical-200-never-matching-daily-rules-10kB-2.9s.ics",
    "icalendar/ical-1957-never-matching-daily-rules-100kB-26.8s.ics.gz",
    "icalendar/ical-653-events-never-matching-daily-rule-100kB-8.1s-holiday-2.8s.ics.gz",
};

const char* const OutlineFindings[] = {
    "opml/opml-5200-nested-outlines-99kB-54MB-export.opml",
    "opml/opml-3570-named-levels-100kB-21MB-mspdi-export.opml",
    "opml/opml-10000-named-levels-280kB-20s-1.6GB.opml",
    "opml/opml-50000-named-levels-1.4MB-bad_alloc-9.7GB.opml.gz",
    "opml/opml-50000-blank-levels-950kB-native-reopen-26s.opml.gz",
};

enum class Reader { OPML, ICalendar };

/// What a file did on its way through the program: read, its tasks inserted after the last row, the project
/// written as an exchange document, in the file's own format and natively, and the native file opened again.
struct Passage
{
    bool read = false;
    int64_t tasks = 0;
    int64_t exchangeBytes = 0;
    int64_t ownFormatBytes = 0;
    bool reopened = false;
    // The milliseconds of each step.
    double readMs = 0;
    double insertMs = 0;
    double exportMs = 0;
    double saveMs = 0;
    double reopenMs = 0;
};

Passage passThrough(const QByteArray& file, Reader reader)
{
    registerArchiveClasses();
    Passage passage;
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    passage.readMs = PLBenchClock::millisecondsOf([&] {
        passage.read = reader == Reader::OPML ? PLOPMLParser(&project).parseData(file, tasks, &error)
                                              : loadICalTasks(project, file, tasks, &error);
    });
    if (!passage.read)
        return passage;
    passage.insertMs = PLBenchClock::millisecondsOf([&] {
        project.copyTasks(tasks, uint64_t(project.visibleTasks().size()));
        tasks.clear();
    });
    passage.tasks = project.numberOfTasks() - 1;
    passage.exportMs = PLBenchClock::millisecondsOf([&] {
        passage.exchangeBytes = exportXMLFileWithOptions(project).size();
        passage.ownFormatBytes
            = (reader == Reader::OPML ? exportOPMLFileWithOptions(project) : exportICalFileWithOptions(project, {}))
                  .size();
    });
    QByteArray native;
    passage.saveMs = PLBenchClock::millisecondsOf([&] { native = project.exportPLPFileAsTemplate(false); });
    passage.reopenMs = PLBenchClock::millisecondsOf([&] {
        PLProject again;
        passage.reopened = again.loadPLPFile(native, false, &error);
    });
    return passage;
}

void reportPassage(benchmark::State& state, const Passage& passage, qsizetype fileBytes, const PLBenchPeakMemory& peak)
{
    state.counters["refused"] = passage.read ? 0 : 1;
    state.counters["tasks"] = double(passage.tasks);
    state.counters["exchangePerByte"] = double(passage.exchangeBytes) / double(std::max<qsizetype>(fileBytes, 1));
    state.counters["ownFormatPerByte"] = double(passage.ownFormatBytes) / double(std::max<qsizetype>(fileBytes, 1));
    state.counters["peakMB"] = peak.megabytes();
    state.counters["readMs"] = passage.readMs;
    state.counters["insertMs"] = passage.insertMs;
    state.counters["exportMs"] = passage.exportMs;
    state.counters["saveMs"] = passage.saveMs;
    state.counters["reopenMs"] = passage.reopenMs;
}

void passFinding(benchmark::State& state, const char* name, Reader reader)
{
    const QByteArray file = fuzzFinding(QLatin1String(name));
    if (file.isEmpty())
        state.SkipWithError("the finding is missing");
    state.SetLabel(name);
    Passage passage;
    PLBenchPeakMemory peak;
    for (auto _ : state) {
        peak.begin();
        passage = passThrough(file, reader);
        peak.end();
    }
    reportPassage(state, passage, file.size(), peak);
}

// The iCalendar findings of rules that ask for far more tasks than their few lines are worth (formerly
// 358,000 tasks, 3.1 s and 1 GB; about 100,000 tasks, 5-6 s and 616-675 MB each), and of rules that never occur
// (formerly 2.9 s, 21-27 s and 6-8 s).
void BM_ICalendarFinding(benchmark::State& state)
{
    passFinding(state, ICalendarFindings[state.range(0)], Reader::ICalendar);
}
BENCHMARK(BM_ICalendarFinding)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

// The OPML findings of outlines nested thousands of levels deep (formerly 5,200 levels: 54 MB written;
// 3,570: 2.4 s, 297 MB and 21 MB of exchange document; 10,000: 20 s, 1.6 GB; 50,000 named: an abort at
// 9.7 GB; 50,000 blank rows: 26 s to open the native file again).
void BM_OPMLFinding(benchmark::State& state)
{
    passFinding(state, OutlineFindings[state.range(0)], Reader::OPML);
}
BENCHMARK(BM_OPMLFinding)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Runs work on the file in every iteration, which is the benchmark's time, and on the yardstick beside it in the
/// same run (work(true)); reports the yardstick's milliseconds and the ratio of the two, and answers the file's last
/// result. peak holds the memory of the file's runs.
template <typename Result, typename Work>
Result timedBesideYardstick(benchmark::State& state, PLBenchPeakMemory& peak, Work work)
{
    Result result {};
    double fileMs = 0;
    double yardstickMs = 0;
    for (auto _ : state) {
        peak.begin();
        const PLBenchClock::TimePoint begin = PLBenchClock::now();
        result = work(false);
        const double seconds = PLBenchClock::secondsSince(begin);
        peak.end();
        fileMs += seconds * 1e3;
        yardstickMs += PLBenchClock::millisecondsOf([&] { benchmark::DoNotOptimize(work(true)); });
        state.SetIterationTime(seconds);
    }
    state.counters["yardstickMs"] = benchmark::Counter(yardstickMs, benchmark::Counter::kAvgIterations);
    state.counters["timesYardstick"] = fileMs / std::max(yardstickMs, 1e-9);
    return result;
}

/// Passes the file through the program beside the yardstick: reports the file's passage and the ratio.
void passBesideYardstick(benchmark::State& state, const QByteArray& file, const QByteArray& yardstick, Reader reader)
{
    PLBenchPeakMemory peak;
    const Passage passage = timedBesideYardstick<Passage>(
        state, peak, [&](bool yardstickRun) { return passThrough(yardstickRun ? yardstick : file, reader); });
    reportPassage(state, passage, file.size(), peak);
}

/// An iCalendar file of one daily event with `count` occurrences, padded to 100 kB.
QByteArray dailyEventsIn100kB(int64_t count)
{
    const QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Stand-up\r\n"
                             "DTSTART:20250303T090000\r\nDTEND:20250303T091500\r\nRRULE:FREQ=DAILY;COUNT="
        + QByteArray::number(count) + "\r\nEND:VEVENT\r\n";
    const QByteArray end = "END:VCALENDAR\r\n";
    const QByteArray padding = "X-PAD:" + QByteArray(100000 - event.size() - end.size() - 8, 'x') + "\r\n";
    return event + padding + end;
}

// The most tasks a 100 kB iCalendar file may make, a daily event of as many occurrences, and a tenth of them
// as the yardstick: the cost per task stays the same.
void BM_ICalendarMostTasksOf100kB(benchmark::State& state)
{
    passBesideYardstick(
        state, dailyEventsIn100kB(state.range(0)), dailyEventsIn100kB(state.range(0) / 10), Reader::ICalendar);
}
BENCHMARK(BM_ICalendarMostTasksOf100kB)
    ->Arg(PLICalParser::maximumTasksForFileSize(100000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// Recurrence rules that give few dates or none for much searching, each written into events of about 100 kB in
/// all: rulesPerEvent copies of the rule in each event, or one event of as many as fit (0).
struct RuleShape
{
    const char* label;
    const char* rule;
    int64_t rulesPerEvent;
    const char* firstDay;
};

const RuleShape RuleShapes[] = {
    { "never: the 31st of short months, one event", "FREQ=DAILY;BYMONTH=2,4,6,9,11;BYMONTHDAY=31", 0, "20250101" },
    { "never: the 31st of short months, an event each", "FREQ=DAILY;BYMONTH=2,4,6,9,11;BYMONTHDAY=31", 1, "20250101" },
    { "never: steps of 400 years off their day", "FREQ=DAILY;INTERVAL=146097;BYMONTHDAY=1", 0, "20250102" },
    { "never within 400 years: yearly weeks drifting from June", "FREQ=WEEKLY;INTERVAL=52;BYMONTH=6", 0, "20250701" },
    { "leap days on Mondays, five each", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;COUNT=5", 1, "20160229" },
    { "leap days on Mondays from year 1, open", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", 1, "00010101" },
    { "February weeks from year 1, open", "FREQ=WEEKLY;BYMONTH=2", 1, "00010101" },
};

QByteArray ruleShapeIn100kB(const RuleShape& shape)
{
    const PLDateTime first = dateTimeFromString(QLatin1String(shape.firstDay), QStringLiteral("%Y%M%d"));
    const QByteArray dates = "DTSTART;VALUE=DATE:" + QByteArray(shape.firstDay) + "\r\nDTEND;VALUE=DATE:"
        + stringFromDateTime(first + PLMinutesPerDay, QStringLiteral("%Y%M%d")).toLatin1() + "\r\nSUMMARY:x\r\n";
    const QByteArray rule = "RRULE:" + QByteArray(shape.rule) + "\r\n";
    const qsizetype size = 100000;
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const QByteArray end = "END:VCALENDAR\r\n";
    for (int64_t event = 0; file.size() < size - end.size() - 200; ++event) {
        file += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(event) + "\r\n" + dates;
        for (int64_t i = 0; (shape.rulesPerEvent == 0 || i < shape.rulesPerEvent) && file.size() < size - 200; ++i)
            file += rule;
        file += "END:VEVENT\r\n";
    }
    return file + end;
}

/// About 100 kB of ordinary events, an hour each on the days of a year: the yardstick of the rule shapes.
QByteArray ordinaryEventsIn100kB()
{
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const PLDateTime first = dateTimeFromYearMonthDay(2025, 1, 6) + 9 * 60;
    for (int64_t event = 0; file.size() < 100000 - 200; ++event) {
        const PLDateTime start = first + (event % 365) * PLMinutesPerDay;
        file += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(event)
            + "\r\nDTSTART:" + stringFromDateTime(start, QStringLiteral("%Y%M%dT%H%m%S")).toLatin1()
            + "\r\nDTEND:" + stringFromDateTime(start + 60, QStringLiteral("%Y%M%dT%H%m%S")).toLatin1()
            + "\r\nSUMMARY:Review " + QByteArray::number(event) + "\r\nEND:VEVENT\r\n";
    }
    return file + "END:VCALENDAR\r\n";
}

// Each rule shape imported (read, inserted, written and opened again), beside the same size of ordinary events:
// a rule costs in proportion to the dates it can give, not to the days it could search.
void BM_ICalendarRuleShapes(benchmark::State& state)
{
    const RuleShape& shape = RuleShapes[state.range(0)];
    state.SetLabel(shape.label);
    passBesideYardstick(state, ruleShapeIn100kB(shape), ordinaryEventsIn100kB(), Reader::ICalendar);
}
BENCHMARK(BM_ICalendarRuleShapes)
    ->DenseRange(0, int64_t(std::size(RuleShapes)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// The feed read into ranges of days off and added to a calendar, as the calendar editor does.
int64_t readHolidayFeed(const QByteArray& feed, PLProject& project)
{
    PLICalHolidayParser parser(nullptr);
    if (!parser.parseFeed(feed))
        return -1;
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Holidays"));
    addWorkFreeExceptions(*calendar, parser.ranges());
    return parser.ranges().size();
}

// The same shapes read as holiday feeds, beside the ordinary events read as one.
void BM_HolidayFeedRuleShapes(benchmark::State& state)
{
    const RuleShape& shape = RuleShapes[state.range(0)];
    state.SetLabel(shape.label);
    const QByteArray feed = ruleShapeIn100kB(shape);
    const QByteArray yardstick = ordinaryEventsIn100kB();
    PLProject project;
    PLBenchPeakMemory peak;
    const int64_t ranges = timedBesideYardstick<int64_t>(
        state, peak, [&](bool yardstickRun) { return readHolidayFeed(yardstickRun ? yardstick : feed, project); });
    state.counters["refused"] = ranges < 0 ? 1 : 0;
    state.counters["ranges"] = double(std::max<int64_t>(ranges, 0));
    state.counters["peakMB"] = peak.megabytes();
}
BENCHMARK(BM_HolidayFeedRuleShapes)
    ->DenseRange(0, int64_t(std::size(RuleShapes)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// An OPML document of about 100 kB: chains of named outlines, each `depth` deep.
QByteArray outlineChains(int64_t depth)
{
    const QByteArray open = "<outline text=\"x\">";
    const QByteArray close = "</outline>";
    const QByteArray chain = open.repeated(depth) + close.repeated(depth);
    return "<opml><body>" + chain.repeated(std::max<qsizetype>(100000 / chain.size(), 1)) + "</body></opml>";
}

// The costliest outline a 100 kB document may still hold, chains as deep as the outline allows, and the
// same document as chains of 16 levels (a deep real plan) as the yardstick: a task costs about the same at
// any depth that opens, and what is written grows with the tasks.
void BM_OPMLChainsAsDeepAsAllowed(benchmark::State& state)
{
    passBesideYardstick(state, outlineChains(state.range(0)), outlineChains(16), Reader::OPML);
}
BENCHMARK(BM_OPMLChainsAsDeepAsAllowed)
    ->Arg(PLMaximumOutlineLevel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// A project of one chain of blank rows, each the only subtask of the row above, depth deep; built row by
/// row, as no reader takes an outline deeper than the program allows.
void fillChainOfBlankRows(PLProject& project, int64_t depth)
{
    PLTask* parent = project.projectTask().get();
    for (int64_t level = 1; level <= depth; ++level) {
        auto task = PLTask::taskWithProject(&project);
        project.appendTask(task);
        parent->addChildTask(task);
        parent = task.get();
    }
    project.renumberTasksFromIndex(0);
}

// A native file of a chain of blank rows as deep as the outline may be, and of 50,000 (the depth of the
// finding, which an earlier version imported and saved in 2 s and then took 26 s to open again).
void BM_OpenDeepNativeFile(benchmark::State& state)
{
    registerArchiveClasses();
    PLProject source;
    fillChainOfBlankRows(source, state.range(0));
    const QByteArray file = source.exportPLPFileAsTemplate(false);
    bool opened = false;
    PLBenchPeakMemory peak;
    for (auto _ : state) {
        peak.begin();
        {
            PLProject project;
            PLError error;
            opened = project.loadPLPFile(file, false, &error);
        }
        peak.end();
    }
    state.counters["refused"] = opened ? 0 : 1;
    state.counters["fileBytes"] = double(file.size());
    state.counters["peakMB"] = peak.megabytes();
}
BENCHMARK(BM_OpenDeepNativeFile)->Arg(PLMaximumOutlineLevel)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
