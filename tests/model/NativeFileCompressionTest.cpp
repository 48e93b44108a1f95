// The compressed archive of large native files: deflated on several threads while it is written, read by
// any zlib inflater, and files of other deflaters (the earlier writer's among them) still open.

#include "ModelSnapshot.h"
#include "NativeFileTestSupport.h"
#include "platform/PLDeflateStream.h"
#include "support/GeneratedPlan.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <malloc.h>
#include <zlib.h>

namespace {

constexpr qsizetype HeaderLength = 68;

qsizetype archiveStart(const QByteArray& file)
{
    return HeaderLength + qFromLittleEndian<qint32>(file.constData() + 36);
}

/// The file with its compressed archive replaced by `compressed` and the digest made to match.
QByteArray withCompressedArchive(const QByteArray& file, const QByteArray& compressed)
{
    QByteArray result = file.left(archiveStart(file)) + compressed;
    result.replace(0, 32, QCryptographicHash::hash(compressed, QCryptographicHash::Sha256));
    return result;
}

QByteArray oneCallCompressed(const QByteArray& data, int level)
{
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()),
            uLong(data.size()), level)
        != Z_OK)
        return {};
    out.resize(qsizetype(length));
    return out;
}

/// Bounds the deflate threads of the streams made while it lives.
class WorkerLimit
{
public:
    explicit WorkerLimit(unsigned limit) { PLDeflateStream::setWorkerLimit(limit); }
    ~WorkerLimit() { PLDeflateStream::setWorkerLimit(UINT_MAX); }
    WorkerLimit(const WorkerLimit&) = delete;
    WorkerLimit& operator=(const WorkerLimit&) = delete;
};

/// A generated plan whose archive is several deflate blocks long.
class LargeNativeFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fillGeneratedPlan(project, 1500);
        file = project.exportPLPFileAsTemplate(false);
        ASSERT_FALSE(file.isEmpty());
        archive = zlibDecompressed(file.mid(archiveStart(file)));
        // The archive must span several blocks, or nothing here runs on other threads.
        ASSERT_GT(archive.size(), qsizetype(4 * PLDeflateStream::blockSize));
    }

    PLProject project;
    QByteArray file;
    QByteArray archive;
};

TEST_F(LargeNativeFile, SavedOnSeveralThreadsIsTheFileSavedOnOne)
{
    QByteArray oneThread;
    {
        const WorkerLimit limit(0);
        oneThread = project.exportPLPFileAsTemplate(false);
    }
    EXPECT_EQ(file, oneThread);

    // Plain zlib reads the stream whole.
    const QByteArray compressed = file.mid(archiveStart(file));
    const quint32 length = qFromLittleEndian<quint32>(compressed.constData() + compressed.size() - 4);
    ASSERT_EQ(length, quint32(archive.size()));
    QByteArray inflated(archive.size(), Qt::Uninitialized);
    uLongf inflatedLength = uLongf(length);
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedLength,
                  reinterpret_cast<const Bytef*>(compressed.constData()), uLong(compressed.size() - 4)),
        Z_OK);
    EXPECT_EQ(inflated, archive);

    // Opened and saved again, it saves the same bytes from then on.
    PLError error;
    const auto opened = openNativeFile(file, &error);
    ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(opened->numberOfTasks(), project.numberOfTasks());
    const QByteArray second = opened->exportPLPFileAsTemplate(false);
    const auto reopened = openNativeFile(second, &error);
    ASSERT_NE(reopened, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(reopened->exportPLPFileAsTemplate(false), second);
}

TEST_F(LargeNativeFile, FilesOfOtherDeflatersOpenAlike)
{
    PLError error;
    const auto opened = openNativeFile(file, &error);
    ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
    const QVariantMap expected = snapshotOfProject(*opened);

    PLDeflateStream blocksAtTheDefaultLevel(Z_DEFAULT_COMPRESSION, 3);
    blocksAtTheDefaultLevel.append(archive.constData(), size_t(archive.size()));
    struct Case
    {
        const char* what;
        QByteArray stream;
    };
    const Case cases[] = {
        { "one deflate run at the default level (the first writer)", oneCallCompressed(archive, 6) },
        { "blocks on several threads at the default level (the writer before)", blocksAtTheDefaultLevel.finish() },
        { "the best compression", oneCallCompressed(archive, 9) },
        { "stored, not compressed", oneCallCompressed(archive, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.stream.isNull());
        const auto other
            = openNativeFile(withCompressedArchive(file, zlibContainer(c.stream, uint64_t(archive.size()))), &error);
        ASSERT_NE(other, nullptr) << error.localizedFailureReason().toStdString();
        EXPECT_EQ(snapshotOfProject(*other), expected);
    }

    // A file the earlier writer saved.
    QFile earlier(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/corpus/native_document/plan.plp6"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray earlierFile = earlier.readAll();
    const auto props = PLProject::readPLPFileProps(earlier.fileName());
    ASSERT_TRUE(props.has_value());
    const auto earlierProject = openNativeFile(earlierFile, &error);
    ASSERT_NE(earlierProject, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(earlierProject->numberOfTasks(), props->value(QStringLiteral("com_plenko_numberOfTasks")).toLongLong());
}

// A large archive is inflated while its digest is taken: damage is refused all the same, before anything is
// decoded, and a file whose digest does not match is refused even where its archive is sound.
TEST_F(LargeNativeFile, DamagedLargeFilesAreRefusedAsCorrupt)
{
    const qsizetype start = archiveStart(file);
    ASSERT_GE(file.size() - start, qsizetype(1) << 20) << "the archive must be large enough to be digested aside";
    const auto flipped = [this](qsizetype at) {
        QByteArray damaged = file;
        damaged[at] = char(damaged[at] ^ 0x5A);
        return damaged;
    };
    QByteArray cut = file.left(file.size() - 1000);
    struct Case
    {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        { "a byte of the digest", flipped(7) },
        { "a byte in the middle of the archive", flipped(start + (file.size() - start) / 2) },
        { "a byte of the Adler-32 checksum", flipped(file.size() - 6) },
        { "the length trailer one larger",
            [&] {
                QByteArray damaged = file;
                qToLittleEndian<quint32>(quint32(archive.size() + 1), damaged.data() + damaged.size() - 4);
                return damaged;
            }() },
        { "the end cut off", cut },
        { "the end cut off under a matching digest",
            withCompressedArchive(file, cut.mid(start, cut.size() - start - 4) + file.right(4)) },
    };
    const int64_t tasksOfANewProject = PLProject().numberOfTasks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PLProject opened;
        PLError error;
        EXPECT_FALSE(opened.loadPLPFile(c.file, false, &error));
        EXPECT_EQ(error.code(), 2);
        EXPECT_EQ(opened.numberOfTasks(), tasksOfANewProject);
    }
}

// Python's zlib and plistlib, written by others than us, read a file whose archive was deflated on several
// threads (see check_large_native_file.py).
TEST_F(LargeNativeFile, WritesNativeFileForPython)
{
    const QString folder = QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/native");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile out(folder + QStringLiteral("/large.plp6"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(file), file.size());
}

/// The peak resident memory of the process in kB since the last reset, or -1 where the system does not tell.
qint64 peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

/// How much the peak resident memory grew while the file was refused, in MiB.
qint64 peakGrowthWhileRefused(const QByteArray& file)
{
    // Free memory the heap still holds would hide new memory taken from it.
    malloc_trim(0);
    if (!resetPeakResident())
        return -1;
    const qint64 before = peakResidentKilobytes();
    PLError error;
    EXPECT_EQ(openNativeFile(file, &error), nullptr);
    EXPECT_EQ(error.code(), 2);
    const qint64 after = peakResidentKilobytes();
    return before < 0 || after < 0 ? -1 : (after - before) / 1024;
}

// A damaged archive whose length trailer asks for much memory (as a cut file's may) is refused by its digest
// before any memory is taken for it.
TEST(ProjectNativeFile, AnArchiveIsCheckedBeforeItIsInflated)
{
    PLProject project;
    const QByteArray good = project.exportPLPFileAsTemplate(false);
    const qsizetype inflatedSize = qsizetype(40) << 20;
    QByteArray plain(inflatedSize, '\0');
    for (qsizetype i = 0; i < inflatedSize; i += 4096)
        plain[i] = char(i >> 12);
    QByteArray bomb = zlibContainer(oneCallCompressed(plain, 1), uint64_t(inflatedSize));
    plain.clear();
    plain.squeeze();
    // A sound stream in a file whose digest matches: it is inflated, then refused as no archive.
    const QByteArray inflatedThenRefused = withCompressedArchive(good, bomb);
    // The same stream under the digest of another archive.
    const QByteArray damaged = good.left(archiveStart(good)) + bomb;
    bomb.clear();

    const qint64 control = peakGrowthWhileRefused(inflatedThenRefused);
    if (control < 32)
        GTEST_SKIP() << "the peak memory of the process cannot be measured here (" << control << " MiB)";
    // A quarter of what inflating took: a sanitizer's allocator adds a few MiB of its own to any call.
    EXPECT_LT(peakGrowthWhileRefused(damaged), control / 4);
}

} // namespace
