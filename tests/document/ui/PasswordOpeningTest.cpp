/*
 * Opens password-protected projects through the document controller and plays the user on the
 * sheet that appears. Each test writes a protected file, starts an opening that finishes later,
 * waits for the sheet, acts on it and then waits for the callback. The callback's result sits in a
 * shared optional, which keeps three cases apart: not called yet, called with null after a
 * refusal, and called with an open document. The secret store decides whether a sheet is needed
 * and whether a ticked "remember" box has any effect.
 */
#include "DocumentControllerTestSupport.h"
#include "document/PLKeyChain.h"
#include "document/ui/PLPasswordEntrySheetController.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSecretStore.h"
#include "support/Fixtures.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Finds the sheet among the application's top-level widgets, since the controller does not hand it
// out. The visibility test skips a sheet that is closed but not yet deleted. Null means that
// nobody is being asked, so the function serves both as a condition to poll and as a check that no
// sheet appeared.
PLPasswordEntrySheetController* openPasswordPanel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* panel = dynamic_cast<PLPasswordEntrySheetController*>(widget); panel && panel->isVisible())
            return panel;
    }
    return nullptr;
}

// A protected project asks for its password before its window is made.
TEST_F(DocumentControllerTest, AProtectedProjectOpensOnlyWithItsPasswordAndARefusalLeavesNoDocument)
{
    const QString file = path(QStringLiteral("Secret.plp6"));
    {
        // The inner scope destroys this document before the controller opens the file it wrote.
        PLDocument document;
        document.project()->setTitle(QStringLiteral("Secret"));
        document.project()->setPassword(sha256Digest(QStringLiteral("open sesame")));
        document.project()->setPasswordHint(QStringLiteral("the cave"));
        ASSERT_TRUE(document.writeToFile(file, nullptr));
    }

    // Cancel: no document stays open, with or without a window.
    auto finished = std::make_shared<std::optional<PLDocument*>>();
    // The callback owns a share of the result, so a call that comes after a failed ASSERT has left
    // the test still writes to live memory.
    controller->openDocumentWithContentsOfURL(
        file, true, [finished](PLDocument* document, bool, const PLError&) { *finished = document; });
    ASSERT_TRUE(QTest::qWaitFor([] { return openPasswordPanel() != nullptr; }, TestWaitBoundMs));
    // The empty check comes first because it guards the access to element 0.
    EXPECT_TRUE(
        controller->documents().isEmpty() || controller->windowForDocument(controller->documents()[0]) == nullptr);
    openPasswordPanel()->btnCancel()->click();
    ASSERT_TRUE(QTest::qWaitFor([finished] { return finished->has_value(); }, TestWaitBoundMs));
    // The optional is filled but the pointer in it is null: the callback ran and reported no
    // document.
    EXPECT_EQ(finished->value(), nullptr);
    EXPECT_TRUE(controller->documents().isEmpty());

    // The right password opens it.
    finished->reset();
    // The result was emptied first; otherwise the wait below would end at once on the value left
    // by the cancelled opening.
    controller->openDocumentWithContentsOfURL(
        file, true, [finished](PLDocument* document, bool, const PLError&) { *finished = document; });
    ASSERT_TRUE(QTest::qWaitFor([] { return openPasswordPanel() != nullptr; }, TestWaitBoundMs));
    PLPasswordEntrySheetController* panel = openPasswordPanel();
    panel->edtPassword()->setText(QStringLiteral("wrong"));
    panel->btnOk()->click();
    // A wrong password neither finishes the opening nor closes the sheet, so the same panel takes
    // the second attempt.
    EXPECT_FALSE(finished->has_value());
    panel->edtPassword()->setText(QStringLiteral("open sesame"));
    panel->btnOk()->click();
    ASSERT_TRUE(QTest::qWaitFor([finished] { return finished->has_value(); }, TestWaitBoundMs));
    ASSERT_NE(finished->value(), nullptr);
    EXPECT_EQ(finished->value()->project()->title(), QStringLiteral("Secret"));
    EXPECT_NE(controller->windowForDocument(finished->value()), nullptr);
    controller->closeDocument(finished->value());

    // A digest the keychain remembers for the project opens it without asking.
    PLDocument reread;
    // Keychain items are filed under the project's guid, so the file is read directly to learn it;
    // this read asks for no password.
    ASSERT_TRUE(reread.readFromFile(file, false, nullptr));
    ASSERT_TRUE(PLKeyChain::saveItem(sha256Digest(QStringLiteral("open sesame")), reread.project()->guid(),
        PLKeyChain::service(), QStringLiteral("Secret"), nullptr));
    const Opened opened = open(file);
    ASSERT_NE(opened.document, nullptr);
    EXPECT_EQ(openPasswordPanel(), nullptr);
}

// "Remember password" with a keyring whose prompt is cancelled: the project opens, and its window says that the
// password could not be remembered, and why.
TEST_F(DocumentControllerTest, APasswordTheKeyringDidNotKeepIsToldOnTheOpenedWindow)
{
    const QString file = path(QStringLiteral("Locked.plp6"));
    {
        PLDocument document;
        document.project()->setPassword(sha256Digest(QStringLiteral("open sesame")));
        ASSERT_TRUE(document.writeToFile(file, nullptr));
    }
    auto* store = dynamic_cast<PLMemorySecretStore*>(&PLSecretStore::shared());
    // The cast fails for any other kind of store, which stops the test before it could touch a
    // real keyring.
    ASSERT_NE(store, nullptr);
    store->setForcedStatus(PLSecretStore::InteractionNotAllowed);
    auto finished = std::make_shared<std::optional<PLDocument*>>();
    controller->openDocumentWithContentsOfURL(
        file, true, [finished](PLDocument* document, bool, const PLError&) { *finished = document; });
    ASSERT_TRUE(QTest::qWaitFor([] { return openPasswordPanel() != nullptr; }, TestWaitBoundMs));
    PLPasswordEntrySheetController* panel = openPasswordPanel();
    panel->edtPassword()->setText(QStringLiteral("open sesame"));
    panel->cbRememberPassword()->setChecked(true);
    panel->btnOk()->click();
    ASSERT_TRUE(QTest::qWaitFor([finished] { return finished->has_value(); }, TestWaitBoundMs));
    // The forced status is lifted only after the opening has finished, so it covers the attempt to
    // save. It must be lifted before the lookup at the end, or that could fail for the same reason
    // and prove nothing.
    store->setForcedStatus(PLSecretStore::Success);
    ASSERT_NE(finished->value(), nullptr);
    PLDocumentWindow* window = controller->windowForDocument(finished->value());
    ASSERT_NE(window, nullptr);
    const QString alert = window->controller()->lastAlertText();
    // The alert begins with the general message and also holds the reason for the locked keyring,
    // compared through the string table rather than as fixed text.
    EXPECT_TRUE(alert.startsWith(PLKeyChain::passwordNotRememberedText())) << alert.toStdString();
    EXPECT_TRUE(alert.contains(
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLPasswordNotRememberedLocked"))))
        << alert.toStdString();
    // An invalid variant means that no digest was stored, although the project itself opened.
    EXPECT_FALSE(
        PLKeyChain::itemForKey(finished->value()->project()->guid(), PLKeyChain::service(), nullptr).isValid());
}

} // namespace
