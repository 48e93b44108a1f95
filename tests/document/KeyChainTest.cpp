/*
 * Exercises PLKeyChain end to end: save, read, label, delete, error mapping, locked keyrings, and
 * the digest a password is reduced to. PLKeyChain works on whatever store PLSecretStore::setShared
 * installed last, so a test first installs its store and then calls the key chain; that
 * process-wide slot is the state the tests share. One table of steps runs against both the
 * in-memory store and a libsecret store. The Secret Service tests start this same program again as
 * a child with a changed environment, and a variable tells the child which half of the test to
 * run. The parent then judges the child by its exit code and its printed gtest output.
 */
#include "document/PLKeyChain.h"
#include "foundation/PLStringExtensions.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSecretStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Set only for the child processes, to "keyring" or "nobus". Each Secret Service test compares it
// with its own mode: on a match it runs the real checks, otherwise it acts as the parent that
// starts the child.
const char* const KeyringChildVariable = "PLENKO_KEYRING_CHILD";

// A random key for each call, so items of one test cannot be mistaken for those of another, even
// in a store that outlives a test.
QString newKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Asks the shared store directly, because PLKeyChain's reads hand back data but no label. The
// status of the lookup is dropped; the caller's comparison of the label is the check.
QString labelOf(const QString& key)
{
    PLSecretItem item;
    PLSecretStore::shared().find({ key, PLKeyChain::service(), {} }, &item);
    return item.label;
}

/// Save, read, raw read, update, delete and delete twice against whatever store is installed.
void runKeyChainStoreTable()
{
    // The steps all work on this one key and build on each other, so their order matters. A
    // failing ASSERT here leaves only this function, not the test that called it.
    const QString key = newKey();
    const QString service = PLKeyChain::service();
    PLError error;

    // Never saved: nothing, and the not-found status with its text.
    EXPECT_FALSE(PLKeyChain::itemForKey(key, service, &error).isValid());
    EXPECT_EQ(error.domain(), QStringLiteral("com.plenko.Plenko.keychain"));
    EXPECT_EQ(error.code(), -25300);
    EXPECT_EQ(error.localizedDescription(),
        QStringLiteral("Item with key '%1' for service '%2' could not be found in the keychain.").arg(key, service));
    // Null, not merely empty: QByteArray tells the two apart, so a missing item differs from an
    // item holding no bytes.
    EXPECT_TRUE(PLKeyChain::rawDataForKey(key, service, &error).isNull());

    // Save, read, and the raw bytes are the keyed archive of the text.
    const QString digest = sha256Digest(QStringLiteral("secret"));
    ASSERT_TRUE(PLKeyChain::saveItem(digest, key, service, QStringLiteral("Office move"), &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(PLKeyChain::itemForKey(key, service, &error).toString(), digest);
    // Compares with a fresh archive of the same text, so archiving equal values has to give equal
    // bytes.
    EXPECT_EQ(PLKeyChain::rawDataForKey(key, service, &error), PLArchiveWriter::archivedData(digest));
    EXPECT_EQ(labelOf(key), QStringLiteral("Plenko - Office move"));

    // Saving again replaces data and label of the one item; without a display name the label is "Plenko".
    const QString other = sha256Digest(QStringLiteral("other"));
    ASSERT_TRUE(PLKeyChain::saveItem(other, key, service, QStringLiteral("Renamed"), &error));
    EXPECT_EQ(PLKeyChain::itemForKey(key, service, &error).toString(), other);
    EXPECT_EQ(labelOf(key), QStringLiteral("Plenko - Renamed"));
    // The overload without a display name also has to overwrite the label, or "Plenko - Renamed"
    // would remain from the save before.
    ASSERT_TRUE(PLKeyChain::saveItem(digest, key, service, &error));
    EXPECT_EQ(labelOf(key), QStringLiteral("Plenko"));

    // Any archived property-list value comes back.
    const QVariantMap map { { QStringLiteral("digest"), digest }, { QStringLiteral("count"), 3 },
        { QStringLiteral("names"), QVariantList { QStringLiteral("a"), QStringLiteral("b") } } };
    // Replaces the string stored under the key by a map, so an update may change the type of the
    // value too. The nested list shows that containers survive inside containers.
    ASSERT_TRUE(PLKeyChain::saveItem(map, key, service, &error));
    EXPECT_EQ(PLKeyChain::itemForKey(key, service, &error).toMap().value(QStringLiteral("names")).toList().size(), 2);

    // Saving nothing deletes.
    EXPECT_TRUE(PLKeyChain::saveItem(QVariant(), key, service, &error));
    EXPECT_FALSE(PLKeyChain::itemForKey(key, service, &error).isValid());
    EXPECT_EQ(error.code(), -25300);

    // Delete, then delete again: the second answers NO with the "does not exist" text over the mapped error.
    ASSERT_TRUE(PLKeyChain::saveItem(digest, key, service, &error));
    EXPECT_TRUE(PLKeyChain::deleteItemForKey(key, service, &error));
    // Cleared so that the code checked next must come from the second delete and not from the
    // failed read further up.
    error = PLError();
    EXPECT_FALSE(PLKeyChain::deleteItemForKey(key, service, &error));
    EXPECT_EQ(error.code(), -25300);
    EXPECT_EQ(error.localizedDescription(),
        QStringLiteral("Could not delete item with key '%1' for service '%2' from the keychain because it does not "
                       "exist.")
            .arg(key, service));
    // The outer error has the delete text, while the mapped error it was built from travels in the
    // user info, with the same code.
    EXPECT_EQ(error.userInfo().value(PLUnderlyingErrorKey).value<PLError>().code(), -25300);

    // Stored bytes that are no archive: code 21 with the reader's reason.
    ASSERT_EQ(PLSecretStore::shared().add({ key, service, {}, QStringLiteral("Plenko"), QByteArray("not an archive") }),
        PLSecretStore::Success);
    EXPECT_FALSE(PLKeyChain::itemForKey(key, service, &error).isValid());
    EXPECT_EQ(error.code(), PLKeyChain::UnreadableArchiveCode);
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    // The raw read does not unarchive, so the bytes that itemForKey refused come back unchanged.
    EXPECT_EQ(PLKeyChain::rawDataForKey(key, service, &error), QByteArray("not an archive"));
    // Label and data differ from the stored item, yet the add is refused: key and service are the
    // same, and adding never replaces.
    EXPECT_EQ(
        PLSecretStore::shared().add({ key, service, {}, QString(), QByteArray("x") }), PLSecretStore::DuplicateItem);
    // Deleting needs no readable archive. It also leaves the store empty, which the in-memory test
    // checks after the table.
    EXPECT_TRUE(PLKeyChain::deleteItemForKey(key, service, &error));
}

// Gives each test its own in-memory store, installed as the shared one. The tests steer it through
// m_store (forced status, keyring state, prompts) while PLKeyChain reaches the same object through
// PLSecretStore.
class KeyChainStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
    }
    // Installs a new store rather than leaving the old one, so a forced status, an unavailable
    // reason or leftover items do not reach later tests.
    void TearDown() override { PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>()); }

    // Must point to the store that is installed. A test that replaces it has to call setShared
    // again, or it would steer one store and test another.
    std::shared_ptr<PLMemorySecretStore> m_store;
};

TEST_F(KeyChainStore, SavesReadsUpdatesAndDeletesInMemory)
{
    runKeyChainStoreTable();
    // Holds only if the table removed everything it saved, including the item it added directly.
    EXPECT_EQ(m_store->count(), 0);
}

TEST_F(KeyChainStore, StatusesOfTheStoreBecomeTheirErrors)
{
    const QString key = newKey();
    const QString service = PLKeyChain::service();
    PLError error;
    // Stored before a status is forced, so the failures below come from that status and not from a
    // missing item.
    ASSERT_TRUE(PLKeyChain::saveItem(QStringLiteral("x"), key, service, &error));

    // A locked store whose unlock is refused.
    m_store->setForcedStatus(PLSecretStore::InteractionNotAllowed);
    EXPECT_FALSE(PLKeyChain::itemForKey(key, service, &error).isValid());
    EXPECT_EQ(error.code(), -25308);
    // Only the start is compared, so any text after this sentence is left open.
    EXPECT_TRUE(error.localizedDescription().startsWith(
        QStringLiteral("Interaction with key '%1' for service '%2' was not allowed.").arg(key, service)));
    EXPECT_FALSE(PLKeyChain::saveItem(QStringLiteral("y"), key, service, &error));
    EXPECT_EQ(error.code(), -25308);

    // A failure without a status of its own gets the catch-all text.
    m_store->setForcedStatus(PLSecretStore::InternalError);
    EXPECT_FALSE(PLKeyChain::deleteItemForKey(key, service, &error));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("Secret Service")));

    // No store on this system: every operation answers at once with the reason.
    m_store->setForcedStatus(PLSecretStore::Success);
    // The forced status is back at Success, so the refusals below can come only from this reason.
    // PLKeyChain puts its own sentence in front of it.
    m_store->setUnavailableReason(QStringLiteral("there is no session bus."));
    EXPECT_EQ(PLKeyChain::unavailableReason(),
        QStringLiteral("Passwords cannot be remembered on this system: there is no session bus."));
    EXPECT_FALSE(PLKeyChain::itemForKey(key, service, &error).isValid());
    EXPECT_EQ(error.code(), PLSecretStore::NotAvailable);
    EXPECT_EQ(error.localizedDescription(), PLKeyChain::unavailableReason());
    EXPECT_FALSE(PLKeyChain::saveItem(QStringLiteral("y"), key, service, &error));
    EXPECT_EQ(error.code(), PLSecretStore::NotAvailable);
}

// The first time on a system there is no keyring yet: remembering a password makes it (its prompt asks the
// person for the new keyring's password) and stores the password in it, the first time; so for a keyring that
// is locked. The person is asked once.
TEST_F(KeyChainStore, RememberingMakesOrUnlocksTheKeyringAndStoresTheFirstTime)
{
    const QString digest = sha256Digest(QStringLiteral("harbour"));
    for (const PLMemorySecretStore::Keyring keyring :
        { PLMemorySecretStore::Keyring::Missing, PLMemorySecretStore::Keyring::Locked }) {
        SCOPED_TRACE(int(keyring));
        // A new store per round starts with no items and no prompts, so the counts below are
        // exact: one item and one prompt for each keyring state.
        m_store = std::make_shared<PLMemorySecretStore>();
        PLSecretStore::setShared(m_store);
        m_store->setKeyring(keyring);
        const QString key = newKey();
        // An empty answer means the password was remembered; otherwise the answer is the text to
        // show the person.
        EXPECT_EQ(PLKeyChain::rememberPassword(digest, key, QStringLiteral("Harbour"), true), QString());
        EXPECT_EQ(m_store->count(), 1);
        EXPECT_EQ(m_store->promptsShown(), 1);
        PLError error;
        EXPECT_EQ(PLKeyChain::itemForKey(key, PLKeyChain::service(), &error).toString(), digest);
    }

    // A prompt the person dismissed is told as such, and nothing is stored.
    m_store = std::make_shared<PLMemorySecretStore>();
    PLSecretStore::setShared(m_store);
    m_store->setKeyring(PLMemorySecretStore::Keyring::Missing);
    m_store->setPromptDismissed(true);
    EXPECT_EQ(PLKeyChain::rememberPassword(digest, newKey(), QStringLiteral("Harbour"), true),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLPasswordNotRememberedCanceled")));
    EXPECT_EQ(m_store->count(), 0);
}

// A later session finds the keyring locked: reading a remembered password asks the keyring to unlock first (its
// prompt asks the person), as remembering does, instead of answering nothing, so the password sheet need not
// show. A dismissed prompt reads nothing and says so.
TEST_F(KeyChainStore, AReadFromALockedKeyringUnlocksItFirst)
{
    const QString digest = sha256Digest(QStringLiteral("harbour"));
    const QString key = newKey();
    // Remembered while the store is still as SetUp made it; the cases below lock the keyring
    // afterwards, as a later session would find it.
    ASSERT_EQ(PLKeyChain::rememberPassword(digest, key, QStringLiteral("Harbour"), true), QString());
    struct Case
    {
        const char* name;
        bool dismissed;
        QString read;
        int32_t code;
    };
    const Case cases[] = {
        { "unlocked at the prompt", false, digest, PLSecretStore::Success },
        { "prompt dismissed", true, QString(), PLSecretStore::UserCanceled },
    };
    for (const Case& c : cases) {
        // Locked anew in each round, since a prompt that was accepted in the round before may have
        // left the keyring open.
        m_store->setKeyring(PLMemorySecretStore::Keyring::Locked);
        m_store->setPromptDismissed(c.dismissed);
        // The store is kept across the cases, so its prompt count keeps growing; each case
        // compares with the count just before its read.
        const int prompts = m_store->promptsShown();
        PLError error;
        EXPECT_EQ(PLKeyChain::itemForKey(key, PLKeyChain::service(), &error).toString(), c.read) << c.name;
        EXPECT_EQ(m_store->promptsShown(), prompts + 1) << c.name << ": the person is asked once";
        // A successful read is judged by its value alone; the error is looked at only where one is
        // expected.
        if (c.code != PLSecretStore::Success) {
            EXPECT_EQ(error.code(), c.code) << c.name;
        }
    }
    // An unlocked keyring asks nothing.
    m_store->setPromptDismissed(false);
    m_store->setKeyring(PLMemorySecretStore::Keyring::Ready);
    const int prompts = m_store->promptsShown();
    // Also shows that a caller who does not want the error may pass null.
    EXPECT_EQ(PLKeyChain::itemForKey(key, PLKeyChain::service(), nullptr).toString(), digest);
    EXPECT_EQ(m_store->promptsShown(), prompts);
}

TEST_F(KeyChainStore, AnEmptyKeyOrServiceIsRefusedWithoutTouchingTheStore)
{
    PLError error;
    EXPECT_FALSE(PLKeyChain::saveItem(QStringLiteral("x"), QString(), PLKeyChain::service(), &error));
    EXPECT_EQ(error.code(), PLKeyChain::InvalidArgumentCode);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("saveItem key argument cannot be empty"));
    // Here the key is good and only the service is empty, so the message has to name the service.
    // Only its end is compared, as the start depends on the operation.
    EXPECT_FALSE(PLKeyChain::itemForKey(newKey(), QString(), &error).isValid());
    EXPECT_TRUE(error.localizedDescription().endsWith(QStringLiteral("service argument cannot be empty")));
    EXPECT_FALSE(PLKeyChain::deleteItemForKey(QString(), QString(), &error));
    EXPECT_EQ(m_store->count(), 0);
}

// A digest is 32 hex digits, the first 16 of SHA-256's 32 bytes. The cut can fall inside a
// character: two characters of three UTF-8 bytes each make 2 UTF-16 units, so 2 of 6 bytes are
// digested; "a" with a four-byte character makes 3 units, so 3 of 5 bytes are. Changing this would
// make new digests differ from those already stored.
TEST(PasswordDigest, IsTheStartOfTheSha256OfTheUtf8CutToTheUtf16Length)
{
    // Expected values computed with another SHA-256 implementation.
    const struct
    {
        QString password;
        const char* digest;
    } cases[] = {
        { QStringLiteral("secret"), "2b21ddf05e8c90c59a6d085e19585bee" },
        { QStringLiteral("Plenko 2026!"), "2f9e98f29adf920049e0f14a08d13e61" },
        // Four UTF-16 units: only the first four of the five UTF-8 bytes are digested.
        { QString::fromUtf8("p\xc3\xa4ss"), "7f5ca6bc3c774d85936fffad9770652e" },
        { QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"), "36714a7932a5940c8de18c47f09a2ab0" },
        // A character outside the basic plane counts two UTF-16 units.
        { QString::fromUtf8("a\xf0\x9f\x98\x80"), "152ab59672fb5178eb032265f9ebe72e" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sha256Digest(c.password), QLatin1String(c.digest)) << c.password.toStdString();
    // No password gives no digest, rather than the hash of zero bytes; null and empty strings are
    // treated alike.
    EXPECT_TRUE(sha256Digest(QString()).isEmpty());
    EXPECT_TRUE(sha256Digest(QStringLiteral("")).isEmpty());
}

/// Runs one test of this program again in a child process with the environment given; false when the
/// child did not end in time (it is killed then).
bool runKeyChainChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    QString* output, int* exitCode)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // Standard error joins standard output, so messages of the shell or the bus appear in the text
    // that the parent searches and prints.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    // Returns with output and exitCode untouched, so the caller still sees the values it set
    // before the call.
    if (!child.waitForStarted(10000))
        return false;
    const bool finished = child.waitForFinished(90000);
    if (!finished) {
        child.kill();
        // Waits a little for the killed child to go, then still collects what it printed, which
        // helps to explain a timeout.
        child.waitForFinished(5000);
    }
    *output = QString::fromLocal8Bit(child.readAll());
    *exitCode = child.exitCode();
    return finished;
}

// Starts from the real environment, so programs are still found, then points home, data, config
// and runtime folders into the temporary home. This keeps the child away from the person's own
// keyring.
QProcessEnvironment keyChainChildEnvironment(const QTemporaryDir& home, const char* mode)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // Moved as well because D-Bus clients can look for a session bus socket in this folder when no
    // address is set.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QLatin1String(KeyringChildVariable), QLatin1String(mode));
    // Without a display no prompt can open on the person's desktop, and without the bus address
    // the child does not inherit the running session's bus.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

// Parent and child are the same test. The gtest filter in the script repeats its name, so a
// renamed test needs the filter changed too.
TEST(KeyChainSecretService, SavesReadsUpdatesAndDeletesOnAPrivateKeyring)
{
    if (qEnvironmentVariable(KeyringChildVariable) == QStringLiteral("keyring")) {
        auto store = std::make_shared<PLLibsecretStore>();
        const QString reason = store->unavailableReason();
        // The skip is printed by the child; the parent finds the marker in the output and skips as
        // well.
        if (!reason.isEmpty())
            GTEST_SKIP() << "no Secret Service on the private bus: " << reason.toStdString();
        PLSecretStore::setShared(store);
        runKeyChainStoreTable();
        PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>());
        return;
    }
    const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (runSession.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The keyring is created and unlocked with a throw-away password in the temporary home.
    const QString script = QStringLiteral(
        "printf plenko | \"$1\" --unlock --components=secrets >/dev/null 2>&1; i=0; "
        "while [ $i -lt 50 ] && ! dbus-send --session --print-reply --dest=org.freedesktop.DBus "
        "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets "
        "2>/dev/null | grep -q true; do sleep 0.1; i=$((i+1)); done; "
        "exec \"$0\" --gtest_filter=KeyChainSecretService.SavesReadsUpdatesAndDeletesOnAPrivateKeyring");
    QString output;
    int exitCode = -1;
    // With sh -c, the arguments after the script become $0 and $1: this program and the keyring
    // daemon. The script unlocks the keyring, waits up to 50 times 0.1 s, about 5 seconds, for the
    // service name to appear on the bus, then runs the test either way. Through exec the test
    // program takes the shell's place, so its exit code is the one passed on.
    const bool finished = runKeyChainChild(runSession,
        { QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
            QCoreApplication::applicationFilePath(), keyring },
        keyChainChildEnvironment(home, "keyring"), &output, &exitCode);
    if (!finished)
        GTEST_SKIP() << "the private session bus with a keyring did not finish in time:\n" << output.toStdString();
    // Comes before the checks for a pass, since a skipped child also prints "Running 1 test" and
    // would then fail for the missing pass line.
    if (output.contains(QStringLiteral("[  SKIPPED ]")))
        GTEST_SKIP() << output.toStdString();
    // Neither line means the test program never got to run, which is the system's doing, so the
    // test is skipped. If it did start but did not pass, the checks below fail.
    if (!output.contains(QStringLiteral("[  PASSED  ] 1 test")) && !output.contains(QStringLiteral("Running 1 test")))
        GTEST_SKIP() << "no private session bus could be started:\n" << output.toStdString();
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Needs nothing but this program itself, so unlike the keyring test the parent does not skip: a
// child that fails to start or to end in time is a failure.
TEST(KeyChainSecretService, WithoutASessionBusEveryOperationAnswersTheClearErrorAtOnce)
{
    if (qEnvironmentVariable(KeyringChildVariable) == QStringLiteral("nobus")) {
        auto store = std::make_shared<PLLibsecretStore>();
        PLSecretStore::setShared(store);
        const QString key = newKey();
        PLError error;
        EXPECT_FALSE(PLKeyChain::itemForKey(key, PLKeyChain::service(), &error).isValid());
        EXPECT_EQ(error.code(), PLSecretStore::NotAvailable);
        EXPECT_TRUE(
            error.localizedDescription().startsWith(QStringLiteral("Passwords cannot be remembered on this system")))
            << error.localizedDescription().toStdString();
        EXPECT_FALSE(PLKeyChain::saveItem(QStringLiteral("x"), key, PLKeyChain::service(), &error));
        EXPECT_EQ(error.code(), PLSecretStore::NotAvailable);
        EXPECT_FALSE(PLKeyChain::deleteItemForKey(key, PLKeyChain::service(), &error));
        EXPECT_EQ(error.code(), PLSecretStore::NotAvailable);
        EXPECT_FALSE(PLKeyChain::unavailableReason().isEmpty());
        // Puts an in-memory store back, so nothing later in this process uses the libsecret one.
        PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>());
        return;
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = keyChainChildEnvironment(home, "nobus");
    // Names a socket that does not exist in the temporary home. With the address merely unset, a
    // client might look for or start a bus by itself; this way connecting has to fail.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    QString output;
    int exitCode = -1;
    ASSERT_TRUE(runKeyChainChild(QCoreApplication::applicationFilePath(),
        { QStringLiteral(
            "--gtest_filter=KeyChainSecretService.WithoutASessionBusEveryOperationAnswersTheClearErrorAtOnce") },
        environment, &output, &exitCode))
        << output.toStdString();
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // The exit code alone would not do: a filter that matches no test also ends with 0, but prints
    // no single passed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
