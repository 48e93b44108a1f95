#include "platform/PLError.h"
#include "platform/PLSafeFile.h"
#include "support/FileFailures.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
