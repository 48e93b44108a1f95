// Per-day usage records after a recalculation: 10,000 assignments of 250 working days each build their
// arrays and hand every day to their task and resource. Run under /usr/bin/time -v for the peak memory.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/timephased/PLTimephasedData.h"
#include "support/TestTimephasedOwner.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr PLDateTime kBenchMonday = dateTimeFromYearMonthDay(2025, 3, 3);
constexpr int kAssignments = 10000;
constexpr PLDuration kWorkingDays = 250;
constexpr int kTasks = 500;
constexpr int kResources = 100;

struct BenchProject
{
    std::shared_ptr<PLCalendar> calendar;
    std::vector<std::shared_ptr<TestTimephasedOwner>> tasks;
    std::vector<std::shared_ptr<TestTimephasedOwner>> resources;
    std::vector<std::shared_ptr<TestTimephasedOwner>> assignments;
};

/// An owner on the project's calendar; every minute of work costs one.
std::shared_ptr<TestTimephasedOwner> benchOwner(
    PLTimephasedOwnerKind kind, const std::shared_ptr<PLCalendar>& calendar, PLDateTime start, PLDuration duration)
{
    auto owner = std::make_shared<TestTimephasedOwner>(calendar);
    owner->m_kind = kind;
    owner->m_start = start;
    owner->m_completeThrough = start;
    owner->m_duration = duration;
    owner->m_work = double(duration);
    owner->m_costPerMinute = 1;
    owner->updateFinish();
    return owner;
}

/// A task or resource that collects the days of its assignments.
std::shared_ptr<TestTimephasedOwner> collector(
    PLTimephasedOwnerKind kind, const std::shared_ptr<PLCalendar>& calendar, PLDateTime start, PLDuration duration)
{
    auto owner = benchOwner(kind, calendar, start, duration);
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
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    project.calendar = calendars.first();
    const std::shared_ptr<PLCalendar>& calendar = project.calendar;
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
        auto owner = benchOwner(PLTimephasedOwnerKind::Assignment, calendar, assignmentStart,
            bell ? kWorkingDays * 240 : kWorkingDays * 480);
        owner->m_taskTarget = project.tasks[size_t(i % kTasks)].get();
        owner->m_resourceTarget = project.resources[size_t(i % kResources)].get();
        owner->data = PLTimephasedData::createWithParent(owner.get());
        if (bell)
            owner->data->setWorkContour(PLWorkContour::Bell);
        project.assignments.push_back(std::move(owner));
    }
    return project;
}

/// One recalculation: every task and resource starts its days afresh and every assignment builds its own.
void recalculate(BenchProject& project)
{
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
    const PLUsageDetailValue day = project.assignments.back()->data->usageDetailValueForDate(kBenchMonday + 9 * 60);
    benchmark::DoNotOptimize(day);
}

void setCounters(benchmark::State& state, const BenchProject& project)
{
    state.counters["assignments"] = kAssignments;
    state.counters["days"] = double(project.assignments.front()->data->usageDetailValuesCount());
}

// The first calculation of a newly read project (its arrays made), then two recalculations.
void BM_TimephasedUsagePerDayArrays(benchmark::State& state)
{
    BenchProject project = makeProject();
    for (auto _ : state)
        recalculate(project);
    setCounters(state, project);
}

// The recalculation after an edit: the arrays of the last calculation exist.
void BM_TimephasedUsagePerDayArraysRecalculation(benchmark::State& state)
{
    BenchProject project = makeProject();
    recalculate(project);
    for (auto _ : state)
        recalculate(project);
    setCounters(state, project);
}

} // namespace

BENCHMARK(BM_TimephasedUsagePerDayArrays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TimephasedUsagePerDayArraysRecalculation)->Unit(benchmark::kMillisecond)->Iterations(5);
