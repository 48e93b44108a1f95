/*
 * Tests a popup menu that narrows its entries as the user types. A key press is either consumed
 * and added to the search string or left to the menu's normal handling. The first consumed letter
 * puts a search item at the top, and entries that do not match are hidden. Closing the menu
 * removes the search item and resets the filter, so the next popup starts complete.
 */
#include "controls/ui/PLFilterMenuItem.h"
#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLSearchField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

struct OpenFilteringMenu
{
    PLFilteringMenu menu;
    OpenFilteringMenu()
    {
        for (const char* title : { "Name", "Start", "Finish", "Duration", "Notes" })
            menu.addAction(title);
        // The separator goes in before "Duration", which moves from index 3 to 4; the next line
        // relies on that. The menu then holds six actions.
        menu.insertSeparator(menu.actions().at(3));
        menu.actions().at(4)->setEnabled(false); // "Duration"
        menu.popup(QPoint(100, 100));
        QApplication::processEvents();
    }
    // The key goes to the menu as a real event, and pending events are run afterwards so that
    // posted work is done before a test looks at the result.
    void type(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&menu, &press);
        QApplication::processEvents();
    }
    // The search item is left out, so an empty list means that no entry matched even while the
    // search item is showing.
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (QAction* action : menu.actions()) {
            if (action->isVisible() && action != menu.headerItem())
                titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return titles;
    }
};

// Asks the menu directly whether it takes the key, without sending the event through the
// application.
bool consumes(PLFilteringMenu& menu, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return menu.processInterceptedEvent(&event);
}

} // namespace

TEST(FilteringMenu, FirstLetterInsertsTheSearchItemAndFilters)
{
    OpenFilteringMenu m;
    EXPECT_FALSE(m.menu.hasSearchItem());
    // "Duration" contains an n too but is disabled, and "Start" has none. The match may be
    // anywhere in the title, as "Finish" shows.
    m.type(Qt::Key_N, "n");
    ASSERT_TRUE(m.menu.hasSearchItem());
    EXPECT_EQ(m.menu.actions().front(), m.menu.headerItem());
    EXPECT_TRUE(m.menu.headerItem()->isVisible()); // the user keeps seeing what was typed
    EXPECT_EQ(m.menu.filterMenuItem()->searchString(), "n");
    // Case does not count; disabled items and separators go.
    EXPECT_EQ(m.visibleTitles(), (QStringList { "Name", "Finish", "Notes" }));
    EXPECT_EQ(m.menu.activeAction()->text(), "Name");
    // "nI" is found in "Finish" regardless of case, and the highlight moves there because "Name"
    // is now hidden.
    m.type(Qt::Key_I, "I"); // Shift-letters type their characters
    EXPECT_EQ(m.menu.filterString(), "nI");
    EXPECT_EQ(m.visibleTitles(), (QStringList { "Finish" }));
    EXPECT_EQ(m.menu.activeAction()->text(), "Finish");
    m.type(Qt::Key_Backspace);
    EXPECT_EQ(m.menu.filterString(), "n");
}

// All rows share one menu, so their order matters: Backspace has to meet an empty search, and "a"
// is the only text that gets added. Space is left to the menu although it is a printable
// character.
TEST(FilteringMenu, KeyTable)
{
    OpenFilteringMenu m;
    struct Case
    {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool consumed;
    };
    const Case cases[] = {
        { Qt::Key_Return, "\r", Qt::NoModifier, false },
        { Qt::Key_Escape, "\x1b", Qt::NoModifier, false },
        { Qt::Key_Space, " ", Qt::NoModifier, false },
        { Qt::Key_Up, "", Qt::NoModifier, false },
        { Qt::Key_Down, "", Qt::NoModifier, false },
        { Qt::Key_Tab, "\t", Qt::NoModifier, false },
        { Qt::Key_F5, "", Qt::NoModifier, false },
        { Qt::Key_Home, "", Qt::NoModifier, false },
        { Qt::Key_Delete, "", Qt::NoModifier, false },
        { Qt::Key_C, "c", Qt::ControlModifier, false },
        { Qt::Key_C, "c", Qt::AltModifier, false },
        { Qt::Key_Backspace, "", Qt::NoModifier, true }, // consumed even with an empty search
        { Qt::Key_unknown, "ab", Qt::NoModifier, false }, // several characters
        { Qt::Key_unknown, "", Qt::NoModifier, false },
        { Qt::Key_A, "a", Qt::NoModifier, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(consumes(m.menu, c.key, c.text, c.modifiers), c.consumed) << c.key << " " << c.text.toStdString();
    QApplication::processEvents();
    EXPECT_EQ(m.menu.filterString(), "a");
}

TEST(FilteringMenu, NoMatchLeavesNothingHighlightedAndReopeningShowsEverything)
{
    OpenFilteringMenu m;
    m.type(Qt::Key_Z, "z");
    m.type(Qt::Key_Q, "q");
    EXPECT_TRUE(m.visibleTitles().isEmpty());
    EXPECT_EQ(m.menu.activeAction(), nullptr);
    m.menu.close();
    QApplication::processEvents();
    EXPECT_FALSE(m.menu.hasSearchItem());
    EXPECT_TRUE(m.menu.filterString().isEmpty());
    EXPECT_TRUE(m.menu.filterMenuItem()->searchString().isEmpty());
    m.menu.popup(QPoint(100, 100));
    QApplication::processEvents();
    // Five titles and the separator are back, including the disabled "Duration".
    EXPECT_EQ(m.visibleTitles().size(), 6);
    m.menu.close();
}

// Typing "st" adds the search item and leaves only "Start", so the height changes while the top
// edge must stay where the popup opened.
TEST(FilteringMenu, KeepsItsTopWhenItGetsShorter)
{
    OpenFilteringMenu m;
    const int top = m.menu.geometry().top();
    m.type(Qt::Key_S, "s");
    m.type(Qt::Key_T, "t");
    EXPECT_EQ(m.menu.geometry().top(), top);
    m.menu.close();
}

TEST(FilteringMenu, TabInTheSearchFieldGivesTheKeyboardBack)
{
    OpenFilteringMenu m;
    m.type(Qt::Key_N, "n");
    PLSearchField* field = m.menu.filterMenuItem()->searchField();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(field, &tab);
    // Accepting the Tab keeps Qt from passing the event on to the parent widget.
    EXPECT_TRUE(tab.isAccepted());
    // Typing into the field itself filters too.
    field->setText("fin");
    // In Qt, setText() does not emit textEdited, so the signal is sent by hand to stand for
    // typing.
    Q_EMIT field->textEdited("fin");
    EXPECT_EQ(m.menu.filterString(), "fin");
    m.menu.close();
}
