#include "ScreenTestSupport.h"
#include "dialogs/ui/PLUpdateProjectController.h"
#include "document/PLDocument.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCommandId.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintPreviewWindowSupport.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>

// The keyboard after a command that changed the rows from a panel or a sheet, and after the menus that
// started it, walked with the keys: the sheet the user was in has it again.

namespace {

std::string focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "no focus";
    return std::string("focus in ") + focus->metaObject()->className() + " of "
        + focus->window()->metaObject()->className();
}

void saveScreen(const QString& name)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

/// The items the menu offers (enabled), by command.
std::string offeredItems(const QMenu* menu)
{
    QStringList offered;
    for (const QAction* item : menu->actions()) {
        if (!item->isSeparator() && item->isEnabled())
            offered.append(PLMenuItemInfo::command(item));
    }
    return offered.join(u' ').toStdString();
}

/// A new document of the standard template, its window shown with the keyboard in its sheet.
PLDocumentWindow* newDocumentWindow(PLDocumentController& controller)
{
    controller.newDocumentWithTemplate(PLTemplateStandard);
    if (!keyStepDone([&controller] { return controller.documents().size() == 1; }))
        return nullptr;
    PLDocumentWindow* window = controller.windowForDocument(controller.documents().constFirst());
    if (!waitForOpenedWindow(window, "the new document's window") || !waitForKeyboard(window))
        return nullptr;
    return window;
}

/// The open panel of the window, once it has the keyboard: the file's path typed and Return.
::testing::AssertionResult chooseFileInPanel(PLDocumentWindow* window, const QString& path)
{
    QFileDialog* panel = nullptr;
    if (!keyStepDone([&] {
            panel = window->findChild<QFileDialog*>();
            return panel && panel->isVisible() && QApplication::activeWindow() == panel;
        }))
        return ::testing::AssertionFailure() << "the open panel";
    if (!typeOnDisplay(path) || !pressKeysOnDisplay({ QStringLiteral("Return") }))
        return ::testing::AssertionFailure() << "the keys";
    return ::testing::AssertionSuccess();
}

/// The sheet of the class over the window once it has the keyboard, or null.
template <class Sheet> Sheet* activeSheet(PLDocumentWindow* window)
{
    Sheet* sheet = nullptr;
    if (!keyStepDone([&] {
            sheet = nullptr;
            for (QDialog* dialog : window->findChildren<QDialog*>())
                sheet = sheet ? sheet : dynamic_cast<Sheet*>(dialog);
            return sheet && sheet->isVisible() && QApplication::activeWindow() == sheet;
        }))
        return nullptr;
    return sheet;
}

/// Return on the sheet of the class over the window once it has the keyboard.
template <class Sheet>::testing::AssertionResult returnOnSheet(PLDocumentWindow* window)
{
    if (!activeSheet<Sheet>(window))
        return ::testing::AssertionFailure() << "the sheet";
    if (!pressKeysOnDisplay({ QStringLiteral("Return") }))
        return ::testing::AssertionFailure() << "Return";
    return ::testing::AssertionSuccess();
}

/// The sheet of the window has the keyboard on its first task's name.
::testing::AssertionResult keyboardOnFirstName(PLDocumentWindow* window)
{
    PLGridView* sheet = sheetOf(window);
    if (!sheet)
        return ::testing::AssertionFailure() << "no sheet";
    sheet->setFocus(Qt::OtherFocusReason);
    sheet->selectCellAtRow(0, sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")), false);
    if (!keyStepDone([sheet] { return QApplication::focusWidget() == sheet; }))
        return ::testing::AssertionFailure() << "the sheet takes the keyboard: " << focusName();
    return ::testing::AssertionSuccess();
}

/// The window of a small plan (three tasks under a summary), once it has the keyboard; null on failure.
PLDocumentWindow* openPlanWithTheKeyboard(PLDocumentController& controller, const QTemporaryDir& folder)
{
    PLViewRegistry::registerStandardViews();
    const QString plan = folder.filePath(QStringLiteral("plan.xml"));
    if (!copyTestData(QStringLiteral("mspdi/scaling.xml"), plan))
        return nullptr;
    PLDocumentWindow* window = openWindowForFile(controller, plan);
    return window && waitForKeyboard(window) ? window : nullptr;
}

} // namespace

// File ▸ Import ▸ Import Tasks… through the menus' keys, the file's name typed, Return on the import sheet:
// the tasks are there and the sheet has the keyboard. The Edit menu reached with F10 and Right offers what it
// offers when opened by itself; Escape closes it and Ctrl+A and Ctrl+L go to the sheet.
TEST(SheetFocusScreen, ImportedTasksLeaveTheKeyboardInTheSheetThroughTheMenus)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    PLTextImportSheetController::install();
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("tasks.csv"));
    ASSERT_TRUE(writeFixtureFile(csv, "Name,Duration\nAlpha,2d\nBeta,3d\nGamma,1d\n"));
    PLDocumentController controller;
    PLDocumentWindow* window = newDocumentWindow(controller);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(keyStepDone([&] { return QApplication::focusWidget() == sheet; })) << focusName();

    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->actions().at(0)->menu();
    QMenu* edit = bar->actions().at(1)->menu();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+") + keyOfMnemonic(bar->actions().at(0)) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == file; })) << "Alt opens File";
    QAction* import = nullptr;
    for (QAction* item : file->actions())
        import = item->menu() && itemOfCommand(item->menu(), PLCommandId::ImportTasks) ? item : import;
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(import) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == import->menu(); }));
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(itemOfCommand(import->menu(), PLCommandId::ImportTasks)) }));
    ASSERT_TRUE(chooseFileInPanel(window, csv));
    ASSERT_TRUE(returnOnSheet<PLTextImportSheetController>(window));
    ASSERT_TRUE(keyStepDone([&] { return project->tasks().size() == 4 && QApplication::activeWindow() == window; }))
        << "the three tasks are imported";
    ASSERT_TRUE(waitForDeferredWork("the imported rows show"));
    EXPECT_EQ(QApplication::focusWidget(), sheet) << focusName();

    // The Edit menu as it opens by itself, then reached from File with Right.
    Q_EMIT edit->aboutToShow();
    const std::string offered = offeredItems(edit);
    for (const char* command : { "copy:", "selectAll:", "performFindPanelAction:" })
        EXPECT_NE(offered.find(command), std::string::npos) << command << " in " << offered;
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("F10") }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == file; })) << "F10 opens File";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Right") }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == edit; })) << "Right opens Edit";
    saveScreen(QStringLiteral("screen-sheet-focus-edit-menu"));
    EXPECT_EQ(offeredItems(edit), offered);
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([] { return !QApplication::activePopupWidget(); }));
    EXPECT_EQ(QApplication::focusWidget(), sheet) << "after Escape: " << focusName();

    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+a") }));
    EXPECT_TRUE(keyStepDone([&] { return sheet->selectedEntries().count() == 3; })) << "Ctrl+A selects the tasks";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+l") }));
    EXPECT_TRUE(keyStepDone([&] { return project->links().size() == 2; })) << "Ctrl+L links them";
    saveScreen(QStringLiteral("screen-sheet-focus-linked"));
    controller.closeDocument(window->document());
}

// The other commands that change the rows from a panel or a sheet give the keyboard back to the sheet.
TEST(SheetFocusScreen, CommandsThatChangeTheRowsFromAPanelOrSheetLeaveTheKeyboardInTheSheet)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    PLTextImportSheetController::install();
    QTemporaryDir folder;
    const QString plan = folder.filePath(QStringLiteral("plan.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), plan));
    const QString csv = folder.filePath(QStringLiteral("tasks.csv"));
    ASSERT_TRUE(writeFixtureFile(csv, "Name,Duration\nDelta,2d\n"));
    PLDocumentController controller;
    PLDocumentWindow* window = newDocumentWindow(controller);
    ASSERT_NE(window, nullptr);
    PLDocumentWindowController* commands = window->controller();

    struct Case
    {
        const char* name;
        std::function<void()> start;
        std::function<::testing::AssertionResult()> finish;
    };
    const Case cases[] = {
        { "Import Tasks", [&] { commands->importTasks(); },
            [&] {
                if (auto chosen = chooseFileInPanel(window, csv); !chosen)
                    return chosen;
                return returnOnSheet<PLTextImportSheetController>(window);
            } },
        { "Import Project", [&] { commands->importProject(); }, [&] { return chooseFileInPanel(window, plan); } },
        { "paste of text",
            [&] {
                QGuiApplication::clipboard()->setText(QStringLiteral("Epsilon\t3d\nZeta\t1d\n"));
                commands->performCommand(PLCommandId::Paste);
            },
            [&] { return returnOnSheet<PLTextImportSheetController>(window); } },
        { "Update Project", [&] { commands->performCommand(PLCommandId::ShowUpdateProjectSheet); },
            // Return stays in the date field, which has the keyboard: its OK button.
            [&] {
                PLUpdateProjectController* update = activeSheet<PLUpdateProjectController>(window);
                if (!update)
                    return ::testing::AssertionFailure() << "the sheet";
                update->okButton()->click();
                return ::testing::AssertionSuccess();
            } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(keyboardOnFirstName(window)) << c.name;
        const int64_t changes = window->document()->changeCount();
        c.start();
        ASSERT_TRUE(c.finish()) << c.name;
        // Each condition on its own, so that a failure says which one never came.
        ASSERT_TRUE(keyStepDone([&] {
            bool sheetShown = false;
            for (const QDialog* dialog : window->findChildren<QDialog*>())
                sheetShown = sheetShown || dialog->isVisible();
            return !sheetShown;
        })) << c.name
            << ": the sheet goes";
        ASSERT_TRUE(keyStepDone([&] { return window->document()->changeCount() != changes; }))
            << c.name << ": the document changes";
        ASSERT_TRUE(keyStepDone([&] { return QApplication::activeWindow() == window; }))
            << c.name << ": the window is active again, not " << focusName();
        ASSERT_TRUE(waitForDeferredWork(c.name));
        EXPECT_EQ(QApplication::focusWidget(), sheetOf(window)) << c.name << ": " << focusName();
    }
    controller.closeDocument(window->document());
}

// F7 shows the Resource Sheet with its current cell in its first editable column: names typed right away,
// each ended with Return, make resources (the keys never go to the read-only indicators).
TEST(SheetFocusScreen, NamesTypedRightAfterF7MakeResources)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    PLDocumentController controller;
    PLDocumentWindow* window = newDocumentWindow(controller);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    ASSERT_TRUE(project->resources().isEmpty());
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("F7") }));
    ASSERT_TRUE(keyStepDone([&] { return project->currentViewName() == QStringLiteral("PLResourceSheet"); }));
    ASSERT_TRUE(waitForDeferredWork("the resource sheet shows"));
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(keyStepDone([&] { return QApplication::focusWidget() == sheet; })) << focusName();
    saveScreen(QStringLiteral("screen-sheet-focus-f7"));
    EXPECT_EQ(sheet->focusedCell().y, 0) << "the sheet shows its current cell";
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("Alice")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("Bob")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] { return project->resources().size() == 2; }))
        << project->resources().size() << " resources";
    EXPECT_EQ(project->resources().at(0)->name(), QStringLiteral("Alice"));
    EXPECT_EQ(project->resources().at(1)->name(), QStringLiteral("Bob"));
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    controller.closeDocument(window->document());
}

// The print preview left by Escape or by its Done button, with the keyboard or the mouse: the sheet has the
// keyboard again, so that Down and Ctrl+End move its current row at once, without a click; so has every other
// view after its preview.
TEST(SheetFocusScreen, ThePrintPreviewGivesTheKeyboardBackToTheView)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = openPlanWithTheKeyboard(controller, folder);
    ASSERT_NE(window, nullptr);
    PLDocumentWindowController* commands = window->controller();
    struct Case
    {
        const char* name;
        std::function<::testing::AssertionResult()> leave;
        std::function<void()> open = [] { pressKeysOnDisplay({ QStringLiteral("ctrl+p") }); };
    };
    const QString pdf = folder.filePath(QStringLiteral("plan.pdf"));
    const Case cases[] = {
        { "Escape", [] { return ::testing::AssertionResult(pressKeysOnDisplay({ QStringLiteral("Escape") })); } },
        // The preview of a PDF export, left with Escape (its Cancel).
        { "Escape from the export's preview",
            [] { return ::testing::AssertionResult(pressKeysOnDisplay({ QStringLiteral("Escape") })); },
            [commands, pdf] { commands->exportPdfWithPreview(pdf); } },
        { "a click on Done",
            [commands] {
                PLPrintPreviewViewController* preview = commands->printPreviewSupport().preview();
                if (!preview)
                    return ::testing::AssertionFailure() << "no preview";
                QPushButton* done = preview->buttonDone();
                return ::testing::AssertionResult(clickOnDisplay(done, done->rect().center()));
            } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(keyboardOnFirstName(window)) << c.name;
        c.open();
        ASSERT_TRUE(keyStepDone([commands] { return commands->isPrintPreviewActive(); }))
            << c.name << ": the preview shows";
        ASSERT_TRUE(waitForDeferredWork("the preview is drawn"));
        ASSERT_TRUE(c.leave()) << c.name;
        ASSERT_TRUE(keyStepDone([commands] { return !commands->isPrintPreviewActive(); }))
            << c.name << ": the preview goes";
        ASSERT_TRUE(waitForDeferredWork(c.name));
        PLGridView* sheet = sheetOf(window);
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), sheet) << c.name << ": " << focusName();
        const int64_t row = sheet->focusedRow();
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Down") })) << c.name;
        EXPECT_TRUE(keyStepDone([&] { return sheet->focusedRow() == row + 1; })) << c.name << ": Down moves the row";
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+End") })) << c.name;
        EXPECT_TRUE(keyStepDone([&] { return sheet->focusedRow() > row + 1; })) << c.name << ": Ctrl+End";
        saveScreen(QStringLiteral("screen-sheet-focus-after-preview"));
    }

    // Every view that prints has the keyboard again when its preview goes, where the view switch left it.
    int previewed = 0;
    for (const QString& name : PLProject::standardViewNames()) {
        commands->onViewEntryClicked(name);
        ASSERT_TRUE(waitForDeferredWork(name.toStdString()));
        PLContentView* view = commands->currentView();
        ASSERT_NE(view, nullptr) << name.toStdString();
        if (!view->leftView())
            continue;
        // The keyboard as the view switch left it.
        ASSERT_TRUE(keyStepDone([view] {
            return QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget());
        })) << name.toStdString()
            << ": the view takes the keyboard first";
        const QPointer<QWidget> before = QApplication::focusWidget();
        commands->performCommand(PLCommandId::ShowPrintPreview);
        if (!commands->isPrintPreviewActive())
            continue;
        ++previewed;
        ASSERT_TRUE(waitForDeferredWork("the preview is drawn"));
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") })) << name.toStdString();
        ASSERT_TRUE(keyStepDone([commands] { return !commands->isPrintPreviewActive(); }))
            << name.toStdString() << ": Escape ends the preview";
        ASSERT_TRUE(waitForDeferredWork(name.toStdString()));
        view = commands->currentView();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && view && view->isAncestorOf(focus)) << name.toStdString() << ": " << focusName();
        if (before) {
            EXPECT_EQ(focus, before.data()) << name.toStdString() << ": " << focusName();
        }
    }
    EXPECT_GE(previewed, 6);
    controller.closeDocument(window->document());
}
