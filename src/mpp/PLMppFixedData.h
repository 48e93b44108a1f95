#pragma once

#include "mpp/PLMppData.h"

#include <QList>
#include <QString>

class PLMppFixedMeta;
class PLMppStream;

/// The records of an entity table (FixedData, Fixed2Data), cut by the offsets of a FixedMeta block or split
/// into equal items. An item the offsets place outside the stream is empty (offset 0, no data).
class PLMppFixedData : public PLMppData
{
public:
    /// Items cut at the meta's offsets: an item runs to the next item's offset (minExpectedSize when that
    /// is the same offset), to the stream's end when the offsets descend, and never past maxExpectedSize
    /// when that is not 0.
    PLMppFixedData(
        const PLMppFixedMeta& meta, PLMppStream stream, int32_t maxExpectedSize = 0, int32_t minExpectedSize = 0);
    /// Items of one size at the meta's offsets, cut at the stream's end; a negative size takes the rest.
    static PLMppFixedData withItemSize(const PLMppFixedMeta& meta, PLMppStream stream, int32_t itemSize);
    /// Equal items from the stream's start, with a last shorter item when readRemainderBlock is set.
    static PLMppFixedData withStream(PLMppStream stream, int32_t itemSize, bool readRemainderBlock = false);

    int32_t itemCount() const { return int32_t(m_items.size()); }
    /// The item's bytes, owned by the block; null for an empty item and outside 0 to itemCount() - 1.
    const QByteArray* byteArrayValueAtIndex(qsizetype index) const;
    /// Sets the item's size, growing it with zero bytes or cutting it; null for an index out of range.
    QByteArray* resizeByteArrayValueAtIndex(qsizetype index, int32_t dataSize);
    int64_t offsetAtIndex(qsizetype index) const;
    /// Whether index names an item (the name is historical: the argument is an index).
    bool isValidOffset(qsizetype index) const { return index >= 0 && index < m_items.size(); }
    /// The first index whose item starts at offset, or -1; an empty item counts as starting at 0.
    qsizetype indexFromOffset(int64_t offset) const;

    QString stringValue() const;

private:
    struct Item
    {
        int64_t offset = 0;
        QByteArray data;
        bool present = false;
    };

    PLMppFixedData() = default;

    QList<Item> m_items;
};
