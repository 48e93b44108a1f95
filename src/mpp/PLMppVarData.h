#pragma once

#include "foundation/PLDateTime.h"
#include "mpp/PLMppData.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class PLMppStream;
class PLMppVarMeta;

/// The variable values of an entity table (Var2Data): [size: int32][size bytes] at the offsets its index
/// names, read by (unique id, type). A value whose size runs past the stream, or whose offset lies outside
/// it, is missing.
class PLMppVarData : public PLMppData
{
public:
    /// Raises "PLEOFException" for an offset inside the stream that leaves no room for the size word.
    PLMppVarData(std::shared_ptr<const PLMppVarMeta> meta, PLMppStream stream);
    // The rows point into the values: a copy would point into another block's.
    PLMppVarData(const PLMppVarData&) = delete;
    PLMppVarData& operator=(const PLMppVarData&) = delete;

    int32_t itemCount() const { return int32_t(m_records.size()); }
    const PLMppVarMeta& metaData() const { return *m_meta; }

    /// The value at offset, owned by the block; null for a negative offset or one without a value.
    const QByteArray* byteArrayValueAtOffset(int32_t offset) const;
    std::optional<QString> unicodeStringAtOffset(int32_t offset) const;
    std::optional<QString> stringAtOffset(int32_t offset) const;

    const QByteArray* byteArrayValueWithId(int32_t uniqueId, int32_t type) const;
    std::optional<QString> unicodeStringWithId(int32_t uniqueId, int32_t type) const;
    std::optional<QString> stringWithId(int32_t uniqueId, int32_t type) const;
    /// getTimeStamp of the value's first four bytes; PLNoDate for a missing or shorter value.
    PLDateTime timeStampWithId(int32_t uniqueId, int32_t type) const;
    // A value narrower than the accessor counts as missing and answers 0.
    int byteValueWithId(int32_t uniqueId, int32_t type) const;
    int shortValueWithId(int32_t uniqueId, int32_t type) const;
    int32_t intValueWithId(int32_t uniqueId, int32_t type) const;
    /// The 32-bit value at offset within the value, when offset + 4 lies within it; else 0.
    int32_t intValueWithId(int32_t uniqueId, int32_t type, int64_t offset) const;
    int64_t longValueWithId(int32_t uniqueId, int32_t type) const;
    double doubleValueWithId(int32_t uniqueId, int32_t type) const;

    QString stringValue() const;
    QString stringValueForId(int32_t uniqueId) const;

private:
    struct Record
    {
        int32_t offset = 0;
        int32_t size = 0;
    };

    /// The value of the id and type when it holds at least width bytes.
    const QByteArray* valueOfWidth(int32_t uniqueId, int32_t type, qsizetype width) const;

    std::shared_ptr<const PLMppVarMeta> m_meta;
    QList<Record> m_records;
    /// Each offset's size word and the element of its value in m_store (-1 without one).
    struct Slot
    {
        int32_t size = 0;
        int32_t value = -1;
    };
    QHash<int32_t, Slot> m_slots;
    /// The values read, each once; sized up front, so that the rows can point into it.
    std::vector<QByteArray> m_store;
    /// The values of one unique id by type, side by side: an entity's fields are read one after another,
    /// so its values are found together instead of one look-up in the whole table each.
    struct Row
    {
        std::vector<int32_t> types;
        /// Beside types; null where the type's offset holds no value.
        std::vector<const QByteArray*> values;
    };
    QHash<int32_t, Row> m_rows;
};
