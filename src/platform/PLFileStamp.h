#pragma once

#include <QString>

/// What tells one version of a file from another without reading it: its inode (a file saved by renaming a
/// new one over it is another inode), size and time of change to the nanosecond. A missing file has an
/// empty stamp.
struct PLFileStamp
{
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static PLFileStamp of(const QString& path);

    friend bool operator==(const PLFileStamp&, const PLFileStamp&) = default;
};
