#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

// The inputs kept under tests/data/fuzz, as the replays, tests and benchmarks read them. A large finding of
// one repeated pattern is kept gzipped (its name ends in ".gz") and is read unpacked.

/// The gzip member's content; the null array when the bytes are no gzip data or the content would pass
/// `limit` bytes.
inline QByteArray gunzipped(const QByteArray& packed, qsizetype limit = qsizetype(256) << 20)
{
    z_stream stream {};
    // 16 + the window bits: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    QByteArray unpacked;
    int status = Z_OK;
    while (status == Z_OK) {
        const qsizetype before = unpacked.size();
        if (before >= limit)
            break;
        unpacked.resize(before + (qsizetype(1) << 16));
        stream.next_out = reinterpret_cast<Bytef*>(unpacked.data() + before);
        stream.avail_out = uInt(unpacked.size() - before);
        status = inflate(&stream, Z_NO_FLUSH);
        unpacked.resize(unpacked.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? unpacked : QByteArray();
}

/// The bytes of a file, unpacked when its name ends in ".gz"; the null array when it cannot be read.
inline QByteArray fuzzInputBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return path.endsWith(QLatin1String(".gz")) ? gunzipped(bytes) : bytes;
}

#ifdef PLENKO_TEST_DATA_DIR
/// A finding under tests/data/fuzz by its folder and name, such as "opml/name.opml".
inline QByteArray fuzzFinding(const QString& relativePath)
{
    return fuzzInputBytes(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/") + relativePath);
}
#endif
