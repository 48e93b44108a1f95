#pragma once

#include "document/PLFileLock.h"
#include "platform/PLFileStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PLError;

/// The index of one recovery copy: which document it keeps (the original file, or none for an untitled
/// document), as its window was titled, when the copy was made, the original file as the document last read
/// or saved it (to tell whether another program changed it since) and the process that keeps the copy.
struct PLRecoveryEntry
{
    QString id;
    QString originalPath;
    QString title;
    QDateTime time;
    PLFileStamp original;
    PLLockOwner owner;

    /// The index as a small JSON object.
    QByteArray toJson() const;
    /// The entry of an index; nothing (with the reason) when it is no index of ours.
    static std::optional<PLRecoveryEntry> fromJson(const QByteArray& json, QString* reason = nullptr);

    bool isUntitled() const { return originalPath.isEmpty(); }
    /// Takes the original file's stamp as it is now (none for an untitled document).
    void noteOriginal() { original = PLFileStamp::of(originalPath); }
    /// Whether the original file is no longer what the document read or saved (changed or gone).
    bool originalChangedSince() const;
};

/// The folder of recovery copies: per copy a native file "ID.plp6" and its index "ID.json". A copy is
/// written whole into a temporary file and renamed into place, and the index after it, so that a write that
/// fails (a full disk, a damaged snapshot) leaves the copy that was there. The folder is the user's alone.
class PLRecoveryStore
{
public:
    explicit PLRecoveryStore(QString folder);
    /// $XDG_STATE_HOME/plenko/recovery (or ~/.local/state/plenko/recovery).
    static QString defaultFolder();

    const QString& folder() const { return m_folder; }
    QString copyPath(const QString& id) const;
    QString indexPath(const QString& id) const;

    /// Makes the folder (mode 0700); false with the reason.
    bool makeFolder(PLError* error) const;
    /// Writes the copy's data (a whole native file, else refused) and then its index; false with the error,
    /// the copy written before staying as it was.
    bool write(const PLRecoveryEntry& entry, const QByteArray& data, PLError* error) const;
    /// Rewrites only the index (another process takes over the copy).
    bool writeIndex(const PLRecoveryEntry& entry, PLError* error) const;
    /// Removes the copy and its index.
    void remove(const QString& id) const;

    /// Every copy with a readable index and its copy file.
    QList<PLRecoveryEntry> entries() const;
    /// The copies of processes that no longer run (left after a crash, a kill or a power cut), newest first.
    QList<PLRecoveryEntry> orphans(const std::function<bool(const PLLockOwner&)>& isOwnerGone) const;
    QList<PLRecoveryEntry> orphans() const;

private:
    QString m_folder;
};
