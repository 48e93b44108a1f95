/*
 * Checks that a change of the project's title reaches the keychain item holding its remembered
 * password. The tests save an item under the project's GUID, change the title with setValue, and
 * read the item's label back from an in-memory store. An item is relabelled while the project has
 * a password and removed when it has none; without an item nothing is created.
 */
#include "document/PLDocument.h"
#include "document/PLKeyChain.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "platform/PLError.h"
#include "platform/PLSecretStore.h"
#include "platform/PLUndoManager.h"

#include <gtest/gtest.h>

namespace {

class ProjectTitleKeychain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members, the document among them, are built before SetUp runs; keychain calls from
        // here on reach m_store.
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
        project.setTitle(QStringLiteral("Old title"));
    }
    void TearDown() override { PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>()); }

    /// The label of the project's item; empty when there is none.
    QString itemLabel() const
    {
        PLSecretItem item;
        const int32_t status = m_store->find(PLSecretQuery { project.guid(), PLKeyChain::service(), QString() }, &item);
        return status == PLSecretStore::Success ? item.label : QString();
    }

    std::shared_ptr<PLMemorySecretStore> m_store;
    PLDocument document;
    // Must stay below document: members are initialised in the order they are declared, and this
    // reference is taken from it.
    PLProject& project = *document.project();
};

} // namespace

TEST_F(ProjectTitleKeychain, ARememberedPasswordFollowsTheTitle)
{
    project.changeProjectPassword(QStringLiteral("digest"), QStringLiteral("hint"), true);
    PLError error;
    ASSERT_TRUE(
        PLKeyChain::saveItem(QStringLiteral("digest"), project.guid(), PLKeyChain::service(), project.title(), &error));
    ASSERT_TRUE(itemLabel().endsWith(QStringLiteral("Old title")));

    ASSERT_TRUE(project.setValue(QStringLiteral("New title"), PLProjectTitleKey, true, true));
    // Only the end is compared, since the label may carry other text before the title.
    EXPECT_TRUE(itemLabel().endsWith(QStringLiteral("New title"))) << itemLabel().toStdString();
    // The new label must leave the stored secret as it was.
    EXPECT_EQ(
        PLKeyChain::itemForKey(project.guid(), PLKeyChain::service(), &error).toString(), QStringLiteral("digest"));
    // Undo goes through the same step.
    document.undoManager()->undo();
    // One undo takes back the title, and the label has to follow.
    EXPECT_TRUE(itemLabel().endsWith(QStringLiteral("Old title"))) << itemLabel().toStdString();
}

TEST_F(ProjectTitleKeychain, AnItemWithoutAPasswordGoesAway)
{
    PLError error;
    ASSERT_TRUE(
        PLKeyChain::saveItem(QStringLiteral("digest"), project.guid(), PLKeyChain::service(), project.title(), &error));
    // The point of this case: an item exists although the project has no password.
    ASSERT_TRUE(project.password().isEmpty());
    ASSERT_TRUE(project.setValue(QStringLiteral("New title"), PLProjectTitleKey, true, true));
    EXPECT_EQ(m_store->count(), 0);
}

TEST_F(ProjectTitleKeychain, WithoutARememberedItemTheKeychainIsNotTouched)
{
    // The project does have a password here, so the missing item is the only reason for the store
    // to stay empty.
    project.changeProjectPassword(QStringLiteral("digest"), QString(), false);
    ASSERT_TRUE(project.setValue(QStringLiteral("New title"), PLProjectTitleKey, true, true));
    EXPECT_EQ(m_store->count(), 0);
    EXPECT_EQ(project.title(), QStringLiteral("New title"));

    // A store that refuses every operation leaves the title change as it is.
    m_store->setForcedStatus(PLSecretStore::InteractionNotAllowed);
    EXPECT_TRUE(project.setValue(QStringLiteral("Third"), PLProjectTitleKey, true, true));
    EXPECT_EQ(project.title(), QStringLiteral("Third"));
}
