#include "DocumentWindowTestSupport.h"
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

void collectItems(const QMenu* menu, QList<QAction*>& items)
{
    for (QAction* item : menu->actions()) {
        items.append(item);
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
            Q_EMIT menu->aboutToShow();
            collectItems(menu, items);
        }
    }
    return items;
}

/// The titles of a menu's items, separators as "-".
QStringList titles(const QMenu* menu)
{
    QStringList list;
    for (const QAction* item : menu->actions())
        list.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return list;
}

class MainMenu : public DocumentWindowTest
{
protected:
    PLMainMenuItems& items() { return window->mainMenuItems(); }
    void openViewMenu() { Q_EMIT window->viewMenu()->aboutToShow(); }
};

TEST_F(MainMenu, EveryRoutedCommandHasAnItemAndTheTitlesComeFromTheStringTable)
{
    PLLocalizedStringResetMissingKeys();
    openWindow();
    const QList<QAction*> items = openedMenuBarItems(window->menuBar());
    QSet<PLCommandId> offered;
    for (const QAction* item : items)
        offered.insert(PLMenuItemInfo::commandId(item));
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
        EXPECT_TRUE(offered.contains(entry.id)) << PLCommands::spelling(entry.id).data();
    }
    // The menu bar's own titles all come from the table: no key shows.
    const QStringList missing = PLLocalizedStringMissingKeys().filter(QStringLiteral("PLMainMenuStrings/"));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    QStringList menus;
    for (const QAction* top : window->menuBar()->actions())
        menus.append(top->text());
    EXPECT_EQ(menus,
        QStringList({ mainMenuText("File"), mainMenuText("Edit"), mainMenuText("View"), mainMenuText("Task"),
            mainMenuText("Resource"), mainMenuText("Project"), mainMenuText("Format"), mainMenuText("Help") }));
}

TEST_F(MainMenu, TheViewsCarryTheirFunctionKeysOnlyInTheMainMenu)
{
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
    ASSERT_EQ(views.size(), standard.size() + 1);
    for (qsizetype i = 0; i < standard.size(); ++i) {
        EXPECT_EQ(views.at(i)->shortcut(), QKeySequence(Qt::Key(Qt::Key_F1 + int(i)))) << i;
        EXPECT_EQ(PLMenuItemInfo::tag(views.at(i)), i);
    }
    EXPECT_TRUE(views.last()->shortcut().isEmpty());
    EXPECT_EQ(PLMenuItemInfo::tag(views.last()), 10);
    // The current view's submenu and the toolbar's menus carry no keys: Qt fires neither of two items with
    // one key.
    // The controller hands over a new views menu each time it is asked.
    const std::unique_ptr<QMenu> pathMenu(controller()->viewMenu());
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
    auto second = std::make_shared<PLFilterDescription>(*first);
    second->setName(QStringLiteral("B"));
    project().taskFilters().insert(QStringLiteral("A"), first);
    project().taskFilters().insert(QStringLiteral("B"), second);
    project().currentConfig()->setCurrentFilterName(QStringLiteral("B"));
    openWindow();
    controller()->changeScale(125);
    openViewMenu();

    const auto config = project().displayConfigForViewWithName(project().currentViewName());
    ASSERT_TRUE(config && config->hasTables());
    EXPECT_EQ(items().currentView->text(),
        mainMenuText("CurrentView")
            .arg(QStringLiteral("%1 (%2)").arg(config->localizedName(), config->localizedNameForCurrentTableView())));
    EXPECT_EQ(items().currentFilter->text(), mainMenuText("CurrentFilter").arg(QStringLiteral("Same")));
    EXPECT_EQ(items().currentScale->text(), mainMenuText("CurrentScale").arg(125));
    QList<QAction*> checked;
    for (QAction* item : items().currentFilter->menu()->actions()) {
        if (item->isChecked())
            checked.append(item);
    }
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(PLMenuItemInfo::representedObject(checked.first()).value<quintptr>(), quintptr(second.get()));

    // Choosing the other one applies it.
    QAction* other = nullptr;
    for (QAction* item : items().currentFilter->menu()->actions()) {
        if (PLMenuItemInfo::representedObject(item).value<quintptr>() == quintptr(first.get()))
            other = item;
    }
    ASSERT_NE(other, nullptr);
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
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());
    EXPECT_EQ(PLMenuItemInfo::tag(menu->actions().at(3)), 2);
    EXPECT_TRUE(items().saveBaseline->isEnabled());

    // Clearing through the item empties the baseline.
    menu->actions().at(3)->trigger();
    EXPECT_TRUE(project().isEmptyBaseline(2));
    EXPECT_EQ(PLApplicationController::formatBaselineTitle(11, PLNoDate, false, &project()), QString());
}

TEST_F(MainMenu, AWindowWhoseDocumentGoesShowsTheStateWithoutProject)
{
    openWindow();
    openViewMenu();
    ASSERT_NE(items().currentView->menu(), nullptr);
    PLApplicationController::sharedController().updateMenuesWithProject(items(), nullptr);
    EXPECT_EQ(items().currentView->text(), mainMenuText("CurrentView").arg(QString()));
    EXPECT_EQ(items().currentFilter->text(), mainMenuText("CurrentFilter").arg(QString()));
    EXPECT_EQ(items().currentScale->text(), mainMenuText("CurrentScale").arg(100));
    EXPECT_EQ(items().password->text(), mainMenuText("SetPassword"));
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
        controller()->onViewEntryClicked(QString::fromLatin1(c.view));
        std::unique_ptr<QMenu> menu(PLApplicationController::buildSortMenuesWithProject(&project()));
        QList<int64_t> tags;
        const QList<QAction*> actions = menu->actions();
        for (const QAction* item : actions) {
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
        std::function<void()> change;
        QAction* item;
        const char* title;
    };
    const Case cases[] = {
        { [&] { controller()->hideNavigationContainer(); }, items().showHideNavigators, "ShowNavigators" },
        { [&] { controller()->showNavigationContainer(); }, items().showHideNavigators, "HideNavigators" },
        { [&] { controller()->hideInspectorContainer(); }, items().showHideUtilities, "ShowUtilities" },
        { [&] { controller()->showInspectorContainer(); }, items().showHideUtilities, "HideUtilities" },
    };
    for (const Case& c : cases) {
        c.change();
        openViewMenu();
        EXPECT_EQ(c.item->text(), mainMenuText(c.title));
    }

    QMenu menu;
    menu.setTitle(QStringLiteral("NoSuchMenuTitleKey"));
    menu.addAction(QStringLiteral("Quit"));
    PLApplicationController::recursiveProcessMenuTitles(&menu);
    EXPECT_EQ(menu.title(), QStringLiteral("NoSuchMenuTitleKey"));
    EXPECT_EQ(menu.actions().first()->text(), mainMenuText("Quit"));
}

TEST_F(MainMenu, ManyNotificationsInOneTurnGiveOneTitleUpdate)
{
    openWindow();
    QApplication::processEvents();
    PLApplicationController& menus = PLApplicationController::sharedController();
    const int before = menus.updateCount();
    for (int i = 0; i < 100; ++i)
        PLNotificationCenter::defaultCenter().post(PLDisplayConfigDidChanged, project().currentConfig());
    EXPECT_EQ(menus.updateCount(), before);
    QApplication::processEvents();
    EXPECT_EQ(menus.updateCount(), before + 1);

    // The password title follows at the next update.
    project().changeProjectPassword(QStringLiteral("secret"), QString(), false);
    PLNotificationCenter::defaultCenter().post(PLProjectInfoDidChange, &project());
    QApplication::processEvents();
    EXPECT_EQ(items().password->text(), mainMenuText("ChangePassword"));
}

} // namespace
