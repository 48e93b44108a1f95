/*
 * Drives a real navigation sidebar in a shown host widget and checks that its tree, the project's
 * current view, the window and the undo stack stay in agreement. A test acts through mouse and key
 * events, through the sidebar's own commands or through a change to the model, then compares the
 * selected row, the project and the configs the window recorded. Sections and rows are looked up
 * by view name and table identifier after a change, because the sidebar rebuilds its tree. The
 * rename popover is one controller shared by all tests, so the fixture hooks it up before each
 * test and closes it afterwards. Undoable changes run inside an explicit undo group, so one undo
 * takes back one user action.
 */
#include "document/PLDocument.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNavigationTreeModel.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLRenameCustomViewController.h"
#include "support/NotificationRecorder.h"
#include "support/TestWindowController.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ItemType = PLNavigationTreeItem::ItemType;

// The controller is shared and outlives a single test, so an open popover or a callback left on it
// would reach the next one.
PLRenameCustomViewController* sidebarRenamer()
{
    return PLRenameCustomViewController::sharedController();
}

// Each test gets a fresh document, window, host and sidebar. The host is the sidebar's Qt parent
// and deletes it, unless the test has deleted it first.
class NavigationSidebar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.setController(&window);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        sidebar = new PLNavigationViewController(&host);
        layout->addWidget(sidebar);
        // Counting the calls lets a test tell a table change inside the current view, which asks
        // for focus once, from a switch to another view, which does not ask.
        sidebar->focusContentView = [this] { ++focusRequests; };
        sidebar->setDocument(&document);
        // At 900 pixels the rows fit without overflowing; the separator line test shrinks the host
        // to 120 to get the other case.
        host.resize(260, 900);
        host.show();
        sidebarRenamer()->beepSound = [this] { ++beeps; };
        // Without animation a test can check the popover's visibility right after opening or
        // closing it.
        sidebarRenamer()->popover()->setAnimates(false);
        // Undo entries made while the document was set up are dropped, so canUndo() in a test
        // speaks of that test's own changes. An open group at this point would swallow later
        // steps, hence the check on the level.
        undo()->removeAllActions();
        ASSERT_EQ(undo()->groupingLevel(), 0);
        // Connecting the document may already have shown a view; tests that expect exactly one
        // shown config have to start from an empty list.
        window.shownConfigs.clear();
    }
    void TearDown() override
    {
        // The popover closes while the beep callback is still set. The callback captures this
        // fixture, so it must be cleared before the fixture is destroyed.
        sidebarRenamer()->hidePopover();
        sidebarRenamer()->beepSound = {};
        // The pointer is null after the test that deletes the sidebar itself. Otherwise the menus
        // are hidden here, which also covers a test that stopped at a failed assertion with a menu
        // open.
        if (sidebar) {
            for (QMenu* menu : { sidebar->contextMenu(), sidebar->newItemMenu() })
                menu->hide();
        }
    }

    PLUndoManager* undo() { return document.undoManager(); }
    /// Runs the change as one user action, as one event of the user would.
    template <class F> void step(F change)
    {
        // Everything registered between begin and end forms one group. In the custom table test,
        // for example, adding, renaming and removing take three steps and are taken back by
        // exactly three undo() calls.
        undo()->beginUndoGrouping();
        change();
        undo()->endUndoGrouping();
    }
    std::shared_ptr<PLGridViewDisplayConfig> grid(const QString& view)
    {
        // The cast gives null for a view whose config is not a grid config. Callers use the result
        // without a check, so pass only views that have tables.
        return std::dynamic_pointer_cast<PLGridViewDisplayConfig>(project.displayConfigForViewWithName(view));
    }
    std::shared_ptr<PLContentViewDisplayConfig> addCustomView(const QString& standard, const QString& name)
    {
        // The returned config is the very object the project keeps, so a test can hold it and see
        // a later rename through name(). Adding it leaves an undo entry, which tests that check
        // the undo stack clear first.
        auto config = project.displayConfigWithStandardView(standard);
        step([&] { project.addCustomView(config, name); });
        return config;
    }
    /// The section of the view of that name.
    PLNavigationTreeItem* section(const QString& view)
    {
        // The section is found through the config object, not through its caption, so the argument
        // is the view's name even where the sidebar shows a localized one.
        return sidebar->sectionForConfig(project.displayConfigForViewWithName(view).get());
    }
    /// The row of the table (or the single row) in the view's section.
    PLNavigationTreeItem* row(const QString& view, const QString& identifier)
    {
        PLNavigationTreeItem* s = section(view);
        // An unknown view gives an empty list and so a null result, the same as an unknown table.
        // The loop runs over a copy of the list, but the items are shared with the section, so the
        // returned pointer stays valid after the loop.
        for (const auto& child : s ? s->childs : QList<std::shared_ptr<PLNavigationTreeItem>>()) {
            // The identifier is compared, not the caption: a standard table can be shown under a
            // localized name, and the single row of a view without tables carries the view's name.
            if (child->identifier == identifier)
                return child.get();
        }
        return nullptr;
    }
    QPoint centerOf(const PLNavigationTreeItem* item)
    {
        const QModelIndex index = sidebar->indexOfItem(item);
        // Scrolling comes first because visualRect() is relative to the viewport and changes with
        // the scroll position. scrollTo() also expands a collapsed parent section, without which a
        // table row would have no rectangle to click.
        sidebar->treeView()->scrollTo(index);
        return sidebar->treeView()->visualRect(index).center();
    }
    void click(const PLNavigationTreeItem* item)
    {
        // Item views take mouse input on their viewport, and centerOf() returns viewport
        // coordinates, so the event goes there and not to the tree view itself.
        QTest::mouseClick(sidebar->treeView()->viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(item));
    }
    void rightClick(const PLNavigationTreeItem* item)
    {
        const QPoint position = centerOf(item);
        // The event carries the same point twice: in viewport coordinates to find the row, and in
        // screen coordinates to place the menu. sendEvent() delivers it at once, so the target row
        // is set when this method returns.
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, position, sidebar->treeView()->viewport()->mapToGlobal(position));
        QApplication::sendEvent(sidebar->treeView()->viewport(), &event);
    }
    void closeMenus()
    {
        // Hiding the menu alone does not release the row it was opened on, so that a chosen
        // command can still act on it. The row is let go while pending events are processed, so
        // both calls are needed before the next right click.
        sidebar->contextMenu()->hide();
        QCoreApplication::processEvents();
    }
    QStringList sectionCaptions() const
    {
        QStringList captions;
        // A separator is written as "-", so one list comparison checks both the captions and the
        // separator's place.
        for (const auto& s : sidebar->navigationSections())
            captions.append(s->isSeparator() ? QStringLiteral("-") : s->caption);
        return captions;
    }
    /// A standard table of the view other than its current one.
    QString otherStandardTable(const QString& view)
    {
        // The result is empty when the view has no second standard table. A click on the current
        // table would prove nothing, so the caller needs a different one.
        const auto config = grid(view);
        for (const QString& table : config->standardTableNames()) {
            if (table != config->currentTableName())
                return table;
        }
        return {};
    }
    /// What the context menu enables for its target: custom table, rename view, delete view, rename table,
    /// delete table.
    std::vector<bool> contextEnabling()
    {
        // Enabling is worked out when a menu is about to open, so it is refreshed here for the
        // present target. The result is indexed by position, not by item number: entry 4 is delete
        // table, which is item 6 of the menu.
        sidebar->menuWillOpen(sidebar->contextMenu());
        return { sidebar->customTableItem()->isEnabled(), sidebar->contextMenuItem(2)->isEnabled(),
            sidebar->contextMenuItem(3)->isEnabled(), sidebar->contextMenuItem(5)->isEnabled(),
            sidebar->contextMenuItem(6)->isEnabled() };
    }

    // Declaration order matters: project is bound through document and so must follow it. Members
    // are destroyed in reverse, so the host, and with it the sidebar, goes before the window and
    // the document.
    PLDocument document;
    TestWindowController window;
    PLProject& project = *document.project();
    QWidget host;
    PLNavigationViewController* sidebar = nullptr;
    int focusRequests = 0;
    int beeps = 0;
};

} // namespace

TEST_F(NavigationSidebar, TreeHasOneSectionPerViewWithItsTablesSorted)
{
    // The expected captions come from the project's own name lists, so the order of the sections
    // is checked along with their number.
    QStringList standard;
    // The standard views, then the reports.
    for (const QString& name : PLProject::standardViewNames() + PLProject::reportViewNames())
        standard.append(project.displayConfigForViewWithName(name)->localizedName());
    EXPECT_EQ(sectionCaptions(), standard);
    QStringList reports;
    for (const auto& child : section(QStringLiteral("PLReports"))->childs)
        reports.append(child->caption);
    EXPECT_EQ(reports.size(), 5) << "the reports are the report view's rows";
    EXPECT_TRUE(reports.contains(QStringLiteral("Cost Overview")));
    for (const auto& s : sidebar->navigationSections()) {
        EXPECT_EQ(s->itemType, ItemType::StandardViewSection);
        EXPECT_EQ(s->identifier, s->displayConfig->identifier());
    }

    // A view without tables has one row named after the view.
    const PLNavigationTreeItem* network = section(QStringLiteral("PLTaskNetworkDiagram"));
    ASSERT_EQ(network->childs.size(), 1);
    EXPECT_EQ(network->childs.first()->itemType, ItemType::StandardTable);
    EXPECT_EQ(network->childs.first()->identifier, QStringLiteral("PLTaskNetworkDiagram"));
    EXPECT_EQ(network->childs.first()->caption, network->caption);

    // A standard view: its standard tables by shown name, then its custom tables by name.
    const auto sheet = grid(QStringLiteral("PLTaskSheet"));
    // Zeta is added before Alpha, so a sidebar that kept the order of insertion would fail the
    // comparison.
    sheet->addCustomTable(QStringLiteral("Zeta"));
    sheet->addCustomTable(QStringLiteral("Alpha"));
    QStringList expected;
    for (const QString& table : sheet->standardTableNames())
        expected.append(sheet->localizedNameForTableWithName(table));
    // This is a plain, case-sensitive comparison of the shown names, not a locale-aware one. The
    // custom names are appended after the sort because they form a second block and are not merged
    // with the standard tables.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    expected << QStringLiteral("Alpha") << QStringLiteral("Zeta");
    QStringList captions;
    QList<ItemType> types;
    for (const auto& child : section(QStringLiteral("PLTaskSheet"))->childs) {
        captions.append(child->caption);
        types.append(child->itemType);
    }
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(types.last(), ItemType::CustomTable);
    EXPECT_EQ(types.first(), ItemType::StandardTable);

    // Custom views come after a separator and show only their custom tables.
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    // The separator exists only together with custom views; the first check of the captions,
    // before Plan was added, had none.
    EXPECT_EQ(sectionCaptions(), (standard + QStringList { "-", "Plan" }));
    const PLNavigationTreeItem* planSection = section(QStringLiteral("Plan"));
    EXPECT_EQ(planSection->itemType, ItemType::CustomViewSection);
    ASSERT_EQ(planSection->childs.size(), plan->customTableNames().size());
    EXPECT_EQ(planSection->childs.first()->itemType, ItemType::CustomTable);
}

TEST_F(NavigationSidebar, ClickingASectionSelectsItsCurrentTableAndShowsItsView)
{
    // The sidebar must select the current table of the project's current view as soon as it gets
    // its document, before any click.
    const auto gantt = project.currentConfig();
    ASSERT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLTaskGantt"), gantt->currentTableName()));

    const struct
    {
        QString view;
        QString selectedRow;
    } cases[] = {
        { QStringLiteral("PLTaskSheet"), grid(QStringLiteral("PLTaskSheet"))->currentTableName() },
        { QStringLiteral("PLKanbanView"), QStringLiteral("PLKanbanView") },
        { QStringLiteral("PLResourceSheet"), grid(QStringLiteral("PLResourceSheet"))->currentTableName() },
    };
    // Clearing the list in each round lets the size check prove that one click shows the view
    // once. The Kanban case has no tables, so its selected row bears the view's own name.
    for (const auto& c : cases) {
        window.shownConfigs.clear();
        click(section(c.view));
        EXPECT_EQ(sidebar->selectedItem(), row(c.view, c.selectedRow)) << c.view.toStdString();
        EXPECT_EQ(project.currentViewName(), c.view);
        ASSERT_EQ(window.shownConfigs.size(), 1) << c.view.toStdString();
        EXPECT_EQ(window.shownConfigs.first(), project.displayConfigForViewWithName(c.view).get());
        EXPECT_TRUE(sidebar->treeView()->isExpanded(sidebar->indexOfItem(section(c.view))));
    }
    // Switching views by a section click leaves the focus alone, and navigation is not recorded as
    // an undoable change.
    EXPECT_EQ(focusRequests, 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(NavigationSidebar, ASectionWhoseCurrentTableIsMissingSelectsNothing)
{
    const auto sheet = grid(QStringLiteral("PLTaskSheet"));
    // Notifications are off while the bogus name is set, so the sidebar cannot react to it early
    // and meets the missing table only at the click.
    sheet->setNotify(false);
    sheet->setCurrentTableName(QStringLiteral("No such table"));
    sheet->setNotify(true);
    click(section(QStringLiteral("PLTaskSheet")));
    // With no row to select, the click must not switch the view either: the project stays on the
    // Gantt chart and the window is asked to show nothing.
    EXPECT_EQ(sidebar->selectedItem(), nullptr);
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    EXPECT_TRUE(window.shownConfigs.isEmpty());
}

TEST_F(NavigationSidebar, ATableOfTheCurrentViewChangesOnlyTheTableAndFocusesTheSheet)
{
    const QString table = otherStandardTable(QStringLiteral("PLTaskGantt"));
    ASSERT_FALSE(table.isEmpty());
    click(row(QStringLiteral("PLTaskGantt"), table));
    EXPECT_EQ(project.currentConfig()->currentTableName(), table);
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    // The view is already on screen, so only its table changes. Showing the config again would
    // rebuild the view for no reason.
    EXPECT_TRUE(window.shownConfigs.isEmpty());
    EXPECT_EQ(focusRequests, 1);
    EXPECT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLTaskGantt"), table));
}

TEST_F(NavigationSidebar, ATableOfAnotherViewSwitchesToThatViewWithThatTable)
{
    const QString table = otherStandardTable(QStringLiteral("PLResourceSheet"));
    click(row(QStringLiteral("PLResourceSheet"), table));
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLResourceSheet"));
    ASSERT_EQ(window.shownConfigs.size(), 1);
    // The view was built with the chosen table already in place.
    EXPECT_EQ(window.shownConfigs.first()->currentTableName(), table);
    EXPECT_EQ(focusRequests, 0);
    EXPECT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLResourceSheet"), table));
}

TEST_F(NavigationSidebar, TheSidebarFollowsAViewChosenElsewhere)
{
    // Collapsing first makes the later check meaningful: the section can only be open because the
    // sidebar reacted to the project's change.
    sidebar->treeView()->collapse(sidebar->indexOfItem(section(QStringLiteral("PLTaskUsage"))));
    project.setCurrentViewName(QStringLiteral("PLTaskUsage"));
    EXPECT_TRUE(sidebar->treeView()->isExpanded(sidebar->indexOfItem(section(QStringLiteral("PLTaskUsage")))));
    EXPECT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLTaskUsage"), project.currentConfig()->currentTableName()));
}

TEST_F(NavigationSidebar, AddingTheFirstCustomViewShowsItAndOpensItsRename)
{
    QMenu* views = sidebar->newItemMenu()->actions().first()->menu();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->actions().size(), 8);
    QAction* taskSheet = nullptr;
    for (QAction* item : views->actions()) {
        // The item is picked by the view name stored with it, since its visible text may be
        // localized.
        if (PLMenuItemInfo::representedObject(item).toString() == QStringLiteral("PLTaskSheet"))
            taskSheet = item;
    }
    ASSERT_NE(taskSheet, nullptr);

    step([&] { taskSheet->trigger(); });
    ASSERT_EQ(project.customViewNames().size(), 1);
    const QString name = project.customViewNames().first();
    const auto config = project.displayConfigForViewWithName(name);
    // Nine sections, the separator and the new view make eleven. Counted from zero, the separator
    // is at index 9 and the new view at 10.
    EXPECT_EQ(sidebar->navigationSections().size(), 11);
    EXPECT_TRUE(sidebar->navigationSections().at(9)->isSeparator());
    EXPECT_TRUE(sidebar->treeView()->isExpanded(sidebar->indexOfItem(section(name))));
    EXPECT_EQ(project.currentViewName(), name);
    ASSERT_FALSE(window.shownConfigs.isEmpty());
    EXPECT_EQ(window.shownConfigs.last(), config.get());
    EXPECT_TRUE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(sidebarRenamer()->displayConfig(), config);
    EXPECT_EQ(sidebarRenamer()->edtName()->text(), name);
    EXPECT_EQ(sidebar->selectedItem(), row(name, config->currentTableName()));

    // Undo takes the view, the separator and the section away again, and shows the Gantt chart.
    sidebarRenamer()->hidePopover();
    undo()->undo();
    EXPECT_TRUE(project.customViewNames().isEmpty());
    EXPECT_EQ(sidebar->navigationSections().size(), 9);
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    undo()->redo();
    EXPECT_EQ(sidebar->navigationSections().size(), 11);
    // Redo brings back the same config object and not an equal copy, so pointers held by a caller
    // still match.
    EXPECT_EQ(section(name)->displayConfig, config);
}

TEST_F(NavigationSidebar, RenamingAViewKeepsEmptyNamesOutAndMakesTakenNamesUnique)
{
    addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Other"));
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    // The two additions are cleared from the stack, so that canUndo() below tells whether the
    // rename itself was recorded.
    undo()->removeAllActions();
    click(section(QStringLiteral("Plan")));
    sidebar->onEditCustomView();
    ASSERT_TRUE(sidebarRenamer()->popoverVisible());
    ASSERT_EQ(sidebarRenamer()->displayConfig(), plan);

    // The cases run in order on the same view. The first two leave it named Plan and record
    // nothing, so only the last, where Other is taken and becomes Other 2, makes undo possible.
    const struct
    {
        const char* typed;
        QString applied;
        int beeps;
        bool undoable;
    } cases[] = {
        { "", QStringLiteral("Plan"), 1, false },
        { "Plan", QStringLiteral("Plan"), 0, false },
        { "Other", QStringLiteral("Other 2"), 0, true },
    };
    for (const auto& c : cases) {
        beeps = 0;
        sidebarRenamer()->edtName()->setText(QString::fromUtf8(c.typed));
        step([] { sidebarRenamer()->onNameDidChange(); });
        EXPECT_EQ(plan->name(), c.applied) << c.typed;
        EXPECT_EQ(sidebarRenamer()->edtName()->text(), c.applied) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        EXPECT_EQ(undo()->canUndo(), c.undoable) << c.typed;
    }
    // The rename rebuilt the sidebar under the new name; undo brings the old one back.
    EXPECT_NE(section(QStringLiteral("Other 2")), nullptr);
    // Closing with the applied name still in the field records nothing more, so a single undo
    // takes the name from Other 2 back to Plan.
    sidebarRenamer()->hidePopover();
    undo()->undo();
    EXPECT_EQ(plan->name(), QStringLiteral("Plan"));
    EXPECT_EQ(section(QStringLiteral("Plan"))->caption, QStringLiteral("Plan"));
}

TEST_F(NavigationSidebar, ANameTypedButNotConfirmedIsAppliedWhenThePopoverCloses)
{
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    click(section(QStringLiteral("Plan")));
    sidebar->onEditCustomView();
    sidebarRenamer()->edtName()->selectAll();
    // The keys replace the selected text, and no Return follows, so the name is still pending when
    // Done is clicked.
    QTest::keyClicks(sidebarRenamer()->edtName(), QStringLiteral("Budget"));
    sidebarRenamer()->onBtnDoneClicked();
    EXPECT_FALSE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(plan->name(), QStringLiteral("Budget"));
    EXPECT_EQ(sidebarRenamer()->displayConfig(), nullptr);
}

TEST_F(NavigationSidebar, ReturnAppliesTheNameAndClosesAndEscapeDropsIt)
{
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    click(section(QStringLiteral("Plan")));
    sidebar->onEditCustomView();
    ASSERT_TRUE(sidebarRenamer()->popoverVisible());
    // The line edit belongs to the shared controller and is reused each time the popover opens, so
    // this pointer serves all three renames below.
    QLineEdit* name = sidebarRenamer()->edtName();

    // An empty name beeps and keeps the popover open with the old name.
    name->selectAll();
    // Delete removes the whole selection, so Return confirms an empty field.
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Plan"));

    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Budget"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(plan->name(), QStringLiteral("Budget"));

    // The section has to be looked up under Budget now, because the rename has been applied to the
    // project.
    click(section(QStringLiteral("Budget")));
    sidebar->onEditCustomView();
    ASSERT_TRUE(sidebarRenamer()->popoverVisible());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Dropped"));
    // Escape is the one way of closing here that drops the typed text; Return and Done both apply
    // it.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(plan->name(), QStringLiteral("Budget"));
}

TEST_F(NavigationSidebar, CustomTablesAreAddedRenamedAndRemovedWithUndo)
{
    const auto sheet = grid(QStringLiteral("PLTaskSheet"));
    // Costs is put there on purpose, so that a later rename to the same name collides and has to
    // become Costs 2.
    step([&] { sheet->addCustomTable(QStringLiteral("Costs")); });
    project.setCurrentViewName(QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(undo()->groupingLevel(), 0);
    // With the setup cleared, the stack will hold just the addition, the rename and the removal,
    // which the end of the test undoes one by one.
    undo()->removeAllActions();
    // The recorders are created after the setup, so they count only what the sidebar's command
    // sends. A second notification would make the views do the same update twice.
    NotificationRecorder tables(NumberOfTablesDidChange, &document);
    NotificationRecorder configs(PLDisplayConfigDidChanged, &document);

    step([&] { sidebar->onAddCustomTable(); });
    ASSERT_EQ(sheet->customTableNames().size(), 2);
    const QString added = sheet->customTableNames().last();
    EXPECT_EQ(sheet->currentTableName(), added);
    EXPECT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLTaskSheet"), added));
    EXPECT_EQ(sidebar->selectedItem()->itemType, ItemType::CustomTable);
    EXPECT_TRUE(sidebar->btnRemove()->isEnabled());
    // The views hear of the new table once each, through the sidebar.
    EXPECT_EQ(tables.count(), 1);
    EXPECT_EQ(configs.count(), 1);
    ASSERT_TRUE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(sidebarRenamer()->currentCustomTableName(), added);

    // An empty name beeps and keeps the name; a taken name is made unique.
    sidebarRenamer()->edtName()->setText(QString());
    sidebarRenamer()->onNameDidChange();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(sidebarRenamer()->edtName()->text(), added);
    EXPECT_TRUE(sheet->customTableNames().contains(added));
    sidebarRenamer()->edtName()->setText(QStringLiteral("Costs"));
    step([] { sidebarRenamer()->onNameDidChange(); });
    EXPECT_EQ(sidebarRenamer()->edtName()->text(), QStringLiteral("Costs 2"));
    EXPECT_EQ(sheet->currentTableName(), QStringLiteral("Costs 2"));
    EXPECT_NE(row(QStringLiteral("PLTaskSheet"), QStringLiteral("Costs 2")), nullptr);
    sidebarRenamer()->hidePopover();

    // The remove button removes the selected custom table.
    ASSERT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLTaskSheet"), QStringLiteral("Costs 2")));
    // The current table is removed here, so this also covers a removal that takes away the
    // selected row.
    step([&] { sidebar->onRemoveItem(); });
    EXPECT_FALSE(sheet->customTableNames().contains(QStringLiteral("Costs 2")));
    EXPECT_EQ(row(QStringLiteral("PLTaskSheet"), QStringLiteral("Costs 2")), nullptr);
    // The undos run backwards: the first restores Costs 2, the second gives it back its first
    // name, and the third removes it, leaving only Costs.
    undo()->undo();
    EXPECT_TRUE(sheet->customTableNames().contains(QStringLiteral("Costs 2")));
    EXPECT_NE(row(QStringLiteral("PLTaskSheet"), QStringLiteral("Costs 2")), nullptr);
    undo()->undo(); // the rename
    EXPECT_NE(row(QStringLiteral("PLTaskSheet"), added), nullptr);
    undo()->undo(); // the addition
    EXPECT_EQ(sheet->customTableNames(), QStringList { QStringLiteral("Costs") });
    EXPECT_EQ(row(QStringLiteral("PLTaskSheet"), added), nullptr);
}

TEST_F(NavigationSidebar, ANewTableForAnotherViewSwitchesToThatView)
{
    const auto resources = grid(QStringLiteral("PLResourceSheet"));
    // A right click marks the row as the target without switching the view. The command runs
    // before closeMenus(), which would release that target and leave the selected Gantt row
    // instead.
    rightClick(row(QStringLiteral("PLResourceSheet"), resources->currentTableName()));
    sidebar->onAddCustomTable();
    closeMenus();
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLResourceSheet"));
    ASSERT_EQ(resources->customTableNames().size(), 1);
    EXPECT_EQ(resources->currentTableName(), resources->customTableNames().first());
    EXPECT_EQ(sidebar->selectedItem(), row(QStringLiteral("PLResourceSheet"), resources->currentTableName()));
}

TEST_F(NavigationSidebar, CustomViewsAreRemovedWithUndo)
{
    addCustomView(QStringLiteral("PLResourceSheet"), QStringLiteral("People"));
    undo()->removeAllActions();
    // The view is made current first, so that its removal also has to move the project to another
    // view, the Gantt chart.
    click(section(QStringLiteral("People")));
    ASSERT_EQ(project.currentViewName(), QStringLiteral("People"));
    step([&] { sidebar->onRemoveCustomView(); });
    EXPECT_TRUE(project.customViewNames().isEmpty());
    EXPECT_EQ(sidebar->navigationSections().size(), 9);
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    undo()->undo();
    EXPECT_EQ(sidebar->navigationSections().size(), 11);
    EXPECT_NE(section(QStringLiteral("People")), nullptr);
}

TEST_F(NavigationSidebar, MenuItemsAreEnabledForTheirTargetRow)
{
    grid(QStringLiteral("PLTaskSheet"))->addCustomTable(QStringLiteral("Mine"));
    // The cast gives access to addCustomTable(), which is used further down to give Plan a second
    // table.
    const auto plan = std::dynamic_pointer_cast<PLGridViewDisplayConfig>(
        addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan")));
    addCustomView(QStringLiteral("PLTaskNetworkDiagram"), QStringLiteral("Net"));
    const QString planTable = plan->customTableNames().first();
    const QString ganttTable = project.currentConfig()->currentTableName();

    using Enabling = std::vector<bool>;
    // Targets are functions and not pointers, so each row is looked up just before its right
    // click.
    const struct
    {
        const char* what;
        std::function<PLNavigationTreeItem*()> target;
        Enabling enabled; // custom table, rename view, delete view, rename table, delete table
    } cases[] = {
        { "standard table", [&] { return row(QStringLiteral("PLTaskGantt"), ganttTable); },
            { true, false, false, false, false } },
        { "custom table of a standard view", [&] { return row(QStringLiteral("PLTaskSheet"), QStringLiteral("Mine")); },
            { true, false, false, true, true } },
        { "custom view section", [&] { return section(QStringLiteral("Plan")); }, { true, true, true, false, false } },
        { "last table of a custom view", [&] { return row(QStringLiteral("Plan"), planTable); },
            { true, true, true, true, false } },
        { "network diagram",
            [&] { return row(QStringLiteral("PLTaskNetworkDiagram"), QStringLiteral("PLTaskNetworkDiagram")); },
            { false, false, false, false, false } },
        { "Kanban board", [&] { return section(QStringLiteral("PLKanbanView")); },
            { false, false, false, false, false } },
        { "custom view of the network diagram", [&] { return section(QStringLiteral("Net")); },
            { false, true, true, false, false } },
        { "separator", [&] { return sidebar->navigationSections().at(8).get(); },
            { false, false, false, false, false } },
    };
    for (const auto& c : cases) {
        PLNavigationTreeItem* target = c.target();
        ASSERT_NE(target, nullptr) << c.what;
        rightClick(target);
        // This shows that the click really hit the intended row; otherwise the enabling below
        // could match by chance for a different one.
        EXPECT_EQ(sidebar->treeView()->rightMouseButtonRowIndex(), sidebar->indexOfItem(target)) << c.what;
        EXPECT_EQ(contextEnabling(), c.enabled) << c.what;
        closeMenus();
    }

    // A custom view with two tables may lose one of them.
    plan->addCustomTable(QStringLiteral("Second"));
    // The same row was refused deletion in the table above, when it was the only one. Custom views
    // must keep at least one table, so the second one makes the difference.
    rightClick(row(QStringLiteral("Plan"), planTable));
    EXPECT_TRUE(contextEnabling()[4]);
    closeMenus();

    // The new-item menu enables a custom table wherever the target view has tables.
    rightClick(section(QStringLiteral("PLKanbanView")));
    // The new-item menu takes the row of the open context menu as its target too, so the right
    // click decides the result here as well.
    sidebar->menuWillOpen(sidebar->newItemMenu());
    EXPECT_FALSE(sidebar->customTableItem()->isEnabled());
    closeMenus();
    rightClick(section(QStringLiteral("Plan")));
    sidebar->menuWillOpen(sidebar->newItemMenu());
    EXPECT_TRUE(sidebar->customTableItem()->isEnabled());
    closeMenus();
}

TEST_F(NavigationSidebar, TheRowUnderTheContextMenuIsTheTargetElseTheSelectedRow)
{
    grid(QStringLiteral("PLTaskSheet"))->addCustomTable(QStringLiteral("Mine"));
    ASSERT_EQ(sidebar->selectedItem()->displayConfig.get(), project.currentConfig());
    rightClick(row(QStringLiteral("PLTaskSheet"), QStringLiteral("Mine")));
    EXPECT_TRUE(sidebar->contextMenu()->isVisible());
    EXPECT_TRUE(contextEnabling()[4]);
    // The command of a chosen item still acts on that row, although the menu has just closed.
    sidebar->contextMenu()->hide();
    sidebar->contextMenuItem(6)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid(QStringLiteral("PLTaskSheet"))->customTableNames().isEmpty());
    EXPECT_FALSE(sidebar->treeView()->rightMouseButtonRowIndex().isValid());

    // From the options button the menu acts on the selected row: a standard table of the Gantt chart.
    sidebar->onShowOptions();
    EXPECT_TRUE(sidebar->contextMenu()->isVisible());
    EXPECT_EQ(contextEnabling(), (std::vector<bool> { true, false, false, false, false }));
    closeMenus();
}

TEST_F(NavigationSidebar, RemoveButtonIsOnlyForACustomTableThatMayGo)
{
    grid(QStringLiteral("PLTaskSheet"))->addCustomTable(QStringLiteral("Mine"));
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    // A standard table of the Gantt chart is selected at the start, and standard tables cannot be
    // removed.
    EXPECT_FALSE(sidebar->btnRemove()->isEnabled());
    click(row(QStringLiteral("PLTaskSheet"), QStringLiteral("Mine")));
    EXPECT_TRUE(sidebar->btnRemove()->isEnabled());
    click(row(QStringLiteral("Plan"), plan->customTableNames().first()));
    EXPECT_FALSE(sidebar->btnRemove()->isEnabled());
    // Even when asked, the last table of a custom view stays.
    sidebar->onRemoveItem();
    sidebar->onRemoveCustomTable();
    EXPECT_EQ(plan->customTableNames().size(), 1);
}

TEST_F(NavigationSidebar, ExpandedSectionsSurviveARebuildAndTheCurrentOneIsAlwaysExpanded)
{
    // The section is looked up on each call, because an index or item taken before a rebuild may
    // no longer belong to the tree.
    const auto expanded
        = [this](const QString& view) { return sidebar->treeView()->isExpanded(sidebar->indexOfItem(section(view))); };
    sidebar->treeView()->expand(sidebar->indexOfItem(section(QStringLiteral("PLResourceUsage"))));
    // The current section is collapsed by hand, yet reloadData() opens it again, while the other
    // open section is kept because its state is saved across the rebuild.
    sidebar->treeView()->collapse(sidebar->indexOfItem(section(QStringLiteral("PLTaskGantt"))));
    sidebar->reloadData();
    EXPECT_TRUE(expanded(QStringLiteral("PLResourceUsage")));
    EXPECT_TRUE(expanded(QStringLiteral("PLTaskGantt")));
    EXPECT_FALSE(expanded(QStringLiteral("PLTaskSheet")));

    const QStringList kept = sidebar->expandedSections();
    // The given list replaces the expanded state and does not add to it: the task sheet opens and
    // the resource usage section closes.
    sidebar->setExpandedSections({ section(QStringLiteral("PLTaskSheet"))->identifier });
    EXPECT_TRUE(expanded(QStringLiteral("PLTaskSheet")));
    EXPECT_FALSE(expanded(QStringLiteral("PLResourceUsage")));
    sidebar->setExpandedSections(kept);
    EXPECT_EQ(sidebar->expandedSections(), kept);

    // A rebuild caused by the model keeps them too.
    grid(QStringLiteral("PLResourceUsage"))->addCustomTable(QStringLiteral("Mine"));
    EXPECT_TRUE(expanded(QStringLiteral("PLResourceUsage")));
}

TEST_F(NavigationSidebar, SeparatorLineShowsOnlyWhenTheRowsOverflow)
{
    for (const auto& [height, shown] : { std::pair { 900, false }, std::pair { 120, true } }) {
        host.resize(260, height);
        // Pending layout work is finished first, so the outline has its new height when the
        // sidebar decides about the line. isHidden() is checked because it reflects the line's own
        // state, whatever its parents do.
        QCoreApplication::processEvents();
        sidebar->outlineFrameDidChange();
        EXPECT_EQ(!sidebar->separatorLine()->isHidden(), shown) << height;
    }
}

TEST_F(NavigationSidebar, CommandsAreOffWhileTheWindowShowsASheet)
{
    EXPECT_TRUE(sidebar->validateUserInterfaceItem());
    bool sheet = true;
    // The callback is asked again at each validation: changing the local flag is enough to turn
    // the commands back on. With no callback set, as in the first check, they are on.
    sidebar->windowShowsSheet = [&sheet] { return sheet; };
    EXPECT_FALSE(sidebar->validateUserInterfaceItem());
    sheet = false;
    EXPECT_TRUE(sidebar->validateUserInterfaceItem());
}

TEST_F(NavigationSidebar, ARenameLeftOpenIsAbandonedWhenTheSidebarGoes)
{
    const auto plan = addCustomView(QStringLiteral("PLTaskSheet"), QStringLiteral("Plan"));
    click(section(QStringLiteral("Plan")));
    sidebar->onEditCustomView();
    ASSERT_TRUE(sidebarRenamer()->popoverVisible());
    sidebarRenamer()->edtName()->selectAll();
    QTest::keyClicks(sidebarRenamer()->edtName(), QStringLiteral("Budget"));
    // Deleting the widget also takes it out of its host, so it is not deleted twice. The pointer
    // is cleared for TearDown(). Unlike Done, this way of closing must not apply the typed Budget.
    delete sidebar;
    sidebar = nullptr;
    EXPECT_FALSE(sidebarRenamer()->popoverVisible());
    EXPECT_EQ(sidebarRenamer()->displayConfig(), nullptr);
    EXPECT_EQ(plan->name(), QStringLiteral("Plan"));
}
