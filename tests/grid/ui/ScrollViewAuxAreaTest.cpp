// The auxiliary area of the scroll view: showing, hiding, the animation's steps, the partner in step and
// what the delegate hears.

#include "grid/ui/PLScrollView.h"
#include "shell/ui/PLContentClientView.h"
#include "support/Waiting.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the auxiliary area of a scroll view coupled with a partner whose height has to follow.
// Calls without animation settle at once; animated ones are stepped by hand through progress marks
// to get exact heights and then waited out. Three heights describe the state: the current one, the
// target while an animation runs, and the former one to which a later show returns. A delegate on
// the left view records what it is told, in order.
class AuxClient : public PLContentClientView, public PLAuxView
{
public:
    AuxClient()
        : PLContentClientView(nullptr)
    { }
    QWidget* auxCornerView() override { return nullptr; }
    void reloadData() override { }
};

// Writes each callback down as a word, so comparing the whole list catches extra and misordered
// calls as well as absent ones.
class RecordingDelegate : public PLScrollViewDelegate
{
public:
    void scrollViewDidChangeAuxAreaVisibility(PLScrollView*, bool visible) override
    {
        calls << (visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
    }
    void scrollViewDidEndAuxAreaAnimation(PLScrollView*) override { calls << QStringLiteral("ended"); }
    QStringList calls;
};

class ScrollViewAuxArea : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (PLScrollView* scrollView : { &left, &right }) {
            auto* view = new PLContentClientView(nullptr);
            view->setAuxView(new AuxClient);
            scrollView->resize(600, 500);
            scrollView->setDocumentView(view);
        }
        // The views are partners of each other, but only the left one gets the delegate, so calls
        // caused by the right one following never enter the record.
        left.setSynchedScrollView(&right);
        right.setSynchedScrollView(&left);
        left.setScrollViewDelegate(&delegate);
        // The auxiliary view was given to the content only; the scroll view finds it through its
        // document view.
        ASSERT_TRUE(left.hasAuxView());
    }
    void waitForTheAnimation()
    {
        // Runs the event loop until the animation ends; the bound turns one that never ends into a
        // failure instead of a hang.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !left.isAuxAreaAnimating(); }, TestWaitBoundMs));
    }

    PLScrollView left;
    PLScrollView right;
    RecordingDelegate delegate;
};

} // namespace

TEST(ScrollViewAuxAreaAlone, WithoutAnAuxViewNothingShows)
{
    PLScrollView scrollView;
    scrollView.setDocumentView(new PLContentClientView(nullptr));
    RecordingDelegate delegate;
    scrollView.setScrollViewDelegate(&delegate);
    scrollView.showAuxView(false);
    scrollView.showAuxViewWithNewHeight(120, false);
    EXPECT_FALSE(scrollView.isAuxViewVisible());
    EXPECT_EQ(scrollView.auxAreaHeight(), 0);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(ScrollViewAuxArea, HidingThenShowingReturnsToTheFormerHeightAndTellsTheDelegate)
{
    left.showAuxViewWithNewHeight(120, false);
    EXPECT_TRUE(left.isAuxViewVisible());
    EXPECT_EQ(right.auxAreaHeight(), 120);
    delegate.calls.clear();

    left.hideAuxView(false);
    EXPECT_FALSE(left.isAuxViewVisible());
    EXPECT_EQ(left.auxAreaHeight(), 0);
    EXPECT_EQ(left.oldAuxAreaHeight(), 120);
    EXPECT_EQ(right.auxAreaHeight(), 0);
    // No height is passed here, so the 120 can only come from the former height kept by the hide.
    left.showAuxView(false);
    EXPECT_EQ(left.auxAreaHeight(), 120);
    EXPECT_EQ(right.auxAreaHeight(), 120);
    EXPECT_EQ(delegate.calls, QStringList({ "hidden", "ended", "visible", "ended" }));

    // A new height for a shown area: only the end is told.
    delegate.calls.clear();
    left.showAuxViewWithNewHeight(90, false);
    EXPECT_EQ(delegate.calls, QStringList({ "ended" }));
    // The same height again reaches nobody.
    right.updateAuxAreaHeight(77);
    // The partner was put out of step at 77 on purpose: if the unchanged 90 were passed on, it
    // would jump back to 90.
    left.setAuxAreaHeight(90);
    EXPECT_EQ(right.auxAreaHeight(), 77);
}

TEST_F(ScrollViewAuxArea, TheShowingStepsSlowTowardsTheTargetAndTheHidingStepsShrinkEvenly)
{
    left.showAuxViewWithNewHeight(200, true);
    EXPECT_TRUE(left.isAuxViewVisible());
    EXPECT_EQ(left.newAuxAreaHeight(), 200);
    // Each mark covers its own fraction of the distance still left: 0.1 of 200 gives 20, then 0.2
    // of the remaining 180 gives 56, then 0.3 of 144 gives 99.2. The mark 1.0 covers the whole
    // rest and lands exactly on 200.
    const double shown[] = { 20, 56, 99.2, 139.52, 169.76, 187.904, 196.3712, 199.2742, 199.9274, 200 };
    for (int mark = 1; mark <= 10; ++mark) {
        left.auxAnimationDidReachProgressMark(mark / 10.0);
        EXPECT_NEAR(left.auxAreaHeight(), shown[mark - 1], 0.001) << mark;
        EXPECT_EQ(right.auxAreaHeight(), left.auxAreaHeight()) << mark;
    }
    waitForTheAnimation();
    EXPECT_EQ(left.auxAreaHeight(), 200);
    // A target of -1 means that no change of height is under way.
    EXPECT_EQ(left.newAuxAreaHeight(), -1);
    EXPECT_EQ(delegate.calls, QStringList({ "visible", "ended" }));
    delegate.calls.clear();

    left.hideAuxView(true);
    EXPECT_EQ(left.newAuxAreaHeight(), 0);
    for (int mark = 1; mark <= 9; ++mark) {
        left.auxAnimationDidReachProgressMark(mark / 10.0);
        // Hiding counts from the starting height, not from the current one: mark 3 gives 200 * 0.7
        // = 140.
        EXPECT_NEAR(left.auxAreaHeight(), 200 * (1 - mark / 10.0), 1e-9) << mark;
        // Visible until the last step, with the height to return to kept.
        EXPECT_TRUE(left.isAuxViewVisible()) << mark;
        EXPECT_EQ(left.oldAuxAreaHeight(), 200) << mark;
    }
    left.auxAnimationDidReachProgressMark(1.0);
    EXPECT_FALSE(left.isAuxViewVisible());
    EXPECT_EQ(right.auxAreaHeight(), 0);
    waitForTheAnimation();
    EXPECT_EQ(delegate.calls, QStringList({ "hidden", "ended" }));
    left.showAuxView(false);
    EXPECT_EQ(left.auxAreaHeight(), 200);
}

TEST_F(ScrollViewAuxArea, AShowDuringAnAnimatedHideGoesBackUpWithoutAVisibilityChange)
{
    left.showAuxViewWithNewHeight(150, false);
    delegate.calls.clear();
    left.hideAuxView(true);
    left.auxAnimationDidReachProgressMark(0.1);
    left.auxAnimationDidReachProgressMark(0.2);
    // Two marks into the hide, 150 * 0.8 = 120 is left, and the show has to climb from there to
    // the former 150.
    EXPECT_NEAR(left.auxAreaHeight(), 120, 1e-9);
    left.showAuxView(true);
    EXPECT_EQ(left.newAuxAreaHeight(), 150);
    waitForTheAnimation();
    EXPECT_EQ(left.auxAreaHeight(), 150);
    EXPECT_TRUE(left.isAuxViewVisible());
    // The area never reached zero, so neither hidden nor visible is told, and the interrupted hide
    // adds no end of its own.
    EXPECT_EQ(delegate.calls, QStringList({ "ended" }));
}

TEST_F(ScrollViewAuxArea, AHeightBeyondTheLimitIsKeptButLaidOutAtTheLimit)
{
    left.resize(600, 400);
    left.showAuxViewWithNewHeight(1000, false);
    EXPECT_EQ(left.auxAreaHeight(), 1000);
    // With a view 400 high the limit is 300. The requested 1000 stays as the stored height, and
    // only the tile is cut down.
    EXPECT_EQ(left.maxAuxAreaHeight(), left.height() - 100);
    EXPECT_LE(left.tiles().aux.height(), left.maxAuxAreaHeight());
    EXPECT_GT(left.tiles().aux.height(), 0);
}
