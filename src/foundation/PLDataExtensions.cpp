#include "foundation/PLDataExtensions.h"

#include "foundation/PLSha256.h"
#include "platform/PLDeflateStream.h"

#include <QtEndian>

#include <limits>
#include <zlib.h>

namespace {

constexpr qsizetype lengthTrailerSize = 4;
// Deflate cannot expand data by more than about 1032:1; a trailer above that is damage.
constexpr qint64 maximumInflateRatio = 1032;
constexpr qint64 inflateSlack = 1024;
// Data of a few blocks and more is deflated on several threads.
constexpr qsizetype parallelDeflateThreshold = 4 * qsizetype(PLDeflateStream::blockSize);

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
