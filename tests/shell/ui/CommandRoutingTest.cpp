#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "controls/ui/PLTextView.h"
#include "dialogs/ui/PLFilterEditSheetController.h"
#include "dialogs/ui/PLWBSCodeRegenerateSheetController.h"
#include "dialogs/ui/PLWBSCodeSheet.h"
#include "document/ui/PLEditPasswordSheetController.h"
#include "grid/ui/PLGridView.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLResourcePropsViewController.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNavigationOutlineView.h"
#include "shell/ui/PLNavigationViewController.h"
#include "support/Waiting.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {

/// The open sheet of the class over the window (the sheets are dialogs without meta-objects of their own).
template <class Sheet> Sheet* openSheetOf(const QWidget* window)
{
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        auto* sheet = dynamic_cast<Sheet*>(dialog);
        if (sheet && !sheet->isEnded())
            return sheet;
    }
    return nullptr;
}

using CommandRouting = DocumentWindowTest;

TEST_F(CommandRouting, TheMenusNewResourceItemsReachTheResourceSheetOnly)
{
    openWindow();
    controller()->showView(5);
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLResourceSheet"));
    struct Case
    {
        const char* command;
        PLResourceType type;
    };
    const Case cases[] = { { "createNewWorkResource:", PLResourceType::Work },
        { "createNewMaterialResource:", PLResourceType::Material }, { "createNewCostResource:", PLResourceType::Cost },
        { "createNewEntry:", PLResourceType::Work } };
    const auto countOf = [this](PLResourceType type) {
        qsizetype count = 0;
        for (const auto& resource : project().resources())
            count += !resource->isNull() && resource->type() == type ? 1 : 0;
        return count;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        const qsizetype before = countOf(test.type);
        ASSERT_TRUE(controller()->validateCommand(QLatin1String(test.command)));
        ASSERT_TRUE(controller()->performCommand(QLatin1String(test.command)));
        QCoreApplication::processEvents();
        EXPECT_EQ(countOf(test.type), before + 1);
        // The new resource's name opens for typing; the user ends it before the next command.
        if (auto* sheet = dynamic_cast<PLGridView*>(currentView()->leftView()))
            sheet->endEditing();
    }
}

TEST_F(CommandRouting, BuiltRoutesReachTheirTargets)
{
    setDefault(QStringLiteral("PLNavigationContainerVisible"), false);
    setDefault(QStringLiteral("PLInspectorContainerVisible"), true);
    openWindow();
    struct Case
    {
        const char* command;
        int64_t tag;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        { "toggleNavigationContainerVisibility:", 0, [&] { return controller()->isNavigationContainerVisibel(); } },
        { "toggleInspectorContainerVisibility:", 0, [&] { return !controller()->isInspectorContainerVisible(); } },
        { "showResourceLibrary:", 0, [&] { return controller()->isInspectorContainerVisible(); } },
        { "showView:", 3, [&] { return project().currentViewName() == QLatin1String("PLTaskSheet"); } },
        { "showView:", 0, [&] { return project().currentViewName() == QLatin1String("PLTaskGantt"); } },
        { "changeScale:", 150, [&] { return project().currentConfig()->scaleFactor() == 1.5; } },
        { "onTimelineDisplayOneLine:", 0,
            [&] {
                auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project().currentConfig());
                return config && config->timelineDisplayType() == 1;
            } },
        { "onTimelineDisplayThreeLines:", 0,
            [&] {
                auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project().currentConfig());
                return config && config->timelineDisplayType() == 3;
            } },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(controller()->validateCommand(QLatin1String(c.command), c.tag)) << c.command;
        EXPECT_TRUE(controller()->performCommand(QLatin1String(c.command), c.tag)) << c.command;
        EXPECT_TRUE(c.reached()) << c.command;
    }

    // The password sheet comes up on the window, without blocking, and stops the window's commands.
    const QString password = project().password();
    EXPECT_TRUE(controller()->performCommand(QStringLiteral("onSetOrChangePassword:")));
    auto* passwordSheet = window->findChild<PLEditPasswordSheetController*>();
    ASSERT_NE(passwordSheet, nullptr);
    EXPECT_TRUE(passwordSheet->isVisible());
    EXPECT_EQ(passwordSheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("onSetOrChangePassword:")));
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("showView:"), 3));
    passwordSheet->reject();
    QApplication::processEvents();
    EXPECT_EQ(project().password(), password);
    EXPECT_TRUE(controller()->validateCommand(QStringLiteral("showView:"), 3));
}

TEST_F(CommandRouting, EnablingFollowsTheCurrentView)
{
    openWindow();
    struct Case
    {
        int viewTag;
        const char* command;
        bool enabled;
    };
    const Case cases[] = {
        // The timescale commands need a timescale header.
        { 0, "zoomTimelineIn:", true },
        { 0, "switchTimescale:", true },
        { 3, "zoomTimelineIn:", false },
        { 5, "onTimelineDisplayTwoLines:", false },
        // Task commands without selected tasks, or outside a task view.
        { 0, "moveTaskForwardIncompleteParts:", false },
        { 5, "moveTaskBackCompletedParts:", false },
        // The new-empty-line command needs a task view without boxes and a sheet that inserts lines.
        { 2, "createNewEmptyLine:", false },
        { 5, "createNewEmptyLine:", false },
        // The touch bar's add button: a new task in a task view whose view creates tasks (the network
        // diagram does).
        { 2, "createNewEntry:", true },
        // The hammock task stays enabled outside task views: it switches to the Gantt chart first.
        { 5, "createNewHammockTask:", true },
        // A command nobody handles is off.
        { 0, "noSuchCommand:", false },
        { 0, "removeFilter:", false },
    };
    for (const Case& c : cases) {
        controller()->showView(c.viewTag);
        EXPECT_EQ(controller()->validateCommand(QLatin1String(c.command)), c.enabled)
            << c.command << " in view " << c.viewTag;
    }

    controller()->showView(5);
    controller()->performCommand(QStringLiteral("createNewHammockTask:"));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
}

TEST_F(CommandRouting, TheBoardTakesTheCommandsOfItsOwnTable)
{
    openWindow();
    controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLKanbanView"));
    // Its own command, enabled without a selection; a card command needs selected cards; the timescale's
    // commands are not the board's.
    EXPECT_TRUE(controller()->validateCommand(QStringLiteral("createNewColumn:")));
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("deleteItem:")));
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("zoomTimelineIn:")));
    const qsizetype before = project().kanbanColumns().size();
    EXPECT_TRUE(controller()->performCommand(QStringLiteral("createNewColumn:")));
    EXPECT_EQ(project().kanbanColumns().size(), before + 1);
}

TEST_F(CommandRouting, AWindowModalDialogDisablesTheWindowsCommandsAndToolbar)
{
    openWindow();
    QAction* toggle = controller()->toolbarItemWithIdentifier(QStringLiteral("PLToolbarItemShowHideLeftSidebarItems"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isEnabled());

    auto* sheet = new QDialog(window.get());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    controller()->validateToolbarItems();
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("showView:"), 3));
    EXPECT_FALSE(controller()->performCommand(QStringLiteral("showView:"), 3));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));

    sheet->hide();
    // Validation of the toolbar runs once after the notifications of a change, not at once.
    controller()->setNeedsValidateToolbar();
    controller()->setNeedsValidateToolbar();
    EXPECT_FALSE(toggle->isEnabled());
    QApplication::processEvents();
    EXPECT_TRUE(toggle->isEnabled());
    delete sheet;
}

TEST_F(CommandRouting, AbortEditingTakesTheFocusFromAControlOfTheWindow)
{
    openWindow();
    window->activateWindow();
    QLineEdit* field = new QLineEdit(controller()->navigationContainer());
    controller()->showNavigationContainer();
    field->show();
    field->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != field)
        GTEST_SKIP() << "the platform gave the focus elsewhere";
    controller()->abortEditing();
    EXPECT_FALSE(field->hasFocus());
}

/// The items of the menu, of its submenus and theirs.
void collectMenuItems(const QMenu* menu, QList<QAction*>& items)
{
    for (QAction* item : menu->actions()) {
        items.append(item);
        if (item->menu())
            collectMenuItems(item->menu(), items);
    }
}

QAction* menuBarItemWithCommand(QMainWindow* window, const QString& command)
{
    QList<QAction*> items;
    for (QAction* top : window->menuBar()->actions()) {
        if (top->menu())
            collectMenuItems(top->menu(), items);
    }
    for (QAction* item : std::as_const(items)) {
        if (PLMenuItemInfo::command(item) == command)
            return item;
    }
    return nullptr;
}

TEST_F(CommandRouting, NoTwoItemsOfTheWindowShareAKey)
{
    setDefault(QStringLiteral("PLNavigationContainerVisible"), true);
    openWindow();
    // Qt fires neither of two items with one key in a window. Enabling follows the state, so every item with a
    // key counts, enabled or not, in views with and without a timescale.
    for (int tag : { 0, 3, 5 }) {
        controller()->showView(tag);
        QList<QAction*> items;
        for (QAction* top : window->menuBar()->actions()) {
            if (QMenu* menu = top->menu()) {
                Q_EMIT menu->aboutToShow();
                collectMenuItems(menu, items);
            }
        }
        items.append(controller()->toolbar()->actions());
        QHash<QKeySequence, QString> owners;
        for (const QAction* item : std::as_const(items)) {
            for (const QKeySequence& key : item->shortcuts()) {
                const QString owner = item->text();
                EXPECT_FALSE(owners.contains(key))
                    << key.toString().toStdString() << ": " << owners.value(key).toStdString() << " and "
                    << owner.toStdString() << " in view " << tag;
                owners.insert(key, owner);
            }
        }
        // The standard keys are there: the views' F keys, the document's and the routed commands'.
        for (const QKeySequence& key :
            { QKeySequence(Qt::Key_F1), QKeySequence(QKeySequence::Undo), QKeySequence(QKeySequence::Save),
                QKeySequence(QKeySequence::Copy), QKeySequence(QKeySequence::SelectAll),
                QKeySequence(QKeySequence::Find), QKeySequence(QKeySequence::Print), QKeySequence(QKeySequence::ZoomIn),
                QKeySequence(Qt::CTRL | Qt::Key_Comma) })
            EXPECT_TRUE(owners.contains(key)) << key.toString().toStdString();
    }
}

TEST_F(CommandRouting, KeysRunTheirCommandsOnlyWhereTheMenuWouldOfferThem)
{
    setDefault(QStringLiteral("PLNavigationContainerVisible"), true);
    openWindow();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get(), 5000))
        GTEST_SKIP() << "the platform does not activate the window";
    PLUndoManager* undo = document->undoManager();
    QWidget* sidebar = controller()->navigationViewController()->treeView();
    const int sheetSheetKey = Qt::Key_F1 + int(PLProject::standardViewNames().indexOf(QStringLiteral("PLTaskSheet")));
    const auto focusSheet = [&] {
        sheet()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    };
    struct Case
    {
        const char* name;
        std::function<void()> before;
        QKeyCombination key;
        std::function<bool()> ran;
        bool expected;
    };
    const Case cases[] = {
        { "select all in the sheet", [&] { focusSheet(); }, Qt::ControlModifier | Qt::Key_A,
            [&] {
                const uint64_t entries = sheet()->selectionEntryCount();
                return entries > 0 && sheet()->selectedRows().count() == entries;
            },
            true },
        // The Edit menu was last validated with the focus in the sidebar; the key is validated anew.
        { "select all after the menu was validated elsewhere",
            [&] {
                sidebar->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                for (QAction* top : window->menuBar()->actions())
                    Q_EMIT top->menu()->aboutToShow();
                focusSheet();
                sheet()->unselectAll();
            },
            Qt::ControlModifier | Qt::Key_A, [&] { return !sheet()->selectedRows().isEmpty(); }, true },
        // With the focus in the sidebar the sheet's editing commands are not the key's.
        { "select all from the sidebar",
            [&] {
                sheet()->unselectAll();
                sidebar->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
            },
            Qt::ControlModifier | Qt::Key_A, [&] { return !sheet()->selectedRows().isEmpty(); }, false },
        { "timescale zoom in the Gantt chart",
            [&] {
                focusSheet();
                undo->removeAllActions();
            },
            QKeySequence(QKeySequence::ZoomIn)[0], [&] { return undo->canUndo(); }, true },
        { "undo", [&] { controller()->changeScale(150); }, QKeySequence(QKeySequence::Undo)[0],
            [&] { return project().currentConfig()->scaleFactor() == 1.0; }, true },
        { "a view's function key", [] {}, QKeyCombination(Qt::Key(sheetSheetKey)),
            [&] { return project().currentViewName() == QLatin1String("PLTaskSheet"); }, true },
        // The View menu was validated in the Gantt chart; the task sheet has no timescale.
        { "timescale zoom without a timescale",
            [&] {
                undo->removeAllActions();
                focusSheet();
            },
            QKeySequence(QKeySequence::ZoomIn)[0], [&] { return undo->canUndo(); }, false },
    };
    for (const Case& c : cases) {
        c.before();
        QTest::keyClick(window.get(), c.key.key(), c.key.keyboardModifiers());
        QApplication::processEvents();
        EXPECT_EQ(c.ran(), c.expected) << c.name;
    }
    QAction* zoomIn = menuBarItemWithCommand(window.get(), QStringLiteral("zoomTimelineIn:"));
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_FALSE(zoomIn->isEnabled());
}

// The menus walked with the keys: F10 opens File, Right goes on to Edit (the bar holds the keyboard for a moment
// between the two), whose items of the sheet are offered; Escape closes the menu and the sheet has the keyboard
// again, so Ctrl+A selects at once.
TEST_F(CommandRouting, MenusWalkedWithTheKeysLeaveTheSheetItsCommandsAndTheKeyboard)
{
    openWindow();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get(), 5000))
        GTEST_SKIP() << "the platform does not activate the window";
    sheet()->setFocus(Qt::OtherFocusReason);
    sheet()->selectCellAtRow(0, 0, false);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), sheet());
    QMenu* edit = window->menuBar()->actions().value(1) ? window->menuBar()->actions().value(1)->menu() : nullptr;
    ASSERT_NE(edit, nullptr);
    const auto offeredItems = [edit] {
        QStringList offered;
        for (const QAction* item : edit->actions()) {
            if (!item->isSeparator() && item->isEnabled())
                offered.append(PLMenuItemInfo::command(item));
        }
        return offered.join(u' ').toStdString();
    };
    // What the Edit menu offers when it opens by itself (Alt+E, a click).
    Q_EMIT edit->aboutToShow();
    const std::string offered = offeredItems();
    ASSERT_NE(offered.find("selectAll:"), std::string::npos) << offered;

    QTest::keyClick(window.get(), Qt::Key_F10);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, "F10 opens the File menu"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == edit; }, "Right opens the Edit menu"));
    EXPECT_EQ(offeredItems(), offered);

    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }, "Escape closes the menu"));
    // The window's keyboard is the sheet's again, not the bar's (a window manager keeps the window active
    // under its menus; the offscreen platform may need it activated again).
    EXPECT_EQ(window->focusWidget(), sheet())
        << (window->focusWidget() ? window->focusWidget()->metaObject()->className() : "none");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
    sheet()->unselectAll();
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(sheet()->selectedRows().isEmpty()) << "Ctrl+A after the menu";
}

TEST_F(CommandRouting, FilterEditorAndWbsSheetOpenOverTheWindow)
{
    openWindow();
    // The filter menu's manage item and the window's command open the filter editor.
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::OnFilterClicked, 2));
    ASSERT_TRUE(controller()->performCommand(PLCommandId::ShowManageFilterSheet));
    auto* editor = openSheetOf<PLFilterEditSheetController>(window.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(controller()->validateCommand(PLCommandId::ShowManageFilterSheet)) << "one sheet at a time";
    editor->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(controller()->performCommand(PLCommandId::RecalcWBSCode));
    auto* wbs = openSheetOf<PLWBSCodeRegenerateSheetController>(window.get());
    ASSERT_NE(wbs, nullptr);
    wbs->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Project ▸ WBS Code Definition… opens the code mask's sheet in every view.
    for (int view : { 0, 3, 5 }) {
        controller()->showView(view);
        ASSERT_TRUE(controller()->validateCommand(PLCommandId::ShowWBSCodeDefinitionSheet)) << view;
        ASSERT_TRUE(controller()->performCommand(PLCommandId::ShowWBSCodeDefinitionSheet)) << view;
        auto* definition = openSheetOf<PLWBSCodeSheet>(window.get());
        ASSERT_NE(definition, nullptr) << view;
        EXPECT_TRUE(definition->isVisible());
        EXPECT_FALSE(controller()->validateCommand(PLCommandId::ShowWBSCodeDefinitionSheet)) << "one sheet at a time";
        definition->cancelButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CommandRouting, ManageCalendarsOpensItsSheetOnTheWindow)
{
    openWindow();
    ASSERT_TRUE(controller()->validateCommand(QStringLiteral("showManageProjectCalendarsSheet:")));
    ASSERT_TRUE(controller()->performCommand(QStringLiteral("showManageProjectCalendarsSheet:")));
    auto* sheet = window->findChild<PLManageCalendarsWindowController*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->currentCalendar(), project().projectCalendar());
    sheet->onButtonCancelClicked();
    QApplication::processEvents();
}

} // namespace

TEST_F(CommandRouting, NewResourceCommandsOutsideAResourceSheetGoThroughTheLibrary)
{
    setDefault(QStringLiteral("PLInspectorContainerVisible"), true);
    openWindow();
    controller()->showView(0);
    for (const char* command : { "addNewResourcesFromAB:", "importResources:", "showImportResourcesPopover:" })
        EXPECT_TRUE(controller()->validateCommand(QLatin1String(command))) << command;
    const qsizetype before = project().resources().size();
    ASSERT_TRUE(controller()->validateCommand(QStringLiteral("createNewMaterialResource:")));
    ASSERT_TRUE(controller()->performCommand(QStringLiteral("createNewMaterialResource:")));
    EXPECT_EQ(controller()->inspectorContainerController()->selectedIndex(), 2);
    // The page takes the command once it is in place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return project().resources().size() == before + 1; }, TestWaitBoundMs));
    ASSERT_EQ(project().resources().size(), before + 1);
    EXPECT_EQ(project().resources().last()->type(), PLResourceType::Material);
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
    PLResourcePropsViewController::sharedController()->hidePopover();
}

TEST_F(CommandRouting, AWindowCommandChosenWhileACellIsEditedStoresTheEditFirst)
{
    setDefault(QStringLiteral("PLInspectorContainerVisible"), true);
    openWindow();
    PLGridView* grid = sheet();
    ASSERT_NE(grid, nullptr);
    const int64_t name = int64_t(grid->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
    ASSERT_GE(name, 0);
    ASSERT_TRUE(grid->editColumn(name, 0, nullptr, true));
    grid->currentEditor()->selectAll();
    QTest::keyClicks(grid->currentEditor(), QStringLiteral("Zed"));
    // The window's toolbar and menu commands run once the edit is stored.
    const bool inspectorShown = controller()->isInspectorContainerVisible();
    ASSERT_TRUE(controller()->validateCommand(PLCommandId::ToggleInspectorContainerVisibility));
    ASSERT_TRUE(controller()->performCommand(PLCommandId::ToggleInspectorContainerVisibility));
    EXPECT_FALSE(grid->isEditing());
    EXPECT_NE(controller()->isInspectorContainerVisible(), inspectorShown);
    const PLEntry* first = grid->entryAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->valueForColumn(QStringLiteral("PLTaskName")).toString(), QStringLiteral("Zed"));
    // The editor's own commands leave it open.
    ASSERT_TRUE(grid->editColumn(name, 1, nullptr, true));
    controller()->endEditingForCommand(PLCommandId::Copy);
    EXPECT_TRUE(grid->isEditing());
    grid->abortEditing();
}

TEST_F(CommandRouting, TheResourceMenusImportItemOpensTheFileImport)
{
    setDefault(QStringLiteral("PLInspectorContainerVisible"), true);
    openWindow();
    controller()->showView(0);
    // The Resource menu's item is the library's file import, not the picker of resources already read.
    const QString resourceMenu = PLLocalizedString(QStringLiteral("PLMainMenuStrings"), QStringLiteral("Resource"));
    const QString importTitle
        = PLLocalizedString(QStringLiteral("PLMainMenuStrings"), QStringLiteral("Import Resources…"));
    QAction* item = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        if (!top->menu() || PLMenuMnemonics::plainText(top) != resourceMenu)
            continue;
        for (QAction* candidate : top->menu()->actions())
            item = PLMenuMnemonics::plainText(candidate) == importTitle ? candidate : item;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(PLMenuItemInfo::command(item), QStringLiteral("importResources:"));
    ASSERT_TRUE(controller()->performCommand(item));
    EXPECT_EQ(controller()->inspectorContainerController()->selectedIndex(), 2);
    // The page opens the open panel on the window once it is in place.
    QFileDialog* panel = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            panel = window->findChild<QFileDialog*>();
            return panel && panel->isVisible();
        },
        TestWaitBoundMs));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    panel->reject();
    QApplication::processEvents();
}

namespace {

/// A plan with more rows than the window shows.
class CommandRoutingOfALongPlan : public DocumentWindowTest
{
protected:
    CommandRoutingOfALongPlan()
        : DocumentWindowTest(600)
    { }
};

TEST_F(CommandRoutingOfALongPlan, GoToCommandsReachTheUsageSheets)
{
    openWindow();
    struct Case
    {
        int view;
        const char* command;
    };
    // The task usage sheet goes to its entry with its own command; the resource usage sheet with the resource
    // sheets' command.
    const Case cases[] = { { 4, "gotoEntry:" }, { 6, "scrollEntryIntoView:" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        controller()->showView(c.view);
        QApplication::processEvents();
        auto* grid = dynamic_cast<PLGridView*>(currentView()->leftView());
        ASSERT_NE(grid, nullptr);
        grid->unselectAll();
        EXPECT_FALSE(controller()->validateCommand(QLatin1String(c.command))) << "nothing is selected";
        // The last entry row lies below the sheet's visible part.
        const uint64_t last = grid->entryCount() - 1;
        ASSERT_FALSE(grid->visibleRect().intersects(grid->rectForRow(last)));
        grid->selectRowIndexes(PLIndexSet(last));
        ASSERT_TRUE(controller()->validateCommand(QLatin1String(c.command)));
        EXPECT_TRUE(controller()->performCommand(QLatin1String(c.command)));
        QApplication::processEvents();
        EXPECT_TRUE(grid->visibleRect().intersects(grid->rectForRow(last)));
    }
}

} // namespace
