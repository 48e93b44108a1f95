#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class PLProject;
class PLResource;
class PLTask;

// Delimited text export: one line per task or resource, one field per column of the mapping, CR LF
// after every line, the text in the chosen encoding.

/// The file of the options' entity kind (EntryType 0 tasks, 1 resources; another kind writes nothing):
/// an optional header of column identifiers, then the entities of the list the options choose.
QByteArray exportTextFileWithOptions(PLProject& project, const QVariantMap& options);
/// One line of the task, CR LF included.
QString textRepresentationOfTask(const PLTask& task, const QVariantMap& options);
/// One line of the resource, CR LF included.
QString textRepresentationOfResource(const PLResource& resource, const QVariantMap& options);
