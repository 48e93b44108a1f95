/*
 * Turns an entry into pasteboard data and back. Going out, the entry's kind picks the type under
 * which its keyed archive is promised; coming in, the caller names the type, and the bytes are
 * unarchived and checked to hold an entry. A refusal answers null, with one common message and a
 * specific reason in the error.
 */
#include "model/entries/PLEntry.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "platform/PLPromisedMimeData.h"

// An entry on the pasteboard: the identifier that names it across documents, and the entry itself as a
// keyed archive under its kind's type.

QString PLEntry::pasteboardIdentifier() const
{
    // Without a project the part before the bar is empty: ID 12 gives "|12", and in a project with
    // guid "G" it gives "G|12".
    const QString projectGuid = m_project ? m_project->guid() : QString();
    return projectGuid + QLatin1Char('|') + QString::number(m_ID);
}

QString PLEntry::pasteboardType() const
{
    switch (entryType()) {
    case PLEntryType::Task:
        return PLTaskPBoardType;
    case PLEntryType::Resource:
        return PLResourcePBoardType;
    case PLEntryType::Assignment:
        return PLAssignmentPBoardType;
    }
    return PLEntryMovingPBoardType;
}

QStringList PLEntry::readableTypesForPasteboard()
{
    return { PLEntryMovingPBoardType };
}

std::unique_ptr<QMimeData> PLEntry::pasteboardMimeData() const
{
    // The entry must already be owned by a shared_ptr, since shared_from_this below depends on it.
    auto data = std::make_unique<PLPromisedMimeData>();
    // The pasteboard keeps the entry, as it promised its data.
    std::shared_ptr<const PLEntry> entry = shared_from_this();
    // The archive shows the entry as it is when the closure runs, not as it was when it was
    // copied.
    data->promise(pasteboardType(),
        [entry] { return PLArchiveWriter::archivedData(codingVariant(std::const_pointer_cast<PLEntry>(entry))); });
    return data;
}

std::shared_ptr<PLEntry> PLEntry::entryFromPasteboard(const QMimeData& data, const QString& type, PLError* error)
{
    const auto refuse = [error](const QString& reason) {
        setError(error,
            PLError::plenko(PLCoderReadCorruptError, QStringLiteral("The copied rows cannot be pasted."), reason));
        return std::shared_ptr<PLEntry>();
    };
    if (!data.hasFormat(type))
        return refuse(QStringLiteral("The pasteboard holds no rows of this kind."));
    // The read error is looked at before the object, so damage is reported with its own reason and
    // not as a missing entry.
    PLError readError;
    const QVariant object = PLArchiveReader::unarchivedObject(data.data(type), &readError);
    if (!readError.isNull())
        return refuse(readError.localizedDescription());
    auto entry = codingObject<PLEntry>(object);
    if (!entry)
        return refuse(QStringLiteral("The pasteboard holds no entry."));
    return entry;
}
