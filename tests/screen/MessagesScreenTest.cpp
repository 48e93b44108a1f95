#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLEditPasswordSheetController.h"
#include "document/ui/PLPasswordEntrySheetController.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSecretStore.h"
#include "shell/ui/PLApplicationController.h"
#include "shell/ui/PLSharingServices.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Messages that must reach the user in the window, under a window manager: an alert comes up over the window
// with the keyboard, once what led to it has gone.

namespace {

void saveMessagesScreen(const QString& name)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

/// An xdg-email first on the search path that gives up as xdg-email does where no mail program is set up: it
/// tries the helpers it knows, says so on standard error and ends with status 3.
class GivingUpMailProgram
{
public:
    GivingUpMailProgram()
        : m_oldPath(qgetenv("PATH"))
    {
        QFile script(m_folder.filePath(QStringLiteral("xdg-email")));
        if (script.open(QIODevice::WriteOnly)) {
            // It looks for every mail program and browser it knows before it gives up, which takes a while
            // (more than a second on a busy machine): longer than the program waits before it takes a mail
            // program that still runs for one that handed the message to a mail client.
            script.write("#!/bin/sh\nfor helper in thunderbird evolution kmail x-www-browser firefox w3m; do\n"
                         "  echo \"/usr/bin/xdg-email: 786: $helper: not found\" >&2\n  sleep 0.2\ndone\n"
                         "echo \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n");
            script.close();
        }
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", (m_folder.path() + QLatin1Char(':')).toUtf8() + m_oldPath);
    }
    ~GivingUpMailProgram() { qputenv("PATH", m_oldPath); }
    GivingUpMailProgram(const GivingUpMailProgram&) = delete;
    GivingUpMailProgram& operator=(const GivingUpMailProgram&) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

/// A keyring whose prompt is another program's window, as the Secret Service's is: the prompt takes the
/// keyboard, the caller hears that it was dismissed, and the prompt's window goes a moment later.
class PromptingKeyring : public PLMemorySecretStore
{
public:
    int32_t prepareKeyring() override
    {
        QProcess::startDetached(QStringLiteral("xmessage"),
            { QStringLiteral("-center"), QStringLiteral("-timeout"), QStringLiteral("2"),
                QStringLiteral("Unlock the keyring") });
        // The caller waits, blocked, while the prompt has the keyboard.
        for (int i = 0; i < 100 && !promptHasTheKeyboard(); ++i)
            QThread::msleep(50);
        ++prompts;
        return UserCanceled;
    }
    int prompts = 0;

private:
    static bool promptHasTheKeyboard()
    {
        QProcess focus;
        focus.start(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname") });
        return focus.waitForFinished(2000) && focus.readAllStandardOutput().contains("xmessage");
    }
};

/// Installs a prompting keyring as the process's store for as long as it lives.
struct PromptingKeyringInstalled
{
    PromptingKeyringInstalled() { PLSecretStore::setShared(store); }
    ~PromptingKeyringInstalled() { PLSecretStore::setShared(nullptr); }
    PromptingKeyringInstalled(const PromptingKeyringInstalled&) = delete;
    PromptingKeyringInstalled& operator=(const PromptingKeyringInstalled&) = delete;

    std::shared_ptr<PromptingKeyring> store = std::make_shared<PromptingKeyring>();
};

/// Tests of a keyring whose prompt is dismissed, installed for each test.
class RefusedKeyringScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PL_REQUIRE_WINDOW_MANAGER();
        PLViewRegistry::registerStandardViews();
        if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
            GTEST_SKIP() << "xmessage (x11-utils) stands in for the keyring's prompt and is not installed";
        keyring = std::make_unique<PromptingKeyringInstalled>();
    }

    std::unique_ptr<PromptingKeyringInstalled> keyring;
};

/// The alert over the window once it is shown and has the keyboard, or null.
QMessageBox* activeAlertOf(PLDocumentWindow* window)
{
    QMessageBox* alert = nullptr;
    if (!keyStepDone([&] {
            alert = nullptr;
            for (QMessageBox* box : window->findChildren<QMessageBox*>())
                alert = box->isVisible() ? box : alert;
            return alert && QApplication::activeWindow() == alert;
        }))
        return nullptr;
    return alert;
}

std::string activeWindowName()
{
    const QWidget* active = QApplication::activeWindow();
    return active ? active->metaObject()->className() : "no active window";
}

/// Return on the alert (it has the keyboard): it closes.
::testing::AssertionResult returnClosesTheAlert(QMessageBox* alert)
{
    QPointer<QMessageBox> guard = alert;
    if (!pressKeysOnDisplay({ QStringLiteral("Return") }))
        return ::testing::AssertionFailure() << "Return";
    if (!keyStepDone([&] { return !guard || !guard->isVisible(); }))
        return ::testing::AssertionFailure() << "Return closes the alert";
    return ::testing::AssertionSuccess();
}

} // namespace

// File ▸ Share ▸ Send a Copy ▸ Mail, walked with the menus' keys, where the mail program gives up: an alert says
// so over the window and has the keyboard; Return closes it.
TEST(MessagesScreen, AMailProgramThatGivesUpIsReportedInAnAlertWithTheKeyboard)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    GivingUpMailProgram mail;
    // The search takes longer than the wait for a mail client, as on a busy machine.
    const int handOverDelay = PLSharingServices::mailHandOverDelay;
    PLSharingServices::mailHandOverDelay = 500;
    struct RestoreDelay
    {
        int delay;
        ~RestoreDelay() { PLSharingServices::mailHandOverDelay = delay; }
    } restoreDelay { handOverDelay };
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Shared.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 6, QStringLiteral("Shared")));
    auto controller = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openWindowForFile(*controller, file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForKeyboard(window));

    QMenuBar* bar = window->menuBar();
    QAction* fileTitle = bar->actions().at(0);
    QMenu* fileMenu = fileTitle->menu();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("alt+") + keyOfMnemonic(fileTitle) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == fileMenu; }));
    QAction* share = window->mainMenuItems().share.data();
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(share) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == share->menu(); }));
    QAction* sendCopy = share->menu()->actions().value(0);
    ASSERT_TRUE(sendCopy && sendCopy->menu());
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(sendCopy) }));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activePopupWidget() == sendCopy->menu(); }));
    QAction* byMail = sendCopy->menu()->actions().value(0);
    ASSERT_NE(byMail, nullptr);
    EXPECT_TRUE(byMail->isEnabled());
    ASSERT_TRUE(pressKeysOnDisplay({ keyOfMnemonic(byMail) }));

    QMessageBox* alert = activeAlertOf(window);
    saveMessagesScreen(QStringLiteral("screen-share-mail-gives-up"));
    ASSERT_NE(alert, nullptr) << "no alert with the keyboard; active: " << activeWindowName();
    EXPECT_EQ(alert->text(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShareFailed")));
    // What failed is said in words; the mail program's own line stands under the alert's details.
    EXPECT_FALSE(alert->informativeText().contains(QStringLiteral("mailto:")))
        << alert->informativeText().toStdString();
    EXPECT_TRUE(alert->detailedText().contains(QStringLiteral("no method available")))
        << alert->detailedText().toStdString();
    ASSERT_TRUE(returnClosesTheAlert(alert));
    controller->closeDocument(window->document());
}

// Set Password with "Remember" where the keyring refuses (its prompt was dismissed): the password is set, and
// the alert that says why it is not remembered comes up over the window once the sheet has gone, with the
// keyboard.
TEST_F(RefusedKeyringScreen, ItsAlertTakesTheKeyboardOnceTheSheetIsGone)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Locked.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 4, QStringLiteral("Locked")));
    auto controller = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openWindowForFile(*controller, file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForKeyboard(window));

    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::OnSetOrChangePassword));
    PLEditPasswordSheetController* sheet = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        sheet = window->findChild<PLEditPasswordSheetController*>();
        return sheet && sheet->isVisible() && QApplication::activeWindow() == sheet;
    }));
    ASSERT_EQ(QApplication::focusWidget(), sheet->edtNewPassword());
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("harbour")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("harbour")));
    sheet->cbRememberPassword()->setChecked(true);
    ASSERT_TRUE(clickOnDisplay(sheet->btnRight(), sheet->btnRight()->rect().center()));

    ASSERT_TRUE(keyStepDone([&] { return keyring->store->prompts == 1; }));
    QMessageBox* alert = activeAlertOf(window);
    saveMessagesScreen(QStringLiteral("screen-keyring-refused-alert"));
    ASSERT_NE(alert, nullptr) << "no alert with the keyboard; active: " << activeWindowName();
    EXPECT_FALSE(window->document()->project()->password().isEmpty()) << "the password is set all the same";
    ASSERT_TRUE(returnClosesTheAlert(alert));
    ASSERT_TRUE(keyStepDone([&] { return QApplication::activeWindow() == window; }));
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    controller->closeDocument(window->document());
}

// Opening a protected project with "Remember password" where the keyring's prompt is dismissed: the project's
// window opens, and the alert that says why the password is not remembered has the keyboard over it.
TEST_F(RefusedKeyringScreen, ItsAlertAtOpeningHasTheKeyboardOverTheNewWindow)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Protected.plp6"));
    {
        PLDocument document;
        document.project()->setPassword(sha256Digest(QStringLiteral("harbour")));
        ASSERT_TRUE(document.writeToFile(file, nullptr));
    }
    auto controller = std::make_unique<PLDocumentController>();
    controller->applicationDidFinishLaunching({ file });
    PLPasswordEntrySheetController* panel = nullptr;
    ASSERT_TRUE(keyStepDone([&] {
        panel = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* entry = dynamic_cast<PLPasswordEntrySheetController*>(widget); entry && entry->isVisible())
                panel = entry;
        }
        return panel && QApplication::activeWindow() == panel;
    })) << "the password panel with the keyboard";
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("harbour")));
    panel->cbRememberPassword()->setChecked(true);
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] { return controller->documents().size() == 1; })) << "the project opens";
    PLDocumentWindow* window = controller->windowForDocument(controller->documents().constFirst());
    ASSERT_TRUE(waitForOpenedWindow(window, "the protected project's window"));
    ASSERT_TRUE(keyStepDone([&] { return keyring->store->prompts == 1; }));
    QMessageBox* alert = activeAlertOf(window);
    saveMessagesScreen(QStringLiteral("screen-keyring-refused-at-opening"));
    ASSERT_NE(alert, nullptr) << "no alert with the keyboard; active: " << activeWindowName();
    ASSERT_TRUE(returnClosesTheAlert(alert));
    controller->closeDocument(window->document());
}
