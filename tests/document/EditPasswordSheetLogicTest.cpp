/*
 * Exercises the logic behind the sheet that sets, changes or removes a project's password, without
 * showing the sheet. A Logic object works on the project it is given, and its button calls return
 * Stay with a message, Cancelled, or Changed once the project is updated. The project holds a
 * digest of the password, and the remember box decides whether that digest also goes into the
 * shared secret store under the project's guid. Undo and the alert for a digest that was not
 * stored are covered too.
 */
#include "document/PLDocument.h"
#include "document/PLEditPasswordSheetLogic.h"
#include "document/PLKeyChain.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "platform/PLSecretStore.h"
#include "platform/PLUndoManager.h"
#include "support/TestWindowController.h"

#include <gtest/gtest.h>

namespace {

using Logic = PLEditPasswordSheetLogic;

// Gives each test its own document, an empty in-memory secret store and a counter of handler
// calls. The shared store and the handler are not members of the fixture and would outlast it, so
// TearDown has to reset both.
class EditPasswordSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
        project()->setGuid(QStringLiteral("guid-edit"));
        project()->setTitle(QStringLiteral("Plan"));
        Logic::setPasswordDidChangeHandler([this](PLProject*) { ++m_menuUpdates; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, which is destroyed after the test; a call made later
        // would write to a counter that no longer exists.
        Logic::setPasswordDidChangeHandler({});
        PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>());
    }

    PLProject* project() const { return m_document.project(); }
    // Writes the digest straight into the project, past the sheet. This must leave nothing to
    // undo, because the refusal test expects canUndo to be false after it.
    void protect(const QString& password)
    {
        project()->setPassword(sha256Digest(password));
        project()->setPasswordHint(QStringLiteral("old hint"));
    }
    QVariant remembered() const { return PLKeyChain::itemForKey(project()->guid(), PLKeyChain::service(), nullptr); }

    PLDocument m_document;
    std::shared_ptr<PLMemorySecretStore> m_store;
    int m_menuUpdates = 0;
};

TEST_F(EditPasswordSheet, TheTwoLayouts)
{
    Logic set(project());
    EXPECT_EQ(set.layout(), Logic::Layout::Set);
    EXPECT_EQ(set.title(), Logic::text("TitleSetPassword"));
    EXPECT_FALSE(set.isOldPasswordRowVisible());
    EXPECT_EQ(set.newPasswordLabel(), Logic::text("PasswordLabel"));
    EXPECT_EQ(set.newPasswordTop(), 60);
    // Without a password there is nothing to remove, so Cancel sits in the middle and the left
    // button is hidden. In the Change layout Cancel moves to the left and the middle button
    // removes the password, so what middle() does depends on the layout.
    EXPECT_FALSE(set.isLeftButtonVisible());
    EXPECT_EQ(set.middleButtonTitle(), QStringLiteral("Cancel"));
    EXPECT_EQ(set.rightButtonTitle(), Logic::text("SetPasswordTitle"));
    EXPECT_FALSE(set.rememberInitially());

    protect(QStringLiteral("old"));
    Logic change(project());
    EXPECT_EQ(change.layout(), Logic::Layout::Change);
    EXPECT_EQ(change.title(), Logic::text("TitleEditPassword"));
    EXPECT_TRUE(change.isOldPasswordRowVisible());
    EXPECT_EQ(change.newPasswordLabel(), Logic::text("NewPasswordLabel"));
    EXPECT_EQ(change.newPasswordTop(), 99);
    EXPECT_EQ(change.leftButtonTitle(), QStringLiteral("Cancel"));
    EXPECT_EQ(change.middleButtonTitle(), Logic::text("RemovePasswordTitle"));
    EXPECT_EQ(change.rightButtonTitle(), Logic::text("ChangePasswordTitle"));
    EXPECT_FALSE(change.rememberInitially());
    // Any remembered value switches the box on.
    PLKeyChain::saveItem(QStringLiteral("another digest"), project()->guid(), PLKeyChain::service(), nullptr);
    EXPECT_TRUE(Logic(project()).rememberInitially());
}

TEST_F(EditPasswordSheet, RefusalsKeepTheSheetWithTheirMessageAndChangeNothing)
{
    protect(QStringLiteral("old"));
    const QString before = project()->password();
    // A null error name means that message must stay hidden. The first two rows have matching new
    // passwords, so only the old one can be refused; the others give the right old password. An
    // empty new password is refused even though its verification is equal, and "New" does not
    // match "new".
    const struct
    {
        const char* oldPassword;
        const char* newPassword;
        const char* verify;
        const char* oldError;
        const char* newError;
        Logic::Field focus;
    } cases[] = {
        { "", "new", "new", "WrongPasswordLabel", nullptr, Logic::Field::OldPassword },
        { "wrong", "new", "new", "WrongPasswordLabel", nullptr, Logic::Field::OldPassword },
        { "old", "", "", nullptr, "EmptyPasswordLabel", Logic::Field::NewPassword },
        { "old", "new", "", nullptr, "PasswordsDontMatchLabel", Logic::Field::VerifyPassword },
        { "old", "new", "New", nullptr, "PasswordsDontMatchLabel", Logic::Field::VerifyPassword },
    };
    for (const auto& c : cases) {
        Logic logic(project());
        // The remember box is on in these calls, so the empty store checked after the loop shows
        // that a refused call stores nothing.
        EXPECT_EQ(logic.right(QLatin1String(c.oldPassword), QLatin1String(c.newPassword), QLatin1String(c.verify),
                      QStringLiteral("hint"), true),
            Logic::Outcome::Stay)
            << c.oldPassword << "/" << c.newPassword << "/" << c.verify;
        EXPECT_EQ(logic.isOldErrorVisible(), c.oldError != nullptr) << c.oldPassword;
        if (c.oldError) {
            EXPECT_EQ(logic.oldErrorText(), Logic::text(c.oldError));
        }
        EXPECT_EQ(logic.isNewErrorVisible(), c.newError != nullptr) << c.newPassword;
        if (c.newError) {
            EXPECT_EQ(logic.newErrorText(), Logic::text(c.newError));
        }
        EXPECT_EQ(logic.focusField(), c.focus);
    }
    Logic remove(project());
    // Removing needs the old password as well. A wrong one keeps the sheet open, and editing that
    // field hides the message again.
    EXPECT_EQ(remove.middle(QStringLiteral("wrong")), Logic::Outcome::Stay);
    EXPECT_TRUE(remove.isOldErrorVisible());
    remove.textDidChange(Logic::Field::OldPassword);
    EXPECT_FALSE(remove.isOldErrorVisible());
    EXPECT_EQ(project()->password(), before);
    EXPECT_EQ(m_store->count(), 0);
    EXPECT_EQ(m_menuUpdates, 0);
    EXPECT_FALSE(m_document.undoManager()->canUndo());

    // A verification that differs refuses in the Set layout too.
    project()->setPassword(QString());
    Logic set(project());
    EXPECT_EQ(set.right(QString(), QStringLiteral("a"), QStringLiteral("b"), QString(), false), Logic::Outcome::Stay);
    EXPECT_EQ(set.newErrorText(), Logic::text("PasswordsDontMatchLabel"));
    set.textDidChange(Logic::Field::VerifyPassword);
    EXPECT_FALSE(set.isNewErrorVisible());
    EXPECT_EQ(set.middle(QString()), Logic::Outcome::Cancelled);
}

TEST_F(EditPasswordSheet, SetChangeAndRemoveFollowTheRememberBox)
{
    Logic set(project());
    ASSERT_EQ(set.right(QString(), QStringLiteral("first"), QStringLiteral("first"), QStringLiteral("hint"), true),
        Logic::Outcome::Changed);
    EXPECT_EQ(project()->password(), sha256Digest(QStringLiteral("first")));
    EXPECT_EQ(project()->passwordHint(), QStringLiteral("hint"));
    EXPECT_TRUE(project()->rememberPasswordInKeyChain());
    // The store receives the same digest the project holds, not the typed password.
    EXPECT_EQ(remembered().toString(), project()->password());
    EXPECT_EQ(m_menuUpdates, 1);

    // Changing with the box off forgets the remembered digest; an empty hint field stores an empty hint.
    Logic change(project());
    EXPECT_TRUE(change.rememberInitially());
    ASSERT_EQ(
        change.right(QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("second"), QString(), false),
        Logic::Outcome::Changed);
    EXPECT_EQ(project()->password(), sha256Digest(QStringLiteral("second")));
    EXPECT_TRUE(project()->passwordHint().isEmpty());
    EXPECT_FALSE(project()->rememberPasswordInKeyChain());
    EXPECT_FALSE(remembered().isValid());

    // Removing takes digest and hint away and deletes the remembered item.
    PLKeyChain::saveItem(project()->password(), project()->guid(), PLKeyChain::service(), nullptr);
    Logic remove(project());
    ASSERT_EQ(remove.middle(QStringLiteral("second")), Logic::Outcome::Changed);
    EXPECT_TRUE(project()->password().isEmpty());
    EXPECT_TRUE(project()->passwordHint().isEmpty());
    EXPECT_FALSE(remembered().isValid());
    EXPECT_EQ(m_menuUpdates, 3);
    EXPECT_EQ(Logic(project()).layout(), Logic::Layout::Set);
}

// Calls changeProjectPassword on the project directly, so the sheet and its fixture are not
// needed. Undo and redo move password and hint together, as one step.
TEST(ProjectPassword, AChangeIsUndoneAndRedoneWithoutTheRememberSwitch)
{
    PLDocument document;
    PLProject* project = document.project();
    PLUndoManager* undo = document.undoManager();
    const QString first = sha256Digest(QStringLiteral("first"));
    const QString second = sha256Digest(QStringLiteral("second"));

    project->changeProjectPassword(first, QStringLiteral("one"), true);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Password"));
    undo->undo();
    // Undoing the first password removes password and hint.
    EXPECT_TRUE(project->password().isNull());
    EXPECT_TRUE(project->passwordHint().isNull());
    // Undo leaves the switch where the last change put it. The same holds further down: the second
    // change turns it off, and going back to the first password, which was set with it on, does
    // not turn it on again.
    EXPECT_TRUE(project->rememberPasswordInKeyChain());
    undo->redo();
    EXPECT_EQ(project->password(), first);
    EXPECT_EQ(project->passwordHint(), QStringLiteral("one"));

    project->changeProjectPassword(second, QString(), false);
    undo->undo();
    EXPECT_EQ(project->password(), first);
    EXPECT_EQ(project->passwordHint(), QStringLiteral("one"));
    EXPECT_FALSE(project->rememberPasswordInKeyChain());
    undo->redo();
    EXPECT_EQ(project->password(), second);
    // Null and not merely empty: the hint was passed as a null QString, and redo must bring back
    // the same.
    EXPECT_TRUE(project->passwordHint().isNull());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Password"));
}

// A new password the keychain does not keep (its prompt cancelled) is set all the same, and the window says
// why it is not remembered.
TEST_F(EditPasswordSheet, ANewPasswordTheKeychainDidNotKeepIsToldOnTheWindow)
{
    TestWindowController window;
    m_document.setController(&window);
    // Forces a failing status on the store, so the digest is not kept while the change to the
    // project still goes through.
    m_store->setForcedStatus(PLSecretStore::InteractionNotAllowed);
    Logic set(project());
    EXPECT_EQ(
        set.right(QString(), QStringLiteral("new"), QStringLiteral("new"), QString(), true), Logic::Outcome::Changed);
    EXPECT_EQ(project()->password(), sha256Digest(QStringLiteral("new")));
    ASSERT_EQ(window.alerts.size(), 1);
    EXPECT_EQ(window.alerts[0].text, PLKeyChain::passwordNotRememberedText());
    EXPECT_FALSE(window.alerts[0].informative.isEmpty());

    // Kept, or not to be remembered: nothing to tell.
    m_store->setForcedStatus(PLSecretStore::Success);
    Logic change(project());
    // Each call gives the password set by the call before it as the old one: "new", then "newer".
    // The first is remembered successfully and the second has the box off, so neither adds an
    // alert and the count stays at 1.
    change.right(QStringLiteral("new"), QStringLiteral("newer"), QStringLiteral("newer"), QString(), true);
    Logic forget(project());
    forget.right(QStringLiteral("newer"), QStringLiteral("newest"), QStringLiteral("newest"), QString(), false);
    EXPECT_EQ(window.alerts.size(), 1);
    // The window is local to this test and is destroyed before the fixture's document, so the
    // document must let go of its pointer first.
    m_document.setController(nullptr);
}

} // namespace
