/*
 * Cuts a stream of table records into byte arrays addressed by index. Two of the three ways to
 * build a block take each record's start from a PLMppFixedMeta, so item i belongs to meta item i;
 * the third divides the stream evenly and needs no meta. An item that gets no bytes keeps its
 * place in m_items without the present mark, which keeps the indexes in step with the meta, and
 * byteArrayValueAtIndex answers null for it.
 */
#include "mpp/PLMppFixedData.h"

#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppUtility.h"

#include <optional>

namespace {

/// The record offset at bytes 4 to 7 of a meta item; nothing for an item too short to hold it.
std::optional<int64_t> metaOffset(const PLMppFixedMeta& meta, qsizetype index)
{
    const QByteArray* item = meta.byteArrayValueAtIndex(index);
    if (!item || item->size() < 8)
        return std::nullopt;
    return int64_t(getInt(*item, 4));
}

} // namespace

PLMppFixedData::PLMppFixedData(
    const PLMppFixedMeta& meta, PLMppStream stream, int32_t maxExpectedSize, int32_t minExpectedSize)
{
    const int64_t size = stream.size();
    if (size == 0)
        return;
    const qsizetype count = meta.itemCount();
    m_items.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<int64_t> offset = metaOffset(meta, i);
        // An offset equal to the size gets past this test, but its remainder is 0 and the item
        // stays absent.
        if (!offset || *offset > size)
            continue;
        const int64_t remainder = size - *offset;
        // For a stream of 100 bytes, offsets 0, 40, 40, 20 and both limits 0, item 0 gets 40
        // bytes, item 1 none, item 2 the remaining 60 because its candidate is -20, and the last
        // item 80. A next meta item too short to hold an offset also lets this one run to the
        // stream's end.
        const int64_t end = i + 1 < count ? metaOffset(meta, i + 1).value_or(size) : size;
        int64_t candidate = end - *offset;
        if (candidate == 0)
            candidate = minExpectedSize;
        int64_t length = 0;
        // Tested after minExpectedSize has stepped in, as that size can reach past the stream's
        // end too.
        if (candidate >= 0 && candidate <= remainder)
            length = candidate;
        else
            length = maxExpectedSize != 0 ? std::min<int64_t>(remainder, maxExpectedSize) : remainder;
        if (maxExpectedSize != 0)
            length = std::min<int64_t>(length, maxExpectedSize);
        if (length > 0)
            m_items[i] = { *offset, copyByteArray(stream.bytes(), *offset, length), true };
    }
}

PLMppFixedData PLMppFixedData::withItemSize(const PLMppFixedMeta& meta, PLMppStream stream, int32_t itemSize)
{
    PLMppFixedData block;
    const int64_t size = stream.size();
    if (size == 0)
        return block;
    const qsizetype count = meta.itemCount();
    block.m_items.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<int64_t> offset = metaOffset(meta, i);
        if (!offset || *offset > size)
            continue;
        // Each item is cut on its own, whatever the order of the offsets.
        const int64_t remainder = size - *offset;
        // An item may come out shorter than itemSize, so a caller must check its size before
        // reading fields; an itemSize of 0 leaves all items absent.
        const int64_t length = itemSize < 0 ? remainder : std::min<int64_t>(itemSize, remainder);
        if (length > 0)
            block.m_items[i] = { *offset, copyByteArray(stream.bytes(), *offset, length), true };
    }
    return block;
}

PLMppFixedData PLMppFixedData::withStream(PLMppStream stream, int32_t itemSize, bool readRemainderBlock)
{
    PLMppFixedData block;
    const int64_t size = stream.size();
    if (size == 0 || itemSize <= 0)
        return block;
    int64_t count = size / itemSize;
    const int64_t rest = size % itemSize;
    if (readRemainderBlock && rest != 0)
        ++count;
    block.m_items.reserve(qsizetype(count));
    for (int64_t i = 0; i < count; ++i) {
        // 50 bytes in items of 20 give lengths 20, 20 and, with readRemainderBlock, 10; without it
        // the last 10 bytes are dropped.
        const int64_t length = i * itemSize + itemSize <= size ? itemSize : rest;
        std::optional<QByteArray> data = readByteArray(stream, length);
        block.m_items.append({ i * itemSize, data.value_or(QByteArray()), data.has_value() });
    }
    return block;
}

const QByteArray* PLMppFixedData::byteArrayValueAtIndex(qsizetype index) const
{
    if (!isValidOffset(index) || !m_items.at(index).present)
        return nullptr;
    return &m_items.at(index).data;
}

QByteArray* PLMppFixedData::resizeByteArrayValueAtIndex(qsizetype index, int32_t dataSize)
{
    if (!isValidOffset(index))
        return nullptr;
    // Non-const access detaches a list shared with a copy of the block, so pointers handed out
    // earlier may then belong to the other copy.
    Item& item = m_items[index];
    // Bytes added for fields beyond the stored record read as zero.
    item.data.resize(std::max<int32_t>(dataSize, 0), '\0');
    // An item that was absent counts as present from here on, even at size 0, while its offset
    // stays as it was.
    item.present = true;
    return &item.data;
}

int64_t PLMppFixedData::offsetAtIndex(qsizetype index) const
{
    return isValidOffset(index) ? m_items.at(index).offset : 0;
}

qsizetype PLMppFixedData::indexFromOffset(int64_t offset) const
{
    // A linear scan, so a caller with many lookups does better with a hash built once, as
    // processConstraintDataOf does.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).offset == offset)
            return i;
    }
    return -1;
}

QString PLMppFixedData::stringValue() const
{
    QString text = QStringLiteral("BEGIN FixedData\n");
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items.at(i);
        text += QStringLiteral("   Data at index: %1 offset: %2 size: %3\n")
                    .arg(i)
                    .arg(item.offset)
                    .arg(item.data.size());
        text += blockHexDump(item.data);
    }
    text += QStringLiteral("END FixedData\n");
    return text;
}
