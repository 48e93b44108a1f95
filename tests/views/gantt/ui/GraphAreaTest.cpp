/*
 * Checks the summary graph area of the Gantt view: where a drop lands, what it does to the graphs,
 * how the legend selects and edits them, how rows are resized, and what the value bubble shows.
 * One legend and one graph view share a document and a configuration and are linked to each other,
 * so an action on one is often verified on the other. Where a test works with rows, the graphs go
 * into the configuration first and the views are reloaded afterwards. Undo groups are opened and
 * closed by hand, so that a test can count the undo steps of an action.
 */
#include "../GraphTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "views/gantt/PLGraphDrop.h"
#include "views/gantt/ui/PLGraphValuePopover.h"
#include "views/gantt/ui/PLGraphValueView.h"
#include "views/gantt/ui/PLGraphView.h"
#include "views/gantt/ui/PLLegendView.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Action = PLGraphDropTarget::Action;

// Adds the two linked views and the undo helpers to the shared graph fixture. The views take the
// raw configuration pointer, while the fixture keeps the owning one.
class GraphAreaTest : public GraphFixture
{
protected:
    GraphAreaTest()
    {
        // Without this, the undo manager would group by event, and the group counts compared below
        // would not follow the explicit groups of step().
        undo().setGroupsByEvent(false);
        // The link is set in both directions: legend selection has to reach the graph view, and
        // drags and row resizes in the graph view have to reach the legend.
        legend.setGraphView(&graphView);
        graphView.setLegendView(&legend);
        // The lambda reads canAdd at each call, so a test can switch the permission in the middle
        // without installing a new handler.
        legend.canAddMoreGraphsHandler = [this] { return canAdd; };
    }

    PLUndoManager& undo() { return *document.undoManager(); }
    // Runs one change inside its own undo group. A change that registers nothing must leave the
    // group count as it was; the row resize test relies on that for a drag that returns to its
    // start.
    template <class F> void step(F change)
    {
        undo().beginUndoGrouping();
        change();
        undo().endUndoGrouping();
    }

    // Appends the task to the project and marks it as a summary, which a dragged task needs to be
    // accepted by a graph; the leaf task in the drop test shows the refusal.
    std::shared_ptr<PLTask> summaryTask(const QString& name)
    {
        auto t = PLTask::taskWithProject(&project, name, project.startDate(), project.minutesPerDay());
        project.appendTask(t);
        t->setSummary(true);
        tasks.push_back(t);
        return t;
    }

    // The resource is created for the project but not inserted into its resource list here. The
    // vector keeps a reference to it for as long as the fixture lives.
    std::shared_ptr<PLResource> resource(PLResourceType type)
    {
        auto r = PLResource::resourceWithProject(&project);
        r->setType(type);
        resources.push_back(r);
        return r;
    }

    // Gives three graphs with a single bar series each. At the line height of 50 that the resize
    // test asserts, they cover 0 to 50, 50 to 100 and 100 to 150, which is where the drop points
    // in the tests come from.
    void threeGraphs()
    {
        for (int i = 0; i < 3; ++i)
            graph({ { PLSummaryDisplayType::Bar, { 1 } } });
        legend.reloadData();
        graphView.reloadData();
    }

    bool canAdd = true;
    PLLegendView legend { &document, config.get() };
    PLGraphView graphView { &document, config.get() };
    std::vector<std::shared_ptr<PLResource>> resources;
};

// Calls the target calculation directly with made-up rows, so neither view takes part. A hit near
// a row's edge inserts a graph, a hit on its body retargets the row's graph, and the row's type
// decides which entries the body accepts.
TEST_F(GraphAreaTest, DropTargetsFollowTheBandsAndTheRowsTypes)
{
    const std::vector<QRectF> rows { { 0, 0, 300, 50 }, { 0, 50, 300, 50 }, { 0, 100, 300, 50 } };
    const std::vector<int32_t> types { PLSummaryGraph::TaskSummary, PLSummaryGraph::ResourceSummary,
        PLSummaryGraph::ResourceUsage };
    const QList<std::shared_ptr<PLEntry>> summary { summaryTask(QStringLiteral("Phase")) };
    auto leafTask = PLTask::taskWithProject(&project);
    const QList<std::shared_ptr<PLEntry>> leaf { leafTask };
    const QList<std::shared_ptr<PLEntry>> work { resource(PLResourceType::Work) };
    const QList<std::shared_ptr<PLEntry>> material { resource(PLResourceType::Material) };
    // Declared before the resource made from its project, so it is destroyed after it.
    PLDocument other;
    auto stranger = PLResource::resourceWithProject(other.project());
    const QList<std::shared_ptr<PLEntry>> foreign { stranger };
    struct Case
    {
        const char* name;
        PLGraphDropKind kind;
        double y;
        bool canAdd;
        const QList<std::shared_ptr<PLEntry>>* items;
        Action action;
        uint64_t index;
        QRectF indicator;
    };
    // An insertion mark is 2 points high. At y 49 the bottom band of row 0 gives index 1 and a
    // mark from 49 to 51, across the boundary at 50; at y 51 the top band of row 1 gives the same
    // index but a mark from 50 to 52. Below the last row the mark would run from 149 to 151, so it
    // moves up to 148 to stay within the height of 150.
    const Case cases[] = {
        { "task on the top band of row 1", PLGraphDropKind::Tasks, 51, true, &summary, Action::Insert, 1,
            { 0, 50, 300, 2 } },
        { "task on the bottom band of row 0", PLGraphDropKind::Tasks, 49, true, &summary, Action::Insert, 1,
            { 0, 49, 300, 2 } },
        { "task on the bottom band of row 1", PLGraphDropKind::Tasks, 98, true, &summary, Action::Insert, 2,
            { 0, 99, 300, 2 } },
        { "bottom band of the last row stays inside", PLGraphDropKind::Tasks, 149, true, &summary, Action::Insert, 3,
            { 0, 148, 300, 2 } },
        { "task on a task graph's body", PLGraphDropKind::Tasks, 20, true, &summary, Action::Retarget, 0,
            { 0, 0, 300, 50 } },
        { "task on a resource graph's body", PLGraphDropKind::Tasks, 70, true, &summary, Action::None, 0, {} },
        { "a full area: the band acts as the body", PLGraphDropKind::Tasks, 49, false, &summary, Action::Retarget, 0,
            { 0, 0, 300, 50 } },
        { "a leaf task", PLGraphDropKind::Tasks, 20, true, &leaf, Action::None, 0, {} },
        { "resource on a resource summary row", PLGraphDropKind::Resources, 70, true, &work, Action::Retarget, 1,
            { 0, 50, 300, 50 } },
        { "work resource on a usage row", PLGraphDropKind::Resources, 120, true, &work, Action::Retarget, 2,
            { 0, 100, 300, 50 } },
        { "material resource on a usage row", PLGraphDropKind::Resources, 120, true, &material, Action::None, 0, {} },
        { "resource on a task graph", PLGraphDropKind::Resources, 20, true, &work, Action::None, 0, {} },
        { "resource of another project", PLGraphDropKind::Resources, 49, true, &foreign, Action::None, 0, {} },
    };
    for (const Case& c : cases) {
        const PLGraphDropTarget target
            = PLGraphDrop::targetAt(c.kind, { 10, c.y }, rows, types, c.canAdd, 150, *c.items, &project);
        EXPECT_EQ(target.action, c.action) << c.name;
        // For a refused drop the index and the rectangle in the table are only fillers, so they
        // are not compared.
        if (c.action != Action::None) {
            EXPECT_EQ(target.index, c.index) << c.name;
            EXPECT_EQ(target.indicator, c.indicator) << c.name;
        }
    }
}

// With the modifier the drop inserts a graph for each dragged resource, whatever its type; without
// it only a work resource yields one. Either way it has to be a single undo step.
TEST_F(GraphAreaTest, DroppedResourcesBecomeGraphsByTheCopyModifier)
{
    threeGraphs();
    const QList<std::shared_ptr<PLEntry>> items { resource(PLResourceType::Work), resource(PLResourceType::Material),
        resource(PLResourceType::Cost) };
    QMimeData data;
    // The payload only makes the pasteboard type present; the entries themselves are handed over
    // by the next call.
    data.setData(PLResourcePBoardType, "x");
    graphView.setDraggedItemsForTesting(items);
    // The top band of graph 2, copy alone: one resource summary graph per resource at 2, 3 and 4.
    EXPECT_EQ(graphView.draggingAt(&data, { 10, 100 }), Qt::CopyAction);
    EXPECT_TRUE(graphView.paintState().dragging);
    // The count is taken before the drop, so that three inserted graphs can be shown to add one
    // group rather than three.
    const int groups = undo().undoGroupCount();
    step([&] { EXPECT_TRUE(graphView.concludeDropAt(&data, { 10, 100 }, true)); });
    EXPECT_FALSE(graphView.paintState().dragging);
    ASSERT_EQ(config->summaryGraphs().size(), 6);
    // The new graphs start at the drop index and keep the order of the dragged items: 2, 3 and 4
    // hold the work, material and cost resource.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config->summaryGraphs()[2 + i]->summaryGraphType(), PLSummaryGraph::ResourceSummary);
        EXPECT_EQ(config->summaryGraphs()[2 + i]->resource(), items[i]);
    }
    EXPECT_EQ(undo().undoGroupCount(), groups + 1);
    undo().undo();
    EXPECT_EQ(config->summaryGraphs().size(), 3);

    // Without the modifier only the work resource comes, as a resource-usage graph.
    legend.reloadData();
    graphView.reloadData();
    step([&] { EXPECT_TRUE(graphView.concludeDropAt(&data, { 10, 100 }, false)); });
    ASSERT_EQ(config->summaryGraphs().size(), 4);
    EXPECT_EQ(config->summaryGraphs()[2]->summaryGraphType(), PLSummaryGraph::ResourceUsage);
    EXPECT_EQ(config->summaryGraphs()[2]->resource(), items[0]);
}

// The point at y 75 is the middle of row 1, so the drop changes that graph's task and inserts
// nothing; the offered action is therefore link, not copy.
TEST_F(GraphAreaTest, ASummaryTaskDroppedOnATaskGraphRetargetsIt)
{
    threeGraphs();
    auto phase = summaryTask(QStringLiteral("Phase"));
    QMimeData data;
    data.setData(PLTaskPBoardType, "x");
    graphView.setDraggedItemsForTesting({ phase });
    EXPECT_EQ(graphView.draggingAt(&data, { 10, 75 }), Qt::LinkAction);
    // The drag runs over the graph view, yet the legend marks the same row: its rectangle begins
    // at 50, the top of row 1.
    EXPECT_EQ(legend.paintState().draggingRect.y(), 50);
    step([&] { EXPECT_TRUE(graphView.concludeDropAt(&data, { 10, 75 }, false)); });
    EXPECT_EQ(config->summaryGraphs()[1]->summaryTask(), phase);
    EXPECT_EQ(config->summaryGraphs().size(), 3);
}

// The cases build on each other, so their order matters. Qt reports the Command key of macOS as
// ControlModifier, which is why the toggling cases use that value.
TEST_F(GraphAreaTest, LegendSelectionWithShiftAndCommand)
{
    for (int i = 0; i < 5; ++i)
        graph({ { PLSummaryDisplayType::Bar, { 1 } } });
    legend.reloadData();
    struct Case
    {
        uint64_t row;
        Qt::KeyboardModifiers modifiers;
        PLIndexSet expected;
    };
    // Shift extends from row 1 to 3, and Control then removes row 2 and adds row 4. A plain click
    // replaces the selection, and row 9, past the five rows, leaves it unchanged.
    const Case cases[] = {
        { 1, Qt::NoModifier, PLIndexSet { 1 } },
        { 3, Qt::ShiftModifier, PLIndexSet { 1, 2, 3 } },
        { 2, Qt::ControlModifier, PLIndexSet { 1, 3 } },
        { 4, Qt::ControlModifier, PLIndexSet { 1, 3, 4 } },
        { 0, Qt::NoModifier, PLIndexSet { 0 } },
        { 9, Qt::NoModifier, PLIndexSet { 0 } },
    };
    for (const Case& c : cases) {
        legend.selectRow(c.row, c.modifiers);
        EXPECT_EQ(legend.selectedRows(), c.expected) << c.row;
        // Only the legend was told about the click, so this shows that it passes its selection on.
        EXPECT_EQ(graphView.selectedRows(), c.expected) << c.row;
    }
    // One selected row: the graph view outlines its bottom, right and top sides.
    EXPECT_FALSE(graphView.selectionPath().isEmpty());
}

TEST_F(GraphAreaTest, LegendCommandsValidateAndDeleteInOneStep)
{
    threeGraphs();
    legend.selectAll();
    EXPECT_EQ(legend.selectedRows(), (PLIndexSet { 0, 1, 2 }));
    using C = PLLegendView::Command;
    // With all rows selected there is no room to move up, and editing is refused for three graphs
    // at once, while deleting and adding remain possible.
    EXPECT_FALSE(legend.validateLegendCommand(C::MoveUp));
    EXPECT_FALSE(legend.validateLegendCommand(C::Edit));
    EXPECT_TRUE(legend.validateLegendCommand(C::Delete));
    EXPECT_TRUE(legend.validateLegendCommand(C::AddTaskSummaryGraph));

    const auto first = config->summaryGraphs()[0];
    legend.selectRow(0, Qt::NoModifier);
    EXPECT_TRUE(legend.validateLegendCommand(C::MoveDown));
    // Calling the command directly on the top row must do nothing, even without a prior
    // validation.
    step([&] { legend.moveUpGraph(); });
    EXPECT_EQ(config->summaryGraphs()[0], first);
    step([&] { legend.moveDownGraph(); });
    EXPECT_EQ(config->summaryGraphs()[1], first);
    // The selection follows the moved graph from row 0 to row 1 instead of staying at the old
    // position.
    EXPECT_EQ(legend.selectedRows(), PLIndexSet { 1 });

    legend.selectAll();
    // Deleting three graphs has to announce the new number once, not once per graph, and one undo
    // has to bring all three back.
    NotificationRecorder recorder(PLNumberOfSummaryGraphsDidChange, &document);
    step([&] { legend.deleteGraph(); });
    EXPECT_TRUE(config->summaryGraphs().isEmpty());
    EXPECT_EQ(recorder.count(), 1);
    undo().undo();
    EXPECT_EQ(config->summaryGraphs().size(), 3);

    legend.reloadData();
    legend.unselectAll();
    EXPECT_FALSE(legend.validateLegendCommand(C::Delete));
    // The refusal must come from the command itself: the handler now says no, so no graph is added
    // and the flag for an added graph stays false.
    canAdd = false;
    legend.addTaskSummaryGraph();
    EXPECT_EQ(config->summaryGraphs().size(), 3);
    EXPECT_FALSE(legend.didAddSummaryGraph());
    canAdd = true;
    step([&] { legend.addTaskSummaryGraph(); });
    EXPECT_EQ(config->summaryGraphs().size(), 4);
    EXPECT_TRUE(legend.didAddSummaryGraph());
}

// With no rows there is no last index to select up to, so the result must be an empty set; a
// single graph then gives exactly row 0.
TEST_F(GraphAreaTest, SelectAllOnAnEmptyLegendSelectsNothing)
{
    legend.reloadData();
    legend.selectAll();
    EXPECT_TRUE(legend.selectedRows().isEmpty());
    graph({ { PLSummaryDisplayType::Bar, { 1 } } });
    legend.reloadData();
    legend.selectAll();
    EXPECT_EQ(legend.selectedRows(), PLIndexSet { 0 });
}

// Moving to a smaller position makes the row taller, and the height is worked out from the
// position at the start of the drag, not from the previous move.
TEST_F(GraphAreaTest, ARowResizeStopsAtTheMinimumAndIsOneUndoStep)
{
    threeGraphs();
    const auto g = config->summaryGraphs()[1];
    ASSERT_DOUBLE_EQ(g->lineHeight(), 50);
    const int groups = undo().undoGroupCount();
    ASSERT_TRUE(graphView.beginRowResize(1, 300));
    // From 300 to 280 adds 20 points: 50 becomes 70, and the area's total is 50 + 70 + 50 = 170 in
    // both views.
    graphView.moveRowResize(280);
    EXPECT_DOUBLE_EQ(g->lineHeight(), 70);
    EXPECT_DOUBLE_EQ(graphView.minViewSize().height(), 170);
    EXPECT_DOUBLE_EQ(legend.minViewSize().height(), 170);
    // This would give 50 - 100 = -50, so the height stops at the graph's minimum.
    graphView.moveRowResize(400);
    EXPECT_DOUBLE_EQ(g->lineHeight(), g->minimumLineHeight());
    // 50 + 49.5 gives 99.5, which is cut to whole points. Coming from the minimum, the row still
    // reaches 99, so the clamped move has left no offset behind.
    graphView.moveRowResize(250.5);
    EXPECT_DOUBLE_EQ(g->lineHeight(), 99);
    step([&] { graphView.endRowResize(); });
    // The graph must register undo again once the drag is over, and the three moves together must
    // count as one step back to 50.
    EXPECT_TRUE(g->registerUndo());
    EXPECT_EQ(undo().undoGroupCount(), groups + 1);
    undo().undo();
    EXPECT_DOUBLE_EQ(g->lineHeight(), 50);

    // Back where it started: nothing to undo.
    const int after = undo().undoGroupCount();
    ASSERT_TRUE(graphView.beginRowResize(1, 300));
    graphView.moveRowResize(290);
    graphView.moveRowResize(300);
    step([&] { graphView.endRowResize(); });
    EXPECT_EQ(undo().undoGroupCount(), after);
}

TEST_F(GraphAreaTest, TheWholeAreaMayGrowToTheScrollViewsLimitLess17)
{
    // 300 - 100 - 17 = 183. The second case would be -17 and is held at 0, while a first argument
    // of 0 means that there is no limit at all.
    EXPECT_DOUBLE_EQ(PLGraphView::rowResizeLimit(300, 100), 183);
    EXPECT_DOUBLE_EQ(PLGraphView::rowResizeLimit(100, 100), 0);
    EXPECT_EQ(PLGraphView::rowResizeLimit(0, 100), std::numeric_limits<double>::max());
}

// Hiding the area and showing it again must leave it listening. The heights then add up to 90 + 50
// + 50 = 190 in both views.
TEST_F(GraphAreaTest, LabelStyleChangesAreHeardAgainAfterTheAreaShowsAgain)
{
    threeGraphs();
    graphView.viewDidShow();
    graphView.viewDidHide();
    graphView.viewDidShow();
    config->summaryGraphs()[0]->setLineHeight(90);
    document.postNotification(PLSummaryLabelStyleDidChanged);
    EXPECT_DOUBLE_EQ(graphView.minViewSize().height(), 190);
    EXPECT_DOUBLE_EQ(legend.minViewSize().height(), 190);
}

TEST_F(GraphAreaTest, BubbleLinesOfAResourceColumnAndOfSeries)
{
    // 240 of 480 at a factor of 0.5 is 240 of 240, hence 100 %. With a working time of 0 the
    // division has to be avoided.
    const auto lines = PLGraphValueView::usageLines(240, 480, 0.5, &project, nullptr);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].second, QStringLiteral("100%"));
    // No working time: 0 %.
    EXPECT_EQ(PLGraphValueView::usageLines(240, 0, 1, &project, nullptr)[0].second, QStringLiteral("0%"));

    // An empty maximum shows as 0, not as the tiny marker.
    auto g = graph({ { PLSummaryDisplayType::Bar, { 60, 0 } }, { PLSummaryDisplayType::Bar, {} } });
    PLSummaryGraphDetailValue empty = g->valueAtIndex(0)->usageDetailAtIndex(0);
    empty.hasValue = true;
    empty.maximum = PLSummaryGraphDetailValue::freshMaximum;
    // Starts at -1 so that a result of 0 can only have been written by the call.
    double value = -1;
    PLGraphValueView::labelForDetailValues(empty, PLSummaryType::Maximum, PLUsageDetailWork, *g, &value);
    EXPECT_EQ(value, 0);

    // The second series has no value in the slot: one line besides the title.
    PLGraphValueView view;
    view.showValuesOfSummaryGraph(g, ganttSunday, nullptr, 0, QRectF(0, 10, 30, 40));
    ASSERT_EQ(view.values().size(), 2U);
    EXPECT_FALSE(view.values()[1].value.isEmpty());
    EXPECT_EQ(view.cellRect().y(), 10);
    // This date lies beyond the two values of the first series, so the view has nothing to show
    // and falls back to a frame of 10 by 10.
    view.showValuesOfSummaryGraph(g, ganttSunday + 5 * 1440, nullptr, 0, QRectF());
    EXPECT_FALSE(view.haveValues());
    EXPECT_EQ(view.newFrameSize(), QSizeF(10, 10));
}

// The popover is one shared object, so the test ends by leaving it idle for whatever uses it next.
TEST_F(GraphAreaTest, TheBubbleWaitsASecondAndHidesAfterTen)
{
    auto g = graph({ { PLSummaryDisplayType::Bar, { 60, 30 } } });
    PLGraphValuePopover& bubble = PLGraphValuePopover::sharedPopover();
    bubble.showValuesOfSummaryGraph(g, ganttSunday, QRectF(0, 10, 30, 40), &graphView, 0);
    EXPECT_TRUE(bubble.isWaiting());
    EXPECT_FALSE(bubble.isHideTimerRunning());
    // Calls the handler of the delay directly, so the test does not have to wait; from then on the
    // timer that hides the bubble runs.
    bubble.onDisplayTooltip();
    EXPECT_TRUE(bubble.isHideTimerRunning());
    // A period without values closes it and stops both timers.
    bubble.showValuesOfSummaryGraph(g, ganttSunday + 9 * 1440, QRectF(), &graphView, 9);
    EXPECT_FALSE(bubble.isWaiting());
    EXPECT_FALSE(bubble.isHideTimerRunning());
    // A null graph with no date and no view must be accepted as well.
    bubble.showValuesOfSummaryGraph(nullptr, PLNoDate, QRectF(), nullptr, 0);
    EXPECT_FALSE(bubble.isWaiting());
}

} // namespace
