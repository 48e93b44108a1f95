/*
 * Checks that project files in the version 4, 3a and 3b layouts load, and that damaged ones are
 * refused. The fixture builds one plan and exports it once as version 6 bytes; olderNativeFile
 * then recasts those bytes into an older layout, in either byte order, and openOlderFile hands
 * them to the loader for that layout. Two tests take another way in: one writes the bytes to disk
 * and lets PLDocument::readFromFile find the layout, the other loads files stored with the test
 * data.
 */
#include "NativeFileTestSupport.h"
#include "foundation/PLStringExtensions.h"
#include "model/tasks/PLLink.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLLocalizedString.h"
#include "support/OlderNativeFiles.h"
#include "support/TestWindowController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected text comes from the same kind of string table lookup that the version test uses, so
// the comparison does not depend on the language in use.
QString olderCorruptReason()
{
    return PLLocalizedString(
        QStringLiteral("LocalizableStrings"), QStringLiteral("File is corrupt or of the wrong format."));
}

// Both version 3 layouts go to the same loader, which is not told which of them it gets and has to
// find out from the bytes. A project comes back only when the loader reports success; after a
// failure the partly loaded one is destroyed and the caller gets null, with the reason in error.
std::unique_ptr<PLProject> openOlderFile(const QByteArray& data, OlderNativeLayout layout, PLError* error = nullptr)
{
    auto project = std::make_unique<PLProject>();
    const bool read = layout == OlderNativeLayout::Version4 ? project->loadPLP4File(data, false, error)
                                                            : project->loadPLP3File(data, false, error);
    return read ? std::move(project) : nullptr;
}

/// A protected plan with previews, a sheet on screen, the dark theme, manual scheduling and a link cycle.
class OlderNativeFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PLProject& p = *document.project();
        p.setStartDate(at(0, 8));
        p.setTitle(QStringLiteral("Harbour"));
        // The password and the hint are set so that the later checks for empty ones prove that
        // loading drops them, not that they were never there.
        p.setPassword(sha256Digest(QStringLiteral("secret")));
        p.setPasswordHint(QStringLiteral("the usual"));
        p.setCurrentViewName(QStringLiteral("PLTaskSheet"));
        p.setCurrentTheme(QStringLiteral("PLThemeDark"));
        const auto first = appendTask(p, QStringLiteral("Dredge"));
        const auto second = appendTask(p, QStringLiteral("Pile"));
        p.setMultipleLinks(true);
        // The two links join the same pair of tasks in opposite directions, Dredge to Pile and
        // Pile to Dredge. Together they close the cycle that the version 3 test expects
        // haveCircularReference to report.
        p.addLink(PLLink::linkWithProject(&p, first.get(), second.get(), PLLinkType::FinishToStart), false, false);
        p.addLink(PLLink::linkWithProject(&p, second.get(), first.get(), PLLinkType::StartToStart), false, false);
        p.setMultipleLinks(false);

        // The odd size of 8 by 6 is what the version 4 test looks for in the loaded image, so both
        // places have to change together.
        windowController.picture = QImage(8, 6, QImage::Format_ARGB32);
        windowController.picture.fill(Qt::blue);
        windowController.pdf = QByteArray("%PDF-1.4 preview");
        document.setController(&windowController);
        // The controller has to be attached during the export, because the picture and the PDF
        // bytes set above reach the file through it.
        version6 = p.exportPLPFileAsTemplate(false);
        // Members are destroyed in reverse order, so windowController goes before document.
        // Detaching it here keeps the document from holding a pointer to a destroyed controller.
        document.setController(nullptr);
    }

    PLDocument document;
    TestWindowController windowController;
    QByteArray version6;
};

TEST_F(OlderNativeFile, Version4InEitherByteOrderTakesThePreviewsButNotThePassword)
{
    for (const bool swapped : { false, true }) {
        SCOPED_TRACE(swapped);
        const QByteArray file = olderNativeFile(version6, OlderNativeLayout::Version4, swapped);
        // The magic takes bytes 16 to 19, behind 16 bytes of digest. Swapping the byte order
        // reverses its four letters, so the check also proves that the helper really made two
        // different files.
        EXPECT_EQ(file.mid(16, 4), swapped ? QByteArray("PLb4") : QByteArray("4bLP"));
        PLError error;
        const auto project = openOlderFile(file, OlderNativeLayout::Version4, &error);
        ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
        EXPECT_EQ(project->title(), QStringLiteral("Harbour"));
        // The count is one more than the two tasks that SetUp appends.
        EXPECT_EQ(project->tasks().size(), 3);
        EXPECT_TRUE(project->password().isEmpty());
        EXPECT_TRUE(project->passwordHint().isEmpty());
        EXPECT_EQ(project->lastImageRep().size(), QSize(8, 6));
        EXPECT_EQ(project->lastPdfData(), QByteArray("%PDF-1.4 preview"));
        // Version 4 opens with the first standard view and keeps its theme, as version 6 does.
        EXPECT_EQ(project->currentViewName(), QStringLiteral("PLTaskGantt"));
        EXPECT_EQ(project->currentTheme(), QStringLiteral("PLThemeDark"));
        EXPECT_EQ(project->newTaskMode(), PLTaskMode::Manual);
    }
}

TEST_F(OlderNativeFile, Version3LayoutsReadTheirPreviewsViewThemeTaskModeAndCycles)
{
    const struct
    {
        OlderNativeLayout layout;
        bool swapped;
        // Whether the layout brings the picture along: 3b does and 3a does not, in both byte
        // orders.
        bool image;
    } cases[] = {
        { OlderNativeLayout::Version3a, false, false },
        { OlderNativeLayout::Version3a, true, false },
        { OlderNativeLayout::Version3b, false, true },
        { OlderNativeLayout::Version3b, true, true },
    };
    for (const auto& c : cases) {
        // Packs both settings into one number for the failure message: a layout whose value is 2
        // reads 20 in plain order and 21 when swapped.
        SCOPED_TRACE(int(c.layout) * 10 + int(c.swapped));
        PLError error;
        const auto project = openOlderFile(olderNativeFile(version6, c.layout, c.swapped), c.layout, &error);
        ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
        EXPECT_EQ(project->title(), QStringLiteral("Harbour"));
        EXPECT_EQ(project->tasks().size(), 3);
        EXPECT_EQ(!project->lastImageRep().isNull(), c.image);
        // Version 3 never takes the PDF preview.
        EXPECT_TRUE(project->lastPdfData().isEmpty());
        EXPECT_TRUE(project->password().isEmpty());
        // Version 3 differs from version 4 on three points here: it keeps the stored view, falls
        // back to the light theme although the dark one was stored, and makes new tasks automatic.
        EXPECT_EQ(project->currentViewName(), QStringLiteral("PLTaskSheet"));
        EXPECT_EQ(project->currentTheme(), QStringLiteral("PLThemeLight"));
        EXPECT_EQ(project->newTaskMode(), PLTaskMode::Automatic);
        // The cycle is found again after loading.
        EXPECT_TRUE(project->haveCircularReference());
    }
}

TEST(OlderNativeFileVersions, VersionGatesViewNamesAndDroppedColumns)
{
    // A later save version refuses version 4 but never version 3, which has none.
    const QByteArray later = nativeFileWithKeys(61, [](PLKeyedArchiver& archiver) {
        archiver.encodeObject(QStringLiteral("NoSuchView"), QStringLiteral("CurrentViewName"));
        archiver.encodeObject(QVariantList { QStringLiteral("Column") }, QStringLiteral("CustomTaskColumns"));
        archiver.encodeObject(QStringLiteral("old"), QStringLiteral("Password"));
    });
    PLError error;
    EXPECT_EQ(openOlderFile(olderNativeFile(later, OlderNativeLayout::Version4), OlderNativeLayout::Version4, &error),
        nullptr);
    // Corrupt files give code 2 as well, so only the reason text tells a file that is too new from
    // a damaged one.
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(error.localizedFailureReason(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLFileVersionNewer")));
    const auto project
        = openOlderFile(olderNativeFile(later, OlderNativeLayout::Version3a), OlderNativeLayout::Version3a, &error);
    ASSERT_NE(project, nullptr);
    // A view name that names no view gives the first standard view.
    EXPECT_EQ(project->currentViewName(), QStringLiteral("PLTaskGantt"));
    EXPECT_TRUE(project->password().isEmpty());
}

TEST_F(OlderNativeFile, DamagedFilesAreRefusedAsCorrupt)
{
    const OlderNativeParts parts = olderNativePartsOf(version6);
    auto record
        = std::make_shared<PLArchivedObject>(QStringLiteral("PLTask"), QStringList { QStringLiteral("PLTask") });
    // A well-formed archive whose map holds a PLTask record. It can be unpacked as an archive, so
    // the refusal has to come from the class found inside it.
    const QByteArray foreignProperties
        = PLArchiveWriter::archivedData(QVariantMap { { QStringLiteral("x"), codingVariant(record) } });
    // An archive that opens but whose contents fail: the task list is a text.
    PLKeyedArchiver contents;
    contents.encodeObject(QStringLiteral("6.0"), QStringLiteral("FileVersion"));
    contents.encodeInteger(60, QStringLiteral("PLProjectSaveVersion"));
    contents.encodeObject(QStringLiteral("not a list"), QStringLiteral("Tasks"));
    // The properties stay good, so in this file only the contents can cause the refusal.
    const OlderNativeParts badContents { parts.properties, zlibCompressed(contents.finishEncoding()) };

    for (const auto layout :
        { OlderNativeLayout::Version4, OlderNativeLayout::Version3a, OlderNativeLayout::Version3b }) {
        const QByteArray good = olderNativeFile(parts, layout);
        // The 3a header is the digest and the magic, 16 + 4 = 20 bytes; the other two layouts run
        // to 52. Cutting at header - 4 leaves 16 or 48 bytes, so the last header field is missing.
        const qsizetype header = layout == OlderNativeLayout::Version3a ? 20 : 52;
        QList<std::pair<const char*, QByteArray>> damaged;
        damaged.append({ "cut in the header", good.left(header - 4) });
        damaged.append({ "cut in the archive", good.left(good.size() - 30) });
        QByteArray digest = good;
        // An exclusive or with a nonzero mask changes the byte whatever it held, so the digest is
        // wrong for certain. Byte 3 lies inside the first 16.
        digest[3] = char(digest[3] ^ 0x40);
        damaged.append({ "wrong digest", digest });
        QByteArray magic = good;
        magic[18] = 'x';
        damaged.append({ "wrong magic", magic });
        damaged.append({ "contents that fail", olderNativeFile(badContents, layout) });
        // The properties length sits at byte 20, where the 3a header has already ended, so the
        // length and properties cases do not apply to that layout.
        if (layout != OlderNativeLayout::Version3a) {
            // One negative length, one as long as the whole file and so longer than what follows
            // the header, and the largest 32-bit value. Adding a 52 byte header to the last one no
            // longer fits in 32 bits.
            for (const qint32 length : { qint32(-1), qint32(good.size()), qint32(0x7fffffff) }) {
                QByteArray wrongLength = good;
                qToLittleEndian<qint32>(length, wrongLength.data() + 20);
                damaged.append({ "wrong properties length", wrongLength });
            }
            damaged.append({ "properties of a class not allowed",
                olderNativeFile(OlderNativeParts { foreignProperties, parts.compressed }, layout) });
        }
        for (const auto& [what, data] : damaged) {
            SCOPED_TRACE(std::string(what) + " in layout " + std::to_string(int(layout)));
            PLError error;
            EXPECT_EQ(openOlderFile(data, layout, &error), nullptr);
            EXPECT_EQ(error.domain(), PlenkoErrorDomain);
            EXPECT_EQ(error.code(), 2);
            EXPECT_EQ(error.localizedFailureReason(), olderCorruptReason());
        }
    }
}

TEST_F(OlderNativeFile, TheDocumentOpensOlderFilesByTheirMagic)
{
    QTemporaryDir folder;
    const struct
    {
        OlderNativeLayout layout;
        // Both version 3 files share an extension, so the name cannot tell 3a from 3b and the
        // document has to look at the bytes.
        const char* name;
    } files[] = { { OlderNativeLayout::Version4, "plan.plp4" }, { OlderNativeLayout::Version3a, "plan-a.plp3" },
        { OlderNativeLayout::Version3b, "plan-b.plp3" } };
    for (const auto& f : files) {
        const QString path = folder.filePath(QLatin1String(f.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(olderNativeFile(version6, f.layout));
        // Closing flushes the buffered bytes; without it the reader could meet a short file.
        out.close();
        PLDocument reader;
        PLError error;
        ASSERT_TRUE(reader.readFromFile(path, false, &error)) << f.name;
        EXPECT_EQ(reader.project()->title(), QStringLiteral("Harbour")) << f.name;
        EXPECT_TRUE(reader.project()->password().isEmpty()) << f.name;
    }
}

} // namespace

namespace {

// The other tests read files that olderNativeFile has just made, so a mistake shared by that
// helper and the loader could go unnoticed. These files are fixed bytes, and the expected title
// and counts describe their contents, so replacing a file means updating the numbers.
TEST(OlderNativeFileVersions, StoredFixturesOfEachLayoutOpen)
{
    const struct
    {
        const char* name;
        OlderNativeLayout layout;
    } fixtures[] = { { "plan.plp4", OlderNativeLayout::Version4 }, { "plan-a.plp3", OlderNativeLayout::Version3a },
        { "plan-b.plp3", OlderNativeLayout::Version3b } };
    for (const auto& fixture : fixtures) {
        QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/corpus/native_older/") + QLatin1String(fixture.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fixture.name;
        PLError error;
        const auto project = openOlderFile(file.readAll(), fixture.layout, &error);
        ASSERT_NE(project, nullptr) << fixture.name << ": " << error.localizedFailureReason().toStdString();
        EXPECT_EQ(project->title(), QStringLiteral("Plan")) << fixture.name;
        EXPECT_EQ(project->tasks().size(), 4) << fixture.name;
        EXPECT_EQ(project->resources().size(), 1) << fixture.name;
        EXPECT_EQ(project->links().size(), 2) << fixture.name;
    }
}

} // namespace
