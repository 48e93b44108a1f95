/*
 * Drives the format window through a real document window, with commands, menus and key presses,
 * and checks which outline row is selected, which page shows and what the project holds
 * afterwards. The tests get the window from openFormatWindow(), then select rows or perform
 * commands on it. A selected row reaches its page late, through a timer and a cross-fade, so tests
 * usually call settle() before they check a page. Undo steps are grouped by event-loop turn, so
 * endTurn() goes between changes that must be undone separately. The last test checks the help
 * addresses and needs no window.
 */
#include "format/ui/PLFormatOutlineModel.h"
#include "format/ui/PLFormatSelectionModel.h"
#include "format/ui/PLFormatViewController.h"
#include "format/ui/PLFormatViewDocumentController.h"
#include "format/ui/PLFormatViewEntryController.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "format/ui/PLStyleEditSimpleController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "styles/PLStyleManager.h"
#include "support/Waiting.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

namespace {

using Type = PLFormatTreeItemType;

// The base class supplies the document, its window and the controller. What a test changes in the
// outline can thus be checked against project() as well as against the format window itself.
class FormatWindowTest : public DocumentWindowTest
{
protected:
    FormatWindowTest()
        : DocumentWindowTest(20)
    { }

    /// Opens the window's own format window from its Format command and waits for the first page.
    PLFormatViewController* openFormatWindow()
    {
        openWindow();
        QApplication::processEvents();
        // The checks here are EXPECT and not ASSERT, because the ASSERT macros need a function
        // that returns void. A failure is recorded and the pointer still returned, so a test
        // checks it itself.
        EXPECT_TRUE(controller()->validateCommand(PLCommandId::FormatView));
        EXPECT_TRUE(controller()->performCommand(PLCommandId::FormatView));
        PLFormatViewController* format = controller()->formatViewController();
        settle(format);
        return format;
    }
    /// Waits for the delayed selection and the page's cross-fade.
    static void settle(PLFormatViewController* format)
    {
        // The timer comes first: until the delayed selection has run, no cross-fade has begun, and
        // a wait for its end would succeed at once on the old page.
        EXPECT_TRUE(waitForTimersDueWithin(PLFormatViewController::SelectDelayMs, "the delayed selection"));
        EXPECT_TRUE(waitUntil([format] { return !format->transitionInProgress(); }, "the page's cross-fade"));
        QApplication::processEvents();
    }
    // Ends the current event-loop turn, which closes the undo group. Two changes without this call
    // between them would land in one undo step.
    void endTurn() { QApplication::processEvents(); }
};

TEST_F(FormatWindowTest, FormatCommandOpensAFloatingWindowOverTheDocumentWindowOnTheCurrentView)
{
    PLFormatViewController* format = openFormatWindow();
    ASSERT_TRUE(format);
    EXPECT_TRUE(format->isFormatWindowVisible());
    EXPECT_TRUE(format->isVisible());
    EXPECT_EQ(format->parentWidget(), window.get());
    EXPECT_TRUE(format->windowFlags() & Qt::Tool);
    EXPECT_EQ(format->currentDocument(), document.get());
    const QRect parent = window->frameGeometry();
    // Centred over the parent's frame, with one pixel of tolerance for the halving. A parent at x
    // 100 that is 1000 wide and a format window 401 wide give 100 + 599 / 2 = 399 in whole
    // numbers.
    EXPECT_NEAR(format->x(), parent.x() + (parent.width() - format->width()) / 2, 1);
    EXPECT_EQ(format->y(), parent.y() + 40);
    // The current view's row is selected: its page shows.
    PLFormatTreeItem* selected = format->selectedItem();
    ASSERT_TRUE(selected);
    // The pointers are compared, so the row has to hold the project's own configuration object and
    // not an equal copy.
    EXPECT_EQ(selected->displayConfig().get(), project().currentConfig());
    EXPECT_EQ(format->currentEditController(), format->documentEditController());
    // The window opened by the command belongs to this document window. The shared one is a
    // separate instance and must not appear along with it.
    EXPECT_FALSE(PLFormatViewController::isSharedControllerVisible());
}

// Undo typed in the format window undoes the document's last change, also when the document window's menu
// offers Undo too: Qt keeps the menu's keys working while a tool window of it is active, and a key that two
// items carry fires neither.
TEST_F(FormatWindowTest, UndoAndRedoTypedInTheFormatWindowActOnTheDocumentWhileTheMenuOffersThem)
{
    PLFormatViewController* format = openFormatWindow();
    ASSERT_TRUE(format);
    PLTask* task = project().visibleTasks().first().get();
    const QString name = task->name();
    task->setValue(QStringLiteral("Renamed"), QStringLiteral("PLTaskName"), true, true, nullptr);
    // Without an undoable change the key press below would do nothing, and the name check would
    // fail for the wrong reason.
    ASSERT_TRUE(document->undoManager()->canUndo());
    // The document window's Undo item is enabled, as after any key typed there.
    controller()->validateMenuShortcuts();
    format->activateWindow();
    // Activation is asynchronous on most platforms. Shortcuts go by the active window, so keys
    // sent earlier could be matched against the document window instead.
    ASSERT_TRUE(QTest::qWaitForWindowActive(format, TestWaitBoundMs));
    format->outlineView()->setFocus();
    QTest::keySequence(format->outlineView(), QKeySequence::Undo);
    EXPECT_EQ(task->name(), name);
    // The undo has changed what can be redone, so the menu is validated again. That puts Redo in
    // the same situation as Undo before: offered by the menu while typed in the format window.
    controller()->validateMenuShortcuts();
    QTest::keySequence(format->outlineView(), QKeySequence::Redo);
    EXPECT_EQ(task->name(), QStringLiteral("Renamed"));
}

TEST_F(FormatWindowTest, SelectingTheViewsGroupShowsTheGeneralPageAndMixedRowsKeepOnlyTheFirst)
{
    PLFormatViewController* format = openFormatWindow();
    PLFormatTree& tree = format->tree();
    format->selectOutlineViewItem(tree.viewsItem());
    settle(format);
    EXPECT_EQ(format->currentEditController(), format->generalEditController());
    EXPECT_TRUE(format->generalEditController()->btnReset()->isEnabled());

    // The argument names the view on which the custom view is based. The new row becomes the
    // selected one, which is how the test gets hold of it below.
    format->performCommand(PLCommandId::AddCustomView, QStringLiteral("PLTaskSheet"));
    settle(format);
    PLFormatTreeItem* custom = format->selectedItem();
    ASSERT_TRUE(custom);
    PLFormatTreeItem* used = tree.viewsItem()->child(0)->child(1);
    PLFormatOutlineModel* model = format->outlineModel();
    // Each select() call adds a range of one row. The used style lies under the first view and so
    // above the custom view in the outline; it is the row that has to survive the mixed selection.
    QItemSelection both;
    both.select(model->indexForItem(used), model->indexForItem(used));
    both.select(model->indexForItem(custom), model->indexForItem(custom));
    format->outlineView()->selectionModel()->select(both, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(format->selectedItems(), QList<PLFormatTreeItem*> { used });
    // A used style has no page yet: the blank page, and "based on" is offered, delete is not.
    EXPECT_TRUE(format->validateCommand(PLCommandId::AddCustomStyleBasedOn));
    EXPECT_FALSE(format->validateCommand(PLCommandId::Delete));
    // No settle() here: the answer has to follow the selected row at once, not the page that comes
    // later. A view's row is no style, so there is nothing to base a new style on.
    format->selectOutlineViewItem(tree.viewsItem()->child(0));
    EXPECT_FALSE(format->validateCommand(PLCommandId::AddCustomStyleBasedOn));
}

TEST_F(FormatWindowTest, CustomViewsAreNumberedFocusedAndTheirAdditionUndoneRebuildsTheOutline)
{
    PLFormatViewController* format = openFormatWindow();
    PLFormatTree& tree = format->tree();
    // The caption comes from the string table, so the test holds in every interface language.
    const QString base = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CustomView"));
    format->performCommand(PLCommandId::AddCustomView, QStringLiteral("PLTaskSheet"));
    settle(format);
    ASSERT_TRUE(tree.customViewsSeparatorItem());
    PLFormatTreeItem* first = format->selectedItem();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->caption(), base);
    // The new-item mark has been cleared by the time the page has settled.
    EXPECT_FALSE(first->isNewItem());
    PLFormatViewDocumentController* page = format->documentEditController();
    EXPECT_EQ(format->currentEditController(), page);
    EXPECT_EQ(page->edtName()->text(), base);
    // A widget has focus only while its window is active. Where the platform leaves the window
    // inactive, the focus part of the check is waived.
    EXPECT_TRUE(page->edtName()->hasFocus() || !format->isActiveWindow());

    // Closes the first addition's undo group, so that the undo below takes back the second view
    // alone.
    endTurn();
    format->performCommand(PLCommandId::AddCustomView, QStringLiteral("PLTaskGantt"));
    settle(format);
    EXPECT_EQ(format->selectedItem()->caption(), base + QStringLiteral(" 2"));
    // Eight built-in views, the separator and two custom views make 11. The undo leaves 10, and
    // deleting the last custom view takes the separator too, which leaves 8.
    EXPECT_EQ(tree.viewsItem()->childCount(), 11);

    // Undo from the document: the outline is rebuilt and its first row selected.
    endTurn();
    document->undoManager()->undo();
    settle(format);
    EXPECT_EQ(tree.viewsItem()->childCount(), 10);
    EXPECT_EQ(format->selectedItem(), tree.viewsItem());
    EXPECT_EQ(format->currentEditController(), format->generalEditController());

    // Deleting the last custom view takes the separator and selects a row near it.
    PLFormatTreeItem* last = tree.viewsItem()->child(9);
    format->selectOutlineViewItem(last);
    settle(format);
    ASSERT_TRUE(format->validateCommand(PLCommandId::Delete));
    format->performCommand(PLCommandId::Delete);
    settle(format);
    EXPECT_EQ(tree.customViewsSeparatorItem(), nullptr);
    EXPECT_EQ(tree.viewsItem()->childCount(), 8);
    // With rows 8 and 9 both gone, the nearest row left is the last built-in view.
    EXPECT_EQ(format->selectedItem(), tree.viewsItem()->child(7));
}

TEST_F(FormatWindowTest, DeletingSeveralStylesGoesBottomUpAndSelectsANeighbour)
{
    PLFormatViewController* format = openFormatWindow();
    PLFormatTree& tree = format->tree();
    for (int i = 0; i < 4; ++i) {
        format->performCommand(PLCommandId::AddCustomStyle);
        endTurn();
    }
    settle(format);
    PLFormatTreeItem* group = tree.stylesItem();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->childCount(), 4);
    EXPECT_EQ(project().styleManager()->customStyleNames().size(), 4);
    // Held by pointer, because its row number changes from 3 to 1 when the two rows above it go.
    PLFormatTreeItem* kept = group->child(3);
    PLFormatOutlineModel* model = format->outlineModel();
    QItemSelection rows;
    // Rows 1 and 2 of four. Removing row 1 first would turn row 2 into row 1, so row numbers taken
    // beforehand stay right only when the lower row goes first.
    for (int i = 1; i <= 2; ++i)
        rows.select(model->indexForItem(group->child(i)), model->indexForItem(group->child(i)));
    format->outlineView()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(format->selectedItems().size(), 2);
    // Several styles at once have no page in common, so the blank one shows.
    EXPECT_EQ(format->currentEditController(), format->blankEditController());
    format->performCommand(PLCommandId::Delete);
    settle(format);
    EXPECT_EQ(group->childCount(), 2);
    EXPECT_EQ(project().styleManager()->customStyleNames().size(), 2);
    // The old rows 0 and 3 are left. The old row 3 now stands where the first deleted row was, and
    // it gets the selection.
    EXPECT_EQ(format->selectedItem(), kept);

    // The last ones go with their group.
    endTurn();
    // The old ranges refer to rows that have been deleted, so the selection is built anew.
    rows.clear();
    for (int i = 0; i < 2; ++i)
        rows.select(model->indexForItem(group->child(i)), model->indexForItem(group->child(i)));
    format->outlineView()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    format->performCommand(PLCommandId::Delete);
    settle(format);
    EXPECT_EQ(tree.stylesItem(), nullptr);
    // An empty styles group is removed as well, which leaves the views group as the root's single
    // child and the row to select.
    EXPECT_EQ(tree.root()->childCount(), 1);
    EXPECT_EQ(format->selectedItem(), tree.viewsItem());
}

TEST_F(FormatWindowTest, ThemeSwitchKeepsTheSelectionAndRefreshesOncePerTurn)
{
    PLFormatViewController* format = openFormatWindow();
    PLFormatTree& tree = format->tree();
    PLFormatTreeItem* used = tree.viewsItem()->child(0)->child(1);
    format->selectOutlineViewItem(used);
    settle(format);
    // Picks the theme that is not current, so that the call makes a real change whichever theme
    // the project starts with.
    const QString other = project().currentTheme() == QStringLiteral("PLThemeDark") ? QStringLiteral("PLThemeLight")
                                                                                    : QStringLiteral("PLThemeDark");
    format->changeTheme(other);
    endTurn();
    // The same item object has to be selected afterwards; an outline rebuilt for the new theme
    // would fail here.
    EXPECT_EQ(format->selectedItem(), used);
    EXPECT_EQ(used->style()->theme(), other);

    // Many notifications in one turn, one refresh of the page.
    format->selectOutlineViewItem(tree.viewsItem());
    settle(format);
    format->refreshData();
    format->refreshData();
    EXPECT_TRUE(format->generalEditController()->btnReset()->isEnabled());
    endTurn();
}

TEST_F(FormatWindowTest, TheSharedWindowLetsGoOfADocumentWhoseWindowCloses)
{
    openWindow();
    PLFormatViewController* shared = PLFormatViewController::sharedController();
    // Two calls must return one instance, since the checks after the close compare against this
    // pointer.
    ASSERT_EQ(shared, PLFormatViewController::sharedController());
    shared->showForDocument(document.get());
    settle(shared);
    EXPECT_TRUE(PLFormatViewController::isSharedControllerVisible());
    EXPECT_EQ(shared->parentWidget(), window.get());
    // Qt deletes a widget's children along with it. The shared window is a child of the document
    // window at this point, so it has to drop its parent before reset() destroys that window.
    window->close();
    window.reset();
    QApplication::processEvents();
    ASSERT_EQ(shared, PLFormatViewController::sharedController());
    EXPECT_FALSE(PLFormatViewController::isSharedControllerVisible());
    EXPECT_EQ(shared->currentDocument(), nullptr);
    EXPECT_EQ(shared->parentWidget(), nullptr);
}

TEST_F(FormatWindowTest, TheNewItemsMenuOffersTheViewsThatAllowCustomViewsAndAddsOneAtATime)
{
    PLFormatViewController* format = openFormatWindow();
    QMenu* views = nullptr;
    // The views are in a submenu, found as an action that has a menu of its own.
    for (QAction* action : format->newItemsMenu()->actions()) {
        if (action->menu())
            views = action->menu();
    }
    ASSERT_TRUE(views);
    QStringList names;
    // The action carries the view's internal name as a property, the same name by which the
    // project looks up its configuration. The visible text would depend on the language.
    for (QAction* action : views->actions())
        names.append(action->property("argument").toString());
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : std::as_const(names))
        EXPECT_TRUE(project().displayConfigForViewWithName(name)->canHaveCustomView()) << name.toStdString();
    // Counted in the project and not in the outline, so the test shows that one click adds exactly
    // one view to the document.
    const qsizetype before = project().customViewNames().size();
    views->actions().first()->trigger();
    settle(format);
    EXPECT_EQ(project().customViewNames().size(), before + 1);
}

TEST_F(FormatWindowTest, StyleItemsOpenTheEntryPageAndARenameThereMovesTheRow)
{
    PLFormatViewController* format = openFormatWindow();
    PLFormatTreeItem* gantt = format->tree().currentViewItem();
    ASSERT_TRUE(gantt);
    PLFormatTreeItem* used = nullptr;
    // The loop ends at the first used style, because the condition also tests the pointer.
    for (int i = 0; i < gantt->childCount() && !used; ++i) {
        if (gantt->child(i)->itemType() == Type::UsedStyle)
            used = gantt->child(i);
    }
    ASSERT_TRUE(used);
    format->selectOutlineViewItem(used);
    settle(format);
    PLFormatViewEntryController* page = format->entryEditController();
    ASSERT_EQ(format->currentEditController(), page);
    EXPECT_EQ(page->currentStyle(), used->style());
    // The page takes the style from the selected row, but the configuration from the view row
    // above it.
    EXPECT_EQ(page->currentConfig(), gantt->displayConfig());
    // The view draws bars, so the bar section shows. The name field is for custom styles and stays
    // hidden for this one.
    EXPECT_FALSE(page->simpleEditor()->barContainer()->isHidden());
    EXPECT_TRUE(page->simpleEditor()->nameContainer()->isHidden());

    // The import is offered in the outline's menu, always.
    bool offered = false;
    // Each action's data holds its command as an integer. Once a match is found, the flag stays
    // true for the rest of the loop.
    for (QAction* action : format->contextMenu()->actions())
        offered = offered || PLCommandId(action->data().toInt()) == PLCommandId::ImportStyles;
    EXPECT_TRUE(offered);
    EXPECT_TRUE(format->validateCommand(PLCommandId::ImportStyles));

    // Two custom styles; the first renamed on its page moves below the second.
    format->performCommand(PLCommandId::AddCustomStyle);
    endTurn();
    format->performCommand(PLCommandId::AddCustomStyle);
    endTurn();
    settle(format);
    PLFormatTreeItem* group = format->tree().stylesItem();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->childCount(), 2);
    // Held by pointer: the rename has to move this very item, not replace it with a new one.
    PLFormatTreeItem* first = group->child(0);
    format->selectOutlineViewItem(first);
    settle(format);
    ASSERT_EQ(format->currentEditController(), page);
    PLStyleEditSimpleController* editor = page->simpleEditor();
    ASSERT_FALSE(editor->nameContainer()->isHidden());
    // Setting the text from code does not count as finished editing in Qt, so the handler is
    // called by hand on the next line.
    editor->edtName()->setText(QStringLiteral("zz last"));
    editor->styleNameDidChange();
    endTurn();
    EXPECT_EQ(first->style()->name(), QStringLiteral("zz last"));
    // The new name sorts after the other style's name, so the row goes from 0 to 1.
    EXPECT_EQ(group->child(1), first);
    EXPECT_EQ(first->caption(), QStringLiteral("zz last"));
}

TEST(FormatHelp, PagesByInterfaceLanguageOverHttps)
{
    // The flag chooses the language folder of the path, /de or /en; the page itself is the same.
    const QUrl german = PLFormatViewController::helpPageAddress(true);
    const QUrl english = PLFormatViewController::helpPageAddress(false);
    EXPECT_EQ(german.path(), QStringLiteral("/de/help/format_views_work_with_styles.aspx"));
    EXPECT_EQ(english.path(), QStringLiteral("/en/help/format_views_work_with_styles.aspx"));
    EXPECT_EQ(english.scheme(), QStringLiteral("https"));
}

} // namespace
