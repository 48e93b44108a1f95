#pragma once

#include <QByteArray>
#include <QString>

class PLError;
class PLMppStorage;
class PLProject;

// Whole projects from Microsoft Project MPP files (read only).

/// Reads the MPP file at the path into the project (a new one, or the temporary project of an import) and
/// recalculates it. The project's last task, resource and assignment UIDs are reset first. False with the
/// reason (PlenkoErrorDomain, PLFileRefusedErrorCode) for a file that cannot be read; nothing is thrown.
bool loadMPPFile(PLProject& project, const QString& path, PLError* error);
/// As above, for the file's bytes.
bool loadMPPFile(PLProject& project, const QByteArray& data, PLError* error);
/// As above, for a compound document already open.
bool loadMPPStorage(PLProject& project, const PLMppStorage& storage, PLError* error);
