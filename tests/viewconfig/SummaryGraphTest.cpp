/*
 * Tests a summary graph that belongs to a Gantt display configuration, from its defaults to its
 * archive. The fixture adds one task summary graph and clears the undo stack, so each test starts
 * with nothing to undo. One group of tests lays out time slots and looks them up by date; another
 * changes the graph and its series and compares full snapshots after undo and redo. The archive
 * tests read back a live graph as well as records written key by key through storedGraph() and
 * storedSeries(), which stand for older or damaged files.
 */
#include "ViewConfigTestSupport.h"
#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLArchivedColor.h"
#include "styles/PLColor.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Graph = std::shared_ptr<PLSummaryGraph>;

constexpr auto year = PLTimelineUnitType::Year, quarter = PLTimelineUnitType::Quarter,
               month = PLTimelineUnitType::Month, week = PLTimelineUnitType::Week, day = PLTimelineUnitType::Day,
               hour = PLTimelineUnitType::Hour, minute = PLTimelineUnitType::Minute;

const PLDateTime march13 = dateTimeFromYearMonthDay(2024, 3, 13);

class SummaryGraphTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        // Dates count in minutes: the project runs from 08:00 on 13 March to the midnight that
        // begins 2 April (13 + 20 days). The timeline range is updated after the dates are in
        // place.
        project.setEffectiveDates(march13 + 8 * 60, march13 + 20 * PLMinutesPerDay);
        config->updateTimelineRange();
        step([&] { graph = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0); });
        // Adding the graph is itself an undoable step. Dropping it here lets the tests check
        // canUndo() and group counts from zero.
        undoManager().removeAllActions();
    }

    /// What an undo must put back: the archived fields and the objects the graph refers to.
    QByteArray state() const
    {
        QByteArray bytes = PLArchiveWriter::archivedData(codingVariant(graph));
        // The two addresses make a swap of one task or resource for another visible even where the
        // archived fields are alike; a null pointer adds 0. They can be compared only while the
        // objects live, so snapshots are of use within one test only.
        bytes += QByteArray::number(quintptr(graph->summaryTask().get()));
        bytes += QByteArray::number(quintptr(graph->resource().get()));
        return bytes;
    }

    // Enters the task in the project's list and also hangs it below the project task. The name
    // matters: the caption test looks for "(Design)".
    std::shared_ptr<PLTask> appendTaskForTest()
    {
        auto task
            = PLTask::taskWithProject(&project, QStringLiteral("Design"), project.startDate(), project.minutesPerDay());
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        return task;
    }

    // Initialised while the fixture is constructed, because SetUp() already uses it. Being
    // declared before the graph, it is also destroyed after it.
    std::shared_ptr<PLGanttViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
    Graph graph;
};

TEST_F(SummaryGraphTest, NewGraphDefaults)
{
    EXPECT_EQ(graph->summaryTask(), project.projectTask());
    EXPECT_EQ(graph->resource(), nullptr);
    EXPECT_EQ(graph->summaryUnit(), day);
    EXPECT_EQ(graph->lineHeight(), 50);
    EXPECT_EQ(graph->minimumLineHeight(), 50);
    EXPECT_TRUE(graph->title().isNull());
    // No slots are laid out yet, so the range is inverted, with the start at the largest value and
    // the finish at the smallest. SlotCountsByUnitAndTile expects the same start after a period
    // that gives no slots.
    EXPECT_EQ(graph->startDate(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(graph->finishDate(), std::numeric_limits<int64_t>::min());
    ASSERT_EQ(graph->values().size(), 1);
    const auto& series = *graph->values().first();
    EXPECT_EQ(series.columnIdentifier(), PLUsageDetailWork);
    EXPECT_EQ(series.summaryType(), PLSummaryType::Sum);
    EXPECT_EQ(series.displayType(), PLSummaryDisplayType::Bar);
    EXPECT_TRUE(series.showLabel());
    EXPECT_FALSE(series.limitValues());
    EXPECT_EQ(series.strokeLineWidth(), 1.0);
    // The default colour depends on the kind of graph: this blue for a task summary, the green
    // checked below for resource usage.
    EXPECT_TRUE(colorsEqual(series.color(), PLColor::colorWithRed(0, 80.0 / 255, 210.0 / 255, 1)));
    EXPECT_EQ(series.numberOfValues(), 0u);
    // Making the graph and its first series registered nothing.
    EXPECT_FALSE(undoManager().canUndo());

    // Built directly and not through the configuration, which leaves the undo stack out of it.
    // This kind starts without a summary task, while a task summary starts with the project task.
    auto usage = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::ResourceUsage);
    EXPECT_EQ(usage->summaryTask(), nullptr);
    EXPECT_TRUE(colorsEqual(usage->values().first()->color(), PLColor::colorWithRed(0, 204.0 / 255, 0, 1)));
}

// Runs all rows on one graph, so each call must fully replace the layout of the row before. Days
// are counted whole and divided by the tile, rounding down but to at least one: 11 days in tiles
// of 3 give 3. Weeks are blocks of seven days from the start, so 11 or 14 days give 2 and 15 give
// 3. Months, quarters and years follow the calendar: extending 31 December to 1 January touches a
// fifth quarter.
TEST_F(SummaryGraphTest, SlotCountsByUnitAndTile)
{
    const PLDateTime start = march13;
    const struct
    {
        PLDateTime start;
        PLDateTime finish;
        PLTimelineUnitType unit;
        // Number of units one slot covers: two days of hours in tiles of 6 give 48 / 6 = 8 slots.
        uint64_t tile;
        uint64_t count;
    } cases[] = {
        // The finish is extended to the end of its day: ten days later at any time gives 11 days.
        { start, start + 10 * PLMinutesPerDay + 5, day, 1, 11 },
        { start, start + 10 * PLMinutesPerDay + 5, day, 3, 3 },
        { start + 600, start + 10 * PLMinutesPerDay, day, 1, 11 },
        // Shorter than one tile still gives one slot; a tile of 0 counts as 1.
        { start, start + PLMinutesPerDay, day, 7, 1 },
        { start, start + 10 * PLMinutesPerDay, day, 0, 11 },
        { start, start + 10 * PLMinutesPerDay, week, 1, 2 },
        { start, start + 13 * PLMinutesPerDay, week, 1, 2 },
        { start, start + 14 * PLMinutesPerDay, week, 1, 3 },
        { start, start, hour, 1, 24 },
        { start, start + PLMinutesPerDay, hour, 6, 8 },
        { start, start, minute, 1, 1440 },
        { start, dateTimeFromYearMonthDay(2024, 4, 2), month, 1, 2 },
        { start, dateTimeFromYearMonthDay(2024, 12, 31), quarter, 1, 5 },
        { start, dateTimeFromYearMonthDay(2026, 1, 1), year, 1, 3 },
        { start, dateTimeFromYearMonthDay(2026, 1, 1), year, 2, 1 },
        // A minute scale over a year is bounded before anything is laid out.
        { start, start + 365 * PLMinutesPerDay, minute, 1, PLSummaryGraph::maximumSlotCount },
        { start, start + 365 * PLMinutesPerDay, minute, 0, PLSummaryGraph::maximumSlotCount },
        // No period: no slots.
        { PLNoDate, start, day, 1, 0 },
        { start, PLNoDate, day, 1, 0 },
        { start + 3 * PLMinutesPerDay, start, day, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.finish << " unit " << int(c.unit) << " tile " << c.tile);
        // The returned count, the graph's own count and the length of each series must agree,
        // since all of them describe the same slots.
        EXPECT_EQ(graph->initDetailValuesWithStart(c.start, c.finish, c.unit, c.tile), c.count);
        EXPECT_EQ(graph->detailValuesCount(), c.count);
        for (const auto& series : graph->values())
            EXPECT_EQ(series->numberOfValues(), c.count);
        if (c.count > 0) {
            // The graph's range is widened to whole days while a series keeps the start it was
            // given. In the row that begins at start + 600 the graph starts at midnight and the
            // series at 10:00.
            EXPECT_EQ(graph->startDate(), startOfDay(c.start));
            EXPECT_EQ(graph->finishDate(), startOfDay(c.finish) + PLMinutesPerDay);
            EXPECT_EQ(graph->values().first()->startDate(), c.start);
        } else {
            // The rows before this had slots, so a missing or reversed period must also take the
            // graph back to its empty range.
            EXPECT_EQ(graph->startDate(), std::numeric_limits<int64_t>::max());
        }
    }
}

TEST_F(SummaryGraphTest, FreshSlotsAndLookups)
{
    // The new series comes second. The first one stays without dates, which the index lookups
    // further down depend on.
    auto series = graph->addNewValue();
    ASSERT_EQ(graph->initDetailValuesWithStart(march13, march13 + 2 * PLMinutesPerDay, week, 1), 1u);
    // A fresh slot: the extremes wait for the first sample.
    const PLSummaryGraphDetailValue fresh = series->usageDetailAtIndex(0);
    // hasValue tells whether a slot has a sample, not the extremes. Until then the minimum holds
    // the largest double and the maximum the smallest positive normal one, so neither is fit for
    // display.
    EXPECT_FALSE(fresh.hasValue);
    EXPECT_EQ(fresh.minimum, 1.7976931348623157e308);
    EXPECT_EQ(fresh.maximum, 2.2250738585072014e-308);
    EXPECT_EQ(fresh.start, PLNoDate);

    // Three week slots written as the computation writes them.
    graph->initDetailValuesWithStart(march13, march13 + 20 * PLMinutesPerDay, week, 1);
    // The range covers 21 days, hence three slots. They start on 13, 20 and 27 March, and each
    // finish is the midnight that begins the slot's last day, six days after its start. The sums
    // 1, 2 and 3 identify the slots in the lookups.
    for (uint64_t i = 0; i < 3; ++i) {
        PLSummaryGraphDetailValue slot;
        slot.start = march13 + PLDateTime(i) * 7 * PLMinutesPerDay;
        slot.finish = slot.start + 6 * PLMinutesPerDay;
        slot.sum = double(i + 1);
        series->updateUsageDetail(slot, i);
    }
    // Index 3 lies one past the end. The write is ignored and does not make the series longer.
    series->updateUsageDetail(PLSummaryGraphDetailValue {}, 3);
    EXPECT_EQ(series->numberOfValues(), 3u);

    // Both ends of a slot belong to it: day 6 still finds slot 0 and day 20 (14 + 6) still finds
    // slot 2. One minute past a finish finds nothing until the next slot begins.
    const struct
    {
        PLDateTime date;
        double sum;
    } lookups[] = {
        { march13, 1 },
        { march13 + 6 * PLMinutesPerDay, 1 },
        { march13 + 7 * PLMinutesPerDay, 2 },
        { march13 + 20 * PLMinutesPerDay, 3 },
        // After the start of a slot's last day, before the next slot: in no slot.
        { march13 + 6 * PLMinutesPerDay + 1, 0 },
        { march13 - 1, 0 },
        { march13 + 20 * PLMinutesPerDay + 1, 0 },
    };
    // Asked out of order: the answer does not depend on the previous question.
    for (int round = 0; round < 2; ++round) {
        for (const auto& lookup : round == 0 ? std::vector(std::begin(lookups), std::end(lookups))
                                             : std::vector(std::rbegin(lookups), std::rend(lookups))) {
            SCOPED_TRACE(lookup.date);
            const PLSummaryGraphDetailValue found = series->usageDetailForDate(lookup.date);
            EXPECT_EQ(found.sum, lookup.sum);
            // No slot was given a sum of 0, so 0 in the table means a miss. A miss returns an
            // empty value with no start and both extremes at 0, unlike a fresh slot, whose
            // extremes are still at their starting limits.
            if (lookup.sum == 0) {
                EXPECT_EQ(found.start, PLNoDate);
                EXPECT_EQ(found.minimum, 0);
                EXPECT_EQ(found.maximum, 0);
            }
        }
    }
    // Reading past the end returns an empty value too, so callers can test the start against
    // PLNoDate.
    EXPECT_EQ(series->usageDetailAtIndex(3).start, PLNoDate);

    // The marker is the largest signed 64-bit value although the index is unsigned, so a
    // comparison with the unsigned maximum would miss it.
    const uint64_t notFound = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(graph->indexOfDetailValueWithFromDate(march13 + 7 * PLMinutesPerDay, march13 + 14 * PLMinutesPerDay),
        notFound); // the first series has no dates written
    // The index lookup reads the dates of the first series only. With the unwritten series gone,
    // the filled one moves to the front and the same question finds slot 1.
    graph->removeValueAtIndex(0);
    EXPECT_EQ(graph->indexOfDetailValueWithFromDate(march13 + 7 * PLMinutesPerDay, march13 + 14 * PLMinutesPerDay), 1u);
    // Days 8 to 9 lie inside slot 1, which covers days 7 to 13, yet give no index: falling within
    // a slot is not enough for a match.
    EXPECT_EQ(
        graph->indexOfDetailValueWithFromDate(march13 + 8 * PLMinutesPerDay, march13 + 9 * PLMinutesPerDay), notFound);
    // A period that merely ends where the first slot starts does not match that slot.
    EXPECT_EQ(graph->indexOfDetailValueWithFromDate(march13 - 10 * PLMinutesPerDay, march13), notFound);

    // Drops the slots and dates but keeps the series themselves, so a later
    // initDetailValuesWithStart() can fill them again.
    graph->clearDetailValues();
    EXPECT_EQ(graph->detailValuesCount(), 0u);
    EXPECT_EQ(series->numberOfValues(), 0u);
    EXPECT_EQ(series->startDate(), PLNoDate);
}

// One row of the setter test: a label for failure messages, the edit, the key of the expected undo
// name and the notification it must post.
struct SetterCase
{
    const char* name;
    // Runs twice per row, the second time expecting no effect, so it must set a fixed value and
    // not toggle or add something.
    std::function<void(PLSummaryGraph&)> change;
    const char* actionKey;
    QString notification;
};

TEST_F(SummaryGraphTest, EverySetterUndoesAndRedoesExactly)
{
    std::shared_ptr<PLTask> task;
    auto resource = PLResource::resourceWithProject(&project);
    // The task, the resource and the second series are put in place first and their undo steps
    // dropped, so that the names and counts checked below come from the rows alone.
    step([&] {
        task = appendTaskForTest();
        project.insertResourceAtIndex(resource, 0);
        graph->addNewValue();
    });
    undoManager().removeAllActions();
    const auto cost = PLGridAssignmentColumns::detailUsageColumns().value(PLUsageDetailCost);
    ASSERT_TRUE(cost);
    // Colours compare by identity, as every object does.
    const auto red = PLColor::redColor();

    // Each row needs a value that differs from the current one, such as a height of 72 against 50
    // or months against days; otherwise the state would not change and the row would fail. The
    // series rows use index 1, so a setter that reached the wrong series could show. Height is the
    // one row with a notification of its own.
    const SetterCase cases[] = {
        { "column", [&](PLSummaryGraph& g) { g.valueAtIndex(1)->setColumnDescription(cost); },
            "PLUndoActionSetSummaryGraphValueColumn", PLSummaryGraphConfigDidChange },
        { "summary type", [](PLSummaryGraph& g) { g.valueAtIndex(1)->setSummaryType(PLSummaryType::Average); },
            "PLUndoActionSetSummaryGraphValueType", PLSummaryGraphConfigDidChange },
        { "limit values", [](PLSummaryGraph& g) { g.valueAtIndex(1)->setLimitValues(true); },
            "PLUndoActionSetSummaryGraphValueLimitValues", PLSummaryGraphConfigDidChange },
        { "display type", [](PLSummaryGraph& g) { g.valueAtIndex(1)->setDisplayType(PLSummaryDisplayType::Line); },
            "PLUndoActionSetSummaryGraphValueDisplayType", PLSummaryGraphConfigDidChange },
        { "show label", [](PLSummaryGraph& g) { g.valueAtIndex(1)->setShowLabel(false); },
            "PLUndoActionSetSummaryGraphValueShowLabel", PLSummaryGraphConfigDidChange },
        { "stroke", [](PLSummaryGraph& g) { g.valueAtIndex(1)->setStrokeLineWidth(2.5); },
            "PLUndoActionSetSummaryGraphValueStrokeLineWidth", PLSummaryGraphConfigDidChange },
        { "color", [&](PLSummaryGraph& g) { g.valueAtIndex(1)->setColor(red); },
            "PLUndoActionSetSummaryGraphValueColor", PLSummaryGraphConfigDidChange },
        { "type", [](PLSummaryGraph& g) { g.setSummaryGraphType(PLSummaryGraph::ResourceSummary); },
            "PLUndoActionSetSummaryGraphType", PLSummaryGraphConfigDidChange },
        { "unit", [](PLSummaryGraph& g) { g.setSummaryUnit(PLTimelineUnitType::Month); },
            "PLUndoActionSetSummaryGraphUnit", PLSummaryGraphConfigDidChange },
        { "limit range", [](PLSummaryGraph& g) { g.setLimitDateRange(true); },
            "PLUndoActionSetSummaryGraphLimitDateRange", PLSummaryGraphConfigDidChange },
        { "task", [&](PLSummaryGraph& g) { g.setSummaryTask(task); }, "PLUndoActionSetSummaryGraphTask",
            PLSummaryGraphConfigDidChange },
        { "resource", [&](PLSummaryGraph& g) { g.setResource(resource); }, "PLUndoActionSetSummaryGraphResource",
            PLSummaryGraphConfigDidChange },
        { "title", [](PLSummaryGraph& g) { g.setTitle(QStringLiteral("Hours")); }, "PLUndoActionSetSummaryGraphTitle",
            PLSummaryGraphConfigDidChange },
        { "height", [](PLSummaryGraph& g) { g.setLineHeight(72); }, "PLUndoActionChangeSummaryGraphAreaHeight",
            PLSummaryGraphHeightDidChange },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = state();
        // Not tied to one notification, because the rows post different ones; count() picks out
        // the name wanted. A new recorder per row starts again from zero.
        NotificationRecorder recorder(QString(), &document);
        step([&] { c.change(*graph); });
        const QByteArray after = state();
        // Guards the checks below: had the edit done nothing, comparing the states after undo and
        // redo would prove nothing.
        EXPECT_NE(after, before);
        EXPECT_EQ(undoManager().undoActionName(), undoActionName(QString::fromLatin1(c.actionKey)));
        EXPECT_EQ(recorder.count(c.notification), 1);

        // The same value again changes nothing: no step, no notification.
        recorder.clear();
        const QString name = undoManager().undoActionName();
        const int steps = undoManager().undoGroupCount();
        // Called without step(), so the stack is compared directly: neither the number of groups
        // nor the name of the top step may move.
        c.change(*graph);
        EXPECT_EQ(undoManager().undoGroupCount(), steps);
        EXPECT_EQ(undoManager().undoActionName(), name);
        EXPECT_EQ(recorder.count(PLSummaryGraphConfigDidChange) + recorder.count(PLSummaryGraphHeightDidChange), 0);

        undo();
        EXPECT_EQ(state(), before);
        redo();
        EXPECT_EQ(state(), after);
        // The second undo shows that a redo registers its own way back, and it also leaves the
        // graph as the next row expects it.
        undo();
        EXPECT_EQ(state(), before);
    }
}

TEST_F(SummaryGraphTest, TypeChangesAndTheirUndo)
{
    auto resource = PLResource::resourceWithProject(&project);
    step([&] { graph->setResource(resource); });
    // Only the two summary kinds are accepted.
    for (const int32_t refused : { int32_t(PLSummaryGraph::ResourceUsage), int32_t(PLSummaryGraph::AutoResourceUsage),
             int32_t(PLSummaryGraph::TaskSummary), int32_t(7) }) {
        graph->setSummaryGraphType(refused);
        EXPECT_EQ(graph->summaryGraphType(), PLSummaryGraph::TaskSummary);
    }
    // Changing the type drops the old task and resource, even the resource set just before. Going
    // back to a task summary then picks the project task again.
    step([&] { graph->setSummaryGraphType(PLSummaryGraph::ResourceSummary); });
    EXPECT_EQ(graph->summaryTask(), nullptr);
    EXPECT_EQ(graph->resource(), nullptr);
    step([&] { graph->setResource(resource); });
    step([&] { graph->setSummaryGraphType(PLSummaryGraph::TaskSummary); });
    EXPECT_EQ(graph->summaryTask(), project.projectTask());
    EXPECT_EQ(graph->resource(), nullptr);
    // Created after the edits, so its count holds the notification of the undo alone.
    NotificationRecorder recorder(PLSummaryGraphConfigDidChange, &document);
    graph->setNotify(false);
    undo();
    // The undo of a type change restores type, task and resource together and always tells.
    EXPECT_EQ(graph->summaryGraphType(), PLSummaryGraph::ResourceSummary);
    // Setting the resource was a separate, earlier step, so a single undo brings it back only
    // because the type change saved it along with the type.
    EXPECT_EQ(graph->resource(), resource);
    EXPECT_EQ(graph->summaryTask(), nullptr);
    EXPECT_EQ(recorder.count(), 1);
    redo();
    EXPECT_EQ(graph->summaryGraphType(), PLSummaryGraph::TaskSummary);
    EXPECT_EQ(graph->summaryTask(), project.projectTask());
}

TEST_F(SummaryGraphTest, SeriesListWithUndo)
{
    NotificationRecorder recorder(PLNumberOfSummaryGraphValuesDidChange, &document);
    std::shared_ptr<PLSummaryGraphValue> added;
    step([&] { added = graph->addNewValue(); });
    EXPECT_EQ(graph->values().size(), 2);
    // A series refers to its graph by a plain pointer, which must match the graph that holds it.
    EXPECT_EQ(added->parent(), graph.get());
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionAddSummaryGraphValue")));
    // Removes the original series, so the added one moves from index 1 to 0. The undo below must
    // put the original back in front and not at the end.
    step([&] { graph->removeValueAtIndex(0); });
    EXPECT_EQ(graph->values().first(), added);
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionRemoveSummaryGraphValue")));
    EXPECT_EQ(recorder.count(), 2);

    // Undo and redo post whatever the switch says.
    graph->setNotify(false);
    undo();
    EXPECT_EQ(graph->values().size(), 2);
    EXPECT_EQ(graph->values().at(1), added);
    undo();
    EXPECT_EQ(graph->values().size(), 1);
    redo();
    // Redo puts back the same series object and not a new one, so pointers taken before the undo
    // stay good.
    EXPECT_EQ(graph->values().at(1), added);
    // Two notifications from the edits plus one for each of undo, undo and redo.
    EXPECT_EQ(recorder.count(), 5);
}

TEST_F(SummaryGraphTest, TitlesAndGroundLine)
{
    auto task = appendTaskForTest();
    EXPECT_TRUE(graph->caption().endsWith(QStringLiteral(" (%1)").arg(project.projectTask()->name())));
    graph->setSummaryTask(task);
    EXPECT_TRUE(graph->caption().endsWith(QStringLiteral(" (Design)")));
    graph->setTitle(QStringLiteral("Mine"));
    EXPECT_EQ(graph->caption(), QStringLiteral("Mine"));
    graph->setTitle(QString(""));
    EXPECT_TRUE(graph->title().isNull());
    EXPECT_EQ(graph->caption(), graph->defaultTitle());

    auto usage = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::ResourceUsage);
    // A resource usage graph accepts the title but its caption keeps showing the default one; the
    // title counts for the summary kinds.
    usage->setTitle(QStringLiteral("Ignored"));
    EXPECT_EQ(usage->caption(), usage->defaultTitle());
    auto automatic = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::AutoResourceUsage);
    EXPECT_EQ(automatic->defaultTitle(), QString());
    // The constructor takes a type it does not know, unlike setSummaryGraphType(), so the default
    // title has to cope with such a value and comes out empty.
    auto unknown = std::make_shared<PLSummaryGraph>(&project, config.get(), 42);
    EXPECT_EQ(unknown->defaultTitle(), QString());

    // The ground line depends on the columns shown: there is none for work, but one as soon as a
    // series shows the cost variance.
    EXPECT_FALSE(graph->drawsGroundline());
    const auto variance = PLGridAssignmentColumns::detailUsageColumns().value(PLUsageDetailCostVariance);
    graph->values().first()->setColumnDescription(variance);
    EXPECT_TRUE(graph->drawsGroundline());
    // The label lookup answers a value outside the known types with an empty string.
    graph->values().first()->setSummaryType(PLSummaryType(9));
    EXPECT_EQ(graph->values().first()->localizedSummaryType(), QString());
}

TEST_F(SummaryGraphTest, NumbersOnlyRowsTakeTheFontHeight)
{
    auto series = graph->values().first();
    series->setDisplayType(PLSummaryDisplayType::Numeric);
    const double numeric = graph->minimumLineHeight();
    // The exact height depends on the font, so only a range is checked.
    EXPECT_GT(numeric, 6);
    EXPECT_LT(numeric, 50);
    // The height set is still 50, but a graph showing only numbers reports the font-based height.
    // The stored value is not overwritten, which is why switching back to a line gives 50 again.
    EXPECT_EQ(graph->lineHeight(), numeric);
    series->setDisplayType(PLSummaryDisplayType::Line);
    EXPECT_EQ(graph->minimumLineHeight(), 50);
    EXPECT_EQ(graph->lineHeight(), 50);
}

// The archive.

class SummaryGraphArchiveTest : public SummaryGraphTest
{
protected:
    // Reads into the fixture's project, so the graph read back refers to the same project object.
    Graph read(const PLCodingPtr& record) { return projectArchiveRead<PLSummaryGraph>(record, project); }
    // Archives a live graph or a handwritten record in the same way, with the project set before
    // encoding, so that the two results can be compared byte for byte.
    QByteArray bytes(const PLCodingPtr& record) const
    {
        PLKeyedArchiver archiver;
        archiver.setProject(&project);
        archiver.encodeRootObject(codingVariant(record));
        return archiver.finishEncoding();
    }
};

TEST_F(SummaryGraphArchiveTest, EveryFieldReadsBack)
{
    // Nearly every value set here differs from its default, so a field lost in the archive would
    // show up as that default. The type goes first because changing it resets the task and the
    // resource.
    graph->setSummaryGraphType(PLSummaryGraph::ResourceSummary);
    graph->setSummaryUnit(week);
    graph->setLimitDateRange(true);
    graph->setTitle(QStringLiteral("Costs"));
    graph->setLineHeight(81);
    auto series = graph->addNewValue();
    series->setColumnDescription(PLGridAssignmentColumns::detailUsageColumns().value(PLUsageDetailBaseCost));
    series->setSummaryType(PLSummaryType::StandardDeviation);
    series->setDisplayType(PLSummaryDisplayType::Line);
    series->setShowLabel(false);
    series->setLimitValues(true);
    series->setStrokeLineWidth(2.25);
    series->setColor(PLColor::colorWithRed(0.25, 0.5, 0.75, 1));

    const Graph back = read(graph);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->project(), &project);
    EXPECT_EQ(back->summaryGraphType(), PLSummaryGraph::ResourceSummary);
    EXPECT_EQ(back->summaryUnit(), week);
    EXPECT_TRUE(back->limitDateRange());
    EXPECT_EQ(back->title(), QStringLiteral("Costs"));
    EXPECT_EQ(back->lineHeight(), 81);
    EXPECT_EQ(back->minimumLineHeight(), 50);
    // Both switches are on after reading, so edits to a loaded graph are undoable and announced at
    // once.
    EXPECT_TRUE(back->registerUndo());
    EXPECT_TRUE(back->notify());
    ASSERT_EQ(back->values().size(), 2);
    const auto& s = *back->values().at(1);
    // The series must point to the new graph and not to the one that was written.
    EXPECT_EQ(s.parent(), back.get());
    EXPECT_EQ(s.columnIdentifier(), PLUsageDetailBaseCost);
    EXPECT_EQ(s.summaryType(), PLSummaryType::StandardDeviation);
    EXPECT_EQ(s.displayType(), PLSummaryDisplayType::Line);
    EXPECT_FALSE(s.showLabel());
    EXPECT_TRUE(s.limitValues());
    EXPECT_EQ(s.strokeLineWidth(), 2.25);
    EXPECT_TRUE(colorsEqual(s.color(), PLColor::colorWithRed(0.25, 0.5, 0.75, 1)));
    EXPECT_EQ(s.numberOfValues(), 0u);

    // Saved again, the graph read writes the same bytes.
    EXPECT_EQ(bytes(back), bytes(graph));
}

/// A series as files of the given version hold it.
PLCodingPtr storedSeries(int64_t version, const QVariant& color, std::weak_ptr<PLCoding>* parent)
{
    // The parent is locked inside the callback and not when the record is made, because
    // storedGraph() can fill it in only after its own record exists.
    return testRecord(QStringLiteral("PLSummaryGraphValue"), [=](PLArchiveWriter& coder) {
        coder.encodeInteger(version, QStringLiteral("PLTimelineSummaryGraphValueClassVersion"));
        coder.encodeConditionalObject(parent->lock(), QStringLiteral("PLTimelineSummaryGraphsValueParent"));
        coder.encodeObject(QVariant(PLUsageDetailCost), QStringLiteral("PLTimelineSummaryGraphsValueColumn"));
        // The enumerations are stored as plain integers; 4 reads back as Average.
        coder.encodeInt32(4, QStringLiteral("PLTimelineSummaryGraphsValueType"));
        coder.encodeInt32(1, QStringLiteral("PLTimelineSummaryGraphsValueDisplayType"));
        coder.encodeBool(true, QStringLiteral("PLTimelineSummaryGraphsValueShowLabel"));
        coder.encodeBool(false, QStringLiteral("PLTimelineSummaryGraphsValueLimit"));
        coder.encodeObject(QVariant(), QStringLiteral("PLTimelineSummaryGraphsValueLabelStyle"));
        // Stored in single precision. 1.5 is exact in a float, so the test can compare the width
        // read without a tolerance.
        coder.encodeFloat(1.5f, QStringLiteral("PLTimelineSummaryGraphsValueStrokeLineWidth"));
        // An invalid colour leaves the key out altogether, which is not the same as the null
        // object written for the label style above.
        if (color.isValid())
            coder.encodeObject(color, QStringLiteral("PLTimelineSummaryGraphsValueColor"));
    });
}

/// A graph as files hold it, with the given heights and series.
PLCodingPtr storedGraph(double minimum, double height, std::function<QVariantList(std::weak_ptr<PLCoding>*)> series)
{
    // The graph's record owns the callback and the callback needs the record as parent of its
    // series. The shared holder can be filled in after the record is made, and the weak pointer
    // inside keeps the record from holding itself alive.
    auto parent = std::make_shared<std::weak_ptr<PLCoding>>();
    auto record = testRecord(QStringLiteral("PLSummaryGraph"), [=](PLArchiveWriter& coder) {
        coder.encodeObject(QVariant(QStringLiteral("Old")), QStringLiteral("PLTimelineSummaryGraphsTitle"));
        coder.encodeObject(QVariant(), QStringLiteral("PLTimelineSummaryGraphsTitleStyle"));
        coder.encodeInt32(0, QStringLiteral("PLTimelineSummaryGraphsType"));
        coder.encodeInt32(2, QStringLiteral("PLTimelineSummaryGraphsSummaryUnit"));
        coder.encodeBool(false, QStringLiteral("PLTimelineSummaryGraphsLimit"));
        // Key names, including their spelling, belong to the stored format. They must match what
        // the graph itself writes, or the byte comparison below would fail.
        coder.encodeDouble(minimum, QStringLiteral("PLTimelineSummaryGraphsMinimumnLineHeight"));
        coder.encodeDouble(height, QStringLiteral("PLTimelineSummaryGraphsLineHeight"));
        coder.encodeConditionalObject(PLCodingPtr(), QStringLiteral("PLTimelineSummaryGraphsTask"));
        coder.encodeConditionalObject(PLCodingPtr(), QStringLiteral("PLTimelineSummaryGraphsResource"));
        // The series are built while the graph is being encoded and get only a plain pointer to
        // the holder, so the graph's record must outlive them.
        coder.encodeObject(series(parent.get()), QStringLiteral("PLTimelineSummaryGraphsValues"));
    });
    *parent = record;
    return record;
}

TEST_F(SummaryGraphArchiveTest, AFileWrittenBeforeSavesWithTheSameBytes)
{
    const QVariant color = codingVariant(PLColor::colorWithRed(0.5, 0.25, 0, 1));
    const PLCodingPtr stored = storedGraph(50, 64, [color](std::weak_ptr<PLCoding>* parent) {
        // Version 10 is also what saving writes, so a record of that version can come out
        // unchanged.
        return QVariantList { codingVariant(storedSeries(10, color, parent)) };
    });
    const Graph back = read(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), QStringLiteral("Old"));
    EXPECT_EQ(back->summaryUnit(), month);
    EXPECT_EQ(back->values().first()->summaryType(), PLSummaryType::Average);
    EXPECT_EQ(back->values().first()->strokeLineWidth(), 1.5);
    // Equal bytes mean that reading and saving keep even the null styles and the absent task and
    // resource.
    EXPECT_EQ(bytes(back), bytes(stored));
}

TEST_F(SummaryGraphArchiveTest, OlderAndDamagedRecords)
{
    // Version 9 kept the system colour; version 10 without a colour takes the default of the graph's type.
    const PLCodingPtr old = storedGraph(0, -3, [](std::weak_ptr<PLCoding>* parent) {
        // The first series has the older colour form, which must be converted; the second has no
        // colour at all and must fall back to defaultColor().
        return QVariantList { codingVariant(
                                  storedSeries(9, QVariant::fromValue(PLArchivedColor::rgb(1, 0, 0)), parent)),
            codingVariant(storedSeries(10, QVariant(), parent)) };
    });
    const Graph back = read(old);
    ASSERT_TRUE(back);
    // Heights that are not positive read as 50.
    EXPECT_EQ(back->minimumLineHeight(), 50);
    EXPECT_EQ(back->lineHeight(), 50);
    ASSERT_EQ(back->values().size(), 2);
    EXPECT_TRUE(colorsEqual(back->values().at(0)->color(), PLColor::colorWithRed(1, 0, 0, 1)));
    EXPECT_TRUE(colorsEqual(back->values().at(1)->color(), back->values().at(1)->defaultColor()));

    // A graph stored without series gets its one series back; a height that is no number reads as 50.
    const Graph empty = read(storedGraph(std::nan(""), 70, [](std::weak_ptr<PLCoding>*) { return QVariantList {}; }));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->values().size(), 1);
    // The series supplied for the empty list has to be linked to its graph just like one that was
    // read.
    EXPECT_EQ(empty->values().first()->parent(), empty.get());
    EXPECT_EQ(empty->minimumLineHeight(), 50);
    // The two heights are checked separately: replacing the minimum leaves a good line height of
    // 70 as it was stored.
    EXPECT_EQ(empty->lineHeight(), 70);

    // Something else in the list of series refuses the record.
    EXPECT_FALSE(read(storedGraph(
        50, 50, [](std::weak_ptr<PLCoding>*) { return QVariantList { QVariant(QStringLiteral("not a series")) }; })));
}

} // namespace
