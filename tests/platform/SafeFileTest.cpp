#include "platform/PLError.h"
#include "platform/PLSafeFile.h"
#include "support/FileFailures.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using FileFailures::fileBytes;
using FileFailures::namesIn;
using FileFailures::writeBytes;

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/// A child process stopped in the middle of writing `target`: it has written part of the file and waits to be
/// killed. The parent owns it from then on.
class HalfWrittenChild
{
public:
    explicit HalfWrittenChild(const QString& target)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            writeFileAtomically(
                target,
                [&](QIODevice& device, QString*) {
                    device.write(QByteArray(1 << 20, 'h'));
                    // The bytes are in the temporary file before the parent looks.
                    device.seek(0);
                    (void)::write(ready[1], "w", 1);
                    for (;;)
                        ::pause();
                    return true;
                },
                nullptr);
            ::_exit(1);
        }
        ::close(ready[1]);
        char answer = 0;
        m_ready = m_pid > 0 && ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
    }
    ~HalfWrittenChild() { kill(); }

    bool isWriting() const { return m_ready; }
    /// Kills the child where it is and waits until it is gone.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    bool m_ready = false;
};

/// The hidden names in the folder: what writes left.
QStringList hiddenNamesIn(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : namesIn(folder)) {
        if (name.startsWith(u'.'))
            hidden.append(name);
    }
    return hidden;
}

class SafeFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(SafeFile, AReplacedFileKeepsItsPermissionsAndANewOneTakesTheUsersMask)
{
    const QString kept = path(QStringLiteral("shared.plp6"));
    ASSERT_TRUE(writeBytes(kept, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    PLError error;
    ASSERT_TRUE(writeFileAtomically(QByteArrayLiteral("new"), kept, &error)) << ::testing::PrintToString(error);
    EXPECT_EQ(fileBytes(kept), QByteArrayLiteral("new"));
    EXPECT_EQ(modeOf(kept), mode_t(0640));

    const mode_t mask = ::umask(022);
    const QString fresh = path(QStringLiteral("fresh.plp6"));
    ASSERT_TRUE(writeFileAtomically(QByteArrayLiteral("new"), fresh, &error));
    ::umask(mask);
    EXPECT_EQ(modeOf(fresh), mode_t(0644));
    EXPECT_EQ(namesIn(folder.path()), (QStringList { QStringLiteral("fresh.plp6"), QStringLiteral("shared.plp6") }));
}

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    const QString real = path(QStringLiteral("real.plp6"));
    const QString link = path(QStringLiteral("link.plp6"));
    ASSERT_TRUE(writeBytes(real, "old"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(writeFileAtomically(QByteArrayLiteral("new"), link, nullptr));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(real), QByteArrayLiteral("new"));
}

// A writer that gives up half-way (an encoder that fails, an archive that cannot be made) and one that seeks
// back to fill in a header: the first leaves the old file and nothing beside it, the second writes as asked.
TEST_F(SafeFile, AWriterThatStopsHalfWayLeavesTheOldFileAndNothingElse)
{
    const QString target = path(QStringLiteral("plan.xml"));
    ASSERT_TRUE(writeBytes(target, "old"));
    const QByteArray half(3 << 20, 'x');
    struct Case
    {
        const char* name;
        QString reason;
        QString expected;
    };
    const Case cases[] = {
        { "with a reason", QStringLiteral("The picture is too large."), QStringLiteral("The picture is too large.") },
        { "without one", {}, QStringLiteral("The contents of “%1” could not be made.").arg(target) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLError error;
        EXPECT_FALSE(writeFileAtomically(
            target,
            [&](QIODevice& device, QString* reason) {
                device.write(half);
                *reason = c.reason;
                return false;
            },
            &error));
        EXPECT_EQ(fileBytes(target), QByteArrayLiteral("old"));
        EXPECT_EQ(namesIn(folder.path()), QStringList { QStringLiteral("plan.xml") });
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("“plan.xml” could not be written."));
        EXPECT_EQ(
            error.localizedFailureReason(), c.expected + QStringLiteral(" The file that was there is unchanged."));
    }

    ASSERT_TRUE(writeFileAtomically(
        target,
        [&](QIODevice& device, QString*) {
            return device.write("....body") == 8 && device.seek(0) && device.write("head") == 4 && device.seek(8)
                && device.write(half) == half.size();
        },
        nullptr));
    EXPECT_EQ(fileBytes(target), QByteArrayLiteral("head") + QByteArrayLiteral("body") + half);
}

TEST_F(SafeFile, WhatCannotBeAFileIsRefusedWithWhereItLies)
{
    const QString folderTarget = path(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(folderTarget));
    const QString missing = path(QStringLiteral("missing/plan.plp6"));
    struct Case
    {
        QString target;
        QString reason;
    };
    const Case cases[] = {
        { folderTarget, QStringLiteral("“%1” is a folder, not a file.").arg(folderTarget) },
        { missing, QStringLiteral("The folder “%1” does not exist.").arg(path(QStringLiteral("missing"))) },
    };
    for (const Case& c : cases) {
        PLError error;
        EXPECT_FALSE(writeFileAtomically(QByteArrayLiteral("new"), c.target, &error));
        EXPECT_TRUE(error.localizedFailureReason().startsWith(c.reason))
            << error.localizedFailureReason().toStdString();
        EXPECT_EQ(error.userInfo().value(PLFilePathErrorKey).toString(), c.target);
    }
}

TEST_F(SafeFile, ACopyIsWrittenLikeAnyFileAndAMissingSourceIsNamed)
{
    const QString source = path(QStringLiteral("template.plt6"));
    ASSERT_TRUE(writeBytes(source, QByteArray(3 << 20, 't')));
    const QString copy = path(QStringLiteral("copy.plt6"));
    ASSERT_TRUE(copyFileAtomically(source, copy, nullptr));
    EXPECT_EQ(fileBytes(copy), fileBytes(source));

    PLError error;
    const QString gone = path(QStringLiteral("gone.plt6"));
    EXPECT_FALSE(copyFileAtomically(gone, path(QStringLiteral("other.plt6")), &error));
    EXPECT_TRUE(error.localizedFailureReason().startsWith(QStringLiteral("The file “%1” could not be read").arg(gone)))
        << error.localizedFailureReason().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("other.plt6"))));
}

// A save killed half-way leaves its temporary beside the file: the next save or open of that file removes it once
// its process is gone, and nothing else: not a write still running, not a file of the user's, not one of another
// machine, and (through the file) not another file's.
TEST_F(SafeFile, WhatAKilledWriteLeftGoesAtTheNextWriteAndNothingElseDoes)
{
    const QString target = path(QStringLiteral("plan.v2.plp6"));
    const QString other = path(QStringLiteral("other.plp6"));
    ASSERT_TRUE(writeBytes(target, "old"));
    // Files that only look like temporaries: the user's own, and what another machine sharing the folder writes.
    const QStringList foreign = { QStringLiteral(".plan.v2.plp6.backup~"), QStringLiteral(".plan.v2.plp6.1.2~"),
        QStringLiteral(".plan.v2.plp6.zz-1-zz.abc~") };
    for (const QString& name : foreign)
        ASSERT_TRUE(writeBytes(path(name), "mine"));

    HalfWrittenChild killed(target);
    HalfWrittenChild otherKilled(other);
    ASSERT_TRUE(killed.isWriting() && otherKilled.isWriting());
    const QStringList leftByWrites = [&] {
        QStringList names = hiddenNamesIn(folder.path());
        for (const QString& name : foreign)
            names.removeOne(name);
        return names;
    }();
    ASSERT_EQ(leftByWrites.size(), 2) << leftByWrites.join(u' ').toStdString();

    // While the writers run, their files stay.
    EXPECT_EQ(removeStaleTemporaries(target), 0);
    EXPECT_EQ(removeStaleTemporariesIn(folder.path()), 0);
    EXPECT_EQ(hiddenNamesIn(folder.path()).size(), foreign.size() + 2);

    killed.kill();
    otherKilled.kill();
    EXPECT_EQ(fileBytes(target), QByteArrayLiteral("old"));
    // The next save of the file removes what its killed write left, not the other file's.
    PLError error;
    ASSERT_TRUE(writeFileAtomically(QByteArrayLiteral("new"), target, &error)) << ::testing::PrintToString(error);
    EXPECT_EQ(fileBytes(target), QByteArrayLiteral("new"));
    const QStringList otherLeft = [&] {
        QStringList names = hiddenNamesIn(folder.path());
        for (const QString& name : foreign)
            names.removeOne(name);
        return names;
    }();
    ASSERT_EQ(otherLeft.size(), 1);
    EXPECT_TRUE(otherLeft.first().startsWith(QStringLiteral(".other.plp6."))) << otherLeft.first().toStdString();

    // The folder's clean-up (at start, for the recovery copies) takes every stale one.
    EXPECT_EQ(removeStaleTemporariesIn(folder.path()), 1);
    QStringList expected = foreign;
    expected.sort();
    EXPECT_EQ(hiddenNamesIn(folder.path()), expected);
}
