// The program's command line, run as a user runs it: `plenko --convert-to …` and `plenko --thumbnail …` in a
// process of their own, without a display, their files read back with the program's own readers.

#include "document/PLDocument.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLProjectMSPDI.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What one run left behind. The status alone does not tell success: a program that could not be
// started has an exit code of 0 in QProcess, so crashed is set for that case as well as for a
// timeout.
struct Outcome
{
    int status = -1;
    bool crashed = false;
    QString out;
    QString err;
};

/// The environment of a user without a display, whose settings live in the folder.
QProcessEnvironment userEnvironment(const QString& home)
{
    // Starts from the tester's environment, so that search paths and the like still hold, and then
    // changes what could let the display or personal settings in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value inherited from the test runner, such as "offscreen", would
    // choose the platform for the program and hide a failure to manage without a display.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    // Wayland clients without WAYLAND_DISPLAY fall back to the socket "wayland-0" in this folder,
    // so pointing it at the test's home hides a running session.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // No keyring to ask: conversions never reach it.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

// Runs the program to its end and gathers its status and both outputs. An empty folder leaves the
// test's own working directory in force; a given one is what relative file names are resolved
// against.
Outcome runPlenko(const QStringList& arguments, const QString& home, const QString& folder = {})
{
    QProcess process;
    process.setProcessEnvironment(userEnvironment(home));
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // The arguments go over as a list without a shell, so names with spaces need no quotes.
    process.start(QStringLiteral(PLENKO_EXECUTABLE), arguments);
    Outcome run;
    // Reached after 110 seconds, and also when the program could not be started. The second wait
    // lets the killed process end before its status and output are read.
    if (!process.waitForFinished(110'000)) {
        process.kill();
        process.waitForFinished();
        run.crashed = true;
    }
    // The earlier value is kept by the "or", since a program that failed to start still reports a
    // normal exit.
    run.crashed = run.crashed || process.exitStatus() != QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The names in the order of the project's task list, without empty entries and without the task
// that stands for the project itself. Inputs and outputs are reduced to this list to be compared.
QStringList taskNames(const PLProject& project)
{
    QStringList names;
    for (const auto& task : project.tasks()) {
        if (task && task != project.projectTask())
            names.append(task->name());
    }
    return names;
}

/// A file read with the reader the program uses for its extension: the document's for native files, the
/// exchange readers for Microsoft Project files, Import's for text, OPML and iCalendar. Null with the reason.
std::unique_ptr<PLDocument> readBack(const QString& path, QString* failure)
{
    // The loaders fill the project inside this document, so the whole document is returned: the
    // project is reached through it and must not outlive it.
    auto document = std::make_unique<PLDocument>();
    PLProject& project = *document->project();
    const QString extension = QFileInfo(path).suffix().toLower();
    PLError error;
    bool read = false;
    // A prefix test, so "plp6" and other suffixes beginning with "plp" take the native reader.
    if (extension.startsWith(QLatin1String("plp"))) {
        read = document->readFromFile(path, false, &error);
    } else if (extension == QLatin1String("xml")) {
        QFile file(path);
        read = file.open(QIODevice::ReadOnly) && loadXMLFile(project, file.readAll(), &error);
    } else if (extension == QLatin1String("mpp")) {
        read = loadMPPFile(project, path, &error);
    } else {
        // CSV needs options worked out from the file itself; the remaining kinds are read with an
        // empty map. A suffix not named above ends up here as well.
        const QVariantMap options = extension == QLatin1String("csv")
            ? PLTextImportSheetController::taskImportOptionsForURL(path, &project)
            : QVariantMap();
        read = loadTasksFromUrl(project, path, options, 0, &error);
    }
    if (!read) {
        *failure = error.localizedFailureReason() + QLatin1Char(' ') + error.localizedDescription();
        return nullptr;
    }
    return document;
}

// Returns what the tool wrote to its standard output. A tool that cannot be started gives an empty
// text, which then fails the caller's search for a name or page count.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Tells a drawn picture from a blank one by sampling every second pixel in both directions. A
// pixel counts if it is not fully transparent and at least one channel is below 200: white and a
// light grey of 210 do not count, pure yellow does because its blue is 0. A null image has no
// pixels and gives false.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0 && (qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200))
                return true;
        }
    }
    return false;
}

// The tests share one temporary folder: inputs in "in", the program's settings in "home", and
// results in folders that the tests name themselves. The inputs are made once, so a test must
// leave them as they were for the others.
class Conversion : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of the suite. A failed ASSERT leaves the
    // function early, so the list of inputs is filled after the repository's own files are in
    // place.
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        const QDir in(s_folder->filePath(QStringLiteral("in")));
        QDir().mkpath(in.path());
        QDir().mkpath(s_folder->filePath(QStringLiteral("home")));
        ASSERT_TRUE(writeGeneratedNativeFile(in.filePath(QStringLiteral("plan.plp6")), 12, QStringLiteral("Plan")));
        ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), in.filePath(QStringLiteral("scaling.xml"))));
        ASSERT_TRUE(copyTestData(QStringLiteral("text_import/tasks.csv"), in.filePath(QStringLiteral("tasks.csv"))));
        // Two phases, the first with two entries beneath it, so four outlines in all: nested and
        // top-level entries both have to survive the conversions.
        ASSERT_TRUE(writeFixtureFile(in.filePath(QStringLiteral("outline.opml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\"><head><title>Outline</title></head>"
            "<body><outline text=\"Phase one\"><outline text=\"Survey the site\"/><outline text=\"Draw the plans\"/>"
            "</outline><outline text=\"Phase two\"/></body></opml>\n"));
        // Lines end in CR LF, as iCalendar prescribes. The first event lasts from 08:00 to 16:00
        // on one day; the second runs from 08:00 on 4 March to 16:00 on 5 March, so it spans two
        // days.
        ASSERT_TRUE(writeFixtureFile(in.filePath(QStringLiteral("events.ics")),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
            "BEGIN:VEVENT\r\nUID:1@test\r\nDTSTAMP:20250301T080000Z\r\nDTSTART:20250303T080000Z\r\n"
            "DTEND:20250303T160000Z\r\nSUMMARY:Kick-off meeting\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:2@test\r\nDTSTAMP:20250301T080000Z\r\nDTSTART:20250304T080000Z\r\n"
            "DTEND:20250305T160000Z\r\nSUMMARY:Site visit\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        // The base names must differ, whatever the extensions: the results are named after them,
        // and the expected task names are stored under them.
        s_inputs = { in.filePath(QStringLiteral("plan.plp6")), in.filePath(QStringLiteral("scaling.xml")),
            in.filePath(QStringLiteral("tasks.csv")), in.filePath(QStringLiteral("outline.opml")),
            in.filePath(QStringLiteral("events.ics")) };
        // The shared samples: an MPP file and the same project written by Microsoft Project as XML.
        const QDir samples(QStringLiteral(PLENKO_MPP_SAMPLES_DIR));
        const QString mpp = samples.filePath(QStringLiteral("mpp14task.mpp"));
        const QString mspdi
            = samples.filePath(QStringLiteral("generated/task-durations/task-durations-project2019-mspdi.xml"));
        // Both samples or neither, so the list holds five inputs or seven.
        if (QFileInfo::exists(mpp) && QFileInfo::exists(mspdi)) {
            QFile::copy(mpp, in.filePath(QStringLiteral("sample.mpp")));
            QFile::copy(mspdi, in.filePath(QStringLiteral("sample-mspdi.xml")));
            s_inputs << in.filePath(QStringLiteral("sample.mpp")) << in.filePath(QStringLiteral("sample-mspdi.xml"));
        }
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder and its contents from the disk.
        delete s_folder;
        s_folder = nullptr;
    }

    static QString home() { return s_folder->filePath(QStringLiteral("home")); }
    static QString path(const QString& name) { return s_folder->filePath(name); }
    static QString input(const QString& name) { return s_folder->filePath(QStringLiteral("in/") + name); }
    // Five is the number of the repository's own inputs set above; adding another one there means
    // raising it here, or the samples would seem present without being so.
    static bool haveSamples() { return s_inputs.size() > 5; }

    // Static because GoogleTest builds a new fixture object for each test, while the folder has to
    // last for the whole suite.
    static QTemporaryDir* s_folder;
    static QStringList s_inputs;
};

QTemporaryDir* Conversion::s_folder = nullptr;
QStringList Conversion::s_inputs;

// Fixes the contract with scripts: 0 for help and version, 2 for a command line that cannot be
// understood.
TEST_F(Conversion, HelpAndVersionNeedNoDisplayAndAWrongCommandLineExitsWithTwo)
{
    const Outcome help = runPlenko({ QStringLiteral("--help") }, home());
    EXPECT_FALSE(help.crashed);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QLatin1String("--convert-to FORMAT"))) << help.out.toStdString();

    const Outcome version = runPlenko({ QStringLiteral("--version") }, home());
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QLatin1String("Plenko "))) << version.out.toStdString();

    const Outcome unknown = runPlenko({ QStringLiteral("--frobnicate") }, home());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("unknown option --frobnicate"))) << unknown.err.toStdString();
    // Complaints belong on the error output, so a script reading the standard output gets nothing
    // from a refused call.
    EXPECT_TRUE(unknown.out.isEmpty());

    // The input exists and is valid, so the status of 2 can come from the format alone.
    const Outcome format
        = runPlenko({ QStringLiteral("--convert-to"), QStringLiteral("docx"), input("plan.plp6") }, home());
    EXPECT_EQ(format.status, 2);
    EXPECT_TRUE(format.err.contains(QLatin1String("\"docx\""))) << format.err.toStdString();
}

// Reads each input first and remembers its task names, then converts all of them in one run per
// format and compares what the results hold. Formats that can be read back are compared by task
// names; PDF and PNG are judged by their text, size and ink.
TEST_F(Conversion, EveryFormatFromEveryKindOfInputReadsBack)
{
    // A notice and no more: the test goes on with the five own inputs.
    if (!haveSamples())
        std::cout << "[ SKIPPED ] the MPP and XML samples of ../shared/mpp-samples are missing: only the repository's "
                     "own inputs are converted\n";
    // Both tools are needed for the PDF checks. Without them the PDFs must still be written and
    // reported, but their contents are not looked at.
    const bool havePoppler = !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    // What each input holds, read with the program's own readers.
    QHash<QString, QStringList> expected;
    for (const QString& file : s_inputs) {
        QString failure;
        const std::unique_ptr<PLDocument> document = readBack(file, &failure);
        ASSERT_TRUE(document) << file.toStdString() << ": " << failure.toStdString();
        expected.insert(QFileInfo(file).completeBaseName(), taskNames(*document->project()));
        // An empty list would let the comparisons below succeed with nothing in them, and the PDF
        // check takes the first name without asking whether there is one.
        ASSERT_FALSE(expected.value(QFileInfo(file).completeBaseName()).isEmpty()) << file.toStdString();
    }
    // Summed over all inputs, as a single input may rightly give no events.
    qsizetype events = 0;
    for (const char* format : { "plp6", "xml", "csv", "ics", "opml", "pdf", "png" }) {
        SCOPED_TRACE(format);
        // A folder for each format, which the test does not create: making the output folder is
        // left to the program.
        const QString out = path(QStringLiteral("out-") + QLatin1String(format));
        const Outcome run = runPlenko(
            QStringList { QStringLiteral("--convert-to"), QLatin1String(format), QStringLiteral("--outdir"), out }
                + s_inputs,
            home());
        ASSERT_FALSE(run.crashed);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // One line of standard output for each converted file, so five or seven line ends.
        EXPECT_EQ(run.out.count(u'\n'), s_inputs.size()) << run.out.toStdString();
        for (const QString& file : s_inputs) {
            const QString base = QFileInfo(file).completeBaseName();
            // Two inputs of the same name are written over each other by design; ours have different names.
            const QString written = QDir(out).filePath(base + QLatin1Char('.') + QLatin1String(format));
            SCOPED_TRACE(written.toStdString());
            ASSERT_TRUE(QFileInfo::exists(written));
            EXPECT_TRUE(run.out.contains(file + QStringLiteral(" -> ") + written)) << run.out.toStdString();
            const QStringList names = expected.value(base);
            // The view compares the characters; a plain == between the two C strings would compare
            // their addresses.
            if (QByteArrayView(format) == "pdf") {
                if (!havePoppler)
                    continue;
                const QString info = toolOutput(QStringLiteral("pdfinfo"), { written });
                // The first digit must be 1 to 9, so a count of 0 pages, or no answer from the
                // tool, fails.
                EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]")))) << info.toStdString();
                // The PDF's text may join letters into ligatures ("ff").
                const QString text = toolOutput(QStringLiteral("pdftotext"), { written, QStringLiteral("-") })
                                         .normalized(QString::NormalizationForm_KC);
                // The normalization above has turned a ligature such as U+FB00 back into "ff", so
                // the name can be found as it was typed. The first name stands for the whole plan.
                EXPECT_TRUE(text.contains(names.constFirst())) << names.constFirst().toStdString();
            } else if (QByteArrayView(format) == "png") {
                const QImage image(written);
                ASSERT_FALSE(image.isNull());
                // The lower bounds on width and height, with the ink test after them, rule out a
                // picture that loads but shows nothing.
                EXPECT_GT(image.width(), 100);
                EXPECT_GT(image.height(), 20);
                EXPECT_TRUE(hasInk(image));
            } else {
                QString failure;
                const std::unique_ptr<PLDocument> back = readBack(written, &failure);
                ASSERT_TRUE(back) << failure.toStdString();
                const QStringList read = taskNames(*back->project());
                if (QByteArrayView(format) == "ics") {
                    // Events are made of the tasks the export's default choice takes (an outline's tasks are
                    // none of them); each is one of the input's.
                    events += read.size();
                    for (const QString& name : read)
                        EXPECT_TRUE(names.contains(name)) << name.toStdString();
                } else if (QByteArrayView(format) == "csv" && read.size() == names.size() + 1) {
                    // The text has the project's summary row first, as the sheet shows it.
                    EXPECT_EQ(read.mid(1), names);
                } else {
                    // Whole lists are compared, so order and repeated names count. A CSV without
                    // the extra first row is checked here too; with four names expected, five read
                    // ones would take the branch above and lose the first.
                    EXPECT_EQ(read, names);
                }
            }
        }
    }
    // Without this the loop over event names could pass by having no names to check.
    EXPECT_GT(events, 0);
}

// One good file stands among five that cannot be converted. The run must go on past each failure,
// write the good one and still end with status 1.
TEST_F(Conversion, ADamagedOrMissingFileIsNamedWithItsReasonAndTheOthersAreStillConverted)
{
    // This file holds 300 equal bytes; the others fail in their own ways: a few leading bytes
    // followed by filler, an XML text cut off inside a name, and names for which no file is made.
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("damaged.plp6")), QByteArray(300, '\x5a')));
    QByteArray ole = testDataContents(QStringLiteral("mspdi/scaling.xml")).left(0);
    ole.append("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    ole.append(QByteArray(1200, '\x01'));
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("damaged.mpp")), ole));
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("damaged.xml")),
        "<?xml version=\"1.0\"?><Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks><Task><Name>cut"));
    const QString out = path(QStringLiteral("out-damaged"));
    // The order matters to the checks below: index 1 is the good file, and the other five indexes
    // are looked up as failures. The good one comes after a damaged one, which shows that the
    // first failure does not end the run.
    const QStringList files { path(QStringLiteral("damaged.plp6")), input(QStringLiteral("plan.plp6")),
        path(QStringLiteral("damaged.mpp")), path(QStringLiteral("damaged.xml")), path(QStringLiteral("missing.plp6")),
        path(QStringLiteral("notes.docx")) };
    const Outcome run = runPlenko(
        QStringList { QStringLiteral("--convert-to"), QStringLiteral("xml"), QStringLiteral("--outdir"), out } + files,
        home());
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    // The good file's line alone; failures must not show up on the standard output.
    EXPECT_EQ(run.out.count(u'\n'), 1) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("plan.xml"))));
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    // Five failures and five lines, so a reason has to fit on one line, and other messages on the
    // error output would break the count.
    ASSERT_EQ(lines.size(), 5) << run.err.toStdString();
    for (const QString& file : { files[0], files[2], files[3], files[4], files[5] }) {
        const auto line = std::find_if(lines.begin(), lines.end(),
            [&file](const QString& l) { return l.startsWith(file + QStringLiteral(": not converted: ")); });
        // Ends the test if no line was found, since the iterator is dereferenced next. The text
        // between file name and reason has 17 characters, so the length test that follows, with
        // its 20, asks for a reason of at least four.
        ASSERT_NE(line, lines.end()) << file.toStdString() << "\n" << run.err.toStdString();
        // A reason follows.
        EXPECT_GT(line->size(), file.size() + 20) << line->toStdString();
        // A failed conversion must not leave an empty or half-written result behind.
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".xml"))))
            << file.toStdString();
    }
    EXPECT_TRUE(run.err.contains(files[4] + QStringLiteral(": not converted: there is no such file")));
}

// Converts the same protected file three times: without a password, with a wrong one and with the
// right one. The successful run has to come last, because all three write to the same name and the
// first two are checked by the absence of that file.
TEST_F(Conversion, AProtectedProjectNeedsItsPasswordFromAFile)
{
    {
        PLDocument document;
        PLProject& project = *document.project();
        fillGeneratedPlan(project, 5);
        // The project is given the digest of the password and not its text.
        project.setPassword(sha256Digest(QStringLiteral("open sesame")));
        ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("secret.plp6")), project.exportPLPFileAsTemplate(false)));
    }
    // The line end is part of the test: the digest was made from the text without it, so the
    // program must drop it before comparing.
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("right.txt")), "open sesame\n"));
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("wrong.txt")), "open says me\n"));
    const QString out = path(QStringLiteral("out-secret"));
    const QString written = QDir(out).filePath(QStringLiteral("secret.opml"));
    const QStringList convert { QStringLiteral("--convert-to"), QStringLiteral("opml"), QStringLiteral("--outdir"),
        out };

    const Outcome refused = runPlenko(convert + QStringList { path(QStringLiteral("secret.plp6")) }, home());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("protected by a password"))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(written));

    const Outcome wrong = runPlenko(convert
            + QStringList { QStringLiteral("--password-file"), path(QStringLiteral("wrong.txt")),
                path(QStringLiteral("secret.plp6")) },
        home());
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.err.contains(QLatin1String("is not the project's"))) << wrong.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(written));

    const Outcome right = runPlenko(convert
            + QStringList { QStringLiteral("--password-file"), path(QStringLiteral("right.txt")),
                path(QStringLiteral("secret.plp6")) },
        home());
    EXPECT_EQ(right.status, 0) << right.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(written));
}

TEST_F(Conversion, TheViewIsChosenByItsNameInTheViewMenu)
{
    const QString out = path(QStringLiteral("out-views"));
    // An empty view leaves the option out altogether, so the file's own view is used; passing an
    // empty name would be a different request.
    const auto convert = [&](const QString& format, const QString& view, const QString& folder) {
        QStringList arguments { QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), folder };
        if (!view.isEmpty())
            arguments << QStringLiteral("--view") << view;
        return runPlenko(arguments << input(QStringLiteral("plan.plp6")), home());
    };
    // The resource sheet's text is the resources; the file's own view (the Gantt chart) gives the tasks.
    const Outcome resources = convert(QStringLiteral("csv"), QStringLiteral("resource sheet"), out);
    // The view was asked for as "resource sheet", so this also shows that capitals in the name do
    // not matter.
    ASSERT_EQ(resources.status, 0) << resources.err.toStdString();
    QFile csv(QDir(out).filePath(QStringLiteral("plan.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // "R19" is a resource of the generated plan and "T5" a task. Finding the one and missing the
    // other shows which view was written; either check alone would also accept a file that holds
    // both.
    EXPECT_TRUE(text.contains(QLatin1String("R19")));
    EXPECT_FALSE(text.contains(QLatin1String("T5")));

    // The same choice for the printed form, left out if the tool that reads PDF text is not
    // installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const Outcome sheet = convert(QStringLiteral("pdf"), QStringLiteral("Resource Sheet"), out);
        ASSERT_EQ(sheet.status, 0) << sheet.err.toStdString();
        const QString printed = toolOutput(
            QStringLiteral("pdftotext"), { QDir(out).filePath(QStringLiteral("plan.pdf")), QStringLiteral("-") });
        EXPECT_TRUE(printed.contains(QLatin1String("R19"))) << printed.toStdString();
        // Goes to a folder of its own, as the run before it has already written a plan.pdf to the
        // shared one and a leftover could pass for the new result.
        const Outcome own = convert(QStringLiteral("pdf"), {}, path(QStringLiteral("out-own-view")));
        ASSERT_EQ(own.status, 0) << own.err.toStdString();
        const QString chart = toolOutput(
            QStringLiteral("pdftotext"), { path(QStringLiteral("out-own-view/plan.pdf")), QStringLiteral("-") });
        EXPECT_TRUE(chart.contains(QLatin1String("T5"))) << chart.toStdString();
        EXPECT_FALSE(chart.contains(QLatin1String("R19")));
    }

    // An unknown view ends with 1, like a failed conversion, and not with the 2 of a malformed
    // command line. The message must also offer names that do exist.
    const Outcome unknown = convert(QStringLiteral("png"), QStringLiteral("Pie Chart"), out);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("there is no view \"Pie Chart\""))) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QLatin1String("\"Resource Sheet\""))) << unknown.err.toStdString();
}

// Converts a native file to its own format without an output folder, with the file's folder as the
// working directory. The result would then be plan.plp6 in that same folder, which is the input.
TEST_F(Conversion, AFileIsNeverWrittenOverItself)
{
    const QString folder = path(QStringLiteral("in"));
    // Read in a lambda so that the file is closed again before the program runs. If it cannot be
    // opened the array is empty, and the comparison at the end fails against the file's real
    // contents.
    const QByteArray before = [&] {
        QFile file(input(QStringLiteral("plan.plp6")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const Outcome run = runPlenko(
        { QStringLiteral("--convert-to"), QStringLiteral("plp6"), QStringLiteral("plan.plp6") }, home(), folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("would replace the file itself"))) << run.err.toStdString();
    QFile file(input(QStringLiteral("plan.plp6")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte, so a rewrite with equal meaning would be noticed too.
    EXPECT_EQ(file.readAll(), before);
}

// Covers both sources of a thumbnail: the preview stored in a native file, and a drawing made for
// files that carry none. The two are told apart by the size of the picture.
TEST_F(Conversion, ThumbnailsAreTheFilesOwnPreviewOrTheirChartsFirstPage)
{
    // A native file written by the program holds its preview picture.
    const QString out = path(QStringLiteral("out-thumbnails"));
    // Makes the native file with the program itself, so that it holds a preview; this step must
    // succeed before the preview can be read below.
    ASSERT_EQ(runPlenko({ QStringLiteral("--convert-to"), QStringLiteral("plp6"), QStringLiteral("--outdir"), out,
                            input(QStringLiteral("scaling.xml")) },
                  home())
                  .status,
        0);
    const QString native = QDir(out).filePath(QStringLiteral("scaling.plp6"));
    const auto props = PLProject::readPLPFileProps(native);
    ASSERT_TRUE(props);
    // Decoded here so that its proportions can be compared with the thumbnail's.
    const QImage preview
        = QImage::fromData(props->value(QStringLiteral("com_plenko_previewImage")).toByteArray(), "PNG");
    ASSERT_FALSE(preview.isNull());

    // A file and the longest side asked for, in pixels.
    struct Case
    {
        QString file;
        int size;
    };
    QList<Case> cases { { native, 128 }, { input(QStringLiteral("scaling.xml")), 256 } };
    if (haveSamples())
        cases.append({ input(QStringLiteral("sample.mpp")), 512 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The full file name stays in the picture's name, so scaling.plp6 and scaling.xml give
        // scaling.plp6.png and scaling.xml.png and do not overwrite each other.
        const QString picture = QDir(out).filePath(QFileInfo(c.file).fileName() + QStringLiteral(".png"));
        const Outcome run = runPlenko(
            { QStringLiteral("--thumbnail"), QStringLiteral("--size"), QString::number(c.size), c.file, picture },
            home());
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull());
        EXPECT_LE(std::max(image.width(), image.height()), c.size);
        EXPECT_TRUE(hasInk(image));
        // The stored preview keeps its proportions: one of 800 by 600 asked for at 128 would have
        // to come out as 128 by 96. A drawn page is held to its longer side alone, which must
        // equal the size asked for.
        if (c.file == native)
            EXPECT_EQ(image.size(), preview.size().scaled(c.size, c.size, Qt::KeepAspectRatio));
        else
            EXPECT_EQ(std::max(image.width(), image.height()), c.size);
    }

    // A damaged file gives no picture, and says so by its status.
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("broken.mpp")), QByteArray(4096, '\x7f')));
    // The name is new in this folder, so finding the file afterwards would mean that the failed
    // run wrote it.
    const QString none = QDir(out).filePath(QStringLiteral("broken.png"));
    const Outcome broken
        = runPlenko({ QStringLiteral("--thumbnail"), path(QStringLiteral("broken.mpp")), none }, home());
    EXPECT_FALSE(broken.crashed);
    // The exact status is left open; it must differ from 0, and the program must have ended by
    // itself.
    EXPECT_NE(broken.status, 0);
    EXPECT_FALSE(QFileInfo::exists(none));
}

} // namespace
