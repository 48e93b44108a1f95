#include "document/PLDocument.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "support/FileFailures.h"
#include "support/TestWindowController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <sys/stat.h>

// Every writer of the user's files against every way a write fails for real: the file that was there keeps
// its bytes, nothing is left beside it, the document stays changed and keeps its file, and the error says
// what failed and where.

namespace {

using FileFailures::Kind;

/// A writer of files of the document, and whether it writes over the document's own file or beside it.
struct Writer
{
    const char* name;
    const char* extension;
    /// Save As: a file of another name in the same folder.
    bool newName = false;
};

const Writer writers[] = {
    { "save", "plp6" },
    { "save as", "plp6", true },
    { "template", "plt6" },
    { "Microsoft Project XML", "xml" },
    { "delimited text", "csv" },
    { "outline", "opml" },
    { "iCalendar", "ics" },
    { "PDF", "pdf" },
    { "PNG picture", "png" },
    { "JPEG picture", "jpg" },
    { "TIFF picture", "tiff" },
};

/// What the error says for each way of failing, the folder or file filled in.
QString expectedReason(Kind kind, const QString& folder, const QString& target)
{
    switch (kind) {
    case Kind::FolderNotWritable:
        return QStringLiteral("Nothing may be written in the folder “%1”").arg(folder);
    case Kind::ReadOnlyFile:
        return QStringLiteral("The file “%1” is read-only.").arg(target);
    case Kind::DiskFull:
        return QStringLiteral("There is no room left on the disk for “%1” in the folder “%2”")
            .arg(QFileInfo(target).fileName(), folder);
    case Kind::FileTooLarge:
        return QStringLiteral("“%1” would be larger than this system lets a file be").arg(target);
    case Kind::KilledHalfWay:
        return {};
    }
    return {};
}

class FailedSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The child that gives up the rights of root must still reach the folder.
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        auto phase = appendTask(project, QStringLiteral("Phase"));
        appendTask(project, QStringLiteral("Design"), phase.get());
        appendTask(project, QStringLiteral("Build"), phase.get());
        rebuildProject(project);
        document.setController(&window);
        window.picture = QImage(48, 24, QImage::Format_ARGB32_Premultiplied);
        window.picture.fill(QColor(200, 30, 40));
        window.pdf = QByteArrayLiteral("%PDF-1.4\n% a page of the view\n%%EOF\n");
    }
    void TearDown() override { document.setController(nullptr); }

    /// Writes the document's file (or exports it) to target, in the child, and reports what it saw.
    QByteArray attempt(const Writer& writer, const QString& target)
    {
        PLError error;
        bool written = false;
        const QString extension = QLatin1String(writer.extension);
        if (extension == QLatin1String("plp6"))
            written = document.saveToURL(target, &error);
        else if (extension == QLatin1String("plt6"))
            written = project.writeNativeFile(target, true, &error);
        else
            written
                = exportDataWithUrl(project, target, { { PLExportOptionFileExtension, extension } }, &error, nullptr);
        return "written=" + QByteArray(written ? "1" : "0") + "\nreason=" + error.localizedFailureReason().toUtf8()
            + "\nedited=" + QByteArray(document.isDocumentEdited() ? "1" : "0")
            + "\npath=" + document.filePath().toUtf8();
    }

    QTemporaryDir root;
    PLDocument document;
    PLProject& project = *document.project();
    TestWindowController window;
};

} // namespace

TEST_F(FailedSave, EveryWriterKeepsTheOldFileAndSaysWhatFailedAndWhere)
{
    const QByteArray oldBytes = QByteArrayLiteral("the file as the user last saved it\n");
    int folderNumber = 0;
    for (const Kind kind : FileFailures::allKinds) {
        for (const Writer& writer : writers) {
            // Save As writes a file of a new name: a read-only file beside it does not stop it.
            if (kind == Kind::ReadOnlyFile && writer.newName)
                continue;
            SCOPED_TRACE(std::string(writer.name) + ", " + FileFailures::kindName(kind));
            const QString folder = root.filePath(QString::number(++folderNumber));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString oldFile = QDir(folder).filePath(QStringLiteral("plan.") + QLatin1String(writer.extension));
            const QString target = writer.newName ? QDir(folder).filePath(QStringLiteral("renamed.plp6")) : oldFile;
            // Half of what the writer writes when nothing stops it.
            const QString probe = QDir(root.filePath(QStringLiteral("probe"))).filePath(QFileInfo(target).fileName());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(probe).path()));
            ASSERT_EQ(FileFailures::reported(attempt(writer, probe), "written"), QStringLiteral("1"));
            const rlim_t half = rlim_t(QFileInfo(probe).size() / 2);
            ASSERT_GT(half, 0u);
            // The document was saved in the folder and changed since.
            document.setFilePath(oldFile);
            document.updateChangeCount(PLDocumentChangeType::Done);

            const FileFailures::Failure failure
                = FileFailures::provoke(kind, folder, oldFile, oldBytes, half, [&] { return attempt(writer, target); });
            if (!failure.skipped.isEmpty()) {
                std::cout << "[ SKIPPED  ] " << writer.name << ", " << FileFailures::kindName(kind) << ": "
                          << failure.skipped.toStdString() << '\n';
                continue;
            }
            EXPECT_TRUE(failure.oldFileKept);
            const QStringList left = failure.namesAfter;
            const QByteArray& report = failure.child.report;
            if (kind == Kind::KilledHalfWay) {
                // Killed in the middle of the write: the old file is whole; what was being written lies apart,
                // under a hidden name.
                EXPECT_EQ(failure.child.signal, SIGXFSZ) << report.toStdString();
                EXPECT_TRUE(left.contains(QFileInfo(oldFile).fileName())) << left.join(u' ').toStdString();
                for (const QString& name : left)
                    EXPECT_TRUE(name == QFileInfo(oldFile).fileName() || name.startsWith(u'.')) << name.toStdString();
                EXPECT_GT(left.size(), 1) << "the killed write left its temporary file";
                // The next write of the same file takes away what the killed one left.
                EXPECT_EQ(FileFailures::reported(attempt(writer, target), "written"), QStringLiteral("1"));
                QStringList expected { QFileInfo(oldFile).fileName(), QFileInfo(target).fileName() };
                expected.removeDuplicates();
                expected.sort();
                EXPECT_EQ(FileFailures::namesIn(folder), expected);
                continue;
            }
            ASSERT_TRUE(failure.child.exited) << "signal " << failure.child.signal;
            EXPECT_EQ(FileFailures::reported(report, "written"), QStringLiteral("0"));
            EXPECT_EQ(left, QStringList { QFileInfo(oldFile).fileName() }) << "nothing is left beside the file";
            const QString reason = FileFailures::reported(report, "reason");
            EXPECT_TRUE(reason.contains(expectedReason(kind, folder, target))) << reason.toStdString();
            if (!writer.newName) {
                EXPECT_TRUE(reason.endsWith(QStringLiteral("The file that was there is unchanged.")))
                    << reason.toStdString();
            }
            EXPECT_EQ(FileFailures::reported(report, "edited"), QStringLiteral("1"));
            EXPECT_EQ(FileFailures::reported(report, "path"), oldFile);
        }
    }
}
