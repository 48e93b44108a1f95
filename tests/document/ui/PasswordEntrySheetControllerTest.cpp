/*
 * Drives the password sheet with simulated keys and clicks and checks what it shows and which
 * number its callback gets: 1 for the right password, 0 for Cancel. The sheet receives a digest of
 * the expected password, never the plain text, and a remembered digest lands in the shared secret
 * store. The fixture swaps that process-wide store for one in memory before each test, so a test
 * can read back or disable what the sheet uses.
 */
#include "controls/ui/PLWindowFit.h"
#include "document/PLKeyChain.h"
#include "document/ui/PLPasswordEntrySheetController.h"
#include "foundation/PLStringExtensions.h"
#include "platform/PLSecretStore.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PasswordEntrySheetDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture keeps its own pointer to the object it shares, so a test can change the
        // store's state while the sheet reaches it through the shared slot.
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
    }
    void TearDown() override
    {
        // The handler set by a test captures a local variable by reference, so it has to go before
        // another test opens a sheet. The new store drops saved digests and a forced unavailable
        // state.
        PLPasswordEntrySheetController::setWillShowHandler({});
        PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>());
    }

    std::shared_ptr<PLMemorySecretStore> m_store;
};

TEST_F(PasswordEntrySheetDialog, OpensTakesTheTypedPasswordAndEndsWithOne)
{
    int hidden = 0;
    PLPasswordEntrySheetController::setWillShowHandler([&] { ++hidden; });
    QList<int> results;
    // QPointer turns null when the sheet is destroyed, which the last check relies on; a plain
    // pointer would dangle there.
    QPointer<PLPasswordEntrySheetController> sheet = PLPasswordEntrySheetController::showModalWithHash(
        sha256Digest(QStringLiteral("open sesame")), QStringLiteral("a door"), QStringLiteral("guid-3"),
        QStringLiteral("Plan"), nullptr, [&](int result, const QString&) { results.append(result); });
    ASSERT_TRUE(sheet);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->edtPassword()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sheet->cbRememberPassword()->isChecked());
    EXPECT_TRUE(sheet->lblPasswordError()->isHidden());
    EXPECT_TRUE(sheet->passwordHintView()->isHidden());

    // Three wrong passwords: the error, then the hint as well; typing hides the error only.
    for (int i = 0; i < 3; ++i) {
        // Emptying the field makes every attempt exactly "wrong", whatever the previous one left
        // behind.
        sheet->edtPassword()->clear();
        QTest::keyClicks(sheet->edtPassword(), QStringLiteral("wrong"));
        QTest::mouseClick(sheet->btnOk(), Qt::LeftButton);
    }
    EXPECT_FALSE(sheet->lblPasswordError()->isHidden());
    EXPECT_FALSE(sheet->passwordHintView()->isHidden());
    EXPECT_EQ(sheet->edtPasswordHint()->text(), QStringLiteral("a door"));
    QTest::keyClick(sheet->edtPassword(), Qt::Key_Backspace);
    EXPECT_TRUE(sheet->lblPasswordError()->isHidden());
    EXPECT_FALSE(sheet->passwordHintView()->isHidden());
    // A refused password keeps the sheet open, so the callback has not run yet.
    EXPECT_TRUE(results.isEmpty());

    sheet->edtPassword()->clear();
    QTest::keyClicks(sheet->edtPassword(), QStringLiteral("open sesame"));
    // The box must be ticked before Return, because accepting the password ends the sheet.
    sheet->cbRememberPassword()->setChecked(true);
    QTest::keyClick(sheet->edtPassword(), Qt::Key_Return);
    EXPECT_EQ(results, QList<int> { 1 });
    EXPECT_EQ(PLKeyChain::itemForKey(QStringLiteral("guid-3"), PLKeyChain::service(), nullptr).toString(),
        sha256Digest(QStringLiteral("open sesame")));
    // No event loop is running here, so the deferred deletion is delivered by hand; without this
    // the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
}

TEST_F(PasswordEntrySheetDialog, TheErrorRowKeepsTheFieldsHeightAndTheTitleShowsWhole)
{
    auto* sheet = PLPasswordEntrySheetController::showModalWithHash(sha256Digest(QStringLiteral("x")),
        QStringLiteral("a hint"), QStringLiteral("guid-5"), QStringLiteral("A project with a long title"), nullptr, {});
    // Layout work arrives as posted events, so sizes mean nothing until those have run.
    ASSERT_TRUE(waitForPostedWork("the sheet's layout"));
    EXPECT_GE(sheet->width(), PLWindowFit::widthForTitle(sheet));
    const int fieldHeight = sheet->edtPassword()->sizeHint().height();
    for (int i = 0; i < 3; ++i) {
        // The field is not cleared between rounds: any text that piles up, such as "wrongwrong",
        // still differs from "x".
        QTest::keyClicks(sheet->edtPassword(), QStringLiteral("wrong"));
        QTest::mouseClick(sheet->btnOk(), Qt::LeftButton);
        ASSERT_TRUE(waitForPostedWork("the layout with the error row"));
        // The error row (and then the hint's) appear: the sheet grows instead of squeezing the field.
        EXPECT_GE(sheet->edtPassword()->height(), fieldHeight) << i;
        EXPECT_GE(sheet->edtPasswordHint()->height(), sheet->edtPasswordHint()->sizeHint().height()) << i;
    }
    sheet->btnCancel()->click();
}

TEST_F(PasswordEntrySheetDialog, CancelEndsWithZeroAndAMissingStoreDisablesTheRememberBox)
{
    // The store has to be unavailable before the sheet opens, since the box is checked straight
    // after showing.
    m_store->setUnavailableReason(QStringLiteral("there is no session bus."));
    QList<int> results;
    auto* sheet = PLPasswordEntrySheetController::showModalWithHash(sha256Digest(QStringLiteral("x")), QString(),
        QStringLiteral("guid-4"), QStringLiteral("Plan"), nullptr,
        [&](int result, const QString&) { results.append(result); });
    EXPECT_FALSE(sheet->cbRememberPassword()->isEnabled());
    EXPECT_TRUE(sheet->cbRememberPassword()->toolTip().contains(QStringLiteral("cannot be remembered")));
    QTest::mouseClick(sheet->btnCancel(), Qt::LeftButton);
    EXPECT_EQ(results, QList<int> { 0 });
}

} // namespace
