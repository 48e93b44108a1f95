#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

/// The zlib level of the native container: against the default level (6) it deflates a project's archive
/// several times faster for a file about a fifth larger (measured on archives of 1,000 and 10,000 tasks).
inline constexpr int nativeCompressionLevel = 1;

/// A zlib stream at nativeCompressionLevel followed by the uncompressed length as a 4-byte little-endian
/// integer (the native container's form); large data is deflated in blocks on several threads. A null array
/// when zlib fails.
QByteArray zlibCompressed(const QByteArray& data);

/// The container form of zlibCompressed around a zlib stream already made of `length` bytes; null when the
/// stream is null or the length does not fit the trailer.
QByteArray zlibContainer(QByteArray stream, uint64_t length);

/// Reverses zlibCompressed. A null array when the data is shorter than the length trailer, the trailer
/// is negative or larger than the payload could possibly inflate to, or zlib fails.
QByteArray zlibDecompressed(const QByteArray& data);

/// The first 16 bytes of the SHA-256 digest of the bytes, in lower-case hex (32 characters).
QString sha256Digest(const QByteArray& data);
