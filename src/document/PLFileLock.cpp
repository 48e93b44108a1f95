/*
 * Records which process has a file open in a small text file beside it, and judges from such a
 * file whether that owner still counts. The running process is described as key=value lines and
 * parsed back; lines without a user, host or usable process id give no owner. Probing sorts the
 * owner found into ours, stale or held. Acquiring lets go of the earlier lock before writing the
 * new one, and releasing, which the destructor also does, removes the file only while it still
 * names this process.
 */
#include "document/PLFileLock.h"

#include "platform/PLClock.h"
#include "platform/PLLocalHost.h"
#include "platform/PLSafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

PLLockOwner PLLockOwner::current()
{
    PLLockOwner owner;
    owner.user = PLLocalHost::userName();
    owner.host = PLLocalHost::hostName();
    owner.pid = PLLocalHost::processId();
    owner.processMark = PLLocalHost::processMark(owner.pid);
    owner.time = PLClock::now();
    return owner;
}

QByteArray PLLockOwner::toData() const
{
    QByteArray data;
    const auto line = [&data](const char* key, const QString& value) {
        // A value keeps to its line.
        QString plain = value;
        // A line break inside a name would start a new line, which fromData could take for another
        // key such as a second pid.
        plain.replace(u'\n', u' ').replace(u'\r', u' ');
        data += key;
        data += '=';
        data += plain.toUtf8();
        data += '\n';
    };
    line("user", user);
    line("host", host);
    line("pid", QString::number(pid));
    line("process", processMark);
    line("time", time.toUTC().toString(Qt::ISODate));
    return data;
}

std::optional<PLLockOwner> PLLockOwner::fromData(const QByteArray& data)
{
    PLLockOwner owner;
    for (const QByteArray& line : data.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Skips lines with no key, such as the empty piece after the last newline. Only the first
        // '=' splits: "user=a=b" gives the key user and the value a=b.
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QString value = QString::fromUtf8(line.mid(equals + 1)).trimmed();
        if (key == "user")
            owner.user = value;
        else if (key == "host")
            owner.host = value;
        else if (key == "pid")
            owner.pid = processIdOf(value.toDouble());
        else if (key == "process")
            owner.processMark = value;
        else if (key == "time")
            owner.time = QDateTime::fromString(value, Qt::ISODate);
    }
    if (owner.user.isEmpty() || owner.host.isEmpty() || owner.pid <= 0)
        return std::nullopt;
    return owner;
}

// 12.5, -3 and 2147483648 all give 0, while 2147483647 passes. The range is tested before the
// cast, as converting an out-of-range double to an integer is undefined.
qint64 PLLockOwner::processIdOf(double value)
{
    // Process ids are positive and fit the system's pid_t; anything else names no process.
    if (!std::isfinite(value) || value < 1 || value > double(std::numeric_limits<int32_t>::max())
        || value != std::floor(value))
        return 0;
    return qint64(value);
}

bool PLLockOwner::isCurrentProcess() const
{
    return host == PLLocalHost::hostName() && pid == PLLocalHost::processId()
        && (processMark.isEmpty() || processMark == PLLocalHost::processMark(pid));
}

bool PLLockOwner::isStale(const QString& localHost, const std::function<bool(qint64)>& isRunning,
    const std::function<QString(qint64)>& markOf) const
{
    if (host != localHost)
        return false;
    if (!isRunning(pid))
        return true;
    // The id runs again: a later run of it (a mark unlike the one written) is another process.
    if (processMark.isEmpty())
        return false;
    // With no mark to compare, the running id counts as the owner and the lock is not called
    // stale.
    const QString mark = markOf(pid);
    return !mark.isEmpty() && mark != processMark;
}

bool PLLockOwner::isStale() const
{
    return isStale(PLLocalHost::hostName(), PLLocalHost::isProcessRunning, PLLocalHost::processMark);
}

PLFileLock::~PLFileLock()
{
    release();
}

QString PLFileLock::lockPathFor(const QString& filePath)
{
    const QFileInfo info(filePath);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#';
}

PLFileLock::Probe PLFileLock::probe(const QString& filePath)
{
    Probe probe;
    QFile file(lockPathFor(filePath));
    if (!file.open(QIODevice::ReadOnly))
        return probe;
    const std::optional<PLLockOwner> owner = PLLockOwner::fromData(file.read(64 * 1024));
    // A lock that names nobody (cut short as it was written) holds nothing.
    if (!owner)
        return probe;
    probe.owner = *owner;
    // Tested first, since this process is running and its own lock would otherwise come out as
    // Held.
    if (owner->isCurrentProcess())
        probe.state = State::Ours;
    else if (owner->isStale())
        probe.state = State::Stale;
    else
        probe.state = State::Held;
    return probe;
}

bool PLFileLock::acquire(const QString& filePath)
{
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    if (absolute == m_filePath)
        return true;
    release();
    if (!writeFileAtomically(PLLockOwner::current().toData(), lockPathFor(absolute), nullptr))
        return false;
    // Set only after the write succeeded, so a failed attempt leaves this object holding nothing:
    // the earlier lock is already released.
    m_filePath = absolute;
    return true;
}

void PLFileLock::release()
{
    if (m_filePath.isEmpty())
        return;
    // Another program that opened the file anyway wrote its own lock over ours: that one stays.
    if (probe(m_filePath).state == State::Ours)
        QFile::remove(lockPathFor(m_filePath));
    m_filePath.clear();
}
