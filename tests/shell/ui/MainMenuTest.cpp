/*
 * Checks the main menu of a document window against its project: titles, shortcuts, check marks,
 * enabled states and mnemonics. Most tests prepare the project, open the window, emit aboutToShow
 * by hand to fill the dynamic menus, and then read the actions. Expected titles come from the same
 * string table the menu uses, so the tests hold in any language. Some tests call the application
 * controller's builders directly, and one checks that its updates are gathered into a single pass
 * per event loop turn.
 */
#include "DocumentWindowTestSupport.h"
#include "controls/PLMnemonics.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "filters/PLFilterDescription.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLApplicationController.h"
#include "shell/ui/PLMainMenuDescription.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

QString mainMenuText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLMainMenuStrings"), QString::fromLatin1(key));
}

// Walks depth-first, listing a submenu's items right after the item that opens it. It does not
// emit aboutToShow, so submenus contribute just what they already hold.
void collectItems(const QMenu* menu, QList<QAction*>& items)
{
    for (QAction* item : menu->actions()) {
        items.append(item);
        // A menu's actions can include the action of the menu itself; without the second test that
        // would recurse forever.
        if (item->menu() && item->menu() != menu)
            collectItems(item->menu(), items);
    }
}

/// The menu bar's items after every menu has opened once (the dynamic submenus fill as they open).
QList<QAction*> openedMenuBarItems(QMenuBar* bar)
{
    QList<QAction*> items;
    for (QAction* top : bar->actions()) {
        if (QMenu* menu = top->menu()) {
            // Emitting the signal runs the code that fills the menu without popping it up. It has
            // to precede collectItems(), which reads the finished list.
            Q_EMIT menu->aboutToShow();
            collectItems(menu, items);
        }
    }
    return items;
}

/// The titles of a menu's items, separators as "-".
QStringList titles(const QMenu* menu)
{
    // Mnemonic markers are stripped, so the result can be compared with strings from the table.
    QStringList list;
    for (const QAction* item : menu->actions())
        list.append(item->isSeparator() ? QStringLiteral("-") : PLMenuMnemonics::plainText(item));
    return list;
}

// Both helpers go through window, so tests call openWindow() before using them.
class MainMenu : public DocumentWindowTest
{
protected:
    PLMainMenuItems& items() { return window->mainMenuItems(); }
    void openViewMenu() { Q_EMIT window->viewMenu()->aboutToShow(); }
};

TEST_F(MainMenu, EveryRoutedCommandHasAnItemAndTheTitlesComeFromTheStringTable)
{
    // Clears keys recorded earlier, so the check on missing keys below covers this window's
    // lookups alone. It must run before the window builds its menus.
    PLLocalizedStringResetMissingKeys();
    openWindow();
    const QList<QAction*> items = openedMenuBarItems(window->menuBar());
    QSet<PLCommandId> offered;
    for (const QAction* item : items)
        offered.insert(PLMenuItemInfo::commandId(item));
    // A command that listsCommand() accepts but no item offers must be among the exceptions named
    // below. A new command without an item therefore fails here until it gets one or joins that
    // list.
    for (const auto& entry : PLDocumentWindowController::commandTable().commands()) {
        // The views' items and the dynamic menus carry these; the rest have items of their own.
        if (PLMainMenuDescription::listsCommand(entry.id) && !offered.contains(entry.id)) {
            const bool carriedElsewhere = entry.id == PLCommandId::OnTableEntryClicked
                || entry.id == PLCommandId::OnClearAllBaselines || entry.id == PLCommandId::ShowView
                || entry.id == PLCommandId::ChangeScale || entry.id == PLCommandId::OnProjectStateEntryClicked
                || entry.id == PLCommandId::OnShareToolbarButtonClicked || entry.id == PLCommandId::RunFeedbackPanel
                || entry.id == PLCommandId::CreateNewEntry || entry.id == PLCommandId::SaveTemplateToFile
                || entry.id == PLCommandId::SaveTemplateToChooser || entry.id == PLCommandId::ShareCopy
                || entry.id == PLCommandId::ShowImportResourcesPopover;
            EXPECT_TRUE(carriedElsewhere) << PLCommands::spelling(entry.id).data();
            continue;
        }
        // Reached by offered commands and by those listsCommand() turns down; the latter pass only
        // if an item carries them all the same.
        EXPECT_TRUE(offered.contains(entry.id)) << PLCommands::spelling(entry.id).data();
    }
    // The menu bar's own titles all come from the table: no key shows.
    const QStringList missing = PLLocalizedStringMissingKeys().filter(QStringLiteral("PLMainMenuStrings/"));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    QStringList menus;
    for (const QAction* top : window->menuBar()->actions())
        menus.append(PLMenuMnemonics::plainText(top));
    // This order also matters to later tests, which reach the Edit menu as at(1) and the Task menu
    // as at(3).
    EXPECT_EQ(menus,
        QStringList({ mainMenuText("File"), mainMenuText("Edit"), mainMenuText("View"), mainMenuText("Task"),
            mainMenuText("Resource"), mainMenuText("Project"), mainMenuText("Format"), mainMenuText("Help") }));
}

TEST_F(MainMenu, TheViewsCarryTheirFunctionKeysOnlyInTheMainMenu)
{
    // Added before the window opens, so the custom view is there when the View menu is filled.
    project().addCustomView(
        project().displayConfigWithStandardView(QStringLiteral("PLTaskSheet")), QStringLiteral("Mine"));
    openWindow();
    openViewMenu();
    QList<QAction*> views;
    for (QAction* item : window->viewMenu()->actions()) {
        if (PLMenuItemInfo::commandId(item) == PLCommandId::OnViewEntryClicked)
            views.append(item);
    }
    const QStringList& standard = PLProject::standardViewNames();
    // The standard views, the reports and the custom view.
    ASSERT_EQ(views.size(), standard.size() + 2);
    // With n standard views, indexes 0 to n-1 are those views, n is the reports entry and n+1, the
    // last, is the custom view.
    EXPECT_TRUE(views.at(standard.size())->shortcut().isEmpty()) << "the reports have no key";
    for (qsizetype i = 0; i < standard.size(); ++i) {
        // Qt's function key values are consecutive, so index 0 gives F1 and index 3 gives F4. The
        // tag repeats the index.
        EXPECT_EQ(views.at(i)->shortcut(), QKeySequence(Qt::Key(Qt::Key_F1 + int(i)))) << i;
        EXPECT_EQ(PLMenuItemInfo::tag(views.at(i)), i);
    }
    EXPECT_TRUE(views.last()->shortcut().isEmpty());
    EXPECT_EQ(PLMenuItemInfo::tag(views.last()), 10);
    // The current view's submenu and the toolbar's menus carry no keys: Qt fires neither of two items with
    // one key.
    // The controller hands over a new views menu each time it is asked.
    const std::unique_ptr<QMenu> pathMenu(controller()->viewMenu());
    // The path menu belongs to the caller and is freed by the unique_ptr; the current view's
    // submenu stays with its item.
    for (QMenu* menu : { items().currentView->menu(), pathMenu.get() }) {
        ASSERT_NE(menu, nullptr);
        for (const QAction* item : menu->actions())
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
    }
}

TEST_F(MainMenu, TheCurrentItemsNameTheViewWithItsTableTheFilterByIdentityAndTheScale)
{
    // Two custom filters of one title: the current one is found by identity.
    auto first = std::make_shared<PLFilterDescription>();
    first->setName(QStringLiteral("A"));
    first->setTitle(QStringLiteral("Same"));
    first->setIsCustom(true);
    first->setFilterType(1);
    // A copy of the first filter that differs in name alone, so a lookup by title or type could
    // not tell the two apart.
    auto second = std::make_shared<PLFilterDescription>(*first);
    second->setName(QStringLiteral("B"));
    project().taskFilters().insert(QStringLiteral("A"), first);
    project().taskFilters().insert(QStringLiteral("B"), second);
    project().currentConfig()->setCurrentFilterName(QStringLiteral("B"));
    openWindow();
    controller()->changeScale(125);
    openViewMenu();

    const auto config = project().displayConfigForViewWithName(project().currentViewName());
    // Without tables there would be no table name to put in brackets, and the title expected below
    // would not apply.
    ASSERT_TRUE(config && config->hasTables());
    EXPECT_EQ(PLMenuMnemonics::plainText(items().currentView),
        mainMenuText("CurrentView")
            .arg(QStringLiteral("%1 (%2)").arg(config->localizedName(), config->localizedNameForCurrentTableView())));
    EXPECT_EQ(
        PLMenuMnemonics::plainText(items().currentFilter), mainMenuText("CurrentFilter").arg(QStringLiteral("Same")));
    EXPECT_EQ(PLMenuMnemonics::plainText(items().currentScale), mainMenuText("CurrentScale").arg(125));
    QList<QAction*> checked;
    for (QAction* item : items().currentFilter->menu()->actions()) {
        if (item->isChecked())
            checked.append(item);
    }
    // Exactly one check mark: matching by title would have ticked both filters.
    ASSERT_EQ(checked.size(), 1);
    // The item carries the filter's address as an integer, which is what makes the identity
    // comparison possible.
    EXPECT_EQ(PLMenuItemInfo::representedObject(checked.first()).value<quintptr>(), quintptr(second.get()));

    // Choosing the other one applies it.
    QAction* other = nullptr;
    for (QAction* item : items().currentFilter->menu()->actions()) {
        if (PLMenuItemInfo::representedObject(item).value<quintptr>() == quintptr(first.get()))
            other = item;
    }
    ASSERT_NE(other, nullptr);
    // trigger() acts like a user's choice. The check that follows compares shared pointers, so an
    // equal copy of the filter would not pass.
    other->trigger();
    EXPECT_EQ(project().currentFilter(), first);
}

TEST_F(MainMenu, TheBaselineMenuListsBaselineZeroThenOneToTenThenClearAll)
{
    project().saveBaseline(0);
    project().saveBaseline(2);
    // A saved baseline whose date went missing shows its name alone.
    project().setBaselineSaveDate(PLNoDate, 2);
    openWindow();
    // Rebuilds the baseline submenus straight from the project, without waiting for a menu to
    // open.
    PLApplicationController::buildBaselineMenuesWithProject(items(), &project());
    QMenu* menu = items().clearBaseline->menu();
    ASSERT_NE(menu, nullptr);
    const QStringList list = titles(menu);
    // Baseline 0, a separator, baselines 1 to 10, a separator and Clear All.
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list.at(0),
        mainMenuText("Baseline0") + QStringLiteral(" \u2014 ")
            + project().longDateString(project().baselineSaveDate(0)));
    EXPECT_EQ(list.at(1), QStringLiteral("-"));
    EXPECT_EQ(list.at(2), mainMenuText("Baseline1") + QStringLiteral(" \u2014 ") + mainMenuText("Empty"));
    EXPECT_EQ(list.at(3), mainMenuText("Baseline2"));
    EXPECT_EQ(list.at(11), mainMenuText("Baseline10") + QStringLiteral(" \u2014 ") + mainMenuText("Empty"));
    EXPECT_EQ(list.at(12), QStringLiteral("-"));
    EXPECT_EQ(list.at(13), mainMenuText("ClearAllBaselines"));
    EXPECT_TRUE(menu->actions().at(0)->isEnabled());
    // An empty baseline has nothing to clear, so its entry is listed but disabled.
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());
    // The tag is the baseline's number, not its position in the menu.
    EXPECT_EQ(PLMenuItemInfo::tag(menu->actions().at(3)), 2);
    EXPECT_TRUE(items().saveBaseline->isEnabled());

    // Clearing through the item empties the baseline.
    menu->actions().at(3)->trigger();
    EXPECT_TRUE(project().isEmptyBaseline(2));
    // Baselines run from 0 to 10; a number beyond that yields an empty title.
    EXPECT_EQ(PLApplicationController::formatBaselineTitle(11, PLNoDate, false, &project()), QString());
}

TEST_F(MainMenu, AWindowWhoseDocumentGoesShowsTheStateWithoutProject)
{
    openWindow();
    openViewMenu();
    // Makes sure the submenu exists first, otherwise finding it null after the update would prove
    // nothing.
    ASSERT_NE(items().currentView->menu(), nullptr);
    // A null project stands for the document that has gone while its window is still open.
    PLApplicationController::sharedController().updateMenuesWithProject(items(), nullptr);
    EXPECT_EQ(PLMenuMnemonics::plainText(items().currentView), mainMenuText("CurrentView").arg(QString()));
    EXPECT_EQ(PLMenuMnemonics::plainText(items().currentFilter), mainMenuText("CurrentFilter").arg(QString()));
    // The scale falls back to 100 instead of an empty text, unlike the view and the filter.
    EXPECT_EQ(PLMenuMnemonics::plainText(items().currentScale), mainMenuText("CurrentScale").arg(100));
    EXPECT_EQ(PLMenuMnemonics::plainText(items().password), mainMenuText("SetPassword"));
    // data() gives plain pointers, so the braced list has a single element type to loop over.
    for (QAction* item : { items().currentView.data(), items().currentFilter.data(), items().currentScale.data(),
             items().sort.data(), items().saveBaseline.data(), items().clearBaseline.data() }) {
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
    EXPECT_EQ(items().currentView->menu(), nullptr);
    EXPECT_EQ(items().sort->menu(), nullptr);
}

TEST_F(MainMenu, TheSortMenuFollowsTheKindOfTheView)
{
    openWindow();
    struct Case
    {
        const char* view;
        QList<int64_t> tags;
    };
    const Case cases[] = { { "PLTaskGantt", { 1, 2, 3, 4, 6 } }, { "PLResourceSheet", { 1, 2, 3 } } };
    for (const Case& c : cases) {
        // The sort menu depends on the project's current view, so the view is switched before the
        // menu is built.
        controller()->onViewEntryClicked(QString::fromLatin1(c.view));
        // The builder returns a new menu that the caller owns.
        std::unique_ptr<QMenu> menu(PLApplicationController::buildSortMenuesWithProject(&project()));
        QList<int64_t> tags;
        const QList<QAction*> actions = menu->actions();
        for (const QAction* item : actions) {
            // Counts the sort entries alone; the separator and the sort sheet item that close the
            // menu are checked separately.
            if (PLMenuItemInfo::commandId(item) == PLCommandId::SortEntries)
                tags.append(PLMenuItemInfo::tag(item));
        }
        EXPECT_EQ(tags, c.tags) << c.view;
        ASSERT_GE(actions.size(), 2);
        EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
        EXPECT_EQ(PLMenuItemInfo::commandId(actions.last()), PLCommandId::ShowSortSheet);
    }
    // Without a current view (the state of a document going away) the menu is empty.
    std::unique_ptr<QMenu> none(PLApplicationController::buildSortMenuesWithProject(nullptr));
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(MainMenu, TheShowHideTitlesFollowThePanesAndAMissingKeyShowsTheKey)
{
    openWindow();
    struct Case
    {
        // Run inside the loop, not while the table is built, so each change takes effect just
        // before its title is read.
        std::function<void()> change;
        QAction* item;
        const char* title;
    };
    // The title names what the item will do: a hidden pane offers Show, a visible one Hide. Hiding
    // comes before showing, so the title has to change at each step.
    const Case cases[] = {
        { [&] { controller()->hideNavigationContainer(); }, items().showHideNavigators, "ShowNavigators" },
        { [&] { controller()->showNavigationContainer(); }, items().showHideNavigators, "HideNavigators" },
        { [&] { controller()->hideInspectorContainer(); }, items().showHideUtilities, "ShowUtilities" },
        { [&] { controller()->showInspectorContainer(); }, items().showHideUtilities, "HideUtilities" },
    };
    for (const Case& c : cases) {
        c.change();
        // The titles are brought up to date when the View menu opens, so the signal has to follow
        // the change.
        openViewMenu();
        EXPECT_EQ(PLMenuMnemonics::plainText(c.item), mainMenuText(c.title));
    }

    QMenu menu;
    menu.setTitle(QStringLiteral("NoSuchMenuTitleKey"));
    menu.addAction(QStringLiteral("Quit"));
    // Titles are treated as keys into the string table: the unknown menu title stays as it is,
    // while the item "Quit" takes the table's text.
    PLApplicationController::recursiveProcessMenuTitles(&menu);
    EXPECT_EQ(menu.title(), QStringLiteral("NoSuchMenuTitleKey"));
    EXPECT_EQ(menu.actions().first()->text(), mainMenuText("Quit"));
}

TEST_F(MainMenu, ManyNotificationsInOneTurnGiveOneTitleUpdate)
{
    openWindow();
    // Lets updates still pending from opening the window run first; otherwise they would be
    // counted with the ones below.
    QApplication::processEvents();
    PLApplicationController& menus = PLApplicationController::sharedController();
    const int before = menus.updateCount();
    for (int i = 0; i < 100; ++i)
        PLNotificationCenter::defaultCenter().post(PLDisplayConfigDidChanged, project().currentConfig());
    // Still unchanged after a hundred posts, which shows that posting schedules the update and
    // does not run it at once.
    EXPECT_EQ(menus.updateCount(), before);
    QApplication::processEvents();
    EXPECT_EQ(menus.updateCount(), before + 1);

    // The password title follows at the next update.
    project().changeProjectPassword(QStringLiteral("secret"), QString(), false);
    PLNotificationCenter::defaultCenter().post(PLProjectInfoDidChange, &project());
    QApplication::processEvents();
    EXPECT_EQ(PLMenuMnemonics::plainText(items().password), mainMenuText("ChangePassword"));
}

// Every menu of the bar and every item of each opened menu (its submenus too, filled as they open) has a
// mnemonic of its own: Alt with a title's letter opens the menu, the letter picks the item. A literal "&" in a
// title (a filter's name) shows as itself.
TEST_F(MainMenu, EveryMenuAndItemHasAMnemonicOfItsOwnAndNoAmpersandShows)
{
    auto filter = std::make_shared<PLFilterDescription>();
    filter->setName(QStringLiteral("CostAndTime"));
    // The ampersand is part of the name. It must reach the menu doubled, since Qt takes a single
    // one as the mnemonic marker.
    filter->setTitle(QStringLiteral("Cost & Time"));
    filter->setIsCustom(true);
    filter->setFilterType(1);
    project().taskFilters().insert(filter->name(), filter);
    openWindow();

    const auto expectMnemonics = [](const QList<QAction*>& actions, const QString& where) {
        // Filled anew for each call, so a letter has to be unique within one menu and may be used
        // again in another.
        QHash<QChar, QString> taken;
        for (const QAction* item : actions) {
            if (item->isSeparator() || !item->isVisible())
                continue;
            const QString plain = PLMenuMnemonics::plainText(item);
            const QChar key = PLMnemonics::mnemonic(item->text());
            EXPECT_FALSE(key.isNull()) << where.toStdString() << ": " << plain.toStdString();
            EXPECT_EQ(PLMnemonics::plainText(item->text()), plain) << where.toStdString();
            // A missing mnemonic has already failed above; going on would also report such items
            // as sharing a key.
            if (key.isNull())
                continue;
            EXPECT_FALSE(taken.contains(key))
                << where.toStdString() << ": " << plain.toStdString() << " and " << taken.value(key).toStdString()
                << " share " << QString(key).toStdString();
            taken.insert(key, plain);
        }
    };
    QMenuBar* bar = window->menuBar();
    expectMnemonics(bar->actions(), QStringLiteral("menu bar"));
    int menus = 0;
    bool sawAmpersand = false;
    // A std::function because the lambda calls itself. Unlike collectItems(), it emits aboutToShow
    // on submenus too, so nested dynamic menus are filled before their items are checked.
    const std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        Q_EMIT menu->aboutToShow();
        ++menus;
        expectMnemonics(menu->actions(), path);
        for (QAction* item : menu->actions()) {
            if (PLMenuMnemonics::plainText(item) == QStringLiteral("Cost & Time")) {
                sawAmpersand = true;
                // One doubled ampersand means that the name was escaped once; escaping it again on
                // another opening would raise the count.
                EXPECT_EQ(item->text().count(QStringLiteral("&&")), 1) << item->text().toStdString();
            }
            if (item->menu() && item->menu() != menu && item->isVisible())
                walk(item->menu(), path + QStringLiteral(" > ") + PLMenuMnemonics::plainText(item));
        }
    };
    for (QAction* top : bar->actions())
        walk(top->menu(), PLMenuMnemonics::plainText(top));
    EXPECT_GE(menus, 15);
    EXPECT_TRUE(sawAmpersand) << "the filter with an ampersand is listed";

    // A title the program changes gets its mnemonic again when its menu opens.
    QAction* undo = nullptr;
    // Picks the first item of the Edit menu that is no separator and has no command id; once
    // found, the later passes keep it.
    for (QAction* item : bar->actions().at(1)->menu()->actions())
        undo = undo ? undo
                    : (PLMenuItemInfo::commandId(item) == PLCommandId::None && !item->isSeparator() ? item : nullptr);
    ASSERT_NE(undo, nullptr);
    // Replaces the whole text, mnemonic marker included, so the item has none until the menu opens
    // again.
    undo->setText(QStringLiteral("Undo Typing"));
    EXPECT_EQ(PLMenuMnemonics::plainText(undo), QStringLiteral("Undo Typing"));
    Q_EMIT bar->actions().at(1)->menu()->aboutToShow();
    EXPECT_FALSE(PLMnemonics::mnemonic(undo->text()).isNull());
}

// The daily task commands show their keys in the menus (that no two items share a key is the command routing's
// test). Task ▸ Assign Resources… opens the assign dialog as an item of its own.
TEST_F(MainMenu, TheTaskCommandsCarryTheirKeysAndAssignResourcesHasItsItem)
{
    openWindow();
    // The returned list is not needed; the call is made for its effect of opening the menus once.
    openedMenuBarItems(window->menuBar());
    struct Case
    {
        PLCommandId command;
        QKeySequence key;
    };
    const Case cases[] = {
        { PLCommandId::CreateNewTask, QKeySequence(Qt::Key_Insert) },
        { PLCommandId::TasksIndent, QKeySequence(Qt::CTRL | Qt::Key_I) },
        { PLCommandId::TasksOutdent, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I) },
        { PLCommandId::TasksFSLink, QKeySequence(Qt::CTRL | Qt::Key_L) },
        { PLCommandId::TasksUnlink, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L) },
    };
    const QMenu* taskMenu = window->menuBar()->actions().at(3)->menu();
    for (const Case& c : cases) {
        const QAction* found = nullptr;
        // Keeps the last match, so if two items carried the command, the later one's shortcut
        // would be checked.
        for (const QAction* item : taskMenu->actions())
            found = PLMenuItemInfo::commandId(item) == c.command ? item : found;
        // Stops here on a missing item, because the next line dereferences it.
        ASSERT_NE(found, nullptr) << PLCommands::spelling(c.command).data();
        EXPECT_EQ(found->shortcut(), c.key) << PLCommands::spelling(c.command).data();
    }
    bool assign = false;
    for (const QAction* item : taskMenu->actions())
        assign = assign || PLMenuItemInfo::commandId(item) == PLCommandId::TaskAssignResources;
    EXPECT_TRUE(assign) << "Task > Assign Resources…";
}

} // namespace
