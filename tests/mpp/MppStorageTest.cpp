#include "MppTestSupport.h"
#include "mpp/PLMppStorage.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

// Every folder and stream of a document, by full path, depth first.
QList<QByteArray> listing(const PLMppStorage& storage, const QByteArray& folder = QByteArray())
{
    QList<QByteArray> paths;
    const auto names = storage.entries(folder);
    if (!names)
        return paths;
    for (const QByteArray& name : *names) {
        const QByteArray path = folder + '/' + name;
        paths.append(path);
        paths.append(listing(storage, path));
    }
    return paths;
}

// The offset of directory entry `index` in the first directory sector of a compound file.
qsizetype directoryEntryAt(const QByteArray& bytes, quint32 index)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint16 shift = qFromLittleEndian<quint16>(data + 0x1E);
    const quint32 sector = qFromLittleEndian<quint32>(data + 0x30);
    return qsizetype((quint64(sector) + 1) << shift) + qsizetype(index) * 128;
}

} // namespace

TEST(MppStorage, ARootEntryThatNamesSiblingsListsAsTheSameDocument)
{
    // Damaged files give the root entry siblings; the entries named there belong elsewhere in the tree and
    // must stay where they are (and nothing read for the root's siblings may be left behind).
    const QByteArray sound = MppFixtureWriter::projectFile(Version::Mpp14, {}).write();
    const auto soundStorage = PLMppGsfStorage::open(sound);
    ASSERT_TRUE(soundStorage);
    const QList<QByteArray> expected = listing(*soundStorage);
    ASSERT_GE(expected.size(), 3);

    const struct
    {
        quint32 left;
        quint32 right;
    } cases[] = { { 1, 0xFFFFFFFF }, { 0xFFFFFFFF, 2 }, { 3, 2 }, { 1, 1 } };
    for (const auto& c : cases) {
        QByteArray damaged = sound;
        const qsizetype root = directoryEntryAt(damaged, 0);
        ASSERT_LE(root + 128, damaged.size());
        qToLittleEndian<quint32>(c.left, damaged.data() + root + 0x44);
        qToLittleEndian<quint32>(c.right, damaged.data() + root + 0x48);
        const auto storage = PLMppGsfStorage::open(damaged);
        ASSERT_TRUE(storage) << c.left << " " << c.right;
        EXPECT_EQ(listing(*storage), expected) << c.left << " " << c.right;
    }
}
