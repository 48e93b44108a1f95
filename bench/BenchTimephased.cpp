// Range calculations of a distribution of 500 periods (one working day each, every 25th a split) on the
// standard calendar: the work, duration and split minutes of a range, the summary period and usage
// records, and the finish of an amount of work or of a duration. Ranges of a week in the middle, of a
// month at the end and of the whole span show how the cost grows with the periods walked.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/timephased/PLTimephasedData.h"
#include "support/TestTimephasedOwner.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Midnight opening a Monday, counted in minutes like the other dates here. Adding whole weeks to
// it therefore lands on a Monday again.
constexpr PLDateTime kFirstMonday = dateTimeFromYearMonthDay(2025, 1, 6);
constexpr int kPeriods = 500;

// Builds the one distribution that the benchmarks share. The periods are chained through the
// calendar, each starting where working time resumes after the one before, and are then handed to
// a data object that belongs to the owner.
struct Fixture
{
    Fixture()
        : owner(TestTimephasedOwner::make(kFirstMonday + 480, 0, 0))
    {
        PLCalendar& calendar = *owner->m_calendar;
        PLTimePhasedDataItemList periods;
        PLDateTime start = owner->m_start;
        for (int i = 0; i < kPeriods; ++i) {
            PLTimePhasedDataItem item;
            PLDateData record;
            // The record carries start and duration in and the finish out, so the calendar decides
            // where 480 working minutes end.
            record.start = start;
            record.duration = 480;
            calendar.calculateFinish(record);
            item.setStart(start);
            item.setFinish(record.finish);
            item.setDuration(480);
            // True for i = 24, 49, 74 and so on up to 499, which gives 20 splits among the 500
            // periods. The last period is one of them.
            const bool split = i % 25 == 24;
            item.setIsSplit(split);
            item.setModified(split);
            // Work cycles through 240, 360 and 480 with i % 3, so neighbouring periods differ. A
            // split carries none. The 480 working periods divide evenly over the three amounts,
            // 160 each, for a sum of 172,800.
            item.setRegularWork(split ? 0 : 240.0 + (i % 3) * 120.0);
            periods.append(item);
            // Moves from the end of this period to the next working start, so that nights and days
            // off fall between periods and not inside them.
            start = calendar.startForDate(record.finish, 0, false, false);
        }
        owner->m_finish = periods.last().finish();
        // The duration counts the split periods too: 480 * 500 = 240,000. The owner's work is set
        // to the same figure, which is more than the 172,800 held by the periods.
        owner->m_duration = 480 * kPeriods;
        owner->m_work = double(owner->m_duration);
        owner->m_units = 1;
        // The owner's dates, work and units are filled in before the data is created on it. The
        // summaries come last, once the periods and the finish are in place.
        data = PLTimephasedData::createWithParent(owner.get());
        data->setData(periods);
        data->setFinish(owner->m_finish);
        data->updateSummaries();
    }

    // Declared before the data, so it is destroyed after it: the data was created with a plain
    // pointer to this owner.
    std::shared_ptr<TestTimephasedOwner> owner;
    std::shared_ptr<PLTimephasedData> data;
};

// Built on the first call and kept until the program ends. Each benchmark calls it before its
// timed loop, so the construction is not measured. Since all of them share the instance, a
// benchmark that changed the data would alter the results of those run after it.
Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// Range arguments: 0 a week in the middle, 1 the last month, 2 the whole span.
void rangeFor(const benchmark::State& state, PLDateTime& from, PLDateTime& to)
{
    const PLTimephasedData& data = *fixture().data;
    switch (state.range(0)) {
    case 0:
        // 49 weeks after the first Monday is Monday, 15 December 2025, and the range runs to the
        // next Monday.
        from = kFirstMonday + 49 * PLMinutesPerWeek;
        to = from + PLMinutesPerWeek;
        break;
    case 1:
        to = data.finish();
        // Thirty calendar days back from the finish, days off included, so it holds fewer than
        // thirty periods.
        from = to - 30 * PLMinutesPerDay;
        break;
    // Catches argument 2 and every other value.
    default:
        from = data.start();
        to = data.finish();
        break;
    }
}

// The range is resolved before the loop, so that only the query is timed. DoNotOptimize keeps the
// compiler from dropping a call whose result is not used.
void BM_WorkingTimeInMinutes(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.workingTimeInMinutesFromDate(from, to, calendar));
}
BENCHMARK(BM_WorkingTimeInMinutes)->Arg(0)->Arg(1)->Arg(2);

void BM_DurationInMinutes(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.durationInMinutesFromDate(from, to, calendar));
}
BENCHMARK(BM_DurationInMinutes)->Arg(0)->Arg(1)->Arg(2);

void BM_SplitDurationInMinutes(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.splitDurationInMinutesFromDate(from, to, calendar));
}
BENCHMARK(BM_SplitDurationInMinutes)->Arg(0)->Arg(1)->Arg(2);

void BM_SummaryPeriod(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.timephasedDataFromDate(from, to, calendar));
}
BENCHMARK(BM_SummaryPeriod)->Arg(0)->Arg(1)->Arg(2);

// Fills a usage record for the range. The record is made anew in each pass, so no pass starts from
// the values of the last one, and its construction is part of the measured time.
void BM_RangeRecord(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state) {
        PLUsageDetailValue value;
        data.calcWorkAndDuration(&value, from, to, calendar);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_RangeRecord)->Arg(0)->Arg(1)->Arg(2);

// One day record in the middle of the data.
void BM_DayRecord(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    // Wednesday of the same week that range 0 covers.
    const PLDateTime day = kFirstMonday + 49 * PLMinutesPerWeek + 2 * PLMinutesPerDay;
    for (auto _ : state) {
        PLUsageDetailValue value;
        data.calcWorkAndDuration(&value, day, calendar);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_DayRecord);

void BM_FinishForWork(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    // Three quarters of the total, so that the search has to end inside the periods and not at
    // their end.
    const double work = data.work() * 0.75;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.calculateFinishForWork(calendar, work));
}
BENCHMARK(BM_FinishForWork);

void BM_FinishOfRecord(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner->calcCalendar();
    for (auto _ : state) {
        // The calculation writes its result into the record, so each pass starts with a fresh one.
        // Asking for the full duration from the start puts the finish at the far end of the data.
        PLDateData record;
        record.start = data.start();
        record.duration = data.duration();
        data.calculateFinish(&record, calendar);
        benchmark::DoNotOptimize(record.finish);
    }
}
BENCHMARK(BM_FinishOfRecord);

void BM_DurationForRegularWork(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    // Taken from the regular work alone, the quantity that the query below is asked about.
    const double work = data.regularWork() * 0.75;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.durationInMinutesForRegularWork(work, nullptr));
}
BENCHMARK(BM_DurationForRegularWork);

} // namespace
