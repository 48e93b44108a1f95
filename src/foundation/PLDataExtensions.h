#pragma once

#include <QByteArray>
#include <QString>

/// A zlib stream at the default level followed by the uncompressed length as a 4-byte little-endian integer
/// (the native container's form); large data is deflated in blocks on a few threads. A null array when zlib
/// fails.
QByteArray zlibCompressed(const QByteArray& data);

/// Reverses zlibCompressed. A null array when the data is shorter than the length trailer, the trailer
/// is negative or larger than the payload could possibly inflate to, or zlib fails.
QByteArray zlibDecompressed(const QByteArray& data);

/// The first 16 bytes of the SHA-256 digest of the bytes, in lower-case hex (32 characters).
QString sha256Digest(const QByteArray& data);
