/*
 * Drives the document window's toolbar, its path control, pop-ups, sidebar and View menu as a user
 * would, then checks that window and project agree. The fixture opens the window with the sidebar
 * shown or hidden, which decides whether the toolbar starts with the views item. Choices made in a
 * menu, pop-up or sidebar row travel through the controller to the project's current view and its
 * display configuration, and the tests read the result back from there and from the controls. Some
 * toolbar updates arrive only through the event loop, so those tests process events or wait before
 * they look.
 */
#include "filters/PLFilterDescription.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNavigationTreeItem.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLPathControl.h"
#include "shell/ui/PLSharingServices.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

namespace {

/// The document window with the sidebar shown or hidden from the start.
class DocumentToolbar : public DocumentWindowTest
{
protected:
    void openWithSidebar(bool visible)
    {
        // The default has to be written before the window opens, because the opening window takes
        // its sidebar state from it.
        setDefault(QStringLiteral("PLNavigationContainerVisible"), visible);
        openWindow();
    }
    QString localizedView(const QString& view) { return project().displayConfigForViewWithName(view)->localizedName(); }
    /// What the path control should read for the current view.
    QString expectedPathTitle()
    {
        // Read anew on each call, so the expected text follows the view and table that are current
        // at that moment.
        PLContentViewDisplayConfig* config = project().currentConfig();
        if (!config->hasTables())
            return config->localizedName();
        return config->localizedName() + QStringLiteral(" | ") + config->localizedNameForCurrentTableView();
    }
    // Returns the first item with the command, or null when none has it. An invalid represented
    // value matches any item; a valid one must be equal, which tells apart the many items that
    // share onViewEntryClicked:. The menu's own items are searched before its submenus, so an item
    // at this level wins over a deeper one.
    QAction* itemWithCommand(QMenu* menu, const QString& command, const QVariant& represented = {})
    {
        for (QAction* item : menu->actions()) {
            if (PLMenuItemInfo::command(item) == command
                && (!represented.isValid() || PLMenuItemInfo::representedObject(item) == represented))
                return item;
        }
        // Then in the submenus (View ▸ Zoom).
        for (QAction* item : menu->actions()) {
            // The comparison with the menu itself keeps an item that refers back to its own menu
            // from recursing without end.
            if (QAction* found
                = item->menu() && item->menu() != menu ? itemWithCommand(item->menu(), command, represented) : nullptr)
                return found;
        }
        return nullptr;
    }
};

TEST_F(DocumentToolbar, TheToolbarHoldsTheFixedItemsAndTheButtonsOfLaterSheetsAreDisabled)
{
    openWithSidebar(false);
    QToolBar* toolbar = controller()->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_FALSE(toolbar->isMovable());
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Compares the whole list, so the order of the items counts as well as their presence.
    EXPECT_EQ(controller()->toolbarItemIdentifiers(), PLDocumentWindowController::toolbarDefaultItemIdentifiers());
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemViews")), 2);

    struct Case
    {
        const char* identifier;
        bool enabled;
    };
    const Case cases[] = {
        { "PLToolbarItemShowHideLeftSidebarItems", true },
        { "PLToolbarItemShowHideRightSidebarItems", true },
        { "PLToolbarItemOptions", true },
        { "PLToolbarItemWorkingTimes", true },
        { "PLToolbarItemFormat", true },
        { "PLToolbarPrintItem", true },
        // Sharing needs the mail client's helper.
        { "PLToolbarItemShare", !PLSharingServices::sharingServices().isEmpty() },
        { "PLToolbarFeedbackItem", true },
    };
    for (const Case& c : cases) {
        QAction* item = controller()->toolbarItemWithIdentifier(QLatin1String(c.identifier));
        ASSERT_NE(item, nullptr) << c.identifier;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.identifier;
        EXPECT_FALSE(item->icon().isNull()) << c.identifier;
        // A disabled button sends nothing.
        if (!c.enabled) {
            EXPECT_FALSE(controller()->performCommand(item)) << c.identifier;
        }
    }

    // The toggles act on the panes.
    controller()->toolbarItemWithIdentifier(QStringLiteral("PLToolbarItemShowHideRightSidebarItems"))->trigger();
    // The inspector was showing when the window opened, so one trigger hides it. The sidebar was
    // opened hidden, so one click on its button shows it.
    EXPECT_FALSE(controller()->isInspectorContainerVisible());
    controller()->btnShowHideNavigators()->click();
    EXPECT_TRUE(controller()->isNavigationContainerVisibel());
}

TEST_F(DocumentToolbar, AClosedSheetGivesTheButtonsBackWithoutAnyOtherChange)
{
    openWindow();
    QAction* options = controller()->toolbarItemWithIdentifier(QStringLiteral("PLToolbarItemOptions"));
    ASSERT_NE(options, nullptr);
    // Establishes the enabled state first; otherwise the disabled state seen later would not prove
    // that the sheet caused it.
    ASSERT_TRUE(options->isEnabled());
    auto* sheet = new QDialog(window.get());
    sheet->setWindowModality(Qt::WindowModal);
    // Unlike exec(), open() returns at once, so the toolbar can be examined while the sheet is
    // still up.
    sheet->open();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(options->isEnabled());
    // Cancelled: nothing in the document changed, yet the toolbar follows.
    sheet->reject();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(options->isEnabled());
    // The window is the sheet's parent and would delete it too; deleting it earlier is allowed,
    // since a QObject leaves its parent's list when destroyed.
    delete sheet;
}

TEST_F(DocumentToolbar, TheViewsItemIsLeftOutWhileTheSidebarShowsAndComesBackAtIndexTwo)
{
    openWithSidebar(true);
    EXPECT_EQ(controller()->viewPathToolbarItem(), nullptr);
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemViews")), -1);
    // With the views item left out, the filter item moves up into index 2, the place the views
    // item takes when the sidebar is hidden.
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemFilter")), 2);

    controller()->hideNavigationContainer();
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemViews")), 2);
    PLPathControl* path = controller()->viewPathControl();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->cell().title(), expectedPathTitle());

    controller()->showNavigationContainer();
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemViews")), -1);
    controller()->hideNavigationContainer();
    // The control outlives its item.
    EXPECT_EQ(controller()->viewPathControl(), path);
    // After hiding, showing and hiding again the list equals the default one, so the item went
    // back to its own place and was not added twice.
    EXPECT_EQ(controller()->toolbarItemIdentifiers(), PLDocumentWindowController::toolbarDefaultItemIdentifiers());
}

/// Lets a test move a splitter's divider as a drag does (which tells the splitter's observers). The protected
/// member is reached through a member pointer: the splitter is a plain QSplitter, never one of these.
class DraggableSplitter : public QSplitter
{
public:
    static void drag(QSplitter* splitter, int position)
    {
        // Naming the member through the derived class passes the access check, while the pointer's
        // type is still that of QSplitter, so it can be applied to any splitter. The 1 in the call
        // is the handle between the first two panes; handle 0 is the hidden one at the outer edge.
        void (QSplitter::*move)(int, int) = &DraggableSplitter::moveSplitter;
        (splitter->*move)(position, 1);
    }
};

TEST_F(DocumentToolbar, ASidebarDraggedClosedOrOpenBringsOrTakesTheViewsItemAMomentLater)
{
    openWithSidebar(true);
    ASSERT_EQ(controller()->viewPathToolbarItem(), nullptr);
    // Position 0 leaves the first pane no width, which counts as a hidden sidebar although
    // hideNavigationContainer was not called.
    DraggableSplitter::drag(controller()->outerSplitView(), 0);
    EXPECT_FALSE(controller()->isNavigationContainerVisibel());
    // Not at once: only once the drag has rested.
    EXPECT_EQ(controller()->viewPathToolbarItem(), nullptr);
    // Waits for the condition up to a bound instead of sleeping for a fixed time, so the test does
    // not depend on the exact delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller()->viewPathToolbarItem() != nullptr; }, TestWaitBoundMs));
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemViews")), 2);

    DraggableSplitter::drag(controller()->outerSplitView(), 200);
    EXPECT_TRUE(controller()->isNavigationContainerVisibel());
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller()->viewPathToolbarItem() == nullptr; }, TestWaitBoundMs));
    EXPECT_EQ(controller()->indexOfToolbarItemWithIdentifier(QStringLiteral("PLToolbarItemViews")), -1);
}

TEST_F(DocumentToolbar, TheTrackingSeparatorLinesTheNextItemsUpWithTheSidebarsEdge)
{
    openWithSidebar(true);
    QApplication::processEvents();
    QWidget* separator = controller()->trackingSeparator();
    ASSERT_NE(separator, nullptr);
    // Asks for the width to be computed again now that the first layout is done; the events
    // processed next let the toolbar lay itself out with it.
    controller()->invalidateTrackingSeparator();
    QApplication::processEvents();
    QWidget* pane = controller()->navigationContainer();
    // Pane and separator sit in different parents, so both right edges are mapped to window
    // coordinates before they are compared.
    const int paneRight = pane->mapTo(window.get(), QPoint(pane->width(), 0)).x();
    const int separatorRight = separator->mapTo(window.get(), QPoint(separator->width(), 0)).x();
    EXPECT_GT(separator->width(), 0);
    // The separator ends 5 pixels before the pane's edge, give or take one: for a pane ending at
    // 200 it may end from 194 to 196.
    EXPECT_NEAR(separatorRight, paneRight - 5, 1);

    controller()->hideNavigationContainer();
    // Read without processing events, so the width must drop to zero within the hide itself.
    EXPECT_EQ(separator->width(), 0);
}

TEST_F(DocumentToolbar, ThePathControlNamesViewAndTableAndItsMenusSwitchThem)
{
    openWithSidebar(false);
    PLPathControl* path = controller()->viewPathControl();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->cell().title(), expectedPathTitle());
    EXPECT_TRUE(path->tableCellVisible());
    // The cell's width can be fractional and is rounded up, so a title needing 120.3 pixels gets
    // 121 and is not cut off.
    EXPECT_EQ(path->width(), int(std::ceil(path->cell().cellSize().width())));

    // The view part's menu switches the view.
    QAction* sheetItem = itemWithCommand(
        path->viewCell().menu(), QStringLiteral("onViewEntryClicked:"), QStringLiteral("PLTaskSheet"));
    ASSERT_NE(sheetItem, nullptr);
    sheetItem->trigger();
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
    // The project's current configuration and the one shown by the content view must be the same
    // object, or later table and zoom changes would reach a view that is not on screen.
    EXPECT_EQ(currentView()->displayConfig(), project().currentConfig());
    EXPECT_EQ(path->cell().title(), expectedPathTitle());

    // The table part's menu switches the table of that view.
    PLContentViewDisplayConfig* config = project().currentConfig();
    // Ends up as the last unchecked entry, since the loop does not stop at the first. The checked
    // entry is passed over because choosing the current table would change nothing.
    QAction* otherTable = nullptr;
    for (QAction* item : path->tableCell().menu()->actions()) {
        if (!item->isSeparator() && !item->isChecked())
            otherTable = item;
    }
    ASSERT_NE(otherTable, nullptr);
    // The identifier is read before the trigger, so the check does not rely on the menu item
    // outliving the switch.
    const QString table
        = PLMenuItemInfo::representedObject(otherTable).toMap().value(QStringLiteral("Identifier")).toString();
    otherTable->trigger();
    EXPECT_EQ(config->currentTableName(), table);
    EXPECT_EQ(path->cell().title(), expectedPathTitle());

    // A view without tables shows the view part alone.
    controller()->onViewEntryClicked(QStringLiteral("PLTaskNetworkDiagram"));
    EXPECT_FALSE(path->tableCellVisible());
    EXPECT_EQ(path->cell().title(), localizedView(QStringLiteral("PLTaskNetworkDiagram")));
}

TEST_F(DocumentToolbar, ChoosingATableInTheSidebarSwitchesTheWindowsView)
{
    openWithSidebar(true);
    PLNavigationViewController* sidebar = controller()->navigationViewController();
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->parentWidget(), controller()->navigationContainer());
    EXPECT_TRUE(sidebar->isVisible());

    auto sheetConfig = project().displayConfigForViewWithName(QStringLiteral("PLResourceSheet"));
    QString table;
    // Looks for a table other than the current one; with the current one the final check would
    // pass even if the click did nothing.
    for (const QString& name : sheetConfig->standardTableNames()) {
        if (name != sheetConfig->currentTableName())
            table = name;
    }
    ASSERT_FALSE(table.isEmpty());
    PLNavigationTreeItem* section = sidebar->sectionForConfig(sheetConfig.get());
    ASSERT_NE(section, nullptr);
    PLNavigationTreeItem* row = nullptr;
    // The section's children carry the table names as identifiers, which leads from the
    // configuration to the row to click.
    for (const auto& child : section->childs) {
        if (child->identifier == table)
            row = child.get();
    }
    ASSERT_NE(row, nullptr);
    const QModelIndex index = sidebar->indexOfItem(row);
    // The row must be scrolled into view first, because visualRect gives no usable rectangle for
    // an item outside the viewport.
    sidebar->treeView()->scrollTo(index);
    QTest::mouseClick(sidebar->treeView()->viewport(), Qt::LeftButton, Qt::NoModifier,
        sidebar->treeView()->visualRect(index).center());

    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLResourceSheet"));
    EXPECT_EQ(currentView()->displayConfig(), sheetConfig.get());
    EXPECT_EQ(sheetConfig->currentTableName(), table);

    // A view chosen elsewhere is selected in the sidebar.
    controller()->showView(0);
    PLContentViewDisplayConfig* gantt = project().currentConfig();
    ASSERT_NE(sidebar->selectedItem(), nullptr);
    // The selected row is the gantt view's current table, not the section that stands for the
    // view.
    EXPECT_EQ(sidebar->selectedItem()->identifier, gantt->currentTableName());
}

TEST_F(DocumentToolbar, TheFilterAndZoomPopUpsActOnTheWindowsCurrentView)
{
    openWithSidebar(false);
    PLFilterPopUpButton* filter = controller()->filterButton();
    PLZoomPopUpButton* zoom = controller()->zoomButton();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(zoom, nullptr);

    // No filter is set yet, so there is nothing to remove and the command is disabled. Its state
    // is checked again once a filter has been chosen.
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("removeFilter:")));
    int chosen = -1;
    // Takes the first enabled item tagged as a filter and skips the pop-up's other entries; chosen
    // stays at -1 if there is none, which the assertion below catches.
    for (int i = 0; i < filter->count() && chosen < 0; ++i) {
        if (filter->tagAt(i) == PLFilterPopUpButton::FilterTag && filter->isItemEnabled(i))
            chosen = i;
    }
    ASSERT_GE(chosen, 0);
    filter->performItemAtIndex(chosen);
    ASSERT_NE(project().currentFilter(), nullptr);
    EXPECT_EQ(project().currentFilter()->name(), filter->filterAt(chosen)->name());
    EXPECT_EQ(filter->currentIndex(), chosen);
    EXPECT_TRUE(controller()->validateCommand(QStringLiteral("removeFilter:")));
    EXPECT_TRUE(controller()->performCommand(QStringLiteral("removeFilter:")));
    EXPECT_EQ(project().currentFilter(), nullptr);
    // Removing the filter through the window's command must also reset the pop-up, which returns
    // to its first item.
    EXPECT_EQ(filter->currentIndex(), 0);

    struct Case
    {
        int index; // the zoom pop-up's item
        double scale;
    };
    for (const Case c : { Case { 5, 2.0 }, Case { 0, 0.5 }, Case { 2, 1.0 } }) {
        zoom->setCurrentIndex(c.index);
        // The signal is emitted by hand to stand for a choice made by the user.
        Q_EMIT zoom->activated(c.index);
        EXPECT_DOUBLE_EQ(project().currentConfig()->scaleFactor(), c.scale) << c.index;
    }
    // A scale that is no level shows as a ninth item, from any source of the change.
    project().currentConfig()->setScaleFactor(0.8);
    // The eight fixed levels are joined by one entry for the odd scale. Its title is built from
    // the percentage, so 0.8 reads as 80.
    EXPECT_EQ(zoom->count(), 9);
    EXPECT_EQ(zoom->currentIndex(), PLZoomPopUpButton::customZoomIndex);
    EXPECT_EQ(zoom->currentText(), PLZoomPopUpButton::customZoomTitle(80));
}

TEST_F(DocumentToolbar, TheViewMenuListsTheViewsWithTheirTablesAndThePaneToggles)
{
    openWithSidebar(false);
    QMenu* menu = window->viewMenu();
    ASSERT_NE(menu, nullptr);
    // The menu is never popped up here, so the signal that brings its items up to date is sent by
    // hand. Items are looked up again after each such signal, and no pointer is used across a
    // refresh.
    Q_EMIT menu->aboutToShow();
    QAction* sheet = itemWithCommand(menu, QStringLiteral("onViewEntryClicked:"), QStringLiteral("PLTaskSheet"));
    ASSERT_NE(sheet, nullptr);
    const int position = int(PLProject::standardViewNames().indexOf(QStringLiteral("PLTaskSheet")));
    // The function key follows the view's place among the standard views: index 0 gets F1, index 3
    // gets F4.
    EXPECT_EQ(sheet->shortcut(), QKeySequence(Qt::Key(Qt::Key_F1 + position)));
    ASSERT_NE(sheet->menu(), nullptr);
    // The item carries a submenu of tables, yet triggering it directly must still switch the view.
    sheet->trigger();
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));

    Q_EMIT menu->aboutToShow();
    QAction* gantt = itemWithCommand(menu, QStringLiteral("onViewEntryClicked:"), QStringLiteral("PLTaskGantt"));
    ASSERT_NE(gantt, nullptr);
    EXPECT_FALSE(gantt->isChecked());
    // Timescale zoom has no target in the task sheet.
    EXPECT_FALSE(itemWithCommand(menu, QStringLiteral("zoomTimelineIn:"))->isEnabled());
    // Switching to the gantt view gives the zoom command a target, and the next refresh enables
    // its item.
    gantt->trigger();
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(itemWithCommand(menu, QStringLiteral("zoomTimelineIn:"))->isEnabled());

    QAction* toggle = itemWithCommand(menu, QStringLiteral("toggleNavigationContainerVisibility:"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    EXPECT_TRUE(controller()->isNavigationContainerVisibel());
}

} // namespace
