/*
 * Pops up two kinds of menu over a real window, types into them and checks both the remaining
 * items and the pixels on the screen. In each test the first key goes to the menu itself and opens
 * its search part, after which the list is narrowed. Positions are mapped from widget to global
 * coordinates and scaled by the grab's pixel ratio before any pixel is read. Filtering is counted
 * differently in the two: one menu reports fewer items, the other keeps its actions and hides
 * those that do not match.
 */
#include "ScreenTestSupport.h"
#include "controls/ui/PLFilterMenuItem.h"
#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLMenu.h"
#include "controls/ui/PLMenuItem.h"
#include "controls/ui/PLMenuOverlayWindow.h"
#include "controls/ui/PLMenuScrollView.h"
#include "controls/ui/PLMenuWindow.h"
#include "controls/ui/PLSearchField.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// Runs the deferred work first so that the grab holds the menu as painted. A failed wait is
// recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
// value.
QImage grabMenuScreen(QWidget& window, const QString& name)
{
    EXPECT_TRUE(waitForDeferredWork("the menu is drawn for " + name.toStdString()));
    const QImage grabbed = window.screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, name);
    return grabbed;
}

// A searchable menu of 60 items popped up near the bottom of a real window: shortened, with its down arrow;
// two typed characters open the search strip and leave only the matching rows.
TEST(MenuScreen, SearchableMenuNearTheBottomScrollsAndFilters)
{
    PL_REQUIRE_X_SERVER();
    QWidget window;
    // The menu is asked for 100 points below this window's top, near y 700, where sixty rows have
    // no room on a display of common height.
    window.setGeometry(100, 600, 400, 300);
    window.setStyleSheet(QStringLiteral("background: white"));
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));

    PLMenu menu;
    menu.beginUpdate();
    for (int i = 0; i < 60; ++i)
        menu.addItemWithTitle(QStringLiteral("Task %1").arg(i), {});
    menu.endUpdate();
    menu.popUpMenuPositioningItem(nullptr, QPoint(20, 100), &window);
    ASSERT_TRUE(waitForWindowShown(menu.window(), "the menu shows"));
    const QRect frame = menu.window()->geometry();
    const QRect available = window.screen()->availableGeometry();
    EXPECT_LE(frame.bottom(), available.bottom());
    // Sixty rows of 18 would take 1080, so a lower frame means the menu was shortened and has to
    // scroll.
    EXPECT_LT(frame.height(), 60 * 18);
    PLMenuOverlayWindow* down = menu.scrollView()->downArrowOverlay();
    ASSERT_TRUE(down->isVisible());

    QImage grabbed = grabMenuScreen(window, QStringLiteral("screen-searchable-menu"));
    const qreal ratio = grabbed.devicePixelRatio();
    // The arrow's tip: 1 point above the strip's bottom edge, in the middle.
    const QPoint tip = down->mapToGlobal(QPoint(down->width() / 2, down->height() - 3)) * ratio;
    // Expected colours come from the overlay's own palette, so the check follows the theme in use.
    const QColor stripColour = down->palette().color(QPalette::Window);
    EXPECT_TRUE(pixelIs(
        grabbed, tip, down->palette().color(QPalette::WindowText), 60, QStringLiteral("screen-searchable-menu")));
    const QPoint stripCorner = down->mapToGlobal(QPoint(3, 3)) * ratio;
    EXPECT_TRUE(pixelIs(grabbed, stripCorner, stripColour, 10, QStringLiteral("screen-searchable-menu")));
    // The menu opens at its first item, with nothing above to scroll to.
    EXPECT_FALSE(menu.scrollView()->upArrowOverlay()->isVisible());

    QTest::keyClick(menu.window(), Qt::Key_2);
    // The second key goes to the search field, which the first one has opened. Of "Task 0" to
    // "Task 59" only "Task 25" holds "25".
    QTest::keyClick(menu.headerSearchField(), Qt::Key_5);
    EXPECT_TRUE(menu.isHeaderShown());
    // Stops the test here if the count is wrong, before item 0 is read.
    ASSERT_EQ(menu.numberOfItems(), 1);
    EXPECT_EQ(menu.itemAtIndex(0)->title(), "Task 25");
    grabbed = grabMenuScreen(window, QStringLiteral("screen-searchable-menu-filtered"));
    // The earlier ratio still holds, as both grabs are of the same window's screen.
    const QRect field(
        menu.headerSearchField()->mapToGlobal(QPoint(0, 0)) * ratio, menu.headerSearchField()->size() * ratio);
    EXPECT_TRUE(areaHoldsDrawing(grabbed, field, Qt::white, 30, QStringLiteral("screen-searchable-menu-filtered")));
    menu.close();
}

// A filtering menu open with its search item at the top and the filtered items below it.
TEST(MenuScreen, FilteringMenuShowsItsSearchItem)
{
    PL_REQUIRE_X_SERVER();
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));
    PLFilteringMenu menu;
    for (const char* title : { "Name", "Start", "Finish", "Duration", "Notes", "Cost" })
        menu.addAction(title);
    menu.popup(window.mapToGlobal(QPoint(30, 30)));
    ASSERT_TRUE(waitForWindowShown(&menu, "the menu shows"));
    // Of the six titles only "Finish" has an h, so one key is enough to leave a single item.
    QTest::keyClick(&menu, Qt::Key_H);
    ASSERT_TRUE(waitForDeferredWork("the search item opens"));
    // Checked before filterMenuItem() is used, so that the lines below have a search item to work
    // on.
    ASSERT_TRUE(menu.hasSearchItem());
    QWidget* searchItem = menu.filterMenuItem();
    EXPECT_TRUE(searchItem->isVisible());
    int shown = 0;
    // The header item is left out because it is an action of the menu as well and would raise the
    // count to 2.
    for (QAction* action : menu.actions())
        shown += action != menu.headerItem() && action->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1); // "Finish"
    const QImage grabbed = grabMenuScreen(window, QStringLiteral("screen-filtering-menu"));
    const qreal ratio = grabbed.devicePixelRatio();
    // The search item's rectangle in the grab's pixels; something in it must differ from the
    // menu's background.
    const QRect area(searchItem->mapToGlobal(QPoint(0, 0)) * ratio, searchItem->size() * ratio);
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, area, menu.palette().color(QPalette::Window), 30, QStringLiteral("screen-filtering-menu")));
    // The search item stands at the menu's top.
    EXPECT_LE(searchItem->mapToGlobal(QPoint(0, 0)).y() - menu.geometry().top(), 10);
    menu.close();
}

} // namespace
