#include "document/PLFileLock.h"
#include "platform/PLLocalHost.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

/// The id of a process that ran and ended.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    const qint64 pid = process.waitForStarted() ? process.processId() : 0;
    process.waitForFinished();
    return pid;
}

void writeFile(const QString& path, const QByteArray& data)
{
    ASSERT_TRUE(writeFixtureFile(path, data));
}

} // namespace

TEST(FileLock, TheLockLinesNameTheOwnerAndALockWithoutUserHostOrProcessNamesNobody)
{
    struct Case
    {
        std::string name;
        QByteArray data;
        bool read;
        qint64 pid;
    };
    const Case cases[] = {
        { "all lines", "user=ann\nhost=box\npid=42\nprocess=b:7\ntime=2026-03-01T10:00:00Z\n", true, 42 },
        { "lines in any order, with CR LF and spaces", "pid = 42\r\nhost=box\r\n user=ann\r\n", true, 42 },
        { "unknown lines are passed over", "user=ann\nhost=box\nshell=bash\npid=42\n", true, 42 },
        { "no process id", "user=ann\nhost=box\n", false, 0 },
        { "a process id that is no number", "user=ann\nhost=box\npid=x\n", false, 0 },
        { "no host", "user=ann\npid=42\n", false, 0 },
        { "cut short as it was written", "user=ann\nho", false, 0 },
        { "empty", "", false, 0 },
        { "another program's line", ",ann,box,01.03.2026 10:00,file:///x;", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PLLockOwner> owner = PLLockOwner::fromData(c.data);
        ASSERT_EQ(owner.has_value(), c.read);
        if (owner) {
            EXPECT_EQ(owner->pid, c.pid);
            EXPECT_EQ(owner->user, QStringLiteral("ann"));
            EXPECT_EQ(owner->host, QStringLiteral("box"));
        }
    }
    // What is written reads back, a line break in a value kept to its line.
    PLLockOwner written;
    written.user = QStringLiteral("ann\nhost=elsewhere");
    written.host = QStringLiteral("box");
    written.pid = 42;
    written.processMark = QStringLiteral("boot:123");
    written.time = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    const std::optional<PLLockOwner> read = PLLockOwner::fromData(written.toData());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->host, QStringLiteral("box"));
    EXPECT_EQ(read->processMark, QStringLiteral("boot:123"));
    EXPECT_EQ(read->time, written.time);
}

// A lock is stale when its process is known to be gone: on this host, no process of its id, or a later run of
// the id (another mark). Another host's lock is never known stale.
TEST(FileLock, ALockIsStaleOnlyWhenItsProcessIsKnownToBeGone)
{
    struct Case
    {
        std::string name;
        QString host;
        bool running;
        QString markNow;
        QString markWritten;
        bool stale;
    };
    const QString here = QStringLiteral("box");
    const Case cases[] = {
        { "running, same run", here, true, QStringLiteral("b:1"), QStringLiteral("b:1"), false },
        { "not running", here, false, QString(), QStringLiteral("b:1"), true },
        { "the id runs again after a restart", here, true, QStringLiteral("c:9"), QStringLiteral("b:1"), true },
        { "running, no mark written", here, true, QStringLiteral("c:9"), QString(), false },
        { "running, no mark to be had now", here, true, QString(), QStringLiteral("b:1"), false },
        { "another host, not running here", QStringLiteral("other"), false, QString(), QStringLiteral("b:1"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLLockOwner owner;
        owner.user = QStringLiteral("ann");
        owner.host = c.host;
        owner.pid = 42;
        owner.processMark = c.markWritten;
        EXPECT_EQ(owner.isStale(
                      here, [&c](qint64) { return c.running; }, [&c](qint64) { return c.markNow; }),
            c.stale);
    }
}

// On this machine: a lock of this process is ours, one of a running program is held, one of a process that ended
// is stale; taking it writes ours, letting go removes it, and a lock another program wrote over ours stays.
TEST(FileLock, ProbeAcquireAndReleaseOnThisMachine)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Plan.plp6"));
    const QString lockFile = folder.filePath(QStringLiteral(".~lock.Plan.plp6#"));
    EXPECT_EQ(PLFileLock::lockPathFor(file), lockFile);
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Free);

    PLLockOwner running = PLLockOwner::current();
    running.pid = 1;
    running.processMark = PLLocalHost::processMark(1);
    writeFile(lockFile, running.toData());
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Held);
    EXPECT_EQ(PLFileLock::probe(file).owner.pid, 1);

    PLLockOwner ended = PLLockOwner::current();
    ended.pid = endedProcessId();
    ASSERT_GT(ended.pid, 0);
    ASSERT_FALSE(PLLocalHost::isProcessRunning(ended.pid));
    writeFile(lockFile, ended.toData());
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Stale);

    writeFile(lockFile, "user=");
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Free);

    {
        PLFileLock lock;
        ASSERT_TRUE(lock.acquire(file));
        const PLFileLock::Probe probe = PLFileLock::probe(file);
        EXPECT_EQ(probe.state, PLFileLock::State::Ours);
        EXPECT_EQ(probe.owner.pid, PLLocalHost::processId());
        EXPECT_EQ(probe.owner.user, PLLocalHost::userName());
        lock.release();
        EXPECT_FALSE(QFile::exists(lockFile));

        ASSERT_TRUE(lock.acquire(file));
        writeFile(lockFile, running.toData());
    }
    // The other program's lock outlives ours.
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Held);

    // A folder that takes no file: no lock, and no error but the answer.
    PLFileLock nowhere;
    EXPECT_FALSE(nowhere.acquire(folder.filePath(QStringLiteral("no such folder/Plan.plp6"))));
    EXPECT_TRUE(nowhere.filePath().isEmpty());
}
