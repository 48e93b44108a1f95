#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr PLDateTime Start = dateTimeFromYearMonthDay(2025, 1, 6) + 480;

/// Ten one-day holidays a year over three years of the project calendar.
void addHolidays(PLCalendar& calendar)
{
    for (int64_t year = 2025; year <= 2027; ++year) {
        for (int64_t month = 1; month <= 10; ++month) {
            auto holiday = PLCalendarException::createWithCalendar(&calendar);
            const PLDateTime day = dateTimeFromYearMonthDay(year, month, 14);
            holiday->setStart(day);
            holiday->setFinish(day);
            holiday->setExceptionType(1);
            holiday->setDailyFrequency(1);
            holiday->setOccurrences(1);
            calendar.addException(holiday);
        }
    }
}

/// How a generated project's tasks are arranged in the outline.
enum class Outline : int64_t {
    /// Three levels deep: a summary per 50 tasks, a sub-summary per 10.
    Nested = 0,
    /// Every task directly below the project summary task, as in an imported flat list.
    Flat = 1,
};

/// A project of `count` tasks in the given outline, with 1.5 links per work task of all four types with
/// lags, pointing forwards so that there is no cycle, one assignment per two work tasks spread over 20
/// resources, and one work task in 20 as late as possible. A flat outline has only work tasks.
std::unique_ptr<PLProject> generateProject(int64_t count, Outline outline)
{
    auto project = std::make_unique<PLProject>();
    project->setStartDate(Start);
    addHolidays(*project->projectCalendar());
    project->setMultipleLinks(true);
    project->setMultipleAssignments(true);
    QList<std::shared_ptr<PLResource>> resources;
    for (int index = 0; index < 20; ++index) {
        auto resource = PLResource::resourceWithProject(project.get());
        resource->setName(QStringLiteral("R%1").arg(index));
        project->insertResourceAtIndex(resource, index);
        resources.append(resource);
    }
    constexpr std::array types { PLLinkType::FinishToStart, PLLinkType::StartToStart, PLLinkType::FinishToFinish,
        PLLinkType::StartToFinish };
    constexpr std::array<int64_t, 4> lags { 0, 60, -120, 480 };
    std::shared_ptr<PLTask> summary;
    std::shared_ptr<PLTask> subSummary;
    QList<PLTask*> workTasks;
    int64_t linkCount = 0;
    for (int64_t index = 0; index < count; ++index) {
        auto task = PLTask::taskWithProject(project.get(), QStringLiteral("T%1").arg(index), Start, 480);
        task->setTaskMode(PLTaskMode::Automatic);
        project->appendTask(task);
        if (outline == Outline::Flat) {
            project->projectTask()->addChildTask(task);
        } else if (index % 50 == 0) {
            project->projectTask()->addChildTask(task);
            summary = task;
            continue;
        } else if (index % 10 == 0) {
            summary->addChildTask(task);
            subSummary = task;
            continue;
        } else {
            (subSummary ? subSummary : summary)->addChildTask(task);
        }
        const qsizetype position = workTasks.size();
        workTasks.append(task.get());
        if (position % 20 == 5)
            task->setConstraintType(PLConstraintType::AsLateAsPossible);
        for (int64_t back : { int64_t(1), int64_t(7) }) {
            if (back == 7 && position % 2 == 1)
                continue;
            if (position < back)
                continue;
            auto link = PLLink::linkWithProject(
                project.get(), workTasks[position - back], task.get(), types[linkCount % 4], lags[linkCount % 4]);
            project->addLink(link, false, false);
            ++linkCount;
        }
        if (position % 2 == 0) {
            auto assignment = PLAssignment::assignmentWithProject(
                project.get(), task.get(), resources[(position / 2) % resources.size()].get());
            project->addAssignment(assignment);
        }
    }
    project->setMultipleLinks(false);
    project->setMultipleAssignments(false);
    project->checkTasksForCircularReferences();
    project->setNeedsRebuild(true);
    project->recalcProject();
    return project;
}

/// One generated project per size and outline, shared by the benchmarks: building 100,000 tasks takes
/// longer than calculating them. The benchmark's first argument is the size, the second the outline.
PLProject* generatedProject(const benchmark::State& state)
{
    static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<PLProject>> projects;
    const int64_t count = state.range(0);
    const int64_t outline = state.range(1);
    auto& project = projects[{ count, outline }];
    if (!project)
        project = generateProject(count, Outline(outline));
    return project.get();
}

/// Every size in both outlines, the nested one first: a flat outline puts all its tasks below one summary,
/// the case in which the roll-up of the project summary task must still happen once per walk.
void sizesAndOutlines(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "tasks", "flat" });
    for (int64_t count : { 1000, 10000, 100000 }) {
        benchmark->Args({ count, int64_t(Outline::Nested) });
        benchmark->Args({ count, int64_t(Outline::Flat) });
    }
    benchmark->Unit(benchmark::kMillisecond);
}

// A recalculation after a structural edit: the cycle check, the chain rebuilt, then every pass.
void BM_RecalcWithRebuild(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    for (auto _ : state) {
        project->checkTasksForCircularReferences();
        project->setNeedsRebuild(true);
        project->recalcProject();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["links"] = double(project->links().size());
}
BENCHMARK(BM_RecalcWithRebuild)->Apply(sizesAndOutlines);

// A recalculation after a value edit: the chain is kept, every pass runs.
void BM_RecalcOfValues(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    for (auto _ : state) {
        project->setNeedsRecalc(true);
        project->recalcProject();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecalcOfValues)->Apply(sizesAndOutlines);

// A recalculation in which every task moves: the project start goes back and forth by a working day, so
// that the forward pass gives each task a new start and the task brings its finish and distribution along.
void BM_RecalcMovingEveryTask(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    bool later = false;
    for (auto _ : state) {
        later = !later;
        project->setStartDate(later ? Start + PLMinutesPerDay : Start);
    }
    project->setStartDate(Start);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecalcMovingEveryTask)->Apply(sizesAndOutlines);

// The calculation calendars of every task built again, as after loading a file.
void BM_RebuildCalcCalendars(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    for (auto _ : state) {
        for (const auto& task : project->tasks())
            task->rebuildCalcCalendar();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildCalcCalendars)->Apply(sizesAndOutlines);

// Every task with assignments takes its dates, work, costs and bar sections from them, as after loading.
void BM_TaskValuesFromAssignments(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    for (auto _ : state) {
        for (const auto& task : project->tasks()) {
            if (!task->assignments().isEmpty())
                task->calculateAllValuesFromAssignments();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TaskValuesFromAssignments)->Apply(sizesAndOutlines);

// Every summary rolled up from its children in one walk from the project summary task down.
void BM_SummaryRollUp(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    for (auto _ : state)
        project->projectTask()->calculateSummaryValues(true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SummaryRollUp)->Apply(sizesAndOutlines);
// The month cells of every summary task's usage row over the whole project, read from the per-day values
// after a recalculation: a cell costs the same whatever the number of days it spans.
void BM_SummaryUsageByMonth(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    const PLTask& projectTask = *project->projectTask();
    const PLDateTime first = startOfDay(projectTask.start());
    const PLDateTime last = projectTask.finish();
    constexpr PLDateTime Month = 30 * PLMinutesPerDay;
    int64_t cells = 0;
    for (auto _ : state) {
        double work = 0;
        for (const auto& task : project->tasks()) {
            if (!task->summary())
                continue;
            for (PLDateTime from = first; from < last; from += Month, ++cells)
                work += task->usageDetailValuesFromDate(from, from + Month, PLTimelineUnitType::Month).work;
        }
        benchmark::DoNotOptimize(work);
    }
    state.SetItemsProcessed(cells);
}
BENCHMARK(BM_SummaryUsageByMonth)->Apply(sizesAndOutlines);

// The hour cells of the project summary task over its first week, each summed from the distributions of
// the tasks that meet it.
void BM_ProjectUsageByHour(benchmark::State& state)
{
    PLProject* project = generatedProject(state);
    PLTask& projectTask = *project->projectTask();
    const PLDateTime first = startOfDay(projectTask.start());
    constexpr PLDateTime Hour = 60;
    int64_t cells = 0;
    for (auto _ : state) {
        double work = 0;
        for (PLDateTime from = first; from < first + 5 * PLMinutesPerDay; from += Hour, ++cells)
            work += projectTask.usageDetailValuesFromDate(from, from + Hour, PLTimelineUnitType::Hour).work;
        benchmark::DoNotOptimize(work);
    }
    state.SetItemsProcessed(cells);
}
BENCHMARK(BM_ProjectUsageByHour)->Apply(sizesAndOutlines);

/// The nested project of the size with costs (every resource at 1 per minute), baseline 0 saved for every
/// task and assignment, and the status date in the middle of the schedule: the case in which earned value
/// has something to compute for every started task.
PLProject* earnedValueProject(int64_t count)
{
    static std::map<int64_t, std::unique_ptr<PLProject>> projects;
    auto& project = projects[count];
    if (project)
        return project.get();
    project = generateProject(count, Outline::Nested);
    for (const auto& resource : project->resources()) {
        auto rate = PLResourceCostRateTableItem::costRateTableItem();
        rate->setEndDate(PLDistantFutureDateTime);
        rate->setStandardRate(1);
        resource->costRateTableA().clear();
        resource->addCostRateItems({ rate }, 0);
        resource->costRateTableDidChange(false);
    }
    // Every work task also carries a fixed cost, so that each has planned and actual cost by the day.
    for (const auto& task : project->tasks()) {
        if (!task->summary() && !task->isProjectTask())
            task->setFixedCost(100);
    }
    project->setNeedsRecalc(true);
    project->recalcProject();
    for (const auto& task : project->tasks())
        task->saveBaseline(0);
    for (const auto& assignment : project->assignments())
        assignment->saveBaseline(0);
    const PLTask& projectTask = *project->projectTask();
    const PLDateTime statusDate = projectTask.start() + (projectTask.finish() - projectTask.start()) / 2;
    project->setStatusDate(statusDate);
    // The work before the status date is done, the task across it half done.
    for (const auto& task : project->tasks()) {
        if (task->summary() || task->isProjectTask() || task->start() >= statusDate)
            continue;
        task->setPercentCompleteInternal(task->finish() <= statusDate ? 100 : 50);
    }
    project->setNeedsRecalc(true);
    project->recalcProject();
    return project.get();
}

// A recalculation of values with earned value to compute (baseline saved, status date in the middle).
void BM_RecalcWithEarnedValue(benchmark::State& state)
{
    PLProject* project = earnedValueProject(state.range(0));
    for (auto _ : state) {
        project->setNeedsRecalc(true);
        project->recalcProject();
    }
    state.counters["acwp"] = project->projectTask()->acwp();
    state.counters["bcwp"] = project->projectTask()->bcwp();
    state.counters["bcws"] = project->projectTask()->bcws();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecalcWithEarnedValue)->Arg(100000)->Unit(benchmark::kMillisecond);

// The earned-value step of that recalculation alone (the resources' sums cleared as the resource pass
// does): its share of the recalculation is the ratio of the two.
void BM_EarnedValueStepOnly(benchmark::State& state)
{
    PLProject* project = earnedValueProject(state.range(0));
    for (auto _ : state) {
        for (const auto& resource : project->resources())
            resource->calculateEVValues();
        project->projectTask()->calculateEVValues();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EarnedValueStepOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

/// A usage grid of rows x 52 weekly periods x the six usual lines, read through the batch answer.
template <typename Rows> double readUsageGrid(const Rows& rows, PLDateTime first)
{
    static const QStringList details { PLUsageDetailWork, PLUsageDetailRegularWork, PLUsageDetailActualWork,
        PLUsageDetailCost, PLUsageDetailActualCost, PLUsageDetailPeakUnits };
    constexpr PLDateTime Week = 7 * PLMinutesPerDay;
    double sum = 0;
    for (PLEntry* row : rows) {
        for (int64_t period = 0; period < 52; ++period) {
            const PLDateTime from = first + period * Week;
            sum += double(
                row->usageDetailValuesForDetails(details, true, from, from + Week, PLTimelineUnitType::Week).size());
        }
    }
    return sum;
}

/// The first 1,000 assignments of the costed 10,000-task project and their tasks, as usage rows.
std::pair<QList<PLEntry*>, QList<PLEntry*>> usageRows()
{
    PLProject* project = earnedValueProject(10000);
    QList<PLEntry*> assignments;
    QList<PLEntry*> tasks;
    for (const auto& assignment : project->assignments()) {
        if (assignments.size() == 1000)
            break;
        assignments.append(assignment.get());
        tasks.append(assignment->task());
    }
    return { assignments, tasks };
}

// 1,000 assignment rows x 52 weeks x 6 lines through the batch answer (goal: 200 ms at most).
void BM_AssignmentUsageGrid(benchmark::State& state)
{
    const auto rows = usageRows();
    const PLDateTime first = startOfWeek(earnedValueProject(10000)->projectTask()->start(), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(readUsageGrid(rows.first, first));
    state.SetItemsProcessed(state.iterations() * rows.first.size() * 52);
}
BENCHMARK(BM_AssignmentUsageGrid)->Unit(benchmark::kMillisecond);

// The same grid of the assignments' task rows, for comparison.
void BM_TaskUsageGrid(benchmark::State& state)
{
    const auto rows = usageRows();
    const PLDateTime first = startOfWeek(earnedValueProject(10000)->projectTask()->start(), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(readUsageGrid(rows.second, first));
    state.SetItemsProcessed(state.iterations() * rows.second.size() * 52);
}
BENCHMARK(BM_TaskUsageGrid)->Unit(benchmark::kMillisecond);

} // namespace
