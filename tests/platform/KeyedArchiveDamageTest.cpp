/*
 * Feeds damaged keyed archives to the archive reader and to the binary property list validator.
 * The damage comes from fixture files and from archives written here, which are then cut short or
 * changed one byte at a time. Files and cuts must be refused; a changed byte may still leave a
 * readable archive, so there the point is to get through without a crash. The test classes are
 * registered before each test, so that their objects can be decoded.
 */
#include "KeyedArchiveTestClasses.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLBinaryPlistValidator.h"
#include "platform/PLIndexSet.h"
#include "support/TestImages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Callers that expect a
// refusal should check for that first, or a missing file would pass as a refused archive.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reads an archive the way the native readers do: the root object plus every top-level key.
bool readsCleanly(const QByteArray& data)
{
    PLArchiveReader reader(data);
    for (const QString& key : reader.allKeys())
        reader.decodeObject(key);
    // Asked after the decoding, so that damage met while an object is decoded counts as well.
    return reader.isValid();
}

class KeyedArchiveDamageTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestArchiveClasses(); }
};

} // namespace

// Every file under damaged/ is broken in one way (see make_archives.py): each must be refused with an
// error and no object, without crashing, hanging or allocating by the file's numbers.
TEST_F(KeyedArchiveDamageTest, DamagedArchivesAreRefused)
{
    const QDir dir(testDataPath(QStringLiteral("archives/damaged")));
    const QStringList files = dir.entryList({ QStringLiteral("*.plist") }, QDir::Files, QDir::Name);
    // With no files the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty()) << "fixtures missing: run tests/platform/make_archives.py";
    for (const QString& file : files) {
        const QByteArray data = readFile(dir.filePath(file));
        ASSERT_FALSE(data.isEmpty()) << file.toStdString();
        PLError error;
        const QVariant root = PLArchiveReader::unarchivedObject(data, &error);
        EXPECT_FALSE(root.isValid()) << file.toStdString();
        EXPECT_FALSE(error.isNull()) << file.toStdString();
    }
}

TEST_F(KeyedArchiveDamageTest, ValidatorNamesTheByteLevelDamage)
{
    // Each pair holds a file name without its extension and a piece of the message expected for
    // it. Matching a piece leaves the rest of the wording free, but changing these words in the
    // validator breaks the test.
    const QList<std::pair<const char*, const char*>> cases = {
        { "array_contains_itself", "reference loop" },
        { "nested_too_deeply", "nested too deeply" },
        { "shared_subtree_expansion", "expand" },
        { "array_count_huge", "longer than the data" },
        { "object_count_huge", "offset table" },
        { "dictionary_key_not_a_string", "key is not a string" },
        { "reference_past_object_table", "outside the object table" },
    };
    for (const auto& [file, reason] : cases) {
        const QByteArray data = readFile(testDataPath(QStringLiteral("archives/damaged/%1.plist").arg(file)));
        QString why;
        EXPECT_FALSE(PLBinaryPlistValidator::validate(data, &why)) << file;
        EXPECT_TRUE(why.contains(QLatin1String(reason))) << file << ": " << why.toStdString();
    }
}

TEST_F(KeyedArchiveDamageTest, EveryTruncationIsRefused)
{
    auto root = PLTestNode::make(QStringLiteral("root"), 5);
    root->addChild(PLTestNode::make(QStringLiteral("child"), 6));
    PLArchiveWriter writer;
    writer.encodeObject(root, QStringLiteral("root"));
    writer.encodeObject(QVariant::fromValue(PLIndexSet { 1, 5, 9 }), QStringLiteral("indexes"));
    const QByteArray data = writer.finishEncoding();
    // The whole archive must read first; otherwise the refusals below could have another cause
    // than the cut.
    ASSERT_TRUE(readsCleanly(data));
    // Runs from the empty array to one byte short of the whole, so even the loss of the last byte
    // must be noticed.
    for (qsizetype length = 0; length < data.size(); ++length)
        EXPECT_FALSE(readsCleanly(data.left(length))) << "length " << length;
}

// Single-byte damage anywhere may or may not leave a readable archive, but must never crash; run under
// AddressSanitizer this also checks that no read leaves the buffer.
TEST_F(KeyedArchiveDamageTest, ByteDamageNeverCrashes)
{
    auto root = PLTestNode::make(QStringLiteral("root"), 5);
    root->addChild(PLTestNode::make(QStringLiteral("child"), 6));
    PLArchiveWriter writer;
    writer.encodeObject(root, QStringLiteral("root"));
    // A map with a colour in it takes the damage through other decoding paths than the nodes do.
    writer.encodeObject(QVariantMap { { QStringLiteral("k"), QVariant::fromValue(PLArchivedColor::white(0.5)) } },
        QStringLiteral("map"));
    const QByteArray data = writer.finishEncoding();
    int refused = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Tries zero, all bits set, the lowest bit flipped and 0x0F. A byte 0x41 becomes 0x00,
        // 0xFF, 0x40 and 0x0F in turn. A byte that is 0x00 already stays as it was in the first
        // round, so not every round does damage.
        for (const uint8_t value : { uint8_t(0x00), uint8_t(0xFF), uint8_t(data[i] ^ 0x01), uint8_t(0x0F) }) {
            // A fresh copy for each value keeps the damage to a single byte.
            QByteArray damaged = data;
            damaged[i] = char(value);
            if (!readsCleanly(damaged))
                ++refused;
        }
    }
    // The exact count depends on the bytes written, so it is enough that some damage was noticed.
    EXPECT_GT(refused, 0);
}
