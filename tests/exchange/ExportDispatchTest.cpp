/*
 * Exports a small project through exportDataWithUrl and checks the file it leaves, with the format
 * chosen by the extension option and not by the path. The fixture's document holds the project,
 * and a test window set as its controller supplies the picture or PDF for the view formats. Tests
 * change the window's fields between exports to bring about other sizes, refusals and failures.
 * Where an export has to fail, they look for an error and, if a file was there before, for its old
 * bytes.
 */
#include "document/PLDocument.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLIndexSet.h"
#include "support/TestWindowController.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file, so a missing export
// shows up in the caller's comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves this helper alone, so after a failed open the calling test still runs on. The
// file is closed on return, which puts the bytes on disk before the export starts.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// The value of the TIFF tag in the first directory of the file, or -1 when it is not there.
int64_t tiffTag(const QByteArray& data, uint16_t wanted)
{
    // The TIFF header takes eight bytes: two for the byte order, two for the magic number and four
    // for the offset of the first directory.
    if (data.size() < 8)
        return -1;
    const bool little = data.startsWith("II");
    // Neither lambda checks its offset; the size tests ahead of each call have to cover the bytes
    // it reads.
    auto u16 = [&](qsizetype at) -> uint32_t {
        const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    auto u32 = [&](qsizetype at) -> uint32_t {
        const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const qsizetype directory = u32(4);
    if (directory + 2 > data.size())
        return -1;
    const uint32_t count = u16(directory);
    for (uint32_t i = 0; i < count; ++i) {
        // A directory is a two-byte count followed by entries of 12 bytes. With the directory at
        // 8, the entries start at 10, 22, 34 and so on.
        const qsizetype entry = directory + 2 + qsizetype(i) * 12;
        if (entry + 12 > data.size())
            return -1;
        // Type 3 is a 16-bit value stored in the first half of the four-byte value field. Read as
        // 32 bits in a big-endian file, a 1 would come out as 65536.
        if (u16(entry) == wanted)
            return u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
    }
    return -1;
}

// A temporary folder, a document with four tasks (Phase over Design and Build, then Release) and
// the window that stands for its view. The tests count on these names, their order and Phase being
// a summary.
class ExportDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto phase = appendTask(project, QStringLiteral("Phase"));
        appendTask(project, QStringLiteral("Design"), phase.get());
        appendTask(project, QStringLiteral("Build"), phase.get());
        appendTask(project, QStringLiteral("Release"));
        rebuildProject(project);
        document.setController(&window);
        // The size and the colour are what the picture test looks for after decoding, so the
        // numbers there have to change with these.
        window.picture = QImage(48, 24, QImage::Format_ARGB32_Premultiplied);
        window.picture.fill(QColor(200, 30, 40));
    }
    // The window is declared last and so destroyed first. Without this the document would hold a
    // pointer to a destroyed window while it is itself destroyed.
    void TearDown() override { document.setController(nullptr); }

    QString path(const QString& name) const { return folder.filePath(name); }

    // The extension goes in last and replaces one already in the map. The map is taken by value,
    // so a caller can use the same base for several exports.
    static QVariantMap options(const QString& extension, QVariantMap more = {})
    {
        more.insert(PLExportOptionFileExtension, extension);
        return more;
    }

    QTemporaryDir folder;
    PLDocument document;
    // Bound while the fixture is constructed, so the document has to be declared above it.
    PLProject& project = *document.project();
    TestWindowController window;
};

} // namespace

TEST_F(ExportDispatch, EachProjectFormatIsWrittenByItsWriterAndReadsBack)
{
    PLError error;
    const QString text = path(QStringLiteral("plan.csv"));
    ASSERT_TRUE(exportDataWithUrl(project, text,
        options(QStringLiteral("csv"),
            { { PLTextOptionFieldMappings, QStringList { QStringLiteral("PLTaskName") } },
                { PLTextOptionIncludeHeader, true }, { PLTextOptionDelimiter, QStringLiteral(";") } }),
        &error))
        << ::testing::PrintToString(error);
    // The file's last line break would leave an empty part at the end, which is skipped here. Only
    // the header and the last four lines are compared, so a line between them would not fail the
    // test.
    const QStringList lines = QString::fromUtf8(fileBytes(text)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("PLTaskName"));
    EXPECT_EQ(lines.mid(lines.size() - 4), QStringList({ "Phase", "Design", "Build", "Release" }));

    const QString xml = path(QStringLiteral("plan.xml"));
    ASSERT_TRUE(exportDataWithUrl(project, xml, options(QStringLiteral("xml")), &error))
        << ::testing::PrintToString(error);
    PLProject readBack;
    ASSERT_TRUE(loadXMLFile(readBack, fileBytes(xml), &error)) << ::testing::PrintToString(error);
    EXPECT_EQ(readBack.tasks().size(), project.tasks().size());

    const QString ics = path(QStringLiteral("plan.ics"));
    ASSERT_TRUE(exportDataWithUrl(project, ics, options(QStringLiteral("ics")), &error))
        << ::testing::PrintToString(error);
    // Design, Build and Release make the three events; Phase is the summary.
    EXPECT_EQ(QString::fromUtf8(fileBytes(ics)).count(QStringLiteral("BEGIN:VEVENT")), 3) << "summaries left out";

    const QString opml = path(QStringLiteral("plan.opml"));
    ASSERT_TRUE(exportDataWithUrl(project, opml, options(QStringLiteral("opml")), &error))
        << ::testing::PrintToString(error);
    QList<std::shared_ptr<PLTask>> outline;
    PLOPMLParser parser(&project);
    ASSERT_TRUE(parser.parseData(fileBytes(opml), outline, &error)) << ::testing::PrintToString(error);
    // The parser's list counts nested tasks too: Phase, its two children and Release.
    EXPECT_EQ(outline.size(), 4);
}

TEST_F(ExportDispatch, ChosenEntriesOfATextExport)
{
    const QVariantMap base { { PLTextOptionFieldMappings, QStringList { QStringLiteral("PLTaskName") } } };
    QStringList visible;
    for (const auto& task : project.visibleTasks())
        visible.append(task->name());
    // Keeps the comparisons below from passing on empty lists, and makes sure that rows 1 and 2
    // exist.
    ASSERT_GE(visible.size(), 4);
    struct Case
    {
        const char* name;
        int exportType;
        QVariant selected;
        QStringList lines;
    };
    // Rows count from 0, so the set of 1 and 2 stands for the second and third visible tasks. No
    // header is expected, as the base options do not ask for one.
    const Case cases[] = {
        { "selected rows", 3, QVariant::fromValue(PLIndexSet { 1, 2 }), visible.mid(1, 2) },
        // Nothing selected: every visible entry, not none.
        { "empty selection", 3, QVariant::fromValue(PLIndexSet()), visible },
        { "visible", 1, {}, visible },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap chosen = options(QStringLiteral("csv"), base);
        chosen.insert(PLExportOptionExportType, c.exportType);
        // The "visible" case has an invalid variant and passes no selection at all, while an empty
        // index set is valid and is passed on.
        if (c.selected.isValid())
            chosen.insert(PLExportOptionSelectedEntries, c.selected);
        const QString file = path(QStringLiteral("%1.csv").arg(QLatin1String(c.name)));
        PLError error;
        ASSERT_TRUE(exportDataWithUrl(project, file, chosen, &error)) << ::testing::PrintToString(error);
        // Empty parts are kept and just the one after the final line break is removed, so a blank
        // line inside the file would show as a difference.
        QStringList lines = QString::fromUtf8(fileBytes(file)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(ExportDispatch, AViewPictureIsEncodedByItsExtension)
{
    // The expected compression is 1 for a TIFF that must be uncompressed, -2 for one whose
    // compression tag must merely be present, and -1 where the tag is not looked at.
    struct Case
    {
        const char* extension;
        const char* decodedAs;
        int64_t tiffCompression;
    };
    // "CSV" in capitals is no text format: it is an image extension like any other unknown one.
    const Case cases[] = { { "bmp", "bmp", -1 }, { "gif", "gif", -1 }, { "jpg", "jpeg", -1 }, { "png", "png", -1 },
        { "tiff", "tiff", 1 }, { "CSV", "tiff", -2 }, { "picture", "tiff", -2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString file = path(QStringLiteral("view.") + QLatin1String(c.extension));
        PLError error;
        ASSERT_TRUE(exportDataWithUrl(project, file, options(QLatin1String(c.extension)), &error))
            << ::testing::PrintToString(error);
        const QByteArray bytes = fileBytes(file);
        QBuffer buffer;
        buffer.setData(bytes);
        // The reader gets a buffer without a file name, so the format it reports comes from the
        // bytes and not from the extension.
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), QByteArray(c.decodedAs));
        const QImage decoded = reader.read();
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), QSize(48, 24));
        const QColor middle = decoded.pixelColor(24, 12);
        // JPEG is lossy, so the colours may be off by a few steps.
        EXPECT_NEAR(middle.red(), 200, 12);
        EXPECT_NEAR(middle.green(), 30, 12);
        if (c.tiffCompression == 1) {
            EXPECT_EQ(tiffTag(bytes, 259), 1) << "no compression";
        } else if (c.tiffCompression == -2) {
            EXPECT_NE(tiffTag(bytes, 259), -1);
        }
    }
    ASSERT_FALSE(window.askedScales.isEmpty());
    EXPECT_EQ(window.askedScales.last(), 1.0) << "a pixel a point unless a scale is chosen";

    // These bytes need not be a complete PDF: the file is expected to hold exactly what the window
    // gave.
    window.pdf = QByteArrayLiteral("%PDF-1.4 one page");
    PLError error;
    ASSERT_TRUE(exportDataWithUrl(project, path(QStringLiteral("view.pdf")), options(QStringLiteral("pdf")), &error));
    EXPECT_EQ(fileBytes(path(QStringLiteral("view.pdf"))), window.pdf);
}

TEST_F(ExportDispatch, NothingWrittenIsReportedAndTheOldFileStays)
{
    const QByteArray old = QByteArrayLiteral("the file as it was");
    struct Case
    {
        const char* name;
        QVariantMap options;
        std::function<void()> arrange;
    };
    // The cases share one window and their changes add up, so the order matters. The one that
    // takes the controller away comes last because nothing sets it again.
    const Case cases[] = {
        { "mpp has no writer", options(QStringLiteral("mpp"), { { PLExportOptionFileFormat, 2 } }), {} },
        { "text of no entry kind", options(QStringLiteral("csv"), { { PLExportOptionEntryType, 2 } }), {} },
        { "view without picture", options(QStringLiteral("png")), [this] { window.picture = QImage(); } },
        { "picture too large", options(QStringLiteral("png")),
            [this] {
                window.picture = QImage();
                window.pictureError = QStringLiteral("too large");
            } },
        { "view without pdf", options(QStringLiteral("pdf")), [this] { window.pdf.clear(); } },
        { "no window", options(QStringLiteral("tiff")), [this] { document.setController(nullptr); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases need no change to the window and hold an empty function, which would
        // throw if called.
        if (c.arrange)
            c.arrange();
        const QString file = path(QStringLiteral("old-%1").arg(QLatin1String(c.name)));
        writeBytes(file, old);
        PLError error;
        EXPECT_FALSE(exportDataWithUrl(project, file, c.options, &error));
        EXPECT_FALSE(error.isNull());
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        // The old bytes must still be there, so a failed export may not empty the target first.
        EXPECT_EQ(fileBytes(file), old);
    }
    EXPECT_EQ(window.pictureError, QStringLiteral("too large"));
}

// A picture is made whole or not at all: one that a format or memory cannot hold is refused with its size
// before it is drawn (it was cut at 30,000 points without a word), the largest whole percent that fits is the
// scale offered instead, and one made at a chosen scale is whole.
TEST_F(ExportDispatch, APictureTooLargeForTheFormatOrMemoryIsRefusedWithItsSizeBeforeItIsDrawn)
{
    struct Case
    {
        const char* extension;
        QSizeF points;
        double scale;
        const char* refusalNames; // empty: written
        double offered; // 0: nothing to offer
    };
    // The sides explain the first offers. For JPG, 65500 / 70000 is 0.935, so 0.93 gives 65100
    // pixels and fits, while 0.94 gives 65800 and does not. For GIF, 65535 / 66000 is 0.993, hence
    // 0.99. A width of 1e7 is still 100000 at one percent, so nothing can be offered. The TIFF
    // case has the same 70000 width and is written.
    const Case cases[] = {
        { "jpg", QSizeF(70000, 10), 1, "70000 × 10 pixels; a JPG file holds at most 65500", 0.93 },
        { "jpg", QSizeF(70000, 10), 0.9, "", 0 },
        { "jpg", QSizeF(1e7, 10), 1, "10000000 × 10 pixels; a JPG file", 0 },
        { "gif", QSizeF(10, 66000), 1, "10 × 66000 pixels; a GIF file holds at most 65535", 0.99 },
        { "png", QSizeF(20000, 10000), 1, "20000 × 10000 pixels, more than the 120 million", 0.77 },
        { "png", QSizeF(20000, 10000), 0.5, "", 0 },
        { "bmp", QSizeF(15000.2, 8000), 1, "15001 × 8000 pixels, more than", 0.99 },
        { "tiff", QSizeF(70000, 10), 1, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " at " + std::to_string(c.scale));
        window.pictureSize = c.points;
        // The check below compares the whole list, so scales asked for by earlier cases have to
        // go.
        window.askedScales.clear();
        const QString file = path(QStringLiteral("big.") + QLatin1String(c.extension));
        // Extensions repeat in the table: a file written at 0.9 would otherwise make the refused
        // JPG after it look written.
        QFile::remove(file);
        const QVariantMap chosen = options(QLatin1String(c.extension), { { PLExportOptionImageScale, c.scale } });
        // Here the pixel count decides: 20000 × 10000 at 0.77 is 15400 × 7700, about 118.6
        // million, but at 0.78 about 121.7 million. The BMP width of 15000.2 is rounded up to
        // 15001, which takes 8000 rows just past 120 million; 15000 would have fitted.
        EXPECT_DOUBLE_EQ(exportImageScaleToOffer(window, chosen), c.offered);
        PLError error;
        const bool written = exportDataWithUrl(project, file, chosen, &error);
        const QString refusal = QString::fromUtf8(c.refusalNames);
        EXPECT_EQ(written, refusal.isEmpty()) << ::testing::PrintToString(error);
        EXPECT_EQ(QFile::exists(file), written);
        if (refusal.isEmpty()) {
            // Exactly one request, at the chosen scale, which also shows that working out the
            // offer above drew nothing.
            EXPECT_EQ(window.askedScales, QList<double> { c.scale });
        } else {
            EXPECT_TRUE(window.askedScales.isEmpty()) << "refused before it is drawn";
            EXPECT_TRUE(error.localizedFailureReason().contains(refusal))
                << error.localizedFailureReason().toStdString();
        }
    }
    // The writers' formats and the PDF are never offered a scale.
    window.pictureSize = QSizeF(1e6, 1e6);
    // A million points each way is too large for an image at full scale, so the 0 comes from the
    // kind of format and not from a size that fits.
    for (const char* extension : { "pdf", "csv", "xml" })
        EXPECT_EQ(exportImageScaleToOffer(window, options(QLatin1String(extension))), 0) << extension;

    // A picture the encoder refuses is reported as such, not as a view without a picture.
    window.pictureSize = QSizeF(100, 100);
    // The window reports 100 × 100 points, so the size check passes, but hands over a picture
    // 70000 pixels wide. That is past GIF's 65535, and the failure comes from the encoder.
    window.picture = QImage(70000, 1, QImage::Format_RGB32);
    window.picture.fill(Qt::white);
    PLError error;
    EXPECT_FALSE(exportDataWithUrl(project, path(QStringLiteral("wide.gif")), options(QStringLiteral("gif")), &error));
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("could not be encoded")))
        << error.localizedFailureReason().toStdString();
}

TEST_F(ExportDispatch, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    // A folder that may not be written (where the rights are honoured) and a "folder" that is a file.
    const QString locked = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString lockedFile = locked + QStringLiteral("/plan.xml");
    writeBytes(lockedFile, QByteArrayLiteral("old"));
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0555), 0);
    // A user such as root may write in spite of mode 0555. The probe finds that out, and the
    // locked folder is then left out of the targets.
    const bool rightsHonoured = !QFile(locked + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    const QString plainFile = path(QStringLiteral("plain"));
    writeBytes(plainFile, QByteArrayLiteral("old"));
    // No user can create a file below a plain file, so there is at least one target whatever the
    // rights.
    QStringList targets { plainFile + QStringLiteral("/plan.xml") };
    if (rightsHonoured)
        targets.append(lockedFile);
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        PLError error;
        EXPECT_FALSE(exportDataWithUrl(project, target, options(QStringLiteral("xml")), &error));
        EXPECT_FALSE(error.isNull());
    }
    // The folder has to be writable again before the temporary directory can remove what is in it.
    // The loop uses EXPECT checks, which do not leave the test, so this line is reached even when
    // one fails.
    chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(fileBytes(lockedFile), QByteArrayLiteral("old"));
    EXPECT_EQ(fileBytes(plainFile), QByteArrayLiteral("old"));
}
