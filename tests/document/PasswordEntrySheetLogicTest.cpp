/*
 * Drives the password sheet's logic without a window, with an in-memory secret store in place of
 * the shared one. Typed text goes through ok(), which compares it with an expected digest; the
 * tests then read the messages, the hint, the failure count and what the keychain holds.
 * PLKeyChain and m_store reach the same storage, so a test can look at an item directly or force a
 * status that the keychain calls then meet. The store must be in place before the logic is used.
 */
#include "document/PLKeyChain.h"
#include "document/PLPasswordEntrySheetLogic.h"
#include "foundation/PLStringExtensions.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSecretStore.h"

#include <gtest/gtest.h>

namespace {

class PasswordEntrySheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
    }
    // Puts in an empty store instead of the one found before, so neither a remembered item nor a
    // forced status outlives its test.
    void TearDown() override { PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>()); }

    // The error is dropped: callers look only at the value, or at whether the variant is valid.
    static QVariant remembered(const QString& guid)
    {
        return PLKeyChain::itemForKey(guid, PLKeyChain::service(), nullptr);
    }

    std::shared_ptr<PLMemorySecretStore> m_store;
    // The logic is given the digest of the password, never the password itself; "right" is the
    // text that matches.
    const QString m_hash = sha256Digest(QStringLiteral("right"));
};

TEST_F(PasswordEntrySheet, TypedPasswordsGiveTheirMessagesAndTheHintFromTheThirdFailure)
{
    // The rows run in order on one logic object, so each builds on those before it. Empty input
    // shows a message but is not counted: the count stays 0 in the first row and 3 in the fifth.
    // "Right" differs from "right" only in its case and still counts, as failure 2. Acceptance
    // resets neither the count nor the hint.
    const struct
    {
        const char* typed;
        bool accepted;
        const char* error; // key of the message shown, null for none
        bool hintVisible;
        int64_t failures;
    } steps[] = {
        { "", false, "EmptyPasswordLabel", false, 0 },
        { "wrong", false, "PasswordErrorLabel", false, 1 },
        { "Right", false, "PasswordErrorLabel", false, 2 },
        { "wrong again", false, "PasswordErrorLabel", true, 3 },
        { "", false, "EmptyPasswordLabel", true, 3 },
        { "right", true, nullptr, true, 3 },
    };
    PLPasswordEntrySheetLogic logic(
        m_hash, QStringLiteral("the usual"), QStringLiteral("guid-1"), QStringLiteral("Plan"));
    EXPECT_EQ(logic.titleText(), QString::fromUtf8("The project \u201cPlan\u201d is protected by a password."));
    EXPECT_FALSE(logic.isErrorVisible());
    EXPECT_FALSE(logic.isHintVisible());
    for (const auto& step : steps) {
        const auto outcome = logic.ok(QString::fromUtf8(step.typed), false);
        EXPECT_EQ(outcome == PLPasswordEntrySheetLogic::Outcome::Accepted, step.accepted) << step.typed;
        EXPECT_EQ(logic.isErrorVisible(), step.error != nullptr) << step.typed;
        // The text is compared only where a message is expected; an accepted row checks just that
        // none is visible.
        if (step.error) {
            EXPECT_EQ(logic.errorText(), PLPasswordEntrySheetLogic::text(step.error)) << step.typed;
        }
        EXPECT_EQ(logic.isHintVisible(), step.hintVisible) << step.typed;
        EXPECT_EQ(logic.failureCount(), step.failures) << step.typed;
    }
}

TEST_F(PasswordEntrySheet, TypingHidesTheErrorButNotTheHintAndAnEmptyHintStaysHidden)
{
    PLPasswordEntrySheetLogic withHint(m_hash, QStringLiteral("hint"), QString(), QStringLiteral("Plan"));
    PLPasswordEntrySheetLogic withoutHint(m_hash, QString(), QString(), QStringLiteral("Plan"));
    // Three failures, because the hint first appears with the third.
    for (int i = 0; i < 3; ++i) {
        withHint.ok(QStringLiteral("no"), false);
        withoutHint.ok(QStringLiteral("no"), false);
    }
    // Only one of the two sheets is told of the typing. The other keeps its error, which shows
    // that the typing is what hides it.
    withHint.passwordTextDidChange();
    EXPECT_FALSE(withHint.isErrorVisible());
    EXPECT_TRUE(withHint.isHintVisible());
    EXPECT_TRUE(withoutHint.isErrorVisible());
    EXPECT_FALSE(withoutHint.isHintVisible());
}

TEST_F(PasswordEntrySheet, TheRightPasswordRemembersOrForgetsTheDigest)
{
    const QString guid = QStringLiteral("guid-2");
    PLPasswordEntrySheetLogic remember(m_hash, QString(), guid, QStringLiteral("Plan"));
    ASSERT_EQ(remember.ok(QStringLiteral("right"), true), PLPasswordEntrySheetLogic::Outcome::Accepted);
    EXPECT_EQ(remembered(guid).toString(), m_hash);
    PLSecretItem item;
    // If nothing is found the item keeps its empty label, and the comparison below fails.
    m_store->find({ guid, PLKeyChain::service(), {} }, &item);
    EXPECT_EQ(item.label, QStringLiteral("Plenko - Plan"));

    // The box off removes what was remembered, so that the next opening asks again.
    PLPasswordEntrySheetLogic forget(m_hash, QString(), guid, QStringLiteral("Plan"));
    // Uses the same GUID as above, so there is an item to remove.
    ASSERT_EQ(forget.ok(QStringLiteral("right"), false), PLPasswordEntrySheetLogic::Outcome::Accepted);
    EXPECT_FALSE(remembered(guid).isValid());

    // Without a GUID nothing is stored; a failing store does not stop the opening.
    PLPasswordEntrySheetLogic noGuid(m_hash, QString(), QString(), QStringLiteral("Plan"));
    EXPECT_EQ(noGuid.ok(QStringLiteral("right"), true), PLPasswordEntrySheetLogic::Outcome::Accepted);
    // Zero covers two things: the item of guid-2 was removed, and the sheet without a GUID added
    // none.
    EXPECT_EQ(m_store->count(), 0);
    m_store->setForcedStatus(PLSecretStore::InteractionNotAllowed);
    PLPasswordEntrySheetLogic locked(m_hash, QString(), guid, QStringLiteral("Plan"));
    EXPECT_EQ(locked.ok(QStringLiteral("right"), true), PLPasswordEntrySheetLogic::Outcome::Accepted);
}

// The right password opens the document whatever the keychain does; when the keychain does not keep it (its
// prompt cancelled, or a failure of its own) the panel knows why, in words, for the opening to tell.
TEST_F(PasswordEntrySheet, APasswordTheKeychainDidNotKeepSaysWhy)
{
    const QString guid = QStringLiteral("guid-6");
    const auto errorText
        = [](const char* key) { return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key)); };
    // An empty failure means there is nothing to tell, either because the password was kept or
    // because keeping it was not asked for.
    const struct
    {
        const char* name;
        int32_t status;
        bool remember;
        QString failure;
    } cases[] = {
        { "kept", PLSecretStore::Success, true, {} },
        { "prompt cancelled", PLSecretStore::InteractionNotAllowed, true, errorText("PLPasswordNotRememberedLocked") },
        { "store failure", PLSecretStore::InternalError, true,
            errorText("PLPasswordNotRememberedFailed")
                .arg(PLKeyChain::errorForResultCode(PLSecretStore::InternalError, guid, PLKeyChain::service())
                         .localizedDescription()) },
        // Forgetting is never a failure: a password not kept is forgotten already.
        { "forgotten while locked", PLSecretStore::InteractionNotAllowed, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->setForcedStatus(c.status);
        PLPasswordEntrySheetLogic logic(m_hash, QString(), guid, QStringLiteral("Plan"));
        EXPECT_EQ(logic.ok(QStringLiteral("right"), c.remember), PLPasswordEntrySheetLogic::Outcome::Accepted);
        EXPECT_EQ(logic.rememberFailure(), c.failure);
        // Catches a message whose placeholder was left unfilled.
        EXPECT_FALSE(logic.rememberFailure().contains(QStringLiteral("%1")));
        // The forced status has to be lifted before the lookup, which would otherwise meet it too
        // and tell nothing about what was stored.
        m_store->setForcedStatus(PLSecretStore::Success);
        // True for the first row alone: the last row also has no failure, but there remember is
        // false.
        EXPECT_EQ(remembered(guid).isValid(), c.remember && c.failure.isEmpty());
        // All rows share one GUID, so an item left by "kept" would make the later rows find a
        // password they did not store.
        PLKeyChain::deleteItemForKey(guid, PLKeyChain::service(), nullptr);
    }
}

} // namespace
