#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

/// Who has a file open: the user, the machine, the process (its id and the mark of its run, see
/// PLLocalHost::processMark) and since when.
struct PLLockOwner
{
    QString user;
    QString host;
    qint64 pid = 0;
    QString processMark;
    QDateTime time;

    /// This process, now.
    static PLLockOwner current();
    /// The owner's lines ("user=…", "host=…", "pid=…", "process=…", "time=…").
    QByteArray toData() const;
    /// The owner a lock's lines name; nothing when they name no user, host and process id.
    static std::optional<PLLockOwner> fromData(const QByteArray& data);
    /// A process id as a file names it: a whole number a process of this system can have, else 0.
    static qint64 processIdOf(double value);

    bool isCurrentProcess() const;
    /// Whether the owner's process is known to be gone: it ran on this host and no process runs with its id
    /// or the one that does is a later run (another mark). A lock of another host is never known stale.
    bool isStale(const QString& localHost, const std::function<bool(qint64)>& isRunning,
        const std::function<QString(qint64)>& markOf) const;
    /// isStale with this machine's answers.
    bool isStale() const;
};

/// The lock a document holds on its file while it is open: a hidden file ".~lock.NAME#" beside it, as the
/// office programs keep, naming the owner. Another program's open sees it and can say who has the file.
class PLFileLock
{
public:
    PLFileLock() = default;
    ~PLFileLock();
    PLFileLock(const PLFileLock&) = delete;
    PLFileLock& operator=(const PLFileLock&) = delete;

    /// The lock file of a file: ".~lock.NAME#" in the file's folder.
    static QString lockPathFor(const QString& filePath);

    enum class State {
        Free, ///< no lock, or one that names no owner
        Ours, ///< this process holds it
        Stale, ///< left by a process that is gone
        Held, ///< another running program (or another machine) holds it
    };
    struct Probe
    {
        State state = State::Free;
        PLLockOwner owner;
    };
    /// Who holds the lock of the file now.
    static Probe probe(const QString& filePath);

    /// Writes this process's lock for the file (over a stale one, or another's when the user opens anyway),
    /// letting go of the file held before; false when the folder takes no file (the file opens all the same).
    bool acquire(const QString& filePath);
    /// Removes the lock file when it is still this process's.
    void release();
    /// The file locked; empty when none is.
    const QString& filePath() const { return m_filePath; }

private:
    QString m_filePath;
};
