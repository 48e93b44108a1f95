#pragma once

#include "mpp/PLMppData.h"

#include <QList>
#include <QString>

class PLMppStream;

/// The index of an entity table (FixedMeta, Fixed2Meta): a 16-byte header and items of a size the caller
/// knows, whose bytes 4 to 7 hold the offset of the item's record in FixedData.
class PLMppFixedMeta : public PLMppData
{
public:
    /// Raises "PLBadMagicNumber" for a wrong mark and "PLEOFException" for a header cut short. A header
    /// count beyond the items the stream holds is cut to those items.
    PLMppFixedMeta(PLMppStream stream, int32_t itemSize);
    /// As above, with the item size chosen among candidates by optimumItemSizeWithStream.
    PLMppFixedMeta(PLMppStream stream, const QList<int32_t>& itemSizes);

    /// The candidate c whose items fill the stream exactly as the header counts them, (size - 16) = n × c;
    /// otherwise the first that divides (size - 16), else the last; the first when there are none.
    static int32_t optimumItemSizeWithStream(const PLMppStream& stream, const QList<int32_t>& itemSizes);

    int32_t itemCount() const { return int32_t(m_items.size()); }
    int32_t itemSize() const { return m_itemSize; }
    int32_t unknown1() const { return m_unknown1; }
    int32_t unknown2() const { return m_unknown2; }
    /// The item's bytes, owned by the block; null outside 0 to itemCount() - 1.
    const QByteArray* byteArrayValueAtIndex(qsizetype index) const;

    QString stringValue() const;

private:
    int32_t m_unknown1 = 0;
    int32_t m_unknown2 = 0;
    int32_t m_itemSize = 0;
    QList<QByteArray> m_items;
};
