#pragma once

#include "mpp/PLMppData.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

class PLMppStream;

/// The index of an entity table's variable values (VarMeta): (unique id, type) → offset in Var2Data.
class PLMppVarMeta : public PLMppData
{
public:
    int32_t itemCount() const { return int32_t(m_offsets.size()); }
    int32_t dataSize() const { return m_dataSize; }
    /// The unique ids that have values, for membership tests per record.
    const QSet<int32_t>& uniqueIdentifiers() const { return m_uniqueIdentifiers; }
    /// The offset of the value, or -1 when the id or the type has none.
    int32_t offsetWithId(int32_t uniqueId, int32_t type) const;
    /// The offset of index item index (stream order); -1 outside 0 to itemCount() - 1.
    int32_t offsetAtIndex(qsizetype index) const;
    /// The unique id and the type of index item index (stream order); index within 0 to itemCount() - 1.
    std::pair<int32_t, int32_t> idAndTypeAtIndex(qsizetype index) const { return m_idsAndTypes.at(index); }
    QList<int32_t> typesWithId(int32_t uniqueId) const;
    bool containsKey(int32_t uniqueId) const { return m_uniqueIdentifiers.contains(uniqueId); }

    QString stringValue() const;

protected:
    enum class Layout { Mpp9, Mpp12 };
    PLMppVarMeta(PLMppStream& stream, Layout layout);

private:
    int32_t m_unknown1 = 0;
    int32_t m_unknown2 = 0;
    int32_t m_unknown3 = 0;
    int32_t m_dataSize = 0;
    QList<int32_t> m_offsets;
    /// The unique id and type of each item, in stream order beside m_offsets.
    QList<std::pair<int32_t, int32_t>> m_idsAndTypes;
    QHash<int32_t, QHash<int32_t, int32_t>> m_table;
    QSet<int32_t> m_uniqueIdentifiers;
};

/// MPP 9 index items of 8 bytes: 24-bit unique id, 8-bit type, 32-bit offset.
class PLMppVarMeta9 : public PLMppVarMeta
{
public:
    explicit PLMppVarMeta9(PLMppStream stream);
};

/// MPP 12 and 14 index items of 12 bytes: unique id, offset, 16-bit type, 2 unused bytes.
class PLMppVarMeta12 : public PLMppVarMeta
{
public:
    explicit PLMppVarMeta12(PLMppStream stream);
};
