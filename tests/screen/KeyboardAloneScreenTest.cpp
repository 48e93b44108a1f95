#include "ScreenTestSupport.h"
#include "controls/PLMnemonics.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLMenuMnemonics.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLUpdateProjectController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserWindowController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

void saveKeyboardScreen(const QString& name)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

/// The visible task of the name, or null.
PLTask* taskNamed(PLProject* project, const QString& name)
{
    for (const auto& task : project->tasks()) {
        if (task && task->name() == name)
            return task.get();
    }
    return nullptr;
}

bool linked(const PLTask* predecessor, const PLTask* successor)
{
    if (!predecessor || !successor)
        return false;
    for (const auto& link : successor->predecessorLinks()) {
        if (link && link->predecessor() == predecessor)
            return true;
    }
    return false;
}

} // namespace

// A user who works with the keyboard alone, under a window manager: starts the program, chooses a template,
// types three tasks with durations, indents, outdents, links and unlinks them with the menus' keys, edits a
// cell in place, opens Update Project through the menu's mnemonics and cancels it with Escape from its date
// field, opens the menus with F10 and with Alt and a mnemonic, and saves; the saved project holds it all.
TEST(KeyboardAloneScreen, FromStartToSavedProjectWithoutTheMouse)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    PLLocalizedStringResetMissingKeys();
    QTemporaryDir folder;
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QStringLiteral("PLShouldShowTemplateChooser"));
    defaults.setObject(folder.path(), PLDocumentController::LastUsedFolderKey);

    auto controller = std::make_unique<PLDocumentController>();
    controller->applicationDidFinishLaunching({});
    PLTemplateChooserWindowController* chooser = PLTemplateChooserWindowController::sharedController();
    ASSERT_TRUE(chooser->isVisible());
    ASSERT_TRUE(waitForKeyboard(chooser->window()));

    // Start: the cards have the keyboard; an arrow chooses the first template and Return takes it.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Right") }));
    saveKeyboardScreen(QStringLiteral("keyboard-chooser"));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] { return controller->documents().size() == 1; })) << "Return takes the chosen card";
    PLDocument* document = controller->documents().constFirst();
    PLDocumentWindow* window = controller->windowForDocument(document);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForOpenedWindow(window, "the new document's window"));
    ASSERT_TRUE(waitForKeyboard(window));
    PLProject* project = document->project();
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    const int64_t name = int64_t(sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
    ASSERT_GE(name, 0);

    // The keyboard starts in the sheet's first cell: typing makes the first task.
    ASSERT_TRUE(keyStepDone([&] { return QApplication::focusWidget() == sheet; }))
        << "focus in "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { name, 0 }));

    // Three tasks with durations: the name, Tab, the duration, Return, then Left back to the names.
    struct Typed
    {
        const char* name;
        const char* duration;
        int64_t days;
    };
    const Typed typed[] = { { "Design", "3d", 3 }, { "Build", "5d", 5 }, { "Test", "2d", 2 } };
    for (const Typed& t : typed) {
        ASSERT_TRUE(typeOnDisplay(QString::fromLatin1(t.name)));
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
        ASSERT_TRUE(typeOnDisplay(QString::fromLatin1(t.duration)));
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
        ASSERT_TRUE(keyStepDone([&] {
            const PLTask* task = taskNamed(project, QString::fromLatin1(t.name));
            return task && task->duration() == t.days * project->minutesPerDay();
        })) << t.name;
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Left") }));
        ASSERT_TRUE(keyStepDone([&] { return sheet->focusedCell().x == name; })) << t.name;
    }
    QMenuBar* bar = window->menuBar();
    PLTask* design = taskNamed(project, QStringLiteral("Design"));
    PLTask* build = taskNamed(project, QStringLiteral("Build"));
    PLTask* test = taskNamed(project, QStringLiteral("Test"));
    ASSERT_TRUE(design && build && test);
    saveKeyboardScreen(QStringLiteral("keyboard-typed"));

    // Indent Build and Test under Design with Ctrl+I, outdent Test again with Ctrl+Shift+I.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Up"), QStringLiteral("Up") }));
    ASSERT_TRUE(keyStepDone([&] { return sheet->focusedCell() == (PLGridCoord { name, 1 }); }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+i") }));
    ASSERT_TRUE(keyStepDone([&] { return build->outlineLevel() == 2; })) << "Ctrl+I indents";
    EXPECT_TRUE(design->summary());
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Down"), QStringLiteral("ctrl+i") }));
    ASSERT_TRUE(keyStepDone([&] { return test->outlineLevel() == 2; }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+shift+i") }));
    ASSERT_TRUE(keyStepDone([&] { return test->outlineLevel() == 1; })) << "Ctrl+Shift+I outdents";
    EXPECT_EQ(build->outlineLevel(), 2);

    // Link Build to Test with Ctrl+L (Shift+Up takes Build's row too), unlink with Ctrl+Shift+L, link again.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("shift+Up"), QStringLiteral("ctrl+l") }));
    ASSERT_TRUE(keyStepDone([&] { return linked(build, test); })) << "Ctrl+L links";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+shift+l") }));
    ASSERT_TRUE(keyStepDone([&] { return !linked(build, test); })) << "Ctrl+Shift+L unlinks";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+l") }));
    ASSERT_TRUE(keyStepDone([&] { return linked(build, test); }));

    // Task ▸ Assign Resources… through the real menu bar: Alt with the Task menu's letter, then the item's
    // letter, opens the assign dialog for the focused task; Escape closes it.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+Home"), QStringLiteral("Down") }));
    ASSERT_TRUE(keyStepDone([&] { return sheet->focusedCell() == (PLGridCoord { name, 1 }); }));
    QAction* taskTitle = bar->actions().at(3);
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+") + keyOfMnemonic(taskTitle) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == taskTitle->menu(); }));
    QAction* assign = itemOfCommand(taskTitle->menu(), PLCommandId::TaskAssignResources);
    ASSERT_NE(assign, nullptr) << "Task > Assign Resources…";
    EXPECT_TRUE(assign->isVisible() && assign->isEnabled());
    saveKeyboardScreen(QStringLiteral("keyboard-task-menu"));
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(assign) }));
    PLNewAssignmentsController* assignDialog = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        assignDialog = nullptr;
        for (QDialog* dialog : window->findChildren<QDialog*>())
            assignDialog = assignDialog ? assignDialog : dynamic_cast<PLNewAssignmentsController*>(dialog);
        return assignDialog && assignDialog->isVisible();
    })) << "the item opens the assign dialog";
    QPointer<PLNewAssignmentsController> assignGuard = assignDialog;
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activeWindow() == assignDialog; }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([&] { return !assignGuard || !assignGuard->isVisible(); }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activeWindow() == window; }));

    // Insert adds a task (New Task's key); Escape leaves its name, Ctrl+Z takes it back.
    const qsizetype tasksBefore = project->tasks().size();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Down"), QStringLiteral("Insert") }));
    ASSERT_TRUE(keyStepDone([&] { return project->tasks().size() == tasksBefore + 1; })) << "Insert makes a task";
    if (sheet->isEditing()) {
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    }
    ASSERT_TRUE(keyStepDone([&] { return !sheet->isEditing(); }));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+z") }));
    ASSERT_TRUE(keyStepDone([&] { return project->tasks().size() == tasksBefore; }));

    // Edit Design's name in place: Ctrl+Home goes to the first row, Ctrl+Return edits with the text kept.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+Home") }));
    ASSERT_TRUE(keyStepDone([&] { return sheet->focusedCell().y == 0 && !sheet->isEditing(); }));
    if (sheet->focusedCell().x != name) {
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Left") }));
    }
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+Return") }));
    ASSERT_TRUE(keyStepDone([&] { return sheet->isEditing(); })) << "Ctrl+Return edits in place";
    ASSERT_TRUE(typeOnDisplay(QStringLiteral(" phase")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] { return design->name() == QStringLiteral("Design phase"); }))
        << design->name().toStdString();

    // Update Project through the menus' mnemonics: Alt and the Project menu's letter, then the item's letter.
    QAction* projectTitle = bar->actions().at(5);
    const QString projectKey = keyOfMnemonic(projectTitle);
    ASSERT_FALSE(projectKey.isEmpty());
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+") + projectKey }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == projectTitle->menu(); }))
        << "Alt+" << projectKey.toStdString() << " opens the Project menu";
    saveKeyboardScreen(QStringLiteral("keyboard-project-menu"));
    const QString updateKey = keyOfMnemonic(itemOfCommand(projectTitle->menu(), PLCommandId::ShowUpdateProjectSheet));
    ASSERT_FALSE(updateKey.isEmpty());
    ASSERT_TRUE(pressKeysOnDisplay({ updateKey }));
    PLUpdateProjectController* update = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        update = nullptr;
        for (QDialog* dialog : window->findChildren<QDialog*>())
            update = update ? update : dynamic_cast<PLUpdateProjectController*>(dialog);
        return update && update->isVisible() && QApplication::activeWindow() == update;
    })) << "the item's letter opens Update Project";
    QPointer<PLUpdateProjectController> guard = update;
    // The date field has the keyboard, or Tab brings it there.
    for (int i = 0; i < 8 && QApplication::focusWidget() != update->datePicker(); ++i) {
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
    }
    ASSERT_EQ(QApplication::focusWidget(), update->datePicker());
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("1")));
    saveKeyboardScreen(QStringLiteral("keyboard-update-project"));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([&] { return !guard || !guard->isVisible(); })) << "Escape cancels from the date field";
    EXPECT_EQ(build->percentComplete(), 0);
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activeWindow() == window; }));

    // F10 opens the first menu; Escape closes it.
    QMenu* fileMenu = bar->actions().constFirst()->menu();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("F10") }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == fileMenu; })) << "F10 opens File";
    saveKeyboardScreen(QStringLiteral("keyboard-f10"));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape"), QStringLiteral("Escape") }));
    ASSERT_TRUE(keyStepDone([&] { return !QApplication::activePopupWidget(); }));

    // Alt and File's letter, then Save's letter: the save panel, a name, Return.
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+") + keyOfMnemonic(bar->actions().constFirst()) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == fileMenu; })) << "Alt opens File";
    QAction* save = nullptr;
    for (QAction* item : fileMenu->actions())
        save = PLMenuMnemonics::plainText(item)
                == PLLocalizedString(QStringLiteral("PLMainMenuStrings"), QStringLiteral("Save"))
            ? item
            : save;
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(save) }));
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        panel = window->findChild<QFileDialog*>();
        return panel && panel->isVisible() && QApplication::activeWindow() == panel;
    })) << "Save opens the save panel";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+a") }));
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("Plan.plp6")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    const QString file = folder.filePath(QStringLiteral("Plan.plp6"));
    ASSERT_TRUE(keyStepDone([&] { return QFileInfo::exists(file) && !document->isDocumentEdited(); }));
    saveKeyboardScreen(QStringLiteral("keyboard-saved"));

    // The project that was saved.
    PLDocument reopened;
    PLError error;
    ASSERT_TRUE(reopened.readFromFile(file, false, &error));
    PLProject* saved = reopened.project();
    PLTask* savedDesign = taskNamed(saved, QStringLiteral("Design phase"));
    PLTask* savedBuild = taskNamed(saved, QStringLiteral("Build"));
    PLTask* savedTest = taskNamed(saved, QStringLiteral("Test"));
    ASSERT_TRUE(savedDesign && savedBuild && savedTest);
    EXPECT_TRUE(savedDesign->summary());
    EXPECT_EQ(savedBuild->outlineLevel(), 2);
    EXPECT_EQ(savedTest->outlineLevel(), 1);
    EXPECT_EQ(savedBuild->duration(), 5 * saved->minutesPerDay());
    EXPECT_EQ(savedTest->duration(), 2 * saved->minutesPerDay());
    EXPECT_TRUE(linked(savedBuild, savedTest));
    EXPECT_EQ(savedTest->predecessorLinks().size(), 1);
    EXPECT_EQ(saved->tasks().size(), 4) << "the project's own task and the three typed";
    // The menus' titles, mnemonics put on, are the string table's texts.
    const QStringList missing = PLLocalizedStringMissingKeys().filter(QStringLiteral("PLMainMenuStrings/"));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    controller->closeDocument(document);
}
