/*
 * Drives the two popovers that edit a summary graph and a resource usage graph, through their real
 * buttons, pop-ups and table. A test hands a graph to a shared controller, operates a control, and
 * then compares the graph, the other controls and the undo manager. The controllers outlive each
 * test, so the fixture detaches them from its graphs at the end.
 */
#include "../GraphTestSupport.h"
#include "controls/ui/PLPopUpButton.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "views/gantt/ui/PLResourceUsagePropsController.h"
#include "views/gantt/ui/PLSummaryGraphPropsController.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Undo grouping is manual here, so the several changes that one click makes to a graph can be
// shown to form one step.
class GraphPropsPopoverTest : public GraphFixture
{
protected:
    GraphPropsPopoverTest() { undo().setGroupsByEvent(false); }
    // This body runs before the base fixture destroys the document and the project, so the shared
    // controllers let go of the graph while everything it refers to still exists.
    ~GraphPropsPopoverTest() override
    {
        PLSummaryGraphPropsController::sharedController().hidePopover();
        PLResourceUsagePropsController::sharedController().editGraph(nullptr);
    }

    PLUndoManager& undo() { return *document.undoManager(); }
    template <class F> void step(F change)
    {
        undo().beginUndoGrouping();
        change();
        undo().endUndoGrouping();
    }
    // Inserts the resource at the end of the project's list, because the pop-ups offer the
    // resources of the project. The order of the calls is therefore the insertion order.
    std::shared_ptr<PLResource> resource(const QString& name, PLResourceType type)
    {
        auto r = PLResource::resourceWithProject(&project);
        r->setName(name);
        r->setType(type);
        project.insertResourceAtIndex(r, int64_t(project.resources().size()));
        return r;
    }
    // Turns on undo and notifications for a graph. Call it after the graph has been prepared, so
    // that the preparation itself is not registered as something to undo.
    std::shared_ptr<PLSummaryGraph> editable(std::shared_ptr<PLSummaryGraph> g)
    {
        g->setRegisterUndo(true);
        g->setNotify(true);
        return g;
    }
};

// With no summary task in the project, the project's own task is the single choice, its name shown
// in parentheses. Opening the popover assigns it to the graph, but that must not appear as a user
// change, hence nothing to undo.
TEST_F(GraphPropsPopoverTest, WithoutSummaryTasksTheProjectSummaryIsListed)
{
    auto g = editable(graph({ { PLSummaryDisplayType::Bar, { 1 } } }));
    auto& props = PLSummaryGraphPropsController::sharedController();
    props.editGraph(g);
    ASSERT_EQ(props.summaryTaskPopUp()->numberOfItems(), 1);
    EXPECT_TRUE(props.summaryTaskPopUp()->titleOfSelectedItem().endsWith(
        QStringLiteral(" (%1)").arg(project.projectTask()->name())));
    EXPECT_EQ(g->summaryTask(), project.projectTask());
    EXPECT_FALSE(undo().canUndo());
}

// Ann is inserted after Zoe and still ends up selected, so the choice does not follow insertion
// order.
TEST_F(GraphPropsPopoverTest, SwitchingToResourceFillsItsListInOneUndoStep)
{
    resource(QStringLiteral("Zoe"), PLResourceType::Work);
    auto ann = resource(QStringLiteral("Ann"), PLResourceType::Work);
    auto g = editable(graph({ { PLSummaryDisplayType::Bar, { 1 } } }));
    auto& props = PLSummaryGraphPropsController::sharedController();
    props.editGraph(g);
    EXPECT_FALSE(props.resourcePopUp()->isEnabled());
    // Drops anything recorded while the test was set up, so the count of 1 below belongs to the
    // switch alone.
    undo().removeAllActions();
    // In Qt, setChecked emits toggled but not clicked, so this works only if the controller reacts
    // to the state change. The graph's type and its resource both change within this one step.
    step([&] { props.resourceRadio()->setChecked(true); });
    EXPECT_EQ(g->summaryGraphType(), PLSummaryGraph::ResourceSummary);
    EXPECT_TRUE(props.resourcePopUp()->isEnabled());
    EXPECT_FALSE(props.summaryTaskPopUp()->isEnabled());
    ASSERT_EQ(props.resourcePopUp()->numberOfItems(), 2);
    EXPECT_EQ(props.resourcePopUp()->titleOfSelectedItem(), QStringLiteral("Ann"));
    EXPECT_EQ(g->resource(), ann);
    EXPECT_EQ(undo().undoGroupCount(), 1);
    undo().undo();
    EXPECT_EQ(g->summaryGraphType(), PLSummaryGraph::TaskSummary);
}

// Runs both types with both range settings. If the four radio buttons formed one exclusive group,
// choosing a range would uncheck the type, and this is what the test guards against.
TEST_F(GraphPropsPopoverTest, TypeAndRangeAreSeparateChoices)
{
    resource(QStringLiteral("Ann"), PLResourceType::Work);
    auto& props = PLSummaryGraphPropsController::sharedController();
    // Compares the controls with the graph's present state, so the same check serves after opening
    // and after each switch. The task pop-up is not just disabled for a resource graph but also
    // empty.
    const auto expectShown = [&](const PLSummaryGraph& g, const char* when) {
        SCOPED_TRACE(when);
        const bool task = g.summaryGraphType() == PLSummaryGraph::TaskSummary;
        EXPECT_EQ(props.taskRadio()->isChecked(), task);
        EXPECT_EQ(props.resourceRadio()->isChecked(), !task);
        EXPECT_EQ(props.limitRangeRadio()->isChecked(), g.limitDateRange());
        EXPECT_EQ(props.wholeProjectRadio()->isChecked(), !g.limitDateRange());
        EXPECT_EQ(props.summaryTaskPopUp()->isEnabled(), task);
        EXPECT_EQ(props.summaryTaskPopUp()->numberOfItems() > 0, task);
        EXPECT_EQ(props.resourcePopUp()->isEnabled(), !task);
    };
    for (const int32_t from : { PLSummaryGraph::TaskSummary, PLSummaryGraph::ResourceSummary }) {
        for (const bool limit : { false, true }) {
            SCOPED_TRACE(testing::Message() << "type " << from << " limited " << limit);
            auto g = graph({ { PLSummaryDisplayType::Bar, { 1 } } });
            // Type and range are set before editable(), so the graph enters the popover in its
            // starting state without an undo entry.
            g->setSummaryGraphType(from);
            g->setLimitDateRange(limit);
            editable(g);
            props.editGraph(g);
            expectShown(*g, "opened");
            QRadioButton* other = from == PLSummaryGraph::TaskSummary ? props.resourceRadio() : props.taskRadio();
            step([&] { other->click(); });
            EXPECT_NE(g->summaryGraphType(), from);
            EXPECT_EQ(g->limitDateRange(), limit);
            expectShown(*g, "type switched");
            // Clicks the range that is not set at present; a click on a checked radio button would
            // change nothing.
            step([&] { (limit ? props.wholeProjectRadio() : props.limitRangeRadio())->click(); });
            EXPECT_EQ(g->limitDateRange(), !limit);
            expectShown(*g, "range switched");
            props.hidePopover();
        }
    }
}

// A pop-up button opens only once it has the keyboard, so both popovers must be able to take it.
TEST_F(GraphPropsPopoverTest, BothPopoversTakeTheKeyboard)
{
    resource(QStringLiteral("Ann"), PLResourceType::Work);
    QWidget view;
    view.resize(400, 300);
    view.show();
    // Finds the popover among the top-level windows by its object name. It returns the first
    // visible match, so only one popover may be open when it is called.
    const auto popoverWindow = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("PLPopoverWindow") && window->isVisible())
                return window;
        return static_cast<QWidget*>(nullptr);
    };
    const QRectF rect(10, 10, 50, 20);
    auto& summary = PLSummaryGraphPropsController::sharedController();
    summary.showRelativeToRect(rect, &view, editable(graph({ { PLSummaryDisplayType::Bar, { 1 } } })));
    QWidget* window = popoverWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Has to be closed before the next one opens, or the lookup could return this window again and
    // the second check would prove nothing.
    summary.hidePopover();

    auto& usage = PLResourceUsagePropsController::sharedController();
    usage.showRelativeToRect(
        rect, &view, std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::ResourceUsage));
    window = popoverWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    usage.hidePopover();
}

// An edit in one table row must reach the series with the same index and leave its neighbours
// alone.
TEST_F(GraphPropsPopoverTest, SeriesRowsChangeTheirOwnSeriesAndTheLastStays)
{
    auto g = editable(graph({ { PLSummaryDisplayType::Bar, { 1 } }, { PLSummaryDisplayType::Bar, { 1 } },
        { PLSummaryDisplayType::Bar, { 1 } } }));
    auto& props = PLSummaryGraphPropsController::sharedController();
    props.editGraph(g);
    ASSERT_EQ(props.valuesTable()->rowCount(), 3);
    PLPopUpButton* columns = props.cellPopUp(1, 0);
    ASSERT_TRUE(columns);
    // Looks the cost entry up by its data, so the test depends neither on its position nor on its
    // title. Entries without an item are skipped, and -1 remains if nothing matches.
    int costIndex = -1;
    for (int i = 0; i < columns->numberOfItems(); ++i)
        if (columns->itemAtIndex(i) && columns->itemAtIndex(i)->data().toString() == PLUsageDetailCost)
            costIndex = i;
    ASSERT_GE(costIndex, 0);
    step([&] { props.changeColumnName(1, costIndex); });
    EXPECT_EQ(g->valueAtIndex(1)->columnIdentifier(), PLUsageDetailCost);
    EXPECT_EQ(g->valueAtIndex(0)->columnIdentifier(), PLUsageDetailWork);
    EXPECT_EQ(g->valueAtIndex(2)->columnIdentifier(), PLUsageDetailWork);
    // Index 1 in the display type list stands for a line; a single undo turns the series back into
    // a bar.
    step([&] { props.changeDisplayType(2, 1); });
    EXPECT_EQ(g->valueAtIndex(2)->displayType(), PLSummaryDisplayType::Line);
    undo().undo();
    EXPECT_EQ(g->valueAtIndex(2)->displayType(), PLSummaryDisplayType::Bar);

    // Five attempts on three series: the first two remove one each, and the other three must leave
    // the last series in place.
    for (int i = 0; i < 5; ++i) {
        props.valuesTable()->selectRow(0);
        step([&] { props.onBtnRemoveValueClicked(); });
    }
    EXPECT_EQ(g->values().size(), 1);
    EXPECT_EQ(props.valuesTable()->rowCount(), 1);
    EXPECT_FALSE(props.removeButton()->isEnabled());
    step([&] { props.onBtnAddValueClicked(); });
    EXPECT_EQ(g->values().size(), 2);
    EXPECT_EQ(props.valuesTable()->rowCount(), 2);
}

// Of the material, work and cost resource only the work one is listed, and a graph without a
// resource takes it on opening.
TEST_F(GraphPropsPopoverTest, TheUsagePopoverListsWorkResourcesAndFixesTheAutomaticGraph)
{
    resource(QStringLiteral("Concrete"), PLResourceType::Material);
    auto bob = resource(QStringLiteral("Bob"), PLResourceType::Work);
    resource(QStringLiteral("Travel"), PLResourceType::Cost);
    auto g = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::ResourceUsage);
    auto& props = PLResourceUsagePropsController::sharedController();
    props.editGraph(g);
    ASSERT_EQ(props.resourcePopUp()->numberOfItems(), 1);
    EXPECT_EQ(props.resourcePopUp()->titleOfSelectedItem(), QStringLiteral("Bob"));
    EXPECT_EQ(g->resource(), bob);
    EXPECT_TRUE(props.resourcePopUp()->isEnabled());
    // Uses the opposite of the current value because a check box emits no signal when it is set to
    // the state it already has.
    step([&] { props.showLabelsBox()->setChecked(!g->values().front()->showLabel()); });
    EXPECT_EQ(g->values().front()->showLabel(), props.showLabelsBox()->isChecked());

    // For the automatic kind of usage graph the user cannot pick the resource, so the pop-up is
    // disabled.
    auto automatic = std::make_shared<PLSummaryGraph>(&project, config.get(), PLSummaryGraph::AutoResourceUsage);
    props.editGraph(automatic);
    EXPECT_FALSE(props.resourcePopUp()->isEnabled());
}

} // namespace
