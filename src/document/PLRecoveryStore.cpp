/*
 * Stores recovery copies as pairs of files and finds those whose owning process is gone. Writing
 * checks the snapshot, makes the folder and puts the copy in place before its index, because a
 * copy is listed only through its index; removal goes the other way round. Entries are turned into
 * JSON for the index and parsed back when the folder is listed, and the orphans are then picked by
 * the owner each index records. The store itself holds just the folder path, so each listing reads
 * the disk again.
 */
#include "document/PLRecoveryStore.h"

#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalHost.h"
#include "platform/PLSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// An index with any other format text is refused by fromJson, so changing this makes the indexes
// already on disk unreadable.
const QString IndexFormat = QStringLiteral("plenko-recovery-1");

// An invalid time becomes an empty string, which timeOf parses back to an invalid time, so an
// unset time survives the round trip.
QString isoTime(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeOf(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

/// Writes the data whole as every file is written (a damaged write never takes the place of the file), for this
/// user alone.
bool writeWhole(const QString& path, const QByteArray& data, PLError* error)
{
    if (!writeFileAtomically(data, path, error))
        return false;
    QFile::setPermissions(path, OwnerOnly);
    return true;
}

} // namespace

QByteArray PLRecoveryEntry::toJson() const
{
    // Inode, size and modification time are written as strings because a double holds whole
    // numbers exactly only up to 2^53 (about 9.0e15), while a present-day time in nanoseconds is
    // near 1.7e18 and would lose its last digits.
    QJsonObject object {
        { QStringLiteral("format"), IndexFormat },
        { QStringLiteral("id"), id },
        { QStringLiteral("original"), originalPath },
        { QStringLiteral("title"), title },
        { QStringLiteral("time"), isoTime(time) },
        { QStringLiteral("originalExists"), original.exists },
        { QStringLiteral("originalInode"), QString::number(original.inode) },
        { QStringLiteral("originalSize"), QString::number(original.size) },
        { QStringLiteral("originalModifiedNs"), QString::number(original.modifiedNs) },
        { QStringLiteral("user"), owner.user },
        { QStringLiteral("host"), owner.host },
        { QStringLiteral("pid"), double(owner.pid) },
        { QStringLiteral("process"), owner.processMark },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<PLRecoveryEntry> PLRecoveryEntry::fromJson(const QByteArray& json, QString* reason)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsing);
    const QJsonObject object = document.object();
    const auto refuse = [reason](const QString& why) -> std::optional<PLRecoveryEntry> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Tested before the format so that broken JSON reports the parser's own message. Valid JSON
    // that is not an object, such as an array, gives an empty object and is refused by the format
    // check instead.
    if (parsing.error != QJsonParseError::NoError)
        return refuse(parsing.errorString());
    if (object.value(QStringLiteral("format")).toString() != IndexFormat)
        return refuse(QStringLiteral("not a recovery index"));
    PLRecoveryEntry entry;
    entry.id = object.value(QStringLiteral("id")).toString();
    // The id names the files: it must stay a plain file name.
    if (entry.id.isEmpty() || entry.id.contains(u'/') || entry.id.startsWith(u'.'))
        return refuse(QStringLiteral("no id"));
    // From here on a missing or mistyped field no longer refuses the index: texts fall back to
    // empty, numbers to 0 and the existence flag to false.
    entry.originalPath = object.value(QStringLiteral("original")).toString();
    entry.title = object.value(QStringLiteral("title")).toString();
    entry.time = timeOf(object.value(QStringLiteral("time")));
    entry.original.exists = object.value(QStringLiteral("originalExists")).toBool();
    entry.original.inode = object.value(QStringLiteral("originalInode")).toString().toULongLong();
    entry.original.size = object.value(QStringLiteral("originalSize")).toString().toLongLong();
    entry.original.modifiedNs = object.value(QStringLiteral("originalModifiedNs")).toString().toLongLong();
    entry.owner.user = object.value(QStringLiteral("user")).toString();
    entry.owner.host = object.value(QStringLiteral("host")).toString();
    entry.owner.pid = PLLockOwner::processIdOf(object.value(QStringLiteral("pid")).toDouble());
    entry.owner.processMark = object.value(QStringLiteral("process")).toString();
    // The index has a single time, so the owner's is taken from the copy's.
    entry.owner.time = entry.time;
    return entry;
}

// An untitled document has no original to compare with, so it is never reported as changed.
bool PLRecoveryEntry::originalChangedSince() const
{
    return !originalPath.isEmpty() && PLFileStamp::of(originalPath) != original;
}

PLRecoveryStore::PLRecoveryStore(QString folder)
    : m_folder(std::move(folder))
{ }

QString PLRecoveryStore::defaultFolder()
{
    return PLLocalHost::stateFolder() + QStringLiteral("/plenko/recovery");
}

QString PLRecoveryStore::copyPath(const QString& id) const
{
    return m_folder + u'/' + id + QStringLiteral(".plp6");
}

QString PLRecoveryStore::indexPath(const QString& id) const
{
    return m_folder + u'/' + id + QStringLiteral(".json");
}

bool PLRecoveryStore::makeFolder(PLError* error) const
{
    // mkpath also succeeds when the folder is already there, so every write can call this first.
    if (!QDir().mkpath(m_folder)) {
        setError(error, PLError::damagedFile({}, QStringLiteral("The folder could not be made."), m_folder));
        return false;
    }
    // Copies hold the user's plans: nobody else may list or read them.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool PLRecoveryStore::write(const PLRecoveryEntry& entry, const QByteArray& data, PLError* error) const
{
    // A snapshot that is no whole native file (the archive failed) never takes the last good copy's place.
    if (data.isEmpty() || PLProject::nativeFileVersionOfData(data) != PLProject::NativeFileVersion::Version6) {
        setError(error, PLError::damagedFile({}, QStringLiteral("The snapshot is damaged."), copyPath(entry.id)));
        return false;
    }
    if (!makeFolder(error))
        return false;
    // The order matters: the index is written only once the copy is in place, so a new index never
    // announces a copy that could not be stored.
    return writeWhole(copyPath(entry.id), data, error) && writeIndex(entry, error);
}

// Leaves the snapshot alone, so a new owner can be recorded without having the document's data at
// hand.
bool PLRecoveryStore::writeIndex(const PLRecoveryEntry& entry, PLError* error) const
{
    return writeWhole(indexPath(entry.id), entry.toJson(), error);
}

void PLRecoveryStore::remove(const QString& id) const
{
    // The index first: a copy without an index is never offered.
    QFile::remove(indexPath(id));
    QFile::remove(copyPath(id));
}

// An index that cannot be opened or parsed is passed over without an error and stays on disk.
QList<PLRecoveryEntry> PLRecoveryStore::entries() const
{
    QList<PLRecoveryEntry> found;
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        QFile index(folder.filePath(name));
        if (!index.open(QIODevice::ReadOnly))
            continue;
        // At most 1 MiB is read, which bounds the memory that a stray large file can take.
        const std::optional<PLRecoveryEntry> entry = PLRecoveryEntry::fromJson(index.read(1024 * 1024));
        // The id inside must match the file name: an index copied to b.json that still says "a" is
        // skipped, so one copy is not listed twice. completeBaseName strips only the last suffix,
        // so an id with a dot, such as "a.b", still matches a.b.json.
        if (entry && QFileInfo(name).completeBaseName() == entry->id && QFileInfo::exists(copyPath(entry->id)))
            found.append(*entry);
    }
    return found;
}

QList<PLRecoveryEntry> PLRecoveryStore::orphans(const std::function<bool(const PLLockOwner&)>& isOwnerGone) const
{
    QList<PLRecoveryEntry> left;
    for (const PLRecoveryEntry& entry : entries()) {
        if (isOwnerGone(entry.owner))
            left.append(entry);
    }
    // entries() answers in file name order, which says nothing about age, hence the sort by time.
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.time > b.time; });
    return left;
}

QList<PLRecoveryEntry> PLRecoveryStore::orphans() const
{
    // The running process is ruled out first, so its own copies are never offered as left behind;
    // isStale is asked only about other owners.
    return orphans([](const PLLockOwner& owner) { return !owner.isCurrentProcess() && owner.isStale(); });
}
