/*
 * Measures iCalendar exchange in both directions: reading events into tasks, inserting those tasks
 * into a project, turning a holiday feed into calendar exceptions, and writing a plan as events.
 * The input texts are generated in memory before the timed loops, so no file access is measured.
 * The import, insertion and holiday benchmarks start each pass with a new project, so nothing
 * piles up between passes, while the export reuses one plan that it only writes out.
 */
#include "exchange/PLICalHolidayParser.h"
#include "exchange/PLProjectICalendar.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "platform/PLError.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

/// events events over a year from 2024-01-01, the first weekly ones weekly until the year's end.
QByteArray eventFile(int events, int weekly)
{
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n";
    for (int i = 0; i < events; ++i) {
        // The weekly events begin in the first week, so each repeats for the whole year.
        const int64_t day = i < weekly ? 1 + i % 7 : 1 + i % 365;
        // Day numbers run past January and rely on dateTimeFromYearMonthDay carrying them over:
        // day 32 is February 1. The hours run from 08:00 to 15:00, so i = 9 starts at 09:00.
        const PLDateTime start = dateTimeFromYearMonthDay(2024, 1, day) + 8 * 60 + (i % 8) * 60;
        // In these format strings %M is the month and %m the minute, the reverse of strftime;
        // swapping them would write wrong dates.
        file += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "\r\nSUMMARY:Event " + QByteArray::number(i)
            + "\r\nDTSTART:" + stringFromDateTime(start, QStringLiteral("%Y%M%dT%H%m%S")).toLatin1()
            + "\r\nDTEND:" + stringFromDateTime(start + 60, QStringLiteral("%Y%M%dT%H%m%S")).toLatin1() + "\r\n";
        if (i < weekly)
            file += "RRULE:FREQ=WEEKLY;UNTIL=20241231\r\n";
        file += "END:VEVENT\r\n";
    }
    return file + "END:VCALENDAR\r\n";
}

// 20,000 events, 1,000 of them weekly for a year: about 72,000 tasks read and built (goal: 1.5 s).
void BM_ImportICalendar(benchmark::State& state)
{
    // Each weekly event occurs 52 or 53 times up to the end of 2024, so 1,000 of them give about
    // 52,000 tasks beside the 19,000 single ones.
    const QByteArray file = eventFile(20000, 1000);
    int64_t tasks = 0;
    for (auto _ : state) {
        PLProject project;
        // Declared after the project, so the list is released before the project its tasks were
        // read for.
        QList<std::shared_ptr<PLTask>> result;
        PLError error;
        if (!loadICalTasks(project, file, result, &error))
            state.SkipWithError("the file was not read");
        tasks = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["tasks"] = double(tasks);
}
BENCHMARK(BM_ImportICalendar)->Unit(benchmark::kMillisecond)->Iterations(3);

// The insertion of the read tasks into the project, apart from the reading.
void BM_InsertICalendarTasks(benchmark::State& state)
{
    // One event in twenty is weekly: 2,000 events contain 100 weekly ones.
    const QByteArray file = eventFile(int(state.range(0)), int(state.range(0) / 20));
    for (auto _ : state) {
        state.PauseTiming();
        PLProject project;
        QList<std::shared_ptr<PLTask>> result;
        PLError error;
        loadICalTasks(project, file, result, &error);
        state.ResumeTiming();
        // The index is the number of visible tasks, so the read tasks go in at the end.
        project.copyTasks(result, uint64_t(project.visibleTasks().size()));
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
}
BENCHMARK(BM_InsertICalendarTasks)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten years of 200 yearly holidays (2,000 exceptions) into a calendar, expanded once (goal: 200 ms).
void BM_HolidayFeed(benchmark::State& state)
{
    QByteArray feed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 200; ++i) {
        const PLDateTime day = dateTimeFromYearMonthDay(2020, 1, 1 + i);
        // DTEND of an all-day event is exclusive in iCalendar, so the following day as the end
        // makes a holiday of one day. COUNT=10 includes the first occurrence, which gives the
        // years 2020 to 2029.
        feed += "BEGIN:VEVENT\r\nSUMMARY:Holiday " + QByteArray::number(i)
            + "\r\nDTSTART;VALUE=DATE:" + stringFromDateTime(day, QStringLiteral("%Y%M%d")).toLatin1()
            + "\r\nDTEND;VALUE=DATE:" + stringFromDateTime(day + PLMinutesPerDay, QStringLiteral("%Y%M%d")).toLatin1()
            + "\r\nRRULE:FREQ=YEARLY;COUNT=10\r\nEND:VEVENT\r\n";
    }
    feed += "END:VCALENDAR\r\n";
    int64_t exceptions = 0;
    for (auto _ : state) {
        PLProject project;
        auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Holidays"));
        PLICalHolidayParser parser(nullptr);
        if (!parser.parseFeed(feed))
            state.SkipWithError("the feed was not read");
        addWorkFreeExceptions(*calendar, parser.ranges());
        // Taken from a calendar made in this pass, so the counter shows the exceptions of one feed
        // and not a sum.
        exceptions = calendar->exceptionDefs().size();
    }
    state.counters["exceptions"] = double(exceptions);
}
BENCHMARK(BM_HolidayFeed)->Unit(benchmark::kMillisecond);

// 50,000 tasks written as events (goal: 300 ms).
void BM_ExportICalendar(benchmark::State& state)
{
    PLProject project;
    // Filled once before the loop, so only the export is timed.
    fillGeneratedPlan(project, state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray file = exportICalFileWithOptions(project, {});
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["fileBytes"] = double(bytes);
}
BENCHMARK(BM_ExportICalendar)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
