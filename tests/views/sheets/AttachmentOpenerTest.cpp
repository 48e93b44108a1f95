/*
 * Writes small files of different names, contents and permissions and checks which of them the
 * opener refuses, that the message names the file, and that it can be taken only once.
 */
#include "views/sheets/PLAttachmentOpener.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AttachmentOpener, ProgramsAndScriptsAreNeverOpened)
{
    QTemporaryDir folder;
    struct Case
    {
        const char* name;
        QByteArray contents;
        bool executable;
        bool refused;
    };
    // Either the execute permission, the name's ending in any case, or the first bytes can lead to
    // a refusal. The ELF literal is split because E is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    const Case cases[] = {
        { "minutes.txt", "Minutes of the meeting", false, false },
        { "plan.pdf", "%PDF-1.4", false, false },
        { "tool",
            "\x7f"
            "ELF",
            true, true },
        { "notes.txt", "harmless text", true, true },
        { "launcher.desktop", "[Desktop Entry]\nExec=rm -rf ~", false, true },
        { "LAUNCHER.DESKTOP", "[Desktop Entry]", false, true },
        { "readme", "#!/bin/sh\necho hi", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        if (c.executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        const QString refusal = PLAttachmentOpener::refusalForFile(path);
        EXPECT_EQ(!refusal.isEmpty(), c.refused);
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.name))) << refusal.toStdString();
            // A refused file is not handed to the desktop; the message waits for the sheet.
            EXPECT_FALSE(PLAttachmentOpener::openFile(path));
            EXPECT_EQ(PLAttachmentOpener::takeLastRefusal(), refusal);
            EXPECT_TRUE(PLAttachmentOpener::takeLastRefusal().isEmpty());
        }
    }
    // A file that does not exist is refused too, with a message.
    EXPECT_FALSE(PLAttachmentOpener::refusalForFile(folder.filePath(QStringLiteral("gone.txt"))).isEmpty());
}
