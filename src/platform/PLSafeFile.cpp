#include "platform/PLSafeFile.h"

#include "platform/PLError.h"
#include "platform/PLLocalHost.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// Every file the program writes for the user (documents, templates, exports, copies) goes through here, so
// that a full disk, a folder without write permission, a read-only file or a write that stops half-way
// leaves the file that was there as it was.

namespace {

QString safeFileText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

QString systemReason(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

/// Where the write stopped: the reasons differ for the same error number.
enum class Stage { Create, Write, Replace };

/// What failed and where, for the user.
QString reasonForError(int errnum, Stage stage, const QString& target)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    const QString file = QDir::toNativeSeparators(target);
    const QString name = QFileInfo(target).fileName();
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return safeFileText("SafeFileDiskFull").arg(name, folder, systemReason(errnum));
    case EFBIG:
        return safeFileText("SafeFileTooLarge").arg(file, systemReason(errnum));
    case ENOENT:
    case ENOTDIR:
        if (stage == Stage::Create)
            return safeFileText("SafeFileFolderMissing").arg(folder);
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        if (stage == Stage::Create)
            return safeFileText("SafeFileFolderNotWritable").arg(folder, systemReason(errnum));
        break;
    default:
        break;
    }
    if (stage == Stage::Replace)
        return safeFileText("SafeFileReplaceFailed").arg(file, systemReason(errnum));
    return safeFileText("SafeFileWriteFailed").arg(name, folder, systemReason(errnum));
}

/// The file being written beside the target: written straight to its descriptor through a buffer of its own,
/// so that the first failing call keeps its error number.
class TemporaryFileDevice : public QIODevice
{
public:
    explicit TemporaryFileDevice(int descriptor)
        : m_descriptor(descriptor)
    {
        m_buffer.reserve(BufferSize);
    }

    /// The error number of the first write that failed, 0 while none has.
    int failure() const { return m_failure; }
    /// Writes out what the buffer holds; false (with failure()) when the system refused it.
    bool drain()
    {
        const bool written = writeAll(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return written;
    }

    bool seek(qint64 position) override
    {
        if (!drain() || ::lseek(m_descriptor, off_t(position), SEEK_SET) < 0) {
            m_failure = m_failure ? m_failure : errno;
            return false;
        }
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failure)
            return -1;
        if (m_buffer.size() + size > BufferSize && !drain())
            return -1;
        if (size >= BufferSize)
            return writeAll(data, size) ? size : -1;
        m_buffer.append(data, size);
        return size;
    }

private:
    static constexpr qsizetype BufferSize = qsizetype(1) << 18;

    bool writeAll(const char* data, qint64 size)
    {
        while (size > 0 && !m_failure) {
            const ssize_t written = ::write(m_descriptor, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_failure = written < 0 ? errno : ENOSPC;
                return false;
            }
            data += written;
            size -= written;
        }
        return !m_failure;
    }

    int m_descriptor;
    int m_failure = 0;
    QByteArray m_buffer;
};

// A temporary file is named ".NAME.HOST-PID-RUN.RANDOM~": HOST and RUN are short digests of the host name and
// of the process's mark (its boot and start time), so that a file left by a killed write can be told from one
// still being written, here or by another machine sharing the folder.

/// A short digest in base 36 (32-bit FNV-1a): enough to tell hosts and runs apart, short enough for a name.
QByteArray shortDigest(const QByteArray& text)
{
    uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return QByteArray::number(hash, 36);
}

const QByteArray& hostTag()
{
    static const QByteArray tag = shortDigest(PLLocalHost::hostName().toUtf8());
    return tag;
}

/// The digest of a process's mark; "0" when the system does not tell it.
QByteArray runTag(qint64 pid)
{
    const QString mark = PLLocalHost::processMark(pid);
    return mark.isEmpty() ? QByteArrayLiteral("0") : shortDigest(mark.toUtf8());
}

/// The part of a temporary's name before its writer's marks: the target's name, as long as the system allows
/// with the marks around it.
QByteArray temporaryPrefix(const QByteArray& name)
{
    return '.' + name.left(200) + '.';
}

/// The marks of this process's writes: "HOST-PID-RUN", made again in a child process that a fork made.
QByteArray ownMarks()
{
    static std::mutex guard;
    static qint64 markedProcess = 0;
    static QByteArray marks;
    const std::lock_guard lock(guard);
    const qint64 pid = PLLocalHost::processId();
    if (pid != markedProcess) {
        marks = hostTag() + '-' + QByteArray::number(pid) + '-' + runTag(pid);
        markedProcess = pid;
    }
    return marks;
}

bool isBase36(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    });
}

/// Whether `rest`, the name of a file after a temporary's prefix, is "HOST-PID-RUN.RANDOM~" of a write on this
/// machine whose process has ended (or whose id another run has taken since).
bool namesStaleWrite(QByteArrayView rest)
{
    if (!rest.endsWith('~'))
        return false;
    rest.chop(1);
    const qsizetype dot = rest.lastIndexOf('.');
    if (dot < 0 || !isBase36(rest.sliced(dot + 1)))
        return false;
    const QList<QByteArray> marks = rest.first(dot).toByteArray().split('-');
    if (marks.size() != 3 || marks[0] != hostTag() || !isBase36(marks[2]))
        return false;
    bool isNumber = false;
    const qint64 pid = marks[1].toLongLong(&isNumber);
    if (!isNumber || pid <= 0 || marks[1] != QByteArray::number(pid))
        return false;
    if (!PLLocalHost::isProcessRunning(pid))
        return true;
    // A running process of that id is the writer unless its run is known to be a later one.
    if (marks[2] == "0")
        return false;
    const QByteArray running = runTag(pid);
    return running != "0" && running != marks[2];
}

/// Removes the stale temporaries in `folder` (ending in '/') whose names `prefixOf` finds the prefix of (its
/// length, 0 for a name that is no temporary).
template <class PrefixOf> int removeStaleIn(const QByteArray& folder, PrefixOf prefixOf)
{
    DIR* listing = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!listing)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArrayView name(entry->d_name);
        if (!name.startsWith('.') || !name.endsWith('~'))
            continue;
        const qsizetype prefix = prefixOf(name);
        if (prefix <= 0 || !namesStaleWrite(name.sliced(prefix)))
            continue;
        const QByteArray path = folder + name.toByteArray();
        struct stat info
        {
        };
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlink(path.constData()) == 0) {
            ++removed;
            PLLog("Removed %s, left by a write that stopped half-way", path.constData());
        }
    }
    ::closedir(listing);
    return removed;
}

/// The temporary file until it takes the target's place: closed and removed when the write fails on the way.
class TemporaryFile
{
public:
    ~TemporaryFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }

    /// Creates a new hidden file in the target's folder; false with errno set.
    bool create(const QByteArray& target, mode_t mode)
    {
        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray stem = target.left(slash + 1) + temporaryPrefix(target.mid(slash + 1)) + ownMarks() + '.';
        for (int attempt = 0; attempt < 64; ++attempt) {
            const QByteArray candidate = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + '~';
            m_descriptor = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_descriptor >= 0) {
                m_path = candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    int descriptor() const { return m_descriptor; }
    const QByteArray& path() const { return m_path; }

    /// Closes the file; false with errno set when the system reports a late write error.
    bool close()
    {
        const int descriptor = std::exchange(m_descriptor, -1);
        return ::close(descriptor) == 0;
    }
    /// The file has become the target: nothing is removed any more.
    void keep() { m_path.clear(); }

private:
    int m_descriptor = -1;
    QByteArray m_path;
};

/// The file the path names: a symbolic link is followed, so that the link stays and its target is replaced.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved;
    }
    return info.absoluteFilePath();
}

/// Makes the rename itself durable; a folder that cannot be synced still holds the new file.
void syncFolder(const QByteArray& target)
{
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    const int descriptor = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (::fsync(descriptor) != 0)
        PLLog("The folder of %s was not synced: %s", target.constData(), std::strerror(errno));
    ::close(descriptor);
}

} // namespace

bool writeFileAtomically(const QString& path, const PLFileContentWriter& write, PLError* error)
{
    const QString target = resolvedTarget(path);
    const QByteArray encoded = QFile::encodeName(target);
    struct stat old
    {
    };
    const bool exists = ::stat(encoded.constData(), &old) == 0;
    const auto fail = [&](const QString& reason) {
        const QString text = exists ? reason + QLatin1Char(' ') + safeFileText("SafeFileOldFileKept") : reason;
        setError(error,
            PLError::damagedFile(text, safeFileText("SafeFileNotWritten").arg(QFileInfo(target).fileName()),
                QDir::toNativeSeparators(path)));
        return false;
    };
    if (exists && S_ISDIR(old.st_mode))
        return fail(safeFileText("SafeFileIsFolder").arg(QDir::toNativeSeparators(target)));
    // Renaming over a file needs only the folder's permission: a file the user made read-only would be
    // replaced all the same, so it is refused here (also for a user whom the system lets write anything).
    if (exists && (::access(encoded.constData(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return fail(safeFileText("SafeFileReadOnly").arg(QDir::toNativeSeparators(target)));
    removeStaleTemporaries(target);

    TemporaryFile temporary;
    // A new file gets the permissions the user's mask leaves; a replaced one its own, once complete.
    if (!temporary.create(encoded, exists ? S_IRUSR | S_IWUSR : 0666))
        return fail(reasonForError(errno, Stage::Create, target));

    TemporaryFileDevice device(temporary.descriptor());
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QString reason;
    const bool made = write(device, &reason);
    if (device.failure() || !device.drain())
        return fail(reasonForError(device.failure(), Stage::Write, target));
    if (!made)
        return fail(
            reason.isEmpty() ? safeFileText("SafeFileContentsFailed").arg(QDir::toNativeSeparators(target)) : reason);
    device.close();
    if (exists) {
        ::fchmod(temporary.descriptor(), old.st_mode & 07777);
        // Only a privileged user may give the file another owner; the group may still be kept.
        if (::fchown(temporary.descriptor(), old.st_uid, old.st_gid) != 0)
            (void)::fchown(temporary.descriptor(), uid_t(-1), old.st_gid);
    }
    // The data reaches the disk before the name does: after a power cut the target is the old file or the
    // whole new one.
    if (::fsync(temporary.descriptor()) != 0 || !temporary.close())
        return fail(reasonForError(errno, Stage::Write, target));
    if (::rename(temporary.path().constData(), encoded.constData()) != 0)
        return fail(reasonForError(errno, Stage::Replace, target));
    temporary.keep();
    syncFolder(encoded);
    return true;
}

bool writeFileAtomically(const QByteArray& data, const QString& path, PLError* error)
{
    return writeFileAtomically(
        path, [&data](QIODevice& device, QString*) { return device.write(data) == data.size(); }, error);
}

bool copyFileAtomically(const QString& source, const QString& path, PLError* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error,
            PLError::damagedFile(
                safeFileText("SafeFileSourceUnreadable").arg(QDir::toNativeSeparators(source), in.errorString()),
                safeFileText("SafeFileNotWritten").arg(QFileInfo(path).fileName()), QDir::toNativeSeparators(path)));
        return false;
    }
    return writeFileAtomically(
        path,
        [&in, &source](QIODevice& device, QString* reason) {
            while (!in.atEnd()) {
                const QByteArray chunk = in.read(qint64(1) << 20);
                if (chunk.isEmpty()) {
                    *reason = safeFileText("SafeFileSourceUnreadable")
                                  .arg(QDir::toNativeSeparators(source), in.errorString());
                    return false;
                }
                if (device.write(chunk) != chunk.size())
                    return false;
            }
            return true;
        },
        error);
}

int removeStaleTemporaries(const QString& path)
{
    const QByteArray target = QFile::encodeName(resolvedTarget(path));
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray prefix = temporaryPrefix(target.mid(slash + 1));
    return removeStaleIn(target.left(slash + 1),
        [&prefix](QByteArrayView name) { return name.startsWith(prefix) ? prefix.size() : qsizetype(0); });
}

int removeStaleTemporariesIn(const QString& folder)
{
    QByteArray encoded = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    if (!encoded.endsWith('/'))
        encoded += '/';
    // The marks follow the last dot before "HOST-PID-RUN.RANDOM~": the target's own name may hold dots.
    return removeStaleIn(encoded, [](QByteArrayView name) {
        const QByteArrayView withoutRandom = name.first(std::max<qsizetype>(0, name.lastIndexOf('.')));
        const qsizetype marks = withoutRandom.lastIndexOf('.');
        return marks > 1 ? marks + 1 : qsizetype(0);
    });
}
