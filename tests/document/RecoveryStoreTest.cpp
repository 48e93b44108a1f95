/*
 * Tests the store that keeps recovery copies of documents: each copy is a native file with a JSON
 * index beside it, both found by the entry's id. One test takes an entry through JSON and back,
 * one sorts the copies of ended processes from the rest, and one makes writes fail and compares
 * the files on disk with the last good ones. The helpers build real document data, so that the
 * store's check of a snapshot has something whole to accept.
 */
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "document/PLRecoveryStore.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalHost.h"
#include "support/GeneratedPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray nativeFileOf(int64_t tasks)
{
    PLDocument document;
    fillGeneratedPlan(*document.project(), tasks);
    return document.dataOfType(PLProject6Type);
}

QByteArray contentsOf(const QString& path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PLRecoveryEntry entryNamed(const QString& id, const PLLockOwner& owner)
{
    PLRecoveryEntry entry;
    entry.id = id;
    entry.title = id;
    // A fixed time in UTC, so that tests can shift it by known seconds.
    entry.time = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    entry.owner = owner;
    return entry;
}

/// Writes beyond the limit fail (as on a full disk) while it lives; the signal of that is ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // The signal is ignored before the limit drops, because by default SIGXFSZ ends the
        // process; ignored, the write just returns an error.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The reverse order: the limit goes back before the signal regains its old handling.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before {};
    void (*m_signal)(int) = nullptr;
};

} // namespace

TEST(RecoveryStore, TheIndexReadsBackAndAnythingElseIsRefused)
{
    PLRecoveryEntry entry = entryNamed(QStringLiteral("a1"), PLLockOwner::current());
    entry.originalPath = QStringLiteral("/plans/Büro “neu”.plp6");
    entry.title = QStringLiteral("Büro “neu”");
    // The last number is too large for a double to hold exactly: near 1.77e18 neighbouring doubles
    // lie 256 apart. Rounding on the way through JSON would show in the comparison below.
    entry.original = { true, 77, 1234, 1'772'000'000'123'456'789 };
    const std::optional<PLRecoveryEntry> read = PLRecoveryEntry::fromJson(entry.toJson());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->id, entry.id);
    EXPECT_EQ(read->originalPath, entry.originalPath);
    EXPECT_EQ(read->title, entry.title);
    EXPECT_EQ(read->time, entry.time);
    EXPECT_EQ(read->original, entry.original);
    EXPECT_EQ(read->owner.pid, entry.owner.pid);
    EXPECT_EQ(read->owner.host, entry.owner.host);
    EXPECT_EQ(read->owner.processMark, entry.owner.processMark);

    struct Case
    {
        const char* name;
        QByteArray json;
    };
    // The last three rows carry the format marker and differ in their id. An id becomes part of a
    // file path, so "../x" would point outside the folder.
    const Case refused[] = {
        { "not JSON", "{\"format\": " },
        { "another program's JSON", R"({"id": "a1"})" },
        { "no id", R"({"format": "plenko-recovery-1", "id": ""})" },
        { "an id that leaves the folder", R"({"format": "plenko-recovery-1", "id": "../x"})" },
        { "a hidden id", R"({"format": "plenko-recovery-1", "id": ".x"})" },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(PLRecoveryEntry::fromJson(c.json, &reason).has_value());
        EXPECT_FALSE(reason.isEmpty());
    }
}

// The folder is the user's alone; a copy is listed with its index only; the copies offered are those whose
// process ended, newest first, never this process's or another machine's.
TEST(RecoveryStore, TheCopiesOfEndedProcessesAreTheOnesLeft)
{
    QTemporaryDir state;
    const PLRecoveryStore store(state.filePath(QStringLiteral("plenko/recovery")));
    const QByteArray data = nativeFileOf(3);

    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    PLLockOwner gone = PLLockOwner::current();
    // Read before waitForFinished(), since QProcess reports 0 once the process is no longer
    // running.
    gone.pid = ended.processId();
    ended.waitForFinished();
    // The mark copied from current() belongs to this process, not to the ended one.
    gone.processMark.clear();
    // Stops the test should the system have given the number to a new process already.
    ASSERT_FALSE(PLLocalHost::isProcessRunning(gone.pid));
    PLLockOwner elsewhere = gone;
    elsewhere.host = QStringLiteral("another-machine");

    PLRecoveryEntry older = entryNamed(QStringLiteral("older"), gone);
    PLRecoveryEntry newer = entryNamed(QStringLiteral("newer"), gone);
    newer.time = older.time.addSecs(60);
    for (const PLRecoveryEntry& entry : { older, newer, entryNamed(QStringLiteral("mine"), PLLockOwner::current()),
             entryNamed(QStringLiteral("remote"), elsewhere) }) {
        PLError error;
        ASSERT_TRUE(store.write(entry, data, &error)) << error.localizedDescription().toStdString();
    }
    // The mask takes the owner, group and other bits and leaves out Qt's separate bits for the
    // current user (0x0700). The result must be the owner's three bits alone.
    EXPECT_EQ(QFileInfo(store.folder()).permissions() & QFileDevice::Permissions(0x7077),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A copy whose index is gone, and an index whose copy is gone, are no copies.
    QFile::remove(store.copyPath(QStringLiteral("remote")));
    ASSERT_TRUE(QFile::copy(store.copyPath(QStringLiteral("older")), store.folder() + QStringLiteral("/stray.plp6")));

    // Four were written; "remote" lost its copy and "stray" has no index, which leaves older,
    // newer and mine.
    EXPECT_EQ(store.entries().size(), 3);
    const QList<PLRecoveryEntry> left = store.orphans();
    // "mine" drops out because its process, this one, is still running.
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].id, QStringLiteral("newer"));
    EXPECT_EQ(left[1].id, QStringLiteral("older"));

    store.remove(QStringLiteral("older"));
    EXPECT_FALSE(QFile::exists(store.copyPath(QStringLiteral("older"))));
    EXPECT_FALSE(QFile::exists(store.indexPath(QStringLiteral("older"))));
    EXPECT_EQ(store.orphans().size(), 1);
}

// A write that cannot finish (the disk full half-way, a snapshot that is no whole file) leaves the last good copy
// and its index byte for byte.
TEST(RecoveryStore, ADamagedCopyNeverReplacesTheLastGoodOne)
{
    QTemporaryDir state;
    const PLRecoveryStore store(state.filePath(QStringLiteral("recovery")));
    PLRecoveryEntry entry = entryNamed(QStringLiteral("doc"), PLLockOwner::current());
    const QByteArray good = nativeFileOf(5);
    ASSERT_TRUE(store.write(entry, good, nullptr));
    const QByteArray goodIndex = contentsOf(store.indexPath(entry.id));
    // With a new time a rewritten index would differ from the old one, so the byte comparison
    // notices it.
    entry.time = entry.time.addSecs(30);

    const QByteArray larger = nativeFileOf(2000);
    // Makes the limit below fit: if the large file is over 4 times the small one, half of it is
    // still over twice the small one.
    ASSERT_GT(larger.size(), 4 * good.size());
    {
        // Room for the small copy, not for the large one.
        FileSizeLimit limit(rlim_t(larger.size() / 2));
        PLError error;
        EXPECT_FALSE(store.write(entry, larger, &error));
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    EXPECT_EQ(contentsOf(store.copyPath(entry.id)), good);
    EXPECT_EQ(contentsOf(store.indexPath(entry.id)), goodIndex);

    // No limit holds now, so these are refused for their content: nothing, plain text, and a real
    // file without its first 32 bytes.
    for (const QByteArray& damaged : { QByteArray(), QByteArray("not a plan at all"), larger.mid(32) }) {
        EXPECT_FALSE(store.write(entry, damaged, nullptr));
        EXPECT_EQ(contentsOf(store.copyPath(entry.id)), good);
        EXPECT_EQ(contentsOf(store.indexPath(entry.id)), goodIndex);
    }
    // No temporary file is left beside the copies.
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files).size(), 2);

    // The very bytes that failed under the limit are accepted now, so the size limit was what
    // stopped them.
    ASSERT_TRUE(store.write(entry, larger, nullptr));
    EXPECT_EQ(contentsOf(store.copyPath(entry.id)), larger);
}
