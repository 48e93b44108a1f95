/*
 * Tests a real document window built over a generated plan: its side panes, the state kept when it
 * closes, close requests, main-window notifications, blocked input, the loading indicator and its
 * layout at small sizes. The fixture makes the document first and the window only when a test
 * calls openWindow(), so defaults, a file path or project settings that should shape the window
 * must be set before that call. The tests then drive the window's controller and check both its
 * answers and the widgets themselves. Stored defaults outlive a window, so each key a test causes
 * to be written has to be in changedDefaults, which the fixture's destructor clears.
 */
#include "controls/ui/PLSpinningProgressIndicator.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLContentLayoutView.h"
#include "support/NotificationRecorder.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QDir>
#include <QMouseEvent>
#include <QSplitter>

#include <algorithm>

namespace {

/// Counts the clicks and keys it receives.
class InputCounter : public QWidget
{
public:
    int presses = 0;
    int keys = 0;

protected:
    // Neither handler calls QWidget's, which would ignore the event and let it travel on to the
    // parent, so what arrives is counted once and ends here.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST_F(DocumentWindowTest, AFirstLaunchHidesTheSidebarAndShowsTheInspectorWideEnoughForItsControls)
{
    openWindow();
    // The controller's flag and the widget's real visibility are checked separately, as one could
    // change without the other.
    EXPECT_FALSE(controller()->isNavigationContainerVisibel());
    EXPECT_TRUE(controller()->isInspectorContainerVisible());
    EXPECT_FALSE(controller()->navigationContainer()->isVisible());
    // At least 250 points, and as wide as the pages' controls need: 250 cut the task's fields at the right.
    const int inspector = controller()->innerSplitView()->sizes().at(1);
    // With controls that need 280 the pane is 280 wide; with controls that need 200 it stays at
    // 250.
    EXPECT_EQ(inspector, std::max(250, controller()->inspectorContainerController()->widthForControls()));

    EXPECT_TRUE(controller()->inspectorContainerController()->isVisible());
    // The content area holds the current view: the Gantt view of a new project.
    ASSERT_NE(currentView(), nullptr);
    EXPECT_EQ(currentView()->viewName(), QStringLiteral("PLTaskGantt"));
    EXPECT_EQ(currentView()->parentWidget(), controller()->contentLayoutView());
}

TEST_F(DocumentWindowTest, StoredWorkspaceValuesOpenTheWindowAndAWidthOfZeroBecomes250)
{
    setDefault(QStringLiteral("PLNavigationContainerVisible"), true);
    setDefault(QStringLiteral("PLNavigationContainerWidth"), 0);
    setDefault(QStringLiteral("PLInspectorContainerWidth"), 320);
    openWindow();
    EXPECT_TRUE(controller()->isNavigationContainerVisibel());
    // The stored 0 would open a visible pane with no width, so 250 takes its place; the
    // inspector's 320 is used as stored.
    EXPECT_EQ(controller()->outerSplitView()->sizes().at(0), 250);
    EXPECT_EQ(controller()->innerSplitView()->sizes().at(1), 320);

    controller()->toggleNavigationContainerVisibility();
    controller()->hideInspectorContainer();
    EXPECT_FALSE(controller()->navigationContainer()->isVisible());
    EXPECT_FALSE(controller()->inspectorContainerController()->isVisible());
    // Saving the workspace writes this key without going through setDefault(), so it is listed by
    // hand for removal. The other three were listed when they were set above.
    changedDefaults << QStringLiteral("PLInspectorContainerVisible");
    controller()->saveCurrentWorkspaceToDefaults();
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("PLNavigationContainerVisible")));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("PLInspectorContainerVisible")));
    // Both panes are hidden by now, yet the widths saved are those they had while shown, not 0.
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("PLNavigationContainerWidth")), 250);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("PLInspectorContainerWidth")), 320);
}

TEST_F(DocumentWindowTest, AReopenedWindowTakesBackItsPanesAndItsViewFromTheStateKeptForItsFile)
{
    // The window's state is kept under the document's file path, so the path is set before the
    // first window opens and stays the same for the second.
    document->setFilePath(QDir::temp().filePath(QStringLiteral("plenko-window-state-test.plp6")));
    // Closing the window writes this key, not setDefault(), so it is listed by hand for removal.
    changedDefaults << QStringLiteral("PLDocumentWindowRestorableStates");
    openWindow();
    controller()->showNavigationContainer();
    controller()->showView(3);
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
    const QVariantMap kept = controller()->encodeRestorableWorkspaceState();
    EXPECT_TRUE(kept.value(QStringLiteral("PLNavigationContainerVisible")).toBool());
    EXPECT_EQ(kept.value(QStringLiteral("PLViewState")).toMap().value(QStringLiteral("PLViewName")),
        QStringLiteral("PLTaskSheet"));
    window.reset(); // closing keeps the state under the file

    // The project comes back with another current view, as if it had been saved before the switch.
    project().setNotify(false);
    project().setCurrentViewName(QStringLiteral("PLTaskGantt"));
    project().setNotify(true);
    // The Gantt chart's sheet has the width the user gave it; the chart built as the window opens and left at
    // once for the kept view never showed, and its width then is no width of the user's.
    PLContentViewDisplayConfig* gantt = project().displayConfigForViewWithName(QStringLiteral("PLTaskGantt")).get();
    ASSERT_NE(gantt, nullptr);
    gantt->setSplitterPos(333);
    openWindow();
    EXPECT_TRUE(controller()->isNavigationContainerVisibel());
    // The kept state wins over the project's own current view, which was set back to the Gantt
    // view above.
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(currentView()->viewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(gantt->splitterPos(), 333u);
    controller()->showView(0);
    // Lets the new view's layout run before its splitter is measured.
    QApplication::processEvents();
    EXPECT_EQ(currentView()->splitterPosition(), 333);
}

TEST_F(DocumentWindowTest, TheCloseButtonDoesNothingWhileTheDocumentIsStillLoading)
{
    openWindow();
    document->setDidFinishLoading(false);
    EXPECT_FALSE(controller()->windowShouldClose());
    // QWidget::close() returns false when the close event is refused; the window then stays
    // visible and the document keeps its controller.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(document->controller(), controller());
    document->setDidFinishLoading(true);
    EXPECT_TRUE(controller()->windowShouldClose());
}

TEST_F(DocumentWindowTest, BecomingAndResigningMainPostsTheCurrentDocument)
{
    openWindow();
    // Made after the window is open, so that notifications posted during opening are not counted.
    NotificationRecorder recorder(CurrentDocumentDidChange, nullptr);
    controller()->windowDidBecomeMain();
    controller()->windowDidResignMain();
    // Stops the test here on a wrong count, as the lines below index into the list.
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.notifications.at(0).object, document.get());
    EXPECT_EQ(recorder.notifications.at(1).object, nullptr);
}

TEST_F(DocumentWindowTest, WhileInteractionIsDisabledClicksAndKeysHaveNoEffect)
{
    openWindow();
    controller()->showNavigationContainer();
    auto* counter = new InputCounter;
    counter->setFocusPolicy(Qt::StrongFocus);
    controller()->setNavigationView(counter);
    QApplication::processEvents();
    // Without a visible counter the zeros below would prove nothing.
    ASSERT_TRUE(counter->isVisible());

    window->setUserInteractionDisabled(true);
    QTest::mouseClick(counter, Qt::LeftButton);
    QTest::keyClick(counter, Qt::Key_A);
    EXPECT_EQ(counter->presses, 0);
    EXPECT_EQ(counter->keys, 0);

    window->setUserInteractionDisabled(false);
    QTest::mouseClick(counter, Qt::LeftButton);
    QTest::keyClick(counter, Qt::Key_A);
    // One, not two: the events sent while interaction was disabled were dropped, not held back for
    // later. It also shows that the same events do reach the counter once they are let through.
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->keys, 1);
}

TEST_F(DocumentWindowTest, TheLoadingIndicatorTakesThePlaceOfTheContentUntilLoadingEnds)
{
    openWindow();
    PLContentLayoutView* layout = controller()->contentLayoutView();
    layout->showProgress();
    EXPECT_TRUE(layout->progressIndicator()->isVisible());
    EXPECT_TRUE(layout->progressIndicator()->isAnimating());
    // The current view is still there while loading, only hidden, and the same call that ends the
    // indicator shows it again.
    EXPECT_FALSE(currentView()->isVisible());
    controller()->documentDidFinishLoading();
    EXPECT_FALSE(layout->progressIndicator()->isVisible());
    EXPECT_TRUE(currentView()->isVisible());
}

} // namespace

// A small window keeps its chart: the chart and the sheet keep their minimum widths before the inspector
// gives, at 800 x 550 and when a large window is made small.
TEST_F(DocumentWindowTest, ASmallWindowStillShowsTheChartBesideTheSheet)
{
    openWindow();
    // The window opens at 1300 x 700, so this shrinks it, enlarges it, shrinks it again and then
    // goes smaller still; a width lost in one step would show in the next.
    for (const QSize size : { QSize(800, 550), QSize(1300, 700), QSize(800, 550), QSize(640, 480) }) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window->resize(size);
        // The panes get their new widths in posted work, so measuring right after resize() could
        // read the old ones.
        ASSERT_TRUE(waitForPostedWork("the window's layout"));
        PLContentView* view = currentView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->barView(), nullptr);
        EXPECT_GE(view->barView()->width(), 100);
        EXPECT_GE(view->leftView()->width(), 100);
        // Room for both minimums side by side: 100 for the sheet and 100 for the chart.
        EXPECT_GE(controller()->contentLayoutView()->width(), 200);
    }
}
