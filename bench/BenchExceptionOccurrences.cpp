// The exception editor recounts an exception's finish or occurrences on every keystroke in its fields:
// a daily exception asked for the most occurrences the calendar expands, and a monthly one ending in the
// year 5000, counted both ways. Goal: at most 5 ms each.

#include "calendar_editors/PLExceptionOccurrences.h"
#include "foundation/PLCalendarException.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::shared_ptr<PLCalendarException> benchRecurrence(int32_t type)
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->setStart(dateTimeFromYearMonthDay(2026, 1, 15));
    exception->setFinish(dateTimeFromYearMonthDay(5000, 1, 1));
    exception->deriveRecurrenceFromStart();
    exception->setExceptionType(type);
    exception->setOccurrences(PLCalendarExceptionMaxOccurrences);
    return exception;
}

void BM_RecountDailyToTheOccurrenceLimit(benchmark::State& state)
{
    const auto exception = benchRecurrence(1);
    const bool useEndDate = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calculateOccurences(*exception, useEndDate));
}
BENCHMARK(BM_RecountDailyToTheOccurrenceLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecountMonthlyEndingInTheYear5000(benchmark::State& state)
{
    const auto exception = benchRecurrence(5);
    const bool useEndDate = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calculateOccurences(*exception, useEndDate));
}
BENCHMARK(BM_RecountMonthlyEndingInTheYear5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
