#include "platform/PLLocalHost.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <limits>
#include <pwd.h>
#include <unistd.h>

namespace {

QByteArray firstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed();
}

} // namespace

namespace PLLocalHost {

QString userName()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

qint64 processId()
{
    return qint64(getpid());
}

bool isProcessRunning(qint64 pid)
{
    // An id beyond pid_t names no process: cut to pid_t it would name another, a group or every process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only checks: a process of another user answers EPERM, and runs all the same.
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString processMark(qint64 pid)
{
    if (pid <= 0)
        return {};
    // The start time (field 22 of the process's stat, in clock ticks since boot) comes after the command
    // name, which may hold spaces and parentheses: the fields are counted from its closing parenthesis.
    const QByteArray stat = firstLineOf(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    // Fields from the third (the state) on: the start time is the 20th of them.
    const QByteArray started = fields.value(19);
    const QByteArray boot = firstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (started.isEmpty() || boot.isEmpty())
        return {};
    return QString::fromLatin1(boot + ':' + started);
}

QString stateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return QDir::cleanPath(state);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace PLLocalHost
