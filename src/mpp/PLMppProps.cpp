/*
 * Reads a Props stream into one list of keyed items, which the typed accessors then search. The
 * two constructors differ in how they walk the stream: PLMppProps9 works with checked positions,
 * PLMppProps8 reads in sequence and works out each value's size from its head. Both stop at the
 * first item they cannot take, keep those before it and clear m_complete. The numeric and date
 * accessors go through valueOfWidth, so a value that is too short is treated like a missing one.
 */
#include "mpp/PLMppProps.h"

#include "mpp/PLMppUtility.h"

namespace {

constexpr int64_t headerSize = 16;
constexpr int64_t itemHeadSize = 12;
constexpr uint32_t mpp8SizeInFirstWord = 0x40;
constexpr uint32_t mpp8FourByteMark = 0x10000;

} // namespace

QList<uint32_t> PLMppProps::keys() const
{
    QList<uint32_t> keys;
    keys.reserve(m_items.size());
    for (const Item& item : m_items)
        keys.append(item.key);
    return keys;
}

const QByteArray* PLMppProps::byteArrayValueOfType(uint32_t key) const
{
    // The search runs in file order, which is what makes the first of several equal keys win. The
    // pointer returned leads into m_items and lives no longer than the item does.
    for (const Item& item : m_items) {
        if (item.key == key)
            return &item.value;
    }
    return nullptr;
}

const QByteArray* PLMppProps::valueOfWidth(uint32_t key, qsizetype width) const
{
    const QByteArray* value = byteArrayValueOfType(key);
    // Callers get null both for a missing key and for a narrow value, so a 0 from an accessor may
    // mean missing, too narrow or a stored 0.
    return value && value->size() >= width ? value : nullptr;
}

int PLMppProps::byteValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 1);
    return value ? getByte(*value, 0) : 0;
}

int PLMppProps::shortValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 2);
    return value ? getShort(*value, 0) : 0;
}

int32_t PLMppProps::intValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 4);
    return value ? int32_t(getInt(*value, 0)) : 0;
}

double PLMppProps::doubleValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 8);
    return value ? getDouble(*value, 0) : 0.0;
}

int64_t PLMppProps::timeValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 2);
    return value ? getTime(*value, 0) : 0;
}

PLDateTime PLMppProps::dateValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 2);
    return value ? getDate(*value, 0) : PLNoDate;
}

PLDateTime PLMppProps::dateTimeValueOfType(uint32_t key) const
{
    const QByteArray* value = valueOfWidth(key, 4);
    return value ? getTimeStamp(*value, 0) : PLNoDate;
}

bool PLMppProps::boolValueOfType(uint32_t key) const
{
    // This needs two bytes, so a flag stored in a single byte reads as false; byteValueOfType is
    // the one for those.
    return shortValueOfType(key) != 0;
}

QString PLMppProps::unicodeStringValueOfType(uint32_t key) const
{
    const QByteArray* value = byteArrayValueOfType(key);
    return value ? getUnicodeString(*value, 0, value->size()) : QStringLiteral("");
}

QString PLMppProps::stringValue() const
{
    QString text = QStringLiteral("BEGIN Props\n");
    text += QStringLiteral("   %1\n").arg(m_complete ? QStringLiteral("COMPLETE") : QStringLiteral("INCOMPLETE"));
    for (const Item& item : m_items) {
        // Keys are printed as signed numbers: 0xFFFFFFFF shows as -1.
        text += QStringLiteral("  Key: %1 Value:\n").arg(int32_t(item.key));
        text += hexDump(item.value, 0, item.value.size(), true, 16, QStringLiteral("      "));
    }
    text += QStringLiteral("END Props\n");
    return text;
}

PLMppProps9::PLMppProps9(PLMppStream stream)
{
    const PLMppBytes bytes = stream.bytes();
    const int count = getShort(bytes, 12);
    // The budget starts at the whole stream although the header and pad bytes are read too; an item is
    // also taken only when it lies wholly inside the stream.
    int64_t budget = bytes.size();
    int64_t position = headerSize;
    for (int i = 0; i < count; ++i) {
        if (!bytes.contains(position, itemHeadSize)) {
            m_complete = false;
            break;
        }
        // Read as signed, a size of 0x80000000 or more turns negative and fails the size < 1 test
        // below.
        const int64_t size = int32_t(getInt(bytes, position));
        const uint32_t key = getInt(bytes, position + 4);
        budget -= itemHeadSize;
        // A size of zero counts as damage too and ends the walk, just as one that runs past the
        // end does.
        if (size < 1 || size > budget || !bytes.contains(position + itemHeadSize, size)) {
            m_complete = false;
            break;
        }
        budget -= size;
        m_items.append({ key, copyByteArray(bytes, position + itemHeadSize, size) });
        // Values of odd size are followed by a pad byte: after a 5-byte value at position 16 the
        // next head is at 16 + 12 + 5 + 1 = 34.
        position += itemHeadSize + size + (size & 1);
    }
}

int64_t PLMppProps8::valueSize(int32_t a, uint32_t key, int32_t b)
{
    // This test must come first, because the mark overrides the type byte: key 0x00400001 with B
    // 0x10000 gives 4, not A.
    if (uint32_t(b) == mpp8FourByteMark)
        return 4;
    return ((key >> 16) & 0xFF) == mpp8SizeInFirstWord ? a : b;
}

PLMppProps8::PLMppProps8(PLMppStream stream)
{
    // The reads depend on their order: three words are passed over to reach the count, and the
    // short after it is passed over too.
    readInt(stream);
    readInt(stream);
    readInt(stream);
    const int count = readShort(stream);
    readShort(stream);
    for (int i = 0; i < count; ++i) {
        const int32_t a = readInt(stream);
        const uint32_t key = uint32_t(readInt(stream));
        const int32_t b = readInt(stream);
        const int64_t size = valueSize(a, key, b);
        // A size of zero or less is never handed to the stream; it takes the same way out as a
        // read that fails.
        std::optional<QByteArray> value = size > 0 ? readByteArray(stream, size) : std::nullopt;
        if (!value) {
            m_complete = false;
            break;
        }
        m_items.append({ key, std::move(*value) });
        // Without this step over the pad byte the heads after an odd-sized value would be read one
        // byte off.
        if (size & 1)
            stream.seek(stream.position() + 1);
    }
}
