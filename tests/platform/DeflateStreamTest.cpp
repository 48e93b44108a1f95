#include "platform/PLDeflateStream.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t block = PLDeflateStream::blockSize;

/// Text-like bytes that repeat at long distances, so that a block primed with the window before it
/// compresses better than one on its own.
QByteArray sampleData(size_t size, uint32_t seed = 7)
{
    QByteArray data;
    data.reserve(qsizetype(size) + 64);
    while (size_t(data.size()) < size) {
        seed = seed * 1664525u + 1013904223u;
        data += "task " + QByteArray::number(seed % 3000) + (seed & 0x100 ? " starts\n" : " finishes\n");
    }
    data.truncate(qsizetype(size));
    return data;
}

/// Deflates `data` handed over in pieces of `piece` bytes (all at once for 0).
QByteArray deflated(const QByteArray& data, unsigned workers, size_t piece, int level = 1)
{
    PLDeflateStream stream(level, workers);
    const size_t size = size_t(data.size());
    const size_t step = piece ? piece : std::max<size_t>(size, 1);
    for (size_t at = 0; at < size; at += step)
        stream.append(data.constData() + at, std::min(step, size - at));
    EXPECT_EQ(stream.size(), size);
    return stream.finish();
}

/// zlib's one-call inflater on the stream; null when it refuses it or the length differs.
QByteArray zlibInflated(const QByteArray& stream, size_t size)
{
    QByteArray out(qsizetype(std::max<size_t>(size, 1)), Qt::Uninitialized);
    uLongf length = uLongf(size);
    const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
        reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()));
    if (status != Z_OK || length != size)
        return {};
    out.resize(qsizetype(size));
    return out;
}

TEST(DeflateStream, OneZlibStreamWhateverTheThreadsAndPieces)
{
    struct Case
    {
        const char* what;
        size_t size;
    };
    const Case cases[] = {
        { "empty", 0 },
        { "one byte", 1 },
        { "a block less one byte", block - 1 },
        { "exactly one block", block },
        { "a block and one byte", block + 1 },
        { "exactly three blocks", 3 * block },
        { "several blocks and a part", 4 * block + 12345 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray data = sampleData(c.size);
        const QByteArray reference = deflated(data, 0, 0);
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(zlibInflated(reference, c.size), data);
        QByteArray inflated(qsizetype(c.size), Qt::Uninitialized);
        EXPECT_TRUE(inflateZlibStream(reference.constData(), size_t(reference.size()), inflated.data(), c.size));
        EXPECT_EQ(inflated, data);
        // The bytes depend neither on the threads nor on where the pieces end (inside blocks, on block
        // bounds, across several blocks).
        for (const unsigned workers : { 1u, 7u }) {
            for (const size_t piece : { size_t(0), size_t(7777), block, 2 * block + 3 })
                EXPECT_EQ(deflated(data, workers, piece), reference) << workers << " workers, pieces of " << piece;
        }
    }
}

// Room asked for around the stream is there, and the stream between it is the one made without room, whether
// it is deflated on the caller's thread or on workers.
TEST(DeflateStream, RoomAroundTheStreamLeavesItsBytesAsTheyAre)
{
    struct Case
    {
        size_t size;
        size_t before;
        size_t after;
    };
    const Case cases[] = { { 0, 68, 4 }, { 1000, 0, 4 }, { 3 * block + 17, 1234, 0 }, { 2 * block, 68, 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, room " << c.before << " and " << c.after);
        const QByteArray data = sampleData(c.size);
        const QByteArray reference = deflated(data, 0, 0);
        for (const unsigned workers : { 0u, 3u }) {
            PLDeflateStream stream(1, workers);
            stream.setRoomAround(c.before, c.after);
            stream.append(data.constData(), size_t(data.size()));
            const QByteArray made = stream.finish();
            ASSERT_EQ(made.size(), qsizetype(c.before) + reference.size() + qsizetype(c.after));
            EXPECT_EQ(made.mid(qsizetype(c.before), reference.size()), reference);
        }
    }
}

TEST(DeflateStream, OneBlockIsWhatTheOneCallCompressorMakesAtEachLevel)
{
    const QByteArray data = sampleData(300000);
    for (int level = 1; level <= 9; ++level) {
        uLongf length = compressBound(uLong(data.size()));
        QByteArray oneCall(qsizetype(length), Qt::Uninitialized);
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(oneCall.data()), &length,
                      reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), level),
            Z_OK);
        oneCall.resize(qsizetype(length));
        EXPECT_EQ(deflated(data, 2, 4096, level), oneCall) << "level " << level;
    }
}

TEST(DeflateStream, BlocksPrimedWithTheWindowCompressAsOneRun)
{
    const QByteArray data = sampleData(6 * block + 99);
    uLongf length = compressBound(uLong(data.size()));
    QByteArray oneRun(qsizetype(length), Qt::Uninitialized);
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(oneRun.data()), &length,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 1),
        Z_OK);
    EXPECT_LT(double(deflated(data, 3, 0).size()), double(length) * 1.01);
}

// Bytes changed in place after they were handed over (the archive writer settles late references so) are
// deflated as they are at the end, whether their block was deflated already, is waiting, or only reads them
// as its window.
TEST(DeflateStream, BytesChangedAfterwardsAreDeflatedAsChanged)
{
    const size_t size = 5 * block + 777;
    struct Case
    {
        const char* what;
        std::vector<uint64_t> offsets;
    };
    const Case cases[] = {
        { "start of the first block", { 0 } },
        { "inside a middle block", { 2 * block + 4000 } },
        { "last bytes of a block, in the next block's window", { 3 * block - 4 } },
        { "last 32 KiB of a block, the window of the next", { 4 * block - 20000 } },
        { "a change across two blocks", { block - 2 } },
        { "the last block", { 5 * block + 700 } },
        { "many places at once", { 10, block + 1, 2 * block - 4, 3 * block + 5, 4 * block + 6, 5 * block + 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray expected = sampleData(size, 99);
        for (const uint64_t offset : c.offsets)
            std::fill_n(expected.data() + offset, 4, 'Z');
        const QByteArray expectedStream = deflated(expected, 0, 0);
        for (const unsigned workers : { 0u, 7u }) {
            QByteArray data = sampleData(size, 99);
            PLDeflateStream stream(1, workers);
            // In pieces, so that earlier blocks are deflated while later ones are handed over.
            for (size_t at = 0; at < size; at += block / 3)
                stream.append(data.constData() + at, std::min(block / 3, size - at));
            for (const uint64_t offset : c.offsets) {
                stream.willChange(offset, 4);
                std::fill_n(data.data() + offset, 4, 'Z');
            }
            const QByteArray result = stream.finish();
            EXPECT_EQ(zlibInflated(result, size), expected) << workers << " workers";
            EXPECT_EQ(result, expectedStream) << workers << " workers";
        }
    }
}

TEST(DeflateStream, InflaterRefusesDamageAsZlibDoes)
{
    const QByteArray data = sampleData(3 * block + 5);
    const QByteArray good = deflated(data, 3, 0);
    const size_t size = size_t(data.size());
    const auto flipped = [&good](qsizetype at) {
        QByteArray bad = good;
        bad[at] = char(bad[at] ^ 0x20);
        return bad;
    };
    struct Case
    {
        const char* what;
        QByteArray stream;
        size_t size;
    };
    const Case cases[] = {
        { "a byte of the checksum", flipped(good.size() - 1), size },
        { "a byte of the deflate data", flipped(good.size() / 2), size },
        { "the header", flipped(0), size },
        { "cut short", good.left(good.size() - 10), size },
        { "one byte less expected", good, size - 1 },
        { "one byte more expected", good, size + 1 },
        { "no stream", QByteArray(), size },
    };
    for (const Case& c : cases) {
        QByteArray out(qsizetype(c.size), Qt::Uninitialized);
        EXPECT_FALSE(inflateZlibStream(c.stream.constData(), size_t(c.stream.size()), out.data(), c.size)) << c.what;
        EXPECT_TRUE(zlibInflated(c.stream, c.size).isNull()) << c.what;
    }
    // Bytes after the end of the stream are ignored, as zlib's one-call inflater ignores them.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const QByteArray padded = good + QByteArray("tail");
    EXPECT_TRUE(inflateZlibStream(padded.constData(), size_t(padded.size()), out.data(), size));
    EXPECT_EQ(out, data);
}

} // namespace
