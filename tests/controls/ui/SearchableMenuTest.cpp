/*
 * Opens a pop-up menu over a small host window and checks its layout, keyboard and mouse
 * highlighting, type-to-search filter, scrolling and closing. MenuHost supplies the window, the
 * menu and a list that collects the titles of chosen items, so a test can tell a choice from a
 * mere close. Rows are numbered as currently shown, so a filter changes what an index refers to.
 * Most expected sizes follow from text rows 18 pixels high and a separator of 10.
 */
#include "controls/PLMenuLayout.h"
#include "controls/ui/PLMenu.h"
#include "controls/ui/PLMenuItem.h"
#include "controls/ui/PLMenuOverlayWindow.h"
#include "controls/ui/PLMenuScrollView.h"
#include "controls/ui/PLMenuTableView.h"
#include "controls/ui/PLMenuWindow.h"
#include "controls/ui/PLSearchField.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The members depend on their order: the button's initializer needs the window to exist already,
// and the menu is destroyed before the window it pops up over.
struct MenuHost
{
    QWidget window;
    QPushButton* button = new QPushButton("Target", &window);
    PLMenu menu;
    QStringList chosen;
    // The result of the wait is dropped, so a platform that never activates the window delays a
    // test but does not fail it here.
    MenuHost()
    {
        window.resize(400, 300);
        button->setGeometry(300, 250, 90, 30);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    // The callback captures this host, so the host must stay in place for as long as its items can
    // be chosen.
    PLMenuItem* add(const QString& title)
    {
        return menu.addItemWithTitle(title, [this](PLMenuItem* item) { chosen << item->title(); });
    }
    // Gives the rows the other tests count on: 0 Design, 1 Build, 2 the separator, 3 Deploy
    // (disabled) and 4 Document.
    void fill()
    {
        menu.beginUpdate();
        add("Design");
        add("Build");
        menu.addSeparatorItem();
        add("Deploy")->setEnabled(false);
        add("Document");
        menu.endUpdate();
    }
    void key(int key, const QString& text = QString())
    {
        QTest::keyClick(menu.window(), Qt::Key(key), Qt::NoModifier);
        Q_UNUSED(text);
    }
};

} // namespace

TEST(SearchableMenu, LaysOutAtThePopUpLocation)
{
    MenuHost h;
    h.fill();
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(20, 30), &h.window);
    ASSERT_TRUE(h.menu.isVisible());
    const QRect frame = h.menu.window()->geometry();
    EXPECT_EQ(frame.topLeft(), h.window.mapToGlobal(QPoint(20, 30)));
    EXPECT_GE(frame.width(), 180);
    // Four text rows and the separator make 4 * 18 + 10 = 82 pixels. With a margin of 5 above and
    // below, the window is 92 high, so nothing needs scrolling and both arrows stay hidden.
    EXPECT_EQ(h.menu.scrollView()->geometry(), QRect(0, 5, frame.width(), 4 * 18 + 10));
    EXPECT_EQ(frame.height(), 4 * 18 + 10 + 10);
    EXPECT_FALSE(h.menu.scrollView()->upArrowOverlay()->isVisible());
    EXPECT_FALSE(h.menu.scrollView()->downArrowOverlay()->isVisible());
    // The five rows end at index 4; one past the end gives null.
    EXPECT_EQ(h.menu.itemAtIndex(5), nullptr);
    h.menu.close();
}

TEST(SearchableMenu, KeysMoveOverSeparatorsAndDisabledRowsAndChoose)
{
    MenuHost h;
    h.fill();
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &h.window);
    h.key(Qt::Key_Up); // nothing highlighted: nothing happens
    EXPECT_EQ(h.menu.highlightedIndex(), -1);
    h.key(Qt::Key_Return); // nothing to choose: the menu stays
    EXPECT_TRUE(h.menu.isVisible());
    h.key(Qt::Key_Down);
    EXPECT_EQ(h.menu.highlightedIndex(), 0);
    h.key(Qt::Key_Down);
    h.key(Qt::Key_Down); // over the separator and the disabled item
    EXPECT_EQ(h.menu.highlightedIndex(), 4);
    // On the last row Down stays put and does not wrap to the top.
    h.key(Qt::Key_Down);
    EXPECT_EQ(h.menu.highlightedIndex(), 4);
    // Up passes over rows 3 and 2 in one step, from 4 to 1.
    h.key(Qt::Key_Up);
    EXPECT_EQ(h.menu.highlightedIndex(), 1);
    // Refused in turn: the separator, the disabled item and an index beyond the rows.
    EXPECT_FALSE(h.menu.shouldSelectRow(2));
    EXPECT_FALSE(h.menu.shouldSelectRow(3));
    EXPECT_FALSE(h.menu.shouldSelectRow(9));
    h.key(Qt::Key_Return);
    EXPECT_EQ(h.chosen, (QStringList { "Build" }));
    EXPECT_FALSE(h.menu.isVisible());
}

TEST(SearchableMenu, TypingOpensTheSearchAndFiltersFromTheSecondCharacter)
{
    MenuHost h;
    h.fill();
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &h.window);
    // The key goes to the menu window, not to the search field, and must still end up as the
    // field's first character.
    QTest::keyClick(h.menu.window(), Qt::Key_D, Qt::NoModifier);
    ASSERT_TRUE(h.menu.isHeaderShown());
    EXPECT_EQ(h.menu.headerSearchField()->text(), "d");
    EXPECT_EQ(h.menu.numberOfItems(), 5); // one character shows everything
    QTest::keyClicks(h.menu.headerSearchField(), "o");
    // "do" matches only Document; Design, Build and Deploy drop out, and so does the separator.
    // The remaining item moves from row 4 to row 0.
    EXPECT_EQ(h.menu.numberOfItems(), 1);
    EXPECT_EQ(h.menu.itemAtIndex(0)->title(), "Document");
    EXPECT_EQ(h.menu.itemAtIndex(1), nullptr);
    // The list moves down by the height of the header, below the same top margin of 5.
    EXPECT_EQ(h.menu.scrollView()->y(), 5 + h.menu.headerView()->height());
    // No match: no row, and Return does nothing.
    QTest::keyClicks(h.menu.headerSearchField(), "zz");
    EXPECT_EQ(h.menu.numberOfItems(), 0);
    QTest::keyClick(h.menu.headerSearchField(), Qt::Key_Return);
    EXPECT_TRUE(h.menu.isVisible());
    EXPECT_TRUE(h.chosen.isEmpty());
    // Adding an item clears the search and shows everything.
    h.add("Review");
    EXPECT_TRUE(h.menu.headerSearchField()->text().isEmpty());
    EXPECT_EQ(h.menu.numberOfItems(), 6);
    EXPECT_EQ(h.menu.itemAtIndex(5)->title(), "Review");
    h.menu.close();
    EXPECT_FALSE(h.menu.isHeaderShown());
}

TEST(SearchableMenu, ShortenedNearTheScreenBottomWithScrollArrows)
{
    MenuHost h;
    h.menu.beginUpdate();
    for (int i = 0; i < 60; ++i)
        h.add(QStringLiteral("Task %1").arg(i));
    h.menu.endUpdate();
    const QRect available = h.window.screen()->availableGeometry();
    // The pop-up call takes window coordinates, so the screen point 300 pixels above the usable
    // bottom is mapped back into the host window first.
    const QPoint location = h.window.mapFromGlobal(QPoint(available.left() + 50, available.bottom() - 300));
    h.menu.popUpMenuPositioningItem(nullptr, location, &h.window);
    const QRect frame = h.menu.window()->geometry();
    // The menu keeps the requested top and gives up height instead: 60 rows need 1080 pixels, but
    // only about 300 are left below that point.
    EXPECT_EQ(frame.top(), available.bottom() - 300);
    EXPECT_LE(frame.bottom(), available.bottom());
    EXPECT_LT(frame.height(), 60 * 18);
    PLMenuScrollView* scroll = h.menu.scrollView();
    EXPECT_FALSE(scroll->upArrowOverlay()->isVisible());
    EXPECT_TRUE(scroll->downArrowOverlay()->isVisible());
    EXPECT_EQ(scroll->downArrowOverlay()->geometry(), QRect(0, scroll->height() - 12, scroll->width(), 12));
    // The argument picks the arrow: 1 is the lower one, 0 the upper. One call scrolls by 2 pixels,
    // and leaving offset 0 is enough to bring up the upper arrow.
    scroll->trackMouseForArrowOverlay(1);
    EXPECT_EQ(scroll->scrollOffset(), 2);
    EXPECT_TRUE(scroll->upArrowOverlay()->isVisible());
    scroll->trackMouseForArrowOverlay(0);
    EXPECT_EQ(scroll->scrollOffset(), 0);
    EXPECT_FALSE(scroll->upArrowOverlay()->isVisible());
    scroll->trackMouseForArrowOverlay(0); // a hidden arrow does not scroll
    EXPECT_EQ(scroll->scrollOffset(), 0);
    h.menu.itemsTable()->scrollToBottom();
    EXPECT_TRUE(scroll->upArrowOverlay()->isVisible());
    EXPECT_FALSE(scroll->downArrowOverlay()->isVisible());
    h.menu.close();
}

TEST(SearchableMenu, EmptyMenuKeepsItsFrame)
{
    MenuHost h;
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &h.window);
    const QSize list = h.menu.scrollView()->size();
    // Laying out again without rows must not shrink the list to nothing.
    h.menu.tile();
    EXPECT_EQ(h.menu.scrollView()->size(), list);
    h.key(Qt::Key_Return);
    h.key(Qt::Key_Down);
    EXPECT_EQ(h.menu.highlightedIndex(), -1);
    h.menu.close();
}

TEST(SearchableMenu, HoverHighlightsAndLeavingClears)
{
    MenuHost h;
    h.fill();
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &h.window);
    PLMenuTableView* list = h.menu.itemsTable();
    // Row 1 covers y 18 to 35, so 27 is its middle. The separator covers 36 to 45, which holds the
    // 41 used next, and 500 is far below the last row.
    list->selectRowAtPoint(QPoint(20, 18 + 9)); // row 1
    EXPECT_EQ(h.menu.highlightedIndex(), 1);
    list->selectRowAtPoint(QPoint(20, 2 * 18 + 5)); // the separator: refused, the highlight stays
    EXPECT_EQ(h.menu.highlightedIndex(), 1);
    list->selectRowAtPoint(QPoint(20, 500)); // no row there
    EXPECT_EQ(h.menu.highlightedIndex(), -1);
    h.menu.close();
}

TEST(SearchableMenu, ClickOutsideClosesTheMenuAndLetsThePressThrough)
{
    MenuHost h;
    h.fill();
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &h.window);
    ASSERT_TRUE(h.menu.isVisible());
    // The press outside is handed on to the widget under the pointer (where the platform replays it).
    EXPECT_FALSE(h.menu.window()->testAttribute(Qt::WA_NoMouseReplay));
    // Through the window system, as a real click arrives while a pop-up holds the mouse.
    QTest::mouseClick(h.window.windowHandle(), Qt::LeftButton, {}, h.button->geometry().center());
    EXPECT_FALSE(h.menu.isVisible());
    EXPECT_FALSE(h.menu.isHeaderShown());
    // Going to another application closes the menu too.
    h.menu.popUpMenuPositioningItem(nullptr, QPoint(10, 10), &h.window);
    ASSERT_TRUE(h.menu.isVisible());
    // Emitting the signal by hand stands in for switching applications; the test does not have to
    // take the focus away from itself.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(h.menu.isVisible());
}
