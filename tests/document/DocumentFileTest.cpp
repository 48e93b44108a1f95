#include "document/PLDocument.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "support/NotificationRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentFile, WritesAndReadsTheProjectAndKeepsTheOldFileWhenAWriteFails)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.plp6"));
    PLDocument document;
    document.project()->setTitle(QStringLiteral("First"));
    PLError error;
    ASSERT_TRUE(document.writeToFile(path, &error));
    const QByteArray written = contents(path);
    EXPECT_EQ(written.mid(32, 4), QByteArray("6bLP"));

    PLDocument reader;
    ASSERT_TRUE(reader.readFromFile(path, false, &error));
    EXPECT_EQ(reader.project()->title(), QStringLiteral("First"));
    EXPECT_EQ(reader.project()->guid(), document.project()->guid());
    EXPECT_EQ(reader.project()->document(), &reader);
    EXPECT_TRUE(reader.didFinishLoading());

    // A save that cannot replace what is there (a folder of that name) fails with an error and leaves it.
    const QString blocked = folder.filePath(QStringLiteral("blocked.plp6"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    {
        QFile inside(blocked + QStringLiteral("/keep"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
    }
    error = PLError();
    EXPECT_FALSE(document.writeToFile(blocked, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(contents(blocked + QStringLiteral("/keep")), QByteArray("kept"));
    EXPECT_EQ(contents(path), written);
}

TEST(DocumentFile, AFileThatCannotBeReadLeavesTheDocumentsProjectAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.plp6"));
    PLDocument source;
    source.project()->setTitle(QStringLiteral("Damaged"));
    ASSERT_TRUE(source.writeToFile(path, nullptr));
    QByteArray data = contents(path);
    data.chop(40);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    PLDocument document;
    document.project()->setTitle(QStringLiteral("Open"));
    PLProject* before = document.project();
    PLError error;
    EXPECT_FALSE(document.readFromFile(path, false, &error));
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(document.project(), before);
    EXPECT_EQ(document.project()->title(), QStringLiteral("Open"));
    EXPECT_FALSE(document.readFromFile(folder.filePath(QStringLiteral("missing.plp6")), false, &error));
}

TEST(DocumentFile, EverySaveNotesItsTimeAndRevisionWhichTheFileKeeps)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.plp6"));
    PLDocument document;
    PLProject& project = *document.project();
    ASSERT_EQ(project.lastSave(), PLNoDate);
    ASSERT_EQ(project.revision(), 0);
    NotificationRecorder recorder(PLProjectInfoDidChange, &document);
    PLError error;
    const PLDateTime before = currentDateTime();
    ASSERT_TRUE(document.saveToURL(path, &error));
    EXPECT_GE(project.lastSave(), before);
    EXPECT_LE(project.lastSave(), currentDateTime());
    EXPECT_EQ(project.revision(), 1);
    // The project page shows them at once.
    EXPECT_EQ(recorder.count(), 1);
    ASSERT_TRUE(document.saveToURL(path, &error));
    EXPECT_EQ(project.revision(), 2);

    PLDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, false, &error));
    EXPECT_EQ(reopened.project()->lastSave(), project.lastSave());
    EXPECT_EQ(reopened.project()->revision(), 2);

    // A save that fails leaves them as they were.
    const PLDateTime saved = project.lastSave();
    const QString blocked = folder.filePath(QStringLiteral("blocked.plp6"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_FALSE(document.saveToURL(blocked, &error));
    EXPECT_EQ(project.lastSave(), saved);
    EXPECT_EQ(project.revision(), 2);
    EXPECT_EQ(recorder.count(), 2);
}

} // namespace
