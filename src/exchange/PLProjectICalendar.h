#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class PLError;
class PLProject;
class PLTask;

// Projects as iCalendar files: tasks become events and events become tasks.

/// Keys of the export options that the iCalendar export reads.
inline const QString PLExportOptionICalTasks = QStringLiteral("iCalTasks");
inline const QString PLExportOptionICalResources = QStringLiteral("iCalResources");
inline const QString PLExportOptionExportType = QStringLiteral("ExportType");
inline const QString PLExportOptionSelectedEntries = QStringLiteral("SelectedEntries");

/// The tasks of the project as an iCalendar document in UTF-8, one event per task of the chosen list
/// (blank rows and summaries left out), lines escaped, folded and ended by CR LF. Times are the project's
/// wall-clock times labelled with the user's time zone. Never fails and changes nothing.
QByteArray exportICalFileWithOptions(PLProject& project, const QVariantMap& options);

/// Reads the events of an iCalendar or vCalendar file as new tasks of the project (not inserted),
/// sorted by start. False with the reason (code 2) for an empty or malformed file. `notImported` receives
/// the events that made no task, each named with its line and why.
bool loadICalTasks(PLProject& project, const QByteArray& data, QList<std::shared_ptr<PLTask>>& tasks, PLError* error,
    QStringList* notImported = nullptr);
