#include "MSPDITestSupport.h"
#include "model/tasks/PLTask.h"

#include <gtest/gtest.h>

namespace {

QByteArray fuzzReproducer(const char* name)
{
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/mspdi/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MSPDIHostileDocuments, AnInvalidUTF8ByteDeepInTheDocumentRefusesItAtItsLine)
{
    // 1,600 tasks, one byte of the name of task 1000 (line 6002) not UTF-8: the document was read up to a
    // piece before it and reported as read.
    const QByteArray document = fuzzReproducer("mspdi-invalid-utf8-accepted-truncated.xml");
    ASSERT_GT(document.size(), 100000);
    PLError error;
    EXPECT_EQ(importMSPDI(document, &error), nullptr);
    EXPECT_EQ(error.code(), 2);
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("line 6002")))
        << error.localizedFailureReason().toStdString();

    // With the byte mended the whole document reads.
    QByteArray mended = document;
    mended.replace("Task \xd5"
                   "1000",
        "Task 1000");
    const auto project = importMSPDI(mended, &error);
    ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(project->tasks().size(), 1601);
}

TEST(MSPDIHostileDocuments, ANameInCDATAWithAnAmpersandAndALineEndIsReadAndReadAgain)
{
    // Both once hung the reader: a CDATA section holding "&" before a line end, and our own export of such
    // a name read again.
    PLError error;
    const auto named = importMSPDI(fuzzReproducer("mspdi-hang-cdata-ampersand-crlf.xml"), &error);
    ASSERT_NE(named, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_NE(importMSPDI(exportXMLFileWithOptions(*named), &error), nullptr)
        << error.localizedFailureReason().toStdString();

    const auto noted = importMSPDI(fuzzReproducer("mspdi-hang-reimport-own-export.xml"), &error);
    ASSERT_NE(noted, nullptr) << error.localizedFailureReason().toStdString();
    ASSERT_EQ(noted->tasks().size(), 2);
    const auto reread = importMSPDI(exportXMLFileWithOptions(*noted), &error);
    ASSERT_NE(reread, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(noted->tasks().last()->notes(), QStringLiteral("R&D\r\nsecond line"));
    // The carriage return leaves the CDATA section of the export, where a reader would make it a line feed.
    EXPECT_EQ(reread->tasks().last()->notes(), noted->tasks().last()->notes());
}

TEST(MSPDIHostileDocuments, DatesOutsideTheYearsProjectKeepsRefuseTheDocument)
{
    // A task carried past 2149 by its duration once made the export write one element per day of the span;
    // such a document is damaged, whether the date stands in it or its duration leads there.
    const struct
    {
        const char* start;
        const char* duration;
        bool reads;
    } rows[] = {
        { "2025-03-03T08:00:00", "PT16H0M0S", true },
        { "2149-12-30T08:00:00", "PT8H0M0S", true },
        { "1983-12-30T08:00:00", "PT8H0M0S", false },
        { "2149-12-01T08:00:00", "PT8000H0M0S", false },
        { "2008-06-16T08:00:00", "PT2700000H0M0S", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.start);
        const QString task
            = QStringLiteral("<StartDate>%1</StartDate>\n<Tasks><Task><UID>1</UID><ID>1</ID><Name>Long</Name>"
                             "<Start>%1</Start><Duration>%2</Duration><ConstraintType>4</ConstraintType>"
                             "<ConstraintDate>%1</ConstraintDate></Task></Tasks>\n")
                  .arg(QLatin1String(row.start), QLatin1String(row.duration));
        PLError error;
        const auto project = importMSPDI(mspdiDocument(task), &error);
        EXPECT_EQ(project != nullptr, row.reads) << error.localizedFailureReason().toStdString();
        if (!row.reads) {
            EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("2149")))
                << error.localizedFailureReason().toStdString();
        }
    }
}

TEST(MSPDIHostileDocuments, ATaskOfACenturyAndAHalfIsWrittenInProportionToItsDocument)
{
    // 165 years of work by one and by ten resources were written as one record per day: 14 MB and 144 MB from
    // documents of 1 kB and 2 kB. A run of days at one rate is one record now, and reads back as it was.
    for (const char* name : { "mspdi-1kB-165-year-assignment-14MB-export.xml",
             "mspdi-2kB-165-year-task-10-assignments-144MB-export.xml" }) {
        SCOPED_TRACE(name);
        const QByteArray document = fuzzReproducer(name);
        ASSERT_FALSE(document.isEmpty());
        PLError error;
        const auto project = importMSPDI(document, &error);
        ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
        const QByteArray exported = exportXMLFileWithOptions(*project);
        EXPECT_LE(exported.size(), 20 * document.size());
        const auto reread = importMSPDI(exported, &error);
        ASSERT_NE(reread, nullptr) << error.localizedFailureReason().toStdString();
        ASSERT_EQ(reread->assignments().size(), project->assignments().size());
        for (qsizetype i = 0; i < project->assignments().size(); ++i) {
            EXPECT_DOUBLE_EQ(reread->assignments()[i]->work(), project->assignments()[i]->work());
            EXPECT_EQ(reread->assignments()[i]->finish(), project->assignments()[i]->finish());
        }
    }
}

} // namespace
