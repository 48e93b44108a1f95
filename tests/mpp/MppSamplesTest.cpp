/*
 * Reads sample project files and checks what the parser gives for each: the format it recognised,
 * the project properties, the summary information, and the refusal of a password-protected file.
 * The first test walks a table of expected values, sending the bytes of each file through a fresh
 * parser and project. The last test goes the other way: it builds a compound file with the fixture
 * writer and has a separate Python process list it, so that the writer is not judged only by the
 * reader it was made to feed. That test is skipped when Python cannot import olefile.
 */
#include "MppTestSupport.h"
#include "model/project/PLProject.h"
#include "mpp/PLMPPParser.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

// One row of expected values. The members are filled by position in the table below, so a new
// member or a changed order means changing every row.
struct SampleCase
{
    // Path relative to the samples folder; it may hold a subfolder, as in legacy/sample.mpp.
    const char* file;
    const char* format;
    const char16_t* title;
    // Working minutes, not clock minutes: 480 is a day of eight hours, 450 one of seven and a
    // half.
    int64_t minutesPerDay;
    const char16_t* currency;
    // Kept in parts so that a row stays readable; the test turns them into minutes.
    int64_t start[5]; // year, month, day, hour, minute
};

// What each sample's Props hold (read with an independent reader of compound files); the start dates agree
// with the first tasks EXPECTED.md lists, and the titles with their project summary tasks.
const SampleCase samples[] = {
    { "mpp12assignmentfields.mpp", "MSProject.MPP12", u"assignment test", 480, u"\u00A3", { 2011, 7, 6, 8, 0 } },
    { "mpp12availability.mpp", "MSProject.MPP12", u"mpp12availability", 480, u"\u00A3", { 2009, 6, 11, 8, 0 } },
    { "mpp12costratetable.mpp", "MSProject.MPP12", u"mpp12costratetable", 480, u"\u00A3", { 2009, 6, 9, 8, 0 } },
    { "mpp12duration.mpp", "MSProject.MPP12", u"mpp12duration", 480, u"\u00A3", { 2009, 3, 25, 8, 0 } },
    { "mpp12exceptions.mpp", "MSProject.MPP12", u"mpp12exceptions", 480, u"\u00A3", { 2008, 3, 23, 8, 0 } },
    { "mpp12nulltasks.mpp", "MSProject.MPP12", u"Project1", 450, u"\u00A3", { 2008, 11, 3, 9, 0 } },
    { "mpp12recurring.mpp", "MSProject.MPP12", u"mpp9recurring1", 480, u"\u00A3", { 2008, 6, 15, 8, 0 } },
    { "mpp12splittask.mpp", "MSProject.MPP12", u"mpp12splittask", 480, u"$", { 2006, 9, 21, 8, 0 } },
    { "mpp12task.mpp", "MSProject.MPP12", u"MPP12 Test", 480, u"$", { 2006, 8, 23, 8, 0 } },
    { "mpp12timephasedsegments.mpp", "MSProject.MPP12", u"mpp12timephasedsegments", 480, u"\u00A3",
        { 2011, 2, 7, 8, 0 } },
    { "mpp14assignmentfields.mpp", "MSProject.MPP14", u"assignment test", 480, u"\u00A3", { 2011, 7, 6, 8, 0 } },
    { "mpp14availability.mpp", "MSProject.MPP14", u"mpp14availability", 480, u"\u00A3", { 2009, 6, 11, 8, 0 } },
    { "mpp14baselines.mpp", "MSProject.MPP14", u"project1", 450, u"\u00A3", { 2008, 1, 30, 9, 0 } },
    { "mpp14calendar.mpp", "MSProject.MPP14", u"MPP12 Test", 480, u"$", { 2006, 8, 23, 8, 0 } },
    { "mpp14costratetable.mpp", "MSProject.MPP14", u"mpp14costratetable", 480, u"\u00A3", { 2009, 6, 9, 8, 0 } },
    { "mpp14duration.mpp", "MSProject.MPP14", u"mpp14duration", 480, u"\u00A3", { 2009, 3, 25, 8, 0 } },
    { "mpp14exceptions.mpp", "MSProject.MPP14", u"mpp14exceptions", 480, u"\u00A3", { 2008, 3, 23, 8, 0 } },
    { "mpp14nulltasks.mpp", "MSProject.MPP14", u"Project1", 450, u"\u00A3", { 2008, 11, 3, 9, 0 } },
    { "mpp14recurring.mpp", "MSProject.MPP14", u"mpp9recurring1", 480, u"\u00A3", { 2008, 6, 15, 8, 0 } },
    { "mpp14resource.mpp", "MSProject.MPP14", u"mpp14resource", 480, u"$", { 2006, 8, 25, 8, 0 } },
    { "mpp14splittask.mpp", "MSProject.MPP14", u"mpp14splittask", 480, u"$", { 2006, 9, 21, 8, 0 } },
    { "mpp14task.mpp", "MSProject.MPP14", u"MPP12 Test", 480, u"$", { 2006, 8, 23, 8, 0 } },
    { "mpp14timephasedsegments.mpp", "MSProject.MPP14", u"mpp14timephasedsegments", 480, u"\u00A3",
        { 2011, 2, 7, 8, 0 } },
    { "mpp8recurring.mpp", "MSProject.MPP8", u"mpp8recurring", 480, u"\u00A3", { 2008, 6, 15, 8, 0 } },
    { "mpp9assignmentfields.mpp", "MSProject.MPP9", u"assignment test", 480, u"\u00A3", { 2011, 7, 6, 8, 0 } },
    { "mpp9availability.mpp", "MSProject.MPP9", u"mpp9availability", 480, u"\u00A3", { 2009, 6, 11, 8, 0 } },
    { "mpp9costratetable.mpp", "MSProject.MPP9", u"mpp9costratetable", 480, u"\u00A3", { 2009, 6, 9, 8, 0 } },
    { "mpp9duration.mpp", "MSProject.MPP9", u"mpp9duration", 480, u"\u00A3", { 2009, 3, 25, 8, 0 } },
    { "mpp9exceptions.mpp", "MSProject.MPP9", u"mpp9exceptions", 480, u"\u00A3", { 2008, 3, 23, 8, 0 } },
    { "mpp9nulltasks.mpp", "MSProject.MPP9", u"Project1", 450, u"\u00A3", { 2008, 11, 3, 9, 0 } },
    { "mpp9recurring.mpp", "MSProject.MPP9", u"mpp9recurring1", 480, u"\u00A3", { 2008, 6, 15, 8, 0 } },
    { "mpp9resource.mpp", "MSProject.MPP9", u"mpp9resource", 480, u"$", { 2006, 8, 25, 8, 0 } },
    { "mpp9splittask.mpp", "MSProject.MPP9", u"mpp9splittask", 480, u"$", { 2006, 9, 21, 8, 0 } },
    { "mpp9task.mpp", "MSProject.MPP9", u"MPP12 Test", 480, u"$", { 2006, 8, 23, 8, 0 } },
    { "mpp9timephasedsegments.mpp", "MSProject.MPP9", u"mpp9timephasedsegments", 480, u"\u00A3", { 2011, 2, 7, 8, 0 } },
    { "legacy/sample.mpp", "MSProject.MPP9", u"sample2", 480, u"\u00A3", { 2003, 1, 7, 8, 0 } },
    { "legacy/sample98.mpp", "MSProject.MPP8", u"sample98", 480, u"\u00A3", { 2003, 1, 7, 8, 0 } },
};

// Gives an empty array when the file cannot be opened, which looks the same as an empty file.
// Callers must therefore check for emptiness, or let the parse of no bytes fail.
QByteArray readSample(const QString& folder, const char* name)
{
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The checks inside the loop are EXPECTs that carry the file name, so one bad sample does not hide
// the results of the others.
TEST(MppSamples, EverySampleChoosesItsReaderAndGivesItsProperties)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    for (const SampleCase& sample : samples) {
        const QByteArray bytes = readSample(folder, sample.file);
        // A sample that cannot be read ends the whole test here, since the checks below would say
        // nothing about the parser.
        ASSERT_FALSE(bytes.isEmpty()) << sample.file;
        // A new project and parser for each sample, so that a title or currency left from the one
        // before cannot make a check pass.
        PLProject project;
        PLMPPParser parser(project);
        EXPECT_TRUE(parser.parseData(bytes)) << sample.file << ": " << qPrintable(parser.lastError());
        EXPECT_EQ(parser.fileFormat(), QLatin1String(sample.format)) << sample.file;
        EXPECT_EQ(project.title(), QString::fromUtf16(sample.title)) << sample.file;
        EXPECT_EQ(project.minutesPerDay(), sample.minutesPerDay) << sample.file;
        EXPECT_EQ(project.currencySymbol(), QString::fromUtf16(sample.currency)) << sample.file;
        const auto& s = sample.start;
        // The date function gives the midnight of the day in minutes, and the time is added to it.
        // For { 2008, 11, 3, 9, 0 } that is 9 * 60 + 0 = 540 minutes after midnight of 3 November
        // 2008.
        EXPECT_EQ(project.startDate(), dateTimeFromYearMonthDay(s[0], s[1], s[2]) + s[3] * 60 + s[4]) << sample.file;
        // The load flag must be down again once parseData has returned, whatever the sample's
        // format.
        EXPECT_FALSE(project.inFileLoad());
    }
}

// The application's name and ID are read from the parser, while author, revision, company and
// creation date are read from the project it filled.
TEST(MppSamples, SummaryInformationOfTheSamples)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    // The tests run in UTC.
    PLProject project;
    PLMPPParser parser(project);
    ASSERT_TRUE(parser.parseData(readSample(folder, "mpp9task.mpp")));
    EXPECT_EQ(parser.applicationName(), QStringLiteral("Microsoft Project 9.0"));
    EXPECT_EQ(parser.applicationID(), QStringLiteral("MSProject.Project.9"));
    EXPECT_EQ(project.author(), QStringLiteral("Wade Golden"));
    EXPECT_EQ(project.revision(), 73);
    EXPECT_EQ(project.company(), QStringLiteral("Steelray Software"));
    // 19 * 60 + 11 = 1151 minutes after midnight, which is 19:11.
    EXPECT_EQ(project.creationDate(), dateTimeFromYearMonthDay(2006, 8, 23) + 19 * 60 + 11);

    // A second pair of project and parser, so that the values of the first file cannot answer for
    // the second.
    PLProject project14;
    PLMPPParser parser14(project14);
    ASSERT_TRUE(parser14.parseData(readSample(folder, "mpp14assignmentfields.mpp")));
    EXPECT_EQ(parser14.applicationName(), QStringLiteral("Microsoft.Project 14.0"));
    EXPECT_EQ(project14.revision(), 18);
}

// The refusal has to reach the caller as a false result together with a filled error, so both the
// reason text and the code are checked.
TEST(MppSamples, PasswordProtectedSampleIsRefused)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QString folder = mppSamplesFolder();
    PLProject project;
    PLError error;
    EXPECT_FALSE(loadMPPFile(project, QDir(folder).filePath(QStringLiteral("password-protected-mpp9.mpp")), &error));
    EXPECT_EQ(error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString(),
        QStringLiteral("File is password protected!"));
    EXPECT_EQ(error.code(), 2);
}

/// A Python with olefile, a second reader of compound files; empty when there is none.
QString pythonWithOlefile()
{
    // The plain name is looked up on the PATH; the full path is tried next, for a PATH whose first
    // python3 has no olefile.
    for (const QString& python : { QStringLiteral("python3"), QStringLiteral("/usr/bin/python3") }) {
        QProcess process;
        process.start(python, { QStringLiteral("-c"), QStringLiteral("import olefile") });
        // The exit code means something only after a finished, normal exit, hence the order of the
        // conditions. A program that does not start makes waitForFinished return false, and the
        // next candidate is tried.
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return python;
    }
    return QString();
}

TEST(MppFixtureWriter, WritesStandardCompoundFilesWithTheExactNames)
{
    const QString python = pythonWithOlefile();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-olefile is not installed (scripts/install-deps installs it).";
    MppFixtureWriter writer
        = MppFixtureWriter::projectFile(Version::Mpp14, { { 0x2400008, utf16(QStringLiteral("T")) } });
    // The escape ends before the S because S is no hexadecimal digit, so the stream's name begins
    // with the single character 5.
    writer.addStream("/\x05SummaryInformation", propertySet({ Property::text(2, "Listed") }));
    // The three blanks are part of the names. 5000 bytes lie above the 4096 at which compound
    // files stop using the small-block stream, and the 10 bytes of Var2Data lie below it, so both
    // ways of storing a stream are read back.
    writer.addStream("/   114/TBkndTask/FixFix   0", QByteArray(5000, 'f'));
    writer.setStream("/   114/TBkndTask/Var2Data", QByteArray(10, 'v'));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fixture.mpp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.write());
    // Closing flushes the buffered bytes; the Python process opens the same path and would
    // otherwise find a file cut short.
    file.close();

    // Prints a line of name and size for each stream. repr shows the blanks and turns control
    // characters into visible escapes such as \x05.
    const QString script = QStringLiteral("import olefile, sys\n"
                                          "ole = olefile.OleFileIO(sys.argv[1])\n"
                                          "for entry in sorted(ole.listdir()):\n"
                                          "    print(repr('/'.join(entry)), ole.get_size('/'.join(entry)))\n"
                                          "print('title', ole.get_metadata().title)\n");
    QProcess process;
    process.start(python, { QStringLiteral("-c"), script, path });
    ASSERT_TRUE(process.waitForFinished(60000));
    // olefile raises an exception on a file it cannot read, which gives a non-zero exit code; the
    // traceback on standard error becomes the failure message.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QString listing = QString::fromUtf8(process.readAllStandardOutput());
    // The doubled backslashes match the escapes that repr prints as text. Where a size is given,
    // the line end belongs to the match, so that 32 is not found in 320. The title appears as
    // b'Listed' because olefile returns it as bytes.
    for (const char* line : { "'\\x01CompObj' ", "'\\x05SummaryInformation' ", "'   114/Props' 32\n",
             "'   114/TBkndTask/FixFix   0' 5000\n", "'   114/TBkndTask/Var2Data' 10\n", "'Props14' 16\n",
             "title b'Listed'\n" })
        EXPECT_TRUE(listing.contains(QLatin1String(line))) << line << "\n" << qPrintable(listing);
}

} // namespace
