#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class PLError;
class QIODevice;

/// Puts a file's contents into `device`; false stops the write, with a reason for the user when it has one.
using PLFileContentWriter = std::function<bool(QIODevice& device, QString* reason)>;

/// Writes a file so that a failure loses nothing: the contents go into a new file in the target's folder, are
/// flushed to the disk and only then renamed over the target, taking the permissions (and, where allowed, the
/// owner) of the file they replace. Until the rename the old file is untouched; after a failure nothing of the
/// write is left behind. A read-only file is not replaced. False with an error whose failure reason says what
/// failed and where (the folder, the disk, the file).
bool writeFileAtomically(const QString& path, const PLFileContentWriter& write, PLError* error);
/// The same for bytes already made.
bool writeFileAtomically(const QByteArray& data, const QString& path, PLError* error);
/// Copies the file at `source` to `path` the same way; false with the error when the source cannot be read or
/// the copy cannot be written.
bool copyFileAtomically(const QString& source, const QString& path, PLError* error);

/// Removes the hidden files left beside `path` by writes of it whose process ended before the rename (killed,
/// or the machine stopped): their names carry the machine, the writing process's id and the mark of its run. A
/// write still running, one of another machine and any other file stay. Answers how many went. Every write
/// calls it for its target; opening a file calls it too.
int removeStaleTemporaries(const QString& path);
/// The same for every file of the folder.
int removeStaleTemporariesIn(const QString& folder);
