/*
 * Reads the header and the equal-sized items that tell PLMppFixedData where its records start. The
 * items are copied out on construction and handed out by index. Since the stream does not state
 * the item size, the caller gives it or lets optimumItemSizeWithStream pick it from candidates.
 */
#include "mpp/PLMppFixedMeta.h"

#include "foundation/PLException.h"
#include "mpp/PLMppUtility.h"

namespace {

constexpr int64_t headerSize = 16;

} // namespace

PLMppFixedMeta::PLMppFixedMeta(PLMppStream stream, int32_t itemSize)
    : m_itemSize(itemSize)
{
    if (uint32_t(readInt(stream)) != PLMppMagicNumber)
        raiseLocalizedException(QStringLiteral("PLBadMagicNumber"));
    m_unknown1 = readInt(stream);
    int64_t count = readInt(stream);
    m_unknown2 = readInt(stream);
    // A huge count would reserve millions of records for items that are not there.
    const int64_t held = itemSize > 0 ? (stream.size() - headerSize) / itemSize : 0;
    // 25 bytes after the header and an item size of 10 make held 2: a header count of 5, 0 or -1
    // becomes 2, while a count of 1 stands. An item size of 0 or less gives no items.
    if (count < 1 || count > held)
        count = held;
    m_items.reserve(qsizetype(count));
    for (int64_t i = 0; i < count; ++i)
        m_items.append(readByteArray(stream, itemSize).value_or(QByteArray()));
}

PLMppFixedMeta::PLMppFixedMeta(PLMppStream stream, const QList<int32_t>& itemSizes)
    : PLMppFixedMeta(stream, optimumItemSizeWithStream(stream, itemSizes))
{ }

int32_t PLMppFixedMeta::optimumItemSizeWithStream(const PLMppStream& stream, const QList<int32_t>& itemSizes)
{
    if (itemSizes.isEmpty())
        return 0;
    const int64_t itemBytes = stream.size() - headerSize;
    // The same count the constructor reads third, taken by position here because the size must be
    // known before the delegated constructor reads the header.
    const int64_t count = int32_t(getInt(stream.bytes(), 8));
    // Sizes that divide the same length can differ (4,324 = 46 × 94 = 47 × 92): the header's count decides.
    if (count >= 1) {
        for (const int32_t size : itemSizes) {
            if (size > 0 && itemBytes == count * size)
                return size;
        }
    }
    // The order of the candidates matters here: 60 bytes with sizes 20 and 30 and no matching
    // count give 20.
    for (const int32_t size : itemSizes) {
        if (size > 0 && itemBytes % size == 0)
            return size;
    }
    return itemSizes.last();
}

const QByteArray* PLMppFixedMeta::byteArrayValueAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_items.size() ? &m_items.at(index) : nullptr;
}

QString PLMppFixedMeta::stringValue() const
{
    QString text = QStringLiteral("BEGIN: FixedMeta\n");
    text += QStringLiteral("  ItemCount: %1").arg(itemCount());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        text += QStringLiteral("  Data at index: %1 size: %2\n").arg(i).arg(m_itemSize);
        text += blockHexDump(m_items.at(i));
    }
    text += QStringLiteral("END: FixedMeta\n");
    return text;
}
