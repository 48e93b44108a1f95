#include "foundation/PLDataExtensions.h"

#include "foundation/PLSha256.h"
#include "platform/PLDeflateStream.h"

#include <QtEndian>

#include <cstdint>
#include <limits>
#include <sys/mman.h>
#include <zlib.h>

namespace {

constexpr qsizetype lengthTrailerSize = 4;
// Deflate cannot expand data by more than about 1032:1; a trailer above that is damage.
constexpr qint64 maximumInflateRatio = 1032;
constexpr qint64 inflateSlack = 1024;
// Data of a few blocks and more is deflated on several threads.
constexpr qsizetype parallelDeflateThreshold = 4 * qsizetype(PLDeflateStream::blockSize);
// Inflated archives from this size on lie in a mapping of their own.
constexpr qsizetype prefaultThreshold = qsizetype(1) << 20;

// Makes the pages of a new buffer in one call, where the system can, rather than by a fault each the first
// time the inflater writes them: on a virtual machine the faults of a large archive cost about as much as
// inflating it. No huge pages are asked for, so nothing waits for the system to compact its memory; a
// system without the call leaves the buffer as it is.
void prefaultInflatedArchive(char* data, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t page = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + uintptr_t(size)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

QByteArray zlibContainer(QByteArray stream, uint64_t length)
{
    if (stream.isNull() || length > uint64_t(std::numeric_limits<qint32>::max()))
        return {};
    char trailer[4];
    qToLittleEndian<quint32>(quint32(length), trailer);
    stream.append(trailer, 4);
    return stream;
}

QByteArray zlibCompressed(const QByteArray& data)
{
    if (data.size() > std::numeric_limits<qint32>::max())
        return {};
    if (data.size() >= parallelDeflateThreshold) {
        PLDeflateStream stream(nativeCompressionLevel);
        stream.append(data.constData(), size_t(data.size()));
        return zlibContainer(stream.finish(), uint64_t(data.size()));
    }
    uLongf compressedLength = compressBound(uLong(data.size()));
    QByteArray result(qsizetype(compressedLength) + lengthTrailerSize, Qt::Uninitialized);
    const int status = compress2(reinterpret_cast<Bytef*>(result.data()), &compressedLength,
        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), nativeCompressionLevel);
    if (status != Z_OK)
        return {};
    result.resize(qsizetype(compressedLength));
    return zlibContainer(result, uint64_t(data.size()));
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
    if (expected >= prefaultThreshold)
        prefaultInflatedArchive(result.data(), expected);
    if (!inflateZlibStream(data.constData(), size_t(payloadLength), result.data(), size_t(expected)))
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
