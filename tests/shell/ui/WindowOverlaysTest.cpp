/*
 * Checks the print preview, the PDF export preview and the image preview as overlays that take the
 * place of a document window's central widget. Each test opens a window, shows an overlay from the
 * menu or by a controller call, and leaves it by a button, a key or another call. It then looks at
 * the central widget, the command states, the page margins or the written file. Leaving the print
 * preview finishes on a timer, so the tests wait for it before they look; the image preview is
 * gone as soon as it is hidden.
 */
#include "DocumentWindowTestSupport.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "shell/ui/PLImagePreviewView.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "support/Waiting.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {

// Searches breadth first: the queue starts with the menus of the bar, and submenus are appended as
// they are met, so an item in a shallower menu is found before one deeper down. Returns null when
// no item carries the command.
QAction* menuBarItem(QMenuBar* bar, PLCommandId command)
{
    QList<QMenu*> menus;
    for (QAction* top : bar->actions()) {
        if (top->menu())
            menus.append(top->menu());
    }
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        for (QAction* item : menu->actions()) {
            if (PLMenuItemInfo::commandId(item) == command)
                return item;
            if (item->menu())
                menus.append(item->menu());
        }
    }
    return nullptr;
}

class WindowOverlays : public DocumentWindowTest
{
protected:
    WindowOverlays()
        : DocumentWindowTest(12)
    { }

    // Goes the way a user would, through the menu action, and not by calling the controller. It
    // returns nothing because the ASSERT macros can only be used in a void function.
    void openPreviewFromTheMenu()
    {
        QAction* print = menuBarItem(window->menuBar(), PLCommandId::ShowPrintPreview);
        ASSERT_NE(print, nullptr);
        // The menu is not opened here, so the item gets its state by hand from the controller.
        // This must come before trigger(), which does nothing on an action that was explicitly
        // disabled.
        print->setEnabled(controller()->validateUserInterfaceItem(print));
        ASSERT_TRUE(print->isEnabled());
        print->trigger();
        ASSERT_TRUE(controller()->isPrintPreviewActive());
    }
    // Asks the controller anew on each call, so a test that opens several previews in turn gets
    // the current one.
    PLPrintPreviewViewController* preview() const { return controller()->printPreviewSupport().preview(); }
    /// The preview goes 10 ms after its button.
    void settle()
    {
        // The order counts: the timer has to run out first, and only then is the work waited for
        // that brings the content back.
        EXPECT_TRUE(waitForTimersDueWithin(10, "the preview goes"));
        EXPECT_TRUE(waitForPostedWork("the window's content comes back"));
    }
};

TEST_F(WindowOverlays, PrintShowsThePreviewInTheWindowAndDoneBringsTheContentBack)
{
    openWindow();
    // Kept so that the end of the test can tell that this very widget came back and not a new one.
    QWidget* content = window->centralWidget();
    openPreviewFromTheMenu();
    EXPECT_EQ(window->centralWidget(), preview());
    EXPECT_FALSE(controller()->toolbar()->isVisible());
    // Every other command is off, and undo works on the edited settings.
    for (PLCommandId command : { PLCommandId::ShowPrintPreview, PLCommandId::ToggleNavigationContainerVisibility,
             PLCommandId::ShowProjectOptions, PLCommandId::Export })
        EXPECT_FALSE(controller()->validateCommand(command, 1)) << PLCommands::spelling(command).data();
    // While the preview shows, the window undoes through the preview's own manager, so the margin
    // change below becomes undoable there. After Done the document's manager must be back.
    EXPECT_EQ(window->currentUndoManager(), preview()->undoManager());
    preview()->printInfo()->setMarginLeft(44);
    EXPECT_TRUE(window->undoAction() != nullptr);
    // Brings the undo action's state up to date with the change just made, so that its enabled
    // state can be read.
    window->updateCommandStates();
    EXPECT_TRUE(window->undoAction()->isEnabled());

    preview()->buttonDone()->click();
    settle();
    EXPECT_FALSE(controller()->isPrintPreviewActive());
    EXPECT_EQ(window->centralWidget(), content);
    EXPECT_TRUE(controller()->toolbar()->isVisible());
    EXPECT_DOUBLE_EQ(project().printInfo()->marginLeft(), 44);
    EXPECT_EQ(window->currentUndoManager(), document->undoManager());
}

// The submenus (Import, Export, Share…) are off while the preview shows and on again once it has gone.
TEST_F(WindowOverlays, TheSubmenusThePreviewTurnedOffComeBackWhenItGoes)
{
    openWindow();
    QMenu* file = window->menuBar()->actions().constFirst()->menu();
    ASSERT_NE(file, nullptr);
    // Emits by hand the signal that Qt sends before a menu opens, so that states set at that
    // moment are current without showing the menu. The titles are joined into one string, so a
    // single comparison covers which submenus are on and in what order.
    const auto enabledSubmenus = [file] {
        Q_EMIT file->aboutToShow();
        QStringList titles;
        for (const QAction* item : file->actions()) {
            if (item->menu() && item->isEnabled())
                titles.append(item->text());
        }
        return titles.join(QStringLiteral(", ")).toStdString();
    };
    const std::string before = enabledSubmenus();
    // Without this check the final comparison would also pass if no submenu had been enabled to
    // begin with.
    EXPECT_NE(before.find("Import"), std::string::npos) << before;
    openPreviewFromTheMenu();
    EXPECT_EQ(enabledSubmenus(), "");
    preview()->buttonDone()->click();
    settle();
    ASSERT_FALSE(controller()->isPrintPreviewActive());
    EXPECT_EQ(enabledSubmenus(), before);
}

// By keys alone: Escape leaves the preview as Done does (what was changed is kept) and the export preview as
// its Cancel does.
TEST_F(WindowOverlays, EscapeLeavesThePreviewByItsLeaveButton)
{
    openWindow();
    window->activateWindow();
    openPreviewFromTheMenu();
    preview()->printInfo()->setMarginLeft(33);
    QTest::keyClick(preview(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(controller()->isPrintPreviewActive());
    EXPECT_DOUBLE_EQ(project().printInfo()->marginLeft(), 33);

    const QString path = QString::fromUtf8(PLENKO_TEST_OUTPUT_DIR) + QStringLiteral("/overlays-escape.pdf");
    // Removes what an earlier run may have left, so that the missing file at the end says
    // something about this run.
    QFile::remove(path);
    controller()->exportPdfWithPreview(path);
    ASSERT_TRUE(controller()->isPrintPreviewActive());
    // The same key now stands for Cancel: the export preview closes and no file may appear.
    QTest::keyClick(preview(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(controller()->isPrintPreviewActive());
    EXPECT_FALSE(QFile::exists(path));
}

// The toolbar is validated while the preview shows, which turns its items off; leaving the preview turns
// back on at once whatever the window allows, without waiting for the next click.
TEST_F(WindowOverlays, LeavingThePreviewEnablesTheToolbarAgainAtOnce)
{
    openWindow();
    // Brings the toolbar up to date first, so that the list taken below is what the window allows
    // without a preview.
    controller()->validateToolbarItems();
    QStringList enabledBefore;
    for (QAction* item : controller()->toolbar()->actions()) {
        if (!PLMenuItemInfo::command(item).isEmpty() && item->isEnabled())
            enabledBefore.append(PLMenuItemInfo::command(item));
    }
    // Makes sure the list is not empty; two empty lists would compare equal at the end and prove
    // nothing.
    ASSERT_TRUE(enabledBefore.contains(PLCommands::spelling(PLCommandId::ShowPrintPreview).data()));
    // The second round starts from the toolbar the first one left, so items that stayed off after
    // Done would also show up under Cancel.
    for (const bool done : { true, false }) {
        SCOPED_TRACE(done ? "Done" : "Cancel");
        openPreviewFromTheMenu();
        EXPECT_TRUE(waitForPostedWork("the toolbar is validated under the preview"));
        for (QAction* item : controller()->toolbar()->actions())
            EXPECT_FALSE(item->isEnabled() && !PLMenuItemInfo::command(item).isEmpty());
        if (done)
            preview()->buttonDone()->click();
        else
            controller()->printPreviewOnBtnCancelClicked();
        // Waits for the timer only and not with settle(), which would also wait for posted work
        // and so hide a toolbar that comes back late.
        EXPECT_TRUE(waitForTimersDueWithin(10, "the preview goes"));
        ASSERT_FALSE(controller()->isPrintPreviewActive());
        QStringList enabledAfter;
        for (QAction* item : controller()->toolbar()->actions()) {
            if (!PLMenuItemInfo::command(item).isEmpty() && item->isEnabled())
                enabledAfter.append(PLMenuItemInfo::command(item));
        }
        EXPECT_EQ(enabledAfter.join(u' ').toStdString(), enabledBefore.join(u' ').toStdString());
    }
}

// Covers two ways out with opposite results: Cancel drops the edited margin, while detaching the
// document with the preview still open stores it. The new margins are offsets from the project's
// own, so they differ from it whatever its value.
TEST_F(WindowOverlays, CancelKeepsNothingAndClosingTheWindowIsDone)
{
    openWindow();
    const double margin = project().printInfo()->marginLeft();
    openPreviewFromTheMenu();
    preview()->printInfo()->setMarginLeft(margin + 11);
    controller()->printPreviewOnBtnCancelClicked();
    settle();
    EXPECT_FALSE(controller()->isPrintPreviewActive());
    EXPECT_DOUBLE_EQ(project().printInfo()->marginLeft(), margin);

    openPreviewFromTheMenu();
    preview()->printInfo()->setMarginLeft(margin + 22);
    // Nothing is waited for here: the margin has to be in the project by the time the call
    // returns.
    window->detachDocument();
    EXPECT_DOUBLE_EQ(project().printInfo()->marginLeft(), margin + 22);
}

TEST_F(WindowOverlays, TheExportPreviewWritesThePdfAndCancelWritesNothing)
{
    openWindow();
    const QString folder = QString::fromUtf8(PLENKO_TEST_OUTPUT_DIR) + QStringLiteral("/overlays");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/plan.pdf");
    QFile::remove(path);
    controller()->exportTo(path,
        { { QStringLiteral("FileExtension"), QStringLiteral("PDF") },
            { QStringLiteral("PLMappingInfoPdfPageLayout"), 1 } });
    ASSERT_TRUE(controller()->isPrintPreviewActive());
    // In the export preview the Done button writes nothing, so it acts as Cancel there; the print
    // button below is the one that writes the file.
    preview()->buttonDone()->click();
    settle();
    EXPECT_FALSE(QFile::exists(path));

    controller()->exportPdfWithPreview(path);
    ASSERT_TRUE(controller()->isPrintPreviewActive());
    preview()->buttonPrint()->click();
    settle();
    EXPECT_FALSE(controller()->isPrintPreviewActive());
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Every PDF starts with these four characters. Up to five bytes are read, and the fifth is not
    // compared.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(WindowOverlays, TheImagePreviewTakesTheContentOutAndPutsTheSameWidgetBack)
{
    openWindow();
    QWidget* content = window->centralWidget();
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    controller()->showImagePreview(image, QRectF(5, 5, 20, 15));
    PLImagePreviewView* overlay = controller()->imagePreviewView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(window->centralWidget(), overlay);
    // The image preview counts as an active print preview too, which is why the print command is
    // refused below.
    EXPECT_TRUE(controller()->isPrintPreviewActive());
    EXPECT_FALSE(controller()->validateCommand(PLCommandId::ShowPrintPreview));
    // The toolbar's items are off while it shows.
    for (QAction* item : controller()->toolbar()->actions()) {
        if (!PLMenuItemInfo::command(item).isEmpty()) {
            EXPECT_FALSE(item->isEnabled()) << PLMenuItemInfo::command(item).toStdString();
        }
    }
    // A second overlay does not open over the first.
    controller()->showPrintPreview();
    EXPECT_EQ(window->centralWidget(), overlay);

    // No wait follows, unlike with the print preview: the content must be back when the call
    // returns.
    controller()->hideImagePreview();
    EXPECT_EQ(window->centralWidget(), content);
    EXPECT_TRUE(content->isVisible());
    EXPECT_FALSE(controller()->isPrintPreviewActive());
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::ShowProjectOptions));
}

} // namespace
