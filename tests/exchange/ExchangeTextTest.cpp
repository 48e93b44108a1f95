/*
 * Sends task names that are hard for XML through the OPML and MSPDI exports and compares what a
 * reader gives back. Two tests pass the exported bytes straight to a reader; the last writes to a
 * temporary folder through exportDataWithUrl and checks the notice it returns and the text in the
 * file.
 */
#include "ICalTestSupport.h"
#include "MSPDITestSupport.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectOPML.h"
#include "model/ProjectTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Names go out through the XML writers and come back as they were: tab, carriage return and line feed as
// character references (a reader makes blanks of them in attributes and line feeds in text). Characters that
// XML cannot hold are left out, and the export says so.

namespace {

const QStringList awkwardNames = {
    QStringLiteral("Tab\there"),
    QStringLiteral("Two\r\nlines"),
    QStringLiteral("Carriage\rreturn and\nline feed"),
    QStringLiteral("Mixed\t\r\n\t<&>\"'"),
};

/// A project whose tasks carry the names.
void fillNames(PLProject& project, const QStringList& names)
{
    for (const QString& name : names)
        appendTask(project, name);
    rebuildProject(project);
}

} // namespace

TEST(ExchangeText, OPMLNamesKeepTabsAndLineBreaks)
{
    PLProject project;
    fillNames(project, awkwardNames);
    const QByteArray document = exportOPMLFileWithOptions(project);
    // The raw bytes are checked as well as the names read back, so a wrong spelling that writer
    // and reader share would still fail.
    EXPECT_TRUE(document.contains("<outline text=\"Tab&#9;here\"/>")) << document.constData();
    EXPECT_TRUE(document.contains("<outline text=\"Two&#13;&#10;lines\"/>"));
    PLProject target;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    ASSERT_TRUE(PLOPMLParser(&target).parseData(document, tasks, &error));
    EXPECT_EQ(taskNames(tasks), awkwardNames);
}

TEST(ExchangeText, MSPDINamesKeepTabsAndLineBreaks)
{
    PLProject project;
    fillNames(project, awkwardNames);
    const auto read = importMSPDI(exportXMLFileWithOptions(project));
    ASSERT_TRUE(read);
    QStringList names;
    for (const auto& task : read->tasks())
        names.append(task->name());
    // The reader's first task is none of the names, so four names mean five tasks and the
    // comparison starts at index 1.
    EXPECT_EQ(names.mid(1), awkwardNames);
}

TEST(ExchangeText, ExportsSayWhenCharactersWereLeftOut)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A low surrogate with no high one before it is no character, so XML cannot hold it, nor the
    // bell U+0007 in the same name.
    const QString loneHalf(QChar(0xDC00));
    PLProject clean;
    fillNames(clean, awkwardNames);
    PLProject damaged;
    fillNames(
        damaged, { QStringLiteral("Bell\u0007 and ") + loneHalf + QStringLiteral("half"), QStringLiteral("Fine") });
    for (const char* extension : { "opml", "xml" }) {
        SCOPED_TRACE(extension);
        const QVariantMap options { { PLExportOptionFileExtension, QString::fromLatin1(extension) } };
        const QString path = folder.filePath(QStringLiteral("plan.") + QLatin1String(extension));
        PLError error;
        QString notice;
        // The clean project goes first while the notice is still empty. The damaged one then
        // overwrites the same file, which is the one read below.
        ASSERT_TRUE(exportDataWithUrl(clean, path, options, &error, &notice));
        EXPECT_TRUE(notice.isEmpty());
        ASSERT_TRUE(exportDataWithUrl(damaged, path, options, &error, &notice));
        EXPECT_FALSE(notice.isEmpty());
        EXPECT_FALSE(notice.startsWith(QStringLiteral("PLExport"))) << notice.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(written.contains(QStringLiteral("Bell and half"))) << written.toStdString();
    }
}
