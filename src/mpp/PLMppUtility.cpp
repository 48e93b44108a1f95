/*
 * Decodes the values, dates, texts and chained blocks that MPP streams hold. The number readers
 * rest on unsignedValue, whose 0 for a read out of range looks like a stored 0; callers that must
 * tell the two apart have to check contains first. openStream finds an entry of a folder and loads
 * it into a PLMppStream, from which getVarDataBlock gathers a chained payload;
 * varDataGetUnicodeString and getExtData then read that payload as text or as items. The hex dumps
 * work on the same byte views.
 */
#include "mpp/PLMppUtility.h"

#include "model/exchange/PLMSPDIValues.h"
#include "mpp/PLMppStorage.h"

#include <QUuid>

#include <cstring>

namespace {

// In the field that names the next segment, this value marks the last one.
constexpr uint32_t lastSegment = 0xFFFFFFFF;
// An MPP 8 chained block keeps 28 payload bytes in its first segment and 32 in each further one.
constexpr int64_t firstSegmentPayload = 28;
// A further segment has only the 4-byte link before its payload, the first one 8 bytes of header:
// 4 + 32 and 8 + 28 both make 36.
constexpr int64_t segmentPayload = 32;
constexpr int64_t blockHeaderSize = 8;

// The offset is 5845 days of 1440 minutes, so day 5845 at 0 minutes gives 0 and day 5846 at 480
// minutes gives 1920. Day 0 is also what a read out of range yields, so missing bytes end as
// PLNoDate.
PLDateTime dateFromDayAndMinutes(int64_t day, int64_t minutes)
{
    if (day == 0 || day == 0xFFFF)
        return PLNoDate;
    return day * PLMinutesPerDay + minutes - PLMppEpochOffsetMinutes;
}

} // namespace

// The result points into the same memory and must not outlive it. An empty result has null data,
// which the hex dumps test for. Taking the smaller of count and the bytes left avoids adding
// offset and count, which could overflow.
PLMppBytes PLMppBytes::mid(int64_t offset, int64_t count) const
{
    if (offset < 0 || count <= 0 || offset >= m_size)
        return PLMppBytes();
    return PLMppBytes(m_data + offset, qsizetype(std::min<int64_t>(count, m_size - offset)));
}

uint64_t PLMppBytes::unsignedValue(int64_t offset, int width) const
{
    if (!contains(offset, width))
        return 0;
    uint64_t value = 0;
    // Starts at the highest byte, so the bytes 34 12 give 0x1234 whatever the byte order of the
    // machine.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | m_data[offset + i];
    return value;
}

uint8_t getByte(PLMppBytes bytes, int64_t offset)
{
    return uint8_t(bytes.unsignedValue(offset, 1));
}

uint16_t getShort(PLMppBytes bytes, int64_t offset)
{
    return uint16_t(bytes.unsignedValue(offset, 2));
}

uint32_t getInt(PLMppBytes bytes, int64_t offset)
{
    return uint32_t(bytes.unsignedValue(offset, 4));
}

// Missing bytes read as 0 and so come out as 0xFFFFFFFF here, not as 0.
uint32_t getInvertedInt(PLMppBytes bytes, int64_t offset)
{
    return ~getInt(bytes, offset);
}

uint64_t getInt48(PLMppBytes bytes, int64_t offset)
{
    return bytes.unsignedValue(offset, 6);
}

int64_t getLong(PLMppBytes bytes, int64_t offset)
{
    return int64_t(bytes.unsignedValue(offset, 8));
}

double getDouble(PLMppBytes bytes, int64_t offset)
{
    const uint64_t bits = bytes.unsignedValue(offset, 8);
    double value = 0;
    // Copies the bits unchanged, so the result may be NaN or infinite if the file holds such a
    // pattern.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int64_t getTime(PLMppBytes bytes, int64_t offset)
{
    // A stored 4800 gives 480 minutes, that is 08:00.
    return minutesFromTenths(getShort(bytes, offset));
}

PLDateTime getDate(PLMppBytes bytes, int64_t offset)
{
    return dateFromDayAndMinutes(getShort(bytes, offset), 0);
}

PLDateTime getTimeStamp(PLMppBytes bytes, int64_t offset)
{
    const uint16_t time = getShort(bytes, offset);
    const uint16_t day = getShort(bytes, offset + 2);
    return dateFromDayAndMinutes(day, time == 0xFFFF ? 0 : minutesFromTenths(time));
}

PLDateTime getTenthsDateTime(PLMppBytes bytes, int64_t offset)
{
    // Missing bytes read as 0, fall below 10 and so give no date. A stored 84168000 is 8416800
    // minutes, which the offset takes to 0, the start of 2000.
    const uint32_t tenths = getInt(bytes, offset);
    // The last minute of 2049 is the files' "no date".
    if (tenths < 10 || (tenths >= 347155190 && tenths <= 347155199))
        return PLNoDate;
    return minutesFromTenths(tenths) - PLMppEpochOffsetMinutes;
}

QString getUUIDString(PLMppBytes bytes, int64_t offset)
{
    if (!bytes.contains(offset, 16))
        return QString();
    const QByteArray stored(reinterpret_cast<const char*>(bytes.data() + offset), 16);
    // The bytes are taken in stored order, with no swapping inside the first three groups.
    return QUuid::fromRfc4122(stored).toString(QUuid::WithoutBraces).toUpper();
}

QString getUnicodeString(PLMppBytes bytes, int64_t offset, int64_t length)
{
    // Starts empty but not null, so a caller cannot tell missing text from empty text by isNull.
    QString text = QStringLiteral("");
    const PLMppBytes range = bytes.mid(offset, length);
    for (qsizetype i = 0; i + 1 < range.size(); i += 2) {
        const char16_t unit = char16_t(getShort(range, i));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString getString(PLMppBytes bytes, int64_t first, int64_t end)
{
    QString text = QStringLiteral("");
    const PLMppBytes range = bytes.mid(first, end - first);
    for (qsizetype i = 0; i < range.size() && range.data()[i] != 0; ++i)
        text.append(QChar(char16_t(range.data()[i])));
    return text;
}

QByteArray copyByteArray(PLMppBytes bytes, int64_t offset, int64_t size)
{
    if (!bytes.contains(offset, size))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(bytes.data() + offset), qsizetype(size));
}

// Compares position by position. "Pro*" matches "Project" because the first difference falls on
// the "*"; whatever follows the "*" in the pattern is not looked at. "Props" matches the entry
// "Pro", but "Pro" does not match "Props".
bool simple_regexp(const QByteArray& pattern, const QByteArray& entry)
{
    if (pattern.isEmpty())
        return entry.isEmpty();
    qsizetype i = 0;
    for (; i < pattern.size() && i < entry.size(); ++i) {
        const char p = pattern.at(i);
        if (p == '.')
            continue;
        // The casts to uchar keep bytes above 127 from turning negative before they are widened.
        if (QChar::toUpper(uchar(p)) != QChar::toUpper(uchar(entry.at(i))))
            return p == '*';
    }
    // The pattern ended: only an entry that ends too matches. The entry ended first: it matches.
    return i < pattern.size() || i == entry.size();
}

bool PLMppStream::seek(int64_t position)
{
    // The position just past the last byte is allowed; nothing remains to be read there.
    if (position < 0 || position > m_data.size())
        return false;
    m_position = qsizetype(position);
    return true;
}

std::optional<QByteArray> PLMppStream::read(int64_t count)
{
    if (count < 0 || count > remaining())
        return std::nullopt;
    QByteArray bytes = m_data.mid(m_position, qsizetype(count));
    m_position += qsizetype(count);
    return bytes;
}

std::optional<uint64_t> PLMppStream::readUnsigned(int width)
{
    if (width < 0 || width > remaining())
        return std::nullopt;
    // The check above makes sure the bytes are there, so a 0 from here is a stored 0, unlike with
    // getInt and its like.
    const uint64_t value = PLMppBytes(m_data).unsignedValue(m_position, width);
    m_position += width;
    return value;
}

std::optional<PLMppStream> openStream(
    const PLMppStorage& storage, const QByteArray& folderPath, const QByteArray& pattern)
{
    const std::optional<QList<QByteArray>> entries = storage.entries(folderPath);
    if (!entries || entries->isEmpty())
        return std::nullopt;
    // Points into the entries list, which therefore has to live until the stream has been read.
    const QByteArray* match = nullptr;
    // The exact name goes first because an entry that only begins the pattern also matches it: for
    // "VarMeta", an entry "Var" listed earlier would otherwise win.
    for (const QByteArray& entry : *entries) {
        if (entry.compare(pattern, Qt::CaseInsensitive) == 0) {
            match = &entry;
            break;
        }
    }
    for (qsizetype i = 0; !match && i < entries->size(); ++i) {
        if (simple_regexp(pattern, entries->at(i)))
            match = &entries->at(i);
    }
    if (!match)
        return std::nullopt;
    std::optional<QByteArray> data = storage.streamData(folderPath, *match);
    if (!data)
        return std::nullopt;
    return PLMppStream(std::move(*data));
}

// The header holds the next segment's offset and then the payload size. A block of 100 bytes takes
// 28 from the first segment, 32 from each of the next two and 8 from the last.
std::optional<QByteArray> getVarDataBlock(const PLMppStream& stream, int64_t offset)
{
    const PLMppBytes bytes = stream.bytes();
    if (offset <= 0 || !bytes.contains(offset, blockHeaderSize))
        return std::nullopt;
    uint32_t next = getInt(bytes, offset);
    // Read as signed, so a size with its top bit set is negative and refused.
    const int64_t size = int32_t(getInt(bytes, offset + 4));
    // A size must be smaller than the stream, which also bounds the memory reserved below. A lone
    // segment cannot hold more than 28 bytes.
    if (size <= 0 || size >= bytes.size() || (next == lastSegment && size > firstSegmentPayload))
        return std::nullopt;
    if (next == lastSegment)
        return bytes.contains(offset + blockHeaderSize, size) ? copyByteArray(bytes, offset + blockHeaderSize, size)
                                                              : std::optional<QByteArray>();
    // A block that fits its first segment has no further one.
    if (size <= firstSegmentPayload || !bytes.contains(offset + blockHeaderSize, firstSegmentPayload))
        return std::nullopt;
    QByteArray payload = copyByteArray(bytes, offset + blockHeaderSize, firstSegmentPayload);
    payload.reserve(qsizetype(size));
    int64_t remaining = size - firstSegmentPayload;
    // Each further segment but the last takes 32 bytes while more than 32 remain, so the walk ends; a chain
    // that loops runs past the payload and is refused like one that ends too late.
    while (true) {
        const int64_t segment = next;
        if (!bytes.contains(segment, 4))
            return std::nullopt;
        next = getInt(bytes, segment);
        if (next == lastSegment) {
            // The last segment must finish the payload: with more than 32 bytes still due, the
            // chain has ended too early.
            if (remaining > segmentPayload || !bytes.contains(segment + 4, remaining))
                return std::nullopt;
            payload.append(copyByteArray(bytes, segment + 4, remaining));
            return payload;
        }
        // A segment with a successor must leave something for it, so remaining stays above 0 after
        // the subtraction.
        if (remaining <= segmentPayload || !bytes.contains(segment + 4, segmentPayload))
            return std::nullopt;
        payload.append(copyByteArray(bytes, segment + 4, segmentPayload));
        remaining -= segmentPayload;
    }
}

std::optional<QString> varDataGetUnicodeString(const PLMppStream& stream, int64_t offset)
{
    const std::optional<QByteArray> payload = getVarDataBlock(stream, offset);
    if (!payload)
        return std::nullopt;
    return getUnicodeString(*payload, 0, payload->size());
}

// Each item is an 8-byte header and its data. With a first item of 4 bytes, its data is at 8, the
// next header at 12 and that item's data at 20.
std::optional<PLMppExtData> getExtData(const PLMppStream& stream, int64_t offset)
{
    std::optional<QByteArray> payload = getVarDataBlock(stream, offset);
    if (!payload)
        return std::nullopt;
    PLMppExtData ext;
    ext.data = std::move(*payload);
    // A view into ext.data, made only after the payload has moved there. The items keep offsets
    // rather than pointers, so they stay valid when the result is copied or moved.
    const PLMppBytes bytes = ext.data;
    int64_t position = 0;
    while (bytes.contains(position, 8)) {
        PLMppExtDataItem item;
        item.size = getInt(bytes, position);
        item.type = getInt(bytes, position + 4);
        item.offset = uint32_t(position + 8);
        // The size is widened to 64 bits before the test, so a huge stored value cannot wrap; the
        // items read before it are kept.
        if (!bytes.contains(position + 8, item.size))
            break;
        ext.items.append(item);
        position += 8 + int64_t(item.size);
    }
    return ext;
}

QString hexDumpLine(PLMppBytes bytes, int64_t first, int64_t count, bool withText)
{
    const PLMppBytes line = bytes.mid(first, count);
    if (!line.data())
        return QString();
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uint8_t byte = line.data()[i];
        text += QLatin1Char(' ');
        text += QLatin1Char(digits[byte >> 4]);
        text += QLatin1Char(digits[byte & 0xF]);
    }
    // The text follows the last byte directly, so on a short last line it starts further left.
    if (withText) {
        text += QStringLiteral("   ");
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uint8_t byte = line.data()[i];
            // Bytes outside 27 to 200 become a blank, which keeps one character for each byte.
            text += byte >= 27 && byte <= 200 ? QChar(char16_t(byte)) : QLatin1Char(' ');
        }
    }
    return text;
}

QString hexDump(PLMppBytes bytes, int64_t first, int64_t length, bool withText, int bytesPerLine, const QString& prefix)
{
    QString text;
    const PLMppBytes range = bytes.mid(first, length);
    // A width of 0 or less would keep the loop below from advancing.
    if (!range.data() || bytesPerLine <= 0)
        return text;
    // Cut to the bytes really there, so the last line does not run past the view.
    length = range.size();
    for (int64_t offset = 0; offset < length; offset += bytesPerLine) {
        // The number is decimal and counts from first, not from the start of the view: the second
        // line of 16 bytes begins with 00016 after the prefix.
        text += prefix + QStringLiteral("%1").arg(offset, 5, 10, QLatin1Char('0')) + QLatin1Char(':');
        text += hexDumpLine(bytes, first + offset, std::min<int64_t>(bytesPerLine, length - offset), withText);
        text += QLatin1Char('\n');
    }
    return text;
}

QString blockHexDump(PLMppBytes bytes)
{
    return hexDump(bytes, 0, bytes.size(), true, 16, QStringLiteral("   "));
}

// The range is tested before the call, so the Start passed along as second argument does not stand
// in for an unknown code.
std::optional<PLCostAccrual> accrualFromMpp(int32_t code)
{
    // The files keep the codes of the exchange format.
    if (code < 1 || code > 3)
        return std::nullopt;
    return accrualFromMSPDI(code, PLCostAccrual::Start);
}
