/*
 * Drives the network diagram's widget with simulated mouse clicks and posted notifications, then
 * checks its selection, layout and size. NetworkViewTest prepares a view over three tasks with one
 * link, while the closure test builds its own summary and child on the plain fixture. Changes to
 * the tasks reach the layout through a rebuild, which is either forced with
 * flushPendingNotifications() or left to the event loop. Clicks are aimed through the layout's own
 * rectangles, so the layout must be built before a position is asked for.
 */
#include "model/entries/PLModelNotifications.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLViewRegistry.h"
#include "views/network/NetworkTestSupport.h"
#include "views/network/ui/PLContentViewNetworkView.h"
#include "views/network/ui/PLNetworkView.h"

#include <QCoreApplication>
#include <QTest>

namespace {

class NetworkViewTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        build({ {}, {}, {} }, { { 0, 1 } });
        config->setShowsProjectSummary(false);
        view.resize(900, 600);
        view.setDisplayConfig(config.get());
        // The flush comes last because it brings the layout up to date at once; without it
        // centreOf() could find no boxes.
        view.flushPendingNotifications();
    }

    // The box is dereferenced directly, so the task must have one in the current layout; a hidden
    // task has none after the rebuild.
    QPoint centreOf(int index) const
    {
        return view.layout()
            .displayRect(view.layout().boxWithTask(tasks[size_t(index)].get())->frame())
            .center()
            .toPoint();
    }

    // Constructed before SetUp() runs, so the view exists before build() creates the tasks.
    PLNetworkView view { &document };
};

TEST_F(NetworkViewTest, ClicksSelectToggleAndDeselect)
{
    ASSERT_EQ(view.numberOfEntries(), 4u);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(0));
    EXPECT_TRUE(view.isSelected(tasks[0].get()));
    EXPECT_EQ(view.selectedTaskIDs().count(), 1u);
    EXPECT_TRUE(view.selectedTaskIDs().contains(uint64_t(tasks[0]->ID())));

    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, centreOf(2));
    EXPECT_TRUE(view.isSelected(tasks[0].get()));
    EXPECT_TRUE(view.isSelected(tasks[2].get()));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, centreOf(0));
    EXPECT_FALSE(view.isSelected(tasks[0].get()));
    // Task 0 was toggled off again, which leaves task 2 as the one selected box for the popover.
    EXPECT_EQ(view.rectForPopover(), view.layout().displayRect(view.layout().boxWithTask(tasks[2].get())->frame()));

    // A plain click selects only the box; a click on empty space deselects all.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(view.selectedTaskIDs().count(), 1u);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(view.selectedTaskIDs().count(), 0u);
    // The key is present in the saved state even when nothing is selected.
    EXPECT_TRUE(view.viewState().contains(QStringLiteral("PLSelectedBoxes")));
}

TEST_F(NetworkViewTest, NotificationsRebuildOnceInTheNextTurnAndDropLostBoxesFromTheSelection)
{
    view.selectTask(tasks[2].get(), false);
    tasks[2]->setIsVisible(false);
    PLNotificationCenter::defaultCenter().post(PLCurrentFilterDidChange, &document);
    PLNotificationCenter::defaultCenter().post(PLTaskDidChange, &document);
    // Nothing happens before the event loop turns.
    EXPECT_TRUE(view.layout().boxWithTask(tasks[2].get()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.layout().boxWithTask(tasks[2].get()));
    EXPECT_FALSE(view.isSelected(tasks[2].get()));
    // The document is as large as the diagram without its hidden summary column.
    const QSizeF frame = view.layout().frameSize();
    EXPECT_EQ(view.minViewSize(), QSizeF(frame.width() - view.layout().shift(), frame.height()));
}

TEST_F(NetworkFixture, AClickOnTheClosureTogglesTheSummary)
{
    build({ { -1, true }, { 0 } }, {});
    PLNetworkView view(&document);
    view.resize(900, 600);
    view.setDisplayConfig(config.get());
    view.flushPendingNotifications();
    // The summary starts collapsed, so its child has no box until the click expands it.
    ASSERT_FALSE(view.layout().boxWithTask(tasks[1].get()));
    const PLBox* summary = view.layout().boxWithTask(tasks[0].get());
    const QPoint closure = view.layout().closureRect(*summary).center().toPoint();
    QTest::mouseClick(&view, Qt::LeftButton, {}, closure);
    EXPECT_TRUE(tasks[0]->isExpanded());
    EXPECT_FALSE(view.isSelected(tasks[0].get()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.layout().boxWithTask(tasks[1].get()));
    // Released outside the square: nothing changes.
    const PLBox* expanded = view.layout().boxWithTask(tasks[0].get());
    // The expansion has rebuilt the layout, so the closure's position is taken afresh from the
    // current box.
    const QPoint inside = view.layout().closureRect(*expanded).center().toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, inside + QPoint(40, 30));
    EXPECT_TRUE(tasks[0]->isExpanded());
    // A double click there is two presses: the summary toggles twice and opens no inspector.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, inside);
    // Expanded, collapsed, expanded: two toggles end in the state they began with.
    EXPECT_TRUE(tasks[0]->isExpanded());
    EXPECT_FALSE(view.isSelected(tasks[0].get()));
}

TEST_F(NetworkViewTest, TheRegistryMakesTheNetworkContentView)
{
    std::unique_ptr<PLContentView> content(PLViewRegistry::makeContentView(&document, config.get(), nullptr));
    // The cast gives null for any other content view, so this checks the concrete class.
    EXPECT_TRUE(dynamic_cast<PLContentViewNetworkView*>(content.get()));
    EXPECT_TRUE(PLViewRegistry::hasClientView(QStringLiteral("PLNetworkView")));
}

} // namespace
