/*
 * Times single calls of the date functions: splitting, composing, weekday and week number,
 * calendar steps, month distance and formatting. Each benchmark hands a lambda to one shared loop,
 * which feeds it precomputed dates in turn and keeps the result alive so that the compiler can't
 * drop the call. Setup stays outside the timed loop.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLLocaleDictionary.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Dates spread over fifty years at odd minutes, so that no call sees the same day twice in a row.
std::vector<PLDateTime> sampleDates()
{
    std::vector<PLDateTime> dates;
    const PLDateTime first = dateTimeFromYearMonthDay(1990, 1, 1);
    // The date count must stay a power of two, because runPerDate wraps its index with a mask.
    for (int i = 0; i < 4096; ++i)
        dates.push_back(first + int64_t(i) * 6451 * 7 + i % 1440);
    return dates;
}

// Each benchmark reports the time of one call (items per second = calls per second).
template <typename Call> void runPerDate(benchmark::State& state, Call call)
{
    const std::vector<PLDateTime> dates = sampleDates();
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(dates[index]));
        // At index 4095 the sum 4096 & 4095 gives 0 and the dates start over, without a division
        // in the timed loop.
        index = (index + 1) & (dates.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SplitYearMonthDay(benchmark::State& state)
{
    runPerDate(state, [](PLDateTime t) {
        int64_t year = 0, month = 0, day = 0;
        yearMonthDayFromDateTime(t, &year, &month, &day);
        // The sum makes the kept result depend on all three outputs.
        return year + month + day;
    });
}
BENCHMARK(BM_SplitYearMonthDay);

void BM_ComposeYearMonthDay(benchmark::State& state)
{
    int64_t day = 0;
    runPerDate(state, [&day](PLDateTime t) {
        // Days run from 1 to 28, valid in every month; years span 1990 to 2053 and months 1 to 8.
        day = (day + 1) % 28;
        return dateTimeFromYearMonthDay(1990 + (t & 63), 1 + (t & 7), 1 + day);
    });
}
BENCHMARK(BM_ComposeYearMonthDay);

void BM_Weekday(benchmark::State& state)
{
    runPerDate(state, [](PLDateTime t) { return weekdayOfDateTime(t); });
}
BENCHMARK(BM_Weekday);

void BM_WeekOfYear(benchmark::State& state)
{
    runPerDate(state, [](PLDateTime t) { return weekOfYearForFirstWeekday(t, 1, PLFirstWeekRule::FourDays); });
}
BENCHMARK(BM_WeekOfYear);

void BM_AddCalendarMonths(benchmark::State& state)
{
    runPerDate(state, [](PLDateTime t) { return addCalendarUnits(PLCalendarStepMonths, 7, t); });
}
BENCHMARK(BM_AddCalendarMonths);

void BM_AddCalendarYears(benchmark::State& state)
{
    runPerDate(state, [](PLDateTime t) { return addCalendarUnits(PLCalendarStepYears, 3, t); });
}
BENCHMARK(BM_AddCalendarYears);

void BM_MonthsBetween(benchmark::State& state)
{
    const PLDateTime origin = dateTimeFromYearMonthDay(1985, 6, 30);
    runPerDate(state, [=](PLDateTime t) { return monthsBetween(origin, t); });
}
BENCHMARK(BM_MonthsBetween);

// The formatter as a date cell calls it.
void BM_StringFromDateTime(benchmark::State& state)
{
    const auto dictionary = sharedLocaleDictionary();
    // Here %M is the month and %m the minute, the reverse of strftime.
    const QString format = QStringLiteral("%a %d.%M.%Y %H:%m");
    runPerDate(state, [&](PLDateTime t) { return stringFromDateTime(t, format, dictionary.get()); });
}
BENCHMARK(BM_StringFromDateTime);

} // namespace
