#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

/// The SHA-256 digest (32 bytes) of `data`. Processors with the SHA extensions compute it with them, several
/// times faster than the portable code, which the others use: the native file digests its whole compressed
/// archive on every save and open.
QByteArray sha256(QByteArrayView data);

/// The same digest of data handed over piece by piece, for a file written as it is made.
class PLSha256
{
public:
    PLSha256();
    ~PLSha256();
    PLSha256(const PLSha256&) = delete;
    PLSha256& operator=(const PLSha256&) = delete;

    void addData(QByteArrayView data);
    /// The digest of everything added; call once.
    QByteArray result();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
