/*
 * Checks the menus for choosing a view and its table, and the path control filled from them. The
 * fixture holds a document with its project, a controller that builds the menus and a target that
 * records the entries chosen. Each item carries a tag, a represented object and a command name, so
 * the tests read these back through PLMenuItemInfo and compare them with the project's display
 * configs. Menus are built from the project's state at the time of the call, so a test that
 * switches the view builds them again before checking titles.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "platform/PLCoding.h"
#include "platform/PLKeys.h"
#include "shell/ui/PLApplicationController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLPathControl.h"
#include "support/TestWindowController.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the receiver of menu choices and keeps what each chosen item represents, in order,
// so a test sees both which entry arrived and how often.
struct RecordingViewsTarget : PLViewsMenuTarget
{
    void onViewEntryClicked(QAction* item) override
    {
        views.append(PLMenuItemInfo::representedObject(item).toString());
    }
    void onTableEntryClicked(QAction* item) override
    {
        // A table entry represents a map, unlike a view entry, which represents the plain view
        // name. An item without such a map would add an empty string here, so a wrong payload
        // still shows up in the list.
        tables.append(PLMenuItemInfo::representedObject(item).toMap().value(QStringLiteral("Identifier")).toString());
    }
    QStringList views;
    QStringList tables;
};

/// The items of a menu as text, separators as "-".
QStringList viewsMenuTitles(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* item : menu->actions())
        titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return titles;
}

class ViewsMenuBuilder : public ::testing::Test
{
protected:
    // Runs once all members are constructed, so the window exists although it is declared after
    // the document.
    void SetUp() override { document.setController(&window); }

    // Adds a view named `name`, based on the standard view `standard`, and returns its config so
    // that a test can build a tables menu from it.
    std::shared_ptr<PLContentViewDisplayConfig> addCustomView(const QString& standard, const QString& name)
    {
        auto config = project.displayConfigWithStandardView(standard);
        project.addCustomView(config, name);
        return config;
    }
    // Null when the named view has no grid config, as the cast then fails.
    std::shared_ptr<PLGridViewDisplayConfig> grid(const QString& view)
    {
        return std::dynamic_pointer_cast<PLGridViewDisplayConfig>(project.displayConfigForViewWithName(view));
    }

    PLDocument document;
    TestWindowController window;
    // Bound to the document's own project, so it must stay declared after `document`.
    PLProject& project = *document.project();
    PLApplicationController controller;
    // As a fixture member it outlives the menus that the test bodies own.
    RecordingViewsTarget target;
};

} // namespace

TEST_F(ViewsMenuBuilder, StandardViewsCarryTheirTagNameAndFunctionKeyOnlyInTheMainMenu)
{
    for (const bool withKeys : { true, false }) {
        // The test owns the returned menu and deletes it at the end of each pass.
        std::unique_ptr<QMenu> menu(controller.buildViewsMenuWithProject(&project, &target, withKeys));
        // The eight standard views, a separator and the reports.
        ASSERT_EQ(menu->actions().size(), 10) << withKeys;
        EXPECT_TRUE(menu->actions().at(8)->isSeparator());
        const QAction* reports = menu->actions().at(9);
        EXPECT_EQ(PLMenuItemInfo::representedObject(reports).toString(), QStringLiteral("PLReports"));
        // The separator at position 8 takes no tag, so the reports at position 9 continue the
        // count with 8.
        EXPECT_EQ(PLMenuItemInfo::tag(reports), 8);
        EXPECT_TRUE(reports->shortcut().isEmpty());
        ASSERT_NE(reports->menu(), nullptr) << "the reports are listed in its submenu";
        EXPECT_EQ(reports->menu()->actions().size(), 5);
        for (int i = 0; i < 8; ++i) {
            const QAction* item = menu->actions().at(i);
            const QString name = PLProject::standardViewNames().at(i);
            EXPECT_EQ(PLMenuItemInfo::tag(item), i);
            EXPECT_EQ(PLMenuItemInfo::representedObject(item).toString(), name);
            EXPECT_EQ(PLMenuItemInfo::command(item), QStringLiteral("onViewEntryClicked:"));
            EXPECT_EQ(item->text(), project.displayConfigForViewWithName(name)->localizedName());
            // The key follows the position: item 0 has F1 and item 7 has F8. Without keys the
            // shortcut must be empty.
            EXPECT_EQ(item->shortcut(), withKeys ? QKeySequence(Qt::Key(Qt::Key_F1 + i)) : QKeySequence()) << i;
            EXPECT_EQ(item->isChecked(), name == project.currentViewName()) << i;
            // The network diagram and the Kanban board have no tables and so no submenu.
            EXPECT_EQ(item->menu() != nullptr, project.displayConfigForViewWithName(name)->hasTables()) << i;
        }
    }
}

TEST_F(ViewsMenuBuilder, CustomViewsFollowASeparatorWithTagsFromTenAndNoKey)
{
    addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    addCustomView(QStringLiteral("PLTaskNetworkDiagram"), QStringLiteral("Net"));
    std::unique_ptr<QMenu> menu(controller.buildViewsMenuWithProject(&project, &target, true));
    const QList<QAction*> items = menu->actions();
    // After the standard views and the reports.
    ASSERT_EQ(items.size(), 13);
    EXPECT_TRUE(items.at(10)->isSeparator());
    EXPECT_EQ(items.at(11)->text(), QStringLiteral("Plan"));
    // Custom tags start at 10 whatever the position: the items at 11 and 12 carry 10 and 11, and
    // tag 9 is left out.
    EXPECT_EQ(PLMenuItemInfo::tag(items.at(11)), 10);
    EXPECT_EQ(PLMenuItemInfo::tag(items.at(12)), 11);
    EXPECT_TRUE(items.at(11)->shortcut().isEmpty());
    EXPECT_NE(items.at(11)->menu(), nullptr);
    // "Net" is based on the network diagram and so has no tables to list.
    EXPECT_EQ(items.at(12)->menu(), nullptr);

    // Choosing reaches the target with the item; the tables submenu's items carry the view's tag.
    items.at(11)->trigger();
    // Comparing the whole list also proves that one trigger reports exactly once.
    EXPECT_EQ(target.views, QStringList { QStringLiteral("Plan") });
    const QAction* table = items.at(11)->menu()->actions().first();
    EXPECT_EQ(PLMenuItemInfo::tag(table), 10);
}

TEST_F(ViewsMenuBuilder, CurrentViewTitleNamesTheTableWhenTheViewHasTables)
{
    std::unique_ptr<QMenu> menu(controller.buildViewsMenuWithProject(&project, &target, false));
    const auto gantt = project.currentConfig();
    EXPECT_EQ(controller.currentViewMenuTitle(),
        QStringLiteral("%1 (%2)").arg(gantt->localizedName(), gantt->localizedNameForCurrentTableView()));

    project.setCurrentViewName(QStringLiteral("PLKanbanView"));
    // Built again because the current view has changed; the new menu exists before `reset` deletes
    // the old one.
    menu.reset(controller.buildViewsMenuWithProject(&project, &target, false));
    EXPECT_EQ(controller.currentViewMenuTitle(), project.currentConfig()->localizedName());
}

TEST_F(ViewsMenuBuilder, TablesMenuSortsStandardTablesThenCustomTablesAfterASeparator)
{
    const auto sheet = grid(QStringLiteral("PLTaskSheet"));
    // Added in reverse order, so the expected "Alpha", "Zeta" can only come from sorting.
    sheet->addCustomTable(QStringLiteral("Zeta"));
    sheet->addCustomTable(QStringLiteral("Alpha"));
    sheet->setCurrentTableName(QStringLiteral("Zeta"));
    std::unique_ptr<QMenu> menu(PLApplicationController::buildTablesMenu(sheet, 4, &target));
    ASSERT_NE(menu, nullptr);

    // The expected order is worked out from the localized names, since the menu sorts by what it
    // shows, not by identifier.
    QStringList standard;
    for (const QString& table : sheet->standardTableNames())
        standard.append(sheet->localizedNameForTableWithName(table));
    std::sort(standard.begin(), standard.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    EXPECT_EQ(viewsMenuTitles(menu.get()), (standard + QStringList { "-", "Alpha", "Zeta" }));

    const QAction* zeta = menu->actions().last();
    EXPECT_TRUE(zeta->isChecked());
    EXPECT_EQ(PLMenuItemInfo::tag(zeta), 4);
    EXPECT_EQ(PLMenuItemInfo::command(zeta), QStringLiteral("onTableEntryClicked:"));
    const QVariantMap info = PLMenuItemInfo::representedObject(zeta).toMap();
    EXPECT_EQ(info.value(QStringLiteral("Identifier")).toString(), QStringLiteral("Zeta"));
    EXPECT_EQ(info.value(QStringLiteral("Name")).toString(), QStringLiteral("Zeta"));
    // Compares shared pointers, so the item must lead back to this very config and not to an equal
    // copy.
    EXPECT_EQ(codingObject<PLContentViewDisplayConfig>(info.value(QStringLiteral("Config"))), sheet);
    // Counts over the whole menu, so a second checked table beside "Zeta" would fail.
    int checked = 0;
    for (const QAction* item : menu->actions())
        checked += item->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

TEST_F(ViewsMenuBuilder, TablesMenuOfACustomViewListsOnlyItsCustomTables)
{
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    std::unique_ptr<QMenu> menu(PLApplicationController::buildTablesMenu(plan, 10, nullptr));
    ASSERT_NE(menu, nullptr);
    // The titles would contain "-" if a separator were added, so this also shows that none
    // precedes the custom tables when no standard ones are listed.
    EXPECT_EQ(viewsMenuTitles(menu.get()), plan->customTableNames());
    // Without a target the item carries its command for routing and nothing else happens.
    menu->actions().first()->trigger();
    EXPECT_TRUE(target.tables.isEmpty());

    // A view without tables gives no menu at all rather than an empty one, and so does a null
    // config; callers have to check for null.
    EXPECT_EQ(PLApplicationController::buildTablesMenu(
                  project.displayConfigForViewWithName(QStringLiteral("PLKanbanView")), 3, &target),
        nullptr);
    EXPECT_EQ(PLApplicationController::buildTablesMenu(nullptr, 0, &target), nullptr);
}

TEST(ViewsMenuFunctionKeys, FirstTenViewsGetF1ToF10)
{
    // Covers both ends of the range: index 0 gives F1, 7 gives F8 and 9 gives F10, while 10 and -1
    // lie just outside and give an empty string.
    const struct
    {
        int64_t index;
        QString key;
    } cases[] = {
        { 0, QString(QChar(PLKeys::F1)) },
        { 7, QString(QChar(char16_t(PLKeys::F1 + 7))) },
        { 9, QString(QChar(char16_t(PLKeys::F1 + 9))) },
        { 10, QString() },
        { -1, QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PLApplicationController::functionKeyForViewAtIndex(c.index), c.key) << c.index;
}

TEST_F(ViewsMenuBuilder, PathControlNamesTheCurrentViewAndTableFromTheBuiltMenus)
{
    // As the window fills its path control: the views menu without keys, the current view's tables menu.
    PLPathControl control;
    // Reads the current view on each call, so it can run again after a switch. Each menu is set
    // before an entry is selected by title, and the control is told of the change last, once both
    // cells are up to date.
    const auto fill = [&] {
        const auto config = project.displayConfigForViewWithName(project.currentViewName());
        control.viewCell().setMenu(controller.buildViewsMenuWithProject(&project, &target, false));
        control.viewCell().selectItemWithTitle(config->localizedName());
        // Null for a view without tables, which hides the table cell and skips the selection
        // below.
        QMenu* tables = PLApplicationController::buildTablesMenu(config, 0, &target);
        control.tableCell().setMenu(tables);
        control.setTableCellVisible(tables != nullptr);
        if (tables)
            control.tableCell().selectItemWithTitle(config->localizedNameForCurrentTableView());
        control.viewOrTableDidChange();
    };
    fill();
    const auto gantt = project.currentConfig();
    EXPECT_EQ(control.cell().title(),
        QStringLiteral("%1 | %2").arg(gantt->localizedName(), gantt->localizedNameForCurrentTableView()));

    // The second fill must also undo the first: the table name leaves the title and the table cell
    // is hidden.
    project.setCurrentViewName(QStringLiteral("PLKanbanView"));
    fill();
    EXPECT_EQ(control.cell().title(), project.currentConfig()->localizedName());
    EXPECT_FALSE(control.tableCellVisible());
}
