#include "MSPDITestSupport.h"
#include "model/PLTask.h"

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

} // namespace
