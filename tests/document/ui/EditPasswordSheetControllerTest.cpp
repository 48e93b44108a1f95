/*
 * Drives the password sheet of a project with simulated typing and clicks, then looks at the
 * project, the keychain and the undo manager. runSheetForProject returns the sheet at once and
 * reports its end through a callback: 1 for a change made, 0 for Cancel. A refused entry shows an
 * error label and reports nothing. The project holds the digest of the password and not its text,
 * and a remembered password is the same digest, stored in the keychain under the project's guid.
 */
#include "controls/ui/PLWindowFit.h"
#include "document/PLDocument.h"
#include "document/PLKeyChain.h"
#include "document/ui/PLEditPasswordSheetController.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "platform/PLSecretStore.h"
#include "platform/PLUndoManager.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Gives each test a project with a fixed guid and an empty secret store in memory, which the
// keychain calls then use. The store has to be shared before a sheet runs, because a remembered
// password found under the guid ticks the sheet's check box.
class EditPasswordSheetDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
        m_document.project()->setGuid(QStringLiteral("guid-dialog"));
        m_document.project()->setTitle(QStringLiteral("Plan"));
    }
    // Shares a new store instead of leaving the fixture's in place, so that nothing a test
    // remembered reaches the next one.
    void TearDown() override { PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>()); }

    // Declared before the window and so destroyed after it: the project outlives the window the
    // sheets were run on.
    PLDocument m_document;
    QWidget m_window;
    std::shared_ptr<PLMemorySecretStore> m_store;
};

TEST_F(EditPasswordSheetDialog, SetsAPasswordTypedTwiceAndRemembersIt)
{
    m_window.show();
    // A list rather than a flag, so that a callback that came twice would be noticed.
    QList<int> results;
    auto* sheet = PLEditPasswordSheetController::runSheetForProject(
        m_document.project(), &m_window, [&](int result) { results.append(result); });
    EXPECT_TRUE(sheet->isVisible());
    // The project has no password yet, so the sheet asks for no old one.
    EXPECT_TRUE(sheet->edtOldPassword()->isHidden());
    EXPECT_TRUE(sheet->btnLeft()->isHidden());
    EXPECT_EQ(sheet->edtNewPassword()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(sheet->edtVerifyPassword()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sheet->cbRememberPassword()->isChecked());

    QTest::keyClicks(sheet->edtNewPassword(), QStringLiteral("harbour"));
    QTest::keyClicks(sheet->edtVerifyPassword(), QStringLiteral("harbor"));
    QTest::mouseClick(sheet->btnRight(), Qt::LeftButton);
    EXPECT_FALSE(sheet->lblNewPasswordError()->isHidden());
    EXPECT_TRUE(results.isEmpty());
    // The first change of the field hides the error, although "harbour" and "harbo" still differ.
    // The entries are compared again at the next click.
    QTest::keyClick(sheet->edtVerifyPassword(), Qt::Key_Backspace);
    EXPECT_TRUE(sheet->lblNewPasswordError()->isHidden());
    sheet->edtVerifyPassword()->clear();
    QTest::keyClicks(sheet->edtVerifyPassword(), QStringLiteral("harbour"));
    QTest::keyClicks(sheet->edtPasswordHint(), QStringLiteral("water"));
    sheet->cbRememberPassword()->setChecked(true);
    QTest::mouseClick(sheet->btnRight(), Qt::LeftButton);

    // The single entry also shows that the refused click before it reported nothing.
    EXPECT_EQ(results, QList<int> { 1 });
    EXPECT_EQ(m_document.project()->password(), sha256Digest(QStringLiteral("harbour")));
    EXPECT_EQ(m_document.project()->passwordHint(), QStringLiteral("water"));
    EXPECT_EQ(PLKeyChain::itemForKey(QStringLiteral("guid-dialog"), PLKeyChain::service(), nullptr).toString(),
        sha256Digest(QStringLiteral("harbour")));
    // The new password is an undoable change of the document.
    EXPECT_TRUE(m_document.undoManager()->canUndo());
}

TEST_F(EditPasswordSheetDialog, ChangeLayoutRefusesAWrongOldPasswordAndRemovesWithTheRightOne)
{
    // Set before the sheet is made, since the project's password decides whether the field for the
    // old one is shown.
    m_document.project()->setPassword(sha256Digest(QStringLiteral("old")));
    PLKeyChain::saveItem(
        m_document.project()->password(), QStringLiteral("guid-dialog"), PLKeyChain::service(), nullptr);
    QList<int> results;
    auto* sheet = PLEditPasswordSheetController::runSheetForProject(
        m_document.project(), &m_window, [&](int result) { results.append(result); });
    EXPECT_FALSE(sheet->edtOldPassword()->isHidden());
    EXPECT_TRUE(sheet->cbRememberPassword()->isChecked());
    EXPECT_TRUE(sheet->edtPasswordHint()->text().isEmpty());

    QTest::keyClicks(sheet->edtOldPassword(), QStringLiteral("wrong"));
    // The middle button removes the password. It needs only the old one, so the fields for a new
    // one stay empty.
    QTest::mouseClick(sheet->btnMiddle(), Qt::LeftButton);
    EXPECT_FALSE(sheet->lblOldPasswordError()->isHidden());
    EXPECT_TRUE(results.isEmpty());

    sheet->edtOldPassword()->clear();
    QTest::keyClicks(sheet->edtOldPassword(), QStringLiteral("old"));
    EXPECT_TRUE(sheet->lblOldPasswordError()->isHidden());
    QTest::mouseClick(sheet->btnMiddle(), Qt::LeftButton);
    EXPECT_EQ(results, QList<int> { 1 });
    EXPECT_TRUE(m_document.project()->password().isEmpty());
    // The remembered digest has to go with the password, or the keychain would keep an entry for a
    // project that has none.
    EXPECT_FALSE(PLKeyChain::itemForKey(QStringLiteral("guid-dialog"), PLKeyChain::service(), nullptr).isValid());
}

TEST_F(EditPasswordSheetDialog, ErrorRowsKeepTheFieldsHeightsAndTheTitleShowsWhole)
{
    m_document.project()->setPassword(sha256Digest(QStringLiteral("old")));
    m_window.show();
    auto* sheet = PLEditPasswordSheetController::runSheetForProject(m_document.project(), &m_window, {});
    // Qt lays widgets out in posted events, so sizes can be compared only after these have run.
    ASSERT_TRUE(waitForPostedWork("the sheet's layout"));
    EXPECT_GE(sheet->width(), PLWindowFit::widthForTitle(sheet));
    // A wrong old password and two unequal new ones give the click both reasons for an error at
    // once.
    QTest::keyClicks(sheet->edtOldPassword(), QStringLiteral("wrong"));
    QTest::keyClicks(sheet->edtNewPassword(), QStringLiteral("one"));
    QTest::keyClicks(sheet->edtVerifyPassword(), QStringLiteral("two"));
    QTest::mouseClick(sheet->btnRight(), Qt::LeftButton);
    ASSERT_TRUE(waitForPostedWork("the layout with the error rows"));
    // A layout short of room would squeeze the fields below the height they ask for.
    for (const QLineEdit* field :
        { sheet->edtOldPassword(), sheet->edtNewPassword(), sheet->edtVerifyPassword(), sheet->edtPasswordHint() })
        EXPECT_GE(field->height(), field->sizeHint().height());
    sheet->reject();
}

TEST_F(EditPasswordSheetDialog, CancelEndsWithZeroAndChangesNothing)
{
    m_document.project()->setPassword(sha256Digest(QStringLiteral("old")));
    QList<int> results;
    auto* sheet = PLEditPasswordSheetController::runSheetForProject(
        m_document.project(), &m_window, [&](int result) { results.append(result); });
    // The old password is right, so only the choice of the button keeps the project unchanged.
    QTest::keyClicks(sheet->edtOldPassword(), QStringLiteral("old"));
    QTest::mouseClick(sheet->btnLeft(), Qt::LeftButton);
    EXPECT_EQ(results, QList<int> { 0 });
    EXPECT_EQ(m_document.project()->password(), sha256Digest(QStringLiteral("old")));
    // The direct setPassword above leaves no undo step, so one found here would come from the
    // sheet.
    EXPECT_FALSE(m_document.undoManager()->canUndo());
}

} // namespace
