#pragma once

#include <QProcess>
#include <QString>

/// A Python that imports the module (an independent reader for the exchange tests); empty when none does.
inline QString pythonWithModule(const QString& module)
{
    for (const QString& python : { QStringLiteral("python3"), QStringLiteral("/usr/bin/python3") }) {
        QProcess process;
        process.start(python, { QStringLiteral("-c"), QStringLiteral("import ") + module });
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return python;
    }
    return QString();
}

#include "exchange/PLProjectICalendar.h"
#include "exchange/PLUserTimeZone.h"
#include "foundation/PLCalendarFormat.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <ostream>

/// GoogleTest prints texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

/// A calendar file of the given lines, each ended by CR LF.
inline QByteArray icsLines(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

/// A calendar file with the given events, each a list of its content lines between BEGIN and END.
inline QByteArray icsEvents(const QList<QStringList>& events)
{
    QStringList lines { QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0") };
    for (const QStringList& event : events) {
        lines.append(QStringLiteral("BEGIN:VEVENT"));
        lines.append(event);
        lines.append(QStringLiteral("END:VEVENT"));
    }
    lines.append(QStringLiteral("END:VCALENDAR"));
    return icsLines(lines);
}

/// "YYYY-MM-DD HH:MM" of a date, for readable comparisons.
inline QString icsShown(PLDateTime t)
{
    return stringFromDateTime(t, QStringLiteral("%Y-%M-%d %H:%m"));
}

/// Sets the user's time zone for one test and puts UTC back afterwards.
class UserTimeZoneScope
{
public:
    explicit UserTimeZoneScope(const QByteArray& zone) { setUserTimeZone(QTimeZone(zone)); }
    ~UserTimeZoneScope() { setUserTimeZone(QTimeZone::utc()); }
};
