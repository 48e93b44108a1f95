// Working-time arithmetic on the standard calendar with 100 exceptions: finish from start and
// duration between two dates for spans of an hour, five days, sixty days and two years. The cost of
// a long span should grow with the exceptions it passes, not with its days.

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr PLDateTime kFirstMonday = dateTimeFromYearMonthDay(2025, 1, 6);

/// Standard calendar with 100 single-day exceptions every 11 days over three years: mostly
/// holidays, every fifth a working day with shorter hours.
std::shared_ptr<PLCalendar> benchCalendar()
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    auto calendar = calendars.first();
    for (int i = 0; i < 100; ++i) {
        const PLDateTime day = kFirstMonday + int64_t(i) * 11 * PLMinutesPerDay;
        auto exception = PLCalendarException::createWithCalendar(calendar.get());
        exception->setStart(day);
        exception->setFinish(day);
        exception->setExceptionType(1);
        exception->setOccurrences(1);
        if (i % 5 == 0) {
            exception->setDayWorking(true);
            exception->setToTime(660, 0);
        }
        calendar->addException(exception);
    }
    return calendar;
}

/// Starts at different days and times in the first year, so that no call repeats the one before.
std::array<PLDateTime, 64> benchStarts()
{
    std::array<PLDateTime, 64> starts {};
    for (size_t i = 0; i < starts.size(); ++i)
        starts[i] = kFirstMonday + int64_t(i) * 5 * PLMinutesPerDay + 480 + int64_t(i % 9) * 53;
    return starts;
}

void BM_CalendarFinishFromStart(benchmark::State& state, PLDuration workingMinutes)
{
    auto calendar = benchCalendar();
    const auto starts = benchStarts();
    PLDateData data;
    data.duration = workingMinutes;
    size_t i = 0;
    for (auto _ : state) {
        data.start = starts[i++ % starts.size()];
        calendar->calculateFinish(data);
        benchmark::DoNotOptimize(data.finish);
    }
}

void BM_CalendarDurationBetween(benchmark::State& state, PLDuration elapsedMinutes)
{
    auto calendar = benchCalendar();
    const auto starts = benchStarts();
    PLDateData data;
    size_t i = 0;
    for (auto _ : state) {
        data.start = starts[i++ % starts.size()];
        data.finish = data.start + elapsedMinutes;
        calendar->calculateDuration(data);
        benchmark::DoNotOptimize(data.duration);
    }
}

} // namespace

// Finish from start: spans in working time (a day is 480 minutes, a year 52 weeks of 2400).
BENCHMARK_CAPTURE(BM_CalendarFinishFromStart, span_1_hour, PLDuration(60));
BENCHMARK_CAPTURE(BM_CalendarFinishFromStart, span_5_days, PLDuration(5 * 480));
BENCHMARK_CAPTURE(BM_CalendarFinishFromStart, span_60_days, PLDuration(60 * 480));
BENCHMARK_CAPTURE(BM_CalendarFinishFromStart, span_2_years, PLDuration(2 * 52 * 2400));

// Duration between two dates: spans in calendar time.
BENCHMARK_CAPTURE(BM_CalendarDurationBetween, span_1_hour, PLDuration(60));
BENCHMARK_CAPTURE(BM_CalendarDurationBetween, span_5_days, PLDuration(5 * PLMinutesPerDay));
BENCHMARK_CAPTURE(BM_CalendarDurationBetween, span_60_days, PLDuration(60 * PLMinutesPerDay));
BENCHMARK_CAPTURE(BM_CalendarDurationBetween, span_2_years, PLDuration(730 * PLMinutesPerDay));
