#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "model/timephased/PLUsageDetailSums.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

// The values of the summary graphs of the current view, computed after every recalculation.
//
// A task-summary graph samples every entry of a subtree in every slot. Walking slot by slot would ask each
// of the 50,000 tasks of a large plan for each of 365 days; instead the entries are walked one by one, and
// each is asked only for the slots its dates (and its baseline's) meet: outside them its record is empty
// and would add no sample. An entry answers a period from the running sums of its per-day values, so a
// slot costs the same whatever its length. The samples reach each slot in the same order as a walk slot
// by slot would bring them (the outline order), so sums come out the same to the last bit. A standard
// deviation takes a second walk once the averages are known, instead of keeping every sample.

namespace {

enum class Column {
    Work,
    RegularWork,
    OvertimeWork,
    ActualWork,
    ActualOvertimeWork,
    BaseWork,
    WorkVariance,
    Cost,
    ActualCost,
    BaseCost,
    CostVariance,
    Other,
};

Column columnOf(const QString& identifier)
{
    static const QHash<QString, Column> columns {
        { PLUsageDetailWork, Column::Work },
        { PLUsageDetailRegularWork, Column::RegularWork },
        { PLUsageDetailOvertimeWork, Column::OvertimeWork },
        { PLUsageDetailActualWork, Column::ActualWork },
        { PLUsageDetailActualOvertimeWork, Column::ActualOvertimeWork },
        { PLUsageDetailBaseWork, Column::BaseWork },
        { PLUsageDetailWorkVariance, Column::WorkVariance },
        { PLUsageDetailCost, Column::Cost },
        { PLUsageDetailActualCost, Column::ActualCost },
        { PLUsageDetailBaseCost, Column::BaseCost },
        { PLUsageDetailCostVariance, Column::CostVariance },
    };
    return columns.value(identifier, Column::Other);
}

bool isBaselineColumn(Column column)
{
    return column == Column::BaseWork || column == Column::WorkVariance || column == Column::BaseCost
        || column == Column::CostVariance;
}

bool isWorkColumn(Column column)
{
    return column <= Column::WorkVariance;
}

/// The number a series takes from an entry's record u and its baseline record b.
double columnValue(
    Column column, const PLUsageDetailValue& u, const PLUsageDetailValue& b, double actualWork, bool costResource)
{
    if (costResource && isWorkColumn(column))
        return 0;
    switch (column) {
    case Column::Work:
        return u.work;
    case Column::RegularWork:
        return u.work - u.overtimeWork;
    case Column::OvertimeWork:
        return u.overtimeWork;
    case Column::ActualWork:
        return u.actualWork > 0 ? u.actualWork : 0;
    case Column::ActualOvertimeWork:
        return u.actualOvertimeWork > 0 ? u.actualOvertimeWork : 0;
    case Column::BaseWork:
        return b.hasValue ? b.work : 0;
    case Column::WorkVariance:
        return b.hasValue ? u.work - b.work : 0;
    case Column::Cost:
        return u.cost;
    case Column::ActualCost:
        // Actual cost shows only where the work done before the period lies within the actual work.
        return actualWork > 0 && u.cumulativeWork - u.work <= actualWork ? u.actualCost : 0;
    case Column::BaseCost:
        return b.hasValue ? b.cost : 0;
    case Column::CostVariance:
        return b.hasValue ? u.cost - b.cost : 0;
    case Column::Other:
        break;
    }
    return 0;
}

/// The record of a distribution for a period, as the task's own record is made: whole days from the
/// running sums, hours and minutes for the exact range.
PLUsageDetailValue periodRecord(const PLTimephasedData* data, PLDateTime start, PLDateTime finish, PLDateTime from,
    PLDateTime to, PLTimelineUnitType unit)
{
    PLUsageDetailValue value;
    if (!data || !isTimescaleUnit(unit) || !spanMeetsPeriod(start, finish, from, to, unit))
        return value;
    value = unit >= PLTimelineUnitType::Hour ? data->usageDetailValueFromDate(from, to)
                                             : data->usageDetailValueOfDays(from, to);
    settleHasValue(value);
    return value;
}

PLUsageDetailValue assignmentRecord(
    const PLAssignment& assignment, PLDateTime from, PLDateTime to, PLTimelineUnitType unit)
{
    return periodRecord(assignment.timephasedData(), assignment.start(), assignment.finish(), from, to, unit);
}

PLUsageDetailValue assignmentBaseRecord(
    const PLAssignment& assignment, PLDateTime from, PLDateTime to, PLTimelineUnitType unit)
{
    const PLBaseline* baseline = assignment.madeBaselineAtIndex(0);
    if (!baseline || isNoDate(baseline->start()))
        return {};
    return baselineFigures(
        periodRecord(baseline->timephasedData(), baseline->start(), baseline->finish(), from, to, unit));
}

struct Period
{
    PLDateTime from;
    PLDateTime to;
};

/// The dates a record of an entry can have anything in: [start, finish], widened to whole days.
struct Window
{
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;

    bool isEmpty() const { return isNoDate(start) || isNoDate(finish); }
    void add(PLDateTime s, PLDateTime f)
    {
        if (isNoDate(s) || isNoDate(f) || s == PLDistantFutureDateTime || f == PLDistantFutureDateTime)
            return;
        s = startOfDay(s);
        f = std::min(addMinutesToDate(startOfDay(f), PLMinutesPerDay), PLDistantFutureDateTime - 1);
        start = isEmpty() ? s : std::min(start, s);
        finish = isEmpty() ? f : std::max(finish, f);
    }
};

/// One pass of samples into the slots of a task-summary or resource-summary graph.
class GraphFill
{
public:
    enum class Pass { Samples, Deviations };

    GraphFill(PLSummaryGraph& graph, std::vector<Period> periods, PLTimelineUnitType unit)
        : m_periods(std::move(periods))
        , m_unit(unit)
    {
        for (const auto& value : graph.values()) {
            const Column column = columnOf(value->columnIdentifier());
            m_series.push_back({ value.get(), column, value->summaryType() == PLSummaryType::StandardDeviation });
            m_needsBaseline = m_needsBaseline || isBaselineColumn(column);
            m_onlySums = m_onlySums
                && (value->summaryType() == PLSummaryType::Sum || value->summaryType() == PLSummaryType::CumulativeSum);
            m_needsDeviation = m_needsDeviation || m_series.back().deviation;
        }
        for (Series& series : m_series) {
            auto& slots = series.value->values();
            for (size_t i = 0; i < slots.size() && i < m_periods.size(); ++i) {
                slots[i].start = m_periods[i].from;
                slots[i].finish = m_periods[i].to - PLMinutesPerDay;
            }
            if (series.deviation) {
                series.squares.assign(slots.size(), 0);
                series.samples.assign(slots.size(), 0);
            }
        }
    }

    bool onlySums() const { return m_onlySums; }
    bool needsBaseline() const { return m_needsBaseline; }
    bool needsDeviation() const { return m_needsDeviation; }
    void setPass(Pass pass) { m_pass = pass; }

    /// Samples of the subtree of the task, slot by slot in the outline order.
    void collectTask(PLTask& root)
    {
        if (m_onlySums) {
            for (size_t i = 0; i < m_periods.size(); ++i)
                sampleEntry(i, taskRecord(root, i), taskBaseRecord(root, i), root.actualWork(), false);
            return;
        }
        // Children first (a summary child with its own subtree), then the task's own assignments and fixed
        // cost: iterative, so that a deep or damaged outline neither overflows the stack nor loops.
        struct Frame
        {
            PLTask* task;
            qsizetype next;
        };
        QSet<const PLTask*> visited { &root };
        std::vector<Frame> stack { { &root, 0 } };
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const auto& children = frame.task->childTasks();
            if (frame.next < children.size()) {
                PLTask* child = children.at(frame.next++).get();
                if (!child || visited.contains(child))
                    continue;
                visited.insert(child);
                if (child->summary())
                    stack.push_back({ child, 0 });
                else
                    collectLeaf(*child);
                continue;
            }
            PLTask* task = frame.task;
            stack.pop_back();
            collectOwn(*task);
        }
    }

    /// Samples of the resource's assignments, one per assignment.
    void collectResource(const PLResource& resource)
    {
        const bool costResource = resource.type() == PLResourceType::Cost;
        for (const auto& assignment : resource.assignments()) {
            if (!assignment)
                continue;
            Window window;
            window.add(assignment->start(), assignment->finish());
            if (m_needsBaseline) {
                if (const PLBaseline* baseline = assignment->madeBaselineAtIndex(0))
                    window.add(baseline->start(), baseline->finish());
            }
            forSlotsIn(window, [&](size_t i) {
                const Period& p = m_periods[i];
                const PLUsageDetailValue u = assignmentRecord(*assignment, p.from, p.to, m_unit);
                const PLUsageDetailValue b
                    = m_needsBaseline ? assignmentBaseRecord(*assignment, p.from, p.to, m_unit) : PLUsageDetailValue {};
                sampleEntry(i, u, b, assignment->actualWork(), costResource);
            });
        }
    }

    /// Minimum, maximum and average of every slot once the samples are in.
    void settleAverages()
    {
        for (Series& series : m_series) {
            for (PLSummaryGraphDetailValue& slot : series.value->values()) {
                if (slot.minimum == PLSummaryGraphDetailValue::freshMinimum)
                    slot.minimum = 0;
                if (slot.maximum == PLSummaryGraphDetailValue::freshMaximum)
                    slot.maximum = 0;
                if (slot.count > 0)
                    slot.average = slot.sum / double(slot.count);
            }
        }
    }

    /// Deviations, running totals and the graph's extremes, slot by slot.
    void finish(PLSummaryGraph& graph)
    {
        const size_t count = m_periods.size();
        for (size_t i = 0; i < count; ++i) {
            for (Series& series : m_series) {
                auto& slots = series.value->values();
                if (i >= slots.size())
                    continue;
                PLSummaryGraphDetailValue& slot = slots[i];
                if (series.deviation && slot.count > 0 && series.samples[i] > 0)
                    slot.standardDeviation = std::sqrt(series.squares[i] / double(series.samples[i]));
                slot.cumulativeSum = slot.sum + series.value->lastSummaryValue();
                series.value->setLastSummaryValue(slot.cumulativeSum);
                graph.addToExtremes(slot);
            }
        }
        graph.settleExtremes();
    }

private:
    struct Series
    {
        PLSummaryGraphValue* value;
        Column column;
        bool deviation;
        /// Per slot while deviations are collected: the sum of squared distances and the samples seen.
        std::vector<double> squares = {};
        std::vector<uint64_t> samples = {};
    };

    PLUsageDetailValue taskRecord(PLTask& task, size_t i) const
    {
        return task.usageDetailValuesFromDate(m_periods[i].from, m_periods[i].to, m_unit);
    }

    PLUsageDetailValue taskBaseRecord(PLTask& task, size_t i) const
    {
        return m_needsBaseline ? task.baseUsageDetailValuesFromDate(m_periods[i].from, m_periods[i].to, m_unit)
                               : PLUsageDetailValue {};
    }

    /// Calls f with each slot that meets the window, in order.
    template <class F> void forSlotsIn(const Window& window, F f) const
    {
        if (window.isEmpty())
            return;
        const auto first = std::partition_point(
            m_periods.cbegin(), m_periods.cend(), [&](const Period& p) { return p.to <= window.start; });
        for (auto it = first; it != m_periods.cend() && it->from < window.finish; ++it)
            f(size_t(it - m_periods.cbegin()));
    }

    void collectLeaf(PLTask& task)
    {
        Window window;
        window.add(task.start(), task.finish());
        if (m_needsBaseline) {
            if (const PLBaseline* baseline = task.madeBaselineAtIndex(0))
                window.add(baseline->start(), baseline->finish());
        }
        forSlotsIn(window,
            [&](size_t i) { sampleEntry(i, taskRecord(task, i), taskBaseRecord(task, i), task.actualWork(), false); });
    }

    /// The task's own assignments and fixed cost, in every slot (a fixed cost counts even where it is 0).
    void collectOwn(PLTask& task)
    {
        const auto& assignments = task.assignments();
        const bool fixedCost = task.fixedCost() > 0;
        if (assignments.isEmpty() && !fixedCost)
            return;
        for (size_t i = 0; i < m_periods.size(); ++i) {
            const Period& p = m_periods[i];
            PLUsageDetailValue sum;
            if (assignments.isEmpty()) {
                task.calculateFixedCosts(&sum, p.from, p.to);
                sampleFixedCost(i, sum);
                continue;
            }
            PLUsageDetailValue base;
            for (const auto& assignment : assignments) {
                if (!assignment)
                    continue;
                const PLUsageDetailValue u = assignmentRecord(*assignment, p.from, p.to, m_unit);
                if (u.hasValue) {
                    sum.hasValue = true;
                    addCountedUsage(sum, u);
                }
                if (m_needsBaseline) {
                    const PLUsageDetailValue b = assignmentBaseRecord(*assignment, p.from, p.to, m_unit);
                    if (b.hasValue) {
                        base.hasValue = true;
                        addCountedBaselineUsage(base, b);
                    }
                }
            }
            if (fixedCost) {
                task.calculateFixedCosts(&sum, p.from, p.to);
                sum.hasValue = true;
            }
            sampleEntry(i, sum, base, task.actualWork(), false);
        }
    }

    void addSample(Series& series, size_t i, double v, bool counted)
    {
        PLSummaryGraphDetailValue& slot = series.value->values()[i];
        if (m_pass == Pass::Deviations) {
            if (series.deviation) {
                const double distance = v - slot.average;
                series.squares[i] += distance * distance;
                ++series.samples[i];
            }
            return;
        }
        if (counted)
            ++slot.count;
        else if (slot.count == 0)
            slot.count = 1;
        slot.sum += v;
        slot.hasValue = true;
        slot.minimum = std::min(slot.minimum, v);
        slot.maximum = std::max(slot.maximum, v);
    }

    void sampleEntry(
        size_t i, const PLUsageDetailValue& u, const PLUsageDetailValue& b, double actualWork, bool costResource)
    {
        if (i >= m_periods.size())
            return;
        if (!m_needsBaseline && (!u.hasValue || (u.work == 0 && u.cost == 0)))
            return;
        for (Series& series : m_series) {
            if (i >= series.value->values().size())
                continue;
            const bool baselinePresent
                = isBaselineColumn(series.column) && b.hasValue && !(costResource && isWorkColumn(series.column));
            if (!u.hasValue && !baselinePresent)
                continue;
            addSample(series, i, columnValue(series.column, u, b, actualWork, costResource), true);
        }
    }

    /// A task's fixed cost without assignments: cost series take it unfiltered, as at most one sample.
    void sampleFixedCost(size_t i, const PLUsageDetailValue& record)
    {
        for (Series& series : m_series) {
            if (i >= series.value->values().size())
                continue;
            if (series.column == Column::Cost)
                addSample(series, i, record.cost, false);
            else if (series.column == Column::ActualCost)
                addSample(series, i, record.actualCost, false);
        }
    }

    std::vector<Period> m_periods;
    PLTimelineUnitType m_unit;
    std::vector<Series> m_series;
    bool m_needsBaseline = false;
    bool m_onlySums = true;
    bool m_needsDeviation = false;
    Pass m_pass = Pass::Samples;
};

/// What every graph of one call reads of the configuration and the project.
struct TimeBase
{
    PLTimelineUnitType unit;
    uint64_t tile;
    uint32_t weekStart;
    int64_t fiscalStartMonth;
};

TimeBase timeBaseOf(const PLTimelineClientDisplayConfig& config, const PLProject& project)
{
    return { config.bottomUnit(), std::max<uint64_t>(config.timelineTileFactor(), 1), project.weekStartDay(),
        config.timelineNeedFiscalYear(2) ? project.fiscalYearStartMonth() : 1 };
}

std::pair<PLDateTime, PLDateTime> rangeOf(const PLSummaryGraph& graph, const PLTimelineClientDisplayConfig& config)
{
    if (graph.limitDateRange() && config.useCustomTimelineRange())
        return { config.customTimelineStartDateForCurrentUnit(), config.customTimelineFinishDateForCurrentUnit() };
    return { config.summariesStartDate(), config.summariesFinishDate() };
}

/// The periods of count slots of tile units each from first on.
std::vector<Period> periodsFrom(PLDateTime first, uint64_t count, uint64_t tile, PLTimelineUnitType unit)
{
    std::vector<Period> periods;
    periods.reserve(size_t(count));
    PLDateTime from = first;
    for (uint64_t i = 0; i < count; ++i) {
        const PLDateTime to = addTimescaleUnits(from, int64_t(tile), unit);
        if (to <= from)
            break;
        periods.push_back({ from, to });
        from = to;
    }
    return periods;
}

void computeSummaryGraph(PLSummaryGraph& graph, const PLTimelineClientDisplayConfig& config, const TimeBase& base)
{
    // The coarser of the graph's unit and the timescale's; the tile only when the graph is not coarser.
    const PLTimelineUnitType graphUnit = graph.summaryUnit();
    const PLTimelineUnitType unit = std::min(graphUnit, base.unit);
    const uint64_t tile = graphUnit >= base.unit ? base.tile : 1;
    const auto [start, finish] = rangeOf(graph, config);
    const PLDateTime first = fiscalTimescaleUnitStart(start, unit, base.weekStart, base.fiscalStartMonth);
    const uint64_t count = graph.initDetailValuesWithStart(first, finish, unit, tile);
    GraphFill fill(graph, periodsFrom(first, count, tile, unit), unit);
    const auto task = graph.summaryGraphType() == PLSummaryGraph::TaskSummary ? graph.summaryTask() : nullptr;
    const auto resource = graph.summaryGraphType() == PLSummaryGraph::ResourceSummary ? graph.resource() : nullptr;
    auto collect = [&] {
        if (task)
            fill.collectTask(*task);
        else if (resource)
            fill.collectResource(*resource);
    };
    collect();
    fill.settleAverages();
    if (fill.needsDeviation()) {
        fill.setPass(GraphFill::Pass::Deviations);
        collect();
    }
    fill.finish(graph);
}

/// Work of the resource against its working time, in the first series.
void computeUsageGraph(PLSummaryGraph& graph, const PLTimelineClientDisplayConfig& config, const TimeBase& base)
{
    const auto [start, finish] = rangeOf(graph, config);
    const uint64_t count = graph.initDetailValuesWithStart(start, finish, base.unit, base.tile);
    graph.peakUnits = 0;
    const auto resource = graph.resource();
    if (!resource || graph.values().isEmpty())
        return;
    // Periods start where the timescale's columns do, fiscal years and quarters included.
    const PLDateTime first = fiscalTimescaleUnitStart(start, base.unit, base.weekStart, base.fiscalStartMonth);
    const std::vector<Period> periods = periodsFrom(first, count, base.tile, base.unit);
    auto& slots = graph.values().first()->values();
    PLDateData dates;
    dates.durationEnumerated = resource->durationEnumerated();
    PLCalendar* calendar = resource->calendar();
    double work = 0;
    for (size_t i = 0; i < periods.size() && i < slots.size(); ++i) {
        const Period& p = periods[i];
        const PLUsageDetailValue usage = resource->usageDetailValuesFromDate(p.from, p.to, base.unit);
        work += usage.work;
        PLSummaryGraphDetailValue& slot = slots[i];
        slot.start = p.from;
        slot.finish = p.to - PLMinutesPerDay;
        slot.sum = usage.work;
        slot.cumulativeSum = work;
        dates.start = p.from;
        dates.finish = p.to;
        dates.duration = 0;
        if (calendar)
            calendar->calculateDuration(dates);
        slot.maximum = double(dates.duration);
        slot.average = dates.duration >= 1 ? usage.work / double(dates.duration) : 0;
        graph.peakUnits = std::max(graph.peakUnits, slot.average);
    }
}

PLTimelineClientDisplayConfig* visibleGraphConfig(const PLProject& project)
{
    auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project.currentConfig());
    // A hidden graph area shows nothing: its graphs are computed when it is shown again.
    if (!config || config->summaryGraphs().isEmpty() || !config->summaryGraphAreaVisible())
        return nullptr;
    return config;
}

} // namespace

void PLProject::updateSummaryGraphs()
{
    PLTimelineClientDisplayConfig* config = visibleGraphConfig(*this);
    if (!config)
        return;
    const TimeBase base = timeBaseOf(*config, *this);
    // A copy: nothing here changes the list, but the graphs must outlive the walk whatever happens.
    const QList<std::shared_ptr<PLSummaryGraph>> graphs = config->summaryGraphs();
    for (const auto& graph : graphs) {
        switch (graph->summaryGraphType()) {
        case PLSummaryGraph::TaskSummary:
        case PLSummaryGraph::ResourceSummary:
            computeSummaryGraph(*graph, *config, base);
            break;
        case PLSummaryGraph::ResourceUsage:
        case PLSummaryGraph::AutoResourceUsage:
            computeUsageGraph(*graph, *config, base);
            break;
        default:
            break;
        }
    }
}

void PLProject::updateAutoResourceGraph()
{
    PLTimelineClientDisplayConfig* config = visibleGraphConfig(*this);
    if (!config)
        return;
    for (const auto& graph : config->summaryGraphs()) {
        if (graph->summaryGraphType() == PLSummaryGraph::AutoResourceUsage && graph->resource()) {
            computeUsageGraph(*graph, *config, timeBaseOf(*config, *this));
            return;
        }
    }
}

void PLProject::updateTimelineRangeAndNotify(bool notify)
{
    for (const auto& config : std::as_const(m_viewDisplayConfigs)) {
        if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(config.get()))
            timeline->updateTimelineRange();
    }
    if (notify)
        notifyTimelineRangeUpdate();
}

void PLProject::notifyTimelineRangeUpdate()
{
    if (m_deferredRecalc.holdTimelineNotification) {
        m_deferredRecalc.timelineNotificationPending = true;
        return;
    }
    if (m_inFileLoad || !documentFinishedLoading())
        return;
    const auto* current = dynamic_cast<const PLTimelineClientDisplayConfig*>(currentConfig());
    if (current && !current->useCustomTimelineRange())
        postNotification(PLTimelineRangeDidChanged);
}
