#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Ways in which writing a file fails for real, for the tests of saves and exports: a folder without write
// permission, a file made read-only, a full disk, a file-size limit and a process killed half-way through a
// write. The cases that change the process (its user, its limits, its mounts) run in a child process.

namespace FileFailures {

/// What a child process did: whether it ended by itself, the signal that killed it, and what it reported.
struct ChildOutcome
{
    bool exited = false;
    int signal = 0;
    QByteArray report;
};

/// Runs `body` in a child process (after `setup`, which may refuse with a reason) and answers its report.
inline ChildOutcome runInChild(const std::function<QByteArray()>& body, const std::function<QByteArray()>& setup = {})
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const QByteArray refusal = setup ? setup() : QByteArray();
        const QByteArray report = refusal.isEmpty() ? body() : QByteArrayLiteral("setup failed: ") + refusal;
        for (qsizetype at = 0; at < report.size();) {
            const ssize_t written = ::write(pipeEnds[1], report.constData() + at, size_t(report.size() - at));
            if (written <= 0)
                break;
            at += written;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (ssize_t read = 0; (read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.report.append(buffer, read);
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        outcome.exited = WIFEXITED(status);
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return outcome;
}

/// In a child: gives up the rights of the super-user, so that the permissions of files count (a test run as
/// root would otherwise write anywhere). An empty answer when it worked.
inline QByteArray becomeUnprivileged()
{
    if (::geteuid() != 0)
        return {};
    const gid_t nobodyGroup = 65534;
    const uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)
        return QByteArray("cannot drop the rights of root: ") + std::strerror(errno);
    return {};
}

/// In a child: limits the size of the files it writes; with `killed` the write past the limit ends the
/// process (as a crash in the middle of a save), otherwise it fails with EFBIG.
inline QByteArray limitFileSize(rlim_t bytes, bool killed)
{
    std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
    const rlimit limit { bytes, bytes };
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return QByteArray("setrlimit: ") + std::strerror(errno);
    return {};
}

/// In a child: puts a small disk of `bytes` (a tmpfs, in a mount namespace of the child's own) over `folder`.
/// Outside the super-user it needs user namespaces; the answer says why it could not.
inline QByteArray mountSmallDisk(const QString& folder, qint64 bytes)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QByteArray("unshare: ") + std::strerror(errno);
        const auto writeProc = [](const char* path, const QByteArray& text) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        writeProc("/proc/self/setgroups", "deny");
        if (!writeProc("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
            || !writeProc("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return "cannot map the user into its namespace";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return QByteArray("unshare: ") + std::strerror(errno);
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QByteArray("making mounts private: ") + std::strerror(errno);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return QByteArray("mounting a tmpfs: ") + std::strerror(errno);
    return {};
}

/// Fills the disk that holds `folder` until at most `room` bytes are left.
inline bool fillDisk(const QString& folder, qint64 room)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(4096, 'x');
    while (filler.write(chunk) == chunk.size()) { }
    filler.close();
    // Leaves the room asked for, in whole pages.
    return filler.resize(std::max<qint64>(0, filler.size() - room));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// The names in the folder, hidden ones too (a temporary file left behind shows there).
inline QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

/// The ways a write fails that every writer of files is checked against.
enum class Kind { FolderNotWritable, ReadOnlyFile, DiskFull, FileTooLarge, KilledHalfWay };

inline const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::FolderNotWritable:
        return "folder without write permission";
    case Kind::ReadOnlyFile:
        return "read-only file";
    case Kind::DiskFull:
        return "full disk";
    case Kind::FileTooLarge:
        return "file-size limit";
    case Kind::KilledHalfWay:
        return "process killed half-way through the write";
    }
    return "";
}

inline constexpr Kind allKinds[]
    = { Kind::FolderNotWritable, Kind::ReadOnlyFile, Kind::DiskFull, Kind::FileTooLarge, Kind::KilledHalfWay };

/// What became of a write that was made to fail.
struct Failure
{
    /// Why the case could not be made here (no tmpfs, no way to give up root); empty when it ran.
    QByteArray skipped;
    ChildOutcome child;
    /// Whether the file that was in the folder before still holds its bytes, and the folder's names after.
    bool oldFileKept = false;
    QStringList namesAfter;
};

/// Makes `attempt` (a write into `folder`, run in a child process, which reports what it saw) fail as `kind`
/// says, with `oldFile` in the folder holding `oldBytes` before. The file-size limits stop the write after
/// `sizeLimit` bytes (half of what it writes, for a write stopped half-way). The folder must be empty and its
/// parents open to every user.
inline Failure provoke(Kind kind, const QString& folder, const QString& oldFile, const QByteArray& oldBytes,
    rlim_t sizeLimit, const std::function<QByteArray()>& attempt)
{
    Failure failure;
    const QByteArray encodedFolder = QFile::encodeName(folder);
    const QByteArray encodedOld = QFile::encodeName(oldFile);
    if (kind != Kind::DiskFull && !writeBytes(oldFile, oldBytes)) {
        failure.skipped = "the old file could not be written";
        return failure;
    }
    if (kind == Kind::FolderNotWritable) {
        // The file itself stays writable for the user who gives up root: only the folder is closed.
        ::chmod(encodedOld.constData(), 0666);
        ::chmod(encodedFolder.constData(), 0555);
    }
    if (kind == Kind::ReadOnlyFile)
        ::chmod(encodedOld.constData(), 0444);
    const auto setup = [&]() -> QByteArray {
        switch (kind) {
        case Kind::FolderNotWritable:
            return becomeUnprivileged();
        case Kind::ReadOnlyFile:
            return {};
        case Kind::DiskFull: {
            const QByteArray refusal = mountSmallDisk(folder, qint64(1) << 20);
            if (!refusal.isEmpty())
                return refusal;
            if (!writeBytes(oldFile, oldBytes) || !fillDisk(folder, 0))
                return "the small disk could not be filled";
            return {};
        }
        case Kind::FileTooLarge:
            return limitFileSize(sizeLimit, false);
        case Kind::KilledHalfWay:
            return limitFileSize(sizeLimit, true);
        }
        return {};
    };
    // The disk of the child's own is seen only by the child: it reports on the old file itself.
    failure.child = runInChild(
        [&] {
            QByteArray report = attempt();
            report += "\noldKept=" + QByteArray(fileBytes(oldFile) == oldBytes ? "1" : "0");
            report += "\nnames=" + namesIn(folder).join(QLatin1Char(',')).toUtf8();
            return report;
        },
        setup);
    ::chmod(encodedFolder.constData(), 0755);
    if (failure.child.report.startsWith("setup failed: ")) {
        failure.skipped = failure.child.report.mid(14);
        return failure;
    }
    if (kind == Kind::DiskFull) {
        failure.oldFileKept = failure.child.report.contains("\noldKept=1");
        const qsizetype names = failure.child.report.indexOf("\nnames=");
        failure.namesAfter = QString::fromUtf8(failure.child.report.mid(names + 7)).split(QLatin1Char(','));
        failure.namesAfter.removeAll(QStringLiteral("filler"));
    } else {
        failure.oldFileKept = fileBytes(oldFile) == oldBytes;
        failure.namesAfter = namesIn(folder);
    }
    return failure;
}

/// The value of `key` in a report of lines "key=value".
inline QString reported(const QByteArray& report, const char* key)
{
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray& line : report.split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()));
    }
    return {};
}

} // namespace FileFailures
