// Range calculations of a distribution of 500 periods (one working day each, every 25th a split) on the
// standard calendar: the work, duration and split minutes of a range, the summary period and usage
// records, and the finish of an amount of work or of a duration. Ranges of a week in the middle, of a
// month at the end and of the whole span show how the cost grows with the periods walked.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr PLDateTime kFirstMonday = dateTimeFromYearMonthDay(2025, 1, 6);
constexpr int kPeriods = 500;

class BenchOwner : public PLTimephasedDataParent
{
public:
    BenchOwner()
    {
        QList<std::shared_ptr<PLCalendar>> calendars;
        PLCalendar::createStandartCalendarsForProject(nullptr, calendars);
        m_calendar = calendars.first();
    }

    void timephasedStartDidChange(PLDateTime) override { }
    void timephasedFinishDidChange(PLDateTime) override { }
    double maxWorkInMinutesForDate(PLDateTime) override { return 0; }
    void addUsageDetailValue(PLUsageDetailValue, PLDateTime, PLResourceType) override { }
    void calculateCosts(PLUsageDetailValue*, PLDateTime, PLDateTime) override { }
    void calculateProgress(PLUsageDetailValue*, PLDateTime, PLDateTime) override { }
    bool durationEnumerated() const override { return false; }
    PLDateTime start() const override { return m_start; }
    void setStart(PLDateTime start) override { m_start = start; }
    PLDateTime finish() const override { return m_finish; }
    void setFinish(PLDateTime finish) override { m_finish = finish; }
    PLDateTime completeThrough() const override { return m_start; }
    void setCompleteThrough(PLDateTime) override { }
    PLDuration duration() const override { return m_duration; }
    void setDuration(PLDuration duration) override { m_duration = duration; }
    PLDuration splitDuration() const override { return 0; }
    void setSplitDuration(PLDuration) override { }
    PLDuration actualDuration() const override { return 0; }
    void setActualDuration(PLDuration) override { }
    PLDuration remainingDuration() const override { return m_duration; }
    PLTaskMode taskMode() const override { return PLTaskMode::Automatic; }
    void setTaskMode(PLTaskMode) override { }
    double work() const override { return double(m_duration); }
    void setWork(double) override { }
    double actualWork() const override { return 0; }
    void setActualWork(double) override { }
    double remainingWork() const override { return double(m_duration); }
    double overtimeWork() const override { return 0; }
    void setOvertimeWork(double) override { }
    double actualOvertimeWork() const override { return 0; }
    void setActualOvertimeWork(double) override { }
    double remainingOvertimeWork() const override { return 0; }
    double peakUnits() const override { return 1; }
    void setPeakUnits(double) override { }
    double units() const override { return 1; }
    double calcUnits() const override { return 1; }
    double overtimeWorkRatio() const override { return 0; }
    PLCalendar* calcCalendar() const override { return m_calendar.get(); }
    PLTaskType taskType() const override { return PLTaskType::FixedUnits; }
    void setTaskType(PLTaskType) override { }
    PLResourceType resourceType() const override { return PLResourceType::Work; }
    bool shouldAdjustWork() const override { return true; }
    bool shouldRoundWork() const override { return true; }
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Assignment; }

    PLDateTime m_start = kFirstMonday + 480;
    PLDateTime m_finish = PLNoDate;
    PLDuration m_duration = 0;
    std::shared_ptr<PLCalendar> m_calendar;
};

struct Fixture
{
    Fixture()
    {
        PLCalendar& calendar = *owner.m_calendar;
        PLTimePhasedDataItemList periods;
        PLDateTime start = owner.m_start;
        for (int i = 0; i < kPeriods; ++i) {
            PLTimePhasedDataItem item;
            _PLDateData record;
            record.start = start;
            record.duration = 480;
            calendar.calculateFinish(record);
            item.setStart(start);
            item.setFinish(record.finish);
            item.setDuration(480);
            const bool split = i % 25 == 24;
            item.setIsSplit(split);
            item.setModified(split);
            item.setRegularWork(split ? 0 : 240.0 + (i % 3) * 120.0);
            periods.append(item);
            start = calendar.startForDate(record.finish, 0, false, false);
        }
        owner.m_finish = periods.last().finish();
        owner.m_duration = 480 * kPeriods;
        data = PLTimephasedData::createWithParent(&owner);
        data->setData(periods);
        data->setFinish(owner.m_finish);
        data->updateSummaries();
    }

    BenchOwner owner;
    std::shared_ptr<PLTimephasedData> data;
};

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
        from = kFirstMonday + 49 * PLMinutesPerWeek;
        to = from + PLMinutesPerWeek;
        break;
    case 1:
        to = data.finish();
        from = to - 30 * PLMinutesPerDay;
        break;
    default:
        from = data.start();
        to = data.finish();
        break;
    }
}

void BM_WorkingTimeInMinutes(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner.calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.workingTimeInMinutesFromDate(from, to, calendar));
}
BENCHMARK(BM_WorkingTimeInMinutes)->Arg(0)->Arg(1)->Arg(2);

void BM_DurationInMinutes(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner.calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.durationInMinutesFromDate(from, to, calendar));
}
BENCHMARK(BM_DurationInMinutes)->Arg(0)->Arg(1)->Arg(2);

void BM_SplitDurationInMinutes(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner.calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.splitDurationInMinutesFromDate(from, to, calendar));
}
BENCHMARK(BM_SplitDurationInMinutes)->Arg(0)->Arg(1)->Arg(2);

void BM_SummaryPeriod(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner.calcCalendar();
    PLDateTime from = 0, to = 0;
    rangeFor(state, from, to);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.timephasedDataFromDate(from, to, calendar));
}
BENCHMARK(BM_SummaryPeriod)->Arg(0)->Arg(1)->Arg(2);

void BM_RangeRecord(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner.calcCalendar();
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
    PLCalendar* calendar = fixture().owner.calcCalendar();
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
    PLCalendar* calendar = fixture().owner.calcCalendar();
    const double work = data.work() * 0.75;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.calculateFinishForWork(calendar, work));
}
BENCHMARK(BM_FinishForWork);

void BM_FinishOfRecord(benchmark::State& state)
{
    PLTimephasedData& data = *fixture().data;
    PLCalendar* calendar = fixture().owner.calcCalendar();
    for (auto _ : state) {
        _PLDateData record;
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
    const double work = data.regularWork() * 0.75;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.durationInMinutesForRegularWork(work, nullptr));
}
BENCHMARK(BM_DurationForRegularWork);

} // namespace
