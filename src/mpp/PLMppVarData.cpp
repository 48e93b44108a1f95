/*
 * Loads the values an index refers to out of a byte stream and serves them by offset or by unique
 * id and type. The constructor does all the reading: it walks the index in stream order, reads
 * each distinct offset once into m_store, and fills m_slots and m_rows for the two kinds of
 * look-up. Later calls only read these tables, so the pointers handed out stay valid as long as
 * the object lives. The typed accessors fetch the raw bytes and decode them on each call.
 */
#include "mpp/PLMppVarData.h"

#include "mpp/PLMppUtility.h"
#include "mpp/PLMppVarMeta.h"

#include <algorithm>

PLMppVarData::PLMppVarData(std::shared_ptr<const PLMppVarMeta> meta, PLMppStream stream)
    : m_meta(std::move(meta))
{
    const qsizetype count = m_meta->itemCount();
    m_records.reserve(count);
    m_slots.reserve(count);
    // The rows keep addresses of elements of m_store. An item adds at most one value, so this
    // capacity is never exceeded; a growing vector would move its elements and leave earlier rows
    // dangling.
    m_store.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const int32_t offset = m_meta->offsetAtIndex(i);
        // Items that share an offset share its value, which is read once.
        Slot slot;
        if (const auto known = m_slots.constFind(offset); known != m_slots.cend()) {
            slot = *known;
        } else {
            if (stream.seek(offset)) {
                // The size word is kept even when its bytes cannot be read, so stringValue still
                // shows what the stream declared.
                slot.size = readInt(stream);
                if (std::optional<QByteArray> value = readByteArray(stream, slot.size)) {
                    slot.value = int32_t(m_store.size());
                    m_store.push_back(std::move(*value));
                }
            }
            // Offsets without a value are remembered too. With items at offsets 0, 40 and 0, the
            // third takes the first one's slot and m_store holds two values at most.
            m_slots.insert(offset, slot);
        }
        m_records.append({ offset, slot.size });
        // The index's last item of a unique id and type names its value, as offsetWithId answers it.
        const auto [uniqueId, type] = m_meta->idAndTypeAtIndex(i);
        const QByteArray* value = offset >= 0 && slot.value >= 0 ? &m_store[size_t(slot.value)] : nullptr;
        Row& row = m_rows[uniqueId];
        const auto known = std::find(row.types.begin(), row.types.end(), type);
        if (known != row.types.end()) {
            // A repeated pair replaces the pointer even when the new one is null, so a last item
            // without a value hides an earlier one that had it.
            row.values[size_t(known - row.types.begin())] = value;
            continue;
        }
        row.types.push_back(type);
        row.values.push_back(value);
    }
}

const QByteArray* PLMppVarData::byteArrayValueAtOffset(int32_t offset) const
{
    if (offset < 0)
        return nullptr;
    const auto slot = m_slots.constFind(offset);
    return slot == m_slots.cend() || slot->value < 0 ? nullptr : &m_store[size_t(slot->value)];
}

std::optional<QString> PLMppVarData::unicodeStringAtOffset(int32_t offset) const
{
    const QByteArray* value = byteArrayValueAtOffset(offset);
    if (!value)
        return std::nullopt;
    return getUnicodeString(*value, 0, value->size());
}

std::optional<QString> PLMppVarData::stringAtOffset(int32_t offset) const
{
    const QByteArray* value = byteArrayValueAtOffset(offset);
    if (!value)
        return std::nullopt;
    return getString(*value, 0, value->size());
}

// Finds the row by hash, then walks its types, which the constructor stores once each. Null means
// an unknown id, an unknown type or an offset that held no value.
const QByteArray* PLMppVarData::byteArrayValueWithId(int32_t uniqueId, int32_t type) const
{
    const auto row = m_rows.constFind(uniqueId);
    if (row == m_rows.cend())
        return nullptr;
    const auto found = std::find(row->types.cbegin(), row->types.cend(), type);
    return found == row->types.cend() ? nullptr : row->values[size_t(found - row->types.cbegin())];
}

std::optional<QString> PLMppVarData::unicodeStringWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = byteArrayValueWithId(uniqueId, type);
    if (!value)
        return std::nullopt;
    return getUnicodeString(*value, 0, value->size());
}

std::optional<QString> PLMppVarData::stringWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = byteArrayValueWithId(uniqueId, type);
    if (!value)
        return std::nullopt;
    return getString(*value, 0, value->size());
}

// A longer value passes and the callers decode only its start: with width 4, six bytes are
// accepted and three give null.
const QByteArray* PLMppVarData::valueOfWidth(int32_t uniqueId, int32_t type, qsizetype width) const
{
    const QByteArray* value = byteArrayValueWithId(uniqueId, type);
    return value && value->size() >= width ? value : nullptr;
}

PLDateTime PLMppVarData::timeStampWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = valueOfWidth(uniqueId, type, 4);
    return value ? getTimeStamp(*value, 0) : PLNoDate;
}

int PLMppVarData::byteValueWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = valueOfWidth(uniqueId, type, 1);
    return value ? getByte(*value, 0) : 0;
}

int PLMppVarData::shortValueWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = valueOfWidth(uniqueId, type, 2);
    return value ? getShort(*value, 0) : 0;
}

int32_t PLMppVarData::intValueWithId(int32_t uniqueId, int32_t type) const
{
    return intValueWithId(uniqueId, type, 0);
}

int32_t PLMppVarData::intValueWithId(int32_t uniqueId, int32_t type, int64_t offset) const
{
    const QByteArray* value = byteArrayValueWithId(uniqueId, type);
    // In a value of 8 bytes, offset 4 reads the last four, while offset 5 would need a ninth byte
    // and gives 0.
    return value && PLMppBytes(*value).contains(offset, 4) ? int32_t(getInt(*value, offset)) : 0;
}

int64_t PLMppVarData::longValueWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = valueOfWidth(uniqueId, type, 8);
    return value ? getLong(*value, 0) : 0;
}

double PLMppVarData::doubleValueWithId(int32_t uniqueId, int32_t type) const
{
    const QByteArray* value = valueOfWidth(uniqueId, type, 8);
    return value ? getDouble(*value, 0) : 0.0;
}

QString PLMppVarData::stringValue() const
{
    QString text = QStringLiteral("BEGIN VarData\n");
    for (const Record& record : m_records) {
        text += QStringLiteral("   Data at offset: %1 size: %2\n").arg(record.offset).arg(record.size);
        if (const QByteArray* value = byteArrayValueAtOffset(record.offset))
            text += blockHexDump(*value);
    }
    text += QStringLiteral("END VarData\n");
    return text;
}

// Unlike stringValue, this goes through the id's sorted types, so a repeated type appears once
// with its last offset, and the size is that of the bytes held, 0 when there are none.
QString PLMppVarData::stringValueForId(int32_t uniqueId) const
{
    QString text = QStringLiteral("BEGIN VarData for %1\n").arg(uniqueId);
    for (const int32_t type : m_meta->typesWithId(uniqueId)) {
        const int32_t offset = m_meta->offsetWithId(uniqueId, type);
        const QByteArray* value = byteArrayValueAtOffset(offset);
        text += QStringLiteral("   Data at offset: %1 size: %2").arg(offset).arg(value ? value->size() : 0);
        if (value)
            text += blockHexDump(*value);
    }
    text += QStringLiteral("END VarData\n");
    return text;
}
