/*
 * Checks the figures that summary graphs compute for each time slot from tasks, assignments and
 * resources. The base fixture offers helpers to build a plan, add graphs to the timeline
 * configuration and read one slot by date; a derived fixture adds a larger plan with a baseline
 * and some actual work. A test sets up plan and graphs first and then rebuilds, settles or updates
 * the project, because the slots show the result of the last computation. Results are compared
 * either with worked numbers or with a reference that collects the samples of each slot directly
 * from the tasks.
 */
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLLink.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// The values of the summary graphs: checked against a plain computation slot by slot (the way the
// values are defined), against worked figures, and for the rules of baselines, fixed and actual costs and
// resource usage.

constexpr auto Day = PLTimelineUnitType::Day;
constexpr auto Week = PLTimelineUnitType::Week;

using Graph = std::shared_ptr<PLSummaryGraph>;

class SummaryGraphComputation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Day 0 is a Monday, so day 5 is the first Saturday; the tests count their slots from
        // here.
        project.setStartDate(at(0, 8));
        config = dynamic_cast<PLTimelineClientDisplayConfig*>(project.currentConfig());
        // The cast gives null if the current configuration is of another type. The fatal check
        // then keeps the test body from using the pointer.
        ASSERT_TRUE(config);
        // Graphs are computed only while their area is visible; without this the slots would stay
        // empty.
        config->setSummaryGraphAreaVisible(true);
    }

    // A working day is 480 minutes, so 3 days become a duration of 1440.
    std::shared_ptr<PLTask> leaf(const QString& name, PLTask* parent, int64_t days)
    {
        auto task = appendTask(project, name, parent);
        task->setTaskMode(PLTaskMode::Automatic);
        task->setDuration(days * 480);
        return task;
    }

    // Units scale the work: 0.5 on a one-day task is 240 minutes. The assignment counts in the
    // project only once it has been added there.
    std::shared_ptr<PLAssignment> assign(PLTask& task, PLResource& resource, double units)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, &task, &resource, units);
        project.addAssignment(assignment);
        return assignment;
    }

    void link(PLTask& from, PLTask& to)
    {
        project.addLink(PLLink::linkWithProject(&project, &from, &to, PLLinkType::FinishToStart), false, false);
    }

    // Tests that look at work alone pass a rate of 0.
    std::shared_ptr<PLResource> worker(const QString& name, double rate)
    {
        auto resource = appendResource(project, name, PLResourceType::Work);
        resource->setStandardRate(rate);
        return resource;
    }

    // The current number of graphs serves as the index, so the new graph goes after those already
    // there.
    Graph taskGraph(const std::shared_ptr<PLTask>& task, const QList<std::pair<QString, PLSummaryType>>& series)
    {
        auto graph
            = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, int64_t(config->summaryGraphs().size()));
        graph->setSummaryTask(task);
        setSeries(*graph, series);
        return graph;
    }

    // Series are added until the list fits, but none are removed: a graph that already has more
    // keeps the extra ones unchanged.
    static void setSeries(PLSummaryGraph& graph, const QList<std::pair<QString, PLSummaryType>>& series)
    {
        while (graph.values().size() < series.size())
            graph.addNewValue();
        for (qsizetype i = 0; i < series.size(); ++i) {
            graph.valueAtIndex(i)->setColumnDescription(
                PLGridAssignmentColumns::detailUsageColumns().value(series.at(i).first));
            graph.valueAtIndex(i)->setSummaryType(series.at(i).second);
        }
    }

    // The slot is returned by value, so a result taken before a later computation does not change
    // with it.
    static PLSummaryGraphDetailValue slotAt(const PLSummaryGraph& graph, int series, PLDateTime date)
    {
        return graph.valueAtIndex(series)->usageDetailForDate(date);
    }

    // The document must be declared before the project reference, which is initialised from it.
    // The configuration is a plain pointer to an object obtained from the project, not owned here.
    PLDocument document;
    PLProject& project = *document.project();
    PLTimelineClientDisplayConfig* config = nullptr;
};

// A at full units works 480 minutes and B at half units 240, which makes a sum of 720 and an
// average of 360 over two samples.
TEST_F(SummaryGraphComputation, WorkedExampleOfThreeTasksOnADay)
{
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto a = leaf(QStringLiteral("A"), phase.get(), 1);
    auto b = leaf(QStringLiteral("B"), phase.get(), 1);
    leaf(QStringLiteral("C"), phase.get(), 1);
    assign(*a, *worker(QStringLiteral("Ann"), 0), 1.0);
    assign(*b, *worker(QStringLiteral("Ben"), 0), 0.5);
    // Both graphs show the same phase and column. The average needs one sample per task, while the
    // sum can be read from the phase itself, hence the different counts below.
    auto average = taskGraph(phase, { { PLUsageDetailWork, PLSummaryType::Average } });
    auto sum = taskGraph(phase, { { PLUsageDetailWork, PLSummaryType::Sum } });
    rebuildProject(project);

    const PLSummaryGraphDetailValue slot = slotAt(*average, 0, at(0, 0));
    // A slot's finish is the start of its last day, so for a slot of one day it equals the start.
    EXPECT_EQ(slot.start, at(0, 0));
    EXPECT_EQ(slot.finish, at(0, 0));
    EXPECT_EQ(slot.count, 2u); // C works nothing that day: no sample
    EXPECT_DOUBLE_EQ(slot.sum, 720);
    EXPECT_DOUBLE_EQ(slot.average, 360);
    EXPECT_DOUBLE_EQ(slot.minimum, 240);
    EXPECT_DOUBLE_EQ(slot.maximum, 480);
    // A sum alone reads the summary task's own record: one sample.
    const PLSummaryGraphDetailValue summed = slotAt(*sum, 0, at(0, 0));
    EXPECT_EQ(summed.count, 1u);
    EXPECT_DOUBLE_EQ(summed.sum, 720);

    // A day without samples: minimum, maximum and average 0.
    const PLSummaryGraphDetailValue idle = slotAt(*average, 0, at(1, 0));
    EXPECT_FALSE(idle.hasValue);
    EXPECT_EQ(idle.count, 0u);
    EXPECT_EQ(idle.minimum, 0);
    EXPECT_EQ(idle.maximum, 0);
    EXPECT_EQ(idle.average, 0);
    // These are the extremes over the whole graph, and the first day supplies both maxima.
    EXPECT_DOUBLE_EQ(average->maxSummaryValue, 720);
    EXPECT_DOUBLE_EQ(average->maxAverageValue, 360);
    EXPECT_EQ(average->minSummaryValue, 0);
}

// The samples of one slot, collected the way the values are defined: slot by slot, child by child.
struct Reference
{
    // Identifier of the column whose value is taken from each task.
    QString column;
    // True when any series of the graph shows a baseline column, not just this one, because that
    // changes which tasks count as samples for the other series too.
    bool needsBaseline;

    // The variance columns belong here as well, since they are differences from the baseline.
    static bool isBaseline(const QString& column)
    {
        return column == PLUsageDetailBaseWork || column == PLUsageDetailWorkVariance || column == PLUsageDetailBaseCost
            || column == PLUsageDetailCostVariance;
    }

    // The first argument is the slot's current usage and the second its baseline usage, while the
    // actual work is that of the whole task. Without a baseline, the baseline and variance columns
    // give 0.
    double value(const PLUsageDetailValue& u, const PLUsageDetailValue& b, double actualWork) const
    {
        if (column == PLUsageDetailWork)
            return u.work;
        if (column == PLUsageDetailRegularWork)
            return u.work - u.overtimeWork;
        if (column == PLUsageDetailActualWork)
            return std::max(u.actualWork, 0.0);
        if (column == PLUsageDetailBaseWork)
            return b.hasValue ? b.work : 0;
        if (column == PLUsageDetailWorkVariance)
            return b.hasValue ? u.work - b.work : 0;
        if (column == PLUsageDetailCost)
            return u.cost;
        // Cumulative work minus the slot's own work is the work planned before the slot. With 480
        // done and days of 480, the second day has 480 before it and still counts; the third has
        // 960 and gives 0.
        if (column == PLUsageDetailActualCost)
            return actualWork > 0 && u.cumulativeWork - u.work <= actualWork ? u.actualCost : 0;
        if (column == PLUsageDetailBaseCost)
            return b.hasValue ? b.cost : 0;
        if (column == PLUsageDetailCostVariance)
            return b.hasValue ? u.cost - b.cost : 0;
        return 0;
    }

    // Summary children are descended into and give no sample of their own, so nested work is
    // counted once, through its leaf tasks.
    void collect(PLTask& task, PLDateTime from, PLDateTime to, PLTimelineUnitType unit, std::vector<double>& out) const
    {
        for (const auto& child : task.childTasks()) {
            if (child->summary()) {
                collect(*child, from, to, unit, out);
                continue;
            }
            const PLUsageDetailValue u = child->usageDetailValuesFromDate(from, to, unit);
            const PLUsageDetailValue b
                = needsBaseline ? child->baseUsageDetailValuesFromDate(from, to, unit) : PLUsageDetailValue {};
            // Without a baseline column, a task with neither work nor cost in the slot is no
            // sample and does not lower the average.
            if (!needsBaseline && (!u.hasValue || (u.work == 0 && u.cost == 0)))
                continue;
            // With a baseline column in the graph, a task with current usage counts even when its
            // work and cost are 0. A task that has only a baseline in the slot counts just for the
            // baseline columns.
            if (u.hasValue || (isBaseline(column) && b.hasValue))
                out.push_back(value(u, b, child->actualWork()));
        }
    }
};

// The root has to be a summary task, since samples are collected from its children and not from
// itself.
void expectSameAsReference(const PLSummaryGraph& graph, PLTask& root, PLTimelineUnitType unit)
{
    // The whole graph is searched before any series is compared, because one baseline column
    // changes the samples of the others.
    bool needsBaseline = false;
    for (const auto& series : graph.values())
        needsBaseline = needsBaseline || Reference::isBaseline(series->columnIdentifier());
    uint64_t samplesSeen = 0;
    for (const auto& series : graph.values()) {
        const Reference reference { series->columnIdentifier(), needsBaseline };
        // The running total starts again for each series and must match the cumulative sum slot by
        // slot.
        double running = 0;
        for (const PLSummaryGraphDetailValue& slot : series->values()) {
            SCOPED_TRACE(
                testing::Message() << series->columnIdentifier().toStdString() << " " << testing::PrintToString(slot));
            std::vector<double> samples;
            // The end is worked out from the start, as the slot's finish is only the start of its
            // last day. One unit is added, so this fits graphs with a tile factor of 1.
            reference.collect(root, slot.start, addTimescaleUnits(slot.start, 1, unit), unit, samples);
            samplesSeen += samples.size();
            const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
            running += sum;
            // If the counts differ, comparing the figures below would mean little, so the function
            // returns here.
            ASSERT_EQ(slot.count, samples.size());
            EXPECT_EQ(slot.hasValue, !samples.empty());
            EXPECT_DOUBLE_EQ(slot.sum, sum);
            EXPECT_DOUBLE_EQ(slot.cumulativeSum, running);
            // Mean, minimum and maximum cannot be taken from an empty list; skipping avoids a
            // division by zero and reading past the end.
            if (samples.empty()) {
                EXPECT_EQ(slot.minimum, 0);
                EXPECT_EQ(slot.maximum, 0);
                continue;
            }
            const double mean = sum / double(samples.size());
            double squares = 0;
            for (const double x : samples)
                squares += (x - mean) * (x - mean);
            EXPECT_DOUBLE_EQ(slot.minimum, *std::min_element(samples.begin(), samples.end()));
            EXPECT_DOUBLE_EQ(slot.maximum, *std::max_element(samples.begin(), samples.end()));
            EXPECT_DOUBLE_EQ(slot.average, mean);
            // The deviation is compared only for series that ask for it. It divides by the number
            // of samples: 480 and 240 have mean 360 and squares adding up to 28800, and the root
            // of 14400 is 120.
            if (series->summaryType() == PLSummaryType::StandardDeviation) {
                EXPECT_NEAR(slot.standardDeviation, std::sqrt(squares / double(samples.size())), 1e-9);
            }
        }
    }
    // A comparison of empty slots proves nothing.
    EXPECT_GT(samplesSeen, 5u);
}

class SummaryGraphAgainstReference : public SummaryGraphComputation
{
protected:
    void SetUp() override
    {
        SummaryGraphComputation::SetUp();
        project.setMultipleLinks(true);
        auto ann = worker(QStringLiteral("Ann"), 1.0);
        auto ben = worker(QStringLiteral("Ben"), 0.5);
        // Two phases of chained tasks of different lengths and loads, one of them nested a level deeper,
        // and a task without work.
        phase1 = appendTask(project, QStringLiteral("Phase 1"));
        phase2 = appendTask(project, QStringLiteral("Phase 2"));
        auto inner = appendTask(project, QStringLiteral("Inner"), phase2.get());
        // Units of 0 mean no assignment, so the last row gives a task without work. The order of
        // the rows is also the index into the leaves.
        const struct
        {
            PLTask* parent;
            int64_t days;
            double annUnits;
            double benUnits;
        } tasks[] = {
            { phase1.get(), 3, 1.0, 0 },
            { phase1.get(), 2, 0.5, 1.0 },
            { phase1.get(), 4, 0, 0.25 },
            { phase2.get(), 1, 1.0, 1.0 },
            { phase2.get(), 6, 0.75, 0 },
            { inner.get(), 2, 0, 1.0 },
            { inner.get(), 5, 1.0, 0.5 },
            { phase1.get(), 2, 0, 0 },
        };
        std::shared_ptr<PLTask> previous;
        for (const auto& t : tasks) {
            // The name uses the count before the task is appended, so T0 is the first leaf and
            // names match indexes.
            auto task = leaf(QStringLiteral("T%1").arg(leaves.size()), t.parent, t.days);
            if (t.annUnits > 0)
                assign(*task, *ann, t.annUnits);
            if (t.benUnits > 0)
                assign(*task, *ben, t.benUnits);
            // Only neighbours under the same parent are linked. This gives the chains T0, T1, T2,
            // then T3, T4, then T5, T6, and leaves T7 free.
            if (previous && previous->summaryTask() == t.parent)
                link(*previous, *task);
            previous = task;
            leaves.append(task);
        }
        project.setMultipleLinks(false);
        // The plan has to be computed before the baseline is saved, or the baseline would not hold
        // the scheduled values.
        rebuildProject(project);
        // A baseline of this plan, then a longer task and some work done.
        for (const auto& task : project.tasks()) {
            task->saveBaseline(0);
            for (const auto& assignment : task->assignments())
                assignment->saveBaseline(0);
        }
        // T1 grows from 2 days to 4 after the baseline was saved, so the variance columns have
        // differences to show.
        leaves[1]->setDuration(4 * 480);
        // T0 has 1440 minutes for Ann; 600 done covers the first day and 120 minutes of the
        // second.
        leaves[0]->setActualWork(600);
        leaves[0]->actualWorkDidChange();
        settleProject(project);
    }

    std::shared_ptr<PLTask> phase1;
    std::shared_ptr<PLTask> phase2;
    QList<std::shared_ptr<PLTask>> leaves;
};

// Each case adds a graph, computes it and compares it with the reference, for roots at different
// levels and for slots of a day or a week.
TEST_F(SummaryGraphAgainstReference, EverySummaryTypeAndColumnBySlot)
{
    const QList<std::pair<QString, PLSummaryType>> plain = {
        { PLUsageDetailWork, PLSummaryType::Average },
        { PLUsageDetailCost, PLSummaryType::StandardDeviation },
        { PLUsageDetailRegularWork, PLSummaryType::CumulativeSum },
        { PLUsageDetailActualWork, PLSummaryType::Maximum },
        { PLUsageDetailActualCost, PLSummaryType::Minimum },
    };
    // A baseline column makes every entry with a value or a baseline a sample, for every series.
    const QList<std::pair<QString, PLSummaryType>> withBaseline = {
        { PLUsageDetailWork, PLSummaryType::StandardDeviation },
        { PLUsageDetailBaseWork, PLSummaryType::Average },
        { PLUsageDetailWorkVariance, PLSummaryType::Minimum },
        { PLUsageDetailBaseCost, PLSummaryType::Maximum },
        { PLUsageDetailCostVariance, PLSummaryType::Sum },
    };
    const auto root = project.projectTask();
    const struct
    {
        const char* name;
        std::shared_ptr<PLTask> task;
        QList<std::pair<QString, PLSummaryType>> series;
        PLTimelineUnitType unit;
    } cases[] = {
        { "project by day", root, plain, Day },
        { "phase by day", phase2, plain, Day },
        { "baseline by day", root, withBaseline, Day },
        { "project by week", root, plain, Week },
        { "baseline by week", phase1, withBaseline, Week },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = taskGraph(c.task, c.series);
        graph->setSummaryUnit(c.unit);
        project.updateSummaryGraphs();
        // Guards against a graph with hardly any slots, for which the comparison would pass
        // without checking much.
        ASSERT_GT(graph->detailValuesCount(), 2u);
        expectSameAsReference(*graph, *c.task, c.unit);
        // Removing the graph leaves the next case with a configuration that holds only its own.
        config->removeSummaryGraph(graph);
    }
}

TEST_F(SummaryGraphAgainstReference, ARecalculationRecomputesTheGraphs)
{
    auto graph = taskGraph(phase1, { { PLUsageDetailWork, PLSummaryType::Average } });
    project.updateSummaryGraphs();
    const double before = graph->maxCummulativeSummaryValue;
    EXPECT_GT(before, 0);
    // T2 doubles from 4 days to 8 with Ben still at a quarter, so the phase holds more work and
    // its highest cumulative value must rise.
    leaves[2]->setDuration(8 * 480);
    leaves[2]->durationDidChange();
    settleProject(project);
    EXPECT_GT(graph->maxCummulativeSummaryValue, before);
    expectSameAsReference(*graph, *phase1, Day);

    // A hidden graph area is not computed; showing it computes the graphs again.
    config->setSummaryGraphAreaVisible(false);
    // The old slots are cleared first; otherwise they would remain and hide whether settling
    // computed anything.
    graph->clearDetailValues();
    settleProject(project);
    EXPECT_EQ(graph->detailValuesCount(), 0u);
    // No settling follows, so making the area visible has to start the computation by itself.
    config->setSummaryGraphAreaVisible(true);
    EXPECT_GT(graph->detailValuesCount(), 0u);
}

TEST_F(SummaryGraphComputation, FixedCostOfASummaryWithoutAssignmentsCountsOnce)
{
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto a = leaf(QStringLiteral("A"), phase.get(), 2);
    auto b = leaf(QStringLiteral("B"), phase.get(), 2);
    assign(*a, *worker(QStringLiteral("Ann"), 1.0), 1.0);
    assign(*b, *worker(QStringLiteral("Ben"), 1.0), 1.0);
    phase->setFixedCost(100);
    phase->setFixedCostAccrual(PLCostAccrual::Start);
    auto graph = taskGraph(
        phase, { { PLUsageDetailCost, PLSummaryType::Average }, { PLUsageDetailWork, PLSummaryType::Average } });
    rebuildProject(project);

    const PLSummaryGraphDetailValue withWork = slotAt(*graph, 0, at(0, 0));
    PLUsageDetailValue fixed;
    // The day's share is asked from the phase itself instead of assuming that the full 100 falls
    // on this day. The check that it is above 0 keeps the comparison below from passing without a
    // fixed cost.
    phase->calculateFixedCosts(&fixed, at(0, 0), at(1, 0));
    ASSERT_GT(fixed.cost, 0);
    const double costA = a->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day).cost;
    const double costB = b->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day).cost;
    // Two samples of the tasks; the fixed cost adds to the sum but not to the count.
    EXPECT_EQ(withWork.count, 2u);
    EXPECT_DOUBLE_EQ(withWork.sum, costA + costB + fixed.cost);
    // The fixed cost is part of the sum being averaged, but the divisor stays at the two tasks.
    EXPECT_DOUBLE_EQ(withWork.average, withWork.sum / 2);
    // The work series takes nothing of it.
    EXPECT_EQ(slotAt(*graph, 1, at(0, 0)).count, 2u);
    // Both tasks work a full day: 2 times 480.
    EXPECT_DOUBLE_EQ(slotAt(*graph, 1, at(0, 0)).sum, 960);

    // A day without work: the fixed cost is its one sample, even where it is 0.
    const PLSummaryGraphDetailValue idle = slotAt(*graph, 0, at(3, 0));
    EXPECT_EQ(idle.count, 1u);
    EXPECT_TRUE(idle.hasValue);
    EXPECT_EQ(idle.sum, 0);
    EXPECT_FALSE(slotAt(*graph, 1, at(3, 0)).hasValue);
}

TEST_F(SummaryGraphComputation, ActualCostShowsOnlyWithinTheWorkDone)
{
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto a = leaf(QStringLiteral("A"), phase.get(), 3);
    assign(*a, *worker(QStringLiteral("Ann"), 1.0), 1.0);
    // B has no assignment and gives no sample, so the maximum is A's value alone.
    leaf(QStringLiteral("B"), phase.get(), 3);
    auto graph = taskGraph(phase, { { PLUsageDetailActualCost, PLSummaryType::Maximum } });
    rebuildProject(project);
    const PLDateTime days[] = { at(0, 0), at(1, 0), at(2, 0) };
    // With 720 done, day 0 has no work before it and day 1 has 480, so both count, while day 2 has
    // 960 and shows 0. The value 480 tests the boundary, where day 1 still counts, and 0 rules out
    // even the first day.
    for (const double done : { 0.0, 480.0, 720.0, 1440.0 }) {
        SCOPED_TRACE(done);
        a->setActualWork(int64_t(done));
        a->actualWorkDidChange();
        settleProject(project);
        for (int i = 0; i < 3; ++i) {
            const PLUsageDetailValue u = a->usageDetailValuesFromDate(days[i], days[i] + PLMinutesPerDay, Day);
            // The day's actual cost counts when the work before the day is within the work done.
            const bool counts = done > 0 && u.cumulativeWork - u.work <= done;
            EXPECT_DOUBLE_EQ(slotAt(*graph, 0, days[i]).maximum, counts ? u.actualCost : 0) << "day " << i;
        }
    }
}

TEST_F(SummaryGraphComputation, SummaryUnitAgainstTheTimescale)
{
    // The task holds 30 times 480, that is 14400 minutes, long enough to fill several slots of
    // each unit.
    auto a = leaf(QStringLiteral("A"), nullptr, 30);
    assign(*a, *worker(QStringLiteral("Ann"), 0), 1.0);
    auto graph = taskGraph(project.projectTask(), { { PLUsageDetailWork, PLSummaryType::Sum } });
    rebuildProject(project);
    const struct
    {
        // The first two fields set the timescale and the third the graph's own unit; the last two
        // are the slot length to expect. In the second case a two-week timescale is coarser than a
        // day, so slots last two weeks.
        PLTimelineUnitType bottom;
        uint64_t tile;
        PLTimelineUnitType summaryUnit;
        PLTimelineUnitType slotUnit;
        int64_t slotTiles;
    } cases[] = {
        // A coarser summary unit wins with tile 1; a finer one takes the timescale's unit and tile.
        { Day, 2, PLTimelineUnitType::Month, PLTimelineUnitType::Month, 1 },
        { Week, 2, Day, Week, 2 },
        { Day, 3, Day, Day, 3 },
    };
    for (const auto& c : cases) {
        config->setTimelineUnitType(c.bottom, 2);
        config->setTimelineTileFactor(c.tile);
        graph->setSummaryUnit(c.summaryUnit);
        project.updateSummaryGraphs();
        const auto& slots = graph->values().first()->values();
        ASSERT_GT(slots.size(), 1u);
        // The last slot has no successor to compare with. Adding 1 to the index, rather than
        // subtracting from the unsigned size, avoids an underflow.
        for (size_t i = 0; i + 1 < slots.size(); ++i) {
            EXPECT_EQ(slots[i + 1].start, addTimescaleUnits(slots[i].start, c.slotTiles, c.slotUnit));
            // A slot of two weeks that starts on day 0 finishes on day 13, as the next one starts
            // on day 14.
            EXPECT_EQ(slots[i].finish, slots[i + 1].start - PLMinutesPerDay);
        }
        double total = 0;
        for (const auto& slot : slots)
            total += slot.sum;
        // However the slots are cut, they must add up to the whole work; minutes lost or counted
        // twice at an edge would show here.
        EXPECT_DOUBLE_EQ(total, 30 * 480);
    }
}

TEST_F(SummaryGraphComputation, ResourceGraphs)
{
    auto ann = worker(QStringLiteral("Ann"), 1.0);
    auto budget = appendResource(project, QStringLiteral("Budget"), PLResourceType::Cost);
    auto a = leaf(QStringLiteral("A"), nullptr, 5);
    auto b = leaf(QStringLiteral("B"), nullptr, 2);
    assign(*a, *ann, 1.0);
    assign(*b, *ann, 0.5);
    assign(*a, *budget, 1.0);
    auto usage = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 0);
    usage->setResource(ann);
    auto costUsage = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 1);
    costUsage->setResource(budget);
    // The graph is added as a task summary and then switched, so changing the type afterwards has
    // to work too.
    auto summary = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 2);
    summary->setSummaryGraphType(PLSummaryGraph::ResourceSummary);
    summary->setResource(ann);
    setSeries(*summary, { { PLUsageDetailWork, PLSummaryType::Average } });
    rebuildProject(project);

    // Monday: 480 of A and 240 of B against 480 working minutes.
    const PLSummaryGraphDetailValue monday = slotAt(*usage, 0, at(0, 0));
    // In a usage graph the maximum holds the resource's working minutes and the average the units
    // in use: 720 / 480 = 1.5. Its sample count stays 0.
    EXPECT_DOUBLE_EQ(monday.sum, 720);
    EXPECT_DOUBLE_EQ(monday.maximum, 480);
    EXPECT_DOUBLE_EQ(monday.average, 1.5);
    EXPECT_DOUBLE_EQ(usage->peakUnits, 1.5);
    EXPECT_EQ(monday.count, 0u);
    // Saturday has no working time.
    EXPECT_EQ(slotAt(*usage, 0, at(5, 0)).average, 0);
    EXPECT_EQ(slotAt(*usage, 0, at(5, 0)).maximum, 0);
    double cumulative = 0;
    for (const auto& slot : usage->values().first()->values()) {
        cumulative += slot.sum;
        EXPECT_DOUBLE_EQ(slot.cumulativeSum, cumulative);
    }
    // A cost resource shows no work and no units.
    for (const auto& slot : costUsage->values().first()->values()) {
        EXPECT_EQ(slot.sum, 0);
        EXPECT_EQ(slot.average, 0);
    }
    EXPECT_EQ(costUsage->peakUnits, 0);

    // The resource summary: one sample per assignment.
    const PLSummaryGraphDetailValue perAssignment = slotAt(*summary, 0, at(0, 0));
    EXPECT_EQ(perAssignment.count, 2u);
    // The two assignments give 480 and 240, so the average is 360.
    EXPECT_DOUBLE_EQ(perAssignment.average, 360);
    // B lasts two days, so by day 3 only the assignment to A is left.
    EXPECT_EQ(slotAt(*summary, 0, at(3, 0)).count, 1u);
}

TEST_F(SummaryGraphComputation, FiscalQuartersForEveryResourceGraph)
{
    project.setFiscalYearStartMonth(2);
    auto ann = worker(QStringLiteral("Ann"), 0);
    // 200 working days are 40 weeks, enough to cross several quarter starts.
    auto a = leaf(QStringLiteral("A"), nullptr, 200);
    assign(*a, *ann, 1.0);
    config->setTimelineUnitType(PLTimelineUnitType::Quarter, 2);
    // The bottom tier counts fiscal quarters: the first quarter format that does.
    const auto [first, count]
        = PLTimelineClientDisplayConfig::formatRangeForTimelineUnitType(PLTimelineUnitType::Quarter);
    // Formats are tried in turn until the bottom tier needs the fiscal year. If none does, the
    // loop ends at the end of the range and the check below fails.
    for (int64_t format = first; format < first + count && !config->timelineNeedFiscalYear(2); ++format)
        config->setTimelineDisplayFormat(uint64_t(format), 2);
    ASSERT_TRUE(config->timelineNeedFiscalYear(2));
    auto usage = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 0);
    usage->setResource(ann);
    config->showAutoResourceUsageGraph(ann);
    auto automatic = config->autoResourceUsageGraph();
    ASSERT_TRUE(automatic);
    automatic->setAutoResource(ann);
    rebuildProject(project);

    // Both graphs, whichever computed last, start their slots in February, May, August and November.
    for (int round = 0; round < 2; ++round) {
        // Each round ends with a different update call and then checks both graphs, so one update
        // cannot spoil the slots of the other unnoticed.
        if (round == 0)
            project.updateSummaryGraphs();
        else
            project.updateAutoResourceGraph();
        for (const Graph& graph : { usage, automatic }) {
            const auto& slots = graph->values().first()->values();
            ASSERT_FALSE(slots.empty());
            for (const auto& slot : slots) {
                const int64_t month = monthOfDateTime(slot.start);
                // February gives 12 % 3 = 0 and November 21 % 3 = 0, while a calendar quarter
                // starting in January gives 11 % 3 = 2 and fails. The added 12 keeps January from
                // going negative.
                EXPECT_EQ((month - 2 + 12) % 3, 0) << "slot of month " << month;
            }
        }
    }
}

} // namespace
