/*
 * Turns a property set stream into a map from property id to a type and its raw bytes, and
 * converts a value only when an accessor asks for it. read() checks each offset against the stream
 * before using it and skips an entry it cannot take, so one damaged value does not cost the
 * others. The accessors answer nothing when the id is missing or its type does not fit. Decoding
 * waits until the whole section is read because string() needs the code page, which is itself an
 * entry of the same set.
 */
#include "mpp/PLMppPropertySet.h"

#include "mpp/PLMppUtility.h"

#include <ctime>
#include <glib.h>

namespace {

constexpr uint16_t byteOrderMark = 0xFFFE;
constexpr int64_t firstSectionOffsetAt = 44;
constexpr uint32_t typeI2 = 2;
constexpr uint32_t typeLPSTR = 30;
constexpr uint32_t typeLPWSTR = 31;
constexpr uint32_t typeFILETIME = 64;
/// 100-nanosecond ticks per second, and seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t fileTimeTicksPerSecond = 10'000'000;
constexpr int64_t fileTimeEpochSeconds = 11'644'473'600;

} // namespace

std::optional<PLMppPropertySet> PLMppPropertySet::read(const QByteArray& data)
{
    const PLMppBytes bytes = data;
    // The number at byte 24 must announce at least one section, and the field at byte 44 that
    // locates the first must lie in the stream, since everything below is addressed from it.
    if (getShort(bytes, 0) != byteOrderMark || getInt(bytes, 24) < 1 || !bytes.contains(firstSectionOffsetAt, 4))
        return std::nullopt;
    const int64_t section = getInt(bytes, firstSectionOffsetAt);
    if (!bytes.contains(section, 8))
        return std::nullopt;
    const int64_t count = getInt(bytes, section + 4);
    PLMppPropertySet set;
    // A count larger than the data ends at the first id and offset pair that would cross the end.
    // Pair 2 lies at section + 24.
    for (int64_t i = 0; i < count && bytes.contains(section + 8 + 8 * i, 8); ++i) {
        const uint32_t id = getInt(bytes, section + 8 + 8 * i);
        // Value offsets count from the section's start, not the stream's: section 48 and offset 40
        // give byte 88.
        int64_t at = section + int64_t(getInt(bytes, section + 12 + 8 * i));
        // The first value stored for an id wins. An entry skipped for its type or length stores
        // nothing, so a later one with the same id can still be taken.
        if (!bytes.contains(at, 4) || set.m_values.contains(id))
            continue;
        Value value;
        value.type = getInt(bytes, at) & 0xFFFF;
        int64_t length = 0;
        switch (value.type) {
        case typeI2:
            length = 2;
            break;
        case typeFILETIME:
            length = 8;
            break;
        case typeLPSTR:
        case typeLPWSTR:
            // A UTF-16 text counts two-byte units and an 8-bit text counts bytes, so a count of 5
            // means 10 or 5 bytes. The step of 4 passes the count, so that the bytes start at at +
            // 4 for texts as for the other types.
            length = int64_t(getInt(bytes, at + 4)) * (value.type == typeLPWSTR ? 2 : 1);
            at += 4;
            break;
        default:
            continue;
        }
        if (!bytes.contains(at + 4, length))
            continue;
        value.bytes = copyByteArray(bytes, at + 4, length);
        set.m_values.insert(id, value);
    }
    return set;
}

std::optional<int> PLMppPropertySet::shortValue(uint32_t id) const
{
    const auto value = m_values.constFind(id);
    if (value == m_values.cend() || value->type != typeI2)
        return std::nullopt;
    // The cast keeps the sign: 0xFFFF gives -1.
    return int(int16_t(getShort(value->bytes, 0)));
}

std::optional<QString> PLMppPropertySet::string(uint32_t id) const
{
    const auto value = m_values.constFind(id);
    if (value == m_values.cend())
        return std::nullopt;
    if (value->type == typeLPWSTR)
        return getUnicodeString(value->bytes, 0, value->bytes.size());
    if (value->type != typeLPSTR)
        return std::nullopt;
    // The stored length may take in a terminator and padding, so the text is cut at the first zero
    // byte.
    const qsizetype end = value->bytes.indexOf('\0');
    return decodeCodePage(end < 0 ? value->bytes : value->bytes.left(end), shortValue(CodePage).value_or(1252));
}

std::optional<PLDateTime> PLMppPropertySet::localDateTime(uint32_t id) const
{
    const auto value = m_values.constFind(id);
    if (value == m_values.cend() || value->type != typeFILETIME)
        return std::nullopt;
    const uint64_t ticks = uint64_t(getLong(value->bytes, 0));
    // Dividing first drops the fraction of a second; 116444736000000000 ticks give 11644473600
    // seconds and so 0, the start of 1970.
    const time_t seconds = time_t(int64_t(ticks / fileTimeTicksPerSecond) - fileTimeEpochSeconds);
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. The time is added in
    // minutes, 13:45 as 825.
    const PLDateTime day = dateTimeFromYearMonthDay(int64_t(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday);
    return checkedFileDate(day + local.tm_hour * 60 + local.tm_min);
}

QString PLMppPropertySet::decodeCodePage(const QByteArray& bytes, int codePage)
{
    if (codePage < 1250 || codePage > 1254)
        codePage = 1252;
    const QByteArray charset = "CP" + QByteArray::number(codePage);
    gsize written = 0;
    gchar* utf8
        = g_convert(bytes.constData(), gssize(bytes.size()), "UTF-8", charset.constData(), nullptr, &written, nullptr);
    // g_convert gives null when it cannot convert the bytes. Latin-1 has a character for each byte
    // value, so the text still comes through.
    if (!utf8)
        return QString::fromLatin1(bytes);
    const QString text = QString::fromUtf8(utf8, qsizetype(written));
    g_free(utf8);
    return text;
}
