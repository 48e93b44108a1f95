/*
 * Parses the index that maps a unique id and type to an offset, in one of two item layouts. The
 * base constructor checks the magic number, reads the header and then the items, filling lists in
 * stream order and a nested hash for look-ups; the two subclasses only choose the layout. The
 * queries answer from these containers, which do not change after construction.
 */
#include "mpp/PLMppVarMeta.h"

#include "foundation/PLException.h"
#include "mpp/PLMppUtility.h"

#include <algorithm>

namespace {

// The bytes the item loop reads per item, 3 + 1 + 4 here and 4 + 4 + 2 + 2 below; the size check
// in the constructor relies on them.
constexpr int64_t mpp9ItemSize = 8;
constexpr int64_t mpp12ItemSize = 12;

} // namespace

PLMppVarMeta::PLMppVarMeta(PLMppStream& stream, Layout layout)
{
    if (uint32_t(readInt(stream)) != PLMppMagicNumber)
        raiseLocalizedException(QStringLiteral("PLBadMagicNumber"));
    m_unknown1 = readInt(stream);
    const int32_t count = readInt(stream);
    m_unknown2 = readInt(stream);
    m_unknown3 = readInt(stream);
    m_dataSize = readInt(stream);
    const int64_t itemSize = layout == Layout::Mpp9 ? mpp9ItemSize : mpp12ItemSize;
    // The count must fit in the bytes after the header before anything is reserved for it.
    if (count > 0 && int64_t(count) * itemSize > stream.remaining())
        raiseLocalizedException(QStringLiteral("PLEOFException"));
    // A negative count is taken as 0 and leaves the index empty.
    m_offsets.reserve(std::max(count, 0));
    m_idsAndTypes.reserve(std::max(count, 0));
    for (int32_t i = 0; i < count; ++i) {
        int32_t uniqueId = 0;
        int32_t type = 0;
        int32_t offset = 0;
        if (layout == Layout::Mpp9) {
            const QByteArray id = readByteArray(stream, 3).value_or(QByteArray());
            uniqueId = int32_t(PLMppBytes(id).unsignedValue(0, 3));
            type = readByte(stream);
            offset = readInt(stream);
        } else {
            uniqueId = readInt(stream);
            offset = readInt(stream);
            type = readShort(stream);
            // Skips the last two bytes, so that the next read starts at the next item.
            readShort(stream);
        }
        // For a repeated pair the later offset replaces the earlier one here, while the lists keep
        // both items; itemCount can thus exceed the number of pairs.
        m_table[uniqueId].insert(type, offset);
        m_uniqueIdentifiers.insert(uniqueId);
        m_offsets.append(offset);
        m_idsAndTypes.append({ uniqueId, type });
    }
}

int32_t PLMppVarMeta::offsetWithId(int32_t uniqueId, int32_t type) const
{
    const auto types = m_table.constFind(uniqueId);
    if (types == m_table.cend())
        return -1;
    return types->value(type, -1);
}

int32_t PLMppVarMeta::offsetAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_offsets.size() ? m_offsets.at(index) : -1;
}

QList<int32_t> PLMppVarMeta::typesWithId(int32_t uniqueId) const
{
    // An unknown id gives an empty list; sorting is needed because a QHash has no defined key
    // order.
    QList<int32_t> types = m_table.value(uniqueId).keys();
    std::sort(types.begin(), types.end());
    return types;
}

QString PLMppVarMeta::stringValue() const
{
    QString text = QStringLiteral("BEGIN VarMeta\n");
    text += QStringLiteral("   Item count: %1 DataSize: %2\n").arg(itemCount()).arg(m_dataSize);
    QList<int32_t> ids = m_table.keys();
    std::sort(ids.begin(), ids.end());
    for (const int32_t id : std::as_const(ids)) {
        text += QStringLiteral("   Entries for Unique ID: %1\n").arg(id);
        for (const int32_t type : typesWithId(id))
            text += QStringLiteral("      Type = %1 Offset = %2\n").arg(type).arg(offsetWithId(id, type));
    }
    text += QStringLiteral("END VarMeta\n");
    return text;
}

PLMppVarMeta9::PLMppVarMeta9(PLMppStream stream)
    : PLMppVarMeta(stream, Layout::Mpp9)
{ }

PLMppVarMeta12::PLMppVarMeta12(PLMppStream stream)
    : PLMppVarMeta(stream, Layout::Mpp12)
{ }
