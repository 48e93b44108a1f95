#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// The SHA-256 digest (32 bytes) of `data`. Processors with the SHA extensions compute it with them, several
/// times faster than the portable code, which the others use: the native file digests its whole compressed
/// archive on every save and open.
QByteArray sha256(QByteArrayView data);
