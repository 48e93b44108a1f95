/*
 * Tests two button strips: a vertical side bar with a triangle marking the selected row, and a
 * horizontal tab header with centred buttons. Recorders set as delegates log what each strip
 * reports, which separates selections made by the user from those made in code. In the side bar a
 * click or a next/previous step is reported but selectButtonAtRow() is not; in the tab header the
 * delegate can also refuse a click.
 */
#include "controls/ui/PLSideBar.h"
#include "controls/ui/PLSimpleTabHeaderView.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct SideBarRecorder : PLSideBarDelegate
{
    QList<int> rows;
    void sideBarDidSelectButton(PLSideBar*, int row) override { rows.append(row); }
};

TEST(SideBar, ButtonsTriangleAndSelection)
{
    PLSideBar bar;
    bar.resize(70, 300);
    bar.show();
    for (const char* title : { "Tasks", "Resources", "Reports" })
        bar.addButtonWithTitle(QString::fromLatin1(title));
    SideBarRecorder recorder;
    bar.setSidebarDelegate(&recorder);
    EXPECT_EQ(bar.selectedIndex(), -1);
    // Buttons are 60 high and as wide as the bar, so row 2 starts at 2 * 60 = 120.
    EXPECT_EQ(bar.buttonAtRow(2)->geometry(), QRect(0, 120, 70, 60));

    bar.selectButtonAtRow(7);
    EXPECT_EQ(bar.selectedIndex(), 0) << "beyond the buttons: the first";
    bar.selectButtonAtRow(1);
    // The triangle is 12 by 22, flush with the right edge (70 - 12 = 58) and centred on its
    // button: row 1 starts at 60, plus (60 - 22) / 2 = 19.
    EXPECT_EQ(bar.selectionImageView()->geometry(), QRect(58, 60 + 19, 12, 22));
    EXPECT_TRUE(recorder.rows.isEmpty()) << "selecting in code tells nobody";

    bar.selectNext();
    EXPECT_EQ(bar.selectedIndex(), 2);
    bar.selectNext();
    EXPECT_EQ(bar.selectedIndex(), 2) << "nothing after the last";
    bar.selectPrev();
    bar.selectPrev();
    EXPECT_EQ(bar.selectedIndex(), 0) << "the first button is reached";
    bar.selectPrev();
    EXPECT_EQ(bar.selectedIndex(), 0);
    // Only steps that change the selection are reported; the attempts past either end add nothing.
    EXPECT_EQ(recorder.rows, (QList<int> { 2, 1, 0 }));

    // A click tells the delegate, and the group keeps exactly one on.
    QTest::mouseClick(bar.buttonAtRow(1), Qt::LeftButton);
    EXPECT_EQ(bar.selectedIndex(), 1);
    EXPECT_FALSE(bar.buttonAtRow(0)->isChecked());
    EXPECT_EQ(recorder.rows.last(), 1);

    // Resizing keeps the buttons at the top and the triangle at the right edge.
    bar.resize(90, 400);
    EXPECT_EQ(bar.buttonAtRow(0)->geometry(), QRect(0, 0, 90, 60));
    EXPECT_EQ(bar.selectionImageView()->geometry(), QRect(78, 79, 12, 22));

    bar.setSidebarDelegate(nullptr);
    bar.selectNext();
    // Four entries are the three steps and the click; the last selectNext() adds no fifth.
    EXPECT_EQ(recorder.rows.size(), 4) << "no delegate, nobody told";
    bar.removeAllButtons();
    EXPECT_EQ(bar.buttonCount(), 0);
    EXPECT_EQ(bar.selectedIndex(), -1);
}

TEST(SideBar, TriangleGlidesWhenAnimated)
{
    PLSideBar bar;
    bar.resize(70, 300);
    bar.addButtonWithTitle(QStringLiteral("A"));
    bar.addButtonWithTitle(QStringLiteral("B"));
    bar.show();
    bar.selectButtonAtRow(0);
    // Switched on only after the first selection, so the triangle is already at rest at y 19 and
    // the next move has a known start.
    bar.setAnimateSelection(true);
    bar.selectButtonAtRow(1);
    EXPECT_EQ(bar.selectionImageView()->y(), 19) << "the move has only started";
    // Waiting runs the event loop, which the animation needs to reach 60 + 19 = 79.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.selectionImageView()->y() == 79; }, TestWaitBoundMs));
}

// The asked list also gets the refused tabs, while selected gets only the ones that went through.
struct TabRecorder : PLSimpleTabHeaderViewDelegate
{
    bool allow = true;
    QList<int> asked, selected;
    bool tabHeaderViewShouldSelectTab(PLSimpleTabHeaderView*, int index) override
    {
        asked.append(index);
        return allow;
    }
    void tabHeaderViewDidSelectTab(PLSimpleTabHeaderView*, int index) override { selected.append(index); }
};

TEST(SimpleTabHeaderView, TabsAreCentredAndClicksAskTheDelegate)
{
    PLSimpleTabHeaderView header;
    header.resize(300, 30);
    for (const char* title : { "A", "General", "Advanced" })
        header.addButtonWithTitle(QString::fromLatin1(title));
    EXPECT_EQ(header.buttonAtIndex(0)->width(), 40) << "a short title still gets 40";
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(header.buttonAtIndex(i)->focusPolicy(), Qt::NoFocus);
        total += header.buttonAtIndex(i)->width();
    }
    // The buttons sit side by side without gaps, and the row as a whole is centred. With widths of
    // 40, 70 and 80 the total is 190 and the row starts at 55.
    const int left = (300 - total) / 2;
    EXPECT_EQ(header.buttonAtIndex(0)->x(), left);
    EXPECT_EQ(header.buttonAtIndex(1)->x(), left + 40);
    header.setVisible(false, 1);
    // A hidden tab gives up its space and the rest is centred again: in the same example (300 -
    // 190 + 70) / 2 = 90.
    EXPECT_EQ(header.buttonAtIndex(0)->x(), (300 - total + header.buttonAtIndex(1)->width()) / 2);
    EXPECT_EQ(header.buttonAtIndex(2)->x(), header.buttonAtIndex(0)->x() + 40);
    // The header itself is never shown, so isVisible() would be false for every button; isHidden()
    // tells which one was hidden explicitly.
    EXPECT_TRUE(header.buttonAtIndex(1)->isHidden());

    // Selecting the hidden tab records it as visible but does not show it.
    header.setSelectedButton(1);
    EXPECT_TRUE(header.visibleButtons().count(1));
    EXPECT_TRUE(header.buttonAtIndex(1)->isHidden());
    header.setVisible(true, 1);

    TabRecorder recorder;
    int actions = 0;
    header.setDelegate(&recorder);
    header.setAction([&actions] { ++actions; });
    recorder.allow = false;
    QTest::mouseClick(header.buttonAtIndex(2), Qt::LeftButton);
    // Tab 1 is still selected from the call in code above; a refusal leaves it there and runs
    // neither the action nor the did-select callback.
    EXPECT_EQ(header.selectedButton(), 1) << "refused";
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(recorder.selected.isEmpty());
    recorder.allow = true;
    QTest::mouseClick(header.buttonAtIndex(2), Qt::LeftButton);
    EXPECT_EQ(header.selectedButton(), 2);
    EXPECT_EQ(actions, 1);
    // Tab 1 is missing because it was selected before the delegate was set.
    EXPECT_EQ(recorder.selected, (QList<int> { 2 }));
    EXPECT_TRUE(header.buttonAtIndex(2)->font().bold());
    EXPECT_FALSE(header.buttonAtIndex(1)->font().bold());

    header.setEnabled(false, 0);
    EXPECT_FALSE(header.enabledButtons().count(0));
    EXPECT_TRUE(header.buttonAtIndex(0)->isEnabled()) << "only recorded";

    // Painted: the mark behind the selected tab; none after all tabs are removed.
    header.setDrawSeparatorAsGradient(false);
    QImage image(header.size(), QImage::Format_ARGB32);
    header.render(&image);
    // The geometry is copied now because the button is gone after removeAllButtons(), yet the same
    // spot is sampled again afterwards.
    const QRect selected = header.buttonAtIndex(2)->geometry();
    const QColor highlight = header.palette().color(QPalette::Active, QPalette::Highlight);
    // Seven pixels in from the tab's left edge, at mid-height, the sample should hit the mark and
    // not the title.
    EXPECT_EQ(QColor(image.pixel(selected.left() + 7, selected.center().y())), highlight);
    header.removeAllButtons();
    QImage after(header.size(), QImage::Format_ARGB32);
    header.render(&after);
    EXPECT_NE(QColor(after.pixel(selected.left() + 7, selected.center().y())), highlight);
}

} // namespace
