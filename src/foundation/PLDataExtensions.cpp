#include "foundation/PLDataExtensions.h"

#include "foundation/PLSha256.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

constexpr qsizetype lengthTrailerSize = 4;
// Deflate cannot expand data by more than about 1032:1; a trailer above that is damage.
constexpr qint64 maximumInflateRatio = 1032;
constexpr qint64 inflateSlack = 1024;

// Archives past a few megabytes are deflated in blocks on several threads. Each block is primed with the
// 32 KiB before it, so the stream compresses as well as one deflate run, and ends on a byte boundary (a
// sync flush), so the blocks join into one zlib stream that any inflater reads. The blocks are fixed in
// size: the bytes do not depend on the number of threads.
constexpr qsizetype deflateBlockSize = qsizetype(1) << 20;
constexpr qsizetype deflateWindow = qsizetype(1) << 15;
constexpr qsizetype parallelDeflateThreshold = 4 * deflateBlockSize;
constexpr unsigned maximumDeflateThreads = 4;

struct DeflatedBlock
{
    QByteArray bytes;
    uLong adler = 1;
    bool ok = false;
};

DeflatedBlock deflateBlock(const QByteArray& data, qsizetype begin, qsizetype end)
{
    DeflatedBlock block;
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return block;
    const auto* input = reinterpret_cast<const Bytef*>(data.constData());
    bool ok = true;
    if (begin > 0) {
        const qsizetype dictionary = std::min(begin, deflateWindow);
        ok = deflateSetDictionary(&stream, input + begin - dictionary, uInt(dictionary)) == Z_OK;
    }
    const bool last = end == data.size();
    // Room for the block, a sync marker and the end of the stream.
    block.bytes.resize(qsizetype(deflateBound(&stream, uLong(end - begin))) + 16);
    stream.next_in = const_cast<Bytef*>(input + begin);
    stream.avail_in = uInt(end - begin);
    stream.next_out = reinterpret_cast<Bytef*>(block.bytes.data());
    stream.avail_out = uInt(block.bytes.size());
    const int status = ok ? deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    ok = (last ? status == Z_STREAM_END : status == Z_OK) && stream.avail_in == 0;
    block.bytes.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    block.adler = adler32_z(1, input + begin, size_t(end - begin));
    block.ok = ok;
    return block;
}

/// The zlib stream of `data` (header, deflated blocks, Adler-32), deflated in blocks on a few threads.
QByteArray parallelDeflated(const QByteArray& data)
{
    const qsizetype blockCount = (data.size() + deflateBlockSize - 1) / deflateBlockSize;
    std::vector<DeflatedBlock> blocks(static_cast<size_t>(blockCount));
    std::atomic<qsizetype> next { 0 };
    const auto work = [&] {
        for (qsizetype i = next++; i < blockCount; i = next++) {
            const qsizetype begin = i * deflateBlockSize;
            blocks[size_t(i)] = deflateBlock(data, begin, std::min(begin + deflateBlockSize, data.size()));
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, maximumDeflateThreads);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads && qsizetype(i) < blockCount; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();

    qsizetype total = 2 + 4;
    uLong adler = 1;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].ok)
            return {};
        total += blocks[i].bytes.size();
        const qsizetype begin = qsizetype(i) * deflateBlockSize;
        const qsizetype length = std::min(deflateBlockSize, data.size() - begin);
        adler = adler32_combine(adler, blocks[i].adler, z_off_t(length));
    }
    QByteArray stream;
    stream.reserve(total + lengthTrailerSize);
    // The header of a 32 KiB window at the default level, as the one-call compressor writes it.
    stream.append(char(0x78)).append(char(0x9C));
    for (const DeflatedBlock& block : blocks)
        stream.append(block.bytes);
    char checksum[4];
    qToBigEndian<quint32>(quint32(adler), checksum);
    stream.append(checksum, 4);
    return stream;
}

} // namespace

QByteArray zlibCompressed(const QByteArray& data)
{
    if (data.size() > std::numeric_limits<qint32>::max())
        return {};
    QByteArray result;
    if (data.size() >= parallelDeflateThreshold) {
        result = parallelDeflated(data);
        if (result.isNull())
            return {};
    } else {
        uLongf compressedLength = compressBound(uLong(data.size()));
        result = QByteArray(qsizetype(compressedLength) + lengthTrailerSize, Qt::Uninitialized);
        const int status = compress2(reinterpret_cast<Bytef*>(result.data()), &compressedLength,
            reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), Z_DEFAULT_COMPRESSION);
        if (status != Z_OK)
            return {};
        result.resize(qsizetype(compressedLength));
    }
    char length[4];
    qToLittleEndian<quint32>(quint32(data.size()), length);
    result.append(length, 4);
    return result;
}

QByteArray zlibDecompressed(const QByteArray& data)
{
    if (data.size() < lengthTrailerSize)
        return {};
    const qsizetype payloadLength = data.size() - lengthTrailerSize;
    const qint32 expected = qFromLittleEndian<qint32>(data.constData() + payloadLength);
    if (expected < 0 || qint64(expected) > qint64(payloadLength) * maximumInflateRatio + inflateSlack)
        return {};
    QByteArray result(expected, Qt::Uninitialized);
    uLongf length = uLongf(expected);
    // zlib wants a writable pointer even for an empty result.
    Bytef emptyBuffer = 0;
    Bytef* destination = expected > 0 ? reinterpret_cast<Bytef*>(result.data()) : &emptyBuffer;
    const int status
        = uncompress(destination, &length, reinterpret_cast<const Bytef*>(data.constData()), uLong(payloadLength));
    if (status != Z_OK || length != uLongf(expected))
        return {};
    if (expected == 0)
        return QByteArray("");
    return result;
}

QString sha256Digest(const QByteArray& data)
{
    const QByteArray digest = sha256(data);
    return QString::fromLatin1(digest.left(16).toHex());
}
