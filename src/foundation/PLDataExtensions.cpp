#include "foundation/PLDataExtensions.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <limits>
#include <zlib.h>

namespace {

constexpr qsizetype lengthTrailerSize = 4;
// Deflate cannot expand data by more than about 1032:1; a trailer above that is damage.
constexpr qint64 maximumInflateRatio = 1032;
constexpr qint64 inflateSlack = 1024;

} // namespace

QByteArray zlibCompressed(const QByteArray& data)
{
    if (data.size() > std::numeric_limits<qint32>::max())
        return {};
    uLongf compressedLength = compressBound(uLong(data.size()));
    QByteArray result(qsizetype(compressedLength) + lengthTrailerSize, Qt::Uninitialized);
    const int status = compress2(reinterpret_cast<Bytef*>(result.data()), &compressedLength,
        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), Z_DEFAULT_COMPRESSION);
    if (status != Z_OK)
        return {};
    result.resize(qsizetype(compressedLength) + lengthTrailerSize);
    qToLittleEndian<quint32>(quint32(data.size()), result.data() + compressedLength);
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
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(16).toHex());
}
