/*
 * Writes copied rows as a keyed archive of a list and reads such an archive back under a fixed
 * list of permitted classes. Each row stores its entry type as an integer and its column values as
 * an array of objects. Reading registers the payload classes first, then unarchives, then checks
 * the root and each item. A single bad item refuses the whole payload, so no caller receives part
 * of the rows.
 */
#include "model/exchange/PLEntryPasteboardData.h"

#include "foundation/PLStoredEnum.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"

#include <mutex>

namespace {

const QString EntryTypeKey = QStringLiteral("EntryType");
const QString ColumnDataKey = QStringLiteral("ColumnData");

// Registration runs once per process, however many payloads are read and from whichever threads;
// later calls return at once.
void registerPasteboardPayloadClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        PLEntryPasteboardData::registerArchiveClass();
        PLColumnPasteboardData::registerArchiveClass();
    });
}

} // namespace

void PLEntryPasteboardData::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLEntryPasteboardData>(className());
}

void PLEntryPasteboardData::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(storedValue(m_entryType), EntryTypeKey);
    coder.encodeObjects(m_columnData, ColumnDataKey);
}

bool PLEntryPasteboardData::initWithCoder(PLArchiveReader& coder)
{
    // The stored number is checked before it becomes an enum value. An unknown one fails the read
    // and leaves both members as they were.
    const int64_t type = coder.decodeInteger(EntryTypeKey);
    const std::optional<PLEntryType> entryType = enumFromStored<PLEntryType>(type);
    if (!entryType) {
        coder.failWithReason(QStringLiteral("unknown entry type %1").arg(type));
        return false;
    }
    m_entryType = *entryType;
    m_columnData = coder.decodeArrayOfObjects<PLColumnPasteboardData>(ColumnDataKey);
    // A nil item of the array carries no column.
    m_columnData.removeAll(nullptr);
    return true;
}

QByteArray PLEntryPasteboardData::archivedPayload(const Payload& payload)
{
    // The root is a plain QVariantList because payloadFromData accepts no other root. An empty
    // payload is written as an empty list.
    QVariantList items;
    items.reserve(payload.size());
    for (const auto& item : payload)
        items.append(codingVariant(item));
    return PLArchiveWriter::archivedData(items);
}

PLEntryPasteboardData::Payload PLEntryPasteboardData::payloadFromData(const QByteArray& data, PLError* error)
{
    // The classes must be registered before unarchiving, which has to find them by the names in
    // the archive.
    registerPasteboardPayloadClasses();
    static const QStringList allowed = { className(), PLColumnPasteboardData::className(), QStringLiteral("NSArray"),
        QStringLiteral("NSDictionary"), QStringLiteral("NSString"), QStringLiteral("NSNumber"),
        QStringLiteral("NSDate"), QStringLiteral("NSData"), QStringLiteral("NSNull") };
    const auto refuse = [error](const QString& reason) {
        setError(error,
            PLError::plenko(PLCoderReadCorruptError, QStringLiteral("The copied rows cannot be pasted."), reason));
        return Payload();
    };
    PLError readError;
    const QVariant root = PLArchiveReader::unarchivedObject(data, &readError, &allowed);
    if (!readError.isNull())
        return refuse(readError.localizedDescription());
    // An empty list passes and answers an empty payload, just as a refusal does; only the error
    // tells the two apart.
    if (root.typeId() != QMetaType::QVariantList)
        return refuse(QStringLiteral("The copied rows are not a list."));
    Payload payload;
    for (const QVariant& item : root.toList()) {
        auto entry = codingObject<PLEntryPasteboardData>(item);
        if (!entry)
            return refuse(QStringLiteral("The copied rows hold something other than rows."));
        payload.append(std::move(entry));
    }
    return payload;
}
