/*
 * Checks how a stack of fixed-height widgets tracks its members and adds up its height. views()
 * lists the members that are currently visible, while observedViews() keeps the hidden ones too,
 * which is how a member finds its old place again when shown.
 */
#include "controls/ui/PLAutosizeStackView.h"
#include "support/LogCapture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QWidget* stackMember(int height)
{
    auto* view = new QWidget;
    // A fixed height keeps the sums below independent of font and style.
    view->setFixedHeight(height);
    return view;
}

TEST(AutosizeStackView, HiddenMembersLeaveAndReturnToTheirPlace)
{
    PLAutosizeStackView stack;
    QWidget* a = stackMember(20);
    QWidget* b = stackMember(30);
    QWidget* c = stackMember(10);
    stack.setViews({ a, b, c }, PLAutosizeStackView::Top);
    stack.show();
    b->hide();
    EXPECT_EQ(stack.views(), QList<QWidget*>({ a, c }));
    b->show();
    EXPECT_EQ(stack.views(), QList<QWidget*>({ a, b, c }));
    EXPECT_EQ(stack.observedViews(PLAutosizeStackView::Top).size(), 3);

    // Several members change within one suspended stretch; the list is read after resuming, which
    // must take in both changes.
    stack.suspendAutoLayoutWhenSubviewVisibilityChanges();
    stack.hideViews({ a, c });
    stack.resumeAutoLayoutWhenSubviewVisibilityChanges();
    EXPECT_EQ(stack.views(), QList<QWidget*>({ b }));
}

TEST(AutosizeStackView, IntrinsicHeightAddsInsetsHeightsAndSpacing)
{
    PLAutosizeStackView stack;
    QWidget* first = stackMember(20);
    stack.setViews({ first, stackMember(30) }, PLAutosizeStackView::Top);
    stack.setSpacing(8);
    stack.setEdgeInsets(QMargins(0, 5, 0, 5));
    // 5 + 20 + 8 + 30 + 5: both insets, both heights and one gap.
    EXPECT_EQ(stack.intrinsicHeight(), 68);
    stack.setCustomSpacing(2, first);
    // The custom gap after the first view replaces the general one: 5 + 20 + 2 + 30 + 5.
    EXPECT_EQ(stack.intrinsicHeight(), 62);
}

TEST(AutosizeStackView, AddingAViewTwiceOrRemovingAStrangerOnlyLogs)
{
    PLAutosizeStackView stack;
    QWidget* a = stackMember(20);
    stack.addView(a, PLAutosizeStackView::Top);
    LogCapture log;
    stack.addView(a, PLAutosizeStackView::Top);
    // The second add was ignored, so the view is still listed once.
    EXPECT_EQ(stack.observedViews(PLAutosizeStackView::Top).size(), 1);
    QWidget stranger;
    stack.removeView(&stranger);
    EXPECT_EQ(log.count("View not found in stack."), 1);
    stack.removeAllViews();
    EXPECT_TRUE(stack.observedViews(PLAutosizeStackView::Top).isEmpty());
    delete a;
}

} // namespace
