/*
 * Edits a Kanban column, a feedback form and a custom view's name through their popovers, with
 * keys sent to the display instead of to a widget. Each test builds its own PopoverWindowFixture,
 * checks that a window came up, opens a popover and types only once the expected field holds the
 * keyboard. That order matters, because the typing helpers name no target and the keys land
 * wherever the keyboard is at that moment. The column and rename popovers come from shared
 * controllers, so each test closes what it opened and then expects the keyboard back in the
 * document's window.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFeedbackPopover.h"
#include "shell/ui/PLFeedbackPopoverController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLRenameCustomViewController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "views/kanban/ui/PLKanbanHeaderPropsPopoverController.h"
#include "views/kanban/ui/PLKanbanHeaderView.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Under a window manager, as users see it: popovers with fields take the keyboard when they open, so that
// what is typed on the real keyboard lands in them, and give it back to the document's window when they close.

/// A document window on a plan of four tasks with a custom Kanban column "Review" at 25 %.
struct PopoverWindowFixture
{
    // Members are destroyed in reverse order, so the controller goes before the folder that holds
    // its file.
    QTemporaryDir folder;
    PLDocumentController controller;
    // Stays null when the fixture file can't be written, so a test asserts on it before anything
    // else.
    PLDocumentWindow* window = nullptr;

    // Builds the plan in a temporary document, exports it and opens the written file, so the
    // window works on a document read back from disk. A constructor can't use fatal test
    // assertions; failure shows only as a null window.
    PopoverWindowFixture()
    {
        PLViewRegistry::registerStandardViews();
        PLDocument source;
        PLProject& project = *source.project();
        fillGeneratedPlan(project, 4, true);
        auto review = project.addNewKanbanColumn();
        review->setTitle(QStringLiteral("Review"));
        review->setPercentComplete(25);
        const QString file = folder.filePath(QStringLiteral("Popovers.plp6"));
        if (writeFixtureFile(file, project.exportPLPFileAsTemplate(false)))
            window = openWindowForFile(controller, file);
    }
    // Runs before the members are destroyed, while the window and its document still exist.
    // Clearing the change count means the edits made by a test no longer count as unsaved changes
    // during teardown.
    ~PopoverWindowFixture()
    {
        if (window)
            window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    }
    // Dereferences the window unchecked, so call it only after asserting that the window is not
    // null.
    PLProject& project() const { return *window->document()->project(); }
};

/// Whether the popover shows its content: the field is drawn inside the popover's window.
bool showsField(const QLineEdit* field, const QString& name)
{
    const QImage grabbed = field->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, name);
    const QRect area(field->mapToGlobal(QPoint(0, 0)), field->size());
    // A field reaching outside its window fails before any pixel is looked at. The colour at the
    // field's centre is the one to compare against, so no theme colour is written into the test.
    return field->window()->geometry().contains(area)
        && areaHoldsDrawing(grabbed, area, grabbed.pixelColor(area.center()), 40, name);
}

// Opens the same popover three times, and the later rounds build on the first: it leaves the title
// "Checked" and 50 %, which the Escape round must preserve and the arrow key round starts from.
TEST(PopoverKeyboardScreen, TheKanbanColumnIsRenamedByTypingReturnCommitsAndEscapeDrops)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PopoverWindowFixture f;
    ASSERT_NE(f.window, nullptr);
    f.window->controller()->onViewEntryClicked(QStringLiteral("PLKanbanView"));
    ASSERT_TRUE(waitForDeferredWork("the board shows"));
    auto* board = dynamic_cast<PLKanbanView*>(f.window->controller()->currentView()->leftView());
    ASSERT_NE(board, nullptr);
    // The index counts from zero, so this is the third column; the next assertion makes sure it is
    // the one the fixture added.
    PLKanbanTableViewController* review = board->splitViewItems().at(2);
    ASSERT_EQ(review->kanbanColumn()->title(), QStringLiteral("Review"));
    PLKanbanHeaderPropsPopoverController* properties = PLKanbanHeaderPropsPopoverController::sharedController();

    // A double click on the header opens the popover with the keyboard in the title, its text selected.
    ASSERT_TRUE(clickOnDisplay(review->headerView(), QPoint(20, 8), 2));
    ASSERT_TRUE(waitUntil([properties] { return properties->popover()->isShown(); }, "the column's popover opens"));
    // A shown popover need not have the keyboard yet, as the window manager hands it over
    // separately. Typing before this wait could send the letters to the document's window.
    ASSERT_TRUE(waitForKeyboard(properties->titleField())) << "the popover's window never got the keyboard";
    EXPECT_EQ(QApplication::focusWidget(), properties->titleField());
    typeOnDisplay(QStringLiteral("Checked"));
    pressKeysOnDisplay({ QStringLiteral("Tab") });
    EXPECT_EQ(QApplication::focusWidget(), properties->percentCompleteField());
    // Selecting the whole field first makes 50 replace the 25 already there instead of being added
    // to it.
    pressKeysOnDisplay({ QStringLiteral("ctrl+a") });
    typeOnDisplay(QStringLiteral("50"));
    pressKeysOnDisplay({ QStringLiteral("Return") });
    EXPECT_TRUE(waitUntil([properties] { return !properties->popover()->isShown(); }, "the column's popover closes"));
    EXPECT_EQ(review->kanbanColumn()->title(), QStringLiteral("Checked"));
    EXPECT_EQ(review->kanbanColumn()->percentComplete(), 50);
    EXPECT_TRUE(waitForKeyboard(f.window)) << "the keyboard goes back to the document's window";

    // The second opening shows its fields again; Escape drops what was typed, and the arrow keys step.
    ASSERT_TRUE(clickOnDisplay(review->headerView(), QPoint(20, 8), 2));
    ASSERT_TRUE(waitUntil([properties] { return properties->popover()->isShown(); }, "the column's popover opens"));
    ASSERT_TRUE(waitForKeyboard(properties->titleField()));
    // Checks the pixels repeatedly, since the popover can have the keyboard before its content is
    // painted.
    EXPECT_TRUE(waitUntil(
        [properties] {
            return showsField(properties->titleField(), QStringLiteral("screen-kanban-column-popover-again"));
        },
        "the popover shows its title field again"));
    typeOnDisplay(QStringLiteral("Dropped"));
    pressKeysOnDisplay({ QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([properties] { return !properties->popover()->isShown(); }, "the column's popover closes"));
    EXPECT_EQ(review->kanbanColumn()->title(), QStringLiteral("Checked"));
    EXPECT_TRUE(waitForKeyboard(f.window));

    ASSERT_TRUE(clickOnDisplay(review->headerView(), QPoint(20, 8), 2));
    ASSERT_TRUE(waitForKeyboard(properties->titleField()));
    // Two Tabs lead from the title past the percent field to the stepper, and one Up adds 5, so 50
    // becomes 55. The column is read while the popover is still open, so the step must reach the
    // model without Return.
    pressKeysOnDisplay({ QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Up") });
    EXPECT_EQ(review->kanbanColumn()->percentComplete(), 55) << "the stepper takes the arrow keys";
    pressKeysOnDisplay({ QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([properties] { return !properties->popover()->isShown(); }, "the column's popover closes"));
}

TEST(PopoverKeyboardScreen, TheFeedbackFormIsFilledInWithTheKeyboard)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PopoverWindowFixture f;
    ASSERT_NE(f.window, nullptr);
    // Puts the keyboard in the document's window first, so that the waits below see it move to the
    // form and back again.
    f.window->activateWindow();
    ASSERT_TRUE(waitForKeyboard(f.window));
    PLFeedbackPopoverController* form = PLFeedbackPopoverController::showForButton(f.window->centralWidget(), 1);
    ASSERT_TRUE(waitUntil([form] { return form->popoverVisible(); }, "the feedback form opens"));
    ASSERT_TRUE(waitForKeyboard(form->messageField())) << "the form's window never got the keyboard";
    typeOnDisplay(QStringLiteral("Undo after a drag."));
    pressKeysOnDisplay({ QStringLiteral("Tab") });
    typeOnDisplay(QStringLiteral("user@example.org"));
    EXPECT_EQ(form->messageField()->toPlainText(), QStringLiteral("Undo after a drag."));
    EXPECT_EQ(form->emailField()->text(), QStringLiteral("user@example.org"));
    saveTestImage(f.window->screen()->grabWindow(0).toImage(), QStringLiteral("screen-feedback-form-typed"));
    // The form is closed by a call, without being submitted; only the typed text and the return of
    // the keyboard matter here.
    form->hidePopover();
    EXPECT_TRUE(waitForKeyboard(f.window));
}

TEST(PopoverKeyboardScreen, ANewCustomViewIsNamedByTypingWithoutAClick)
{
    PL_REQUIRE_WINDOW_MANAGER();
    const QString sidebarKey = QStringLiteral("PLNavigationContainerVisible");
    // Set before the fixture opens its window, because the test needs the sidebar. The inner block
    // destroys that window before the key is removed again.
    PLUserDefaults::standardUserDefaults().setBool(true, sidebarKey);
    {
        PopoverWindowFixture f;
        ASSERT_NE(f.window, nullptr);
        PLRenameCustomViewController* renamer = PLRenameCustomViewController::sharedController();
        // A custom view added in the sidebar opens the rename popover at its row.
        PLNavigationViewController* sidebar = f.window->controller()->navigationViewController();
        ASSERT_NE(sidebar, nullptr);
        QAction* sheet = nullptr;
        // The menu is made for the caller, who owns it.
        const std::unique_ptr<QMenu> views(sidebar->standardViewsMenu());
        // Finds the entry by its represented object, so the test doesn't depend on the title
        // shown. The pointer stays null if no entry matches.
        for (QAction* item : views->actions()) {
            if (PLMenuItemInfo::representedObject(item).toString() == QLatin1String("PLTaskSheet"))
                sheet = item;
        }
        ASSERT_NE(sheet, nullptr);
        sidebar->onAddCustomView(sheet);
        // Taken before the typing, so the later check proves that this very configuration got the
        // new name.
        const auto config = f.project().currentConfig();
        ASSERT_TRUE(waitUntil([renamer] { return renamer->popoverVisible(); }, "the rename popover opens"));
        ASSERT_TRUE(waitForKeyboard(renamer->edtName())) << "the rename popover never got the keyboard";
        typeOnDisplay(QStringLiteral("Budget"));
        pressKeysOnDisplay({ QStringLiteral("Return") });
        EXPECT_TRUE(waitUntil([renamer] { return !renamer->popoverVisible(); }, "the rename popover closes"))
            << "Return applies the name and closes";
        EXPECT_EQ(config->name(), QStringLiteral("Budget"));
        EXPECT_EQ(f.project().customViewNames(), QStringList { QStringLiteral("Budget") });
        EXPECT_TRUE(waitForKeyboard(f.window));
    }
    PLUserDefaults::standardUserDefaults().removeObjectForKey(sidebarKey);
}

} // namespace
