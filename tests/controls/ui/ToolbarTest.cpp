/*
 * Checks geometry, visibility and enabled state of the toolbar, footer and tab bar against fixed
 * numbers. Sizes are set and child geometry is read straight afterwards, so the views must lay
 * themselves out at once and not in a later event. Two test subclasses answer the main window
 * question from a flag, which lets the editing lock be tried without a real active window. That
 * lock goes through one shared monitor, so a test that begins editing must also end it, or later
 * tests would start locked.
 */
#include "controls/ui/PLFooterView.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "controls/ui/PLTabBarView.h"
#include "controls/ui/PLTextEditingMonitor.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/Waiting.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage toolbarIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

/// A toolbar whose window counts as the main window when the test says so.
class MainWindowToolbar : public PLMiniToolbarView
{
public:
    bool isMain = true;
    bool windowIsMain() const override { return isMain; }
};

// The question here excludes a window with a sheet, so isMain = false also stands for an attached
// sheet.
class MainWindowFooter : public PLFooterView
{
public:
    bool isMain = true;
    bool windowIsMainWithoutSheet() const override { return isMain; }
};

TEST(MiniToolbar, ButtonsAreLaidOutFromTheLeftAndOverflowReturnsInOrder)
{
    QMenu menu;
    PLMiniToolbarView toolbar;
    toolbar.resize(300, 30);
    toolbar.show();
    auto* plain = toolbar.addButton(toolbarIcon(), "Add");
    auto* withMenu = toolbar.addButton(toolbarIcon(), "Options", &menu);
    auto* separator = toolbar.addSeparator();
    auto* last = toolbar.addButton(toolbarIcon(), "Remove");
    // Buttons are 28 wide, 7 more with a down arrow, and the separator 5, so the four items start
    // at 0, 28, 63 and 68.
    EXPECT_EQ(plain->geometry(), QRect(0, 5, 28, 22));
    EXPECT_EQ(withMenu->geometry(), QRect(28, 5, 35, 22));
    EXPECT_TRUE(withMenu->showDownArrow());
    EXPECT_FALSE(plain->showDownArrow());
    EXPECT_EQ(separator->geometry(), QRect(63, 9, 5, 13));
    EXPECT_EQ(last->geometry().x(), 68);

    // At 65 points the first two items fit, ending at 63. The separator would end at 68 and is
    // hidden together with the button after it.
    toolbar.resize(65, 30);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_TRUE(withMenu->isVisible());
    EXPECT_FALSE(separator->isVisible());
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(toolbar.items().size(), 4) << "items out of view stay items";
    toolbar.resize(300, 30);
    EXPECT_TRUE(separator->isVisible());
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->geometry().x(), 68);

    // The search field narrows the button area by 258 points.
    toolbar.setShowsSearchField(true);
    // The field is 250 wide and ends 4 points before the right edge, at 296. The buttons keep 300
    // - 258 = 42 points: Add ends at 28 and stays, Options would end at 63 and goes.
    EXPECT_EQ(toolbar.searchField()->geometry(), QRect(46, 4, 250, 22));
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(withMenu->isVisible());
    toolbar.resize(200, 30);
    // With no room for 250 points the field shrinks to the width less 4 on both sides: 200 - 8 =
    // 192.
    EXPECT_EQ(toolbar.searchField()->geometry(), QRect(4, 4, 192, 22));
    toolbar.setShowsSearchField(false);
    toolbar.resize(300, 30);
    EXPECT_TRUE(withMenu->isVisible());
}

TEST(MiniToolbar, MenusOpenAtOnceWithoutAnActionAndOnHoldWithOne)
{
    QMenu menu;
    PLMiniToolbarView toolbar;
    auto* button = toolbar.addButton(toolbarIcon(), "Options", &menu);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    int sent = 0;
    // The action takes over the plain click, so the menu has to move to press and hold.
    button->setAction([&] { ++sent; });
    EXPECT_EQ(button->popupMode(), QToolButton::DelayedPopup);
    toolbar.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(button->style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, button), 600);
}

TEST(MiniToolbar, EachStatusTextSchedulesItsOwnHide)
{
    PLMiniToolbarView toolbar;
    toolbar.resize(300, 30);
    toolbar.show();
    // The delay is read when a text is shown, so the first call hides after 150 ms whatever is set
    // later. If the second call stopped the first timer, the wait below would run out.
    toolbar.statusHideDelayMs = 150;
    toolbar.showStatusString("Saving");
    // The second text's own hide would come long after the test: the one that removes it is the first call's.
    toolbar.statusHideDelayMs = 10 * 60 * 1000;
    toolbar.showStatusString("Saved");
    EXPECT_EQ(toolbar.statusLabel()->text(), "Saved");
    EXPECT_TRUE(waitUntil([&] { return toolbar.statusLabel()->text().isEmpty(); }, "the first call's hide"));
    EXPECT_FALSE(toolbar.statusLabel()->isVisible());

    toolbar.showProgressWithStatus("Loading");
    EXPECT_TRUE(toolbar.statusLabel()->isVisible());
    toolbar.hideProgress();
    EXPECT_FALSE(toolbar.statusLabel()->isVisible());
    EXPECT_TRUE(toolbar.items().isEmpty());
}

TEST(MiniToolbar, TheEditingLockRestoresEachButtonsState)
{
    MainWindowToolbar toolbar;
    MainWindowToolbar otherWindowToolbar;
    otherWindowToolbar.isMain = false;
    toolbar.resize(300, 30);
    toolbar.show();
    otherWindowToolbar.show();
    auto* enabled = toolbar.addButton(toolbarIcon(), "Add");
    auto* disabled = toolbar.addButton(toolbarIcon(), "Remove");
    // Disabled before the lock begins: the toolbar has to remember this state, as enabling every
    // button at the end would turn this one on.
    disabled->setEnabled(false);
    auto* elsewhere = otherWindowToolbar.addButton(toolbarIcon(), "Add");
    auto& monitor = PLTextEditingMonitor::shared();
    QLineEdit editor;
    monitor.beginEditing(&editor);
    EXPECT_FALSE(enabled->isEnabled());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(elsewhere->isEnabled()) << "toolbars of other windows are left alone";
    monitor.endEditing(&editor);
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(disabled->isEnabled()) << "a button disabled before stays disabled";
}

TEST(MiniToolbar, TheMonitorFollowsTheFocusedEditor)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, TestWaitBoundMs))
        GTEST_SKIP() << "the platform does not activate windows";
    auto& monitor = PLTextEditingMonitor::shared();
    monitor.install();
    // Focus goes to the other editor first so that the next call is a real focus change. Focus
    // alone does not count as editing; the first key does, and leaving the field ends it.
    other->setFocus();
    field->setFocus();
    EXPECT_FALSE(monitor.isEditing());
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_TRUE(monitor.isEditing());
    other->setFocus();
    EXPECT_FALSE(monitor.isEditing());
}

TEST(MiniToolbar, BordersAndTheDownArrowAreDrawn)
{
    QMenu menu;
    PLMiniToolbarView toolbar;
    toolbar.resize(120, 30);
    toolbar.setDrawTopBorder(true);
    toolbar.addButton(toolbarIcon(), "Options", &menu);
    QImage image(toolbar.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    toolbar.render(&image);
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(0, 0, 120, 1), Qt::white, 10, "mini-toolbar"));
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(0, 29, 120, 1), Qt::white, 10, "mini-toolbar"));
    // The chevron of the menu button: (35 - 11, 9) to (34, 16).
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(24, 14, 10, 7), Qt::white, 10, "mini-toolbar"));
    saveTestImage(image, QStringLiteral("mini-toolbar"));
}

// ---- footer ----

TEST(Footer, IsTwentyNinePointsHighAndTakesThirtyFromItsScrollView)
{
    PLFooterView footer;
    footer.resize(200, 50);
    EXPECT_EQ(footer.height(), 29);

    PLFooterScrollView scroll;
    scroll.resize(300, 200);
    scroll.show();
    // Taken before the footer goes in. 200 less this value is what the frame costs, and the last
    // check subtracts that from 250 to get the full height again.
    const int fullViewport = scroll.viewport()->height();
    auto* installed = new PLFooterView;
    scroll.setFooterView(installed);
    EXPECT_EQ(scroll.reservedHeight(), 30);
    EXPECT_EQ(scroll.viewport()->height(), fullViewport - 30);
    EXPECT_EQ(installed->geometry(), QRect(1, 200 - 1 - 29, 298, 29));
    scroll.resize(400, 250);
    EXPECT_EQ(installed->geometry(), QRect(1, 250 - 1 - 29, 398, 29));

    QPointer<QWidget> previous = installed;
    auto* replacement = new PLFooterView;
    scroll.setFooterView(replacement);
    // The old footer may be deleted or just taken out of the view. QPointer turns null on
    // deletion, so both cases pass without touching a dead object.
    EXPECT_TRUE(!previous || previous->parent() != &scroll);
    scroll.setFooterView(nullptr);
    EXPECT_EQ(scroll.viewport()->height(), 250 - (200 - fullViewport));
}

TEST(Footer, TheBackgroundViewIsOnePointLowerUnderTheBorderLine)
{
    PLFooterView footer;
    footer.resize(200, 29);
    footer.show();
    auto* button = new QPushButton("+", &footer);
    footer.setDrawBorderLine(true);
    // The button was made as a child of the footer itself; switching to a source list has to move
    // it into the background view.
    footer.setIsSourceList(true);
    ASSERT_NE(footer.buttonParent(), &footer);
    EXPECT_EQ(button->parentWidget(), footer.buttonParent());
    EXPECT_EQ(footer.buttonParent()->geometry(), QRect(0, 1, 200, 28));
    footer.resize(300, 29);
    EXPECT_EQ(footer.buttonParent()->geometry(), QRect(0, 1, 300, 28));
    EXPECT_FALSE(footer.isOpaqueFooter());
}

TEST(Footer, TheEditingLockRestoresEachButtonsStateAndSparesSheets)
{
    MainWindowFooter footer;
    auto* add = new QPushButton("+", &footer);
    auto* remove = new QPushButton("-", &footer);
    remove->setEnabled(false); // nothing selected
    auto& monitor = PLTextEditingMonitor::shared();
    QLineEdit editor;
    monitor.beginEditing(&editor);
    EXPECT_FALSE(add->isEnabled());
    monitor.endEditing(&editor);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled()) << "a button disabled for want of a selection stays disabled";

    footer.isMain = false; // a sheet is attached
    monitor.beginEditing(&editor);
    // With a sheet attached the footer ignores the lock, so the button stays usable while editing
    // runs.
    EXPECT_TRUE(add->isEnabled());
    monitor.endEditing(&editor);
}

// ---- tab bar ----

struct RecordingTabDelegate : PLTabBarViewDelegate
{
    bool allow = true;
    QList<int> asked;
    QList<int> told;
    bool tabBarViewSelectedIndexShouldChange(PLTabBarView*, int index) override
    {
        asked << index;
        return allow;
    }
    void tabBarViewSelectedIndexDidChange(PLTabBarView*, int index) override { told << index; }
};

TEST(TabBar, TabsShareTheWidthAndTheDelegateMayRefuseAChange)
{
    PLTabBarView bar;
    bar.resize(250, 30);
    bar.show();
    auto* project = bar.addTabItem("Project", "");
    auto* entry = bar.addTabItem("Task", "");
    auto* library = bar.addTabItem("Resources", "");
    // 250 / 3 rounds to 83, and 3 * 83 = 249 starts at 0. With four tabs 62.5 rounds to 63, which
    // makes 252; the 2 points too many are split, so the row starts at -1.
    EXPECT_EQ(project->geometry(), QRect(0, 1, 83, 28));
    EXPECT_EQ(library->geometry(), QRect(166, 1, 83, 28));
    bar.addTabItem("Fourth", "");
    EXPECT_EQ(project->geometry(), QRect(-1, 1, 63, 28));
    EXPECT_EQ(bar.selectedIndex(), -1);

    RecordingTabDelegate delegate;
    bar.setDelegate(&delegate);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(bar.selectedIndex(), 1);
    EXPECT_EQ(delegate.told, QList<int>({ 1 }));
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_TRUE(entry->isChecked()) << "clicking the selected tab leaves it on";
    // The delegate is asked about real changes: the second click on the same tab adds no entry.
    EXPECT_EQ(delegate.asked, QList<int>({ 1 }));

    delegate.allow = false;
    QTest::mouseClick(library, Qt::LeftButton);
    EXPECT_EQ(bar.selectedIndex(), 1);
    // The click itself checks the button in Qt, so a refusal has to put both buttons back.
    EXPECT_TRUE(entry->isChecked());
    EXPECT_FALSE(library->isChecked());

    bar.setSelectedIndex(7);
    // An index past the last of the four tabs, 3, is kept as it is, and no tab is checked for it.
    EXPECT_EQ(bar.selectedIndex(), 7);
    for (QAbstractButton* tab : bar.tabs())
        EXPECT_FALSE(tab->isChecked());
    bar.setSelectedIndex(2);
    EXPECT_TRUE(library->isChecked());
    EXPECT_EQ(delegate.told.size(), 1) << "setSelectedIndex tells nobody";
}

} // namespace
