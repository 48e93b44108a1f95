/*
 * Exercises two collapsible controllers, one for panels and one for sections with a header,
 * through real widgets and short animations. A toggle starts an animation, requests made meanwhile
 * are dropped, and the tests wait for inAnimation() to turn false before they look at heights,
 * button titles or delegate counts. State is restored by two routes: the panel takes a map of
 * values under its identifier, the section reads a key in the user defaults. The hover tests send
 * enter and leave events themselves, so the real pointer position does not matter.
 */
#include "controls/ui/PLCollapseableSections.h"
#include "platform/PLUserDefaults.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the callbacks, so a test can tell one notification from two and from none.
struct RecordingPanelDelegate : PLCollapseablePanelControllerDelegate
{
    int expanded = 0;
    int collapsed = 0;
    void panelControllerDidExpand(PLCollapseablePanelController*) override { ++expanded; }
    void panelControllerDidCollapse(PLCollapseablePanelController*) override { ++collapsed; }
};

TEST(CollapseablePanel, ASecondToggleIsIgnoredAndTheDelegateHearsOncePerToggle)
{
    PLCollapseablePanelController panel;
    // Kept short so that the waits end quickly, yet long enough that the next calls arrive while
    // the animation runs.
    panel.animationDuration = 0.03;
    RecordingPanelDelegate delegate;
    panel.setDelegate(&delegate);
    panel.setContent(new QWidget, 120);
    panel.view()->show();
    EXPECT_EQ(panel.closingHeight(), 120);

    panel.toggleDisclosure();
    EXPECT_TRUE(panel.inAnimation());
    // Were this call queued or run, the panel would end expanded and the counts below would
    // differ.
    panel.toggleDisclosure(); // ignored while the first runs
    panel.hidePanel(); // ignored too
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.inAnimation(); }, TestWaitBoundMs));
    EXPECT_EQ(panel.closingHeight(), 0);
    EXPECT_FALSE(panel.isPanelExpanded());
    EXPECT_EQ(delegate.collapsed, 1);
    EXPECT_EQ(delegate.expanded, 0);

    // Not animated: the delegate is not told.
    panel.showPanel();
    // No wait is needed: showPanel() has its full effect before it returns, unlike
    // toggleDisclosure().
    EXPECT_EQ(panel.closingHeight(), 120);
    panel.hidePanel();
    EXPECT_EQ(delegate.collapsed, 1);

    // A new height on a collapsed panel keeps it collapsed; it opens to that height.
    panel.setContentHeight(80);
    EXPECT_EQ(panel.closingHeight(), 0);
    panel.toggleDisclosure();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.inAnimation(); }, TestWaitBoundMs));
    EXPECT_EQ(panel.closingHeight(), 80);
    EXPECT_EQ(delegate.expanded, 1);
    EXPECT_EQ(panel.showHideButton()->text(), plCollapseableHideTitle());
}

TEST(CollapseablePanel, ViewStateHidingAndTheHoverButton)
{
    PLCollapseablePanelController panel;
    panel.setContent(new QWidget, 100);
    EXPECT_TRUE(panel.viewState().isEmpty()) << "no identifier, no view state";
    panel.setIdentifier("PLFormatFont");
    // The key is the identifier followed by "Contentheight", and the value is the height: 100 when
    // open, 0 when collapsed.
    EXPECT_EQ(panel.viewState().value("PLFormatFontContentheight").toFloat(), 100.0f);
    panel.setViewState({ { "PLFormatFontContentheight", 100.0f } });
    EXPECT_TRUE(panel.isPanelExpanded()) << "a state saved open changes nothing";
    panel.setViewState({ { "PLFormatFontContentheight", 0.0f } });
    EXPECT_FALSE(panel.isPanelExpanded());
    EXPECT_EQ(panel.closingHeight(), 0);

    // Hiding the whole panel is separate from collapsing it, so both states are tried: collapsed
    // comes back as 0, open as 100.
    panel.setHidden(true);
    EXPECT_TRUE(panel.isHidden());
    panel.setHidden(false);
    EXPECT_EQ(panel.closingHeight(), 0) << "shown again in the state it had";
    panel.showPanel();
    panel.setHidden(true);
    panel.setHidden(false);
    EXPECT_EQ(panel.closingHeight(), 100);

    // isVisible() is true only when the ancestors are shown as well, so the view must be on screen
    // before the button can be judged.
    panel.view()->show();
    EXPECT_FALSE(panel.showHideButton()->isVisible());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(panel.headerView(), &enter);
    EXPECT_TRUE(panel.showHideButton()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel.headerView(), &leave);
    EXPECT_FALSE(panel.showHideButton()->isVisible());
}

// The Hide button that shows while the pointer is over a section takes room it kept all along: the fields of the
// section stay where they were (a button taller than the title moved them down by the difference).
TEST(CollapseableHeader, TheHoverButtonMovesNoField)
{
    auto* content = new QWidget;
    auto* field = new QWidget(content);
    field->setGeometry(0, 10, 100, 20);
    PLCollapseableHeaderViewController header(content, field);
    header.setTitle(QStringLiteral("Dates"));
    QWidget* view = header.view();
    view->resize(260, view->sizeHint().height());
    view->show();
    // Lets the layout settle, so that the geometry recorded next is the final one.
    QCoreApplication::processEvents();
    const QRect before = content->geometry();
    const int height = view->sizeHint().height();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(view, &enter);
    QCoreApplication::processEvents();
    // If the button stayed hidden, the unchanged geometry below would prove nothing.
    ASSERT_TRUE(header.hideShowButton()->isVisible());
    EXPECT_EQ(content->geometry(), before);
    EXPECT_EQ(view->sizeHint().height(), height);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(content->geometry(), before);
}

TEST(CollapseableHeader, OpenStateIsKeptInTheUserDefaults)
{
    auto& defaults = PLUserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("PLTestCollapseableHeaderExpanded");
    // Removes a value left by an earlier run; the first restore below depends on the key being
    // absent.
    defaults.removeObjectForKey(key);
    auto* content = new QWidget;
    auto* lowest = new QWidget(content);
    lowest->setGeometry(0, 40, 100, 20);
    PLCollapseableHeaderViewController header(content, lowest);
    header.animationDuration = 0.03;
    // The height comes from the lowest view: it ends at 40 + 20 = 60, and 8 more are added below
    // it.
    EXPECT_EQ(header.containerHeight(), 68);
    header.setUserDefaultsKey(key);
    header.restoreFromUserDefaults();
    EXPECT_FALSE(header.isVisible()) << "no value and no default collapses the section";
    EXPECT_EQ(header.hideShowButton()->text(), plCollapseableShowTitle());

    header.showContainer();
    header.hideContainer(); // ignored while the show runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return !header.inAnimation(); }, TestWaitBoundMs));
    EXPECT_EQ(header.contentHeight(), 68);
    EXPECT_TRUE(header.bottomMarginActive());
    // The finished show has also written the open state under the key.
    EXPECT_TRUE(defaults.boolForKey(key));

    header.toggleContainerVisibility();
    // The margin is switched off as soon as the collapse starts, not when it ends, hence the check
    // before the wait.
    EXPECT_FALSE(header.bottomMarginActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !header.inAnimation(); }, TestWaitBoundMs));
    EXPECT_FALSE(header.isVisible());
    EXPECT_FALSE(defaults.boolForKey(key));

    defaults.setBool(true, key);
    // Restoring opens the section without an animation, so the height can be read at once.
    header.restoreFromUserDefaults();
    EXPECT_EQ(header.contentHeight(), 68);
    defaults.removeObjectForKey(key);
}

} // namespace
