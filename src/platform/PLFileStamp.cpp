/*
 * Fills a stamp from a single stat call; when that fails, the stamp stays empty.
 */
#include "platform/PLFileStamp.h"

#include <QFile>

#include <sys/stat.h>

PLFileStamp PLFileStamp::of(const QString& path)
{
    PLFileStamp stamp;
    struct stat info
    {
    };
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    // 3 s and 5 ns give 3000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return stamp;
}
