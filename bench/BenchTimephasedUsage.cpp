// Per-day usage records after a recalculation: 10,000 assignments of 250 working days each build their
// arrays and hand every day to their task and resource. Run under /usr/bin/time -v for the peak memory.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedOwnerLinks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr PLDateTime kBenchMonday = dateTimeFromYearMonthDay(2025, 3, 3);
constexpr int kAssignments = 10000;
constexpr PLDuration kWorkingDays = 250;
constexpr int kTasks = 500;
constexpr int kResources = 100;

/// A plain owner: an assignment with fixed values, or a task or resource that collects days.
class BenchOwner : public PLTimephasedDataParent, public PLTimephasedOwnerLinks
{
public:
    BenchOwner(PLTimephasedOwnerKind kind, PLCalendar* calendar, PLDateTime start, PLDuration duration)
        : m_kind(kind)
        , m_calendar(calendar)
        , m_start(start)
        , m_duration(duration)
        , m_work(double(duration))
    {
        _PLDateData dates;
        dates.start = start;
        dates.duration = duration;
        calendar->calculateFinish(dates);
        m_finish = dates.finish;
    }

    std::shared_ptr<PLTimephasedData> data;
    PLTimephasedDataParent* task = nullptr;
    PLTimephasedDataParent* resource = nullptr;

    void timephasedStartDidChange(PLDateTime) override { }
    void timephasedFinishDidChange(PLDateTime) override { }
    double maxWorkInMinutesForDate(PLDateTime) override { return 0; }
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override
    {
        if (m_kind != PLTimephasedOwnerKind::Assignment)
            data->addUsageDetailValue(value, forDate, resourceType);
    }
    void calculateCosts(PLUsageDetailValue* value, PLDateTime, PLDateTime) override { value->cost += value->work; }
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
    double work() const override { return m_work; }
    void setWork(double work) override { m_work = work; }
    double actualWork() const override { return 0; }
    void setActualWork(double) override { }
    double remainingWork() const override { return m_work; }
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
    PLCalendar* calcCalendar() const override { return m_calendar; }
    PLTaskType taskType() const override { return PLTaskType::FixedUnits; }
    void setTaskType(PLTaskType) override { }
    PLResourceType resourceType() const override { return PLResourceType::Work; }
    bool shouldAdjustWork() const override { return true; }
    bool shouldRoundWork() const override { return true; }
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return m_kind; }

    PLTimephasedDataParent* timephasedTaskTarget() const override { return task; }
    PLTimephasedDataParent* timephasedResourceTarget() const override { return resource; }

private:
    PLTimephasedOwnerKind m_kind;
    PLCalendar* m_calendar;
    PLDateTime m_start;
    PLDateTime m_finish = PLNoDate;
    PLDuration m_duration;
    double m_work;
};

struct BenchProject
{
    std::shared_ptr<PLCalendar> calendar;
    std::vector<std::unique_ptr<BenchOwner>> tasks;
    std::vector<std::unique_ptr<BenchOwner>> resources;
    std::vector<std::unique_ptr<BenchOwner>> assignments;
};

std::unique_ptr<BenchOwner> collector(
    PLTimephasedOwnerKind kind, PLCalendar* calendar, PLDateTime start, PLDuration duration)
{
    auto owner = std::make_unique<BenchOwner>(kind, calendar, start, duration);
    owner->data = std::make_shared<PLTimephasedData>();
    owner->data->setParent(owner.get());
    owner->data->setStart(start);
    owner->data->setFinish(owner->finish());
    return owner;
}

BenchProject makeProject()
{
    BenchProject project;
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandartCalendarsForProject(nullptr, calendars);
    project.calendar = calendars.first();
    PLCalendar* calendar = project.calendar.get();
    const PLDateTime start = kBenchMonday + 8 * 60;
    // Tasks and resources cover every assignment's span (starts are staggered by up to four weeks).
    for (int i = 0; i < kTasks; ++i)
        project.tasks.push_back(collector(PLTimephasedOwnerKind::Task, calendar, start, (kWorkingDays + 20) * 480));
    for (int i = 0; i < kResources; ++i)
        project.resources.push_back(
            collector(PLTimephasedOwnerKind::Resource, calendar, start, (kWorkingDays + 20) * 480));
    for (int i = 0; i < kAssignments; ++i) {
        const PLDateTime assignmentStart = start + (i % 20) * 7 / 5 * PLMinutesPerDay;
        // Every fourth assignment is bell-shaped; a bell doubles the working span, so it starts at half.
        const bool bell = i % 4 == 0;
        auto owner = std::make_unique<BenchOwner>(PLTimephasedOwnerKind::Assignment, calendar, assignmentStart,
            bell ? kWorkingDays * 240 : kWorkingDays * 480);
        owner->task = project.tasks[size_t(i % kTasks)].get();
        owner->resource = project.resources[size_t(i % kResources)].get();
        owner->data = PLTimephasedData::createWithParent(owner.get());
        if (bell)
            owner->data->setWorkContour(PLWorkContour::Bell);
        project.assignments.push_back(std::move(owner));
    }
    return project;
}

void BM_TimephasedUsagePerDayArrays(benchmark::State& state)
{
    BenchProject project = makeProject();
    for (auto _ : state) {
        for (auto& owner : project.tasks)
            owner->data->initUsageDetailValues();
        for (auto& owner : project.resources)
            owner->data->initUsageDetailValues();
        for (auto& owner : project.assignments) {
            PLTimephasedData& data = *owner->data;
            data.updateUsageDetailValuesWithStart(data.start(), data.finish(), project.calendar.get());
        }
        for (auto& owner : project.tasks)
            owner->data->updateUsageCumulativeWork();
        benchmark::DoNotOptimize(project.assignments.back()->data->usageDetailValues().data());
    }
    state.counters["assignments"] = kAssignments;
    state.counters["days"] = double(project.assignments.front()->data->usageDetailValuesCount());
}

} // namespace

BENCHMARK(BM_TimephasedUsagePerDayArrays)->Unit(benchmark::kMillisecond)->Iterations(3);
